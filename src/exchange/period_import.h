#pragma once
// The import of one balancing period as a user starts it from a window (the
// main window's Import, the repair of a trend point): the run log gets a new
// block, the values are read and completed, and what the import had to say
// is shown.

#include "exchange/measured_import.h"

#include <functional>

namespace voran {

class StatusPanels;

// Imports the measured values of the task's balancing period into gTask in
// import mode `mode` (the number the picker's kind "MUM" answers). The
// interactive run log becomes the current log and gets a heading without a
// period; `stop` is cleared first and ends the reading when set meanwhile;
// `lockMenus`, when given, is called with true before and false after the
// reading. Values taken are noted in the log with the user's name; a log
// that grew is shown, and so is the import's message. Anything but Applied
// leaves gTask as it was. `itemRows` (the caller's grid) holds the import's
// rows of missing and zero items while it runs, and is empty before and after.
ImportOutcome ImportPeriodForUser(StatusPanels* form, int mode, bool& stop, Table2D<QString>& itemRows,
                                  const std::function<void(bool on)>& lockMenus = {});

}  // namespace voran
