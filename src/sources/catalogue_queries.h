#pragma once
// The other statements sent to database sources: whether a table exists, how
// many rows it holds, the type of a column, a probe of a target column, and
// the point list and units of the Ovation historian. Names that are compared
// with a catalogue are bound values; names that a statement reads from pass
// the name rule of their place (source_query.h).

#include "sources/source_query.h"

#include <QString>

namespace voran {

// "SELECT Count(*) FROM [table] " for a table of a source of `kind`; the name
// is written in back quotes for MySQL and bare for Oracle, Ovation and IP.21.
SourceQuery SqlCountRows(int kind, const QString& table);
// SQL Server: the tables and views of the name (a count).
SourceQuery SqlSqlServerTableExists(const QString& table);
// Oracle: the tables of owner and name, both compared in capitals (a count).
SourceQuery SqlOracleTableExists(const QString& owner, const QString& table);
// MySQL: the tables and views of the name in the current database (a count).
SourceQuery SqlMySqlTableExists(const QString& table);
// The type of a column as "NUMBER", "TEXT" or the database's own word
// (Oracle: names compared in capitals; SQL Server: as given). Every other
// kind has no such statement: an empty query.
SourceQuery SqlSelectColumnType(int kind, const QString& table, const QString& column);
// The first value of a target column, whose defined size the caller reads:
// Oracle (the table owned by `owner`), SQL Server, Access and DBF targets; an
// empty query for every other kind.
SourceQuery SqlProbeTargetColumn(int targetKind, const QString& owner, const QString& table, const QString& column);
// The names of the Ovation points, sorted.
SourceQuery SqlSelectOvationPointNames();
// The engineering unit of one Ovation point.
SourceQuery SqlSelectOvationPointUnit(const QString& name);

}  // namespace voran
