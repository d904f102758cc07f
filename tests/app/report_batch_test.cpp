// Mode AR as a scheduler starts it: the templates of SHARED become dated books
// in SHARED/REPORT, the program ends by itself and the day's report log holds
// the run.
#include "app/batch_process.h"
#include "core/xlsx/xlsx_book.h"
#include "support/template_books.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace voran;

namespace {

TEST(ReportBatch, ModeARFillsTheSharedTemplatesIntoDatedBooks)
{
    const QString home = test::freshFolder("app-report-batch");
    QDir().mkpath(home + "SHARED/REPORT");
    const QList<test::TemplateSheet> sheets = {
        {"Stock", {{"A1", "Weekly stock"}, {"B3", "#X:LEFTOVER#"}, {"C3", "=1+1"}}}};
    for (const char* name : {"Week", "Daily", "~OLD"})
        ASSERT_TRUE(test::WriteTemplateBook(home + "SHARED/" + name + ".xltx", sheets));
    const test::Finished run =
        test::runProgram(home, {"/A=AR", "/d2=07.01.2024", "/nD=7"});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(QDir(home + "SHARED/REPORT").entryList(QDir::Files),
              QStringList({"Daily240107.xlsx", "Week240107.xlsx"}));
    const QString log = test::runLog(home, "REPORT");
    EXPECT_TRUE(log.contains("01.01.2024")) << log.toStdString();
    EXPECT_TRUE(log.contains("07.01.2024")) << log.toStdString();
    const qsizetype daily = log.indexOf("\r\nDaily\r\n");
    const qsizetype week = log.indexOf("\r\nWeek\r\n");
    EXPECT_GT(daily, 0) << log.toStdString();
    EXPECT_GT(week, daily) << log.toStdString();
    EXPECT_FALSE(log.contains("~OLD")) << log.toStdString();
}

// A run that cannot make its books says why, in the system's words and
// naming what was wrong, on standard error and in the day's log, and ends
// with a failing status; nothing is written elsewhere instead.
TEST(ReportBatch, ARefusedRunNamesWhatWasWrong)
{
    struct Case {
        const char* what;
        QStringList arguments;  // "%1" stands for the root
        QString reason;         // likewise
        bool withTemplate;
    };
    const Case cases[] = {
        {"no template", {"/A=AR", "/d2=07.01.2024", "/nD=7"},
         "The templates folder '%1SHARED/' holds no report template (.xltx).", false},
        {"missing templates folder", {"/A=AR", "/d2=07.01.2024", "/nD=7", "/dT=%1NOWHERE"},
         "The templates folder '%1NOWHERE' (/dT) does not exist.", true},
        {"missing books folder", {"/A=AR", "/d2=07.01.2024", "/nD=7", "/dR=%1NOWHERE"},
         "The report books folder '%1NOWHERE' (/dR) does not exist.", true},
        {"books folder that is a file", {"/A=AR", "/d2=07.01.2024", "/nD=7", "/dR=%1SHARED/Week.xltx"},
         "The report books folder '%1SHARED/Week.xltx' (/dR) is a file, not a folder.", true},
        {"negative days", {"/A=AR", "/d2=07.01.2024", "/nD=-5"},
         "The number of days of the report period (/nD=-5) must not be negative.", true},
        {"opening after closing", {"/A=AR", "/d1=10.01.2024", "/d2=07.01.2024"},
         "The report period would open after its closing day 07.01.2024 (/d1=10.01.2024).", true},
    };
    const QList<test::TemplateSheet> sheets = {{"Stock", {{"A1", "Weekly stock"}}}};
    for (const Case& c : cases) {
        const QString home = test::freshFolder("app-report-refused");
        QDir().mkpath(home + "SHARED/REPORT");
        if (c.withTemplate)
            ASSERT_TRUE(test::WriteTemplateBook(home + "SHARED/Week.xltx", sheets));
        QStringList arguments;
        for (const QString& a : c.arguments)
            arguments << QString(a).replace("%1", home);
        const QString reason = QString(c.reason).replace("%1", home);
        const test::Finished run = test::runProgram(home, arguments);
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_TRUE(run.errors.contains(reason)) << c.what << "\n" << run.errors.toStdString();
        EXPECT_FALSE(run.errors.contains("Unknown command line")) << c.what;
        QString logs;
        for (const QString& log : QDir(home + "LOGBOOK").entryList({"*.LOG"}))
            logs += test::logbookFile(home, log);
        EXPECT_TRUE(logs.contains(reason + "\r\n")) << c.what << "\n" << logs.toStdString();
        EXPECT_TRUE(QDir(home + "SHARED/REPORT").isEmpty()) << c.what;
    }
}

// A template that is no workbook: the log and standard error name the
// template, not the working copy the run made of it.
TEST(ReportBatch, ADamagedTemplateIsNamed)
{
    const QString home = test::freshFolder("app-report-damaged");
    QDir().mkpath(home + "SHARED/REPORT");
    QFile broken(home + "SHARED/Broken.xltx");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("this is no workbook");
    broken.close();
    const test::Finished run = test::runProgram(home, {"/A=AR", "/d2=07.01.2024", "/nD=7"});
    EXPECT_EQ(run.exitCode, 1);
    const QString named = "The template '" + home + "SHARED/Broken.xltx' cannot be read";
    EXPECT_TRUE(run.errors.contains(named)) << run.errors.toStdString();
    const QString log = test::runLog(home, "REPORT");
    EXPECT_TRUE(log.contains(named)) << log.toStdString();
    EXPECT_FALSE(log.contains("~~")) << log.toStdString();
    EXPECT_FALSE(run.errors.contains("~~")) << run.errors.toStdString();
    EXPECT_TRUE(QDir(home + "SHARED/REPORT").isEmpty());
}

// A value cell names its task bare, as the task lies in the TASK folder of
// the program root: mode AR loads no task, and the name is read against that
// folder, in any case of letters and from any current folder, as it is when
// the cell gives the task's whole path. A task that is not there, and the
// loaded task of an AR run (none), give no value.
TEST(ReportBatch, AValueCellNamesItsTaskBareAsInTheTaskFolder)
{
    const QString home = test::rootWithTask("app-report-bare-task");
    QStringList day = test::calculation(home, "07.01.2024", "07.01.2024");
    day.removeAll("/nH");
    const test::Finished calculated = test::runProgram(home, day);
    ASSERT_EQ(calculated.exitCode, 0) << calculated.errors.toStdString();
    QDir().mkpath(home + "SHARED/REPORT");
    const QString path = "\"" + home + "TASK/MASSBAL.BDT\"";
    ASSERT_TRUE(test::WriteTemplateBook(
        home + "SHARED/Day.xltx",
        {test::Sheet("Feed", {{"A1", "#R:RDA:MASSBAL:MF:FEED#"},
                              {"A2", "#R:RDAV:massbal:MF:FEED#"},
                              {"A3", "#R:RDA:" + path + ":MF:FEED#"},
                              {"A4", "#R:RDA:NOSUCH:MF:FEED#"},
                              {"A5", "#R:RDA::MF:FEED#"}})}));
    const QString elsewhere = test::freshFolder("app-report-bare-task-cwd");
    QProcess p;
    test::startProgram(p, home, {"/A=AR", "/d2=07.01.2024", "/nD=1"}, QString(), elsewhere);
    const test::Finished run = test::finish(p);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();

    XlsxBook book;
    ASSERT_TRUE(book.Open(home + "SHARED/REPORT/Day240107.xlsx"));
    const QVariant bare = book.ReadCell(0, 0, 0).value;
    EXPECT_EQ(bare.typeId(), int(QMetaType::Double)) << bare.toString().toStdString();
    EXPECT_NEAR(bare.toDouble(), 101.2, 1e-9);
    EXPECT_EQ(book.ReadCell(0, 1, 0).value.typeId(), int(QMetaType::Double));
    EXPECT_NEAR(book.ReadCell(0, 1, 0).value.toDouble(), 101.2, 5);
    EXPECT_EQ(book.ReadCell(0, 2, 0).value, bare);
    EXPECT_EQ(book.ReadCell(0, 3, 0).value.toString(), "*");
    EXPECT_EQ(book.ReadCell(0, 4, 0).value.toString(), "*");
}

}  // namespace
