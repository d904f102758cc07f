#include "solver/equations/mass_balances.h"

#include "core/appinfo/appinfo.h"
#include "core/task/task.h"
#include "solver/equation_system.h"
#include "solver/kernel/reconciliation.h"
#include "solver/type_letters.h"

#include <cstdlib>

namespace voran {

namespace {

void setResidual(int row, double value)
{
    std::vector<double>& rhs = gSolver.RHS;
    if (rhs.size() <= static_cast<std::size_t>(row))
        rhs.resize(static_cast<std::size_t>(row) + 1, 0.0);
    rhs[static_cast<std::size_t>(row)] = value;
}

}  // namespace

int EqSingle(int mode, int& counter)
{
    const TaskModel& t = gTask;
    EquationSystem& s = gSolver;
    const bool assembly = mode == 0;
    int row = assembly ? s.CurrentEquation : counter;
    for (int node = 1; node <= t.Nodes.Count; ++node) {
        if (ValueAt(t.Nodes.Balancing, node) != 1)
            continue;
        double residual = 0.0;
        bool material = false;
        const int jacobianRow = assembly ? s.Jacobian.rowCount() : -1;
        for (int k = 1; k <= ValueAt(t.Nodes.StreamCount, node); ++k) {
            const int entry = t.Nodes.Streams.At(node, k);
            const int stream = std::abs(entry);
            if (stream == 0 || ValueAt(t.Energy, stream) != 0)
                continue;
            if (!material && assembly)
                s.Jacobian.addRow();
            material = true;
            const double sign = entry > 0 ? 1.0 : -1.0;
            residual += sign * t.Streams.CalculatedValue[stream];
            if (!assembly)
                continue;
            const QString& type = t.Streams.Type[stream];
            const int serial = s.FlowIndex[static_cast<std::size_t>(stream)] - 1;
            if (StartsWithType(type, gTypeM))
                s.Jacobian.addMeasured(jacobianRow, serial, sign);
            else if (StartsWithType(type, gTypeN))
                s.Jacobian.addUnmeasured(jacobianRow, serial, sign);
        }
        if (!material)
            continue;
        ++row;
        setResidual(row, residual);
        if (assembly)
            s.Jacobian.setResidual(jacobianRow, residual);
        else
            s.QualityEquations = engine::addSquare(s.QualityEquations, residual);
    }
    if (assembly)
        s.CurrentEquation = row;
    else
        counter = row;
    return 0;
}

}  // namespace voran
