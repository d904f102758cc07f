#include "ui/editors/editor_dialog.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/equations.h"
#include "solver/solver.h"
#include "ui/main/form_base.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <functional>
#include <utility>

namespace voran {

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

// Sees F1 released anywhere in the editor's window: the key goes to the
// focused control first, and a grid's cell editor keeps its keys.
class HelpKeyFilter : public QObject {
public:
    HelpKeyFilter(QWidget* form, std::function<void()> show) : QObject(form), form_(form), show_(std::move(show)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyRelease)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (key->key() != Qt::Key_F1 || key->isAutoRepeat() || !widget || widget->window() != form_)
            return false;
        show_();
        return true;
    }

private:
    QWidget* form_;
    std::function<void()> show_;
};

}  // namespace

EditorDialog::EditorDialog(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    cmdOK_ = StandardButton(this, "cmdOK", 616, "OK");
    cmdCancel_ = StandardButton(this, "cmdCancel", 619, "Cancel");
    cmdHelp_ = StandardButton(this, "cmdHelp", 643, "Help");
    connect(cmdOK_, &QPushButton::clicked, this, &EditorDialog::tryAccept);
    connect(cmdCancel_, &QPushButton::clicked, this, &EditorDialog::reject);
    connect(cmdHelp_, &QPushButton::clicked, this, &EditorDialog::showHelp);
    helpKeys_ = new HelpKeyFilter(this, [this] { showHelp(); });
}

EditorDialog::~EditorDialog() = default;

void EditorDialog::setHelpContextId(int id)
{
    helpContextId_ = id;
    SetHelpContextId(this, id);
}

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
    ApplyFormFont(this);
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
    // F1 wherever the focus is in the editor, a grid's open cell included
    // (a cell editor is made after the editor loads and keeps its keys).
    qApp->installEventFilter(helpKeys_);
    if (activated_)
        return;
    activated_ = true;
    firstActivation();
}

void EditorDialog::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(helpKeys_);
    QDialog::hideEvent(event);
}

void EditorDialog::showHelp()
{
    ShowFormHelp(this);
}

void EditorDialog::tryAccept()
{
    if (!checkEntries())
        return;
    acceptEntries();
    if (okEndsAsCancel()) {
        gTask = std::move(saved_);  // dropped on unload anyway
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
        // Changes made before the editor opened stay unsaved: an unchanged
        // OK must not clear the flag that asks for saving them.
        gAppState.TaskModified = gTaskModifiedSaved || changed;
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
    // The editor closes now and drops its copy: hand it over instead of copying it.
    gTask = std::move(saved_);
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
