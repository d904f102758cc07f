#include "solver/two_phase_variables.h"

#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/terminal_states.h"
#include "properties/streams/water_averaging.h"
#include "properties/water/water_properties.h"
#include "solver/equation_system.h"

#include <algorithm>
#include <cstdlib>

namespace voran {

namespace {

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

}  // namespace

void AddTwoPhaseWetnessVariable(int model, int tVariable, int pVariable, int xVariable, QStringList& registered,
                                double T, double P, double X, double& value, int& index)
{
    index = 0;
    if (xVariable == 0 || model != kModelH2OTP)
        return;
    const QString key = QStringLiteral("%1&%2&%3").arg(tVariable).arg(pVariable).arg(xVariable);
    if (registered.contains(key))
        return;
    registered.append(key);
    bool failed = false;
    const double entropy = GetWaterEntropyAveraged(kModelH2OTP, T, P, X, failed);
    value = std::max(kLowestStartEntropy, failed ? 0.0 : entropy);
    TaskModel& t = gTask;
    t.GeneratedWetnessCount = static_cast<int>(registered.size());
    VariableList& x = t.Wetnesses;
    index = x.Count + t.GeneratedWetnessCount;
    if (x.Type.size() <= index)
        ResizeWetnessArrays(index);
    const QString name = QStringLiteral("[X<%1>]").arg(xVariable);
    x.Name[index] = name;
    x.Description[index] = name + QStringLiteral("-[XPS<%1:%2>]&[T<%3>]-[TPS<%1:%2>]").arg(pVariable).arg(index).arg(tVariable);
    x.Type[index] = QStringLiteral("N");
    x.MeasuredValue[index] = value;
    x.CalculatedValue[index] = value;
    x.MaxError[index] = 0.0;
    x.CalculatedError[index] = 0.0;
}

void AddTwoPhaseStateVariables()
{
    QStringList registered;
    if (gSolver.HeatBalance != 1)
        return;
    addHeatNodeStateVariables(registered);
    addExchangerStateVariables(registered);
}

}  // namespace voran
