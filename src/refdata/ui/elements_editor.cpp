/*
 * Edits the elements of the components database in one list, turning its edit row into the six
 * values that the base form checks and saves. The constructor builds the list, opens the database
 * and then reads the rows. After that the base form drives the work through the overrides:
 * NewValues and OldValues give the two states, IsRecordOK checks, SaveNew or SaveChanged writes,
 * and AfterSave reads the list again. Columns and values are numbered differently, because the
 * kind is one column but two values: the weight is column 3 and value 4.
 */
#include "refdata/ui/elements_editor.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/util/util.h"
#include "core/xlsx/xlsx.h"
#include "refdata/editing/field_checks.h"
#include "refdata/ui/edit_row_list.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace voran {

namespace {

// List columns: NAME, ID, TP_DESC, AW, COUNT. Values: name, ID, kind
// position, kind text, AW, USER_DEF.
enum Column { kName = 0, kId = 1, kKind = 2, kWeight = 3, kCount = 4 };

constexpr double kLightest = 0.0;   // exclusive
constexpr double kHeaviest = 1000.0;

}  // namespace

frmFchE::frmFchE(QWidget* parent) : ReferenceEditor(QStringLiteral("frmFchE"), parent)
{
    elements_ = new EditRowList(QStringLiteral("lvwElems"), QStringLiteral("txtField"), 0, this);
    elements_->setColumns({GetText(1991), GetText(781), GetText(1866), QStringLiteral("MW"), QString()});
    elements_->setChoices(kKind, typeTexts());
    elements_->fieldWidget(kName)->setObjectName(QStringLiteral("txtName"));
    elements_->fieldWidget(kId)->setObjectName(QStringLiteral("txtID"));
    elements_->fieldWidget(kKind)->setObjectName(QStringLiteral("cboType"));
    elements_->fieldWidget(kWeight)->setObjectName(QStringLiteral("txtMW"));
    elements_->titleLabel()->setObjectName(QStringLiteral("lblEdit"));
    // First, last and key are value numbers, not column numbers. The range 0 to 4 leaves USER_DEF,
    // value 5, outside the record, and the 4 in the last list is the weight.
    addRow(elements_, EditRowFields{0, 4, 0}, {4});
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(elements_, 1);
    layout->addLayout(buttonColumn());
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    resize(650, 480);
    OpenComponentsForEditing(db_, ComponentsEditorCaption(1718));
    LoadForm(97);
    // Has to follow the opening of the database above, since the rows are read through db_.
    readElements();
    setActiveRow(0);
}

// Covers a form that is destroyed without having been closed, where Unloaded has not run.
frmFchE::~frmFchE()
{
    CloseComponentsDatabase();
}

void frmFchE::Unloaded()
{
    CloseComponentsDatabase();
}

void frmFchE::DescForm()
{
    setWindowTitle(ComponentsEditorCaption(1718));
    elements_->setTitle(GetText(1718));
    elements_->list()->setToolTip(GetText(9714));
    SetButtonTexts({{kNew, 1371, 220}, {kSave, 1372, 1397}, {kDelete, 1373, 219}});
}

// The order matters: NewValues stores the index of a text in this list as the kind's number, so
// swapping the two entries would change the meaning of stored rows.
QStringList frmFchE::typeTexts() const
{
    return {GetText(1844, 0), GetText(1845, 0)};
}

void frmFchE::readElements()
{
    // The selected columns must keep the order of the Column enum, because cells are later fetched
    // by those positions.
    elements_->setTable(ReadComponentRows(
        db_, SqlSelectComponents(0, QString(), QStringLiteral("NAME,ID AS CAS,TP_DESC,AW AS MW,COUNT"), QString(), false,
                                 QString())));
}



QStringList frmFchE::NewValues() const
{
    const QStringList f = elements_->fieldTexts();
    QString weight = f.value(kWeight).trimmed();
    NormalizeDecimalPoint(weight);
    // Stays blank for a text that is not among the choices; the matching here is exact, while
    // OldValues ignores case.
    const int position = int(typeTexts().indexOf(f.value(kKind)));
    return {f.value(kName).trimmed(), f.value(kId).trimmed(),
            position < 0 ? QString() : QString::number(position), f.value(kKind), weight, QStringLiteral("-1")};
}

// Gives the selected row in the same layout as NewValues, so that the two can be compared value by
// value. USER_DEF is not a list column and is fetched by the row's COUNT, so each call with a
// selected row queries db_ and needs it open.
QStringList frmFchE::OldValues() const
{
    const QStringList s = elements_->selectedTexts();
    if (s.isEmpty())
        return {};
    QString weight = s.value(kWeight).trimmed();
    NormalizeDecimalPoint(weight);
    int position = -1;
    for (int i = 0; i < typeTexts().size(); ++i)
        if (typeTexts()[i].compare(s.value(kKind).trimmed(), Qt::CaseInsensitive) == 0)
            position = i;
    const QString userDef = RetrieveStrValue(db_, SqlSelectElementUserDef(s.value(kCount)), false);
    return {s.value(kName).trimmed(), s.value(kId).trimmed(), QString::number(position), s.value(kKind).trimmed(),
            weight, userDef};
}

bool frmFchE::IsRecordOK(int, const QStringList& values)
{
    // Values 2 and 3 both stand for the kind list.
    static const int fieldOf[] = {kName, kId, kKind, kKind, kWeight};
    // Value 2 is left out because it is derived from value 3; a missing kind is reported once,
    // through its text.
    QList<int> bad = FindEmptyFields(values, {0, 1, 3, 4});
    double weight = 0;
    // The range is tested after the check for blanks, so a blank weight is reported as empty. A
    // weight of 0 is refused, 1.008 passes, 1000 passes and 1000.5 is refused.
    if (bad.isEmpty() && (!TryParseNumber(values.value(4), weight) || weight <= kLightest || weight > kHeaviest))
        bad << 4;
    if (bad.isEmpty())
        return true;
    // One field is reported at a time, the first in value order; value 4 leads to column 3, the
    // weight.
    const int field = fieldOf[bad.first()];
    MsgBox(GetText(3) + elements_->headingLabel(field)->text() + QStringLiteral("' !"),
           MsgButtons::Ok, MsgIcon::Exclamation, GetText(1718));
    elements_->focusField(field);
    return false;
}

void frmFchE::ShowKeyTaken(int, const QString& key)
{
    MsgBox(GetText(1859) + QStringLiteral(" '") + key + QStringLiteral("' ") + GetText(426) + QStringLiteral("\r\n")
               + GetText(273),
           MsgButtons::Ok, MsgIcon::Exclamation, GetText(1718));
}

bool frmFchE::ConfirmCreate(int, const QString& key)
{
    return MsgBox(QStringLiteral("Create new element '") + key + QStringLiteral("' ?"), MsgButtons::YesNo,
                  MsgIcon::Question, QStringLiteral("Element: ") + key)
           == MsgAnswer::Yes;
}

// Hands the result back unchanged, so the save methods can return it directly; saveRecord goes on
// to AfterSave just for Saved.
RowSave frmFchE::reportSave(RowSave result, const QString& name)
{
    if (result == RowSave::NotSaved)
        MsgBox(GetText(1859) + QStringLiteral(": ") + name + QStringLiteral("\r\n") + GetText(273));
    else if (result == RowSave::Failed)
        MsgBox(GetText(2016));
    return result;
}

RowSave frmFchE::SaveNew(int, const QStringList& values)
{
    const SqlStatement insert = SqlInsertComponentRow(0, ComponentOwner::Element, 0, values);
    // No COUNT is known for a new element, hence the -1 here where SaveChanged passes the selected
    // row's number.
    const SqlStatement update = SqlUpdateComponentRow(0, ComponentOwner::Element, -1, -1, values);
    return reportSave(SaveOneRow(db_, insert, update), values.value(0));
}

RowSave frmFchE::SaveChanged(int, const QStringList& values, const QStringList& oldValues)
{
    // COUNT comes from the list selection because it is neither an edit value nor part of
    // oldValues.
    const int count = elements_->selectedTexts().value(kCount).toInt();
    const SqlStatement update = SqlUpdateComponentRow(0, ComponentOwner::Element, count, -1, values);
    const SqlStatement insert = SqlInsertComponentRow(0, ComponentOwner::Element, 0, values);
    return reportSave(SaveOneRow(db_, update, insert), oldValues.value(0));
}

void frmFchE::AfterSave(int, bool, const QStringList& values)
{
    readElements();
    // Reading the table again replaces the rows, so the saved element is found by its name before
    // the fields are filled from it.
    elements_->selectByText(values.value(0));
    elements_->fillFieldsFromSelection();
}

bool frmFchE::DeleteRecord(int, const QStringList& oldValues)
{
    const QString name = oldValues.value(0);
    // A USER_DEF of 0 bars deletion, whereas rows written by this form carry -1 and pass.
    // Returning false makes deleteRecord leave the list as it is.
    if (oldValues.isEmpty() || oldValues.value(5).trimmed() == QLatin1String("0")) {
        Beep();
        MsgBox(GetText(865), MsgButtons::Ok, MsgIcon::Exclamation,
               GetText(1859) + QStringLiteral(":  '") + name + QLatin1Char('\''));
        return false;
    }
    return DeleteElement(db_, elements_->selectedTexts().value(kCount).toInt(), name) == RowDelete::Deleted;
}

void frmFchE::Reread(int)
{
    readElements();
}

void frmFchE::Print(int)
{
    QStringList headings;
    // Four headings for five columns: PrintReferenceTable goes by the headings, so COUNT is not
    // printed.
    for (int field : {kName, kId, kKind, kWeight})
        headings << elements_->headingLabel(field)->text();
    PrintReferenceTable(elements_->table(), headings, windowTitle(), GetText(1718, 0));
}

}  // namespace voran
