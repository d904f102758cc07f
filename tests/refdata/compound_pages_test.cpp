// The page rules of the compounds editor on plain texts: required fields and
// bounds per page, the duplicate-name test, the comparison with the stored
// values, rounding, and the composition print table.

#include "refdata/editing/compound_pages.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// Each case lists a page's texts in field order and expects the outcome with the index of the
// field at fault, or -1 on a pass. Blank required fields come before bounds: critical values "-1",
// "4.6", "", "0.01" give Missing at field 2, not a range error at field 0.
TEST(CompoundPages, FieldChecksFollowEachPagesRules)
{
    using O = CompoundFieldCheck::Outcome;
    // Bounds are inclusive, so 5000 passes and 5000.1 fails. A text of spaces counts as blank, as
    // the name " " in the compound row shows, while the blank field 0 beside it is not reported
    // because that page does not require it.
    const struct {
        int page;
        QStringList texts;
        O outcome;
        int field;
    } cases[] = {
        {kCritical, {"5000", "100", "10", "10"}, O::Passed, -1},
        {kCritical, {"5000.1", "1", "0.3", "0.1"}, O::OutOfRange, 0},
        {kCritical, {"190", "4.6", "", "0.01"}, O::Missing, 2},
        {kCritical, {"-1", "4.6", "", "0.01"}, O::Missing, 2},
        {kComposition, {"3", "C", "100"}, O::Passed, -1},
        {kComposition, {"3", "C", "100.1"}, O::OutOfRange, 2},
        {kComposition, {"3", "C", "-1"}, O::OutOfRange, 2},
        {kComposition, {"", "", "1"}, O::Missing, 1},
        {kFormationHeat, {"-100000000"}, O::Passed, -1},
        {kFormationHeat, {"-100000000.5"}, O::OutOfRange, 0},
        {kFormationHeat, {""}, O::Passed, -1},
        {kCompoundRow, {"", " ", "124-38-9", "0", "x", "44"}, O::Missing, 1},
        {kCompoundRow, {"", "Wax", "", "0", "x", "1000.5"}, O::OutOfRange, 5},
        {kHeatCapacity, {"1", "2", "3", "4", ""}, O::Missing, 4},
        {kPetroleum, {"", "", "", ""}, O::Passed, -1},
        {kPetroleum, {"20.5", "", "", ""}, O::OutOfRange, 0},
    };
    for (const auto& c : cases) {
        const CompoundFieldCheck r = CheckCompoundPage(c.page, c.texts);
        // The cases share these two checks, so the page and the joined texts in the message are
        // what identify a failing row.
        EXPECT_EQ(r.outcome, c.outcome) << c.page << " " << c.texts.join('/').toStdString();
        EXPECT_EQ(r.field, c.field) << c.page << " " << c.texts.join('/').toStdString();
    }
}

// Names are compared without regard to case, and only the exact loaded text counts as Loaded. With
// "Methane" loaded, "METHANE" is therefore Taken although it is the compound's own name.
TEST(CompoundPages, ANameOfAnotherCompoundOrACaseChangeIsTaken)
{
    const QStringList names = {"Carbon dioxide", "Methane", "Water"};
    const struct {
        QString loaded;
        QString typed;
        CompoundName expected;
    } cases[] = {
        {"Methane", "Methane", CompoundName::Loaded},  {"Methane", "WATER", CompoundName::Taken},
        {"Methane", "water", CompoundName::Taken},     {"Methane", "METHANE", CompoundName::Taken},
        {"Methane", "Ethane", CompoundName::New},       {"", "Methane", CompoundName::Taken},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckCompoundName(names, c.loaded, c.typed), c.expected) << c.typed.toStdString();
    EXPECT_EQ(CheckCompoundName({}, QString(), "Ethane"), CompoundName::New);
    // A blank name has its own result, so it is not mistaken for a new name when the list is
    // empty.
    EXPECT_EQ(CheckCompoundName({}, QString(), ""), CompoundName::Blank);
}

TEST(CompoundPages, KindsValuesAndNumbers)
{
    const QStringList kinds = {"Molecular formula", "Element mass composition", "Petroleum fraction"};
    // The kind is trimmed and matched in any case; a text outside the list gives -1 below, not a
    // default kind.
    EXPECT_EQ(CompoundKindIndex(" petroleum FRACTION ", kinds), 2);
    EXPECT_EQ(CompoundKindIndex("Summenformel", kinds), -1);

    // Numbers compare by value and other texts without case, so "5000" equals "5000.0".
    EXPECT_TRUE(AreCompoundValuesSame({"Methane", "5000"}, {"METHANE", "5000.0"}));
    EXPECT_FALSE(AreCompoundValuesSame({"Methane", "5000.1"}, {"Methane", "5000"}));
    // Two lists of blanks do not count as the same, so a false result does not prove that some
    // text differs.
    EXPECT_FALSE(AreCompoundValuesSame({"", ""}, {"", ""}));
    EXPECT_FALSE(AreCompoundValuesSame({"1"}, {}));

    // A decimal comma is read like a point, and blank or unreadable counts add nothing: 85.5 +
    // 14.5 = 100.
    EXPECT_DOUBLE_EQ(SumOfCounts({"85.5", "14,5", "", "x"}), 100.0);
    // Half away from zero, as the editor shows and stores.
    EXPECT_EQ(RoundedText(44.0095, 3), "44.010");
    // Rounding half up would give -74.8 here; the tie has to go to the larger magnitude.
    EXPECT_EQ(RoundedText(-74.85, 1), "-74.9");
    // A negative value that rounds to zero must lose its sign, or the text would read "-0.0".
    EXPECT_EQ(RoundedText(-0.04, 1), "0.0");
    EXPECT_DOUBLE_EQ(LeadingNumber(" 12.5 K"), 12.5);
    EXPECT_DOUBLE_EQ(LeadingNumber("K"), 0.0);
}

TEST(CompoundPages, TheCompositionFoldsIntoOneFormulaPerCompound)
{
    // The first four columns repeat for each element of a compound; the last two, element and
    // count, are what the fold joins as "C:1/O:2", in row order.
    const RowTable rows = {{"Carbon dioxide", "124-38-9", "Molecular formula", "44.009", "C", "1"},
                           {"Carbon dioxide", "124-38-9", "Molecular formula", "44.009", "O", "2"},
                           {"Methane", "74-82-8", "Molecular formula", "16.043", "C", "1"},
                           {"Methane", "74-82-8", "Molecular formula", "16.043", "H", "4"}};
    const RowTable folded = FoldCompositionRows(rows);
    // This must stop the test on a wrong size, because the next line indexes the rows directly.
    ASSERT_EQ(folded.size(), 2);
    EXPECT_EQ(folded[0], (QStringList{"Carbon dioxide", "124-38-9", "Molecular formula", "44.009", "C:1/O:2"}));
    EXPECT_EQ(folded[1].value(4), "C:1/H:4");
    EXPECT_TRUE(FoldCompositionRows({}).isEmpty());
}

}  // namespace
}  // namespace voran
