#include "history/history_period_writer.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/history_access.h"
#include "history/history_dates.h"
#include "history/history_db.h"
#include "history/history_dialect.h"
#include "history/history_tasks.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>

#include <algorithm>
#include <memory>
#include <vector>

namespace voran {

namespace {

const QStringList kValueColumns = {"IDX", "DTM", "CD", "QUT", "MTP", "MTAG", "MVAL", "RVAL", "MERR"};
const QStringList kValueKey = {"IDX", "DTM", "CD"};

// The key of a variable of the task: kind code (any letter case), item, sub-item.
struct VariableKey {
    QString kind;  // trimmed, in capitals
    int item = 0;
    int subItem = 0;

    VariableKey(const QString& anyKind, int anyItem, int anySubItem) : item(anyItem), subItem(anySubItem)
    {
        // The kinds of the program's rows are written as they are kept; only
        // another spelling is made anew.
        const bool kept = !anyKind.isEmpty() && !anyKind.front().isSpace() && !anyKind.back().isSpace() &&
                          std::none_of(anyKind.begin(), anyKind.end(), [](QChar c) { return c.isLower(); });
        kind = kept || anyKind.isEmpty() ? anyKind : anyKind.trimmed().toUpper();
    }
    bool operator==(const VariableKey& other) const
    {
        return item == other.item && subItem == other.subItem && kind == other.kind;
    }
};
size_t qHash(const VariableKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.kind, key.item, key.subItem);
}

// A text cut to the width of its column; an empty text is stored as an
// empty text, not as Null.
QString Fit(const QString& text, int width)
{
    const QString fitted = text.left(width);
    return fitted.isNull() ? QStringLiteral("") : fitted;
}

}  // namespace

// With `shared` false the writer touches no global: the task's own history
// file, written on any thread that opened `db`.
class PeriodWriter {
public:
    PeriodWriter(const Db& db, bool shared) : db_(db), dialect_(DialectOf(db)), shared_(shared) {}

    bool write(const QList<HistPeriodRows>& periods)
    {
        failedRow_ = nullptr;
        error_.clear();
        failure_ = HistWriteFailure {};
        if (periods.isEmpty())
            return true;
        usePeriod(periods.first().period);
        if (shared_) {
            taskId_ = GetHistTaskId(gTaskFile.Name, gTask.Title, QString(), true);
            const HistRows& rows = periods.first().rows;
            if (taskId_ <= 0)
                return fail(rows.isEmpty() ? nullptr : &rows.first(), QString());
        }
        if (!begin())
            return fail(nullptr, error_);
        bool ok = variablesKnown() || loadVariables();
        for (qsizetype i = 0; ok && i < periods.size(); ++i) {
            const HistRows& rows = periods[i].rows;
            usePeriod(periods[i].period);
            ok = (!period_.replace || removePeriod()) && addVariables(rows) &&
                 (period_.variablesOnly || storeValues(rows));
        }
        if (ok && finish())
            return true;
        rollback();
        loadedAt_ = -1;
        return fail(failedRow_, error_);
    }

    const HistWriteFailure& failure() const { return failure_; }

private:
    void usePeriod(const HistPeriodWrite& period)
    {
        period_ = period;
        dtm_ = HistDateValue(period.start);
    }

    bool run(const SqlStatement& statement)
    {
        const ExecResult r = RunStatement(db_, statement);
        if (r.error.failed()) {
            error_ = r.error.description;
            return false;
        }
        return true;
    }

    bool run(PreparedStatement& statement, const QVariantList& values)
    {
        const ExecResult r = statement.run(values);
        if (r.error.failed()) {
            error_ = r.error.description;
            return false;
        }
        return true;
    }

    // The start and the commit of a period's transaction, as statements
    // prepared once for the writer's periods.
    bool begin()
    {
        const QString text = BeginWriteText(dialect_);
        if (!text.isEmpty())
            return runKept(begin_, text);
        if (db_.connection().transaction())
            return true;
        error_ = QStringLiteral("The transaction cannot be started.");
        return false;
    }

    bool finish()
    {
        if (!BeginWriteText(dialect_).isEmpty())
            return runKept(commit_, QStringLiteral("COMMIT"));
        if (db_.connection().commit())
            return true;
        error_ = QStringLiteral("The transaction cannot be committed.");
        return false;
    }

    bool runKept(std::unique_ptr<PreparedStatement>& statement, const QString& text)
    {
        if (!statement)
            statement = std::make_unique<PreparedStatement>(db_, text);
        return run(*statement, {});
    }

    void rollback()
    {
        if (!BeginWriteText(dialect_).isEmpty())
            RunStatement(db_, SqlStatement(QStringLiteral("ROLLBACK")));
        else
            db_.connection().rollback();
    }

    // A history table: in a shared history the program's own prefix goes
    // before its name.
    QString tableName(const QString& name) const { return shared_ ? HistTableName(name) : name; }

    // The task's rows of other tables than the variables.
    QString ofTask() const
    {
        return shared_ ? QStringLiteral(" AND IDX IN (SELECT COUNT FROM ") + tableName(QStringLiteral("HIST")) +
                             QStringLiteral(" WHERE TID=?)")
                       : QString();
    }

    bool removePeriod()
    {
        QVariantList values {dtm_, period_.minutes};
        if (shared_)
            values.append(taskId_);
        return run(SqlStatement(QStringLiteral("DELETE FROM ") + tableName(QStringLiteral("HIST2")) +
                                    QStringLiteral(" WHERE DTM=? AND CD=?") + ofTask(),
                                values));
    }

    // The change counter of the task's own file as this connection sees it:
    // it moves when another connection commits; -1 when not known.
    qlonglong fileVersion()
    {
        if (shared_ || dialect_ != HistDialect::SQLite)
            return -1;
        const Recordset rs = OpenRecordset(db_, SqlStatement(QStringLiteral("PRAGMA data_version")));
        return rs.valid && !rs.rows.isEmpty() ? rs.rows.first().value(0).toLongLong() : -1;
    }

    // The variables read for an earlier period of this writer still hold:
    // nobody but this connection has written the file since.
    bool variablesKnown()
    {
        const qlonglong version = fileVersion();
        const bool known = version >= 0 && version == loadedAt_;
        loadedAt_ = version;
        return known;
    }

    bool loadVariables()
    {
        SqlStatement select(QStringLiteral("SELECT COUNT,QTP,QID,CID,QNM,CNM FROM ") +
                            tableName(QStringLiteral("HIST")));
        if (shared_) {
            select.text += QStringLiteral(" WHERE TID=?");
            select.values.append(taskId_);
        }
        const Recordset rs = OpenRecordset(db_, select);
        if (!rs.valid) {
            error_ = rs.error.description;
            return false;
        }
        index_.clear();
        names_.clear();
        for (const QVariantList& r : rs.rows) {
            const VariableKey key(r.value(1).toString(), r.value(2).toInt(), r.value(3).toInt());
            index_.insert(key, r.value(0).toLongLong());
            names_.insert(key, {r.value(4).toString(), r.value(5).toString()});
        }
        return true;
    }

    // Variables seen for the first time, in statements of many rows; a row
    // that another program added meanwhile is left as it is. Then the keys
    // are read again.
    bool addVariables(const HistRows& rows)
    {
        QStringList columns = {"QTP", "QID", "QNM", "CID", "CNM"};
        QStringList key = {"QTP", "QID", "CID"};
        if (shared_) {
            columns.append(QStringLiteral("TID"));
            key.prepend(QStringLiteral("TID"));
        }
        QList<const HistValueRow*> missing;
        QSet<VariableKey> seen;
        for (const HistValueRow& row : rows) {
            const VariableKey k(row.Kind, row.Item, row.SubItem);
            if (!index_.contains(k) && !seen.contains(k)) {
                seen.insert(k);
                missing.append(&row);
            }
        }
        if (missing.isEmpty())
            return true;
        const QString table = tableName(QStringLiteral("HIST"));
        const int limit = UpsertRowLimit(dialect_, int(columns.size()));
        for (qsizetype first = 0; first < missing.size(); first += limit) {
            const int count = int(std::min<qsizetype>(limit, missing.size() - first));
            SqlStatement insert(InsertIgnoreText(dialect_, table, columns, key, count));
            for (int i = 0; i < count; ++i) {
                const HistValueRow& row = *missing[first + i];
                insert.values << row.Kind.trimmed().toUpper() << row.Item << Fit(row.ItemName, 16) << row.SubItem
                              << Fit(row.SubItemName, 16);
                if (shared_)
                    insert.values << taskId_;
            }
            if (!run(insert)) {
                failedRow_ = missing[first];
                return false;
            }
        }
        return loadVariables();
    }

    // In a shared history a variable is its number and its names: a row whose
    // number is stored there under another item's name is refused, never
    // stored under that name. A name that one side lacks matches any.
    bool namesMatch(const HistValueRow& row)
    {
        if (!shared_)
            return true;
        const auto stored = names_.value(VariableKey(row.Kind, row.Item, row.SubItem));
        const auto same = [](const QString& a, const QString& b) {
            return a.trimmed().isEmpty() || b.trimmed().isEmpty() ||
                   FoldedKey(a.trimmed()) == FoldedKey(b.trimmed());
        };
        if (same(stored.first, Fit(row.ItemName, 16)) && same(stored.second, Fit(row.SubItemName, 16)))
            return true;
        const auto both = [](const QString& item, const QString& subItem) {
            return subItem.trimmed().isEmpty() ? item.trimmed() : item.trimmed() + QLatin1Char('/') + subItem.trimmed();
        };
        failedRow_ = &row;
        error_ = GetText(9484).arg(both(stored.first, stored.second), both(row.ItemName, row.SubItemName));
        return false;
    }

    // The variable's number in HIST; 0, with the row to blame, when it has none.
    qlonglong indexOf(const HistValueRow& row)
    {
        const qlonglong idx = index_.value(VariableKey(row.Kind, row.Item, row.SubItem), 0);
        if (idx <= 0) {
            failedRow_ = &row;
            error_ = QStringLiteral("The variable has no row in the history.");
        }
        return idx;
    }

    // The row stored for a variable: its number, the row whose values are
    // stored and the first row of the variable, which a failure names.
    struct ChosenRow {
        qlonglong idx;
        const HistValueRow* row;
        const HistValueRow* first;
    };

    // One value row per variable, at the place of its first row: the last
    // row written wins. False, with the row to blame, when a variable has no
    // number in the history or other names than stored.
    bool chooseRows(const HistRows& rows, std::vector<ChosenRow>& chosen)
    {
        chosen.reserve(size_t(rows.size()));
        QHash<qlonglong, size_t> byIndex;
        byIndex.reserve(rows.size());
        for (const HistValueRow& row : rows) {
            const qlonglong idx = indexOf(row);
            if (idx <= 0 || !namesMatch(row))
                return false;
            if (const auto at = byIndex.constFind(idx); at != byIndex.constEnd()) {
                chosen[*at].row = &row;
                continue;
            }
            byIndex.insert(idx, chosen.size());
            chosen.push_back({idx, &row, &row});
        }
        return true;
    }

    bool storeValues(const HistRows& rows)
    {
        if (!shared_ && dialect_ == HistDialect::SQLite && historyWriteHooks().rowsPerStatement <= 0) {
            std::unique_ptr<SqliteRowStatement>& one = period_.fresh ? rowInsert_ : rowUpsert_;
            if (!one) {
                const QString table = tableName(QStringLiteral("HIST2"));
                one = std::make_unique<SqliteRowStatement>(
                    db_, period_.fresh ? InsertRowsText(table, kValueColumns, 1)
                                       : UpsertText(dialect_, table, kValueColumns, kValueKey, 1));
            }
            if (one->ready())
                return bindRows(rows, *one, period_.fresh ? 1 : UpsertRowLimit(dialect_, int(kValueColumns.size())));
        }
        std::vector<ChosenRow> chosen;
        if (!chooseRows(rows, chosen))
            return false;
        QList<QVariantList> values;
        values.reserve(qsizetype(chosen.size()));
        for (const ChosenRow& c : chosen) {
            const HistValueRow& row = *c.row;
            values.append(QVariantList {c.idx,
                                        dtm_,
                                        period_.minutes,
                                        Fit(row.Unit, 16),
                                        Fit(row.Type, 1),
                                        Fit(row.Tag, 64),
                                        row.Measured,
                                        row.Reconciled,
                                        row.Error});
        }
        const HistoryWriteHooks& hooks = historyWriteHooks();
        int limit = UpsertRowLimit(dialect_, int(kValueColumns.size()));
        if (hooks.rowsPerStatement > 0)
            limit = std::min(limit, hooks.rowsPerStatement);
        const QString table = tableName(QStringLiteral("HIST2"));
        // The statement of `limit` rows is prepared once and run for every
        // full group, the one of the rest of the rows (as many for every
        // period of the same variables) once for each count of rows.
        const auto text = [&](int rows) {
            return period_.fresh ? InsertRowsText(table, kValueColumns, rows)
                                 : UpsertText(dialect_, table, kValueColumns, kValueKey, rows);
        };
        std::unique_ptr<PreparedStatement>& full = period_.fresh ? fullInsert_ : full_;
        for (qsizetype first = 0; first < values.size(); first += limit) {
            const int count = int(std::min<qsizetype>(limit, values.size() - first));
            QVariantList bound;
            bound.reserve(count * kValueColumns.size());
            for (int i = 0; i < count; ++i)
                bound += values[first + i];
            if (hooks.beforeValueStatement && !hooks.beforeValueStatement(int(first))) {
                failedRow_ = chosen[size_t(first)].first;
                error_ = QStringLiteral("The statement was stopped.");
                return false;
            }
            bool ok = false;
            if (count == limit) {
                if (!full)
                    full = std::make_unique<PreparedStatement>(db_, text(limit));
                ok = run(*full, bound);
            } else {
                std::unique_ptr<PreparedStatement>& rest = period_.fresh ? restInsert_ : rest_;
                if (const QString statement = text(count); !rest || rest->text() != statement)
                    rest = std::make_unique<PreparedStatement>(db_, statement);
                ok = run(*rest, bound);
            }
            if (!ok) {
                failedRow_ = chosen[size_t(first)].first;
                return false;
            }
        }
        return true;
    }

    // The rows of a period into the task's own SQLite file one after the
    // other by a statement of one row (an insert, or an upsert), as the
    // statements of many rows would write them (the same values, the same
    // order, each value of the same type), with no value list made for a
    // row. `group` is the count of rows of those statements: a failure names
    // the first row of its group, and the hook is asked at each group's
    // start, as for them.
    bool bindRows(const HistRows& rows, SqliteRowStatement& insert, int group)
    {
        std::vector<ChosenRow> chosen;
        if (!chooseRows(rows, chosen))
            return false;
        const HistoryWriteHooks& hooks = historyWriteHooks();
        insert.bindValue(2, dtm_);
        insert.bindInteger(3, period_.minutes);
        for (size_t i = 0; i < chosen.size(); ++i) {
            const HistValueRow& row = *chosen[i].row;
            const size_t first = i - i % size_t(group);
            if (i == first && hooks.beforeValueStatement && !hooks.beforeValueStatement(int(i))) {
                failedRow_ = chosen[i].first;
                error_ = QStringLiteral("The statement was stopped.");
                return false;
            }
            insert.bindInteger(1, chosen[i].idx);
            insert.bindText(4, QStringView(row.Unit).left(16));
            insert.bindText(5, QStringView(row.Type).left(1));
            insert.bindText(6, QStringView(row.Tag).left(64));
            insert.bindValue(7, row.Measured);
            insert.bindValue(8, row.Reconciled);
            insert.bindValue(9, row.Error);
            if (const ExecResult r = insert.run(); r.error.failed()) {
                failedRow_ = chosen[first].first;
                error_ = r.error.description;
                return false;
            }
        }
        return true;
    }

    // What the run log is to say of a store that failed: the period and the
    // variable whose row could not be written.
    bool fail(const HistValueRow* row, const QString& reason)
    {
        failure_.start = period_.start;
        failure_.hasRow = row != nullptr;
        if (row) {
            failure_.kind = row->Kind;
            failure_.item = row->Item;
            failure_.subItem = row->SubItem;
        }
        failure_.reason = reason;
        return false;
    }

    Db db_;
    HistDialect dialect_;
    HistPeriodWrite period_;
    QVariant dtm_;
    bool shared_;
    int taskId_ = 0;
    qlonglong loadedAt_ = -1;  // fileVersion() when index_ was read; -1: read it anew
    QHash<VariableKey, qlonglong> index_;
    QHash<VariableKey, std::pair<QString, QString>> names_;  // QNM and CNM by variable
    // Freed with the writer, after the commit or the rollback: a server
    // cannot free a statement inside a failed transaction.
    std::unique_ptr<PreparedStatement> begin_;
    std::unique_ptr<PreparedStatement> commit_;
    std::unique_ptr<PreparedStatement> full_;
    std::unique_ptr<PreparedStatement> fullInsert_;
    std::unique_ptr<PreparedStatement> rest_;
    std::unique_ptr<PreparedStatement> restInsert_;
    std::unique_ptr<SqliteRowStatement> rowInsert_;
    std::unique_ptr<SqliteRowStatement> rowUpsert_;
    const HistValueRow* failedRow_ = nullptr;
    QString error_;
    HistWriteFailure failure_;
};

HistoryWriteHooks& historyWriteHooks()
{
    static HistoryWriteHooks hooks;
    return hooks;
}

QStringList HistWriteFailureLines(const HistWriteFailure& failure)
{
    QString line = GetText(273) + QStringLiteral(": DTM=") + FormatDateTimeText(failure.start);
    if (failure.hasRow)
        line += QStringLiteral(",QTP=") + failure.kind + QStringLiteral(",QID=") + QString::number(failure.item) +
                QStringLiteral(",CID=") + QString::number(failure.subItem);
    QStringList lines {line + QLatin1Char(' ')};
    if (!failure.reason.isEmpty())
        lines.append(failure.reason);
    return lines;
}

namespace {

// The writer of a run that keeps the history open from one period to the
// next, with the connection it was made for: its prepared statements serve
// every period of the run.
struct KeptWriter {
    int runs = 0;
    std::unique_ptr<PeriodWriter> writer;
    QString connection;
    bool shared = false;
};

KeptWriter& keptWriter()
{
    static KeptWriter kept;
    return kept;
}

}  // namespace

HistoryKeptOpenForRun::HistoryKeptOpenForRun()
{
    ++keptWriter().runs;
}

HistoryKeptOpenForRun::~HistoryKeptOpenForRun()
{
    if (--keptWriter().runs == 0)
        CloseHistoryDb(false);
}

bool HistoryKeptOpenForRun::active()
{
    return keptWriter().runs > 0;
}

void DropKeptHistoryWriter()
{
    keptWriter().writer.reset();
    keptWriter().connection.clear();
}

bool WriteHistoryPeriods(const QList<HistPeriodRows>& periods)
{
    const Db db = HistoryHandle();
    if (!db.isOpen())
        return false;
    const bool shared = IsSharedHistory();
    std::unique_ptr<PeriodWriter> own;
    PeriodWriter* writer = nullptr;
    KeptWriter& kept = keptWriter();
    if (HistoryKeptOpenForRun::active()) {
        const QString connection = db.connection().connectionName();
        if (!kept.writer || kept.connection != connection || kept.shared != shared) {
            kept.writer = std::make_unique<PeriodWriter>(db, shared);
            kept.connection = connection;
            kept.shared = shared;
        }
        writer = kept.writer.get();
    } else {
        own = std::make_unique<PeriodWriter>(db, shared);
        writer = own.get();
    }
    if (writer->write(periods))
        return true;
    AppendToLog(QString(), HistWriteFailureLines(writer->failure()));
    // The statements of a store that failed are freed after its rollback;
    // the next period prepares its own.
    if (!own)
        DropKeptHistoryWriter();
    return false;
}

OwnHistoryWriter::OwnHistoryWriter(const Db& db) : writer_(std::make_unique<PeriodWriter>(db, false)) {}

OwnHistoryWriter::~OwnHistoryWriter() = default;

bool OwnHistoryWriter::write(const QList<HistPeriodRows>& periods, HistWriteFailure& failure)
{
    if (writer_->write(periods))
        return true;
    failure = writer_->failure();
    return false;
}

bool WriteHistoryPeriod(const HistPeriodWrite& period, const HistRows& rows)
{
    return WriteHistoryPeriods({HistPeriodRows {period, rows}});
}

}  // namespace voran
