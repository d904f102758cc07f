// The EPANET command on the example network: the solver named in the
// configuration is started with an argument list and waited for; a missing,
// failing, hanging or silent solver and a damaged output are reported and
// nothing is read. Stand-in solvers are small scripts that the tests write.
// Without a configured solver the program's own runner (epanet/voran-epanet,
// which the build puts beside this test's executable as beside the program,
// with the modules that scripts/deps.sh installs) solves real networks,
// whose heads (ft) and flows (GPM) are checked against figures worked out by
// hand.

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
#include <cmath>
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

// The value of the node or link `id` in the first period.
float ValueOf(const std::vector<std::string>& ids, const std::vector<float>& values, const char* id)
{
    const auto at = std::find(ids.begin(), ids.end(), id);
    return at == ids.end() || values.size() != ids.size() ? NAN : values[std::size_t(at - ids.begin())];
}

struct Figure {
    const char* id;
    double value;
};

// Heads and flows agree with the figures to three significant digits.
void ExpectFigures(const std::vector<Figure>& heads, const std::vector<Figure>& flows)
{
    ASSERT_FALSE(gEpanetResults.periods.empty());
    const epanet::PeriodValues& first = gEpanetResults.periods[0];
    for (const Figure& f : heads)
        EXPECT_NEAR(ValueOf(gEpanetResults.nodeIds, first.head, f.id), f.value, 5e-4 * std::abs(f.value)) << f.id;
    for (const Figure& f : flows)
        EXPECT_NEAR(ValueOf(gEpanetResults.linkIds, first.flow, f.id), f.value, std::max(5e-4 * std::abs(f.value), 1e-3))
            << f.id;
}

TEST_F(EpanetRunTest, RealSolverRunsTheExampleNetwork)
{
    EXPECT_EQ(ReadEpanetSolverSettings().program, DefaultEpanetRunner());
    ASSERT_TRUE(RunEpanetExport(kDrawing)) << LastMessage().toStdString();
    EXPECT_EQ(LastMessage(), GetText(9493).arg(4).arg(3).arg(2));
    const std::set<std::string> ids(gEpanetResults.nodeIds.begin(), gEpanetResults.nodeIds.end());
    EXPECT_EQ(ids, (std::set<std::string> {"J1", "J2", "R1", "T1"}));
    EXPECT_EQ(gEpanetResults.links, 3);
    EXPECT_TRUE(test::readFile(EpanetFilesOfTask().report).contains("Analysis ended"));
    // J1 takes 6 GPM more than it gets from outside: that flows back through
    // P1 to the reservoir, whose 30 m are 98.4 ft; P2 is closed, so the pump
    // moves nothing. At 6 GPM in 0.1 m the velocity is 0.158 ft/s, Reynolds
    // 4716, the Swamee-Jain friction factor 0.0391 and the loss in 328 ft
    // 0.0152 ft. The tank stands at its 20 m (65.6 ft) and its level 0.5 m.
    ExpectFigures({{"R1", 98.4252}, {"J1", 98.4404}, {"T1", 67.2572}}, {{"P1", -6}, {"P2", 0}, {"PU1", 0}});
}

// The example task WATERNET.BDT.
TEST_F(EpanetRunTest, RealSolverSolvesALoopWithATank)
{
    // The flows are chosen and the network made to carry them: 100 GPM into
    // the tank (its water at 67.2572 ft), 50 taken at J4, so 150 reach J4,
    // 80 through P4 and 70 through P5; with the 40 and 60 taken at J2 and J3,
    // P2 carries 120, P3 130 and P1 250. In pipes of 0.1 m (0.328 ft) with a
    // roughness of 0.148 millifeet, water of 1.1e-5 ft2/s, the Swamee-Jain
    // friction factors are 0.01870 (P1), 0.02036 (P2), 0.02014 (P3), 0.02161
    // (P4), 0.02209 (P5) and 0.02089 (P6), the losses per 328.08 ft (100 m)
    // 12.6029, 3.1613, 3.6705, 1.4919, 1.1674 and 2.2528 ft. The loop closes
    // when P5 loses 3.1613 + 1.4919 - 3.6705 = 0.9827 ft, which it does at
    // 276.164 ft (84.1747 m). From the tank back: J4 69.5100, J2 71.0019,
    // J3 70.4926, J1 74.1632 and the reservoir 86.7661 ft (26.4463 m).
    test::BuildEpanetLoopNetwork();
    ASSERT_TRUE(RunEpanetExport(kDrawing)) << LastMessage().toStdString();
    EXPECT_EQ(LastMessage(), GetText(9493).arg(6).arg(6).arg(2));
    ExpectFigures({{"R1", 86.7661}, {"J1", 74.1632}, {"J2", 71.0019}, {"J3", 70.4926}, {"J4", 69.5100}, {"T1", 67.2572}},
                  {{"P1", 250}, {"P2", 120}, {"P3", 130}, {"P4", 80}, {"P5", 70}, {"P6", 100}});
    
}

// The runner of a network that does not converge and of one that runs past
// the time limit: both are reported, and neither leaves an output to read.
TEST_F(EpanetRunTest, RealSolverFailuresLeaveNothingToRead)
{
    const EpanetFiles files = EpanetFilesOfTask();
    const auto network = [&](const char* options, const char* times) {
        QFile f(files.input);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[JUNCTIONS]\nJ1 0 0\nJ2 0 50\nJ3 0 50\nJ4 0 100\n[RESERVOIRS]\nR1 200\n"
                           "[TANKS]\nT1 100 50 0 100 50 0\n[PIPES]\nP1 R1 J1 1000 12 100\nP2 J1 J2 1000 8 100\n"
                           "P3 J1 J3 1000 8 100\nP4 J2 J4 1000 8 100\nP5 J3 J4 1000 8 100\nP6 J4 T1 1000 8 100\n"
                           "[OPTIONS]\nUnits GPM\nHeadloss H-W\n") +
                options + "\n[TIMES]\n" + times + "\n[END]\n");
    };
    struct Case {
        const char* what;
        const char* options;
        const char* times;
        int timeout;
        SolverOutcome outcome;
        QString message;
    } cases[] = {
        {"unbalanced", "Trials 2", "Duration 0", 0, SolverOutcome::Failed,
         GetText(9490).arg(QStringLiteral("1: voran-epanet: the network did not converge: "
                                          "WARNING: System hydraulically unbalanced."),
                           files.report)},
        {"input error", "Units LITRES", "Duration 0", 0, SolverOutcome::Failed,
         GetText(9490).arg(QStringLiteral("3: voran-epanet: EPANET Error 213: invalid option value LITRES in [OPTIONS] section"),
                           files.report)},
        // A year of water ages in steps of a second takes far longer than the limit.
        {"too long", "Quality Age", "Duration 8760:00\nQuality Timestep 0:00:01", 1, SolverOutcome::TimedOut,
         GetText(9489).arg(1)},
    };
    for (const Case& c : cases) {
        network(c.options, c.times);
        Set("TIMEOUT", c.timeout ? QString::number(c.timeout) : QString());
        QString message;
        EXPECT_EQ(RunEpanetSolver(ReadEpanetSolverSettings(), files, message), c.outcome) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        EXPECT_FALSE(QFileInfo::exists(files.output)) << c.what;
        epanet::EpanetResults results;
        EXPECT_FALSE(ReadEpanetOutput(files.output, results, message)) << c.what;
        EXPECT_EQ(results.nodes, 0) << c.what;
    }
}

// Without Node on the PATH the runner cannot start: the message names what
// to install. A runner that is not beside the program names where a solver
// is configured.
TEST_F(EpanetRunTest, RealSolverWithoutNodeOrRunnerIsMissing)
{
    const EpanetFiles files = EpanetFilesOfTask();
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", folder_.toUtf8());
    QString message;
    EXPECT_EQ(RunEpanetSolver(ReadEpanetSolverSettings(), files, message), SolverOutcome::Missing);
    qputenv("PATH", path);
    EXPECT_EQ(message, GetText(1392) + QStringLiteral(" 'node' ") + GetText(488) + QStringLiteral("\r\n") + GetText(9997));
    EpanetSolverSettings elsewhere = ReadEpanetSolverSettings();
    elsewhere.program = folder_ + QStringLiteral("epanet/voran-epanet");
    EXPECT_EQ(RunEpanetSolver(elsewhere, files, message), SolverOutcome::Missing);
    EXPECT_EQ(message, GetText(1392) + QStringLiteral(" '") + elsewhere.program + QStringLiteral("' ") + GetText(488) +
                           QStringLiteral("\r\n") + GetText(1394));
}

// Without the toolkit's modules the runner says where it looked and what to run.
TEST_F(EpanetRunTest, RealSolverWithoutItsModulesSaysWhatToInstall)
{
    const EpanetFiles files = EpanetFilesOfTask();
    BuildEpanetInput(gInpSections, kDrawing);
    ASSERT_TRUE(WriteEpanetInput(gInpSections, files.input));
    const QString none = folder_ + QStringLiteral("none");
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    qputenv("VORAN_EPANET_MODULES", none.toUtf8());
    qputenv("XDG_CACHE_HOME", none.toUtf8());
    QString message;
    const SolverOutcome outcome = RunEpanetSolver(ReadEpanetSolverSettings(), files, message);
    qunsetenv("VORAN_EPANET_MODULES");
    if (cache.isEmpty())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", cache);
    EXPECT_EQ(outcome, SolverOutcome::Failed);
    EXPECT_TRUE(message.startsWith(GetText(9490).section(QLatin1Char('('), 0, 0) + QStringLiteral("(4: voran-epanet: "
                                                                                                  "the EPANET toolkit (npm package epanet-js) is not installed in ") +
                                   none))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("run scripts/deps.sh"))) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(files.output));
}

}  // namespace
}  // namespace voran
