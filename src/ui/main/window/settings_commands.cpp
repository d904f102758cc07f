// The settings of the program (Administration) and of the open task (Options).
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "ui/main/window/main_window.h"

namespace voran {

bool frmGUI::OpenSettings(int page, bool forTask)
{
    gEdit = EditContext {};
    gEdit.Kind = page;
    gEdit.Code = forTask ? gTaskFile.Name : QString();
    // The program's settings are edited as if no task were open; the task's
    // name comes back afterwards.
    const QString taskName = gTaskFile.Name;
    if (!forTask && page == 0)
        gTaskFile.Name.clear();
    gCancelled = true;
    const bool shown = messages().showModal(QStringLiteral("frmConf"));
    gTaskFile.Name = taskName;
    if (!shown)
        NotAvailableYet(QStringLiteral("Settings"));
    return shown && !gCancelled;
}

}  // namespace voran
