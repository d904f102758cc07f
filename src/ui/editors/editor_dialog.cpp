#include "ui/editors/editor_dialog.h"

#include "core/appinfo/not_yet_available.h"
#include "core/config/app_state.h"
#include "core/db/db_report.h"
#include "core/messages/error_report.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/task/grid_data.h"
#include "equations/checks/change_detection.h"
#include "solver/equation_system.h"
#include "taskfile/dialog_requests.h"
#include "ui/main/form_base.h"
#include "ui/main/window_helpers.h"

#include <QKeyEvent>
#include <QPushButton>

namespace voran {

FormHelpHandler& formHelpHandler()
{
    static FormHelpHandler handler = [](QWidget*, int) {
        ShowInfo(NotYetAvailableText(QStringLiteral("Help")));
    };
    return handler;
}

namespace {

QPushButton* StandardButton(QDialog* dialog, const char* name, int text, const char* fallback)
{
    auto* button = new QPushButton(dialog);
    button->setObjectName(QLatin1String(name));
    const QString caption = GetText(text);
    button->setText(caption.isEmpty() ? QLatin1String(fallback) : caption);
    // Enter belongs to the grids: no button takes it by default.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

EditorDialog::EditorDialog(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    // The configured font; the controls the editor adds take it from here.
    ApplyFormFont(this);
    cmdOK_ = StandardButton(this, "cmdOK", 616, "OK");
    cmdCancel_ = StandardButton(this, "cmdCancel", 619, "Cancel");
    cmdHelp_ = StandardButton(this, "cmdHelp", 643, "Help");
    connect(cmdOK_, &QPushButton::clicked, this, &EditorDialog::tryAccept);
    connect(cmdCancel_, &QPushButton::clicked, this, &EditorDialog::reject);
    connect(cmdHelp_, &QPushButton::clicked, this, &EditorDialog::showHelp);
}

EditorDialog::~EditorDialog() = default;

void EditorDialog::setTitleText(const QString& text)
{
    titleText_ = text;
    setWindowTitle(text);
}

QString EditorDialog::questionTitle() const
{
    return titleText_ + QStringLiteral(": ") + gEdit.CaptionPrefix;
}

void EditorDialog::load()
{
    BusyPointer busy;
    gTaskModifiedSaved = gAppState.TaskModified;
    gEditAccepted = false;
    gCancelled = false;
    activated_ = false;
    gGridChanged = 0;
    saved_ = gTask;
    outcome_ = {};
    fillEditor();
    gBusy = false;
    describeForm();
    adjustSize();
    CenterForm(this);
}

EditorOutcome EditorDialog::run()
{
    load();
    exec();
    return outcome_;
}

void EditorDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    firstActivation();
}

void EditorDialog::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        showHelp();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void EditorDialog::showHelp()
{
    if (formHelpHandler())
        formHelpHandler()(this, helpContextId_);
}

void EditorDialog::tryAccept()
{
    if (!checkEntries())
        return;
    acceptEntries();
    if (okEndsAsCancel()) {
        gTask = saved_;
        gCancelled = true;
        gAppState.TaskModified = gTaskModifiedSaved;
        outcome_ = {false, false};
        gBusy = true;
        QDialog::done(QDialog::Rejected);
        unload();
        return;
    }
    QString label;
    const bool changed = IsBDTChanged(saved_, label);
    if (marksTaskOnAccept()) {
        gAppState.TaskModified = changed;
        if (changed) {
            gEditAccepted = true;
            gTask.Solved = 0;
            InitSolverVariables();
        }
    }
    outcome_ = {true, changed || gGridChanged == -1};
    // The OK took the entries: a picker cancelled on the way changes nothing of that.
    gCancelled = false;
    gBusy = true;
    QDialog::done(QDialog::Accepted);
    unload();
}

bool EditorDialog::queryClose()
{
    if (gBusy)
        return true;
    if (gEdit.Mode != 6 && takesEntriesOnClose())
        takeEntries();
    QString label;
    bool differs = IsBDTChanged(saved_, label);
    if ((asksWhenGridChanged() && gGridChanged == -1) || entriesDiffer())
        differs = true;
    if (differs && asksBeforeDiscarding()) {
        const QString question = GetText(894) + QStringLiteral("\n") + GetText(938);
        if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, questionTitle()) != MsgAnswer::Yes)
            return false;
    }
    gTask = saved_;
    gCancelled = true;
    gAppState.TaskModified = gTaskModifiedSaved;
    outcome_ = {false, false};
    return true;
}

void EditorDialog::reject()
{
    gBusy = false;
    if (!queryClose())
        return;
    QDialog::done(QDialog::Rejected);
    unload();
}

void EditorDialog::unload()
{
    ResetEditGrid();
    unloadEditor();
    saved_ = TaskModel();
    gBusy = false;
}

}  // namespace voran
