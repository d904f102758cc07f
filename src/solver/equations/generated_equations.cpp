#include "solver/equations/generated_equations.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "properties/properties.h"
#include "solver/equations/element_balances.h"
#include "solver/variable_utilities.h"

#include <charconv>
#include <initializer_list>

namespace voran {

namespace {

QString num(double v) { return QString::number(v, 'g', 15); }

// "[kind<a:b:...>]" of the numbers, as written by the equation language.
// (Built by parts: the texts of every pass are made anew, and a pattern
// with placeholders costs several times as much.)
QString token(const char* kind, std::initializer_list<int> numbers)
{
    char content[96];
    char* end = content;
    for (const int n : numbers) {
        if (end != content)
            *end++ = ':';
        end = std::to_chars(end, content + sizeof content, n).ptr;
    }
    return TokenText(QLatin1String(kind), QLatin1String(content, end - content));
}

QString token(const char* kind, int n) { return token(kind, {n}); }
QString concToken(int master, int k) { return token("C", {master, k}); }

double molarMass(int k) { return ValueAt(gTask.Components.MolarMass, k); }

// "(" [Ck] op MWk "+" ... "0)" over the components that are not fixed at 0.
QString molarSum(int master, const char* op)
{
    const ComponentList& c = gTask.Components;
    QString text = QStringLiteral("(");
    for (int k = 1; k <= c.Count; ++k) {
        if (c.ConcType.At(master, k).startsWith(gTypeF) && IsNearZero(c.ConcCalculated.At(master, k)))
            continue;
        text += concToken(master, k) + QLatin1String(op) + num(molarMass(k)) + QStringLiteral("+");
    }
    return text + QStringLiteral("0)");
}

QString sumDivided(int master) { return molarSum(master, "/"); }
QString sumTimes(int master) { return molarSum(master, "*"); }

int modelVariable(const QList<StreamProperty>& list, int s) { return ValueAt(list, s).Variable; }

// The stream's density: its variable, the text of its equation (in
// parentheses, so that it binds as one factor), or its model's token.
QString density(int s, bool normalState)
{
    const TaskModel& t = gTask;
    const StreamProperty d = ValueAt(t.Density, s);
    if (d.Variable >= 1)
        return token("V", d.Variable);
    if (d.Equation >= 1)
        return QStringLiteral("(") + ValueAt(t.Equations.Code, d.Equation) + QStringLiteral(")");
    const int p = -modelVariable(t.PropertyModel, s);
    if (normalState)
        return token("D", {s, p, 0, 0, 0});
    return token("D", {s, p, modelVariable(t.ModelTemperature, s), modelVariable(t.ModelPressure, s),
                       modelVariable(t.ModelWetness, s)});
}

QString componentDensity(int s, int k)
{
    const TaskModel& t = gTask;
    return token("D2", {s, k, modelVariable(t.ModelTemperature, s), modelVariable(t.ModelPressure, s),
                        modelVariable(t.ModelWetness, s)});
}

// The water-vapour share of a saturated gas, without and with its wetness
// factor.
struct SaturationShare {
    QString base;
    QString wetness;
    QString whole() const { return base + wetness; }
};

SaturationShare saturationShare(int s)
{
    const TaskModel& t = gTask;
    SaturationShare p;
    if (ValueAt(t.Hydraulic, s) != 0) {
        p.base = token("SP2", s) + QStringLiteral("/") + token("P2", s);
        return p;
    }
    p.base = token("SP", modelVariable(t.ModelTemperature, s)) + QStringLiteral("/") +
             token("P", modelVariable(t.ModelPressure, s));
    const int x = modelVariable(t.ModelWetness, s);
    if (x >= 1)
        p.wetness = QStringLiteral("*") + token("X", x);
    return p;
}

bool saturated(int s) { return !ValueAt(gTask.SaturatedSteam, s).trimmed().isEmpty(); }

// The water component of a humid gas: water with a liquid-water variable,
// else steam.
int humidWater(int s)
{
    return ValueAt(gTask.LiquidWater, s) != 0 ? GetWaterComponentIndex() : GetSteamComponentIndex();
}

QString massTerms(int j, int s, int m, int i, int basis)
{
    const QString ci = concToken(m, i);
    const QString v = token("V", j);
    const int w = humidWater(s);
    const int liquid = ValueAt(gTask.LiquidWater, s);
    switch (basis) {
    case 1: return ci + "-" + v + "*" + num(molarMass(i)) + "*" + sumDivided(m);
    case 2: return ci + "-" + v + "*" + componentDensity(s, i) + "/" + componentDensity(s, 0);
    case 10:
        if (i == w && liquid != 0)
            return ci + "-" + token("X", liquid);
        if (i == w && saturated(s)) {
            const SaturationShare p = saturationShare(s);
            return ci + "-" + p.base + "*" + num(molarMass(w)) + "*" + sumDivided(m) + p.wetness;
        }
        if (i == w)
            return ci + "-" + v;
        return ci + "-" + v + "*(1-" + concToken(m, w) + ")";
    case 11: {
        if (i == w) {
            const QString x = liquid != 0 ? token("X", liquid) : saturated(s) ? saturationShare(s).whole() : v;
            return ci + "-" + x + "*" + num(molarMass(w)) + "*" + sumDivided(m);
        }
        const QString y = saturated(s) ? saturationShare(s).whole() : token("V", j + w - i);
        return ci + "-" + v + "*(1-" + y + ")*" + num(molarMass(i)) + "*" + sumDivided(m);
    }
    default: return QString();
    }
}

QString molarTerms(int j, int s, int m, int i, int basis)
{
    const QString ci = concToken(m, i);
    const QString v = token("V", j);
    const int w = humidWater(s);
    const int liquid = ValueAt(gTask.LiquidWater, s);
    switch (basis) {
    case 0: return ci + "-" + v + "/" + num(molarMass(i)) + "*" + sumTimes(m);
    case 2:
        return ci + "-" + v + "*" + componentDensity(s, i) + "/" + componentDensity(s, 0) + "*" + sumTimes(m) + "/" +
               num(molarMass(i));
    case 10:
        if (i == w && liquid != 0)
            return ci + "-" + token("X", liquid) + "/" + num(molarMass(w)) + "*" + sumTimes(m);
        if (i == w && saturated(s))
            return ci + "-" + saturationShare(s).whole();
        if (i == w)
            return ci + "-" + v + "*" + sumTimes(m) + "/" + num(molarMass(w));
        if (saturated(s)) {
            const SaturationShare p = saturationShare(s);
            return ci + "-" + v + "*(1-" + p.base + "*" + num(molarMass(w)) + "/" + sumTimes(m) + p.wetness + ")";
        }
        return ci + "-" + v + "*(1-" + concToken(m, w) + ")";
    case 11:
        if (i == w && liquid != 0)
            return ci + "-(" + token("X", liquid) + ")";
        if (i == w && saturated(s))
            return ci + "-" + saturationShare(s).whole();
        if (i == w)
            return ci + "-" + v;
        return ci + "-" + v + "*(1-" + concToken(m, w) + ")";
    default: return QString();
    }
}

void writeEquation(int n, const QString& code, int kind)
{
    EquationList& e = gTask.Equations;
    if (n >= e.Code.size())
        ResizeEquationArrays(n);
    e.Name[n] = QStringLiteral("UDE<") + QString::number(n) + QLatin1Char('>');
    e.Description[n] = QStringLiteral("virtual");
    e.Code[n] = code;
    e.Kind[n] = kind;
}

}  // namespace

bool IsStreamAtBalancedNode(int stream)
{
    const TaskModel& t = gTask;
    if (t.Nodes.Count <= 0)
        return false;
    return ValueAt(t.Nodes.Balancing, ValueAt(t.FromNode, stream)) == 1 ||
           ValueAt(t.Nodes.Balancing, ValueAt(t.ToNode, stream)) == 1;
}

QString BuildFlowBasisEquation(int auxiliary, int stream)
{
    const TaskModel& t = gTask;
    if (!EnsureTaskMolarMasses())
        return QString();
    const int m = ValueAt(t.Master, stream);
    QString text = token("S", stream) + QStringLiteral("-") + token("V", auxiliary);
    if (ValueAt(t.Stock, stream) != 1 && t.PeriodFactor != 1 && t.PeriodFactor != 0)
        text += QStringLiteral("/") + num(t.PeriodFactor);
    const int own = ValueAt(t.FlowBasis, stream);
    if (t.BalanceBasis == 0) {
        switch (own) {
        case 1: return text + QStringLiteral("/") + sumDivided(m);
        case 2: return text + QStringLiteral("*") + density(stream, false);
        case 3: return text + QStringLiteral("*") + density(stream, true);
        default: return QString();
        }
    }
    if (t.BalanceBasis == 1) {
        switch (own) {
        case 0: return text + QStringLiteral("/") + sumTimes(m);
        case 2: return text + QStringLiteral("*") + density(stream, false) + QStringLiteral("/") + sumTimes(m);
        case 3: return text + QStringLiteral("*") + density(stream, true) + QStringLiteral("/") + sumTimes(m);
        default: return QString();
        }
    }
    return QString();
}

QString BuildConcBasisEquation(int auxiliary, int stream, int component)
{
    const TaskModel& t = gTask;
    const int m = ValueAt(t.Master, stream);
    const int basis = ValueAt(t.ConcBasis, m);
    if (basis == 12 || !EnsureTaskMolarMasses())
        return QString();
    if (basis > 9 && GetSteamComponentIndex() == 0 && GetWaterComponentIndex() == 0)
        return QString();
    if (t.BalanceBasis == 0)
        return massTerms(auxiliary, stream, m, component, basis);
    if (t.BalanceBasis == 1)
        return molarTerms(auxiliary, stream, m, component, basis);
    return QString();
}

void AddGeneratedEquations()
{
    TaskModel& t = gTask;
    if (t.GeneratedEquationCount <= 0 && t.GeneratedWetnessCount <= 0)
        return;
    const VariableList& a = t.Auxiliaries;
    int n = t.Equations.Count;
    for (int j = a.Count + 1; j <= a.Count + t.GeneratedEquationCount && j < a.Name.size(); ++j) {
        int s = 0, i = 0;
        ParseTokenIndices(a.Name[j], s, i);
        QString text;
        int kind = kEquationBalance;
        if (i != 0) {
            text = BuildConcBasisEquation(j, s, i);
            if (t.Components.ConcType.At(ValueAt(t.Master, s), i).startsWith(gTypeF))
                kind = kEquationBalanceUnused;
        } else {
            text = BuildFlowBasisEquation(j, s);
            if ((!IsStreamAtBalancedNode(s) && !IsStreamOfBalancedExchanger(s) && !IsStreamInUserEquations(s)) ||
                ValueAt(t.Streams.Type, s).startsWith(gTypeF))
                kind = kEquationBalanceUnused;
        }
        writeEquation(++n, text, kind);
    }
    const VariableList& x = t.Wetnesses;
    for (int w = x.Count + 1; w <= x.Count + t.GeneratedWetnessCount && w < x.Description.size(); ++w) {
        QString first, second;
        SplitAtFirst(x.Description[w], QStringLiteral("&"), first, second);
        for (const QString& part : {first, second})
            if (!part.trimmed().isEmpty())
                writeEquation(++n, part.trimmed(), kEquationBalance);
    }
    if (n < t.Equations.Code.size() - 1)
        ResizeEquationArrays(n);
}

}  // namespace voran

namespace voran {

bool GetReactionAuxiliaries(int component, QList<int>& variables, QList<int>& elements)
{
    variables.clear();
    elements.clear();
    for (int e = 1; e <= gElements.ElementCount; ++e) {
        const int v = GetElementAuxiliary(e, component);
        if (v > 0 && !ValueAt(gTask.Auxiliaries.Type, v).startsWith(gTypeF)) {
            variables.append(v);
            elements.append(e);
        }
    }
    return !variables.isEmpty();
}

void AddElementSumEquations()
{
    const TaskModel& t = gTask;
    int n = static_cast<int>(t.Equations.Code.size()) - 1;
    for (int j = 1; j <= t.Components.Count; ++j) {
        QList<int> variables, elements;
        if (!GetReactionAuxiliaries(j, variables, elements))
            continue;
        double rest = 1.0;
        QStringList tokens;
        for (int e = 1; e <= gElements.ElementCount; ++e)
            if (!elements.contains(e))
                rest -= gElements.MassFractions.At(e, j);
        for (int v : variables)
            tokens << token("V", v);
        writeEquation(++n, tokens.join(QStringLiteral("+")) + QStringLiteral("-") + num(100.0 * rest), kEquationBalance);
    }
}

}  // namespace voran
