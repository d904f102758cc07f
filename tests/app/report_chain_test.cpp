// Chained report books as a scheduler makes them with mode AR: each day's
// book goes through LibreOffice's calculation, and a later book reads the
// earlier books' cells by sheet name. The day template is one that
// LibreOffice itself saved, so that its styles are LibreOffice's own.
#include "app/batch_process.h"
#include "core/xlsx/xlsx_book.h"
#include "core/xlsx/xlsx_reader.h"
#include "support/template_books.h"
#include "support/test_env.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// LibreOffice stores the book as a template in the folder; false when it
// cannot.
bool saveAsTemplateByLibreOffice(const QString& book, const QString& folder)
{
    QTemporaryDir profile;
    QProcess p;
    p.start(QStandardPaths::findExecutable("soffice"),
            {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(), "--headless", "--norestore",
             "--convert-to", "xltx:Calc MS Excel 2007 XML Template", "--outdir", folder, book});
    return p.waitForFinished(120000) && QFile::exists(folder + QFileInfo(book).completeBaseName() + ".xltx");
}

QString reportLog(const QString& home)
{
    return test::runLog(home, "REPORT");
}

TEST(ReportChain, ALaterBookReadsTheEarlierBooksAfterLibreOfficeCalculatedThem)
{
    if (QStandardPaths::findExecutable("soffice").isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const QString home = test::freshFolder("app-report-chain");
    const QString shared = home + "SHARED/";
    QDir().mkpath(shared + "REPORT");
    QDir().mkpath(home + "made");
    // "SHEET1" reads as a cell reference to LibreOffice, which renames such a sheet.
    ASSERT_TRUE(test::WriteTemplateBook(
        shared + "DAY.xltx", {test::Sheet("SHEET1", {{"A1", "#D:DPL#"}, {"B1", "=A1*10"}, {"C1", "#D:DPO#"}})}));
    // The dates' template is LibreOffice's own, with its styles.
    ASSERT_TRUE(test::WriteTemplateBook(home + "made/DATES.xlsx",
                                        {test::Sheet("Days", {{"A1", "#D:DPO#"}, {"B1", "#D:DPC#"}, {"C1", "#D:DR#"},
                                                              {"D1", "#D:->DP#"}})}));
    ASSERT_TRUE(saveAsTemplateByLibreOffice(home + "made/DATES.xlsx", shared));
    for (const char* day : {"01.01.2024", "02.01.2024"}) {
        const test::Finished run =
            test::runProgram(home, {"/A=AR", QStringLiteral("/d2=") + day, "/nD=1", "/t=DAY:DATES"});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    }

    EXPECT_FALSE(reportLog(home).contains("could not calculate")) << reportLog(home).toStdString();
    // The calculated book keeps its sheet, formula and values, with the result.
    XlsxBook first;
    ASSERT_TRUE(first.Open(shared + "REPORT/DAY240101.xlsx"));
    EXPECT_EQ(first.SheetNames(), QStringList({"SHEET1"}));
    EXPECT_EQ(first.ReadCell(0, 0, 0).value, QVariant(1.0));
    EXPECT_EQ(first.ReadCell(0, 0, 1).formula, QStringLiteral("A1*10"));
    EXPECT_EQ(first.ReadCell(0, 0, 1).value, QVariant(10.0));
    XlsxSheet dated;
    ASSERT_TRUE(ReadXlsxSheet(shared + "REPORT/DAY240102.xlsx", "SHEET1", dated, nullptr, {true}));
    EXPECT_EQ(dated.rows.value(0).value(2), QVariant(QDateTime(QDate(2024, 1, 2), QTime(0, 0), Qt::UTC)));
    // The days land in cells that show dates, in LibreOffice's template too.
    ASSERT_TRUE(ReadXlsxSheet(shared + "REPORT/DATES240102.xlsx", "Days", dated, nullptr, {true}));
    const QVariant closing = QDateTime(QDate(2024, 1, 2), QTime(0, 0), Qt::UTC);
    ASSERT_EQ(dated.rows.value(0).size(), 4);
    EXPECT_EQ(dated.rows[0][0], closing);
    EXPECT_EQ(dated.rows[0][1], closing);
    EXPECT_EQ(dated.rows[0][2].typeId(), QMetaType::QDateTime);  // today
    EXPECT_EQ(dated.rows[0][3], closing);

    // The period's sums over both days: the plain value and the formula's result.
    ASSERT_TRUE(test::WriteTemplateBook(
        shared + "SUM.xltx",
        {test::Sheet("TOTAL", {{"A1", "#E:RPS:DAY:SHEET1:A1#"}, {"B1", "#E:RPS:DAY:SHEET1:B1#"},
                               {"C1", "#E:RPS:DAY:NOSHEET:A1#"}})}));
    const test::Finished sum = test::runProgram(home, {"/A=AR", "/d2=02.01.2024", "/nD=2", "/t=SUM"});
    ASSERT_EQ(sum.exitCode, 0) << sum.errors.toStdString();
    XlsxBook total;
    ASSERT_TRUE(total.Open(shared + "REPORT/SUM240102.xlsx"));
    EXPECT_EQ(total.ReadCell(0, 0, 0).value, QVariant(2.0));
    EXPECT_EQ(total.ReadCell(0, 0, 1).value, QVariant(20.0));
    // A sheet that no book holds is a finding of the log, not a complete run.
    EXPECT_EQ(total.ReadCell(0, 0, 2).value, QVariant("N"));
    const QString log = reportLog(home);
    const QString sumRun = log.mid(log.lastIndexOf(QString(65, u'*')));
    EXPECT_TRUE(sumRun.contains("An earlier report book or its sheet cannot be read; those days have no value: "
                                "DAY240102.xlsx / NOSHEET"))
        << sumRun.toStdString();
    EXPECT_FALSE(sumRun.contains("The definition is complete.")) << sumRun.toStdString();
}

}  // namespace
