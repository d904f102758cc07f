/*
 * Lets the user pick a run count and solver settings, runs a Monte Carlo analysis on the loaded
 * task and reports the files it wrote. RunMonte reads the controls into a choice, turns it into
 * options and hands RunMonteCarlo a set of hooks. Through these the analysis, which runs on the
 * same thread, updates the progress bar, polls for an interrupt and stores runs. The flag running_
 * locks the controls and blocks closing meanwhile, and stop_ carries the click on Stop into the
 * polling hook. Program-wide state that is swapped for a run or for the trends view is put back
 * afterwards.
 */
#include "scenarios/ui/monte_carlo_dialog.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "history/history.h"
#include "scenarios/montecarlo/monte_carlo_choice.h"
#include "scenarios/montecarlo/monte_carlo_history.h"
#include "scenarios/montecarlo/monte_carlo_run.h"
#include "scenarios/montecarlo/monte_carlo_workbook.h"
#include "solver/solver.h"
#include "ui/main/named_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace voran {

namespace {

constexpr int kHelpContext = 109;
const QString kBreak = QStringLiteral("\n");

}  // namespace

// A balancing period of exactly 1440 keeps the first nine counts, 1 to 2000. Any other value keeps
// all twelve, up to 20000. The order matters, because the dialog later uses the list row as an
// index into this list.
QList<int> MonteCarloRunCounts(int balancingPeriod)
{
    QList<int> counts {1, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
    if (balancingPeriod == 1440)
        counts = counts.mid(0, 9);
    return counts;
}

// Builds one line in fixed columns, which is why the list needs a fixed-pitch font. With 500 runs
// at 0.5 seconds per run the estimate is 250 seconds. With no duration known the product is 0, and
// a text takes the place of the time.
QString MonteCarloListLine(int count, double secondsPerRun)
{
    QString line = QString::number(count).rightJustified(9).leftJustified(17) + QStringLiteral("| ");
    const double estimate = count * secondsPerRun;
    line += estimate > 0 ? FormatDuration(estimate) : GetText(2034);
    return line.leftJustified(100);
}

// The order counts: the file paths need the task's name and folder, the widgets must exist before
// LoadForm, and FillList needs both the list widget and counts_. UpdateButtons comes last, so that
// Start begins disabled while no row is selected.
frmMonte::frmMonte(QWidget* parent) : FormBase(QStringLiteral("frmMonte"), parent)
{
    ownName_ = gTaskFile.Name;
    folder_ = gTaskFile.Folder;
    mcaPath_ = MonteCarloPath(folder_, ownName_, QStringLiteral(".MCA"));
    logPath_ = MonteCarloPath(folder_, ownName_, QStringLiteral(".ERR"));
    counts_ = MonteCarloRunCounts(gTask.BalancingPeriod);
    BuildForm();
    LoadForm(kHelpContext);
    FillList();
    UpdateButtons();
}

void frmMonte::BuildForm()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label1_ = label("Label1");
    QFont heading = Label1_->font();
    heading.setBold(true);
    Label1_->setFont(heading);
    Label2_ = label("Label2");
    Label3_ = label("Label3");
    List1_ = new QListWidget(this);
    List1_->setObjectName(QStringLiteral("List1"));
    List1_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    List1_->setMinimumWidth(360);
    chkQuadratic_ = new QCheckBox(this);
    chkQuadratic_->setObjectName(QStringLiteral("chkQuadratic"));
    lblSQP_ = label("lblSQP");
    cboSQP_ = new QComboBox(this);
    cboSQP_->setObjectName(QStringLiteral("cboSQP"));
    cboSQP_->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    lblPerturb_ = label("lblPerturb");
    cboPerturb_ = new QComboBox(this);
    cboPerturb_->setObjectName(QStringLiteral("cboPerturb"));
    // The box shows the factor with one decimal but carries it in tenths as item data, so that
    // findData and ReadChoice compare whole numbers: "0.5" carries 5 and "3.0" carries 30.
    for (const int tenths : {5, 10, 20, 30, 50})
        cboPerturb_->addItem(QString::number(tenths / 10.0, 'f', 1), tenths);
    chkDatabase_ = new QCheckBox(this);
    chkDatabase_->setObjectName(QStringLiteral("chkDatabase"));
    ProgressBar1_ = new QProgressBar(this);
    ProgressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1_->hide();
    status_ = label("lblStatus");
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);

    // The settings as the task's solver has them.
    chkQuadratic_->setChecked(gSolverLimits.SQPD == 1);
    // The solver's value 1 to 3 maps to index 0 to 2. A value outside that range leaves the box
    // without a selection.
    cboSQP_->setCurrentIndex(gSolverLimits.SQP >= 1 && gSolverLimits.SQP <= 3 ? gSolverLimits.SQP - 1 : -1);
    // A factor of zero or less counts as 1.0. Adding 0.5 before the cut rounds to the nearest
    // tenth, so 1.0 gives 10 and selects the second entry. A factor not on offer, such as 0.7,
    // gives -1 from findData and falls back to the first entry.
    const double factor = gMonteCarloDraw.factor > 0 ? gMonteCarloDraw.factor : 1.0;
    cboPerturb_->setCurrentIndex(std::max(0, cboPerturb_->findData(int(factor * 10 + 0.5))));

    auto* body = new QGridLayout;
    body->addWidget(Label1_, 0, 0, 1, 2);
    body->addWidget(Label2_, 1, 0);
    body->addWidget(Label3_, 1, 1);
    body->addWidget(List1_, 2, 0, 1, 2);
    body->addWidget(chkQuadratic_, 3, 0, 1, 2);
    body->addWidget(lblSQP_, 4, 1);
    body->addWidget(cboSQP_, 4, 0);
    body->addWidget(lblPerturb_, 5, 1);
    body->addWidget(cboPerturb_, 5, 0);
    body->addWidget(chkDatabase_, 6, 0, 1, 2);
    body->addWidget(ProgressBar1_, 7, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    cmdStart_ = NamedButton(this, buttons, "cmdStart");
    cmdStop_ = NamedButton(this, buttons, "cmdStop");
    cmdTrend_ = NamedButton(this, buttons, "cmdTrend");
    cmdHelp_ = NamedButton(this, buttons, "cmdHelp");
    cmdClose_ = NamedButton(this, buttons, "cmdClose");
    buttons->addStretch(1);
    cmdStop_->hide();

    auto* top = new QHBoxLayout;
    top->addLayout(body, 1);
    top->addSpacing(12);
    top->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addWidget(status_);

    // The signals are connected after the initial settings above, so setting those does not call
    // back into the form.
    connect(List1_, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(List1_, &QListWidget::itemDoubleClicked, this, [this] {
        UpdateButtons();
        RunMonte();
    });
    connect(chkDatabase_, &QCheckBox::toggled, this, [this] { UpdateButtons(); });
    connect(cmdStart_, &QPushButton::clicked, this, [this] { RunMonte(); });
    // The click just sets a flag. The analysis learns of it the next time it calls the
    // stopRequested hook, so the interrupt takes effect between its steps and not at once.
    connect(cmdStop_, &QPushButton::clicked, this, [this] { stop_ = true; });
    connect(cmdTrend_, &QPushButton::clicked, this, [this] { ViewMonteTrends(); });
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
    connect(cmdClose_, &QPushButton::clicked, this, &frmMonte::reject);
}

void frmMonte::DescForm()
{
    setWindowTitle(GetFormCaption(true, true));
    Label1_->setText(GetText(2031));
    Label2_->setText(GetText(2032));
    Label3_->setText(GetText(2033));
    cmdStart_->setText(GetText(571));
    cmdTrend_->setText(GetText(1986));
    cmdStop_->setText(GetText(572));
    cmdClose_->setText(GetText(183));
    cmdHelp_->setText(CommonHelpCaption());
    chkQuadratic_->setText(GetText(921));
    lblSQP_->setText(GetText(2010));
    lblPerturb_->setText(GetText(9718));
    // The runs go into a history database of our own kind, not into an
    // Access file: the box names what it creates.
    chkDatabase_->setText(GetText(694) + QStringLiteral(" (") + GetText(1796) + QStringLiteral(") "));
    status_->setText(GetText(11));
}

// Adds the lines in the order of counts_, because the chosen row is looked up in that list. The
// estimate comes from the program's run timer as it stands when the dialog opens.
void frmMonte::FillList()
{
    const double perRun = gRunTimer.elapsedSeconds();
    List1_->clear();
    for (const int count : counts_)
        List1_->addItem(MonteCarloListLine(count, perRun));
}

// Derives both buttons from running_, the list selection, the history box and the disk. It must be
// called again after a change to one of these; the end of an analysis matters too, as it may have
// created the history file.
void frmMonte::UpdateButtons()
{
    cmdStart_->setEnabled(!running_ && !List1_->selectedItems().isEmpty());
    // The trends show the runs stored in the Monte Carlo history.
    cmdTrend_->setEnabled(!running_ && chkDatabase_->isChecked() &&
                          QFileInfo::exists(HistoryDbFile(folder_, MonteCarloHistoryName(ownName_))));
}

// Stop is left out because it must stay usable during an analysis. Start and the trends button are
// left out because UpdateButtons decides on them by more than this flag.
void frmMonte::EnableSettings(bool enabled)
{
    // The casts give the braced list a single element type, which a loop over differing widget
    // pointers needs.
    for (QWidget* w : {static_cast<QWidget*>(List1_), static_cast<QWidget*>(chkQuadratic_),
                       static_cast<QWidget*>(cboSQP_), static_cast<QWidget*>(cboPerturb_),
                       static_cast<QWidget*>(chkDatabase_), static_cast<QWidget*>(cmdClose_),
                       static_cast<QWidget*>(cmdHelp_)})
        w->setEnabled(enabled);
}

void frmMonte::ViewMonteTrends()
{
    // The trends read the runs from the Monte Carlo history as the periods of
    // the task@MC pseudo-task; their point menu then offers to take a run's
    // data into the task.
    const TaskModel kept = gTask;
    const FlowsheetLayout keptLayout = gLayout;
    // The saved state is kept beside the task, as comparing the two later tells whether the user
    // took over data from a run.
    const TaskModel keptSaved = gTaskSaved;
    {
        // These four objects live just for this block. They are undone in reverse order when it
        // ends, so the task name, the run flag and the data time are back before the comparison
        // below.
        const MonteCarloHistoryScope history;
        const QScopedValueRollback<QString> name(gTaskFile.Name, MonteCarloHistoryName(ownName_));
        const QScopedValueRollback<bool> runs(gMonteCarloRun, true);
        const QScopedValueRollback<QString> dataTime(gAppState.DataTime, kept.BalanceEnd);
        ShowHistoryDialog(3);
    }
    // A task whose new data the user kept (it became the saved state) stays;
    // anything else the trends changed goes, also the task file read for
    // data that the user did not keep.
    QString changed;
    // All three conditions must hold: the task data changed, the saved state changed, and both are
    // now equal. If a run was merely loaded and not kept, the saved state is still the old one, so
    // task, layout and saved state are restored together.
    const bool taken = IsBDTChanged(kept, changed) && !(gTaskSaved == keptSaved) && gTaskSaved == gTask;
    if (!taken) {
        gTask = kept;
        gLayout = keptLayout;
        gTaskSaved = keptSaved;
    }
    UpdateButtons();
}

// Escape and the Close button end up here. During an analysis RunMonte is still on the call stack
// and uses this dialog, so the request is dropped.
void frmMonte::reject()
{
    if (running_)
        return;
    FormBase::reject();
}

// The window's own close button arrives as an event, which has to be ignored explicitly to keep
// the dialog open during an analysis.
void frmMonte::closeEvent(QCloseEvent* event)
{
    if (running_) {
        event->ignore();
        return;
    }
    FormBase::closeEvent(event);
}

// The row and the selection are read separately, since a list can have a current row with nothing
// selected. The perturbation is passed in tenths, so the entry "2.0" gives 20.
MonteCarloChoice frmMonte::ReadChoice() const
{
    MonteCarloChoice choice;
    choice.row = List1_->currentRow();
    choice.rowSelected = !List1_->selectedItems().isEmpty();
    choice.perturbation = cboPerturb_->currentData().toInt();
    choice.quadratic = chkQuadratic_->isChecked();
    choice.sqpIndex = cboSQP_->currentIndex();
    choice.history = chkDatabase_->isChecked();
    choice.title = Label1_->text();
    return choice;
}

// Runs one analysis from start to report. The guard at the top is needed because the hooks process
// events while the analysis is going on, so another start request could arrive in the middle of
// it. A choice that yields no options ends the call before anything is changed.
void frmMonte::RunMonte()
{
    if (running_)
        return;
    const MonteCarloChoice choice = ReadChoice();
    std::optional<MonteCarloOptions> chosen = MonteCarloOptionsOf(choice, counts_);
    if (!chosen)
        return;
    running_ = true;
    stop_ = false;
    MonteCarloOptions& options = *chosen;
    const int n = options.runs;
    EnableSettings(false);
    cmdStart_->setEnabled(false);
    cmdTrend_->setEnabled(false);
    ProgressBar1_->setRange(0, n);
    ProgressBar1_->setValue(0);
    ProgressBar1_->show();
    cmdStop_->show();
    status_->setText(GetText(2031) + QStringLiteral("..."));

    options.seed = MonteCarloSeed();
    options.stockTable = &gGridData;
    // BuildForm reads this same value to preselect the factor box.
    gMonteCarloDraw.factor = options.factor;

    // The analysis logs into its own file; the interactive run log stays.
    const QString keptLog = gRunFiles.RunLog;
    // The log is begun and the seed noted in it before the run log is redirected to it, so the
    // draw used stays on record with its messages.
    WriteErrorsWarnings(logPath_, true, GetText(2031));
    AppendToLog(logPath_, GetText(9719).arg(options.seed));
    gRunFiles.RunLog = logPath_;

    MonteCarloHooks hooks;
    // Processing events here is what lets a click on Stop reach stop_ while the analysis occupies
    // the thread.
    hooks.stopRequested = [this] {
        QApplication::processEvents();
        return stop_;
    };
    // After the last run no events are processed, since the analysis is about to return anyway.
    hooks.progress = [this](int run, int runs, double remaining) {
        ProgressBar1_->setValue(run);
        status_->setText(GetText(2037) + QLatin1Char(' ') + FormatDuration(std::round(remaining)) + QStringLiteral("..."));
        if (run < runs)
            QApplication::processEvents();
    };
    const TaskRecords records = ProgramTaskRecords();
    // A result with a variant number other than 0 serves as the base of the draws; otherwise the
    // task itself does.
    const TaskModel& base = records.variantResult.Variant.Id != 0 ? records.variantResult : records.task;
    QString failure;
    MonteCarloOutcome outcome;
    try {
        // Every analysis starts its history afresh; the runs are stored into
        // it only with the box checked.
        const MonteCarloHistoryScope history;
        CreateHistoryMC(folder_, ownName_);
        MonteCarloRunStore runs(ownName_, n);
        // The hook holds a reference to the store declared just above, so it may be called only
        // within this block. Flush follows the analysis to finish the storing before the result
        // file is written.
        hooks.storeRun = [this, &runs, &records](int, const QString&) {
            status_->setText(GetText(1796) + QStringLiteral("..."));
            runs.SaveMonteHist(records.task);
        };
        outcome = RunMonteCarlo(records, base, options, hooks, NowDateTime());
        runs.Flush();
        status_->setText(GetText(1933) + QStringLiteral(" \"") + ownName_ + QStringLiteral("@MC.MCA\" ..."));
        if (!WriteMonteCarloFile(mcaPath_, logPath_, outcome))
            failure = mcaPath_;
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    // This stands after the catch so that the user's run log comes back whether the analysis
    // succeeded or ended in a standard exception.
    gRunFiles.RunLog = keptLog;

    // Must be cleared before UpdateButtons, which would otherwise keep Start and the trends button
    // disabled.
    running_ = false;
    stop_ = false;
    EnableSettings(true);
    cmdStop_->hide();
    ProgressBar1_->hide();
    UpdateButtons();
    // The text is either the path of the result file that could not be written or the message of
    // the exception. Neither case goes on to the workbook or the closing message.
    if (!failure.isEmpty()) {
        Beep();
        ShowError(failure, choice.title);
        status_->setText(GetText(11));
        return;
    }
    const QStringList closing = MonteClosingText(outcome.interrupted, outcome.totals.solved, n);
    status_->setText(closing.join(QLatin1Char(' ')).simplified());
    // A single run gives no workbook: its file is shown instead.
    QString workbook;
    // The workbook is also written after an interrupt. The status line shows its name while it is
    // being written and then returns to the closing text.
    if (n >= 2) {
        status_->setText(GetText(1933) + QStringLiteral(" \"") + ownName_ + QStringLiteral("@MC.xlsx\" ..."));
        workbook = WriteMonteCarloWorkbook(outcome, choice.title, folder_, ownName_ + QStringLiteral("@MC"));
        status_->setText(closing.join(QLatin1Char(' ')).simplified());
    }
    QString message = closing.join(kBreak);
    // After an interrupt the message holds the closing lines alone. Otherwise the elapsed time and
    // the files follow, and the workbook is named only if a path came back for it.
    if (!outcome.interrupted) {
        message += kBreak + MonteElapsedLine(outcome.seconds) + kBreak + kBreak + GetText(33) + kBreak;
        if (!workbook.isEmpty())
            message += QStringLiteral(" \"") + workbook + QStringLiteral("\"") + kBreak;
        message += QStringLiteral(" \"") + mcaPath_ + QStringLiteral("\"") + kBreak;
    }
    ShowInfo(message, QStringLiteral("Monte-Carlo:"));
    if (n < 2)
        BrowseTextFile(mcaPath_);
}

// Works by form name, so registerMonteCarloForm must have been called first with the same name.
void ShowMonteCarloDialog()
{
    messages().showModal(QStringLiteral("frmMonte"));
}

// The form is built anew at each showing, so it picks up the task, solver settings and timer of
// that moment.
void registerMonteCarloForm()
{
    registerModalForm(QStringLiteral("frmMonte"), [] {
        frmMonte form(QApplication::activeWindow());
        form.exec();
    });
}

}  // namespace voran
