#include "ui/main/gui_state.h"

namespace voran {

GuiPair gSavedGuiState;
TaskFileSpec gTaskFileSaved;
bool gStopImport = false;

GuiPair CurrentGuiPair()
{
    return {gGuiMode, gGuiAction};
}

void RestoreGuiPair(const GuiPair& pair)
{
    gGuiMode = pair.Mode;
    gGuiAction = pair.Action;
}

}  // namespace voran
