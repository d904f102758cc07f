#include "core/config/app_state.h"
#include "core/config/batch_request.h"
#include "core/db/db_access.h"
#include "history/history_db.h"
#include "core/messages/language_texts.h"
#include "core/task/grid_data.h"
#include "core/messages/run_log.h"
#include "startup/batch_periods.h"
#include "exchange/measured_import.h"
#include "core/task/task_model.h"
#include "solver/equation_system.h"
#include "support/day_logs.h"
#include "support/test_env.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace voran;

namespace {

QStringList linesIn(const QString& text)
{
    QStringList lines = text.split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList linesOf(const QString& path)
{
    return linesIn(QString::fromUtf8(test::readFile(path)));
}

// A fresh root with the daily example task (starting hour 6) below TASK; the
// calculation services are fakes whose QMIN follows a list per period.
class BatchPeriods : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedHome_ = qEnvironmentVariable("VORAN_HOME");
        root_ = test::freshFolder(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        qputenv("VORAN_HOME", root_.toUtf8());
        QDir().mkpath(root_ + "TASK");
        QFile::copy(test::sourceDir() + "examples/MASSBAL.BDT", root_ + "TASK/MASSBAL.BDT");
        gAppState = AppState {};
        gRunFiles = RunFileNames {};
        gBatch = gBatchEmpty;
        gBatch.Mode = "AC";
        gBatchNoImport = gBatchNoHistory = gBatchNoExport = true;
        BatchCalculationServices& s = batchCalculationServices();
        s = DefaultBatchCalculationServices();
        s.checkTask = [this] { ++checks_; return true; };
        s.solve = [this](int, StatusPanels*) {
            const double q = solved_ < qmins_.size() ? qmins_.at(solved_) : 0.5;
            ++solved_;
            if (q < 0)
                return false;
            gTask.Solved = -1;
            if (gTask.Streams.Type.size() > 1)
                gTask.Streams.Type[1] = "MC";
            gSolver.EPSA = 1e-14;
            gSolver.SolvedFlag = -1;
            gSolver.QminCritical = 1;
            gSolver.SumSquares = q;
            // A run publishes its results as the solver does.
            gTaskResults = gTask;
            return true;
        };
        s.grossErrorAnalysis = [this](const QString& path, Table2D<QString>&) {
            gross_ << gSolver.GrossErrorLevel;
            QFile f(path);
            f.open(QIODevice::Append);
            f.write(" FUEL suspect\r\n");
            return 0;
        };
    }
    void TearDown() override
    {
        batchCalculationServices() = DefaultBatchCalculationServices();
        gAppState = AppState {};
        gRunFiles = RunFileNames {};
        gBatchNoImport = gBatchNoHistory = gBatchNoExport = false;
        SetRunStartDay(QDate());
        qputenv("VORAN_HOME", savedHome_.toUtf8());
    }
    QString logbook(const QString& name) const { return root_ + "LOGBOOK/" + name; }
    // The task's day logs and their text.
    QStringList runLogs(const QString& task) const { return test::dayLogs(logbook(QString()), "_" + task + ".LOG"); }
    QString runLog(const QString& task) const { return test::dayLogText(logbook(QString()), "_" + task + ".LOG"); }

    QString root_;
    QString savedHome_;
    QList<double> qmins_;
    QList<double> gross_;
    int checks_ = 0;
    int solved_ = 0;
};

}  // namespace

TEST_F(BatchPeriods, ThreeDailyPeriodsLeaveTheirLogs)
{
    qmins_ = {0.5, 3.0, 0.8};
    // Given in the wrong order and off the period boundaries.
    const BatchRunResult r =
        RunBatchPeriods(0, root_ + "TASK/MASSBAL.BDT", "03.01.2024 08:00", "01.01.2024 10:30", 0);
    EXPECT_EQ(r.code, kBatchOk);
    EXPECT_EQ(r.periods, 3);
    EXPECT_EQ(r.calculated, 3);
    EXPECT_FALSE(r.serviceMissing);
    EXPECT_TRUE(r.solved);
    EXPECT_DOUBLE_EQ(r.qmin, 0.8);
    EXPECT_EQ(checks_, 3);
    EXPECT_EQ(gross_, QList<double>({0.1}));

    QStringList log = linesIn(runLog("MASSBAL"));
    ASSERT_EQ(log.size(), 21) << log.join('\n').toStdString();
    EXPECT_EQ(log[0], QString(80, '-'));
    EXPECT_EQ(log[1], "");
    EXPECT_TRUE(log[2].endsWith(": MASSBAL - Start")) << log[2].toStdString();
    // The dates were run in their right order, and the log says so.
    EXPECT_EQ(log[3], "/d1 (03.01.2024 08:00) lies after /d2 (01.01.2024 10:30): the two were swapped. /d1 names "
                      "the start of the first period, /d2 the start of the last one.");
    log.removeAt(3);
    const QStringList periods = {"[01.01.2024 06:00; 02.01.2024 06:00)", "[02.01.2024 06:00; 03.01.2024 06:00)",
                                 "[03.01.2024 06:00; 04.01.2024 06:00)"};
    // Each period: its line, the check and the calculation (no import: /nI), an empty line.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log[3 + 5 * i], "");
        EXPECT_EQ(log[4 + 5 * i], "Balance: " + periods[i]);
        EXPECT_TRUE(log[5 + 5 * i].endsWith(": " + GetText(712) + " ...")) << log[5 + 5 * i].toStdString();
        EXPECT_TRUE(log[6 + 5 * i].endsWith(": " + GetText(209) + " ...")) << log[6 + 5 * i].toStdString();
        EXPECT_EQ(log[7 + 5 * i], "");
    }
    EXPECT_TRUE(log[18].endsWith(": MASSBAL - End")) << log[18].toStdString();
    EXPECT_EQ(log[19], "");

    const QString warnings = QString::fromUtf8(test::readFile(logbook("MASSBAL.WRN")));
    // The copy starts with the listing title block and its heading.
    const QStringList head = warnings.split("\r\n");
    ASSERT_GE(head.size(), 6);
    EXPECT_FALSE(head[0].isEmpty());
    EXPECT_TRUE(head[1].contains("MASSBAL", Qt::CaseInsensitive)) << head[1].toStdString();
    EXPECT_EQ(head[2], "");
    EXPECT_EQ(head[3], GetText(455).toUpper());
    EXPECT_EQ(head[4], QString(head[3].size(), '='));
    for (const QString& p : periods)
        EXPECT_TRUE(warnings.contains("Balance: " + p + "\r\n\r\n")) << warnings.toStdString();
    EXPECT_TRUE(warnings.contains("GROSS ERROR PRESENT\r\n   QMIN = 3")) << warnings.toStdString();
    EXPECT_FALSE(warnings.contains("Gross error analysis log")) << "the gross-error file is not copied";

    // The gross-error file holds the last period only.
    const QString gross = QString::fromUtf8(test::readFile(logbook("MASSBAL.GER")));
    EXPECT_TRUE(gross.contains(" Gross error analysis log\r\n")) << gross.toStdString();
    EXPECT_TRUE(gross.contains("    N o   g r o s s   e r r o r \r\n")) << gross.toStdString();
    EXPECT_FALSE(gross.contains("suspect"));
    EXPECT_EQ(gTask.Streams.Count, 0) << "the task is closed after the run";
}

TEST_F(BatchPeriods, AGrossErrorInTheLastPeriodIsAnalysed)
{
    qmins_ = {4.0};
    const BatchRunResult r = RunBatchPeriods(0, root_ + "TASK/MASSBAL.BDT", "02.01.2024", "", 0);
    EXPECT_EQ(r.periods, 1);
    const QString gross = QString::fromUtf8(test::readFile(logbook("MASSBAL.GER")));
    EXPECT_TRUE(gross.contains(" FUEL suspect\r\n")) << gross.toStdString();
}

TEST_F(BatchPeriods, TheGrossErrorFileListsTheSuspectMeasurements)
{
    // The example with a feed measured far too high, calculated for real.
    QString task = QString::fromUtf8(test::readFile(test::sourceDir() + "examples/MASSBAL.BDT"));
    const QString feed = "\"FEED\",\"Feed from storage\",\"M\",101.2,2,\"M:101.2:2[T/H]\"";
    ASSERT_TRUE(task.contains(feed));
    task.replace(feed, "\"FEED\",\"Feed from storage\",\"M\",130,2,\"M:130:2[T/H]\"");
    QFile out(root_ + "TASK/GROSS.BDT");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(task.toUtf8());
    out.close();
    batchCalculationServices() = DefaultBatchCalculationServices();

    const BatchRunResult r = RunBatchPeriods(0, root_ + "TASK/GROSS.BDT", "01.01.2024", "02.01.2024", 0);
    EXPECT_EQ(r.code, kBatchOk);
    EXPECT_EQ(r.calculated, 2);
    EXPECT_GT(r.qmin, 1);

    // The file holds the last period: its title, the heading and the table
    // of the suspects, the largest first.
    const QStringList lines = linesOf(logbook("GROSS.GER"));
    const qsizetype title = lines.indexOf(" Gross error analysis log");
    ASSERT_GT(title, 0) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[1].contains("GROSS")) << "the task caption heads the file";
    EXPECT_EQ(lines[title + 1], " " + QString(24, '='));
    EXPECT_EQ(lines.count(" S u s p e c t   m e a s u r e m e n t s"), 1);
    const qsizetype table = lines.indexOf(" S u s p e c t   m e a s u r e m e n t s");
    ASSERT_GT(table, 0);
    ASSERT_GT(lines.size(), table + 5);
    EXPECT_TRUE(lines[table + 2].startsWith("  Kind Variable")) << lines[table + 2].toStdString();
    QStringList suspects = {lines[table + 4], lines[table + 5]};
    suspects.sort();
    EXPECT_TRUE(suspects[0].startsWith("   MF  FEED ")) << suspects[0].toStdString();
    EXPECT_TRUE(suspects[0].contains(" 130.000 "));
    EXPECT_TRUE(suspects[1].startsWith("   MF  PRODUCT ")) << "the only other measurement of its balance";
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({"", ""}));

    const QString warnings = QString::fromUtf8(test::readFile(logbook("GROSS.WRN")));
    EXPECT_TRUE(warnings.contains("GROSS ERROR PRESENT")) << warnings.toStdString();
}

TEST_F(BatchPeriods, AFailedPeriodKeepsTheLastResultAndTheLoopGoesOn)
{
    qmins_ = {0.5, -1, 0.7};
    const BatchRunResult r = RunBatchPeriods(0, root_ + "TASK/MASSBAL.BDT", "01.01.2024", "03.01.2024", 0);
    EXPECT_EQ(r.code, kBatchOk);
    EXPECT_EQ(r.periods, 3);
    EXPECT_EQ(r.calculated, 2);
    EXPECT_DOUBLE_EQ(r.qmin, 0.7);
}

TEST_F(BatchPeriods, AFailedPeriodIsNotJudgedByTheGrossErrorOfAnEarlierOne)
{
    qmins_ = {4.0, -1};
    const BatchRunResult r = RunBatchPeriods(0, root_ + "TASK/MASSBAL.BDT", "01.01.2024", "02.01.2024", 0);
    EXPECT_EQ(r.periods, 2);
    EXPECT_EQ(r.calculated, 1);
    // The run's result still describes the last period that was calculated.
    EXPECT_DOUBLE_EQ(r.qmin, 4.0);
    // The gross-error file holds the last period only, which failed: no suspect.
    const QString gross = QString::fromUtf8(test::readFile(logbook("MASSBAL.GER")));
    EXPECT_FALSE(gross.contains("FUEL suspect")) << gross.toStdString();
    EXPECT_EQ(gross_.size(), 1);
    // The gross-error warning is written for the first period only.
    const QString warnings = QString::fromUtf8(test::readFile(logbook("MASSBAL.WRN")));
    EXPECT_EQ(warnings.count(GetText(543).toUpper()), 1) << warnings.toStdString();
}

TEST_F(BatchPeriods, ServicesThisBuildLacksAreNamedInTheRunLog)
{
    gBatchNoHistory = gBatchNoExport = false;
    // A build without the store of the history and the export.
    batchCalculationServices().storeHistory = nullptr;
    batchCalculationServices().exportResults = nullptr;
    const BatchRunResult r = RunBatchPeriods(0, root_ + "TASK/MASSBAL.BDT", "01.01.2024", "", 0);
    EXPECT_EQ(r.calculated, 1);
    EXPECT_TRUE(r.serviceMissing);
    const QString log = runLog("MASSBAL");
    EXPECT_TRUE(log.contains("Storing results in the history is not available in this build.")) << log.toStdString();
    EXPECT_TRUE(log.contains("The export of results is not available in this build."));

    batchCalculationServices().solve = nullptr;
    const BatchRunResult unsolved = RunBatchPeriods(0, root_ + "TASK/MASSBAL.BDT", "01.01.2024", "", 0);
    EXPECT_EQ(unsolved.calculated, 0);
    EXPECT_EQ(unsolved.qmin, -1);
    EXPECT_TRUE(unsolved.serviceMissing);
}

TEST_F(BatchPeriods, RefusedRunsStartTheirRunLogAndTouchNoTask)
{
    struct Case {
        QString path;
        QString start;
        int code;
        QString logTask;
    };
    QDir().mkpath(root_ + "ELSEWHERE");
    QFile::copy(root_ + "TASK/MASSBAL.BDT", root_ + "ELSEWHERE/OTHER.BDT");
    const QString future = QDate::currentDate().addDays(2).toString("dd.MM.yyyy");
    const Case cases[] = {
        {root_ + "TASK/NONE.BDT", "01.01.2024", kBatchUnknownFile, "NONE"},
        {root_ + "ELSEWHERE/OTHER.BDT", "01.01.2024", kBatchBadPath, "OTHER"},
        {root_ + "TASK/MASSBAL.BDT", "31.02.2024", kBatchBadDates, "MASSBAL"},
        {root_ + "TASK/MASSBAL.BDT", future, kBatchBadDates, "MASSBAL"},
    };
    for (const Case& c : cases) {
        gRunFiles = RunFileNames {};
        const BatchRunResult r = RunBatchPeriods(0, c.path, c.start, "", 0);
        EXPECT_EQ(r.code, c.code) << c.path.toStdString();
        EXPECT_EQ(r.periods, 0);
        // The run log is the task's day log, and the run has started it.
        EXPECT_TRUE(runLogs(c.logTask).contains(gRunFiles.RunLog))
            << gRunFiles.RunLog.toStdString() << " among " << runLogs(c.logTask).join(' ').toStdString();
    }
    EXPECT_EQ(checks_, 0);
    EXPECT_FALSE(QFile::exists(logbook("MASSBAL.GER")));
}

// A run whose task does not open writes its lines into the log it started,
// also when the task fails past midnight: here the run started yesterday.
TEST_F(BatchPeriods, ATaskThatDoesNotOpenEndsInTheLogTheRunStarted)
{
    {
        QFile task(root_ + "TASK/MASSBAL.BDT");
        ASSERT_TRUE(task.open(QIODevice::WriteOnly | QIODevice::Truncate));
        task.write("no task\r\n");
    }
    const QDate yesterday = QDate::currentDate().addDays(-1);
    SetRunStartDay(yesterday);
    const BatchRunResult r = RunBatchPeriods(0, root_ + "TASK/MASSBAL.BDT", "", "", 0);
    EXPECT_EQ(r.code, kBatchOpenFailed);
    const QString started = logbook(yesterday.toString("yyyyMMdd") + "_MASSBAL.LOG");
    EXPECT_EQ(runLogs("MASSBAL"), QStringList {started});
    const QStringList lines = linesOf(started);
    EXPECT_TRUE(lines.contains(GetText(1367))) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.count(QString(80, '-')), 2) << lines.join('\n').toStdString();
    EXPECT_EQ(checks_, 0);
}

// The example's definitions name no registered source: the import fails and
// the period is not calculated with the values the task happens to hold. The
// root had no register: the run made an empty one.
TEST_F(BatchPeriods, ATaskWithMeasurementDefinitionsNeedsTheImport)
{
    gBatchNoImport = false;
    const BatchRunResult r = RunBatchPeriods(0, root_ + "TASK/MASSBAL.BDT", "01.01.2024", "", 0);
    EXPECT_EQ(r.periods, 1);
    EXPECT_EQ(r.calculated, 0);
    EXPECT_FALSE(r.serviceMissing);
    EXPECT_EQ(checks_, 0);
    const QString log = runLog("MASSBAL");
    EXPECT_TRUE(log.contains(": " + GetText(460) + " ...\r\n")) << log.toStdString();
    EXPECT_TRUE(QFile::exists(root_ + "CONF/DSOURCES.DB"));
    EXPECT_FALSE(log.contains(GetText(1322))) << log.toStdString();
    EXPECT_FALSE(log.contains(GetText(712))) << log.toStdString();

    // A task without measurement definitions is calculated with its own values.
    QString plain = QString::fromUtf8(test::readFile(test::sourceDir() + "examples/MASSBAL.BDT"));
    plain.replace(QRegularExpression("\"FI\\d+\\.PV\""), "\"\"");
    QFile out(root_ + "TASK/PLAIN.BDT");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(plain.toUtf8());
    out.close();
    const BatchRunResult own = RunBatchPeriods(0, root_ + "TASK/PLAIN.BDT", "01.01.2024", "02.01.2024", 0);
    EXPECT_EQ(own.periods, 2);
    EXPECT_EQ(own.calculated, 2);
    EXPECT_FALSE(own.serviceMissing);
}

// Batch mode AC stores every period it calculates in the task's history.
TEST_F(BatchPeriods, EveryCalculatedPeriodIsStoredInTheHistory)
{
    gBatchNoHistory = false;
    qmins_ = {0.5, 1500, 0.8};
    const BatchRunResult r = RunBatchPeriods(0, root_ + "TASK/MASSBAL.BDT", "01.01.2024", "03.01.2024", 0);
    EXPECT_EQ(r.periods, 3);
    EXPECT_EQ(r.calculated, 3) << runLog("MASSBAL").toStdString();
    EXPECT_FALSE(r.serviceMissing);
    const QString file = HistoryDbFile(root_ + "TASK/", "MASSBAL");
    ASSERT_TRUE(QFile::exists(file));
    Db db = Db::openFile(file, false);
    ASSERT_TRUE(db.isOpen());
    EXPECT_EQ(RetrieveStrValue(db, QStringLiteral("SELECT count(DISTINCT DTM) FROM HIST2 WHERE CD=1440"), true),
              QStringLiteral("3"));
    // Each period with its own QMIN; the second one's results are not stored.
    const ColumnTable qmin = RetrieveColValues_JET(
        db, QStringLiteral("SELECT H2.DTM,H2.RVAL FROM HIST2 H2, HIST H WHERE H2.IDX=H.COUNT AND H.QTP='QMIN' AND "
                           "H.QID=1 ORDER BY H2.DTM"),
        true);
    ASSERT_EQ(qmin.size(), 2);
    EXPECT_EQ(qmin[1], QStringList({"0.5", "999", "0.8"}));
    db.close();

    // A history that cannot be written leaves the period calculated but its
    // results undelivered, and the log says so.
    QFile::remove(file);
    QFile blocker(file);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a database");
    blocker.close();
    const BatchRunResult failed = RunBatchPeriods(0, root_ + "TASK/MASSBAL.BDT", "01.01.2024", "", 0);
    EXPECT_EQ(failed.calculated, 1);
    EXPECT_EQ(failed.undelivered, 1);
    EXPECT_TRUE(runLog("MASSBAL").contains(GetText(405)));
    EXPECT_EQ(test::readFile(file), QByteArray("not a database"));
}

// A period whose check fails leaves the task as saved, with its export
// target: the next period is exported to it.
TEST_F(BatchPeriods, AfterAFailedCheckTheNextPeriodIsExported)
{
    QString task = QString::fromUtf8(test::readFile(root_ + "TASK/MASSBAL.BDT"));
    ASSERT_TRUE(task.contains("[TARGET]\r\n\"\""));
    task.replace("[TARGET]\r\n\"\"", "[TARGET]\r\n\"TRG\"");
    QFile out(root_ + "TASK/MASSBAL.BDT");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(task.toUtf8());
    out.close();
    gBatchNoExport = false;
    batchCalculationServices().checkTask = [this] { return ++checks_ != 1; };
    QStringList exported;
    batchCalculationServices().exportResults = [&exported](StatusPanels*) {
        exported << gTask.BalanceEnd + " " + gTask.Target;
        return true;
    };
    const BatchRunResult r = RunBatchPeriods(0, root_ + "TASK/MASSBAL.BDT", "01.01.2024", "02.01.2024", 0);
    EXPECT_EQ(r.periods, 2);
    EXPECT_EQ(r.calculated, 1);
    EXPECT_EQ(exported, QStringList({"03.01.2024 06:00 TRG"}));
    const QString log = runLog("MASSBAL");
    EXPECT_TRUE(log.contains("[01.01.2024 06:00; 02.01.2024 06:00): " + GetText(775))) << log.toStdString();
}

// A gross-error run skips a period whose import failed and goes on; the
// result of its last period goes to the error management.
TEST_F(BatchPeriods, AGrossErrorRunSkipsAPeriodWhoseImportFailed)
{
    gBatch.Mode = "GEE";
    gBatchNoImport = false;
    int imports = 0;
    setMeasuredValuesReader([&imports](StatusPanels*, int, int, const bool&, QString&) { return ++imports == 1 ? 0 : -1; });
    qmins_ = {0.7};
    const BatchRunResult r = RunBatchPeriods(0, root_ + "TASK/MASSBAL.BDT", "01.01.2024", "02.01.2024", 0);
    setMeasuredValuesReader({});
    gBatchNoImport = true;
    EXPECT_EQ(r.periods, 2);
    EXPECT_EQ(r.calculated, 1);
    EXPECT_EQ(checks_, 1);
    EXPECT_FALSE(r.serviceMissing);
    const QString log = runLog("MASSBAL");
    EXPECT_TRUE(log.contains("[01.01.2024 06:00; 02.01.2024 06:00): " + GetText(9891))) << log.toStdString();
    EXPECT_DOUBLE_EQ(gBatch.Qmin, 0.7);
    EXPECT_EQ(gBatch.ResultMessage, GetText(1037) + ".");
    EXPECT_GT(gTask.Streams.Count, 0) << "a gross-error run keeps the task for the error management";

    // A gross error goes to the elimination window, once, after a warning.
    gBatch.ResultMessage.clear();
    qmins_ = {4.0};
    solved_ = 0;
    test::recorder().clear();
    int windows = 0;
    test::recorder().onModal("frmElim", [&windows] { ++windows; });
    const BatchRunResult gross = RunBatchPeriods(0, root_ + "TASK/MASSBAL.BDT", "01.01.2024", "", 0);
    test::recorder().modalHandlers.clear();
    EXPECT_EQ(gross.calculated, 1);
    EXPECT_FALSE(gross.serviceMissing);
    EXPECT_EQ(windows, 1);
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_TRUE(test::recorder().shown.back().text.startsWith(GetText(543).toUpper() + " !\n" + GetText(555) + " = "));
    EXPECT_DOUBLE_EQ(gBatch.Qmin, 4.0);
    EXPECT_TRUE(gBatch.ResultMessage.isEmpty());
    EXPECT_EQ(gGridData.Upper1(), 0) << "the suspects are handed over only while the window is open";
}

// A calculation that leaves no results at all ends the run after its period.
TEST_F(BatchPeriods, ARunWithoutResultsEndsAfterItsPeriod)
{
    batchCalculationServices().solve = [this](int, StatusPanels*) {
        ++solved_;
        gTask.Solved = -1;
        gTaskResults = gTaskEmpty;
        return true;
    };
    const BatchRunResult r = RunBatchPeriods(0, root_ + "TASK/MASSBAL.BDT", "01.01.2024", "03.01.2024", 0);
    EXPECT_EQ(r.periods, 1);
    EXPECT_EQ(r.calculated, 0);
    EXPECT_EQ(solved_, 1);
    EXPECT_FALSE(gImportOnly) << "the mark does not outlast the run";
    const QString log = runLog("MASSBAL");
    EXPECT_TRUE(log.contains("The calculation left no results: the run ends after period [01.01.2024 06:00; "
                             "02.01.2024 06:00)\r\n"))
        << log.toStdString();
    EXPECT_TRUE(log.contains(" - End\r\n"));
}
