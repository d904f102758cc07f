#pragma once
// The statements that list the tags of a source and look up the engineering
// unit of one tag. Pure builders of the source entry: nothing is opened or
// run. Register names pass the name rule of their place (source_query.h); the
// tag of a unit look-up is a bound value, never written into the text. Every
// statement ends with one blank, as the sources' own templates do (the
// IP.21 list ends with "; ", the Ovation unit look-up has no trailing blank).

#include "sources/source_query.h"
#include "sources/source_tables.h"

namespace voran {

// Which table a listing reads.
enum class TagListTable {
    Tags,    // the tags table (TTAB, TCOLT)
    Values,  // the values table (VTAB, TCOL), distinct tags
};

// True when the source is listed from its tags table: TCOLT is set (for
// workbooks: TTAB is set).
bool ListsFromTagsTable(const SourceTableEntry& source);

// The table of the values that an Oracle listing names: VTAB, or in the
// layout of one row per tag and period VTAB, "_" and the year of `date`.
QString OracleListingTable(const SourceTableEntry& source, double date);
// The table that a MySQL listing names: TTAB when TCOLT is set, else VTAB.
QString MySqlListingTable(const SourceTableEntry& source);

// The listing statement of a database or file source of any kind that is
// listed by a statement. `table` is the table to read: the tags table or the
// values table of the source (or the dated table of an Oracle or dBASE
// source). Kinds listed by server calls or by files give an empty query.
//   ORA   SELECT TCOLT FROM SRV.TTAB ORDER BY TCOLT
//         SELECT DISTINCT TCOL FROM SRV.table ORDER BY TCOL
//   SQL, INS, MDB
//         SELECT [TCOLT] FROM [TTAB] ORDER BY [TCOLT] (MDB: SELECT DISTINCT)
//         SELECT DISTINCT [TCOL] FROM [VTAB] ORDER BY [TCOL]
//   XLS   SELECT TOP 1 * FROM [VTAB$]  (one column per tag)
//         SELECT [TCOLT] FROM [TTAB$] ORDER BY [TCOLT]
//         SELECT DISTINCT [TCOL] FROM [VTAB$] ORDER BY [TCOL]
//   DBF   SELECT [TCOLT] FROM [TTAB] ORDER BY [TCOLT]
//         SELECT DISTINCT TCOL FROM [table] ORDER BY [TCOL]
//   TXT   SELECT DISTINCT [TCOL] FROM [VTAB.TXT] ORDER BY [TCOL] (never run)
//   IP21  SELECT name FROM All_Tags ORDER BY name;
//   MSQL  SELECT DISTINCT TCOL FROM table ORDER BY TCOL
SourceQuery SqlListSourceTags(const SourceTableEntry& source, TagListTable from, const QString& table);

// The unit look-ups of one tag.
// Statement 1, the unit column of the tags table (UCOLT):
//   ORA   SELECT UCOLT FROM SRV.TTAB WHERE TCOLT=?
//   SQL, MDB, DBF
//         SELECT [UCOLT] FROM TTAB WHERE TCOLT=?
//   XLS   SELECT [UCOLT] FROM [TTAB$] WHERE TCOLT=? ORDER BY [TCOLT]
//   MSQL  SELECT UCOLT FROM TTAB WHERE TCOLT=?
// Statement 2, the unit column of the units table (UCOLU) joined on the unit key:
//   ORA   SELECT UCOLU FROM SRV.TTAB T, SRV.UTAB U WHERE TCOLT=? AND UKCOLT=UKCOLU
//   SQL, MDB, DBF
//         SELECT [UCOLU] FROM TTAB LEFT OUTER JOIN UTAB ON TTAB.UKCOLT=UTAB.UKCOLU WHERE TCOLT=?
//   INS, MSQL
//         SELECT UCOLU FROM TTAB LEFT OUTER JOIN UTAB ON TTAB.UKCOLT=UTAB.UKCOLU WHERE TCOLT=?
// Other kinds give an empty query.
SourceQuery SqlSelectTagUnit(const SourceTableEntry& source, const QString& tag);
SourceQuery SqlSelectJoinedTagUnit(const SourceTableEntry& source, const QString& tag);

}  // namespace voran
