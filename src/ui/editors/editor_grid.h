#pragma once
// The editor grid: a table view over a GridModel, with a second view on the
// same model and selection for the fixed columns, which stays at the left
// while the other columns scroll sideways. Cells of button columns show a
// "…" pick button (PickButtonDelegate); a click on it is reported by
// buttonClicked. Typing goes through one key filter on the cell editor, which
// filters, checks and commits each key by the grid kind (grid_kinds.h,
// grid_routines.h); Enter, Backspace and Delete move as the grid kind rules
// say, also when no cell editor is open.

#include "editing/editing.h"
#include "ui/editors/grid_model.h"

#include <QPointer>
#include <QTableView>

#include <functional>

class QLineEdit;

namespace voran {

class PickButtonDelegate;

class EditorGrid : public QTableView {
    Q_OBJECT
public:
    explicit EditorGrid(QWidget* parent = nullptr);

    GridModel* gridModel() const { return model_; }
    // The table shown (not owned); nullptr shows nothing.
    void setTable(StringTable* table);
    StringTable* table() const { return model_->table(); }

    // The grid kind the key rules and checks follow (the old grid's tag).
    GridKind kind() const { return kind_; }
    void setKind(GridKind kind) { kind_ = kind; }

    // Replaces the columns; `fixed` are the columns of the left pane.
    void setColumns(const QList<GridColumn>& columns, const QList<int>& fixed = {});
    const QList<int>& fixedColumns() const { return fixed_; }
    bool isFixedColumn(int column) const { return fixed_.contains(column); }
    // The view that shows the fixed columns (hidden when there are none).
    QTableView* fixedPane() const { return frozen_; }
    // The pane that shows a column.
    QTableView* paneOf(int column) const;

    void setColumnCaption(int column, const QString& caption);
    void setColumnWidthTwips(int column, int twips);
    void setColumnLocked(int column, bool locked);
    void setColumnButton(int column, bool button);
    void setColumnAlignment(int column, Qt::Alignment alignment);
    void setColumnDefault(int column, const QString& value);
    // Left edge of a column in grid coordinates (fixed columns first) and its width, in pixels.
    int columnLeft(int column) const;
    int columnWidthPx(int column) const;

    // The current cell; -1 when there is none.
    bool hasCurrentCell() const;
    int currentRow() const;
    int currentColumn() const;
    // Makes the cell current (and focuses its pane when the grid has the focus).
    void setCurrentCell(int row, int column);
    // Rows: first visible one, how many fit, their height in pixels.
    int firstVisibleRow() const;
    void setFirstVisibleRow(int row);
    int visibleRowCount() const;
    int rowHeightPx() const;
    int headerLines() const { return 1; }
    // The row count the grid announces for its scroll bar.
    int approxCount() const { return approxCount_; }
    void setApproxCount(int rows) { approxCount_ = rows; }

    // Enter in the last column goes on at this column of the next row.
    int firstEditColumn() const { return firstEditColumn_; }
    void setFirstEditColumn(int column) { firstEditColumn_ = column; }

    // The current cell's text: the open cell editor's, else the table's.
    QString cellText() const;
    // Sets the current cell's text in the open cell editor, or in the table.
    void setCellText(const QString& text);
    // The cell editor open on the current cell, nullptr when none.
    QLineEdit* cellEditor() const;
    // Text selection of the open cell editor.
    void setCellSelection(int start, int length);

    // What runs after each accepted edit of a cell (the cell editor then
    // holds the new text). By default the cell text goes into the table
    // through CommitGridCell with the grid's kind.
    using CommitHandler = std::function<void(EditorGrid&)>;
    void setCommitHandler(CommitHandler handler) { commit_ = std::move(handler); }
    // Runs the commit of the current cell.
    void commitCurrentCell();

    // What an editor does with a key before the grid's own key rules (Enter
    // in the last cell adding a row, for instance); true when it dealt with
    // the key. `editor` is the open cell editor or nullptr.
    using KeyHandler = std::function<bool(EditorGrid&, QKeyEvent* event, QLineEdit* editor)>;
    void setKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }

    // Rereads the table (rows added or removed, cells changed).
    void refreshRows();

    // The cell key handling, as the cell editor and the panes pass it on.
    // Returns true when the key was dealt with.
    bool handleGridKey(QKeyEvent* event, QLineEdit* editor);

    // Used by the delegate.
    void setOpenEditor(QLineEdit* editor, const QModelIndex& index);
    void emitButtonClicked(int row, int column) { emit buttonClicked(row, column); }

signals:
    void buttonClicked(int row, int column);
    void currentCellChanged(int row, int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString&) override {}
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColumns();
    void updateFixedPane();
    int fixedWidth() const;
    void onCurrentChanged(const QModelIndex& current);
    void onCellTextEdited(const QString& text);

    GridModel* model_;
    QTableView* frozen_;
    PickButtonDelegate* delegate_;
    GridKind kind_ = GridKind::Other;
    QList<int> fixed_;
    int approxCount_ = 0;
    int firstEditColumn_ = 0;
    QPointer<QLineEdit> editor_;
    QPersistentModelIndex editorIndex_;
    QString lastEditorText_;
    CommitHandler commit_;
    KeyHandler keyHandler_;
    bool inKey_ = false;
};

// Pixels of a width or height given in twips.
int TwipsToPixels(int twips);

}  // namespace voran
