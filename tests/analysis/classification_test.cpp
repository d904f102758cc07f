// The classification of the solved mass-balance example: the unobservable
// variables, the detectability of gross errors and the report around them.

#include "analysis/classification/classification.h"
#include "analysis/kernel/detection_factors.h"
#include "analysis/listing/period_warnings.h"
#include "analysis/solved_example.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/missing_value.h"
#include "core/util/text_utils.h"

#include <QFile>

#include <cmath>

namespace voran {
namespace {

using test::FEED;
using test::FROMA;
using test::FROMB;
using test::PRODUCT;
using test::TOA;
using test::TOB;

// The bound 5e-6 is half a unit of the fifth decimal, so a factor passes when it rounds to the
// five decimals given here.
TEST(DetectionFactors, GrowWithTheRedundancy)
{
    struct Case {
        int redundancy;
        double c90, c95, c99;
    };
    const Case cases[] = {{1, 3.23176, 3.59399, 4.27375}, {10, 4.53284, 4.93999, 5.69100}};
    for (const Case& c : cases) {
        const engine::DetectionFactors f = engine::detectionFactors(c.redundancy);
        EXPECT_NEAR(f.c90, c.c90, 5e-6) << c.redundancy;
        EXPECT_NEAR(f.c95, c.c95, 5e-6) << c.redundancy;
        EXPECT_NEAR(f.c99, c.c99, 5e-6) << c.redundancy;
    }
}

// Starts from the solved example and lets a test take measurements away or alter the solver's
// variances before it classifies.
class Classification : public test::SolvedExample {
protected:
    // Line A and line B unmeasured: the split between them is not determined.
    void solveWithoutTheLines()
    {
        for (auto s : {TOA, TOB, FROMA, FROMB})
            unmeasure(s);
        solve();
        // The unmeasured variables that are not observable are the unobservable ones; the tests on
        // top of this helper rely on exactly these four.
        ASSERT_EQ(gSolver.UnmeasuredCount - gSolver.ObservableCount, 4);
    }
};

TEST_F(Classification, TheUnobservableVariablesWithTheirLabels)
{
    solveWithoutTheLines();
    EXPECT_EQ(ClassifyVariables(nullptr), 4) << "without a file it only counts";

    const QString path = report("REPORT.CLS");
    {
        ListingFile file = ListingFile::create(path);
        Table2D<QString> legend;
        EXPECT_EQ(ClassifyVariables(&file, &legend), 4);
        EXPECT_EQ(legend(0, 0), QStringLiteral("MF  "));
        EXPECT_EQ(legend(1, 0), QString());
    }
    const QStringList lines = test::reportLines(path);
    // Heading, dashes, the rows sorted by label, the count and the legend.
    const int t = std::max(int(GetText(1035).size()), 10);
    // The description column is as wide as its heading or the longest description listed, here the
    // 18 characters of "Splitter to line A"; the name column is at least 10 wide.
    const int u = std::max(int(GetText(124).size()), int(QStringLiteral("Splitter to line A").size()));
    ASSERT_GE(lines.size(), 12) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral(" ") + GetText(1035).leftJustified(t + 2) + GetText(124).leftJustified(u + 1));
    EXPECT_EQ(lines[1], QStringLiteral(" ") + QString(t + u + 2, QLatin1Char('-')));
    // The description starts in the same column in heading and row: the heading has 1 blank and t
    // + 2 characters before it, a row 2 blanks and t + 1, which is t + 3 either way.
    EXPECT_EQ(lines[2], QStringLiteral("  ") + QStringLiteral("MF  FROMA").leftJustified(t + 1) +
                            QStringLiteral("Line A to mixer").leftJustified(u + 1));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("  MF  FROMB ")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("  MF  TOA ")));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("  MF  TOB ")));
    EXPECT_EQ(lines.mid(6), QStringList({QStringLiteral(" "), QStringLiteral("  ") + GetText(1029) + QStringLiteral(": 4"),
                                         QStringLiteral("  (") + GetText(1031) + QStringLiteral(")"),
                                         QStringLiteral(" "), QStringLiteral(" ") + GetText(1038),
                                         QStringLiteral("  MF  ") + GetText(1142), QStringLiteral(" ")}));
}

TEST_F(Classification, EveryVariableObservableAndNoRedundancy)
{
    // FEED and FROMB measured: every other flow follows from them, and
    // nothing is redundant.
    for (auto s : {TOA, TOB, FROMA, PRODUCT})
        unmeasure(s);
    solve();
    ASSERT_EQ(gSolver.ObservableCount, gSolver.UnmeasuredCount);
    ASSERT_EQ(gSolver.Redundancy, 0);
    EXPECT_EQ(ClassifyVariables(nullptr), 0);
    ASSERT_EQ(AnalClas(report("REPORT.CLS")), 0);
    const QStringList lines = test::reportLines(report("REPORT.CLS"));
    // indexOf gives -1 when the title is missing; the assertion also keeps the comparison below
    // from slicing at a wrong place.
    const int title = int(lines.indexOf(QStringLiteral(" ") + GetText(1027)));
    ASSERT_GT(title, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(title + 2), QStringList({QString(), QStringLiteral(" ") + GetText(1028), QString()}))
        << "no detectability table and no closing text";
}

TEST_F(Classification, DetectabilityAndTheSmallestDetectableErrors)
{
    solve();
    // FlowIndex leads from the stream number to the position of its flow in the variance arrays.
    const int serial = gSolver.FlowIndex[FEED];
    const double f = gSolver.MeasuredVariance[static_cast<std::size_t>(serial)];
    const double fa = gSolver.AdjustmentVariance[static_cast<std::size_t>(serial)];
    const DetectableErrors d = GetMinimalDetectableErrors(Kind::S, FEED, 0);
    EXPECT_NEAR(d.detectability, 1 - std::sqrt((f - fa) / f), 1e-12);
    // The sizes are in the task's unit: the tolerance of 2 t/h is 1.959964
    // standard deviations, so k = 2 * 2 / sqrt(Fa) / 1.959964 in t/h.
    const double faTaskUnits = fa * std::pow(2.0, 2) / f;
    // fa / f is the share of the measured variance, and times 2 squared it is in units of the
    // task. If fa equalled f, faTaskUnits would be 4, k = 4 / 2 / 1.959964 = 1.0204, and at
    // redundancy 1 the 95 % size 3.59399 * 1.0204 = 3.667 t/h.
    const double k = 4 / std::sqrt(faTaskUnits) / 1.959964;
    const engine::DetectionFactors c = engine::detectionFactors(gSolver.Redundancy);
    EXPECT_NEAR(d.e90, c.c90 * k, 1e-9 * d.e90);
    EXPECT_NEAR(d.e95, c.c95 * k, 1e-9 * d.e95);
    EXPECT_NEAR(d.e99, c.c99 * k, 1e-9 * d.e99);

    // An undefined detectability (adjustment variance above the measured
    // one) gives no row; without redundancy the detectability is 1.
    gSolver.AdjustmentVariance[static_cast<std::size_t>(serial)] = 2 * f;
    // (f - 2f) / f is -1, which has no real root, so the detectability comes back as the missing
    // value and not as a number.
    EXPECT_TRUE(IsMissingValue(GetMinimalDetectableErrors(Kind::S, FEED, 0).detectability));
    // The variance is still 2f here, so the result 1 shows that zero redundancy takes precedence
    // over an undefined detectability.
    gSolver.Redundancy = 0;
    const DetectableErrors none = GetMinimalDetectableErrors(Kind::S, FEED, 0);
    EXPECT_EQ(none.detectability, 1);
    EXPECT_EQ(none.e99, 0);
}

TEST_F(Classification, HugeSizesAreWrittenInExponentForm)
{
    solve();
    // A measurement whose adjustment variance vanishes against a wide
    // tolerance: detectability 0 and sizes beyond any plant.
    const auto serial = static_cast<std::size_t>(gSolver.FlowIndex[PRODUCT]);
    // With fa = 0 the detectability is 1 - sqrt(f / f) = 0, and the detectable sizes, which have
    // sqrt(fa) in the denominator, leave the range of plain decimals.
    gSolver.AdjustmentVariance[serial] = 0;
    gSolver.MeasuredVariance[serial] *= 100;
    ASSERT_EQ(AnalClas(report("REPORT.CLS")), 0);
    const QStringList lines = test::reportLines(report("REPORT.CLS"));
    QString product;
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("  MF  PRODUCT")))
            product = line;
    ASSERT_FALSE(product.isEmpty()) << lines.join('\n').toStdString();
    // The row has fixed widths: the detectability in columns 25 to 32, then three cells of 13
    // starting at 33, 46 and 59.
    EXPECT_EQ(product.mid(25, 8), QStringLiteral("0.000000"));
    for (int j = 0; j < 3; ++j) {
        const QString cell = product.mid(33 + 13 * j, 13);
        EXPECT_TRUE(cell.contains(QStringLiteral("E+"))) << cell.toStdString();
        EXPECT_EQ(cell.trimmed().size(), 9) << "0.000E+00: " << cell.toStdString();
        // mid returns fewer than 13 characters when the line ends early, so this also proves that
        // the row reaches its full width.
        EXPECT_EQ(cell.size(), 13) << cell.toStdString();
    }
}

TEST_F(Classification, TheBatchWarningsListTheUnobservableVariables)
{
    solveWithoutTheLines();
    const QString path = folder_ + QStringLiteral("MASSBAL.WRN");
    WritePeriodUnobservableVariables(path);
    const QStringList lines = test::reportLines(path);
    ASSERT_GE(lines.size(), 4);
    // The heading is the text in capitals; the same text in its own case comes back in the count
    // line.
    EXPECT_EQ(lines[0], GetText(1029).toUpper());
    EXPECT_EQ(lines[1], QString());
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral(" ") + GetText(1035)));
    EXPECT_TRUE(lines.contains(QStringLiteral("  ") + GetText(1029) + QStringLiteral(": 4")));
}

TEST_F(Classification, TheCommandRunsOnTheSolvedCopyAndPutsTheTaskBack)
{
    ASSERT_EQ(RunBase(), 0);
    // Copied after RunBase, so the comparison covers the results of the run as well as the input.
    const TaskModel before = gTask;
    gRunFiles.ClassReport = report("REPORT.CLS");
    EXPECT_EQ(RunClassification(), 0);
    EXPECT_EQ(gTask, before);
    EXPECT_TRUE(test::recorder().modalsShown.contains(QStringLiteral("frmBrow")));
    const QStringList lines = test::reportLines(report("REPORT.CLS"));
    EXPECT_TRUE(lines.contains(QStringLiteral(" ") + GetText(1028)));
    EXPECT_TRUE(lines.contains(QStringLiteral(" ") + SpaceOutText(GetText(1032))));

    // A report that cannot be written ends the analysis with the error.
    gRunFiles.ClassReport = folder_ + QStringLiteral("NO/SUCH/REPORT.CLS");
    // Dropping the messages so far makes front() the first one of the failing command.
    test::recorder().clear();
    EXPECT_EQ(RunClassification(), -75);
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_TRUE(test::recorder().shown.front().text.contains(QStringLiteral("AnalClas")));
    // The task is put back on the failing path too.
    EXPECT_EQ(gTask, before);
}

}  // namespace
}  // namespace voran
