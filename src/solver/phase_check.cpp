#include "solver/phase_check.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "solver/equation_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace voran {

namespace {

// The water-region check: a forced liquid or vapour method on the other side
// of the saturation line is warned.
void checkWaterRegion(const TerminalState& s)
{
    if (s.code == kModelH2OLTP || s.code == kModelH2OVTP)
        WarnForcedPhaseState(s.code, s.T, s.P);
}

// The balancing exchangers and heat-node terminals of every stream, in the
// order the check visits them, gathered in one pass: scanning every
// exchanger and heat node for each stream grew with the square of the plant.
// The last balancing exchanger and heat node name the object that the error
// context was left with after a full scan.
struct StreamTerminals {
    std::vector<std::vector<int>> exchangers;                     // by stream
    std::vector<std::vector<std::pair<int, int>>> heatNodeEntries;  // (h, k) by stream
    int lastExchanger = 0, lastHeatNode = 0;
};

StreamTerminals gatherStreamTerminals()
{
    const TaskModel& t = gTask;
    StreamTerminals g;
    const auto streams = static_cast<std::size_t>(std::max(t.Streams.Count, 0) + 1);
    g.exchangers.resize(streams);
    g.heatNodeEntries.resize(streams);
    auto listed = [&](int stream) { return stream >= 1 && stream <= t.Streams.Count; };
    const ExchangerList& e = t.Exchangers;
    for (int x = 1; x <= e.Count; ++x) {
        if (ValueAt(e.Balancing, x) != 1)
            continue;
        g.lastExchanger = x;
        const int hot = ValueAt(e.HotStream, x);
        const int cold = ValueAt(e.ColdStream, x);
        if (listed(hot))
            g.exchangers[static_cast<std::size_t>(hot)].push_back(x);
        if (listed(cold) && cold != hot)
            g.exchangers[static_cast<std::size_t>(cold)].push_back(x);
    }
    for (int h = 1; h <= t.HeatNodes.Count; ++h) {
        const int node = ValueAt(t.HeatNodes.Node, h);
        if (ValueAt(t.Nodes.Balancing, node) != 1)
            continue;
        g.lastHeatNode = h;
        for (int k = 1; k <= ValueAt(t.Nodes.StreamCount, node); ++k) {
            const int stream = std::abs(t.Nodes.Streams.At(node, k));
            if (listed(stream))
                g.heatNodeEntries[static_cast<std::size_t>(stream)].emplace_back(h, k);
        }
    }
    return g;
}

void checkExchangers(int stream, const StreamTerminals& g)
{
    const TaskModel& t = gTask;
    CalcErrorContext& c = gCalcError;
    c.ObjectKind = QStringLiteral("E");
    c.PropertyName = QStringLiteral("Enthalpy");
    const ExchangerList& e = t.Exchangers;
    const std::vector<int>& own = g.exchangers[static_cast<std::size_t>(stream)];
    for (int x : own) {
        c.ObjectName = ValueAt(e.Id, x);
        QStringList terminals;
        if (ValueAt(e.HotStream, x) == stream)
            terminals << QStringLiteral("HI") << QStringLiteral("HO");
        if (ValueAt(e.ColdStream, x) == stream)
            terminals << QStringLiteral("CI") << QStringLiteral("CO");
        for (QString terminal : terminals) {
            TerminalState s;
            double value = 0.0;
            if (GetExchangerTerminalWetness(x, terminal, false, s, value))
                checkWaterRegion(s);
        }
    }
    if (g.lastExchanger > 0 && (own.empty() || own.back() != g.lastExchanger))
        c.ObjectName = ValueAt(e.Id, g.lastExchanger);
}

void checkHeatNodes(int stream, const StreamTerminals& g)
{
    const TaskModel& t = gTask;
    CalcErrorContext& c = gCalcError;
    c.ObjectKind = QStringLiteral("HN");
    c.PropertyName = QStringLiteral("Enthalpy");
    const auto& own = g.heatNodeEntries[static_cast<std::size_t>(stream)];
    int named = 0;
    for (const auto& [h, k] : own) {
        if (h != named) {
            named = h;
            c.ObjectName = ValueAt(t.Nodes.Id, ValueAt(t.HeatNodes.Node, h));
        }
        double value = 0.0;
        checkWaterRegion(GetNodeTerminalWetness(h, k, false, value));
    }
    if (g.lastHeatNode > 0 && (own.empty() || own.back().first != g.lastHeatNode))
        c.ObjectName = ValueAt(t.Nodes.Id, ValueAt(t.HeatNodes.Node, g.lastHeatNode));
}

void checkHydraulicStream(int stream)
{
    const TaskModel& t = gTask;
    if (ValueAt(t.Hydraulic, stream) == 0 || ValueAt(t.Reduction, stream) != 0 || ValueAt(t.FromNode, stream) == 0 ||
        ValueAt(t.ToNode, stream) == 0)
        return;
    CalcErrorContext& c = gCalcError;
    c.ObjectKind = QStringLiteral("HS");
    c.ObjectName = ValueAt(t.Streams.Name, stream);
    c.PropertyName = QStringLiteral("Density");
    const StreamState s = GetStreamTPX(stream, false, false);
    CheckStreamVlePhase(stream, s.code, s.T, s.P);
}

double calculated(const VariableList& list, const QString& index)
{
    return ValueAt(list.CalculatedValue, index.trimmed().toInt());
}

struct CallForm {
    const char* prefix;
    int code;           // 0: the code is the call's second field
    bool density;
    bool waterName;     // the item is "ASME97(<water or steam>)"
};

constexpr std::array<CallForm, 6> kCallForms = {{
    {"[F<-4:", -4, false, true},
    {"[F<-5:", -5, false, true},
    {"[WD4<", -4, true, true},
    {"[WD5<", -5, true, true},
    {"[F2<", 0, false, false},
    {"[D<", 0, true, false},
}};

// One property call of an equation: its state passes the water-region and
// vapour-liquid checks.
void checkPropertyCall(const CallForm& form, const QStringList& fields)
{
    const TaskModel& t = gTask;
    CalcErrorContext& c = gCalcError;
    c.PropertyName = form.density ? QStringLiteral("Density") : QStringLiteral("Enthalpy");
    int stream = 0;
    int code = form.code;
    int first = 0;
    if (form.waterName) {
        SetCalcErrorItem(QStringLiteral("ASME97(") + GetText(code == kModelH2OLTP ? 515 : 517) + QLatin1Char(')'));
    } else {
        stream = fields.value(0).trimmed().toInt();
        code = fields.value(1).trimmed().toInt();
        first = 2;
        EnsurePropertyMethods();
        const QStringList& names = form.density ? gMethodsF3.Names : gMethodsF2.Names;
        SetCalcErrorItem(names.value(-code));
    }
    TerminalState s;
    s.code = code;
    s.T = calculated(t.Temperatures, fields.value(first));
    s.P = calculated(t.Pressures, fields.value(first + 1));
    s.X = calculated(t.Wetnesses, fields.value(first + 2));
    checkWaterRegion(s);
    CheckStreamVlePhase(stream, code, s.T, s.P);
}

void checkEquation(const QString& code)
{
    for (const CallForm& form : kCallForms) {
        const QString prefix = QString::fromLatin1(form.prefix);
        QString text = code;
        for (;;) {
            const int at = int(text.indexOf(prefix));
            if (at < 0)
                break;
            const int end = int(text.indexOf(QStringLiteral(">]"), at + prefix.size()));
            if (end < 0)
                break;
            checkPropertyCall(form, text.mid(at + prefix.size(), end - at - prefix.size()).split(QLatin1Char(':')));
            text = text.left(at).trimmed() + text.mid(end + 2).trimmed();
        }
    }
}

}  // namespace

QStringList DescribeVlePhase(const QString& objectKind, const QString& objectName, const QString& itemName,
                             int iteration, const VlePhaseState& state)
{
    const double L = std::max(state.L, 0.0);
    const double dTD = state.T - state.TD;
    const double dTB = state.TB - state.T;
    const QString unit = QLatin1Char(' ') + state.temperatureUnit;
    auto value = [](double x) { return CStrNumber(RoundToDecimals(x, 3)); };
    QString text;
    if (dTD > 0.1)
        text = QStringLiteral("T - TD = ") + value(dTD) + unit + QStringLiteral("; Overheated vapor");
    else if (dTB > 0.1)
        text = QStringLiteral("TB - T = ") + value(dTB) + unit + QStringLiteral("; Subcooled liquid");
    else if (dTD < -0.1 && dTB < -0.5)
        text = QStringLiteral("T - TD = ") + value(dTD) + unit + QStringLiteral("; V-L mixture (") +
               QString::number(qint64(std::nearbyint(L * 100))) + QStringLiteral("% of liquid)");

    const bool equation = ParseKind(objectKind) == Kind::UE || ParseKind(objectKind) == Kind::UDE ||
                          ParseKind(objectKind) == Kind::UF;
    QString header = (equation ? QStringLiteral("User-defined equation") : RunText(132, "Stream")) +
                     QLatin1Char(' ') + objectName + QStringLiteral("; ") +
                     (ParseKind(objectKind) == Kind::UE ? KindCode(Kind::UDE) : RunText(132, "Stream")) +
                     QLatin1Char(' ') + itemName + QStringLiteral("; ");
    const QString function = QStringLiteral(" -> Function ");
    QString label;
    EnsurePropertyMethods();
    if (objectKind == QLatin1String("HS")) {
        const bool gasMethod = state.code <= -10 && state.code >= -15;
        const bool liquidMethod = state.code == -8 || state.code == -9;
        if ((gasMethod && L < 0.05) || (liquidMethod && L > 0.95))
            return {};
        label = QStringLiteral("Density") + function + gMethodsF3.Names.value(-state.code);
    } else if (equation) {
        auto named = [&](const QStringList& names) { return names.contains(itemName); };
        if (named({QStringLiteral("HC(T,P)"), QStringLiteral("IG(T)"), QStringLiteral("SRK(T,P)")})) {
            if (L < 0.05)
                return {};
            if (L <= 0.95 || state.code == -8)
                header += RunText(800, "Warning");
            label = QStringLiteral("Enthalpy") + function + itemName;
        } else {
            if (named({QStringLiteral("HC-S(T,P)"), QStringLiteral("HC-C(T,P)")}) && L > 0.95)
                return {};
            if (named({QStringLiteral("HC-V(T,P)"), QStringLiteral("HC-G(T,P)"), QStringLiteral("NP-G(T,P)"),
                       QStringLiteral("SRK/API(T,P)"), QStringLiteral("NG(T,P)"), QStringLiteral("IG(T,P)")}) &&
                L < 0.05)
                return {};
            label = QStringLiteral("Density") + function + itemName;
        }
    } else {
        return {};
    }
    return {RunText(1250, "Iter.") + QLatin1Char(' ') + QString::number(iteration) + QStringLiteral("; ") + header,
            label + QStringLiteral("; ") + text};
}

void CheckStreamVlePhase(int stream, int code, double T, double P)
{
    if (code > -6 || code < -15 || !VleWorkbooksExist())
        return;
    // The calculation's table loads and property calls leave the context
    // of the state being checked as it was.
    const CalcErrorContext saved = gCalcError;
    const VleStateResult r = CalculateVleState(stream, T, P);
    gCalcError = saved;
    if (r.code != 0)
        return;
    const QString unit = gTask.Units.Temperature;
    auto toTask = [&](double kelvin) { return ConvertTemperature(QStringLiteral("K"), unit, kelvin); };
    VlePhaseState state;
    state.code = code;
    state.L = r.liquidFraction;
    state.T = toTask(T);
    state.TB = toTask(r.Tbubble);
    state.TD = toTask(r.Tdew);
    state.temperatureUnit = unit;
    const CalcErrorContext& c = gCalcError;
    const QStringList lines = DescribeVlePhase(c.ObjectKind, c.ObjectName, CalcErrorItemName(c), c.Iteration, state);
    if (lines.size() != 2)
        return;
    AppendToLog(QString(), QString());
    AppendToLog(QString(), lines[0]);
    LogIterationText(QString(), lines[1]);
}

namespace {

// The last material stream in the order of their names (among equal names
// the last in the list), 0 when there is none: the error context that a
// visit of every stream leaves, found without sorting when no stream has a
// check to make.
int lastStreamInOrder()
{
    const TaskModel& t = gTask;
    const QString none;
    const QString* last = nullptr;
    int lastStream = 0;
    for (int i = 1; i <= t.Streams.Count; ++i) {
        if (ValueAt(t.Energy, i) == 1)
            continue;
        const QString* name = i < t.Streams.Name.size() ? &t.Streams.Name[i] : &none;
        if (!last || !(*name < *last)) {
            last = name;
            lastStream = i;
        }
    }
    return lastStream;
}

}  // namespace

void CheckStreamPhase()
{
    CalcErrorContext& c = gCalcError;
    const int silent = c.Silent;
    c.Silent = 0;
    c.Iteration = gSolver.Iteration;
    const TaskModel& t = gTask;
    if (gSolver.HeatBalance == 1 || gSolver.HydraulicCalculation == 1) {
        SortStreamsByName();
        const StreamTerminals terminals = gSolver.HeatBalance == 1 ? gatherStreamTerminals() : StreamTerminals{};
        for (int stream : gStreamOrder) {
            if (stream < 1 || stream > t.Streams.Count || ValueAt(t.Energy, stream) == 1)
                continue;
            SetCalcErrorStream(stream);
            if (gSolver.HeatBalance == 1) {
                checkExchangers(stream, terminals);
                checkHeatNodes(stream, terminals);
            }
            if (gSolver.HydraulicCalculation == 1)
                checkHydraulicStream(stream);
        }
    } else {
        if (const int last = lastStreamInOrder())
            SetCalcErrorStream(last);
    }
    c.ObjectKind = KindCode(Kind::UE);
    const EquationList& e = t.Equations;
    for (int i = 1; i <= e.Count; ++i) {
        if (ValueAt(e.Kind, i) != 1)
            continue;
        c.ObjectName = ValueAt(e.Name, i);
        checkEquation(ValueAt(e.Code, i));
    }
    // The parameter workbooks are read again by the next check.
    ClearVleParameterCache();
    c.Silent = silent;
}

}  // namespace voran
