// Report runs over templates written for the tests: books named by the
// closing day, pending cells written, leftover codes marked, protected and
// unopenable templates, a save that fails, and the report log.

#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/xlsx/xlsx_book.h"
#include "core/xlsx/xlsx_reader.h"
#include "reports/books/book_files.h"
#include "reports/report_log.h"
#include "reports/run/batch_reports.h"
#include "reports/run/book_recalculation.h"
#include "reports/run/report_run.h"
#include "support/day_logs.h"
#include "support/file_permissions.h"
#include "support/template_books.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace voran {
namespace {

using test::TemplateCell;
using test::TemplateSheet;

// A root of its own with SHARED/ and SHARED/REPORT/, evaluators for S and R
// cells that stand for the readers of sources and histories: an S cell gets
// the value 12,5 (a text with a decimal comma, as sources deliver it), an R
// cell a missing day. D cells are evaluated as they are in every run.
class ReportRunTest : public ::testing::Test {
protected:
    // Each test gets a folder named after itself, so books and templates of one test cannot turn
    // up in the file lists another test compares. The hooks replaced here are shared by the whole
    // process, so the earlier ones are kept for TearDown.
    void SetUp() override
    {
        root_ = test::freshFolder(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        templates_ = root_ + QStringLiteral("SHARED/");
        books_ = templates_ + QStringLiteral("REPORT/");
        QDir().mkpath(books_);
        gFolders.Logbook = root_ + QStringLiteral("LOGBOOK/");
        // The list of findings is global; clearing it lets a test start without the findings of
        // the tests before it.
        gReportFindings.clear();
        // The evaluator receives the whole cell list, whatever the kinds in it, and therefore
        // filters by Kind itself. It also records the run's period and counts its calls, which is
        // how the tests see what the run passed on.
        previousS_ = SetCodeCellEvaluator(u'S', [this](std::vector<ReportCodeCell>& cells,
                                                       const ReportRunContext& run) {
            ++evaluations_;
            period_ = run.Period;
            for (ReportCodeCell& c : cells)
                if (c.Kind == u'S') {
                    c.Result3 = QStringLiteral("12,5");
                    c.State.clear();
                    c.Mark = 1;
                }
        });
        // State "I" with no result is what a missing day looks like; the run turns it into "N" in
        // the book, as the first test checks on B9.
        previousR_ = SetCodeCellEvaluator(u'R', [](std::vector<ReportCodeCell>& cells, const ReportRunContext&) {
            for (ReportCodeCell& c : cells)
                if (c.Kind == u'R')
                    c.State = QStringLiteral("I");
        });
        // An empty path means that no spreadsheet program is there, so results do not depend on
        // the machine: formulas stay uncalculated and the run reports text 9642.
        previousFinder_ = SetSpreadsheetProgramFinder([] { return QString(); });
    }
    // The S evaluator captures this fixture, so it must be taken out before the fixture is
    // destroyed; a later run would otherwise call into a dead object. UnattendedReport is reset
    // here because the batch test switches it on.
    void TearDown() override
    {
        SetCodeCellEvaluator(u'S', previousS_);
        SetCodeCellEvaluator(u'R', previousR_);
        SetSpreadsheetProgramFinder(previousFinder_);
        gAppState.UnattendedReport = false;
    }

    // STOCK: the closing day, an S and an R cell, an unknown kind, a formula
    // over the S cell, a head text.
    void writeStock(const QString& name)
    {
        // A failed ASSERT leaves just this helper, not the test that called it; the test then goes
        // on without its template and fails at its own checks.
        ASSERT_TRUE(test::WriteTemplateBook(
            templates_ + name + kTemplateExtension,
            {{QStringLiteral("Stock"),
              {{QStringLiteral("A1"), QStringLiteral("Daily stock")},
               {QStringLiteral("B2"), QStringLiteral("#D:DPC#")},
               {QStringLiteral("B8"), QStringLiteral("#S:RDA:PLANT1:FI101#")},
               {QStringLiteral("C8"), QStringLiteral("=2*B8")},
               {QStringLiteral("B9"), QStringLiteral("#R:RDA:/tasks/MILL:F1#")},
               {QStringLiteral("B10"), QStringLiteral("#X:NOSUCH#")}},
              false,
              QString()}}));
    }

    // Both days are passed as midnight UTC. The run itself extends the closing day to its last
    // hour, so 5 January ends at 23:00.
    ReportRunResult run(const QStringList& names, const QDate& opening, const QDate& closing)
    {
        ReportRequest request;
        request.Names = names;
        request.TemplatesFolder = templates_;
        request.BooksFolder = books_;
        request.Unattended = true;
        request.AppendDate = true;
        return GenerateReports(cells_, request, QDateTime(opening, QTime(0, 0), Qt::UTC),
                               QDateTime(closing, QTime(0, 0), Qt::UTC));
    }

    // Row and column count from 0 on the first sheet: B8 is row 7, column 1, and C8 is row 7,
    // column 2.
    QVariant cell(const QString& book, int row, int column)
    {
        // The check is an EXPECT because ASSERT macros return without a value and cannot be used
        // in a function that returns one.
        XlsxBook b;
        EXPECT_TRUE(b.Open(books_ + book));
        return b.ReadCell(0, row, column).value;
    }

    QString root_, templates_, books_;
    std::vector<ReportCodeCell> cells_;  // the list the runs work on
    // Counts calls of the S evaluator, not cells, so 0 proves that the evaluation was skipped
    // altogether.
    int evaluations_ = 0;
    ReportPeriod period_;
    SpreadsheetProgramFinder previousFinder_;
    CodeCellEvaluator previousS_, previousR_;
};

TEST_F(ReportRunTest, ATemplateBecomesItsDatedBook)
{
    writeStock(QStringLiteral("~STOCK"));
    const ReportRunResult result = run({QStringLiteral("~STOCK")}, QDate(2024, 1, 1), QDate(2024, 1, 5));
    ASSERT_TRUE(result.EveryBookSaved()) << result.Findings.join(u'\n').toStdString();
    // The leading "~" is dropped from the name and the closing day is added as year, month and day
    // with two digits each: "~STOCK" on 5 January 2024 gives STOCK240105.
    EXPECT_EQ(result.SavedBooks, QStringList({books_ + QStringLiteral("STOCK240105.xlsx")}));
    // Both ends count: 1 to 5 January are five days.
    EXPECT_EQ(period_.DayCount, 5);
    EXPECT_EQ(period_.End, QDateTime(QDate(2024, 1, 5), QTime(23, 0), Qt::UTC));
    // The evaluator delivered the text "12,5"; the book must hold the number 12.5, or the formula
    // in C8 could not calculate with it.
    EXPECT_EQ(cell(QStringLiteral("STOCK240105.xlsx"), 7, 1), QVariant(12.5));
    EXPECT_EQ(cell(QStringLiteral("STOCK240105.xlsx"), 8, 1), QVariant(QStringLiteral("N")));
    EXPECT_EQ(cell(QStringLiteral("STOCK240105.xlsx"), 9, 1), QVariant(QStringLiteral("*")));  // unknown kind
    XlsxSheet dated;
    ASSERT_TRUE(ReadXlsxSheet(books_ + QStringLiteral("STOCK240105.xlsx"), QString(), dated, nullptr, {true}));
    // B2 held the code for the closing day and must come back as a real date, not as a text that
    // looks like one.
    EXPECT_EQ(dated.rows[1][1], QVariant(QDateTime(QDate(2024, 1, 5), QTime(0, 0), Qt::UTC)));
    EXPECT_EQ(cell(QStringLiteral("STOCK240105.xlsx"), 0, 0), QVariant(QStringLiteral("Daily stock")));
    // The formula waits for a calculation; the log says so.
    XlsxBook book;
    ASSERT_TRUE(book.Open(books_ + QStringLiteral("STOCK240105.xlsx")));
    // The formula is returned without its leading "=", and the invalid value below shows that no
    // result is stored beside it.
    EXPECT_EQ(book.ReadCell(0, 7, 2).formula, QStringLiteral("2*B8"));
    EXPECT_FALSE(book.ReadCell(0, 7, 2).value.isValid());
    EXPECT_TRUE(result.Findings.contains(GetText(9642)));
    // Only the book is left: the working copy is gone.
    EXPECT_EQ(QDir(templates_).entryList(QDir::Files), QStringList({QStringLiteral("~STOCK.xltx")}));
}

TEST_F(ReportRunTest, AnInstalledSpreadsheetProgramCalculatesTheBooks)
{
    // Takes out the finder from SetUp that finds nothing, so a program installed on this machine
    // can be found; without one the test is skipped, not failed.
    SetSpreadsheetProgramFinder(nullptr);
    if (SpreadsheetProgram().isEmpty())
        GTEST_SKIP() << "no spreadsheet program installed";
    writeStock(QStringLiteral("STOCK"));
    const ReportRunResult result = run({QStringLiteral("STOCK")}, QDate(2024, 1, 5), QDate(2024, 1, 5));
    ASSERT_TRUE(result.EveryBookSaved());
    // C8 is 2*B8, so 2 * 12.5 = 25.
    EXPECT_EQ(cell(QStringLiteral("STOCK240105.xlsx"), 7, 2), QVariant(25.0));
    EXPECT_FALSE(result.Findings.contains(GetText(9642)));
}

// A spreadsheet program that stores no calculated copy leaves the book as it
// was saved, and the log names the book.
TEST_F(ReportRunTest, ABookTheSpreadsheetProgramCouldNotCalculateIsNamed)
{
    const QString program = root_ + QStringLiteral("office");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script reports success but writes no file, so the run has to look for the calculated
    // copy and cannot rely on the exit code.
    script.write("#!/bin/sh\nexit 0\n");
    // The script must be closed before the run starts it: its text has to reach the disk, and
    // Linux refuses to execute a file that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SetSpreadsheetProgramFinder([program] { return program; });
    writeStock(QStringLiteral("STOCK"));
    const ReportRunResult result = run({QStringLiteral("STOCK")}, QDate(2024, 1, 5), QDate(2024, 1, 5));
    ASSERT_TRUE(result.EveryBookSaved());
    EXPECT_TRUE(result.Findings.contains(GetText(9661) + QStringLiteral(" STOCK240105.xlsx")))
        << result.Findings.join(u'\n').toStdString();
    XlsxBook book;
    ASSERT_TRUE(book.Open(books_ + QStringLiteral("STOCK240105.xlsx")));
    EXPECT_EQ(book.ReadCell(0, 7, 1).value, QVariant(12.5));
    EXPECT_EQ(book.ReadCell(0, 7, 2).formula, QStringLiteral("2*B8"));
    EXPECT_FALSE(book.ReadCell(0, 7, 2).value.isValid());
}

TEST_F(ReportRunTest, AnOpeningDayAfterTheClosingDayEvaluatesNothing)
{
    writeStock(QStringLiteral("STOCK"));
    const ReportRunResult result = run({QStringLiteral("STOCK")}, QDate(2024, 1, 6), QDate(2024, 1, 5));
    ASSERT_TRUE(result.EveryBookSaved());
    // With 6 January as opening and 5 January as closing day the period is empty. The evaluator is
    // not called, yet the book is still saved, with its codes replaced by marks.
    EXPECT_EQ(evaluations_, 0);
    EXPECT_EQ(cell(QStringLiteral("STOCK240105.xlsx"), 7, 1), QVariant(QStringLiteral("N")));  // pending, no value
    EXPECT_EQ(cell(QStringLiteral("STOCK240105.xlsx"), 9, 1), QVariant(QStringLiteral("*")));
}

TEST_F(ReportRunTest, AnUnopenableTemplateIsDroppedAndTheNextRuns)
{
    QFile broken(templates_ + QStringLiteral("A.xltx"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no workbook");
    broken.close();
    writeStock(QStringLiteral("B"));
    const ReportRunResult result = run({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Missing")},
                                       QDate(2024, 1, 5), QDate(2024, 1, 5));
    // The results keep the order and length of the requested names. A exists but is no workbook,
    // Missing does not exist, and both keep their place, with an empty path in SavedBooks.
    EXPECT_EQ(result.Opened, std::vector<bool>({false, true, false}));
    EXPECT_EQ(result.SavedBooks, QStringList({QString(), books_ + QStringLiteral("B240105.xlsx"), QString()}));
    EXPECT_TRUE(result.Findings.join(u'\n').contains(GetText(1955))) << result.Findings.join(u'\n').toStdString();
    // The two files are A.xltx and B.xltx; a third would be a working copy left behind.
    EXPECT_EQ(QDir(templates_).entryList(QDir::Files).size(), 2);  // no working copy left
}

TEST_F(ReportRunTest, ProtectedSheetsOpenToTheFallbackPasswordOnly)
{
    const QList<TemplateCell> cells = {{QStringLiteral("B8"), QStringLiteral("#S:RDA:PLANT1:FI101#")}};
    ASSERT_TRUE(test::WriteTemplateBook(templates_ + QStringLiteral("OPEN.xltx"),
                                        {{QStringLiteral("S"), cells, true, QStringLiteral("KELPO")}}));
    ASSERT_TRUE(test::WriteTemplateBook(templates_ + QStringLiteral("SHUT.xltx"),
                                        {{QStringLiteral("S"), cells, true, QStringLiteral("unknown")}}));
    const ReportRunResult result = run({QStringLiteral("OPEN"), QStringLiteral("SHUT")}, QDate(2024, 1, 5),
                                       QDate(2024, 1, 5));
    ASSERT_TRUE(result.EveryBookSaved());
    EXPECT_EQ(cell(QStringLiteral("OPEN240105.xlsx"), 7, 1), QVariant(12.5));
    // The sheet that stays protected keeps its code text unchanged, and the book still counts as
    // saved.
    EXPECT_EQ(cell(QStringLiteral("SHUT240105.xlsx"), 7, 1), QVariant(QStringLiteral("#S:RDA:PLANT1:FI101#")));
    const QString refused = GetText(1917) + QStringLiteral(" \"SHUT\" / ") + GetText(1916) + QStringLiteral(" \"S\": ") +
                            GetText(1931);
    // Counting whole entries also catches a refusal that is reported twice, which contains() would
    // let pass.
    EXPECT_EQ(result.Findings.count(refused), 1) << result.Findings.join(u'\n').toStdString();
}

TEST_F(ReportRunTest, AnEncryptedTemplateIsRefusedAndKeptAsItIs)
{
    QFile locked(templates_ + QStringLiteral("LOCKED.xltx"));
    ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
    // The first 8 bytes and 504 zeros fill 512 bytes, so the second group starts at offset 512.
    locked.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0') +
                 QByteArray::fromHex("45006E0063007200790070007400650064005000610063006B00610067006500"));
    locked.close();
    const ReportRunResult result = run({QStringLiteral("LOCKED")}, QDate(2024, 1, 5), QDate(2024, 1, 5));
    ASSERT_TRUE(result.EveryBookSaved());
    // The book is a byte for byte copy of the template, and EveryBookSaved() accepts it; the
    // refusal shows in the findings alone.
    EXPECT_EQ(test::readFile(books_ + QStringLiteral("LOCKED240105.xlsx")), test::readFile(locked.fileName()));
    EXPECT_TRUE(result.Findings.contains(GetText(1917) + QStringLiteral(" LOCKED.xltx ") + GetText(1931)));
    EXPECT_TRUE(result.Findings.contains(GetText(1932)));
}

TEST_F(ReportRunTest, AFailedSaveKeepsTheEarlierBook)
{
    writeStock(QStringLiteral("STOCK"));
    QFile earlier(books_ + QStringLiteral("STOCK240105.xlsx"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("the earlier book");
    earlier.close();
    // Without write permission on the folder no file can be created or renamed in it, while the
    // earlier book itself remains writable. A save that wrote straight into that book would
    // destroy it and fail the content check below.
    QFile::setPermissions(books_, QFile::ReadOwner | QFile::ExeOwner);
    ReportRunResult result;
    {
        // The hold covers the run alone and ends with the block, before the folder gets its write
        // permission back.
        test::PermissionsHold hold;
        result = run({QStringLiteral("STOCK")}, QDate(2024, 1, 5), QDate(2024, 1, 5));
    }
    QFile::setPermissions(books_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(result.EveryBookSaved());
    EXPECT_EQ(test::readFile(books_ + QStringLiteral("STOCK240105.xlsx")), QByteArray("the earlier book"));
    EXPECT_TRUE(result.Findings.contains(GetText(1433) + QStringLiteral(": STOCK240105.xlsx")));
}

TEST_F(ReportRunTest, ABatchRunsItsPeriodAndWritesTheDaysReportLog)
{
    // The closing day counts as one of the days: 7 January less 6 is 1 January. With 0 days the
    // period starts on the first of the closing day's month, as 31 January shows.
    EXPECT_EQ(BatchOpeningDay(QDate(2024, 1, 7), 7), QDate(2024, 1, 1));
    EXPECT_EQ(BatchOpeningDay(QDate(2024, 1, 7), 0), QDate(2024, 1, 1));
    EXPECT_EQ(BatchOpeningDay(QDate(2024, 1, 31), 0), QDate(2024, 1, 1));
    // B is written before A, so the order A, B in the log below cannot come from the order of
    // creation. "~OLD" gets no book: a batch passes over such a name, although a run that asks for
    // one directly accepts it.
    writeStock(QStringLiteral("B"));
    writeStock(QStringLiteral("A"));
    writeStock(QStringLiteral("~OLD"));
    BatchReportRequest request;
    request.TemplatesFolder = templates_;
    request.BooksFolder = books_;
    request.ClosingDay = QDate(2024, 1, 7);
    request.Days = 7;
    gAppState.UnattendedReport = true;
    ASSERT_TRUE(CreateReportsBatch(cells_, request));
    EXPECT_EQ(period_.StartDay, QDate(2024, 1, 1));
    EXPECT_EQ(QDir(books_).entryList(QDir::Files), QStringList({QStringLiteral("A240107.xlsx"), QStringLiteral("B240107.xlsx")}));
    const QString log = test::dayLogText(gFolders.Logbook, QStringLiteral("_REPORT.LOG"));
    QStringList lines = log.split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 10) << log.toStdString();
    EXPECT_EQ(lines[0], QString(65, u'*'));
    // The block of the errors and warnings ends with the reporting heading.
    const qsizetype heading = lines.indexOf(GetText(1942).toUpper());
    // indexOf gives -1 for a missing heading, and index 0 is the line of asterisks, so a valid
    // position is above 0.
    ASSERT_GT(heading, 0) << log.toStdString();
    // Skips the heading and the two lines after it, so that the comparison starts at the opening
    // day.
    const QStringList tail = lines.mid(heading + 3);
    // Both books hold an uncalculated formula, yet text 9642 is expected once: the log does not
    // repeat it for each book.
    const QStringList expected = {GetText(279) + QStringLiteral(": 01.01.2024"), GetText(280) + QStringLiteral(": 07.01.2024"),
                                  QString(), GetText(1943), QStringLiteral("A"), QStringLiteral("B"), QString(),
                                  GetText(455), GetText(9642), QString(), QString()};
    // The extra line guarantees that the line after the expected block exists before it is read
    // below; of that line just the beginning is compared.
    ASSERT_GE(tail.size(), expected.size() + 1) << log.toStdString();
    EXPECT_EQ(tail.mid(0, expected.size()), expected) << log.toStdString();
    EXPECT_TRUE(tail[expected.size()].startsWith(GetText(1247) + QStringLiteral(": "))) << log.toStdString();
}

}  // namespace
}  // namespace voran
