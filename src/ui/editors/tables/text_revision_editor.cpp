/*
 * Lets the user revise identifiers and texts in a two-column grid that works on table_, a private
 * copy, so that cancelling leaves the task as it was. Filling sorts the copy and records in
 * rowItems_ which task item each row came from; that list must stay in step with the rows, because
 * checking, comparing and writing back all go through it. Cell edits land in table_ through the
 * commit handler, and the task lists get the new values only when the entries are accepted. The
 * name check is the one step that alters the task's identifiers for a moment, and it puts them
 * back itself.
 */
#include "ui/editors/tables/text_revision_editor.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "core/xlsx/xlsx.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/grid_routines.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace voran {

namespace {

constexpr int kIdColumn = 0;
constexpr int kTextColumn = 1;

QString T(int n) { return GetText(n); }

}  // namespace

frmEdit2::frmEdit2(QWidget* parent) : EditorDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit2"));
    setTitleText(QStringLiteral("Revisal of texts"));

    auto* pctEdit = NamedControl<QWidget>(this, "pctEdit");
    lblTitle_ = NamedControl<QLabel>(pctEdit, "lblTitle");
    lblTitle_->setText(QStringLiteral("Text to edit"));
    grdEdit_ = new EditorGrid(pctEdit);
    grdEdit_->setObjectName(QStringLiteral("grdEdit"));
    auto* editLayout = new QVBoxLayout(pctEdit);
    editLayout->setContentsMargins(TwipsToPixels(120), TwipsToPixels(120), TwipsToPixels(120), TwipsToPixels(60));
    editLayout->addWidget(lblTitle_);
    editLayout->addWidget(grdEdit_, 1);

    auto* pctButtons = NamedControl<QWidget>(this, "pctButtons");
    auto* buttons = new QVBoxLayout(pctButtons);
    cmdExcel_ = NamedButton(pctButtons, "cmdExcel");
    for (QPushButton* b : {okButton(), cancelButton(), cmdExcel_})
        buttons->addWidget(b);
    buttons->addStretch(1);
    // Help sits at the bottom of the button panel.
    buttons->addWidget(helpButton());

    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(pctEdit, 1);
    main->addWidget(pctButtons);
    setMinimumSize(TwipsToPixels(10000), TwipsToPixels(6000));

    connect(cmdExcel_, &QPushButton::clicked, this, &frmEdit2::cmdExcel_Click);
    connect(grdEdit_, &EditorGrid::currentCellChanged, this, [](int row, int column) {
        gGridRow = row;
        gGridCol = column;
    });
    // Without this handler edited cells would not reach table_, which is what the check, the
    // export and the final write read.
    grdEdit_->setCommitHandler([this](EditorGrid& g) { commitCell(g); });
}

// The method is const yet hands out a writable list, because the list belongs to the global gTask
// and not to the form. Which list it is depends on kind_, so fillEditor must have set that first.
QList<QString>& frmEdit2::taskIds() const
{
    return isNodes() ? gTask.Nodes.Id : gTask.Exchangers.Id;
}

QList<QString>& frmEdit2::taskTexts() const
{
    return isNodes() ? gTask.Nodes.FullName : gTask.Exchangers.Description;
}

void frmEdit2::fillEditor()
{
    gCancelled = true;
    // " e " is read as E; whatever is not E after trimming, an empty kind included, opens the
    // nodes.
    kind_ = gEdit.GridKind.trimmed().toUpper() == QLatin1String("E") ? Kind::E : Kind::N;
    table_ = ListVariablesOfKind(kind_);
    rowItems_.clear();
    if (!IsEmptyTable(table_)) {
        // Each row remembers the item it was read from by its place in the
        // task, so that even items of equal names keep their own texts.
        const QList<int> order = SortIndexByColumn(0, table_, kIdColumn);
        // The order is taken before this sort, which destroys the original positions. Table row 0
        // stands for task item 1, hence row + 1: identifiers C, A, B give the order 1, 2, 0 and
        // rowItems_ 2, 3, 1.
        SortArray2DByColumn(0, table_, kIdColumn);
        for (int row : order)
            rowItems_.append(row + 1);
        // The list shows the descriptions as the task holds them.
        for (int r = 0; r <= table_.Upper1(); ++r)
            table_(r, kTextColumn) = ValueAt(taskTexts(), rowItems_.at(r));
    }
    grdEdit_->setTable(&table_);
    DescGridColumns(grdEdit_, table_, isNodes() ? GridKind::Nodes : GridKind::Exchangers, 2);
    grdEdit_->setColumnLocked(kIdColumn, false);
    grdEdit_->setColumnLocked(kTextColumn, false);
    grdEdit_->fixedPane()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdEdit_->fixedPane()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdEdit_->setApproxCount(ItemRowCount(table_));
    grdEdit_->refreshRows();
    gGridRow = 0;
    gGridCol = 0;
}

void frmEdit2::describeForm()
{
    setTitleText(T(1181) + QStringLiteral(": "));
    lblTitle_->setText(T(isNodes() ? 100 : 153) + QStringLiteral(": ") + T(1408));
    setHelpContextId(132);
    grdEdit_->setColumnCaption(kIdColumn, T(425));
    grdEdit_->setColumnCaption(kTextColumn, T(124));
    okButton()->setToolTip(T(22));
    cancelButton()->setToolTip(T(23));
    helpButton()->setToolTip(T(962));
    cmdExcel_->setText(T(1301).isEmpty() ? QStringLiteral("&Print") : T(1301));
    cmdExcel_->setToolTip(T(1464));
}

// The first cell is made current only when there are rows; an empty table just receives the focus.
void frmEdit2::firstActivation()
{
    sizeColumns();
    grdEdit_->setFocus();
    if (!IsEmptyTable(table_))
        grdEdit_->setCurrentCell(0, kIdColumn);
}

// The grid's own position is read first, and the text is dropped when that position lies outside
// the table or its two columns.
void frmEdit2::commitCell(EditorGrid& grid)
{
    GetGridCell(&grid, gGridRow, gGridCol);
    if (IsEmptyTable(table_) || gGridRow < 0 || gGridRow > table_.Upper1() || gGridCol < 0 || gGridCol > kTextColumn)
        return;
    table_(gGridRow, gGridCol) = grid.cellText();
}

bool frmEdit2::areNamesAllowed()
{
    // The name rules of the kind (a node is never called ENVIRON) judge each
    // identifier among the identifiers as the rows will leave them.
    QList<QString>& ids = taskIds();
    // The new names are put into the task list itself, all of them before the first test. Two rows
    // that swap A and B therefore pass, where testing each against the old list would report a
    // duplicate. The copy is what makes this reversible.
    const QList<QString> kept = ids;
    for (int r = 0; r <= table_.Upper1(); ++r)
        if (rowItems_.at(r) < ids.size())
            ids[rowItems_.at(r)] = table_.At(r, kIdColumn).trimmed();
    int failing = -1;
    // The loop ends at the first refused row, and its number later serves to scroll there and
    // focus the cell.
    for (int r = 0; r <= table_.Upper1() && failing < 0; ++r)
        if (!IsNameUnique(table_.At(r, kIdColumn).trimmed(), isNodes() ? NameList::N : NameList::E, rowItems_.at(r), true))
            failing = r;
    // The old names return before either exit, so a refused OK followed by Cancel leaves the task
    // untouched.
    ids = kept;
    if (failing < 0)
        return true;
    ShowGridRow(grdEdit_, failing, table_.Upper1());
    grdEdit_->setCurrentCell(failing, kIdColumn);
    grdEdit_->paneOf(kIdColumn)->setFocus();
    return false;
}

bool frmEdit2::checkEntries()
{
    if (IsEmptyTable(table_))
        return true;
    // The general check of the grid runs first; the rules of the kind are tried only on names that
    // passed it.
    return IsGridNamesOK(grdEdit_, table_, kIdColumn) && areNamesAllowed();
}

// Identifiers are stored trimmed, texts exactly as typed. The two lists are bounded separately, so
// an item missing from one is still written to the other.
void frmEdit2::acceptEntries()
{
    if (IsEmptyTable(table_))
        return;
    QList<QString>& ids = taskIds();
    QList<QString>& texts = taskTexts();
    for (int r = 0; r <= table_.Upper1(); ++r) {
        const int item = rowItems_.at(r);
        if (item < ids.size())
            ids[item] = table_.At(r, kIdColumn).trimmed();
        if (item < texts.size())
            texts[item] = table_.At(r, kTextColumn);
    }
}

// Identifiers are compared as typed, before the trimming that acceptEntries applies, so "A "
// against "A" counts as a difference.
bool frmEdit2::entriesDiffer() const
{
    if (IsEmptyTable(table_))
        return false;
    for (int r = 0; r <= table_.Upper1(); ++r) {
        const int item = rowItems_.at(r);
        if (table_.At(r, kIdColumn) != ValueAt(taskIds(), item) || table_.At(r, kTextColumn) != ValueAt(taskTexts(), item))
            return true;
    }
    return false;
}

// The sheet is built from table_, so it shows edits not yet accepted. The "@" format marks both
// columns as text, which keeps an identifier such as 007 from turning into the number 7.
void frmEdit2::cmdExcel_Click()
{
    ExcelSheet sheet;
    sheet.name = gEdit.GridKind;
    sheet.title = lblTitle_->text();
    sheet.columnTitles = {grdEdit_->gridModel()->column(kIdColumn).caption,
                          grdEdit_->gridModel()->column(kTextColumn).caption};
    sheet.columnFormats = {QStringLiteral("@"), QStringLiteral("@")};
    sheet.table = TrimArray2D(table_);
    SetExportFileName(QStringLiteral("PRINT"));
    SaveExcelSheets({sheet}, 7);
}

void frmEdit2::resizeEvent(QResizeEvent* event)
{
    EditorDialog::resizeEvent(event);
    sizeColumns();
}

QSize frmEdit2::sizeHint() const
{
    return QSize(TwipsToPixels(10000), TwipsToPixels(6000));
}

// 255 twips are held back and the rest is split 20 to 80: a grid 10255 twips wide gives columns of
// 2000 and 8000. The guard covers a resize that comes before the grid has its two columns.
void frmEdit2::sizeColumns()
{
    const int widthTwips = int(std::lround(grdEdit_->width() * TwipsPerPixelX())) - 255;
    if (widthTwips <= 0 || grdEdit_->gridModel()->columnCount() < 2)
        return;
    grdEdit_->setColumnWidthTwips(kIdColumn, int(std::lround(0.2 * widthTwips)));
    grdEdit_->setColumnWidthTwips(kTextColumn, int(std::lround(0.8 * widthTwips)));
}

void ShowTextRevisionEditor()
{
    frmEdit2 form(QApplication::activeWindow());
    const EditorOutcome outcome = form.run();
    // fillEditor set the flag to true on loading; the outcome of the run replaces that for the
    // caller.
    gCancelled = !outcome.accepted;
}

}  // namespace voran
