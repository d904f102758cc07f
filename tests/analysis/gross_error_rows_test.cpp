// The suspect rows of a solution built by hand: which variables are tested,
// in which order, under which labels, and their values in task units.

#include "analysis/gross_errors/gross_error_report.h"
#include "analysis/gross_errors/gross_error_rows.h"
#include "core/util/number_parse.h"
#include "listing_fixture.h"

namespace voran {
namespace {

class GrossErrorRows : public test::ListingTest {
protected:
    // Serial numbers 1..n with measured and adjustment variances; the last
    // `nonRedundant` columns take part in no redundancy equation.
    static void setSerials(const std::vector<double>& f, const std::vector<double>& fa, int nonRedundant)
    {
        EquationSystem& s = gSolver;
        const int n = int(f.size());
        s.MeasuredCount = n;
        s.NonRedundantCount = nonRedundant;
        s.Eliminated.xPosition.resize(std::size_t(n));
        for (int i = 0; i < n; ++i)
            s.Eliminated.xPosition[std::size_t(i)] = i;
        s.MeasuredVariance = {0};
        s.AdjustmentVariance = {0};
        s.MeasuredVariance.insert(s.MeasuredVariance.end(), f.begin(), f.end());
        s.AdjustmentVariance.insert(s.AdjustmentVariance.end(), fa.begin(), fa.end());
    }
};

TEST_F(GrossErrorRows, SuspectsComeInTheOrderOfTheVariableLists)
{
    // Internal units: kg/s, fractions, K; the task shows t/h, % and C.
    useMassUnits();
    gTask.Units.FlowRate = QStringLiteral("T/H");
    gTask.Units.Mass = QStringLiteral("T");
    setComponents({QStringLiteral("A"), QStringLiteral("B")});
    const int s1 = addStream(QStringLiteral("S1"), QStringLiteral("MC"), 10, 8, 0);
    gTask.Streams.Description[s1] = QStringLiteral("Main stream");
    setConcentration(s1, 1, QStringLiteral("MC"), 0.5, 0.45, 0);
    setConcentration(s1, 2, QStringLiteral("MC"), 0.5, 0.55, 0);
    addVariable(gTask.Temperatures, QStringLiteral("T1"), QStringLiteral("MC"), 400, 395, 0);
    addVariable(gTask.Temperatures, QStringLiteral("T2"), QStringLiteral("MC"), 400, 390, 0);  // not redundant
    addVariable(gTask.Pressures, QStringLiteral("P1"), QStringLiteral("MN"), 5e5, 4e5, 0);      // not tested
    addVariable(gTask.Auxiliaries, QStringLiteral("V1"), QStringLiteral("MC"), 10, 7, 0);
    // A generated auxiliary variable standing for the concentration of B in S1.
    gTask.GeneratedEquationCount = 1;
    ResizeAuxiliaryArrays(2);
    gTask.Auxiliaries.Name[2] = QStringLiteral("[C<1:2>]");
    gTask.Auxiliaries.Type[2] = QStringLiteral("MC");
    gTask.Auxiliaries.MeasuredValue[2] = 0.3;
    gTask.Auxiliaries.CalculatedValue[2] = 0.2;

    EquationSystem& s = gSolver;
    s.EPSA = 1e-14;
    s.ComponentBalance = 1;
    s.SumSquares = 50;
    s.Redundancy = 3;
    s.GrossErrorLevel = 0.001;
    s.FlowIndex = {0, 1};
    s.ConcIndex = {{0, 0, 0}, {0, 2, 0}};  // B in S1 is the generated variable's
    s.TemperatureIndex = {0, 3, 6};
    s.PressureIndex = {0, 0};
    s.AuxiliaryIndex = {0, 4, 5};
    setSerials({4, 4e-4, 4, 4, 4e-4, 4}, {2, 2e-4, 2, 2, 2e-4, 2}, 1);

    Table2D<QString> table(0, kSuspectColumns - 1);
    int count = -1;
    CollectGrossErrorSuspects(table, count);
    ASSERT_EQ(count, 4);
    const QStringList labels = {QStringLiteral("  MF  S1"), QStringLiteral("  C   A<S1>"), QStringLiteral("  T   T1"),
                                QStringLiteral("  V   V1"), QStringLiteral("  C   B<S1>")};
    for (int i = 0; i <= count; ++i)
        EXPECT_EQ(table(i, 0), labels[i]) << i;

    // The stream row in the task's units.
    EXPECT_EQ(table(0, 4), QStringLiteral(" 36"));
    EXPECT_EQ(table(0, 5), QStringLiteral(" 28.8"));
    EXPECT_EQ(table(0, 6), QStringLiteral("-7.2"));
    EXPECT_EQ(table(0, 7), QStringLiteral("T/H"));
    EXPECT_EQ(table(0, 8), QStringLiteral("Main stream"));
    EXPECT_EQ(table(0, 9), QStringLiteral("00000002.772")) << "|r| = 2 / sqrt(2) * 1.959964";
    EXPECT_EQ(table(1, 4), QStringLiteral(" 50"));
    EXPECT_EQ(table(2, 4), QStringLiteral(" 126.85"));
    EXPECT_EQ(table(2, 7), QStringLiteral("C"));

    double r = 0, size = 0, p = 0;
    EXPECT_TRUE(TestGrossError(Kind::S, s1, 0, r, size, p));
    EXPECT_NEAR(r, -2 / std::sqrt(2.0) * 1.959964, 1e-9) << "measured too high: r is negative";
    EXPECT_NEAR(p, size / 8 * 100, 1e-9) << "the share of the reconciled value in internal units";
    EXPECT_FALSE(TestGrossError(Kind::RE, 1, 1, r, size, p)) << "a kind the test does not address";
}

TEST_F(GrossErrorRows, StockFlowsKeepTheirAmountAndOtherFlowsLoseThePeriod)
{
    useMassUnits();
    gTask.Units.FlowRate = QStringLiteral("T/H");
    gTask.Units.Mass = QStringLiteral("T");
    gTask.PeriodFactor = 3600;
    const int flow = addStream(QStringLiteral("F"), QStringLiteral("MC"), 36000, 32400, 0);
    const int stock = addStream(QStringLiteral("TANK"), QStringLiteral("MC"), 5000, 4000, 0);
    gTask.Stock[stock] = 1;
    Table2D<QString> table(0, kSuspectColumns - 1);
    int count = -1;
    AddGrossErrorRow(Kind::S, flow, 0, 3, 1, table, count);
    AddGrossErrorRow(Kind::S, stock, 0, 3, 1, table, count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(table(0, 0), QStringLiteral("  MF  F"));
    EXPECT_EQ(table(0, 4), QStringLiteral(" 36"));
    EXPECT_EQ(table(0, 5), QStringLiteral(" 32.4"));
    EXPECT_EQ(table(1, 0), QStringLiteral("  M   TANK"));
    EXPECT_EQ(table(1, 4), QStringLiteral(" 5"));
    EXPECT_EQ(table(1, 5), QStringLiteral(" 4"));
    EXPECT_EQ(table(1, 7), QStringLiteral("T"));
}

TEST_F(GrossErrorRows, TheUnattendedLogKeepsTheFiveLargestOfEightSuspects)
{
    // Eight redundant flows whose adjustments grow with their number: the
    // first five found are the five smallest. The sum of squares lies below
    // the redundancy, so no size can be estimated.
    useMassUnits();
    std::vector<int> serials {0};
    for (int i = 1; i <= 8; ++i) {
        addStream(QStringLiteral("S%1").arg(i), QStringLiteral("MC"), 20, 20 - (1.5 + 0.5 * i), 0);
        serials.push_back(i);
    }
    EquationSystem& s = gSolver;
    s.EPSA = 1e-14;
    s.SumSquares = 2;
    s.Redundancy = 5;
    s.QminCritical = 11.07;
    s.GrossErrorLevel = 0.1;
    s.FlowIndex = serials;
    setSerials(std::vector<double>(8, 4), std::vector<double>(8, 2), 0);

    gAppState.AutomaticMode = true;
    Table2D<QString> table;
    ASSERT_EQ(AnalGErr(path(QStringLiteral("PLANT.GER")), table), kGrossErrorReportWritten);
    ASSERT_EQ(table.Upper1(), 4);
    const QStringList lines = fileLines(path(QStringLiteral("PLANT.GER")));
    ASSERT_GE(lines.size(), 9);
    for (int row = 0; row < 5; ++row) {
        const QString label = QStringLiteral("   MF  S%1 ").arg(8 - row);
        EXPECT_TRUE(lines[4 + row].startsWith(label)) << row << ": " << lines[4 + row].toStdString();
        double size = -1;
        ASSERT_TRUE(TryParseNumber(table(4 - row, 2), size)) << table(4 - row, 2).toStdString();
        EXPECT_EQ(size, 0) << "sqrt(max(0, 2 - 5))";
    }
    EXPECT_EQ(lines[9], QString());
}

TEST_F(GrossErrorRows, AValueThatCannotBeConvertedIsARunTimeError)
{
    useMassUnits();
    gTask.Units.FlowRate = QStringLiteral("BUCKETS/FORTNIGHT");
    gTask.Units.Mass = QStringLiteral("BUCKETS");
    const int s1 = addStream(QStringLiteral("S1"), QStringLiteral("MC"), 10, 8, 0);
    Table2D<QString> table(0, kSuspectColumns - 1);
    int count = -1;
    try {
        AddGrossErrorRow(Kind::S, s1, 0, 3, 1, table, count);
        FAIL() << "no error";
    } catch (const AnalysisFailure& f) {
        EXPECT_EQ(f.error.number, 11);
    }
    EXPECT_EQ(count, -1) << "no half-filled row";
}

}  // namespace
}  // namespace voran
