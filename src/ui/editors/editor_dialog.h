#pragma once
// The base of every modal task editor: the life cycle that all editors share.
//
//  1. Load (run): busy pointer; the task-modified flag kept in
//     gTaskModifiedSaved; gEditAccepted, gCancelled and gGridChanged cleared;
//     a complete copy of gTask kept; the editor fills itself (fillEditor),
//     gBusy cleared, the configured font applied,
//     captions set (describeForm), the window centred.
//  2. First activation: firstActivation (focus the grid, scroll to the top).
//  3. Editing changes the editor's rows; adding, deleting and renaming items
//     change gTask at once (other items refer to them by index); the saved
//     copy makes that reversible.
//  4. OK: checkEntries (the first failure shows one message and leaves the
//     editor open); acceptEntries writes the entries into gTask. Editors of
//     one item (stream, node, exchanger) also set the task-modified flag when
//     the task differs from the saved copy (a flag set before stays set) and,
//     when it differs, mark it unsolved and reset the equation system. An accepted OK always ends with
//     gCancelled cleared, whatever a nested picker left there.
//  5. Cancel, Esc and the window's close box take one path: unless the task
//     is unchanged (the list editors also ask after any typed change), a
//     Yes/No question (language texts 894 and 938); No keeps the editor open,
//     Yes or no change puts the saved copy back into gTask, sets gCancelled
//     and restores the task-modified flag.
//  6. Unload: the grid state is reset (ResetEditGrid), the saved copy
//     dropped, gBusy cleared.
//  F1 and the Help button show the form's help.
//
// run() returns the outcome explicitly; gCancelled and gEditAccepted carry
// the same answer for callers that read the globals.

#include "core/task/task.h"

#include <QDialog>

class QPushButton;

namespace voran {

struct EditorOutcome {
    bool accepted = false;  // OK took the entries
    bool changed = false;   // the task differs from its state when the editor opened
    bool operator==(const EditorOutcome&) const = default;
};

class EditorDialog : public QDialog {
    Q_OBJECT
public:
    explicit EditorDialog(QWidget* parent = nullptr);
    ~EditorDialog() override;

    // Loads the editor, shows it modally and returns how it ended.
    EditorOutcome run();
    // The load step of run() alone: the editor filled, not yet shown.
    void load();
    EditorOutcome outcome() const { return outcome_; }

    // The copy of the task taken when the editor was loaded.
    const TaskModel& savedTask() const { return saved_; }

    // The title text: the window title and the start of the closing question's title.
    QString titleText() const { return titleText_; }
    void setTitleText(const QString& text);
    int helpContextId() const { return helpContextId_; }
    // F1 and the Help button open this topic through the program's help (ShowFormHelp).
    void setHelpContextId(int id);

    // The standard buttons (cmdOK, cmdCancel, cmdHelp); each editor puts them
    // into its layout.
    QPushButton* okButton() const { return cmdOK_; }
    QPushButton* cancelButton() const { return cmdCancel_; }
    QPushButton* helpButton() const { return cmdHelp_; }

    // OK, as the button runs it.
    void tryAccept();
    // Cancel, Esc and the close box.
    void reject() override;

protected:
    // The editor's own parts of the cycle.
    virtual void fillEditor() {}
    virtual void describeForm() {}
    virtual void firstActivation() {}
    virtual bool checkEntries() { return true; }
    virtual void acceptEntries() {}
    // Editors of one item take their entries into gTask before the closing
    // comparison (never in view-only mode).
    virtual bool takesEntriesOnClose() const { return false; }
    virtual void takeEntries() {}
    // The list editors also ask when anything was typed (gGridChanged).
    virtual bool asksWhenGridChanged() const { return false; }
    // An editor that keeps its entries apart from gTask until OK tells here
    // whether they differ from the task (the closing question then asks).
    virtual bool entriesDiffer() const { return false; }
    // The list editor's OK after nothing but a cancelled picker ends as a
    // cancel: the saved copy is put back and gCancelled stays set.
    virtual bool okEndsAsCancel() const { return false; }
    // The stream, node and exchanger editors set the task-modified flag, mark
    // the task unsolved and reset the equation system after a changing OK.
    virtual bool marksTaskOnAccept() const { return false; }
    // An editor whose every way out discards what was written in it closes
    // without the question.
    virtual bool asksBeforeDiscarding() const { return true; }
    // The title of the closing question: the title text, ": " and the item's name.
    virtual QString questionTitle() const;
    virtual void unloadEditor() {}
    // The saved copy itself, for an editor that writes defaults into the task
    // at load which every way out keeps.
    TaskModel& savedCopy() { return saved_; }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool queryClose();
    void showHelp();
    void unload();

    TaskModel saved_;
    EditorOutcome outcome_;
    QString titleText_;
    int helpContextId_ = 0;
    bool activated_ = false;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    QPushButton* cmdHelp_;
    QObject* helpKeys_;  // F1 anywhere in the window
};

}  // namespace voran
