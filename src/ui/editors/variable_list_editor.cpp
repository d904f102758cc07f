/*
 * Edits the variables of one kind as a grid over the global table gGridData. The member rows_
 * stands between grid and task: it maps visible rows to positions in the task, keeps the full list
 * while types are hidden, and writes the rows back on OK. Each action that changes the rows goes
 * through rows_ first and then refreshes the grid and the count. The globals gGridRow and gGridCol
 * follow the current cell, and gGridChanged at -1 marks unsaved edits. On OK checkEntries brings
 * hidden rows back and checks them before acceptEntries hands them over.
 */
#include "ui/editors/variable_list_editor.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/equations.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/grid_routines.h"
#include "ui/editors/variable_list_export.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace voran {

namespace {

QString T(int n) { return GetText(n); }

// Text of the delete question by kind, followed by the name and "' ?".
int DeleteQuestionText(Kind kind)
{
    // The texts end just before the name, as cmdDelete_Click appends the name and the closing
    // quote with the question mark.
    static const std::pair<Kind, int> texts[] = {
        {Kind::S, 345}, {Kind::T, 582}, {Kind::P, 860}, {Kind::X, 871}, {Kind::EPS, 863}, {Kind::V, 1100},
    };
    for (const auto& [k, number] : texts)
        if (kind == k)
            return number;
    return 1106;
}

// A push button in a dialog is an auto-default button and could be pressed by Enter; switching
// that off leaves Enter to the grid.
QPushButton* Button(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLabel* Label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

}  // namespace

// Builds the controls and their connections. The kind is not known yet, so rows_ starts with
// Kind::None and is replaced in fillEditor.
frmList::frmList(QWidget* parent) : EditorDialog(parent), rows_(Kind::None, gGridData)
{
    setObjectName(QStringLiteral("frmList"));
    auto* fraList = new QWidget(this);
    fraList->setObjectName(QStringLiteral("fraList"));
    lblVar_ = Label(fraList, "lblVar");
    lblCount_ = Label(fraList, "lblCount");
    lblPostproc_ = Label(fraList, "lblPostproc");
    grdVar_ = new EditorGrid(fraList);
    grdVar_->setObjectName(QStringLiteral("grdVar"));
    cmdAdd_ = Button(fraList, "cmdAdd");
    cmdAdd_->setText(QStringLiteral("+"));
    cmdDelete_ = Button(fraList, "cmdDelete");
    cmdDelete_->setText(QStringLiteral("\u2212"));
    cmdInfo_ = Button(fraList, "cmdInfo");
    cmdInfo_->setText(QStringLiteral("i"));
    for (QPushButton* b : {cmdAdd_, cmdDelete_, cmdInfo_})
        b->setFixedWidth(32);

    auto* head = new QHBoxLayout;
    head->addWidget(lblVar_);
    head->addSpacing(TwipsToPixels(510));
    head->addWidget(lblCount_);
    head->addStretch(1);
    head->addWidget(lblPostproc_);
    auto* side = new QVBoxLayout;
    side->addWidget(cmdAdd_);
    side->addWidget(cmdDelete_);
    side->addWidget(cmdInfo_);
    side->addStretch(1);
    auto* body = new QGridLayout(fraList);
    body->setContentsMargins(0, 0, 0, 0);
    body->addLayout(head, 0, 0);
    body->addWidget(grdVar_, 1, 0);
    body->addLayout(side, 1, 1);

    fraHide_ = new QGroupBox(this);
    fraHide_->setObjectName(QStringLiteral("fraHide"));
    fraHide_->setToolTip(QStringLiteral("Values excluded from export"));
    lblHide_ = Label(fraHide_, "lblHide");
    auto* hide = new QHBoxLayout(fraHide_);
    hide->addWidget(lblHide_);
    for (int b = 0; b < 3; ++b) {
        chkHide_[b] = new QCheckBox(kHideTypes[b], fraHide_);
        chkHide_[b]->setObjectName(QStringLiteral("chkHide_%1").arg(b));
        hide->addWidget(chkHide_[b]);
        // Qt emits clicked for the user's action only, not for setChecked, so resetting a box from
        // code does not start the hiding again.
        connect(chkHide_[b], &QCheckBox::clicked, this, [this, b] { chkHide_Click(b); });
    }
    lblType_ = Label(this, "lblType");
    lblType1_ = Label(this, "lblType1");
    lblMError_ = Label(this, "lblMError");
    lblMError1_ = Label(this, "lblMError1");
    auto* legend = new QGridLayout;
    legend->addWidget(lblType_, 0, 0);
    legend->addWidget(lblType1_, 0, 1);
    legend->addWidget(lblMError_, 1, 0);
    legend->addWidget(lblMError1_, 1, 1);

    cmdExcel_ = Button(this, "cmdExcel");
    cmdFind_ = Button(this, "cmdFind");
    cmdFind_->setText(QStringLiteral("&Find"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fraHide_);
    buttons->addLayout(legend);
    buttons->addStretch(1);
    for (QPushButton* b : {cmdFind_, cmdExcel_, okButton(), cancelButton(), helpButton()})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraList, 1);
    layout->addLayout(buttons);

    connect(cmdAdd_, &QPushButton::clicked, this, &frmList::cmdAdd_Click);
    connect(cmdDelete_, &QPushButton::clicked, this, &frmList::cmdDelete_Click);
    connect(cmdInfo_, &QPushButton::clicked, this, &frmList::cmdInfo_Click);
    connect(cmdExcel_, &QPushButton::clicked, this, &frmList::cmdExcel_Click);
    connect(cmdFind_, &QPushButton::clicked, this, &frmList::cmdFind_Click);
    connect(grdVar_, &EditorGrid::buttonClicked, this, &frmList::grdVar_ButtonClick);
    connect(grdVar_, &EditorGrid::currentCellChanged, this, &frmList::rowColChange);
    // The key handler sees keys before the grid acts on them through its true or false result; the
    // commit handler brings a finished cell into the table and the task rows.
    grdVar_->setKeyHandler([this](EditorGrid& g, QKeyEvent* e, QLineEdit*) { return keyDown(g, e); });
    grdVar_->setCommitHandler([this](EditorGrid& g) { commitCell(g); });
    setMinimumSize(TwipsToPixels(12000), TwipsToPixels(7200));
}

// Takes the kind from gEdit.GridKind and prepares table, columns and window size. The rows must be
// provided before the grid gets the table, because its columns and row count are set from them.
void frmList::fillEditor()
{
    const QString code = gEdit.GridKind.trimmed().toUpper();
    kind_ = ParseKind(code);
    rows_ = VariableListRows(kind_, gGridData);
    rows_.provideRows();
    grdVar_->setTable(&gGridData);
    DescGridColumns(grdVar_, gGridData, ParseGridKind(code), kListColumns);
    grdVar_->setColumnButton(kListType, true);
    grdVar_->setColumnButton(kListEquation, true);
    // Column defaults for type and value: "F" and "0".
    grdVar_->setColumnDefault(kListType, QStringLiteral("F"));
    grdVar_->setColumnDefault(kListValue, QStringLiteral("0"));
    grdVar_->setColumnAlignment(kListValue, Qt::AlignRight | Qt::AlignVCenter);
    grdVar_->setColumnAlignment(kListMaxError, Qt::AlignRight | Qt::AlignVCenter);
    grdVar_->setApproxCount(rows_.count());
    grdVar_->refreshRows();
    applyEditability();
    lblPostproc_->hide();
    gGridRow = 0;
    gGridCol = 0;
    // A long list gets a taller window, within the screen.
    int r = rows_.count();
    if (r == 30)
        r = 29;
    int heightTwips = 7200;
    // Up to 13 rows keep the height of 7200 twips. With 14 rows it is 7200 + 2 * 270 = 7740, and
    // 30 rows count as 29, which gives 11790. The screen height less 2800 caps this, but the size
    // never falls below 7200.
    if (r > 13)
        heightTwips = std::min(heightTwips + (r - 12) * 270, int(ScreenHeight()) - 2800);
    // Wider than its least width, so that the column captions and the
    // legend below the grid are read whole.
    preferredSize_ = QSize(TwipsToPixels(16500), TwipsToPixels(std::max(heightTwips, 7200)));
    resize(preferredSize_);
}

// Derives all locks from the mode, the kind and the hiding state. It has to run again whenever one
// of the type boxes takes effect, since hiding switches off adding, deleting and the type picker.
void frmList::applyEditability()
{
    const bool viewOnly = gGuiMode == GuiModeViewOnly;
    const bool variant = gGuiMode == GuiModeVariant;
    cmdInfo_->setEnabled(!viewOnly && !variant);
    // Variables of Kind::S can be neither added, deleted nor renamed here, whatever the mode.
    const bool adds = !viewOnly && !variant && kind_ != Kind::S;
    const bool hiding = rows_.anyHidden();
    cmdAdd_->setEnabled(adds && !hiding);
    cmdDelete_->setEnabled(adds && !hiding);
    grdVar_->setColumnLocked(kListName, !adds);
    grdVar_->setColumnLocked(kListDescription, !adds);
    grdVar_->setColumnButton(kListType, !viewOnly && !hiding);
    if (viewOnly) {
        grdVar_->setColumnButton(kListEquation, false);
        // Name and description are locked already, because adds is false in this mode; the loop
        // covers the columns from the type onwards.
        for (int c = kListType; c < kListColumns; ++c)
            grdVar_->setColumnLocked(c, true);
        okButton()->setEnabled(false);
    }
}

void frmList::describeForm()
{
    setWindowTitle(GetFormCaption(false, true));
    QString kindCaption;
    lblVar_->setText(GetListEditorCaption(kind_, kindCaption));
    setTitleText(kindCaption.isEmpty() ? lblVar_->text() : kindCaption);
    setWindowTitle(GetFormCaption(false, true));
    lblType_->setText(T(121) + QLatin1Char(':'));
    lblType1_->setText(T(993));
    lblMError_->setText(T(998) + QLatin1Char(':'));
    lblMError1_->setText(T(995));
    lblPostproc_->setText(QStringLiteral("+ ") + T(2107));
    const QString hideText = T(2324).isEmpty() ? QStringLiteral("Hide") : T(2324);
    lblHide_->setText(hideText + QStringLiteral("..."));
    fraHide_->setTitle(T(121));
    // The caption is kept as a property, not as text, because fillGridCount builds the label from
    // it each time. It must therefore be set before the call at the end of this method.
    lblCount_->setProperty("tag", T(1858) + QLatin1Char(':'));
    const int captions[] = {781, 124, 121, 1626, 998, 2088};
    for (int c = 0; c < kListColumns; ++c)
        grdVar_->setColumnCaption(c, T(captions[c]));
    // Replaces the plain value caption set by the loop: Kind::V gets the base SI note, other kinds
    // the unit of their quantity.
    grdVar_->setColumnCaption(kListValue, kind_ == Kind::V
                                              ? T(1626) + QStringLiteral(" [base SI]")
                                              : T(1626) + GetKindUnit(QuantityCodeOf(kind_), true));
    okButton()->setToolTip(T(22));
    cancelButton()->setToolTip(T(23));
    cmdExcel_->setText(T(1301));
    cmdExcel_->setToolTip(T(1464));
    helpButton()->setToolTip(T(962));
    cmdInfo_->setToolTip(T(2277));
    cmdAdd_->setToolTip(T(418));
    cmdDelete_->setToolTip(T(419));
    chkHide_[0]->setToolTip(T(2024));
    chkHide_[1]->setToolTip(T(2328));
    chkHide_[2]->setToolTip(T(2025));
    setHelpContextId(27);
    fillGridCount();
}

// Column widths and the first current cell wait for this moment. An empty list gets no current
// cell, only the focus and the widths.
void frmList::firstActivation()
{
    grdVar_->setFocus();
    if (rows_.count() > 0) {
        grdVar_->setApproxCount(rows_.count());
        grdVar_->refreshRows();
        grdVar_->setCurrentCell(0, 0);
        ShowGridRow(grdVar_, 0, gGridData.Upper1());
    }
    sizeColumns();
}

void frmList::fillGridCount()
{
    lblCount_->setText(rows_.countCaption(lblCount_->property("tag").toString()));
    lblCount_->setVisible(rows_.count() > 0);
}

// Needed after each change in the number of rows: the count comes first, so that the refresh
// already works with the new size.
void frmList::refreshGrid()
{
    grdVar_->setApproxCount(rows_.count());
    grdVar_->refreshRows();
}

// Scrolls to a row and makes it current, keeping the column. A row beyond the end becomes the last
// one, and a grid without a current column gets column 0; an empty list is left alone.
void frmList::showRow(int row)
{
    if (row < 0 || rows_.count() == 0)
        return;
    row = std::min(row, gGridData.Upper1());
    ShowGridRow(grdVar_, row, gGridData.Upper1());
    grdVar_->setCurrentCell(row, std::max(grdVar_->currentColumn(), 0));
}

void frmList::resizeEvent(QResizeEvent* event)
{
    EditorDialog::resizeEvent(event);
    sizeColumns();
}

void frmList::sizeColumns()
{
    // The shares add up to 0.995, which leaves a narrow rest free so that rounding does not push
    // the last column out of view. At a usable width of 1000 pixels the name column gets 190.
    static const double shares[] = {0.19, 0.30, 0.08, 0.14, 0.11, 0.175};
    const int w = grdVar_->viewport()->width() - grdVar_->verticalScrollBar()->sizeHint().width() / 2;
    // Before the first layout the viewport may have no usable width; the widths then stay as they
    // are until the next resize.
    if (w <= 0)
        return;
    for (int c = 0; c < kListColumns; ++c)
        grdVar_->setColumnWidthTwips(c, int(std::lround(shares[c] * w * TwipsPerPixelX())));
}

// True if an equation of the task yields this variable and is of the postprocessing kind. An index
// of 0 or less from the search means that there is no such equation.
bool frmList::isPostPossible(const QString& name) const
{
    if (gTask.Equations.Count <= 0 || rows_.count() == 0)
        return false;
    const int e = GetPreprocessingEquation(kind_, name);
    return e > 0 && gTask.Equations.Kind.value(e) == kEquationPostprocessing;
}

// Stores the current cell for the grid routines, sets its locks and shows the postprocessing note.
// Besides the grid's signal, the add and picker handlers call it directly.
void frmList::rowColChange(int row, int column)
{
    gGridRow = row;
    gGridCol = column;
    LockErrorCellByStatus(grdVar_, gGridData, 0);
    // Stands after LockErrorCellByStatus so that in view-only mode the current column ends up
    // locked, whatever that call decided.
    if (gGuiMode == GuiModeViewOnly && column >= 0)
        grdVar_->setColumnLocked(column, true);
    lblPostproc_->setVisible(row >= 0 && isPostPossible(gGridData.At(row, kListName)));
}

// Handles Enter only in the last cell of the last row and returns true for it; other keys and
// cells are left to the grid.
bool frmList::keyDown(EditorGrid& grid, QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (grid.currentColumn() != kListColumns - 1 || grid.currentRow() != gGridData.Upper1())
        return false;
    // Enter in the last cell of the last row adds a variable where adding is possible.
    if (cmdAdd_->isEnabled())
        cmdAdd_Click();
    // After a successful add the current row is already the new one, so this goes to its first
    // cell. Without an add it returns to the start of the same row.
    grid.setCurrentCell(grid.currentRow(), 0);
    Beep();
    return true;
}

void frmList::commitCell(EditorGrid& grid)
{
    GetGridCell(&grid, gGridRow, gGridCol);
    const int row = gGridRow;
    // The position of the variable in the task, or 0 if the row has no entry in rows_ yet, as with
    // a variable typed into an empty list.
    const int index = row >= 0 && row < rows_.positions().size() ? rows_.positions().at(row) : 0;
    bool newItem = false;
    CommitGridCell(&grid, gGridData, grid.kind(), newItem, index);
    // rows_ has to take in the new row at once, since delete, info and the equation picker look up
    // its position by row.
    if (newItem) {
        // The first variable typed into the empty list.
        rows_.adoptTypedRow(row, GetVariableCount(kind_));
        grid.refreshRows();
    }
    fillGridCount();
}

// An empty table is valid and is replaced by a blank one with the full set of columns. Otherwise
// the names are checked first, and the remaining data only if the names pass.
bool frmList::isParamSetOK()
{
    if (IsEmptyTable(gGridData)) {
        gGridData = EmptyStringTable(kListColumns);
        return true;
    }
    return IsGridNamesOK(grdVar_, gGridData, kListName) && IsGridDataOK(grdVar_, gGridData, kListColumns - 1);
}

bool frmList::checkEntries()
{
    // Remembered because acceptEntries and okEndsAsCancel run later and must follow the state at
    // the moment of OK. An unchanged list skips the checks and is not written back.
    changedAtOk_ = gGridChanged == -1;
    if (!changedAtOk_)
        return true;
    const bool busy = gBusy;
    gBusy = true;
    // Hidden rows must be back in gGridData before the check, or their entries would pass unseen.
    // The boxes are cleared to match, with gBusy set meanwhile.
    rows_.showAll();
    for (QCheckBox* box : chkHide_)
        box->setChecked(false);
    gBusy = busy;
    applyEditability();
    fillGridCount();
    refreshGrid();
    grdVar_->setFocus();
    // A picker cancelled earlier may have left the flag set; with real changes it must not speak
    // against the OK.
    gCancelled = false;
    return isParamSetOK();
}

void frmList::acceptEntries()
{
    if (changedAtOk_)
        rows_.acceptRows();
}

bool frmList::okEndsAsCancel() const
{
    // Nothing typed and the last picker cancelled: the OK takes nothing.
    return !changedAtOk_ && gCancelled;
}

// Sets a box from code with gBusy raised, and restores the former state of gBusy instead of
// clearing it, so that it can be called inside a busy section.
void frmList::setHideBox(int box, bool on)
{
    const bool busy = gBusy;
    gBusy = true;
    chkHide_[box]->setChecked(on);
    gBusy = busy;
}

// Hides or shows the rows of one type. The entries are checked first; if they fail or rows_
// refuses, the box goes back to its former state and the table stays as it was shown.
void frmList::chkHide_Click(int box)
{
    if (gBusy)
        return;
    const bool on = chkHide_[box]->isChecked();
    // The name is noted before the rows change, because the row number no longer identifies the
    // variable afterwards.
    const QString current = grdVar_->hasCurrentCell() ? gGridData.At(grdVar_->currentRow(), kListName) : QString();
    gBusySaved = false;
    gBusy = true;
    if (!isParamSetOK() || rows_.setHidden(box, on) == HideResult::Refused) {
        gBusy = false;
        setHideBox(box, !on);
        Beep();
        return;
    }
    gBusy = false;
    applyEditability();
    refreshGrid();
    if (rows_.count() > 0) {
        // The first row is the fallback. If the former variable is still visible the loop moves to
        // it; if it was just hidden, the first row stays current.
        grdVar_->setCurrentCell(0, 0);
        for (int r = 0; r <= gGridData.Upper1(); ++r)
            if (!current.isEmpty() && gGridData(r, kListName) == current)
                showRow(r);
    }
    fillGridCount();
}

// Adds a row through rows_ and puts the cursor into its name cell. The button state is tested here
// too, as keyDown also calls this method.
void frmList::cmdAdd_Click()
{
    if (!cmdAdd_->isEnabled())
        return;
    const int row = rows_.addRow();
    if (row < 0)
        return;
    refreshGrid();
    showRow(row);
    grdVar_->setCurrentCell(row, 0);
    // Called directly so that gGridRow, gGridCol and the locks fit the new row even if setting the
    // cell raised no signal.
    rowColChange(row, 0);
    fillGridCount();
    gGridChanged = -1;
}

// Deletes the current variable after two hurdles: it must not be in use, and the user must say
// Yes. Until rows_.deleteRow succeeds nothing in the list is altered.
void frmList::cmdDelete_Click()
{
    int row = -1, column = -1;
    if (!GetGridCell(grdVar_, row, column) || rows_.count() == 0 || row >= rows_.positions().size()) {
        Beep();
        return;
    }
    // The usage check works with the position in the task, which differs from the visible row
    // number while rows are hidden.
    const int position = rows_.positions().at(row);
    const QString name = gGridData.At(row, kListName).trimmed();
    QString message, firstRow;
    if (!ConfirmNotUsed(kind_, position, message, firstRow, true)) {
        if (message.isEmpty())
            ShowUsedInMessage(kind_, name, QString());
        return;
    }
    if (MsgBox(T(DeleteQuestionText(kind_)) + name + QStringLiteral("' ?"), MsgButtons::YesNo, MsgIcon::Question,
               titleText() + QLatin1Char(':')) != MsgAnswer::Yes)
        return;
    if (!rows_.deleteRow(row))
        return;
    refreshGrid();
    // After the last row is deleted the cursor goes to the new last one: with five rows, deleting
    // row 4 leaves an upper index of 3, and row 3 is shown.
    if (rows_.count() > 0)
        showRow(std::min(row, gGridData.Upper1()));
    fillGridCount();
    gGridChanged = -1;
}

// Lets the user pick a variable of the kind and goes to its row. A variable that exists but is
// hidden has no visible row, so a message names it instead.
void frmList::cmdFind_Click()
{
    int row = -1, column = -1;
    if (!GetGridCell(grdVar_, row, column)) {
        Beep();
        return;
    }
    QString chosen;
    if (!AskPicker(PickCodeOfKind(kind_), gGridData.At(std::max(row, 0), kListName), chosen))
        return;
    const int index = FindVariableIndex(kind_, chosen);
    if (index <= 0)
        return;
    const int shownRow = rows_.rowOfPosition(index);
    if (shownRow >= 0) {
        showRow(shownRow);
        grdVar_->setCurrentCell(shownRow, std::max(column, 0));
        return;
    }
    QString text = T(184) + QStringLiteral(" \"") + chosen + QStringLiteral("\" ") + T(2325);
    // The full list still holds the hidden row, and its type is added in brackets, which tells the
    // user which box to clear.
    const int fullRow = rows_.fullRowOfName(chosen);
    if (fullRow >= 0)
        text += QStringLiteral("  (") + rows_.full().At(fullRow, kListType) + QStringLiteral(") !");
    text += QLatin1Char('\n');
    MsgBox(text, MsgButtons::Ok, MsgIcon::Exclamation, lblVar_->text());
}

void frmList::cmdInfo_Click()
{
    int row = -1, column = -1;
    if (rows_.count() == 0 || !GetGridCell(grdVar_, row, column) || row >= rows_.positions().size()) {
        Beep();
        return;
    }
    ShowItemUsers(kind_, rows_.positions().at(row));
}

void frmList::cmdExcel_Click()
{
    // Counts the variables of the task, not the visible rows, so a list whose rows are all hidden
    // can still be exported.
    if (GetVariableCount(kind_) <= 0) {
        Beep();
        return;
    }
    // The export reads rows_.full() and not gGridData, so edits in the visible rows have to be
    // carried over first.
    rows_.takeChanges();
    QStringList captions;
    for (int c = 0; c < kListColumns; ++c)
        captions.append(grdVar_->gridModel()->column(c).caption);
    ExportVariableList(kind_, rows_.full(), lblVar_->text(), captions);
}

// Opens the picker of the type or equation column and puts the choice into the row. A cancelled
// picker changes nothing and does not mark the list as changed.
void frmList::grdVar_ButtonClick(int row, int column)
{
    if (row < 0 || row > gGridData.Upper1())
        return;
    QString chosen;
    if (column == kListType) {
        if (!AskPicker(PickCode::TP, gGridData.At(row, kListType), chosen))
            return;
    } else if (column == kListEquation) {
        // An equation belongs to a variable in the task, so a row without a position cannot take
        // one. gCancelled is set as after a cancelled picker, which okEndsAsCancel reads if
        // nothing else was changed.
        if (row >= rows_.positions().size() || IsEmptyTable(gGridData)) {
            Beep();
            gCancelled = true;
            return;
        }
        const PickCode kind = kind_ == Kind::V ? PickCode::UF3 : PickCode::UF;
        if (!AskPicker(kind, gGridData.At(row, kListEquation), chosen))
            return;
    } else {
        return;
    }
    // The equation goes through rows_, which knows the variable behind the row; the type is plain
    // table text and is written directly.
    if (column == kListEquation)
        rows_.setEquation(row, chosen);
    else
        gGridData(row, column) = chosen;
    RefreshGridRows(grdVar_, gGridData);
    gGridChanged = -1;
    // The cell is the same, but the choice may alter the lock of the error cell and the
    // postprocessing note, so both are worked out again.
    rowColChange(row, column);
}

// Looks up the main window by its object name to serve as the parent; if it is not found the form
// opens without one.
void ShowVariableListEditor()
{
    QWidget* parent = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(kMainWindowName))
            parent = w;
    frmList form(parent);
    form.run();
}

}  // namespace voran
