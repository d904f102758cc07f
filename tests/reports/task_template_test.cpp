// The task's own report template: made once after a good calculation, and
// filled by Creating report into the task's book with its head from the task.

#include "core/config/app_state.h"
#include "core/messages/captions.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/xlsx/xlsx_book.h"
#include "reports/report_templates.h"
#include "reports/run/book_recalculation.h"
#include "support/day_logs.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace voran {
namespace {

TEST(TaskReportTemplate, IsMadeOnceAndFilledFromTheLoadedTask)
{
    test::StartEmptyTask();
    const SpreadsheetProgramFinder previous = SetSpreadsheetProgramFinder([] { return QString(); });
    const QString folder = test::freshFolder(QStringLiteral("task_template"));
    gFolders.Logbook = folder + QStringLiteral("LOGBOOK/");
    gTaskFile.Folder = folder;
    gTaskFile.Name = QStringLiteral("Mill");
    gTask.BalanceStart = QStringLiteral("05.01.2024 06:00");
    gTask.BalanceEnd = QStringLiteral("06.01.2024 06:00");
    gTask.BalancingPeriod = 1440;
    ASSERT_TRUE(CreateTaskReportTemplate());
    const QString path = folder + QStringLiteral("Mill.xltx");
    EXPECT_EQ(TaskReportTemplatePath(), path);
    XlsxBook book;
    ASSERT_TRUE(book.Open(path));
    EXPECT_EQ(book.SheetNames(), QStringList({QStringLiteral("REPORT")}));
    EXPECT_EQ(book.ReadCell(0, 0, 0).value, QVariant(GetProgramCaption()));
    EXPECT_EQ(book.ReadCell(0, 1, 0).value, QVariant(GetFormCaption(true, false)));
    EXPECT_EQ(book.ReadCell(0, 2, 0).value, QVariant(GetText(482) + QStringLiteral(": ")));
    EXPECT_EQ(book.ReadCell(0, 2, 1).value, QVariant(QStringLiteral("#D:BTS")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("Mill.xltx")}));

    // A head written by hand goes at the next run; the template itself stays.
    ASSERT_TRUE(book.WriteCell(0, 0, 0, QStringLiteral("an old caption")));
    ASSERT_TRUE(book.Save());
    const QByteArray edited = test::readFile(path);
    ASSERT_TRUE(CreateTaskReportTemplate());
    EXPECT_EQ(test::readFile(path), edited);

    ASSERT_TRUE(CreateTaskReport(gCodeCells));
    XlsxBook filled;
    ASSERT_TRUE(filled.Open(folder + QStringLiteral("Mill.xlsx")));
    EXPECT_EQ(filled.ReadCell(0, 0, 0).value, QVariant(GetProgramCaption()));
    EXPECT_EQ(filled.ReadCell(0, 2, 0).value, QVariant(GetText(482) + QStringLiteral(": ")));
    // B3 holds the balance interval of the task.
    const QString interval = filled.ReadCell(0, 2, 1).value.toString();
    EXPECT_TRUE(interval.contains(QStringLiteral("06.01.2024"))) << interval.toStdString();
    EXPECT_FALSE(test::dayLogs(gFolders.Logbook, QStringLiteral("_REPORT.LOG")).isEmpty());

    // Without a balancing end time the head has two lines.
    gTask.BalanceEnd.clear();
    gTaskFile.Name = QStringLiteral("Plain");
    ASSERT_TRUE(CreateTaskReportTemplate());
    XlsxBook plain;
    ASSERT_TRUE(plain.Open(folder + QStringLiteral("Plain.xltx")));
    EXPECT_EQ(plain.RowCount(0), 2);
    SetSpreadsheetProgramFinder(previous);
}

// Creating report runs the day on which the balancing period starts, also
// when the period crosses midnight and the calculation left the period's end
// in BalanceStart (a task without stock streams).
TEST(TaskReportTemplate, CreatingReportRunsTheDayOnWhichThePeriodStarts)
{
    test::StartEmptyTask();
    struct Case {
        const char* end;
        int period;
        const char* start;  // as the calculation left it
        QDate day;
    };
    const Case cases[] = {
        {"02.01.2024 06:00", 1440, "02.01.2024 06:00", QDate(2024, 1, 1)},
        {"02.01.2024 06:00", 1440, "01.01.2024 06:00", QDate(2024, 1, 1)},
        {"01.01.2024 24:00", 1440, "01.01.2024 24:00", QDate(2024, 1, 1)},
        {"02.01.2024 00:00", 60, "02.01.2024 00:00", QDate(2024, 1, 1)},
        {"02.01.2024 02:00", 480, "02.01.2024 02:00", QDate(2024, 1, 1)},
        {"02.01.2024 07:00", 60, "02.01.2024 07:00", QDate(2024, 1, 2)},
    };
    for (const Case& c : cases) {
        gTask.BalanceEnd = QString::fromLatin1(c.end);
        gTask.BalancingPeriod = c.period;
        gTask.BalanceStart = QString::fromLatin1(c.start);
        EXPECT_EQ(TaskReportDay(), c.day) << c.end << " " << c.period;
    }
    gTask.BalanceEnd.clear();
    gTask.BalanceStart = QStringLiteral("03.02.2024 06:00");
    EXPECT_EQ(TaskReportDay(), QDate(2024, 2, 3));

    // The day's report log names that day.
    const SpreadsheetProgramFinder previous = SetSpreadsheetProgramFinder([] { return QString(); });
    const QString folder = test::freshFolder(QStringLiteral("task_report_day"));
    gFolders.Logbook = folder + QStringLiteral("LOGBOOK/");
    gTaskFile.Folder = folder;
    gTaskFile.Name = QStringLiteral("Mill");
    gTask.BalanceEnd = QStringLiteral("02.01.2024 06:00");
    gTask.BalancingPeriod = 1440;
    gTask.BalanceStart = gTask.BalanceEnd;
    ASSERT_TRUE(CreateTaskReport(gCodeCells));
    const QString log = test::dayLogText(gFolders.Logbook, QStringLiteral("_REPORT.LOG"));
    EXPECT_TRUE(log.contains(GetText(279) + QStringLiteral(": 01.01.2024"))) << log.toStdString();
    EXPECT_TRUE(log.contains(GetText(280) + QStringLiteral(": 01.01.2024"))) << log.toStdString();
    SetSpreadsheetProgramFinder(previous);
}

// An older book of the task (<task>.xls) becomes <task>.xlsx by the
// spreadsheet program when the template is made, and goes then; the program
// is looked for only where there is such a book.
TEST(TaskReportTemplate, AnOldBookIsConvertedAndTheProgramSoughtOnlyForOne)
{
    test::StartEmptyTask();
    const QString folder = test::freshFolder(QStringLiteral("task_book_upgrade"));
    // A stand-in program: the argument after --outdir is the folder, the
    // last one the book; it writes the converted book there.
    const QString program = folder + QStringLiteral("convert.sh");
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nwhile [ \"$1\" != --outdir ]; do shift; done\n"
                     "printf new > \"$2/$(basename \"$3\" .xls).xlsx\"\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
    }
    int sought = 0;
    const SpreadsheetProgramFinder previous = SetSpreadsheetProgramFinder([&] {
        ++sought;
        return program;
    });
    gFolders.Logbook = folder + QStringLiteral("LOGBOOK/");
    gTaskFile.Folder = folder;
    gTaskFile.Name = QStringLiteral("Mill");
    ASSERT_TRUE(CreateTaskReportTemplate());
    EXPECT_EQ(sought, 0);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Mill.xlsx")));

    gTaskFile.Name = QStringLiteral("Old");
    {
        QFile old(folder + QStringLiteral("Old.xls"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ASSERT_TRUE(CreateTaskReportTemplate());
    EXPECT_EQ(sought, 1);
    EXPECT_EQ(test::readFile(folder + QStringLiteral("Old.xlsx")), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Old.xls")));
    ASSERT_TRUE(CreateTaskReportTemplate());
    EXPECT_EQ(sought, 1);
    SetSpreadsheetProgramFinder(previous);
}

}  // namespace
}  // namespace voran
