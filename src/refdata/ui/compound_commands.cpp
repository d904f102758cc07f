// New, Save, Delete and Print of the compounds editor, on its active page.
#include "refdata/ui/compounds_editor.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/util/util.h"
#include "refdata/editing/compound_pages.h"
#include "refdata/editing/record_state.h"
#include "refdata/ui/edit_row_list.h"
#include "refdata/ui/reference_editor.h"

#include <QLabel>
#include <QLineEdit>

namespace voran {

namespace {

QString normalisedNumber(const QString& text)
{
    QString t = text.trimmed();
    NormalizeDecimalPoint(t);
    return t;
}

// One entry comes back per row; a row too short for the column gives an empty text, so positions
// still match the table.
QStringList columnOf(const RowTable& table, int column)
{
    QStringList cells;
    for (const QStringList& row : table)
        cells << row.value(column);
    return cells;
}

}  // namespace

// Checks the texts as typed, before writeValues turns them into a row. The first bad field is
// named in the message by its own label and gets the focus, so callers only have to stop on false.
bool frmFchC::IsRecordOK(int page)
{
    QStringList texts = pageTexts(page);
    const CompoundFieldCheck check = CheckCompoundPage(page, texts);
    if (check.passed())
        return true;
    QString caption;
    QWidget* field = nullptr;
    if (page == kCompoundRow || page == kComposition) {
        EditRowList* list = page == kCompoundRow ? compounds_ : elements_;
        caption = list->headingLabel(check.field)->text();
        field = list->fieldWidget(check.field);
    } else {
        // The heat page's caption comes from the message texts, the other record pages' from the
        // label beside the field.
        caption = page == kFormationHeat ? GetText(1990) : pageLabels_[page][check.field]->text();
        field = pageFields_[page][check.field];
    }
    MsgBox(GetText(3) + caption + QStringLiteral("' !"), MsgButtons::Ok, MsgIcon::Exclamation, pageTitle(page));
    field->setFocus();
    return false;
}

void frmFchC::reportNameTaken()
{
    MsgBox(pageTitle(kCompoundRow) + QStringLiteral(" '") + compoundName() + QStringLiteral("' ") + GetText(426)
               + QStringLiteral("\r\n") + GetText(273),
           MsgButtons::Ok, MsgIcon::Exclamation, windowTitle());
}

// True means that there is nothing to save, which covers more than equal values: a blank name or
// one that another compound has also gives true, the latter after its message. Callers therefore
// stop on true without asking why. IsRecordOK has to run first, as the values are compared here
// without being checked.
bool frmFchC::isRecordSame(int page)
{
    const QStringList edited = writeValues(page);
    QStringList stored;
    if (page == kCompoundRow) {
        const QStringList loaded = compounds_->selectedTexts();
        switch (CheckCompoundName(columnOf(compounds_->table(), 1), loaded.value(1), compoundName())) {
        case CompoundName::Taken:
            reportNameTaken();
            return true;
        case CompoundName::Blank:
            return true;
        case CompoundName::New:
            return false;
        case CompoundName::Loaded:
            // Columns 1 to 5 of the list row, without the key in column 0, line up with the five
            // texts that writeValues gives for this page.
            stored = loaded.mid(1, 5);
            break;
        }
    } else if (page == kComposition) {
        stored = elements_->selectedTexts();
    } else {
        // The name is put in front because writeValues does the same; both are dropped again
        // below, so on these pages only the numbers decide.
        stored = QStringList{compoundName()} + records_[page];
    }
    if (page > kComposition)
        return AreCompoundValuesSame(edited.mid(1), stored.mid(1));
    return AreCompoundValuesSame(edited, stored);
}

// Gives the values in the order in which the SQL builders get them. The compound page yields
// columns 1 to 5, to which the callers append the user-definition mark; the composition page
// yields its own fields; the record pages yield the compound's name followed by their numbers.
QStringList frmFchC::writeValues(int page) const
{
    QStringList texts = pageTexts(page);
    if (page == kCompoundRow) {
        texts = texts.mid(1, 5);
        // Index 4 here is field 5, the molar mass. The four texts before it stay as typed, since
        // normalising a decimal point could change a name.
        texts[4] = normalisedNumber(texts[4]);
        return texts;
    }
    for (QString& text : texts)
        text = normalisedNumber(text);
    if (page == kComposition) {
        // The loop above has also treated the element's name as a number, so it is read again from
        // the field.
        texts[1] = elements_->fieldText(1).trimmed();
        return texts;
    }
    return QStringList{compoundName().trimmed()} + texts;
}

// Builds both an insert and an update from the same values and lets `asNew` decide which is passed
// to SaveOneRow first and which second. `elementKey` selects the stored composition row to update
// and may differ from the element in `values`. Failures are reported here, so callers only test
// for Saved.
RowSave frmFchC::saveRow(int page, bool asNew, const QString& key, const QString& elementKey,
                         const QStringList& values)
{
    const SqlStatement insert = SqlInsertComponentRow(page, ComponentOwner::Compound, CompoundKeyNumber(key), values);
    const SqlStatement update =
        SqlUpdateComponentRow(page, ComponentOwner::Compound, CompoundKeyNumber(key), CompoundKeyNumber(elementKey), values);
    const RowSave result = asNew ? SaveOneRow(db_, insert, update) : SaveOneRow(db_, update, insert);
    if (result == RowSave::NotSaved)
        MsgBox(pageTitle(page) + QStringLiteral(":\r\n") + GetText(273));
    else if (result == RowSave::Failed)
        MsgBox(GetText(2016));
    return result;
}

void frmFchC::cmdSave_Click()
{
    saveValues(true);
}

// Saves the active page. It stops early when a field is bad or nothing changed, then inserts when
// the page has no stored row yet, else updates after any question that applies. After a write the
// page is read back from the database, and the molar mass follows where it depends on that page.
// `askOnUpdate` false suppresses the overwrite question only; a changed compound name is still put
// to the user.
bool frmFchC::saveValues(bool askOnUpdate)
{
    const int page = page_;
    if (!IsRecordOK(page) || isRecordSame(page))
        return false;
    const QString key = compoundKey();
    const QString name = compoundName();
    QString title = GetText(445) + QStringLiteral(":  '") + name.trimmed() + QLatin1Char('\'');
    QStringList values = writeValues(page);
    bool written = false;
    QString question;
    if (page == kCompoundRow) {
        if (compounds_->isEmpty()) {
            // A compound entered here is marked -1; cmdDelete_Click refuses to delete those marked
            // 0.
            values << QStringLiteral("-1");
            if (saveRow(page, true, QString(), QString(), values) != RowSave::Saved)
                return false;
            written = true;
        } else {
            // The stored mark is written back unchanged, so that editing a compound does not alter
            // whether it can be deleted.
            values << RetrieveStrValue(db_, SqlSelectComponentUserDef(key), false);
            const QString storedName = compounds_->selectedTexts().value(1).trimmed();
            // Saving under another name renames the stored compound instead of adding one, so both
            // names are shown for confirmation.
            if (storedName != name.trimmed()) {
                question = GetText(284) + QLatin1Char(' ') + storedName + QStringLiteral("\r\n") + GetText(225)
                           + QLatin1Char(' ') + name.trimmed() + QStringLiteral("\r\n\r\n") + GetText(1851);
                title = windowTitle();
            }
        }
    } else if (page == kComposition) {
        if (elements_->isEmpty()) {
            if (saveRow(page, true, key, values.value(0), values) != RowSave::Saved)
                return false;
            written = true;
        } else if (elements_->selectedPosition() < 1) {
            // No composition row is loaded: there is no row to change.
            Beep();
            MsgBox(GetText(9470), MsgButtons::Ok, MsgIcon::Information, title);
            return false;
        }
    } else if (records_[page].isEmpty()) {
        if (saveRow(page, true, key, QString(), values) != RowSave::Saved)
            return false;
        written = true;
    }
    if (!written) {
        // The heat of formation is left out here; deriveFormationHeat puts its own question, with
        // the old and new value, before it calls this method.
        if (page > kCompoundRow && page != kFormationHeat && askOnUpdate)
            question = pageTitle(page) + QStringLiteral(":\r\n") + GetText(811);
        if (!question.isEmpty()) {
            Beep();
            if (MsgBox(question, MsgButtons::OkCancel, MsgIcon::Question, title) != MsgAnswer::Ok)
                return false;
        }
        // The key comes from the selected list row, not from the field. If the row of one element
        // is loaded and another element is then picked, the update still finds the loaded row and
        // replaces its element.
        const QString elementKey = page == kComposition ? elements_->selectedTexts().value(0) : QString();
        if (saveRow(page, false, key, elementKey, values) != RowSave::Saved)
            return false;
    }
    FillForm(page, key);
    if (page == kCompoundRow) {
        // The first compound of an empty list has no key in the fields yet, so its row is found by
        // name after the reload.
        if (key.isEmpty() || !compounds_->selectByText(key, 0))
            compounds_->selectByText(name, 1);
        compounds_->fillFieldsFromSelection();
        setKindFromDescription();
        FillElems();
    }
    // The molar mass is computed from the composition, or for a petroleum fraction from that
    // page's fields, so a change there has to reach the compound row too.
    if (page == kComposition || (page == kPetroleum && kind_ == int(CompoundKind::PetroleumFraction)))
        UpdateMW(key);
    SetButtons();
    return true;
}

// Adds a compound or a composition row. The record pages are refused because each holds a single
// row per compound, which Save inserts when it is absent.
void frmFchC::cmdNew_Click()
{
    const int page = page_;
    if (page > kComposition || !IsRecordOK(page))
        return;
    const QString key = compoundKey();
    QStringList values = writeValues(page);
    if (page == kCompoundRow) {
        // A new compound needs a name that no compound has, the shown one's
        // included, so that New never overwrites a stored compound.
        const CompoundName state = CheckCompoundName(columnOf(compounds_->table(), 1), QString(), compoundName());
        if (state == CompoundName::Taken) {
            reportNameTaken();
            return;
        }
        if (state == CompoundName::Blank)
            return;
        // A new compound starts with molar mass 0 whatever the field shows, as it has no
        // composition yet; UpdateMW writes the real value once there is one.
        values[4] = QStringLiteral("0");
        values << QStringLiteral("-1");
        const RowSave saved = SaveOneRow(
            db_, SqlInsertComponentRow(kCompoundRow, ComponentOwner::Compound, -1, values), SqlStatement());
        if (saved != RowSave::Saved) {
            MsgBox(saved == RowSave::Failed ? GetText(2016) : pageTitle(page) + QStringLiteral(":\r\n") + GetText(273));
            return;
        }
        // The new row's key is not known here, so the list is reloaded without one and the row is
        // then selected by its name.
        FillForm(kCompoundRow, QString());
        compounds_->selectByText(values[0], 1);
        compounds_->fillFieldsFromSelection();
        setKindFromDescription();
        // fillComposition looks for the element still shown in the fields, so the previous
        // compound's element has to go before the new one is loaded.
        elements_->clearFields();
        FillElems();
        return;
    }
    if (isRecordSame(page))
        return;
    // The element's own key serves as the row key, so the accompanying update addresses the row of
    // this same element and no other.
    if (saveRow(page, true, key, values.value(0), values) != RowSave::Saved)
        return;
    FillForm(kComposition, key);
    UpdateMW(key);
    SetButtons();
}

// Deletes what the active page shows: the whole compound, one composition row, or the page's
// record. Each case has its own guard before the question is asked, and deleting a compound goes
// on in deleteCompound.
void frmFchC::cmdDelete_Click()
{
    if (compounds_->isEmpty())
        return;
    const int page = page_;
    const QStringList compound = compounds_->selectedTexts();
    const QString key = compound.value(0).trimmed();
    const QString name = compound.value(1).trimmed();
    if (key.isEmpty()) {
        Beep();
        return;
    }
    const QString title = GetText(445) + QStringLiteral(":  '") + name + QLatin1Char('\'');
    const QString userDef = RetrieveStrValue(db_, SqlSelectComponentUserDef(key), false).trimmed();
    // The mark 0 protects the compound itself only; its composition and records can still be
    // deleted from their pages.
    if (page == kCompoundRow && userDef == QLatin1String("0")) {
        Beep();
        MsgBox(GetText(865), MsgButtons::Ok, MsgIcon::Exclamation, title);
        return;
    }
    const QStringList element = elements_->selectedTexts();
    if (page == kComposition && element.value(0).trimmed().isEmpty()) {
        Beep();
        return;
    }
    if (page > kComposition && records_[page].isEmpty())
        return;
    QString question;
    if (page == kCompoundRow)
        question = GetText(9712).arg(name);
    else if (page == kComposition)
        question = elements_->headingLabel(1)->text() + QStringLiteral(": ") + element.value(1).trimmed()
                   + QStringLiteral("\r\n") + GetText(1850);
    else
        question = pageTitle(page) + QStringLiteral(":\r\n") + GetText(1850);
    Beep();
    if (MsgBox(question, MsgButtons::OkCancel, page == kCompoundRow ? MsgIcon::Exclamation : MsgIcon::Question, title)
        != MsgAnswer::Ok)
        return;
    if (page == kCompoundRow) {
        deleteCompound(key, name);
        return;
    }
    const ExecResult r = RunStatement(db_, SqlDeleteComponentRows(page, CompoundKeyNumber(key), CompoundKeyNumber(element.value(0))));
    if (r.error.failed() || r.rowsAffected == 0)
        return;
    // The deleted element would not be found on reload, and fillComposition would then leave its
    // texts standing in the fields.
    if (page == kComposition)
        elements_->clearFields();
    FillForm(page, key);
    if (page == kComposition)
        UpdateMW(key);
    SetButtons();
}

// Judges success by the reloaded list: if the key can still be selected, the compound stays
// current, otherwise a neighbouring row takes over. In both cases the other pages are loaded again
// for the row now shown.
void frmFchC::deleteCompound(const QString& key, const QString& name)
{
    // Has to be read before FillForm, which replaces the list and its selection.
    const int position = compounds_->selectedPosition();
    DeleteCompound(db_, CompoundKeyNumber(key), name);
    FillForm(kCompoundRow, key);
    const bool gone = !compounds_->selectByText(key, 0);
    if (gone) {
        const int next = PositionAfterDelete(position, compounds_->count());
        compounds_->selectPosition(next);
        compounds_->fillFieldsFromSelection();
        setKindFromDescription();
    }
    elements_->clearFields();
    FillElems();
}

// The query takes no compound key, so the printout covers the page for the stored compounds and
// not just the selected one. Composition rows are folded, which is why cmdExcel_Click gives them a
// single heading.
RowTable frmFchC::printTable(int page) const
{
    const RowTable rows = ReadComponentRows(db_, SqlSelectComponentPage(page));
    return page == kComposition ? FoldCompositionRows(rows) : rows;
}

// Assembles headings to match the columns of printTable, so a change to the columns on one side
// needs the same change on the other.
void frmFchC::cmdExcel_Click()
{
    const int page = page_;
    const QStringList compound = {compounds_->headingLabel(1)->text(), compounds_->headingLabel(2)->text(),
                                  compounds_->headingLabel(4)->text(), compounds_->headingLabel(5)->text()};
    QStringList headings;
    QString title = pageTitle(page);
    QString sheet = QStringLiteral("FCH");
    if (page == kCompoundRow) {
        headings = compound;
        title = mainTitle_->text();
    } else if (page == kComposition) {
        headings = compound;
        headings << elements_->headingLabel(1)->text() + QLatin1Char(':') + GetText(1837);
        title = GetText(242) + QStringLiteral(" - ") + GetText(1837);
        sheet = GetText(1837, 0);
    } else {
        // The record pages print without the heading of list column 4, the text from which the
        // compound's kind is read.
        headings = {compound[0], compound[1], compound[3]};
        if (page == kFormationHeat)
            headings << GetText(1990);
        else
            for (QLabel* label : pageLabels_[page])
                headings << label->text();
    }
    PrintReferenceTable(printTable(page), headings, title, sheet);
}

}  // namespace voran
