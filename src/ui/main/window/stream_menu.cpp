#include "ui/main/window/stream_menu.h"

#include "taskfile/task_dialogs.h"
#include "ui/main/flowsheet/item_texts.h"
#include "ui/main/gui_state.h"


namespace voran {

namespace {

constexpr int kParametersItem = 6;

}  // namespace

bool RunStreamMenuItem(const QString& array, int index)
{
    if (array != QLatin1String("mnuStreams") || index != kParametersItem)
        return false;
    // View and variant modes stay: the editor then only shows the stream.
    if (gGuiMode != GuiModeViewOnly && gGuiMode != GuiModeVariant)
        gGuiMode = GuiModeStreams;
    gGuiAction = ActParameters;
    ShowCommandPrompt();
    return true;
}

}  // namespace voran
