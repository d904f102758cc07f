/*
 * Runs the launcher window in which a task is chosen, checked, edited and saved. load fetches the
 * history ID and its tasks and fills the box, and run executes the window only when load succeeds.
 * The data of a box line is a row number in tasks_, or -1 for the insert line at index 0, so the
 * box and tasks_ have to change together. ManageTaskTypes and InsertTask both pass ProperHistory
 * before OpenTask, and they share the globals gTaskFile and gBatch with the windows they open.
 * gBusy keeps the insert line from reacting while the box is rebuilt.
 */
#include "history/ui/task_launcher.h"

#include "core/core.h"
#include "analysis/analysis.h"
#include "history/history_tasks.h"
#include "history/type_change_log.h"
#include "history/ui/launcher_history_source.h"
#include "history/ui/task_launcher_lines.h"
#include "history/ui/type_change_editing.h"
#include "startup/startup.h"
#include "ui/main/list_controls.h"
#include "taskfile/taskfile.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <functional>

namespace voran {

namespace {

constexpr int kHelpContext = 170;
// Stands at index 0 of the box, so the first task is at index 1.
const QString kInsertLine = QStringLiteral("<Insert model ?>");

// Rights other than "7", blanks around it aside, count as limited. The rank text, the register
// button and the choice of the data source all depend on this test.
bool FullRights() { return gUser.Rights.trimmed() == QLatin1String("7"); }

// The task box tells the launcher when its list is about to drop down.
class DropDownComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // May stay empty; showPopup then only opens the list.
    std::function<void()> onDropDown;

    void showPopup() override
    {
        // Has to run before the base class opens the popup, so that the list drops down with its
        // refreshed lines.
        if (onDropDown)
            onDropDown();
        QComboBox::showPopup();
    }
};

QString WithSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

}  // namespace

frmHistTp::frmHistTp(QWidget* parent) : FormBase(QStringLiteral("frmHistTp"), parent)
{
    setWindowTitle(QStringLiteral("TALVER"));
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    lblTitle_ = label("lblTitle");
    QFont big = lblTitle_->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblTitle_->setFont(big);
    lblData_ = label("lblData");
    lblData_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblHeader_ = label("lblHeader");
    lblUserName_ = label("lblUserName");
    lblRank_ = label("lblRank");
    lblAdministration_ = label("lblAdministration");
    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lblHeader_->setFont(mono);
    auto* box = new DropDownComboBox(this);
    // The callback captures this window; the box is its child and is destroyed with it.
    box->onDropDown = [this] { RefreshOnDropDown(); };
    cboTask_ = box;
    cboTask_->setObjectName(QStringLiteral("cboTask"));
    // Box and header share the fixed-width font, because their columns are aligned by padding with
    // blanks.
    cboTask_->setFont(mono);
    // The box keeps its width; its lines are cut to it.
    cboTask_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboTask_->setMinimumContentsLength(70);
    const auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        // In a dialog, push buttons are auto-default unless told otherwise, and Enter could then
        // press one of them.
        b->setAutoDefault(false);
        return b;
    };
    cmdData_ = button("cmdData");
    imgRegister_ = button("imgRegister");
    imgCalc_ = button("imgCalc");
    cmdHelp_ = button("cmdHelp");
    cmdClose_ = button("cmdClose");

    auto* user = new QHBoxLayout;
    user->addWidget(lblUserName_);
    user->addWidget(lblRank_);
    user->addStretch(1);
    user->addWidget(lblAdministration_);
    user->addWidget(imgRegister_);
    auto* data = new QHBoxLayout;
    data->addWidget(lblData_);
    data->addWidget(cmdData_);
    data->addStretch(1);
    auto* task = new QHBoxLayout;
    task->addWidget(cboTask_, 1);
    task->addWidget(imgCalc_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdHelp_);
    buttons->addWidget(cmdClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle_);
    layout->addLayout(user);
    layout->addLayout(data);
    layout->addSpacing(8);
    layout->addWidget(lblHeader_);
    layout->addLayout(task);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(imgCalc_, &QPushButton::clicked, this, &frmHistTp::ManageTaskTypes);
    connect(cmdData_, &QPushButton::clicked, this, &frmHistTp::ChooseDataSource);
    connect(imgRegister_, &QPushButton::clicked, this, &frmHistTp::LoginUser);
    connect(cmdClose_, &QPushButton::clicked, this, &frmHistTp::reject);
    // activated reports a choice by the user, even of the line already current, but not a
    // setCurrentIndex from code. The insert line can therefore be chosen twice running, and
    // filling the box does not start InsertTask.
    connect(cboTask_, qOverload<int>(&QComboBox::activated), this, [this](int line) {
        if (line == 0 && !gBusy)
            InsertTask();
    });
}

QString frmHistTp::titleText() const { return lblTitle_->text(); }

// The order matters: the history ID is needed to list the tasks, and the tasks to fill the box. A
// missing history does not stop the set-up; its message waits in pendingError_ until the window is
// complete.
bool frmHistTp::load()
{
    QString description;
    historyId_ = GetLauncherHistoryDb(QString(), description, pendingError_);
    // A configured ID comes without a description, a picked one with it, so the registered sources
    // are searched only when it is missing.
    if (!historyId_.isEmpty() && description.isEmpty())
        description = HistorySourceDescription(historyId_);
    lblData_->setText(HistoryDataLine(historyId_, description));
    LoadTasks();
    FillTaskBox();
    LoadForm(kHelpContext);
    // "&Documentation" opens the manual, not the help page of the window.
    disconnect(cmdHelp_, &QPushButton::clicked, this, nullptr);
    connect(cmdHelp_, &QPushButton::clicked, this, &frmHistTp::openManual);
    // The choice of the shared history follows the user's rights from the start.
    SetButtons();
    if (!pendingError_.isEmpty()) {
        ShowError(pendingError_, windowTitle() + u':');
        return false;
    }
    return true;
}

void frmHistTp::LoadTasks()
{
    tasks_.clear();
    if (historyId_.isEmpty())
        return;
    tasks_ = ListErrorManagementTasks(historyId_);
    // The history is written to the configuration here only once it has delivered at least one
    // task; an empty list leaves the entry as it is.
    if (!tasks_.isEmpty() &&
        !SetProfileString(LauncherConfigFile(), QStringLiteral("HISTORY"), QStringLiteral("TYP"), historyId_))
        Beep();
}

void frmHistTp::run()
{
    if (load())
        exec();
}

// Also called by LoginUser, so whatever depends on the user or the rights must be set here and not
// in the constructor.
void frmHistTp::DescForm()
{
    lblTitle_->setText(QStringLiteral("Management of Errors"));
    lblUserName_->setText(gUser.Id);
    const bool full = FullRights();
    lblRank_->setText(full ? QStringLiteral("Full") : QStringLiteral("Limited"));
    lblAdministration_->setText(QStringLiteral("Administration"));
    // The label and the register button are offered only to users with limited rights and
    // disappear after a login that brings full rights.
    lblAdministration_->setVisible(!full);
    imgRegister_->setText(QStringLiteral("Click to register"));
    imgRegister_->setToolTip(QStringLiteral("Click to register"));
    imgRegister_->setVisible(!full);
    cmdData_->setText(QStringLiteral("..."));
    cmdData_->setToolTip(QStringLiteral("Press to set a data source"));
    imgCalc_->setText(QStringLiteral("Start updating types?"));
    imgCalc_->setToolTip(QStringLiteral("Start updating types?"));
    cmdHelp_->setText(QStringLiteral("&Documentation"));
    cmdClose_->setText(QStringLiteral("&Quit"));
}

void frmHistTp::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // activated_ also opens the way for RefreshOnDropDown, which does nothing before the first
    // show.
    if (activated_)
        return;
    // A window without an owner has its own taskbar entry already; it only
    // comes to the front once.
    activated_ = true;
    raise();
    activateWindow();
}

void frmHistTp::SetButtons() { cmdData_->setEnabled(FullRights()); }

// Asks the style for the text field inside the box, without frame and arrow, and converts its
// pixel width into characters of the box's font.
int frmHistTp::lineChars() const
{
    QStyleOptionComboBox option;
    option.initFrom(cboTask_);
    // Before the window is laid out the box has the width it asks for.
    if (!cboTask_->testAttribute(Qt::WA_Resized))
        option.rect.setSize(cboTask_->sizeHint());
    const QRect field = cboTask_->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, cboTask_);
    // Measuring ten digits instead of one evens out the rounding of a single character's width.
    return TaskBoxLineChars(field.width(), cboTask_->fontMetrics().horizontalAdvance(QStringLiteral("0123456789")));
}

void frmHistTp::FillTaskBox()
{
    cboTask_->clear();
    cboTask_->addItem(kInsertLine, -1);
    // One width serves the lines and the header, otherwise the folder column would not stand under
    // its heading.
    const int width = TaskNameWidth(tasks_);
    const int chars = lineChars();
    for (int row = 0; row < tasks_.size(); ++row)
        cboTask_->addItem(TaskBoxLine(tasks_[row], width, chars), row);
    lblHeader_->setText(TaskBoxHeader(width, !tasks_.isEmpty()));
    // The first task is preselected; with no tasks the insert line stays current.
    if (cboTask_->count() > 1)
        cboTask_->setCurrentIndex(1);
}

void frmHistTp::RefreshOnDropDown()
{
    if (!activated_ || historyId_.isEmpty())
        return;
    const QList<HistoryTaskEntry> fresh = ListErrorManagementTasks(historyId_);
    // With unchanged names the box is left alone, which keeps the user's current line.
    if (SameTaskNames(fresh, tasks_))
        return;
    // Must be read before FillTaskBox clears the box.
    const QString remembered = cboTask_->currentText();
    tasks_ = fresh;
    gBusy = true;
    FillTaskBox();
    if (cboTask_->count() > 0 && !remembered.trimmed().isEmpty()) {
        // The full line text is looked up, not the row, since rows may have shifted in the new
        // list. Without a match the first task chosen by FillTaskBox remains.
        const int line = FindListItem(remembered, ComboBoxControl(cboTask_));
        if (line >= 0)
            cboTask_->setCurrentIndex(line);
    }
    gBusy = false;
}

void frmHistTp::ChooseDataSource()
{
    // The button is disabled for limited rights, but the method is public and checks for itself.
    if (!FullRights())
        return;
    QString id;
    QString description;
    // On a cancelled pick the history ID and the label both keep their values.
    if (!PickHistorySource(HistoryDataLineId(lblData_->text()), id, description))
        return;
    // tasks_ still holds the list of the previous history until the next drop-down; ProperHistory
    // compares a task started before that with the new ID.
    historyId_ = id;
    lblData_->setText(HistoryDataLine(id, description));
}

void frmHistTp::LoginUser()
{
    // The login needs converted user data; without it there is only a beep.
    if (!AreUsersConverted()) {
        Beep();
        return;
    }
    // The qualifier is needed because this member function hides the free function of the same
    // name.
    voran::LoginUser(nullptr);
    if (gLoginCancelled)
        return;
    // Shows the new user's name and rank; SetButtons then adapts the data button to the new
    // rights.
    DescForm();
    SetButtons();
}

QString frmHistTp::dataLine() const { return lblData_->text(); }
QString frmHistTp::headerLine() const { return lblHeader_->text(); }

// Compares the history named in the task's own .CFG file, [HISTORY] DTB, with the launcher's. Any
// difference ends in false whatever the user answers, so callers must stop before they open the
// task.
bool frmHistTp::ProperHistory(const HistoryTaskEntry& task, const QString& intro, const QString& title, bool back)
{
    QString stored;
    GetProfileString(WithSlash(task.folder) + task.name + QStringLiteral(".CFG"), QStringLiteral("HISTORY"),
                     QStringLiteral("DTB"), stored, true);
    stored = stored.trimmed();
    if (stored.compare(historyId_, Qt::CaseInsensitive) == 0)
        return true;
    Beep();
    // A task without an entry is shown as "MS Access"; the comparison above has already used the
    // empty value.
    const QString shown = stored.isEmpty() ? QStringLiteral("MS Access") : stored;
    const QString question = intro + QStringLiteral("The model currently stores its history in \"") + shown +
                             QStringLiteral("\":\n") +
                             (back ? QStringLiteral("Update the storage back to \"")
                                   : QStringLiteral("Update the storage from \"") + shown + QStringLiteral("\" to \"")) +
                             historyId_ + QStringLiteral("\" ?");
    QString why;
    if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, titleText() + u':', 1) == MsgAnswer::Yes)
        why = QStringLiteral("Moving a history between its storage forms is not part of this build.\n");
    // The storage is never switched without the history that it holds.
    ShowInfo(QStringLiteral("Historical database: ") + shown + u'\n' + why +
                 QStringLiteral("Can't continue due to improper historical database."),
             title + u':');
    return false;
}

void frmHistTp::removeLine(int line)
{
    // Read before removeItem, after which this index belongs to the following line.
    const int row = cboTask_->itemData(line).toInt();
    gBusy = true;
    cboTask_->removeItem(line);
    if (row >= 0 && row < tasks_.size())
        tasks_.removeAt(row);
    // The lines after it keep pointing at their rows.
    for (int l = line; l < cboTask_->count(); ++l)
        cboTask_->setItemData(l, cboTask_->itemData(l).toInt() - 1);
    // The next line becomes current, or the last one when the end was removed; after the only task
    // that is the insert line at 0.
    cboTask_->setCurrentIndex(std::min(line, cboTask_->count() - 1));
    gBusy = false;
}

// Checks in turn the data source, the chosen line, the model file and the task's history, and only
// then opens the task and its editor. Each failed check returns before gTaskFile is touched.
void frmHistTp::ManageTaskTypes()
{
    const QString warningTitle = titleText() + u':';
    if (lblData_->text().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Missing name of database"), MsgButtons::Ok, MsgIcon::Exclamation, warningTitle);
        return;
    }
    const int line = cboTask_->currentIndex();
    const int row = cboTask_->itemData(line).toInt();
    if (line <= 0 || row < 0 || row >= tasks_.size()) {
        Beep();
        MsgBox(GetText(56) + QStringLiteral(".\n") + GetText(1507), MsgButtons::Ok, MsgIcon::Exclamation, warningTitle);
        return;
    }
    // A copy, so the names stay valid when removeLine deletes the entry.
    const HistoryTaskEntry task = tasks_[row];
    const QString file = WithSlash(task.folder) + task.name + QStringLiteral(".BDT");
    const QString intro = QStringLiteral("Model \"") + task.name + QStringLiteral("\"\nPath \"") + task.folder +
                          QStringLiteral("\"\n\n");
    QString title = QStringLiteral("Model ") + task.name;
    if (!task.description.isEmpty())
        title += QStringLiteral(" (") + task.description + u')';
    // Without its .BDT file a task can't be edited, only removed. That takes two confirmations:
    // refusing the first gives an explanation, refusing the second leaves history and list
    // unchanged.
    if (!QFileInfo::exists(file)) {
        Beep();
        if (MsgBox(intro + QStringLiteral("Main file of the model not found:\nHistory of error management become "
                                          "needless.\n\nRemove given model from the history ?"),
                   MsgButtons::YesNo, MsgIcon::Question, warningTitle, 1) != MsgAnswer::Yes) {
            ShowInfo(QStringLiteral("Can't continue due to missing model definition."), title + u':');
            return;
        }
        if (MsgBox(QStringLiteral("Historical database: ") + historyId_ +
                       QStringLiteral("\nRemoving whole history of the model will be permanent.\n\n") +
                       GetText(162, 0) + QStringLiteral("\n\n"),
                   MsgButtons::YesNo, MsgIcon::Question, title + u':', 1) == MsgAnswer::Yes) {
            // The stored history goes first, then the line that showed it.
            RemoveTaskHistory(task.name, true);
            removeLine(line);
        }
        return;
    }
    if (!ProperHistory(task, intro, title, true))
        return;
    if (!SetProfileString(LauncherConfigFile(), QStringLiteral("HISTORY"), QStringLiteral("TYP"), historyId_))
        Beep();
    SetButtons();
    messages().setBusy(true);
    // OpenTask takes no arguments, so the task to open is set in gTaskFile beforehand.
    gTaskFile.Folder = WithSlash(task.folder);
    gTaskFile.Name = task.name;
    gTaskFile.Extension = QStringLiteral(".BDT");
    const bool opened = OpenTask();
    messages().setBusy(false);
    if (!opened)
        return;
    // InsertTask sets this mode to "GEE" for the same editor; clearing it keeps an earlier value
    // from carrying over.
    gBatch.Mode.clear();
    // Preset to cancelled, so the task is saved only if the flag has been cleared by the time the
    // editor closes.
    gCancelled = true;
    messages().showModal(QStringLiteral("frmEditTp"));
    if (!gCancelled) {
        SaveTask();
        // The .RES and .WRN files next to the task are deleted only after a save; a cancelled edit
        // keeps them.
        for (const char* extension : {".RES", ".WRN"})
            QFile::remove(gTaskFile.Folder + gTaskFile.Name + QLatin1String(extension));
    }
    gTask = TaskModel {};
    // A task without changes to restore leaves the list.
    bool stillListed = false;
    // The history is read again after a cancelled edit as well, and the task is searched by name
    // without regard to case.
    for (const HistoryTaskEntry& t : ListErrorManagementTasks(historyId_))
        stillListed = stillListed || t.name.compare(task.name, Qt::CaseInsensitive) == 0;
    if (!stillListed)
        removeLine(line);
}

void frmHistTp::InsertTask()
{
    // AskFileName works on the global file specification, so it is saved here and put back when
    // the dialog is cancelled or the name is blank.
    const TaskFileSpec previous = gTaskFile;
    if (!AskFileName(2, GetText(31), GetText(626), QString(), QStringLiteral(".BDT")) ||
        gTaskFile.Name.trimmed().isEmpty()) {
        gTaskFile = previous;
        return;
    }
    HistoryTaskEntry task;
    task.folder = gTaskFile.Folder;
    task.name = gTaskFile.Name;
    const QString intro = QStringLiteral("Model \"") + task.name + QStringLiteral("\"\nPath \"") + task.folder +
                          QStringLiteral("\"\n\n");
    // The history check comes first; a task that fails it is not opened.
    if (!ProperHistory(task, intro, titleText(), false) || !OpenTask())
        return;
    const QString caption = GetFormCaption(false, true);
    // The steps below depend on this test run: without a solution the method ends with the
    // message, and a qmin above 1 needs the user's consent to go on.
    const TypeTestRun run = RunTypeTest();
    if (!run.solved) {
        Beep();
        ShowError(run.message + QStringLiteral("\n\n") + GetText(422), caption);
        return;
    }
    if (run.qmin > 1) {
        Beep();
        if (MsgBox(run.message + QStringLiteral("\n\n") + GetText(162), MsgButtons::YesNo, MsgIcon::Question, caption,
                   1) != MsgAnswer::Yes)
            return;
    }
    // With suspects, the elimination window opens first and the task list is read again
    // afterwards, because the task may be listed by then.
    if (FindGrossErrorSuspects(0.1, gGridData)) {
        messages().showModal(QStringLiteral("frmElim"));
        tasks_ = ListErrorManagementTasks(historyId_);
        FillTaskBox();
        // Starts behind the insert line and makes the new task current; if it is not in the list,
        // a beep ends the search.
        for (int line = 1; line < cboTask_->count(); ++line) {
            const int row = cboTask_->itemData(line).toInt();
            if (row >= 0 && row < tasks_.size() && tasks_[row].name.compare(task.name, Qt::CaseInsensitive) == 0) {
                cboTask_->setCurrentIndex(line);
                return;
            }
        }
        Beep();
        return;
    }
    QString text = QStringLiteral("Model \"") + task.name + QStringLiteral("\":\n") + GetText(1037, 0) +
                   QStringLiteral(".\n\n");
    StringTable changes;
    // Reached only without suspects. If the task has type changes, the editor is offered in the
    // mode "GEE" with the task's full path; otherwise a message closes the method.
    if (ListTypeChanges(changes)) {
        if (MsgBox(text + GetText(162), MsgButtons::YesNo, MsgIcon::Question, caption) == MsgAnswer::Yes) {
            gBatch.Mode = QStringLiteral("GEE");
            gBatch.TaskPath = (gTaskFile.Folder + gTaskFile.Name + gTaskFile.Extension).trimmed();
            messages().showModal(QStringLiteral("frmEditTp"));
        }
        return;
    }
    MsgBox(text + GetText(1507, 0), MsgButtons::Ok, MsgIcon::Exclamation, titleText() + u':');
}

void frmHistTp::openManual()
{
    messages().setBusy(true);
    const QString manual = gFolders.Docs + QStringLiteral("Program Talver.pdf");
    if (QFileInfo::exists(manual)) {
        OpenFileByType(QStringLiteral("PDF"), manual);
    } else {
        Beep();
        MsgBox(QStringLiteral("Document \"Program Talver.pdf\" not found!"), MsgButtons::Ok, MsgIcon::Exclamation,
               windowTitle());
    }
    messages().setBusy(false);
}

// Blocks until the window is closed. The active modal window becomes the owner; when there is none
// the launcher stands on its own.
void ShowTaskLauncher()
{
    frmHistTp form(QApplication::activeModalWidget());
    form.run();
}

}  // namespace voran
