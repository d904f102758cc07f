// The reference editors' field checks and record state: what New and Save do
// with an edit row, and which item is selected after a delete.

#include "refdata/editing/field_checks.h"
#include "refdata/editing/record_state.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(FieldChecks, EmptyAndOutOfRangeFields)
{
    // The cases below refer to these texts by index, so inserting one in the middle shifts the
    // meaning of all later cases.
    const QStringList texts = {"  ", "5", "1.5", "-0,1", "0", "1", "12.05.2024", "2024-05-12", "abc", ""};
    // The result keeps the order in which fields were asked for, 9 before 0, and spaces alone
    // count as empty.
    EXPECT_EQ(FindEmptyFields(texts, {9, 0, 1}), QList<int>({9, 0}));
    // Limits are texts and are inclusive. A blank limit sets no bound, and neither does "x"
    // against the number 5, but a date against the minimum "no date" is reported. Dates compare
    // across both notations: 12.05.2024 equals 2024-05-12. A text that is no number, or blank, is
    // not out of range.
    const struct {
        int field;
        const char* minimum;
        const char* maximum;
        bool outside;
    } cases[] = {
        {2, "0", "1", true},   {3, "0", "1", true},  {4, "0", "1", false}, {5, "0", "1", false},
        {1, "5", "1000", false}, {1, "", "4.9", true}, {1, "x", "", false},
        {6, "01.06.2024", "", true}, {6, "", "2024-06-01", false}, {7, "2024-05-12", "12.05.2024", false},
        {6, "no date", "", true},    {8, "0", "1", false},           {9, "0", "1", false},
    };
    for (const auto& c : cases) {
        // The field and limit lists run in parallel, so each call passes one entry in each.
        const QList<int> outside =
            FindOutOfRangeFields(texts, {c.field}, {QString::fromLatin1(c.minimum)}, {QString::fromLatin1(c.maximum)});
        EXPECT_EQ(!outside.isEmpty(), c.outside) << c.field << " " << c.minimum << " " << c.maximum;
    }
    // Missing bounds are no bounds.
    EXPECT_TRUE(FindOutOfRangeFields(texts, {2, 3}, {}, {}).isEmpty());
    // Only the listed fields are rewritten, so "a,b" at index 1 stays. In " 1.234,5 " the point
    // groups thousands and the comma is the decimal sign, giving "1234.5".
    EXPECT_EQ(NormalizedFieldTexts({" 1.234,5 ", "a,b", "0,5", "12,011"}, {0, 2, 3}),
              QStringList({"1234.5", "a,b", "0.5", "12.011"}));
}

// The key decides before the command does. An unchanged key saves a change to the same record even
// under New, a key found in the table is refused, and only an unknown key separates Save, which
// asks first, from New, which stores at once.
TEST(RecordState, NewAndSaveDecideByTheKey)
{
    const EditRowFields row{0, 2, 0};
    RecordTexts base;
    base.oldValues = {"Methane", "74-82-8", "16.043"};
    base.tableKeys = {"Ethane", "Methane", "Propane"};
    base.selectedKey = "Methane";
    base.listEmpty = false;
    using D = RecordDecision;
    // Case matters in two ways: "METHANE" with nothing else changed is no edit at all, but
    // together with another change it collides with the stored "Methane" and is refused.
    const struct {
        const char* what;
        EditCommand command;
        QStringList values;
        bool listEmpty;
        D expected;
    } cases[] = {
        {"unchanged", EditCommand::Save, {"Methane", "74-82-8", "16.043"}, false, D::Nothing},
        {"letter case only", EditCommand::Save, {"METHANE", "74-82-8", "16.043"}, false, D::Nothing},
        {"another field", EditCommand::Save, {"Methane", "74-82-8", "16.04"}, false, D::SaveChanged},
        {"New, same key", EditCommand::New, {"Methane", "", "16.04"}, false, D::SaveChanged},
        {"another record's key", EditCommand::Save, {"ethane", "x", "1"}, false, D::KeyTaken},
        {"another record's key, New", EditCommand::New, {"Propane", "x", "1"}, false, D::KeyTaken},
        {"own key in another case and a change", EditCommand::Save, {"METHANE", "x", "1"}, false, D::KeyTaken},
        {"new key, Save", EditCommand::Save, {"Butane", "x", "1"}, false, D::AskCreateNew},
        {"new key, New", EditCommand::New, {"Butane", "x", "1"}, false, D::SaveNew},
        {"empty list, a key", EditCommand::Save, {"Butane", "x", "1"}, true, D::AskCreateNew},
        {"empty list, no key", EditCommand::New, {" ", "x", "1"}, true, D::Nothing},
    };
    for (const auto& c : cases) {
        RecordTexts texts = base;
        texts.newValues = c.values;
        texts.listEmpty = c.listEmpty;
        // An empty list has no stored record, keys or selection, so all three are cleared together
        // to keep the state consistent.
        if (c.listEmpty) {
            texts.oldValues.clear();
            texts.tableKeys.clear();
            texts.selectedKey.clear();
        }
        EXPECT_EQ(DecideRecordSave(c.command, row, texts), c.expected) << c.what;
    }
}

// Positions count from 1, and the second argument is the number of items left after the delete.
// The position stays where it was, is cut to the new last item, and becomes -1 when nothing
// remains.
TEST(RecordState, TheNeighbourOfADeletedItemIsSelected)
{
    EXPECT_EQ(PositionAfterDelete(2, 3), 2);  // the 2nd of 4: the old 3rd
    EXPECT_EQ(PositionAfterDelete(4, 3), 3);  // the last: the new last
    EXPECT_EQ(PositionAfterDelete(1, 0), -1);  // the only one: none
}

}  // namespace
}  // namespace voran
