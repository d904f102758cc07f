#pragma once
// Paints the cells of an editor grid and, in the columns with a pick button,
// a small "…" button at the cell's right edge; a mouse press on it is
// reported to the grid (EditorGrid::buttonClicked). Cell editors are plain
// line edits that take the text from the table; every key typed into them
// goes through the grid's key handling, which commits as it types, so
// closing an editor writes nothing more.

#include <QStyledItemDelegate>

namespace voran {

class EditorGrid;

class PickButtonDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    PickButtonDelegate(EditorGrid* grid, QObject* parent = nullptr);

    // The button's rectangle inside a cell's rectangle.
    static QRect buttonRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    // Keys typed into a cell editor go to the grid first.
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    bool hasButton(const QModelIndex& index) const;

    EditorGrid* grid_;
};

}  // namespace voran
