// The names in a column of an editor grid before OK: every one given, none
// twice in any letter case, the only item named; the first failing row with
// its message.
#include "editing/grid/grid_name_checks.h"
#include "support/numbered_texts.h"

#include <gtest/gtest.h>

#include <vector>

using namespace voran;

namespace {

// One row per name, the names in column 1 beside a first column.
StringTable NameColumn(const std::vector<const char*>& names)
{
    StringTable table(int(names.size()) - 1, 1);
    for (int r = 0; r < int(names.size()); ++r) {
        table(r, 0) = QStringLiteral("x");
        table(r, 1) = QLatin1String(names[r]);
    }
    return table;
}

}  // namespace

TEST(GridNameChecks, EveryNameGivenAndNoneTwice)
{
    struct Case {
        const char* what;
        std::vector<const char*> names;
        const char* message;  // "" when the column passes
        int row;
    };
    const Case cases[] = {
        {"distinct names", {"A", "B", "C"}, "", 0},
        {"a blank name", {"A", "  ", "B"}, "«729»", 1},
        {"a repeat in another case", {"Feed", "B", " FEED "}, "Name 'FEED':\n«864»", 2},
        {"the blank before the repeat", {"A", "a", ""}, "Name 'a':\n«864»", 1},
        {"one row with a blank", {""}, "«729»", 0},
    };
    test::UseNumberedTexts({729, 864});
    for (const Case& c : cases) {
        const std::optional<GridNameFault> fault = CheckGridNames(NameColumn(c.names), 1, QStringLiteral("Name"));
        if (!*c.message) {
            EXPECT_FALSE(fault) << c.what;
            continue;
        }
        ASSERT_TRUE(fault) << c.what;
        EXPECT_EQ(fault->message, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(fault->row, c.row) << c.what;
    }
    EXPECT_FALSE(CheckGridNames(EmptyStringTable(2), 1, QStringLiteral("Name")));
}

TEST(GridNameChecks, TheOnlyItemNeedsAName)
{
    struct Case {
        int count;
        const char* name;
        bool fails;
    };
    const Case cases[] = {{1, "", true}, {1, "A", false}, {2, "", false}, {0, "", false}};
    test::UseNumberedTexts({729});
    for (const Case& c : cases) {
        StringTable table = EmptyStringTable(3);
        table(0, 1) = QLatin1String(c.name);
        const std::optional<GridNameFault> fault = CheckLoneItemName(c.count, table, 1);
        ASSERT_EQ(bool(fault), c.fails) << c.count << " " << c.name;
        if (fault) {
            EXPECT_EQ(fault->message, QStringLiteral("«729»"));
            EXPECT_EQ(fault->row, 0);
        }
    }
}
