// Older history files stay usable: an old Access history beside the task is
// read through mdbtools (here stand-in programs that print fixtures shaped
// like mdb-export output, since no Access file can be written here), an old
// single-table history is converted, and a damaged history file is rebuilt.

#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/db/access_file.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_schema.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_test_state.h"
#include "history/history_variables.h"
#include "history/old_history_files.h"
#include "support/damaged_files.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace voran {
namespace {

class OldHistoryFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        gTask.BalancingPeriod = 60;
        folder = test::StartWithNoHistory(QStringLiteral("old_history"), QString());
        // Each test makes its history file anew under the same name.
        ForgetCheckedHistoryFiles();
        tools = test::freshFolder(QStringLiteral("old_history_tools"));
        gRunFiles.RunLog = folder + QStringLiteral("RUN.LOG");
        // Stand-ins of mdb-tables and mdb-export: the tables of "X.MDB" are
        // the files of the folder "X.MDB.tables"; each call is noted.
        WriteTool(QStringLiteral("mdb-tables"),
                  "#!/bin/sh\necho \"$@\" >> \"$0.args\"\n"
                  "for f in \"$2.tables\"/*.csv; do [ -e \"$f\" ] && basename \"$f\" .csv; done\nexit 0\n");
        WriteTool(QStringLiteral("mdb-export"),
                  "#!/bin/sh\necho \"$@\" >> \"$0.args\"\nshift 4\ncat \"$1.tables/$2.csv\"\n");
        gMdbToolsFolder = tools;
    }
    void TearDown() override
    {
        test::EndWithNoHistory();
        gMdbToolsFolder.clear();
        gRunFiles.RunLog.clear();
    }
    void WriteTool(const QString& name, const char* script)
    {
        QFile f(tools + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // An old Access history of the task from the fixtures.
    void PutOldFile(const QString& task)
    {
        const QString source = test::sourceDir() + QStringLiteral("tests/history/fixtures/old_history/") + task +
                               QStringLiteral(".MDB.tables/");
        QDir().mkpath(folder + task + QStringLiteral(".MDB.tables"));
        for (const QString& file : QDir(source).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(source + file, folder + task + QStringLiteral(".MDB.tables/") + file));
        QFile mdb(folder + task + QStringLiteral(".MDB"));
        ASSERT_TRUE(mdb.open(QIODevice::WriteOnly));
        mdb.write(QByteArray("\0\1\0\0Standard Jet DB", 19));
    }
    static QStringList Rows(const QString& sql)
    {
        QStringList out;
        for (const QStringList& row : RecordsetToArray(OpenRecordset(HistoryHandle(), sql)))
            out.append(row.join(u'|'));
        return out;
    }
    QString folder;
    QString tools;
};

TEST_F(OldHistoryFiles, AnOldAccessHistoryIsReadAsItIs)
{
    PutOldFile(QStringLiteral("PLANT"));
    const QByteArray oldBytes = test::readFile(folder + QStringLiteral("PLANT.MDB"));
    gTaskFile.Name = QStringLiteral("PLANT");
    EXPECT_TRUE(HistoryFileExists(folder, QStringLiteral("PLANT")));
    ASSERT_TRUE(IsHistOpen());
    EXPECT_TRUE(QFile::exists(HistoryDbFile(folder, QStringLiteral("PLANT"))));
    EXPECT_EQ(test::readFile(folder + QStringLiteral("PLANT.MDB")), oldBytes);
    // The programs get an argument list; dates come in the history's form.
    EXPECT_EQ(test::readFile(tools + QStringLiteral("mdb-tables.args")),
              ("-1 " + folder + "PLANT.MDB\n").toUtf8());
    EXPECT_TRUE(test::readFile(tools + QStringLiteral("mdb-export.args"))
                    .startsWith(("-D %Y-%m-%d %H:%M:%S -T %Y-%m-%d %H:%M:%S " + folder + "PLANT.MDB HIST").toUtf8()));

    // Every row as it was, keys, missing values and texts included.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT,QTP,QID,QNM,CID,CNM,CNM IS NULL FROM HIST ORDER BY COUNT")),
              QStringList({"3|MF|1|FEED|0||0", "7|C|1|FEED|2|Water, pure|0", "9|T|4|T\"hot\"|0||1"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT IDX,DTM,CD,QUT,MTP,MTAG,MVAL,RVAL,MERR,MVAL IS NULL FROM HIST2 ORDER BY IDX,CD")),
              QStringList({"3|2005-03-07 14:00:00|60|T/H|M|FI101.PV|101.25|100.5|0.75|0",
                           "3|2005-03-07 00:00:00|1440|T/H|M|FI101.PV||99.5||1",
                           "7|2005-03-07 14:00:00|60|%|F||100|100|0|0", "9|2005-03-07 14:00:00|60|C|N|||151.5|-1|1"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT IDX,DTM,CD,COMM FROM HIST3")),
              QStringList({"3|2005-03-07 14:00:00|60|pump 2 off,\nvalve \"A\" shut"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT IDX,CD,TP,VAL1,VAL2 IS NULL,VAL9,TXT1,TXT2 IS NULL FROM HIST4")),
              QStringList({"3|1440|1|1.5|1|-3|Steel|1"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT IDX,NUM,USR,MVAL,MERR,DTM2 FROM HIST5")),
              QStringList({"7|0|original|99.5|-2|2005-03-07 14:00:00"}));
    // New variables continue after the old keys.
    ASSERT_TRUE(ExecuteHistoryDML(SqlInsertHistVariable(QStringLiteral("P"), 1, QStringLiteral("P1"), 0, QString()), true));
    EXPECT_EQ(GetHistVarIndex(QStringLiteral("P"), 1, 0), 10);
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(OldHistoryFiles, AnOldSingleTableHistoryIsConverted)
{
    PutOldFile(QStringLiteral("OLD"));
    gTaskFile.Name = QStringLiteral("OLD");
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    ASSERT_TRUE(IsHistOpen());
    ASSERT_EQ(test::recorder().shown.size(), 2u);
    EXPECT_TRUE(test::recorder().shown[0].text.endsWith(QStringLiteral(": OLD.MDB\n The file holds the history in an "
                                                                       "older form. Convert it now?")));
    EXPECT_EQ(test::recorder().shown[1].text, QStringLiteral("History database: OLD.MDB\nThe history has been converted."));
    EXPECT_FALSE(TableExists(HistoryHandle(), QStringLiteral("REC_HIST")));
    // The statistics are the QMIN rows 1 to 4.
    EXPECT_EQ(Rows(QStringLiteral("SELECT QTP,QID,QNM,CID FROM HIST ORDER BY QTP,QID")),
              QStringList({"MF|1|FEED|0", "QMIN|1|QREL|0", "QMIN|2|CHI|0", "QMIN|3|IT|0", "QMIN|4|STAT|0"}));
    // Hour 24 is the last hour of its day, hour 1 its first; a daily row
    // starts at its day.
    EXPECT_EQ(Rows(QStringLiteral("SELECT H2.DTM,H2.CD,H2.MVAL,H2.RVAL,H2.MERR IS NULL FROM HIST2 H2, HIST H "
                                  "WHERE H2.IDX=H.COUNT AND H.QTP='MF' ORDER BY H2.DTM")),
              QStringList({"2005-03-07 00:00:00|60||99|1", "2005-03-07 23:00:00|60|101.5|100.25|0",
                           "2005-03-08 00:00:00|1440|98.5|98|0"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT H.QID,H2.DTM,H2.CD,H2.RVAL FROM HIST2 H2, HIST H WHERE H2.IDX=H.COUNT AND "
                                  "H.QTP='QMIN' ORDER BY H.QID")),
              QStringList({"1|2005-03-07 23:00:00|60|0.8", "2|2005-03-07 23:00:00|60|3.84", "3|2005-03-07 23:00:00|60|4",
                           "4|2005-03-07 23:00:00|60|1"}));
}

TEST_F(OldHistoryFiles, ADeclinedConversionKeepsTheOldTableAndAsksAgain)
{
    PutOldFile(QStringLiteral("OLD"));
    gTaskFile.Name = QStringLiteral("OLD");
    test::recorder().scriptAnswer(MsgAnswer::No);
    EXPECT_FALSE(IsHistOpen());
    CloseHistoryDb(false);
    Db file = Db::openFile(HistoryDbFile(folder, QStringLiteral("OLD")), false);
    EXPECT_EQ(RetrieveStrValue(file, QStringLiteral("SELECT count(*) FROM REC_HIST"), true), QStringLiteral("7"));
    EXPECT_EQ(RetrieveStrValue(file, QStringLiteral("SELECT count(*) FROM HIST"), true), QStringLiteral("0"));
    file.close();
    // Unattended, it is converted without a question.
    gAppState.AutomaticMode = true;
    test::recorder().clear();
    ASSERT_TRUE(IsHistOpen());
    EXPECT_EQ(RetrieveHistoryValue(QStringLiteral("SELECT count(*) FROM HIST2"), true), QStringLiteral("7"));
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(OldHistoryFiles, NothingIsConvertedWhenTheHistoryHoldsVariables)
{
    Db db;
    const QString path = HistoryDbFile(folder, QStringLiteral("MIXED"));
    ASSERT_TRUE(CreateHistoryTables(path, db));
    ASSERT_TRUE(ExecuteSql(db, QStringLiteral("CREATE TABLE REC_HIST (QTP TEXT,QID TEXT,QNM TEXT,CID TEXT,CNM TEXT,"
                                              "DTM TEXT,HR TEXT,CD TEXT,QUT TEXT,MTP TEXT,MTAG TEXT,MVAL TEXT,RVAL TEXT,MERR TEXT)")));
    ASSERT_TRUE(ExecuteDML(db, QStringLiteral("INSERT INTO REC_HIST (QTP,QID,CID,DTM,HR,CD) VALUES('MF','1','0','2005-03-07','1','H')"), true));
    ASSERT_TRUE(ExecuteDML(db, QStringLiteral("INSERT INTO HIST (QTP,QID,CID) VALUES('T',1,0)"), true));
    EXPECT_TRUE(ConvertRecHist(db, QStringLiteral("MIXED")));
    EXPECT_EQ(RetrieveStrValue(db, QStringLiteral("SELECT count(*) FROM REC_HIST"), true), QStringLiteral("1"));
    EXPECT_EQ(RetrieveStrValue(db, QStringLiteral("SELECT count(*) FROM HIST2"), true), QStringLiteral("0"));
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_EQ(test::recorder().beeps, 0);
}

TEST_F(OldHistoryFiles, WithoutMdbtoolsTheHistoryStaysClosedAndTheRunLogSaysWhy)
{
    PutOldFile(QStringLiteral("PLANT"));
    gTaskFile.Name = QStringLiteral("PLANT");
    gMdbToolsFolder = test::freshFolder(QStringLiteral("no_tools"));
    EXPECT_FALSE(IsHistOpen());
    EXPECT_FALSE(QFile::exists(HistoryDbFile(folder, QStringLiteral("PLANT"))));
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.new")}).isEmpty());
    const QString log = QString::fromUtf8(test::readFile(gRunFiles.RunLog));
    EXPECT_TRUE(log.contains(QStringLiteral("PLANT.MDB\" cannot be read: mdb-tables cannot be started (mdbtools is not installed)")))
        << log.toStdString();
}

// A history file with variables numbered with gaps, rows of two period
// lengths in every table, and damage of one of two kinds: the index of the
// variables no longer matches its table (the check at opening finds it), or a
// page of the values' index is destroyed (found only when a statement meets
// it).
class DamagedHistory : public OldHistoryFiles {
protected:
    enum class Damage { VariablesIndex, ValuesIndexPage, FileHeader, TableList };
    void MakeDamagedFile(bool unreadableComments, Damage damage = Damage::VariablesIndex)
    {
        path = HistoryDbFile(folder, QStringLiteral("PLANT"));
        Db db;
        ASSERT_TRUE(CreateHistoryTables(path, db));
        const char* const statements[] = {
            "INSERT INTO HIST (COUNT,QTP,QID,QNM,CID,CNM) VALUES(2,'MF',1,'FEED',0,'')",
            "INSERT INTO HIST (COUNT,QTP,QID,QNM,CID,CNM) VALUES(5,'T',1,'T1',0,'')",
            "INSERT INTO HIST (COUNT,QTP,QID,QNM,CID,CNM) VALUES(9,'C',1,'FEED',2,'Water')",
            "INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(5,'2005-03-07 14:00:00',60,'C','M',151,150)",
            "INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(2,'2005-03-07 14:00:00',60,'T/H','M',101,100)",
            "INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(2,'2005-03-07 00:00:00',1440,'T/H','M',99,98)",
            "INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(9,'2005-03-07 00:00:00',1440,'%','F',100,100)",
            "INSERT INTO HIST3 (IDX,DTM,CD,COMM) VALUES(2,'2005-03-07 14:00:00',60,'pump 2 off')",
            "INSERT INTO HIST4 (IDX,DTM,CD,TP,VAL1,TXT1) VALUES(2,'2005-03-07 00:00:00',1440,1,1.5,'Steel')",
            "INSERT INTO HIST5 (IDX,NUM,DTM,USR,MTP,COMM) VALUES(9,0,'2005-03-07 14:00:00','JOE','M','original')",
            "INSERT INTO HIST5 (IDX,NUM,DTM,USR,MTP,COMM) VALUES(9,1,'2005-03-07 15:00:00','JOE','N','drifts')",
        };
        for (const char* s : statements)
            ASSERT_TRUE(ExecuteDML(db, QString::fromLatin1(s), true)) << s;
        for (const QString& s : damagedKeys)
            ASSERT_TRUE(ExecuteDML(db, s, true)) << s.toStdString();
        if (unreadableComments) {
            ASSERT_TRUE(ExecuteSql(db, QStringLiteral("DROP TABLE HIST3")));
            ASSERT_TRUE(ExecuteSql(db, QStringLiteral("CREATE TABLE HIST3 (IDX SMALLINT, DTM DATETIME)")));
        }
        if (damage == Damage::VariablesIndex) {
            // The index of the variables now claims another column order
            // than its entries have.
            const QString index = LineIdIndexName(QStringLiteral("HIST"));
            ASSERT_TRUE(ExecuteSql(db, QStringLiteral("PRAGMA writable_schema=ON")));
            ASSERT_TRUE(ExecuteSql(
                db, SqlStatement(QStringLiteral("UPDATE sqlite_master SET sql=? WHERE name=?"),
                                 {QStringLiteral("CREATE UNIQUE INDEX \"%1\" ON \"HIST\" (\"CID\",\"QTP\",\"QID\")").arg(index),
                                  index})));
            db.close();
        } else {
            db.close();
            if (damage == Damage::ValuesIndexPage)
                ASSERT_TRUE(test::DestroyIndexPage(path, LineIdIndexName(QStringLiteral("HIST2"))));
            else
                ASSERT_TRUE(damage == Damage::FileHeader ? test::DestroyFileHeader(path) : test::DestroyTableList(path));
        }
        ASSERT_FALSE(PassesIntegrityCheck(path));
        ASSERT_EQ(IsHistoryFileSound(path), damage == Damage::ValuesIndexPage);
        // The whole check above met the destroyed page; the program has not.
        ForgetReportedDamage(path);
        QFile taskBackup(folder + QStringLiteral("PLANT.BAK"));
        ASSERT_TRUE(taskBackup.open(QIODevice::WriteOnly));
        taskBackup.write("the task file's backup");
        gTaskFile.Name = QStringLiteral("PLANT");
    }
    // The rebuilt file holds every row of the damaged one: the variables
    // numbered anew in their order, every row with its variable and its own
    // period length.
    void ExpectEveryRow()
    {
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT,QTP,QID,QNM,CID,CNM FROM HIST ORDER BY COUNT")),
                  QStringList({"1|MF|1|FEED|0|", "2|T|1|T1|0|", "3|C|1|FEED|2|Water"}));
        EXPECT_EQ(Rows(QStringLiteral("SELECT IDX,DTM,CD,QUT,MVAL,RVAL FROM HIST2 ORDER BY IDX,CD")),
                  QStringList({"1|2005-03-07 14:00:00|60|T/H|101|100", "1|2005-03-07 00:00:00|1440|T/H|99|98",
                               "2|2005-03-07 14:00:00|60|C|151|150", "3|2005-03-07 00:00:00|1440|%|100|100"}));
        EXPECT_EQ(Rows(QStringLiteral("SELECT IDX,CD,COMM FROM HIST3")), QStringList({"1|60|pump 2 off"}));
        EXPECT_EQ(Rows(QStringLiteral("SELECT IDX,CD,TP,VAL1,TXT1 FROM HIST4")), QStringList({"1|1440|1|1.5|Steel"}));
        EXPECT_EQ(Rows(QStringLiteral("SELECT IDX,NUM,DTM,COMM FROM HIST5 ORDER BY NUM")),
                  QStringList({"3|0|2005-03-07 14:00:00|original", "3|1|2005-03-07 15:00:00|drifts"}));
    }
    QString path;
    // Rows whose keys a damage reached, added to the file before it is damaged.
    QStringList damagedKeys;
};

// Rows whose key is damaged (a date that is no date, a period start off the
// whole minute or out of step with its period length, a length that is no
// length, a variable the file no longer holds) are dropped and listed in the
// run log; every other row is kept whole, from the engine and from the pages.
TEST_F(DamagedHistory, RowsWithDamagedKeysAreDroppedAndListed)
{
    damagedKeys = {
        "INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(2,'2005-03-08`14:00:00',60,'T/H','M',1,1)",
        "INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(2,'2005-03-08 14:00:04',60,'T/H','M',2,2)",
        "INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(9,'2005-03-08 00:20:00',1440,'%','F',3,3)",
        "INSERT INTO HIST3 (IDX,DTM,CD,COMM) VALUES(2,'2005-03-08 14:00:00',0,'zero length')",
        "INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(7,'2005-03-07 14:00:00',60,'T/H','M',4,4)",
    };
    const Damage damages[] = {Damage::VariablesIndex, Damage::TableList};
    for (const Damage damage : damages) {
        CloseHistoryDb(false);
        ForgetCheckedHistoryFiles();
        ASSERT_TRUE(RemoveHistoryFiles(folder, QStringLiteral("PLANT")));
        QFile::remove(gRunFiles.RunLog);
        MakeDamagedFile(false, damage);
        ASSERT_TRUE(IsHistOpen()) << QString::fromUtf8(test::readFile(gRunFiles.RunLog)).toStdString();
        ExpectEveryRow();
        const QString log = QString::fromUtf8(test::readFile(gRunFiles.RunLog));
        const QString backup = HistoryBackupFile(path) + (damage == Damage::TableList ? "1" : "");
        EXPECT_TRUE(log.contains(GetText(9486).arg(path, "3", "4", "1", "1", "2", backup))) << log.toStdString();
        for (const char* dropped :
             {"HIST2: a row of variable 2 (MF 1/0): the date '2005-03-08`14:00:00' is no date",
              "HIST2: a row of variable 2 (MF 1/0): the period start 2005-03-08 14:00:04 is out of step",
              "HIST2: a row of variable 9 (C 1/2): the period start 2005-03-08 00:20:00 is out of step with the other "
              "periods of 1440 minutes",
              "HIST3: a row of variable 2 (MF 1/0): the period length '0' is no length",
              "HIST2: 1 rows of variable 7, which the table of variables no longer holds"})
            EXPECT_TRUE(log.contains(QString::fromLatin1(dropped))) << dropped << "\n" << log.toStdString();
        EXPECT_TRUE(log.contains(GetText(9386).arg(5))) << log.toStdString();
    }
}

TEST_F(DamagedHistory, IsRebuiltWithItsVariablesRenumberedInTheirOrder)
{
    MakeDamagedFile(false);
    const QByteArray damaged = test::readFile(path);
    ASSERT_TRUE(IsHistOpen());
    EXPECT_TRUE(PassesIntegrityCheck(path));
    EXPECT_EQ(test::readFile(HistoryBackupFile(path)), damaged);
    EXPECT_EQ(test::readFile(folder + QStringLiteral("PLANT.BAK")), QByteArray("the task file's backup"));
    ExpectEveryRow();
    EXPECT_EQ(test::recorder().beeps, 0);
}

// A file whose header or list of tables is damaged does not open: it is read
// from its pages, and the run log names what was saved. A second damage
// keeps its file as the next backup, the first one stays; nothing of SQLite's
// is left beside a backup.
TEST_F(DamagedHistory, AFileThatDoesNotOpenIsRebuiltFromItsPages)
{
    const Damage damages[] = {Damage::FileHeader, Damage::TableList};
    QList<QByteArray> damagedFiles;
    for (const Damage damage : damages) {
        CloseHistoryDb(false);
        ForgetCheckedHistoryFiles();
        ASSERT_TRUE(RemoveHistoryFiles(folder, QStringLiteral("PLANT")));
        MakeDamagedFile(false, damage);
        damagedFiles.append(test::readFile(path));
        ASSERT_TRUE(IsHistOpen()) << QString::fromUtf8(test::readFile(gRunFiles.RunLog)).toStdString();
        EXPECT_TRUE(PassesIntegrityCheck(path));
        ExpectEveryRow();
    }
    EXPECT_EQ(test::readFile(HistoryBackupFile(path)), damagedFiles[0]);
    EXPECT_EQ(test::readFile(HistoryBackupFile(path) + QStringLiteral("1")), damagedFiles[1]);
    const QString log = QString::fromUtf8(test::readFile(gRunFiles.RunLog));
    EXPECT_TRUE(log.contains(GetText(9486).arg(path, "3", "4", "1", "1", "2", HistoryBackupFile(path) + "1")))
        << log.toStdString();
    EXPECT_EQ(log.count(GetText(9487).arg(path)), 2);
    CloseHistoryDb(false);
    QStringList left = QDir(folder).entryList({QStringLiteral("PLANT.DB*")}, QDir::Files);
    left.sort();
    EXPECT_EQ(left, QStringList({"PLANT.DB", "PLANT.DB.BAK", "PLANT.DB.BAK1"}));
    EXPECT_EQ(test::recorder().beeps, 0);
}

TEST_F(DamagedHistory, DamageMetInUseIsRebuiltWhenTheHistoryCloses)
{
    MakeDamagedFile(false, Damage::ValuesIndexPage);
    // The opening does not read the values: the damage stays unseen.
    ASSERT_TRUE(IsHistOpen());
    EXPECT_FALSE(QFile::exists(HistoryBackupFile(path)));
    // Storing a value reaches the destroyed index: the statement fails and
    // the damage is noted.
    const ExecResult store = RunStatement(
        HistoryHandle(),
        QStringLiteral("INSERT INTO HIST2 (IDX,DTM,CD,QUT,MTP,MVAL,RVAL) VALUES(2,'2005-03-07 15:00:00',60,'C','M',1,1)"));
    EXPECT_EQ(store.error.number, dberr::kDamaged);
    EXPECT_TRUE(DamageReported(path));
    CloseHistoryDb(false);
    EXPECT_FALSE(DamageReported(path));
    EXPECT_TRUE(PassesIntegrityCheck(path));
    EXPECT_FALSE(PassesIntegrityCheck(HistoryBackupFile(path)));
    EXPECT_TRUE(QString::fromUtf8(test::readFile(gRunFiles.RunLog)).contains(QStringLiteral("was rebuilt")));
    // Every value is kept: the rebuild reads the tables, not their indexes.
    ASSERT_TRUE(IsHistOpen());
    EXPECT_EQ(Rows(QStringLiteral("SELECT IDX,DTM,CD,MVAL FROM HIST2 WHERE IDX=1 AND DTM='2005-03-07 14:00:00' AND CD=60")),
              QStringList({"1|2005-03-07 14:00:00|60|101"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT IDX,CD,MVAL FROM HIST2 ORDER BY IDX,CD")),
              QStringList({"1|60|101", "1|1440|99", "2|60|151", "3|1440|100"}));
}

TEST_F(DamagedHistory, AFailedRebuildLeavesTheFileAsItWas)
{
    MakeDamagedFile(true);
    const QByteArray damaged = test::readFile(path);
    EXPECT_FALSE(IsHistOpen());
    EXPECT_EQ(test::readFile(path), damaged);
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.new")}).isEmpty());
    EXPECT_EQ(test::readFile(folder + QStringLiteral("PLANT.BAK")), QByteArray("the task file's backup"));
    EXPECT_GE(test::recorder().beeps, 1);
    EXPECT_TRUE(QString::fromUtf8(test::readFile(gRunFiles.RunLog)).contains(QStringLiteral("is damaged and cannot be rebuilt")));
}

}  // namespace
}  // namespace voran
