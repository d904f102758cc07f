/*
 * Edits mixtures and their members as a master and a detail list that share one run of field
 * numbers, 0 to 5 and 6 to 8. The number in the mixture's count field links the two: fillComps
 * reads members and properties for it, and the member statements are built with it. Filling the
 * mixture's fields therefore has to come before fillComps. Saving or deleting a member leads to
 * updateMW, which computes the molar mass afresh, stores it in the mixture's row and refreshes the
 * property block. Before the property functions are called, the components database is closed so
 * that they see the saved changes.
 */
#include "refdata/ui/mixtures_editor.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "refdata/editing/field_checks.h"
#include "refdata/ui/edit_row_list.h"
#include "ui/equations/item_picker.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace voran {

namespace {

// Master fields 0 to 5, detail fields 6 to 8 (the form's numbering).
enum Field { kCount = 0, kName = 1, kCas = 2, kType = 3, kTypeText = 4, kMw = 5, kMember = 6, kMemberName = 7, kFraction = 8 };
// These are the positions the lists get from the order of the addRow calls in the constructor, so
// the two must change together.
constexpr int kMaster = 0;
constexpr int kDetail = 1;

QString mixtureTypeText()
{
    return GetText(1843, 0);
}

}  // namespace

frmFchM::frmFchM(QWidget* parent) : ReferenceEditor(QStringLiteral("frmFchM"), parent)
{
    mixtures_ = new EditRowList(QStringLiteral("lvwMix"), QStringLiteral("Text1"), kCount, this);
    // The blanks after the name headings keep the name columns wide.
    mixtures_->setColumns({QString(), GetText(1991) + QString(40, QLatin1Char(' ')), QString(), QString(), GetText(1866),
                           QStringLiteral("MW")},
                          {QStringLiteral("Counter"), GetText(1991), QStringLiteral("CAS"), GetText(1866),
                           GetText(1866), QStringLiteral("MW")});
    members_ = new EditRowList(QStringLiteral("lvwComps"), QStringLiteral("Text1"), kMember, this);
    members_->setColumns({QString(), GetText(1814) + QString(30, QLatin1Char(' ')), GetText(1815)},
                         {QStringLiteral("Counter"), GetText(1870), GetText(1871)});
    // The lists count their own fields from 0, so the form number is reduced by the first field of
    // the list. For mixtures that is 0; for members it is 6, which makes the fraction, field 8,
    // local field 2.
    for (int f : {kType - kCount, kTypeText - kCount, kMw - kCount})
        mixtures_->lineEdit(f)->setReadOnly(true);
    members_->lineEdit(kMemberName - kMember)->setReadOnly(true);
    // Accepts letters A to Z in both cases, digits, blank, point, comma, slash, backslash, hyphen,
    // and round and square brackets; an empty text also matches. The validator acts on typing, not
    // on text set by code.
    static const QRegularExpression namePattern(QStringLiteral("^[A-Za-z0-9 .,/\\\\\\-()\\[\\]]*$"));
    mixtures_->lineEdit(kName)->setValidator(new QRegularExpressionValidator(namePattern, this));
    // The two lookaheads allow at most one decimal separator, point or comma, and at most one
    // minus sign. So 0,25 can be typed and 0.2.5 cannot. A negative number such as -0.1 still gets
    // through here and is turned down by the range check in IsRecordOK.
    static const QRegularExpression fractionPattern(QStringLiteral("^(?!.*[.,].*[.,])(?!.*-.*-)[0-9.,\\-]*$"));
    QLineEdit* fraction = members_->lineEdit(kFraction - kMember);
    fraction->setValidator(new QRegularExpressionValidator(fractionPattern, this));
    // textEdited is emitted for the user's typing and not for setText, so replacing the comma does
    // not call this handler again.
    connect(fraction, &QLineEdit::textEdited, this, [fraction](const QString& text) {
        if (text.contains(QLatin1Char(','))) {
            QString dotted = text;
            dotted.replace(QLatin1Char(','), QLatin1Char('.'));
            fraction->setText(dotted);
        }
    });
    QToolButton* pick = members_->addFieldButton(kMemberName - kMember);
    pick->setObjectName(QStringLiteral("cmdPick"));
    connect(pick, &QToolButton::clicked, this, &frmFchM::PickMember);
    // Mixtures must be added first: NewValues joins the fields of the rows in this order, and that
    // is what puts the member fields at 6 to 8. The key is the name in both rows, fields 1 and 7.
    addRow(mixtures_, EditRowFields{kCount, kMw, kName}, {kMw});
    addRow(members_, EditRowFields{kMember, kFraction, kMemberName}, {kFraction});

    auto* right = new QVBoxLayout;
    right->addWidget(members_, 1);
    // Creates the title and the six value labels, which the grid below and DescForm use.
    buildPropertyBlock();
    auto* block = new QWidget(this);
    auto* grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(propertyTitle_, 0, 0, 1, 2);
    // The order is that of propertyValues_. The null entry, the heat of formation, takes its
    // caption from the text table instead.
    static const char* captions[] = {"Sum", "MW", nullptr, "LHV", "HHV", "HHV - LHV"};
    for (int i = 0; i < 6; ++i) {
        auto* caption = new QLabel(captions[i] ? QString::fromLatin1(captions[i]) : GetText(1990), block);
        caption->setObjectName(QStringLiteral("lblProp_%1").arg(i));
        grid->addWidget(caption, i + 1, 0);
        grid->addWidget(propertyValues_[i], i + 1, 1);
    }
    grid->setColumnStretch(1, 1);
    right->addWidget(block);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(mixtures_, 11);
    layout->addLayout(right, 9);
    layout->addLayout(buttonColumn());
    setMinimumSize(667, 467);
    resize(900, 520);

    OpenComponentsForEditing(db_, ComponentsEditorCaption(1862));
    LoadForm(97);
    readMixtures();
    // No mixture is chosen yet, so the count field stays blank; the first row is selected when the
    // form is shown.
    clearMixtureRow();
    setActiveRow(kMaster);
}

void frmFchM::clearMixtureRow()
{
    mixtures_->clearFields();
    // The field is read-only for the user, yet IsRecordOK demands it, so without this text a new
    // mixture could not be saved.
    mixtures_->setFieldText(kTypeText, mixtureTypeText());
}

frmFchM::~frmFchM()
{
    CloseComponentsDatabase();
}

void frmFchM::Unloaded()
{
    CloseComponentsDatabase();
}

void frmFchM::buildPropertyBlock()
{
    propertyTitle_ = new QLabel(this);
    propertyTitle_->setObjectName(QStringLiteral("lblPropTitle"));
    for (int i = 0; i < 6; ++i) {
        auto* value = new QLabel(this);
        value->setObjectName(QStringLiteral("lblPropValue_%1").arg(i));
        propertyValues_ << value;
    }
}

void frmFchM::DescForm()
{
    setWindowTitle(ComponentsEditorCaption(1862));
    mixtures_->setTitle(GetText(1862));
    members_->setTitle(GetText(1863));
    propertyTitle_->setText(GetText(85));
    for (int f : {kName, kTypeText})
        mixtures_->fieldWidget(f)->setToolTip(GetText(1469));
    mixtures_->fieldWidget(kMw)->setToolTip(GetText(1468));
    mixtures_->headingLabel(kMw)->setToolTip(QStringLiteral("Molecular weight"));
    for (int f : {kMemberName - kMember, kFraction - kMember})
        members_->fieldWidget(f)->setToolTip(GetText(1469));
    members_->headingLabel(kFraction - kMember)->setToolTip(GetText(1874));
    SetButtonTexts({{kNew, 1382, 220}, {kSave, 624, 1397}, {kDelete, 621, 219}});
}



// Reads the edit row, not the list selection. A blank or non-numeric field gives -1, which the
// callers take as no mixture: readMembers then shows an empty list and updateMW does nothing.
int frmFchM::mixtureCount() const
{
    bool ok = false;
    const int count = mixtures_->fieldText(kCount).trimmed().toInt(&ok);
    return ok ? count : -1;
}

// Takes the name from the selected row, so titles show the stored name and not one that is still
// being typed.
QString frmFchM::mixtureName() const
{
    return mixtures_->selectedTexts().value(kName).trimmed();
}

// For a selected mixture named Air the title reads: entity text, 'Air', a colon, then the given
// text. Without a selection the given text stands alone.
QString frmFchM::memberTitle(int text) const
{
    const QString name = mixtureName();
    if (name.isEmpty())
        return GetText(text);
    return GetText(1849) + QStringLiteral(" '") + name + QStringLiteral("':  ") + GetText(text);
}

void frmFchM::readMixtures()
{
    mixtures_->setTable(ReadComponentRows(db_, SqlSelectMixtures(QString(), QString())));
}

// With no mixture an empty table is set, which removes the members of the one shown before.
void frmFchM::readMembers()
{
    const int mixture = mixtureCount();
    members_->setTable(mixture < 0 ? RowTable{}
                                   : ReadComponentRows(db_, SqlSelectMixtureComponents(QString::number(mixture),
                                                                                       QString(), QString())));
}

// Brings everything below the master list in line with the mixture. The count field must already
// hold its number, so callers fill or clear the mixture's fields first.
void frmFchM::fillComps()
{
    members_->setTitle(memberTitle(1863));
    propertyTitle_->setText(memberTitle(85));
    readMembers();
    // Wipes the member shown before; if the new mixture has no members, the fields stay blank.
    members_->clearFields();
    if (!members_->isEmpty()) {
        members_->selectPosition(1);
        members_->fillFieldsFromSelection();
    }
    fillHeatProperties();
}

void frmFchM::fillHeatProperties()
{
    // Clearing first means that each early return below leaves blanks and not the figures of
    // another mixture.
    for (QLabel* value : propertyValues_)
        value->clear();
    const int mixture = mixtureCount();
    if (mixture < 0)
        return;
    // The property code reads the database afresh, with the editor's changes.
    CloseComponentsDatabase();
    const double sum = GetCompositionSum(mixture);
    double mw = GetComponentMWFromFormula(mixture);
    // Relates the molar mass to the fractions actually entered. With fractions adding up to 0.9
    // and a total of 27, 30 is shown. A sum of 0 skips the division.
    if (sum > 0)
        mw /= sum;
    propertyValues_[0]->setText(FormatPattern(sum, QStringLiteral("0.000")) + QStringLiteral(" %/100"));
    propertyValues_[1]->setText(FormatPattern(mw, QStringLiteral("0.000")) + QStringLiteral("  ") + GetText(2023));
    double formation = 0, lower = 0, higher = 0;
    CombustionCode code{};
    // Without combustion heats the sum and the molar mass stay visible and the other four values
    // stay blank.
    if (!GetCombustionHeats(mixture, formation, lower, higher, code))
        return;
    // Heats are shown at a thousandth of their value with one decimal: 802600 becomes 802.6.
    auto heat = [](double value, int unit) {
        return FormatPattern(value / 1000.0, QStringLiteral("0.0")) + QStringLiteral("  ") + GetText(unit);
    };
    propertyValues_[2]->setText(heat(formation, 1988));
    propertyValues_[3]->setText(heat(lower, 1855));
    propertyValues_[4]->setText(heat(higher, 1855));
    // The difference is formed before rounding, so it can differ in the last digit from the two
    // shown values subtracted by hand.
    propertyValues_[5]->setText(heat(higher - lower, 1855));
}

QStringList frmFchM::PropertyTexts() const
{
    QStringList texts;
    for (QLabel* value : propertyValues_)
        texts << value->text();
    return texts;
}

// Takes a form-wide field number and finds the list it belongs to: field 8 is not below 6, so it
// becomes local field 2 of the member list.
void frmFchM::fieldCheckFailed(int field, const QString& title)
{
    EditRowList* list = field < kMember ? mixtures_ : members_;
    const int local = field < kMember ? field : field - kMember;
    MsgBox(GetText(3) + list->headingLabel(local)->text() + QStringLiteral("' !"), MsgButtons::Ok,
           MsgIcon::Exclamation, title);
    list->focusField(local);
}

// A mixture needs a name and a kind text; its CAS and molar mass may be blank. A member needs a
// name and a fraction, and the fraction's range is checked once both are present.
bool frmFchM::IsRecordOK(int row, const QStringList& values)
{
    if (row == kMaster) {
        const QList<int> empty = FindEmptyFields(values, {kName, kTypeText});
        if (!empty.isEmpty())
            fieldCheckFailed(empty.first(), mixtures_->titleLabel()->text());
        return empty.isEmpty();
    }
    const QList<int> empty = FindEmptyFields(values, {kMemberName, kFraction});
    if (!empty.isEmpty()) {
        fieldCheckFailed(empty.first(), members_->titleLabel()->text());
        return false;
    }
    if (!FindOutOfRangeFields(values, {kFraction}, {QStringLiteral("0")}, {QStringLiteral("1")}).isEmpty()) {
        const QString name = mixtureName();
        fieldCheckFailed(kFraction, name.isEmpty() ? members_->titleLabel()->text()
                                                   : GetText(1849) + QStringLiteral(":  '") + name + QLatin1Char('\''));
        return false;
    }
    return true;
}

void frmFchM::ShowKeyTaken(int row, const QString& key)
{
    const int entity = row == kMaster ? 1849 : 126;
    EditRowList* list = row == kMaster ? mixtures_ : members_;
    MsgBox(GetText(entity) + QStringLiteral(" '") + key + QStringLiteral("' ") + GetText(426) + QStringLiteral("\r\n")
               + GetText(273),
           MsgButtons::Ok, MsgIcon::Exclamation, list->titleLabel()->text());
}

// Names the mixture even when a member was being saved, and returns the result unchanged so that
// it can wrap the save calls.
RowSave frmFchM::reportSave(RowSave result)
{
    if (result == RowSave::NotSaved)
        MsgBox(GetText(1179) + QStringLiteral(" '") + mixtures_->fieldText(kName).trimmed() + QStringLiteral("':\r\n")
               + GetText(273));
    else if (result == RowSave::Failed)
        MsgBox(GetText(2016));
    return result;
}

namespace {

// The mixture's own row: name, CAS, TYPE -1, type text, MW, USER_DEF -1.
QStringList mixtureRow(const QStringList& values)
{
    // The row sent to the database has its own order, so values are picked by form number. A blank
    // kind falls back to the mixture text.
    const QString typeText = values.value(kTypeText).isEmpty() ? mixtureTypeText() : values.value(kTypeText);
    return {values.value(kName), values.value(kCas), QStringLiteral("-1"), typeText, values.value(kMw),
            QStringLiteral("-1")};
}

// Moves form fields 6, 7 and 8 to positions 0, 1 and 2 of the member's row.
QStringList memberRow(const QStringList& values)
{
    return {values.value(kMember), values.value(kMemberName), values.value(kFraction)};
}

}  // namespace

RowSave frmFchM::SaveNew(int row, const QStringList& values)
{
    const int mixture = mixtureCount();
    if (row == kMaster)
        return reportSave(
            SaveOneRow(db_, SqlInsertMixture(mixtureRow(values)), SqlUpdateMixture(mixture, mixtureRow(values))));
    // A member row needs a mixture to belong to. NotSaved keeps saveRecord from calling AfterSave,
    // so the entered fields remain.
    if (mixture < 0) {
        Beep();
        return RowSave::NotSaved;
    }
    // The member's number is in a field that PickMember fills, or that is copied from the selected
    // row; it identifies the component within the mixture.
    const int member = values.value(kMember).toInt();
    return reportSave(SaveOneRow(db_, SqlInsertMixtureMember(mixture, memberRow(values)),
                                 SqlUpdateMixtureMember(mixture, member, memberRow(values))));
}

// Passes the same pair of statements as SaveNew in reverse order, the update first and the insert
// second.
RowSave frmFchM::SaveChanged(int row, const QStringList& values, const QStringList&)
{
    const int mixture = mixtureCount();
    if (row == kMaster)
        return reportSave(
            SaveOneRow(db_, SqlUpdateMixture(mixture, mixtureRow(values)), SqlInsertMixture(mixtureRow(values))));
    const int member = values.value(kMember).toInt();
    return reportSave(SaveOneRow(db_, SqlUpdateMixtureMember(mixture, member, memberRow(values)),
                                 SqlInsertMixtureMember(mixture, memberRow(values))));
}

void frmFchM::AfterSave(int row, bool created, const QStringList& values)
{
    if (row == kMaster) {
        // The order counts: a new mixture's number is not known until the table is read again, its
        // row selected by name and the fields filled. Then fillComps and updateMW can use it.
        readMixtures();
        mixtures_->selectByText(values.value(kName), kName);
        mixtures_->fillFieldsFromSelection();
        fillComps();
        // A new mixture has no members yet: its molar mass is that of none.
        if (created)
            updateMW(mixtureCount());
        return;
    }
    readMembers();
    // Finds the member by its component number, which is in column 0 of the member list.
    members_->selectByText(values.value(kMember), 0);
    members_->fillFieldsFromSelection();
    updateMW(mixtureCount());
}

// Stores the molar mass of the members in the mixture's own row. An empty member list stores
// 0.000, while members that yield no positive mass leave the stored value untouched. The member
// list must be read before the call, since its being empty decides between the two.
void frmFchM::updateMW(int mixture)
{
    if (mixture < 0)
        return;
    CloseComponentsDatabase();
    double mw = 0;
    if (!members_->isEmpty()) {
        mw = GetComponentMWFromFormula(mixture);
        const double sum = GetCompositionSum(mixture);
        if (sum > 0)
            mw /= sum;
        if (mw <= 0)
            return;
    }
    // Starts from the list's row and not from the edit fields, so a name typed but not saved is
    // not written along with the mass. If another mixture is selected, nothing is stored.
    const QStringList shown = mixtures_->selectedTexts();
    if (shown.isEmpty() || shown.value(kCount).toInt() != mixture)
        return;
    QStringList values = shown;
    values[kMw] = FormatPattern(mw, QStringLiteral("0.000")).trimmed();
    // The second statement is empty: the mixture already exists, so no insert is offered as an
    // alternative.
    if (reportSave(SaveOneRow(db_, SqlUpdateMixture(mixture, mixtureRow(values)), SqlStatement())) != RowSave::Saved)
        return;
    readMixtures();
    // Selects by number, which identifies the mixture whatever its name. Setting just the mass
    // field spares the other edit fields from being overwritten here.
    mixtures_->selectByText(QString::number(mixture), kCount);
    mixtures_->setFieldText(kMw, values[kMw]);
    fillHeatProperties();
}

bool frmFchM::DeleteRecord(int row, const QStringList& oldValues)
{
    // Read before anything is cleared; the base form empties the mixture's fields after a
    // successful return.
    const int mixture = mixtureCount();
    if (row == kMaster) {
        members_->clearFields();
        const bool deleted = DeleteMixture(db_, mixture, oldValues.value(kName)) == RowDelete::Deleted;
        // The members go from view just when the mixture is really deleted.
        if (deleted)
            members_->setTable({});
        return deleted;
    }
    const ExecResult r = RunStatement(db_, SqlDeleteMixtureMembers(mixture, oldValues.value(kMember).toInt()));
    // A statement that runs but removes no row also counts as not deleted and has its own message.
    if (r.error.failed() || r.rowsAffected == 0) {
        MsgBox(r.error.failed() ? GetText(2016)
                                : GetText(1179) + QStringLiteral(" '") + oldValues.value(kMemberName)
                                      + QStringLiteral("':\r\n") + GetText(891));
        return false;
    }
    return true;
}

// Runs after a deletion with the edit row already cleared. For a mixture the count is then blank,
// so fillComps empties the member list and the properties until the base form selects the next
// row. For a member the mixture's fields are still filled, and updateMW can store the new mass.
void frmFchM::Reread(int row)
{
    if (row == kMaster) {
        readMixtures();
        clearMixtureRow();
        fillComps();
        return;
    }
    readMembers();
    updateMW(mixtureCount());
}

// A change of member has no effect on other fields, so the detail row needs nothing here.
void frmFchM::RowSelected(int row)
{
    if (row == kMaster)
        fillComps();
}

// Puts a picked component into the member fields without saving it; the user still enters the
// fraction and presses New or Save. Cancelling the picker leaves the fields and the active row as
// they were.
void frmFchM::PickMember()
{
    if (mixtureCount() < 0) {
        Beep();
        return;
    }
    if (IsComponentDataMissing(db_, QStringLiteral("FHEAT"), -1, true))
        return;
    const std::optional<SelectionRequest> chosen =
        PickItem(PickCode::CA, members_->fieldText(kMemberName - kMember).trimmed());
    if (!chosen)
        return;
    // Makes New and Save act on the member rather than on the mixture.
    setActiveRow(kDetail);
    int type = 0;
    members_->setFieldText(kMemberName - kMember, chosen->Id);
    // SaveNew and SaveChanged build their statements from this number, not from the name alone.
    members_->setFieldText(kMember - kMember, QString::number(FindComponentByName(chosen->Id, type)));
    members_->focusField(kFraction - kMember);
    // setActiveRow set the buttons before the name was filled in, so they are evaluated again with
    // the key present.
    SetButtons();
}

void frmFchM::Print(int row)
{
    if (row == kMaster) {
        // The blank headings hold the places of the number and type columns; dropping them would
        // shift the later headings onto the wrong columns.
        PrintReferenceTable(mixtures_->table(),
                            {QString(), GetText(1991), QStringLiteral("CAS"), QString(), GetText(1866),
                             QStringLiteral("MW")},
                            GetText(1862), GetText(1862, 0));
        return;
    }
    PrintReferenceTable(members_->table(), {QString(), GetText(1870), GetText(1871)}, memberTitle(1863),
                        GetText(1863, 0));
}

}  // namespace voran
