/*
 * Keeps the editor's rows in step with the variable lists of gTask. provideRows reads a list into
 * two tables, the shown one (owned by the caller) and the full one, each with a parallel list of
 * 1-based task indexes. Edits land in the shown table, takeChanges carries them to the full one by
 * index, and acceptRows writes the full one to the task. addRow, deleteRow and adoptTypedRow
 * replace the full table by the shown one, so rows hidden at that time would be lost: call showAll
 * before them.
 */
#include "ui/editors/variable_list_rows.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"

#include <QHash>

namespace voran {

namespace {

// Null for a kind without a user list; the callers test for it before they read or write.
VariableList* ListOfKind(Kind kind)
{
    return GetUserVariableList(kind);
}

// Streams keep the function number inside a record, the other kinds in a plain list of numbers.
// Every kind not named in the chain falls to the auxiliary list.
int PreprocessingOf(Kind kind, int i)
{
    const TaskModel& t = gTask;
    if (kind == Kind::S)
        return ValueAt(t.FlowPreproc, i).Equation;
    const QList<int>* list = kind == Kind::T     ? &t.TemperaturePreproc
                             : kind == Kind::P   ? &t.PressurePreproc
                             : kind == Kind::X   ? &t.WetnessPreproc
                             : kind == Kind::EPS ? &t.RoughnessPreproc
                                                 : &t.AuxiliaryPreproc;
    return ValueAt(*list, i);
}

// The counterpart of PreprocessingOf, with the same choice of list. An index outside the list is
// ignored.
void SetPreprocessing(Kind kind, int i, int equation)
{
    TaskModel& t = gTask;
    if (kind == Kind::S) {
        if (i >= 0 && i < t.FlowPreproc.size())
            t.FlowPreproc[i].Equation = equation;
        return;
    }
    QList<int>* list = kind == Kind::T     ? &t.TemperaturePreproc
                       : kind == Kind::P   ? &t.PressurePreproc
                       : kind == Kind::X   ? &t.WetnessPreproc
                       : kind == Kind::EPS ? &t.RoughnessPreproc
                                           : &t.AuxiliaryPreproc;
    if (i >= 0 && i < list->size())
        (*list)[i] = equation;
}

// Narrowing to float is what makes this usable for comparing: 0.1 and 0.1000000001 are the same
// float and so give the same text. acceptRows relies on it to tell an edited value from an
// untouched one.
QString SingleText(double x)
{
    return CStrSingle(float(x));
}

// Copies the cells of one row of a table into a row of another.
void CopyRow(const StringTable& from, int fromRow, StringTable& to, int toRow)
{
    for (int c = 0; c < kListColumns; ++c)
        to(toRow, c) = from.At(fromRow, c);
}

}  // namespace

VariableListRows::VariableListRows(Kind kind, StringTable& shown)
    : kind_(kind), shown_(&shown)
{
}

// The tolerance text depends on the type as well as on the number. Function number 0 means none
// and is shown as an empty cell.
QStringList VariableListRows::rowOfItem(int i) const
{
    const VariableList* list = ListOfKind(kind_);
    if (!list)
        return QStringList(kListColumns);
    const QString type = ValueAt(list->Type, i);
    const int equation = PreprocessingOf(kind_, i);
    return {ValueAt(list->Name, i),
            ValueAt(list->Description, i),
            type,
            SingleText(ValueAt(list->MeasuredValue, i)),
            FormatTolerance(type, ValueAt(list->MaxError, i)),
            equation > 0 ? ValueAt(gTask.Equations.Name, equation) : QString()};
}

void VariableListRows::provideRows()
{
    const VariableList* list = ListOfKind(kind_);
    const int n = list ? list->Count : 0;
    positions_.clear();
    hidden_ = {false, false, false};
    if (n <= 0) {
        (*shown_) = EmptyStringTable(kListColumns);
        full_ = (*shown_);
        fullPositions_.clear();
        return;
    }
    // A work column holds the index while the rows are sorted by name.
    StringTable work(n - 1, kListColumns);
    for (int i = 1; i <= n; ++i) {
        const QStringList cells = rowOfItem(i);
        for (int c = 0; c < kListColumns; ++c)
            work(i - 1, c) = cells.at(c);
        // Rows count from 0 and task indexes from 1. With T2 at index 1 and T1 at index 2, the
        // sorted rows are T1, T2 and positions_ becomes {2, 1}.
        work(i - 1, kListColumns) = QString::number(i);
    }
    SortArray2DByColumn(0, work, kListName);
    positions_.reserve(n);
    for (int r = 0; r < n; ++r)
        positions_.append(work(r, kListColumns).toInt());
    // The work column has to go before the tables are stored, as both hold just the six list
    // columns.
    work.Resize(n - 1, kListColumns - 1);
    (*shown_) = work;
    full_ = (*shown_);
    fullPositions_ = positions_;
}

void VariableListRows::takeChanges()
{
    if (IsEmptyTable((*shown_)) || positions_.isEmpty())
        return;
    // Rows are matched by task index, since a shown row and its full row have different numbers
    // while types are hidden. Full rows that are not shown keep their cells.
    QHash<int, int> fullRow;
    fullRow.reserve(fullPositions_.size());
    for (int r = 0; r < fullPositions_.size(); ++r)
        fullRow.insert(fullPositions_.at(r), r);
    // Both limits count: a row typed into the grid may have no position until adoptTypedRow gives
    // it one.
    for (int r = 0; r < positions_.size() && r <= shown_->Upper1(); ++r) {
        const int target = fullRow.value(positions_.at(r), -1);
        if (target >= 0)
            CopyRow((*shown_), r, full_, target);
    }
}

void VariableListRows::showAll()
{
    takeChanges();
    (*shown_) = full_;
    positions_ = fullPositions_;
    hidden_ = {false, false, false};
}

HideResult VariableListRows::setHidden(int box, bool on)
{
    if (box < 0 || box > 2)
        return HideResult::Refused;
    // Merged first, because a type edited in the grid decides below whether its row is hidden.
    takeChanges();
    // Tried on a copy, so that a refusal leaves the boxes as they were.
    std::array<bool, 3> wanted = hidden_;
    wanted[box] = on;
    if (on) {
        if (IsEmptyTable(full_) || (wanted[0] && wanted[1] && wanted[2]))
            return HideResult::Refused;
        // Every row would be hidden: the box hides nothing the user could see.
        bool anyLeft = false;
        for (int r = 0; r <= full_.Upper1() && !anyLeft; ++r) {
            // Only the first letter counts, in any case and after trimming.
            const QString type = full_(r, kListType).trimmed().toUpper().left(1);
            bool hide = false;
            for (int b = 0; b < 3; ++b)
                hide = hide || (wanted[b] && type == kHideTypes[b]);
            anyLeft = !hide;
        }
        if (!anyLeft)
            return HideResult::Refused;
    }
    hidden_ = wanted;
    if (!anyHidden()) {
        (*shown_) = full_;
        positions_ = fullPositions_;
        return HideResult::Applied;
    }
    // Row numbers of the full table that stay visible. With types F, M, N at positions {2, 1, 3}
    // and M hidden, keep is {0, 2} and positions_ becomes {2, 3}.
    QList<int> keep;
    for (int r = 0; r <= full_.Upper1(); ++r) {
        const QString type = full_(r, kListType).trimmed().toUpper().left(1);
        bool hide = false;
        for (int b = 0; b < 3; ++b)
            hide = hide || (hidden_[b] && type == kHideTypes[b]);
        if (!hide)
            keep.append(r);
    }
    StringTable table(int(keep.size()) - 1, kListColumns - 1);
    positions_.clear();
    for (int r = 0; r < keep.size(); ++r) {
        CopyRow(full_, keep.at(r), table, r);
        positions_.append(fullPositions_.at(keep.at(r)));
    }
    (*shown_) = table;
    return HideResult::Applied;
}

int VariableListRows::rowOfPosition(int index) const
{
    return int(positions_.indexOf(index));
}

// Searches hidden rows too. The result is a row of the full table; fullPositions_ turns it into a
// task index, and rowOfPosition that into a shown row.
int VariableListRows::fullRowOfName(const QString& name) const
{
    const QString key = name.trimmed().toUpper();
    for (int r = 0; r <= full_.Upper1() && !IsEmptyTable(full_); ++r)
        if (full_(r, kListName).trimmed().toUpper() == key)
            return r;
    return -1;
}

int VariableListRows::addRow()
{
    if (kind_ == Kind::S || !ListOfKind(kind_) || WouldExceedItemLimit(kind_, 1))
        return -1;
    const bool empty = IsEmptyTable((*shown_));
    const int row = empty ? 0 : shown_->Upper1() + 1;
    if (!empty)
        shown_->Resize(row, kListColumns - 1);
    if (!IncrementItemCount(kind_))
        return -1;
    // The count is raised first and the arrays are resized after it, before anything is written at
    // the new index, which equals the new count.
    ResizeModelArrays();
    const int index = GetVariableCount(kind_);
    const QString name = GetFreeItemName(ParseNameList(KindCode(kind_)));
    SetNewItemName(kind_, name);
    VariableList* list = ListOfKind(kind_);
    list->Type[index] = QStringLiteral("F");
    list->MeasuredValue[index] = 0;
    list->MaxError[index] = 0;
    (*shown_)(row, kListName) = name;
    (*shown_)(row, kListDescription).clear();
    (*shown_)(row, kListType) = QStringLiteral("F");
    (*shown_)(row, kListValue) = QStringLiteral("0");
    (*shown_)(row, kListMaxError).clear();
    (*shown_)(row, kListEquation).clear();
    // The new row stays at the end, unsorted, until provideRows runs again.
    positions_.append(index);
    full_ = (*shown_);
    fullPositions_ = positions_;
    return row;
}

bool VariableListRows::deleteRow(int row)
{
    if (row < 0 || row >= positions_.size() || IsEmptyTable((*shown_)))
        return false;
    const int index = positions_.at(row);
    // The task is changed first; when it refuses, neither table nor positions have been touched.
    if (!DelAccessory(kind_, index))
        return false;
    RemoveTableRow((*shown_), row);
    positions_.removeAt(row);
    // The items behind the deleted one move down by one in the task. Deleting index 1 from
    // positions {3, 1, 2} leaves {3, 2}, which becomes {2, 1}.
    for (int& p : positions_)
        if (p > index)
            --p;
    full_ = (*shown_);
    fullPositions_ = positions_;
    return true;
}

// Accepts only the row directly after the last known position, which is row 0 for an empty table;
// a call for any other row does nothing.
void VariableListRows::adoptTypedRow(int row, int index)
{
    if (row != positions_.size())
        return;
    positions_.append(index);
    full_ = *shown_;
    fullPositions_ = positions_;
}

void VariableListRows::setEquation(int row, const QString& name)
{
    if (row < 0 || row >= positions_.size() || row > shown_->Upper1())
        return;
    (*shown_)(row, kListEquation) = name;
    // For streams only the cell changes here; their entry in the task is set by acceptRows.
    if (kind_ != Kind::S)
        SetPreprocessing(kind_, positions_.at(row), FindVariableIndex(Kind::UE, name));
    takeChanges();
}

void VariableListRows::acceptRows()
{
    VariableList* list = ListOfKind(kind_);
    if (!list)
        return;
    // Brings in the last edits, so that hidden and shown rows are written alike from the full
    // table.
    takeChanges();
    const int rows = ItemRowCount(full_);
    // The count must be set before the arrays are resized, and both before the loop writes to
    // indexes 1 to rows.
    list->Count = rows;
    ResizeModelArrays();
    // The row of each index, found once for all rows.
    QHash<int, int> rowOfIndex;
    rowOfIndex.reserve(rows);
    for (int r = 0; r < fullPositions_.size() && r < rows; ++r)
        rowOfIndex.insert(fullPositions_.at(r), r);
    QHash<QString, int> equationOfName;
    const EquationList& e = gTask.Equations;
    // Runs downwards because a later insert replaces an earlier one: if functions 2 and 5 share a
    // name, 2 is kept.
    for (int q = e.Count; q >= 1; --q)
        equationOfName.insert(e.Name.value(q).trimmed().toUpper(), q);
    for (int i = 1; i <= rows; ++i) {
        const int r = rowOfIndex.value(i, -1);
        if (r < 0)
            continue;
        const QString type = full_(r, kListType).trimmed();
        list->Name[i] = full_(r, kListName).trimmed();
        list->Description[i] = full_(r, kListDescription);
        list->Type[i] = type;
        double value = 0;
        // A text that is no number only beeps, and the stored value stays. A stored 1.23456789 is
        // shown as 1.234568; left alone, that text parses to a number with the same single text,
        // so the longer value is not overwritten.
        if (!TryParseNumber(full_(r, kListValue).trimmed(), value))
            Beep();
        else if (SingleText(value) != SingleText(list->MeasuredValue[i]))
            list->MeasuredValue[i] = value;
        // The type just read decides how the tolerance text is understood, so a changed type can
        // change the error even when its text did not.
        const double error = ParseTolerance(type, full_(r, kListMaxError).trimmed());
        if (SingleText(error) != SingleText(list->MaxError[i]))
            list->MaxError[i] = error;
        const QString equation = full_(r, kListEquation).trimmed().toUpper();
        // An empty or unknown name gives 0, which removes the function from the variable.
        SetPreprocessing(kind_, i, equation.isEmpty() ? 0 : equationOfName.value(equation, 0));
    }
}

// Only shown rows are counted. Tag T with 4 rows shown and F hidden gives "T: 4  (M+N)".
QString VariableListRows::countCaption(const QString& tag) const
{
    QString caption = tag;
    // The tag may already end in a colon.
    if (!caption.endsWith(QLatin1Char(':')))
        caption += QLatin1Char(':');
    caption += QLatin1Char(' ') + QString::number(count());
    if (anyHidden()) {
        QStringList types;
        for (int b = 0; b < 3; ++b)
            if (!hidden_[b])
                types.append(kHideTypes[b]);
        caption += QStringLiteral("  (") + types.join(QLatin1Char('+')) + QLatin1Char(')');
    }
    return caption;
}

}  // namespace voran
