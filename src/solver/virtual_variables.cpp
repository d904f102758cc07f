/*
 * Prepares gTask for balancing in one basis when flows or compositions are given in another. The
 * given measurement moves into a generated auxiliary variable behind the counted ones, and the
 * stream's own flow or concentration becomes a start value, mostly unmeasured. The driver takes
 * each stream in a fixed order: save the flow, save and convert the composition, then convert the
 * flow, because each step reads what the one before has left. A separate check names the first
 * stream whose basis cannot be converted. Balance basis 4 needs none of this.
 */
#include "solver/virtual_variables.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "solver/equation_system.h"

namespace voran {

namespace {

// The state of a variable at the moment it is saved, held by value because the original is
// overwritten afterwards.
struct SourceValues {
    QString type;
    double measured = 0;
    double calculated = 0;
    double tolerance = 0;
    double error = 0;
};

// Appends one generated auxiliary variable behind the list's count and the
// generated ones before it; returns its index.
int appendGenerated(const QString& name, const QString& description, const SourceValues& v)
{
    TaskModel& t = gTask;
    VariableList& a = t.Auxiliaries;
    // With Count 5 and two generated variables the new one gets index 8. The counter is raised at
    // the end, so the next call continues behind it.
    const int n = a.Count + t.GeneratedEquationCount + 1;
    if (n >= a.Type.size())
        ResizeAuxiliaryArrays(n);
    a.Name[n] = name;
    a.Description[n] = description + QStringLiteral("-virtual");
    a.Type[n] = v.type;
    a.MeasuredValue[n] = v.measured;
    a.CalculatedValue[n] = v.calculated;
    a.MaxError[n] = v.tolerance;
    a.CalculatedError[n] = v.error;
    a.Source[n].clear();
    t.GeneratedEquationCount += 1;
    return n;
}

QString typeLetter(const QString& type) { return type.left(1); }

bool isHumidGas(int basis) { return basis > 9; }

void addFlowVariable(int j)
{
    VariableList& s = gTask.Streams;
    QString t = typeLetter(s.Type[j]);
    // A measurement with no tolerance or no value is carried as gTypeF; only the generated
    // variable sees this changed type at first.
    if (t == gTypeM && (IsNearZero(s.MaxError[j]) || IsNearZero(s.MeasuredValue[j])))
        t = gTypeF;
    if (t == gTypeZ) {
        t = gTypeF;
        s.MeasuredValue[j] = s.CalculatedValue[j] = 0;
    }
    appendGenerated(QStringLiteral("[S<%1>]").arg(j), s.Name[j],
                    {t, s.MeasuredValue[j], s.CalculatedValue[j], s.MaxError[j], s.CalculatedError[j]});
    // The stream's type may change only now that the generated variable holds the given one. A
    // flow measured as 50 with tolerance 2 leaves type M and 50 there, and the stream continues as
    // N, starting at 50.
    s.Type[j] = gTypeN;
    // A zero flow that is not gTypeF starts at 1, while a zero flow of gTypeF stays gTypeF, so it
    // is not released as an unknown.
    if (t != gTypeF && IsNearZero(s.MeasuredValue[j]))
        s.MeasuredValue[j] = s.CalculatedValue[j] = 1;
    else if (t == gTypeF && IsNearZero(s.MeasuredValue[j]))
        s.Type[j] = gTypeF;
}

// The water of a humid gas starts at 0.15 as an unmeasured variable: the
// liquid water of a stream that has it, else the steam.
void startHumidWater(int j, int water, int steam)
{
    TaskModel& t = gTask;
    ComponentList& c = t.Components;
    auto start = [&](int k) {
        // An index of 0 or less means that the task has no such component, and nothing is started.
        if (k <= 0 || !c.ConcType.Contains(j, k))
            return;
        c.ConcMeasured(j, k) = c.ConcCalculated(j, k) = 0.15;
        c.ConcType(j, k) = gTypeN;
    };
    if (ValueAt(t.LiquidWater, j) != 0) {
        // With liquid water only the water is released; steam becomes gTypeF, so that the two are
        // not both unknown.
        start(water);
        if (steam > 0 && c.ConcType.Contains(j, steam))
            c.ConcType(j, steam) = gTypeF;
    } else {
        start(steam);
    }
}

// Every concentration's measurement goes into its generated variable before
// the water of a humid gas gets its start value, so that a water content
// measured after another component is kept.
void addCompositionVariables(int j, int water, int steam)
{
    TaskModel& t = gTask;
    ComponentList& c = t.Components;
    int last = 0;
    for (int i = 1; i <= c.Count; ++i) {
        if (!c.ConcType.Contains(j, i))
            continue;
        QString type = typeLetter(c.ConcType(j, i));
        if (type == gTypeM && (IsNearZero(c.ConcMaxError.At(j, i)) || IsNearZero(c.ConcMeasured(j, i))))
            type = gTypeF;
        // The generated variables of one composition form an unbroken block, and last is its end;
        // the preparation below counts back from it.
        last = appendGenerated(QStringLiteral("[C<%1:%2>]").arg(j).arg(i), ValueAt(c.Name, i),
                               {type, c.ConcMeasured(j, i), c.ConcCalculated(j, i), c.ConcMaxError.At(j, i),
                                c.ConcCalculatedError.At(j, i)});
    }
    if (isHumidGas(ValueAt(t.ConcBasis, j)))
        startHumidWater(j, water, steam);
    PrepareVirtualComposition(j, c.Count, last);
}

// The start value of a flow given in another basis, in the balance basis.
void convertFlowStartValue(int j)
{
    TaskModel& t = gTask;
    const int master = ValueAt(t.Master, j);
    if (master <= 0 || master >= t.ConcBasis.size())
        return;
    const int kept = t.ConcBasis[master];
    // The factor is calculated as if the master's composition were already in the balance basis.
    // The kept basis returns before the result is tested, so a failure leaves it unchanged too.
    t.ConcBasis[master] = t.BalanceBasis;
    double factor = 1;
    const bool ok = GetStreamConcentrationFactor(j, factor, false, false);
    t.ConcBasis[master] = kept;
    if (!ok)
        return;
    // Both values end up equal: a calculated 50 with factor 0.8 gives 40 for each, whatever the
    // measured value was.
    t.Streams.CalculatedValue[j] *= factor;
    t.Streams.MeasuredValue[j] = t.Streams.CalculatedValue[j];
}

// The name of a flow or composition basis in the refusal of a conversion.
QString basisName(int basis)
{
    switch (basis) {
    case 3:
        return GetText(2110) + QLatin1Char(' ') + GetText(2113);
    case 4:
        return GetText(2089);
    case 12:
        return GetText(2113) + QStringLiteral(" (") + GetText(2109) + QLatin1Char(')');
    default: {
        const QString caption = GetBasisCaption(basis);
        return caption.isEmpty() ? QString::number(basis) : caption;
    }
    }
}

}  // namespace

void PrepareVirtualComposition(int stream, int component, int lastAuxiliary)
{
    TaskModel& t = gTask;
    ComponentList& c = t.Components;
    // The conversion needs the whole composition, so a call for any component but the last does
    // nothing.
    if (component != c.Count)
        return;
    Fractions x;
    int water = 0;
    double waterFraction = 0, mean = 0;
    const Fractions mw = TaskMolarMasses();
    // Each step needs the result of the one before, and && stops at the first failure; the
    // concentrations then keep their values, but the types below are still set.
    bool ok = GetStreamMoleFractions(stream, false, x) &&
              ApplyHumidityToComposition(stream, false, false, water, waterFraction, x) &&
              GetMeanMWFromMoleFractions(x, mw, mean, ZeroTolerance());
    if (ok && (t.BalanceBasis == 0 || t.BalanceBasis == 1)) {
        Fractions w = x;
        // Basis 1 takes the mole fractions as they are, basis 0 turns them into mass fractions:
        // 0.5 and 0.5 with molar masses 2 and 18 have the mean 10 and give 0.1 and 0.9.
        if (t.BalanceBasis == 0)
            ok = MoleToMassFractions(x, mw, w, mean, ZeroTolerance());
        for (int k = 1; ok && k <= c.Count && k < static_cast<int>(w.size()); ++k)
            if (c.ConcMeasured.Contains(stream, k))
                c.ConcMeasured(stream, k) = c.ConcCalculated(stream, k) = w[static_cast<std::size_t>(k)];
    }
    const bool humid = isHumidGas(ValueAt(t.ConcBasis, stream));
    const bool liquid = ValueAt(t.LiquidWater, stream) != 0;
    const int waterComponent = GetWaterComponentIndex();
    const int steamComponent = GetSteamComponentIndex();
    VariableList& a = t.Auxiliaries;
    for (int k = 1; k <= c.Count; ++k) {
        // With lastAuxiliary 14 and 4 components, k = 1 to 4 gives 11 to 14. An index within Count
        // would be one of the task's own auxiliaries and is skipped.
        const int b = lastAuxiliary - c.Count + k;
        if (b <= a.Count || !c.ConcType.Contains(stream, k))
            continue;
        // A component becomes unmeasured unless its generated variable is gTypeF with a zero
        // value; such a component stays gTypeF, except for the water of a humid gas.
        if (!(a.Type[b].startsWith(gTypeF) && IsNearZero(a.CalculatedValue[b]))) {
            c.ConcType(stream, k) = gTypeN;
            continue;
        }
        const bool humidWater = humid && ((liquid && k == waterComponent) || (!liquid && k == steamComponent));
        c.ConcType(stream, k) = humidWater ? gTypeN : gTypeF;
        // The generated steam content is free unless the stream has an entry for saturated steam.
        if (humidWater && !liquid && k == steamComponent)
            a.Type[b] = ValueAt(t.SaturatedSteam, stream).isEmpty() ? gTypeN : gTypeF;
    }
}

QString UnsupportedBasisConversion()
{
    const TaskModel& t = gTask;
    if (t.BalanceBasis == 4)
        return QString();
    const bool massOrMoles = t.BalanceBasis == 0 || t.BalanceBasis == 1;
    auto refusal = [&](int text, int stream, int basis) {
        // One arg call with all three strings replaces the markers in a single pass, so a "%2"
        // inside a stream name is not expanded.
        return GetText(text)
            .arg(ValueAt(t.Streams.Name, stream), basisName(basis), basisName(t.BalanceBasis));
    };
    for (int j = 1; j <= t.Streams.Count; ++j) {
        const int flow = ValueAt(t.FlowBasis, j);
        // Balance basis 0 or 1 accepts any flow basis but 4; any other balance basis needs flows
        // already given in it. Energy streams are not tested.
        if (ValueAt(t.Energy, j) == 0 && flow != t.BalanceBasis && (!massOrMoles || flow == 4))
            return refusal(9601, j, flow);
        if (gSolver.ComponentBalance != 1 || !IsMultiComponentStream(j))
            continue;
        const int conc = ValueAt(t.ConcBasis, j);
        // For balance basis 0 the concentration bases 1, 2, 10 and 11 pass, while 3 to 9, 12 and
        // above are refused.
        if (conc != t.BalanceBasis && (!massOrMoles || conc == 12 || (conc > 2 && conc < 10) || conc > 12))
            return refusal(9602, j, conc);
    }
    return QString();
}

void AddVirtualVariables()
{
    TaskModel& t = gTask;
    if (t.BalanceBasis == 4)
        return;
    const int steam = GetSteamComponentIndex();
    const int water = GetWaterComponentIndex();
    // The first molar mass shows whether the components have been resolved; the negated test also
    // catches NaN. A failure only beeps, except for a single unnamed component, and the loop still
    // runs.
    if (!(ValueAt(t.Components.MolarMass, 1) > 0)) {
        ResolveCode code = ResolveCode::Ok;
        if (!ResolveTaskComponents(code) &&
            !(t.Components.Count == 1 && ValueAt(t.Components.Name, 1).isEmpty()))
            Beep();
    }
    for (int j = 1; j <= t.Streams.Count; ++j) {
        const bool material = ValueAt(t.Energy, j) == 0;
        const bool otherFlowBasis = material && ValueAt(t.FlowBasis, j) != t.BalanceBasis;
        if (otherFlowBasis)
            addFlowVariable(j);
        if (gSolver.ComponentBalance == 1 && IsMultiComponentStream(j) && ValueAt(t.ConcBasis, j) != t.BalanceBasis)
            addCompositionVariables(j, water, steam);
        // Comes last because the factor depends on the composition, which has just been replaced.
        // The flow and concentration bases themselves are left as given.
        if (otherFlowBasis)
            convertFlowStartValue(j);
    }
}

}  // namespace voran
