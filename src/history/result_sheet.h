#pragma once
// The table being turned into workbook sheets: the item list of one history
// quantity kind with its names and units, and the values read from the
// history for those items (the report arrays). The history set-up dialog
// keeps its item list here, the history reader fills the report arrays and
// the result and history workbooks build their sheets from it. At most one
// table is built at a time; assigning a default record empties it.

#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace voran {

struct ResultSheet {
    // Result workbooks: the kind code of the table being built (MF, C, HF,
    // ...), empty between kinds. History workbooks: the base name of the
    // measured sheet of the current quantity.
    QString SheetName;
    // History workbooks: the base name of the reconciled sheet; empty when
    // the kind has none.
    QString SheetName2;
    QString Unit;
    QString Title;
    QString SubItem;  // component or reaction of the current table
    // The map of the item list as ListHistItems gives it: without its order
    // flag list position -> item number; with it item number -> list
    // position, the column of the item in the report arrays (0 or less: the
    // item is not wanted).
    QList<int> ItemMap;
    QStringList ItemNames;    // from 1, in list order
    QStringList ColumnUnits;  // from 1: one unit text per column of a group sheet ("[%]")
    // The result workbooks' value table [row, column 0..10], texts.
    Table2D<QString> ValueTable;

    // The report arrays: sized and grown only by InitReportArrays and
    // GrowReportArrays, filled by ReadForExcel. Points from 0, columns from 1.
    double StartDate = 0;             // start of the range read
    Table2D<double> PointDates;       // [point, column]: the stored period start (DTM); 0 none
    QList<qint64> PointMinutes;       // [point]: minutes from StartDate to the point's period start
    Table2D<QVariant> MeasuredValues;    // [point, column]: single precision; invalid where none
    Table2D<QVariant> ReconciledValues;  // [point, column]
};

extern ResultSheet gResultSheet;

// PointDates and the two value arrays become [0..points, 0..columns] and
// PointMinutes [0..points], all empty.
void InitReportArrays(int points, int columns, ResultSheet& sheet);
// The same arrays brought to those upper bounds keeping their contents.
void GrowReportArrays(int points, int columns, ResultSheet& sheet);

}  // namespace voran
