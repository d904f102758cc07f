/*
 * Holds a list grid and a details grid in one dialog and keeps one of them the current page. Mouse
 * presses, scroll bar actions and keys typed in a grid all lead to selectPage, while a new current
 * row in the list leads to the derived editor's selectItem, which fills the details. Text typed
 * into the list goes through commitListCell to the item; text typed into the details has no such
 * path here. The cell being worked on is shared through gGridRow and gGridCol, and the mouse,
 * scroll and row handlers do nothing while gBusy is set.
 */
#include "ui/editors/components/two_grid_editor.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "editing/editing.h"
#include "equations/equations.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/editor_status_bar.h"
#include "ui/editors/grid_routines.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/window_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace voran {

namespace {

// Shade of the grid that is not the current page; the current one gets 255.
constexpr int kLightGrey = 224;

}  // namespace

TwoGridEditor::TwoGridEditor(QWidget* parent) : EditorDialog(parent)
{
    for (int page = 0; page < 2; ++page) {
        panes_[page] = new QWidget(this);
        panes_[page]->setObjectName(QStringLiteral("Picture1_%1").arg(page));
        // A press is delivered first to the widget under the pointer, so the pane, the grid's
        // viewport and the viewport of its fixed pane each need the filter.
        panes_[page]->installEventFilter(this);
        auto* title = new QLabel(panes_[page]);
        title->setObjectName(QStringLiteral("lblTitle_%1").arg(page));
        titles_.append(title);
        grids_[page] = new EditorGrid(panes_[page]);
        grids_[page]->viewport()->installEventFilter(this);
        grids_[page]->fixedPane()->viewport()->installEventFilter(this);
        // Only a scroll by the user selects the page, not one that code makes.
        connect(grids_[page]->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this, page] {
            if (!gBusy)
                selectPage(page);
        });
        grids_[page]->setKeyHandler(
            [this, page](EditorGrid&, QKeyEvent* event, QLineEdit*) { return gridKey(page, event); });
        // Both radio buttons have the dialog as parent, so Qt makes them exclusive and checking
        // one unchecks the other even while hidden. A further radio button made directly in the
        // dialog would join the same group.
        options_[page] = new QRadioButton(this);
        options_[page]->setObjectName(QStringLiteral("Option1_%1").arg(page));
        options_[page]->hide();
    }
    grids_[0]->setCommitHandler([this](EditorGrid& grid) { commitListCell(grid); });
    // Nothing typed into the details grid reaches the list's items.
    grids_[1]->setCommitHandler([](EditorGrid&) {});
    // Row changes made while gBusy is set do not fill the details; code that makes them has to
    // call selectItem itself, as showListRow does.
    connect(grids_[0], &EditorGrid::currentCellChanged, this, [this](int row, int) {
        if (!gBusy)
            selectItem(row);
    });
    connect(grids_[1], &EditorGrid::currentCellChanged, this, [](int row, int column) {
        gGridRow = row;
        gGridCol = column;
    });

    cmdAdd_ = NamedButton(panes_[0], "cmdAdd");
    cmdAdd_->setText(QStringLiteral("+"));
    cmdDelete_ = NamedButton(panes_[0], "cmdDelete");
    cmdDelete_->setText(QStringLiteral("\u2212"));
    cmdInfo_ = NamedButton(panes_[0], "cmdInfo");
    cmdInfo_->setText(QStringLiteral("i"));
    for (QPushButton* b : {cmdAdd_, cmdDelete_, cmdInfo_})
        b->setFixedWidth(32);
    auto* side = new QVBoxLayout;
    side->addWidget(cmdAdd_);
    side->addWidget(cmdDelete_);
    side->addWidget(cmdInfo_);
    side->addStretch(1);
    auto* listGrid = new QGridLayout(panes_[0]);
    listGrid->setContentsMargins(TwipsToPixels(120), 0, TwipsToPixels(60), 0);
    listGrid->addWidget(titles_[0], 0, 0);
    listGrid->addWidget(grids_[0], 1, 0);
    listGrid->addLayout(side, 1, 1);
    listGrid->setRowStretch(1, 1);

    detailsLayout_ = new QVBoxLayout(panes_[1]);
    detailsLayout_->setContentsMargins(TwipsToPixels(120), 0, TwipsToPixels(120), 0);
    detailsLayout_->addWidget(titles_[1]);
    // The grid takes the spare height, so controls appended later without a stretch keep their own
    // height.
    detailsLayout_->addWidget(grids_[1], 1);

    auto* pctButtons = NamedControl<QWidget>(this, "pctButtons");
    auto* buttons = new QVBoxLayout(pctButtons);
    cmdFind_ = NamedButton(pctButtons, "cmdFind");
    cmdFind_->setText(QStringLiteral("&Find"));
    cmdExcel_ = NamedButton(pctButtons, "cmdExcel");
    cmdExcel_->setText(QStringLiteral("&Print"));
    for (QPushButton* b : {okButton(), cancelButton(), cmdFind_, cmdExcel_, helpButton()})
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addWidget(panes_[0], 1);
    body->addWidget(panes_[1], 1);
    body->addWidget(pctButtons);
    sbrHelp_ = new EditorStatusBar(this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, TwipsToPixels(120), 0, 0);
    // The body has to stay the first item of the main layout, with the panes as its items 0 and 1:
    // setPaneShares finds them by these positions.
    main->addLayout(body, 1);
    main->addWidget(sbrHelp_);
    // The window is never made smaller than 9500 x 6500 twips.
    setMinimumSize(TwipsToPixels(9500), TwipsToPixels(6500));

    connect(cmdAdd_, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDelete_, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdInfo_, &QPushButton::clicked, this, [this] { cmdInfo_Click(); });
    connect(cmdFind_, &QPushButton::clicked, this, &TwoGridEditor::cmdFind_Click);
    connect(cmdExcel_, &QPushButton::clicked, this, &TwoGridEditor::cmdExcel_Click);
}

// An index other than 0 or 1 gives a null pointer.
QLabel* TwoGridEditor::titleLabel(int index) const
{
    return titles_.value(index);
}

// Only the ratio counts: shares 2 and 3 give the panes 40 and 60 percent of the width they divide,
// as far as their minimum widths allow. The casts rely on the layouts built in the constructor.
void TwoGridEditor::setPaneShares(int listShare, int detailsShare)
{
    auto* body = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(0)->layout());
    body->setStretch(0, listShare);
    body->setStretch(1, detailsShare);
}

// The fractions are kept because the widths are worked out again at every show and resize.
void TwoGridEditor::setColumnFractions(int grid, const QList<double>& fractions)
{
    fractions_[grid] = fractions;
    resizeColumns();
}

// Half a scroll bar's width is left free. With a viewport of 400 pixels and a bar of 16, w is 392;
// a fraction of 0.25 gives 98 pixels, which is 1470 twips at 15 twips per pixel. Columns without a
// fraction keep their width, and surplus fractions are ignored.
void TwoGridEditor::resizeColumns()
{
    for (int g = 0; g < 2; ++g) {
        EditorGrid* grid = grids_[g];
        const int w = grid->viewport()->width() - grid->verticalScrollBar()->sizeHint().width() / 2;
        // A grid too narrow to divide keeps its widths until a later resize.
        if (w <= 0)
            continue;
        for (int c = 0; c < fractions_[g].size() && c < grid->gridModel()->columnCount(); ++c)
            grid->setColumnWidthTwips(c, int(std::lround(fractions_[g][c] * w * TwipsPerPixelX())));
    }
}

void TwoGridEditor::describeForm()
{
    okButton()->setToolTip(GetText(22));
    cancelButton()->setToolTip(GetText(23));
    helpButton()->setToolTip(GetText(962));
    // Replaces the caption set in the constructor, unless the language has no text for it.
    cmdExcel_->setText(GetText(1301).isEmpty() ? QStringLiteral("&Print") : GetText(1301));
    cmdExcel_->setToolTip(GetText(1464));
    cmdAdd_->setToolTip(GetText(418));
    cmdDelete_->setToolTip(GetText(419));
    cmdInfo_->setToolTip(GetText(2277));
    for (EditorGrid* grid : grids_)
        grid->setToolTip(GetText(24));
    ShowUserTaskStatus(sbrHelp_);
}

void TwoGridEditor::firstActivation()
{
    activateEditor();
    selectPage(0);
    // Once the window runs: closing it while it is still being shown would
    // leave its modal loop waiting for a window that is gone.
    if (runsOkAtOnce())
        QMetaObject::invokeMethod(this, &TwoGridEditor::tryAccept, Qt::QueuedConnection);
}

void TwoGridEditor::selectPage(int page)
{
    page_ = page;
    options_[page]->setChecked(true);
    for (int g = 0; g < 2; ++g) {
        const int shade = g == page ? 255 : kLightGrey;
        grids_[g]->setStyleSheet(QStringLiteral("QTableView { background-color: rgb(%1, %1, %1); }").arg(shade));
    }
    // setButtons runs last, so Find follows the page whatever enableOption did to it.
    enableOption(page);
    setButtons();
}

void TwoGridEditor::setButtons()
{
    cmdFind_->setEnabled(page_ == 0);
}

void TwoGridEditor::showEvent(QShowEvent* event)
{
    // The base class runs firstActivation in here on the first show, so the columns are fitted
    // after the editor's own activation step.
    EditorDialog::showEvent(event);
    resizeColumns();
}

void TwoGridEditor::resizeEvent(QResizeEvent* event)
{
    EditorDialog::resizeEvent(event);
    resizeColumns();
}

// The press only selects the page and is not used up here, so the grid still receives it and can
// move its current cell.
bool TwoGridEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && !gBusy) {
        for (int page = 0; page < 2; ++page)
            if (watched == panes_[page] || watched == grids_[page]->viewport()
                || watched == grids_[page]->fixedPane()->viewport())
                selectPage(page);
    }
    return EditorDialog::eventFilter(watched, event);
}

// Returns true when the key was dealt with here, false to leave it to the grid.
bool TwoGridEditor::gridKey(int grid, QKeyEvent* event)
{
    // Focus can reach a grid by keyboard without a mouse press; its first key then makes its page
    // current.
    if (grid != page_)
        selectPage(grid);
    EditorGrid* g = grids_[grid];
    // Both grids share gGridRow and gGridCol, so they are read anew from this grid before the
    // tests below use them.
    if (!GetGridCell(g, gGridRow, gGridCol))
        return false;
    const int key = event->key();
    // Arrows and other keys without text, as well as Enter, are not printable and pass this test
    // even in a locked column.
    if (grid == 1 && beepsOnLockedDetailsKeys() && g->gridModel()->isCellLocked(gGridCol)
        && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        Beep();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    const StringTable* table = g->table();
    // Upper1 is the highest row index, so 4 means rows 0 to 4. A table not yet created counts as
    // having the single row 0.
    const int lastRow = table && table->IsCreated() ? table->Upper1() : 0;
    if (gGridCol != g->gridModel()->columnCount() - 1 || gGridRow != lastRow)
        return false;
    if (grid == 0) {
        cmdAdd_Click();
        gGridCol = 0;
        // Typing goes on in the first column of the row that Add left current.
        g->setCurrentCell(g->currentRow(), 0);
    }
    Beep();
    return true;
}

// Without a current cell nothing is written and the editor's hook is not called.
void TwoGridEditor::commitListCell(EditorGrid& grid)
{
    if (!GetGridCell(&grid, gGridRow, gGridCol))
        return;
    bool newItem = false;
    CommitGridCell(&grid, listTable(), itemKind(), newItem, 0);
    listCellCommitted(gGridRow, gGridCol);
}

int TwoGridEditor::appendListItem(int columns)
{
    return AppendListItem(itemKind(), listTable(), columns);
}

void TwoGridEditor::showListRow(int row, int column)
{
    EditorGrid* grid = grids_[0];
    StringTable& table = listTable();
    // The row count is one more than the highest index; it is set before the move so that a row
    // just appended can be reached.
    grid->setApproxCount(table.Upper1() + 1);
    RefreshGridRows(grid, table);
    ShowGridRow(grid, row, table.Upper1());
    grid->setCurrentCell(row, column);
    // Called directly because the list's row handler skips it while gBusy is set.
    selectItem(row);
    grid->setFocus();
    // With -1 an accepted OK reports a change, and editors that ask about grid changes put the
    // closing question.
    gGridChanged = -1;
}

int TwoGridEditor::deleteListItem()
{
    StringTable& table = listTable();
    int item = 0, cancel = 0;
    ConfirmGridItemDelete(titleText() + QLatin1Char(':'), grids_[0], table, itemKind(), false, item, cancel);
    if (cancel != 0 || item < 1 || !RemoveListItem(itemKind(), table, item))
        return 0;
    // Items count from 1 and rows from 0, so row item - 1 now holds the following item. When item
    // 5 of five is deleted, the highest row becomes 3 and min(4, 3) shows the new last row.
    gGridRow = std::min(item - 1, table.Upper1());
    showListRow(gGridRow, std::max(grids_[0]->currentColumn(), 0));
    return item;
}

void TwoGridEditor::cmdFind_Click()
{
    // Find is disabled on the details page, but the method can also be called directly.
    if (page_ != 0) {
        Beep();
        return;
    }
    EditorGrid* grid = grids_[0];
    int row = -1, column = -1;
    if (!GetGridCell(grid, row, column))
        return;
    QString chosen;
    if (!AskPicker(ParsePickCode(GridKindCode(itemKind())), listTable().At(row, 0), chosen))
        return;
    // A name that belongs to no item gives 0 and leaves the list where it is; index 3 stands for
    // row 2.
    const int index = findItemIndex(chosen);
    if (index <= 0)
        return;
    ShowGridRow(grid, index - 1, listTable().Upper1());
    // A change of row here also fills the details, through the handler connected in the
    // constructor.
    grid->setCurrentCell(index - 1, std::max(column, 0));
    RefreshGridRows(grid, listTable());
}

void TwoGridEditor::cmdExcel_Click()
{
    const QList<ExcelSheet> sheets = printSheets();
    if (sheets.isEmpty()) {
        Beep();
        return;
    }
    // SaveExcelSheets is given no file name, so the name is set beforehand.
    SetExportFileName(QStringLiteral("PRINT"));
    SaveExcelSheets(sheets, 7, sbrHelp_);
}

}  // namespace voran
