#include "solver/monte_carlo_perturbation.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "solver/results/user_functions.h"
#include "solver/variable_utilities.h"

namespace voran {

MonteCarloDraw gMonteCarloDraw;

namespace {

void perturbList(VariableList& list, int count, const MonteCarloSetting& run)
{
    for (int i = 1; i <= count && i < list.MeasuredValue.size(); ++i)
        list.MeasuredValue[i] =
            PerturbMeasuredValue(ValueAt(list.MaxError, i), ValueAt(list.Type, i), list.MeasuredValue[i], run);
}

bool ownMasterStream(const TaskModel& t, int stream)
{
    return stream > 0 && ValueAt(t.Master, stream) == stream && ValueAt(t.Energy, stream) != 1;
}

}  // namespace

void PerturbTaskValues(TaskModel& t, double factor, NormalStream& noise)
{
    const MonteCarloSetting run {true, factor > 0 ? factor : 1.0, &noise};
    perturbList(t.Streams, t.Streams.Count, run);
    ComponentList& c = t.Components;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        if (!ownMasterStream(t, s))
            continue;
        for (int k = 1; k <= c.Count; ++k) {
            if (!c.ConcMeasured.Contains(s, k) || !c.ConcType.At(s, k).startsWith(QLatin1Char('M')))
                continue;
            c.ConcMeasured(s, k) = PerturbMeasuredValue(c.ConcMaxError.At(s, k), c.ConcType.At(s, k),
                                                        c.ConcMeasured(s, k), run);
        }
    }
    perturbList(t.Temperatures, t.Temperatures.Count, run);
    perturbList(t.Pressures, t.Pressures.Count, run);
    perturbList(t.Roughnesses, t.Roughnesses.Count, run);
    perturbList(t.Wetnesses, t.Wetnesses.Count + t.GeneratedWetnessCount, run);
    perturbList(t.Auxiliaries, t.Auxiliaries.Count + t.GeneratedEquationCount, run);
}

bool PerturbMeasuredValues(const TaskModel& before)
{
    if (!gMonteCarloRun)
        return true;
    const TaskModel start = gTask;
    if (!ConvertTaskValues(gTask, true, true)) {
        Beep();
        return false;
    }
    gTask.InternalUnits = -1;
    NormalStream noise(gMonteCarloDraw.seed, gMonteCarloDraw.run);
    PerturbTaskValues(gTask, gMonteCarloDraw.factor, noise);
    if (!ConvertTaskValues(gTask, false, false)) {
        gTask = start;
        Beep();
        return false;
    }
    CopyResultStatuses(before, true);
    EvaluateUdfAuxiliaries(before);
    gTask.InternalUnits = 0;
    return true;
}

}  // namespace voran
