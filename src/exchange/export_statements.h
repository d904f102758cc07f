#pragma once
// The statements that write one exported value into a database target
// (Oracle, SQL Server, MySQL): a count of the stored rows of the tag and time,
// then an UPDATE when there is one, else an INSERT; a missing value deletes
// the stored row where the layout allows it. Each builder is a pure function
// of the source entry and the write; nothing is opened or run. Tags, dates,
// values and quality values are bound ("?"), never written into the text;
// the register's table and column names pass the name rule of their place.

#include "sources/sources.h"

#include <QString>
#include <QVariant>

namespace voran {

// A value as a target's column receives it: bound, and as the literal of the
// statement's log text.
struct ExportBoundValue {
    QVariant bound;
    QString literal;
};

// One value of one tag for one balancing period.
struct ExportWrite {
    QString tag;
    double t = 0;            // the end of the balancing period
    int periodMinutes = 0;   // the task's balancing period
    bool missing = false;    // the missing-value marker
    ExportBoundValue value;  // ExportNumberValue / ExportTextValue
    // The quality written beside the value; no literal: none.
    ExportBoundValue quality;
};

// The value of a numeric column: the number (literal as the program writes
// numbers), NULL for a missing value.
ExportBoundValue ExportNumberValue(double value, bool missing);
// The value of a text column: the text (already fitted to the column), an
// empty text for a missing value.
ExportBoundValue ExportTextValue(const QString& text, bool missing);

// The statements of one write. `second` is the INSERT, or the DELETE that
// replaces it for a missing value; `firstIsDelete` says that the UPDATE is a
// DELETE too (Oracle, common layout).
struct ExportStatements {
    SourceQuery count;
    SourceQuery update;
    SourceQuery second;
    // The count and the INSERT in one statement, where the dialect has it
    // (MySQL): the row is inserted unless one of the tag and time is stored;
    // when it changed no row, the UPDATE follows. Empty otherwise.
    SourceQuery insertIfAbsent;
    bool secondIsDelete = false;
    bool firstIsDelete = false;
    // A missing value that the layout cannot delete: the program beeps and
    // stores NULL or an empty text.
    bool beep = false;
};

// The time stamp of the value of the period ending at t by a STAMP: 0 the
// start, 1 the centre, any other the end; start receives the period's start.
double ExportTimeOf(int stamp, double t, int periodMinutes, double& start);

// The column "Thhnn" of the one-row-per-day layout of SQL Server targets:
// the time of day of the export time, its minutes rounded down to a multiple
// of the period (whole hours for periods of an hour or more).
QString SqlServerTimeSlotColumn(double exportTime, int periodMinutes);

ExportStatements SqlServerExportStatements(const SourceTableEntry& source, const QString& table,
                                           const ExportWrite& write);
// Table SRV.VTAB, in the one-row-per-day layout SRV.VTAB_<year of start>.
ExportStatements OracleExportStatements(const SourceTableEntry& source, const ExportWrite& write);
// Common layout only; the other layout is refused.
ExportStatements MySqlExportStatements(const SourceTableEntry& source, const ExportWrite& write);

}  // namespace voran
