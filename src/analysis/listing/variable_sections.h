#pragma once
// Sections of the results listing after the stream tables: pipe hydraulics,
// pressures and elevations of hydraulic nodes, reaction extents, the lists of
// temperatures, pressures, wetnesses, roughnesses and auxiliary variables, and
// the heat exchangers. Values are converted into the task's units here.

#include "analysis/listing/listing_file.h"

#include <QString>

namespace voran {

void WriteHydraulicTable(ListingFile& file);
void WriteNodePressureTable(ListingFile& file);
void WriteReactionExtentTable(ListingFile& file);
// The five variable lists, each when it has entries (wetnesses when one is
// used by the model or not fixed).
void WriteVariableSections(ListingFile& file);
void WriteExchangerTable(ListingFile& file);

// The results line of an exchanger in task units: name, hot and cold heat
// flow, and for a balanced exchanger its duty with the mean temperature
// difference and the heat-transfer coefficient (asterisks without one).
QString GetExchangerResultText(int exchanger);

// True when the unmeasured variable with this serial number is observable in
// the last solve (gSolver).
bool IsObservableUnmeasured(int serial);

}  // namespace voran
