#include "scenarios/montecarlo/monte_carlo_history.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "history/history.h"

#include <QScopedValueRollback>
#include <QSet>

#include <utility>

namespace voran {

namespace {

// True when the first run's rows carry at most `limit` different tags. The
// lookup by tag (MTAG, CD, DTM) then takes each run's rows at the end of as
// many parts of it, a few pages a group of runs; with a tag for every
// measurement they would land all over it, as in the value key. The runs
// change values only, so the first run's rows carry every tag.
bool fewTags(const QList<HistPeriodRows>& runs, int limit)
{
    if (runs.isEmpty())
        return false;
    QSet<QString> tags;
    for (const HistValueRow& row : runs.first().rows) {
        tags.insert(row.Tag);
        if (tags.size() > limit)
            return false;
    }
    return true;
}

}  // namespace

QString MonteCarloHistoryName(const QString& ownName)
{
    return ownName + QStringLiteral("@MC");
}

bool CreateHistoryMC(const QString& folder, const QString& ownName)
{
    CloseHistoryDb(false);
    const QString name = MonteCarloHistoryName(ownName);
    if (!RemoveHistoryFiles(folder, name)) {
        Beep();
        return false;
    }
    // The template gives the new file when there is one; the tables it lacks
    // are made either way.
    const QString file = HistoryDbFile(folder, name);
    Db handle;
    bool made = OpenOrCreateDatabase(file, QStringLiteral("HIST"), handle, true) &&
                CreateHistoryTables(file, handle);
    // Pages of 16 KB instead of SQLite's 4 KB: the value key made at the end
    // reads the whole file a page at a time, and the store's thread writes
    // its groups of runs page by page, each then a quarter as many reads
    // and writes. The file holds no value yet, so it is rewritten at once;
    // a page size is set outside the write-ahead log only.
    for (const char* setup : {"PRAGMA journal_mode=DELETE", "PRAGMA page_size=16384", "VACUUM"})
        made = made && !RunStatement(handle, SqlStatement(QString::fromLatin1(setup))).error.failed();
    CloseObject(handle);
    if (!made)
        Beep();
    return made;
}

MonteCarloHistoryScope::MonteCarloHistoryScope()
    : source_(gTaskData.HistoryDtb), available_(gHistoryDb.HistoryAvailable),
      existsAtOpen_(gHistoryDb.ExistsAtOpen), taskId_(gHistoryDb.TaskId)
{
    CloseHistoryDb(false);
    gTaskData.HistoryDtb.clear();
}

MonteCarloHistoryScope::~MonteCarloHistoryScope()
{
    CloseHistoryDb(false);
    gTaskData.HistoryDtb = source_;
    gHistoryDb.HistoryAvailable = available_;
    gHistoryDb.ExistsAtOpen = existsAtOpen_;
    gHistoryDb.TaskId = taskId_;
}

MonteCarloRunStore::MonteCarloRunStore(const QString& ownName, int runs, int fewTags)
    : ownName_(ownName), runs_(runs), fewTags_(fewTags)
{
}

MonteCarloRunStore::~MonteCarloRunStore()
{
    Flush();
}

bool MonteCarloRunStore::SaveMonteHist(const TaskModel& task)
{
    HistPeriodRows run;
    if (task.Solved != -1 || !TaskHistPeriod(run.period))
        return false;
    // A list that held the rows of a stored run is filled again.
    if (queue_)
        run.rows = queue_->TakeSpentRows();
    CollectHistoryRows(false, run.rows);
    pending_.append(std::move(run));
    // A group that would end with the last run goes in small groups.
    ++kept_;
    const bool last = runs_ > 0 && kept_ + kRunsPerCommit - pending_.size() >= runs_;
    const bool full = pending_.size() >= (last ? kLastRunsPerCommit : kRunsPerCommit);
    return (!full || store()) && logFailures();
}

bool MonteCarloRunStore::Flush()
{
    const bool stored = store();
    if (queue_)
        queue_->Finish();
    const bool logged = logFailures();
    queue_.reset();
    const bool indexed = makeIndexes();
    // Damage the engine met in the file is dealt with now, as when the
    // history closes.
    if (!path_.isEmpty() && DamageReported(path_))
        IsSoundOrRecovered(path_);
    return stored && logged && indexed;
}

bool MonteCarloRunStore::open(const QList<HistPeriodRows>& runs)
{
    if (queue_)
        return true;
    const QScopedValueRollback<QString> name(gTaskFile.Name, MonteCarloHistoryName(ownName_));
    if (!CreateOrOpenHistoryDb())
        return false;
    // Every run writes its task copy, which closes the history; the runs
    // are stored over a connection of the store's own thread.
    Db db = std::exchange(gHistoryDb.Database, Db());
    path_ = std::exchange(gHistoryDb.Path, QString());
    gHistoryDb.HistoryOpen = false;
    // Rows of new periods into a file made afresh go in without the value
    // key: each run's rows would land all over it, a page of it for every
    // variable. So do they without the lookup by tag, unless they carry few
    // tags.
    if (stored_.isEmpty()) {
        const Recordset values = OpenRecordset(db, SqlStatement(QStringLiteral("SELECT 1 FROM HIST2 LIMIT 1")));
        fresh_ = values.valid && values.rows.isEmpty();
        unindexed_ = fresh_ && DropHistoryValueIndexes(db, fewTags(runs, fewTags_));
    }
    CloseObject(db);
    // Each analysis makes this file anew, so runs that a power failure takes
    // from it are no loss: the commits need not wait for the disk (the file
    // stays sound). The write-ahead log is copied into the file after every
    // group (a checkpoint once it holds 1 MB, where SQLite's default waits
    // for 1000 pages, 16 MB here), by the store's thread, so that closing
    // the store after the last run has almost nothing left to copy.
    // Unindexed, a group of runs fills new pages only, a few MB, and the
    // page cache need not grow with the file to its 64 MB.
    QStringList setup {QStringLiteral("PRAGMA synchronous=NORMAL"), QStringLiteral("PRAGMA wal_autocheckpoint=64")};
    if (unindexed_)
        setup.append(QStringLiteral("PRAGMA cache_size=-8192"));
    // Two groups wait at most while one is stored.
    queue_ = std::make_unique<HistoryPeriodQueue>(path_, setup, 2);
    return true;
}

bool MonteCarloRunStore::store()
{
    if (pending_.isEmpty())
        return true;
    QList<HistPeriodRows> runs = std::exchange(pending_, {});
    if (!open(runs))
        return false;
    for (HistPeriodRows& run : runs) {
        // A period handed over already (each run has a period of its own, so
        // this does not happen) has its rows replaced: the earlier ones are
        // removed first, which needs no key.
        const std::pair<double, int> period {run.period.start, run.period.minutes};
        const bool repeated = stored_.contains(period);
        run.period.replace = run.period.replace || (repeated && fresh_);
        run.period.fresh = fresh_;
        stored_.insert(period);
    }
    queue_->Hand(std::move(runs));
    return true;
}

bool MonteCarloRunStore::logFailures()
{
    if (!queue_)
        return true;
    const QList<HistWriteFailure> failures = queue_->TakeFailures();
    for (const HistWriteFailure& failure : failures)
        AppendToLog(QString(), HistWriteFailureLines(failure));
    return failures.isEmpty();
}

bool MonteCarloRunStore::makeIndexes()
{
    if (!unindexed_)
        return true;
    unindexed_ = false;
    Db db = Db::openFile(path_, false);
    if (!db.isOpen())
        return false;
    // The new index pages go straight into the file rather than through the
    // write-ahead log and again into the file: a rollback journal keeps only
    // the pages a change overwrites, and these are new pages.
    RunStatement(db, SqlStatement(QStringLiteral("PRAGMA journal_mode=DELETE")));
    const bool made = CreateHistoryValueIndexes(db);
    RunStatement(db, SqlStatement(QStringLiteral("PRAGMA journal_mode=WAL")));
    CloseObject(db);
    return made;
}

}  // namespace voran
