#include "ui/main/window/wording_menu.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/equations.h"
#include "ui/main/permissions.h"

namespace voran {

namespace {

constexpr int kNodesWording = 16;
constexpr int kStreamsWording = 14;
constexpr int kExchangersWording = 13;

}  // namespace

bool RunWordingMenuItem(const QString& array, int index, const std::function<void()>& redraw,
                        const std::function<void()>& unavailable)
{
    // The nodes and exchangers are revised in the text editor, the streams
    // in their variable list with their measured values.
    QString kind;
    QString form = QStringLiteral("frmEdit2");
    if (array == QLatin1String("mnuNodes") && index == kNodesWording) {
        kind = QStringLiteral("N");
    } else if (array == QLatin1String("mnuExchangers") && index == kExchangersWording) {
        kind = QStringLiteral("E");
    } else if (array == QLatin1String("mnuStreams") && index == kStreamsWording) {
        kind = QStringLiteral("S");
        form = QStringLiteral("frmList");
    } else {
        return false;
    }
    // The revision renames items: it is an edit of the task.
    if (!Permitted(MayEditTask()))
        return true;
    gEdit.GridKind = kind;
    gCancelled = false;
    if (!messages().showModal(form)) {
        gEdit.GridKind.clear();
        if (unavailable)
            unavailable();
        return true;
    }
    if (gCancelled)
        return true;
    gAppState.TaskModified = IsTaskModified(gTaskSaved, gLayoutSaved);
    if (redraw)
        redraw();
    return true;
}

}  // namespace voran
