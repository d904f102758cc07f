#include "analysis/balances/balance_support.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "exchange/exchange.h"
#include "properties/properties.h"
#include "solver/solver.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace voran {

void TemporaryTaskEdits::Restore()
{
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it)
        (*it)();
    undo_.clear();
}

QuietRunLog::QuietRunLog() : kept_(std::exchange(gRunFiles.RunLog, QString())) {}

QuietRunLog::~QuietRunLog()
{
    gRunFiles.RunLog = std::move(kept_);
}

void ApplyGeneratedResults(BalanceValues values, TemporaryTaskEdits& edits)
{
    const TaskModel& solved = gTaskSolved;
    if (IsMeasured(values) || solved.GeneratedEquationCount <= 0)
        return;
    // Remember every entry the copy may write, then let it write them.
    TaskModel& t = gTask;
    const VariableList& a = solved.Auxiliaries;
    const int last = std::min<int>(a.Count + solved.GeneratedEquationCount, int(a.Name.size()) - 1);
    for (int n = a.Count + 1; n <= last; ++n) {
        int s = 0, c = 0;
        ParseTokenIndices(a.Name.at(n), s, c);
        if (s <= 0)
            continue;
        if (c > 0) {
            edits.Keep(t.Components.ConcCalculated, ValueAt(solved.Master, s), c);
            edits.Keep(t.ConcBasis, s);
        } else {
            edits.Keep(t.Streams.CalculatedValue, s);
            edits.Keep(t.FlowBasis, s);
        }
    }
    (void)CopyVirtualConcentrations(true);
}

namespace {

thread_local FixedNodeLinks* tFixedLinks = nullptr;

QList<NodeLink> SortNodeLinks(int node, bool inlets)
{
    const TaskModel& t = gTask;
    QList<NodeLink> links;
    QStringList names;
    const int count = ValueAt(t.Nodes.StreamCount, node);
    for (int k = 1; k <= count; ++k) {
        const int link = t.Nodes.Streams.At(node, k);
        if (link == 0 || (link > 0) != inlets)
            continue;
        const int s = std::abs(link);
        links.append({ValueAt(t.Streams.Name, s), s, k});
        names.append(links.last().name);
    }
    if (links.size() < 2)
        return links;
    const QList<int> order = SortIndex(0, names);
    QList<NodeLink> sorted;
    sorted.reserve(links.size());
    for (int i = 0; i < links.size(); ++i)
        sorted.append(links.at(order.at(i)));
    return sorted;
}

QString StreamFlowUnit(int stream)
{
    return GetVariableUnitText(gTask.Units, Kind::MF, ValueAt(gTask.FlowBasis, stream));
}

QString DefaultFlowUnitOfTask()
{
    return GetDefaultUnit(gTask, QuantityCode::MF);
}

}  // namespace

const QList<NodeLink>& SortedNodeLinks(int node, bool inlets, QList<NodeLink>& own)
{
    if (tFixedLinks)
        return tFixedLinks->Links(node, inlets);
    own = SortNodeLinks(node, inlets);
    return own;
}

FixedNodeLinks::FixedNodeLinks() : outer_(std::exchange(tFixedLinks, this)) {}

FixedNodeLinks::~FixedNodeLinks()
{
    tFixedLinks = outer_;
}

const QList<NodeLink>& FixedNodeLinks::Links(int node, bool inlets)
{
    auto& side = sides_[inlets ? 0 : 1];
    const std::size_t i = static_cast<std::size_t>(std::max(node, 0));
    if (i >= side.size())
        side.resize(i + 1);
    if (!side[i])
        side[i] = std::make_unique<QList<NodeLink>>(SortNodeLinks(node, inlets));
    return *side[i];
}

const QString& FixedNodeLinks::FlowUnit(int stream)
{
    const std::size_t i = static_cast<std::size_t>(std::max(stream, 0));
    if (i >= flowUnits_.size())
        flowUnits_.resize(i + 1);
    if (!flowUnits_[i])
        flowUnits_[i] = StreamFlowUnit(stream);
    return *flowUnits_[i];
}

const QString& FixedNodeLinks::DefaultFlowUnit()
{
    if (!defaultFlowUnit_)
        defaultFlowUnit_ = DefaultFlowUnitOfTask();
    return *defaultFlowUnit_;
}

double StreamBasisFactor(int stream, bool measured)
{
    double f = 1;
    if (!GetStreamConcentrationFactor(stream, f, measured, true) || IsNearZero(f))
        f = 1;
    return f;
}

bool StreamFlowToBase(int stream, double v, double f, double& base)
{
    double factor = 0;
    QString own;
    const QString& unit = tFixedLinks ? tFixedLinks->FlowUnit(stream) : (own = StreamFlowUnit(stream));
    base = MassRateToBase(unit, v, factor) * f;
    return factor != 0;
}

bool StreamAmountToBase(int basis, double v, double& base)
{
    double factor = 0;
    base = AmountToBaseUnit(GetVariableUnitText(gTask.Units, Kind::M, basis), v, factor);
    return factor != 0;
}

bool BaseRateToTaskFlow(double base, double& flow)
{
    QString own;
    const QString& unit = tFixedLinks ? tFixedLinks->DefaultFlowUnit() : (own = DefaultFlowUnitOfTask());
    const UnitValue v = ConvertMassRate(unit, gTask.Units.FlowRate, base);
    flow = v.valueOr(0);
    return v.ok();
}

bool IsUnobservableStream(int stream, BalanceValues values)
{
    if (IsMeasured(values) || gTask.Solved == 0)
        return false;
    const QList<QString>& types = gTaskSolved.Streams.Type;
    return stream >= 0 && stream < types.size() && types.at(stream) == QLatin1String("NN");
}

double BalancePeriodSeconds()
{
    return gTask.BalancingPeriod > 0 ? gTask.BalancingPeriod * 60.0 : 0.0;
}

OpeningStock ReadOpeningStock(int stream, bool measured)
{
    OpeningStock stock;
    TaskModel& t = gTask;
    HistoryReadInfo info;
    const double v = ReadHistoryVariableValue(Kind::S, stream, 0, BalancePeriodStart(), info);
    if (info.NotFromHistory || IsMissingValue(v))
        return stock;
    // The value is in the task's unit of the stream's own flow basis.
    double base = 0;
    if (!StreamAmountToBase(ValueAt(t.FlowBasis, stream), v, base))
        return stock;
    // Its basis factor is the one of the flow basis it was stored with.
    double f0 = 1;
    {
        TemporaryTaskEdits edits;
        edits.Keep(t.FlowBasis, stream);
        if (stream < t.FlowBasis.size())
            t.FlowBasis[stream] = info.FlowBasis;
        f0 = StreamBasisFactor(stream, measured);
    }
    stock.found = true;
    stock.amount = base * f0;
    return stock;
}

double ReadOpeningConcentration(int stream, int component)
{
    HistoryReadInfo info;
    const int master = ValueAt(gTask.Master, stream) > 0 ? ValueAt(gTask.Master, stream) : stream;
    return ReadHistoryVariableValue(Kind::C, master, component, BalancePeriodStart(), info);
}

bool HasMissingComposition(int stream, bool measured)
{
    const int n = gTask.Components.Count;
    if (n <= 1)
        return false;
    for (int c = 1; c <= n; ++c)
        if (IsMissingValue(GetVariableValue(Kind::C, stream, c, measured)))
            return true;
    return false;
}

double ConcentrationFraction(double value)
{
    double factor = 0;
    return ConcentrationToFraction(gTask.Units.Concentration, value, factor);
}

void SetBalanceNumber(Table2D<QString>& texts, Table2D<QVariant>& numbers, int r, int c, double x,
                      QString (*format)(double))
{
    if (!texts.Contains(r, c))
        return;
    if (numbers.Upper1() != texts.Upper1() || numbers.Upper2() != texts.Upper2()) {
        Table2D<QVariant> sized(texts.Upper1(), texts.Upper2());
        for (int i = 0; i <= std::min(numbers.Upper1(), sized.Upper1()); ++i)
            for (int j = 0; j <= std::min(numbers.Upper2(), sized.Upper2()); ++j)
                sized(i, j) = numbers(i, j);
        numbers = sized;
    }
    texts(r, c) = format(x);
    numbers(r, c) = x;
}

double RelativeDifference(double in, double out)
{
    if (!IsNearZero(in) && !IsNearZero(out))
        return IsNearZero(in + out) ? 0.0 : 200.0 * (out - in) / (in + out);
    return IsNearZero(in + out) ? 0.0 : 100.0;
}

QString RelativeDifferenceText(double in, double out, double& percentage)
{
    percentage = RelativeDifference(in, out);
    if (!IsNearZero(in) && !IsNearZero(out)) {
        if (IsNearZero(in + out))
            return QString();
        const QString text = FormatAdaptive2(percentage);
        return text == QLatin1String("0") ? QString() : text + QLatin1Char('%');
    }
    return percentage != 0 ? QStringLiteral("100%") : QString();
}

namespace {

// Node -> first entry i (1..count) of a list whose entry i names its node.
// The index keeps a shallow copy of the list it was built from: any change
// of the task's list detaches that list from the copy, so equal data
// pointers mean an unchanged list.
class NodeEntryIndex {
public:
    int find(const QList<int>& nodes, int count, int node)
    {
        if (nodes.constData() != kept_.constData() || nodes.size() != kept_.size() || count != count_) {
            kept_ = nodes;
            count_ = count;
            entry_.clear();
            for (int i = std::min<int>(count, int(nodes.size()) - 1); i >= 1; --i) {
                const int n = nodes.at(i);
                if (n < 0)
                    continue;
                if (std::size_t(n) >= entry_.size())
                    entry_.resize(std::size_t(n) + 1, 0);
                entry_[std::size_t(n)] = i;
            }
        }
        return node >= 0 && std::size_t(node) < entry_.size() ? entry_[std::size_t(node)] : 0;
    }

private:
    QList<int> kept_;
    int count_ = -1;
    std::vector<int> entry_;
};

}  // namespace

int HeatNodeOfNode(int node)
{
    static NodeEntryIndex index;
    return index.find(gTask.HeatNodes.Node, gTask.HeatNodes.Count, node);
}

int ReactorOfNode(int node)
{
    static NodeEntryIndex index;
    return index.find(gTask.Reactors.Node, gTask.Reactors.Count, node);
}

QString DifferenceLabel(int node)
{
    return ReactorOfNode(node) > 0 ? QStringLiteral("Out - In") : GetText(2003);
}

}  // namespace voran
