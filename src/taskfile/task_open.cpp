#include "taskfile/task_open.h"

#include "core/core.h"
#include "history/history.h"
#include "solver/solver.h"
#include "taskfile/legacy/legacy_import.h"
#include "taskfile/legacy/legacy_readers.h"
#include "taskfile/task_family.h"
#include "taskfile/task_file.h"
#include "taskfile/task_file_items.h"
#include "taskfile/task_file_version.h"
#include "taskfile/task_lock.h"

#include <QFile>
#include <QFileInfo>

namespace voran {

TaskOpenServices& taskOpenServices()
{
    static TaskOpenServices services;
    return services;
}

namespace {

// Everything a failed opening puts back.
struct KeptTask {
    TaskModel task = gTask;
    FlowsheetLayout layout = gLayout;
    LegacyImportDefinitions legacyImport = gLegacyImport;
    // The task configuration is read before the task: a failed opening must not
    // leave the failed task's settings in place.
    TypeCFG cfg = gCfg;
    SolverLimits solverLimits = gSolverLimits;
    TaskSizes sizes = gTaskSizes;
    TaskDataSettings data = gTaskData;

    void restore() const
    {
        gTask = task;
        gLayout = layout;
        gLegacyImport = legacyImport;
        gCfg = cfg;
        gSolverLimits = solverLimits;
        gTaskSizes = sizes;
        gTaskData = data;
    }
};

// The first two items of a task file; false when it holds fewer, with
// `failure` saying where and why.
bool readFirstItems(const QString& path, QString& first, QString& second, QString& failure)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = QStringLiteral("The file cannot be opened.");
        return false;
    }
    // The first two items stand within the first lines of every format.
    TaskFileItemReader r(DecodeFileText(file.read(64 * 1024)));
    if (r.readText(first) && r.readText(second))
        return true;
    failure = r.failureDescription();
    return false;
}

void showOpeningStatus(int text)
{
    if (!gAppState.AutomaticMode)
        ShowMainStatus(TaskText(text) + (text == 779 ? QStringLiteral(" ...") : QString()));
}

// The newer-format check: false when the opening must stop; `message` then
// holds what to report (empty: nothing).
bool acceptNewerFormat(int version, const QString& versionText, QString& message)
{
    if (gProgramVersion >= GetFormatGeneration(version))
        return true;
    const QString newer = TaskText(1392) + QStringLiteral(": ") + TaskText(797) + gProgramVersionText
        + QStringLiteral("\n") + TaskText(12) + QStringLiteral(": ") + TaskText(797) + versionText
        + QStringLiteral("\n\n") + TaskText(2202);
    if (gAppState.UnattendedReport) {
        message = newer;
        return false;
    }
    if (gAppState.unattended())
        return true;
    const MsgAnswer answer = MsgBox(newer + QStringLiteral("\n") + TaskText(162), MsgButtons::YesNo,
                                    MsgIcon::Critical, TaskCaption(), 1);
    message.clear();
    return answer == MsgAnswer::Yes;
}

// The first format with a version line that this program reads.
constexpr int kFirstVersionRead = 7000;

// A version line this program has no reader for: a version text below the
// first format read or beyond the numbers versions can have, or a file that
// begins with a section header instead of its version line (the oldest
// formats begin with the task's title). `message` then names what was found
// and the versions this program reads.
bool refuseUnknownVersion(const QString& first, int version, QString& message)
{
    int a = 0, b = 0, c = 0, d = 0;
    QString found;
    if (IsSectionHeaderItem(first))
        found = TaskText(9461);
    else if (ParseVersionText(first, a, b, c, d) && (version < kFirstVersionRead))
        found = TaskText(9460).arg(EchoedText(first));
    else
        return false;
    const QString known = TaskText(9462).arg(gProgramVersionText);
    message = found + QLatin1Char(' ') + known;
    return true;
}

// Reads the task with the reader of its version and converts an older one.
bool readByVersion(const QString& path, int version)
{
    int convertAs = version;
    bool read = false;
    if (version < 1) {
        const QString graphics = paths::folderOf(path) + paths::baseName(path) + QStringLiteral(".GRT");
        if (paths::exists(graphics)) {
            read = OpenOldestTaskWithGraphics(path);
            convertAs = 5000;
        } else {
            read = ReadOldestTaskFile(path);
            convertAs = 6000;
        }
    } else if (version < kFirstVersionRead) {
        return false;  // refused with its version before
    } else if (version < kCurrentFormatVersion) {
        read = ReadLegacyTaskFile(path, GetFormatGeneration(version));
    } else {
        read = ReadTaskFile(path);
    }
    return read && ConvertLegacyTask(path, convertAs);
}

// What belongs to the task that was open is closed; the new one is set up.
void settleOpenedTask(const QString& folder, const QString& name)
{
    const QString config = TaskConfigPath(folder, name);
    if (!paths::exists(config))
        CreateTaskConfig(config);
    // Whether a batch run holds the new task is the interactive opener's question.
    gTaskViewOnly = false;
    gTask.Nodes.Id[0] = QString::fromLatin1(kEnvironmentNodeName);
    gTask.BalanceStart = FormatPrevIntervalTime(gTask.BalanceEnd);
    InitSolverVariables();
    SetResultFileNames(folder, name);
    CloseHistoryDb(false);
    if (taskOpenServices().ForgetSourceState)
        taskOpenServices().ForgetSourceState();
    CloseVariantsDb();
    CloseComponentsDatabase();
    // The shared history is asked only with the flag set.
    gHistoryDb.ExistsAtOpen = true;
    gHistoryDb.ExistsAtOpen = HistoryDbExists();
    gHistoryDb.HistoryAvailable = gHistoryDb.ExistsAtOpen;
    gVariantsDb.exists = HasVariantsFile();
}

void reportFailure(QString message)
{
    gTaskOpenFailure = message.isEmpty() ? gTaskReadFailure : message;
    if (gAppState.UnattendedReport) {
        message.remove(u'\n');
        if (taskOpenServices().ReportLogLine)
            taskOpenServices().ReportLogLine(message);
        return;
    }
    if (gAppState.unattended()) {
        if (message.isEmpty())
            message = gTaskReadFailure;
        ShowTaskError(message);
        return;
    }
    if (!message.isEmpty())
        ShowTaskError(message);
}

}  // namespace

QString gTaskOpenFailure;

int TaskFileVersion(const QString& firstItem, const QString& secondItem)
{
    int version = VersionToNumber(firstItem);
    if (version > 8201 && secondItem != QLatin1String("[TITLE]"))
        version = 8106;
    return version;
}

bool OpenTask()
{
    messages().setBusy(true);
    const KeptTask kept;
    gTaskReadSection.clear();
    gTaskReadFailure.clear();
    const QString folder = paths::withSlash(paths::fromStored(gTaskFile.Folder));
    const QString name = gTaskFile.Name;
    const QString path = paths::resolve(folder + name + QStringLiteral(".BDT"));

    QString message;
    bool opened = false;
    bool readAsOldest = false;
    QString first, second;
    const QFileInfo info(path);
    if (!info.isFile()) {
        message = (gAppState.LibraryMode ? QStringLiteral("Main file of the task not found.") : TaskText(459))
            + QStringLiteral("\n") + path;
    } else if (info.size() == 0) {
        // A file that is there but empty is not a missing file.
        message = (gAppState.LibraryMode ? QStringLiteral("The task file is empty.") : TaskText(9181))
            + QStringLiteral("\n") + path;
    } else if (!readFirstItems(path, first, second, gTaskReadFailure)) {
        gTaskReadSection = QStringLiteral("START");
    } else {
        gLegacyLayout = false;
        const int version = TaskFileVersion(first, second);
        if (refuseUnknownVersion(first, version, message) || !acceptNewerFormat(version, first, message)) {
            kept.restore();
            messages().setBusy(false);
            reportFailure(message);
            return false;
        }
        if (!ReadTaskConfig(TaskConfigPath(folder, name)))
            Beep();
        showOpeningStatus(779);
        showOpeningStatus(770);
        opened = readByVersion(path, version);
        readAsOldest = version < 1;
    }

    if (opened) {
        gTaskOpenFailure.clear();
        settleOpenedTask(folder, name);
        ForgetRememberedHistRequests();
        ForgetMacronodeList();
        messages().setBusy(false);
        return true;
    }
    if (message.isEmpty()) {
        // A first line that is no version was taken for the title of the
        // oldest format: the message says so before the place that failed.
        if (readAsOldest)
            message = TaskText(9284).arg(EchoedText(first)) + QLatin1Char(' ') + TaskText(9462).arg(gProgramVersionText)
                + QStringLiteral("\n");
        if (!gTaskReadSection.isEmpty())
            message += gTaskReadSection + QStringLiteral(":\n");
        // Where the file is damaged: line, field and what was found there.
        if (!gTaskReadFailure.isEmpty() && !gTaskReadSection.isEmpty())
            message += gTaskReadFailure + QStringLiteral("\n");
        if (!gAppState.LibraryMode)
            message += TaskText(427);
    }
    messages().setBusy(false);
    kept.restore();
    ForgetRememberedHistRequests();
    ForgetMacronodeList();
    reportFailure(message);
    return false;
}

}  // namespace voran
