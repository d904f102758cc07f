#include "analysis/review/review_sheets.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "properties/properties.h"
#include "solver/solver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace voran {

namespace {

// The ten headers of one variable's columns for kind code K.
QStringList VariableHeaders(int heading, const QString& k)
{
    QStringList h {GetText(heading) + QLatin1Char('(') + k + QLatin1Char(')')};
    for (int n : {124, 121, 1626, 1663, 1303, 1665, 721, 1666, 1667})
        h.append(k + QLatin1Char('-') + GetText(n));
    return h;
}

// A tolerance as shown: a number as a number, a percentage as text.
QVariant ToleranceCell(const QString& type, double maxError)
{
    const QString text = FormatTolerance(type, maxError).trimmed();
    if (text.endsWith(QLatin1Char('%')))
        return QStringLiteral("'") + text;
    double v = 0;
    if (!text.isEmpty() && TryParseNumber(text, v))
        return v;
    return text;
}

// The ten cells of variable i of a list (none for i below 1).
QVariantList VariableCells(const VariableList& l, int i, const QString& unit, bool solved)
{
    if (i < 1 || i > l.Count)
        return QVariantList(10);
    const QString type = l.Type.value(i);
    return {ReviewName(l.Name.value(i)), l.Description.value(i), type, l.MeasuredValue.value(i),
            solved ? QVariant(l.CalculatedValue.value(i)) : QVariant(), ToleranceCell(type, l.MaxError.value(i)),
            solved ? QVariant(l.CalculatedError.value(i)) : QVariant(), unit, l.Source.value(i),
            l.ExportTag.value(i)};
}

QString NameIn(const QList<QString>& names, int i)
{
    return i > 0 ? names.value(i) : QString();
}

QString YesNo(bool yes)
{
    return GetText(yes ? 1686 : 1687);
}

// Built-in water methods come first in the list of stream models, the
// density methods after them.
QVariant ModelClass(int model)
{
    if (model < 1)
        return {};
    return YesNo(model <= 5);
}

QVariant ModelCode(int model)
{
    if (model < 1)
        return {};
    return ListStreamModels().At(model - 1, 0);
}

QString NodeId(int node)
{
    return gTask.Nodes.Id.value(node);
}

}  // namespace

ReviewSheet GetCompositionReviewSheet()
{
    const TaskModel& t = gTask;
    ReviewSheet sheet;
    sheet.headers = QStringList {GetText(132), GetText(124), GetText(116), GetText(117), GetText(1695)} +
                    VariableHeaders(126, QStringLiteral("C"));
    for (int c = 1; c <= 15; ++c)
        sheet.formats.append(c >= 9 && c <= 12 ? QString() : QStringLiteral("@"));
    if (t.Components.Count <= 1 || t.Streams.Count == t.EnergyCount)
        return sheet;
    const bool solved = t.Solved != 0;
    const ComponentList& c = t.Components;
    SortStreamsByName();
    QList<QVariantList> rows;
    for (int i = 1; i <= t.Streams.Count; ++i) {
        const int s = gStreamOrder.value(i);
        rows.append(QVariantList());
        if (t.Energy.value(s) != 0)
            continue;
        const int master = t.Master.value(s);
        const bool own = master == s;
        for (int k = 1; k <= c.Count; ++k) {
            QVariantList row {ReviewName(t.Streams.Name.value(s)), t.Streams.Description.value(s),
                              ReviewName(NodeId(t.FromNode.value(s))), ReviewName(NodeId(t.ToNode.value(s))),
                              own ? QVariant() : ReviewName(t.Streams.Name.value(master)),
                              ReviewName(c.Name.value(k)), c.Description.value(k)};
            if (own) {
                const QString type = c.ConcType.At(s, k);
                row << type << c.ConcMeasured.At(s, k) << (solved ? QVariant(c.ConcCalculated.At(s, k)) : QVariant())
                    << ToleranceCell(type, c.ConcMaxError.At(s, k))
                    << (solved ? QVariant(c.ConcCalculatedError.At(s, k)) : QVariant())
                    << GetVariableUnit(Kind::C, 0) + GetBasisCaption(t.ConcBasis.value(s))
                    << c.ConcSource.At(s, k) << c.ConcExportTag.At(s, k);
            }
            rows.append(row);
        }
    }
    rows.append(QVariantList());
    sheet.table = MakeReviewTable(15, rows);
    return sheet;
}

}  // namespace voran

namespace voran {

ReviewSheet GetHydraulicReviewSheet()
{
    const TaskModel& t = gTask;
    ReviewSheet sheet;
    const QString n1 = GetText(1696) + QLatin1Char('1'), n2 = GetText(1696) + QLatin1Char('2');
    sheet.headers = QStringList {GetText(132), GetText(124),
                                 GetText(116) + QStringLiteral(" (") + n1 + QLatin1Char(')'),
                                 n1 + QLatin1Char('-') + GetText(135), n1 + QLatin1Char('-') + GetText(1698),
                                 GetText(117) + QStringLiteral(" (") + n2 + QLatin1Char(')'),
                                 n2 + QLatin1Char('-') + GetText(135), n2 + QLatin1Char('-') + GetText(1698)};
    for (int n : {1701, 1705, 1706, 1704, 1703, 1702, 1760, 1759, 1699, 1700, 1707, 1708})
        sheet.headers.append(GetText(n));
    sheet.headers += VariableHeaders(191, KindCode(Kind::EPS));
    for (int n : {1709, 1710, 1711, 1712, 1713})
        sheet.headers.append(GetText(n));
    for (int n : {826, 827, 828, 829})
        sheet.headers.append(GetText(n, 0));
    for (int c = 0; c < sheet.headers.size(); ++c)
        sheet.formats.append(QStringLiteral("@"));
    if (t.HydraulicCount == 0 || t.Nodes.HydraulicCount == 0)
        return sheet;
    const bool solved = t.Solved != 0;
    SortStreamsByName();
    QList<QVariantList> rows;
    for (int i = 1; i <= t.Streams.Count; ++i) {
        const int s = gStreamOrder.value(i);
        if (t.Hydraulic.value(s) != 1)
            continue;
        const int from = t.FromNode.value(s), to = t.ToNode.value(s);
        const int model = t.PropertyModel.value(s).Variable;
        const StreamProperty density = t.Density.value(s), viscosity = t.Viscosity.value(s);
        QVariantList row {ReviewName(t.Streams.Name.value(s)), t.Streams.Description.value(s),
                          ReviewName(NodeId(from)),
                          ReviewName(NameIn(t.Pressures.Name, t.Nodes.PressureVar.value(from))),
                          t.Nodes.Elevation.value(from), ReviewName(NodeId(to)),
                          ReviewName(NameIn(t.Pressures.Name, t.Nodes.PressureVar.value(to))),
                          t.Nodes.Elevation.value(to), YesNo(t.Reduction.value(s) == 1), ModelClass(model),
                          NameIn(t.Auxiliaries.Name, density.Variable), NameIn(t.Equations.Name, density.Equation),
                          ModelCode(model), NameIn(t.Auxiliaries.Name, viscosity.Variable),
                          NameIn(t.Equations.Name, viscosity.Equation), ModelCode(model), t.PipeLength.value(s),
                          t.PipeDiameter.value(s), NameIn(t.Temperatures.Name, t.PipeTemperature1.value(s)),
                          NameIn(t.Temperatures.Name, t.PipeTemperature2.value(s))};
        row += VariableCells(t.Roughnesses, t.PipeRoughness.value(s), GetVariableUnit(Kind::EPS, 0),
                             solved);
        if (solved) {
            const StreamResultProperties p = StreamPropertiesOf(s);
            row << p.DensityResult << p.ViscosityResult << p.PressureDrop << p.ContentMass;
        } else {
            row += QVariantList(4);
        }
        bool pumps = t.PumpCount.value(s) > 0;
        for (int k = 0; k < 4; ++k)
            pumps = pumps || t.PumpCoef.At(s, k) != 0;
        if (pumps) {
            row << t.PumpCount.value(s);
            for (int k = 0; k < 4; ++k)
                row << t.PumpCoef.At(s, k);
        }
        rows.append(row);
    }
    rows.append(QVariantList());
    sheet.table = MakeReviewTable(39, rows);
    return sheet;
}

}  // namespace voran

namespace voran {

namespace {

QStringList StreamHeaders()
{
    const QString s = QStringLiteral("S-");
    QStringList h {GetText(132) + QStringLiteral("(S)"), s + GetText(124), s + GetText(1672),
                   s + GetText(1673) + QStringLiteral("/...")};
    for (int n : {121, 1626, 1663, 1303, 1665, 721, 1666, 1667})
        h.append(s + GetText(n));
    return h;
}

QVariantList StreamCells(int s, bool inlet, bool solved)
{
    const TaskModel& t = gTask;
    const int sort = t.Energy.value(s) == 1 ? 1675 : t.Stock.value(s) == 1 ? 1809 : t.Hydraulic.value(s) == 1 ? 1674 : 1673;
    const QVariantList v = VariableCells(t.Streams, s, GetVariableUnit(Kind::S, s), solved);
    return QVariantList {ReviewName(t.Streams.Name.value(s)), t.Streams.Description.value(s),
                         GetText(inlet ? 443 : 444), GetText(sort)} +
           v.mid(2);
}

QStringList FunctionHeaders()
{
    return {GetText(133) + QLatin1Char('(') + GetText(1765, 0) + QLatin1Char(')'),
            GetText(1765, 0) + QLatin1Char('-') + GetText(124)};
}

// The enthalpy function of an end: a negative code is a built-in method.
QVariantList FunctionCells(int code)
{
    if (code < 0)
        return {ReviewName(gMethodsF2.Names.value(-code)), gMethodsF2.Descriptions.value(-code)};
    return {ReviewName(NameIn(gTask.HeatFunctions.Name, code)), NameIn(gTask.HeatFunctions.Description, code)};
}

QStringList StateHeaders()
{
    return VariableHeaders(134, QStringLiteral("T")) + VariableHeaders(135, QStringLiteral("P")) +
           VariableHeaders(136, QStringLiteral("X"));
}

QVariantList StateCells(int temperature, int pressure, int wetness, bool solved)
{
    const TaskModel& t = gTask;
    return VariableCells(t.Temperatures, temperature, t.Units.Temperature, solved) +
           VariableCells(t.Pressures, pressure, t.Units.Pressure, solved) +
           VariableCells(t.Wetnesses, wetness, t.Units.Wetness, solved);
}

QList<int> SortedById(const QList<QString>& ids, int count)
{
    QList<int> order;
    for (int i = 1; i <= count; ++i)
        order.append(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return ids.value(a).compare(ids.value(b), Qt::CaseInsensitive) < 0; });
    return order;
}

bool Filled(const QVariant& v)
{
    const QString text = v.toString().trimmed();
    return !text.isEmpty() && text != QLatin1String("'");
}

bool ColumnFilled(const ReviewTable& t, int column)
{
    for (int r = 0; r <= t.Upper2(); ++r)
        if (Filled(t.At(column, r)))
            return true;
    return false;
}

void KeepColumns(ReviewSheet& sheet, const QList<int>& keep)
{
    ReviewSheet out;
    ReviewTable table(int(keep.size()) - 1, sheet.table.Upper2());
    for (int c = 0; c < keep.size(); ++c) {
        out.headers.append(sheet.headers.value(keep[c]));
        out.formats.append(sheet.formats.value(keep[c]));
        for (int r = 0; r <= table.Upper2(); ++r)
            table(c, r) = sheet.table(keep[c], r);
    }
    out.table = table;
    sheet = out;
}

// Removes the column blocks that no row fills: everything from the function
// columns (first at index `function`) on when no end has a function, else
// each of the X, P and T blocks whose first column is empty.
void PruneStateBlocks(ReviewSheet& sheet, int function)
{
    if (!sheet.table.IsCreated())
        return;
    QList<int> keep;
    if (!ColumnFilled(sheet.table, function)) {
        for (int c = 0; c < function; ++c)
            keep.append(c);
    } else {
        for (int c = 0; c < function + 2; ++c)
            keep.append(c);
        for (int block = 0; block < 3; ++block) {
            const int first = function + 2 + 10 * block;
            if (ColumnFilled(sheet.table, first))
                for (int c = first; c < first + 10; ++c)
                    keep.append(c);
        }
    }
    KeepColumns(sheet, keep);
}

// The density and the specific kinetic energy of a node's stream at its
// reconciled state, in the task's units; nothing when they cannot be had.
QVariantList KineticCells(int heatNode, int s, int k)
{
    const TaskModel& t = gTask;
    double factor = 1;
    if (!GetStreamConcentrationFactor(s, factor, false, true))
        factor = 1;
    double density = 0;
    bool failed = false;
    const double energy = GetTerminalKineticEnergy(heatNode, s, k, factor, density, failed, true);
    if (failed || !(density > 0))
        return QVariantList(2);
    double molar = 1;
    if (t.BalanceBasis == 1) {
        const StreamState state = GetStreamTPX(s, false, true);
        double mw = 0;
        if (GetStreamMeanMW(s, state.T, state.P, false, true, mw) && std::abs(mw) > 1e-12)
            molar = mw;
    }
    const UnitValue specific =
        ConvertSpecificEnergy(GetDefaultUnit(t, QuantityCode::SE), t.Units.SpecificEnergy, energy * molar);
    if (!specific.ok())
        return QVariantList(2);
    return {density / gFactorDensity, specific.value()};
}

QString PlainNumber(double v)
{
    return QString::number(v, 'g', 15);
}

}  // namespace

ReviewSheet GetExchangerReviewSheet()
{
    const TaskModel& t = gTask;
    const ExchangerList& e = t.Exchangers;
    ReviewSheet sheet;
    sheet.headers = QStringList {GetText(542), GetText(124), GetText(1668), GetText(1681), GetText(1682), GetText(1683),
                                 GetText(1684) + QLatin1Char('/') + GetText(1685)} +
                    StreamHeaders() + FunctionHeaders() + StateHeaders();
    for (int c = 0; c < sheet.headers.size(); ++c)
        sheet.formats.append(QStringLiteral("@"));
    if (e.Count == 0)
        return sheet;
    const bool solved = t.Solved != 0;
    const Table2D<QString> passes = ListTubePassOptions([](int n) { return GetText(n); });
    QList<QVariantList> rows;
    for (int x : SortedById(e.Id, e.Count)) {
        rows.append(QVariantList());
        const QVariantList head {e.Id.value(x), e.Description.value(x), YesNo(e.Balancing.value(x) == 1),
                                 PlainNumber(e.Area.value(x)), ReviewName(passes.At(e.TubePasses.value(x), 0)),
                                 solved ? QVariant(PlainNumber(e.HeatDuty.value(x))) : QVariant()};
        const struct {
            int stream;
            const Table2D<int>& end;
            bool inlet;
            int side;
        } ends[] = {{e.HotStream.value(x), e.HotIn, true, 1684},
                    {e.HotStream.value(x), e.HotOut, false, 1684},
                    {e.ColdStream.value(x), e.ColdIn, true, 1685},
                    {e.ColdStream.value(x), e.ColdOut, false, 1685}};
        for (const auto& end : ends)
            rows.append(head + QVariantList {GetText(end.side)} + StreamCells(end.stream, end.inlet, solved) +
                        FunctionCells(end.end.At(x, kEndFunction)) +
                        StateCells(end.end.At(x, kEndTemperature), end.end.At(x, kEndPressure),
                                   end.end.At(x, kEndWetness), solved));
    }
    rows.append(QVariantList());
    sheet.table = MakeReviewTable(51, rows);
    PruneStateBlocks(sheet, 19);
    return sheet;
}

ReviewSheet GetNodeReviewSheet()
{
    const TaskModel& t = gTask;
    const NodeList& n = t.Nodes;
    ReviewSheet sheet;
    const QString s = QStringLiteral("S-");
    sheet.headers = QStringList {GetText(50), GetText(124), GetText(1668), GetText(1669), GetText(1670),
                                 GetText(1671), GetText(1809)} +
                    StreamHeaders() +
                    QStringList {s + GetText(1705), s + GetText(1700), s + GetText(1706), s + GetText(1704),
                                 s + GetText(1703), s + GetText(1709), s + GetText(1714)} +
                    FunctionHeaders() + StateHeaders();
    for (int c = 1; c <= 58; ++c) {
        const bool general = (c >= 13 && c <= 16) || c == 25 || c == 26 || (c >= 32 && c <= 35) ||
                             (c >= 42 && c <= 45) || (c >= 52 && c <= 55);
        sheet.formats.append(general ? QString() : QStringLiteral("@"));
    }
    if (n.Count == 0)
        return sheet;
    const bool solved = t.Solved != 0;
    QList<QVariantList> rows;
    for (int node : SortedById(n.Id, n.Count)) {
        rows.append(QVariantList());
        int heatNode = 0, reactionNode = 0;
        const bool heat = FindHeatNodeOfNode(node, heatNode);
        const bool reaction = FindReactionNodeWithReactions(node, reactionNode);
        for (int k = 1; k <= n.StreamCount.value(node); ++k) {
            const int entry = n.Streams.At(node, k);
            const int st = std::abs(entry);
            const double pipe = GetStreamPipeParameter(st);
            const int model = t.PropertyModel.value(st).Variable;
            QVariantList row {ReviewName(n.Id.value(node)), n.FullName.value(node), YesNo(n.Balancing.value(node) == 1),
                              YesNo(n.Hydraulic.value(node) == 1), YesNo(heat), YesNo(reaction),
                              YesNo(t.Stock.value(st) == 1)};
            row += StreamCells(st, entry > 0, solved);
            row << ModelClass(model);
            if (pipe > 0)
                row << pipe << NameIn(t.Auxiliaries.Name, t.Density.value(st).Variable)
                    << NameIn(t.Equations.Name, t.Density.value(st).Equation) << ModelCode(model);
            else
                row += QVariantList(4);
            if (pipe > 0 && solved && gSolver.HeatBalance == 1 && gSolver.KineticEnergyBalance == 1)
                row += KineticCells(heat ? heatNode : 0, st, k);
            else
                row += QVariantList(2);
            if (heat) {
                const Table3D<int>& v = t.HeatNodes.StreamVars;
                row += FunctionCells(v.At(heatNode, k, kEndFunction));
                row += StateCells(v.At(heatNode, k, kEndTemperature), v.At(heatNode, k, kEndPressure),
                                  v.At(heatNode, k, kEndWetness), solved);
            } else {
                row << ReviewName(QString());
            }
            rows.append(row);
        }
    }
    rows.append(QVariantList());
    sheet.table = MakeReviewTable(58, rows);
    PruneStateBlocks(sheet, 26);
    return sheet;
}

}  // namespace voran
