#pragma once
// Tables of other file kinds read into an in-memory database, where the
// caller's statement runs: the sheets of an old binary workbook (.XLS) and the
// dBASE files of a folder (.DBF). A dBASE table changed there can be written
// back to its file.

#include "core/db/db_handle.h"

#include <QString>
#include <QStringList>

namespace voran {

enum class FileTableKind { None, Database, Workbook, DBase };
// The kind a file name's extension selects: .MDB and .DB our databases, .XLS
// and .XLSX a workbook, .DBF a dBASE file; anything else None.
FileTableKind FileTableKindOf(const QString& fileName);

// The sheets of a loaded workbook in their order, with the captions of their
// first rows as the file held them.
struct WorkbookLayout {
    QStringList sheets;
    QList<QStringList> captions;
};

// Loads every sheet of the workbook (an xlsx file, or an old binary workbook
// for any other name) as a table named after the sheet (and a view named
// after the sheet with "$", as statements of the old engine name sheets:
// [Units$]). The first row holds the column names; an empty one is named F
// and the column's number. Texts and numbers keep their kind; dates of old
// workbooks are texts, truth values of xlsx files the texts True and False.
bool LoadWorkbookTables(const QString& path, const Db& memory, DbError* error = nullptr,
                        WorkbookLayout* layout = nullptr);
// Writes the loaded sheets of the memory database as a new xlsx file: the
// captions, then the rows in order. A text that is a number in the program's
// own form is written as that number. The file is replaced as a whole, so a
// failure leaves the old file.
bool SaveWorkbookTables(const QString& xlsxPath, const Db& memory, const WorkbookLayout& layout,
                        DbError* error = nullptr);

// Loads one dBASE file as the table named after the file's stem; deleted
// records are left out. Texts in the legacy code page unless they are UTF-8.
bool LoadDbaseTable(const QString& path, const Db& memory, DbError* error = nullptr);
// Loads every dBASE file of the folder (the folder is the database). Returns
// the tables loaded; a file that cannot be read makes the whole load fail.
bool LoadDbaseFolder(const QString& folder, const Db& memory, QStringList* tables = nullptr, DbError* error = nullptr);

// Writes the table of the memory database back to the dBASE file it was read
// from, with the file's own field layout: the file is replaced as a whole
// (written beside it and renamed), so a failure leaves the old file.
bool SaveDbaseTable(const QString& path, const Db& memory, DbError* error = nullptr);

// One field of a new dBASE file: 'C' text of `width` characters, 'N' a number
// of `width` characters with `decimals` after the point.
struct DbaseField {
    QString name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
};
// Creates an empty dBASE file with these fields (written beside the path and
// renamed over it, so a failure leaves nothing half made). A field name must
// be 1 to 10 letters, digits or "_", starting with a letter, and at most 255
// fields fit a file.
bool CreateDbaseFile(const QString& path, const QList<DbaseField>& fields, DbError* error = nullptr);
// True for a name a dBASE field can have: 1 to 10 letters, digits or "_",
// starting with a letter.
bool IsDbaseFieldName(const QString& name);

// The tables a source statement of the old file engine runs on (file
// sources): one sheet or one dBASE file staged as `table` of the memory
// database. The first row of a sheet, or the field names of a file, name the
// columns (an empty or repeated one F and the column's number, a "." written
// "#" as the old engine wrote it); dates and times become texts
// "YYYY-MM-DD hh:nn:ss" (a time alone on 1899-12-30), truth values True and
// False; texts compare without regard to case, beyond ASCII too, as the old
// engine compared them (collation FOLDED). A table is staged whole or not at all: on any failure no table is
// left, and the error says why (a missing sheet kNoSuchTable).
//
// Workbooks: xlsx packages (.xlsx, .xlsm, and one named .xls) through the
// xlsx reader (date cells by their number format), any other file as an old
// binary workbook.
// The column name a sheet's header or a dBASE field name becomes when staged
// (trimmed, "." written "#"; an empty or repeated one is named by position).
QString StagedColumnName(const QString& header);
bool ListWorkbookSheets(const QString& path, QStringList& sheets, DbError* error = nullptr);
bool StageWorkbookSheet(const QString& path, const QString& sheet, const Db& memory, const QString& table,
                        DbError* error = nullptr);
// dBASE files: deleted records left out; D and T fields read from their raw
// bytes; texts in the file's code page (its .cpg file or its header's
// language driver), else UTF-8 when valid, else the legacy code page. A file
// shorter than its header says is damaged and fails.
bool StageDbaseFile(const QString& path, const Db& memory, const QString& table, DbError* error = nullptr);

// Access files: one table of the file, read with the Access reader
// (access_reader.h), numbers as numbers; a table of that name (without
// regard to case) must exist. A file that is no Access database, or is
// damaged, fails with kUnrecognizedFormat.
bool StageAccessTable(const QString& path, const QString& tableName, const Db& memory, const QString& table,
                      DbError* error = nullptr);

// Plain name of a loaded table: the file's stem or the sheet's name.
QString FileTableName(const QString& path);

}  // namespace voran
