#pragma once
// Plain selections of one task's history, as the copy of a task's history to
// another task reads them, and the columns of the history's row tables.

#include "core/db/db.h"

#include <QString>

namespace voran {

// The columns of the row tables, without the variable's key in HIST ([COUNT],
// which the rows hold as IDX).
inline const QString kHist2Columns = QStringLiteral("IDX,DTM,CD,QUT,MTP,MTAG,MVAL,RVAL,MERR");
inline const QString kHist3Columns = QStringLiteral("IDX,DTM,CD,COMM");
inline const QString kHist4Columns =
    QStringLiteral("IDX,DTM,CD,TP,QUT,VAL1,VAL2,VAL3,VAL4,VAL5,VAL6,VAL7,VAL8,VAL9,TXT1,TXT2,TXT3,TXT4,TXT5");
inline const QString kHist5Columns = QStringLiteral("IDX,DTM,USR,QUT,MTP,MVAL,MERR,COMM,DTM2,USR2,NUM");
inline const QString kHistVariableColumns = QStringLiteral("COUNT,QTP,QID,QNM,CID,CNM,TID");

// The variables of a task (in a shared history those of task id `taskId`,
// else all), in the order of their [COUNT].
SqlStatement SqlSelectHistVariables(int taskId, const QString& columns = kHistVariableColumns);
// The rows of a table (named as HistTableName gives it) that belong to the
// variables of task id `taskId` in a shared history.
SqlStatement SqlSelectTaskRows(int taskId, const QString& table, const QString& columns);

// Runs a selection on the task's history; `count` is its number of records.
Recordset OpenHistRecordset(const SqlStatement& statement, int& count);
// The values of one field (found without regard to letter case) of every
// record, in record order; Null stays Null. Empty when the field is missing.
QVariantList RecordsetColumnToArray(const Recordset& records, const QString& field);

}  // namespace voran
