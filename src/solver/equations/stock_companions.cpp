#include "solver/equations/stock_companions.h"

#include "solver/run_services.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "solver/equation_system.h"
#include "solver/results/user_functions.h"
#include "solver/variable_rows.h"

#include <functional>

namespace voran {

namespace {

const QLatin1String kMarker(kStockCompanionMarker);

template <typename T>
void CopyAt(QList<T>& list, int from, int to)
{
    if (from >= 0 && to >= 0 && from < list.size() && to < list.size())
        list[to] = list[from];
}

template <typename T>
void CopyRow(Table2D<T>& table, int from, int to)
{
    for (int j = 0; j <= table.Upper2(); ++j)
        if (table.Contains(from, j) && table.Contains(to, j))
            table(to, j) = table(from, j);
}

void CopyListSlot(VariableList& l, int from, int to)
{
    for (QList<QString>* texts : {&l.Name, &l.Description, &l.Type, &l.Source, &l.ExportTag, &l.ValueText, &l.Comment})
        CopyAt(*texts, from, to);
    for (QList<double>* numbers : {&l.MeasuredValue, &l.CalculatedValue, &l.MaxError, &l.CalculatedError})
        CopyAt(*numbers, from, to);
}

// Every per-stream array of the task. The drawing keeps no entry: a
// companion lives for one run and is never drawn, and a copied entry would
// stay behind in the drawing's tables for the next stream added.
void CopyStreamSlot(TaskModel& t, int from, int to)
{
    CopyListSlot(t.Streams, from, to);
    for (QList<int>* a : {&t.FromNode, &t.ToNode, &t.Master, &t.DependantCount, &t.LiquidWater, &t.Hydraulic,
                          &t.PumpCount, &t.PipeRoughness, &t.Reduction, &t.PipeTemperature1, &t.PipeTemperature2,
                          &t.Energy, &t.Stock, &t.FlowBasis, &t.ConcBasis, &t.StreamColor})
        CopyAt(*a, from, to);
    for (QList<StreamProperty>* p : {&t.Diameter, &t.Density, &t.Viscosity, &t.LegacyProperty, &t.PropertyModel,
                                     &t.ModelTemperature, &t.ModelPressure, &t.ModelWetness, &t.FlowPreproc})
        CopyAt(*p, from, to);
    for (QList<double>* a : {&t.PipeLength, &t.PipeDiameter})
        CopyAt(*a, from, to);
    CopyAt(t.SaturatedSteam, from, to);
    CopyRow(t.PumpCoef, from, to);
}

// One item of a companion: the stream, one of its concentrations or a
// companion variable.
struct CompanionItem {
    Kind kind = Kind::None;  // M, C, T, P, X, V
    QString label;
    int companion = 0;   // the companion stream or variable
    int underlying = 0;  // the stock stream (for C its master) or variable
    int component = 0;
    QString unit;
    QString note{};      // where the value came from
    bool missing = false;
};

// The kind the item's values are read and written by: the stream's for an
// amount.
Kind ValueKind(const CompanionItem& item)
{
    return item.kind == Kind::M ? Kind::S : item.kind;
}

class CompanionBuilder {
public:
    CompanionBuilder(int mode, const StockStartValues& given) : mode_(mode), given_(given) {}

    QList<CompanionItem> items;

    void addStream(int s, int c)
    {
        TaskModel& t = gTask;
        CopyStreamSlot(t, s, c);
        VariableList& streams = t.Streams;
        streams.ExportTag[c].clear();
        streams.ValueText[c].clear();
        streams.Comment[c].clear();
        t.FromNode[c] = ValueAt(t.ToNode, s);
        t.ToNode[c] = ValueAt(t.FromNode, s);
        streams.Type[c] = QStringLiteral("F");
        streams.MaxError[c] = streams.CalculatedError[c] = 0;
        streams.CalculatedValue[c] = 0;
        streams.Name[c] = streams.Name[s] + kMarker;
        const bool read = isBalanced(s);
        CompanionItem item{Kind::M, streams.Name[c], c, s, 0,
                           GetVariableUnitText(t.Units, Kind::M, ValueAt(t.FlowBasis, s))};
        streams.MeasuredValue[c] = startValue(item, read);
        items.append(item);

        const int master = ValueAt(t.Master, s);
        ComponentList& k = t.Components;
        if (k.Count <= 1)
            return;
        for (int j = 1; j <= k.Count; ++j) {
            for (Table2D<QString>* texts : {&k.ConcType, &k.ConcValueText, &k.ConcComment, &k.ConcSource, &k.ConcExportTag})
                copyCell(*texts, master, c, j);
            for (Table2D<double>* numbers : {&k.ConcMeasured, &k.ConcCalculated, &k.ConcMaxError, &k.ConcCalculatedError})
                copyCell(*numbers, master, c, j);
            copyCell(t.ConcPreproc, master, c, j);
            if (!k.ConcType.Contains(c, j))
                continue;
            k.ConcExportTag(c, j).clear();
            k.ConcValueText(c, j).clear();
            k.ConcComment(c, j).clear();
            k.ConcType(c, j) = QStringLiteral("F");
            k.ConcMaxError(c, j) = k.ConcCalculatedError(c, j) = 0;
            CompanionItem conc{Kind::C,
                               ValueAt(k.Name, j) + QLatin1Char('<') + streams.Name[c] + QLatin1Char('>'), c, master, j,
                               t.Units.Concentration};
            double value = startValue(conc, read && gSolver.ComponentBalance == 1);
            // The companion carries its master's composition in the run, so
            // that a concentration the history lacks is the master's.
            if (conc.missing) {
                value = k.ConcMeasured.At(master, j);
                conc.missing = false;
            }
            k.ConcMeasured(c, j) = k.ConcCalculated(c, j) = value;
            items.append(conc);
        }
    }

    void addModelVariables(int s, int c)
    {
        TaskModel& t = gTask;
        const bool read = isBalanced(s);
        t.ModelTemperature[c].Variable = companionVariable(Kind::T, t.ModelTemperature[c].Variable, read);
        t.ModelPressure[c].Variable = companionVariable(Kind::P, t.ModelPressure[c].Variable, read);
        t.ModelWetness[c].Variable = companionVariable(Kind::X, t.ModelWetness[c].Variable, read);
        t.LiquidWater[c] = companionVariable(Kind::X, t.LiquidWater[c], read);
        t.Density[c].Variable = companionVariable(Kind::V, t.Density[c].Variable, read);
    }

    // The companion's entry at the heat node of the stock stream's start node
    // (where the companion ends).
    void addHeatNodeVariables(int s, int c)
    {
        TaskModel& t = gTask;
        const int node = ValueAt(t.FromNode, s);
        int heatNode = 0;
        if (!FindHeatNodeOfNode(node, heatNode))
            return;
        const int from = PositionAt(node, s);
        const int to = PositionAt(node, c);
        Table3D<int>& vars = t.HeatNodes.StreamVars;
        if (from == 0 || to == 0 || !vars.Contains(heatNode, from, kEndWetness) ||
            !vars.Contains(heatNode, to, kEndWetness))
            return;
        const bool read = isBalanced(s) && gSolver.HeatBalance == 1;
        vars(heatNode, to, kEndFunction) = vars(heatNode, from, kEndFunction);
        const std::pair<EndColumn, Kind> columns[] = {
            {kEndTemperature, Kind::T}, {kEndPressure, Kind::P}, {kEndWetness, Kind::X}};
        for (const auto& [column, kind] : columns)
            vars(heatNode, to, column) = companionVariable(kind, vars(heatNode, from, column), read);
    }

private:
    static int PositionAt(int node, int stream)
    {
        const NodeList& n = gTask.Nodes;
        for (int k = 1; k <= n.StreamCount.value(node); ++k)
            if (std::abs(n.Streams.At(node, k)) == stream)
                return k;
        return 0;
    }

    template <typename T>
    static void copyCell(Table2D<T>& table, int from, int to, int j)
    {
        if (table.Contains(from, j) && table.Contains(to, j))
            table(to, j) = table(from, j);
    }

    static bool isBalanced(int s)
    {
        return ValueAt(gTask.Nodes.Balancing, ValueAt(gTask.FromNode, s)) == 1 && ValueAt(gTask.FromNode, s) > 0;
    }

    static QString unitOf(Kind kind)
    {
        const TaskUnits& u = gTask.Units;
        if (kind == Kind::T)
            return u.Temperature;
        if (kind == Kind::P)
            return u.Pressure;
        // An auxiliary variable has no unit of its own in the task's units.
        return u.Wetness;
    }

    // The companion of variable `v` of a list (0 for none): reused when one
    // of its name exists, else appended with its own list entry.
    int companionVariable(Kind kind, int v, bool read)
    {
        VariableList& list = *GetUserVariableList(kind);
        if (v <= 0 || v > list.Count)
            return v;
        const QString name = list.Name[v] + kMarker;
        for (int i = 1; i <= list.Count; ++i)
            if (list.Name[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        const int i = list.Count + 1;
        list.Count = i;
        ResizeModelArrays();
        CopyListSlot(list, v, i);
        CopyAt(*GetFunctionIndexes(gTask, kind), v, i);
        list.Name[i] = name;
        list.ExportTag[i].clear();
        list.ValueText[i].clear();
        list.Comment[i].clear();
        list.Type[i] = QStringLiteral("F");
        list.MaxError[i] = list.CalculatedError[i] = 0;
        list.CalculatedValue[i] = 0;
        CompanionItem item{kind, name, i, v, 0, unitOf(kind)};
        list.MeasuredValue[i] = startValue(item, read);
        items.append(item);
        return i;
    }

    // The start value of the next item; `read` asks the history (mode 0).
    double startValue(CompanionItem& item, bool read)
    {
        const int position = int(items.size());
        double value = kMissingValue;
        if (mode_ == kStockGivenValues) {
            const QString text = given_.Values.value(position).trimmed();
            if (text.isEmpty() || !TryParseNumber(text, value))
                value = kMissingValue;
        } else if (mode_ == kStockFromHistory && read) {
            HistoryReadInfo info;
            if (const auto& read = runServices().ReadHistoryValue)
                value = read(ValueKind(item), item.underlying, item.component, gTask.BalanceStart, info);
            item.note = info.Label;
            if (info.NotFromHistory)
                value = kMissingValue;
        } else {
            value = GetMeasuredValue(ValueKind(item), item.underlying, item.component);
        }
        item.missing = IsMissingValue(value);
        return value;
    }

    int mode_;
    const StockStartValues& given_;
};

QString ListName(const CompanionItem& item)
{
    return KindCode(item.kind) + QLatin1Char('&') + item.label;
}

// The companion item's value in the task.
double CompanionValue(const CompanionItem& item)
{
    if (item.kind == Kind::C)
        return gTask.Components.ConcMeasured.At(item.companion, item.component);
    return GetMeasuredValue(ValueKind(item), item.companion, 0);
}

void SetCompanionValue(const CompanionItem& item, double value)
{
    if (item.kind == Kind::C) {
        ComponentList& k = gTask.Components;
        if (k.ConcMeasured.Contains(item.companion, item.component))
            k.ConcMeasured(item.companion, item.component) = k.ConcCalculated(item.companion, item.component) = value;
        return;
    }
    SetMeasuredValue(ValueKind(item), item.companion, 0, value);
}

// A missing start value: the amount or a variable of the companion's state
// (its concentrations are its master's, see addStream).
bool Needed(const CompanionItem& item)
{
    return item.missing && item.kind != Kind::C;
}

bool HasDefinition(const CompanionItem& item)
{
    const VariableList* list = GetUserVariableList(item.kind);
    return list && !ValueAt(list->Source, item.underlying).trimmed().isEmpty();
}

// The missing values from the data sources at the start of the period: the
// import and the pre-processing run on the task, which then gets back only
// the companions' values.
void ImportMissingValues(QList<CompanionItem>& items, QList<int>& rows, Table2D<QString>& table)
{
    bool any = false;
    for (const CompanionItem& item : items)
        any = any || (Needed(item) && HasDefinition(item));
    if (!any)
        return;
    const TaskModel withCompanions = gTask;
    // The import lists what it read in the program's grid, the same table
    // the opening-stocks editor shows: the stock rows are put back after it.
    const Table2D<QString> stockRows = table;
    const bool automatic = gAppState.AutomaticMode;
    const QString dataTime = gAppState.DataTime;
    gAppState.AutomaticMode = true;
    gAppState.DataTime = gTask.BalanceStart;
    bool stop = false;
    QString message;
    const RunServices& services = runServices();
    const bool imported = services.ImportMeasuredValues && services.ImportMeasuredValues(nullptr, 0, 0, stop, message) == -1
        && EvaluateUdfValues();
    const TaskModel afterImport = gTask;
    gTask = withCompanions;
    table = stockRows;
    gAppState.AutomaticMode = automatic;
    gAppState.DataTime = dataTime;
    if (!imported)
        return;
    for (int r = 0; r < rows.size(); ++r) {
        CompanionItem& item = items[rows[r]];
        const TaskModel kept = gTask;
        gTask = afterImport;
        const double value = GetMeasuredValue(ValueKind(item), item.underlying, item.component);
        gTask = kept;
        if (IsMissingValue(value))
            continue;
        SetCompanionValue(item, value);
        item.missing = false;
        table(r, 4) = CStrNumber(value);
        table(r, 2) = item.unit + QStringLiteral("  [") + GetText(1801) + QLatin1Char(']');
    }
}

// The opening-stocks table: one row per missing start value the run needs.
QList<int> BuildStockTable(const QList<CompanionItem>& items, Table2D<QString>& table)
{
    table.Recreate(0, 8);
    QList<int> rows;
    for (int i = 0; i < items.size(); ++i) {
        const CompanionItem& item = items[i];
        if (!Needed(item))
            continue;
        const QStringList texts = GetVariableDescriptionRow(item.kind, item.companion, 0);
        const int row = int(rows.size());
        if (row > 0)
            table.Resize(row, 8);
        for (int column = 0; column <= 8; ++column)
            table(row, column) = texts.value(column);
        table(row, 2) = item.note;
        rows.append(i);
    }
    return rows;
}

QStringList MissingNames(const QList<CompanionItem>& items)
{
    QStringList names;
    for (const CompanionItem& item : items)
        if (Needed(item) && IsMissingValue(CompanionValue(item)))
            names.append(item.label);
    return names;
}

}  // namespace

int AddStockCompanions(int mode, StockStartValues& values, Table2D<QString>* callersTable, bool mayAsk)
{
    static Table2D<QString> own;
    Table2D<QString>& table = callersTable ? *callersTable : own;
    if (mode != kStockGivenValues)
        values = StockStartValues{{QString()}, {QString()}, {QString()}};
    table.Recreate(0, 8);
    TaskModel& t = gTask;
    QList<int> stocks;
    for (int s = 1; s <= t.Streams.Count; ++s)
        if (ValueAt(t.Stock, s) == 1 && !IsStockCompanionName(ValueAt(t.Streams.Name, s)))
            stocks.append(s);
    if (stocks.isEmpty())
        return -1;

    const TaskModel before = gTask;
    const int first = t.Streams.Count + 1;
    t.Streams.Count += int(stocks.size());
    ResizeModelArrays();
    // The companions' places at their nodes first: a heat-node entry is
    // kept by the companion's position in its node's stream list.
    for (int k = 0; k < stocks.size(); ++k) {
        t.FromNode[first + k] = ValueAt(t.ToNode, stocks[k]);
        t.ToNode[first + k] = ValueAt(t.FromNode, stocks[k]);
    }
    BuildNodeIncidence();
    ResizeModelArrays();

    CompanionBuilder builder(mode, values);
    for (int k = 0; k < stocks.size(); ++k) {
        builder.addStream(stocks[k], first + k);
        builder.addModelVariables(stocks[k], first + k);
        builder.addHeatNodeVariables(stocks[k], first + k);
    }

    QList<CompanionItem>& items = builder.items;
    QList<int> rows = BuildStockTable(items, table);
    if (mode != kStockGivenValues) {
        if (!rows.isEmpty())
            ImportMissingValues(items, rows, table);
        values = StockStartValues{};
        for (const CompanionItem& item : items) {
            values.Names.append(ListName(item));
            values.Units.append(item.unit);
            values.Values.append(item.missing ? QString() : CStrNumber(CompanionValue(item)));
        }
    }
    t.StockCount = CountStockStreams(false);
    BuildNodeIncidence();

    QStringList missing = MissingNames(items);
    if (missing.isEmpty())
        return -1;
    auto refuse = [&] {
        gTask = before;
        return 0;
    };
    if (!mayAsk)
        return refuse();
    // A missing opening stock never enters a balance: run unattended, the
    // period stays unsolved and the run log says which values are missing.
    if (gAppState.unattended() || mode == kStockGivenValues) {
        for (const QString& name : missing)
            AppendToLog(QString(), GetText(9613) + QStringLiteral(" ") + name + QStringLiteral(" (") + t.BalanceStart +
                                       QLatin1Char(')'));
        return refuse();
    }
    bool confirmed = false;
    AskEditStocks(confirmed);
    if (!confirmed)
        return refuse();
    missing = MissingNames(items);
    if (!missing.isEmpty()) {
        MsgBox(GetText(9614) + QStringLiteral("\n") + missing.join(QStringLiteral(", ")), MsgButtons::Ok,
               MsgIcon::Exclamation);
        return refuse();
    }
    for (int i = 0; i < items.size(); ++i)
        if (i < values.Values.size())
            values.Values[i] = CStrNumber(CompanionValue(items[i]));
    AppendToLog(QString(), QStringList{QString(), GetText(402) + QStringLiteral(" ") + gUser.Id, QStringLiteral(" ")});
    return -1;
}

}  // namespace voran
