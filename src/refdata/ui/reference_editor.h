#pragma once
// The frame of the reference editors: one or two lists with their edit rows
// (EditRowList) and the button column New, Save, Delete, Print, Help and Exit
// (Command1_0 .. Command1_7, the array indexes 0, 1, 2, 5, 6, 7). The frame
// runs the button handler: field checks, record state (RecordDecision), the
// question before a new record is made from a renamed one, save, reading the
// tables again and selecting the saved record; Delete asks first and then
// selects the neighbour; Exit asks when the active edit row holds changes.
// An editor gives its lists, checks and statements through the hooks.

#include "core/db/db.h"
#include "refdata/components_edits.h"
#include "refdata/editing/record_state.h"
#include "ui/main/form_base.h"

#include <QList>

class QPushButton;
class QVBoxLayout;

namespace voran {

class EditRowList;

// The rows of a statement as texts, for a list of a reference editor.
RowTable ReadComponentRows(const Db& db, const SqlStatement& statement);
// Writes a list's table to a workbook in the user's print folder, every
// column as text; beeps when the table is empty.
void PrintReferenceTable(const RowTable& table, const QStringList& headings, const QString& title,
                         const QString& sheetName);

class ReferenceEditor : public FormBase {
    Q_OBJECT
public:
    enum Button { kNew = 0, kSave = 1, kDelete = 2, kPrint = 5, kHelp = 6, kExit = 7 };

    ReferenceEditor(const QString& formName, QWidget* parent = nullptr);
    ~ReferenceEditor() override;

    // Runs the handler of one button, as a click does.
    void Command1_Click(int index);
    QPushButton* button(int index) const;
    int activeRow() const { return active_; }
    // False when the file failed its check: the editor is not to be shown.
    bool fileOpen() const { return db_.isOpen(); }
    EditRowList* rowList(int row) const { return rows_.value(row).list; }

protected:
    // Adds an edit row: its list, its field numbers and the numeric fields
    // (normalised before compares and saves).
    void addRow(EditRowList* list, const EditRowFields& fields, const QList<int>& numericFields);
    // The button column, for the editor's layout.
    QVBoxLayout* buttonColumn() const { return buttonColumn_; }
    void setActiveRow(int row);
    void SetButtons();
    // Captions and tool tips (language texts) of New, Save and Delete; Print,
    // Help and Exit take the common ones.
    struct ButtonText {
        int index;
        int caption;
        int toolTip;
    };
    void SetButtonTexts(const QList<ButtonText>& texts);

    // Every field of the form (rows after each other), and the selected items
    // in the same layout; numeric fields normalised.
    virtual QStringList NewValues() const;
    virtual QStringList OldValues() const;
    // The key column of the row's table, and the selected item's key text.
    virtual QStringList TableKeys(int row) const;
    virtual QString SelectedKey(int row) const;
    virtual bool EmptyListTakesAnyKey(int row) const { Q_UNUSED(row); return false; }

    // Shows its message and moves the focus when a field fails.
    virtual bool IsRecordOK(int row, const QStringList& values) = 0;
    // The message when the key belongs to another record.
    virtual void ShowKeyTaken(int row, const QString& key);
    // The question before a renamed record is saved as a new one.
    virtual bool ConfirmCreate(int row, const QString& key);
    // Save as new / changed; they show their own failure messages.
    virtual RowSave SaveNew(int row, const QStringList& values) = 0;
    virtual RowSave SaveChanged(int row, const QStringList& values, const QStringList& oldValues) = 0;
    // After a save: read the row's table again and select the saved record.
    virtual void AfterSave(int row, bool created, const QStringList& values) = 0;
    // Deletes the selected record of the row; false when refused or failed.
    virtual bool DeleteRecord(int row, const QStringList& oldValues) = 0;
    // After a delete: read the row's table again (the frame selects).
    virtual void Reread(int row) = 0;
    // The row's edit row was refilled from its list.
    virtual void RowSelected(int row) { Q_UNUSED(row); }
    virtual void Print(int row) { Q_UNUSED(row); }
    // The name in the delete question.
    virtual QString RecordName(int row, const QStringList& oldValues) const;

    // The edited database, closed when the form closes (then Unloaded runs).
    Db db_;
    virtual void Unloaded() {}

    // The first showing selects the first item of the master list.
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Row {
        EditRowList* list = nullptr;
        EditRowFields fields;
        QList<int> numeric;
    };
    void saveRecord(EditCommand command);
    void deleteRecord();
    bool hasUnsavedChanges() const;
    QStringList normalised(const QStringList& texts) const;

    QList<Row> rows_;
    int active_ = 0;
    QVBoxLayout* buttonColumn_ = nullptr;
    bool activated_ = false;
};

}  // namespace voran
