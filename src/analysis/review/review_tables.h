#pragma once
// The tables of the data review workbooks: indexed (column, row) from 0, a
// table that was never created is Empty (its sheet is not written). Names of
// task items carry a leading apostrophe so that the workbook keeps them as
// text; numbers are stored as numbers.

#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace voran {

struct ExportValueTable;
struct VariableList;

using ReviewTable = Table2D<QVariant>;

// The rows (each a list of cells, padded to `columns`) as a table; Empty when
// there are no rows.
ReviewTable MakeReviewTable(int columns, const QList<QVariantList>& rows);
// The name of a task item as a text cell.
QVariant ReviewName(const QString& name);

// The names and texts of two lists side by side: the first list's names in
// ascending order, each with the second list's name of the same spelling
// (case does not count) or "---" twice; then the second list's names the first
// lacks, after "---" twice. Four columns; Empty when both lists are empty.
ReviewTable CompareNameLists(const QStringList& names1, const QStringList& texts1, const QStringList& names2,
                             const QStringList& texts2);
// The same over the export tags (column 0) and units (column 2) of two export
// value tables.
ReviewTable CompareExportLists(const ExportValueTable& values1, const ExportValueTable& values2);

// The parts of a typed value text ("M:12.5:-5[T/H]"), upper case. A text
// without ":", or with an empty type or rest, gives nothing; a number that
// does not parse gives nothing but the unit.
struct StandardValue {
    bool ok = false;
    QString type;
    double value = 0;
    double tolerance = 0;
    QString unit;
};
StandardValue ParseValueText(const QString& text);

// Every variable of a list (kind S, T, P, X, EPS or V of gTask) against
// the standard data of its value text, in ascending name order, then an empty
// row: name, description, type, value, tolerance, unit, the same four of the
// value text and the difference flags "T!", "V!", "E!", "U!". Values and
// tolerances are compared in single precision, tolerances as shown (5% is no
// 5). Eleven columns; Empty for an empty list.
ReviewTable CompareWithStandardData(Kind kind, const VariableList& list);

}  // namespace voran
