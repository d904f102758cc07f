#pragma once
// Reading Access files (.MDB) of older installations. Nothing here writes
// them: their tables are read with the mdbtools programs (mdb-tables,
// mdb-export), started with an argument list, never through a shell, and the
// rows come back as typed values.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace voran {

// The folder of the mdbtools programs; empty: they are looked up on PATH.
extern QString gMdbToolsFolder;

struct AccessTable {
    QStringList columns;
    QList<QVariantList> rows;  // [row][column]; Null for a missing value
};

// The user tables of an Access file. False with the reason in `error` when
// mdbtools is missing or cannot read the file.
bool ListAccessTables(const QString& path, QStringList& tables, QString& error);
// All rows of a table, dates as "yyyy-mm-dd hh:nn:ss". False with the reason
// when it cannot be read.
bool ReadAccessTable(const QString& path, const QString& table, AccessTable& out, QString& error);

// The rows of mdb-export's output: a head row of column names, then one row
// per record; fields separated by commas, texts between double quotes (a
// doubled quote stands for one, line breaks may stand inside), an empty
// unquoted field is Null. False when the text ends inside a quoted field.
bool ParseMdbExport(const QByteArray& text, AccessTable& out);

}  // namespace voran
