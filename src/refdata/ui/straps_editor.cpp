/*
 * Edits the tables of one kind through a master list of table headers and a detail list with the
 * points of the selected table. The frame hands over one list of eleven texts: 0 to 8 belong to
 * the header, 9 and 10 to the point, while each list counts its own fields from 0. A save passes
 * IsRecordOK, then SaveNew or SaveChanged, then AfterSave, which reads the tables again and
 * selects the record. Points are found through selectedId, so a header must be selected before
 * points are read, titled or saved.
 */
#include "refdata/ui/straps_editor.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "equations/equations.h"
#include "refdata/editing/field_checks.h"
#include "refdata/straps_edits.h"
#include "refdata/ui/edit_row_list.h"
#include "ui/equations/item_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace voran {

namespace {

// Master fields 0 to 8 (the header columns), detail fields 9 (x) and 10 (y).
constexpr int kX = 9;
constexpr int kY = 10;
constexpr int kMaster = 0;
constexpr int kDetail = 1;

// The headings of the eleven fields by kind: a language text number, or a
// literal where the number is 0. A blank heading hides its column.
struct Heading {
    int text;
    const char* literal;
};

// The rows follow the kind number, the columns the form's field numbers, so the last two entries
// head the points. A literal beside a number is put before the language text, as "X-" before text
// 721; with number 0 it stands alone, as "X-min.".
const Heading kHeadings[4][11] = {
    {{1564, ""}, {124, ""}, {721, "L-"}, {721, "V-"}, {1816, ""}, {1817, ""}, {1818, ""}, {1819, ""}, {1820, ""},
     {9525, ""}, {9526, ""}},
    {{1564, ""}, {124, ""}, {721, "T-"}, {721, "D-"}, {0, ""}, {1888, ""}, {1889, ""}, {1890, ""}, {1891, ""},
     {134, ""}, {1887, ""}},
    {{1564, ""}, {124, ""}, {721, "T-"}, {721, "DV-"}, {0, ""}, {1888, ""}, {1889, ""}, {1892, ""}, {1893, ""},
     {134, ""}, {1895, ""}},
    {{1564, ""}, {124, ""}, {721, "X-"}, {721, "Y-"}, {0, ""}, {0, "X-min."}, {0, "X-max."}, {0, "Y-min."},
     {0, "Y-max."}, {0, "X"}, {0, "Y"}},
};

// The kind's text in the caption, the help page and the unit lists of the
// strapping, density and viscosity kinds.
const int kKindTexts[4] = {1821, 1824, 1829, 1867};
const int kHelpIds[4] = {99, 100, 101, 136};
// Indexed by kind and by field - kStrapXUnit. The auxiliary kind has no row here, so ChooseUnit
// must branch off before the look-up.
const PickCode kUnitLists[3][2] = {
    {PickCode::LU, PickCode::VLU}, {PickCode::TU, PickCode::DU}, {PickCode::TU, PickCode::DVU}};

int kindIndex(int kind)
{
    // A kind outside 0 to 3, such as -1 or 4, becomes the auxiliary kind, which keeps kind_ a
    // valid index of the heading, caption and help arrays.
    return kind >= 0 && kind <= 3 ? kind : kStrapAux;
}

bool inAngleBrackets(const QString& text)
{
    return text.startsWith(QLatin1Char('<')) && text.endsWith(QLatin1Char('>'));
}

// Letters become capitals, "-" and "." an underscore; any other sign but
// digits and "$ % \ _" is dropped.
QString filteredId(const QString& text)
{
    QString out;
    // For example "tk-12.a#" becomes "TK_12_A": the minus and the point turn into underscores and
    // the "#" is dropped.
    for (QChar c : text.toUpper()) {
        if (c == QLatin1Char('-') || c == QLatin1Char('.'))
            out += QLatin1Char('_');
        else if (c.isLetterOrNumber() || QStringLiteral("$%\\_").contains(c))
            out += c;
    }
    return out;
}

// A number field: digits, one point and one minus; a comma becomes a point.
void makeNumberField(QLineEdit* box, QObject* owner)
{
    // The two lookaheads refuse a second separator and a second minus anywhere in the text, so
    // "1.2.3" cannot be typed. The letters e and E and the plus also pass, which allows "1.5E+3".
    static const QRegularExpression pattern(QStringLiteral("^(?!.*[.,].*[.,])(?!.*-.*-)[0-9.,eE+\\-]*$"));
    box->setValidator(new QRegularExpressionValidator(pattern, owner));
    // The pattern lets a comma through so that it can be turned here: "3,5" becomes "3.5". setText
    // does not emit textEdited, so the handler does not call itself.
    QObject::connect(box, &QLineEdit::textEdited, owner, [box](const QString& text) {
        if (text.contains(QLatin1Char(',')))
            box->setText(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
    });
}

}  // namespace

frmStraps::frmStraps(int kind, QWidget* parent) : ReferenceEditor(QStringLiteral("frmStraps"), parent), kind_(kindIndex(kind))
{
    tables_ = new EditRowList(QStringLiteral("lvwStrap_0"), QStringLiteral("Text1"), 0, this);
    values_ = new EditRowList(QStringLiteral("lvwStrap_1"), QStringLiteral("Text1"), kX, this);
    const QStringList all = headings();
    // The blanks after the ID and unit headings keep those columns wide
    // enough for a whole ID and unit beside the unit buttons.
    QStringList listHeadings = all.mid(0, kX);
    for (int f : {kStrapId, kStrapXUnit, kStrapYUnit})
        listHeadings[f] += QString(6, QLatin1Char(' '));
    tables_->setColumns(listHeadings, all.mid(0, kX));
    values_->setColumns(all.mid(kX));
    setUpFields();
    // The order of these calls gives the row numbers: the headers must come first to be kMaster,
    // the points second to be kDetail. The numeric fields use the form's numbering, hence kX and
    // kY for the points.
    addRow(tables_, EditRowFields{0, kStrapYMax, kStrapId}, {kStrapDead, kStrapXMin, kStrapXMax, kStrapYMin, kStrapYMax});
    addRow(values_, EditRowFields{kX, kY, kX}, {kX, kY});

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(tables_, 4);
    layout->addWidget(values_, 1);
    layout->addLayout(buttonColumn());
    setMinimumSize(1100, 467);
    resize(1100, 520);

    // The file has to be open before readHeaders queries it. If it is not, fileOpen() tells the
    // caller not to show the form.
    OpenStrapsForEditing(db_, caption());
    LoadForm(kHelpIds[kind_]);
    readHeaders();
    setActiveRow(kMaster);
}

void frmStraps::setUpFields()
{
    QLineEdit* id = tables_->lineEdit(kStrapId);
    // The text is set only when the filter changed it, because setText moves the cursor to the end
    // and would disturb typing in the middle of an ID.
    connect(id, &QLineEdit::textEdited, this, [id](const QString& text) {
        const QString filtered = filteredId(text);
        if (filtered != text)
            id->setText(filtered);
    });
    id->setMaxLength(10);
    tables_->lineEdit(kStrapDescr)->setMaxLength(32);
    static const QRegularExpression noApostrophe(QStringLiteral("^[^']*$"));
    tables_->lineEdit(kStrapDescr)->setValidator(new QRegularExpressionValidator(noApostrophe, this));
    for (int f : {kStrapXUnit, kStrapYUnit}) {
        tables_->lineEdit(f)->setReadOnly(true);
        QToolButton* pick = tables_->addFieldButton(f);
        pick->setObjectName(QStringLiteral("cmdUnit_%1").arg(f));
        connect(pick, &QToolButton::clicked, this, [this, f] { ChooseUnit(f); });
    }
    // Only the strapping kind lets the user type here; the other kinds show the field as
    // read-only.
    tables_->lineEdit(kStrapDead)->setReadOnly(kind_ != kStrapTank);
    for (int f : {kStrapDead, kStrapXMin, kStrapXMax, kStrapYMin, kStrapYMax})
        makeNumberField(tables_->lineEdit(f), this);
    // These are positions within the points list: 0 is the form's field 9 (x), 1 its field 10 (y).
    for (int f : {0, 1})
        makeNumberField(values_->lineEdit(f), this);
}

QStringList frmStraps::headings() const
{
    QStringList out;
    for (const Heading& h : kHeadings[kind_])
        out << (h.text == 0 ? QString::fromLatin1(h.literal) : QString::fromLatin1(h.literal) + GetText(h.text));
    return out;
}

QString frmStraps::heading(int field) const
{
    return headings().value(field).trimmed();
}

QString frmStraps::caption() const
{
    return GetText(1864) + QStringLiteral(": ") + GetText(kKindTexts[kind_]) + QStringLiteral(" (STRAPS.DB)");
}

void frmStraps::DescForm()
{
    setWindowTitle(caption());
    tables_->setTitle(GetText(1811));
    values_->setTitle(valuesTitle());
    for (int f = 0; f < kX; ++f) {
        // The fields up to the Y unit get the same tool tip as x and y; they are the ones
        // IsRecordOK refuses when empty.
        const bool needed = f <= kStrapYUnit;
        tables_->headingLabel(f)->setToolTip(GetText(needed ? 1469 : 1468));
    }
    for (int f : {0, 1})
        values_->headingLabel(f)->setToolTip(GetText(1469));
    SetButtonTexts({{kNew, 1382, 220}, {kSave, 624, 1397}, {kDelete, 621, 219}});
}

void frmStraps::Unloaded()
{
    // The calculations cache the header rows: the next run reads them anew.
    CloseStrapTables();
}

// Takes the ID from the selected list item, not from the edit field, so an ID that is typed but
// not yet saved never decides which table the points belong to. Empty when there are no tables;
// the callers test for that.
QString frmStraps::selectedId() const
{
    return tables_->isEmpty() ? QString() : tables_->selectedTexts().value(kStrapId).trimmed();
}

QString frmStraps::valuesTitle() const
{
    const QString id = selectedId();
    if (id.isEmpty())
        return GetText(1336);
    return heading(kStrapId) + QLatin1Char(' ') + id + QStringLiteral(":  ") + GetText(1336);
}

// Fills only the list. The selection and the edit row are left to the caller or the frame.
void frmStraps::readHeaders()
{
    tables_->setTable(ReadComponentRows(db_, SqlSelectStrapHeaders(StrapTablesOfKind(kind_).header)));
}

void frmStraps::readValues()
{
    const QString id = selectedId();
    // Without a selected table the list is emptied and no query is run.
    values_->setTable(id.isEmpty() ? RowTable{}
                                   : ReadComponentRows(db_, SqlSelectStrapTable(id, StrapTablesOfKind(kind_).points)));
}

void frmStraps::fillValues()
{
    values_->setTitle(valuesTitle());
    readValues();
    // Cleared before the check below, since a table without points would otherwise leave the
    // previous table's point in the edit row.
    values_->clearFields();
    if (!values_->isEmpty()) {
        values_->selectPosition(1);
        values_->fillFieldsFromSelection();
    }
}

QStringList frmStraps::NewValues() const
{
    QStringList values = ReferenceEditor::NewValues();
    // Brings x into its key form, so that the compare with the old value, the save and the later
    // search in the list use one spelling. The base class must deliver all eleven fields, as this
    // index is not checked.
    values[kX] = StrapNumberKey(values.value(kX));
    return values;
}

QStringList frmStraps::OldValues() const
{
    QStringList values = ReferenceEditor::OldValues();
    // The list can be empty, and writing to index 9 would then be out of range.
    if (!values.isEmpty())
        values[kX] = StrapNumberKey(values.value(kX));
    return values;
}

QStringList frmStraps::TableKeys(int row) const
{
    // A point at an x that the table holds is saved over that point.
    return row == kDetail ? QStringList() : ReferenceEditor::TableKeys(row);
}

void frmStraps::reportBad(int field, const QString& head, const QString& title)
{
    MsgBox(head + heading(field) + QStringLiteral("' !"), MsgButtons::Ok, MsgIcon::Exclamation, title);
    EditRowList* list = field < kX ? tables_ : values_;
    // The field comes in the form's numbering and is turned into the list's own: 10 belongs to the
    // points and becomes 10 - 9 = 1.
    list->focusField(field < kX ? field : field - kX);
}

bool frmStraps::IsRecordOK(int row, const QStringList& values)
{
    if (row == kMaster) {
        // Empty fields are looked for first, and only the first one found is reported and focused.
        // The check of the contents runs when all four are filled.
        const QList<int> empty = FindEmptyFields(values, {kStrapId, kStrapDescr, kStrapXUnit, kStrapYUnit});
        if (!empty.isEmpty()) {
            reportBad(empty.first(), GetText(3), tables_->titleLabel()->text());
            return false;
        }
        const int bad = FindBadStrapHeaderField(kind_, values.mid(0, kX));
        if (bad >= 0)
            reportBad(bad, GetText(3), QString());
        return bad < 0;
    }
    const QList<int> empty = FindEmptyFields(values, {kX, kY});
    if (!empty.isEmpty()) {
        reportBad(empty.first(), GetText(3), values_->titleLabel()->text());
        return false;
    }
    if (selectedId().isEmpty())
        return true;  // saving beeps: a point needs its table
    // The selected header goes along because the point is checked against its table. The result
    // counts within the point, so 1 becomes field 10 (y); a negative result means that both values
    // pass.
    const int bad = FindBadStrapPoint(db_, kind_, tables_->selectedTexts(), values.value(kX), values.value(kY));
    if (bad >= 0)
        reportBad(kX + bad, GetText(1827), QString());
    return bad < 0;
}

void frmStraps::ShowKeyTaken(int row, const QString& key)
{
    MsgBox(heading(row == kMaster ? kStrapId : kX) + QStringLiteral(" '") + key + QStringLiteral("' ") + GetText(426)
               + QStringLiteral("\r\n") + GetText(273),
           MsgButtons::Ok, MsgIcon::Exclamation, (row == kMaster ? tables_ : values_)->titleLabel()->text());
}

// Shows the message for a failed or refused write and hands the result back unchanged, so that
// callers can return it directly. Failed names the database table, NotSaved the record, with x
// added for a point; other results stay silent.
RowSave frmStraps::reportWrite(int row, RowSave result, const QStringList& values, int failedText)
{
    const StrapTableNames names = StrapTablesOfKind(kind_);
    if (result == RowSave::Failed) {
        ShowError(GetText(1834) + QStringLiteral(" - ") + (row == kMaster ? names.header : names.points));
    } else if (result == RowSave::NotSaved) {
        QString text = heading(kStrapId) + QStringLiteral(" '");
        if (row == kMaster)
            text += values.value(kStrapId) + QStringLiteral("':");
        else
            text += selectedId() + QStringLiteral("'; ") + heading(kX) + QLatin1Char(' ') + values.value(kX) + QStringLiteral(":; ");
        ShowError(text + QStringLiteral("\r\n") + GetText(failedText));
    }
    return result;
}

RowSave frmStraps::SaveNew(int row, const QStringList& values)
{
    if (row == kMaster)
        return reportWrite(row, SaveStrapHeaderNew(db_, kind_, values.mid(0, kX)), values, 273);
    const QString id = selectedId();
    // IsRecordOK lets a point through when no table is selected, so the save is stopped here with
    // a beep.
    if (id.isEmpty()) {
        Beep();
        return RowSave::NotSaved;
    }
    return reportWrite(row, SaveStrapPointNew(db_, kind_, id, values.value(kX), values.value(kY)), values, 273);
}

RowSave frmStraps::SaveChanged(int row, const QStringList& values, const QStringList& oldValues)
{
    if (row == kMaster)
        return reportWrite(row, SaveStrapHeaderChanged(db_, kind_, values.mid(0, kX), oldValues.value(kStrapId)),
                           values, 273);
    const QString id = selectedId();
    if (id.isEmpty()) {
        Beep();
        return RowSave::NotSaved;
    }
    return reportWrite(row,
                       SaveStrapPointChanged(db_, kind_, id, values.value(kX), values.value(kY), oldValues.value(kX)),
                       values, 273);
}

void frmStraps::AfterSave(int row, bool created, const QStringList& values)
{
    if (row == kMaster) {
        readHeaders();
        // The selection must follow the reading and come before the points are handled, since
        // valuesTitle and readValues take the ID from it.
        tables_->selectByText(values.value(kStrapId), kStrapId);
        tables_->fillFieldsFromSelection();
        // For a new table the points list is just emptied, without a query; a changed one has its
        // points read again.
        if (created) {
            values_->clearFields();
            values_->setTable({});
            values_->setTitle(valuesTitle());
        } else {
            fillValues();
        }
        return;
    }
    readValues();
    // The values come from NewValues, so x is already in its key form when it is searched in the
    // list.
    values_->selectByText(values.value(kX), 0);
    values_->fillFieldsFromSelection();
}

bool frmStraps::DeleteRecord(int row, const QStringList& oldValues)
{
    if (row == kMaster) {
        values_->clearFields();
        if (DeleteStrapTable(db_, kind_, oldValues.value(kStrapId)) != RowDelete::Deleted)
            return false;
        // The points leave the list only after the table was really deleted.
        values_->setTable({});
        return true;
    }
    const RowDelete r = DeleteStrapPoint(db_, kind_, selectedId(), oldValues.value(kX));
    // The outcome of the delete is mapped to the matching save result to share the messages of
    // reportWrite, with text 891 in place of the 273 used for saves.
    if (r == RowDelete::Failed)
        reportWrite(row, RowSave::Failed, oldValues, 891);
    else if (r == RowDelete::Refused)
        reportWrite(row, RowSave::NotSaved, oldValues, 891);
    return r == RowDelete::Deleted;
}

void frmStraps::Reread(int row)
{
    if (row == kMaster) {
        readHeaders();
        // Normally the frame selects a neighbour after this and RowSelected fills its points. With
        // no table left nothing would do so, and the points of the deleted table have to be
        // removed here; the title then falls back to the one without an ID.
        if (tables_->isEmpty()) {
            values_->setTable({});
            values_->clearFields();
            values_->setTitle(valuesTitle());
        }
        return;
    }
    readValues();
}

void frmStraps::RowSelected(int row)
{
    // Selecting another table replaces the points; selecting a point changes nothing else.
    if (row == kMaster)
        fillValues();
}

void frmStraps::Print(int row)
{
    const QStringList all = headings();
    if (row == kMaster) {
        // Prints the rows held by the list, not what is being typed in the edit row. The strapping
        // kind has its own title text, 1830.
        PrintReferenceTable(tables_->table(), all.mid(0, kX), GetText(kind_ == kStrapTank ? 1830 : kKindTexts[kind_]) + QStringLiteral(": "),
                            GetText(1811, 0));
        return;
    }
    PrintReferenceTable(values_->table(), all.mid(kX),
                        GetText(kKindTexts[kind_]) + QStringLiteral(": ") + heading(kStrapId) + QStringLiteral(" \"")
                            + selectedId() + QStringLiteral("\" - ") + GetText(1336),
                        GetText(1336, 0));
}

void frmStraps::ChooseUnit(int field)
{
    // Other fields would give an index outside the two columns of kUnitLists.
    if (field != kStrapXUnit && field != kStrapYUnit)
        return;
    QLineEdit* box = tables_->lineEdit(field);
    QString unit = box->text().trimmed();
    QString chosen;
    if (kind_ == kStrapAux) {
        chosen = ChooseAuxAxisUnit(unit);
        // An entry in angle brackets is not a unit, so the chooser starts again without one.
        // Cancelling then returns the empty text, which ends the loop.
        while (inAngleBrackets(chosen))
            chosen = ChooseAuxAxisUnit(QString());
    } else {
        // Only the starting point of the picker is preset; the field stays empty if the user
        // cancels.
        if (kind_ == kStrapTank && field == kStrapYUnit && unit.isEmpty())
            unit = GetDefaultUnit(gTask, QuantityCode::VL);
        // For the Y unit of a density table this is kUnitLists[1][3 - 2], the list DU.
        const std::optional<SelectionRequest> picked =
            PickItem(kUnitLists[kind_][field - kStrapXUnit], unit);
        if (picked)
            chosen = picked->Id;
    }
    // Nothing was chosen, or the quantity has no units: the field and the active row stay as they
    // are.
    if (chosen.isEmpty())
        return;
    // The points' row may be the active one, but the unit belongs to the header, so the row is
    // switched before the text changes and the buttons are set for it.
    setActiveRow(kMaster);
    box->setText(chosen);
    SetButtons();
}

QString frmStraps::ChooseAuxAxisUnit(const QString& unit)
{
    QString subkind;
    // Also fills subkind, which is needed below when the quantity is "V".
    const QString quantity = IdentifyUnitQuantity(unit, subkind);
    QString code;
    QString start = unit;
    if (quantity.isEmpty()) {
        const std::optional<SelectionRequest> q = PickItem(PickCode::STRAPVAR, QString());
        if (!q)
            return unit;
        const QString kind = q->Id.trimmed().toUpper();
        if (ParseKind(kind) == Kind::MF) {
            code = QStringLiteral("MFU+MLFU");
        } else if (ParseKind(kind) == Kind::HF || ParseKind(kind) == Kind::T || ParseKind(kind) == Kind::P
                   || kind == QLatin1String("X")) {
            // The list's code is the quantity with a "U" added: "T" gives "TU".
            code = kind + QLatin1Char('U');
        } else if (kind == QLatin1String("V")) {
            // A volume needs its type first, because the units depend on it: type "VL" gives the
            // list "VLU" and starts at the task's default unit for VL. Cancelling or a bracketed
            // entry returns the old unit.
            const std::optional<SelectionRequest> type = PickItem(PickCode::VTPStar, QString());
            if (!type || inAngleBrackets(type->Id))
                return unit;
            code = type->Id + QLatin1Char('U');
            start = GetDefaultUnit(gTask, ParseQuantityCode(type->Id.trimmed().toUpper()));
        } else {
            Beep();
            return {};
        }
    } else if (ParseKind(quantity) == Kind::MF) {
        code = QStringLiteral("MFU+MLFU*");
    } else if (ParseKind(quantity) == Kind::HF) {
        code = QStringLiteral("HFU~");
    } else if (quantity == QLatin1String("V")) {
        // The subkind stands in for "V" in the code, so "VL" leads to "VLU*".
        code = subkind + QStringLiteral("U*");
    } else {
        code = quantity + QStringLiteral("U*");
    }
    std::optional<SelectionRequest> picked = PickItem(ParsePickCode(code), start);
    // The entry "U" is not taken as a unit but opens a second list; cancelling that one also gives
    // the old unit back.
    if (picked && picked->Id == QLatin1String("U"))
        picked = PickItem(PickCode::AUStar, start);
    return picked ? picked->Id : unit;
}

}  // namespace voran
