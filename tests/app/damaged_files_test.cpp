// Damaged files as a run of the built program meets them, one table of
// damages per file with the message each must give: the users file (named
// as damaged and left as it is, never "not authorized") and a task file whose
// first items cannot be read (named with the line and field).
#include "batch_process.h"
#include "support/damaged_files.h"
#include "support/test_env.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>

using namespace voran;
using namespace voran::test;

namespace {

void overwrite(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QStringList grossErrorRun(const QString& home, const QString& user)
{
    return {"/A=GEE", "/tN=" + home + "TASK/MASSBAL.BDT", "/d1=01.01.2024", "/uN=" + user, "/uP=none"};
}

}  // namespace

TEST(DamagedFiles, ADamagedUsersFileIsNamedAndLeftAsItIs)
{
    const QString home = rootWithTask("damaged-users");
    // The first run makes the users file with its administrator.
    ASSERT_EQ(runProgram(home, grossErrorRun(home, "NOBODY")).exitCode, 1);
    const QString file = home + "USER/VUSERS.DB";
    const QByteArray sound = readFile(file);
    ASSERT_FALSE(sound.isEmpty());
    const struct {
        const char* what;
        std::function<bool()> damage;
    } cases[] = {
        {"header", [&] { return DestroyFileHeader(file); }},
        {"table list", [&] { return DestroyTableList(file); }},
        {"index", [&] { return DestroyIndexPage(file, QStringLiteral("USERS_KEYS")); }},
        {"no database", [&] {
             overwrite(file, QByteArray(4096, 'x'));
             return true;
         }},
    };
    const QString said = "The users file " + file + " is damaged: nobody can be logged in with it.";
    for (const auto& c : cases) {
        overwrite(file, sound);
        if (!c.damage()) {
            ADD_FAILURE() << c.what << ": the damage could not be made";
            continue;
        }
        const QByteArray damaged = readFile(file);
        for (const char* user : {"KELPO", "NOBODY"}) {
            const Finished run = runProgram(home, grossErrorRun(home, QString::fromLatin1(user)));
            EXPECT_EQ(run.exitCode, 1) << c.what << " " << user;
            EXPECT_TRUE(run.errors.contains(said)) << c.what << " " << user << ": " << run.errors.toStdString();
            EXPECT_FALSE(run.errors.contains("not authorized")) << c.what << " " << user;
            EXPECT_EQ(readFile(file), damaged) << c.what << " " << user;
        }
    }
}

// A task file whose version line or first section header cannot be read is
// refused with the line and the field; a long damaged section header is
// shortened on its own, so that the line and field after it stay.
TEST(DamagedFiles, ATaskFileWhoseFirstItemsCannotBeReadIsRefusedWithLineAndField)
{
    const QByteArray example = readFile(sourceDir() + "examples/MASSBAL.BDT");
    QByteArray longHeader = example;
    longHeader.replace("[UNITS]", "[UNITS" + QByteArray(3000, 'Q') + "]");
    const struct {
        const char* what;
        QByteArray bytes;
        const char* said;
    } cases[] = {
        {"open quote", "\"11.2.0\r\n[TITLE]\r\n\"x\"\r\n", "START: line 1, field 1: "},
        {"version only", "\"11.2.0\"", "START: line 1, field 1: "},
        {"long header", longHeader, "(3018 characters) line 4, field 1: No section of the task file."},
    };
    for (const auto& c : cases) {
        const QString home = rootWithTask("damaged-task");
        overwrite(home + "TASK/MASSBAL.BDT", c.bytes);
        const Finished run = runProgram(home, calculation(home, "01.01.2024", "01.01.2024"));
        EXPECT_EQ(run.exitCode, 13) << c.what << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QString::fromLatin1(c.said))) << c.what << ": " << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains("The task could not be loaded.")) << c.what << run.errors.toStdString();
        EXPECT_EQ(readFile(home + "TASK/MASSBAL.BDT"), c.bytes) << c.what;
    }
}
