#include "analysis/listing/results_listing.h"
#include "solver/run_timers.h"

#include <chrono>
#include "listing_fixture.h"

namespace voran {
namespace {

class RunCharacteristicsTest : public test::ListingTest {
protected:
    void SetUp() override
    {
        ListingTest::SetUp();
        setTexts({{1107, "Measured"},  {1108, "Redundant"},   {1110, "Unmeasured"}, {1111, "Observable"},
                  {1112, "Unobservable"}, {1113, "Free"},     {1114, "Equations"},  {1115, "Independent"},
                  {1241, "Active"},    {1109, "Redundancy"},  {1116, "Residual"},   {18, "Sum squares"},
                  {1117, "Critical"},  {1779, "QMIN"},        {2227, "incl."},      {2228, "with user"},
                  {1089, "Timing"},    {1246, "Solve"},       {1247, "Written"}});
        EquationSystem& s = gSolver;
        s.MeasuredCount = 6;
        s.NonRedundantCount = 1;
        s.UnmeasuredCount = 3;
        s.ObservableCount = 2;
        s.ReducedEquationCount = 2;
        s.EquationCount = 5;
        s.Redundancy = 3;
        s.QualityEquations = 1.5e-7;
        s.SumSquares = 6.4075;
        s.QminCritical = 7.8147;
    }
    static QString line(const char* label, const char* value)
    {
        return (QStringLiteral(" ") + QString::fromLatin1(label)).leftJustified(45)
            + QString::fromLatin1(value).rightJustified(12);
    }
};

TEST_F(RunCharacteristicsTest, CountsAndQualityMeasuresEndAtColumn57)
{
    const QStringList lines = linesOf([](ListingFile& f) { WriteRunCharacteristics(f); });
    const QStringList expected {
        line("Measured", "6"),        line("Redundant", "5"),   line("Unmeasured", "3"),
        line("Observable", "2"),      line("Unobservable", "1"), line("Free", "1"),
        line("Equations", "5"),       line("Independent", "5"), line("Active", "0"),
        QString(),                    line("Redundancy", "3"),  QString(),
        line("Residual", "1.5000E-07"), line("Sum squares", "6.4075E+00"), line("Critical", "7.8147E+00"),
        QStringLiteral(" QMIN") + QString(45, QLatin1Char(' ')) + QStringLiteral("0.81993"),
        QString(),
    };
    EXPECT_EQ(lines, expected);
    for (const QString& l : lines)
        EXPECT_TRUE(l.isEmpty() || l.size() == 57) << l.toStdString();
}

TEST_F(RunCharacteristicsTest, ActiveUserEquationsAreNamedInTheLabels)
{
    gSolver.UserFunctions = 1;
    gTask.Equations.Count = 2;
    ResizeModelArrays();
    gTask.Equations.Kind[1] = kEquationBalance;
    gTask.Equations.Kind[2] = kEquationPostprocessing;
    const QStringList lines = linesOf([](ListingFile& f) { WriteRunCharacteristics(f); });
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[6], line("Equations (with user)", "5"));
    EXPECT_EQ(lines[8], line("Active (incl.)", "1"));
}

TEST_F(RunCharacteristicsTest, QminFormsByRange)
{
    const struct {
        double qmin;
        QString value;
    } cases[] = {
        {0.0, QStringLiteral("0")},
        {0.05, QStringLiteral("5.0000E-02")},
        {0.1, QStringLiteral("0.10000")},
        {9.99999, QStringLiteral("9.99999")},
        {10.0, QStringLiteral("1.0000E+01")},
    };
    gSolver.QminCritical = 1;
    for (const auto& c : cases) {
        gSolver.SumSquares = c.qmin;
        const QStringList lines = linesOf([](ListingFile& f) { WriteRunCharacteristics(f); });
        ASSERT_EQ(lines.size(), 17);
        EXPECT_EQ(lines[15], QStringLiteral(" QMIN").leftJustified(57 - c.value.size()) + c.value) << c.qmin;
    }
}

TEST_F(RunCharacteristicsTest, TimingShowsTheSolveDurationAndTheListingTime)
{
    const struct {
        double seconds;
        QString text;
    } cases[] = {{5.0, QStringLiteral("00:00:05.0")}, {75.25, QStringLiteral("00:01:15")}};
    for (const auto& c : cases) {
        gSolveTimer = RunTimer {};
        gSolveTimer.EndCounter = gSolveTimer.StartCounter + std::chrono::milliseconds(std::int64_t(c.seconds * 1000));
        const QStringList lines = linesOf([](ListingFile& f) { WriteRunTiming(f); });
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines[0], QStringLiteral(" Timing"));
        EXPECT_EQ(lines[1], QString());
        EXPECT_EQ(lines[2], QStringLiteral(" Solve").leftJustified(45 - c.text.size()) + c.text);
        EXPECT_TRUE(lines[3].startsWith(QStringLiteral(" Written").leftJustified(26)));
        EXPECT_EQ(lines[3].size(), 45);
        EXPECT_EQ(lines[3].mid(26), FormatDateTimeText(FromLocalDateTime(gSolveTimer.ListingTime), true).rightJustified(19));
        EXPECT_EQ(lines[4], QString());
    }
}

}  // namespace
}  // namespace voran
