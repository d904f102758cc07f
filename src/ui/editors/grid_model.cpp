/*
 * Serves a StringTable to Qt views and writes typed cells back into it, growing the table when a
 * cell below its last row is filled. The row count the views see is a stored number, not the
 * table's live size, so a table changed elsewhere cannot put the views out of step between two
 * signals. A typed cell goes through setData into the table and sets the shared gGridChanged;
 * refresh then compares the table with the stored counts and announces the difference.
 */
#include "ui/editors/grid_model.h"

#include "core/task/task.h"

namespace voran {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setTable(StringTable* table)
{
    beginResetModel();
    table_ = table;
    blankRows_ = 0;
    lastTableRows_ = tableRows();
    shown_ = lastTableRows_;
    endResetModel();
}

void GridModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    columns_ = columns;
    endResetModel();
}

void GridModel::setAllLocked(bool locked)
{
    allLocked_ = locked;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// A column outside the list counts as locked, and these range tests must stay ahead of the lookup
// in columns_.
bool GridModel::isCellLocked(int column) const
{
    return allLocked_ || column < 0 || column >= columns_.size() || columns_[column].locked;
}

void GridModel::addBlankRow()
{
    beginInsertRows(QModelIndex(), shown_, shown_);
    ++blankRows_;
    ++shown_;
    lastTableRows_ = tableRows();
    endInsertRows();
}

void GridModel::refresh()
{
    // Rows that the table took over from the blank rows below it stop being
    // blank. No reset: an open cell editor stays open.
    const int rows = tableRows();
    // With 3 table rows and 1 blank row, 4 are shown; if the table grows to 5, grown is 2, the
    // blank count stops at 0 and one row is inserted at index 4.
    const int grown = rows - lastTableRows_;
    if (grown > 0)
        blankRows_ = std::max(0, blankRows_ - grown);
    lastTableRows_ = rows;
    const int shown = rows + blankRows_;
    if (shown > shown_) {
        beginInsertRows(QModelIndex(), shown_, shown - 1);
        shown_ = shown;
        endInsertRows();
    } else if (shown < shown_) {
        // Rows are announced as leaving at the end even when the table lost one in the middle; the
        // dataChanged below makes the views reread the rest.
        beginRemoveRows(QModelIndex(), shown, shown_ - 1);
        shown_ = shown;
        endRemoveRows();
    }
    if (shown_ > 0 && !columns_.isEmpty())
        emit dataChanged(index(0, 0), index(shown_ - 1, int(columns_.size()) - 1));
}

int GridModel::tableRows() const
{
    if (!table_ || !table_->IsCreated())
        return 0;
    return table_->Upper1() + 1;
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shown_;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !table_)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return table_->At(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(columns_.value(index.column()).alignment);
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !table_ || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    // Leaving a blank row without typing must not turn it into an item.
    if (index.row() > table_->Upper1() && text.isEmpty())
        return false;
    // The row, then the column, must exist before the cell is accessed by reference below. The
    // views already show this row as blank, so no insertion is announced here.
    EnsureTableRow(*table_, index.row(), int(columns_.size()));
    if (index.column() > table_->Upper2())
        table_->Resize(table_->Upper1(), index.column());
    // Unchanged text leaves gGridChanged alone.
    if ((*table_)(index.row(), index.column()) == text)
        return false;
    (*table_)(index.row(), index.column()) = text;
    gGridChanged = -1;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!isCellLocked(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return columns_[section].caption;
    // The base class would return row numbers here.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString();
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace voran
