#pragma once
// The results of the last run as tables, one kind at a time (streams, stocks,
// heat flows, temperatures, pressures, wetnesses, roughnesses, auxiliary
// variables, exchangers, concentrations, reaction extents, the quality of the
// solution and the general data), and the one table of all results that the
// engine's reports read.
//
// A value table has the columns: 0 name, 1 description, 2 type or result
// status, 3 measured value, 4 maximum error, 5 reconciled or calculated
// value, 6 calculated error, 7 unit, 8 measurement definition, 9 export tag,
// 10 empty.

#include "core/task/task.h"
#include "history/history.h"

#include <QString>

#include <functional>

namespace voran {

// The table of all results: row 0 the titles, every further row a kind code
// in column 0 and a value-table row in columns 1..10, kinds in the order
// GD, QMIN, RE, C, HTC, Q, V, EPS, X, P, T, HF, M, MF.
Table2D<QString> ResultsToExcel2();

// The same, handing every kind's filled value table to `sink` as it is built
// (the code the workbook names the sheet by, GD or the history's kind code;
// the sheet with its title, unit and item list), in the order of the
// all-results table.
using ResultTableSink = std::function<void(const QString& sheetCode, const ResultSheet& sheet)>;
Table2D<QString> CollectResultTables(const ResultTableSink& sink);

// Fills sheet.ValueTable for a kind (MF, HF, M, T, P, X, EPS, V, C with
// the component, HTC, Q, QMIN, RE with the position of the reaction node in
// the sheet's item list) from the item list the sheet holds.
void BuildResultTable(Kind kind, int position, ResultSheet& sheet);

// The general data of the run as (label, value) rows; the last row is blank.
Table2D<QString> BuildGeneralDataTable();

// The type column: the stored type or result status of streams, concentrations
// (at the stream's composition master), T, P, X, EPS and V; "N" otherwise.
QString GetVariableTypeText(Kind kind, int item, int component);
// "M": the error as a number, a relative (negative) one as its size and "%";
// "F": "0"; any other type: "".
QString FormatMaxError(const QString& type, double value);
// source ":" tag "[" unit "]" and the rest of the item's definition; "" when
// it names no tag.
QString GetMeasurementDefinitionText(Kind kind, int item, int component);
// The tag under which the task's export target receives the reconciled value.
QString GetExportTagText(Kind kind, int item, int component);

}  // namespace voran
