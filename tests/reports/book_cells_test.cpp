// Cells of earlier report books: daily books DAILY<yymmdd>.xlsx written into
// a fresh folder, read by the E cells of a book held in memory.
#include "core/messages/run_log.h"
#include "core/util/file_utils.h"
#include "core/xlsx/xlsx_writer.h"
#include "reports/cells/book_cells.h"
#include "reports/report_log.h"
#include "support/test_env.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <zip.h>

using namespace voran;

namespace {

const QDate kJan1(2024, 1, 1);

QDateTime Time(const QDate& day, int hour)
{
    return QDateTime(day, QTime(hour, 0), Qt::UTC);
}

class BookCells : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCodeCells();
        gReportFindings.clear();
        test::recorder().clear();
        folder_ = test::freshFolder(QStringLiteral("earlier_books"));
        gRunFiles.RunLog = test::freshFolder(QStringLiteral("earlier_books_log")) + QStringLiteral("RUN.LOG");
        context_.TaskFolder = folder_;
        context_.TaskName = QStringLiteral("PLANT");
        context_.BooksFolder = folder_;
        run_.Today = QDate(2024, 1, 10);
        run_.UserId = QStringLiteral("ANNA");
        run_.Period = MakeReportPeriod(Time(kJan1, 0), Time(kJan1.addDays(2), 23));
        bookCellServices().ShowMessage = [this](const QString& text) { messages_.push_back(text); };
    }
    void TearDown() override
    {
        bookCellServices() = BookCellServices {};
        ClearCodeCells();
        gRunFiles = RunFileNames {};
    }

    // The book of a day: sheet "Shift" with A1 and B1, sheet "Other" with A1.
    void Book(const QDate& day, const QVariant& a1, const QVariant& b1 = QVariant())
    {
        QList<XlsxSheet> sheets(2);
        sheets[0].name = QStringLiteral("Shift");
        sheets[0].rows = {{a1, b1}, {QStringLiteral("row2"), 2.0}};
        sheets[1].name = QStringLiteral("Other");
        sheets[1].rows = {{-1.0}};
        ASSERT_TRUE(WriteXlsxWorkbook(
            folder_ + QStringLiteral("DAILY") + day.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".xlsx"),
            sheets));
    }
    void Evaluate(const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            grid_.SetValue({0, i + 2, 3}, texts[i]);
        ParseCodeCellsOfBook(grid_, context_);
        EvaluateBookCells(gCodeCells, run_);
    }
    QVariant At(int row, int column = 3) const { return grid_.CellValue({0, row, column}); }

    QString folder_;
    MemoryCellGrid grid_;
    CodeCellContext context_;
    ReportCellRun run_;
    QStringList messages_;
};

QByteArray Digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

namespace {

// A book whose sheet "Shift" holds formulas: A1 with its cached result 7,
// B1 without one.
void FormulaBook(const QString& path)
{
    const std::pair<const char*, QByteArray> parts[] = {
        {"_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
         "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Shift\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
         "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\">"
         "<c r=\"A1\"><f>1+6</f><v>7</v></c><c r=\"B1\"><f>A1*2</f></c></row></sheetData></worksheet>"},
    };
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : parts)
        ASSERT_GE(zip_file_add(z, name, zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0),
                      ZIP_FL_ENC_UTF_8),
            0);
    ASSERT_EQ(zip_close(z), 0);
}

}  // namespace

TEST_F(BookCells, AFormulaGivesItsStoredResult)
{
    FormulaBook(folder_ + QStringLiteral("DAILY240103.xlsx"));
    Evaluate({"#E:RDA:DAILY:SHIFT:A1#", "#E:RDA:DAILY:SHIFT:B1#"});
    EXPECT_EQ(At(2), QVariant(7.0));
    EXPECT_EQ(At(3), QVariant("N"));
    // The formula without a result is named with its book among the findings
    // the report run writes to its log.
    const QString log = gReportFindings.join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("DAILY240103.xlsx / SHIFT B1"))) << log.toStdString();
}

TEST_F(BookCells, DayCodesReadTheBooksOfTheirDays)
{
    Book(kJan1.addDays(-1), 5.0);  // the day before the opening day
    Book(kJan1, 10.0, 1.0);
    Book(kJan1.addDays(2), 30.0, 3.0);
    Book(QDate(2024, 1, 11), 99.0);  // dated after today: not a book
    QStringList before;
    for (const QString& f : QDir(folder_).entryList(QDir::Files))
        before << f + QString::fromLatin1(Digest(folder_ + f).toHex());
    Evaluate({ "#E:RPS:DAILY:SHIFT:A1#", "#E:RSO:DAILY:SHIFT:A1#", "#E:RSC1:DAILY:SHIFT:A1#",
        "#E:RDA:DAILY:SHIFT:B1::2#", "#E:RPA:DAILY:SHIFT:A1#", "#E:RPX:DAILY:SHIFT:B1#", "#E:VALL:DAILY:SHIFT:A1#" });
    EXPECT_EQ(At(2), QVariant((10.0 + 30.0) * 3 / 2));
    EXPECT_EQ(At(3), QVariant(5.0));
    EXPECT_EQ(At(4), QVariant("N"));  // the book of 02.01. is missing
    EXPECT_EQ(At(5), QVariant(6.0));  // B1 of its own, not A1 of the other cells
    EXPECT_EQ(At(6), QVariant(20.0));
    EXPECT_EQ(At(7), QVariant(3.0));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].startsWith(MissingBooksMessage({QStringLiteral("DAILY240102.xlsx")})));
    EXPECT_FALSE(messages_[0].contains(QStringLiteral("240111")));
    // VALL: every book up to today, oldest first.
    EXPECT_EQ(At(8), QVariant(5.0));
    EXPECT_EQ(At(9), QVariant(10.0));
    EXPECT_EQ(At(10), QVariant(30.0));
    // The earlier books are read, never changed.
    QStringList after;
    for (const QString& f : QDir(folder_).entryList(QDir::Files))
        after << f + QString::fromLatin1(Digest(folder_ + f).toHex());
    EXPECT_EQ(before, after);
}

TEST_F(BookCells, RangeCodesWriteOneRowABook)
{
    Book(QDate(2023, 12, 20), 1.0);
    Book(kJan1, 10.0);
    Book(kJan1.addDays(2), 30.0);
    Book(QDate(2024, 1, 8), 80.0);  // after the closing day, before today
    grid_ = MemoryCellGrid();
    Evaluate({"#E:VPER:DAILY:SHIFT:A1#"});
    EXPECT_EQ(At(2), QVariant(10.0));
    EXPECT_EQ(At(3), QVariant(30.0));  // no gap for the missing day
    EXPECT_FALSE(At(4).isValid());
    ClearCodeCells();
    grid_ = MemoryCellGrid();
    Evaluate({"#E:VNEW:DAILY:SHIFT:A1#", "", "#E:DALL:DAILY:SHIFT:A1:B2#", "", "", "", "#E:VMON:DAILY:SHIFT:A2:B2#"});
    EXPECT_EQ(At(2), QVariant(80.0));
    EXPECT_EQ(At(4), QVariant(QDate(2023, 12, 20)));
    EXPECT_EQ(At(7), QVariant(QDate(2024, 1, 8)));
    EXPECT_FALSE(At(4, 4).isValid());  // dates only
    EXPECT_EQ(At(8), QVariant("row2"));
    EXPECT_EQ(At(8, 4), QVariant(2.0));
    EXPECT_EQ(At(10), QVariant("row2"));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(BookCells, TextsOfTheDaysAreRankedAndHourlyCodesWriteNothing)
{
    run_.Period = MakeReportPeriod(Time(kJan1, 0), Time(kJan1.addDays(4), 23));
    const char* states[] = {"RUN", "RUN", "RUN", "STOP", "STOP"};
    for (int d = 0; d < 5; ++d)
        Book(kJan1.addDays(d), QString::fromLatin1(states[d]));
    Evaluate(
        {"#E:NP:DAILY:SHIFT:A1#", "#E:NP1:DAILY:SHIFT:A1#", "#E:RR24:DAILY:SHIFT:A1#", "#E:+>RDA:DAILY:SHIFT:A1#"});
    EXPECT_EQ(At(2), QVariant("60%: RUN > 40%: STOP"));
    EXPECT_EQ(At(3), QVariant("RUN"));
    EXPECT_EQ(At(4), QVariant("#E:RR24:DAILY:SHIFT:A1#"));
    EXPECT_FALSE(test::recorder().beeps == 0);
    EXPECT_EQ(At(5), QVariant("RUN"));
    EXPECT_EQ(At(5, 7), QVariant("STOP"));
}

// NP keeps one value per count: of texts counted equally often the one
// counted last stands for all of them.
TEST(BookCellRanking, KeepsOneValuePerCount)
{
    EXPECT_EQ(RankTextValues({"run", "STOP", "RUN", ""}, false), "50%: run > 25%: NULL");
    EXPECT_EQ(RankTextValues({"A", "B"}, true), "B");
    EXPECT_EQ(RankTextValues({}, false), "");
}

TEST_F(BookCells, CumulativeCodesWriteRunningSums)
{
    for (int d = 0; d < 3; ++d)
        Book(kJan1.addDays(d), double(d + 1));
    Evaluate({"#E:KSR:DAILY:SHIFT:A1#", "#E:-KRR:DAILY:SHIFT:A1#", "", "", "#E:RSC1:DAILY:SHIFT:A1#"});
    EXPECT_EQ(At(2), QVariant(1.0));
    EXPECT_EQ(At(2, 4), QVariant(3.0));
    EXPECT_EQ(At(2, 5), QVariant(6.0));
    EXPECT_EQ(At(3), QVariant(6.0));  // the closing day first, down the rows
    EXPECT_EQ(At(4), QVariant(3.0));
    EXPECT_EQ(At(5), QVariant(1.0));
    EXPECT_EQ(At(6), QVariant(2.0));  // the book of the day before the closing day
}
