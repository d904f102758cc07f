#include "equations/removal/stream_deletion.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/measurements/definition_references.h"
#include "equations/reference_update.h"

#include <algorithm>

namespace voran {

namespace {

void ShiftStreamArrays(int s, int count)
{
    TaskModel& t = gTask;
    ShiftVariableList(t.Streams, s, count);
    for (QList<int>* a : {&t.ToNode, &t.FromNode, &t.LiquidWater, &t.ConcBasis, &t.FlowBasis, &t.Energy,
                          &t.Stock, &t.Hydraulic, &t.PumpCount, &t.Reduction, &t.PipeRoughness,
                          &t.PipeTemperature1, &t.PipeTemperature2, &t.StreamColor})
        ShiftDown(*a, s, count);
    for (QList<StreamProperty>* a : {&t.PropertyModel, &t.ModelTemperature, &t.ModelPressure, &t.ModelWetness,
                                     &t.LegacyProperty, &t.Diameter, &t.Density, &t.Viscosity, &t.FlowPreproc})
        ShiftDown(*a, s, count);
    ShiftDown(t.SaturatedSteam, s, count);
    ShiftDown(t.PipeLength, s, count);
    ShiftDown(t.PipeDiameter, s, count);
    ShiftRows(t.ConcPreproc, s, count);
    ShiftRows(t.PumpCoef, s, count);

    ComponentList& c = t.Components;
    ShiftRows(c.ConcType, s, count);
    ShiftRows(c.ConcMeasured, s, count);
    ShiftRows(c.ConcCalculated, s, count);
    ShiftRows(c.ConcMaxError, s, count);
    ShiftRows(c.ConcCalculatedError, s, count);
    ShiftRows(c.ConcSource, s, count);
    ShiftRows(c.ConcExportTag, s, count);
    ShiftRows(c.ConcValueText, s, count);
    ShiftRows(c.ConcComment, s, count);

    FlowsheetLayout& l = gLayout;
    for (Table2D<int>* points : {&l.SegmentX1, &l.SegmentY1, &l.SegmentX2, &l.SegmentY2})
        ShiftRows(*points, s, count);
    for (QList<int>* a : {&l.SegmentCount, &l.StreamDirection, &l.StreamLabelX, &l.StreamLabelY})
        ShiftDown(*a, s, count);

    LegacyImportColumns& li = gLegacyImport.Streams;
    ShiftDown(li.Definition, s, count);
    ShiftDown(li.Type, s, count);
    ShiftDown(li.Error, s, count);
    ShiftRows(gLegacyImport.ConcDefinition, s, count);
    ShiftRows(gLegacyImport.ConcType, s, count);
    ShiftRows(gLegacyImport.ConcError, s, count);
}

// Master after stream s left: numbers above s lowered; a stream whose master
// was s itself becomes its own master.
void RenumberMasters(int s, int count)
{
    QList<int>& m = gTask.Master;
    for (int i = 1; i < s && i < m.size(); ++i) {
        if (m[i] == s)
            m[i] = i;
        else if (m[i] != i && m[i] > s)
            --m[i];
    }
    for (int i = s; i < count && i + 1 < m.size(); ++i) {
        const int next = m[i + 1];
        if (next == i + 1 || next == s)
            m[i] = i;
        else
            m[i] = next > s ? next - 1 : next;
    }
}

// The node numbered by `node` among nodes 1..Count, looked up by its Id.
int NodeById(int node)
{
    const NodeList& n = gTask.Nodes;
    if (node < 1 || node >= n.Id.size())
        return 0;
    for (int i = 1; i <= n.Count && i < n.Id.size(); ++i)
        if (n.Id.at(i) == n.Id.at(node))
            return i;
    return 0;
}

}  // namespace

void DeleteStream(int s)
{
    TaskModel& t = gTask;
    const int count = t.Streams.Count;
    if (s < 1 || s > count || s > UpperBound(t.Streams.Name))
        return;

    RecordRemovedVariable(Kind::S, s, s);
    RemoveStreamFromHeatNode(NodeById(ValueAt(t.FromNode, s)), s);
    RemoveStreamFromHeatNode(NodeById(ValueAt(t.ToNode, s)), s);

    if (ValueAt(t.Energy, s) == 1)
        --t.EnergyCount;
    if (ValueAt(t.Stock, s) == 1)
        --t.StockCount;
    if (ValueAt(t.Hydraulic, s) == 1)
        --t.HydraulicCount;

    ShiftStreamArrays(s, count);
    RenumberMasters(s, count);
    CountSubStreams();

    LowerReferencesAfterDelete(t, RefList::Stream, s);
    for (int i = 1; i <= t.Equations.Count && i < t.Equations.Code.size(); ++i)
        t.Equations.Code[i] = UpdateReferencesAfterDelete(t.Equations.Code[i], Kind::S, s, 0);
    RemoveGroupRowsOfItem({Kind::S, Kind::MF, Kind::HF, Kind::M, Kind::C}, s);
    for (int j = 1; j <= t.Groups.Count; ++j) {
        UpdateGroupAfterDelete(j, Kind::S, QString(), QString(), s);
        for (const Kind k : {Kind::MF, Kind::HF, Kind::M})
            UpdateGroupAfterDelete(j, k, QString(), QString(), s);
        UpdateGroupAfterDelete(j, Kind::C, QString::number(s), QString(), s);
    }
    UpdateDefinitionsAfterDelete(Kind::S, s);

    t.Streams.Count = count - 1;
    ResizeModelArrays();
    BuildNodeIncidence();
    gAppState.TaskModified = true;
    Beep();
}

QString LowerReferenceNumbers(const QString& text, Kind kind, int deleted)
{
    const QString upper = text.trimmed().toUpper();
    return RewriteReferences(upper, [&](Kind refKind, const QString& part) {
        if (kind != Kind::V || refKind != Kind::V)
            return part;
        bool ok = false;
        const int n = part.toInt(&ok);
        if (!ok || deleted <= 0)
            return part;
        // A reference to the removed variable itself points at nothing, never
        // at the variable that moved into its place.
        if (n == deleted)
            return QStringLiteral("0");
        return n > deleted ? QString::number(n - 1) : part;
    });
}

QString RenumberStreamReferences(const QString& text, int oldNumber, int newNumber)
{
    if (text.isEmpty())
        return QString();
    const QString upper = text.trimmed().toUpper();
    return RewriteReferences(upper, [&](Kind refKind, const QString& part) {
        bool ok = false;
        if (refKind == Kind::S) {
            const int n = part.toInt(&ok);
            return ok && n == oldNumber ? QString::number(newNumber) : part;
        }
        if (refKind == Kind::C) {
            const qsizetype colon = part.indexOf(QLatin1Char(':'));
            const int n = part.left(colon).toInt(&ok);
            if (colon >= 0 && ok && n == oldNumber)
                return QString::number(newNumber) + part.mid(colon);
        }
        return part;
    });
}

namespace {

// The column of a member row that the kind and the two texts select; -1 when
// the scan of the group stops.
int MemberColumn(Kind kind, const QString& first, const QString& second)
{
    if (kind != Kind::C && kind != Kind::RE)
        return kGroupIndex;
    if (!first.isEmpty())
        return kGroupIndex;
    if (!second.isEmpty())
        return kGroupSubIndex;
    return -1;
}

template <typename Change>
void ForMatchingRows(GroupList& groups, int group, bool yield, Kind kind, int column, Change change)
{
    const int rows = GetGroupMemberRowCount(group, yield);
    for (int r = 1; r <= rows; ++r) {
        if (ParseKind(groups.Members(group, r, kGroupKind)) != kind)
            continue;
        QString& cell = groups.Members(group, r, column);
        bool ok = false;
        const int n = cell.toInt(&ok);
        if (ok)
            cell = QString::number(change(n));
    }
}

}  // namespace

int GetGroupMemberRowCount(int group, bool yield)
{
    const GroupList& g = yield ? gTask.YieldGroups : gTask.Groups;
    if (group < 1 || group > g.Members.Upper1())
        return 0;
    int r = 1;
    while (r <= g.Members.Upper2() && !g.Members(group, r, kGroupKind).isEmpty())
        ++r;
    return r - 1;
}

void UpdateGroupAfterDelete(int group, Kind kind, const QString& first, const QString& second, int deleted)
{
    if (group < 1 || kind == Kind::None || deleted == 0)
        return;
    const int column = MemberColumn(kind, first, second);
    if (column < 0)
        return;
    ForMatchingRows(gTask.Groups, group, false, kind, column, [deleted](int n) { return n > deleted ? n - 1 : n; });
}

void RenumberGroupItems(int group, Kind kind, const QString& first, const QString& second, int oldNumber,
                        int newNumber)
{
    if (group < 1 || kind == Kind::None || oldNumber == 0)
        return;
    const int column = MemberColumn(kind, first, second);
    if (column < 0)
        return;
    ForMatchingRows(gTask.Groups, group, false, kind, column,
                    [oldNumber, newNumber](int n) { return n == oldNumber ? newNumber : n; });
}

void UpdateYieldAfterDelete(int yieldGroup, Kind kind, const QString&, const QString&, int deleted)
{
    if (kind != Kind::N || yieldGroup <= 0 || deleted == 0)
        return;
    ForMatchingRows(gTask.YieldGroups, yieldGroup, true, kind, kGroupIndex,
                    [deleted](int n) { return n > deleted ? n - 1 : n; });
}

namespace {

void RemoveRowsOfItem(bool yield, std::initializer_list<Kind> kinds, int item)
{
    GroupList& g = yield ? gTask.YieldGroups : gTask.Groups;
    const QString number = QString::number(item);
    for (int group = 1; group <= g.Count && group <= g.Members.Upper1(); ++group) {
        int rows = GetGroupMemberRowCount(group, yield);
        for (int r = 1; r <= rows;) {
            if (std::find(kinds.begin(), kinds.end(), ParseKind(g.Members(group, r, kGroupKind))) != kinds.end() &&
                g.Members(group, r, kGroupIndex).trimmed() == number) {
                for (int k = r; k < g.Members.Upper2(); ++k)
                    for (int c = 0; c <= g.Members.Upper3(); ++c)
                        g.Members(group, k, c) = g.Members(group, k + 1, c);
                for (int c = 0; c <= g.Members.Upper3(); ++c)
                    g.Members(group, g.Members.Upper2(), c).clear();
                --rows;
            } else {
                ++r;
            }
        }
    }
}

}  // namespace

void RemoveGroupRowsOfItem(std::initializer_list<Kind> kinds, int item)
{
    RemoveRowsOfItem(false, kinds, item);
}

void RemoveYieldRowsOfItem(std::initializer_list<Kind> kinds, int item)
{
    RemoveRowsOfItem(true, kinds, item);
}

}  // namespace voran
