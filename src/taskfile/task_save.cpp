#include "taskfile/task_save.h"

#include "core/core.h"
#include "history/history.h"
#include "taskfile/recent_tasks.h"
#include "taskfile/task_family.h"
#include "taskfile/task_file.h"
#include "taskfile/task_lock.h"

#include <QFile>

#include <algorithm>

namespace voran {

namespace {

void (*gRecentChanged)() = nullptr;
void (*gTaskRefresh)(TaskRefresh) = nullptr;

QString taskFolder()
{
    return paths::withSlash(paths::fromStored(gTaskFile.Folder));
}

QString taskFilePath(const QString& folder, const QString& name)
{
    return paths::resolve(folder + name + QStringLiteral(".BDT"));
}

bool hasDeletions()
{
    return UpperBound(gTask.DeletedVariables) > 0;
}

// Deletes the family of the task at folder + name except its task file, which
// was just written.
void replaceFamilyKeepingTaskFile(const QString& folder, const QString& name)
{
    const QString taskFile = taskFilePath(folder, name);
    // A hidden name lies outside every family pattern.
    const QString aside = folder + QStringLiteral(".") + name + QStringLiteral(".BDT.keep~");
    QFile::remove(aside);
    const bool moved = QFile::rename(taskFile, aside);
    DeleteTaskFamily(folder, name);
    DeleteReportFiles(folder);
    if (moved)
        QFile::rename(aside, taskFile);
}

// Asks whether an existing task file at the new name may be replaced.
bool confirmReplace(bool same, const QString& newName)
{
    const QString question = same
        ? TaskText(950) + QStringLiteral("\n") + TaskText(892)
        : TaskText(12) + QStringLiteral(" '") + newName + QStringLiteral("' ") + TaskText(426)
            + QStringLiteral("\n") + TaskText(603);
    Beep();
    return AskTaskQuestion(question, TaskText(37));
}

// The task file was not written: which file, and why.
void reportWriteFailure(const QString& path)
{
    ShowTaskError(TaskText(9425).arg(path) + QStringLiteral("\n") + gTaskWriteFailure);
}

void copyRestOfFamily(const QString& oldFolder, const QString& oldName)
{
    CopyFamilyFile(oldFolder, oldName, QStringLiteral(".xltx"), QString());
    CopyTaskFilesByPattern(oldFolder, oldName + QStringLiteral(".XLS*"));
    CopyFamilyFile(oldFolder, oldName, QStringLiteral(".TXT"), QString());
    CopyFamilyFile(oldFolder, oldName, QStringLiteral(".CFG"), QString());
    CopyTaskFilesByPattern(oldFolder, oldName + QStringLiteral("@MC*.*"));
    CopyTaskFilesByPattern(oldFolder, oldName + QStringLiteral("@S*.*"));
}

}  // namespace

void SetRecentTasksChangedHandler(void (*handler)())
{
    gRecentChanged = handler;
}

void SetTaskRefreshHandler(void (*handler)(TaskRefresh))
{
    gTaskRefresh = handler;
}

void RefreshTaskWindows(TaskRefresh what)
{
    if (gTaskRefresh)
        gTaskRefresh(what);
}

bool ApplyDeletionsToHistory()
{
    if (!hasDeletions() || !HistoryDbExists())
        return true;
    if (!IsHistOpen())
        return false;
    // In the order of deletion, each on the numbering the previous one left.
    // Slot 0 of the list holds no deletion: its Index counts the leading
    // entries that the history has taken, so that an entry is never applied
    // twice while the list waits for the variants; after a failure the rest
    // waits for the next save. An entry without a kind or an item number
    // names nothing the history holds: it is passed over, as the variants
    // pass it over.
    bool all = true;
    int& taken = gTask.DeletedVariables[0].Index;
    for (int i = std::max(taken, 0) + 1; i <= UpperBound(gTask.DeletedVariables); ++i) {
        const DeletedVariable d = gTask.DeletedVariables.at(i);
        const Kind kind = ParseKind(d.Kind.trimmed().toUpper());
        if (kind != Kind::None && d.Index >= 1 && !DeleteHistVariable(kind, d.Index, d.SubIndex)) {
            all = false;
            break;
        }
        taken = i;
    }
    CloseHistoryDb(false);
    gHistoryDb.HistoryAvailable = true;
    return all;
}

bool ApplyDeletionsToVariants()
{
    if (!hasDeletions() || !HasVariantsFile())
        return true;
    if (!VariantsFileExists())
        return false;
    // All entries or none: after a failure the whole list waits for the next
    // save, so that no entry is applied twice.
    const bool all = DeleteVariantItems(gTask.DeletedVariables.mid(1));
    CloseVariantsDb();
    gVariantsDb.exists = true;
    return all;
}

bool SaveTask()
{
    if (!MayTaskBeSaved())
        return false;
    messages().setBusy(true);
    const QString folder = taskFolder();
    const QString name = gTaskFile.Name;
    const QString path = taskFilePath(folder, name);
    if (!WriteTaskFile(path)) {
        messages().setBusy(false);
        reportWriteFailure(path);
        return false;
    }
    DeleteFileQuiet(folder + name + QStringLiteral(".GRT"));
    SetResultFileNames(folder, name);
    if (!gAppState.unattended()) {
        if (!WriteTaskConfig(TaskConfigPath(folder, name)))
            Beep();
        // The list file first: the window shows the list again from it, and
        // a list read before the task was added would drop the task.
        if (PrevRuns_Add(folder, name + QStringLiteral(".BDT"))) {
            WriteRecentTasks(RecentTasksFile());
            if (gRecentChanged)
                gRecentChanged();
        }
    }
    // Removed variables stay listed until both databases took them.
    const bool history = ApplyDeletionsToHistory();
    const bool variants = ApplyDeletionsToVariants();
    if (history && variants)
        Recreate(gTask.DeletedVariables, 0);
    messages().setBusy(false);
    return true;
}

bool SaveTaskAs()
{
    const bool hadVariants = HasVariantsFile();
    const bool hadHistory = HistoryDbExists();
    const QString oldFolder = taskFolder();
    const QString oldName = gTaskFile.Name;
    auto keepOldName = [&] {
        gTaskFile.Folder = oldFolder;
        gTaskFile.Name = oldName;
    };

    if (!AskFileName(4, TaskText(389).toUpper(), TaskText(642), QString(), QStringLiteral(".BDT"))) {
        keepOldName();
        return false;
    }
    const QString newFolder = taskFolder();
    const QString newName = gTaskFile.Name;
    const bool same = newFolder == oldFolder && newName == oldName;
    const bool option = gTaskFile.OptionFlag;
    QString holder;
    if (IsTaskHeldByBatchRun(taskFilePath(newFolder, newName), &holder)) {
        ShowTaskError(TaskText(9184) + QStringLiteral(" (") + holder + QStringLiteral(").\n") + TaskText(9186));
        keepOldName();
        return false;
    }
    if (QFile::exists(taskFilePath(newFolder, newName))) {
        if (!confirmReplace(same, newName)) {
            keepOldName();
            return false;
        }
        if (!same) {
            // The task that is replaced goes only once the new file stands.
            if (!WriteTaskFile(taskFilePath(newFolder, newName))) {
                reportWriteFailure(taskFilePath(newFolder, newName));
                keepOldName();
                return false;
            }
            replaceFamilyKeepingTaskFile(newFolder, newName);
            if (IsSharedHistory())
                RemoveTaskHistory(newName, false);
        }
    }
    // Saved onto itself, a task has nothing to copy and loses nothing.
    if (!same) {
        if (hadVariants) {
            CloseVariantsDb();
            if (AskTaskQuestion(TaskText(2342), TaskCaption())) {
                CopyTaskFilesByPattern(oldFolder, oldName + QStringLiteral("@V*.*"));
                CopyFamilyFile(oldFolder, oldName + QStringLiteral("@W"), QStringLiteral(".DB"), QStringLiteral("@W"));
            }
        }
        if (hadHistory) {
            CloseHistoryDb(false);
            if (AskTaskQuestion(TaskText(2124), TaskCaption()))
                CopyTaskHistory(oldFolder, oldName);
        }
    }
    ReleaseExcel();
    if (!same)
        copyRestOfFamily(oldFolder, oldName);
    if (option)
        BackupFile(taskFilePath(newFolder, newName), QStringLiteral(".BAK"));
    if (!SaveTask())
        return false;
    ShowMainStatus(QString());
    gTaskSaved = gTask;
    gLayoutSaved = gLayout;
    gHistoryDb.HistoryAvailable = false;
    gAppState.TaskModified = false;
    if (option) {
        MsgBox(TaskText(1639), MsgButtons::Ok, MsgIcon::Exclamation, TaskCaption());
        gTaskFile.OptionFlag = false;
    }
    gTask.Solved = 0;
    RefreshTaskWindows(TaskRefresh::SavedAs);
    return true;
}

}  // namespace voran
