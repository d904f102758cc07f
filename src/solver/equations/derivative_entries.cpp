#include "solver/equations/derivative_entries.h"

#include "core/util/util.h"
#include "properties/properties.h"
#include "solver/component_preparation.h"
#include "solver/equation_system.h"
#include "solver/equations/family_rows.h"

#include <cmath>

namespace voran {

namespace {

// Relative floor of the step of a variable at or near 0.
constexpr double kMinimumStep = 1e-6;

}  // namespace

void AccumulateDerivative(const QString& type, double value, int serial)
{
    EquationSystem& s = gSolver;
    if (serial < 1 || IsNearZero(value) || !std::isfinite(value))
        return;
    const int row = s.Jacobian.rowCount() - 1;
    if (row >= 0)
        AddJacobianEntry(row, type, serial, value);
}

int FlowSerial(int stream)
{
    return SerialAt(gSolver.FlowIndex, stream);
}

double GetDerivativeStep(Kind kind, double value, double divisor)
{
    double working = value;
    const double h = std::fabs(GetPerturbationStep(kind, working, divisor));
    return std::max(h, kMinimumStep);
}

int BeginEquationRow(bool assembly)
{
    EquationSystem& s = gSolver;
    const int row = ++s.CurrentEquation;
    if (s.RHS.size() <= static_cast<std::size_t>(row))
        s.RHS.resize(static_cast<std::size_t>(row) + 1, 0.0);
    s.RHS[static_cast<std::size_t>(row)] = 0.0;
    if (assembly)
        s.Jacobian.addRow();
    return row;
}

void SetRowResidual(int row, double value, bool assembly)
{
    StoreRowResidual(row, gSolver.Jacobian.rowCount() - 1, value, assembly);
}

}  // namespace voran
