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

void SetUpTrendSeries(QList<TrendSeries>& series, const QString& kind, int slot, int index, int subIndex)
{
    if (slot < 0 || slot >= series.size())
        return;
    FillTrendItemList(series[slot], kind, index, subIndex);
    DescribeHistSeries(kind, index, subIndex, series[slot]);
}

void DescribeHistSeries(const QString& kind, int index, int subIndex, TrendSeries& s)
{
    const TaskModel& t = gTask;
    const auto is = [&](std::initializer_list<const char*> codes) {
        for (const char* c : codes)
            if (kind == QLatin1String(c))
                return true;
        return false;
    };
    if (is({"MF", "HF", "S", "M"})) {
        s.Name = GetVariableName(Kind::S, index);
        s.Description = GetVariableText(Kind::S, index);
        s.Unit = GetVariableUnit(kind == QLatin1String("M") ? Kind::M : Kind::S, index);
    } else if (is({"C"})) {
        s.Name = Enclosed(ValueAt(t.Components.Name, subIndex), GetVariableName(Kind::S, index));
        s.Description = ValueAt(t.Components.Description, subIndex);
        s.Unit = t.Units.Concentration + GetBasisCaption(ValueAt(t.ConcBasis, ValueAt(t.Master, index)));
    } else if (is({"T", "P", "X", "EPS", "HTC", "Q"})) {
        s.Name = GetVariableName(ParseKind(kind), index);
        s.Description = GetVariableText(ParseKind(kind), index);
        s.Unit = GetVariableUnit(ParseKind(kind), index);
    } else if (is({"V"})) {
        s.Name = GetVariableName(ParseKind(kind), index);
        s.Description = GetVariableText(ParseKind(kind), index);
        s.Unit = GetAuxiliaryVariableTag(s.Name, QStringLiteral("[1]"), true);
    } else if (is({"RE"})) {
        s.Name = Enclosed(ValueAt(t.Reactions.Name, subIndex), ValueAt(t.Nodes.Id, index));
        s.Description = ValueAt(t.Reactions.Description, subIndex);
        s.Unit = GetKindUnit(kind);
    } else if (is({"QMIN"})) {
        int position = 0;
        s.Name = GetResultCode(index, position);
        s.Description = GetResultCodeText(index);
        s.Unit = GetVariableUnit(ParseKind(kind), 0);
    } else if (is({"IMB"}) && (subIndex == 1 || subIndex == 2)) {
        s.Name = Enclosed(KindCode(Kind::IMB), ValueAt(t.Nodes.Id, index));
        s.Description = GetText(subIndex == 1 ? 2082 : 2083);
        s.Unit = subIndex == 1 ? t.Units.FlowRate : QStringLiteral("%");
    }
}

}  // namespace voran
