/*
 * Runs the compounds editor's form: it loads the pages from the database, decides which page can
 * be edited and keeps the buttons in step. FillForm reads one page, and FillElems reloads the
 * pages that depend on the compound whose key stands in the compound fields. EnableOption makes
 * one page active in page_ and locks the others, then SetButtons sets New, Save and Delete from
 * that page's fields and stored rows. records_ keeps what was loaded for the single-record pages,
 * kind_ the compound's kind. busy_ marks changes made by the code, so that handlers do not take
 * them for the user's.
 */
#include "refdata/ui/compounds_editor.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "refdata/editing/compound_pages.h"
#include "refdata/ui/edit_row_list.h"
#include "refdata/ui/reference_editor.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace voran {

namespace {

const QColor kDisabledField(224, 224, 224);
const QColor kListAtLoad(240, 240, 240);

void paintField(QWidget* field, bool enabled)
{
    field->setEnabled(enabled);
    QPalette p = field->palette();
    p.setColor(QPalette::Base, enabled ? QColor(Qt::white) : kDisabledField);
    field->setPalette(p);
}

}  // namespace

// The order matters: widgets must exist before texts and rows are put in them, and the database
// must be open before FillForm reads it. FillElems comes after the compound page, as it takes its
// key from there.
frmFchC::frmFchC(QWidget* parent) : FormBase(QStringLiteral("frmFchC"), parent)
{
    buildPages();
    buildButtons();
    setMinimumSize(1000, 600);
    resize(1280, 700);
    for (EditRowList* list : {compounds_, elements_}) {
        QPalette p = list->list()->palette();
        p.setColor(QPalette::Base, kListAtLoad);
        list->list()->setPalette(p);
    }
    OpenComponentsForEditing(db_, ComponentsEditorCaption(242));
    LoadForm(97);
    FillForm(kCompoundRow, QString());
    FillElems();
    EnableOption(kCompoundRow);
}

// Closes the same two handles as closeEvent, so they are also released when the form is destroyed
// without having been closed.
frmFchC::~frmFchC()
{
    db_.close();
    CloseComponentsDatabase();
}

QStringList frmFchC::kindTexts() const
{
    return {GetText(1844, 0), GetText(1845, 0), GetText(1846, 0)};
}

// The table is indexed by page number, so its order must follow that of the pages; a number
// outside 0 to 6 gives an empty title.
QString frmFchC::pageTitle(int page) const
{
    static const int titles[] = {445, 1837, 934, 1838, 935, 1842, 957};
    return page >= 0 && page < 7 ? GetText(titles[page]) : QString();
}

void frmFchC::DescForm()
{
    setWindowTitle(ComponentsEditorCaption(242));
    mainTitle_->setText(GetText(242));
    // Page 2 is skipped: it has a title for messages, but EnableOption never activates it.
    for (int page : {0, 1, 3, 4, 5, 6})
        options_->button(page)->setText(pageTitle(page));
    deriveLabel_->setText(GetText(1868) + QStringLiteral("..."));
    lowerOption_->setText(GetText(1989));
    higherOption_->setText(GetText(1869));
    lowerButton_->setToolTip(GetText(1856));
    higherButton_->setToolTip(GetText(1856));
    for (QLineEdit* field : {lowerHeat_, higherHeat_})
        field->setToolTip(GetText(9467));
    for (QLabel* unit : derivationUnits_)
        unit->setText(QLatin1Char(' ') + GetText(1855));
    const struct {
        QPushButton* button;
        int caption;
        int tip;
    } buttons[] = {{cmdNew_, 1382, 220}, {cmdSave_, 624, 1397}, {cmdDelete_, 621, 219},
                   {cmdExcel_, 1301, 1464}, {cmdHelp_, 643, 1460}, {cmdClose_, 183, 577}};
    for (const auto& b : buttons) {
        b.button->setText(GetText(b.caption));
        b.button->setToolTip(GetText(b.tip));
    }
}

QString frmFchC::compoundKey() const
{
    return compounds_->fieldText(0).trimmed();
}

QString frmFchC::compoundName() const
{
    return compounds_->fieldText(1);
}

QString frmFchC::sumLine() const
{
    if (sumValue_->text().isEmpty())
        return QString();
    return sumLabel_->text() + sumValue_->text();
}

void frmFchC::FillForm(int page, const QString& key)
{
    switch (page) {
    case kCompoundRow:
        fillCompoundPage(key);
        return;
    case kComposition:
        fillComposition(key);
        return;
    case kFormationHeat:
        fillHeatPage(key);
        return;
    case kHeatCapacity:
    case kCritical:
    case kPetroleum:
        fillRecordPage(page, key);
        return;
    // FillElems runs through every page number from kComposition to kPetroleum and relies on kBwr
    // ending here without effect.
    default:
        return;
    }
}

// Reloads the list and selects `key`, or the first row when the key is empty or no longer there.
// Positions count from 1.
void frmFchC::fillCompoundPage(const QString& key)
{
    compounds_->setTable(ReadComponentRows(db_, SqlSelectComponents(0, QString(), QString(), QString(), true, QString())));
    if (compounds_->isEmpty()) {
        compounds_->clearFields();
        kinds_->setCurrentIndex(0);
        // Called directly because a combo box already at index 0 signals no change, and field 3
        // and kind_ would keep their old values.
        kindChosen(0);
        return;
    }
    if (key.isEmpty() || !compounds_->selectByText(key, 0))
        compounds_->selectPosition(1);
    compounds_->fillFieldsFromSelection();
    setKindFromDescription();
    SetButtons();
}

// Derives the kind from the text in list column 4. While busy_ is set, kindChosen ignores the
// combo box's change, so loading a compound does not write to its fields.
void frmFchC::setKindFromDescription()
{
    busy_ = true;
    const QString description = compounds_->selectedTexts().value(4);
    const int index = CompoundKindIndex(description, kindTexts());
    kinds_->setCurrentIndex(index);
    // An unrecognised description gives -1: the combo box then shows no kind, while kind_ falls
    // back to 0 because other methods use it as a valid kind.
    kind_ = index < 0 ? 0 : index;
    busy_ = false;
}

// Puts the user's choice in field 3 as a number, from where it is saved with the compound row.
void frmFchC::kindChosen(int index)
{
    if (busy_ || index < 0)
        return;
    compounds_->setFieldText(3, QString::number(index));
    kind_ = index;
    SetButtons();
}

// Fills a page that has one row per compound. The fields and records_ are emptied first, so a
// compound without such a row shows blanks, and Save then inserts instead of updating.
void frmFchC::fillRecordPage(int page, const QString& key)
{
    // Indexed by page number; the names stand in the order of the page's fields, which petroleumMW
    // also depends on.
    static const char* columns[] = {"", "", "", "A,B,C,D,E", "TC,PC,ZC,OMEGA", "", "SPGR,MEABP,KV100,KV210"};
    for (QLineEdit* field : pageFields_[page])
        field->clear();
    records_[page].clear();
    if (key.isEmpty())
        return;
    const RowTable rows = ReadComponentRows(
        db_, SqlSelectComponents(page, key, QString::fromLatin1(columns[page]), QString(), true, QString()));
    if (rows.isEmpty())
        return;
    records_[page] = rows.first();
    for (int i = 0; i < pageFields_[page].size(); ++i)
        pageFields_[page][i]->setText(rows.first().value(i).trimmed());
}

// The key is read from the compound fields, not the list, so those must be filled from the
// selection before this is called.
void frmFchC::FillElems()
{
    const QString key = compoundKey();
    for (int page = kComposition; page <= kPetroleum; ++page)
        FillForm(page, key);
    SetButtons();
}

void frmFchC::compoundClicked()
{
    compounds_->fillFieldsFromSelection();
    setKindFromDescription();
    // Without this, fillComposition would look up the previous compound's element in the new
    // composition and select it if present.
    elements_->clearFields();
    FillElems();
}

QStringList frmFchC::pageTexts(int page) const
{
    if (page == kCompoundRow)
        return compounds_->fieldTexts();
    if (page == kComposition)
        return elements_->fieldTexts();
    QStringList texts;
    for (QLineEdit* field : pageFields_.value(page))
        texts << field->text();
    return texts;
}

// Makes `page` the active one, which is the page that the buttons act on. Calls made while busy_
// is set are dropped, as are kBwr and numbers out of range, leaving page_ unchanged.
void frmFchC::EnableOption(int page)
{
    if (busy_ || page == kBwr || page < 0 || page > kPetroleum)
        return;
    page_ = page;
    // Disabling a field that holds the focus hands it on; that must not
    // activate the field's page again meanwhile.
    busy_ = true;
    options_->button(page)->setChecked(true);
    for (int p = kCompoundRow; p <= kComposition; ++p) {
        EditRowList* list = p == kCompoundRow ? compounds_ : elements_;
        const bool on = p == page;
        for (int f = 0; f < list->fieldCount(); ++f)
            paintField(list->fieldWidget(f), on);
        list->setActive(on);
    }
    compounds_->lineEdit(5)->setEnabled(page == kCompoundRow);
    picker_->setEnabled(page == kComposition);
    for (QLabel* label : {sumLabel_, sumValue_, compositionUnit_})
        label->setEnabled(page == kComposition);
    for (int p = kHeatCapacity; p <= kPetroleum; ++p)
        for (QLineEdit* field : pageFields_[p])
            paintField(field, p == page);
    const bool heat = page == kFormationHeat;
    deriveLabel_->setEnabled(heat);
    lowerOption_->setEnabled(heat);
    higherOption_->setEnabled(heat);
    // A heating value can be typed only while the heat page is active and its own option is
    // checked, so with neither option chosen both fields stay locked.
    paintField(lowerHeat_, heat && lowerOption_->isChecked());
    paintField(higherHeat_, heat && higherOption_->isChecked());
    lowerButton_->setEnabled(heat && lowerOption_->isChecked());
    higherButton_->setEnabled(heat && higherOption_->isChecked());
    busy_ = false;
    SetButtons();
}

// Save needs some input on the active page, Delete a stored row. Since Delete goes by the loaded
// rows and not the fields, typing into an empty record page enables Save but not Delete.
void frmFchC::SetButtons()
{
    bool given = false;
    bool deletable = false;
    switch (page_) {
    case kCompoundRow:
        given = !compounds_->fieldText(1).trimmed().isEmpty();
        deletable = !compounds_->isEmpty();
        break;
    case kComposition:
        given = !elements_->fieldText(1).trimmed().isEmpty();
        deletable = !elements_->isEmpty();
        break;
    case kPetroleum:
        // Any one of the petroleum fields is enough, unlike the other record pages, where the
        // first field decides.
        for (QLineEdit* field : pageFields_[page_])
            given = given || !field->text().trimmed().isEmpty();
        deletable = !records_[page_].isEmpty();
        break;
    default:  // pages 3 to 5: their first field
        given = !pageFields_[page_].value(0)->text().trimmed().isEmpty();
        deletable = !records_[page_].isEmpty();
        break;
    }
    // New applies to the two list pages only; a record page holds one row, which Save creates.
    cmdNew_->setEnabled(given && page_ <= kComposition);
    cmdSave_->setEnabled(given);
    cmdDelete_->setEnabled(deletable);
}

bool frmFchC::eventFilter(QObject* watched, QEvent* event)
{
    // Focusing a field of pages 3 to 6 makes its page the active one.
    if (event->type() == QEvent::FocusIn) {
        // The cast serves only to compare addresses, so `watched` may be any object. Testing page_
        // avoids enabling the active page again each time the focus moves within it.
        for (int p = kHeatCapacity; p <= kPetroleum; ++p)
            if (pageFields_[p].contains(static_cast<QLineEdit*>(watched)) && page_ != p)
                EnableOption(p);
    }
    return FormBase::eventFilter(watched, event);
}

void frmFchC::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    // Compositions are picked from the chemical elements, so the form closes itself when there are
    // none. The zero timer puts this off until the show event has been handled.
    if (IsComponentTableEmpty(db_, QStringLiteral("CHEMELEM"), true)) {
        noElements_ = true;
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    EnableOption(kCompoundRow);
}

void frmFchC::closeEvent(QCloseEvent* event)
{
    FormBase::closeEvent(event);
    db_.close();
    CloseComponentsDatabase();
}

}  // namespace voran
