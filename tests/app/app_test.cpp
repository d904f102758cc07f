// The built program, started as a separate process on a fresh root.
#include "app/batch_process.h"
#include "core/db/db_access.h"
#include "core/config/app_state.h"
#include "core/db/db_openers.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/xlsx/xlsx_writer.h"
#include "taskfile/task_file.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <functional>
#include <gtest/gtest.h>

using namespace voran;

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString errors;
};

ProgramRun runProgram(const QString& name, const QString& home, const QStringList& arguments = {})
{
    const QString exe = QFileInfo(QStringLiteral(VORAN_EXE)).path() + "/" + name;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VORAN_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // No display: a start without a batch mode must not open a window here.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    p.setProcessEnvironment(env);
    p.start(exe, arguments);
    ProgramRun run;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = p.exitCode();
    run.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

// The example MASSBAL with auxiliary variables and one model equation,
// written to `path`; `setUp` fills the auxiliaries it sized.
bool writeMassbalWithEquation(const QString& path, int auxiliaries, const QString& name, const QString& code,
                              const std::function<void(VariableList&)>& setUp)
{
    if (!ReadTaskFile(test::sourceDir() + "examples/MASSBAL.BDT"))
        return false;
    gTask.Auxiliaries.Count = auxiliaries;
    ResizeModelArrays();
    setUp(gTask.Auxiliaries);
    gTask.Equations.Count = 1;
    ResizeEquationArrays(1);
    gTask.Equations.Name[1] = name;
    gTask.Equations.Code[1] = code;
    gTask.Equations.Kind[1] = kEquationBalance;
    return WriteTaskFile(path);
}

}  // namespace

TEST(Program, EmptyCommandLineWithoutADisplaySaysSoInOneLineAndFails)
{
    const QString home = test::freshFolder("app-empty");
    const ProgramRun run = runProgram("voran", home);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.exitCode, -1) << "did not end";
    EXPECT_EQ(run.errors.trimmed().count('\n'), 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("no display")) << run.errors.toStdString();
    // A line that names no batch mode is an interactive start as well.
    const ProgramRun word = runProgram("voran", home, {"hello"});
    EXPECT_EQ(word.exitCode, run.exitCode) << word.errors.toStdString();
}

// Mode VM opens the main window: without a display it ends with its one line
// (it aborted for want of a window application); on a virtual display the
// window stays open until the program is ended.
TEST(Program, ModeVMSaysWithoutADisplayAndOpensTheMainWindowOnOne)
{
    const QString home = test::freshFolder("app-vm");
    const QStringList line {"/A=VM", "/uN=ANN", "/uP=secret"};
    const ProgramRun none = runProgram("voran", home, line);
    EXPECT_EQ(none.exitCode, 1) << none.errors.toStdString();
    EXPECT_EQ(none.errors.trimmed().count('\n'), 0) << none.errors.toStdString();
    EXPECT_TRUE(none.errors.contains("no display to open the main window on")) << none.errors.toStdString();

    QProcess display;
    display.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    if (!display.waitForStarted())
        GTEST_SKIP() << "Xvfb cannot be started";
    QByteArray number;
    while (!number.contains('\n') && display.waitForReadyRead(20000))
        number += display.readAllStandardOutput();
    bool isNumber = false;
    number.trimmed().toInt(&isNumber);
    ASSERT_TRUE(isNumber) << "no display number from Xvfb: " << number.toStdString();

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VORAN_HOME", home);
    env.insert("DISPLAY", ":" + QString::fromLatin1(number.trimmed()));
    env.remove("QT_QPA_PLATFORM");
    env.remove("WAYLAND_DISPLAY");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VORAN_EXE), line);
    ASSERT_TRUE(program.waitForStarted());
    const bool ended = program.waitForFinished(8000);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_FALSE(ended) << "ended with " << program.exitCode() << ": " << errors.toStdString();
    EXPECT_FALSE(errors.contains("QWidget")) << errors.toStdString();
    program.terminate();
    if (!program.waitForFinished(10000))
        program.kill();
    display.terminate();
    display.waitForFinished(10000);
}

TEST(Program, ErrorManagementPersonalityRefusesAnUnknownUser)
{
    // A fresh users database holds only the built-in administrator, so the
    // process owner is not recognized.
    const QString home = test::freshFolder("app-talver");
    const ProgramRun run = runProgram("talver", home);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.exitCode, -1) << "did not end";
    EXPECT_TRUE(run.errors.contains("TALVER:: User not recognized!\nCannot continue!")) << run.errors.toStdString();
}

TEST(Program, CommandLineModesEndWithARunLogLine)
{
    struct Case {
        QStringList args;
        const char* logged;
        int exitCode;
    };
    const Case cases[] = {
        {{"/A=AC"}, "Unknown command line: \"/A=AC\"", 1},
        {{"/A=foo"}, "Unknown command line: \"/A=foo\"", 1},
        {{"/A=AC", "stray"}, "Unknown command line: \"/A=AC stray\"", 1},
        {{"/tN=x", "/uN=ann"}, "Unknown command line: \"/tN=x /uN=ann\"", 1},
        {{"/A=GEE", "/uN=ann", "/uP=my secret"}, "Unknown command line: \"/A=GEE /uN=ann /uP=****\"", 1},
        {{"/A=PUMP", "/sN=PI", "/tN=HIST", "/fN=/tmp/p.def"}, "Pumping: no start or end date is given (d1, d2)", 1},
        {{"/A=AS", "/tN=/tmp/TASK/A.BDT", "/sN=S"}, "Data not available: unknown task '/tmp/TASK/A.BDT'", 1},
    };
    for (const Case& c : cases) {
        const QString home = test::freshFolder("app-mode");
        const ProgramRun run = runProgram("voran", home, c.args);
        const QString which = c.args.join(' ');
        EXPECT_EQ(run.exitCode, c.exitCode) << which.toStdString();
        const QString log = test::runLog(home, c.args.first().contains("AS") ? "A" : "???");
        EXPECT_TRUE(log.contains(QString(c.logged) + "\r\n")) << which.toStdString() << "\n" << log.toStdString();
        EXPECT_FALSE(log.contains("secret"));
        // A refused line leaves its log and no database.
        if (QString(c.logged).startsWith("Unknown command line"))
            EXPECT_FALSE(QFileInfo::exists(home + "DATA/VORAN.DB")) << which.toStdString();
    }
}

// Mode AC over three daily periods of an example task.
TEST(Program, CalculationModeRunsThePeriodsOfATask)
{
    const QString home = test::freshFolder("app-ac");
    QDir().mkpath(home + "TASK");
    ASSERT_TRUE(QFile::copy(test::sourceDir() + "examples/MASSBAL.BDT", home + "TASK/MASSBAL.BDT"));
    const ProgramRun run = runProgram("voran", home,
                                      {"/A=AC", "/tN=" + home + "TASK/MASSBAL.BDT", "/d1=01.01.2024", "/d2=03.01.2024",
                                       "/nI", "/nH", "/nE"});
    const QString log = test::runLog(home, "MASSBAL");
    EXPECT_TRUE(log.contains("Balance: [01.01.2024 06:00; 02.01.2024 06:00)\r\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("Balance: [03.01.2024 06:00; 04.01.2024 06:00)\r\n")) << log.toStdString();
    EXPECT_TRUE(log.contains(": MASSBAL - End\r\n")) << log.toStdString();
    EXPECT_TRUE(QFile::exists(home + "LOGBOOK/MASSBAL.WRN"));
    EXPECT_TRUE(QFile::exists(home + "LOGBOOK/MASSBAL.GER"));
    // Import, history and export are switched off, so every period is calculated: 0. A warning of
    // the task check about a service that is not built does not stop a period.
    EXPECT_EQ(run.exitCode, 0) << log.toStdString();
}

// A new root gets the components database of the shipped reference data; a
// database that is there, edited or not, stays as it is.
TEST(Program, ANewRootGetsTheComponentsDatabaseAndItsEditsStay)
{
    const QString home = test::freshFolder("app-vfch");
    QDir().mkpath(home + "TASK");
    ASSERT_TRUE(QFile::copy(test::sourceDir() + "examples/MASSBAL.BDT", home + "TASK/MASSBAL.BDT"));
    const QStringList calculate{"/A=AC", "/tN=" + home + "TASK/MASSBAL.BDT", "/d1=01.01.2024", "/d2=01.01.2024",
                                "/nI", "/nH", "/nE"};
    ASSERT_EQ(runProgram("voran", home, calculate).exitCode, 0);
    const QString file = home + "DATA/VFCH.DB";
    ASSERT_TRUE(QFileInfo(file).isFile());
    {
        Db db = Db::openFile(file, false);
        EXPECT_EQ(RetrieveStrValue(db, SqlStatement("SELECT TYPE FROM CHEMCOMP WHERE NAME=?", {"Methane"}), false), "0");
        ASSERT_TRUE(ExecuteDML(db, SqlStatement("UPDATE CHEMCOMP SET MW=? WHERE NAME=?", {17.5, "Methane"}), true));
        CloseObject(db);
    }
    const QByteArray edited = test::readFile(file);
    ASSERT_EQ(runProgram("voran", home, calculate).exitCode, 0);
    EXPECT_EQ(test::readFile(file), edited);
}

// Each shipped example copied into an empty root and calculated by the batch
// command as the README shows it (the furnace with the components database that
// a new root gets): the run ends with 0, solves its period without a
// gross error and names nothing as missing.
TEST(Program, EveryShippedExampleCalculatesInBatch)
{
    for (const char* task : {"MASSBAL", "STEAM", "HEATER", "FURNACE"}) {
        const QString home = test::freshFolder(QString("app-") + task);
        QDir().mkpath(home + "TASK");
        ASSERT_TRUE(QFile::copy(test::sourceDir() + "examples/" + task + ".BDT", home + "TASK/" + task + ".BDT"));
        const ProgramRun run = runProgram("voran", home,
                                          {"/A=AC", "/tN=" + home + "TASK/" + task + ".BDT", "/d1=01.01.2024",
                                           "/d2=01.01.2024", "/nI", "/nH", "/nE"});
        const QString log = test::runLog(home, task);
        EXPECT_EQ(run.exitCode, 0) << task << "\n" << log.toStdString() << run.errors.toStdString();
        EXPECT_FALSE(log.contains("not available")) << task << "\n" << log.toStdString();
        const QString gross = QString::fromUtf8(test::readFile(home + "LOGBOOK/" + task + ".GER"));
        EXPECT_TRUE(gross.contains("N o   g r o s s   e r r o r")) << task << "\n" << gross.toStdString();
    }
}

// Mode AC on a task whose feed is measured far too high and whose lines are
// not measured: the gross-error file names the suspects, largest first, and
// the warnings list the unobservable flows with the classification's table.
TEST(Program, CalculationModeLogsGrossErrorsAndUnobservableVariables)
{
    const QString home = test::freshFolder("app-gross");
    test::writeTaskWithGrossError(home);
    const ProgramRun run = runProgram("voran", home,
                                      {"/A=AC", "/tN=" + home + "TASK/MASSBAL.BDT", "/d1=01.01.2024", "/d2=01.01.2024",
                                       "/nI", "/nH", "/nE"});
    const QString log = test::runLog(home, "MASSBAL");
    EXPECT_EQ(run.exitCode, 0) << log.toStdString() << run.errors.toStdString();

    // FEED and PRODUCT share the one redundancy: both are suspects.
    const QStringList gross = QString::fromUtf8(test::readFile(home + "LOGBOOK/MASSBAL.GER")).split("\r\n");
    const qsizetype table = gross.indexOf(" S u s p e c t   m e a s u r e m e n t s");
    ASSERT_GE(table, 0) << gross.join('\n').toStdString();
    EXPECT_TRUE(gross[table + 2].startsWith("  Kind Variable")) << gross.join('\n').toStdString();
    const QString first = gross[table + 4];
    const QString second = gross[table + 5];
    EXPECT_TRUE(first.startsWith("   MF  FEED ") || first.startsWith("   MF  PRODUCT ")) << first.toStdString();
    EXPECT_TRUE(second.startsWith("   MF  FEED ") || second.startsWith("   MF  PRODUCT ")) << second.toStdString();
    // Their normalized adjustments are equal, so either may come first, but both are there.
    EXPECT_NE(first.left(16), second.left(16)) << first.toStdString();
    EXPECT_TRUE(gross.contains(" Detectability >=  .1")) << gross.join('\n').toStdString();

    const QString warnings = QString::fromUtf8(test::readFile(home + "LOGBOOK/MASSBAL.WRN"));
    const QStringList lines = warnings.split("\r\n");
    const qsizetype block = lines.indexOf("UNOBSERVABLE VARIABLES");
    ASSERT_GE(block, 0) << warnings.toStdString();
    EXPECT_TRUE(lines[block + 2].startsWith(" Unobservable variable")) << warnings.toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(lines[block + 4 + i].startsWith("  MF  ")) << lines[block + 4 + i].toStdString();
    EXPECT_TRUE(lines.contains("  Unobservable variables: 4")) << warnings.toStdString();
    EXPECT_TRUE(warnings.contains("GROSS ERROR PRESENT")) << warnings.toStdString();
}

// Mode AC on a task whose model equation sets the feed to the average of
// four redundant meters, one of them off: the run reconciles the meters in a
// task of their own, drops the one that is off and says so once.
TEST(Program, CalculationModeAveragesRedundantMetersInAModelEquation)
{
    const QString home = test::freshFolder("app-avg");
    QDir().mkpath(home + "TASK");
    const QString path = home + "TASK/MASSBAL.BDT";
    // The meters read in kg/s, the unit in which the run holds the flows.
    ASSERT_TRUE(writeMassbalWithEquation(path, 4, "FEEDAVG", "[S<1>]-[AVG([V<1>];[V<2>];[V<3>];[V<4>])]",
                                         [](VariableList& v) {
                                             const double readings[] = {28.0, 28.2, 27.9, 29.6};
                                             for (int i = 1; i <= 4; ++i) {
                                                 v.Name[i] = QStringLiteral("FI%1").arg(i);
                                                 v.Type[i] = "M";
                                                 v.MeasuredValue[i] = v.CalculatedValue[i] = readings[i - 1];
                                                 v.MaxError[i] = 0.2;
                                                 v.ValueText[i] = QStringLiteral("M:%1:0.2").arg(readings[i - 1]);
                                             }
                                         }));

    const ProgramRun run = runProgram("voran", home, {"/A=AC", "/tN=" + path, "/d1=01.01.2024", "/d2=01.01.2024",
                                                      "/nI", "/nH", "/nE"});
    const QString log = test::runLog(home, "MASSBAL");
    EXPECT_EQ(run.exitCode, 0) << log.toStdString() << run.errors.toStdString();
    EXPECT_EQ(log.count("... Pre UDE [FEEDAVG]; Tag FI4; Reading rejected as an outlier (29.6)\r\n"), 1)
        << log.toStdString();
    EXPECT_FALSE(log.contains("not available")) << log.toStdString();
    // The period solved, and with the meter that is off left out the
    // balances agree with the meters.
    const QString gross = QString::fromUtf8(test::readFile(home + "LOGBOOK/MASSBAL.GER"));
    EXPECT_TRUE(gross.contains("N o   g r o s s   e r r o r")) << gross.toStdString();
}

// Mode AC on a task whose model equation averages two tags of a registered
// text-file source and names a third that the file lacks: the run reads the
// period's rows and logs the missing tag.
TEST(Program, CalculationModeAveragesTagsOfATextFileSource)
{
    const QString home = test::freshFolder("app-avgt");
    QDir().mkpath(home + "TASK");
    QDir().mkpath(home + "CONF");
    QDir().mkpath(home + "PLANT");
    {
        const FolderSet folders = gFolders;
        gFolders.Conf = home + "CONF/";
        Db db;
        ASSERT_TRUE(UpgradeSourcesDatabase(db));
        ASSERT_TRUE(ExecuteDML(db, SqlStatement("INSERT INTO SOURCES (ID,CNN,VTAB,TCOL,VCOL,SRC,FMT,BASIS,STAMP) "
                                                "VALUES (?,?,?,?,?,6,0,0,0)",
                                                {"PLANT", home + "PLANT/", "VALUES", "TAG", "VAL"}),
                               true));
        CloseObject(db);
        gFolders = folders;
    }
    QFile values(home + "PLANT/VALUES.TXT");
    ASSERT_TRUE(values.open(QIODevice::WriteOnly));
    values.write("DATUM;TAG;VAL\n01.01.2024 06:00:00;TI1;20.5\n01.01.2024 06:00:00;TI2;21.5\n");
    values.close();

    const QString path = home + "TASK/MASSBAL.BDT";
    ASSERT_TRUE(writeMassbalWithEquation(path, 1, "TAVG", "[V<1>]-[AVGT([PLANT]:[TI1;TI2;TI9]:[C]:[]:[])]",
                                         [](VariableList& v) {
                                             v.Name[1] = "TMEAN";
                                             v.Type[1] = "N";
                                             v.ValueText[1] = "N:0";
                                         }));

    const ProgramRun run = runProgram("voran", home, {"/A=AC", "/tN=" + path, "/d1=01.01.2024", "/d2=01.01.2024",
                                                      "/nI", "/nH", "/nE"});
    const QString log = test::runLog(home, "MASSBAL");
    EXPECT_EQ(run.exitCode, 0) << log.toStdString() << run.errors.toStdString();
    EXPECT_EQ(log.count("... Pre UDE [TAVG]; Data source PLANT; Tag TI9; not given\r\n"), 1) << log.toStdString();
    EXPECT_FALSE(log.contains("TI1")) << log.toStdString();
    EXPECT_FALSE(log.contains("No value could be read")) << log.toStdString();
}

// The furnace with a model equation that takes the fuel's density by the
// ideal gas at -170 C, where methane is liquid, run in automatic mode; the
// run log of the run.
QString runLiquidMethaneFurnace(const QString& home, const std::function<void()>& beforeRun = {})
{
    QDir().mkpath(home + "TASK");
    QDir().mkpath(home + "DATA");
    QString task = QString::fromUtf8(test::readFile(test::sourceDir() + "examples/FURNACE.BDT"));
    const QStringList edits[] = {
        {"[TEMPERATURES]\r\n0\r\n", "[TEMPERATURES]\r\n1\r\n\"TX\",\"\",\"F\",-170,0,\"F:-170[C]\",\"\",\"\",0,\"\"\r\n0,\"\"\r\n"},
        {"[PRESSURES]\r\n0\r\n", "[PRESSURES]\r\n1\r\n\"PX\",\"\",\"F\",1,0,\"F:1[BAR]\",\"\",\"\",0,\"\"\r\n0,\"\"\r\n"},
        {"[AUXILIARIES]\r\n0\r\n",
         "[AUXILIARIES]\r\n1\r\n\"DX\",\"\",\"N\",400,0,\"N:400[KG/M^3]\",\"\",\"\",0,\"\"\r\n0,\"\"\r\n"},
        {"[EQUATIONS]\r\n0\r\n", "[EQUATIONS]\r\n1\r\n\"U1\",\"\",\"[V<1>] - [D<1:-15:1:1:0>]\",1\r\n"},
    };
    for (const QStringList& e : edits) {
        EXPECT_TRUE(task.contains(e[0])) << e[0].toStdString();
        task.replace(e[0], e[1]);
    }
    {
        QFile out(home + "TASK/FURNACE.BDT");
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(task.toUtf8());
    }
    if (beforeRun)
        beforeRun();
    const ProgramRun run = runProgram("voran", home,
                                      {"/A=AC", "/tN=" + home + "TASK/FURNACE.BDT", "/d1=01.01.2024", "/d2=01.01.2024",
                                       "/nI", "/nH", "/nE"});
    const QString log = test::runLog(home, "FURNACE");
    EXPECT_EQ(run.exitCode, 0) << log.toStdString() << run.errors.toStdString();
    return log;
}

// With the user's own Chao-Seader row for methane: after the solve the run
// log says where the state lies. A new root gets the shipped parameter
// workbooks beside it.
TEST(Program, PhaseCheckAfterASolveWarnsOfALiquidStateOfAGasMethod)
{
    const QString home = test::freshFolder("app-vle");
    const QString log = runLiquidMethaneFurnace(home, [&] {
        XlsxSheet cs;
        cs.name = "ChaoSead";
        cs.rows = {{"ID", "DeltaCS", "VOMEGA", "OmegaCS", "Tmol", "Vmol", "Hvapor25"},
                   {"Methane", 5.68, 52.0 / (5.7 + 3 * 298.15 / 190.6), 0.008, QVariant(), QVariant(), QVariant()}};
        ASSERT_TRUE(WriteXlsxWorkbook(home + "DATA/ChaoSead.xlsx", {cs}));
    });
    EXPECT_TRUE(QFile::exists(home + "DATA/Wilson.xlsx"));
    EXPECT_TRUE(log.contains("; User-defined equation U1; UDE IG(T,P); ")) << log.toStdString();
    EXPECT_TRUE(log.contains("Density -> Function IG(T,P); TB - T = ")) << log.toStdString();
    EXPECT_TRUE(log.contains(" C; Subcooled liquid")) << log.toStdString();
}

// The same with the shipped workbooks alone: they hold methane's row.
TEST(Program, PhaseCheckReadsTheShippedParameters)
{
    const QString home = test::freshFolder("app-vle-shipped");
    const QString log = runLiquidMethaneFurnace(home);
    EXPECT_TRUE(QFile::exists(home + "DATA/ChaoSead.xlsx"));
    EXPECT_TRUE(log.contains("Density -> Function IG(T,P); TB - T = ")) << log.toStdString();
    EXPECT_TRUE(log.contains(" C; Subcooled liquid")) << log.toStdString();
}
