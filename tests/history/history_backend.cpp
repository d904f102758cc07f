/*
 * Lets the same history tests run on the task's own SQLite file and on a shared history in
 * PostgreSQL, with shared() deciding between them. SetUp prepares an empty task and opens the
 * history; a test then writes periods with store(), reads them back as text lines through rowsOf()
 * or variables(), and can make updates fail with failChanges(). The helpers run their statements
 * on the global history handle, so it has to be open, and useTask() reopens it under another task
 * name. Cell() evens out the value types of the two databases so that one expected text fits both.
 */
#include "history/history_backend.h"

#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "history/history_access.h"
#include "history/history_dates.h"
#include "history/history_db.h"
#include "history/history_period_writer.h"
#include "history/history_test_state.h"
#include "history/history_variables.h"
#include "history/local_pg_server.h"
#include "solver/equation_system.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "support/test_env.h"

#include <algorithm>

namespace voran::test {

namespace {

QString Cell(const QVariant& v)
{
    // Null gets its own word so that it differs from an empty text.
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QDateTime) {
        bool ok = false;
        // The history's own conversions bring a timestamp to the form the history uses for dates,
        // whichever database returned it.
        return HistDateValue(HistDateOf(v, ok)).toString();
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Integers and doubles share one format, since the databases may return different types
        // for one column: 5 and 5.0 both give 5. Twelve digits hide rounding noise, so
        // 0.30000000000000004 gives 0.3.
        return QString::number(v.toDouble(), 'g', 12);
    default:
        return v.toString();
    }
}

}  // namespace

// The test framework appends this to the test name and accepts only letters, digits and
// underscores in it.
std::string HistBackendName(const ::testing::TestParamInfo<HistBackend>& info)
{
    return info.param == HistBackend::OwnFile ? "OwnFile" : "SharedServer";
}

void HistoryBackendTest::SetUp()
{
    folder_ = StartWithNoHistory(QStringLiteral("history_backend"), QStringLiteral("PLANT"));
    ClearModel();
    gTask.Title = QStringLiteral("Plant");
    gTask.BalancingPeriod = 60;
    gRunFiles = RunFileNames {};
    gRunFiles.RunLog = folder_ + QStringLiteral("RUN.LOG");
    historyWriteHooks() = HistoryWriteHooks {};
    if (!shared()) {
        ASSERT_TRUE(CreateOrOpenHistoryDb());
        return;
    }
    test::ServerAbsence why;
    LocalPgServer* server = LocalPgServer::processServer(why);
    // This has to end the set-up, because the server pointer is used right below.
    if (!server)
        VORAN_END_WITHOUT_SERVER(why);
    gFolders.Conf = freshFolder(QStringLiteral("history_backend_conf"));
    QString failure;
    ASSERT_TRUE(server->useAsSharedHistory(failure)) << failure.toStdString();
    ASSERT_TRUE(CreateOrOpenHistoryDb());
}

void HistoryBackendTest::TearDown()
{
    historyWriteHooks() = HistoryWriteHooks {};
    gRunFiles = RunFileNames {};
    EndWithNoHistory();
    // Only the shared form changes the source tables and the folders, so only it restores them.
    if (shared()) {
        ResetSourceTables();
        gFolders = FolderSet {};
    }
    ClearModel();
}

void HistoryBackendTest::useTask(const QString& task)
{
    // The history is closed while the old name still stands. The new name then leads to another
    // file or, in a shared history, to another task in the same tables.
    CloseHistoryDb(false);
    gTaskFile.Name = task;
    ASSERT_TRUE(CreateOrOpenHistoryDb());
}

// The length goes both into the task and into the period written. A fatal assertion here leaves
// only this helper, and the calling test runs on; the same holds for useTask() and run().
void HistoryBackendTest::store(double start, int minutes, const HistRows& rows)
{
    gTask.BalancingPeriod = minutes;
    HistPeriodWrite period;
    period.start = start;
    period.minutes = minutes;
    ASSERT_TRUE(WriteHistoryPeriod(period, rows)) << readFile(gRunFiles.RunLog).toStdString();
}

void HistoryBackendTest::run(const QString& sql)
{
    const ExecResult r = RunStatement(HistoryHandle(), SqlStatement(sql));
    ASSERT_FALSE(r.error.failed()) << sql.toStdString() << ": " << r.error.description.toStdString();
}

// The condition is the text that follows the column in the trigger, so ">5" gives WHEN
// NEW.column>5. Only updates fail; inserts and deletes pass. The trigger is named after the table,
// so a second call for the same table needs clearFailures() first.
void HistoryBackendTest::failChanges(const QString& table, const QString& column, const QString& condition)
{
    const QString name = HistTableName(table);
    if (!shared()) {
        // ABORT undoes the failing statement but leaves an open SQLite transaction usable, whereas
        // the PostgreSQL exception below blocks its transaction until a rollback.
        run(QStringLiteral("CREATE TRIGGER FAIL_%1 BEFORE UPDATE ON %1 WHEN NEW.%2%3 BEGIN "
                           "SELECT RAISE(ABORT,'injected failure'); END")
                .arg(name, column, condition));
        return;
    }
    // A PostgreSQL trigger needs a function to call. One function serves all tables, and OR
    // REPLACE lets this run again for the next one.
    run(QStringLiteral("CREATE OR REPLACE FUNCTION fail_change() RETURNS trigger AS $$ BEGIN "
                       "RAISE EXCEPTION 'injected failure'; END $$ LANGUAGE plpgsql"));
    run(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE UPDATE ON %1 FOR EACH ROW WHEN (NEW.%2%3) "
                       "EXECUTE FUNCTION fail_change()")
            .arg(name, column, condition));
}

void HistoryBackendTest::clearFailures(const QString& table)
{
    const QString name = HistTableName(table);
    // PostgreSQL trigger names belong to a table, so the table must be named; in SQLite the
    // trigger name alone is enough.
    if (shared())
        run(QStringLiteral("DROP TRIGGER IF EXISTS fail_%1 ON %1").arg(name));
    else
        run(QStringLiteral("DROP TRIGGER IF EXISTS FAIL_%1").arg(name));
}

QStringList HistoryBackendTest::rowsOf(const SqlStatement& statement)
{
    const Recordset rs = OpenRecordset(HistoryHandle(), statement);
    // A failed query marks the test as failed with its text and error, so an empty result is not
    // mistaken for an empty table.
    EXPECT_TRUE(rs.valid) << statement.text.toStdString() << ": " << rs.error.description.toStdString();
    QStringList lines;
    for (const QVariantList& row : rs.rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells.append(Cell(v));
        lines.append(cells.join(QLatin1Char('|')));
    }
    return lines;
}

QStringList HistoryBackendTest::variables()
{
    const QString hist = HistTableName(QStringLiteral("HIST"));
    QString sql = QStringLiteral("SELECT H.QTP,H.QID,H.QNM,H.CID,H.CNM");
    // Each count is a subquery of its own. Joining the tables would multiply the rows: 2 records
    // in one and 3 in another would count as 6, and a variable without records would drop out
    // instead of showing 0.
    for (const char* table : {"HIST2", "HIST3", "HIST4"})
        sql += QStringLiteral(",(SELECT count(*) FROM ") + HistTableName(QString::fromLatin1(table)) +
               QStringLiteral(" X WHERE X.IDX=H.COUNT)");
    sql += QStringLiteral(" FROM ") + hist + QStringLiteral(" H");
    QVariantList values;
    // The shared tables also hold the variables of other tasks, while the own file has just the
    // one task and needs no filter.
    if (shared()) {
        sql += QStringLiteral(" WHERE H.TID=?");
        values.append(gHistoryDb.TaskId);
    }
    QStringList lines = rowsOf(SqlStatement(sql, values));
    // The query sets no order, and text order may differ between the databases. Sorting here
    // compares whole lines as text, so item 10 comes before item 2.
    std::sort(lines.begin(), lines.end());
    return lines;
}

HistValueRow Row(const QString& kind, int item, int subItem, const QString& name, const QString& tag, QVariant measured,
                 QVariant reconciled)
{
    HistValueRow r;
    r.Kind = kind;
    r.Item = item;
    r.SubItem = subItem;
    r.ItemName = name;
    r.Unit = kind == QLatin1String("T") ? QStringLiteral("C") : QStringLiteral("T/H");
    r.Type = QStringLiteral("M");
    r.Tag = tag;
    // An argument without a value becomes a Null that still has the type double, so the column's
    // type is known when it is bound.
    r.Measured = measured.isValid() ? measured : QVariant(QMetaType(QMetaType::Double));
    r.Reconciled = reconciled.isValid() ? reconciled : QVariant(QMetaType(QMetaType::Double));
    r.Error = QVariant(QMetaType(QMetaType::Double));
    return r;
}

}  // namespace voran::test
