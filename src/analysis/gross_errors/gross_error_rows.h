#pragma once
// The gross-error test of the solved task's measured variables and the rows
// of the suspect table. Everything here reads the current task gTask as the
// solved copy in internal units (statuses "MC", "MN", "NO", "NN") and the
// solve's record gSolver; the caller makes that copy current.
//
// The suspect table is indexed [row, column] with ten columns:
//   0 two blanks and the label of the variable, 1 r, 2 s, 3 the tag of its
//   measurement definition, 4 measured and 5 reconciled value in the
//   variable's task unit, 6 reconciled minus measured, 7 the unit, 8 the
//   description, 9 the sort key (|r| in 12 characters, zero-padded).

#include "analysis/analysis_report.h"
#include "analysis/kernel/gross_error_test.h"
#include "core/task/task.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace voran {

inline constexpr int kSuspectColumns = 10;
inline constexpr int kSuspectKeyColumn = 9;

// x, x^, F and the raw Fa of one variable: kinds S, MF, HF, M a stream flow,
// C the concentration of component `component` in stream `index`, T, P, X,
// EPS, V their lists. Any other kind, and a variable without a serial number,
// give zeros.
engine::AdjustmentData GetAdjustmentData(Kind kind, int index, int component);

// The test of one variable at gSolver.GrossErrorLevel; r, s and p are set
// only when it is a suspect.
bool TestGrossError(Kind kind, int index, int component, double& r, double& s, double& p);

// True when the serial number belongs to an X column that takes part in the
// redundancy equations.
bool IsRedundantSerial(int serial);

// Increments count and fills row count of the table (grown as needed, by
// more than one row at a time: rows behind count may be empty).
// Throws AnalysisFailure when a value cannot be converted to its task unit.
void AddGrossErrorRow(Kind kind, int index, int component, double r, double s, Table2D<QString>& table,
                      int& count);
// The variable lists of gTask behind the streams and concentrations, with
// their kind codes and serial numbers in gSolver: temperatures, pressures,
// wetnesses, roughnesses and auxiliary variables, in that order.
struct SolverVariableList {
    const VariableList* list;
    Kind kind;
    const std::vector<int>* serials;
};
std::array<SolverVariableList, 5> SolverVariableLists();

// Which redundant measured variables a walk over the solution visits.
struct RedundantMeasurementScope {
    enum class Concentrations {
        None,
        MultiComponentStreams,  // of every multi-component stream
        OwnMasterStreams,       // of the streams that carry their own composition
    };
    Concentrations concentrations = Concentrations::MultiComponentStreams;
    // The generated auxiliary variables behind the task's own.
    bool generated = true;
};
// Calls visit(kind, index, component) for every measured variable whose
// status begins with "MC" and whose serial number stands in a redundant X
// column, in the order stream flows (S), concentrations (C, stream and
// component), temperatures, pressures, wetnesses, roughnesses, auxiliary
// variables and the generated auxiliary variables (V).
void ForEachRedundantMeasurement(const RedundantMeasurementScope& scope,
                                 const std::function<void(Kind kind, int index, int component)>& visit);
// The scope of the concentrations when gSolver has component balances.
RedundantMeasurementScope::Concentrations ConcentrationScope(RedundantMeasurementScope::Concentrations when);

// Every suspect of the solution, in the order streams, concentrations (with
// component balances), temperatures, pressures, wetnesses, roughnesses,
// auxiliary variables and the generated auxiliary variables. count is -1
// when there is none.
void CollectGrossErrorSuspects(Table2D<QString>& table, int& count);

}  // namespace voran
