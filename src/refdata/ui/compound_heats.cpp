// The composition page, the molar mass and the heat page of the compounds
// editor.
#include "refdata/ui/compounds_editor.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "refdata/editing/compound_pages.h"
#include "refdata/ui/edit_row_list.h"
#include "refdata/ui/reference_editor.h"
#include "ui/equations/item_picker.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace voran {

namespace {

// The heats of combustion of a compound, read afresh from the edited file.
bool combustionHeats(int key, double& formation, double& lower, double& higher, CombustionCode& code)
{
    CloseComponentsDatabase();
    return GetCombustionHeats(key, formation, lower, higher, code);
}

}  // namespace

// Shows a compound's composition according to kind_, which must therefore be set first. A formula
// lists counts of atoms and shows the molar mass computed from them; the other kinds list shares
// and show their sum, so that shares of 0.25 and 0.75 add up to 1.
void frmFchC::fillComposition(const QString& key)
{
    const bool formula = kind_ == int(CompoundKind::Formula);
    const QString countLabel = GetText(formula ? 1858 : 1894);
    elements_->headingLabel(2)->setText(countLabel);
    elements_->list()->headerItem()->setText(2, countLabel);
    compositionUnit_->setText(QLatin1Char(' ') + GetText(formula ? 2023 : 1894));
    sumLabel_->setText(formula ? QStringLiteral("MW = ") : QStringLiteral("Sum x = "));
    // Stays blank when the composition is empty; sumLine and UpdateMW both test for that.
    sumValue_->clear();
    const RowTable rows =
        key.isEmpty() ? RowTable{} : ReadComponentRows(db_, SqlSelectComponents(1, key, QString(), QString(), true, QString()));
    elements_->setTable(rows);
    if (elements_->isEmpty()) {
        elements_->clearFields();
        return;
    }
    // The fields still hold the element shown before the reload, so the same row is selected again
    // after a save. When the new table lacks it, the fields are left as they are.
    const QString element = elements_->fieldText(0).trimmed();
    if (!element.isEmpty() && elements_->selectByText(element, 0))
        elements_->fillFieldsFromSelection();
    double sum = 0;
    if (formula) {
        // Edits are written through db_, while the property functions read the components database
        // by themselves. Closing it makes the calculation start from the rows just saved.
        CloseComponentsDatabase();
        sum = GetComponentMWFromFormula(CompoundKeyNumber(key));
    } else {
        QStringList counts;
        for (const QStringList& row : elements_->table())
            counts << row.value(2);
        sum = SumOfCounts(counts);
    }
    sumValue_->setText(RoundedText(sum, 3));
}

// Lets the user pick a chemical element, starting from the one in the field. Cancelling changes
// nothing.
void frmFchC::Command1_Click()
{
    const std::optional<SelectionRequest> chosen =
        PickItem(PickCode::EA, elements_->fieldText(1).trimmed());
    if (!chosen)
        return;
    CloseComponentsDatabase();
    // Key and name are set together, because rows are stored and found by the key while the user
    // sees the name.
    elements_->setFieldText(0, QString::number(FindElementById(chosen->Id)));
    elements_->setFieldText(1, chosen->Id);
    if (page_ != kComposition)
        EnableOption(kComposition);
    // Must follow EnableOption: a field that is still disabled cannot take the focus.
    elements_->focusField(2);
    SetButtons();
}

// Works from the fields of the petroleum page as they stand, saved or not. Their order is that of
// the columns read by fillRecordPage: specific gravity, mean average boiling point and two
// viscosities.
double frmFchC::petroleumMW() const
{
    const QList<QLineEdit*>& f = pageFields_[kPetroleum];
    const double sg = LeadingNumber(f[0]->text());
    const double meabp = LeadingNumber(f[1]->text());
    // The page holds centistokes and the correlation gets m^2/s, so 5 becomes 0.000005; a failed
    // conversion counts as 0.
    auto toSi = [](const QString& text) {
        return ConvertKinematicViscosity(QStringLiteral("CST"), QStringLiteral("M^2/S"), LeadingNumber(text))
            .valueOr(0.0);
    };
    return GetPetroleumFractionMW(meabp, sg, toSi(f[2]->text()), toSi(f[3]->text()));
}

// Brings the compound row's molar mass into line with its composition or petroleum data. For a
// formula it takes the text that fillComposition left in sumValue_, so the composition page has to
// be filled before this is called. Compounds given by mass shares get a fixed 100.
void frmFchC::UpdateMW(const QString& key)
{
    QString mw;
    switch (CompoundKind(kind_)) {
    case CompoundKind::Formula:
        mw = sumValue_->text().isEmpty() ? QStringLiteral("0.000") : sumValue_->text();
        break;
    case CompoundKind::MassShares:
        mw = QStringLiteral("100");
        break;
    case CompoundKind::PetroleumFraction:
        mw = RoundedText(petroleumMW(), 3);
        break;
    }
    // The stored row with the new molar mass: edits of page 0 that are not
    // saved stay out of it.
    QStringList values = compounds_->selectedTexts().mid(1, 5);
    // Writes only when the selected list row is the compound asked for; otherwise one compound's
    // molar mass would land on another.
    if (values.size() < 5 || compounds_->selectedTexts().value(0).trimmed() != key)
        return;
    compounds_->setFieldText(5, mw);
    double stored = 0;
    double computed = 0;
    // Compared as numbers, so a stored 18.02 and a computed 18.020 cause no write.
    if (TryParseNumber(values[4], stored) && TryParseNumber(mw, computed) && stored == computed)
        return;
    values[4] = mw;
    values << RetrieveStrValue(db_, SqlSelectComponentUserDef(key), false);
    const int count = CompoundKeyNumber(key);
    // The second statement is empty: a molar mass may change an existing compound but must not
    // create one.
    const RowSave saved = SaveOneRow(db_, SqlUpdateComponentRow(0, ComponentOwner::Compound, count, -1, values),
                                     SqlStatement());
    if (saved == RowSave::Failed)
        MsgBox(GetText(2016));
    else if (saved == RowSave::NotSaved)
        MsgBox(pageTitle(kCompoundRow) + QStringLiteral(":\r\n") + GetText(273));
    if (saved == RowSave::Saved)
        FillForm(kCompoundRow, key);
}

// Loads the stored heat of formation and the combustion heats computed from it. The derivation
// controls appear when those heats could be computed, or when only the heat of formation is
// lacking, since deriving it from a heating value is what they are for.
void frmFchC::fillHeatPage(const QString& key)
{
    QLineEdit* heat = pageFields_[kFormationHeat][0];
    heat->clear();
    lowerHeat_->clear();
    higherHeat_->clear();
    records_[kFormationHeat].clear();
    if (!key.isEmpty()) {
        const RowTable rows = ReadComponentRows(db_, SqlSelectFormationHeat(key));
        // A row with a blank value counts as no record, so records_ stays empty and Delete stays
        // disabled.
        if (!rows.isEmpty() && !rows.first().value(0).trimmed().isEmpty()) {
            records_[kFormationHeat] = rows.first().mid(0, 1);
            heat->setText(rows.first().value(0).trimmed());
        }
    }
    double formation = 0, lower = 0, higher = 0;
    CombustionCode code{};
    const bool ok = !key.isEmpty() && combustionHeats(CompoundKeyNumber(key), formation, lower, higher, code);
    const bool visible = ok || code == CombustionCode::FormationHeatMissing;
    for (QWidget* w : std::initializer_list<QWidget*>{deriveLabel_, lowerOption_, higherOption_, lowerHeat_, higherHeat_,
                                                      lowerButton_, higherButton_, derivationUnits_[0],
                                                      derivationUnits_[1]})
        w->setVisible(visible);
    // An exclusive button group does not let its checked button be unchecked, so exclusiveness is
    // lifted while both options are cleared.
    derivation_->setExclusive(false);
    lowerOption_->setChecked(false);
    higherOption_->setChecked(false);
    derivation_->setExclusive(true);
    // With both options cleared, the heating value fields and their buttons have to be locked
    // again.
    if (page_ == kFormationHeat)
        EnableOption(kFormationHeat);
    if (ok && !heat->text().trimmed().isEmpty()) {
        // Calculated heats are divided by 1000 for display, and deriveFormationHeat multiplies by
        // 1000 on the way back: 802300 is shown as 802.3.
        lowerHeat_->setText(RoundedText(lower / 1000.0, 1));
        higherHeat_->setText(RoundedText(higher / 1000.0, 1));
    }
}

// Refills both heating values after a derivation is chosen. When they cannot be computed the
// fields are left alone, so a value can be typed there.
void frmFchC::CalcCombustionHeats()
{
    // Enables the chosen derivation's field and button.
    EnableOption(kFormationHeat);
    double formation = 0, lower = 0, higher = 0;
    CombustionCode code{};
    if (!combustionHeats(CompoundKeyNumber(compoundKey()), formation, lower, higher, code))
        return;
    lowerHeat_->setText(RoundedText(lower / 1000.0, 1));
    higherHeat_->setText(RoundedText(higher / 1000.0, 1));
    QLineEdit* chosen = lowerOption_->isChecked() ? lowerHeat_ : higherHeat_;
    chosen->setCursorPosition(int(chosen->text().size()));
}

void frmFchC::Command5A_Click()
{
    deriveFormationHeat(true);
}

void frmFchC::Command5B_Click()
{
    deriveFormationHeat(false);
}

// Works back from the typed lower or higher heating value to the heat of formation, puts it in the
// heat field and saves it. Text that is no number only beeps, and a failed calculation leaves the
// field unchanged.
void frmFchC::deriveFormationHeat(bool lower)
{
    double heatingValue = 0;
    if (!TryParseNumber((lower ? lowerHeat_ : higherHeat_)->text().trimmed(), heatingValue)) {
        Beep();
        return;
    }
    heatingValue *= 1000.0;
    const int key = CompoundKeyNumber(compoundKey());
    CloseComponentsDatabase();
    int type = 0;
    const QString name = GetComponentNameById(key, type);
    // Types above 1 are petroleum fractions, whose molar mass comes from the page's fields; the
    // others use the stored data.
    const double mw = type > 1 ? petroleumMW() : GetComponentMW(name, type, key);
    double formation = 0;
    CombustionCode code{};
    if (key < 0
        || !GetFormationHeatFromCombustion(mw, key, lower ? HeatingValueKind::Lower : HeatingValueKind::Higher,
                                           heatingValue, formation, code)) {
        Beep();
        MsgBox(QStringLiteral("Heat of formation can't be calculated!"), MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    const QString derived = RoundedText(formation / 1000.0, 1);
    QLineEdit* heat = pageFields_[kFormationHeat][0];
    double stored = 0;
    // Asks only when the field already holds a number, showing the old and the new value side by
    // side.
    if (TryParseNumber(heat->text().trimmed(), stored)
        && MsgBox(GetText(1823) + QLatin1Char(' ') + RoundedText(stored, 1) + QStringLiteral("\r\n") + GetText(1822)
                      + QLatin1Char(' ') + derived + QStringLiteral("\r\n\r\n") + GetText(9469),
                  MsgButtons::OkCancel, MsgIcon::Question, GetText(1842))
               != MsgAnswer::Ok)
        return;
    heat->setText(derived);
    // saveValues acts on page_, so it is set before the call; false avoids a second question about
    // the same change.
    page_ = kFormationHeat;
    saveValues(false);
}

}  // namespace voran
