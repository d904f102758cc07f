#include "taskfile/task_delete.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "history/history.h"
#include "solver/solver.h"
#include "taskfile/task_family.h"
#include "taskfile/task_save.h"

#include <QFile>

namespace voran {

namespace {

void (*gCurrentDeleted)() = nullptr;

bool askOkCancel(const QString& question, const QString& title)
{
    return MsgBox(question, MsgButtons::OkCancel, MsgIcon::Question, title) == MsgAnswer::Ok;
}

void emptyCurrentTask()
{
    gAppState.TaskModified = false;
    gTaskFile.Name.clear();
    gTask = gTaskEmpty;
    gTaskSaved = gTaskEmpty;
    gLayout = gLayoutEmpty;
    gLayoutSaved = gLayoutEmpty;
    ClearModel();
    InitSolverVariables();
    if (gCurrentDeleted)
        gCurrentDeleted();
}

}  // namespace

void SetCurrentTaskDeletedHandler(void (*handler)())
{
    gCurrentDeleted = handler;
}

bool DeleteTaskOrHistory(DeleteRequest mode, const QString& folder, const QString& fileName,
                         const QString& dialogCaption)
{
    if (fileName.isEmpty() || mode == DeleteRequest::Nothing)
        return false;
    const QString dir = paths::withSlash(paths::fromStored(folder));
    const QString name = paths::baseName(fileName);
    if (mode == DeleteRequest::HistoryDatabase) {
        if (!askOkCancel(TaskText(611), TaskText(612).toUpper() + u' ' + paths::databaseFile(name + QStringLiteral(".MDB"))))
            return false;
        CloseHistoryDb(false);
        RemoveHistoryFiles(dir, name);
        gHistoryDb.HistoryAvailable = HistoryDbExists();
        RefreshTaskWindows(TaskRefresh::Deleted);
        return true;
    }
    const bool current = dir == paths::withSlash(paths::fromStored(gTaskFile.Folder))
        && name.compare(gTaskFile.Name, Qt::CaseInsensitive) == 0;
    QString question;
    if (name.contains(u'@'))
        question = TaskText(2051) + u' ' + fileName + QStringLiteral(":\n") + TaskText(611);
    else
        question = (current ? TaskText(950) : TaskText(12) + u' ' + name + u':') + u'\n' + TaskText(614);
    if (!askOkCancel(question, current ? TaskCaption() : dialogCaption))
        return false;
    gTaskFile.DialogResult = true;
    CloseHistoryDb(false);
    DeleteTaskFamily(dir, name);
    DeleteReportFiles(dir);
    if (IsSharedHistory())
        RemoveTaskHistory(name, true);
    // The open task deleted: the main window goes back to its opening screen
    // instead.
    if (current) {
        emptyCurrentTask();
        return true;
    }
    RefreshTaskWindows(TaskRefresh::Deleted);
    return true;
}

bool DeleteTaskHistory()
{
    if (gTaskFile.Name.trimmed().isEmpty())
        return false;
    const QString caption = GetFormCaption(false, false);
    const QString head = GetText(1796) + QStringLiteral(": \r\n");
    if (!IsSharedHistory()) {
        const QString dir = paths::withSlash(paths::fromStored(gTaskFile.Folder));
        const QString file = HistoryDbFile(dir, gTaskFile.Name);
        if (!askOkCancel(head + file + QStringLiteral("\r\n\r\n") + GetText(611), caption))
            return false;
        CloseHistoryDb(true);
        RemoveHistoryFiles(dir, gTaskFile.Name);
        gHistoryDb.HistoryAvailable = HistoryDbExists();
        RefreshTaskWindows(TaskRefresh::Deleted);
        return true;
    }
    // Only the task's rows go; the other tasks of the shared database stay.
    if (!askOkCancel(head + GetText(1310) + QStringLiteral(" \"") + gTaskData.HistoryDtb + QStringLiteral("\"\r\n\r\n") +
                         GetText(1799) + QStringLiteral(":\r\n") + GetText(611),
                     caption))
        return false;
    CloseHistoryDb(false);
    RemoveTaskHistory(gTaskFile.Name, false);
    gHistoryDb.HistoryAvailable = HistoryDbExists();
    return true;
}

}  // namespace voran
