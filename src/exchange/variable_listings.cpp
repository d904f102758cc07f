#include "exchange/variable_listings.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "exchange/definition_tabs.h"
#include "exchange/export_tags.h"
#include "exchange/export_variable_lists.h"
#include "solver/solver.h"

#include <QList>

#include <cmath>

namespace voran {

namespace {

int columnsOf(bool import)
{
    return import ? kImportGridColumns : kExportGridColumns;
}

// A value as the grids show it: single precision, no leading blank.
QString singleText(double value)
{
    return StrSingle(static_cast<float>(value)).trimmed();
}

// Cells 4 to 9 of an import row from a definition text. Only a text with a
// ":" is a definition; the source "?" (a value computed from the
// expression alone) shows its expression only.
void putDefinition(QStringList& cells, const QString& definition, const QString& defaultUnit)
{
    if (!definition.contains(QLatin1Char(':')))
        return;
    const MeasurementSpec spec = ParseMeasurementSpec(definition, defaultUnit, UnitBracket::Required);
    if (spec.Source != QLatin1String("?")) {
        cells[4] = spec.Source;
        cells[5] = spec.Tag;
        cells[6] = spec.Unit;
        cells[7] = spec.Threshold;
        cells[8] = spec.Flag;
    }
    cells[9] = spec.Reference;
}

// Cells 4 to 6 of an export row from an export tag "tag[unit]"; a text that
// does not split leaves them empty.
void putExportTag(QStringList& cells, const QString& exportTag, const QString& defaultUnit, bool wattUnit = false)
{
    if (!exportTag.contains(QLatin1Char('[')))
        return;
    QString tag, unit;
    SplitTagAndUnit(exportTag, defaultUnit, tag, unit, false);
    if (tag.isEmpty())
        return;
    cells[4] = gTask.Target;
    cells[5] = tag;
    cells[6] = wattUnit ? ToWattUnit(unit) : unit;
}

// Marks variable numbers in a list as long as the kind's and packs them in
// variable order, so that each appears once.
class VariableMarks {
public:
    explicit VariableMarks(int count) : marked_(count + 1, false) {}
    void mark(int variable)
    {
        if (variable >= 1 && variable < marked_.size())
            marked_[variable] = true;
    }
    // Names from index 1, index 0 empty.
    QStringList names(const VariableList& list) const
    {
        QStringList out{QString()};
        for (int v = 1; v < marked_.size(); ++v)
            if (marked_[v])
                out.append(ValueAt(list.Name, v));
        return out;
    }

private:
    QList<bool> marked_;
};

// The variable list of T, P or X, and the column of its end entries.
const VariableList* stateList(Kind kind, int& column)
{
    const TaskModel& t = gTask;
    if (kind == Kind::T) {
        column = kEndTemperature;
        return &t.Temperatures;
    }
    if (kind == Kind::P) {
        column = kEndPressure;
        return &t.Pressures;
    }
    if (kind == Kind::X) {
        column = kEndWetness;
        return &t.Wetnesses;
    }
    return nullptr;
}

// Unsorted lists keep index 0 empty; sorted ones start at 0.
QStringList finish(QStringList names, bool sorted)
{
    if (sorted && names.size() > 1)
        SortStrings(1, names);
    return names;
}

// Names of a task list, element 0 unused.
QStringList taskNames(const QList<QString>& names, int count)
{
    QStringList out{QString()};
    for (int i = 1; i <= count; ++i)
        out.append(ValueAt(names, i));
    return out;
}

void cutColumns(StringTable& table, int columns)
{
    if (table.Upper2() + 1 != columns)
        table.Resize(std::max(table.Upper1(), 0), columns - 1);
}

void putRow(StringTable& table, int row, const QStringList& cells)
{
    for (int c = 0; c <= table.Upper2() && c < cells.size(); ++c)
        table(row, c) = cells.at(c);
}

}  // namespace

QStringList BuildVariableGridRow(bool import, Kind kind, const QString& name)
{
    QStringList cells(kImportGridColumns);
    if (name.isEmpty())
        return cells;
    cells[0] = name;
    const int index = FindVariableIndex(kind, name);
    if (index < 1)
        return cells;
    QString definition, exportTag;
    if (IsVariableListKind(kind)) {
        const VariableList* list = GetUserVariableList(kind);
        const QString type = GetMeasurementText(kind, index).toUpper();
        cells[1] = type;
        cells[2] = singleText(GetMeasuredValue(kind, index));
        cells[3] = FormatTolerance(type, GetMeasurementError(kind, index));
        definition = list ? ValueAt(list->Source, index) : QString();
        exportTag = list ? ValueAt(list->ExportTag, index) : QString();
    } else if (kind == Kind::Q || kind == Kind::HTC) {
        const ExchangerList& e = gTask.Exchangers;
        const bool duty = kind == Kind::Q;
        cells[1] = QStringLiteral("N");
        cells[2] = singleText(ValueAt(duty ? e.HeatDuty : e.Htc, index));
        exportTag = ValueAt(duty ? e.HeatDutyTag : e.HtcTag, index);
    } else {
        return cells;
    }
    const QString unit = GetVariableUnit(kind, index);
    if (import)
        putDefinition(cells, definition, unit);
    else
        putExportTag(cells, exportTag, unit, kind == Kind::HTC);
    return cells;
}

QStringList ListStreamVariables(int stream, Kind kind, bool sorted)
{
    const TaskModel& t = gTask;
    QStringList names{QString()};
    if (kind == Kind::S) {
        names.append(ValueAt(t.Streams.Name, stream));
    } else if (kind == Kind::EPS) {
        const int v = ValueAt(t.PipeRoughness, stream);
        if (v >= 1 && v <= t.Roughnesses.Count)
            names.append(ValueAt(t.Roughnesses.Name, v));
    } else if (kind == Kind::T) {
        VariableMarks marks(t.Temperatures.Count);
        marks.mark(ValueAt(t.PipeTemperature1, stream));
        marks.mark(ValueAt(t.PipeTemperature2, stream));
        names = marks.names(t.Temperatures);
    }
    return finish(names, sorted);
}

bool HasListedReactions(int reactor)
{
    return reactor >= 1 && reactor <= gTask.Reactors.Count && ValueAt(gTask.Reactors.InvariantBalance, reactor) != 1;
}

QStringList ListNodeVariables(int node, Kind kind, bool sorted)
{
    const TaskModel& t = gTask;
    const NodeList& n = t.Nodes;
    QStringList names{QString()};
    if (node < 1 || node > n.Count)
        return finish(names, sorted);
    const int streams = ValueAt(n.StreamCount, node);
    int column = 0;
    if (kind == Kind::S) {
        for (int k = 1; k <= streams; ++k)
            names.append(ValueAt(t.Streams.Name, std::abs(n.Streams.At(node, k))));
    } else if (const VariableList* list = stateList(kind, column)) {
        VariableMarks marks(list->Count);
        if (const int hn = FindHeatNodeOfNode(node))
            for (int k = 1; k <= streams; ++k)
                marks.mark(t.HeatNodes.StreamVars.At(hn, k, column));
        if (kind == Kind::P)
            marks.mark(ValueAt(n.PressureVar, node));
        names = marks.names(*list);
    } else if (kind == Kind::RE) {
        if (HasListedReactions(FindReactorOfNode(node)))
            names.append(ValueAt(n.Id, node));
    } else if (kind == Kind::IMB) {
        int stream = 0;
        FirstNonHeatStreamOfNode(node, stream);
        if (stream > 0)
            names.append(ValueAt(n.Id, node));
    }
    return finish(names, sorted);
}

QStringList ListExchangerVariables(int exchanger, Kind kind, bool sorted)
{
    const TaskModel& t = gTask;
    const ExchangerList& e = t.Exchangers;
    QStringList names{QString()};
    if (exchanger < 1 || exchanger > e.Count)
        return finish(names, sorted);
    int column = 0;
    if (kind == Kind::S) {
        names.append(ValueAt(t.Streams.Name, ValueAt(e.HotStream, exchanger)));
        names.append(ValueAt(t.Streams.Name, ValueAt(e.ColdStream, exchanger)));
    } else if (kind == Kind::Q || kind == Kind::HTC) {
        names.append(ValueAt(e.Id, exchanger));
    } else if (const VariableList* list = stateList(kind, column)) {
        VariableMarks marks(list->Count);
        for (const Table2D<int>* end : {&e.HotIn, &e.HotOut, &e.ColdIn, &e.ColdOut})
            marks.mark(end->At(exchanger, column));
        names = marks.names(*list);
    }
    return finish(names, sorted);
}

void BuildVariableGridRows(bool import, Kind kind, int object, const QStringList& names, StringTable& table)
{
    table = EmptyStringTable(kImportGridColumns);
    const auto finishTable = [&] {
        if (!import)
            cutColumns(table, kExportGridColumns);
    };
    if (names.size() < 2) {
        finishTable();
        return;
    }
    QStringList rows;  // the names of the rows, in order
    switch (gEdit.Mode) {
    case kScopeTask: {
        const QList<int> order = SortIndex(1, names);
        const bool reactions = kind == Kind::RE;
        for (int i = 1; i < order.size(); ++i) {
            const QString& name = names.at(order.at(i));
            if (reactions && !HasListedReactions(FindReactorByNode(name)))
                continue;
            rows.append(name);
        }
        break;
    }
    case kScopeStream:
        if (kind == Kind::P || kind == Kind::X) {
            Beep();
            finishTable();
            return;
        }
        if (kind == Kind::S || kind == Kind::T || kind == Kind::EPS)
            rows = ListStreamVariables(object, kind, true);
        break;
    case kScopeNode:
        if (kind == Kind::EPS) {
            Beep();
            finishTable();
            return;
        }
        if (kind == Kind::S || kind == Kind::T || kind == Kind::P || kind == Kind::X || kind == Kind::RE)
            rows = ListNodeVariables(object, kind, true);
        break;
    case kScopeExchanger:
        if (kind == Kind::EPS) {
            Beep();
            finishTable();
            return;
        }
        if (kind == Kind::S || kind == Kind::T || kind == Kind::P || kind == Kind::X || kind == Kind::Q ||
            kind == Kind::HTC)
            rows = ListExchangerVariables(object, kind, true);
        break;
    default:
        Beep();
        finishTable();
        return;
    }
    if (gEdit.Mode != kScopeTask && (rows.isEmpty() || rows.first().isEmpty()))
        rows.clear();
    if (!rows.isEmpty()) {
        table.Resize(int(rows.size()) - 1, kImportGridColumns - 1);
        for (int r = 0; r < rows.size(); ++r)
            putRow(table, r, BuildVariableGridRow(import, kind, rows.at(r)));
    }
    finishTable();
}

void ListComponentMeasurements(bool import, int stream, StringTable& table)
{
    const TaskModel& t = gTask;
    table = EmptyStringTable(columnsOf(import));
    if (t.Streams.Count < 1 || stream < 1 || stream > t.Streams.Count || ValueAt(t.Energy, stream) == 1)
        return;
    const ComponentList& c = t.Components;
    if (c.Count < 1)
        return;
    const int master = ValueAt(t.Master, stream);
    const QString unit = t.Units.Concentration;
    table.Resize(c.Count - 1, columnsOf(import) - 1);
    for (int i = 1; i <= c.Count; ++i) {
        QStringList cells(kImportGridColumns);
        const QString type = c.ConcType.At(master, i).toUpper();
        cells[0] = ValueAt(c.Name, i);
        cells[1] = type;
        cells[2] = StrNumber(c.ConcMeasured.At(master, i)).trimmed();
        cells[3] = FormatTolerance(type, c.ConcMaxError.At(master, i));
        if (import)
            putDefinition(cells, c.ConcSource.At(master, i), unit);
        else
            putExportTag(cells, c.ConcExportTag.At(stream, i), unit);
        putRow(table, i - 1, cells);
    }
}

void ListReactionGridRows(bool import, int node, StringTable& table)
{
    const TaskModel& t = gTask;
    if (!import || !table.IsCreated())
        table = EmptyStringTable(columnsOf(import));
    const int reactor = node >= 1 ? FindReactorOfNode(node) : 0;
    const int count = ValueAt(t.Reactors.ReactionCount, reactor);
    if (t.Reactors.Count < 1 || reactor < 1 || count < 1)
        return;
    const int columns = table.Upper2() + 1;
    table = EmptyStringTable(columns);
    table.Resize(count - 1, columns - 1);
    for (int k = 1; k <= count; ++k) {
        QStringList cells(kImportGridColumns);
        cells[0] = ValueAt(t.Reactions.Name, t.Reactors.Reactions.At(reactor, k));
        cells[1] = QStringLiteral("N");
        cells[2] = StrNumber(RoundHalfEven(t.Reactors.Extent.At(reactor, k) * 1e6) / 1e6).trimmed();
        if (!import)
            putExportTag(cells, t.Reactors.ExtentTag.At(reactor, k), GetKindUnit(QuantityCode::RE));
        putRow(table, k - 1, cells);
    }
}

void ListNodeGridRows(bool import, int node, StringTable& table)
{
    if (!import || !table.IsCreated())
        table = EmptyStringTable(columnsOf(import));
    if (gTask.Nodes.Count > 0 && node > 0)
        Beep();
}

void ListQminGridRow(bool import, StringTable& table)
{
    table = EmptyStringTable(kExportGridColumns);
    QStringList cells(kImportGridColumns);
    cells[0] = KindCode(Kind::QMIN);
    cells[1] = QStringLiteral("N");
    cells[2] = QStringLiteral("1");
    if (!import)
        putExportTag(cells, gTask.QminTag, GetKindUnit(QuantityCode::QMIN));
    putRow(table, 0, cells);
}

bool ListVariableDefinitionsOfKind(bool import, Kind kind, StringTable& table, StringTable& other)
{
    const TaskModel& t = gTask;
    QStringList names;
    bool more = false;
    Kind listed = kind;
    if (kind == Kind::QMIN) {
        ListQminGridRow(import, table);
        ListQminGridRow(!import, other);
        return false;
    }
    if (IsVariableListKind(kind)) {
        const VariableList* list = GetUserVariableList(kind);
        names = taskNames(list->Name, list->Count);
        more = kind == Kind::S && t.Components.Count > 1;
    } else if (kind == Kind::RE) {
        names = taskNames(t.Nodes.Id, t.Nodes.Count);
        more = t.Reactions.Count > 0;
    } else if (kind == Kind::Q || kind == Kind::HTC) {
        names = taskNames(t.Exchangers.Id, t.Exchangers.Count);
    } else if (kind == Kind::IMB) {
        names = taskNames(t.Nodes.Id, t.Nodes.Count);
        more = t.Nodes.Count > 0;
        listed = ParseKind(gEdit.GridKind);
    } else {
        table = EmptyStringTable(columnsOf(import));
        other = EmptyStringTable(columnsOf(!import));
        return false;
    }
    BuildVariableGridRows(import, listed, gEdit.Index, names, table);
    BuildVariableGridRows(!import, listed, gEdit.Index, names, other);
    return more;
}

bool IsVariableRowComplete(Kind kind, int index, int& column)
{
    column = -1;
    if (kind == Kind::RE || kind == Kind::Q || kind == Kind::HTC)
        return true;
    const QString type = GetMeasurementText(kind, index).toUpper();
    if (type == QLatin1String("N") && IsNearZero(GetMeasuredValue(kind, index)) && !IsStreamKind(kind))
        column = 2;
    else if (type == QLatin1String("M") && IsNearZero(GetMeasurementError(kind, index)))
        column = 3;
    return column < 0;
}

bool IsComponentRowComplete(Kind kind, int stream, int component, int& column)
{
    column = -1;
    if (kind == Kind::RE)
        return true;
    if (kind == Kind::S && ValueAt(gTask.Master, stream) != stream)
        return true;
    const QString type = GetMeasurementText(Kind::C, stream, component).toUpper();
    if (type == QLatin1String("N") && IsNearZero(GetMeasuredValue(Kind::C, stream, component)))
        column = 2;
    else if (type == QLatin1String("M") && IsNearZero(GetMeasurementError(Kind::C, stream, component)))
        column = 3;
    return column < 0;
}

void ListDefinitionTags(QStringList& tags, QStringList& thresholds, QStringList& expressions)
{
    tags.clear();
    thresholds.clear();
    expressions.clear();
    QList<MeasuredVariable> list;
    GetTaskVariableArrays(list, ListedError::Maximum);
    for (const MeasuredVariable& v : list) {
        tags.append(v.Tag);
        thresholds.append(v.Threshold);
        expressions.append(v.Reference);
    }
}

}  // namespace voran
