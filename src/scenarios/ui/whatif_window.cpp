/*
 * Runs the start window of the what-if simulations, where the user picks a task, a variant and a
 * database and opens the table editors or the queries window. launcher_ holds the choices; the
 * slots hand it an answer and then redraw labels and buttons from it. load() comes before showing:
 * it saves gTask, gLayout and gCallerForm, and done() puts them back once, however the window
 * ends. With Life::Application, done() also shuts the program down. A message left in launcher_ is
 * shown after the window appears and then ends it.
 */
#include "scenarios/ui/whatif_window.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "scenarios/ui/whatif_host_state.h"
#include "startup/startup.h"
#include "ui/editors/editor_status_bar.h"
#include "ui/equations/item_picker.h"
#include "ui/main/named_widgets.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kHelpContext = 220;
const QString kDocument = QStringLiteral("QIR.pdf");

QLabel* valueLabel(QWidget* parent, const char* name)
{
    QLabel* label = NamedLabel(parent, name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(320);
    // Lets the user copy the shown text, although it cannot be edited.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton* button(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QWidget* activeParent()
{
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

}  // namespace

// Builds and connects the widgets only. The texts come with DescForm(), and the values and button
// states with UpdateForm(), both called by load().
frmQiR::frmQiR(Life life, QWidget* parent) : FormBase(QStringLiteral("frmQiR"), parent), life_(life)
{
    setWindowTitle(QStringLiteral("What-if? Module"));
    lblTitle_ = NamedLabel(this, "lblTitle");
    QFont big = lblTitle_->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblTitle_->setFont(big);

    const QStyle* style = QApplication::style();
    fraModel_ = new QGroupBox(this);
    fraModel_->setObjectName(QStringLiteral("fraModel"));
    lblTaskCaption_ = NamedLabel(fraModel_, "lblTaskCaption");
    lblTask_ = valueLabel(fraModel_, "lblTask");
    lblVariCaption_ = NamedLabel(fraModel_, "lblVariCaption");
    lblVari_ = valueLabel(fraModel_, "lblVari");
    lblKind_ = NamedLabel(fraModel_, "lblKind");
    lblDataCaption_ = NamedLabel(fraModel_, "lblDataCaption");
    lblData_ = valueLabel(fraModel_, "lblData");
    cmdTask_ = button(fraModel_, "cmdTask");
    cmdTask_->setIcon(style->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmdAllTask_ = button(fraModel_, "cmdAllTask");
    cmdVari_ = button(fraModel_, "cmdVari");
    cmdVari_->setIcon(style->standardIcon(QStyle::SP_FileDialogListView));
    cmdData_ = button(fraModel_, "cmdData");
    cmdData_->setIcon(style->standardIcon(QStyle::SP_DriveNetIcon));
    auto* model = new QGridLayout(fraModel_);
    model->addWidget(lblTaskCaption_, 0, 0);
    // Name and database span two columns, because the variant's row needs the second one for
    // lblKind_. Column 1 takes the spare width.
    model->addWidget(lblTask_, 0, 1, 1, 2);
    model->addWidget(cmdTask_, 0, 3);
    model->addWidget(cmdAllTask_, 0, 4);
    model->addWidget(lblVariCaption_, 1, 0);
    model->addWidget(lblVari_, 1, 1);
    model->addWidget(lblKind_, 1, 2);
    model->addWidget(cmdVari_, 1, 3);
    model->addWidget(lblDataCaption_, 2, 0);
    model->addWidget(lblData_, 2, 1, 1, 2);
    model->addWidget(cmdData_, 2, 3);
    model->setColumnStretch(1, 1);

    fraAdministration_ = new QGroupBox(this);
    fraAdministration_->setObjectName(QStringLiteral("fraAdministration"));
    auto* administration = new QVBoxLayout(fraAdministration_);
    cmdInputs_ = NamedButton(fraAdministration_, administration, "cmdInputs");
    cmdOutputs_ = NamedButton(fraAdministration_, administration, "cmdOutputs");

    fraCalculations_ = new QGroupBox(this);
    fraCalculations_->setObjectName(QStringLiteral("fraCalculations"));
    auto* calculations = new QHBoxLayout(fraCalculations_);
    imgCalc_ = NamedButton(fraCalculations_, calculations, "imgCalc");
    imgCalc_->setIcon(style->standardIcon(QStyle::SP_MediaPlay));
    imgCalc_->setFlat(true);
    cmdCalc_ = NamedButton(fraCalculations_, calculations, "cmdCalc");
    calculations->addStretch(1);

    auto* tools = new QHBoxLayout;
    tools->addWidget(fraAdministration_, 1);
    tools->addWidget(fraCalculations_, 1);

    lblUser_ = NamedLabel(this, "lblUser");
    lblUserName_ = NamedLabel(this, "lblUserName");
    lblRights_ = NamedLabel(this, "lblRights");
    lblRank_ = NamedLabel(this, "lblRank");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblUser_);
    bottom->addWidget(lblUserName_);
    bottom->addSpacing(16);
    bottom->addWidget(lblRights_);
    bottom->addWidget(lblRank_);
    imgLogin_ = NamedButton(this, bottom, "imgLogin");
    imgLogin_->setIcon(style->standardIcon(QStyle::SP_DialogYesButton));
    imgLogin_->setFlat(true);
    bottom->addStretch(1);
    cmdAbout_ = NamedButton(this, bottom, "cmdAbout");
    cmdHelp_ = NamedButton(this, bottom, "cmdHelp");
    cmdClose_ = NamedButton(this, bottom, "cmdClose");
    // Enter must not press one of these by chance. The four buttons of the model frame are left
    // out because button() has already switched it off for them.
    for (QPushButton* b : {imgLogin_, cmdAbout_, cmdHelp_, cmdClose_, cmdInputs_, cmdOutputs_, imgCalc_, cmdCalc_})
        b->setAutoDefault(false);

    sbrStatus_ = new EditorStatusBar(this);
    sbrStatus_->setObjectName(QStringLiteral("sbrStatus"));
    sbrStatus_->setPanelVisible(3, false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle_);
    layout->addWidget(fraModel_);
    layout->addLayout(tools);
    layout->addLayout(bottom);
    layout->addWidget(sbrStatus_);

    connect(cmdTask_, &QPushButton::clicked, this, &frmQiR::cmdTask_Click);
    connect(cmdAllTask_, &QPushButton::clicked, this, &frmQiR::cmdAllTask_Click);
    connect(cmdVari_, &QPushButton::clicked, this, &frmQiR::cmdVari_Click);
    connect(cmdData_, &QPushButton::clicked, this, &frmQiR::cmdData_Click);
    connect(cmdInputs_, &QPushButton::clicked, this, &frmQiR::cmdInputs_Click);
    connect(cmdOutputs_, &QPushButton::clicked, this, &frmQiR::cmdOutputs_Click);
    connect(cmdCalc_, &QPushButton::clicked, this, &frmQiR::cmdCalc_Click);
    connect(imgCalc_, &QPushButton::clicked, this, &frmQiR::cmdCalc_Click);
    connect(cmdAbout_, &QPushButton::clicked, this, &frmQiR::cmdAbout_Click);
    connect(imgLogin_, &QPushButton::clicked, this, &frmQiR::imgLogin_Click);
    // Finish goes the way of Escape and the close button: QDialog's reject() leads to done(),
    // where the saved state is put back.
    connect(cmdClose_, &QPushButton::clicked, this, &frmQiR::reject);
}

StatusPanels* frmQiR::statusPanels() const
{
    return sbrStatus_;
}

// False means that done() has already run, so the caller must not show the window.
bool frmQiR::load()
{
    launcher_.clearDeferredMessage();
    savedTask_ = gTask;
    savedLayout_ = gLayout;
    previousCaller_ = gCallerForm;
    // Points to a child of this window, so done() has to put the previous value back before the
    // window is destroyed.
    gCallerForm = sbrStatus_;
    LoadForm(kHelpContext);
    // The Documentation button opens the application's manual; the help
    // page is the help key's.
    disconnect(cmdHelp_, &QPushButton::clicked, this, nullptr);
    // Has to follow the disconnect, which names no slot and would remove this connection as well.
    connect(cmdHelp_, &QPushButton::clicked, this, &frmQiR::cmdHelp_Click);

    launcher_.begin();
    // The file dialog is offered three times at most, and not at all when begin() has already
    // found a task. A choice at the second offer ends the loop; after three refusals the window
    // gives up.
    for (int offer = 0; offer < 3 && !launcher_.hasTaskName(); ++offer)
        SelectTask();
    if (!launcher_.hasTaskName()) {
        done(Rejected);
        return false;
    }
    sbrStatus_->hide();
    DescForm();
    UpdateForm();
    return true;
}

// Also called after a login, because the user's name and the rank shown here depend on who is
// logged in.
void frmQiR::DescForm()
{
    lblTitle_->setText(QStringLiteral("What-If? Simulations"));
    fraAdministration_->setTitle(QStringLiteral("Administration"));
    fraCalculations_->setTitle(QStringLiteral("Calculations"));
    fraModel_->setTitle(QStringLiteral("Model for simulations"));
    lblTaskCaption_->setText(QStringLiteral("Name"));
    lblVariCaption_->setText(QStringLiteral("Variant"));
    lblKind_->setText(QStringLiteral("Kind"));
    lblDataCaption_->setText(QStringLiteral("Database (SQL Server)"));
    cmdTask_->setToolTip(QStringLiteral("Tasks last used"));
    cmdAllTask_->setText(QStringLiteral("All"));
    cmdVari_->setToolTip(QStringLiteral("Variant"));
    cmdData_->setToolTip(QStringLiteral("Database"));
    cmdInputs_->setText(QStringLiteral("Influencing variables (INPUTS)..."));
    cmdOutputs_->setText(QStringLiteral("Influenced variables (OUTPUTS)..."));
    cmdCalc_->setText(QStringLiteral("Start What-If? ..."));
    cmdAbout_->setText(QStringLiteral("&About"));
    cmdHelp_->setText(QStringLiteral("&Documentation"));
    cmdClose_->setText(QStringLiteral("&Finish"));
    lblUser_->setText(QStringLiteral("User:"));
    lblUserName_->setText(gUser.Id);
    lblRights_->setText(QStringLiteral("Rights:"));
    lblRank_->setText(WhatIfLauncher::fullRights() ? QStringLiteral("Full") : QStringLiteral("Limited"));
    imgLogin_->setToolTip(QStringLiteral("Login"));
}

void frmQiR::showTexts()
{
    lblTask_->setText(launcher_.taskLabel());
    lblVari_->setText(launcher_.variantLabel());
    lblData_->setText(launcher_.dataLabel());
}

void frmQiR::SetButtons()
{
    const WhatIfButtons b = launcher_.buttons();
    cmdTask_->setEnabled(b.task);
    cmdAllTask_->setEnabled(b.allTasks);
    cmdVari_->setEnabled(b.variant);
    cmdData_->setEnabled(b.dataSource);
    cmdInputs_->setEnabled(b.tables);
    cmdOutputs_->setEnabled(b.tables);
    lblKind_->setVisible(b.kindMark);
    imgLogin_->setVisible(b.login);
    // Start stays enabled even when something is missing: cmdCalc_Click() checks for itself and
    // tells the user what is lacking.
    cmdCalc_->setEnabled(true);
}

// When the update fails, labels and buttons stay as they were; the caller is not told.
void frmQiR::UpdateForm()
{
    if (!launcher_.update())
        return;
    showTexts();
    SetButtons();
    sbrStatus_->setPanelCaption(1, QString());
}

// AskFileName() leaves its answer in gTaskFile, so the old value is kept and put back when the
// user cancels or the name is blank. A name of spaces only counts as blank.
void frmQiR::SelectTask()
{
    const TaskFileSpec before = gTaskFile;
    if (AskFileName(2, GetText(31), GetText(626), QString(), QStringLiteral(".BDT")) &&
        !gTaskFile.Name.trimmed().isEmpty()) {
        UpdateForm();
        return;
    }
    gTaskFile = before;
}

// Takes the launcher's text about something missing. An empty text means that nothing is, and the
// caller may go on; otherwise the text is shown and the caller has to stop.
bool frmQiR::refused(const QString& text) const
{
    if (text.isEmpty())
        return false;
    Beep();
    MsgBox(text, MsgButtons::Ok, MsgIcon::Exclamation, lblTitle_->text() + u':');
    return true;
}

bool frmQiR::permitted() const
{
    // The commands of the administration are for full rights only, also
    // when they are reached another way than by their enabled button.
    if (WhatIfLauncher::fullRights())
        return true;
    Beep();
    return false;
}

void frmQiR::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // The zero timer lets the show event finish first, since the slot hides and closes this very
    // window.
    if (!launcher_.deferredMessage().isEmpty())
        QTimer::singleShot(0, this, &frmQiR::showDeferredMessage);
}

// The message is cleared before it is shown because the error box handles events meanwhile. If the
// window was shown twice, a second timer then finds the text empty and returns.
void frmQiR::showDeferredMessage()
{
    const QString message = launcher_.deferredMessage();
    if (message.isEmpty())
        return;
    launcher_.clearDeferredMessage();
    hide();
    ShowError(message, windowTitle() + u':');
    // Counts only for Life::Application, where done() makes it the exit code of the program.
    exitStatus_ = 1;
    done(Rejected);
}

void frmQiR::done(int result)
{
    // done() can be reached more than once. The first call sets unloaded_, so a later one neither
    // writes the old task over a newer gTask nor shuts down again; the local copy remembers for
    // the code below which call this is.
    const bool unloading = !unloaded_;
    if (unloading) {
        unloaded_ = true;
        gTask = savedTask_;
        gLayout = savedLayout_;
        gSnapTask = TaskModel {};
        gCallerForm = previousCaller_;
    }
    FormBase::done(result);
    if (unloading && life_ == Life::Application) {
        ShutdownApplication();
        // Copied because the timer may fire after the form has been deleted; for the same reason
        // the timer belongs to qApp and not to this.
        const int status = exitStatus_;
        // After the event loop has started, when the load already ends it.
        QTimer::singleShot(0, qApp, [status] { QCoreApplication::exit(status); });
    }
}

// Does not ask permitted(), unlike the commands below. The current path is preselected only if the
// task exists, and a blank answer changes nothing.
void frmQiR::cmdTask_Click()
{
    const QString current = launcher_.taskExists() ? launcher_.taskPath() : QString();
    const std::optional<SelectionRequest> answer = PickItem(PickCode::QIR, current);
    if (!answer || answer->Id.trimmed().isEmpty())
        return;
    launcher_.takeTaskPath(answer->Id);
    showTexts();
    SetButtons();
}

void frmQiR::cmdAllTask_Click()
{
    if (permitted())
        SelectTask();
}

void frmQiR::cmdVari_Click()
{
    if (!permitted())
        return;
    if (!launcher_.hasTaskName()) {
        Beep();
        return;
    }
    const std::optional<SelectionRequest> answer = PickItem(PickCode::VARI0, QStringLiteral("0"));
    if (!answer)
        return;
    if (!launcher_.takeVariant(answer->Id, answer->Text))
        Beep();
    // Redrawn after a refused variant too, so that the labels show what the launcher really holds.
    showTexts();
    SetButtons();
}

void frmQiR::cmdData_Click()
{
    if (!permitted())
        return;
    // The picker gets the label's first word only: from "Plant North" it would be "Plant". A label
    // without a space is passed whole.
    const QString current = launcher_.dataLabel().section(u' ', 0, 0);
    const std::optional<SelectionRequest> answer = PickItem(PickCode::SQLMinus, current);
    if (!answer)
        return;
    if (!launcher_.takeDataSource(answer->Id, answer->Text))
        Beep();
    showTexts();
}

void frmQiR::openTable(const QString& form)
{
    // Rights are checked first, so a user without them hears a beep and gets no message about a
    // missing task.
    if (!permitted() || refused(launcher_.missingTask()))
        return;
    // An editor with nothing to offer says so itself; the window and the
    // program go on.
    messages().showModal(form);
}

void frmQiR::cmdInputs_Click()
{
    openTable(QStringLiteral("frmQiR1"));
}

void frmQiR::cmdOutputs_Click()
{
    openTable(QStringLiteral("frmQiR2"));
}

void frmQiR::cmdCalc_Click()
{
    // The checks stop at the first refusal: with both variant and database missing, only the
    // message about the variant appears.
    if (refused(launcher_.missingTask()) || refused(launcher_.missingVariant()) || refused(launcher_.missingData()))
        return;
    if (!launcher_.prepareQueries()) {
        Beep();
        return;
    }
    SetButtons();
    messages().setBusy(true);
    YieldToEvents();
    sbrStatus_->setPanelCaption(1, QStringLiteral("Preparing data..."));
    sbrStatus_->setPanelCaption(2, QString());
    sbrStatus_->show();
    messages().showModal(QStringLiteral("frmQiR3"));
    messages().setBusy(false);
    sbrStatus_->hide();
    // Set again because the queries window may have put its own value there while it was open.
    gCallerForm = sbrStatus_;
    sbrStatus_->setPanelCaption(1, QString());
    sbrStatus_->setPanelCaption(2, QString());
}

void frmQiR::cmdAbout_Click()
{
    messages().showModal(QStringLiteral("frmQiRAbout"));
}

void frmQiR::cmdHelp_Click()
{
    messages().setBusy(true);
    // The two parts are joined as they are, so gFolders.Docs has to end with a separator.
    const QString document = gFolders.Docs + kDocument;
    if (QFileInfo::exists(document)) {
        OpenFileByType(QStringLiteral("PDF"), document);
        messages().setBusy(false);
        return;
    }
    // The busy state ends before the message box waits for the user.
    messages().setBusy(false);
    Beep();
    MsgBox(QStringLiteral("Document \"") + kDocument + QStringLiteral("\" not found!"), MsgButtons::Ok,
           MsgIcon::Exclamation, windowTitle());
}

// Without the users database there is nothing to log in to, hence the beep. A cancelled login
// leaves texts and buttons alone; a completed one renews both, since the rights may have changed.
void frmQiR::imgLogin_Click()
{
    if (!QFileInfo::exists(paths::databaseFile(UsersDatabasePath()))) {
        Beep();
        return;
    }
    LoginUser(sbrStatus_);
    if (gLoginCancelled)
        return;
    DescForm();
    SetButtons();
}

bool ShowWhatIfApplication()
{
    // The program ends when this window closes, not when a message box that
    // stands alone for a moment does.
    QApplication::setQuitOnLastWindowClosed(false);
    // Created on the heap because this function returns before the event loop shows the window; it
    // deletes itself on closing.
    auto* form = new frmQiR(frmQiR::Life::Application);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // The program's only window: modeless, as a main window is.
    form->setModal(false);
    if (form->load())
        form->show();
    // True also when load() failed: done() has then already queued the end of the program, which
    // takes effect once the event loop runs.
    return true;
}

void registerWhatIfWindow()
{
    registerModalForm(QStringLiteral("frmQiR"), [] {
        // Captured before the form exists and restored after the inner block has destroyed it, so
        // whatever the form does on closing comes before the restore.
        const WhatIfHostState host = WhatIfHostState::capture();
        {
            frmQiR form(frmQiR::Life::OverMainWindow, activeParent());
            if (form.load())
                form.exec();
        }
        host.restore();
    });
}

}  // namespace voran
