/*
 * Turns the results of the loaded task into text tables, one kind at a time, and joins them into
 * the table of all results. CollectResultTables drives this: for each kind it loads the item list
 * into the shared gResultSheet, lets BuildResultTable choose the row builder, appends the rows
 * behind the kind code and offers the sheet to the sink. Table bounds are upper indexes, so a
 * table made with n has rows 0..n. The builders use this to leave an empty last row, which
 * appendRows drops.
 */
#include "reports/result_tables.h"

#include "analysis/analysis.h"
#include "core/core.h"
#include "equations/equations.h"
#include "exchange/exchange.h"
#include "history/history.h"
#include "properties/properties.h"
#include "solver/solver.h"
#include "sources/sources.h"

#include <cmath>

namespace voran {

namespace {

// An upper index, not a count: loops that stop before it leave out the empty column 10, loops that
// include it copy whole rows.
constexpr int kColumns = 10;  // value-table columns 0..10

// Language texts of the all-results table's titles, columns 0..10.
constexpr int kTitles[] = {121, 1870, 124, 121, 1626, 998, 1663, 1665, 721, 1666, 1667};

// A value as the tables write it; a value that is missing is no number.
QString valueText(double value)
{
    return IsMissingValue(value) ? QString() : StrNumber(value);
}

QString bracketed(const QString& unit)
{
    return QLatin1Char('[') + unit + QLatin1Char(']');
}

const VariableList* variableList(Kind kind)
{
    return VariableListOfKind(gTask, kind);
}

// A stream whose master entry is 0 or less is returned itself, so masterOf(s) == s tells a stream
// with its own composition from one that borrows it.
int masterOf(int stream)
{
    const int master = ValueAt(gTask.Master, stream);
    return master > 0 ? master : stream;
}

// Columns 2..6 and 8..9 of a variable's row.
void fillValues(Table2D<QString>& table, int row, Kind kind, int item, int component)
{
    const QString type = GetVariableTypeText(kind, item, component);
    table(row, 2) = type;
    table(row, 3) = valueText(GetMeasuredValue(kind, item, component));
    // Only the first letter of the type text decides how the error is written, so a longer status
    // text works as well.
    table(row, 4) = FormatMaxError(type.left(1), GetMeasurementError(kind, item, component));
    table(row, 5) = valueText(GetReconciledValue(kind, item, component));
    table(row, 6) = valueText(GetVariableExtraValue(kind, item, component));
    table(row, 8) = GetMeasurementDefinitionText(kind, item, component);
    table(row, 9) = GetExportTagText(kind, item, component);
}

// Slot 0 of the item list is unused: four entries in ItemNames mean three items, at positions
// 1..3. An empty list gives 0, not -1.
int listedCount(const ResultSheet& sheet)
{
    return std::max(int(sheet.ItemNames.size()) - 1, 0);
}

int listedItem(const ResultSheet& sheet, int position)
{
    return ValueAt(sheet.ItemMap, position);
}

// Needs a kind that has a variable list; BuildResultTable checks this before the call, because the
// pointer is used here without a test.
void buildListRows(Kind kind, ResultSheet& sheet)
{
    const VariableList* list = variableList(kind);
    const bool stream = list == &gTask.Streams;
    Table2D<QString>& table = sheet.ValueTable;
    int row = 0;
    for (int i = 1; i <= listedCount(sheet); ++i) {
        const int item = listedItem(sheet, i);
        // The stream list serves several kinds, so a stream is listed only under the kind of its
        // own quantity code. Skipped items do not advance row, which keeps the written rows
        // together.
        if (item <= 0 || (stream && GetStreamQuantityCode(item) != KindCode(kind)))
            continue;
        table(row, 0) = ValueAt(list->Name, item);
        table(row, 1) = ValueAt(list->Description, item);
        if (stream) {
            // A stream's unit depends on its own flow basis, so the one unit of the sheet cannot
            // serve here.
            table(row, 7) = bracketed(GetVariableUnitText(gTask.Units, kind, ValueAt(gTask.FlowBasis, item)));
        } else if (kind == Kind::V) {
            QString description = table(row, 1);
            QString unit;
            // An auxiliary variable may carry a unit of its own inside its description. It then
            // moves to the unit column and the description is written without it; otherwise the
            // sheet's unit applies.
            SplitAuxiliaryTag(Kind::V, description, unit);
            if (!unit.isEmpty()) {
                table(row, 1) = description;
                table(row, 7) = bracketed(unit);
            } else {
                table(row, 7) = sheet.Unit;
            }
        } else {
            table(row, 7) = sheet.Unit;
        }
        fillValues(table, row, kind, item, 0);
        ++row;
    }
}

// The concentrations of component `component` at the listed streams that
// carry their own composition; cut to the filled rows and one empty row.
void buildConcentrationRows(int component, ResultSheet& sheet)
{
    const TaskModel& t = gTask;
    Table2D<QString>& table = sheet.ValueTable;
    int row = 0;
    for (int i = 1; i <= listedCount(sheet); ++i) {
        const int s = listedItem(sheet, i);
        // A stream that takes its composition from a master would only repeat the master's values.
        if (s <= 0 || masterOf(s) != s || ParseKind(GetStreamQuantityCode(s)) == Kind::HF)
            continue;
        // Named as the column's title says: component <stream>.
        table(row, 0) = ValueAt(t.Components.Name, component) + QStringLiteral(" <") + ValueAt(t.Streams.Name, s)
                        + QLatin1Char('>');
        table(row, 1) = ValueAt(t.Streams.Description, s);
        table(row, 7) = bracketed(t.Units.Concentration + GetBasisCaption(ValueAt(t.ConcBasis, s)));
        fillValues(table, row, Kind::C, s, component);
        ++row;
    }
    // With 3 streams written, rows 0..3 remain: three filled ones and the empty one that
    // appendRows drops.
    table.Resize(row, kColumns);
}

// The type is fixed to "N", and of the value columns just the calculated one is filled, from Htc
// or HeatDuty; measured value, errors and definition stay empty.
void buildExchangerRows(Kind kind, ResultSheet& sheet)
{
    const ExchangerList& e = gTask.Exchangers;
    Table2D<QString>& table = sheet.ValueTable;
    int row = 0;
    for (int i = 1; i <= listedCount(sheet); ++i) {
        const int x = listedItem(sheet, i);
        if (x <= 0)
            continue;
        const bool htc = kind == Kind::HTC;
        table(row, 0) = ValueAt(e.Id, x);
        table(row, 1) = ValueAt(e.Description, x);
        table(row, 2) = QStringLiteral("N");
        table(row, 5) = valueText(htc ? ValueAt(e.Htc, x) : ValueAt(e.HeatDuty, x));
        table(row, 7) = sheet.Unit;
        table(row, 9) = GetExportTagText(kind, x, 0);
        ++row;
    }
}

// The ten statistics of the run, by result code.
void buildQminRows(ResultSheet& sheet)
{
    Table2D<QString>& table = sheet.ValueTable;
    // Result codes count from 1 and rows from 0, so code j stands in row j - 1.
    for (int j = 1; j <= listedCount(sheet) && j <= 10; ++j) {
        table(j - 1, 0) = sheet.ItemNames.value(j);
        table(j - 1, 2) = QStringLiteral("N");
        table(j - 1, 5) = valueText(GetRunStatistic(j));
        table(j - 1, 7) = sheet.Unit;
    }
    // One export tag serves the whole kind, so it stands in the first row alone. That row exists
    // because BuildResultTable returns early on an empty list.
    table(0, 9) = GetExportTagText(Kind::QMIN, 0, 0);
}

// The extents of the reactions of one reaction node, by reaction name.
void buildExtentRows(int position, ResultSheet& sheet)
{
    const TaskModel& t = gTask;
    const int node = listedItem(sheet, position);
    const int reactor = FindReactorOfNode(node);
    // Such a node has no extents to list. The table is left uncreated, which appendTable takes as
    // nothing to add.
    if (reactor == 0 || ValueAt(t.Reactors.InvariantBalance, reactor) == 1) {
        sheet.ValueTable = Table2D<QString>();
        return;
    }
    const int count = ValueAt(t.Reactors.ReactionCount, reactor);
    // The empty first entry keeps the names in step with k, which counts from 1; order then gives
    // the original k for each sorted place.
    QStringList names {QString()};
    for (int k = 1; k <= count; ++k)
        names.append(ValueAt(t.Reactions.Name, t.Reactors.Reactions.At(reactor, k)));
    const QList<int> order = SortIndex(1, names);
    Table2D<QString>& table = sheet.ValueTable;
    table.Recreate(count, kColumns);
    for (int i = 1; i <= count; ++i) {
        const int k = order.at(i);
        const int reaction = t.Reactors.Reactions.At(reactor, k);
        const int row = i - 1;
        table(row, 0) = ValueAt(t.Nodes.Id, node) + QStringLiteral(" <") + ValueAt(t.Reactions.Name, reaction)
                        + QLatin1Char('>');
        table(row, 1) = ValueAt(t.Reactions.Description, reaction);
        table(row, 2) = QStringLiteral("N");
        // An extent that is not stored is written as 0, not left blank.
        table(row, 5) = valueText(t.Reactors.Extent.Contains(reactor, k) ? t.Reactors.Extent.At(reactor, k) : 0.0);
        table(row, 7) = GetKindUnit(QuantityCode::RE);
        // The tag goes by k, the reaction's place in the reactor, not by the sorted row, because
        // the extent tags are stored by that place.
        table(row, 9) = GetExportTagText(Kind::RE, node, k);
    }
}

// Appends every row of a value table but its last, behind the kind code.
void appendRows(const QString& code, const Table2D<QString>& values, QList<QStringList>& all)
{
    // Stopping before Upper1() drops the empty last row. Value columns 0..9 move one to the right
    // to make room for the code.
    for (int r = 0; r < values.Upper1(); ++r) {
        QStringList row(kColumns + 1);
        row[0] = code;
        for (int c = 0; c < kColumns; ++c)
            row[c + 1] = values.At(r, c);
        all.append(row);
    }
}

// Joins tables one below the other.
void appendTable(Table2D<QString>& joined, const Table2D<QString>& part)
{
    if (!part.IsCreated())
        return;
    // Parts keep their empty last rows. Two parts with Upper1() 3 take rows 0..3 and 4..7: row 3
    // stays as a blank line between them, and row 7 is the one appendRows drops.
    const int start = joined.IsCreated() ? joined.Upper1() + 1 : 0;
    joined.Resize(start + part.Upper1(), kColumns);
    for (int r = 0; r <= part.Upper1(); ++r)
        for (int c = 0; c <= kColumns; ++c)
            joined(start + r, c) = part.At(r, c);
}

// Takes the value before the label but stores the label first, so the label lands in column 0 of
// the general table.
void addLabelValue(QList<QStringList>& rows, const QString& value, const QString& label)
{
    rows.append({label, value});
}

// Lays the general rows out as a value table and adds the period start, the period length and the
// task title. With 20 general rows, rows 0..18 are copied, row 19 stays blank, rows 20..22 take
// the additions and row 23 is the empty end for appendRows.
Table2D<QString> generalDataValues()
{
    const Table2D<QString> general = BuildGeneralDataTable();
    const int rows = general.Upper1() + 1;  // L
    Table2D<QString> table(rows + 3, kColumns);
    for (int r = 0; r < rows - 1; ++r) {
        const QString label = general.At(r, 0);
        table(r, 1) = label;
        // Separator rows have a blank label; they keep it but get no type, value or unit.
        if (TrimBlanks(label).isEmpty())
            continue;
        table(r, 2) = QStringLiteral("NO");
        table(r, 5) = general.At(r, 1);
        table(r, 7) = QStringLiteral("[ 1 ]");
    }
    table(rows, 1) = GetText(2087) + QStringLiteral(" (start)");
    bool ok = false;
    const QString startText = BalancePeriodStart();
    const double start = ParseDateTimeText(startText, ok);
    // When the start is empty or cannot be parsed, the row shows its label alone.
    if (ok && !TrimBlanks(startText).isEmpty()) {
        table(rows, 5) = HistDateValue(start).toString();
        table(rows, 7) = QStringLiteral("[ iso ]");
    }
    table(rows + 1, 1) = GetText(2039);
    table(rows + 1, 5) = StrNumber(gTask.BalancingPeriod);
    table(rows + 1, 7) = QStringLiteral("[ ") + GetText(1795) + QStringLiteral(" ]");
    table(rows + 2, 1) = GetText(886);
    table(rows + 2, 5) = gTask.Title;
    return table;
}

}  // namespace

QString GetVariableTypeText(Kind kind, int item, int component)
{
    switch (kind) {
    case Kind::C:
        return GetMeasurementText(kind, masterOf(item), component);
    case Kind::MF:
    case Kind::HF:
    case Kind::M:
    case Kind::T:
    case Kind::P:
    case Kind::X:
    case Kind::EPS:
    case Kind::V:
        return GetMeasurementText(kind, item, component);
    default:
        return QStringLiteral("N");
    }
}

// The sign of the error carries its meaning: 2 is absolute and gives "2", while -5 is relative and
// gives "5%". The near-zero test comes first, so a tiny negative value is written as 0 without a
// percent sign.
QString FormatMaxError(const QString& type, double value)
{
    if (type == QLatin1String("F"))
        return QStringLiteral("0");
    if (type != QLatin1String("M"))
        return QString();
    if (IsNearZero(value))
        return StrNumber(0);
    if (value > 0)
        return StrNumber(value);
    return StrNumber(std::fabs(value)) + QLatin1Char('%');
}

// Concentrations are defined at the composition master, other kinds in their variable list; a kind
// without a list leaves the text empty before it is parsed.
QString GetMeasurementDefinitionText(Kind kind, int item, int component)
{
    if (!IsMeasuredVariableKind(kind) || kind == Kind::S)
        return QString();
    QString text;
    if (kind == Kind::C)
        text = gTask.Components.ConcSource.At(masterOf(item), component);
    else if (const VariableList* list = variableList(kind))
        text = ValueAt(list->Source, item);
    const MeasurementSpec spec = ParseMeasurementSpec(text, GetKindUnit(QuantityCodeOf(kind)));
    if (spec.Tag.isEmpty())
        return QString();
    return spec.Source + QLatin1Char(':') + spec.Tag + bracketed(spec.Unit) + spec.Threshold + spec.Flag
           + spec.Reference;
}

// A tag stored with the item wins over one generated from the item and the target. The stored tag
// is shown with the unit split from it, the generated one with the kind's unit. The text is empty
// when no target can be read or neither way gives a tag.
QString GetExportTagText(Kind kind, int item, int component)
{
    const TaskModel& t = gTask;
    const QString unit = GetKindUnit(QuantityCodeOf(kind));
    // Handled before the target is read, so this kind has a tag even without an export target: the
    // stored one, or else the export prefix followed by the kind code.
    if (kind == Kind::QMIN) {
        QString tag, tagUnit;
        SplitTagAndUnit(t.QminTag, unit, tag, tagUnit, true);
        return tag.isEmpty() ? TrimBlanks(gTaskData.ExportPrefix) + KindCode(Kind::QMIN) : tag;
    }
    ExportTargetRow target;
    if (!ReadExportTarget(t.Target, target))
        return QString();
    // For RE, item is the reaction node and component the reaction's place in its reactor; for C,
    // component is the component number.
    QString stored;
    if (kind == Kind::C)
        stored = t.Components.ConcExportTag.At(masterOf(item), component);
    else if (kind == Kind::Q)
        stored = ValueAt(t.Exchangers.HeatDutyTag, item);
    else if (kind == Kind::HTC)
        stored = ValueAt(t.Exchangers.HtcTag, item);
    else if (kind == Kind::RE)
        stored = t.Reactors.ExtentTag.At(FindReactorOfNode(item), component);
    else if (const VariableList* list = variableList(kind))
        stored = ValueAt(list->ExportTag, item);
    QString tag, tagUnit;
    SplitTagAndUnit(stored, unit, tag, tagUnit, true);
    const QString own = GetTargetColumnText(tag, target, kExportReconciled);
    if (!own.isEmpty())
        return own + bracketed(tagUnit);
    const QString generated =
        GetTargetColumnText(GetTargetTagText(kind, item, component, target), target, kExportReconciled);
    return generated.isEmpty() ? QString() : generated + bracketed(unit);
}

// position is the component for C and a place in the item list for RE; the other kinds ignore it.
// With an empty item list the sheet is left as it was, old ValueTable included, so a caller must
// clear that table first.
void BuildResultTable(Kind kind, int position, ResultSheet& sheet)
{
    if (listedCount(sheet) == 0)
        return;
    sheet.SheetName = KindCode(kind);
    // One row for each listed item and an empty last one; the concentration and extent builders
    // set their own size afterwards.
    sheet.ValueTable.Recreate(listedCount(sheet), kColumns);
    if (kind == Kind::C)
        buildConcentrationRows(position, sheet);
    else if (kind == Kind::HTC || kind == Kind::Q)
        buildExchangerRows(kind, sheet);
    else if (kind == Kind::QMIN)
        buildQminRows(sheet);
    else if (kind == Kind::RE)
        buildExtentRows(position, sheet);
    else if (variableList(kind))
        buildListRows(kind, sheet);
}

Table2D<QString> BuildGeneralDataTable()
{
    QList<QStringList> rows;
    const auto label = [](int text) { return RemoveAllNoTrim(GetText(text), QStringLiteral("&")); };
    const QList<SummaryRow> notes = TaskSummaryNotes();
    for (const SummaryRow& row : notes)
        addLabelValue(rows, GetText(row.Note), label(row.Label));
    // This separator belongs to the notes: without notes the table starts directly with the
    // counts.
    if (!notes.isEmpty())
        addLabelValue(rows, QString(), QStringLiteral(" "));
    for (const SummaryRow& row : TaskSummaryCounts(gTaskSolvedInternal))
        addLabelValue(rows, StrNumber(row.Count), label(row.Label));
    // Added in every case, so there is at least one row and the table's upper index below cannot
    // be negative.
    addLabelValue(rows, QString(), QStringLiteral(" "));
    for (const RunCharacteristic& row : RunCharacteristics()) {
        if (row.Kind == RunCharacteristic::Blank)
            addLabelValue(rows, QString(), QStringLiteral(" "));
        else
            addLabelValue(rows, StrNumber(row.Value), RemoveAllNoTrim(row.Label, QStringLiteral("&")));
    }
    Table2D<QString> table(int(rows.size()) - 1, 1);
    for (int r = 0; r < rows.size(); ++r) {
        table(r, 0) = rows.at(r).at(0);
        table(r, 1) = rows.at(r).at(1);
    }
    return table;
}

Table2D<QString> ResultsToExcel2()
{
    return CollectResultTables({});
}

// Overwrites gResultSheet and reuses it for each kind. The sink gets a reference to that shared
// sheet, so it must copy what it wants to keep after its call returns.
Table2D<QString> CollectResultTables(const ResultTableSink& sink)
{
    gResultSheet = ResultSheet {};
    QList<QStringList> all;
    QStringList titles;
    for (int text : kTitles)
        titles.append(GetText(text));
    all.append(titles);
    const bool components = gSolver.ComponentBalance != 0;
    // These numbers are one higher than the history's kind index, so 1 asks the history for kind
    // 0. The exception is 12, the general data, which skips the history lookup.
    static const int kOrder[] = {12, 11, 14, 2, 9, 10, 8, 7, 6, 5, 4, 3, 13, 1};
    for (const int k : kOrder) {
        ResultSheet& sheet = gResultSheet;
        // Without this, a kind with no items would append the previous kind's rows again under its
        // own code.
        sheet.ValueTable = Table2D<QString>();
        QString code;
        if (k != 12) {
            const ItemList list = ListHistItems(k - 1);
            sheet.ItemMap = list.Map;
            sheet.ItemNames = list.Names;
            HistKindCode(k - 1, sheet.Title, sheet.Unit);
            code = HistKindShortCode(k - 1);
        }
        // The history's kind code, parsed once for the sheet's rows.
        const Kind kind = ParseKind(code);
        switch (k) {
        case 12:
            code = QStringLiteral("GD");
            sheet.ValueTable = generalDataValues();
            break;
        case 2: {
            // continue ends the whole pass of the loop, not just the switch, so a skipped kind
            // adds no rows and never reaches the sink.
            if (!components || gTask.Components.Count < 2)
                continue;
            Table2D<QString> joined;
            for (int j = 1; j <= gTask.Components.Count; ++j) {
                sheet.SubItem = ValueAt(gTask.Components.Name, j);
                BuildResultTable(kind, j, sheet);
                appendTable(joined, sheet.ValueTable);
            }
            sheet.ValueTable = joined;
            break;
        }
        case 14: {
            if (!components || gTask.Reactions.Count == 0)
                continue;
            Table2D<QString> joined;
            for (int j = 1; j <= listedCount(sheet); ++j) {
                sheet.ValueTable = Table2D<QString>();
                BuildResultTable(kind, j, sheet);
                appendTable(joined, sheet.ValueTable);
            }
            sheet.ValueTable = joined;
            break;
        }
        case 11: {
            QList<int> numbers;
            QStringList codes;
            ListQminStatNames(numbers, codes);
            // The statistics replace the item list taken from the history, because
            // BuildResultTable sizes and names the rows from ItemNames.
            sheet.ItemMap = numbers;
            sheet.ItemNames = codes;
            BuildResultTable(kind, 0, sheet);
            for (int j = 1; j <= listedCount(sheet) && j <= sheet.ValueTable.Upper1(); ++j) {
                // The codes have served to build the rows; the result texts now replace them in
                // the item list and go into column 1, with one common name in column 0.
                sheet.ItemNames[j] = GetResultCodeText(j);
                sheet.ValueTable(j - 1, 0) = GetText(1585);
                sheet.ValueTable(j - 1, 1) = sheet.ItemNames.at(j);
            }
            break;
        }
        default:
            BuildResultTable(kind, 0, sheet);
            break;
        }
        appendRows(code, sheet.ValueTable, all);
        // Comes after the joining and renaming, so the sink sees the finished table; a kind whose
        // table was never created is not offered.
        if (sink && sheet.ValueTable.IsCreated())
            sink(code, sheet);
    }
    Table2D<QString> table(int(all.size()) - 1, kColumns);
    for (int r = 0; r < all.size(); ++r)
        for (int c = 0; c <= kColumns; ++c)
            table(r, c) = all.at(r).value(c);
    return table;
}

}  // namespace voran
