/*
 * Takes an equation wizard from its opening to its answer in one slot of gUdeDraft. A derived
 * wizard places the shared controls, then LoadSlot remembers what the slot held, so that OK can
 * tell a new, renamed or changed equation from an untouched one. cmdOK_Click runs the wizard's
 * DataOK, then its AcceptData, and checks the text and the name before it asks and stores. The
 * pickers share the globals gSelection and gCancelled with the wizard, so PickItemId marks the
 * wizard cancelled again after each pick, and only a completed OK clears that mark.
 */
#include "ui/equations/wizards/equation_wizard.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "taskfile/taskfile.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/equations/ude/ude_lists.h"
#include "ui/main/key_field_filter.h"
#include "ui/main/list_controls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace voran {

namespace {

QString T(int n) { return GetText(n); }

}  // namespace

EquationWizard::EquationWizard(const QString& formName, int slot, QWidget* parent)
    : FormBase(formName, parent), slot_(slot)
{
    // Removes the question-mark button that Windows puts in dialog title bars.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The wizard's answer until OK: cancelled.
    gCancelled = true;
    lblEquation_ = new QLabel(this);
    lblEquation_->setObjectName(QStringLiteral("lblEquation"));
    lblDesc_ = new QLabel(this);
    lblDesc_->setObjectName(QStringLiteral("lblDesc"));
    txtName_ = new QLineEdit(this);
    txtName_->setObjectName(QStringLiteral("txtName"));
    txtName_->setMaxLength(GetNameMaxLength(NameField::UE));
    txtDesc_ = new QLineEdit(this);
    txtDesc_->setObjectName(QStringLiteral("txtDesc"));
    txtDesc_->setMaxLength(GetNameMaxLength(NameField::D));
    txtDesc_->setToolTip(QStringLiteral("Enter equation description"));
    // The key is upper-cased before the NAME filter judges it, so "a" is treated as "A";
    // description keys go in as typed.
    KeyFieldFilter::install(txtName_, [](int code, const QString&) {
        return FilterKeyForField(QStringLiteral("NAME"), QChar(char16_t(code)).toUpper().unicode());
    });
    KeyFieldFilter::install(txtDesc_, [](int code, const QString&) {
        return FilterKeyForField(QStringLiteral("DESC"), code);
    });
    cmdOK_ = new QPushButton(this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel_ = new QPushButton(this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdHelp_ = new QPushButton(this);
    cmdHelp_->setObjectName(QStringLiteral("cmdHelp"));
    // An auto-default button in a Qt dialog would be clicked by Return pressed in a text field.
    for (QPushButton* b : {cmdOK_, cmdCancel_, cmdHelp_})
        b->setAutoDefault(false);
    connect(cmdOK_, &QPushButton::clicked, this, &EquationWizard::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &EquationWizard::reject);
}

// The received values are kept apart from the boxes as the basis for the comparisons of OK.
// receivedIndex_ is above 0 only when the task already holds an equation of that name.
void EquationWizard::LoadSlot()
{
    const UdeDraft& d = gUdeDraft;
    receivedName_ = d.Name[slot_];
    receivedDescription_ = d.Description[slot_];
    receivedCode_ = d.Code[slot_];
    receivedIndex_ = FindEquationByName(receivedName_);
    txtName_->setText(receivedName_);
    ShowDescription(receivedDescription_);
    lblEquation_->setText(T(229));
    lblDesc_->setText(T(124));
}

// Needs LoadSlot first, since an empty description box is what marks a new equation.
// receivedDescription_ stays as received, so OK counts a description filled in here as a change.
void EquationWizard::SetCaption(const QString& caption)
{
    caption_ = caption;
    setWindowTitle(caption);
    // A new equation is described by what generated it.
    if (txtDesc_->text().isEmpty())
        ShowDescription(caption.left(txtDesc_->maxLength()));
}

void EquationWizard::ShowDescription(const QString& text)
{
    // A description longer than its box shows how it starts.
    txtDesc_->setText(text);
    txtDesc_->setCursorPosition(0);
}

void EquationWizard::Fail(const QString& message, QWidget* focus)
{
    ShowError(message, caption_);
    if (focus)
        focus->setFocus();
}

bool EquationWizard::NameOK()
{
    if (!txtName_->text().trimmed().isEmpty())
        return true;
    Fail(T(423) + u'\n' + T(424), txtName_);
    return false;
}

void EquationWizard::reject()
{
    gCancelled = true;
    FormBase::reject();
}

void EquationWizard::closeEvent(QCloseEvent* event)
{
    gCancelled = true;
    FormBase::closeEvent(event);
}

// Each failed check or refused question returns with the wizard still open and gCancelled still
// true.
void EquationWizard::cmdOK_Click()
{
    if (!DataOK())
        return;
    const QString generated = AcceptData();
    // Whatever is generated must be an equation the editor can keep.
    QString stored = CleanEquationText(generated);
    // The syntax check comes first, and name form is converted only when it passes. The conversion
    // starts from the generated text and replaces the cleaned one; a wizard that generates stored
    // form keeps the cleaned text.
    QString error = CheckEquationSyntax(stored);
    if (error.isEmpty() && !generatesStoredForm() && !ToStoredForm(generated, stored, &error))
        error += u'\n';
    if (!error.isEmpty()) {
        Fail(T(1654) + QStringLiteral(": \n") + error, txtName_);
        return;
    }
    // The received code goes through the same conversion below, so that two texts are compared in
    // one form.
    const QString shown = ConvertExpression(stored, false);

    UdeDraft& d = gUdeDraft;
    const QString name = txtName_->text().trimmed();
    d.NameSuffix[slot_].clear();
    d.Name[slot_] = name;
    // A wizard that answers in slot 2 must return false here, or the name just written would be
    // wiped.
    if (clearsSecondSlot()) {
        d.Name[2].clear();
        d.NameSuffix[2].clear();
    }
    const EquationList& e = gTask.Equations;
    int p = FindEquationByName(name);
    // A blank equation counts as absent: it causes no clash and no overwrite question, and
    // ExistingIndex becomes 0.
    if (p > 0 && emptyTextIsAbsent() && e.Code.value(p).trimmed().isEmpty())
        p = 0;
    d.ExistingIndex[slot_] = p;

    // A name of another list cannot be taken over (the editor's own entry
    // aside for the turbine wizards, whose list is the editor's).
    const int target = isTurbineWizard() ? std::clamp(gEdit.Kind, 0, 2) : int(kUdeModel);
    if (p > 0 && !IsEquationOfEditorKind(e.Kind.value(p), target)
        && !(isTurbineWizard() && EditorEntryName(this).compare(name, Qt::CaseInsensitive) == 0)) {
        const QString clashing = e.Name.value(p);
        MsgBox(T(233), MsgButtons::Ok, MsgIcon::Exclamation,
               T(229) + u' ' + Quoted(clashing) + QStringLiteral(": ") + GetTypeDesc(clashing));
        txtName_->setFocus();
        return;
    }

    const int received = receivedIndex_;
    QString question;
    // With received index 3, a typed name found at 7 is another equation and asks about
    // overwriting. A name found at 3 or not at all is the same equation, perhaps renamed.
    if (p <= 0 || received <= 0 || p == received) {
        const bool unchanged = name == receivedName_ || (isTurbineWizard() && name == receivedName_ + u'&');
        if (!unchanged) {
            question = T(284) + u' ' + receivedName_ + u'\n' + T(225) + u' ' + name + QStringLiteral("\n\n") + T(1743);
        } else {
            bool changed = txtDesc_->text() != receivedDescription_;
            // A turbine wizard compares with the equation in the task, and only if there is one;
            // the others compare with the code the slot brought, even for a new equation.
            if (isTurbineWizard()) {
                changed = received > 0 && (changed || shown != ConvertExpression(e.Code.value(received), false));
            } else {
                changed = changed || shown != ConvertExpression(receivedCode_, false);
            }
            if (changed)
                question = T(811);
        }
    } else {
        question = T(233) + u'\n' + T(892);
    }
    if (!question.isEmpty()
        && MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, T(229) + u' ' + Quoted(name) + u':')
               != MsgAnswer::Yes)
        return;
    d.Description[slot_] = txtDesc_->text();
    d.Code[slot_] = stored;
    if (clearsSecondSlot())
        d.Description[2].clear();
    // Cleared only now, because a picker used on the way sets it to true.
    gCancelled = false;
    FormBase::accept();
}

QString EquationWizard::AllItemsText()
{
    return u'<' + T(2271) + u'>';
}

void EquationWizard::AddAllItemsEntry(QComboBox* box)
{
    // The first item added to an empty combo box becomes current and would send a change signal.
    const QSignalBlocker block(box);
    box->addItem(AllItemsText());
}

// The entry is known by its brackets with text between them, so "<>" is an ordinary item. The
// "tag" property holds the last ordinary position, to return to after a cancel.
bool EquationWizard::AllItemsClicked(QComboBox* box, PickCode kind)
{
    const QString text = box->currentText();
    const int open = text.indexOf(u'<');
    const int close = text.lastIndexOf(u'>');
    if (open < 0 || close <= open + 1) {
        box->setProperty("tag", box->currentIndex());
        return false;
    }
    const int position = box->currentIndex();
    const QSignalBlocker block(box);
    QString chosen;
    // PickItemId overwrites the request, so the caller's own is put back whether or not something
    // was picked.
    const SelectionRequest saved = gSelection;
    gSelection.ItemIndex = 0;
    const bool picked = PickItemId(kind, QString(), chosen);
    gSelection = saved;
    if (!picked) {
        box->setCurrentIndex(box->property("tag").toInt());
        return true;
    }
    int found = FindListItem(chosen, ComboBoxControl(box));
    if (found < 0) {
        // The clicked row takes the chosen name and a new all-items row follows: in a list of two
        // names, row 2 becomes the name and row 3 the entry.
        box->setItemText(position, chosen);
        box->addItem(AllItemsText());
        found = position;
    }
    box->setCurrentIndex(found);
    box->setProperty("tag", found);
    return true;
}

// gCancelled starts as true so that a dialog closed without an answer reads as cancelled. `chosen`
// is written only on success.
bool PickItemId(PickCode kind, const QString& current, QString& chosen)
{
    gSelection.Code = kind;
    gSelection.Id = current;
    gSelection.Text.clear();
    gSelection.ItemIndex = 0;
    gCancelled = true;
    const bool shown = messages().showModal(QStringLiteral("frmSelec"));
    const bool cancelled = gCancelled;
    // The dialog that asked is not answered yet.
    gCancelled = true;
    if (!shown || cancelled)
        return false;
    chosen = gSelection.Id;
    return true;
}

void EquationWizard::ConnectPickerButtons(QPushButton* prefixed, PickCode prefixedKind, QPushButton* all,
                                          PickCode allKind, QLineEdit* box)
{
    // Captured by value, because the clicks come after this method has returned.
    const auto pick = [box](PickCode kind) {
        QString chosen;
        if (PickItemId(kind, box->text(), chosen))
            box->setText(chosen);
    };
    connect(prefixed, &QPushButton::clicked, this, [pick, prefixedKind] { pick(prefixedKind); });
    connect(all, &QPushButton::clicked, this, [pick, allKind] { pick(allKind); });
    all->setText(QStringLiteral("All"));
    all->setToolTip(T(2271));
}

void EquationWizard::StyleVariableBox(QLineEdit* box)
{
    // A disabled box is filled only through the pickers; the explicit black keeps its text from
    // being greyed. Text beyond 30 characters is cut.
    box->setEnabled(false);
    box->setMaxLength(30);
    box->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(192, 255, 255); color: black; }"));
}

QString EquationWizard::PrefixTip(const QString& prefix)
{
    return T(2275) + QStringLiteral(" \"") + prefix + QStringLiteral("*\"");
}

QString EditorEntryName(const QWidget* wizard)
{
    // The nearest ancestor that contains the list decides, even when nothing is selected in it.
    for (const QWidget* w = wizard ? wizard->parentWidget() : nullptr; w; w = w->parentWidget())
        if (const auto* list = w->findChild<QListWidget*>(QStringLiteral("lstEquation")))
            return list->currentItem() ? list->currentItem()->text() : QString();
    return QString();
}

QWidget* WizardParent()
{
    // Null when no modal window is open.
    return QApplication::activeModalWidget();
}

}  // namespace voran
