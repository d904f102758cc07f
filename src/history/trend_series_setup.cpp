/*
 * Turns a kind with its item and sub-item into the texts a trend shows for the series.
 * SetUpTrendSeries empties the slot through FillTrendItemList and then has DescribeHistSeries look
 * the texts up in gTask, so they are those of the task at that moment. A kind that matches no
 * branch leaves the texts as they were, which after the emptying means none.
 */
#include "history/trend_series_setup.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "history/trend_request.h"

namespace voran {

namespace {

QString Enclosed(const QString& name, const QString& owner)
{
    return name + QLatin1Char('<') + owner + QLatin1Char('>');
}

}  // namespace

void SetUpTrendSeries(QList<TrendSeries>& series, Kind kind, int slot, int index, int subIndex)
{
    if (slot < 0 || slot >= series.size())
        return;
    // Filling comes first because it replaces the whole slot and would wipe texts set before it.
    FillTrendItemList(series[slot], kind, index, subIndex);
    DescribeHistSeries(kind, index, subIndex, series[slot]);
}

void DescribeHistSeries(Kind kind, int index, int subIndex, TrendSeries& s)
{
    const TaskModel& t = gTask;
    const auto is = [&](std::initializer_list<Kind> kinds) {
        for (const Kind k : kinds)
            if (kind == k)
                return true;
        return false;
    };
    if (IsStreamKind(kind)) {
        s.Name = GetVariableName(Kind::S, index);
        s.Description = GetVariableText(Kind::S, index);
        s.Unit = GetVariableUnit(kind == Kind::M ? Kind::M : Kind::S, index);
    } else if (kind == Kind::C) {
        s.Name = Enclosed(ValueAt(t.Components.Name, subIndex), GetVariableName(Kind::S, index));
        s.Description = ValueAt(t.Components.Description, subIndex);
        // The basis is found by way of the master: the stream's index goes through Master before
        // it picks the entry of ConcBasis.
        s.Unit = t.Units.Concentration + GetBasisCaption(ValueAt(t.ConcBasis, ValueAt(t.Master, index)));
    } else if (is({Kind::T, Kind::P, Kind::X, Kind::EPS, Kind::HTC, Kind::Q})) {
        s.Name = GetVariableName(kind, index);
        s.Description = GetVariableText(kind, index);
        s.Unit = GetVariableUnit(kind, index);
    } else if (kind == Kind::V) {
        s.Name = GetVariableName(kind, index);
        s.Description = GetVariableText(kind, index);
        // The unit is drawn from the name, so Name has to be set first.
        s.Unit = GetAuxiliaryVariableTag(s.Name, QStringLiteral("[1]"), true);
    } else if (kind == Kind::RE) {
        s.Name = Enclosed(ValueAt(t.Reactions.Name, subIndex), ValueAt(t.Nodes.Id, index));
        s.Description = ValueAt(t.Reactions.Description, subIndex);
        s.Unit = GetKindUnit(QuantityCodeOf(kind));
    } else if (kind == Kind::QMIN) {
        int position = 0;
        s.Name = GetResultCode(index, position);
        s.Description = GetResultCodeText(index);
        s.Unit = GetVariableUnit(kind, 0);
    } else if (kind == Kind::IMB && (subIndex == 1 || subIndex == 2)) {
        // Sub-item 1 is the imbalance as a flow rate, 2 the one in percent; with 0 no text is set
        // and the caller supplies its own.
        s.Name = Enclosed(KindCode(Kind::IMB), ValueAt(t.Nodes.Id, index));
        s.Description = GetText(subIndex == 1 ? 2082 : 2083);
        s.Unit = subIndex == 1 ? t.Units.FlowRate : QStringLiteral("%");
    }
}

}  // namespace voran
