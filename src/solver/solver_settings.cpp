#include "solver/solver_settings.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "solver/equation_system.h"

#include <algorithm>
#include <cmath>

namespace voran {

void PrepareSolverSettings(int variant, int componentBalances, bool heatBalances)
{
    const TaskModel& t = gTask;
    EquationSystem& s = gSolver;
    s.HeatBalance = 0;
    s.KineticEnergyBalance = 0;
    s.ComponentBalance = 0;
    s.HydraulicCalculation = 0;
    s.UserFunctions = 0;
    s.WithoutNormalization = 0;
    gMonteCarloRun = false;

    if (t.Components.Count > 1)
        s.ComponentBalance = componentBalances;
    if (heatBalances && (t.EnergyCount > 0 || t.HeatNodes.Count > 0 || t.Exchangers.Count > 0)) {
        s.HeatBalance = 1;
        if (CountStreamsWithDiameter() > 0)
            s.KineticEnergyBalance = 1;
    }
    if (t.HydraulicCount > 0 || t.Nodes.HydraulicCount > 0)
        s.HydraulicCalculation = 1;
    if (CountActiveEquations() > 0)
        s.UserFunctions = 1;

    s.SQPD = std::clamp(s.SQPD, 0, 1);
    s.SQP = std::max(s.SQP, 1);
    s.STATUSMAX = std::max(s.STATUSMAX, 0.0);
    s.ITERTWICE = std::clamp(s.ITERTWICE, 0, 1);

    VariantInfo& v = gTask.Variant;
    v.Id = variant;
    if (variant > 0) {
        QString param;
        double number = 0;
        if (ReadVariantHeader(variant, v.Description, param)) {
            v.Param = TryParseNumber(param.trimmed(), number) ? int(std::nearbyint(number)) : 0;
        } else {
            v.Id = 0;
            v.Description.clear();
            v.Param = 0;
        }
    }
}

}  // namespace voran
