/*
 * Manages the stored variants of a task: it lists them, edits header and kind, and opens, creates,
 * deletes, clears or compares them. A selected list line is parsed back into the edit row and
 * selectedId_, which the buttons then act on. After a change in the database the list is filled
 * again and a row selected anew. Database work ends with CloseVariantsDb, on the failure paths
 * too. Opening a variant replaces the program's task with the snapshot plus the variant, and this
 * alone sets gCancelled to false.
 */
#include "scenarios/ui/variants_dialog.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "history/history.h"
#include "scenarios/variants/variant_check.h"
#include "scenarios/variants/variant_compare.h"
#include "scenarios/variants/variant_mode.h"
#include "scenarios/variants/variant_rows.h"
#include "ui/main/named_widgets.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace voran {

namespace {

constexpr int kHelpContext = 110;
// Limits the input field and is also the width at which ListClicked cuts the header out of a list
// line, so the two have to agree.
constexpr int kHeaderLength = 50;
// A list line: the number in its first five characters, the header from
// character 6 to 55, the kind's label from character 56 on.
constexpr int kHeaderStart = 5;
constexpr int kKindStart = 56;

const QString kCrLf = QStringLiteral("\r\n");

// The line of a variant as the list shows it: the kind number of the stored
// line replaced by the kind's label.
QString listLine(const VariantLine& line)
{
    // The stored line is cut or padded to 56 characters before the label is added, so the labels
    // line up whatever the header's length. A stored kind that is not a number counts as 0.
    QString text = line.text.left(kKindStart).leftJustified(kKindStart);
    text += VariantKindLabel(line.text.mid(kKindStart).trimmed().toInt());
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

}  // namespace

// A number of 0 or less is answered without reading. The database is closed before returning in
// either case.
bool IsVariantStored(int vid)
{
    QString description, param;
    const bool stored = vid > 0 && ReadVariantHeader(vid, description, param);
    CloseVariantsDb();
    return stored;
}

// The result counts as cancelled from the start, so each way out except a successful open leaves
// it so. The edit row is cleared because filling the kind box has selected its first entry. The
// list is then filled, and the variant the task holds, if there is one, is selected.
frmVari::frmVari(QWidget* parent) : FormBase(QStringLiteral("frmVari"), parent)
{
    messages().setBusy(true);
    gCancelled = true;
    BuildForm();
    LoadForm(kHelpContext);
    // The list's columns line up only in a fixed-pitch font, set after the
    // form's own font.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(List1_->font().pointSize());
    fixed.setStyleHint(QFont::Monospace);
    List1_->setFont(fixed);
    ClearEditRow();
    FillVariantsList();
    for (int row = 0; row < List1_->count(); ++row) {
        if (gTask.Variant.Id > 0 && List1_->item(row)->data(Qt::UserRole).toInt() == gTask.Variant.Id)
            SelectRow(row);
    }
    // Needed for the case that no row was selected above, as SelectRow would have set the buttons
    // itself.
    SetControls();
    sbrHelp_->showMessage(GetText(11));
    messages().setBusy(false);
}

void frmVari::BuildForm()
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    lblTitle_ = NamedLabel(body, "lblTitle");
    QFont bold = lblTitle_->font();
    bold.setBold(true);
    lblTitle_->setFont(bold);
    grid->addWidget(lblTitle_, 0, 0, 1, 3);
    lblPar_ = NamedLabel(body, "lblPar");
    lblPar0_ = NamedLabel(body, "lblPar0");
    lblPar1_ = NamedLabel(body, "lblPar1");
    lblPar2_ = NamedLabel(body, "lblPar2");
    auto* kinds = new QVBoxLayout;
    kinds->setSpacing(0);
    for (QLabel* l : {lblPar0_, lblPar1_, lblPar2_})
        kinds->addWidget(l);
    grid->addWidget(lblPar_, 1, 0, Qt::AlignTop);
    grid->addLayout(kinds, 1, 1, 1, 2);

    lblID_ = NamedLabel(body, "lblID");
    lblHeader_ = NamedLabel(body, "lblHeader");
    lblParam_ = NamedLabel(body, "lblParam");
    grid->addWidget(lblID_, 2, 0);
    grid->addWidget(lblHeader_, 2, 1);
    grid->addWidget(lblParam_, 2, 2);
    txtID_ = new QLineEdit(body);
    txtID_->setObjectName(QStringLiteral("txtID"));
    txtID_->setEnabled(false);
    txtID_->setFixedWidth(50);
    txtHeader_ = new QLineEdit(body);
    txtHeader_->setObjectName(QStringLiteral("txtHeader"));
    txtHeader_->setMaxLength(kHeaderLength);
    txtHeader_->setMinimumWidth(360);
    cboParam_ = new QComboBox(body);
    cboParam_->setObjectName(QStringLiteral("cboParam"));
    for (int kind = 0; kind <= 2; ++kind)
        cboParam_->addItem(VariantKindLabel(kind), kind);
    grid->addWidget(txtID_, 3, 0);
    grid->addWidget(txtHeader_, 3, 1);
    grid->addWidget(cboParam_, 3, 2);

    List1_ = new QListWidget(body);
    List1_->setObjectName(QStringLiteral("List1"));
    List1_->setMinimumHeight(240);
    grid->addWidget(List1_, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    auto* pctButtons = new QWidget(this);
    pctButtons->setObjectName(QStringLiteral("pctButtons"));
    auto* buttons = new QVBoxLayout(pctButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    // Automatic defaults are off so that Enter in the header field does not press one of these
    // buttons.
    auto button = [pctButtons, buttons](const char* name) {
        QPushButton* b = NamedButton(pctButtons, buttons, name);
        b->setMinimumWidth(110);
        b->setAutoDefault(false);
        return b;
    };
    cmdOpen_ = button("cmdOpen");
    cmdNew_ = button("cmdNew");
    cmdUpdate_ = button("cmdUpdate");
    cmdDelete_ = button("cmdDelete");
    cmdClear_ = button("cmdClear");
    cmdCompare_ = button("cmdCompare");
    buttons->addStretch(1);
    cmdHelp_ = button("cmdHelp");
    cmdClose_ = button("cmdClose");

    sbrHelp_ = new QStatusBar(this);
    sbrHelp_->setObjectName(QStringLiteral("sbrHelp"));
    sbrHelp_->setSizeGripEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(body, 1);
    top->addSpacing(12);
    top->addWidget(pctButtons);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(sbrHelp_);
    // Ties the dialog to the size its contents ask for, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Connected after all widgets exist, because filling the kind box already emits a change and
    // SetControls touches the buttons created after it.
    connect(List1_, &QListWidget::itemClicked, this, [this] { ListClicked(); });
    // Both list signals are needed. A move by keyboard gives just the row change, while a click on
    // the row that is already current gives just the click, which reloads the edit row from the
    // list.
    connect(List1_, &QListWidget::currentRowChanged, this, [this] { ListClicked(); });
    connect(txtHeader_, &QLineEdit::textChanged, this, [this] { SetControls(); });
    connect(cboParam_, &QComboBox::currentIndexChanged, this, [this] { SetControls(); });
    connect(cmdOpen_, &QPushButton::clicked, this, &frmVari::OpenClicked);
    connect(cmdNew_, &QPushButton::clicked, this, &frmVari::NewClicked);
    connect(cmdUpdate_, &QPushButton::clicked, this, &frmVari::UpdateClicked);
    connect(cmdDelete_, &QPushButton::clicked, this, &frmVari::DeleteClicked);
    connect(cmdClear_, &QPushButton::clicked, this, &frmVari::ClearClicked);
    connect(cmdCompare_, &QPushButton::clicked, this, &frmVari::CompareClicked);
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);
}

void frmVari::DescForm()
{
    // The task's caption as if no variant were held.
    TaskCaptionInfo task = CurrentTaskCaption();
    task.variantId = 0;
    task.variantNumber = 0;
    setWindowTitle(GetFormCaption(task, true, true));
    lblTitle_->setText(GetText(2079));
    lblPar_->setText(QStringLiteral("Kind:"));
    lblPar0_->setText(QStringLiteral("A - Raw values from base task"));
    lblPar1_->setText(QStringLiteral("B - Calculated non-measured values from base task"));
    lblPar2_->setText(QStringLiteral("C - Both reconciled and calculated values from base task"));
    lblID_->setText(GetText(781));
    lblHeader_->setText(GetText(887) + QStringLiteral(" - ") + GetNameLengthHint(kHeaderLength));
    lblParam_->setText(QStringLiteral("Kind (data)"));
    cmdOpen_->setText(GetText(2005));
    cmdNew_->setText(GetText(262));
    cmdUpdate_->setText(GetText(624));
    cmdDelete_->setText(CommonDeleteCaption());
    cmdClear_->setText(QStringLiteral("&Remove values"));
    cmdClear_->setToolTip(QStringLiteral("Removes input values"));
    cmdCompare_->setText(GetText(2057));
    cmdHelp_->setText(CommonHelpCaption());
    cmdClose_->setText(GetText(183));
}

// The signals are blocked because emptying the list would otherwise run ListClicked and wipe the
// edit row. The caller is thus responsible for selecting a row or clearing the edit row
// afterwards. The variant number is stored with the item, so a row can be found without parsing
// its text.
void frmVari::FillVariantsList()
{
    const QSignalBlocker blocker(List1_);
    List1_->clear();
    for (const VariantLine& line : VariantListLines(3, false)) {
        auto* item = new QListWidgetItem(listLine(line), List1_);
        item->setData(Qt::UserRole, line.id);
    }
    CloseVariantsDb();
}

// Sets the buttons from the selection and the edit row. With a header and a kind entered but no
// row selected, New is the only one of them enabled. Open needs a header as well as a selected
// variant, because it may save the edit row first.
void frmVari::SetControls()
{
    const bool selected = List1_->currentRow() >= 0;
    const bool header = !txtHeader_->text().trimmed().isEmpty();
    cmdOpen_->setEnabled(header && selectedId_ > 0);
    for (QPushButton* b : {cmdUpdate_, cmdDelete_, cmdClear_, cmdCompare_})
        b->setEnabled(selected);
    cmdNew_->setEnabled(header && SelectedKind() >= 0);
}

// An index of -1 leaves the kind box empty, which SelectedKind reports as no kind. The list
// selection is not touched.
void frmVari::ClearEditRow()
{
    selectedId_ = 0;
    txtID_->clear();
    txtHeader_->clear();
    cboParam_->setCurrentIndex(-1);
}

// Setting the row emits a signal only if the row changes, so ListClicked is called directly as
// well. A row of -1, as for an empty list, clears the edit row.
void frmVari::SelectRow(int row)
{
    List1_->setCurrentRow(row);
    ListClicked();
}

// Fills the edit row from the text of the list line, without reading the database. A line that
// starts with "   12Summer" gives number 12 and header "Summer".
void frmVari::ListClicked()
{
    const QListWidgetItem* item = List1_->currentItem();
    if (!item) {
        ClearEditRow();
        SetControls();
        return;
    }
    const QString text = item->text();
    // Set before the fields, because changing those calls SetControls, which reads this number.
    selectedId_ = text.left(kHeaderStart).trimmed().toInt();
    txtID_->setText(QString::number(selectedId_));
    txtHeader_->setText(text.mid(kHeaderStart, kHeaderLength).trimmed());
    // The rest of the line is trimmed and matched with the labels in the box. A text that matches
    // none leaves the box empty.
    cboParam_->setCurrentIndex(cboParam_->findText(text.mid(kKindStart - 1).trimmed()));
    SetControls();
}

// Returns the number stored with the entry, 0 to 2, or -1 when no kind is chosen.
int frmVari::SelectedKind() const
{
    return cboParam_->currentIndex() >= 0 ? cboParam_->currentData().toInt() : -1;
}

// Stores the edit row as a new variant, whatever row is selected in the list.
void frmVari::NewClicked()
{
    const QString header = txtHeader_->text().trimmed();
    const int kind = SelectedKind();
    if (header.isEmpty() || kind < 0)
        return;
    const int vid = NextVariantNumber();
    Db db;
    // The database is opened and closed again before the variant is saved. If opening fails, the
    // save is skipped and the list stays as it was.
    bool stored = OpenVariantsDatabase(db, true);
    db.close();
    stored = stored && SaveTabVariant(vid, header, kind);
    CloseVariantsDb();
    if (!stored) {
        Beep();
        return;
    }
    FillVariantsList();
    // The new line is found by its number, as its place in the list is not known here.
    for (int row = 0; row < List1_->count(); ++row) {
        if (List1_->item(row)->data(Qt::UserRole).toInt() == vid)
            SelectRow(row);
    }
    SetControls();
}

void frmVari::UpdateClicked()
{
    // Remembered now, since filling the list again loses the current row.
    const int row = List1_->currentRow();
    if (row < 0 || selectedId_ <= 0)
        return;
    const int kind = SelectedKind();
    if (kind < 0) {
        // A kind outside 0 to 2 is never stored.
        sbrHelp_->showMessage(GetText(9414));
        Beep();
        return;
    }
    const bool stored = SaveTabVariant(selectedId_, txtHeader_->text().trimmed(), kind);
    CloseVariantsDb();
    if (!stored) {
        Beep();
        return;
    }
    // If the task holds this variant, its copy of the header and kind has to follow. OpenClicked
    // compares with that copy to decide whether to save.
    if (gTask.Variant.Id == selectedId_) {
        gTask.Variant.Description = txtHeader_->text().trimmed();
        gTask.Variant.Param = kind;
    }
    ClearEditRow();
    FillVariantsList();
    // The limit covers a list that came back shorter; an empty one gives -1.
    SelectRow(std::min(row, List1_->count() - 1));
}

// Replaces the program's task with the selected variant and closes the dialog. If the variant
// cannot be opened, the earlier task is put back and the dialog stays open.
void frmVari::OpenClicked()
{
    if (List1_->currentRow() < 0) {
        Beep();
        return;
    }
    const int vid = selectedId_;
    if (vid <= 0)
        return;
    const QString header = txtHeader_->text().trimmed();
    int kind = SelectedKind();
    // Saves an edited header or kind before opening. As the number is compared too, any variant
    // other than the one held is saved whenever a kind is chosen. Without a kind nothing is saved,
    // and the variant is opened as kind 0.
    if (kind >= 0 && (header != gTask.Variant.Description || kind != gTask.Variant.Param || vid != gTask.Variant.Id))
        SaveTabVariant(vid, header, kind);
    CloseVariantsDb();
    if (kind < 0)
        kind = 0;
    messages().setBusy(true);
    const TaskModel before = gTask;
    // The variant is applied to the snapshot and not to the current task, so values from a variant
    // held until now do not carry over. The records are fetched after this line and so refer to
    // the new content.
    gTask = gSnapTask;
    const bool opened = variants::OpenVariantIntoTask(ProgramTaskRecords(), vid, header, kind);
    CloseVariantsDb();
    messages().setBusy(false);
    if (!opened) {
        gTask = before;
        Beep();
        return;
    }
    gCancelled = false;
    accept();
}

// Used by both the delete and the clear question.
QString frmVari::DeleteQuestionTitle() const
{
    return GetFormCaption(true, true);
}

// Asks once for the variant and, if it has stored runs, a second time with their number. Up to
// that point nothing has been changed, so cancelling either question leaves all as it was.
void frmVari::DeleteClicked()
{
    const int row = List1_->currentRow();
    const int vid = selectedId_;
    if (row < 0 || vid <= 0)
        return;
    // The question has a different wording if the variant is the one the task holds.
    const bool held = vid == gTask.Variant.Id;
    const QString variant = GetText(2051) + QStringLiteral(" #") + QString::number(vid);
    const QString question = (held ? variant + QLatin1Char(' ') + GetText(2054) : variant + QLatin1Char(':')) + kCrLf +
                             GetText(2050) + QStringLiteral(" ?");
    if (MsgBox(question, MsgButtons::OkCancel, MsgIcon::Question, DeleteQuestionTitle()) != MsgAnswer::Ok)
        return;
    // The runs stored for the variant go with it; a variant number is never
    // given again, so no other variant's runs change their number.
    const int runs = CountVariantRuns(vid);
    if (runs > 0) {
        const QString text = variant + QStringLiteral(": ") + GetText(1796) + QLatin1Char(' ') + GetText(2060) +
                             QLatin1Char(' ') + QString::number(runs) + QLatin1Char(' ') + GetText(2061) + kCrLf +
                             GetText(162);
        const QString title = GetFormCaption(true, false) + QStringLiteral(" [") + GetText(2050) + QLatin1Char(']');
        if (MsgBox(text, MsgButtons::OkCancel, MsgIcon::Question, title, 1) != MsgAnswer::Ok)
            return;
        // The runs go before the variant itself. If they cannot be deleted, the variant stays.
        if (!DeleteVariantHistory(vid))
            return;
    }
    const bool removed = variants::RemoveVariant(MainStatusWindow(), vid);
    CloseVariantsDb();
    if (removed) {
        ClearEditRow();
        FillVariantsList();
        if (List1_->count() > 0)
            SelectRow(std::min(row, List1_->count() - 1));
    }
    SetControls();
}

// Removes the variant's values after a yes, working on the current task and the snapshot. The
// variant itself stays in the list, and the dialog remains open.
void frmVari::ClearClicked()
{
    const int vid = selectedId_;
    if (vid <= 0)
        return;
    const QString question = GetText(2051) + QStringLiteral(" #") + QString::number(vid) + QStringLiteral(": ") +
                             GetText(9415);
    if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, DeleteQuestionTitle(), 1) != MsgAnswer::Yes)
        return;
    messages().setBusy(true);
    RemoveVariantValues(gTask, vid, gSnapTask);
    CloseVariantsDb();
    messages().setBusy(false);
}

// Passes on just the variant's number and the snapshot, so changes in the edit row that were not
// saved have no part in the comparison.
void frmVari::CompareClicked()
{
    if (selectedId_ <= 0)
        return;
    messages().setBusy(true);
    CompareVariant(selectedId_, gSnapTask);
    CloseVariantsDb();
    messages().setBusy(false);
}

// The result of exec is not used. Callers learn from gCancelled whether a variant was opened.
void registerVariantForms()
{
    registerModalForm(QStringLiteral("frmVari"), [] {
        frmVari form(QApplication::activeWindow());
        form.exec();
    });
}

}  // namespace voran
