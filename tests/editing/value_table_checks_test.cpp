// The check of the value tables editor: the table its row checks see (a zero
// flow of a stream that is not measured reads as 1) and the first row the
// checks stop at.
#include "editing/stream_task.h"
#include "editing/tables/value_table_checks.h"

#include <gtest/gtest.h>

#include <optional>

using namespace voran;

namespace {

// A value table row as the editor shows it: name, row kind, description,
// type, value, error, kind code and item.
struct Row {
    const char* kind;
    const char* type;
    const char* value;
    const char* error;
    const char* code;
    int item;
};

StringTable ValueTable(std::initializer_list<Row> rows)
{
    StringTable table(int(rows.size()) - 1, 8);
    int r = 0;
    for (const Row& row : rows) {
        table(r, 0) = QStringLiteral("name%1").arg(r);
        table(r, 1) = QLatin1String(row.kind);
        table(r, 3) = QLatin1String(row.type);
        table(r, 4) = QLatin1String(row.value);
        table(r, 5) = QLatin1String(row.error);
        table(r, 6) = QLatin1String(row.code);
        table(r, 7) = QString::number(row.item);
        ++r;
    }
    return table;
}

}  // namespace

TEST(ValueTableChecks, AZeroFlowNotMeasuredReadsAsOne)
{
    struct Case {
        const char* what;
        Row row;
        const char* checked;  // the value the checks see
    };
    const Case cases[] = {
        {"a zero flow not measured", {" s ", " n ", " 0 ", "", "S", 2}, "1"},
        {"zero written otherwise", {"MF", "N", "0.000", "", "S", 2}, "1"},
        {"a zero flow measured", {"S", "M", "0", "1", "S", 1}, "0"},
        {"a flow not measured above zero", {"S", "N", "5", "", "S", 2}, "5"},
        {"a zero temperature not measured", {"T", "N", "0", "", "T", 1}, "0"},
        {"no number", {"S", "N", "x", "", "S", 2}, "x"},
    };
    for (const Case& c : cases) {
        const StringTable shown = ValueTable({c.row});
        const StringTable checked = ValueTableCheckedCopy(shown);
        EXPECT_EQ(checked(0, 4), QLatin1String(c.checked)) << c.what;
        EXPECT_EQ(shown(0, 4), QLatin1String(c.row.value)) << c.what;
        for (int col = 0; col <= 7; ++col)
            if (col != 4)
                EXPECT_EQ(checked(0, col), shown(0, col)) << c.what;
    }
    EXPECT_TRUE(IsEmptyTable(ValueTableCheckedCopy(StringTable())));
}

TEST(ValueTableChecks, TheChecksStopAtTheFirstRowThatAsksOrFails)
{
    test::BuildStreamRulesTask({});
    const QStringList captions {"«61»", "«62»", "«63»", "«64»", "«65»", "«66»"};
    const VariableRowItems items(GridKind::Other, 6);
    const StringTable table = ValueTableCheckedCopy(ValueTable({
        {"S", "N", "0", "", "S", 2},     // reads as 1: passes
        {"T", "N", "20", "", "T", 1},    // a start value
        {"T", "M", "20", "0", "T", 2},   // a maximum error of zero
        {"P", "Q", "1", "", "P", 1},     // no type code
    }));
    struct Case {
        int from;
        std::optional<int> row;
        std::optional<int> column;
    };
    const Case cases[] = {{0, 2, 5}, {2, 2, 5}, {3, 3, 3}, {4, std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        const std::optional<VariableRowStop> stop = NextVariableRowStop(table, c.from, 6, items, captions);
        ASSERT_EQ(stop.has_value(), c.row.has_value()) << c.from;
        if (!stop)
            continue;
        EXPECT_EQ(stop->row, *c.row) << c.from;
        EXPECT_FALSE(stop->check.askZero) << c.from;
        EXPECT_EQ(stop->check.failedColumn, c.column) << c.from;
    }
    EXPECT_FALSE(NextVariableRowStop(StringTable(), 0, 6, items, captions));
}
