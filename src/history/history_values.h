#pragma once
// Values of the task's variables in its history: one row of HIST2 per
// variable (HIST, kind code QTP, item QID, sub-item CID) and balancing period
// (CD the period's length in minutes, DTM its start), holding the unit (QUT),
// the measurement type (MTP), the tag, the measured value (MVAL), the
// calculated value (RVAL) and its error (MERR).

#include "core/task/task.h"

#include <QString>
#include <QVariant>

namespace voran {

// One stored value row. Numbers that are null (or the missing-value marker
// for the measured value) are stored as NULL.
struct HistValueRow {
    QString Kind;         // QTP
    int Item = 0;         // QID
    QString ItemName;     // QNM
    int SubItem = 0;      // CID
    QString SubItemName;  // CNM
    QString Unit;
    QString Type;
    QString Tag;
    QVariant Measured;
    QVariant Reconciled;
    QVariant Error;
};

// Stores the row for the period that starts at `periodStart` (day count) in
// the task's history, adding the variable on first use and replacing a row
// the period already holds. False when it could not be written; the run log
// then names the variable.
bool SaveHistValue(double periodStart, const HistValueRow& row);

// What the history holds for one variable and period.
struct HistValue {
    QString Type;   // MTP
    QString Value;  // the value column as text; empty for NULL
    QString Unit;   // QUT
};

// The value column ("MVAL" or "RVAL") of the variable (kind, item,
// sub-item) for the balancing period that ends at `time` ("dd.mm.yyyy hh:nn",
// only its first 16 characters count), that is the period that starts one
// balancing period earlier; with `last` the newest period that starts then or
// before. False when the history cannot be opened, the time is no date-time,
// the column is neither of the two or no row is stored.
bool QueryHistoryVariableValue(Kind kind, int item, int subItem, const QString& time, bool last,
                               const QString& column, HistValue& found);
// The same for the task's variable that carries the tag (any letter case);
// `found.Type` then holds the variable's kind code. Of several variables with
// the tag the one added first answers.
bool QueryHistoryTagValue(const QString& tag, const QString& time, bool last, const QString& column,
                          HistValue& found);

// The reconciled QMIN stored for the period that starts at `periodStart`
// ("dd.mm.yyyy hh:nn"), the quality of the solution stored for it; -1 when
// none is stored or the history cannot be read.
double GetHistStatus(const QString& periodStart);

}  // namespace voran
