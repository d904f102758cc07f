// Propagation of errors, parametric sensitivity and the redundancy matrices
// on the solved mass-balance example.
//
// With TOB and FROMB unmeasured the redundant balances are TOA = FROMA and
// FEED - PRODUCT = TOA - FROMA; with equal tolerances of FEED and PRODUCT
// (+-2) and of TOA and FROMA (+-1.5) the reconciled values are the means of
// each pair, so TOB = (FEED + PRODUCT)/2 - (TOA + FROMA)/2: sensitivities
// 0.5, 0.5, -0.5, -0.5, and shares 0.25*4, 0.25*4, 0.25*2.25, 0.25*2.25 of
// the variance 3.125, that is 32 %, 32 %, 18 % and 18 %.

#include "analysis/propagation/propagation.h"
#include "analysis/propagation/report_parts.h"
#include "analysis/propagation/solved_items.h"
#include "analysis/solved_example.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/xlsx/excel_sheets.h"
#include "core/xlsx/xlsx_reader.h"
#include "solver/equation_system.h"
#include "solver/results/solved_lookups.h"
#include "solver/variable_utilities.h"

#include <Eigen/Eigenvalues>

#include <QRegularExpression>

#include <cmath>
#include <map>

namespace voran {
namespace {

using test::FEED;
using test::FROMA;
using test::FROMB;
using test::PRODUCT;
using test::TOA;
using test::TOB;
using test::recorder;

// The coefficients as the formula reads, term by term: for every measured
// column f, a(r, f) - sum over i, j, k of a(r, i) F(i) b(j, i) W(j, k) b(k, f).
std::vector<double> transcribedCoefficients(int column)
{
    // The formula counts from 1 while the eliminated matrix counts from 0, so the small functions
    // below do the shift in one place and the sum can be read as it is written.
    const EquationSystem& s = gSolver;
    const engine::EliminatedSystem& e = s.Eliminated;
    const int m = s.MeasuredCount, v = s.Redundancy, E = s.ReducedEquationCount;
    auto a = [&](int r, int f) { return e.xAt(r - 1, f - 1); };
    // The rows behind the first E of the eliminated system are the redundant balances, which
    // contain measured columns alone; b(1, f) is therefore row E + 1.
    auto b = [&](int j, int f) { return a(E + j, f); };
    // The elimination may reorder the columns, so column f has to be traced back through columnX
    // to its variable. The result counts from 0 and the variances from 1, hence the added 1.
    auto F = [&](int f) { return s.MeasuredVariance[static_cast<std::size_t>(e.columnX[f - 1] + 1)]; };
    const std::vector<double> packed = s.Step.factor.packedInverse();
    // The inverse is symmetric and stored as its lower triangle, row after row, so the larger
    // index must be the row. W(2, 3) gives M = 2 and n = 1 and so the place 2*3/2 + 1 = 4.
    auto W = [&](int j, int k) {
        const int M = std::max(j, k) - 1, n = std::min(j, k) - 1;
        return packed[static_cast<std::size_t>(M * (M + 1) / 2 + n)];
    };
    // Place 0 stays unused, so that the result can be compared index by index with that of
    // GetInfluenceCoefficients.
    std::vector<double> c(static_cast<std::size_t>(m + 1), 0.0);
    const int r = column;
    for (int f = 1; f <= m; ++f) {
        double sum = 0;
        // Left as the plain sum on purpose, so that it shares no shortcut with the function it
        // checks. With four measured streams and two redundant balances it adds 16 products for
        // each f, so speed does not matter.
        for (int i = 1; i <= m; ++i)
            for (int j = 1; j <= v; ++j)
                for (int k = 1; k <= v; ++k)
                    sum += a(r, i) * F(i) * b(j, i) * W(j, k) * b(k, f);
        c[static_cast<std::size_t>(f)] = a(r, f) - sum;
    }
    return c;
}

// Every test starts from the example with all streams measured, takes the measurement from some of
// them and solves. Columns, variances and tables are read from the solver's global state and so
// hold for the last solve; a test that changes the task must solve again before it asks for new
// values.
class Propagation : public test::SolvedExample {
protected:
    void SetUp() override
    {
        // The base must come first, since it builds the example; the folder for printed workbooks
        // is then turned to a fresh one, where the name PRINT.xlsx is free.
        SolvedExample::SetUp();
        gFolders.UserPrint = test::freshFolder(QStringLiteral("propagation_print"));
    }
    void unmeasureAll(std::initializer_list<test::ExampleStream> streams)
    {
        for (auto s : streams)
            unmeasure(s);
    }
    // Number of the stream among the unmeasured variables, which also indexes YVariance. It comes
    // from the solver and so is valid after a solve, for a stream that was unmeasured in it.
    static int columnOf(test::ExampleStream s) { return FindUnmeasuredIndex(Kind::S, s, 0, 0); }
    // Sensitivities of the computed stream to each measured stream, by name.
    static std::map<QString, double> sensitivities(test::ExampleStream computed)
    {
        std::map<QString, double> out;
        const int column = columnOf(computed);
        QString unit;
        double factor = 0;
        EXPECT_TRUE(GetParameterUnit(column, unit, factor));
        StringTable table;
        // The function returns the index of the last row and not a count, so -1 stands for an
        // empty table and the loop below includes its bound.
        int rows = -1;
        // On failure the map stays empty, so that a caller fails on its size or on at() instead of
        // comparing zeros.
        if (GetSensitivityTable(column, rows, unit, factor, table) != -1)
            return out;
        // The first four characters are the kind, so MF  FEED is entered as FEED.
        for (int r = 0; r <= rows; ++r)
            out[table(kSensitivityLabelColumn, r).mid(4)] = table(kSensitivityExactColumn, r).toDouble();
        return out;
    }
};

TEST_F(Propagation, SharesAddUpToTheVarianceAndCoefficientsFollowTheFormula)
{
    // The sets differ in what they leave measured, so that the elimination ends with different
    // column orders and numbers of redundant balances.
    const std::vector<std::vector<test::ExampleStream>> cases = {
        {TOB, FROMB}, {TOB}, {TOA}, {FEED}, {TOA, FROMB}, {FEED, TOB}};
    for (const auto& unmeasured : cases) {
        // Called again for every set; otherwise the streams unmeasured for one set would still be
        // unmeasured in the next.
        SetUp();
        for (auto s : unmeasured)
            unmeasure(s);
        solve();
        // Without an observable variable the loop below would not run and the case would pass
        // without having checked anything.
        ASSERT_GT(gSolver.ObservableCount, 0);
        for (int column = 1; column <= gSolver.ObservableCount; ++column) {
            const double variance = gSolver.YVariance[static_cast<std::size_t>(column)];
            // A value that is fixed has no variance to share out, and the relative bound of the
            // last check would shrink to nothing.
            if (variance <= 1e-12)
                continue;
            std::vector<double> c;
            GetInfluenceCoefficients(column, c);
            const std::vector<double> reference = transcribedCoefficients(column);
            ASSERT_EQ(c.size(), reference.size());
            double shares = 0;
            for (int f = 1; f <= gSolver.MeasuredCount; ++f) {
                EXPECT_NEAR(c[f], reference[f], 1e-10 * (1 + std::abs(reference[f]))) << "column " << column;
                // The share of a measured value is its squared coefficient times its variance. For
                // TOB in the units of the heading that is 0.25*4 twice and 0.25*2.25 twice,
                // together 3.125, which must be the variance the solver found by its own way.
                shares += c[f] * c[f] * gSolver.MeasuredVariance[gSolver.Eliminated.columnX[f - 1] + 1];
            }
            EXPECT_NEAR(shares, variance, 1e-8 * variance) << "column " << column;
        }
    }
}

TEST_F(Propagation, ReportListsTheSharesSortedWithTheirTotal)
{
    unmeasureAll({TOB, FROMB});
    solve();
    const int column = columnOf(TOB);
    std::vector<ShareRow> rows;
    double total = 0;
    ASSERT_TRUE(GetShareRows(column, rows, total));
    EXPECT_NEAR(total, 100, 1e-9);
    ASSERT_EQ(rows.size(), 4u);
    // The rows are sorted by name and not by size, so 32 and 18 per cent alternate: 1 / 3.125 is
    // 0.32 and 0.5625 / 3.125 is 0.18.
    const QStringList names {"FEED", "FROMA", "PRODUCT", "TOA"};
    const QStringList percents {"32 %", "18 %", "32 %", "18 %"};
    for (int i = 0; i < 4; ++i) {
        // Two blanks and a field of 23 make every label 25 characters wide; with the 11 of the
        // percentage the columns line up in the listing.
        EXPECT_EQ(rows[i].label, QStringLiteral("  ") + (QStringLiteral("MF  ") + names[i]).leftJustified(23));
        EXPECT_EQ(rows[i].percent.trimmed(), percents[i]);
        EXPECT_EQ(rows[i].percent.size(), 11);
    }

    EXPECT_EQ(AnalProp(report("REPORT.PRP"), column, QStringLiteral(" MF  TOB ")), kReportAccepted);
    const QStringList lines = test::reportLines(report("REPORT.PRP"));
    const qsizetype heading = lines.indexOf(QStringLiteral(" ") + GetText(1042));
    ASSERT_GE(heading, 0) << lines.join('\n').toStdString();
    // The rows start two lines below their heading. Six lines are taken: four shares, an empty
    // line and the total.
    const QStringList body = lines.mid(heading + 2, 6);
    ASSERT_EQ(body.size(), 6);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(body[i].startsWith(QStringLiteral("  MF  ") + names[i])) << body[i].toStdString();
        EXPECT_TRUE(body[i].contains(percents[i]));
    }
    EXPECT_EQ(body[4], QString());
    EXPECT_TRUE(body[5].startsWith(QStringLiteral("  ") + GetText(1050)));
    EXPECT_TRUE(body[5].endsWith(QStringLiteral("100 %")));
    EXPECT_FALSE(lines.filter(QRegularExpression(QStringLiteral("^  MF  TOB    "))).isEmpty())
        << "the heading names the variable";
    EXPECT_TRUE(lines.contains(QStringLiteral(" ") + GetText(1089)));
    EXPECT_TRUE(lines.contains(QStringLiteral("  MF  ") + GetText(1142))) << "the legend of the flows";
    EXPECT_TRUE(recorder().shown.empty());
}

TEST_F(Propagation, HeadingNamesTheVariableAndItsDescription)
{
    QString l1, l2, l3;
    gTask.Streams.Description[TOB] = QStringLiteral("Line B inlet");
    BuildVariableHeading(QStringLiteral(" MF  TOB "), Kind::S, TOB, 0, 0, l1, l2, l3);
    // The first column takes the longer of the title and the name, each with four blanks behind
    // it. MF  TOB with its leading blank has 8 characters, which gives the 12.
    const int width = int(std::max(GetText(1151).size() + 4, qsizetype(12)));
    EXPECT_EQ(l1, GetText(1151).leftJustified(width) + GetText(124));
    EXPECT_EQ(l2, QStringLiteral(" MF  TOB    ").leftJustified(width) + QStringLiteral("Line B inlet"));
    // The rule is as long as the longer of the two lines above it.
    EXPECT_EQ(l3, QString(std::max(l1.size(), l2.size()), QLatin1Char('-')));
    gTask.Streams.Description[TOB].clear();
    // Without a description the second column is dropped. The name is passed without its
    // surrounding blanks this time and must still come out in the same form.
    BuildVariableHeading(QStringLiteral("MF  TOB"), Kind::S, TOB, 0, 0, l1, l2, l3);
    EXPECT_EQ(l1, GetText(1151) + QStringLiteral("    "));
    EXPECT_EQ(l2, QStringLiteral(" MF  TOB    "));
}

TEST_F(Propagation, VerdictRefusesTotalsOutsideTheOpenRange)
{
    // The bounds themselves are refused: 80.0 and 120.0 fail where 80.5 and 119.9 pass. A total of
    // 0 fails as well.
    const std::vector<std::pair<double, bool>> cases = {{80.0, false}, {120.0, false}, {80.5, true},
                                                        {100.0, true}, {119.9, true},  {0.0, false}};
    for (const auto& [total, plausible] : cases)
        EXPECT_EQ(IsPlausibleShareTotal(total), plausible) << total;
}

TEST_F(Propagation, ZeroVarianceGivesTheMessageOnlyReport)
{
    // TOA fixed and FROMA unmeasured: FROMA equals the fixed value exactly.
    gTask.Streams.Type[TOA] = QStringLiteral("F");
    gTask.Streams.MaxError[TOA] = 0;
    unmeasure(FROMA);
    solve();
    const int column = columnOf(FROMA);
    // A column found is needed before its variance can be read.
    ASSERT_GT(column, 0);
    ASSERT_NEAR(gSolver.YVariance[column], 0, 1e-12);
    // Shares are parts of the variance, and with a variance of zero there is nothing to divide by.
    // The report then ends with a sentence in place of a table, and the return value tells this
    // apart from a full report.
    EXPECT_EQ(AnalProp(report("REPORT.PRP"), column, QStringLiteral(" MF  FROMA ")), kReportMessageOnly);
    QStringList lines = test::reportLines(report("REPORT.PRP"));
    EXPECT_EQ(lines.last(), QStringLiteral(" MF  FROMA: ") + GetText(1045));
    // The sensitivity report takes the same way out and closes with the same sentence.
    EXPECT_EQ(AnalSen(report("REPORT.SEN"), column, QStringLiteral(" MF  FROMA ")), kReportMessageOnly);
    lines = test::reportLines(report("REPORT.SEN"));
    EXPECT_EQ(lines.last(), QStringLiteral(" MF  FROMA: ") + GetText(1045));
}

TEST_F(Propagation, SensitivitiesAreThoseWorkedOutByHand)
{
    unmeasureAll({TOB, FROMB});
    solve();
    // The balances make TOB and FROMB equal, so both must show the same four numbers.
    for (auto computed : {TOB, FROMB}) {
        const std::map<QString, double> s = sensitivities(computed);
        ASSERT_EQ(s.size(), 4u);
        EXPECT_NEAR(s.at("FEED"), 0.5, 1e-12);
        EXPECT_NEAR(s.at("PRODUCT"), 0.5, 1e-12);
        EXPECT_NEAR(s.at("TOA"), -0.5, 1e-12);
        EXPECT_NEAR(s.at("FROMA"), -0.5, 1e-12);
    }
    EXPECT_EQ(AnalSen(report("REPORT.SEN"), columnOf(TOB), QStringLiteral(" MF  TOB ")), kReportAccepted);
    const QStringList lines = test::reportLines(report("REPORT.SEN"));
    const qsizetype heading = lines.indexOf(QStringLiteral(" ") + GetText(1063));
    ASSERT_GE(heading, 0) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[heading + 2].startsWith(QStringLiteral("  MF  FEED"))) << lines[heading + 2].toStdString();
    // Rows are sorted by name, so FEED with 0.5 comes first and FROMA with -0.5 second.
    EXPECT_TRUE(lines[heading + 2].contains(QStringLiteral("0.500  [")));
    EXPECT_TRUE(lines[heading + 3].contains(QStringLiteral("-0.500  [")));
}

TEST_F(Propagation, MovingAMeasuredValueMovesTheComputedValuesBySensitivityTimesTheStep)
{
    unmeasureAll({TOB, TOA});
    // Kept after the streams are unmeasured and before the solve, as the common starting point of
    // all the runs below.
    const TaskModel original = gTask;
    solve();
    std::map<QString, double> base;
    std::map<QString, std::map<QString, double>> sens;
    // Base values and sensitivities have to be read before the loop, because every further run
    // overwrites the solved state they come from.
    for (auto computed : {TOB, TOA}) {
        base[gTask.Streams.Name[computed]] = gTaskSolved.Streams.CalculatedValue[computed];
        sens[gTask.Streams.Name[computed]] = sensitivities(computed);
    }
    // The balances are linear, so the quotient of the differences is the sensitivity for a step of
    // any size and not just for a tiny one: 0.5 times 0.75 would move the value by 0.375. That is
    // why a bound as tight as 1e-8 can be asked for.
    const double delta = 0.75;
    for (auto measured : {FEED, FROMA, FROMB, PRODUCT}) {
        // Going back to the original keeps the steps from adding up, so that one measured value at
        // a time differs from the base.
        gTask = original;
        gTask.Streams.MeasuredValue[measured] += delta;
        ASSERT_EQ(RunBase(), 0);
        for (auto computed : {TOB, TOA}) {
            const QString name = original.Streams.Name[computed];
            const double moved = (gTaskSolved.Streams.CalculatedValue[computed] - base[name]) / delta;
            const double expected = sens[name].at(original.Streams.Name[measured]);
            EXPECT_NEAR(moved, expected, 1e-8 * std::max(1.0, std::abs(expected)))
                << name.toStdString() << " by " << original.Streams.Name[measured].toStdString();
        }
    }
}

TEST_F(Propagation, StreamToStreamSensitivitiesDoNotDependOnThePeriod)
{
    unmeasureAll({TOB, FROMB});
    solve();
    const std::map<QString, double> hourly = sensitivities(TOB);
    // Changed after the solve, so that the conversion of units alone can notice it. Both flows are
    // per period and the factor cancels, which lets the tables be compared without a tolerance.
    gTask.PeriodFactor = 86400;
    EXPECT_EQ(sensitivities(TOB), hourly);
}

TEST_F(Propagation, SensitivityValuesAndUnits)
{
    // Three decimals would leave a single digit of 0.005, so small values change to the form with
    // an exponent; 0.05 still has the plain one. The field is 13 characters wide.
    EXPECT_EQ(FormatSensitivityValue(0.005).trimmed(), QStringLiteral("5.0000E-3"));
    EXPECT_EQ(FormatSensitivityValue(0.05).trimmed(), QStringLiteral("0.050"));
    EXPECT_EQ(FormatSensitivityValue(-0.25), QStringLiteral("-0.250").rightJustified(13));
    const int a = gTask.Auxiliaries.Count + 1;
    gTask.Auxiliaries.Count = a;
    // The lists count from 1, so an added auxiliary a needs a + 1 places.
    gTask.Auxiliaries.Name.resize(a + 1);
    gTask.Auxiliaries.Description.resize(a + 1);
    // An auxiliary has its unit in brackets inside its description. Where there are none it counts
    // as a pure number and shows 1.
    gTask.Auxiliaries.Description[a] = QStringLiteral("Efficiency [%]");
    EXPECT_EQ(ItemUnit({Kind::V, a, 0}), QStringLiteral("%"));
    gTask.Auxiliaries.Description[a] = QStringLiteral("Efficiency");
    EXPECT_EQ(ItemUnit({Kind::V, a, 0}), QStringLiteral("1"));
}

TEST_F(Propagation, LabelsAreCutToTheirFieldAndTablesToTheSheet)
{
    // Two blanks and the first 23 characters remain, and the rest of the name is dropped. The
    // short label below is filled up to the same 25.
    EXPECT_EQ(TableLabel(QStringLiteral("MF  A_VERY_LONG_STREAM_NAME_X")),
              QStringLiteral("  MF  A_VERY_LONG_STREAM_"));
    EXPECT_EQ(TableLabel(QStringLiteral("T   T1")).size(), 25);
    // A sheet holds 1,048,576 rows, the heading block and the titles take 7.
    EXPECT_TRUE(FitsOnSheet(1048569, QStringLiteral("T")));
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_FALSE(FitsOnSheet(1048570, QStringLiteral("T")));
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(1070).arg(1048570).arg(1048569));
}

TEST_F(Propagation, RedundancyMatricesOfTwoMeasurements)
{
    // FEED and PRODUCT measured (+-2 t/h), the rest unmeasured: one balance
    // FEED = PRODUCT. With s = 4 / 1.96^2: Q = s/2 [1 -1; -1 1], C = s/2 [1 1; 1 1].
    unmeasureAll({TOA, TOB, FROMA, FROMB});
    solve();
    const RedundancyMatrices r = GetRedundancyMatrices();
    ASSERT_EQ(r.labels, QStringList({"MF  FEED", "MF  PRODUCT"}));
    const double s = 4 / (1.96 * 1.96);
    Eigen::Matrix2d q, c, k;
    // The two measurements differ by one balance and share the correction equally, with opposite
    // signs, hence the -1 in the correlation. Adjustment and reconciled covariance add up to that
    // of the measurements: s/2 + s/2 = s on the diagonal and -s/2 + s/2 = 0 beside it.
    q << s / 2, -s / 2, -s / 2, s / 2;
    c << s / 2, s / 2, s / 2, s / 2;
    k << 1, -1, -1, 1;
    EXPECT_TRUE(r.adjustmentCovariance.isApprox(q, 1e-10)) << r.adjustmentCovariance;
    EXPECT_TRUE(r.reconciledCovariance.isApprox(c, 1e-10)) << r.reconciledCovariance;
    EXPECT_TRUE(r.adjustmentCorrelation.isApprox(k, 1e-10)) << r.adjustmentCorrelation;
}

TEST_F(Propagation, RedundancyMatricesAreSymmetricPositiveSemiDefinite)
{
    solve();  // all six streams measured
    const RedundancyMatrices r = GetRedundancyMatrices();
    ASSERT_EQ(r.labels.size(), 6);
    for (const Eigen::MatrixXd* m : {&r.adjustmentCovariance, &r.reconciledCovariance}) {
        // Symmetry is checked first, because the eigenvalue solver reads one triangle and would
        // not notice a difference in the other.
        EXPECT_TRUE(m->isApprox(m->transpose(), 1e-12));
        const Eigen::VectorXd eigen = Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(*m).eigenvalues();
        // The balances tie the streams together, so an eigenvalue of zero belongs to these
        // matrices and rounding may push it slightly below. The bound is taken relative to the
        // largest one for that reason.
        EXPECT_GE(eigen.minCoeff(), -1e-10 * eigen.cwiseAbs().maxCoeff()) << eigen.transpose();
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(r.adjustmentCorrelation(i, i), 1, 1e-12);
}

TEST_F(Propagation, ACorrelationWithoutAdjustmentVarianceStaysEmpty)
{
    solve();  // all six streams measured
    // PRODUCT's variance taken away after the solve: its adjustment has none.
    const int serial = gSolver.FlowIndex[PRODUCT];
    // Changed in the solver itself, since a new solve would set it again. The matrices are formed
    // from this state when they are asked for.
    gSolver.MeasuredVariance[static_cast<std::size_t>(serial)] = 0;
    const RedundancyMatrices r = GetRedundancyMatrices();
    const int product = int(r.labels.indexOf(QStringLiteral("MF  PRODUCT")));
    ASSERT_GE(product, 0);
    for (int k = 0; k < r.labels.size(); ++k) {
        // The correlation divides by the root of both variances, which would be 0/0 here. NaN
        // marks such a place as empty, along the whole row and column, while the other
        // measurements keep their 1 on the diagonal.
        EXPECT_TRUE(std::isnan(r.adjustmentCorrelation(product, k))) << k;
        EXPECT_TRUE(std::isnan(r.adjustmentCorrelation(k, product))) << k;
        if (k != product)
            EXPECT_NEAR(r.adjustmentCorrelation(k, k), 1, 1e-12);
    }
}

TEST_F(Propagation, AGeneratedAuxiliaryShowsTheItemItStandsFor)
{
    TaskModel& t = gTask;
    const int a = t.Auxiliaries.Count + 1;
    // The count of the auxiliaries is left alone, so a lies just behind the ordinary ones, where
    // this one generated item is looked for.
    t.GeneratedEquationCount = 1;
    t.Auxiliaries.Name.resize(a + 1);
    t.Auxiliaries.Description.resize(a + 1);
    // The name refers to stream 2, and label and description are taken from that stream.
    t.Auxiliaries.Name[a] = QStringLiteral("[S<2>]");
    EXPECT_EQ(ItemRowLabel({Kind::V, a, 0}), GetVariableLabel(Kind::S, 2, 0));
    EXPECT_EQ(ItemRowDescription({Kind::V, a, 0}), t.Streams.Description[2]);
    EXPECT_EQ(ItemUnit({Kind::V, a, 0}), QStringLiteral("1")) << "the unit stays its own";
}

TEST_F(Propagation, FewerThanTwoRedundantMeasurementsGiveEmptyMatrices)
{
    unmeasureAll({TOA, TOB, FROMA, FROMB, PRODUCT});
    solve();
    // FEED alone is still measured, so no balance can check it and nothing is adjusted. The result
    // has to be empty in all its parts instead of holding matrices of one row.
    const RedundancyMatrices r = GetRedundancyMatrices();
    EXPECT_TRUE(r.empty());
    EXPECT_EQ(r.adjustmentCovariance.size(), 0);
    EXPECT_EQ(r.reconciledCovariance.size(), 0);
    EXPECT_EQ(r.adjustmentCorrelation.size(), 0);
}

TEST_F(Propagation, WorkbooksHoldTheReportSheetOfEveryComputedVariable)
{
    unmeasureAll({TOB, FROMB});
    solve();
    // The arguments are the last indices, so the table has two rows and three columns: the name in
    // the first, the solver's column in the last. The order of the rows is that of the workbook,
    // FROMB before TOB.
    StringTable computed(1, 2);
    computed(0, 0) = QStringLiteral(" MF  FROMB ");
    computed(0, 2) = QString::number(columnOf(FROMB));
    computed(1, 0) = QStringLiteral(" MF  TOB ");
    computed(1, 2) = QString::number(columnOf(TOB));

    ASSERT_TRUE(PropagationToExcel(computed));
    QList<XlsxSheet> sheets;
    QString error;
    ASSERT_TRUE(ReadXlsxWorkbook(gFolders.UserPrint + QStringLiteral("PRINT.xlsx"), sheets, &error))
        << error.toStdString();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].name, QStringLiteral("Report"));
    EXPECT_EQ(sheets[0].rows[4][0].toString(), GetText(1043).toUpper());
    EXPECT_EQ(sheets[0].rows[6][0].toString(), GetText(130));
    EXPECT_EQ(sheets[0].rows[6][3].toString(), QStringLiteral("M: ") + GetText(2336));
    // Each variable: an empty row, four shares and the total.
    ASSERT_EQ(sheets[0].rows.size(), 7 + 2 * 6);
    EXPECT_EQ(sheets[0].rows[8][0].toString(), QStringLiteral("MF  FROMB"));
    EXPECT_EQ(sheets[0].rows[8][2].toString(), QStringLiteral("MF  FEED"));
    EXPECT_EQ(sheets[0].rows[8][3].toString(), QStringLiteral("32 %"));
    EXPECT_EQ(sheets[0].rows[12][2].toString(), GetText(1050).left(4).trimmed());
    EXPECT_EQ(sheets[0].rows[12][3].toString(), QStringLiteral("100 %"));

    // Removed so that the file read next can be no other than the second workbook, should its
    // writing fail.
    QFile::remove(gFolders.UserPrint + QStringLiteral("PRINT.xlsx"));
    ASSERT_TRUE(SensitivityToExcel(computed));
    ASSERT_TRUE(ReadXlsxWorkbook(gFolders.UserPrint + QStringLiteral("PRINT.xlsx"), sheets, &error))
        << error.toStdString();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].name, QStringLiteral("Report"));
    EXPECT_EQ(sheets[0].rows[4][0].toString(), GetText(1064).toUpper());
    EXPECT_EQ(sheets[0].rows[6][3].toString(), QStringLiteral("M: ") + GetText(2337));
    // One row less for each variable than before, since sensitivities have no total.
    ASSERT_EQ(sheets[0].rows.size(), 7 + 2 * 5);
    EXPECT_EQ(sheets[0].rows[8][2].toString(), QStringLiteral("MF  FEED"));
    // The value column has the general format: its texts become numbers.
    EXPECT_EQ(sheets[0].rows[8][3].toDouble(), 0.5);
    const QString unit = sheets[0].rows[8][4].toString();
    EXPECT_TRUE(unit.startsWith(QLatin1Char('[')) && unit.contains(QStringLiteral("] / ["))) << unit.toStdString();
}

TEST_F(Propagation, CommandsPutTheTaskBackAndStillOfferTheWorkbookWhenCancelled)
{
    unmeasureAll({TOB, FROMB});
    ASSERT_EQ(RunBase(), 0);
    // Both commands work on a changed global task while they run, so task, solved task and the
    // solution's number are kept here to compare afterwards.
    const TaskModel task = gTask, solved = gTaskSolved;
    const std::uint64_t solution = gSolver.SolutionId;
    QStringList picked;
    // Stands in for the choice of a variable. It notes the kind it was asked for, checks which
    // task is current at that moment and returns nothing, which counts as cancelled.
    propagationWindows().pickComputedVariable = [&](const QString& kind) {
        picked << kind;
        EXPECT_EQ(gTask, gTaskSolvedInternal) << "the picker lists the solved copy";
        return std::optional<PropagationWindows::Choice>();
    };
    propagationWindows().computedVariables = [] { return StringTable(); };
    // One answer for each command, since each is expected to offer its workbook once.
    recorder().scriptAnswer(MsgAnswer::No);
    EXPECT_EQ(RunErrorPropagation(), 0);
    recorder().scriptAnswer(MsgAnswer::No);
    EXPECT_EQ(RunParametricSensitivity(), 0);
    EXPECT_EQ(picked, (QStringList {QStringLiteral("EP-"), QStringLiteral("PS-")})) << "each command asks with its kind";
    ASSERT_EQ(recorder().shown.size(), 2u) << "the workbook is offered after a cancelled choice";
    EXPECT_EQ(recorder().shown[0].title, GetText(1043).toUpper());
    EXPECT_EQ(recorder().shown[1].title, GetText(1064));
    EXPECT_FALSE(QFile::exists(gRunFiles.PropagationReport));
    EXPECT_EQ(gTask, task);
    EXPECT_EQ(gTaskSolved, solved);
    EXPECT_EQ(gSolver.SolutionId, solution);

    // A choice writes the report; the task is put back all the same.
    propagationWindows().pickComputedVariable = [](const QString&) {
        return std::optional<PropagationWindows::Choice>(
            PropagationWindows::Choice {QStringLiteral(" MF  TOB "), FindUnmeasuredIndex(Kind::S, TOB, 0, 0)});
    };
    // Drops the two messages of the cancelled commands before the next answer is set.
    recorder().clear();
    recorder().scriptAnswer(MsgAnswer::No);
    gAppState.LibraryMode = false;
    const TaskModel before = gTask;
    EXPECT_EQ(RunErrorPropagation(), kReportAccepted);
    EXPECT_TRUE(QFile::exists(gRunFiles.PropagationReport));
    EXPECT_EQ(gTask, before);
    // The windows are global, so they are reset to keep the tests that follow from getting this
    // choice.
    propagationWindows() = PropagationWindows {};
}

}  // namespace
}  // namespace voran
