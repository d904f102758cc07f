#include "history/ui/trend_point_operations.h"

#include "analysis/analysis.h"
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "exchange/exchange.h"
#include "history/history_values.h"
#include "history/history_variables.h"
#include "solver/solver.h"
#include "sources/sources.h"
#include "taskfile/taskfile.h"
#include "ui/editors/editor_controls.h"
#include "ui/main/gui_state.h"

#include <QScopedValueRollback>

#include <exception>

namespace voran {

namespace {

QString mainCaption()
{
    const RepairMainWindow& w = repairMainWindow();
    return w.caption ? w.caption() : QString();
}

// The main window shows the task loaded now under `caption`.
void showTaskInMainWindow(const QString& caption)
{
    const RepairMainWindow& w = repairMainWindow();
    if (w.showTask)
        w.showTask();
    if (w.setCaption)
        w.setCaption(caption);
}

// Saves the task; the file then holds what the task record holds.
bool saveTaskAsIs()
{
    if (!SaveTask())
        return false;
    gTaskSaved = gTask;
    gLayoutSaved = gLayout;
    gAppState.TaskModified = false;
    return true;
}

// The task, the flowsheet's mode and action and the main window's caption
// as they were when the repair began, put back when the repair ends without
// keeping its solution, however it ends.
class KeptRepairState {
public:
    KeptRepairState() : task_(gTask), gui_(CurrentGuiPair()), caption_(mainCaption()) {}
    ~KeptRepairState()
    {
        if (ended_)
            return;
        try {
            putBack();
        } catch (...) {
            // A destructor never throws; what failed has been reported.
        }
    }
    KeptRepairState(const KeptRepairState&) = delete;
    KeptRepairState& operator=(const KeptRepairState&) = delete;

    // The task file holds the repaired period's data from now on.
    void noteTaskSaved() { taskSaved_ = true; }

    // The repaired task stays loaded: the main window shows it, as after a
    // calculation from its menu.
    void keepSolvedTask()
    {
        ended_ = true;
        gGuiAction = ActNone;
        gGuiMode = gui_.Mode == GuiModeViewOnly ? GuiModeViewOnly : GuiModeNone;
        showTaskInMainWindow(GetFormCaption(true, true));
    }

    // Once the file held the repaired data, it takes the task copy again,
    // unsolved, and the listing and warnings of the repaired period go.
    void putBack()
    {
        ended_ = true;
        gTask = task_;
        RestoreGuiPair(gui_);
        if (taskSaved_) {
            DeleteFileQuiet(gRunFiles.ResultListing);
            DeleteFileQuiet(gRunFiles.Warnings);
            gTask.Solved = 0;
            if (!saveTaskAsIs())
                Beep();
        }
        showTaskInMainWindow(caption_);
    }

private:
    TaskModel task_;
    GuiPair gui_;
    QString caption_;
    bool taskSaved_ = false;
    bool ended_ = false;
};

bool askToGoOn(const QString& text, const QString& title)
{
    return MsgBox(text + QLatin1Char('\n') + GetText(162), MsgButtons::OkCancel, MsgIcon::Question, title, 1) ==
           MsgAnswer::Ok;
}

RepairEnd repair(KeptRepairState& kept, const QString& pointDate, const std::function<void()>& reread)
{
    bool isDate = false;
    ParseDateTimeText(pointDate, isDate);
    if (!isDate) {
        Beep();
        return RepairEnd::NoDate;
    }
    gTask.BalanceEnd = FormatNextIntervalTime(pointDate.left(16));
    gTask.BalanceStart = FormatPrevIntervalTime(gTask.BalanceEnd);
    const QString title = GetFormCaption(false, true);
    // A stored solution that passed the gross-error test (or none stored).
    if (IsHistOpen() && GetHistStatus(pointDate) < 1 && !askToGoOn(GetText(1037) + QLatin1Char('.'), title))
        return RepairEnd::Cancelled;

    gGuiAction = ActNone;
    gGuiMode = GuiModeNone;
    QList<MeasuredVariable> tagged;
    if (GetTaskVariableArrays(tagged, ListedError::Maximum) == kNoImportTag) {
        if (!askToGoOn(GetText(310), title))
            return RepairEnd::Cancelled;
    } else if (!ImportPointPeriod()) {
        Beep();
        return RepairEnd::NoImport;
    }

    if (!saveTaskAsIs())
        return RepairEnd::Failed;
    kept.noteTaskSaved();
    if (gSources.Count == 0)
        LoadSources(QString());
    const int code = RunBase(gCallerForm, &gGridData);
    CloseSourceConnections();
    // A run that failed has said why; there is no solution to test.
    if (code != 0 || !RunSolved())
        return RepairEnd::Failed;
    if (GetQmin() <= 1) {
        ShowInfo(GetText(1037) + QStringLiteral(".\n") + GetText(1507), title);
        kept.keepSolvedTask();
        return RepairEnd::Kept;
    }
    RunGErr(-1, gGridData);
    if (reread)
        reread();
    kept.putBack();
    return RepairEnd::Restored;
}

}  // namespace

RepairMainWindow& repairMainWindow()
{
    static RepairMainWindow window;
    return window;
}

bool ImportPointPeriod()
{
    QString chosen;
    if (!AskPicker(PickCode::MUM, QStringLiteral("1"), chosen))
        return false;
    bool stop = false;
    return ImportPeriodForUser(ProgramTaskRecords(), MainStatusWindow(), chosen.trimmed().toInt(), stop,
                               gGridData) == ImportOutcome::Applied;
}

RepairEnd RepairPointPeriod(const QString& pointDate, const std::function<void()>& reread)
{
    try {
        KeptRepairState kept;
        return repair(kept, pointDate, reread);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("RepairData"), QString(), ErrorInfo {0, QString::fromLocal8Bit(e.what())});
    }
    return RepairEnd::Failed;
}

bool TakePointData(const QString& pointDate)
{
    const QScopedValueRollback<QString> dataTime(gAppState.DataTime, FormatNextIntervalTime(pointDate.left(16)));
    // The Monte Carlo task's file is the base task's name with "@MC"; the
    // folder and the name keep their letter case.
    QString name = gTaskFile.Name;
    name.remove(QStringLiteral("@MC"), Qt::CaseInsensitive);
    const QString path = gTaskFile.Folder + name + QStringLiteral(".BDT");
    const TaskModel shown = gTask;
    const FlowsheetLayout shownLayout = gLayout;
    if (!ReadTaskFile(path)) {
        ShowError(GetText(406) + QStringLiteral(":\n") + path, GetFormCaption(false, false));
        return false;
    }
    if (LoadMeasuredValuesFromHistory(pointDate, true))
        return true;
    // Nothing stored for the period: the task shown stays.
    gTask = shown;
    gLayout = shownLayout;
    return false;
}

}  // namespace voran
