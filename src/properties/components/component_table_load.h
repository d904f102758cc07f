#pragma once
// Filling the component property tables of the task's components on first
// need. A filled table (or one whose load found no valid row, logged once)
// is kept until the equation-system reset empties it.

namespace voran {

// Outcome of a table load.
enum class TableLoadCode : int {
    Ok = 0,               // filled, filled already, or no valid row (logged)
    DatabaseMissing = 1,  // the components database cannot be opened
    MolarMassMissing = 2, // the task's components could not be resolved
};

// gCritical and gCriticalMixtures. A load that finds no valid row writes
// detail code 207 into the calculation-error context and its line into the
// run log, once until the reset.
TableLoadCode LoadCriticalConstantTable();
// gIdealGas and gIdealGasMixtures; no valid row: detail code 211.
TableLoadCode LoadIdealGasTable();
// gPetroFractions and gPetroFractionMixtures, without resolving the task's
// components first; no valid row: detail code 209.
TableLoadCode LoadPetroleumFractionTable();

}  // namespace voran
