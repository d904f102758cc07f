/*
 * Puts a small solved task into the program's global state and registers export targets for it, so
 * that a test can run the export and inspect the files, rows, messages and log lines it leaves.
 * The base fixture resets the shared globals before and after a test. A test then adds its target,
 * which fills a source entry and a target row, and only after that calls the export. The database
 * fixture builds on this with a connection of its own, used to prepare tables and to read back
 * what the export wrote.
 */
#pragma once
// The solved task and the targets that the export tests write into: text,
// workbook and dBASE targets in a fresh folder, MySQL and Oracle targets on a
// MariaDB server of the test's own.

#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "core/db/file_tables.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/messages/status_line.h"
#include "core/platform/balance_intervals.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/task_units.h"
#include "core/util/date_text.h"
#include "core/xlsx/xlsx_reader.h"
#include "core/xlsx/xlsx_writer.h"
#include "exchange/result_export.h"
#include "exchange/source_reading.h"
#include "exchange/text_source_reading.h"
#include "solver/equation_system.h"
#include "sources/local_mariadb_server.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "support/test_env.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace voran {
namespace {

using namespace source_kind;
using test::LocalMariaDbServer;

// An assertion here leaves only this function, so after a failed open the calling test still runs
// on. The bytes go out unchanged, so callers spell out "\r\n" themselves.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// FEED measured (10 -> 10.5, error 0.2), PROD fixed with a definition, T1
// unmeasured (80, error 1); one hour ending 1 March 2024 06:00; QMIN 0.5.
inline void makeSolvedTask()
{
    ClearModel();
    TaskModel& t = gTask;
    t.Units.FlowRate = QStringLiteral("T/H");
    t.Units.Concentration = QStringLiteral("%");
    t.Units.Temperature = QStringLiteral("C");
    t.Units.Pressure = QStringLiteral("BAR");
    t.Units.Energy = QStringLiteral("KJ");
    InitTaskUnits(t);
    // The counts must stand before ResizeModelArrays, which takes no argument and sizes the arrays
    // from the model. Items count from 1; node 0 is the environment, so FEED enters N1 from it and
    // PROD returns to it.
    t.Components.Count = 1;
    t.Nodes.Count = 1;
    t.Streams.Count = 2;
    t.Temperatures.Count = 1;
    ResizeModelArrays();
    t.Components.Name[1] = QStringLiteral("W");
    t.Nodes.Id[0] = QString::fromLatin1(kEnvironmentNodeName);
    t.Nodes.Id[1] = QStringLiteral("N1");
    VariableList& s = t.Streams;
    s.Name[1] = QStringLiteral("FEED");
    s.Type[1] = QStringLiteral("MC");
    s.MeasuredValue[1] = 10;
    s.CalculatedValue[1] = 10.5;
    // Differs from the calculated error 0.2, so an exported 0.2 shows which of the two errors was
    // taken.
    s.MaxError[1] = 1;
    s.CalculatedError[1] = 0.2;
    t.FromNode[1] = 0;
    t.ToNode[1] = 1;
    s.Name[2] = QStringLiteral("PROD");
    s.Type[2] = QStringLiteral("F");
    // A value that must not turn up in an export: PROD is fixed, and only its result 5.5 is
    // written.
    s.MeasuredValue[2] = 5;
    s.CalculatedValue[2] = 5.5;
    s.Source[2] = QStringLiteral("PI1:FI2[T/H]");
    t.FromNode[2] = 1;
    t.ToNode[2] = 0;
    t.Master[1] = 1;
    t.Master[2] = 2;
    t.Temperatures.Name[1] = QStringLiteral("T1");
    t.Temperatures.Type[1] = QStringLiteral("N");
    t.Temperatures.CalculatedValue[1] = 80;
    t.Temperatures.CalculatedError[1] = 1;
    t.Target = QStringLiteral("TRG");
    t.BalanceEnd = QStringLiteral("01.03.2024 06:00");
    t.BalancingPeriod = 60;
    t.Solved = -1;
    gTaskSolved = gTask;
    // QMIN is the quotient of these two, 1 / 2 = 0.5. Tests reach 1000 by raising the sum to 2000.
    gSolver.SumSquares = 1;
    gSolver.QminCritical = 2;
    gSolver.STATUSMAX = 0;
    gTaskData.ExportPrefix.clear();
    gCfg.FLimit.clear();
}

class ResultExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        // File names are appended directly, so the path has to end in a separator.
        folder = test::freshFolder(QStringLiteral("result_export"));
        gFolders.Conf = folder;
        gFolders.Task = folder;
        gRunFiles.RunLog = folder + QStringLiteral("RUN.LOG");
        gAppState.AutomaticMode = gAppState.LibraryMode = false;
        ResetSourceTables();
        makeSolvedTask();
    }
    void TearDown() override
    {
        ResetSourceTables();
        // The folder name is the same for all tests, so OUT.CSV comes back with other contents;
        // the text reader must not answer from an earlier one.
        ForgetTextSourceFiles();
        gRunFiles.RunLog.clear();
        gAppState.AutomaticMode = gAppState.LibraryMode = false;
        gFolders = FolderSet{};
        gTaskData = TaskDataSettings{};
        gCfg.FLimit.clear();
        gSolver.SumSquares = gSolver.QminCritical = 0;
    }

    // The source and target entries of TRG (the register is not read).
    SourceTableEntry& addTarget(int kind, int fmt = 0, int stamp = 2)
    {
        // The count grows first, so the first target added is number 1 in both tables, the index
        // the tests use. Fill the returned entry before adding another target, because that
        // resizes the table it lies in.
        ++gSources.Count;
        ResizeSourceTableArrays();
        SourceTableEntry& s = gSources[gSources.Count];
        s.ID = QStringLiteral("TRG");
        s.SRC = kind;
        s.FMT = fmt;
        s.STAMP = stamp;
        s.VTAB = QStringLiteral("OUT");
        s.TCOL = QStringLiteral("TAG");
        s.DCOL = QStringLiteral("DAT");
        s.VCOL = QStringLiteral("VAL");
        s.VTP = QStringLiteral("N");
        ++gTargets.Count;
        ResizeTargetTableArrays();
        ExportTargetRow& row = gTargets[gTargets.Count];
        SetDefaultTargetSymbols(row);
        row.ID = s.ID;
        row.Kind = kind;
        row.FMT = fmt;
        // The table name is held twice. The name of a written workbook follows the one in the
        // target row, so a test that renames the table must change it here.
        row.VTAB = s.VTAB;
        return s;
    }
    SourceTableEntry& addTextTarget(int fmt = 0)
    {
        SourceTableEntry& s = addTarget(kText, fmt);
        s.CNN = folder;
        return s;
    }

    QStringList runLog() const
    {
        return QString::fromUtf8(test::readFile(gRunFiles.RunLog)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const MessageRequest& r : test::recorder().shown)
            texts << r.text;
        return texts;
    }
    // The value the text reader finds for a tag of the export's period.
    QString readBack(const QString& tag, double t = DateSerial(2024, 3, 1) + TimeSerial(6, 0, 0)) const
    {
        // Reads through source 1, the entry of the first target, with the period's end as the
        // time. A failed read shows only as a text other than the expected one.
        QString value;
        ReadSourceValue(1, tag, t, gTask.BalancingPeriod, false, QStringLiteral("AVG"), value);
        return value;
    }

    QString folder;
};

// ---- MySQL and Oracle targets on MariaDB -------------------------------------

class MariaDbExport : public ResultExport {
protected:
    void SetUp() override
    {
        ResultExport::SetUp();
        test::ServerAbsence why;
        server = LocalMariaDbServer::processServer(why);
        // Without a server the test ends here with the reason, before the pointer is used.
        if (!server)
            VORAN_END_WITHOUT_SERVER(why);
        admin = server->connect();
        ASSERT_TRUE(admin.isOpen());
    }
    void TearDown() override
    {
        admin.close();
        ResultExport::TearDown();
    }
    void sql(const QString& statement)
    {
        const ExecResult r = RunStatement(admin, SqlStatement(statement));
        ASSERT_FALSE(r.error.failed()) << statement.toStdString() << ": " << r.error.description.toStdString();
    }
    // A fresh table and the target writing into it.
    SourceTableEntry& mySqlTarget(const QString& table, int stamp = 2)
    {
        // Replacing the table drops rows of earlier runs. It has no unique key, so an export that
        // inserted instead of updating would show as extra rows.
        sql(QStringLiteral("CREATE OR REPLACE TABLE ") + table + QStringLiteral(" (TAG VARCHAR(40), DAT DATETIME, VAL DOUBLE)"));
        SourceTableEntry& s = addTarget(kMySql, 0, stamp);
        server->fillMySqlEntry(s, table);
        gTargets[gTargets.Count].VTAB = table;
        return s;
    }
    // "TAG|yyyy-mm-dd hh:nn|value" of every row, by tag and time.
    QStringList rows(const QString& table)
    {
        // Sorting by tag puts FEED.C before FEED.E and FEED.M, unlike the order of export.
        const Recordset rs = OpenRecordset(
            admin, SqlStatement(QStringLiteral("SELECT TAG, DATE_FORMAT(DAT,'%Y-%m-%d %H:%i'), VAL FROM ") + table +
                                QStringLiteral(" ORDER BY TAG, DAT")));
        EXPECT_TRUE(rs.valid) << rs.error.description.toStdString();
        QStringList out;
        for (const auto& r : rs.rows)
            out << r.value(0).toString() + QLatin1Char('|') + r.value(1).toString() + QLatin1Char('|') +
                       (r.value(2).isNull() ? QStringLiteral("NULL") : QString::number(r.value(2).toDouble()));
        return out;
    }

    // Not deleted here; the fixture only borrows it.
    LocalMariaDbServer* server = nullptr;
    Db admin;
};

}  // namespace
}  // namespace voran
