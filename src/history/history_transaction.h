#pragma once
// Changes of the task's history that belong together run as one transaction:
// all of them take effect, or none and the history stays as it was.

#include "core/db/db.h"

#include <QList>

namespace voran {

struct HistChangeResult {
    bool ok = false;
    QList<int> rowsAffected;  // per statement that ran
    SqlStatement failed;      // the statement that failed (empty when none did)
    DbError error;
};

// Runs the statements in order on the open history (HistoryHandle) inside one
// transaction and commits when every one ran; at the first failure the
// transaction is rolled back and, with `report`, the failure is reported as
// the layer reports a failed change ("ExecuteDML", language text 363 and the
// statement). Not ok when the history is not open.
HistChangeResult RunHistoryTransaction(const QList<SqlStatement>& statements, bool report);

}  // namespace voran
