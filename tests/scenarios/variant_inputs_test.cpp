// The starting values a variant run takes from the base run, and the lines
// of the lists of variants.
#include "core/db/variants_db.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/variable_table.h"
#include "scenarios/variant_fixture.h"
#include "scenarios/variants/variant_inputs.h"

namespace voran {
namespace {

using test::VariantFixture;
using VariantInputs = VariantFixture;

// The base run's results: kind, name, column 4 "m<row>", column 6 the
// calculated value.
Table2D<QString> resultTable()
{
    const QStringList rows[] = {{"MF", "S1", "11"}, {"MF", "S2", "12"}, {"HF", "S3", "13"},
                                {"T", "T2", "14"},  {"C", "C1 <S1>", "15"}, {"QMIN", "QMIN", "16"}};
    // The two sizes are the highest indices, not counts: rows 1 to 6 and columns up to 8 are used,
    // and row 0 stays empty.
    Table2D<QString> table(6, 8);
    for (int r = 1; r <= 6; ++r) {
        const QStringList& row = rows[r - 1];
        table(r, 0) = row[0];
        table(r, 1) = row[1];
        table(r, 4) = QStringLiteral("m%1").arg(r);
        table(r, 6) = row[2];
    }
    return table;
}

TEST_F(VariantInputs, EachKindTakesTheRowsItNames)
{
    // Before the run S2 was not measured; the run left S3 and T2 not
    // determined.
    TaskModel solved = base;
    // Place 0 is a filler, since streams count from 1: S1 is MC, S2 NO and S3 NN.
    solved.Streams.Type = {"", "MC", "NO", "NN"};
    solved.Temperatures.Type = {"", "MC", "NN", "MC"};
    solved.Components.ConcType(1, 1) = QStringLiteral("MC");
    // Kind 0 leaves column 4 as it is. Kind 1 puts in the calculated value only for S2, not
    // measured in the solved task, so m2 becomes 12. Kind 2 does so for S1, S2 and C1 <S1> (11,
    // 12, 15), while S3 and T2, not determined, and QMIN keep theirs.
    const struct {
        int kind;
        QStringList column4;
    } cases[] = {
        {0, {"m1", "m2", "m3", "m4", "m5", "m6"}},
        {1, {"m1", "12", "m3", "m4", "m5", "m6"}},
        {2, {"11", "12", "m3", "m4", "15", "m6"}},
    };
    for (const auto& c : cases) {
        // The rule is given only the variant's number, so its kind has to be in the stored header
        // before the call.
        storeVariant(1, c.kind, {});
        Table2D<QString> table = resultTable();
        gTask = base;
        ApplyVariantValueRule(1, table, base, solved);
        QStringList column4;
        for (int r = 1; r <= 6; ++r)
            column4 << table(r, 4);
        EXPECT_EQ(column4, c.column4) << c.kind;
        // The rule works on the table alone; the measured values of the task stay those of base.
        EXPECT_EQ(gTask.Streams.MeasuredValue, base.Streams.MeasuredValue) << c.kind;
    }
    // Preparing the inputs stores the values taken in the task.
    Table2D<QString> table = resultTable();
    // The header still holds kind 2 from the last case, so three values are taken: 11 for S1, 12
    // for S2 and 15 for the concentration. S3 keeps its base value.
    EXPECT_EQ(PrepareVariantInputs(1, table, base, solved), 3);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[1], 11);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[2], 12);
    EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(1, 1), 15);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[3], base.Streams.MeasuredValue[3]);
}

TEST_F(VariantInputs, ColumnWidthsAndVariantLines)
{
    // Rows 0 to 1 and columns 0 to 2; the widest text of a column sets its width, whichever row it
    // is in.
    Table2D<QString> table(1, 2);
    table(0, 0) = "VID";
    table(1, 1) = QString(40, u'x');
    table(1, 2) = "abcdefghij";
    EXPECT_EQ(GetColumnWidths(table, false), (QList<int> {3, 40, 10}));
    // With the limits on, 3 is raised to 5 and 40 is cut to 30, while 10 lies between and stays.
    EXPECT_EQ(GetColumnWidths(table, true), (QList<int> {5, 30, 10}));

    QList<QStringList> rows = {{"1", "Summer", "0"}, {"12", "Winter load", "2"}};
    const QStringList lines = FormatVariantLines(rows);
    // The number fills five characters and the description 44 (6 + 38 here, 11 + 33 in the next
    // line), so the kinds stand under each other.
    EXPECT_EQ(lines[0], QStringLiteral("1    Summer") + QString(38, u' ') + QStringLiteral("A(M+G)"));
    EXPECT_EQ(lines[1], QStringLiteral("12   Winter load") + QString(33, u' ') + QStringLiteral("C(R+C)"));
    // The call also changes the rows it is given: the stored "2" has become the label.
    EXPECT_EQ(rows[1][2], QStringLiteral("C(R+C)"));
    EXPECT_EQ(VariantKindLabel(1), QStringLiteral("B(M+C)"));
}

TEST_F(VariantInputs, TheLinesOfAVariantsListPlaceTheirColumns)
{
    storeVariant(12, 2, {});
    // Positions 3, 6 and 57 (1 for the first of fewer columns, then 8).
    const auto line = [](const QStringList& cells, const QList<int>& positions) {
        // Starts from 100 blanks and writes each cell over them. The positions count from 1, hence
        // the minus one, and trailing blanks are dropped as in the expected lines.
        QString text(100, u' ');
        for (int i = 0; i < cells.size(); ++i)
            text.replace(positions[i] - 1, cells[i].size(), cells[i]);
        while (text.endsWith(u' '))
            text.chop(1);
        return text;
    };
    // With true, a line for the base task with id 0 comes before the stored variants; with false
    // further down, only the stored one is listed.
    const QList<VariantLine> three = VariantListLines(3, true);
    ASSERT_EQ(three.size(), 2);
    EXPECT_EQ(three[0].text, line({"0", GetText(2058), "0"}, {3, 6, 57}));
    EXPECT_EQ(three[0].id, 0);
    EXPECT_EQ(three[1].text, line({"12", "Variant '12'", "2"}, {3, 6, 57}));
    EXPECT_EQ(three[1].id, 12);
    const QList<VariantLine> two = VariantListLines(2, false);
    ASSERT_EQ(two.size(), 1);
    EXPECT_EQ(two[0].text, line({"12", "Variant '12'"}, {3, 8}));
}

// The label of the variant a what-if run takes: the one stored variant, the
// chosen one among several, or the base task.
TEST_F(VariantInputs, TheLabelOfAVariantComesFromItsListLine)
{
    // Before anything is stored the list is simply empty.
    EXPECT_TRUE(ReadVariantsList().isEmpty());
    storeVariant(3, 1, {});
    const QList<QStringList> one = ReadVariantsList();
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0], (QStringList {"3", "Variant '3'", "1"}));
    storeVariant(7, 0, {});
    QList<QStringList> rows = ReadVariantsList();
    ASSERT_EQ(rows.size(), 2);
    const QStringList lines = FormatVariantLines(rows);
    const QString base = QStringLiteral("0     ") + GetText(2058);
    // A single variant wins over whatever id was given: 7 becomes 3. Among several, a listed id
    // gets its line, and an unknown one, 9, leaves label and id alone. An empty id, or an empty
    // list even with id 5, gives the base task under "0".
    const struct {
        QStringList ids;
        QStringList lines;
        QString id;
        QString label;
        QString idAfter;
        QString labelAfter;
    } cases[] = {
        {{"3"}, {lines[0]}, "7", "", "3", lines[0]},
        {{"3", "7"}, lines, "7", "", "7", lines[1]},
        {{"3", "7"}, lines, "9", "kept", "9", "kept"},
        {{"3", "7"}, lines, "", "kept", "0", base},
        {{}, {}, "5", "kept", "0", base},
    };
    for (const auto& c : cases) {
        // Label and id are both changed by the call, so each case works on copies.
        QString label = c.label;
        QString id = c.id;
        FindVariantLabel(label, c.ids, c.lines, id);
        EXPECT_EQ(label, c.labelAfter) << c.id.toStdString();
        EXPECT_EQ(id, c.idAfter) << c.id.toStdString();
    }
}

TEST_F(VariantInputs, AVariableTableIsWrittenIntoTheTaskInItsUnits)
{
    // The task holds kelvin while the table gives degrees Celsius, so the temperature has to be
    // converted on the way in.
    gTask.Units.Temperature = QStringLiteral("K");
    // kind, name, type, value, tolerance, unit
    const QStringList rows[] = {
        {"T", "T1", "M", "20", "0.5", "[C]"},   {"MF", "S2", "M", "40", "2%", "[T/H]"},
        {"C", "C2 <S3>", "F", "30", "", "[%]"}, {"QMIN", "QMIN", "M", "9", "1", ""},
        {"GD", "S1", "M", "9", "1", ""},        {"HTC", "E1", "M", "9", "1", ""},
        {"Q", "E1", "M", "9", "1", ""},         {"RE", "R1", "M", "9", "1", ""},
        {"T", "", "M", "9", "1", "[C]"}};
    Table2D<QString> table(9, 8);
    for (int r = 1; r <= 9; ++r) {
        const QStringList& row = rows[r - 1];
        // Column 2 stays empty. The six entries of a row go to columns 0, 1, 3, 4, 5 and 8, so
        // entry 2, the type, lands in column 3 and the unit in column 8.
        for (int c : {0, 1, 3, 4, 5})
            table(r, c) = row[c == 0 ? 0 : c == 1 ? 1 : c - 1];
        table(r, 8) = row[5];
    }
    const TaskModel before = gTask;
    EXPECT_EQ(ApplyVariableTable(table), 0);
    EXPECT_EQ(gTask.Temperatures.Type[1], QStringLiteral("M"));
    // 20 degrees become 20 + 273.15 = 293.15 K, but the tolerance is a difference and stays 0.5
    // without the offset.
    EXPECT_NEAR(gTask.Temperatures.MeasuredValue[1], 293.15, 1e-9);
    EXPECT_NEAR(gTask.Temperatures.MaxError[1], 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[2], 40);
    // A tolerance in percent is stored as a negative number, so 2% becomes -2, while an absolute
    // one stays positive.
    EXPECT_DOUBLE_EQ(gTask.Streams.MaxError[2], -2);
    // The name "C2 <S3>" addresses stream 3, component 2; the stream is the first index.
    EXPECT_EQ(gTask.Components.ConcType(3, 2), QStringLiteral("F"));
    EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(3, 2), 30);
    // Nothing else changed.
    TaskModel expected = before;
    // The three groups that may change are taken over, so a difference left in the comparison
    // means that a row such as QMIN, HTC or Q reached the task elsewhere.
    expected.Temperatures = gTask.Temperatures;
    expected.Streams = gTask.Streams;
    expected.Components = gTask.Components;
    EXPECT_TRUE(gTask == expected);
    // The groups taken over above are checked here for their other entries: the row without a name
    // and the GD row for S1 must not have touched them.
    EXPECT_EQ(gTask.Temperatures.MeasuredValue.mid(2), before.Temperatures.MeasuredValue.mid(2));
    EXPECT_EQ(gTask.Streams.MeasuredValue[1], before.Streams.MeasuredValue[1]);
}

}  // namespace
}  // namespace voran
