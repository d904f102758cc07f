#pragma once
// The interaction state of the main window that other windows read: the
// access mode (menus set it, the editors opened from the flowsheet take it as
// their mode) and the pending flowsheet operation, with the task's state as it
// was last opened or saved. Window-free, so that every window library and its
// tests can use it.

#include "core/config/config.h"
#include "core/messages/messages.h"

namespace voran {

enum GuiAction : int {
    ActNone = 0,
    ActNew = 100,
    ActNewDraw = 101,
    ActRouteSelect = 300,
    ActRouteStart = 400,
    ActReverse = 600,
    ActMove = 700,
    ActMoveDrag = 701,
    ActResize = 800,
    ActRename = 900,
    ActDelete = 1000,
    ActParameters = 1100,
    ActBalance = 1200,
    ActImports = 1300,
    ActExports = 1400,
    ActTrends = 1500,
    ActZoom = 1600,
    ActZoomDraw = 1601,
    ActViewParameters = 1700,
    ActVariantParameters = 1800,
    ActArea = 2000,
    ActAreaDraw = 2001,
    ActAreaMove = 2002,
};

// gGuiAction (task_dialogs.h) holds one of these.

// Mode and action, saved and restored as one pair around other work.
struct GuiPair {
    int Mode = GuiModeNone;
    int Action = ActNone;
    bool operator==(const GuiPair&) const = default;
};
GuiPair CurrentGuiPair();
void RestoreGuiPair(const GuiPair& pair);
// The pair kept by the Move area command until the block move ends.
extern GuiPair gSavedGuiState;

// The file identity of the task as last opened or saved (gTaskSaved and
// gLayoutSaved hold its contents).
extern TaskFileSpec gTaskFileSaved;
// Set by the menu command Stop importing; the import tests it.
extern bool gStopImport;

}  // namespace voran
