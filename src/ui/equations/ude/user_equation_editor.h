#pragma once
// The user-equation editor frmUDE: the task's pre-processing functions,
// model equations or post-processing functions (gEdit.Kind 0, 1, 2), or the
// post-processing functions of a report template (kind 3), listed beside one
// entry (name, description, text in display form). The editor changes gTask
// at once while it is open; OK keeps the changes, Cancel, Esc and the close
// box put the copy taken at opening back (after a question when something
// changed, never in report-template mode, where everything written is
// dropped).
//
// Leaving an entry (another item, Add, OK) checks it first: a name, a name
// that no equation of another kind bears, a text without a decimal comma
// that passes the syntax check and whose item names the task knows. A
// renamed entry renames its equation in the list and the task; the entry is
// then written back in stored form.

#include "ui/editors/editor_dialog.h"
#include "ui/equations/selection/pick_codes.h"

#include <QSet>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace voran {

class EditorStatusBar;

class UdeTokenPanel;

class frmUDE : public EditorDialog {
    Q_OBJECT
public:
    explicit frmUDE(QWidget* parent = nullptr);

    int editorKind() const { return kind_; }
    // The index in the task's equation list of the equation in the entry; 0 none.
    int currentEquation() const { return current_; }

    UdeTokenPanel* tokenPanel() const { return pctUpper_; }
    // Inserts text over the selection of the equation text; the placeholder
    // "0" of a new equation is replaced.
    void Code_Append(const QString& text);
    // Settles the entry before it is left; false keeps the entry and the selection.
    bool IsCurrUDEOK();
    // The text check: no comma, the syntax, the names; unless silent a
    // passed check is reported too.
    bool CheckCodeText(const QString& text, bool silent);
    // Loads an equation (by name, or by index when the name is empty) into the entry.
    void FillTextUDE(const QString& name, int index);
    void SetControlStates();
    // The group renaming of grouped names (TURB1&E): after the entry's own
    // equation was renamed, its members with the suffix T, X or E follow.
    void RenameBoth();

    // The list operations, as their buttons run them.
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdUp_Click() { Move(-1); }
    void cmdDown_Click() { Move(1); }
    void cmdUndo_Click();
    void cmdCheck_Click();
    // Test evaluation with the current or the measured values, the where-used
    // box of a function, the workbook of the list, the report-template cell.
    void cmdCalc_Click(bool measured);
    void cmdInfo_Click();
    void cmdExcel_Click();
    void cmdClip_Click();

    // The equation wizards: the entry is handed to the wizard, and the
    // equation it generates is added or overwrites the one of its name.
    void cmdHTC2_Click();
    void CreateConcUDE(PickCode request);
    void cmdTE_Click() { TurbineWizard(QStringLiteral("frmTE")); }
    void cmdStod_Click() { TurbineWizard(QStringLiteral("frmStod")); }

protected:
    void fillEditor() override;
    void describeForm() override;
    void firstActivation() override;
    bool checkEntries() override { return IsLastUDEOK(); }
    bool asksBeforeDiscarding() const override;
    QString questionTitle() const override;
    void unloadEditor() override;

private:
    void FillLists();
    void MeasureUDE();
    void lstEquation_Click();
    // Steps of the list operations.
    bool AddUDE();
    bool FullyDefUDE(QString& name, QString& description, QString& code);
    bool IsLastUDEOK();
    void Move(int direction);
    // The two ways of handing the entry to a wizard (slot 1: model equations
    // from the heat-transfer coefficient and concentration wizards; slot 0:
    // the turbine wizards, in the editor's own list).
    void OpenWizard(const QString& button);
    void EntryWizard(const QString& form, PickCode request);
    void TurbineWizard(const QString& form);
    // Writes the equation of that slot of gUdeDraft with that kind: over the
    // equation of its name when the wizard found one, else over the entry's
    // own equation (renamed), else as a new one.
    void TakeOverDraft(int slot, int kind);
    // After a wizard: the list refilled and the written equation in the entry.
    void ShowWrittenEquation(const QString& name);
    // After a change of the task's lists: the token buttons follow what it holds.
    void TaskListsChanged();

    // The entry.
    QString entryName() const;
    QString entryCode() const;
    QString selectedName() const;
    int selectedRow() const;
    // The stored form of the entry's text; the stored code is kept when the
    // text is the one that was loaded.
    QString storedEntryCode(int index) const;
    void WriteEntryInto(int index);
    void ShowEquation(int index);
    void ClearEntry();
    // Selects the item of that name without running the selection handling.
    void SelectSilently(const QString& name);
    void RenameListItem(const QString& oldName, const QString& newName);
    // A warning box of a language text with its title.
    void Warn(int text, const QString& title);
    QString NameTitle(const QString& name, const QString& desc) const;

    int kind_ = 0;
    int current_ = 0;
    bool activated_ = false;
    bool busy_ = false;
    // The loaded values of the entry: the name by which a rename is found,
    // the text in display form, the check box.
    QString nameTag_;
    QString codeTag_;
    bool checkTag_ = false;
    // Names of the equations of the copy taken at opening (report-template
    // mode: those stay read-only).
    QSet<QString> openingNames_;

    QLabel* lblTitle_;
    EditorStatusBar* sbrHelp_ = nullptr;
    UdeTokenPanel* pctUpper_;
    QLabel* lblList_;
    QListWidget* lstEquation_;
    QListWidget* lstEquation2_;
    QLabel* lblMeasure_;
    QPushButton* cmdAdd_;
    QPushButton* cmdDelete_;
    QPushButton* cmdInfo_;
    QPushButton* cmdUp_;
    QPushButton* cmdDown_;
    QPushButton* cmdClip_;
    QLabel* lblEquation_;
    QLabel* lblDesc_;
    QLabel* lblCode_;
    QLineEdit* txtName_;
    QLineEdit* txtDesc_;
    QPlainTextEdit* txtCode_;
    QCheckBox* chkInUse_;
    QLabel* lblUsed_;
    QLabel* lblWorking_;
    QLabel* lblRHS_;
    QWidget* pctRight_;
    QLabel* lblRHS2_;
    QLabel* lblTest_;
    QPushButton* cmdCheck_;
    QPushButton* cmdCalc_;
    QPushButton* cmdCalcC_;
    QPushButton* cmdUndo_;
    QPushButton* cmdExcel_;
};

// Shows frmUDE for gEdit.Kind over the main window (the opener of the form
// "frmUDE").
void ShowUserEquationEditor();
// Registers the equation editor's form.
void registerEquationEditorForms();

}  // namespace voran
