#pragma once
// The pieces that the value-query builders share: dates as bound values with
// their literals, the quality conditions, the value expression and the
// aggregate function. Used by the value queries and the export statements.

#include "sources/source_query.h"
#include "sources/source_tables.h"
#include "sources/value_queries.h"

namespace voran::value_query_parts {

// A date-time compared with a date column: bound as a clock date-time, its
// literal in the kind's form ('YYYY-MM-DD HH:NN:SS' for SQL Server and MySQL,
// #M/D/YYYY HH:NN:SS# for Access, Excel, DBF, InSQL and Ovation).
void dateTime(SourceQueryBuilder& b, int kind, double t);
// An Oracle date-time: the text "dd.mm.yyyy hh:nn:ss" inside To_date with
// its format.
void oracleDateTime(SourceQueryBuilder& b, double t);

// True when a type letter (VTP, QTP) names a text column.
bool isTextColumn(const QString& typeLetter);

// The quality condition of the full form (SQL Server, Access, Oracle), with
// its trailing " AND "; nothing when the source has no condition.
void fullQuality(SourceQueryBuilder& b, const SourceTableEntry& source, const ValueRead& read);
// The equality of the simple form (the time-column layouts and DBF tables),
// with its trailing "AND "; nothing when QCOL is empty.
void simpleQuality(SourceQueryBuilder& b, const SourceTableEntry& source);

// "[" name "]" of a register name.
void bracketed(SourceQueryBuilder& b, const QString& name, const char* field);
// " ORDER BY [DCOL] DESC": the newest row first, for the last value.
void newestFirst(SourceQueryBuilder& b, const SourceTableEntry& source);

// The aggregate function of a read: AVG, MIN, MAX or SUM (any case), written
// in capitals; anything else refuses the statement.
void aggregate(SourceQueryBuilder& b, const SourceTableEntry& source, const ValueRead& read);

// The refusal of a statement that needs a setting the source lacks.
QString missingSetting(const SourceTableEntry& source, const QString& what);

}  // namespace voran::value_query_parts
