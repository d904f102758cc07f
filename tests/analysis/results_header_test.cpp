/*
 * Checks the start of the results listing: title, optional balance period, iteration heading and
 * the line with the starting values. Tests set the globals or a file name, let
 * WriteResultsFileHeader create the file, and read it back line by line. The return value is false
 * when the file cannot be created, while a blank file name counts as success.
 */
#include "analysis/listing/results_listing.h"
#include "core/messages/captions.h"
#include "listing_fixture.h"
#include "solver/listing/listing_blocks.h"

namespace voran {
namespace {

class ResultsHeaderTest : public test::ListingTest {
protected:
    void SetUp() override
    {
        ListingTest::SetUp();
        setTexts({{12, "Task"}, {482, "Balance"}, {1125, "Iterations"}, {14, "It."}, {15, "QE"}, {16, "QM"},
                  {17, "QU"}, {18, "SumSq"}});
        gTask.Title = QStringLiteral("Test plant");
        gRunFiles.ResultListing = path(QStringLiteral("PLANT.RES"));
    }
};

TEST_F(ResultsHeaderTest, TitleIterationHeadingAndStartLine)
{
    // Shows the number format: four decimals and a two-digit exponent, so 0.944070 becomes
    // 9.4407E-01.
    gSolver.QualityEquations = 0.944070;
    ASSERT_TRUE(WriteResultsFileHeader(gRunFiles));
    const QStringList lines = fileLines(gRunFiles.ResultListing);
    const QString gap = QStringLiteral("   ");
    // The columns are 11, 11, 13 and 13 wide with gaps of three blanks, 66 characters in all. The
    // rule below is one blank and 65 dashes.
    const QString heading = QStringLiteral(" It.  ") + gap + QStringLiteral("QE").rightJustified(11) + gap
        + QStringLiteral("QM").rightJustified(11) + gap + QStringLiteral("QU").rightJustified(13) + gap
        + QStringLiteral("SumSq").rightJustified(13);
    const QStringList expected {
        QStringLiteral(" ") + GetProgramCaption(),
        QStringLiteral(" Task: PLANT (Test plant)"),
        QString(),
        QStringLiteral(" I T E R A T I O N S"),
        QString(),
        heading,
        QStringLiteral(" ") + QString(heading.size() - 1, QLatin1Char('-')),
        QStringLiteral(" START     9.4407E-01"),
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(ResultsHeaderTest, ReplacesAnExistingFileAndWritesZeroInExponentForm)
{
    ASSERT_TRUE(WriteResultsFileHeader(gRunFiles));
    ASSERT_TRUE(WriteResultsFileHeader(gRunFiles));
    const QStringList lines = fileLines(gRunFiles.ResultListing);
    // Still eight lines after two calls, so the second call replaced the file and did not append
    // to it.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.last(), QStringLiteral(" START     0.0000E+00"));
}

TEST_F(ResultsHeaderTest, BalanceHeaderFollowsTheTitleWhenTheTaskHasABalanceEnd)
{
    gTask.BalanceEnd = QStringLiteral("01.01.2027 14:00");
    // The period is in minutes: 480 are 8 hours, so a balance ending at 14:00 starts at 06:00. The
    // start belongs to the interval and the end does not.
    gTask.BalancingPeriod = 480;
    ASSERT_TRUE(WriteResultsFileHeader(gRunFiles));
    const QStringList lines = fileLines(gRunFiles.ResultListing);
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[3], QStringLiteral(" Balance: [01.01.2027 06:00; 01.01.2027 14:00)"));
    EXPECT_EQ(lines[4], QString());
    EXPECT_EQ(lines[5], QStringLiteral(" I T E R A T I O N S"));
}

TEST_F(ResultsHeaderTest, EmptyResultsFileNameWritesNothing)
{
    RunFileNames files;
    files.ResultListing = QStringLiteral("   ");
    EXPECT_TRUE(WriteResultsFileHeader(files));
    EXPECT_TRUE(test::readFile(QStringLiteral("   ")).isEmpty());
}

TEST_F(ResultsHeaderTest, AFileThatCannotBeCreatedIsReported)
{
    RunFileNames files;
    // The folder MISSING does not exist, so the file cannot be opened for writing.
    files.ResultListing = path(QStringLiteral("MISSING/PLANT.RES"));
    EXPECT_FALSE(WriteResultsFileHeader(files));
}

TEST_F(ResultsHeaderTest, CalculatedVariantResultsAreCaptionedAsTheVariant)
{
    setTexts({{2051, "Variant"}});
    gTask.Variant.CalculatedVariant = 3;
    const QStringList lines = linesOf([](ListingFile& f) { WriteListingTitle(f, QStringLiteral(" ")); });
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], QStringLiteral(" Variant: PLANT /#3 (Test plant)"));
    // The caption follows CalculatedVariant alone; Id is 0 and stays so.
    EXPECT_EQ(gTask.Variant.Id, 0);
}

}  // namespace
}  // namespace voran
