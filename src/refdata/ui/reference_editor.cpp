/*
 * Carries the shared behaviour of the reference data forms: the button column, saving, deleting,
 * printing and the question before closing. A derived form registers its lists with addRow and
 * supplies the database work through virtual methods. One row is active at a time, and the buttons
 * act on it. Values of all rows form one list numbered across the form, and a row's first field
 * number converts these to its own columns. Saving runs from NewValues and OldValues through
 * IsRecordOK and DecideRecordSave to SaveNew or SaveChanged, and to AfterSave on success.
 */
#include "refdata/ui/reference_editor.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/xlsx/xlsx.h"
#include "refdata/editing/field_checks.h"
#include "refdata/ui/edit_row_list.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace voran {

// Keeps the order of the records; an empty recordset gives an empty table, which callers can hand
// to a list as it is.
RowTable ReadComponentRows(const Db& db, const SqlStatement& statement)
{
    const Recordset rs = OpenRecordset(db, statement);
    if (IsRecordsetEmpty(rs))
        return {};
    RowTable rows;
    for (int i = 0; i < rs.recordCount(); ++i)
        rows << ReadRecordsetRow(rs, i);
    return rows;
}

// Writes the table to a workbook with as many columns as there are headings. Further cells of a
// row are dropped and missing ones come out blank.
void PrintReferenceTable(const RowTable& table, const QStringList& headings, const QString& title,
                         const QString& sheetName)
{
    if (table.isEmpty()) {
        Beep();
        return;
    }
    ExcelSheet sheet;
    sheet.name = sheetName;
    sheet.title = title;
    sheet.columnTitles = headings;
    // Recreate takes the highest indexes, not the sizes: 4 headings and 20 rows give 3 and 19.
    sheet.table.Recreate(int(headings.size()) - 1, int(table.size()) - 1);
    for (int c = 0; c < headings.size(); ++c) {
        // The @ format marks the column as text in Excel, so numbers and identifiers appear as
        // they do in the list.
        sheet.columnFormats << QStringLiteral("@");
        for (int r = 0; r < table.size(); ++r)
            sheet.table(c, r) = table[r].value(c).trimmed();
    }
    // The print job and the task file are globals shared with other code. Both are copied here and
    // put back after saving, so a return added in between would leave them altered.
    const ExcelPrintJob kept = gPrintJob;
    gPrintJob = ExcelPrintJob{};
    gPrintJob.Folder = gFolders.UserPrint.isEmpty() ? gFolders.UserRoot : gFolders.UserPrint;
    // The workbook carries no task line.
    const TaskFileSpec task = gTaskFile;
    gTaskFile.Name.clear();
    SaveExcelSheets({sheet}, 7);
    gTaskFile = task;
    gPrintJob = kept;
}

// Builds the buttons but places them nowhere; the derived form adds buttonColumn() to its own
// layout. Each button's object name carries its index, and button() relies on that name.
ReferenceEditor::ReferenceEditor(const QString& formName, QWidget* parent) : FormBase(formName, parent)
{
    buttonColumn_ = new QVBoxLayout;
    for (int index : {kNew, kSave, kDelete, kPrint, kHelp, kExit}) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(index));
        // Keeps the Enter key in an edit field of a dialog from pressing one of these buttons.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, index] { Command1_Click(index); });
        buttonColumn_->addWidget(b);
        if (index == kDelete)
            buttonColumn_->addSpacing(12);
    }
    buttonColumn_->addStretch(1);
}

ReferenceEditor::~ReferenceEditor()
{
    db_.close();
}

// Gives null for an index that the constructor did not create, and the callers here use the result
// unchecked, so they must keep to those six.
QPushButton* ReferenceEditor::button(int index) const
{
    return findChild<QPushButton*>(QStringLiteral("Command1_%1").arg(index));
}

// The derived form names its own three buttons; Print, Help and Exit are added here because they
// read the same in each form.
void ReferenceEditor::SetButtonTexts(const QList<ButtonText>& texts)
{
    QList<ButtonText> all = texts;
    all << ButtonText{kPrint, 1301, 1464} << ButtonText{kHelp, 643, 1460} << ButtonText{kExit, 183, 577};
    for (const ButtonText& t : all) {
        button(t.index)->setText(GetText(t.caption));
        button(t.index)->setToolTip(GetText(t.toolTip));
    }
}

// Rows are numbered in the order of the calls, and the field numbers of a row must continue where
// the previous row ended.
void ReferenceEditor::addRow(EditRowList* list, const EditRowFields& fields, const QList<int>& numericFields)
{
    const int row = int(rows_.size());
    rows_ << Row{list, fields, numericFields};
    // The handlers keep the row's number and not a reference into rows_, which could move when
    // another row is added.
    connect(list, &EditRowList::rowActivated, this, [this, row] { setActiveRow(row); });
    connect(list, &EditRowList::selectionClicked, this, [this, row] {
        // The fields are filled before RowSelected runs, since an override may read them, as the
        // mixtures editor does with its count field.
        rows_[row].list->fillFieldsFromSelection();
        RowSelected(row);
        SetButtons();
    });
    connect(list, &EditRowList::fieldEdited, this, &ReferenceEditor::SetButtons);
}

// A number outside the registered rows is ignored, so active_ stays a valid index.
void ReferenceEditor::setActiveRow(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    active_ = row;
    for (int i = 0; i < rows_.size(); ++i)
        rows_[i].list->setActive(i == row);
    SetButtons();
}

void ReferenceEditor::SetButtons()
{
    if (rows_.isEmpty())
        return;
    const Row& row = rows_[active_];
    // New and Save need a key in the active row; blanks alone do not count.
    const bool keyGiven = !NewValues().value(row.fields.key).trimmed().isEmpty();
    button(kNew)->setEnabled(keyGiven);
    button(kSave)->setEnabled(keyGiven);
    button(kDelete)->setEnabled(!row.list->isEmpty());
}

// Collects the numeric fields of all rows, as the texts passed in cover the whole form.
QStringList ReferenceEditor::normalised(const QStringList& texts) const
{
    QList<int> numeric;
    for (const Row& r : rows_)
        numeric << r.numeric;
    return NormalizedFieldTexts(texts, numeric);
}

// Joins the fields of all rows in the order they were added, which is why a value's index equals
// its field number.
QStringList ReferenceEditor::NewValues() const
{
    QStringList texts;
    for (const Row& r : rows_)
        texts << r.list->fieldTexts();
    return normalised(texts);
}

QStringList ReferenceEditor::OldValues() const
{
    QStringList texts;
    bool any = false;
    for (const Row& r : rows_) {
        // A row without a selection still contributes blanks, one for each field. Otherwise the
        // values of later rows would move forward and no longer match their field numbers.
        QStringList selected = r.list->isEmpty() ? QStringList() : r.list->selectedTexts();
        any = any || !selected.isEmpty();
        while (selected.size() < r.list->fieldCount())
            selected << QString();
        texts << selected;
    }
    // An empty list means that no row of the form has a selection, which hasUnsavedChanges treats
    // as a case of its own.
    return any ? normalised(texts) : QStringList();
}

QStringList ReferenceEditor::TableKeys(int row) const
{
    const Row& r = rows_[row];
    // Turns the form-wide key number into a column: for members, key 7 less first field 6 gives
    // column 1.
    const int column = r.fields.key - r.fields.first;
    QStringList keys;
    for (const QStringList& cells : r.list->table())
        keys << cells.value(column).trimmed();
    return keys;
}

QString ReferenceEditor::SelectedKey(int row) const
{
    const Row& r = rows_[row];
    return r.list->selectedTexts().value(r.fields.key - r.fields.first).trimmed();
}

void ReferenceEditor::ShowKeyTaken(int row, const QString& key)
{
    MsgBox(QStringLiteral("'") + key + QStringLiteral("' ") + GetText(426) + QStringLiteral("\r\n") + GetText(273),
           MsgButtons::Ok, MsgIcon::Exclamation, rows_[row].list->titleLabel()->text());
}

bool ReferenceEditor::ConfirmCreate(int row, const QString& key)
{
    Q_UNUSED(row);
    return MsgBox(QStringLiteral("Create new record '") + key + QStringLiteral("' ?"), MsgButtons::YesNo,
                  MsgIcon::Question) == MsgAnswer::Yes;
}

QString ReferenceEditor::RecordName(int row, const QStringList& oldValues) const
{
    return oldValues.value(rows_[row].fields.key);
}

void ReferenceEditor::Command1_Click(int index)
{
    switch (index) {
    case kNew:
        saveRecord(EditCommand::New);
        return;
    case kSave:
        saveRecord(EditCommand::Save);
        return;
    case kDelete:
        deleteRecord();
        return;
    case kPrint:
        Print(active_);
        return;
    case kHelp:
        ShowFormHelp(this);
        return;
    case kExit:
        close();
        return;
    default:
        return;
    }
}

// Tries to store the active row. Both states are taken before any question or statement, and a
// failed check, a taken key or a declined question ends the method with the fields as entered.
void ReferenceEditor::saveRecord(EditCommand command)
{
    if (rows_.isEmpty())
        return;
    const int row = active_;
    const Row& r = rows_[row];
    const QStringList values = NewValues();
    const QStringList old = OldValues();
    if (!IsRecordOK(row, values))
        return;
    RecordTexts texts;
    texts.newValues = values;
    texts.oldValues = old;
    texts.tableKeys = TableKeys(row);
    texts.selectedKey = SelectedKey(row);
    texts.listEmpty = r.list->isEmpty();
    texts.emptyListTakesAnyKey = EmptyListTakesAnyKey(row);
    const QString key = values.value(r.fields.key);
    RowSave saved = RowSave::NotSaved;
    bool created = false;
    switch (DecideRecordSave(command, r.fields, texts)) {
    case RecordDecision::Nothing:
        return;
    case RecordDecision::KeyTaken:
        ShowKeyTaken(row, key);
        return;
    case RecordDecision::AskCreateNew:
        if (!ConfirmCreate(row, key))
            return;
        [[fallthrough]];
    case RecordDecision::SaveNew:
        created = true;
        saved = SaveNew(row, values);
        break;
    case RecordDecision::SaveChanged:
        saved = SaveChanged(row, values, old);
        break;
    }
    // AfterSave reads the lists again, which would wipe the user's entries after a failure; so it
    // is reserved for a successful save.
    if (saved == RowSave::Saved)
        AfterSave(row, created, values);
    SetButtons();
}

void ReferenceEditor::deleteRecord()
{
    if (rows_.isEmpty())
        return;
    const int row = active_;
    EditRowList* list = rows_[row].list;
    // Positions count from 1. The position is kept because the selection is gone once the list has
    // been read again.
    const int position = list->selectedPosition();
    if (list->isEmpty() || position < 1) {
        Beep();
        return;
    }
    // Read while the row still exists; the question and DeleteRecord both work from it.
    const QStringList old = OldValues();
    if (MsgBox(GetText(9712).arg(RecordName(row, old)), MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return;
    if (!DeleteRecord(row, old))
        return;
    // Cleared before Reread, which in the mixtures editor takes the blank count field to mean that
    // no mixture is chosen.
    list->clearFields();
    Reread(row);
    const int next = PositionAfterDelete(position, list->count());
    // The next row is treated like a clicked one: selected, copied to the fields, then announced
    // through RowSelected. If no position is left, the fields stay blank.
    if (next > 0) {
        list->selectPosition(next);
        list->fillFieldsFromSelection();
        RowSelected(row);
    }
    SetButtons();
}

// Looks at the active row alone. With nothing selected in the form, a filled field counts if the
// user can edit it; read-only ones are passed over, because the form itself may have filled them.
bool ReferenceEditor::hasUnsavedChanges() const
{
    if (rows_.isEmpty())
        return false;
    const Row& r = rows_[active_];
    const QStringList values = NewValues();
    const QStringList old = OldValues();
    if (old.isEmpty()) {
        for (int i = r.fields.first; i <= r.fields.last; ++i)
            if (r.list->lineEdit(i - r.fields.first) && !r.list->lineEdit(i - r.fields.first)->isReadOnly()
                && !values.value(i).isEmpty())
                return true;
        return false;
    }
    return !IsRecordSame(r.fields, values, old);
}

void ReferenceEditor::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // The first row is selected once. With an empty list activated_ stays false, so a later
    // showing tries again.
    if (activated_ || rows_.isEmpty() || rows_[0].list->isEmpty())
        return;
    activated_ = true;
    rows_[0].list->selectPosition(1);
    rows_[0].list->fillFieldsFromSelection();
    RowSelected(0);
    SetButtons();
}

void ReferenceEditor::closeEvent(QCloseEvent* event)
{
    // The comparison comes before db_ is closed, because an OldValues override may query it, as in
    // the elements editor. Any answer but Yes keeps the form open.
    if (hasUnsavedChanges()
        && MsgBox(GetText(9713), MsgButtons::YesNo, MsgIcon::Question, windowTitle()) != MsgAnswer::Yes) {
        event->ignore();
        return;
    }
    FormBase::closeEvent(event);
    db_.close();
    // Comes last, when the form's own connection is already closed.
    Unloaded();
}

void ReferenceEditor::keyPressEvent(QKeyEvent* event)
{
    // Escape closes through the same question as Exit.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    FormBase::keyPressEvent(event);
}

}  // namespace voran
