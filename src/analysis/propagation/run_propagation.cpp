// The Calculation menu's propagation of errors and parametric sensitivity:
// the computed variable is chosen in the item picker, its report is written
// and shown, and the workbook of all computed variables is offered.

#include "analysis/propagation/propagation.h"
#include "core/appinfo/appinfo.h"
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "solver/solver.h"

namespace voran {

namespace {

// The task, its solved copy and gSolver as they were; the solved copy in
// internal units is current meanwhile.
class SolvedTaskCurrent {
public:
    SolvedTaskCurrent() : task_(gTask), solved_(gTaskSolved), solver_(gSolver) { gTask = gTaskSolvedInternal; }
    ~SolvedTaskCurrent()
    {
        gTask = task_;
        gTaskSolved = solved_;
        gSolver = solver_;
    }
    SolvedTaskCurrent(const SolvedTaskCurrent&) = delete;
    SolvedTaskCurrent& operator=(const SolvedTaskCurrent&) = delete;

private:
    TaskModel task_;
    TaskModel solved_;
    EquationSystem solver_;
};

struct Command {
    const char* kindCode;
    int title;
    bool upperTitle;
    bool statusText;
    int (*analyse)(const QString& path, int column, const QString& name);
    bool (*toExcel)(const StringTable& computed);
    QString RunFileNames::*report;
};

int run(const Command& command, StatusPanels* panels)
{
    int result = 0;
    const SolvedTaskCurrent current;
    const PropagationWindows& windows = propagationWindows();
    std::optional<PropagationWindows::Choice> choice;
    if (windows.pickComputedVariable)
        choice = windows.pickComputedVariable(QString::fromLatin1(command.kindCode));
    else
        ReportNotYetAvailable(QStringLiteral("Choosing a computed variable"));
    QString title = GetText(command.title);
    if (command.upperTitle)
        title = title.toUpper();
    if (choice) {
        const QString report = gRunFiles.*command.report;
        if (command.statusText)
            ShowStatusText(panels,
                           GetText(184) + QLatin1Char(' ') + choice->label.trimmed() + QStringLiteral(": ") +
                               GetText(command.title) + QStringLiteral("..."),
                           1);
        result = command.analyse(report, choice->column, choice->label);
        if (result == kReportFailedEarly || result == kReportRefused) {
            DeleteFileQuiet(report);
            Beep();
        } else if (!gAppState.unattended()) {
            BrowseTextFile(report);
        }
        if (command.statusText)
            ShowStatusText(panels, GetText(11), 1);
    }
    if (gAppState.unattended())
        return result;
    const QString question =
        GetText(697) + QStringLiteral(":\n") + QString(GetText(2281)).remove(QLatin1Char('&')) + QStringLiteral(" ?");
    if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, title) == MsgAnswer::Yes) {
        const StringTable computed = windows.computedVariables ? windows.computedVariables() : StringTable();
        command.toExcel(computed);
    }
    return result;
}

}  // namespace

PropagationWindows& propagationWindows()
{
    static PropagationWindows windows;
    return windows;
}

int RunErrorPropagation(StatusPanels* panels)
{
    static const Command command {"EP-", 1043, true, true, AnalProp, PropagationToExcel,
                                  &RunFileNames::PropagationReport};
    return run(command, panels);
}

int RunParametricSensitivity()
{
    // Volume, normal-volume and count balances have no sensitivities.
    if (gTask.BalanceBasis > 1)
        return 0;
    static const Command command {"PS-", 1064, false, false, AnalSen, SensitivityToExcel,
                                  &RunFileNames::SensitivityReport};
    // Its command says nothing in a status line.
    return run(command, nullptr);
}

}  // namespace voran
