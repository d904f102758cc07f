// The task files shipped in examples/ are written by this writer from the
// builders, so they stay valid: each must be what the builder writes today.
// VORAN_WRITE_EXAMPLES=1 rewrites them.
#include "taskfile/task_file.h"

#include "core/platform/text_codec.h"
#include "support/qt_print.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_compare.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

struct Example {
    const char* file;
    void (*build)();
};

const Example kExamples[] = {
    {"examples/MASSBAL.BDT", &test::BuildMassBalanceExample},
    {"examples/STEAM.BDT", &test::BuildSteamExample},
    {"examples/FURNACE.BDT", &test::BuildReactionExample},
    {"examples/WATERNET.BDT", &test::BuildEpanetLoopNetwork},
};

// The text after the version record, which changes with every release.
QString WithoutVersion(const QString& text)
{
    return text.mid(text.indexOf(u'\n') + 1);
}

TEST(Examples, ShippedFilesAreWhatTheBuildersWrite)
{
    const bool rewrite = qEnvironmentVariableIntValue("VORAN_WRITE_EXAMPLES") == 1;
    for (const Example& e : kExamples) {
        const QString path = test::sourceDir() + QString::fromLatin1(e.file);
        e.build();
        if (rewrite) {
            ASSERT_TRUE(WriteTaskFile(path)) << e.file;
        }
        const QString shipped = DecodeFileText(test::readFile(path));
        ASSERT_FALSE(shipped.isEmpty()) << e.file;
        EXPECT_EQ(WithoutVersion(shipped), WithoutVersion(BuildTaskFileText())) << e.file;
    }
}

TEST(Examples, EveryExampleOpensSavesAndReopensEqual)
{
    const QString folder = test::freshFolder(QStringLiteral("examples"));
    for (const Example& e : kExamples) {
        ASSERT_TRUE(ReadTaskFile(test::sourceDir() + QString::fromLatin1(e.file))) << e.file;
        const TaskModel opened = gTask;
        const QString copy = folder + QStringLiteral("COPY.BDT");
        ASSERT_TRUE(WriteTaskFile(copy));
        test::BuildChainTask(2, 0);
        ASSERT_TRUE(ReadTaskFile(copy)) << e.file;
        test::ExpectSameStoredTask(opened, gTask);
    }
}

}  // namespace
}  // namespace voran
