// The analysis reports of the solved mass-balance example, compared byte for
// byte with the golden files (see golden_files.h).

#include "analysis/classification/classification.h"
#include "analysis/gross_errors/gross_error_report.h"
#include "analysis/gross_errors/normalized_adjustments.h"
#include "analysis/golden_files.h"
#include "analysis/solved_example.h"
#include "core/messages/captions.h"

#include <QFile>

namespace voran {
namespace {

using test::FEED;
using test::FROMA;
using test::FROMB;
using test::TOA;
using test::TOB;
using test::expectGolden;

class AnalysisGolden : public test::SolvedExample {};

// FEED measured 130 instead of about 100: a gross error of many tolerances
// that only FEED explains.
TEST_F(AnalysisGolden, GrossErrorReport)
{
    gTask.Streams.MeasuredValue[FEED] = 130;
    solve(0.001);
    ASSERT_GT(gSolver.SumSquares, gSolver.QminCritical);
    Table2D<QString> table;
    ASSERT_EQ(AnalGErr(report(), table), kGrossErrorReportWritten);
    EXPECT_EQ(table(table.Upper1(), 0), QStringLiteral("  MF  FEED")) << "the largest |r| is FEED's";
    expectGolden(report(), "GROSS.GER");

    // The unattended log of the same solution at the level of batch runs.
    gAppState.AutomaticMode = true;
    gSolver.GrossErrorLevel = 0.1;
    const QString log = folder_ + QStringLiteral("MASSBAL.GER");
    ASSERT_TRUE(QFile(log).open(QIODevice::WriteOnly));
    ASSERT_EQ(AnalGErr(log, table), kGrossErrorReportWritten);
    expectGolden(log, "GROSS_LOG.GER");
}

TEST_F(AnalysisGolden, NormalizedAdjustmentReport)
{
    gTask.Streams.MeasuredValue[FEED] = 130;
    solve(0);
    Table2D<QString> table;
    ASSERT_EQ(AnalNormAdjust(report(), table), kNormalizedAdjustmentsWritten);
    expectGolden(report(), "NORMADJ.GER");
}

// Lines A and B unmeasured: their four flows are unobservable, FEED and
// PRODUCT are redundant.
TEST_F(AnalysisGolden, ClassificationReport)
{
    for (auto s : {TOA, TOB, FROMA, FROMB})
        unmeasure(s);
    solve();
    ASSERT_EQ(AnalClas(report("REPORT.CLS")), 0);
    expectGolden(report("REPORT.CLS"), "CLASS.CLS");
}

}  // namespace
}  // namespace voran
