// The normalized adjustments of the solved mass-balance example: which
// measurements they list, in which order, and the command around them.

#include "analysis/gross_errors/normalized_adjustments.h"
#include "analysis/gross_errors/run_gross_errors.h"
#include "analysis/solved_example.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/grid_data.h"
#include "core/util/number_parse.h"

#include <QFile>

#include <cmath>
#include <optional>

namespace voran {
namespace {

using test::FEED;
using test::PRODUCT;
using test::TOA;

class NormalizedAdjustments : public test::SolvedExample {
protected:
    // |r| of the rows from the first to the last written (largest first).
    std::vector<double> writtenMagnitudes(const Table2D<QString>& table)
    {
        std::vector<double> r;
        for (int i = table.Upper1(); i >= 0; --i) {
            double x = 0;
            EXPECT_TRUE(TryParseNumber(table(i, 1), x)) << table(i, 1).toStdString();
            r.push_back(std::fabs(x));
        }
        return r;
    }
};

TEST_F(NormalizedAdjustments, ListsTheAdjustedMeasurementsLargestFirst)
{
    gTask.Streams.MeasuredValue[FEED] = 130;
    solve(0);
    Table2D<QString> table;
    ASSERT_EQ(AnalNormAdjust(report(), table), kNormalizedAdjustmentsWritten);
    ASSERT_EQ(table.Upper1(), 5) << "every stream is adjusted";
    EXPECT_EQ(table(5, 0), QStringLiteral("  MF  FEED               ")) << "label in 23 characters";
    EXPECT_EQ(table(5, 1).size(), 12);
    const std::vector<double> r = writtenMagnitudes(table);
    for (std::size_t i = 1; i < r.size(); ++i)
        EXPECT_GE(r[i - 1], r[i]) << i;
    // The smallest key is 1: keys are relative to the smallest |r|.
    EXPECT_EQ(table(0, 2), QStringLiteral("00000001.000"));

    double feed = 0;
    ASSERT_TRUE(TryParseNumber(table(5, 1), feed));
    EXPECT_LT(feed, -1.959964) << "reconciled minus measured, in standard deviations of the adjustment";

    const QStringList lines = test::reportLines(report());
    const int first = int(lines.indexOf(QStringLiteral(" ") + GetText(2298).toUpper()));
    ASSERT_GT(first, 0);
    EXPECT_EQ(lines[first + 7], table(5, 0) + table(5, 1) + QStringLiteral("  Feed from storage"));
    EXPECT_TRUE(lines.contains(QStringLiteral(" ") + GetText(1532) + QStringLiteral(" >=  0")));
}

TEST_F(NormalizedAdjustments, WhatTheLevelAndTheAdjustmentLeaveOut)
{
    struct Case {
        const char* what;
        double level;
        bool withGrossError;
        int rows;  // -1: none listed
    };
    // In the example every measurement shares its balance with others: the
    // detectabilities lie between 0.1 and 0.5.
    const Case cases[] = {
        {"level 0 lists every adjusted measurement", 0, true, 6},
        {"a level above every detectability lists none", 0.99, true, -1},
        {"measurements that agree are barely adjusted, but listed", 0, false, 6},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.withGrossError)
            gTask.Streams.MeasuredValue[FEED] = 130;
        solve(c.level);
        Table2D<QString> table;
        const int result = AnalNormAdjust(report(), table);
        if (c.rows < 0) {
            EXPECT_EQ(result, kNoAdjustmentListed) << c.what;
            EXPECT_EQ(table(0, 0), QString()) << c.what;
            const QStringList lines = test::reportLines(report());
            EXPECT_TRUE(lines.contains(QStringLiteral(" ") + GetText(2018))) << c.what;
        } else {
            EXPECT_EQ(result, kNormalizedAdjustmentsWritten) << c.what;
            EXPECT_EQ(table.Upper1() + 1, c.rows) << c.what;
        }
    }
}

TEST_F(NormalizedAdjustments, ANonRedundantOrUnadjustedMeasurementIsNotListed)
{
    // With FEED, TOA and PRODUCT measured only, TOA splits the feed between
    // lines that are not measured: nothing checks it, it is not redundant
    // (status MN).
    gTask.Streams.MeasuredValue[FEED] = 130;
    for (auto s : {test::TOB, test::FROMA, test::FROMB})
        unmeasure(s);
    solve(0);
    ASSERT_EQ(gTask.Streams.Type[TOA], QStringLiteral("MN"));
    Table2D<QString> table;
    ASSERT_EQ(AnalNormAdjust(report(), table), kNormalizedAdjustmentsWritten);
    for (int i = 0; i <= table.Upper1(); ++i)
        EXPECT_FALSE(table(i, 0).contains(QStringLiteral("TOA"))) << table(i, 0).toStdString();
    // A measurement without adjustment variance takes part in no
    // redundancy: even at level 0 it is not listed.
    double r = 0;
    gSolver.AdjustmentVariance[static_cast<std::size_t>(gSolver.FlowIndex[PRODUCT])] = 0;
    EXPECT_FALSE(TestNormalizedAdjustment(QStringLiteral("S"), PRODUCT, 0, r));
}

TEST_F(NormalizedAdjustments, LabelsNameTheirVariable)
{
    solve();
    struct Case {
        const char* label;
        const char* kind;
        const char* name;
        int index;
    };
    const Case cases[] = {
        {"  MF  product            ", "MF", "PRODUCT", PRODUCT},
        {"C   WATER<TOA>", "S", "TOA", TOA},
        {"NR  R1<split>", "N", "SPLIT", 1},
        {"  MF  A_NAME_CUT_AT_23_CH", "MF", "A_NAME_CUT_AT_23_CH", 0},
        {"", "", "", 0},
    };
    for (const Case& c : cases) {
        const LabelledVariable v = ParseVariableLabel(QString::fromLatin1(c.label));
        EXPECT_EQ(v.kind, QLatin1String(c.kind)) << c.label;
        EXPECT_EQ(v.name, QLatin1String(c.name)) << c.label;
        EXPECT_EQ(v.index, c.index) << c.label;
    }
}

// The Calculation menu's entry "Normalized adjustments".
class NormalizedAdjustmentCommand : public test::SolvedExample {
protected:
    void SetUp() override
    {
        SolvedExample::SetUp();
        grossErrorWindows() = GrossErrorWindows {};
        ASSERT_EQ(RunBase(), 0);
        ASSERT_TRUE(RunSolved());
        gRunFiles.GrossErrorReport = report();
        taskBefore_ = gTask;
        solverBefore_ = gSolver;
        test::recorder().clear();
    }
    void TearDown() override
    {
        grossErrorWindows() = GrossErrorWindows {};
        SolvedExample::TearDown();
    }
    void expectRestored()
    {
        EXPECT_EQ(gTask, taskBefore_);
        EXPECT_EQ(gSolver.SumSquares, solverBefore_.SumSquares);
        EXPECT_EQ(gSolver.AdjustmentVariance, solverBefore_.AdjustmentVariance);
        EXPECT_EQ(gGridData.Upper1(), 0);
        EXPECT_EQ(gGridChanged, 0);
    }

    TaskModel taskBefore_;
    EquationSystem solverBefore_;
};

TEST_F(NormalizedAdjustmentCommand, AsksForTheLevelEvenWithoutAGrossErrorAndShowsTheReport)
{
    ASSERT_LE(gSolver.SumSquares, gSolver.QminCritical) << "the example has no gross error";
    int asked = 0;
    grossErrorWindows().pickLevel = [&asked](const QString& current) {
        ++asked;
        EXPECT_EQ(current, QStringLiteral("0.001"));
        return std::optional<QString>(QStringLiteral("0"));
    };
    int eliminations = 0;
    grossErrorWindows().showElimination = [&eliminations] { ++eliminations; };
    EXPECT_EQ(RunGErr(0, gGridData), kNormalizedAdjustmentsWritten);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(eliminations, 0) << "no elimination is offered";
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_TRUE(test::recorder().modalsShown.contains(QStringLiteral("frmBrow")));
    EXPECT_TRUE(test::reportLines(report()).contains(QStringLiteral(" ") + GetText(2298).toUpper()));
    expectRestored();
}

TEST_F(NormalizedAdjustmentCommand, WhatTheUserSeesWhenNothingIsListedOrTheLevelIsNoNumber)
{
    struct Case {
        const char* what;
        QString answer;
        int result;
        QString message;
        int beeps;
        bool report;
    };
    const Case cases[] = {
        {"nothing reaches the level", QStringLiteral("0.99"), kNoAdjustmentListed, GetText(2018), 0, true},
        {"the level is no number", QStringLiteral("a lot"), 0, QString(), 1, false},
    };
    for (const Case& c : cases) {
        test::recorder().clear();
        QFile::remove(report());
        grossErrorWindows().pickLevel = [&c](const QString&) { return std::optional<QString>(c.answer); };
        EXPECT_EQ(RunGErr(0, gGridData), c.result) << c.what;
        QStringList shown;
        for (const MessageRequest& m : test::recorder().shown)
            shown << m.text;
        EXPECT_EQ(shown, c.message.isEmpty() ? QStringList() : QStringList {c.message}) << c.what;
        EXPECT_EQ(test::recorder().beeps, c.beeps) << c.what;
        EXPECT_EQ(QFile::exists(report()), c.report) << c.what;
        expectRestored();
    }
}

}  // namespace
}  // namespace voran
