#include "core/messages/main_status.h"

#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/messages/status_line.h"
#include "core/messages/task_dialogs.h"

namespace voran {

namespace {
StatusPanels* gMainStatus = nullptr;
}  // namespace

void SetMainStatusWindow(StatusPanels* window)
{
    gMainStatus = window;
}

StatusPanels* MainStatusWindow()
{
    return gMainStatus;
}

void ShowMainStatus(const QString& text)
{
    if (gAppState.unattended() || gMainStatus == nullptr)
        return;
    if (text.isEmpty()) {
        ShowUserTaskStatus(gMainStatus);
        // A task open for viewing only says so where the prompts stand.
        if (gGuiMode == GuiModeViewOnly)
            ShowStatusText(gMainStatus, GetText(353), 1);
    } else
        ShowStatusText(gMainStatus, text, 1);
}

}  // namespace voran
