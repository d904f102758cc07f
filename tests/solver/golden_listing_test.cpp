// The results listing of the example tasks, compared byte for byte with the
// golden files under tests/solver/golden/.
//
// Each example is opened as the program opens a task (OpenTask: its
// configuration is created from the program's settings), given the balance
// switches that the program proposes for its content (PrepareSolverSettings
// with components and heat) and calculated with RunBase; then the task's
// ".RES" is read. Only what differs from run to run is masked before the
// comparison:
//   - the program caption with its version (first line of the title block);
//   - the values of the timing block: the solve duration and the date and
//     time at which the listing was finished. Their labels and the line
//     widths are still compared.
// Everything else (the iteration table, the summary, the run
// characteristics, the warnings, the tables with every value) must match.
//
// A golden file is regenerated only when the listing must change, and then
// read line by line before it is committed:
//   VORAN_UPDATE_GOLDEN=1 ctest --test-dir build -R GoldenListing
// (or, from the build folder, VORAN_UPDATE_GOLDEN=1 tests/test_solver
// --gtest_filter='*GoldenListing*') rewrites the files from the current code.

#include "properties/errors/run_error_texts.h"
#include "solver/assembly.h"
#include "solver/equation_system.h"
#include "solver/iteration_stages.h"
#include "solver/run_base.h"
#include "solver/solve.h"

#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/config/run_flags.h"
#include "core/config/task_config.h"
#include "core/messages/captions.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/util/text_utils.h"
#include "solver/solver_settings.h"
#include "kept_run_settings.h"
#include "run_results.h"
#include "support/test_env.h"
#include "taskfile/task_open.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace voran {
namespace {

// Replaces the value field that follows a label field by asterisks of the
// same length, so that the line keeps its width.
void maskValueAfter(QByteArray& line, const QByteArray& labelField)
{
    if (line.startsWith(labelField))
        line = labelField + QByteArray(line.size() - labelField.size(), '*');
}

// The listing with the values that change from run to run masked.
QByteArray maskRunDependent(const QByteArray& listing)
{
    QList<QByteArray> lines = listing.split('\n');
    const QByteArray caption = " " + GetProgramCaption().toUtf8();
    const QByteArray duration = " " + PadTextField(GetText(1246), 32, true).toUtf8();
    const QByteArray finished = " " + PadTextField(GetText(1247), 25, true).toUtf8();
    for (QByteArray& line : lines) {
        const bool crlf = line.endsWith('\r');
        if (crlf)
            line.chop(1);
        if (line == caption)
            line = " <program caption>";
        maskValueAfter(line, duration);
        maskValueAfter(line, finished);
        if (crlf)
            line += '\r';
    }
    return lines.join('\n');
}

QString goldenPath(const QString& task)
{
    return test::sourceDir() + QStringLiteral("tests/solver/golden/") + task + QStringLiteral(".RES");
}

// A copy of the example in a fresh folder, opened as the current task.
void openExample(const QString& task)
{
    const QString folder = test::freshFolder(QStringLiteral("golden_") + task);
    ASSERT_TRUE(QFile::copy(test::sourceDir() + QStringLiteral("examples/") + task + QStringLiteral(".BDT"),
                            folder + task + QStringLiteral(".BDT")));
    gAppState.AutomaticMode = false;
    gAppState.LibraryMode = false;
    gSilentRun = false;
    gTaskFile.Folder = folder;
    gTaskFile.Name = task;
    gTaskFile.Extension = QStringLiteral(".BDT");
    ASSERT_TRUE(OpenTask());
    PrepareSolverSettings(0, 1, true);
    gRunFiles.RunLog = folder + QStringLiteral("RUN.LOG");
}

using KeptSettings = test::KeptRunSettings;

class GoldenListing : public ::testing::TestWithParam<const char*> {
    KeptSettings kept_;
};

TEST_P(GoldenListing, ResultsListingIsTheGoldenOne)
{
    const QString task = QString::fromLatin1(GetParam());
    openExample(task);
    ASSERT_EQ(RunBase(), 0);
    ASSERT_TRUE(RunSolved());
    const QByteArray masked = maskRunDependent(test::readFile(gRunFiles.ResultListing));
    ASSERT_FALSE(masked.isEmpty());
    const QString golden = goldenPath(task);
    if (qEnvironmentVariableIntValue("VORAN_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(golden).path());
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(masked), masked.size());
    }
    EXPECT_EQ(masked.toStdString(), test::readFile(golden).toStdString()) << golden.toStdString();
}

// The sparse pivot order ([SOLVER] PIVOT=1) chooses other pivots, but the
// run ends with the same statuses and counts, the same values within 1e-9
// relative, and so with the same listing.
// The example run twice, with `choose(0)` and `choose(1)` applied to the
// task's limits: the same results within 1e-9, and the second listing is
// the golden one up to the measures of the last iterations' steps and
// residuals, which are rounding (1e-15 and below) that another pivot order
// or step rounds otherwise.
void expectGoldenUpToRounding(const QString& task, const std::function<void(int)>& choose)
{
    test::RunResults results[2];
    for (int choice : {0, 1}) {
        openExample(task);
        choose(choice);
        ASSERT_EQ(RunBase(), 0);
        ASSERT_TRUE(RunSolved());
        results[choice] = test::CollectRunResults();
    }
    test::ExpectSameResults(results[0], results[1], 1e-9);
    const QRegularExpression rounding(QStringLiteral("-?\\d\\.\\d+E-(1[2-9]|[2-9]\\d)"));
    const QString listing = QString::fromUtf8(maskRunDependent(test::readFile(gRunFiles.ResultListing)));
    const QString golden = QString::fromUtf8(test::readFile(goldenPath(task)));
    EXPECT_EQ(QString(listing).replace(rounding, QStringLiteral("0")).toStdString(),
              QString(golden).replace(rounding, QStringLiteral("0")).toStdString());
}

TEST_P(GoldenListing, SparsePivotOrderGivesTheSameResultsAndListing)
{
    expectGoldenUpToRounding(QString::fromLatin1(GetParam()), [](int pivot) { gSolverLimits.Pivot = pivot; });
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenListing, ::testing::Values("FURNACE", "MASSBAL", "STEAM", "HEATER"),
                         [](const auto& info) { return std::string(info.param); });

// The step on the unreduced system (STEP=1) gives FURNACE and STEAM their
// golden listings. MASSBAL and HEATER differ in the measures of their last
// iterations: MASSBAL's residual measure of iteration 2 is 8.9E-16 in place
// of 0.0000E+00, and HEATER's residual left after its last step (printed in
// the iteration table and the summary) is 1.1899E-08 in place of 1.1669E-08,
// a residual of the non-linear equations that each step leaves otherwise.
// That is why the elimination's step stays the default.
class GoldenListingWithStep : public ::testing::TestWithParam<const char*> {
    KeptSettings kept_;
};

TEST_P(GoldenListingWithStep, StepOnTheUnreducedSystemGivesTheSameResultsAndListing)
{
    expectGoldenUpToRounding(QString::fromLatin1(GetParam()), [](int step) { gSolverLimits.Step = step; });
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenListingWithStep, ::testing::Values("FURNACE", "STEAM"),
                         [](const auto& info) { return std::string(info.param); });

// The listing ends with the topology pre-analysis: a measured flow far off
// its balance is reported into the run log, which is then copied over the
// task's warnings file.
TEST(GoldenListingTopology, ImbalanceReportReachesTheRunLogAndWarnings)
{
    const KeptSettings kept;
    openExample(QStringLiteral("MASSBAL"));
    const QString folder = QFileInfo(gRunFiles.RunLog).path() + QLatin1Char('/');
    gRunFiles.TopologyReport = folder + QStringLiteral("REPORT.TOP");
    gRunFiles.FixedReport = folder + QStringLiteral("REPORT.FIX");
    gRunFiles.ImbalanceReport = folder + QStringLiteral("REPORT.IMB");
    int measured = 0;
    for (int s = 1; s <= gTask.Streams.Count && measured == 0; ++s)
        if (gTask.Streams.Type[s].startsWith(u'M') && gTask.Streams.MaxError[s] > 0 && gTask.Energy[s] == 0)
            measured = s;
    ASSERT_GT(measured, 0);
    gTask.Streams.MeasuredValue[measured] *= 3;
    ASSERT_EQ(RunBase(), 0);
    ASSERT_TRUE(RunSolved());
    const QByteArray log = test::readFile(gRunFiles.RunLog);
    EXPECT_TRUE(log.contains("N O D E   I M B A L A N C E S\r\n")) << log.toStdString();
    // The copy is taken when the listing ends; the run may log more after it.
    const QByteArray warnings = test::readFile(gRunFiles.Warnings);
    EXPECT_FALSE(warnings.isEmpty());
    EXPECT_TRUE(log.startsWith(warnings)) << warnings.toStdString();
}

// The exchanger results after a run: the measured heat of both sides, the
// duty from the reconciled cold side and the coefficient from duty, area and
// mean difference; an exchanger without area keeps its heat values but gets
// no coefficient. The run changes nothing else of the task's exchangers.
TEST(GoldenListingExchangers, ResultsFollowTheAreaAndTheDuty)
{
    const KeptSettings kept;
    for (const double area : {-1.0, 0.0}) {
        openExample(QStringLiteral("HEATER"));
        ExchangerList& e = gTask.Exchangers;
        ASSERT_GE(e.Count, 1);
        const double given = e.Area[1];
        if (area >= 0.0)
            e.Area[1] = area;
        ASSERT_EQ(RunBase(), 0);
        ASSERT_TRUE(RunSolved());
        EXPECT_GT(e.HotHeatFlow[1], 0.0);
        EXPECT_GT(e.ColdHeatFlow[1], 0.0);
        EXPECT_GT(e.HeatDuty[1], 0.0);
        EXPECT_GT(e.Lmtd[1], 0.0);
        if (area == 0.0) {
            EXPECT_EQ(e.Htc[1], 0.0);
            continue;
        }
        EXPECT_DOUBLE_EQ(e.Area[1], given);
        ASSERT_GT(given, 0.0);
        EXPECT_GT(e.Htc[1], 0.0);
    }
}

// A flow given by count cannot be balanced by mass: the run is refused before
// the solve with the stream and both bases in the run log, and no run error
// follows.
TEST(GoldenListingRefusal, UnconvertibleFlowBasisIsNamedBeforeTheRun)
{
    const KeptSettings kept;
    openExample(QStringLiteral("MASSBAL"));
    ASSERT_EQ(gTask.BalanceBasis, 0);
    gTask.FlowBasis[2] = 4;
    const QString stream = gTask.Streams.Name[2];
    ASSERT_EQ(RunBase(), 0);
    EXPECT_FALSE(RunSolved());
    const QString log = QString::fromLatin1(test::readFile(gRunFiles.RunLog));
    EXPECT_TRUE(log.contains(GetText(9601).arg(stream, GetText(2089), GetText(2111)))) << log.toStdString();
    EXPECT_FALSE(log.contains(GetRunErrorText(333))) << log.toStdString();
}

// The derivatives the assembly writes (forward differences with the steps of
// each family, or exact terms) against central differences of the residuals,
// at the start of the first iteration of each example's real run: every
// entry of every row and every column that a central difference sees.
class AssembledDerivatives : public ::testing::TestWithParam<const char*> {
    KeptSettings kept_;
};

TEST_P(AssembledDerivatives, AgreeWithCentralDifferences)
{
    openExample(QString::fromLatin1(GetParam()));
    bool checked = false;
    double worst = 0.0;
    std::string worstAt;
    int entries = 0;
    const SolverStageHookFn previous = SetSolverStageHook([&](int stage) {
        EquationSystem& s = gSolver;
        if (stage != 20 || s.Iteration != 1 || checked)
            return;
        checked = true;
        const engine::SparseJacobian assembled = s.Jacobian;
        const int rows = assembled.rowCount();
        auto residuals = [&]() {
            std::vector<double> r(static_cast<std::size_t>(rows), 0.0);
            EXPECT_EQ(BilEqp(), 0);
            for (int i = 0; i < rows && i < s.Jacobian.rowCount(); ++i)
                r[static_cast<std::size_t>(i)] = s.Jacobian.residual(i);
            return r;
        };
        std::vector<double> scale(static_cast<std::size_t>(rows), 0.0);
        for (int i = 0; i < rows; ++i) {
            for (const auto* row : {&assembled.measuredRow(i), &assembled.unmeasuredRow(i)})
                for (const auto& e : *row)
                    scale[static_cast<std::size_t>(i)] = std::max(scale[static_cast<std::size_t>(i)], std::fabs(e.value));
        }
        ForEachSolverVariable([&](SolverVariable& v) {
            const bool measured = v.type.startsWith(u'M');
            if (v.serial <= 0 || (!measured && !v.type.startsWith(u'N')))
                return;
            const double kept = v.calculated;
            const double h = 1e-5 * std::max(std::fabs(kept), 1e-2);
            v.calculated = kept + h;
            const std::vector<double> up = residuals();
            v.calculated = kept - h;
            const std::vector<double> down = residuals();
            v.calculated = kept;
            for (int i = 0; i < rows; ++i) {
                const double central = (up[static_cast<std::size_t>(i)] - down[static_cast<std::size_t>(i)]) / (2 * h);
                const auto& row = measured ? assembled.measuredRow(i) : assembled.unmeasuredRow(i);
                const double written = engine::entryValue(row, v.serial - 1);
                const double floor = std::max(1e-3 * scale[static_cast<std::size_t>(i)], 1e-12);
                const double deviation = std::fabs(written - central) / std::max(std::fabs(central), floor);
                ++entries;
                if (deviation > worst) {
                    worst = deviation;
                    worstAt = "row " + std::to_string(i) + (measured ? " X" : " Y") + std::to_string(v.serial) +
                              " written " + std::to_string(written) + " central " + std::to_string(central);
                }
            }
        });
        EXPECT_EQ(BilEqp(), 0);  // the run goes on from the assembly it made
    });
    ASSERT_EQ(RunBase(), 0);
    SetSolverStageHook(previous);
    ASSERT_TRUE(checked);
    EXPECT_GT(entries, 0);
    EXPECT_LT(worst, 1e-5) << worstAt;
}

INSTANTIATE_TEST_SUITE_P(Examples, AssembledDerivatives, ::testing::Values("FURNACE", "MASSBAL", "STEAM", "HEATER"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace voran
