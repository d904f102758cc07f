// Batch mode AC of the built program over hourly periods of the mass-balance
// example: measured values read from a MariaDB source, the results stored in
// the task's own history file and exported to a MariaDB target and to the
// second target of the task configuration; the switches that leave out the
// import, the history and the export.
#include "app/batch_process.h"
#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_schema.h"
#include "core/db/users_db.h"
#include "core/folders/folder_tree.h"
#include "core/messages/language_texts.h"
#include "core/platform/cipher.h"
#include "history/history_db.h"
#include "sources/local_mariadb_server.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "sources/target_row.h"
#include "support/damaged_files.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

using namespace voran;
using test::LocalMariaDbServer;

namespace {

using test::Finished;

class BatchPeriodRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ServerAbsence why;
        server_ = LocalMariaDbServer::processServer(why);
        if (!server_)
            VORAN_END_WITHOUT_SERVER(why);
        admin_ = server_->connect();
        ASSERT_TRUE(admin_.isOpen());
        home_ = test::freshFolder(QStringLiteral("batch-period-run"));
        writeTask();
        registerSourceAndTargets();
        sql("CREATE OR REPLACE TABLE MVAL (TAG VARCHAR(40), DAT DATETIME, VAL DOUBLE)");
        for (const char* table : {"OUT1", "OUT2"})
            sql(QStringLiteral("CREATE OR REPLACE TABLE %1 (TAG VARCHAR(40), DAT DATETIME, VAL DOUBLE)")
                    .arg(QString::fromLatin1(table)));
        // One reading of every tag in the middle of each hour from 06:00 to 11:00.
        for (int hour = 6; hour <= 10; ++hour) {
            const QString at = QStringLiteral("'2024-03-01 %1:30'").arg(hour, 2, 10, QLatin1Char('0'));
            const double feed = 100 + hour;
            sql(QStringLiteral("INSERT INTO MVAL VALUES ('FI101',%1,%2),('FI102',%1,%3),('FI103',%1,%4),"
                               "('FI104',%1,%5)")
                    .arg(at)
                    .arg(feed)
                    .arg(feed * 0.6)
                    .arg(feed * 0.6 + 0.5)
                    .arg(feed - 0.5));
        }
    }
    void TearDown() override
    {
        admin_.close();
        ResetSourceTables();
        gFolders = FolderSet {};
        gCfg.Target2Dtb.clear();
    }

    void sql(const QString& statement)
    {
        const ExecResult r = RunStatement(admin_, SqlStatement(statement));
        ASSERT_FALSE(r.error.failed()) << statement.toStdString() << ": " << r.error.description.toStdString();
    }

    // The example, hourly, reading its four flows from the source MY and
    // exporting to TRG; the second target TRG2 in the task configuration.
    void writeTask()
    {
        QDir().mkpath(home_ + "TASK");
        QString task = QString::fromUtf8(test::readFile(test::sourceDir() + "examples/MASSBAL.BDT"));
        for (int tag = 101; tag <= 104; ++tag) {
            const QString old = QStringLiteral("\"FI%1.PV\"").arg(tag);
            ASSERT_TRUE(task.contains(old));
            task.replace(old, QStringLiteral("\"MY:FI%1[T/H]\"").arg(tag));
        }
        const QString period = "[INTERVALS]\r\n\"6\"\r\n1440";
        ASSERT_TRUE(task.contains(period));
        task.replace(period, "[INTERVALS]\r\n\"6\"\r\n60");
        ASSERT_TRUE(task.contains("[TARGET]\r\n\"\""));
        task.replace("[TARGET]\r\n\"\"", "[TARGET]\r\n\"TRG\"");
        QFile out(home_ + "TASK/MASSBAL.BDT");
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(task.toUtf8());
        out.close();
        gCfg.Target2Dtb = QStringLiteral("TRG2");
        ASSERT_TRUE(WriteTarget2Section(TaskConfigPath(home_ + "TASK/", QStringLiteral("MASSBAL"))));
    }

    SourceTableEntry& addEntry(const QString& id, const QString& table)
    {
        ++gSources.Count;
        ResizeSourceTableArrays();
        SourceTableEntry& e = gSources[gSources.Count];
        e.ID = id;
        server_->fillMySqlEntry(e, table);
        return e;
    }

    void registerSourceAndTargets()
    {
        gFolders.Conf = FolderBelow(home_, folder_names::kConf);
        QDir().mkpath(gFolders.Conf);
        ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey)));
        ResetSourceTables();
        addEntry(QStringLiteral("MY"), QStringLiteral("MVAL")).STAMP = 0;
        addEntry(QStringLiteral("TRG"), QStringLiteral("OUT1")).STAMP = 2;
        addEntry(QStringLiteral("TRG2"), QStringLiteral("OUT2")).STAMP = 2;
        for (int i = 1; i <= gSources.Count; ++i)
            ASSERT_EQ(SaveSourceRecord(i, QString()), 0) << i;
        for (int i = 2; i <= 3; ++i) {
            ++gTargets.Count;
            ResizeTargetTableArrays();
            ExportTargetRow& row = gTargets[gTargets.Count];
            SetDefaultTargetSymbols(row);
            row.ID = gSources[i].ID;
            row.Kind = source_kind::kMySql;
            row.VTAB = gSources[i].VTAB;
        }
        const TargetTableStore stored = StoreTargetTable();
        ASSERT_TRUE(stored.stored) << stored.message.toStdString();
        ResetSourceTables();
    }

    Finished run(const QString& from, const QString& to, const QStringList& switches = {},
                 const QString& mode = QStringLiteral("AC")) const
    {
        return test::runProgram(home_, QStringList {"/A=" + mode, "/tN=" + home_ + "TASK/MASSBAL.BDT", "/d1=" + from,
                                                  "/d2=" + to} +
                                         switches);
    }

    // Changes one column of a registered source in the register file, as a
    // damaged or hand-edited register would hold it.
    void setRegistered(const QString& id, const QString& column, const QVariant& value) const
    {
        Db db = Db::openFile(home_ + "CONF/DSOURCES.DB", false);
        ASSERT_TRUE(db.isOpen());
        const ExecResult r = RunStatement(
            db, SqlStatement(QStringLiteral("UPDATE SOURCES SET %1=? WHERE ID=?").arg(column), {value, id}));
        db.close();
        ASSERT_FALSE(r.error.failed()) << r.error.description.toStdString();
    }

    // The lines of the day's run log from the last start of a run on.
    QStringList lastRunLog() const
    {
        return test::lastRunLog(home_, QStringLiteral("MASSBAL")).split(QStringLiteral("\r\n"));
    }

    // Every period start the history holds, with the stored measured FEED.
    QStringList historyPeriods() const { return test::HourlyFeedPeriods(home_); }

    // "yyyy-mm-dd hh:nn|rows" of a target table, by time.
    QStringList targetPeriods(const QString& table) const
    {
        const Recordset rs = OpenRecordset(
            admin_, SqlStatement(QStringLiteral("SELECT DATE_FORMAT(DAT,'%Y-%m-%d %H:%i'), count(*) FROM ") + table +
                                 QStringLiteral(" GROUP BY DAT ORDER BY DAT")));
        EXPECT_TRUE(rs.valid) << rs.error.description.toStdString();
        QStringList out;
        for (const auto& r : rs.rows)
            out << r.value(0).toString() + u'|' + r.value(1).toString();
        return out;
    }
    QStringList targetRows(const QString& table) const
    {
        const Recordset rs = OpenRecordset(
            admin_, SqlStatement(QStringLiteral("SELECT TAG, DATE_FORMAT(DAT,'%Y-%m-%d %H:%i'), VAL FROM ") + table +
                                 QStringLiteral(" ORDER BY TAG, DAT")));
        QStringList out;
        for (const auto& r : rs.rows)
            out << r.value(0).toString() + u'|' + r.value(1).toString() + u'|' + QString::number(r.value(2).toDouble());
        return out;
    }

    LocalMariaDbServer* server_ = nullptr;
    Db admin_;
    QString home_;
};

}  // namespace

TEST_F(BatchPeriodRun, ThreeHourlyPeriodsAreImportedStoredAndExportedToBothTargets)
{
    const Finished f = run("01.03.2024 06:00", "01.03.2024 08:00");
    ASSERT_EQ(f.exitCode, 0) << f.errors.toStdString() << lastRunLog().join('\n').toStdString();
    // Every connection of the export is let go once nothing uses it any more.
    EXPECT_FALSE(f.errors.contains("still in use")) << f.errors.toStdString();

    // The history holds each period under its start, with the value read for it.
    EXPECT_EQ(historyPeriods(), QStringList({"2024-03-01 06:00|106", "2024-03-01 07:00|107", "2024-03-01 08:00|108"}));

    // Both targets hold the same rows, stamped at the end of each period.
    const QStringList own = targetPeriods("OUT1");
    ASSERT_EQ(own.size(), 3) << own.join(' ').toStdString();
    EXPECT_TRUE(own[0].startsWith("2024-03-01 07:00|"));
    EXPECT_TRUE(own[2].startsWith("2024-03-01 09:00|"));
    EXPECT_EQ(own[0].section('|', 1), own[2].section('|', 1));
    EXPECT_GT(own[0].section('|', 1).toInt(), 6);
    EXPECT_EQ(targetRows("OUT2"), targetRows("OUT1"));

    // The run log: each period with its import, check and calculation.
    const QStringList log = lastRunLog();
    const QString text = log.join("\r\n");
    for (const char* period : {"[01.03.2024 06:00; 01.03.2024 07:00)", "[01.03.2024 07:00; 01.03.2024 08:00)",
                               "[01.03.2024 08:00; 01.03.2024 09:00)"}) {
        const qsizetype at = log.indexOf("Balance: " + QString::fromLatin1(period));
        ASSERT_GE(at, 0) << period << "\n" << text.toStdString();
        ASSERT_GT(log.size(), at + 3);
        EXPECT_TRUE(log[at + 1].endsWith(": Import of measured values ...")) << log[at + 1].toStdString();
    }
    EXPECT_EQ(text.count(": Calculation ..."), 3) << text.toStdString();
    EXPECT_EQ(text.count(": Model calculations ..."), 3);
    EXPECT_TRUE(text.contains(": MASSBAL - End")) << text.toStdString();
}

TEST_F(BatchPeriodRun, SwitchesLeaveOutTheHistoryTheExportAndTheImport)
{
    ASSERT_EQ(run("01.03.2024 06:00", "01.03.2024 06:00").exitCode, 0) << lastRunLog().join('\n').toStdString();
    const QStringList history = historyPeriods();
    const QStringList exported = targetRows("OUT1");
    ASSERT_EQ(history.size(), 1);

    // /nH and /nE: the periods are calculated, nothing is stored or exported.
    const Finished quiet = run("01.03.2024 07:00", "01.03.2024 08:00", {"/nH", "/nE"});
    EXPECT_EQ(quiet.exitCode, 0) << quiet.errors.toStdString();
    EXPECT_EQ(lastRunLog().join("\n").count(": Import of measured values ..."), 2);
    EXPECT_EQ(lastRunLog().join("\n").count(": Model calculations ..."), 2);
    EXPECT_EQ(historyPeriods(), history);
    EXPECT_EQ(targetRows("OUT1"), exported);

    // /nI: the period is calculated from the values the task holds.
    const Finished own = run("01.03.2024 09:00", "01.03.2024 09:00", {"/nI"});
    EXPECT_EQ(own.exitCode, 0) << own.errors.toStdString();
    const QString log = lastRunLog().join("\n");
    EXPECT_FALSE(log.contains("Import of measured values")) << log.toStdString();
    EXPECT_TRUE(log.contains(": Model calculations ...")) << log.toStdString();
    EXPECT_EQ(historyPeriods().size(), 2);
    // The example's own value of FEED, not the source's 109.
    EXPECT_EQ(historyPeriods().last(), QStringLiteral("2024-03-01 09:00|101.2"));
}

// A history whose index of values was damaged on disk: the first period's
// store meets the damage and fails, the history is rebuilt (the damaged file
// kept beside it), the period is stored into the rebuilt file, and so is the
// next one.
TEST_F(BatchPeriodRun, AHistoryFoundDamagedDuringARunIsRebuiltAndThePeriodsStored)
{
    ASSERT_EQ(run("01.03.2024 06:00", "01.03.2024 06:00").exitCode, 0) << lastRunLog().join('\n').toStdString();
    const QString file = HistoryDbFile(home_ + "TASK/", QStringLiteral("MASSBAL"));
    ASSERT_TRUE(test::DestroyIndexPage(file, LineIdIndexName(QStringLiteral("HIST2"))));

    const Finished f = run("01.03.2024 07:00", "01.03.2024 08:00");
    const QString log = lastRunLog().join('\n');
    // The failed store is reported; the store into the rebuilt file succeeds.
    EXPECT_EQ(f.exitCode, 0) << f.errors.toStdString() << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("database disk image is malformed"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("was rebuilt"))) << log.toStdString();
    EXPECT_TRUE(QFile::exists(file + QStringLiteral(".BAK")));
    EXPECT_TRUE(PassesIntegrityCheck(file));
    EXPECT_EQ(historyPeriods(),
              QStringList({"2024-03-01 06:00|106", "2024-03-01 07:00|107", "2024-03-01 08:00|108"}))
        << f.errors.toStdString() << log.toStdString();
}

// A history whose header was damaged on disk does not open: the run keeps it
// as <task>.DB.BAK (with nothing of SQLite's beside it), rebuilds it from its
// pages, names what was saved and stores the period into the rebuilt file.
TEST_F(BatchPeriodRun, AHistoryWithADamagedHeaderIsRebuiltAndThePeriodStored)
{
    ASSERT_EQ(run("01.03.2024 06:00", "01.03.2024 06:00").exitCode, 0) << lastRunLog().join('\n').toStdString();
    const QString file = HistoryDbFile(home_ + "TASK/", QStringLiteral("MASSBAL"));
    ASSERT_TRUE(test::DestroyFileHeader(file));
    const QByteArray damaged = test::readFile(file);

    const Finished f = run("01.03.2024 07:00", "01.03.2024 07:00");
    const QString log = lastRunLog().join('\n');
    EXPECT_EQ(f.exitCode, 0) << f.errors.toStdString() << log.toStdString();
    EXPECT_TRUE(log.contains(GetText(9487).arg(file))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("was rebuilt from what could be read"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("malformed"))) << log.toStdString();
    EXPECT_EQ(test::readFile(file + QStringLiteral(".BAK")), damaged);
    for (const char* companion : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFile::exists(file + QStringLiteral(".BAK") + QLatin1String(companion))) << companion;
    EXPECT_TRUE(PassesIntegrityCheck(file));
    EXPECT_EQ(historyPeriods(), QStringList({"2024-03-01 06:00|106", "2024-03-01 07:00|107"}))
        << f.errors.toStdString() << log.toStdString();
}

// A second target that cannot be written changes nothing: the periods count
// as calculated and every period goes on to the task's own target.
TEST_F(BatchPeriodRun, AFailingSecondTargetLeavesTheResultAndTheOwnTarget)
{
    sql("DROP TABLE OUT2");
    const Finished f = run("01.03.2024 06:00", "01.03.2024 07:00");
    EXPECT_EQ(f.exitCode, 0) << f.errors.toStdString() << lastRunLog().join('\n').toStdString();
    const QStringList own = targetPeriods("OUT1");
    ASSERT_EQ(own.size(), 2) << own.join(' ').toStdString();
    EXPECT_TRUE(own[1].startsWith("2024-03-01 08:00|"));
    EXPECT_EQ(historyPeriods().size(), 2);
    // The second target's failure is in the run log of each period.
    EXPECT_EQ(lastRunLog().filter("TRG2").size(), 2) << lastRunLog().join('\n').toStdString();
}

// A gross-error run of an engineer imports and calculates its periods, stores
// and exports nothing, and leaves its result in the run log.
TEST_F(BatchPeriodRun, AGrossErrorRunCalculatesWithoutStoringOrExporting)
{
    gFolders.UserRoot = FolderBelow(home_, folder_names::kUser);
    QDir().mkpath(gFolders.UserRoot);
    ASSERT_TRUE(AreUsersConverted());
    ASSERT_TRUE(test::SaveTestUser("ENG", "7", "pass word"));

    const Finished f = run("01.03.2024 06:00", "01.03.2024 07:00", {"/uN=ENG", "/uP=pass word"}, "GEE");
    EXPECT_EQ(f.exitCode, 0) << f.errors.toStdString() << lastRunLog().join('\n').toStdString();
    const QString log = lastRunLog().join("\n");
    EXPECT_EQ(log.count(": Import of measured values ..."), 2) << log.toStdString();
    EXPECT_EQ(log.count(": Model calculations ..."), 2);
    EXPECT_TRUE(log.contains("\nNo gross error.\n")) << log.toStdString();
    EXPECT_FALSE(QFile::exists(HistoryDbFile(home_ + "TASK/", QStringLiteral("MASSBAL"))));
    EXPECT_TRUE(targetRows("OUT1").isEmpty());
}

// The task's own target cannot be written: its table is gone, or its server
// does not answer. Every period is calculated and stored; the run ends with
// the status of results that were not delivered and one line saying so.
TEST_F(BatchPeriodRun, AFailedExportEndsTheRunWithItsOwnStatus)
{
    const struct {
        const char* what;
        std::function<void()> breakTarget;
        const char* from;
        const char* to;
    } cases[] = {
        {"table gone", [this] { sql("DROP TABLE OUT1"); }, "01.03.2024 06:00", "01.03.2024 07:00"},
        {"server down", [this] { setRegistered("TRG", "SRV", "127.0.0.1:1"); }, "01.03.2024 08:00",
         "01.03.2024 09:00"},
    };
    qsizetype stored = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakTarget();
        const Finished f = run(c.from, c.to);
        EXPECT_EQ(f.exitCode, 3) << f.errors.toStdString() << lastRunLog().join('\n').toStdString();
        EXPECT_EQ(f.errors.count("periods were calculated"), 1) << f.errors.toStdString();
        EXPECT_TRUE(f.errors.contains("2 of 2 periods were calculated; the results of 2 of them could not be stored "
                                      "or exported; the run log says why: "))
            << f.errors.toStdString();
        stored += 2;
        EXPECT_EQ(historyPeriods().size(), stored);
        // The second target has the rows the own target lacks.
        EXPECT_EQ(targetPeriods("OUT2").size(), stored);
    }
}

// A register whose source definition names a column that cannot stand in a
// statement, or a kind of source the program does not know: the source is
// refused as an unreachable one, named with what is wrong, and no period is
// calculated with standard values in place of the readings.
TEST_F(BatchPeriodRun, ASourceWithAnInvalidDefinitionFailsTheImport)
{
    const struct {
        const char* column;
        QVariant value;
        const char* logged;
    } cases[] = {
        {"TCOL", "TAG' OR '1'='1", "Data source MY; The definition of the data source is invalid: TCOL 'TAG' OR '1'='1'"},
        {"SRC", 99, "The register names a kind of data source that this program does not know (code 99)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const QVariant kept = QString::fromLatin1(c.column) == "SRC" ? QVariant(14) : QVariant("TAG");
        setRegistered("MY", c.column, c.value);
        const Finished f = run("01.03.2024 06:00", "01.03.2024 06:00");
        const QString log = lastRunLog().join('\n');
        EXPECT_EQ(f.exitCode, 1) << f.errors.toStdString() << log.toStdString();
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.logged))) << log.toStdString();
        EXPECT_FALSE(log.contains("was not found")) << log.toStdString();
        EXPECT_FALSE(log.contains(": Model calculations ...")) << log.toStdString();
        EXPECT_FALSE(QFile::exists(HistoryDbFile(home_ + "TASK/", QStringLiteral("MASSBAL"))));
        setRegistered("MY", c.column, kept);
    }
}
