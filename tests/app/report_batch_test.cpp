// Mode AR as a scheduler starts it: the templates of SHARED become dated books
// in SHARED/REPORT, the program ends by itself and the day's report log holds
// the run.
#include "app/batch_process.h"
#include "support/template_books.h"
#include "support/test_env.h"

#include <QDate>
#include <QDir>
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
    const QString log = test::logbookFile(home, QDate::currentDate().toString("yyyyMMdd") + "_REPORT.LOG");
    EXPECT_TRUE(log.contains("01.01.2024")) << log.toStdString();
    EXPECT_TRUE(log.contains("07.01.2024")) << log.toStdString();
    const qsizetype daily = log.indexOf("\r\nDaily\r\n");
    const qsizetype week = log.indexOf("\r\nWeek\r\n");
    EXPECT_GT(daily, 0) << log.toStdString();
    EXPECT_GT(week, daily) << log.toStdString();
    EXPECT_FALSE(log.contains("~OLD")) << log.toStdString();
}

}  // namespace
