#include "solver/equations/family_rows.h"

#include "core/appinfo/fixed_words.h"
#include "core/util/zero_tolerance.h"
#include "solver/equation_system.h"
#include "solver/kernel/reconciliation.h"

namespace voran {

FamilyRows::FamilyRows(int mode, int& counter) : assembly_(mode == 0), counter_(counter)
{
    if (!assembly_) {
        savedCurrent_ = gSolver.CurrentEquation;
        gSolver.CurrentEquation = counter_;
    }
}

FamilyRows::~FamilyRows()
{
    if (!assembly_) {
        counter_ = gSolver.CurrentEquation;
        gSolver.CurrentEquation = savedCurrent_;
    }
}

void FamilyRows::open()
{
    EquationSystem& s = gSolver;
    ++s.CurrentEquation;
    if (assembly_)
        jacobianRow_ = s.Jacobian.addRow();
}

void FamilyRows::close(double residual)
{
    EquationSystem& s = gSolver;
    const auto row = static_cast<std::size_t>(s.CurrentEquation);
    if (s.RHS.size() <= row)
        s.RHS.resize(row + 1, 0.0);
    s.RHS[row] = residual;
    if (assembly_)
        s.Jacobian.setResidual(jacobianRow_, residual);
    else
        s.QualityEquations = engine::addSquare(s.QualityEquations, residual);
}

void FamilyRows::derivative(const QString& type, int serial, double value)
{
    if (!assembly_ || serial <= 0 || IsNearZero(value))
        return;
    if (type.startsWith(gTypeM))
        gSolver.Jacobian.addMeasured(jacobianRow_, serial - 1, value);
    else if (type.startsWith(gTypeN))
        gSolver.Jacobian.addUnmeasured(jacobianRow_, serial - 1, value);
}

void FamilyRows::unmeasuredDerivative(int serial, double value)
{
    derivative(gTypeN, serial, value);
}

}  // namespace voran
