#include "startup/error_management.h"

#include "core/core.h"
#include "history/history.h"
#include "startup/app_startup.h"
#include "startup/batch_modes.h"
#include "taskfile/taskfile.h"

#include <QFileInfo>

namespace voran {

namespace {

int refuseTask(int code, const QString& message, const QString& path, QString& out)
{
    out = message;
    LogRunResult(code, QStringLiteral("OpenTask: ") + message + QStringLiteral(" \"") + path + u'"');
    return code;
}

void showEditor(const QString& path)
{
    gBatch.Mode = QStringLiteral("GEE");
    gBatch.TaskPath = path;
    if (!messages().showModal(QStringLiteral("frmEditTp")))
        ReportNotYetAvailable(QStringLiteral("The type-change editor"));
}

// The launcher of the tasks under error management.
bool showLauncher()
{
    gBatch.Mode.clear();
    if (messages().showModal(QStringLiteral("frmHistTp")))
        return true;
    ReportNotYetAvailable(QStringLiteral("The task launcher of the error management"));
    return false;
}

}  // namespace

int OpenTaskForErrorManagement(const QString& path, QString& message)
{
    // The path keeps its letter case: Linux file names are not folded.
    QString taskPath = path.trimmed();
    if (taskPath.isEmpty())
        return refuseTask(1, QStringLiteral("Unknown file"), taskPath, message);
    QString folder;
    QString name;
    int variant = 0;
    SplitTaskPath(taskPath, folder, name, variant);
    if (name.isEmpty() || !QFileInfo::exists(taskPath))
        return refuseTask(1, QStringLiteral("Unknown file"), taskPath, message);
    gTaskFile.Folder = folder;
    gTaskFile.Name = name;
    gTaskFile.Extension = QStringLiteral(".BDT");
    if (variant > 0 && GetVariantCount() < variant)
        return refuseTask(1, QStringLiteral("Unknown file"), taskPath, message);
    if (LocateBatchTask(taskPath, QString()).root.isEmpty())
        return refuseTask(2, QStringLiteral("Inappropriate path"), taskPath, message);
    if (!InitApplication(taskPath) || !OpenTask()) {
        message = QStringLiteral("Task load failed");
        LogRunResult(3, message);
        return 3;
    }
    gTask.Variant.Id = variant;
    message.clear();
    return 0;
}

bool ReviewChangedTypes(const QString& taskPath)
{
    if (!AskRestoreChangedTypes())
        return false;
    showEditor(taskPath);
    return true;
}

bool StartErrorManagement(const QString& commandLine, bool parsed)
{
    if (commandLine.trimmed().isEmpty())
        return showLauncher();
    QString path;
    if (parsed) {
        path = gTaskFile.Folder + gTaskFile.Name + gTaskFile.Extension;
    } else {
        path = commandLine;
        gBatch.NoHistory = gBatch.NoImport = gBatch.NoExport = true;
    }
    path.remove(u'"');
    path = path.trimmed();
    if (!QFileInfo::exists(path)) {
        Beep();
        const QString question = QStringLiteral("Unknown task \"") + path +
                                 QStringLiteral("\" !\n\nTry editing another task?");
        if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Exclamation, gAppTitle, 1) == MsgAnswer::Yes)
            return showLauncher();
        return true;
    }
    QString message;
    const int code = OpenTaskForErrorManagement(path, message);
    gAppState.AutomaticMode = false;
    if (code != 0) {
        ShowError(message + QStringLiteral(".\n") + GetText(422));
        return true;
    }
    if (!gBatch.StartText.isEmpty() && !gBatch.NoImport) {
        gBatch.Mode = QStringLiteral("GEE");
        gBatch.TaskPath = path;
        const TaskFileSpec taskFile = gTaskFile;
        RunBatchCalculation(gBatch, taskFile);
        gAppState.AutomaticMode = false;
        if (!gBatch.ResultMessage.isEmpty())
            AppendToLog(QString(), gBatch.ResultMessage);
        ReviewChangedTypes(path);
        return true;
    }
    showEditor(path);
    return true;
}

}  // namespace voran
