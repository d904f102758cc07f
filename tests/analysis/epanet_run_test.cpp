// The EPANET command on the example network: the solver named in the
// configuration is started with an argument list and waited for; a missing,
// failing, hanging or silent solver and a damaged output are reported and
// nothing is read. Stand-in solvers are small scripts that the tests write;
// a real solver runs only when VORAN_EPANET_SOLVER names one (with
// VORAN_EPANET_ARGUMENTS for its interpreter's arguments).

#include "analysis/epanet/epanet_run.h"
#include "analysis/epanet_fixtures.h"

#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/messages/language_texts.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "equations/tables/strap_tables.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace voran {
namespace {

const epanet::MapExtents kDrawing {0, 0, 1000, 500};

class EpanetRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedData_ = test::WriteExampleTankTable();
        savedFile_ = gTaskFile;
        savedConf_ = gFolders.Conf;
        // The solver's settings go into a configuration of the test's own.
        gFolders.Conf = test::freshFolder(QStringLiteral("EPANET_CONF"));
        test::BuildEpanetNetworkExample();
        folder_ = test::freshFolder(QStringLiteral("EPANET_RUN"));
        gTaskFile.Folder = folder_;
        gTaskFile.Name = QStringLiteral("NET");
        gAppState.AutomaticMode = false;
        gAppState.LibraryMode = false;
        test::recorder().clear();
    }
    void TearDown() override
    {
        CloseStrapTables();
        gFolders.Data = savedData_;
        gTaskFile = savedFile_;
        gFolders.Conf = savedConf_;
        gLayout = gLayoutEmpty;
        test::StartEmptyTask();
    }
    // A stand-in solver: a shell script with this body.
    QString Script(const QString& body)
    {
        const QString path = folder_ + QStringLiteral("solver.sh");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Set("SOLVER", path);
        return path;
    }
    // A stand-in that notes its arguments and copies these bytes as its
    // output, the last argument.
    void SolverWriting(const QByteArray& output)
    {
        const QString prepared = folder_ + QStringLiteral("prepared.out");
        QFile f(prepared);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(output);
        f.close();
        Script(QStringLiteral("printf '%s\\n' \"$@\" > \"") + folder_ + QStringLiteral("args.txt\"\nfor out; do :; done\ncp \"") +
               prepared + QStringLiteral("\" \"$out\""));
    }
    static void Set(const char* key, const QString& value)
    {
        WriteIniValue(ProgramConfigPath(), QStringLiteral("EPANET"), QLatin1String(key), value);
    }
    static QString LastMessage()
    {
        const auto& shown = test::recorder().shown;
        return shown.empty() ? QString() : shown.back().text;
    }

    QString folder_, savedData_, savedConf_;
    TaskFileSpec savedFile_;
};

TEST_F(EpanetRunTest, SolverOutputIsReadBack)
{
    SolverWriting(test::WriteEpanetOutputBytes(test::ExampleNetworkOutput()));
    Set("ARGUMENTS", QStringLiteral("--runner \"two words\""));
    ASSERT_TRUE(RunEpanetExport(kDrawing)) << LastMessage().toStdString();
    const EpanetFiles files = EpanetFilesOfTask();
    EXPECT_EQ(files.input, folder_ + QStringLiteral("NET.INP"));
    EXPECT_EQ(QString::fromUtf8(test::readFile(folder_ + QStringLiteral("args.txt"))).split(u'\n', Qt::SkipEmptyParts),
              (QStringList {QStringLiteral("--runner"), QStringLiteral("two words"), files.input, files.report,
                            files.output}));
    EXPECT_TRUE(test::readFile(files.input).startsWith("[TITLE]\nWater network\n"));
    EXPECT_EQ(gEpanetResults.nodes, 4);
    EXPECT_EQ(gEpanetResults.nodeIds, (std::vector<std::string> {"R1", "J1", "J2", "T1"}));
    ASSERT_EQ(gEpanetResults.periods.size(), 2u);
    EXPECT_EQ(gEpanetResults.periods[1].flow, (std::vector<float> {5.5f, 0.0f, 38.25f}));
    EXPECT_EQ(LastMessage(), GetText(9493).arg(4).arg(3).arg(2));
}

TEST_F(EpanetRunTest, FailuresAreReportedAndNothingIsRead)
{
    const QByteArray whole = test::WriteEpanetOutputBytes(test::ExampleNetworkOutput());
    const EpanetFiles files = EpanetFilesOfTask();
    const QString missing = folder_ + QStringLiteral("nowhere/Epanet2d.EXE");
    struct Case {
        const char* what;
        std::function<void()> solver;
        QString message;
    } cases[] = {
        {"missing", [&] { Set("SOLVER", missing); },
         GetText(1392) + QStringLiteral(" '") + missing + QStringLiteral("' ") + GetText(488) +
             QStringLiteral("\r\n") + GetText(1394)},
        {"failing", [&] { Script(QStringLiteral("exit 3")); }, GetText(9490).arg(QStringLiteral("3"), files.report)},
        {"hanging", [&] { Script(QStringLiteral("exec sleep 30")); Set("TIMEOUT", QStringLiteral("1")); },
         GetText(9489).arg(1)},
        {"silent", [&] { Script(QStringLiteral("exit 0")); }, GetText(9491).arg(files.report)},
        {"cut output", [&] { SolverWriting(whole.left(whole.size() - 100)); },
         GetText(9492).arg(files.output, QStringLiteral("its end does not match its start"))},
    };
    for (const Case& c : cases) {
        // An output of an earlier run lies there and must not be taken.
        QFile old(files.output);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(whole);
        old.close();
        Set("TIMEOUT", QString());
        c.solver();
        test::recorder().clear();
        gEpanetResults.nodes = 99;
        EXPECT_FALSE(RunEpanetExport(kDrawing)) << c.what;
        EXPECT_EQ(LastMessage(), c.message) << c.what;
        ASSERT_FALSE(test::recorder().shown.empty()) << c.what;
        EXPECT_EQ(test::recorder().shown.back().title, QStringLiteral("Epanet2d")) << c.what;
        EXPECT_EQ(gEpanetResults.nodes, 0) << c.what;
        EXPECT_TRUE(QFileInfo(files.input).isFile()) << c.what;
    }
}

TEST_F(EpanetRunTest, RealSolverRunsTheExampleNetwork)
{
    const QString solver = qEnvironmentVariable("VORAN_EPANET_SOLVER");
    if (solver.isEmpty())
        GTEST_SKIP() << "no EPANET solver configured (VORAN_EPANET_SOLVER)";
    Set("SOLVER", solver);
    Set("ARGUMENTS", qEnvironmentVariable("VORAN_EPANET_ARGUMENTS"));
    ASSERT_TRUE(RunEpanetExport(kDrawing)) << LastMessage().toStdString();
    const std::set<std::string> ids(gEpanetResults.nodeIds.begin(), gEpanetResults.nodeIds.end());
    EXPECT_EQ(ids, (std::set<std::string> {"J1", "J2", "R1", "T1"}));
    EXPECT_EQ(gEpanetResults.links, 3);
    ASSERT_FALSE(gEpanetResults.periods.empty());
    // J1 takes 6 GPM more than it gets from outside: that flows in through P1.
    const auto p1 = std::find(gEpanetResults.linkIds.begin(), gEpanetResults.linkIds.end(), "P1");
    ASSERT_NE(p1, gEpanetResults.linkIds.end());
    EXPECT_NEAR(gEpanetResults.periods[0].flow[std::size_t(p1 - gEpanetResults.linkIds.begin())], -6, 0.01);
}

}  // namespace
}  // namespace voran
