/*
 * Compares the text pieces that listings are made of with exact strings, and checks which
 * components a listing shows or leaves out. The functions are called directly, without writing a
 * file. Some work from their arguments alone; others read the global task, so their tests first
 * set units, streams and components through the fixture. Rows and headings are checked to the
 * character, so a change of column width has to be made in both.
 */
#include "core/util/number_fields.h"
#include "listing_fixture.h"
#include "solver/listing/listing_blocks.h"

namespace voran {
namespace {

class ListingRowsTest : public test::ListingTest {
protected:
    void SetUp() override
    {
        // Must come first: the base resets the language table and would drop texts set before it.
        ListingTest::SetUp();
        // Text 1073 has capitals here while the NN row expects "not determined", so that row also
        // checks the change to lower case.
        setTexts({{1073, "Not Determined"}, {132, "Stream"}, {126, "Component"}});
    }
};

// Rows of FormatVariableRow: the status column lies at 19 for streams (names of
// 16), 13 for components (10) and 21 for the variable lists (18).
TEST_F(ListingRowsTest, VariableRowsByKindAndStatus)
{
    struct Case {
        const char* kind;
        const char* status;
        double measured, reconciled, error;
        const char* row;
    };
    // The status is trimmed and put in upper case: "mc" gives MC, " z " gives Z. NN replaces the
    // reconciled value 7 by the text and drops the error 1. NO with error -1 shows no numbers at
    // all, but with error 0.5 it shows all three. An error of 0 prints as 0.000 for MC and stays
    // blank for Z.
    const Case cases[] = {
        {"S", "mc", 10.0, 10.5, 0.25,
         " FEED             MC           10.000         10.500          0.250"},
        {"S", "MN", 1.0, 1.0, 0.1,
         " FEED             MN            1.000          1.000          0.100"},
        {"S", "F", 2.0, 2.0, -1.0,
         " FEED             F             2.000          2.000               "},
        {"S", "NN", 3.0, 7.0, 1.0,
         " FEED             NN            3.000   not determined             "},
        {"S", "NO", 3.0, 7.0, -1.0,
         " FEED             NO                                               "},
        {"S", "NO", 3.0, 7.0, 0.5,
         " FEED             NO            3.000          7.000          0.500"},
        {"C", "MC", 0.004, 0.01, 0.0,
         " FEED       MC        4.0000E-3          0.010          0.000"},
        {"T", " z ", 20.0, 20.0, 0.0,
         " FEED               Z            20.000         20.000               "},
    };
    for (const Case& c : cases) {
        const QString row = FormatVariableRow(ParseKind(QString::fromLatin1(c.kind)), QString::fromLatin1(c.status),
                                              QStringLiteral("FEED"), c.measured, c.reconciled, c.error);
        EXPECT_EQ(row, QString::fromLatin1(c.row)) << c.kind << " " << c.status;
    }
}

TEST_F(ListingRowsTest, NumberFieldsOfElevenIntegerPlacesAndThreeDecimals)
{
    // A field is 11 + 1 + 3 = 15 characters wide. 0.004 goes to exponent form, though three
    // decimals could show it, while 0.01 stays fixed, so the switch lies between them. 1e-15
    // prints as plain zero, not as an exponent.
    EXPECT_EQ(FormatNumberField(0.004, 11, 3), QStringLiteral("      4.0000E-3"));
    EXPECT_EQ(FormatNumberField(0.01, 11, 3), QStringLiteral("          0.010"));
    EXPECT_EQ(FormatNumberField(1e-15, 11, 3), QStringLiteral("          0.000"));
}

TEST_F(ListingRowsTest, NameColumnHeadingPutsTheSecondTextOverTheStatusColumn)
{
    // Status starts at 1 blank + 16 + 1 blank + 1 = 19, the same place as in the stream rows.
    EXPECT_EQ(BuildNameColumnHeading(Kind::S, QStringLiteral("Name"), QStringLiteral("Status")),
              QStringLiteral(" Name             Status"));
    EXPECT_EQ(BuildNameColumnHeading(Kind::C, QStringLiteral("Name"), QStringLiteral("Status")),
              QStringLiteral(" Name       Status"));
    const QString longText(75, QLatin1Char('x'));
    const QString wide = BuildNameColumnHeading(Kind::T, QStringLiteral("Name"), longText);
    // The 20 characters before the status column of kind T are kept and the 75 of the long text
    // follow uncut, 95 in all.
    EXPECT_EQ(wide.size(), 20 + 75);
    EXPECT_TRUE(wide.endsWith(longText));
}

TEST_F(ListingRowsTest, ConcentrationRowsFollowTheLongestNames)
{
    useMassUnits();
    // This name fills all 16 places of the stream column. The row below prints the shorter FEED,
    // yet its component still starts at 19 and its status at 31, as in the heading, because the
    // widths come from the task and not from the row's own names.
    addStream(QStringLiteral("A_VERY_LONG_NAME"), QStringLiteral("MC"), 1, 1, 0);
    setComponents({QStringLiteral("H2O")});
    const QString heading = BuildStreamComponentHeading(QStringLiteral("Stream"), QStringLiteral("Component"),
                                                        QStringLiteral("Status"));
    EXPECT_EQ(heading, QStringLiteral(" Stream           Component   Status"));
    const QString row = FormatConcentrationRow(TaskConcentrationRowWidths(), QStringLiteral("MC"),
                                               QStringLiteral("FEED"), QStringLiteral("H2O"), 1, 2, 0.5);
    EXPECT_EQ(row, QStringLiteral(" FEED             H2O         MC            1.000          2.000          0.500"));
}

TEST_F(ListingRowsTest, FittingARowToItsTable)
{
    // A row made for the table is fitted in place, a kept one copied: alike.
    struct Case {
        const char* row;
        int width;
        const char* fitted;
    };
    // Short rows are padded and long ones cut: "abcdef" at 4 gives "abcd". Width 0 empties the
    // row, while -1 leaves it as it is.
    const Case cases[] = {{"abc", 5, "abc  "}, {"abcdef", 4, "abcd"}, {"abc", 3, "abc"},
                          {"abc", 0, ""},      {"abc", -1, "abc"},   {"", 2, "  "}};
    for (const Case& c : cases) {
        // A named string must come through unchanged, which the last check of the loop proves; the
        // second call passes a temporary, which may be altered in place.
        const QString kept = QString::fromLatin1(c.row);
        EXPECT_EQ(FitToWidth(kept, c.width), QLatin1String(c.fitted)) << c.row << " " << c.width;
        EXPECT_EQ(FitToWidth(QString::fromLatin1(c.row), c.width), QLatin1String(c.fitted)) << c.row << " " << c.width;
        EXPECT_EQ(kept, QLatin1String(c.row));
    }
}

TEST_F(ListingRowsTest, ListedComponentsOfAPureStream)
{
    useMassUnits();
    const int s = addStream(QStringLiteral("FEED"), QStringLiteral("MC"), 1, 1, 0);
    setComponents({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // Starting at 0, outside the component numbers, shows that the call really sets both ends.
    int first = 0, last = 0;
    GetListedComponentRange(s, first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    // A fixed concentration of 1 makes component 2 the whole stream, so the range shrinks from
    // 1..3 to 2..2.
    setConcentration(s, 2, QStringLiteral("F"), 1, 1, 0);
    GetListedComponentRange(s, first, last);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 2);
}

TEST_F(ListingRowsTest, DryBasisLeavesOutWaterOrSteam)
{
    useMassUnits();
    const int s = addStream(QStringLiteral("GAS"), QStringLiteral("MC"), 1, 1, 0);
    // The mixed case of "Steam" and "water" is deliberate input: both must be found whatever their
    // letters' case.
    setComponents({QStringLiteral("N2"), QStringLiteral("Steam"), QStringLiteral("water")});
    // Components count from 1, so 0 means that none is left out.
    EXPECT_EQ(GetDryBasisComponent(s, 1), 0);
    EXPECT_EQ(GetDryBasisComponent(s, 10), 2);
    // With the liquid water mark set, the component found is water, number 3, and no longer Steam,
    // number 2.
    gTask.LiquidWater[s] = 1;
    EXPECT_EQ(GetDryBasisComponent(s, 11), 3);
}

TEST_F(ListingRowsTest, StreamPropertyNote)
{
    useMassUnits();
    setTexts({{1784, "Molar mass"}, {1771, "Density"}});
    gFactorTempScale = 1;
    // Replaces the fixture's offset of 0 so that the stored 293.15 prints as 293.15 - 273.15 = 20
    // C.
    gFactorTempOffset = 273.15;
    // A temperature alone gives no note; it is shown only beside a density.
    EXPECT_EQ(FormatStreamPropertyText(0, 0, 300), QString());
    EXPECT_EQ(FormatStreamPropertyText(18.0153, 0, 0), QStringLiteral("Molar mass = 18.015 KG/KMOL"));
    EXPECT_EQ(FormatStreamPropertyText(18.0153, 998.2071, 293.15),
              QStringLiteral("Molar mass = 18.015 KG/KMOL; Density = 998.207 KG/M3 (20 C)"));
}

}  // namespace
}  // namespace voran
