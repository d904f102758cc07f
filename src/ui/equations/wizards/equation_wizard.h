#pragma once
// What the equation wizards share: the name and description of the
// equation, the OK, Cancel and Help buttons, the checks of OK against the
// equations of the task (a name of a function of the pre- or
// post-processing lists cannot be taken; renaming and overwriting are
// asked), and the answer in one slot of gUdeDraft. A wizard never changes
// the task: the user-equation editor applies the slot afterwards.
//
// gCancelled is set when the wizard opens and by every way out but OK, so a
// wizard closed with its window's close box reads as cancelled whatever a
// nested picker left there.

#include "ui/equations/selection/pick_codes.h"
#include "ui/main/form_base.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class EquationWizard : public FormBase {
    Q_OBJECT
public:
    EquationWizard(const QString& formName, int slot, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return txtName_; }
    QLineEdit* descriptionField() const { return txtDesc_; }
    QPushButton* okButton() const { return cmdOK_; }
    // OK: the checks, the text, the questions; the slot is written and the
    // wizard closes only when all pass.
    void cmdOK_Click();
    // The generated text as OK would take it (name form, or stored form for
    // a wizard that generates stored form).
    virtual QString AcceptData() = 0;
    // Every way out but OK answers "cancelled".
    void reject() override;

protected:
    // Takes the slot's name and description (after the controls exist).
    void LoadSlot();
    // The wizard's checks; false after a message with the focus on the field.
    virtual bool DataOK() = 0;
    // The common first rule: a name.
    bool NameOK();
    // The wizard's title, which a new equation also takes as its description.
    void SetCaption(const QString& caption);
    // The description box takes the text, showing its start.
    void ShowDescription(const QString& text);
    // Shows a failed check (titled with the caption) and focuses the control.
    void Fail(const QString& message, QWidget* focus);

    // The wizard's rules of OK.
    virtual bool generatesStoredForm() const { return false; }
    // An existing equation with an empty text counts as absent.
    virtual bool emptyTextIsAbsent() const { return true; }
    // The turbine wizards: the editor's own entry is no clash, and the
    // received name followed by "&" counts as unchanged.
    virtual bool isTurbineWizard() const { return false; }
    // Slot 2 is emptied (heat-transfer coefficient and concentration).
    virtual bool clearsSecondSlot() const { return true; }

    void closeEvent(QCloseEvent* event) override;

    // The combo boxes that end with the all-items entry ("<" text 2271 ">").
    static QString AllItemsText();
    void AddAllItemsEntry(QComboBox* box);
    // A click on the all-items entry asks the picker of that kind; a chosen
    // name is selected (added before a new all-items entry when it is not
    // in the list); a cancel goes back to the position stored before.
    // False when the entry clicked was not the all-items entry.
    bool AllItemsClicked(QComboBox* box, PickCode kind);
    // The picker buttons of a variable box: a prefixed kind and "All".
    void ConnectPickerButtons(QPushButton* prefixed, PickCode prefixedKind, QPushButton* all, PickCode allKind,
                              QLineEdit* box);
    static void StyleVariableBox(QLineEdit* box);
    static QString PrefixTip(const QString& prefix);

    int slot_;
    QString receivedName_;
    QString receivedDescription_;
    QString receivedCode_;
    int receivedIndex_ = 0;
    QString caption_;

    QLabel* lblEquation_;
    QLabel* lblDesc_;
    QLineEdit* txtName_;
    QLineEdit* txtDesc_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    QPushButton* cmdHelp_;
};

// The item picker for one item of a kind, `current` preselected; false when
// cancelled. gCancelled stays set for the dialog that asked.
bool PickItemId(PickCode kind, const QString& current, QString& chosen);

// The name of the entry selected in the user-equation editor that opened the
// wizard (its list lstEquation); empty when there is none.
QString EditorEntryName(const QWidget* wizard);

// The wizard's parent: the modal window that is open (the user-equation editor).
QWidget* WizardParent();

}  // namespace voran
