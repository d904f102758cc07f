#pragma once
// Periods stored into a history file of the task's own by a thread of their
// own while the program goes on with its work (the runs of a Monte Carlo
// analysis are solved meanwhile). The caller hands over groups of periods;
// each group is stored in one transaction (OwnHistoryWriter), the
// groups in the order handed. The thread opens its own connection to the
// file and closes it before it ends: a database connection is used only on
// the thread that made it. The file must exist with its tables.

#include "history/history_period_writer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace voran {

class HistoryPeriodQueue {
public:
    // `setup`: statements run on the thread's connection before the first
    // store (settings of the connection). Hand waits while `capacity`
    // groups wait to be stored, so that the groups held stay few.
    HistoryPeriodQueue(const QString& path, const QStringList& setup, int capacity);
    // Finish.
    ~HistoryPeriodQueue();
    HistoryPeriodQueue(const HistoryPeriodQueue&) = delete;
    HistoryPeriodQueue& operator=(const HistoryPeriodQueue&) = delete;

    // A group handed after Finish is not stored (a failure).
    void Hand(QList<HistPeriodRows> group);
    // Stores the groups still waiting, then ends the thread; its connection
    // is closed when this returns.
    void Finish();
    // The stores that failed since the last call, in their order (the file
    // that could not be opened, a group that was not stored); the caller
    // logs them (HistWriteFailureLines). A group that failed is stored in
    // no part; the groups after it are stored all the same.
    QList<HistWriteFailure> TakeFailures();
    // A list that holds a stored period's rows (at most two groups' worth are
    // kept), or an empty list when there is none: filled again in place
    // (HistRowFiller), it touches no new memory and keeps the texts that
    // stay the same.
    HistRows TakeSpentRows();

private:
    void work(const QString& path, const QStringList& setup);

    std::mutex mutex_;
    std::condition_variable handed_;
    std::condition_variable taken_;
    std::deque<QList<HistPeriodRows>> waiting_;
    QList<HistWriteFailure> failures_;
    std::vector<HistRows> spent_;
    const int capacity_;
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace voran
