#include "history/history_period_queue.h"

#include "core/db/db.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace voran {

HistoryPeriodQueue::HistoryPeriodQueue(const QString& path, const QStringList& setup, int capacity)
    : capacity_(std::max(capacity, 1)), thread_([this, path, setup] { work(path, setup); })
{
}

HistoryPeriodQueue::~HistoryPeriodQueue()
{
    Finish();
}

void HistoryPeriodQueue::Hand(QList<HistPeriodRows> group)
{
    if (group.isEmpty())
        return;
    std::unique_lock lock(mutex_);
    if (ending_) {
        // A group after the end has no thread left to store it.
        HistWriteFailure failure;
        failure.start = group.first().period.start;
        failure.reason = QStringLiteral("The store has ended.");
        failures_.append(failure);
        return;
    }
    taken_.wait(lock, [this] { return int(waiting_.size()) < capacity_; });
    waiting_.push_back(std::move(group));
    handed_.notify_one();
}

void HistoryPeriodQueue::Finish()
{
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
        handed_.notify_one();
    }
    if (thread_.joinable())
        thread_.join();
}

QList<HistWriteFailure> HistoryPeriodQueue::TakeFailures()
{
    const std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
}

HistRows HistoryPeriodQueue::TakeSpentRows()
{
    const std::lock_guard lock(mutex_);
    if (spent_.empty())
        return {};
    HistRows rows = std::move(spent_.back());
    spent_.pop_back();
    return rows;
}

void HistoryPeriodQueue::work(const QString& path, const QStringList& setup)
{
    DbError error;
    Db db = Db::openFile(path, false, &error);
    for (const QString& statement : setup)
        RunStatement(db, SqlStatement(statement));
    auto writer = std::make_unique<OwnHistoryWriter>(db);
    for (;;) {
        QList<HistPeriodRows> group;
        {
            std::unique_lock lock(mutex_);
            handed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
            if (waiting_.empty())
                break;
            group = std::move(waiting_.front());
            waiting_.pop_front();
            taken_.notify_one();
        }
        HistWriteFailure failure;
        bool stored = false;
        if (db.isOpen()) {
            stored = writer->write(group, failure);
        } else {
            failure.start = group.first().period.start;
            failure.reason = error.description;
        }
        // The lists of rows go back as they are, to be filled again in
        // place with the rows of the periods still to come.
        const std::lock_guard lock(mutex_);
        if (!stored)
            failures_.append(failure);
        // Two groups' worth are kept: the analysis takes them while the
        // next group is stored.
        for (HistPeriodRows& period : group) {
            if (spent_.size() >= 2 * std::size_t(group.size()))
                break;
            spent_.push_back(std::move(period.rows));
        }
    }
    // Its prepared statements are freed before the connection closes.
    writer.reset();
    CloseObject(db);
}

}  // namespace voran
