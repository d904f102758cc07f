#pragma once
// The table model of an editor grid: the rows of a StringTable (gGridData or
// an editor's own table; the model does not own it) with per-column caption,
// width, lock, pick button, alignment and default value. The empty table
// shows its one blank row, so the first item can be typed into it; rows added
// below the table (addBlankRow) show blank until a typed cell makes them an
// item.

#include "core/task/task.h"

#include <QAbstractTableModel>
#include <QList>

namespace voran {

struct GridColumn {
    QString caption;
    int widthTwips = 0;
    bool locked = false;
    bool button = false;   // a "…" pick button in the cells of the column
    bool visible = true;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString defaultValue;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    // The table shown; nullptr shows nothing. The model reads it on every
    // request, so code that changes the table calls refresh() afterwards.
    void setTable(StringTable* table);
    StringTable* table() const { return table_; }

    // Replaces the columns (the grid's layout).
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return columns_; }
    GridColumn& column(int c) { return columns_[c]; }
    const GridColumn& column(int c) const { return columns_[c]; }

    // Locks every cell (view only), whatever the columns say.
    void setAllLocked(bool locked);
    bool allLocked() const { return allLocked_; }
    bool isCellLocked(int column) const;

    // Shows one blank row more below the table.
    void addBlankRow();
    // The rows shown below the table (blank until typed into).
    int blankRows() const { return blankRows_; }
    // Rereads the table: rows added or removed, cells changed. Code that
    // changes the table calls it; until then the views show the old row count.
    void refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int tableRows() const;

    StringTable* table_ = nullptr;
    QList<GridColumn> columns_;
    int blankRows_ = 0;
    int lastTableRows_ = 0;
    int shown_ = 0;          // the rows the views were told of
    bool allLocked_ = false;
};

}  // namespace voran
