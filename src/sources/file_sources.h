#pragma once
// Opening the file sources: Excel workbooks (XLS), dBASE folders (DBF), text
// folders (TXT) and Access files (MDB). A file source is read with the same
// statements as a database: the tables, sheets or files that a statement
// names are loaded into an in-memory database that the source's slot holds,
// and the statement runs there (file_source_connection.h).

#include <QString>

namespace voran {

class ConnectionSlot;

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

// Opens a workbook into `slot` by its extension (any case): ".xls" an old
// binary workbook, ".xlsx" and ".xlsm" through OpenAceConnection; ".xlsb"
// and every other name are not opened. The workbook must exist and be
// readable; its sheets are staged as statements name them. Workbooks are
// opened for reading only. False with the reason in `description`; gSqlHint
// holds the outcome.
bool OpenExcelDatabase(const QString& file, ConnectionSlot& slot, QString& description);
// The same for the Office Open XML workbooks (".xlsx", ".xlsm"); ".xlsb"
// cannot be read here and is refused with the hint to save it as ".xlsx".
// Sets gSqlHint: empty after success, else language text 804, ": " and the
// reason.
bool OpenAceConnection(const QString& file, ConnectionSlot& slot, QString& description);

}  // namespace voran
