// The analysis reports of the solved mass-balance example, compared byte for
// byte with the golden files under tests/analysis/golden/. Only the program
// caption (it carries the version) is masked.
//
// A golden file is regenerated only when a report must change, and then read
// line by line before it is committed:
//   VORAN_UPDATE_GOLDEN=1 tests/test_analysis --gtest_filter='AnalysisGolden*'
// (from the build folder).

#include "analysis/classification/classification.h"
#include "analysis/gross_errors/gross_error_report.h"
#include "analysis/gross_errors/normalized_adjustments.h"
#include "analysis/solved_example.h"
#include "core/messages/captions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace voran {
namespace {

using test::FEED;
using test::FROMA;
using test::FROMB;
using test::TOA;
using test::TOB;

QByteArray masked(const QByteArray& report)
{
    const QByteArray caption = " " + GetProgramCaption().toUtf8() + "\r\n";
    QByteArray text = report;
    if (text.startsWith(caption))
        text.replace(0, caption.size(), " <program caption>\r\n");
    return text;
}

void expectGolden(const QString& path, const char* golden)
{
    const QByteArray text = masked(test::readFile(path));
    ASSERT_FALSE(text.isEmpty()) << path.toStdString();
    const QString file = test::sourceDir() + QStringLiteral("tests/analysis/golden/") + QLatin1String(golden);
    if (qEnvironmentVariableIntValue("VORAN_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(text), text.size());
    }
    EXPECT_EQ(text.toStdString(), test::readFile(file).toStdString()) << file.toStdString();
}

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
