// The checks of an editor grid's variable rows before OK, without the grid:
// the first rule a row breaks with its column and message, and the question
// about a stream's zero value that a measurement definition would replace.
#include "core/task/kind_captions.h"
#include "core/task/kind_units.h"
#include "core/task/task_model.h"
#include "editing/grid/variable_row_checks.h"
#include "editing/stream_task.h"

#include <gtest/gtest.h>

#include <optional>

using namespace voran;

namespace {

// The table's constructor takes the highest indices, not sizes: (0, 4) is one row with columns 0
// to 4. Column 1 stays unset, since no rule tested here needs it.
StringTable OneRow(const char* name, const char* type, const char* value, const char* error)
{
    StringTable table(0, 4);
    table(0, 0) = QLatin1String(name);
    table(0, 2) = QLatin1String(type);
    table(0, 3) = QLatin1String(value);
    table(0, 4) = QLatin1String(error);
    return table;
}

TEST(VariableRowChecks, TheFirstBrokenRuleNamesItsColumn)
{
    struct Case {
        const char* what;
        const char* kind;
        StringTable row;
        std::optional<int> column;
        const char* rule;  // the message after the row's label
    };
    // An empty column means that the row passes. Otherwise it is the table's own column of the
    // first broken rule: 2 for the type, 3 for the value, 4 for the error.
    const Case cases[] = {
        {"a measured auxiliary", "V", OneRow("RHO", "M", "2000", "1"), std::nullopt, ""},
        {"no type code", "V", OneRow("RHO", "Q", "2000", "1"), 2, "«3»«63»' !\n\n«4»"},
        {"a value that is no number", "V", OneRow("RHO", "M", "x", "1"), 3, "«3»«64»' !\n\n«7»."},
        {"zero as start value", "V", OneRow("RHO", "N", "0", ""), 3,
         "«5»«64»' !\n\n«1626»:  0 %1\n«7» «8»."},
        {"a relative error of zero", "V", OneRow("RHO", "M", "2000", "0%"), 4, "«3»«65»' !\n\n«7» «6»."},
        {"a fixed value needs no error", "V", OneRow("RHO", "F", "2000", ""), std::nullopt, ""},
        {"a stream at zero without a definition", "S", OneRow("S1", "N", "0", ""), 3,
         "«5»«64»' !\n\n«1626»:  0 %1\n«7» «8»."},
    };
    for (const Case& c : cases) {
        // The task is built anew for each case, so none sees what the one before left. The numbers
        // listed are the ones shown in guillemets in the expected messages, apart from the
        // captions, which the test hands in itself.
        test::BuildStreamRulesTask({3, 4, 5, 6, 7, 8, 1626});
        const QStringList captions {"«61»", "«62»", "«63»", "«64»", "«65»"};
        const VariableRowItem item = VariableRowItems(ParseGridKind(QLatin1String(c.kind)), -1).of(c.row, 0);
        const VariableRowCheck check = CheckVariableRow(c.row, 0, 5, item, captions);
        EXPECT_FALSE(check.askZero) << c.what;
        EXPECT_EQ(check.failedColumn, c.column) << c.what;
        // A row that passes has no message to compare; its case is settled by the empty column
        // above.
        if (c.column) {
            // %1 stands for the unit of the value.
            const QString rule = QString::fromUtf8(c.rule).replace(QStringLiteral("%1"),
                                                                   GetVariableUnit(ParseKind(item.kind), item.index));
            // The message is the variable's description, a line break and then the rule, so a
            // change to either part shows up here.
            EXPECT_EQ(check.message, DescribeVariable(ParseKind(item.kind), item.index) + u'\n' + rule) << c.what;
        }
    }
}

// With -1 as the column the item is looked up by the name in column 0, within the grid's kind.
// With a column number the kind is read there and the index from the column after it.
TEST(VariableRowChecks, RowsFindTheirItemByNameOrByTheirOwnColumns)
{
    test::BuildStreamRulesTask({});
    StringTable table(1, 6);
    table(0, 0) = QStringLiteral("T2");
    table(1, 0) = QStringLiteral("RHO");
    table(0, 5) = QStringLiteral("t");
    table(0, 6) = QStringLiteral("2");
    table(1, 5) = QStringLiteral("V");
    table(1, 6) = QStringLiteral("1");
    const VariableRowItems byName(GridKind::Temperatures, -1);
    EXPECT_EQ(byName.of(table, 0).index, 2);
    // RHO is no temperature, so the lookup by name gives index 0, which stands for not found.
    EXPECT_EQ(byName.of(table, 1).index, 0);
    const VariableRowItems byColumns(GridKind::Other, 5);
    // The table holds a small "t", yet the kind comes back as the capital letter.
    EXPECT_EQ(byColumns.of(table, 0).kind, QStringLiteral("T"));
    EXPECT_EQ(byColumns.of(table, 0).index, 2);
    EXPECT_EQ(byColumns.of(table, 1).kind, QStringLiteral("V"));
    const VariableRowItem component = VariableRowItems(GridKind::Components, -1).of(table, 1);
    EXPECT_FALSE(component.variable);
    EXPECT_EQ(component.index, 0);
}

TEST(VariableRowChecks, AStreamAtZeroWithADefinitionIsAskedAbout)
{
    test::BuildStreamRulesTask({3, 6, 7, 952, 1623});
    // This source is the measurement definition. The same row without one fails in column 3 in the
    // first test; with it the check asks a question instead and names no failed column.
    gTask.Streams.Source[1] = QStringLiteral("OPC: FLOW1");
    const QStringList captions {"«61»", "«62»", "«63»", "«64»", "«65»"};
    const StringTable row = OneRow("S1", "N", "0", "");
    const VariableRowCheck check =
        CheckVariableRow(row, 0, 5, VariableRowItems(GridKind::Streams, -1).of(row, 0), captions);
    EXPECT_TRUE(check.askZero);
    EXPECT_FALSE(check.failedColumn);
    EXPECT_TRUE(check.question.startsWith(DescribeVariable(Kind::S, 1) + QStringLiteral("\n«952»: \"OPC: FLOW1\"")))
        << check.question.toStdString();
    EXPECT_TRUE(check.question.endsWith(QStringLiteral("«1623» ?")));
    // Not a name in the grid's kind: the caption and the name head the message.
    const StringTable component = OneRow("A", "Q", "1", "");
    // A is no task variable here, so there is no description to put first. The type Q breaks the
    // rule on type codes, and caption «61» of column 0 introduces the name.
    const VariableRowCheck fault =
        CheckVariableRow(component, 0, 5, VariableRowItems(GridKind::Components, -1).of(component, 0), captions);
    EXPECT_TRUE(fault.message.startsWith(QStringLiteral("«61» 'A':\n«3»«63»' !")));
}

}  // namespace
