#include "analysis/listing/results_listing.h"
#include "analysis/listing/listing_services.h"
#include "core/config/run_flags.h"
#include "core/messages/run_log.h"
#include "listing_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace voran {
namespace {

class ResultsListingTest : public test::ListingTest {
protected:
    void SetUp() override
    {
        ListingTest::SetUp();
        setTexts({{1575, "Streams"}, {1870, "Name"}, {1074, test::kStatusHeading}, {1118, "WARNINGS"},
                  {189, "Negative flows"}, {1163, "Interrupted due to error !"}, {1089, "Timing"}});
        useMassUnits();
        const int a = addNode(QStringLiteral("A"));
        addStream(QStringLiteral("IN"), QStringLiteral("MC"), 10, 10.2, 0.1, 0, a);
        addStream(QStringLiteral("OUT"), QStringLiteral("MC"), 10.4, 10.2, 0.1, a, 0);
        gTask.Solved = -1;
        gSolver.MeasuredCount = 2;
        gSolver.EquationCount = 1;
        gSolver.Redundancy = 1;
        gSolver.SumSquares = 0.5;
        gSolver.QminCritical = 3.84;
        gRunFiles.ResultListing = path(QStringLiteral("PLANT.RES"));
        gRunFiles.Warnings = path(QStringLiteral("PLANT.WRN"));
    }
};

TEST_F(ResultsListingTest, ListingFollowsTheHeaderAndEndsWithTheTiming)
{
    ASSERT_TRUE(WriteResultsFileHeader(gRunFiles));
    const int headerLines = int(fileLines(gRunFiles.ResultListing).size());
    ASSERT_TRUE(WriteResultsListing());
    const QStringList lines = fileLines(gRunFiles.ResultListing);
    ASSERT_GT(lines.size(), headerLines + 20);
    EXPECT_TRUE(lines.contains(QStringLiteral(" S T R E A M S")));
    EXPECT_FALSE(lines.contains(QStringLiteral(" WARNINGS")));
    EXPECT_EQ(lines[lines.size() - 5], QStringLiteral(" Timing"));
    EXPECT_EQ(lines.last(), QString());
    EXPECT_TRUE(test::recorder().shown.empty());
    for (const QString& l : lines)
        EXPECT_TRUE(l.isEmpty() || l.startsWith(QLatin1Char(' '))) << "every listing line begins with a blank";
}

TEST_F(ResultsListingTest, WarningsAreShownWhenTheListingIsComplete)
{
    gTask.Streams.CalculatedValue[2] = -1;
    gTask.Streams.Type[2] = QStringLiteral("NO");
    ASSERT_TRUE(WriteResultsListing(path(QStringLiteral("OTHER.RES"))));
    const QStringList lines = fileLines(path(QStringLiteral("OTHER.RES")));
    EXPECT_TRUE(lines.contains(QStringLiteral(" WARNINGS")));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral(" 1. Negative flows (1)\r\n"));
}

TEST_F(ResultsListingTest, AListingThatCannotBeOpenedIsReported)
{
    EXPECT_FALSE(WriteResultsListing(path(QStringLiteral("MISSING/PLANT.RES"))));
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(ResultsListingTest, AFailedWriteEndsTheListingWithoutAMessage)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no device that refuses writes";
    gTask.Streams.CalculatedValue[2] = -1;
    gTask.Streams.Type[2] = QStringLiteral("NO");
    EXPECT_FALSE(WriteResultsListing(QStringLiteral("/dev/full")));
    EXPECT_TRUE(test::recorder().shown.empty()) << "the warnings are not shown after a failure";
}

// The topology step copies a run log that it made grow over the task's
// warnings file; the perturbed runs of a Monte Carlo analysis log into the
// analysis's own file and leave the task's warnings as they were.
TEST_F(ResultsListingTest, OnlyTheTasksOwnRunCopiesItsLogOverTheWarnings)
{
    ListingServices& services = listingServices();
    const auto kept = services.analyzeTopology;
    services.analyzeTopology = [](const QString& log) {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("Imbalance of node A\r\n");
    };
    const QByteArray own = "The task's own warnings\r\n";
    for (const bool monteCarlo : {true, false}) {
        QFile warnings(gRunFiles.Warnings);
        ASSERT_TRUE(warnings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        warnings.write(own);
        warnings.close();
        gRunFiles.RunLog = path(monteCarlo ? QStringLiteral("PLANT@MC.ERR") : QStringLiteral("RUN.LOG"));
        const QScopedValueRollback<bool> run(gMonteCarloRun, monteCarlo);
        ASSERT_TRUE(WriteResultsListing(path(QStringLiteral("PLANT@MC_L.RES"))));
        EXPECT_EQ(test::readFile(gRunFiles.Warnings), monteCarlo ? own : test::readFile(gRunFiles.RunLog))
            << monteCarlo;
    }
    services.analyzeTopology = kept;
}

}  // namespace
}  // namespace voran
