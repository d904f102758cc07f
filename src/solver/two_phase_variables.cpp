/*
 * Walks the terminals of balanced heat nodes and exchangers, then the property calls in balance
 * equations, and turns the two-phase states found there into extra variables behind the wetness
 * list. The walks hand one shared list of registered keys to AddTwoPhaseWetnessVariable, which
 * filters by model, drops repeats and derives the slot of a new variable from the length of that
 * list. The variables are therefore numbered in the order of the walks.
 */
#include "solver/two_phase_variables.h"

#include "core/task/task.h"
#include "equations/equations.h"
#include "properties/properties.h"
#include "solver/equation_system.h"

#include <algorithm>
#include <cstdlib>

namespace voran {

namespace {

// Floor for the start entropy; a failed property calculation counts as 0 and so starts from this
// value too.
constexpr double kLowestStartEntropy = 1000.0;

void addHeatNodeStateVariables(QStringList& registered)
{
    const TaskModel& t = gTask;
    for (int hn = 1; hn <= t.HeatNodes.Count; ++hn) {
        const int node = ValueAt(t.HeatNodes.Node, hn);
        if (ValueAt(t.Nodes.Balancing, node) != 1)
            continue;
        gCalcError.ObjectName = ValueAt(t.Nodes.Id, node);
        for (int k = 1; k <= ValueAt(t.Nodes.StreamCount, node); ++k) {
            // Stream entries of a node can be negative; the magnitude is the index that the stream
            // lists need.
            const int stream = std::abs(gTask.Nodes.Streams.At(node, k));
            if (ValueAt(gTask.Energy, stream) == 1)
                continue;
            double entropy = 0.0, value = 0.0;
            int index = 0;
            const TerminalState s = GetNodeTerminalWetness(hn, k, false, entropy);
            const Table3D<int>& vars = gTask.HeatNodes.StreamVars;
            AddTwoPhaseWetnessVariable(s.code, vars.At(hn, k, kEndTemperature), vars.At(hn, k, kEndPressure),
                                       s.wetnessVariable, registered, s.T, s.P, s.X, value, index);
        }
    }
}

void addExchangerStateVariables(QStringList& registered)
{
    for (int i = 1; i <= gTask.Exchangers.Count; ++i) {
        if (ValueAt(gTask.Exchangers.Balancing, i) != 1)
            continue;
        const Table2D<int>* columns[] = {&gTask.Exchangers.HotIn, &gTask.Exchangers.HotOut,
                                         &gTask.Exchangers.ColdIn, &gTask.Exchangers.ColdOut};
        // Parallel to the columns above: entry 2 pairs ColdIn with CI, so a change of order has to
        // be made in both arrays.
        const char* names[] = {"HI", "HO", "CI", "CO"};
        for (int n = 0; n < 4; ++n) {
            QString terminal = QString::fromLatin1(names[n]);
            TerminalState s;
            double entropy = 0.0, value = 0.0;
            int index = 0;
            GetExchangerTerminalWetness(i, terminal, false, s, entropy);
            const Table2D<int>& c = *columns[n];
            AddTwoPhaseWetnessVariable(s.code, c.At(i, kEndTemperature), c.At(i, kEndPressure), s.wetnessVariable,
                                       registered, s.T, s.P, s.X, value, index);
        }
    }
}

// The method code of a stored method part: "3-" and "-3" both give -3.
int methodCode(const QString& part)
{
    int position = 0;
    if (ParseMethodPart(part, position))
        return -position;
    int number = 0;
    ParsePartNumber(part, number);
    return number;
}

double calculatedValue(const VariableList& list, int index) { return ValueAt(list.CalculatedValue, index); }

// A property call "[F<method:T:P:X>]" of water and steam from T and P with a
// wetness variable gets the same state variable as a terminal would.
void addWetnessVariableForFunctionRef(const QString& kind, const QString& argument, QStringList& registered)
{
    if (kind != QLatin1String("F"))
        return;
    // An argument "-3:12:7:4" splits into the method "-3" and the numbers 12, 7 and 4 for T, P and
    // X. Without a colon the whole argument is the method and no numbers follow.
    const int first = static_cast<int>(argument.indexOf(QLatin1Char(':')));
    const QString method = first < 0 ? argument : argument.left(first);
    const QStringList rest =
        first < 0 ? QStringList() : argument.mid(first + 1).replace(QLatin1Char(':'), QLatin1Char('&')).split(u'&');
    // Parts that are missing leave their 0, which for X ends the function below; parts beyond the
    // third are ignored.
    int vars[3] = {0, 0, 0};
    for (int k = 0; k < 3 && k < rest.size(); ++k)
        ParsePartNumber(rest.at(k), vars[k]);
    const int code = methodCode(method);
    if (code != kModelH2OTP || vars[2] <= 0)
        return;
    const TaskModel& t = gTask;
    double value = 0.0;
    int index = 0;
    AddTwoPhaseWetnessVariable(code, vars[0], vars[1], vars[2], registered, calculatedValue(t.Temperatures, vars[0]),
                               calculatedValue(t.Pressures, vars[1]), calculatedValue(t.Wetnesses, vars[2]), value,
                               index);
}

void addEquationStateVariables(QStringList& registered)
{
    const EquationList& e = gTask.Equations;
    for (int i = 1; i <= e.Count; ++i) {
        if (ValueAt(e.Kind, i) != kEquationBalance)
            continue;
        // The kind is compared with an upper-case F, hence the conversion before the tokens are
        // taken.
        for (const EquationToken& token : FindTokens(ValueAt(e.Code, i).trimmed().toUpper()))
            addWetnessVariableForFunctionRef(token.kind, token.content, registered);
    }
}

}  // namespace

void AddTwoPhaseWetnessVariable(int model, int tVariable, int pVariable, int xVariable, QStringList& registered,
                                double T, double P, double X, double& value, int& index)
{
    index = 0;
    if (xVariable == 0 || model != kModelH2OTP)
        return;
    // The separators keep combinations apart: T 1, P 12 and T 11, P 2 would otherwise give the
    // same digits.
    const QString key = QStringLiteral("%1&%2&%3").arg(tVariable).arg(pVariable).arg(xVariable);
    if (registered.contains(key))
        return;
    registered.append(key);
    bool failed = false;
    const double entropy = GetWaterEntropyAveraged(kModelH2OTP, T, P, X, failed);
    value = std::max(kLowestStartEntropy, failed ? 0.0 : entropy);
    TaskModel& t = gTask;
    // The key has to be in the list by now: with a Count of 10 and a third key registered, the
    // slot becomes 13.
    t.GeneratedWetnessCount = static_cast<int>(registered.size());
    VariableList& x = t.Wetnesses;
    index = x.Count + t.GeneratedWetnessCount;
    if (x.Type.size() <= index)
        ResizeWetnessArrays(index);
    const QString name = QStringLiteral("[X<%1>]").arg(xVariable);
    x.Name[index] = name;
    // With P 7, T 12, X 4 and slot 13 this reads "[X<4>]-[XPS<7:13>]&[T<12>]-[TPS<7:13>]": two
    // differences joined by "&", both evaluated from the pressure and this new variable.
    x.Description[index] = name + QStringLiteral("-[XPS<%1:%2>]&[T<%3>]-[TPS<%1:%2>]").arg(pVariable).arg(index).arg(tVariable);
    x.Type[index] = QStringLiteral("N");
    x.MeasuredValue[index] = value;
    x.CalculatedValue[index] = value;
    x.MaxError[index] = 0.0;
    x.CalculatedError[index] = 0.0;
}

void AddTwoPhaseStateVariables()
{
    // Starts empty on each call, so the slots are assigned again from directly behind the list's
    // own count.
    QStringList registered;
    if (gSolver.HeatBalance == 1) {
        addHeatNodeStateVariables(registered);
        addExchangerStateVariables(registered);
    }
    addEquationStateVariables(registered);
}

}  // namespace voran
