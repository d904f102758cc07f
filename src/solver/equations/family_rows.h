#pragma once
// The rows of one equation family in one pass, as every family writes them.
//
// mode 0 (assembly): rows are numbered on from gSolver.CurrentEquation, each
// row is appended to gSolver.Jacobian with its derivatives and its residual
// goes to gSolver.RHS. mode -1 (residuals): rows are numbered on from the
// caller's counter (gSolver.CurrentEquation is kept and put back when the
// pass object goes), only gSolver.RHS is written and each row's square is
// added to QualityEquations; the counter then holds the last row written.
//
// Derivatives are accumulated by (row, variable), so a variable that occurs
// several times in one row (a stream that leaves and enters the same node, a
// concentration shared by a master stream and its dependent stream) ends as
// one entry holding the sum.

#include "core/util/util.h"
#include "solver/equation_system.h"

#include <QString>

namespace voran {

// The entry writers that every family shares. Adds `value` to Jacobian row
// `jacobianRow` at the variable with that serial number (from 1), routed by
// the first letter of its type: "M" measured, "N" unmeasured, anything else
// no entry.
void AddJacobianEntry(int jacobianRow, const QString& type, int serial, double value);
// Where AddJacobianEntry sends the derivative by that variable, read once:
// 2c for X column c, 2c + 1 for Y column c, kNoColumn for no entry.
inline constexpr int kNoColumn = -1;
int JacobianColumnOf(const QString& type, int serial);
// The residual of equation `row`: into RHS, and into Jacobian row
// `jacobianRow` (assembly pass) or the sum of squares (residual pass).
void StoreRowResidual(int row, int jacobianRow, double value, bool assembly);

class FamilyRows {
public:
    FamilyRows(int mode, int& counter);
    ~FamilyRows();
    FamilyRows(const FamilyRows&) = delete;
    FamilyRows& operator=(const FamilyRows&) = delete;

    bool assembly() const { return assembly_; }
    // Starts a new row (gSolver.CurrentEquation advances).
    void open();
    // Ends the row with its residual.
    void close(double residual);
    // Adds `value` to the derivative of the open row by the variable with
    // that serial number (from 1), routed by the first letter of its type:
    // "M" measured, "N" unmeasured, anything else no entry. A value within
    // the zero tolerance, or a serial number 0, writes nothing. Residual
    // passes write nothing.
    void derivative(const QString& type, int serial, double value);
    // The same by a column that JacobianColumnOf gave (inline: the
    // component rows write every entry of every iteration so).
    void derivativeAt(int column, double value)
    {
        if (!assembly_ || column < 0 || IsNearZero(value))
            return;
        if (column % 2 == 0)
            gSolver.Jacobian.addMeasured(jacobianRow_, column / 2, value);
        else
            gSolver.Jacobian.addUnmeasured(jacobianRow_, column / 2, value);
    }
    // The same for a variable that is always unmeasured (a reaction extent).
    void unmeasuredDerivative(int serial, double value);

private:
    bool assembly_;
    int& counter_;
    int savedCurrent_ = 0;
    int jacobianRow_ = -1;
};

}  // namespace voran
