#pragma once
// Opening the file sources: Excel workbooks (XLS), dBASE folders (DBF), text
// folders (TXT) and Access files (MDB). A file source is read with the same
// statements as a database: the tables, sheets or files that a statement
// names are loaded into an in-memory database that the source's slot holds,
// and the statement runs there.

#include <QString>

namespace voran {

// The outcome of the last open of a workbook: empty after success, else why
// the workbook could not be opened (shown by the tag-list builder).
extern QString gSqlHint;

// Openers of source i: true at once when its slot holds an open object
// (OpenDbfSource opens the folder it is given on every call, since the dated
// folder changes from one period to the next). They show and report nothing.
bool OpenExcelSource(int i);
bool OpenDbfSource(int i, const QString& folder);
bool OpenTextSource(int i);
bool OpenMdbSource(int i);

}  // namespace voran
