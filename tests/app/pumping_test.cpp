// Batch mode PUMP of the built program: tag values copied from a MySQL
// source to a MySQL target on a MariaDB server of the test's own, the log
// beside the definition file, the lines of the day's run log and the exit
// status; the refusals of a run.
#include "batch_process.h"
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/platform/cipher.h"
#include "sources/local_mariadb_server.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace voran;
using test::Finished;
using test::LocalMariaDbServer;
using test::runProgram;

namespace {

QStringList fileLines(const QString& path)
{
    return QString::fromUtf8(test::readFile(path)).split(QStringLiteral("\r\n"));
}

// A root whose register holds the MySQL source SRC (table PSRC) and the
// MySQL target TRG (table PTRG) of the server, both stamped at the start of
// the period.
class PumpMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ServerAbsence why;
        server = LocalMariaDbServer::processServer(why);
        if (!server)
            VORAN_END_WITHOUT_SERVER(why);
        admin = server->connect();
        ASSERT_TRUE(admin.isOpen());
        // FT101 in T/H: 10 x hour + 1 at every hour of 1 March 2024; FT102
        // lacks 02:00.
        sql("CREATE OR REPLACE TABLE PSRC (TAG VARCHAR(40), DAT DATETIME, VAL DOUBLE)");
        sql("CREATE OR REPLACE TABLE PTRG (TAG VARCHAR(40), DAT DATETIME, VAL DOUBLE)");
        sql("CREATE OR REPLACE TABLE PTRG2 (TAG VARCHAR(40), DAT DATETIME, VAL DOUBLE)");
        for (int h = 0; h < 6; ++h) {
            sql(QStringLiteral("INSERT INTO PSRC VALUES ('FT101', '2024-03-01 %1:00:00', %2)").arg(h).arg(10 * h + 1));
            if (h != 2)
                sql(QStringLiteral("INSERT INTO PSRC VALUES ('FT102', '2024-03-01 %1:00:00', %2)").arg(h).arg(h));
        }

        home = test::freshFolder(QStringLiteral("pump-mode"));
        gFolders.Conf = home + QStringLiteral("CONF/");
        QDir().mkpath(gFolders.Conf);
        gAppState.AutomaticMode = gAppState.LibraryMode = false;
        ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey)));
        ResetSourceTables();
        addMySql(QStringLiteral("SRC"), QStringLiteral("PSRC"));
        addMySql(QStringLiteral("TRG"), QStringLiteral("PTRG"));
        // TRG2 stamps its rows at the end of the period.
        addMySql(QStringLiteral("TRG2"), QStringLiteral("PTRG2"));
        gSources[3].STAMP = 2;
        for (int i = 1; i <= 3; ++i)
            ASSERT_EQ(SaveSourceRecord(i, QString()), 0);
        ASSERT_TRUE(AddTargetFromSource(2));
        ASSERT_TRUE(AddTargetFromSource(3));
        ASSERT_EQ(SaveTargetRecord(1, false), 0);
        ASSERT_EQ(SaveTargetRecord(2, false), 0);
        ResetSourceTables();
        gFolders = FolderSet {};

        lists = home + QStringLiteral("lists/");
        QDir().mkpath(lists);
        definitions = lists + QStringLiteral("pump1.txt");
        log = lists + QStringLiteral("pump1.ERR");
    }
    void TearDown() override
    {
        admin.close();
        ResetSourceTables();
        gFolders = FolderSet {};
    }

    void sql(const QString& statement)
    {
        const ExecResult r = RunStatement(admin, SqlStatement(statement));
        ASSERT_FALSE(r.error.failed()) << statement.toStdString() << ": " << r.error.description.toStdString();
    }
    void sql(const char* statement) { sql(QString::fromLatin1(statement)); }
    void addMySql(const QString& id, const QString& table)
    {
        ++gSources.Count;
        ResizeSourceTableArrays();
        SourceTableEntry& s = gSources[gSources.Count];
        s.ID = id;
        server->fillMySqlEntry(s, table);
        s.STAMP = 0;
    }
    // "TAG|yyyy-mm-dd hh:nn|value" of every target row, by tag and time.
    QStringList targetRows(const QString& table = QStringLiteral("PTRG"))
    {
        const Recordset rs = OpenRecordset(
            admin, SqlStatement(QStringLiteral("SELECT TAG, DATE_FORMAT(DAT,'%Y-%m-%d %H:%i'), VAL FROM ") + table +
                                QStringLiteral(" ORDER BY TAG, DAT")));
        EXPECT_TRUE(rs.valid) << rs.error.description.toStdString();
        QStringList rows;
        for (const auto& r : rs.rows)
            rows << r.value(0).toString() + QLatin1Char('|') + r.value(1).toString() + QLatin1Char('|') +
                        QString::number(r.value(2).toDouble());
        return rows;
    }
    QStringList pumpLine(const QStringList& more) const
    {
        return QStringList {"/a=PUMP", "/tS=60", "/fN=" + definitions} + more;
    }
    QString runLog() const
    {
        return test::runLog(home, "???");
    }
    void writeDefinitions(const QByteArray& text) const
    {
        QFile f(definitions);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    LocalMariaDbServer* server = nullptr;
    Db admin;
    QString home, lists, definitions, log;
};

TEST_F(PumpMode, ValuesReachTheTargetAtTheExportTimesConverted)
{
    writeDefinitions("FT101 [T/H]; FT101_KG [KG/H]\r\nFT102 [T/H]; FT102_COPY\r\n");
    const Finished run = runProgram(home, pumpLine({"/d1=01.03.2024 01:00", "/d2=01.03.2024 03:00", "/sN=SRC",
                                                    "/tN=TRG", "/rV", "/aV", "/pA=" + lists}));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(targetRows(), (QStringList {"FT101_KG|2024-03-01 01:00|11000", "FT101_KG|2024-03-01 02:00|21000",
                                          "FT101_KG|2024-03-01 03:00|31000", "FT102_COPY|2024-03-01 01:00|1",
                                          "FT102_COPY|2024-03-01 03:00|3"}));
    QStringList lines = fileLines(log);
    ASSERT_EQ(lines.size(), 9) << lines.join(u'|').toStdString();
    const QRegularExpression time(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
    EXPECT_TRUE(lines[0].startsWith("Export started: ") && lines[0].contains(time)) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "WRN: Source tag 'FT102' timestamp 01.03.2024 02:00 - import failed");
    EXPECT_TRUE(lines[2].startsWith("Export ended: ") && lines[2].contains(time)) << lines[2].toStdString();
    EXPECT_EQ(lines.mid(3), (QStringList {"", "Number of values:  6", "Exported values:  5",
                                          "Excluded from export (missing or wrong):  1", "Export failed:  0", ""}));
    // Who ran it, with what, and how it ended.
    const QString logged = runLog();
    EXPECT_TRUE(logged.contains("PUMP started by ")) << logged.toStdString();
    EXPECT_TRUE(logged.contains("source 'SRC', target 'TRG', definitions '" + definitions + "'"))
        << logged.toStdString();
    EXPECT_TRUE(logged.contains("PUMP ended: 6 values, 5 exported, 1 excluded, 0 failed")) << logged.toStdString();

    // A second run keeps the first log and updates the rows in place; without
    // "aV" the last value recorded before the end of the period is copied,
    // which for FT102 at 02:00 is the one of 01:00.
    sql("UPDATE PSRC SET VAL = VAL + 1");
    const Finished again =
        runProgram(home, pumpLine({"/d1=01.03.2024 02:00", "/d2=01.03.2024 02:00", "/sN=SRC", "/tN=TRG", "/rV"}));
    EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
    EXPECT_EQ(fileLines(lists + "pump1.BAK"), lines);
    EXPECT_EQ(targetRows(), (QStringList {"FT101_KG|2024-03-01 01:00|11000", "FT101_KG|2024-03-01 02:00|22000",
                                          "FT101_KG|2024-03-01 03:00|31000", "FT102_COPY|2024-03-01 01:00|1",
                                          "FT102_COPY|2024-03-01 02:00|2", "FT102_COPY|2024-03-01 03:00|3"}));
}

// A heat-transfer coefficient in any composed form converts: 1.5 KJ/S/M^2/K
// reaches the target as 1500 J/S/M^2/K, with no refused line.
TEST_F(PumpMode, AComposedHeatTransferUnitIsConverted)
{
    sql("INSERT INTO PSRC VALUES ('E', '2024-03-01 01:00:00', 1.5)");
    writeDefinitions("E [KJ/S/M^2/K]; UE [J/S/M^2/K]\r\n");
    const Finished run = runProgram(home, pumpLine({"/d1=01.03.2024 01:00", "/d2=01.03.2024 01:00", "/sN=SRC",
                                                    "/tN=TRG", "/rV", "/aV", "/pA=" + lists}));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(targetRows(), QStringList {"UE|2024-03-01 01:00|1500"});
    const QStringList lines = fileLines(log);
    EXPECT_FALSE(lines.join(u'|').contains(QStringLiteral("ERR: "))) << lines.join(u'|').toStdString();
}

TEST_F(PumpMode, ATargetStampedAtThePeriodsEndGetsItsRowsThere)
{
    writeDefinitions("FT101\r\n");
    const Finished run =
        runProgram(home, pumpLine({"/d1=01.03.2024 01:00", "/d2=01.03.2024 02:00", "/sN=SRC", "/tN=trg2"}));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(targetRows(QStringLiteral("PTRG2")),
              (QStringList {"FT101|2024-03-01 02:00|11", "FT101|2024-03-01 03:00|21"}));
    EXPECT_EQ(fileLines(log).mid(3, 2), (QStringList {"Number of values:  2", "Exported values:  2"}));
}

TEST_F(PumpMode, ARefusedRunWritesOneErrorLineAndFails)
{
    const struct {
        QStringList arguments;
        QByteArray definitions;
        const char* message;
    } cases[] = {
        {{"/d1=01.03.2024 01:00", "/sN=trg", "/tN=TRG"}, "FT101", "Source and target names must differ"},
        {{"/d1=01.03.2024 01:00", "/sN=NONE", "/tN=TRG"}, "FT101", "Source 'NONE' not found"},
        {{"/d1=01.03.2024 01:00", "/sN=SRC", "/tN=NONE"}, "FT101", "Target 'NONE' not found"},
        {{"/d1=31.02.2024", "/sN=SRC", "/tN=TRG"}, "FT101", "Invalid dates"},
        {{"/d1=01.03.2024 01:00", "/sN=SRC", "/tN=TRG"}, ";FT101\r\n", "No valid tags"},
    };
    for (const auto& c : cases) {
        writeDefinitions(c.definitions);
        const Finished run = runProgram(home, pumpLine(c.arguments));
        EXPECT_NE(run.exitCode, 0) << c.message;
        EXPECT_NE(run.exitCode, -1) << c.message;
        EXPECT_EQ(fileLines(log), (QStringList {QStringLiteral("ERR: ") + QString::fromLatin1(c.message), QString()}))
            << c.message;
        EXPECT_TRUE(run.errors.contains(QString::fromLatin1(c.message))) << run.errors.toStdString();
    }
    EXPECT_TRUE(targetRows().isEmpty());
}

// A run that copied none of what it was asked, or whose list held a line it
// refused, fails and says why; one that copied part of it ends well and says
// so in the last line of the run log.
TEST_F(PumpMode, ARunThatPumpedNothingOrRefusedALineFailsAndAPartialOneSaysSo)
{
    const struct {
        const char* what;
        QByteArray definitions;
        QStringList convert;
        bool fails;
        const char* said;  // on standard error when it fails, else in the run log's last line
    } cases[] = {
        {"tag the source lacks", "NOSUCHTAG\r\n", {}, true, "Nothing was pumped: none of the 2 values was exported"},
        {"refused line", "FT101 [T/H]; FT101_KG [KG/H]\r\nFT102 [QQQ]; FT102_COPY [T/H]\r\n", {"/rV"}, true,
         "Lines of the definition file refused: 1"},
        {"part of it", "FT101\r\nNOSUCHTAG\r\n", {}, false,
         "PUMP ended: 4 values, 2 exported, 2 excluded, 0 failed (partial: 2 of 4 values not exported)"},
    };
    for (const auto& c : cases) {
        writeDefinitions(c.definitions);
        test::removeRunLog(home, "???");
        const Finished run =
            runProgram(home, pumpLine(QStringList {"/d1=01.03.2024 01:00", "/d2=01.03.2024 02:00", "/sN=SRC", "/tN=TRG"} +
                                      c.convert));
        EXPECT_EQ(run.exitCode != 0, c.fails) << c.what << ": " << run.errors.toStdString();
        EXPECT_NE(run.exitCode, -1) << c.what;
        if (c.fails) {
            EXPECT_TRUE(run.errors.contains(QString::fromLatin1(c.said))) << c.what << ": " << run.errors.toStdString();
        } else {
            const QStringList lines = runLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            ASSERT_FALSE(lines.isEmpty()) << c.what;
            EXPECT_TRUE(lines.last().contains(QString::fromLatin1(c.said))) << c.what << ": " << lines.last().toStdString();
        }
    }
}

TEST_F(PumpMode, AMissingDefinitionFileLeavesItsLineInTheRunLogAndFails)
{
    const Finished run = runProgram(home, pumpLine({"/d1=01.03.2024 01:00", "/sN=SRC", "/tN=TRG"}));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.exitCode, -1);
    EXPECT_FALSE(QFileInfo::exists(log));
    EXPECT_TRUE(runLog().contains("Pumping: the definition file '" + definitions + "' does not exist"))
        << runLog().toStdString();
}

}  // namespace
