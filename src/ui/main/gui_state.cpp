#include "ui/main/gui_state.h"

namespace voran {

int gGuiAction = ActNone;
TaskFileSpec gTaskFileSaved;
bool gStopImport = false;

}  // namespace voran
