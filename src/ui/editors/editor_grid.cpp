/*
 * Joins two table views over one model and one selection into a single grid, the fixed pane lying
 * over the left edge of the scrolling one. Keys pressed in either pane or in a cell editor are
 * meant for handleGridKey, which puts the checked text into the editor and then commits it. Edits
 * without a typed key take the shorter path through onCellTextEdited. Both paths share
 * lastEditorText_, the text last accepted, so that unchanged text is not committed again. Changes
 * to the column set or widths end in applyColumns, which keeps the two panes in step.
 */
#include "ui/editors/editor_grid.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "ui/editors/grid_kinds.h"
#include "ui/editors/grid_routines.h"
#include "ui/editors/pick_button_delegate.h"
#include "ui/main/key_field_filter.h"
#include "ui/main/window_helpers.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <cmath>

namespace voran {

namespace {

// The row header of the scrolling pane: it shows nothing and is as wide as
// the fixed pane that lies over it, so the scrolling columns start right of
// the fixed ones.
class FixedPaneSpacer : public QHeaderView {
public:
    explicit FixedPaneSpacer(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}
    void setSpacerWidth(int width) { width_ = width; updateGeometry(); }
    // QTableView takes its left margin from this hint, so the width set here is the room kept free
    // for the fixed pane.
    QSize sizeHint() const override { return {width_, QHeaderView::sizeHint().height()}; }

protected:
    void paintSection(QPainter*, const QRect&, int) const override {}

private:
    int width_ = 0;
};

void ConfigurePane(QTableView* pane)
{
    pane->setSelectionMode(QAbstractItemView::SingleSelection);
    pane->setSelectionBehavior(QAbstractItemView::SelectItems);
    pane->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                          | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    pane->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    pane->horizontalHeader()->setHighlightSections(false);
    // Row heights cannot be dragged in either pane; a row resized in one would no longer line up
    // with the other.
    pane->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    pane->setWordWrap(false);
}

}  // namespace

// Rounds to the nearest pixel and falls back to 15 twips per pixel when the screen gives no
// positive value: 1000 twips are then 66.67, so 67 pixels.
int TwipsToPixels(int twips)
{
    const double perPixel = TwipsPerPixelX();
    return int(std::lround(twips / (perPixel > 0 ? perPixel : 15.0)));
}

EditorGrid::EditorGrid(QWidget* parent) : QTableView(parent), model_(new GridModel(this))
{
    auto* spacer = new FixedPaneSpacer(this);
    setVerticalHeader(spacer);
    setModel(model_);
    delegate_ = new PickButtonDelegate(this, this);
    setItemDelegate(delegate_);
    ConfigurePane(this);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    frozen_ = new QTableView(this);
    frozen_->setObjectName(QStringLiteral("fixedPane"));
    frozen_->setModel(model_);
    // Sharing the selection model gives both panes one current cell. This must come after both
    // setModel calls, because setModel gives a view a new selection model.
    frozen_->setSelectionModel(selectionModel());
    frozen_->setItemDelegate(new PickButtonDelegate(this, frozen_));
    ConfigurePane(frozen_);
    frozen_->verticalHeader()->hide();
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setFrameStyle(QFrame::NoFrame);
    frozen_->setFocusPolicy(Qt::StrongFocus);
    // Keys pressed in the fixed pane go to that view and not to the grid, so the event filter has
    // to pick them up.
    frozen_->installEventFilter(this);
    frozen_->hide();

    const int rowHeight = verticalHeader()->defaultSectionSize();
    frozen_->verticalHeader()->setDefaultSectionSize(rowHeight);
    // The two scroll bars drive each other. This does not loop, since a slider emits valueChanged
    // only when its value really changes.
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { onCurrentChanged(current); });
    spacer->hide();
}

// Widths and hidden flags live in the headers of the two views, so they are set again once the
// model has its new table.
void EditorGrid::setTable(StringTable* table)
{
    model_->setTable(table);
    applyColumns();
}

// Drops fixed indexes that are out of range or repeated: with four columns, {0, 0, 7} becomes {0}.
// A repeat would count twice in fixedWidth. The list must be ready before applyColumns, which
// reads it.
void EditorGrid::setColumns(const QList<GridColumn>& columns, const QList<int>& fixed)
{
    fixed_.clear();
    for (int c : fixed)
        if (c >= 0 && c < columns.size() && !fixed_.contains(c))
            fixed_.append(c);
    model_->setColumns(columns);
    applyColumns();
}

QTableView* EditorGrid::paneOf(int column) const
{
    return isFixedColumn(column) ? frozen_ : const_cast<EditorGrid*>(this);
}

void EditorGrid::setColumnCaption(int column, const QString& caption)
{
    if (column < 0 || column >= model_->columnCount())
        return;
    model_->column(column).caption = caption;
    // Writing the caption into the column sends no signal by itself; this one makes the headers of
    // both panes redraw it.
    emit model_->headerDataChanged(Qt::Horizontal, column, column);
}

void EditorGrid::setColumnWidthTwips(int column, int twips)
{
    if (column < 0 || column >= model_->columnCount())
        return;
    model_->column(column).widthTwips = twips;
    applyColumns();
}

void EditorGrid::setColumnLocked(int column, bool locked)
{
    if (column >= 0 && column < model_->columnCount())
        model_->column(column).locked = locked;
}

void EditorGrid::setColumnButton(int column, bool button)
{
    if (column < 0 || column >= model_->columnCount())
        return;
    model_->column(column).button = button;
    viewport()->update();
    frozen_->viewport()->update();
}

void EditorGrid::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column >= 0 && column < model_->columnCount())
        model_->column(column).alignment = alignment;
}

void EditorGrid::setColumnDefault(int column, const QString& value)
{
    if (column >= 0 && column < model_->columnCount())
        model_->column(column).defaultValue = value;
}

// Shows a visible column in exactly one pane and hides an invisible one in both. Widths are set in
// both panes, whichever shows the column.
void EditorGrid::applyColumns()
{
    const auto& columns = model_->columns();
    for (int c = 0; c < columns.size(); ++c) {
        const bool fixed = isFixedColumn(c);
        const int px = TwipsToPixels(columns[c].widthTwips);
        setColumnHidden(c, fixed || !columns[c].visible);
        frozen_->setColumnHidden(c, !fixed || !columns[c].visible);
        setColumnWidth(c, px);
        frozen_->setColumnWidth(c, px);
    }
    auto* spacer = static_cast<FixedPaneSpacer*>(verticalHeader());
    // Must follow the loop, because fixedWidth reads the widths and hidden flags just set in the
    // fixed pane.
    spacer->setSpacerWidth(fixedWidth());
    spacer->setVisible(!fixed_.isEmpty());
    frozen_->setVisible(!fixed_.isEmpty());
    frozen_->raise();
    updateGeometries();
}

int EditorGrid::fixedWidth() const
{
    int width = 0;
    for (int c : fixed_)
        if (!frozen_->isColumnHidden(c))
            width += frozen_->columnWidth(c);
    return width;
}

void EditorGrid::updateFixedPane()
{
    if (fixed_.isEmpty())
        return;
    // Starts inside the grid's frame and adds the header height to the viewport height, so heads
    // and rows of both panes sit level.
    frozen_->setGeometry(frameWidth(), frameWidth(), fixedWidth(),
                         viewport()->height() + horizontalHeader()->height());
}

void EditorGrid::updateGeometries()
{
    // The base call comes first, since it lays out the header and viewport whose heights the fixed
    // pane copies.
    QTableView::updateGeometries();
    updateFixedPane();
}

void EditorGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    updateFixedPane();
}

void EditorGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    if (isFixedColumn(index.column())) {
        // Only the rows scroll: the fixed pane shows its columns whatever the sideways position.
        const int x = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(x);
        return;
    }
    QTableView::scrollTo(index, hint);
}

// The pane gives the position relative to its own viewport, and mapTo turns it into grid
// coordinates: 40 in a viewport that starts at 1 gives 41. A column scrolled out to the left can
// have a negative position.
int EditorGrid::columnLeft(int column) const
{
    const QTableView* pane = paneOf(column);
    const int x = pane->columnViewportPosition(column);
    return pane->viewport()->mapTo(const_cast<EditorGrid*>(this), QPoint(x, 0)).x();
}

int EditorGrid::columnWidthPx(int column) const
{
    return paneOf(column)->columnWidth(column);
}

bool EditorGrid::hasCurrentCell() const
{
    return currentIndex().isValid();
}

int EditorGrid::currentRow() const
{
    return hasCurrentCell() ? currentIndex().row() : -1;
}

int EditorGrid::currentColumn() const
{
    return hasCurrentCell() ? currentIndex().column() : -1;
}

void EditorGrid::setCurrentCell(int row, int column)
{
    if (row < 0 || column < 0 || row >= model_->rowCount() || column >= model_->columnCount())
        return;
    const QModelIndex index = model_->index(row, column);
    // Read before the current cell changes, because that change can close the cell editor and take
    // the focus with it.
    const bool focused = hasFocus() || frozen_->hasFocus() || (editor_ && editor_->hasFocus());
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    QTableView* pane = paneOf(column);
    if (pane == frozen_)
        scrollTo(index);
    else
        QTableView::scrollTo(index);
    if (focused)
        pane->setFocus();
}

int EditorGrid::firstVisibleRow() const
{
    // rowAt gives -1 when no row lies at the top of the viewport, as in an empty grid.
    const int row = rowAt(0);
    return row < 0 ? 0 : row;
}

// Takes the scroll bar value as a row number. The bar limits values above its maximum, so one of
// the last rows may not end up at the top.
void EditorGrid::setFirstVisibleRow(int row)
{
    verticalScrollBar()->setValue(std::max(row, 0));
}

// Counts whole rows only: a viewport of 250 pixels with rows of 24 holds 10.
int EditorGrid::visibleRowCount() const
{
    const int h = rowHeightPx();
    return h > 0 ? viewport()->height() / h : 0;
}

int EditorGrid::rowHeightPx() const
{
    return verticalHeader()->defaultSectionSize();
}

// An editor counts only while its cell is the current one, so callers never write into an editor
// left over from the previous cell.
QLineEdit* EditorGrid::cellEditor() const
{
    // A closed editor is hidden at once and deleted later.
    if (editor_ && !editor_->isHidden() && hasCurrentCell() && editorIndex_ == QPersistentModelIndex(currentIndex()))
        return editor_;
    return nullptr;
}

QString EditorGrid::cellText() const
{
    if (!hasCurrentCell())
        return QString();
    if (QLineEdit* editor = cellEditor())
        return editor->text();
    return table() ? table()->At(currentRow(), currentColumn()) : QString();
}

void EditorGrid::setCellText(const QString& text)
{
    if (!hasCurrentCell())
        return;
    if (QLineEdit* editor = cellEditor()) {
        editor->setText(text);
        // setText does not emit textEdited, so the last accepted text is updated by hand. This
        // branch commits nothing.
        lastEditorText_ = text;
        return;
    }
    model_->setData(currentIndex(), text);
}

void EditorGrid::setCellSelection(int start, int length)
{
    if (QLineEdit* editor = cellEditor())
        editor->setSelection(start, length);
}

// A handler that is set replaces the default commit entirely; CommitGridCell then does not run
// from here.
void EditorGrid::commitCurrentCell()
{
    if (commit_) {
        commit_(*this);
        return;
    }
    if (!table())
        return;
    bool newItem = false;
    CommitGridCell(this, *table(), kind_, newItem, 0);
}

void EditorGrid::refreshRows()
{
    model_->refresh();
}

void EditorGrid::setOpenEditor(QLineEdit* editor, const QModelIndex& index)
{
    editor_ = editor;
    editorIndex_ = index;
    // The text at opening is the baseline against which later edits count as changed.
    lastEditorText_ = index.data(Qt::EditRole).toString();
    // textEdited reports user edits only, so the setText calls in this class do not come back
    // through the slot.
    connect(editor, &QLineEdit::textEdited, this, &EditorGrid::onCellTextEdited);
}

void EditorGrid::onCellTextEdited(const QString& text)
{
    // An edit that came by no typed key (paste, cut, undo): checked as a whole.
    QLineEdit* editor = cellEditor();
    if (!editor)
        return;
    GetGridCell(this, gGridRow, gGridCol);
    QString saved = lastEditorText_;
    int keyCode = 1;
    const QString kept = ValidateGridCellText(kind_, currentColumn(), keyCode, saved, text);
    // Set only when the check altered the text, as setText would move the cursor to the end.
    if (kept != text)
        editor->setText(kept);
    const bool changed = kept != lastEditorText_;
    lastEditorText_ = kept;
    if (changed)
        commitCurrentCell();
}

void EditorGrid::onCurrentChanged(const QModelIndex& current)
{
    emit currentCellChanged(current.isValid() ? current.row() : -1, current.isValid() ? current.column() : -1);
}

// Tries the rules in a fixed order: the editor's own handler, Enter and erasing in an empty cell,
// arrows, Backspace that opens an editor, then typed characters. True consumes the key; false
// leaves it to Qt, which in a pane may open the cell editor.
bool EditorGrid::handleGridKey(QKeyEvent* event, QLineEdit* editor)
{
    if (inKey_ || !hasCurrentCell())
        return false;
    if (keyHandler_ && keyHandler_(*this, event, editor))
        return true;
    const int key = event->key();
    const int row = currentRow();
    const int column = currentColumn();
    const QString text = editor ? editor->text() : cellText();

    int code = 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        code = kKeyEnter;
    else if (key == Qt::Key_Delete)
        code = kKeyDelete;
    else if (key == Qt::Key_Backspace)
        code = kKeyBackspace;
    // Delete and Backspace move only from an empty cell; in a cell holding "12" they go on to the
    // erasing steps below.
    if (code == kKeyEnter || ((code == kKeyDelete || code == kKeyBackspace) && text.isEmpty())) {
        const int lastRow = table() && table()->IsCreated() ? table()->Upper1() : 0;
        const GridKeyMove move =
            GridKeyDownMove(code, row, column, lastRow, model_->columnCount() - 1, firstEditColumn_, text);
        if (move.beep)
            Beep();
        if (move.row != row || move.column != column)
            setCurrentCell(move.row, move.column);
        return true;
    }

    // Arrows cross between the fixed and the scrolling pane.
    if (!editor && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
        int r = row, c = column;
        if (key == Qt::Key_Up)
            r = std::max(0, row - 1);
        else if (key == Qt::Key_Down)
            r = std::min(model_->rowCount() - 1, row + 1);
        else {
            const int step = key == Qt::Key_Right ? 1 : -1;
            // Skips invisible columns: with column 2 invisible, Right from 1 lands on 3. If no
            // visible column is left on that side, the current one stays.
            for (int k = column + step; k >= 0 && k < model_->columnCount(); k += step)
                if (model_->column(k).visible) {
                    c = k;
                    break;
                }
        }
        setCurrentCell(r, c);
        return true;
    }

    // Backspace carries no text, so the view opens no cell editor for it:
    // open it here, the cursor at the end, and erase as the editor does.
    if (!editor && key == Qt::Key_Backspace && !model_->isCellLocked(column)) {
        paneOf(column)->edit(currentIndex());
        QLineEdit* opened = cellEditor();
        if (!opened)
            return true;
        opened->end(false);
        // The second pass has an editor, so it cannot reach this branch again. A key handler sees
        // the same event twice, first with nullptr and then with the editor.
        return handleGridKey(event, opened);
    }

    const int typed = TypedKeyCode(key, event->text(), event->modifiers());
    if (typed == 0)
        return false;
    if (!editor) {
        // Typing opens the cell editor of an unlocked cell only.
        return model_->isCellLocked(column);
    }
    GetGridCell(this, gGridRow, gGridCol);
    QString saved = editor->text();
    const CellEdit cell {saved, editor->cursorPosition(), editor->hasSelectedText() ? editor->selectionStart() : -1,
                         int(editor->selectedText().size())};
    const int filtered = FilterGridKey(kind_, column, typed, cell);
    // Zero swallows the key. Enter and Esc return false, so whoever passed the key on can still
    // act on it.
    if (filtered == 0 || filtered == kKeyEnter || filtered == kKeyEsc)
        return filtered == 0;
    const CellEdit after = TypeIntoCell(cell, filtered);
    int keyCode = filtered;
    const QString kept = ValidateGridCellText(kind_, column, keyCode, saved, after.text);
    // While this flag is set, a key event that comes in during the text change is turned away at
    // the top.
    inKey_ = true;
    editor->setText(kept);
    // A nonzero keyCode puts the cursor where the typing left it. At zero, an unchanged text gets
    // its old selection or cursor back, while a text replaced by the check, say by "10", gets the
    // cursor at its end, 2.
    if (keyCode != 0)
        editor->setCursorPosition(after.cursor);
    else if (kept == cell.text && cell.selectionStart >= 0)
        editor->setSelection(cell.selectionStart, cell.selectionLength);
    else
        editor->setCursorPosition(kept == cell.text ? cell.cursor : int(kept.size()));
    inKey_ = false;
    const bool changed = kept != lastEditorText_;
    lastEditorText_ = kept;
    if (changed)
        commitCurrentCell();
    return true;
}

void EditorGrid::keyPressEvent(QKeyEvent* event)
{
    if (handleGridKey(event, nullptr))
        return;
    QTableView::keyPressEvent(event);
}

bool EditorGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == frozen_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true keeps a handled key from the fixed pane, which would otherwise act on it
        // as well.
        if (handleGridKey(key, nullptr))
            return true;
    }
    return QTableView::eventFilter(watched, event);
}

}  // namespace voran
