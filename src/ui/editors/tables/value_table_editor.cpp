/*
 * Edits the value rows of the global gGridData in one of two modes told apart by isImprop():
 * values to be applied to the task, or opening stocks to be stored in the history. The grid is
 * bound to gGridData itself, so the rows on screen are the shared ones and not a copy. On OK,
 * checkEntries validates them and settles writes_ and declined_, and acceptEntries acts on those
 * two flags alone, so the check must run first. While the form is open gEdit.GridKind may hold
 * another kind than the caller's, and it is put back when the form ends.
 */
#include "ui/editors/tables/value_table_editor.h"

#include "core/core.h"
#include "editing/editing.h"
#include "exchange/exchange.h"
#include "solver/solver.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/editor_status_bar.h"
#include "ui/editors/grid_routines.h"
#include "ui/editors/grid_table_export.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace voran {

namespace {

// The grid shows columns 0 to 5; columns 6 to 8 stay out of sight and tell which variable a row
// belongs to by kind, index and component.
constexpr int kShownColumns = 6;
constexpr int kTypeColumn = 3;
constexpr int kValueColumn = 4;
constexpr int kKindColumn = 6;
constexpr int kIndexColumn = 7;
constexpr int kComponentColumn = 8;
// A table of more rows than this opens in a maximised window.
constexpr int kRowsInNormalWindow = 18;
// Text shown when the opening stocks reached the task but not the history.
constexpr int kStocksNotInHistoryText = 9571;

QString T(int n) { return GetText(n); }

}  // namespace

frmEdit::frmEdit(QWidget* parent) : EditorDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit"));
    setTitleText(QStringLiteral("Edition"));

    auto* pctEdit = NamedControl<QWidget>(this, "pctEdit");
    lblUnits_ = NamedControl<QLabel>(pctEdit, "lblUnits");
    lblFind_ = NamedControl<QLabel>(pctEdit, "lblFind");
    txtFind_ = NamedControl<QLineEdit>(pctEdit, "txtFind");
    txtFind_->setMaximumWidth(TwipsToPixels(1800));
    cmdAdd_ = NamedButton(pctEdit, "cmdAdd");
    cmdAdd_->setText(QStringLiteral("+"));
    cmdDelete_ = NamedButton(pctEdit, "cmdDelete");
    cmdDelete_->setText(QStringLiteral("\u2212"));
    for (QPushButton* b : {cmdAdd_, cmdDelete_})
        b->setFixedWidth(32);
    grdEdit_ = new EditorGrid(pctEdit);
    grdEdit_->setObjectName(QStringLiteral("grdEdit"));

    auto* head = new QHBoxLayout;
    head->addWidget(lblUnits_, 1);
    head->addWidget(lblFind_);
    head->addSpacing(TwipsToPixels(120));
    head->addWidget(txtFind_);
    head->addSpacing(TwipsToPixels(60));
    head->addWidget(cmdAdd_);
    head->addWidget(cmdDelete_);
    auto* editLayout = new QVBoxLayout(pctEdit);
    editLayout->setContentsMargins(TwipsToPixels(120), TwipsToPixels(120), TwipsToPixels(60), 0);
    editLayout->addLayout(head);
    editLayout->addWidget(grdEdit_, 1);

    auto* pctButtons = NamedControl<QWidget>(this, "pctButtons");
    auto* buttons = new QVBoxLayout(pctButtons);
    cmdExcel_ = NamedButton(pctButtons, "cmdExcel");
    for (QPushButton* b : {okButton(), cancelButton(), cmdExcel_, helpButton()})
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addWidget(pctEdit, 1);
    body->addWidget(pctButtons);
    sbrHelp_ = new EditorStatusBar(this);
    // The description of the current row needs the room more than the task and user.
    if (auto* panels = qobject_cast<QHBoxLayout*>(sbrHelp_->layout()))
        panels->setStretch(0, 3);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addLayout(body, 1);
    main->addWidget(sbrHelp_);
    setMinimumSize(TwipsToPixels(10000), TwipsToPixels(5000));

    connect(cmdExcel_, &QPushButton::clicked, this, &frmEdit::cmdExcel_Click);
    connect(txtFind_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The added asterisk makes the typed text a leading part to match in column 0: "ab"
        // searches for "ab*".
        if (!IsEmptyTable(gGridData))
            FindGridRow(grdEdit_, text + u'*', gGridData, 0);
    });
    connect(grdEdit_, &EditorGrid::currentCellChanged, this, &frmEdit::rowColChange);
}

frmEdit::~frmEdit()
{
    restoreKind();
}

// Clearing requested_ makes a second call do nothing, so unloadEditor and the destructor can both
// call this.
void frmEdit::restoreKind()
{
    // Whatever way the form ends, the caller finds the kind it asked for.
    if (requested_.isEmpty())
        return;
    gEdit.GridKind = requested_;
    requested_.clear();
}

void frmEdit::fillEditor()
{
    ShowStatusText(sbrHelp_, QStringLiteral(" "), 1);
    // The caller's kind must be saved before the line below that may replace it with MISS.
    requested_ = gEdit.GridKind.trimmed().toUpper();
    declined_ = false;
    writes_ = false;
    if (isImprop())
        gEdit.GridKind = QStringLiteral("MISS");
    cmdAdd_->setEnabled(false);
    cmdDelete_->setEnabled(false);

    const bool empty = IsEmptyTable(gGridData);
    grdEdit_->setTable(&gGridData);
    DescGridColumns(grdEdit_, gGridData, ParseGridKind(gEdit.GridKind), kShownColumns);
    // In the isImprop() mode columns 0 to 3 are locked, leaving 4 and 5 open; for stocks only
    // column 4 can be edited.
    for (int c = 0; c < kShownColumns; ++c)
        grdEdit_->setColumnLocked(c, isImprop() ? c <= kTypeColumn : c != kValueColumn);
    grdEdit_->setColumnAlignment(kValueColumn, Qt::AlignRight | Qt::AlignVCenter);
    grdEdit_->setColumnAlignment(kShownColumns - 1, Qt::AlignRight | Qt::AlignVCenter);
    grdEdit_->setFirstEditColumn(kValueColumn);
    grdEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdEdit_->setApproxCount(empty ? 0 : gGridData.Upper1() + 1);
    // The new descriptions overwrite column 2 of the shared table, so the export shows them too.
    // The width test is needed because the loop reads up to column 8.
    if (isImprop() && !empty && gGridData.Upper2() >= kComponentColumn) {
        // The user decides better by the variable's description than by its
        // measurement definition.
        for (int r = 0; r <= gGridData.Upper1(); ++r)
            gGridData(r, 2) = GetVariableText(ParseKind(gGridData(r, kKindColumn)), gGridData(r, kIndexColumn).toInt(),
                                              gGridData(r, kComponentColumn).toInt());
    }
    grdEdit_->refreshRows();
    gGridRow = 0;
    gGridCol = 0;
    // With 18 rows Upper1() is 17, and 17 + 1 > 18 is false, so the window stays normal; the 19th
    // row maximises it.
    maximised_ = !empty && gGridData.Upper1() + 1 > kRowsInNormalWindow;
    // Only the maximised bit changes; other window state bits are kept.
    setWindowState(maximised_ ? (windowState() | Qt::WindowMaximized) : (windowState() & ~Qt::WindowMaximized));
}

void frmEdit::describeForm()
{
    // The two modes differ only in the captions of columns 2 and 4.
    static const int improp[] = {184, 653, 124, 121, 1245, 1303};
    static const int stock[] = {184, 653, 1798, 121, 1626, 1303};
    for (int c = 0; c < kShownColumns; ++c)
        grdEdit_->setColumnCaption(c, T(isImprop() ? improp[c] : stock[c]));
    if (isImprop()) {
        lblUnits_->setText(T(1243) + QStringLiteral(": "));
        setTitleText(GetFormCaption(false, true) + BalancePeriodSuffix());
        setHelpContextId(157);
    } else {
        lblUnits_->setText(T(1797));
        setTitleText(QStringLiteral("Edition"));
        setHelpContextId(67);
    }
    lblFind_->setText(T(35));
    txtFind_->setToolTip(T(48));
    cmdAdd_->setToolTip(T(884));
    cmdDelete_->setToolTip(T(885));
    helpButton()->setToolTip(T(962));
    okButton()->setToolTip(T(22));
    cancelButton()->setToolTip(T(23));
    cmdExcel_->setText(T(1301).isEmpty() ? QStringLiteral("&Print") : T(1301));
    cmdExcel_->setToolTip(T(1464));
    setProperty("tag", GetText(1172, 3));
    ShowUserTaskStatus(sbrHelp_);
    ShowStatusText(sbrHelp_, QStringLiteral(" "), 1);
}

void frmEdit::firstActivation()
{
    // The state chosen in fillEditor is asked for again here if the window does not have it.
    if (maximised_ && !isMaximized())
        setWindowState(windowState() | Qt::WindowMaximized);
    sizeColumns();
    grdEdit_->setFocus();
    if (IsEmptyTable(gGridData))
        return;
    grdEdit_->setCurrentCell(0, kValueColumn);
    // Called directly so that the status text appears even if the cell was already current and the
    // grid reported no change.
    rowColChange(0, kValueColumn);
}

void frmEdit::rowColChange(int row, int column)
{
    gGridRow = row;
    gGridCol = column;
    if (row >= 0 && row <= gGridData.Upper1() && !IsEmptyTable(gGridData))
        ShowParams();
}

// Tables without the hidden columns up to 8 get no description, since the status text is built
// from the row's variable.
void frmEdit::ShowParams()
{
    if (gGridRow < 0 || gGridRow > gGridData.Upper1() || gGridData.Upper2() < kComponentColumn)
        return;
    ShowStatusText(sbrHelp_, VariableRowStatusText(gGridData, gGridRow), 1);
}

// True does not always mean that something will be written: answering the question with anything
// but Yes sets declined_ and still returns true, so OK goes through while acceptEntries does
// nothing.
bool frmEdit::checkEntries()
{
    // An earlier OK on the same form may have left these flags set, so each attempt starts afresh.
    declined_ = false;
    writes_ = false;
    if (!IsEmptyTable(gGridData)) {
        // Each row follows the rule of its own kind (a temperature of 0 °C is
        // a usable start value), not that of the table.
        StringTable checked = ValueTableCheckedCopy(gGridData);
        // This snapshot separates what the check writes from what the copying had already changed.
        // Comparing with gGridData instead would carry the adjustments made for checking into the
        // table shown.
        const StringTable asChecked = checked;
        const bool ok = IsGridDataOK(grdEdit_, checked, kShownColumns, kKindColumn);
        // A cell the check wrote (the measured value put back when the zero
        // question is answered "No") belongs to the table shown.
        for (int r = 0; r <= checked.Upper1(); ++r)
            for (int c = 0; c <= checked.Upper2(); ++c)
                if (checked(r, c) != asChecked(r, c))
                    gGridData(r, c) = checked(r, c);
        // The refresh comes before the early return, so cells put back by the check are visible
        // even when the check fails.
        grdEdit_->refreshRows();
        if (!ok)
            return false;
    }
    // The question is asked only when gGridChanged holds -1. Without changes the isImprop() mode
    // writes nothing, while stocks are still stored.
    if (gGridChanged == -1) {
        const QString question = T(894) + u'\n' + T(895);
        if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, windowTitle()) != MsgAnswer::Yes) {
            declined_ = true;
            return true;
        }
        writes_ = true;
    } else {
        // Unchanged opening stocks are still what the run needs stored.
        writes_ = !isImprop();
    }
    return true;
}

// Applied values go straight to ApplyImportedValues; stocks go to the history, where the results
// NotAvailable and Failed bring up the message and other results pass silently.
void frmEdit::acceptEntries()
{
    if (!writes_ || declined_)
        return;
    if (isImprop()) {
        ApplyImportedValues(ImportedValueRows(gGridData), false);
        return;
    }
    const HistoryStoreResult stored = SaveImportedValuesToHistory(ImportedValueRows(gGridData));
    if (stored == HistoryStoreResult::NotAvailable || stored == HistoryStoreResult::Failed)
        ShowError(T(kStocksNotInHistoryText), windowTitle());
}

void frmEdit::unloadEditor()
{
    restoreKind();
}

void frmEdit::cmdExcel_Click()
{
    // The kind passed here is the one in force while the form is open, so it is MISS in the
    // isImprop() mode.
    ExportShownGridTable(grdEdit_, gGridData, gEdit.GridKind, lblUnits_->text() + BalancePeriodSuffix(), sbrHelp_);
}

void frmEdit::resizeEvent(QResizeEvent* event)
{
    EditorDialog::resizeEvent(event);
    sizeColumns();
}

QSize frmEdit::sizeHint() const
{
    // Wide enough for the column captions at the shares the columns take.
    return QSize(TwipsToPixels(14000), TwipsToPixels(6500));
}

void frmEdit::sizeColumns()
{
    SizeVariableGridColumns(grdEdit_, 455);
}

void ShowValueTableEditor()
{
    const QString requested = gEdit.GridKind;
    frmEdit form(QApplication::activeWindow());
    const EditorOutcome outcome = form.run();
    gCancelled = !outcome.accepted;
    // restoreKind gives back a trimmed, upper-case kind; this line returns the caller's exact
    // text. The form's destructor runs after it, so requested_ has to be empty by now, as
    // unloadEditor leaves it, for this value to stand.
    gEdit.GridKind = requested;
}

}  // namespace voran
