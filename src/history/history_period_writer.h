#pragma once
// Writes the rows of one balancing period into the open history of the task
// (its own file or, with a shared history, its rows there) as one
// transaction: every row of the period is stored, or none and the period
// stays as it was. Variables seen for the first time get their row in HIST;
// a value row the period holds already is replaced (upsert).

#include "history/history_rows.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace voran {

class Db;

struct HistPeriodWrite {
    double start = 0;         // DTM: start of the balancing period (day count)
    int minutes = 0;          // CD: length of the balancing period
    bool replace = false;     // first remove every value the period holds
    bool variablesOnly = false;  // only the variables' rows in HIST, no value
    // The period holds no value yet and the value table need not have its
    // key index (a file filled afresh, whose indexes are made at its end):
    // the rows are inserted, not upserted.
    bool fresh = false;
};

// Stores the rows; false when the history is not open or any statement
// failed, after the transaction was rolled back. A failure leaves its line
// (language text 273 with the period and the variable) in the run log.
bool WriteHistoryPeriod(const HistPeriodWrite& period, const HistRows& rows);

// Several periods in one transaction, in their order: all are stored or
// none. Periods stored together touch each page of the value indexes once
// instead of once per period, which a series of many small stores (the runs
// of a Monte Carlo analysis) gains most from.
struct HistPeriodRows {
    HistPeriodWrite period;
    HistRows rows;
};
bool WriteHistoryPeriods(const QList<HistPeriodRows>& periods);

// While one lives, a run of many periods keeps the task's history open from
// one period to the next, and WriteHistoryPeriods keeps its prepared
// statements for the next period on the same connection: one connection and
// one transaction per period for the whole run. The last one to end closes
// the history.
class HistoryKeptOpenForRun {
public:
    HistoryKeptOpenForRun();
    ~HistoryKeptOpenForRun();
    HistoryKeptOpenForRun(const HistoryKeptOpenForRun&) = delete;
    HistoryKeptOpenForRun& operator=(const HistoryKeptOpenForRun&) = delete;
    static bool active();
};
// Frees the kept statements; every closing or reopening of the history
// calls it before the connection goes.
void DropKeptHistoryWriter();

// A store that failed: its period, the variable whose row could not be
// written (when one is to blame) and the database's reason.
struct HistWriteFailure {
    double start = 0;
    bool hasRow = false;
    QString kind;
    int item = 0;
    int subItem = 0;
    QString reason;
};
// The run-log lines of a failed store (language text 273 with the period
// and the variable, then the reason).
QStringList HistWriteFailureLines(const HistWriteFailure& failure);

// WriteHistoryPeriods into a history file of the task's own open in `db`,
// touching no global, so that a thread that opened its own connection to
// the file may store there while the program goes on: a failure is given
// in `failure` for the caller to log, not logged. One writer serves many
// stores on its connection and keeps its prepared statements between them;
// on an SQLite file the value rows of periods that hold none yet go into
// SQLite one after the other, each value bound as it is.
class PeriodWriter;
class OwnHistoryWriter {
public:
    // `db` must stay open while the writer lives.
    explicit OwnHistoryWriter(const Db& db);
    ~OwnHistoryWriter();
    OwnHistoryWriter(const OwnHistoryWriter&) = delete;
    OwnHistoryWriter& operator=(const OwnHistoryWriter&) = delete;

    bool write(const QList<HistPeriodRows>& periods, HistWriteFailure& failure);

private:
    std::unique_ptr<PeriodWriter> writer_;
};

// For tests: how many value rows one statement writes (0: as many as the
// database takes), and a check run before each statement that writes value
// rows with the number of rows written so far; false makes that statement
// fail as a database error would.
struct HistoryWriteHooks {
    int rowsPerStatement = 0;
    std::function<bool(int rowsWritten)> beforeValueStatement;
};
HistoryWriteHooks& historyWriteHooks();

}  // namespace voran
