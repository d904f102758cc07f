#pragma once
// The statements that the program sends to file sources (workbooks, dBASE
// folders, Access files) are written in the dialect of the old file engine.
// They run on the in-memory database that holds the staged tables after a
// fixed rewriting, one rule per form the program writes:
//
//   SELECT TOP n ...            SELECT ... LIMIT n (at the end)
//   CDbl(x)                     CAST(REPLACE(x,',','.') AS REAL)  (a decimal
//                               comma reads as a point, as the old engine
//                               read it in the plants' locale)
//   #M/D/YYYY hh:nn:ss#         'YYYY-MM-DD hh:nn:ss'
//   a bound date or date-time   the same text: dates are staged as such text
//   FROM [name$], FROM [name],  FROM [staged table] (the caller's resolver
//   FROM name, FROM name.DBF    stages the sheet or file and names its table)
//   [column], bare column       [column]
//   table.column, [t].[c]       [staged table].[column]
//   SELECT DISTINCT ...         unchanged
//   a LEFT [OUTER] JOIN b ON    unchanged, each table staged (the unit of a
//   ..., a INNER JOIN b ON ...  tag through a units table)
//   Count(*), Avg, Min, Max,    unchanged
//   Sum, is (not) null, IN,
//   AND, OR, NOT, ORDER BY ...
//   DESC/ASC, = < > <= >= <>,
//   'text', numbers, ?
//
// Anything outside these rules (another function, another join or a list of
// tables, a second SELECT, a
// changing statement, a comment, an unknown character) is refused with a
// clear error and nothing runs. There is no SQL engine here: the rewritten
// text runs on SQLite.

#include "core/db/db.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace voran {

// Stages the table, sheet or file `name` (as the statement writes it, without
// brackets) and gives the name of its table in the memory database; false
// with the reason when it cannot be staged.
using JetTableResolver = std::function<bool(const QString& name, QString& table, DbError& error)>;

struct JetTranslation {
    SqlStatement statement;  // the text for the memory database and its bound values
    QStringList tables;      // the tables the statement reads, as it names them
    QStringList keyColumns;  // the columns its condition compares for equality with a value
    DbError error;           // why it cannot run; kSyntax for a form outside the rules

    bool ok() const { return !error.failed(); }
};

// The rewritten statement. Without a resolver a table keeps its name, less a
// trailing "$". The resolver is called only for a statement that follows the
// rules.
JetTranslation TranslateJetStatement(const SqlStatement& jet, const JetTableResolver& resolve = {});

// The text a bound date or date-time value is compared as: "YYYY-MM-DD
// hh:nn:ss"; every other value is returned as it is.
QVariant JetBoundValue(const QVariant& value);

// The staged text of a date-time ("YYYY-MM-DD hh:nn:ss").
QString JetDateTimeText(const QDateTime& dateTime);

}  // namespace voran
