#pragma once
// The what-if database of a model task (task folder + name + "@W.DB", tables
// INPUTS and OUTPUTS) and the list of tasks last used with the what-if
// application (CONF/VORAN.QIR). Every key and value is bound; the table name
// is one of the two tables.

#include "core/db/db.h"
#include "core/task/task.h"

#include <QString>
#include <QStringList>

namespace voran {

inline const QString kWhatIfInputs = QStringLiteral("INPUTS");
inline const QString kWhatIfOutputs = QStringLiteral("OUTPUTS");

// The columns of the table editors' recordset, by position.
enum WhatIfColumn { kWiType = 0, kWiName, kWiDescr, kWiOldVal, kWiUnit, kWiMaxDif, kWiColumns };

// The what-if database of the task in gTask's file (task folder, name, "@W.MDB").
QString WhatIfDatabasePath();

// "Select type,name,descr,oldval,unit,maxdif from TABLE": the recordset of
// the table editors and of RewriteWhatIfTable.
SqlStatement WhatIfTableQuery(const QString& table);
// The same with newval and dif: the recordset of the queries window.
SqlStatement WhatIfFullQuery(const QString& table);
// The rows of a table in the order they were stored (WhatIfTableQuery).
Recordset ReadWhatIfTable(const Db& db, const QString& table);

// The same with NEWVAL and DIF (WhatIfFullQuery), in the order stored.
Recordset ReadWhatIfFullTable(const Db& db, const QString& table);
// Stores OLDVAL, NEWVAL and DIF of one row (an invalid value stores Null);
// false when the statement failed or the row is missing.
bool SetWhatIfRowValues(const Db& db, const QString& table, const QString& type, const QString& name,
                        const QVariant& oldVal, const QVariant& newVal, const QVariant& dif);

// Why RewriteWhatIfTable refused or failed; empty when it succeeded.
struct WhatIfRewrite {
    bool ok = false;
    QString failure;
};
// Replaces every row of INPUTS or OUTPUTS by the rows of a text table
// (columns in the order of WhatIfTableQuery). Rows without TYPE or NAME are
// skipped; an empty cell (or "null") is stored as Null, a cell that reads as
// a number as that number, any other cell as its text (NAME, DESCR, TYPE and
// UNIT always as text). The rows are checked first and written in one
// transaction: a refused row (cells beyond the sixth that are not empty, a
// key given twice) or a failing statement leaves the old rows. Nothing
// happens when the database file does not exist.
WhatIfRewrite RewriteWhatIfTable(const Db& db, const QString& path, const QString& table, const StringTable& rows);

// One row out (its key bound); true when the statement ran.
bool DeleteWhatIfRow(const Db& db, const QString& table, const QString& type, const QString& name);
// Every row out; true when the statement ran.
bool EmptyWhatIfTable(const Db& db, const QString& table);
// Adds one row (TYPE, NAME, DESCR, UNIT as text, OLDVAL and MAXDIF only when
// not empty). False when it was refused, a row with that key included.
bool InsertWhatIfRow(const Db& db, const QString& table, const QStringList& cells);
// Stores a row's MAXDIF (Null for an empty text); false when the text is no
// number or the row is missing.
bool SetWhatIfMaxDif(
    const Db& db, const QString& table, const QString& type, const QString& name, const QString& maxDif);

// The list of the tasks last used with the what-if application: the current
// task first, then at most five earlier tasks, each naming an existing file
// when it was written (letter case ignored when the task is looked up).
// False when the file could not be written.
bool SaveToConfQIR(const QString& settingsPath, const QString& taskPath);
// Its first line ("" when the file is missing or empty).
QString LoadFromConfQIR(const QString& settingsPath);
// All its lines in file order (none when the file is missing).
QStringList LoadWholeConfQIR(const QString& settingsPath);

}  // namespace voran
