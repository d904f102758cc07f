#pragma once
// Sections of the results listing after the stream tables: pipe hydraulics,
// pressures and elevations of hydraulic nodes, reaction extents, the lists of
// temperatures, pressures, wetnesses, roughnesses and auxiliary variables, and
// the heat exchangers. Values are converted into the task's units here.

#include "solver/solver.h"

#include <QString>

namespace voran {

void WriteHydraulicTable(ListingFile& file);
void WriteNodePressureTable(ListingFile& file);
void WriteReactionExtentTable(ListingFile& file);
// The five variable lists, each when it has entries (wetnesses when one is
// used by the model or not fixed).
void WriteVariableSections(ListingFile& file);
void WriteExchangerTable(ListingFile& file);

// True when the unmeasured variable with this serial number is observable in
// the last solve (gSolver).
bool IsObservableUnmeasured(int serial);

}  // namespace voran
