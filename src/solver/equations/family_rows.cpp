#include "solver/equations/family_rows.h"

#include "core/appinfo/appinfo.h"
#include "core/util/util.h"
#include "solver/equation_system.h"
#include "solver/kernel/reconciliation.h"
#include "solver/type_letters.h"

namespace voran {

void AddJacobianEntry(int jacobianRow, const QString& type, int serial, double value)
{
    if (StartsWithType(type, gTypeM))
        gSolver.Jacobian.addMeasured(jacobianRow, serial - 1, value);
    else if (StartsWithType(type, gTypeN))
        gSolver.Jacobian.addUnmeasured(jacobianRow, serial - 1, value);
}

int JacobianColumnOf(const QString& type, int serial)
{
    if (serial <= 0)
        return kNoColumn;
    if (StartsWithType(type, gTypeM))
        return 2 * (serial - 1);
    if (StartsWithType(type, gTypeN))
        return 2 * (serial - 1) + 1;
    return kNoColumn;
}

void StoreRowResidual(int row, int jacobianRow, double value, bool assembly)
{
    EquationSystem& s = gSolver;
    const auto at = static_cast<std::size_t>(row);
    if (s.RHS.size() <= at)
        s.RHS.resize(at + 1, 0.0);
    s.RHS[at] = value;
    if (assembly)
        s.Jacobian.setResidual(jacobianRow, value);
    else
        s.QualityEquations = engine::addSquare(s.QualityEquations, value);
}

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
    StoreRowResidual(gSolver.CurrentEquation, jacobianRow_, residual, assembly_);
}

void FamilyRows::derivative(const QString& type, int serial, double value)
{
    if (!assembly_ || serial <= 0 || IsNearZero(value))
        return;
    AddJacobianEntry(jacobianRow_, type, serial, value);
}

void FamilyRows::unmeasuredDerivative(int serial, double value)
{
    derivative(gTypeN, serial, value);
}

}  // namespace voran
