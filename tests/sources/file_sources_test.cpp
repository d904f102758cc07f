// Workbooks, dBASE folders and text folders opened as data sources and read
// with the statements of the value queries, through the same executors as
// the database sources. Every fixture file is made here.

#include "core/messages/language_texts.h"
#include "core/platform/paths.h"
#include "core/util/date_text.h"
#include "sources/dated_names.h"
#include "sources/file_fixtures.h"
#include "sources/file_source_connection.h"
#include "sources/file_sources.h"
#include "sources/query_execution.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "sources/table_tests.h"
#include "sources/text_source_file.h"
#include "sources/value_queries.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QThread>

#include <ctime>

#include <gtest/gtest.h>

#include <xlsxwriter.h>

namespace voran {
namespace {

// Builds a time in March 2024, the month of the planted values. No time zone is given, so it is
// local time; the test of the summer-time change builds its own UTC value instead.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

// Base of the tests on files. The source table and the hint text are globals shared by the whole
// program, so each test starts from an emptied table and leaves an emptied one behind.
class FileSources : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSourceTables();
        // Several tests check that the hint is empty after a successful open or filled after a
        // refused one, so text left by an earlier test has to go first.
        gSqlHint.clear();
        // Tests join file names to this path without a separator of their own, so it has to end in
        // one.
        folder_ = test::freshFolder(QStringLiteral("file_sources"));
    }
    void TearDown() override { ResetSourceTables(); }

    // Appends an entry and returns its index. Entries count from 1: the count is raised first, the
    // arrays are resized to it, and just then is the reference taken. The first source of a test
    // gets index 1 and the ID S1.
    static int addSource(int kind, const QString& cnn)
    {
        ++gSources.Count;
        ResizeSourceTableArrays();
        SourceTableEntry& e = gSources[gSources.Count];
        e.ID = QStringLiteral("S%1").arg(gSources.Count);
        e.SRC = kind;
        e.CNN = cnn;
        return gSources.Count;
    }

    // The value of a statement on source i's open object, "-" when none was found.
    static QString value(int i, const SourceQuery& query)
    {
        // A non-fatal check, because an ASSERT can be used just in functions that return void. A
        // refused statement is reported here and still run below.
        EXPECT_FALSE(query.isRefused()) << query.refusal.toStdString();
        bool found = false;
        // The found flag keeps "no value" apart from an empty text: a read without a result gives
        // "-", while a found empty text stays empty.
        const QString text = RetrieveStrValue_ORA(gSources[i].Connection.get(), query.statement(), false, found);
        return found ? text : QStringLiteral("-");
    }

    // The text belongs to the connection and not to one statement, so ask for it right after the
    // read it is about. A source without a database connection gives an empty text.
    static QString lastError(int i)
    {
        DatabaseConnection* c = AsDatabase(gSources[i].Connection.get());
        return c ? c->lastServerErrorText() : QString();
    }

    // Counts the tables staged in the SQLite store behind source i, to show that a failed read
    // left nothing and that a reload replaced the old table. The source has to be open, as the
    // cast connection is used without a test for null. A failed query gives -1, which differs from
    // the 0 of an empty store.
    static int tablesIn(int i)
    {
        QSqlQuery q(AsDatabase(gSources[i].Connection.get())->db().connection());
        q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table'"));
        return q.next() ? q.value(0).toInt() : -1;
    }

    QString folder_;
};

// ---------------------------------------------------------------- workbooks

// Sheet Data: one row per tag and hour of 7 March 2024 (FI101 10..60, TI200
// 1..6 at hours 0..5). Sheet Wide: one column per tag, TI.200 empty at 3:00.
QList<test::FixtureSheet> plantSheets(double scale = 1)
{
    // The first row of a fixture sheet holds the headings; they become column names and are not
    // counted as data. The heading TI.200 has a point on purpose, since column names are staged
    // with "#" in its place.
    test::FixtureSheet data{QStringLiteral("Data"), {{QStringLiteral("Tag"), QStringLiteral("Datum"), QStringLiteral("Value")}}};
    test::FixtureSheet wide{QStringLiteral("Wide"), {{QStringLiteral("Datum"), QStringLiteral("FI101"), QStringLiteral("TI.200")}}};
    // With scale 1, hour 3 gives FI101 = 40 and TI200 = 4 in Data, and 40 beside an empty cell in
    // Wide. Another scale gives a workbook of the same shape with other values, which the reload
    // test uses to tell old data from new.
    for (int h = 0; h < 6; ++h) {
        data.rows.append({QStringLiteral("FI101"), at(7, h), scale * 10 * (h + 1)});
        data.rows.append({QStringLiteral("TI200"), at(7, h), scale * (h + 1)});
        wide.rows.append({at(7, h), scale * 10 * (h + 1), h == 3 ? QVariant() : QVariant(scale * (h + 1))});
    }
    return {data, wide};
}

// Fixture for workbook sources. addWorkbook fills an entry, the test opens it with
// OpenExcelSource, and read() supplies the interval that the statement builders turn into a query.
class Workbooks : public FileSources {
protected:
    // Just registers the path and does not look at the file, so a test may create, rename or
    // damage the file between this call and the open. The tag, date and value columns are those of
    // the sheet Data; for Wide the tag column comes from the read itself.
    int addWorkbook(const QString& file, const QString& sheet = QStringLiteral("Data"))
    {
        const int i = addSource(source_kind::kExcel, folder_ + file);
        SourceTableEntry& e = gSources[i];
        e.VTAB = sheet;
        e.TCOL = QStringLiteral("Tag");
        e.DCOL = QStringLiteral("Datum");
        e.VCOL = QStringLiteral("Value");
        return i;
    }
    // A read of the three hours before 7 March 2024 4:00 (values of 1:00, 2:00, 3:00).
    static ValueRead read(const QString& tag, const char* function, bool last = false)
    {
        ValueRead r;
        r.tag = tag;
        // Times are day numbers with the hour as a fraction, so date and time are simply added.
        // The start of the period is included and its end is not: 180 minutes before 4:00 take in
        // 1:00, 2:00 and 3:00 but not 4:00. For FI101 that is 20, 30 and 40, so the average is 30
        // and the sum 90.
        r.time = DateSerial(2024, 3, 7) + TimeSerial(4, 0, 0);
        r.periodMinutes = 180;
        // When set, the read gives the latest value of the interval instead of the aggregate. The
        // cases with last pass AVG as well and still expect 40, the value of 3:00.
        r.lastValue = last;
        r.function = QString::fromLatin1(function);
        return r;
    }
};

TEST_F(Workbooks, TagColumnReadsGiveTheValuesOfTheInterval)
{
    ASSERT_TRUE(test::WriteFixtureWorkbook(folder_ + QStringLiteral("plant.xlsx"), plantSheets()));
    // The sheet may be named plainly, with the closing "$" or in another letter case; the three
    // spellings have to reach the same sheet and give the same values.
    for (const char* sheet : {"Data", "Data$", "data"}) {
        const int i = addWorkbook(QStringLiteral("plant.xlsx"), QString::fromLatin1(sheet));
        ASSERT_TRUE(OpenExcelSource(i)) << sheet << ": " << gSqlHint.toStdString();
        EXPECT_TRUE(gSqlHint.isEmpty());
        // This reference is used just until the next turn of the loop, where addWorkbook resizes
        // the source table again.
        const SourceTableEntry& s = gSources[i];
        const struct {
            const char* tag;
            const char* function;
            bool last;
            const char* expected;
        } cases[] = {
            {"FI101", "AVG", false, "30"}, {"FI101", "MIN", false, "20"}, {"FI101", "MAX", false, "40"},
            {"FI101", "SUM", false, "90"}, {"FI101", "AVG", true, "40"},  {"TI200", "AVG", false, "3"},
            {"fi101", "AVG", false, "30"},  // tags compare without regard to case, as before
            {"XX", "AVG", false, "-"},      // an aggregate of no rows is no value
            {"XX", "AVG", true, "-"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(value(i, SqlReadExcelRowValue(s, read(QString::fromLatin1(c.tag), c.function, c.last))),
                      QString::fromLatin1(c.expected))
                << sheet << " " << c.tag << " " << c.function << (c.last ? " last" : "");
    }
}

TEST_F(Workbooks, AnOldBinaryWorkbookGivesTheSameValues)
{
    ASSERT_TRUE(test::WriteFixtureOldWorkbook(folder_ + QStringLiteral("plant.xls"), plantSheets()));
    // The entry names the file in capitals before the rename below gives it that name. That works
    // because nothing reads the path until OpenExcelSource, and it covers an extension in
    // capitals.
    const int i = addWorkbook(QStringLiteral("PLANT.XLS"), QStringLiteral("Data$"));
    QFile::rename(folder_ + QStringLiteral("plant.xls"), folder_ + QStringLiteral("PLANT.XLS"));
    ASSERT_TRUE(OpenExcelSource(i)) << gSqlHint.toStdString();
    // These are the FI101 expectations of the xlsx test, so both readers are held to one result
    // for the same planted rows.
    const struct {
        const char* function;
        bool last;
        const char* expected;
    } cases[] = {{"AVG", false, "30"}, {"MIN", false, "20"}, {"MAX", false, "40"}, {"SUM", false, "90"}, {"AVG", true, "40"}};
    for (const auto& c : cases)
        EXPECT_EQ(value(i, SqlReadExcelRowValue(gSources[i], read(QStringLiteral("FI101"), c.function, c.last))),
                  QString::fromLatin1(c.expected))
            << c.function << (c.last ? " last" : "");
    // A second source on the same file but another sheet; each source has its own entry and
    // connection.
    const int wide = addWorkbook(QStringLiteral("PLANT.XLS"), QStringLiteral("Wide"));
    ASSERT_TRUE(OpenExcelSource(wide));
    ValueRead r = read(QStringLiteral("TI.200"), "AVG");
    // The column is asked for by its staged name, with "#" for the point. In the interval TI.200
    // holds 2 at 1:00, 3 at 2:00 and an empty cell at 3:00, so the average is (2 + 3) / 2 = 2.5;
    // an empty cell taken as 0 would give 1.67.
    r.tagColumn = QStringLiteral("TI#200");
    EXPECT_EQ(value(wide, SqlReadExcelColumnValue(gSources[wide], r)), QStringLiteral("2.5"));
    bool found = false;
    // The last planted hour is 5:00. Getting it back as a full date and time shows that date cells
    // of the binary format are staged in the same form as those of an xlsx workbook.
    EXPECT_EQ(RetrieveStrValue_ORA(gSources[i].Connection.get(),
                                   SqlStatement(QStringLiteral("SELECT MAX([Datum]) FROM [Data$] ")), false, found),
              QStringLiteral("2024-03-07 05:00:00"));

    // Damaged: cut in its directory or inside its workbook stream. The whole
    // workbook is refused, nothing crashes and nothing is opened.
    const QString path = folder_ + QStringLiteral("PLANT.XLS");
    // Taken once from the whole file, before the first cut, so the cuts at the middle and near the
    // end are measured from the full length.
    const qint64 size = QFileInfo(path).size();
    for (qint64 cut : {qint64(1200), qint64(1600), qint64(1800), size / 2 + 100, size - 300}) {
        // The file is written anew for each cut, as a file already shortened would not be damaged
        // at the place meant.
        ASSERT_TRUE(test::WriteFixtureOldWorkbook(path, plantSheets()));
        ASSERT_TRUE(test::TruncateFile(path, cut));
        // A new entry for each cut has no connection from an earlier open, so isOpen below tells
        // about this attempt alone. The hint is cleared for the same reason.
        const int damaged = addWorkbook(QStringLiteral("PLANT.XLS"));
        gSqlHint.clear();
        EXPECT_FALSE(OpenExcelSource(damaged)) << cut;
        EXPECT_FALSE(gSources[damaged].Connection.isOpen()) << cut;
        EXPECT_FALSE(gSqlHint.isEmpty()) << cut;
    }
}

// A column holds the kind most of its cells have: a tag typed as a number in
// a column of texts is a text, a text in a column of numbers is read as a
// number or is no value.
TEST_F(Workbooks, EachColumnTakesTheKindOfMostOfItsCells)
{
    // The Tag column has four texts and two numbers and so becomes text; the Value column has four
    // numbers and two texts and so becomes numbers. Changing a row here can tip a majority and
    // with it the kind of the whole column.
    const test::FixtureSheet mixed{
        QStringLiteral("Mixed"),
        {{QStringLiteral("Tag"), QStringLiteral("Datum"), QStringLiteral("Value")},
         {QStringLiteral("FI101"), at(7, 1), 10.0},
         {QStringLiteral("FI101"), at(7, 2), QStringLiteral("n/a")},
         {QStringLiteral("FI101"), at(7, 3), QStringLiteral("30")},
         {QStringLiteral("TI200"), at(7, 1), 1.0},
         {4711.0, at(7, 1), 5.0},
         {4711.0, at(7, 2), 7.0}}};
    ASSERT_TRUE(test::WriteFixtureWorkbook(folder_ + QStringLiteral("mixed.xlsx"), {mixed}));
    ASSERT_TRUE(test::WriteFixtureOldWorkbook(folder_ + QStringLiteral("mixed.xls"), {mixed}));
    for (const char* file : {"mixed.xlsx", "mixed.xls"}) {
        const int i = addWorkbook(QString::fromLatin1(file), QStringLiteral("Mixed"));
        ASSERT_TRUE(OpenExcelSource(i)) << file << ": " << gSqlHint.toStdString();
        // FI101 has 10, "n/a" and "30" in the interval. The text "30" is read as a number and
        // "n/a" is no value, so the average is (10 + 30) / 2 = 20; counting "n/a" as 0 would give
        // 13.3.
        EXPECT_EQ(value(i, SqlReadExcelRowValue(gSources[i], read(QStringLiteral("FI101"), "AVG"))), QStringLiteral("20"))
            << file;
        EXPECT_EQ(value(i, SqlReadExcelRowValue(gSources[i], read(QStringLiteral("FI101"), "AVG", true))),
                  QStringLiteral("30"))
            << file;
        // The tag typed as the number 4711 has to be staged as the text "4711", without decimals,
        // or this comparison would find no row. Its values 5 and 7 give 12.
        EXPECT_EQ(value(i, SqlReadExcelRowValue(gSources[i], read(QStringLiteral("4711"), "SUM"))), QStringLiteral("12"))
            << file;
    }
}

TEST_F(Workbooks, TagPerColumnReadsFindTheColumnOfTheTag)
{
    ASSERT_TRUE(test::WriteFixtureWorkbook(folder_ + QStringLiteral("plant.xlsx"), plantSheets()));
    const int i = addWorkbook(QStringLiteral("plant.xlsx"), QStringLiteral("Wide"));
    gSources[i].FMT = 1;
    ASSERT_TRUE(OpenExcelSource(i));
    QStringList columns;
    QString why;
    // The entry names the sheet Wide and this call Wide$; both lead to the same staged table. The
    // columns come back in sheet order under their staged names.
    ASSERT_TRUE(ListFileSourceColumns(gSources[i].Connection.get(), QStringLiteral("Wide$"), columns, why));
    EXPECT_EQ(columns, (QStringList{QStringLiteral("Datum"), QStringLiteral("FI101"), QStringLiteral("TI#200")}));
    // Callers that hold a tag as it is written in the sheet get its column name through this
    // function; comparing the raw TI.200 with the listed names would find nothing.
    EXPECT_EQ(StagedColumnName(QStringLiteral("TI.200")), QStringLiteral("TI#200"));

    // Reads one column of the wide sheet. The column name is given as tag and as tag column, and
    // it has to be the staged name already, since the lambda does not convert it.
    auto readColumn = [&](const char* column, const char* function, bool last) {
        ValueRead r = read(QString::fromLatin1(column), function, last);
        r.tagColumn = QString::fromLatin1(column);
        return value(i, SqlReadExcelColumnValue(gSources[i], r));
    };
    EXPECT_EQ(readColumn("FI101", "AVG", false), QStringLiteral("30"));
    EXPECT_EQ(readColumn("FI101", "MAX", false), QStringLiteral("40"));
    EXPECT_EQ(readColumn("FI101", "AVG", true), QStringLiteral("40"));
    EXPECT_EQ(readColumn("TI#200", "AVG", false), QStringLiteral("2.5"));  // the empty cell is left out
    EXPECT_EQ(readColumn("TI#200", "SUM", false), QStringLiteral("5"));
}

TEST_F(Workbooks, TableTestsCountTheRowsOfASheet)
{
    ASSERT_TRUE(test::WriteFixtureWorkbook(folder_ + QStringLiteral("plant.xlsx"), plantSheets()));
    const int i = addWorkbook(QStringLiteral("plant.xlsx"));
    ASSERT_TRUE(OpenExcelSource(i));
    int count = -1;
    EXPECT_TRUE(TableExists(gSources[i].Connection.get(), QStringLiteral("Data$"), count));
    // Six hours times two tags; the row of headings is not counted.
    EXPECT_EQ(count, 12);
    EXPECT_TRUE(CountTableRows(gSources[i].Connection.get(), QStringLiteral("Wide"), count));
    EXPECT_EQ(count, 6);
    // The count still holds 6 from the call before, so the -1 checked next has to be written by
    // the failing test itself. A caller can therefore tell a missing sheet from one with no rows.
    EXPECT_FALSE(TableExists(gSources[i].Connection.get(), QStringLiteral("Nope$"), count));
    EXPECT_EQ(count, -1);
    // The message gives the sheet name without the "$" that the caller used.
    EXPECT_TRUE(lastError(i).contains(QLatin1String("has no sheet Nope"))) << lastError(i).toStdString();
}

// Tests which files are accepted as workbooks. The extension decides whether a file is tried at
// all; among the accepted ones the content decides how it is read.
TEST_F(Workbooks, OnlyWorkbookKindsThatCanBeReadAreOpened)
{
    for (const char* name : {"plant.xlsb", "plant.csv", "plant.ods", "plant.txt"}) {
        QFile f(folder_ + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The four files get the same line of text, so they differ in nothing but their extension.
        f.write("Tag;Datum;Value\n");
        f.close();
        const int i = addWorkbook(QString::fromLatin1(name));
        gSqlHint.clear();
        EXPECT_FALSE(OpenExcelSource(i)) << name;
        EXPECT_FALSE(gSources[i].Connection.isOpen()) << name;
        // The refusal starts with the program's own text 804 in the current language, followed by
        // the detail after a colon, so the test does not depend on the language.
        EXPECT_TRUE(gSqlHint.startsWith(GetText(804) + QStringLiteral(": "))) << name;
    }
    // After the loop the hint is the one for the last name, plant.txt. It has to list the
    // extensions that can be read.
    EXPECT_TRUE(gSqlHint.contains(QLatin1String(".xls, .xlsx or .xlsm")));
    const int xlsb = addWorkbook(QStringLiteral("PLANT.XLSB"));
    QFile::rename(folder_ + QStringLiteral("plant.xlsb"), folder_ + QStringLiteral("PLANT.XLSB"));
    EXPECT_FALSE(OpenExcelSource(xlsb));
    // For an .xlsb file the message has to help further, by telling the user to save it as .xlsx.
    // The name in capitals shows that the extension is compared without regard to case.
    EXPECT_TRUE(gSqlHint.contains(QLatin1String("save"))) << gSqlHint.toStdString();
    EXPECT_TRUE(gSqlHint.contains(QLatin1String(".xlsx")));

    // An xlsx workbook named .xls is read as what it is.
    ASSERT_TRUE(test::WriteFixtureWorkbook(folder_ + QStringLiteral("renamed.xls"), plantSheets()));
    const int renamed = addWorkbook(QStringLiteral("renamed.xls"));
    EXPECT_TRUE(OpenExcelSource(renamed)) << gSqlHint.toStdString();
    EXPECT_EQ(value(renamed, SqlReadExcelRowValue(gSources[renamed], read(QStringLiteral("FI101"), "AVG"))),
              QStringLiteral("30"));
    // A workbook with macros is read as any xlsx workbook.
    ASSERT_TRUE(test::WriteFixtureWorkbook(folder_ + QStringLiteral("plant.xlsm"), plantSheets()));
    const int xlsm = addWorkbook(QStringLiteral("plant.xlsm"));
    EXPECT_TRUE(OpenExcelSource(xlsm));
    // The test itself does not clear the hint after the refused PLANT.XLSB, so the emptying has to
    // come from the successful calls since then. Without it the user would see an old message
    // beside a working source.
    EXPECT_TRUE(gSqlHint.isEmpty());
    EXPECT_EQ(value(xlsm, SqlReadExcelRowValue(gSources[xlsm], read(QStringLiteral("FI101"), "AVG"))), QStringLiteral("30"));
}

TEST_F(Workbooks, MissingFilesSheetsAndColumnsGiveFalseAndSayWhy)
{
    const int missing = addWorkbook(QStringLiteral("gone.xlsx"));
    EXPECT_FALSE(OpenExcelSource(missing));
    EXPECT_TRUE(gSqlHint.contains(QLatin1String("does not exist"))) << gSqlHint.toStdString();

    ASSERT_TRUE(test::WriteFixtureWorkbook(folder_ + QStringLiteral("plant.xlsx"), plantSheets()));
    const int noSheet = addWorkbook(QStringLiteral("plant.xlsx"), QStringLiteral("Monthly"));
    // Opening succeeds although the sheet is missing: the sheet is looked up when a statement
    // names it. The failure therefore shows as "no value" with the reason in the connection's
    // error text, and not as a failed open.
    ASSERT_TRUE(OpenExcelSource(noSheet));
    EXPECT_EQ(value(noSheet, SqlReadExcelRowValue(gSources[noSheet], read(QStringLiteral("FI101"), "AVG"))),
              QStringLiteral("-"));
    EXPECT_TRUE(lastError(noSheet).contains(QLatin1String("has no sheet Monthly"))) << lastError(noSheet).toStdString();

    const int noColumn = addWorkbook(QStringLiteral("plant.xlsx"));
    gSources[noColumn].VCOL = QStringLiteral("Flow");
    ASSERT_TRUE(OpenExcelSource(noColumn));
    EXPECT_EQ(value(noColumn, SqlReadExcelRowValue(gSources[noColumn], read(QStringLiteral("FI101"), "AVG"))),
              QStringLiteral("-"));
    // The message names the table as the statement does, with "$", although the entry holds just
    // Data.
    EXPECT_EQ(lastError(noColumn), QStringLiteral("The table Data$ has no column Flow."));
    // A column name with a blank has to appear whole in the message, not cut at the blank. The
    // source stays open; a changed entry takes effect with the next statement built from it.
    gSources[noColumn].VCOL = QStringLiteral("Flow rate");
    // Run just for the error text it leaves, so the returned "-" is dropped.
    value(noColumn, SqlReadExcelRowValue(gSources[noColumn], read(QStringLiteral("FI101"), "AVG")));
    EXPECT_EQ(lastError(noColumn), QStringLiteral("The table Data$ has no column Flow rate."));
}

TEST_F(Workbooks, ADamagedWorkbookFailsWhole)
{
    const QString path = folder_ + QStringLiteral("plant.xlsx");
    ASSERT_TRUE(test::WriteFixtureWorkbook(path, plantSheets()));
    const qint64 size = QFileInfo(path).size();
    // The directory of an xlsx file, which is a zip archive, stands at its end, so half a file has
    // lost it and the open has to fail.
    ASSERT_TRUE(test::TruncateFile(path, size / 2));
    const int i = addWorkbook(QStringLiteral("plant.xlsx"));
    EXPECT_FALSE(OpenExcelSource(i));
    EXPECT_FALSE(gSources[i].Connection.isOpen());
    EXPECT_FALSE(gSqlHint.isEmpty());

    // Damaged after it was opened: the read fails and leaves no table behind.
    ASSERT_TRUE(test::WriteFixtureWorkbook(path, plantSheets()));
    const int j = addWorkbook(QStringLiteral("plant.xlsx"));
    ASSERT_TRUE(OpenExcelSource(j));
    // Gives the truncated file a modification time clearly later than the one it had when opened,
    // also where file times are coarse.
    QThread::msleep(20);
    // Cutting the last 200 bytes hits the end of the zip archive, where its directory stands,
    // while most of the file is still there.
    ASSERT_TRUE(test::TruncateFile(path, QFileInfo(path).size() - 200));
    EXPECT_EQ(value(j, SqlReadExcelRowValue(gSources[j], read(QStringLiteral("FI101"), "AVG"))), QStringLiteral("-"));
    EXPECT_FALSE(lastError(j).isEmpty());
    // Staging is all or nothing: a table left half filled would answer later reads with wrong
    // values.
    EXPECT_EQ(tablesIn(j), 0);
}

TEST_F(Workbooks, AnUnchangedWorkbookIsStagedOnceAndAChangedOneAgain)
{
    const QString path = folder_ + QStringLiteral("plant.xlsx");
    ASSERT_TRUE(test::WriteFixtureWorkbook(path, plantSheets()));
    const int i = addWorkbook(QStringLiteral("plant.xlsx"));
    ASSERT_TRUE(OpenExcelSource(i));
    // Reopening before each read is how the program uses a source. An open of an unchanged file
    // has to keep the connection and what is staged in it.
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(OpenExcelSource(i));
        EXPECT_EQ(value(i, SqlReadExcelRowValue(gSources[i], read(QStringLiteral("FI101"), "AVG"))), QStringLiteral("30"));
    }
    // The pointer is kept across the following reads, which is possible because a reload works
    // inside the same connection object.
    FileSourceConnection* c = AsFileSource(gSources[i].Connection.get());
    ASSERT_NE(c, nullptr);
    // Four opens and three reads together loaded the file once.
    EXPECT_EQ(c->loads(), 1);

    // The rewritten workbook has the same shape and may have nearly the same size, so its
    // modification time has to be clearly different for the change to be seen.
    QThread::msleep(20);
    ASSERT_TRUE(test::WriteFixtureWorkbook(path, plantSheets(100)));
    // No open comes in between: the read itself notices the changed file. The values are a hundred
    // times larger, so the average goes from 30 to 3000, and the old number would show that stale
    // data was used.
    EXPECT_EQ(value(i, SqlReadExcelRowValue(gSources[i], read(QStringLiteral("FI101"), "AVG"))), QStringLiteral("3000"));
    EXPECT_EQ(c->loads(), 2);
    // The reload replaces the table of the sheet instead of adding a second one.
    EXPECT_EQ(tablesIn(i), 1);
}

TEST_F(Workbooks, DateCellsAreStagedAsIsoDateTimes)
{
    ASSERT_TRUE(test::WriteFixtureWorkbook(folder_ + QStringLiteral("plant.xlsx"), plantSheets()));
    const int i = addWorkbook(QStringLiteral("plant.xlsx"));
    ASSERT_TRUE(OpenExcelSource(i));
    bool found = false;
    // The first hour is midnight, and its time part has to be kept as 00:00:00. In the form
    // year-month-day with a full time, texts sort in the order of time, so MIN, MAX and the period
    // bounds come out right only if each cell is staged in this one form.
    const QString first = RetrieveStrValue_ORA(gSources[i].Connection.get(),
                                               SqlStatement(QStringLiteral("SELECT MIN([Datum]) FROM [Data$] ")), false, found);
    EXPECT_EQ(first, QStringLiteral("2024-03-07 00:00:00"));
}

TEST_F(Workbooks, CellsAreDatesByTheirNumberFormat)
{
    // One column per number format; each holds the serial 45358.5
    // (7 March 2024 12:00).
    const QString path = folder_ + QStringLiteral("formats.xlsx");
    // Excel stores a date as a plain number, so the format alone tells the two apart. The d in
    // [Red] and the quoted d of 0" d" are not date codes and the number has to stay a number,
    // while [h] is a bracket that does mean time.
    const struct {
        const char* head;
        const char* format;  // nullptr: general
        const char* staged;
    } cases[] = {
        {"General", nullptr, "45358.5"},
        {"Fixed", "0.00", "45358.5"},
        {"Red", "[Red]0.00", "45358.5"},
        {"Quoted", "0\" d\"", "45358.5"},
        {"Date", "dd.mm.yyyy", "2024-03-07 12:00:00"},
        {"DateTime", "yyyy-mm-dd hh:mm", "2024-03-07 12:00:00"},
        {"Elapsed", "[h]:mm", "2024-03-07 12:00:00"},
        {"Builtin", "m/d/yy", "2024-03-07 12:00:00"},
    };
    {
        lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* ws = workbook_add_worksheet(book, "Formats");
        int column = 0;
        for (const auto& c : cases) {
            // A null format leaves the cell in the general format, under which the serial stays a
            // number.
            lxw_format* format = nullptr;
            if (c.format) {
                format = workbook_add_format(book);
                format_set_num_format(format, c.format);
            }
            worksheet_write_string(ws, 0, lxw_col_t(column), c.head, nullptr);
            worksheet_write_number(ws, 1, lxw_col_t(column), 45358.5, format);
            ++column;
        }
        // The library writes the file when the workbook is closed, so this has to succeed before
        // the source is opened on it.
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    }
    const int i = addWorkbook(QStringLiteral("formats.xlsx"), QStringLiteral("Formats"));
    ASSERT_TRUE(OpenExcelSource(i));
    for (const auto& c : cases) {
        bool found = false;
        const QString text = RetrieveStrValue_ORA(
            gSources[i].Connection.get(),
            SqlStatement(QStringLiteral("SELECT [%1] FROM [Formats$] ").arg(QString::fromLatin1(c.head))), false, found);
        EXPECT_EQ(text, QString::fromLatin1(c.staged)) << c.head;
    }
}

// ------------------------------------------------------------ dBASE folders

const QList<test::FixtureField> kValueFields{
    {"TAG", 'C', 12}, {"DATUM", 'T', 8}, {"DEN", 'D', 8}, {"VAL", 'N', 12, 3}, {"VALTXT", 'C', 12}, {"Q", 'C', 4}};

// Fixture for folders of dBASE files. The source is the folder and a table is a file in it, so one
// open connection can serve several tables; OpenDbfSource gets the folder separately from the
// entry, as dated files lie in subfolders.
class DbaseFolders : public FileSources {
protected:
    // VALUES.DBF: FI101 every hour of 7 March 2024 (values 10..240, as text
    // with a decimal comma too), quality "OK" but at 2:00; LT300 once a day.
    void writeValues()
    {
        QList<QVariantList> rows;
        for (int h = 0; h < 24; ++h) {
            // Hour 0 gives 10 and the text "10,5", hour 3 gives 40 and "40,5". The extra half
            // makes a read of the text column give another result than the number column, so a
            // mix-up of the two shows.
            const double v = 10.0 * (h + 1);
            rows.append({QStringLiteral("FI101"), at(7, h), QDate(2024, 3, 7), v,
                         QString::number(v + 0.5).replace(QLatin1Char('.'), QLatin1Char(',')),
                         h == 2 ? QStringLiteral("BAD") : QStringLiteral("OK")});
        }
        // The value is the number of the day, so a sum tells which days were taken: 7 means just
        // the 7th, 15 would mean the 7th and the 8th.
        for (int d = 6; d <= 8; ++d)
            rows.append({QStringLiteral("LT300"), at(d, 0), QDate(2024, 3, d), double(d), QString::number(d), QStringLiteral("OK")});
        ASSERT_TRUE(test::WriteFixtureDbase(folder_ + QStringLiteral("VALUES.DBF"), kValueFields, rows));
    }

    // Describes the folder with table VALUES and a numeric value column. The caller picks DATUM,
    // which has a time of day, or DEN, which has the date alone.
    int addFolder(const QString& dateColumn = QStringLiteral("DATUM"))
    {
        const int i = addSource(source_kind::kDbf, folder_);
        SourceTableEntry& e = gSources[i];
        e.VTAB = QStringLiteral("VALUES");
        e.TCOL = QStringLiteral("TAG");
        e.DCOL = dateColumn;
        e.VCOL = QStringLiteral("VAL");
        e.VTP = QStringLiteral("N");
        return i;
    }

    // As in the workbook fixture, but with end and length of the period given by the caller, since
    // these tests also probe the bounds.
    static ValueRead read(const QString& tag, const char* function, double end, int minutes, bool last = false)
    {
        ValueRead r;
        r.tag = tag;
        r.time = end;
        r.periodMinutes = minutes;
        r.lastValue = last;
        r.function = QString::fromLatin1(function);
        return r;
    }
};

TEST_F(DbaseFolders, CommonLayoutReadsOnDateTimeFields)
{
    writeValues();
    const int i = addFolder();
    const double end = DateSerial(2024, 3, 7) + TimeSerial(4, 0, 0);  // 1:00, 2:00, 3:00 with STAMP 0
    // In the interval the texts are "20,5", "30,5" and "40,5": the decimal comma has to be
    // understood, giving 91.5 as the sum and 30.5 as the average. A conversion that stops at the
    // comma would give 90 and 30.
    const struct {
        const char* function;
        bool last;
        bool text;
        const char* expected;
    } cases[] = {
        {"AVG", false, false, "30"},   {"MIN", false, false, "20"},   {"MAX", false, false, "40"},
        {"SUM", false, false, "90"},   {"AVG", true, false, "40"},    {"AVG", false, true, "30.5"},
        {"SUM", false, true, "91.5"},  {"AVG", true, true, "40.5"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(OpenDbfSource(i, gSources[i].CNN));
        // Column and kind have to be changed together: N reads the field as a number, T converts
        // its text first.
        gSources[i].VCOL = QString::fromLatin1(c.text ? "VALTXT" : "VAL");
        gSources[i].VTP = QString::fromLatin1(c.text ? "T" : "N");
        EXPECT_EQ(value(i, SqlReadDbfTableValue(gSources[i], read(QStringLiteral("FI101"), c.function, end, 180, c.last))),
                  QString::fromLatin1(c.expected))
            << c.function << (c.last ? " last" : "") << (c.text ? " text" : "");
    }
    // A quality condition leaves out the row of 2:00.
    gSources[i].QCOL = QStringLiteral("Q");
    gSources[i].QVAL = QStringLiteral("OK");
    gSources[i].QTP = QStringLiteral("T");
    // The last case of the loop left the text column in the entry, so the number column is set
    // again for this read.
    gSources[i].VCOL = QStringLiteral("VAL");
    gSources[i].VTP = QStringLiteral("N");
    EXPECT_EQ(value(i, SqlReadDbfTableValue(gSources[i], read(QStringLiteral("FI101"), "AVG", end, 180))),
              QStringLiteral("30"));  // (20 + 40) / 2
}

TEST_F(DbaseFolders, DatesAndDateTimesCompareRightAtThePeriodBounds)
{
    writeValues();
    // Date field: the day that starts at the period's start is in, the next day is out.
    const int daily = addFolder(QStringLiteral("DEN"));
    ASSERT_TRUE(OpenDbfSource(daily, gSources[daily].CNN));
    // The end is midnight at the start of 8 March, so 1440 minutes reach back to midnight of the
    // 7th. The row of the 8th lies exactly on the end and stays out, as does the row of the 6th;
    // what remains is 7.
    const double midnight = DateSerial(2024, 3, 8);
    EXPECT_EQ(value(daily, SqlReadDbfTableValue(gSources[daily], read(QStringLiteral("LT300"), "SUM", midnight, 1440))),
              QStringLiteral("7"));
    EXPECT_EQ(value(daily, SqlReadDbfTableValue(gSources[daily], read(QStringLiteral("LT300"), "AVG", midnight, 1440, true))),
              QStringLiteral("7"));
    // Date-time field: the value stamped at the start is in, the one at the end out.
    const int hourly = addFolder();
    ASSERT_TRUE(OpenDbfSource(hourly, gSources[hourly].CNN));
    const double five = DateSerial(2024, 3, 7) + TimeSerial(5, 0, 0);
    // The period runs from 4:00 to 5:00. The row of 4:00 holds 50 and is in; the row of 5:00 holds
    // 60 and is out, or the sum would be 110.
    EXPECT_EQ(value(hourly, SqlReadDbfTableValue(gSources[hourly], read(QStringLiteral("FI101"), "SUM", five, 60))),
              QStringLiteral("50"));
    bool found = false;
    // The latest LT300 row is stamped at midnight of the 8th, and the time part has to be kept
    // there too. VALUES is a keyword of SQL, hence the brackets around the table name.
    EXPECT_EQ(RetrieveStrValue_ORA(gSources[hourly].Connection.get(),
                                   SqlStatement(QStringLiteral("SELECT MAX(DATUM) FROM [VALUES] WHERE TAG='LT300'")),
                                   false, found),
              QStringLiteral("2024-03-08 00:00:00"));
}

TEST_F(DbaseFolders, DatedFilesAreReadFromTheirFolders)
{
    // .../T/2024/03/th240307.dbf: one row per tag, one column per hour.
    const QString root = folder_ + QStringLiteral("T/");
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("2024/03")));
    QList<test::FixtureField> fields{{"TAG", 'C', 12}};
    // The names get a list of their own that lives to the end of the test, so the character
    // pointers handed to the fields stay valid while the file is written.
    QList<QByteArray> names;
    for (int h = 1; h <= 24; ++h)
        names.append(QStringLiteral("H%1").arg(h, 2, 10, QLatin1Char('0')).toLatin1());
    for (const QByteArray& n : names)
        fields.append({n.constData(), 'N', 10, 2});
    QList<QVariantList> rows;
    for (const char* tag : {"FI101", "TI200"}) {
        QVariantList row{QString::fromLatin1(tag)};
        // FI101 gets 101 to 124 and TI200 0.5 to 12 in the columns H01 to H24, so each value tells
        // its tag and its hour.
        for (int h = 1; h <= 24; ++h)
            row.append(tag[0] == 'F' ? 100.0 + h : 0.5 * h);
        rows.append(row);
    }
    ASSERT_TRUE(test::WriteFixtureDbase(root + QStringLiteral("2024/03/th240307.dbf"), fields, rows));

    const int i = addSource(source_kind::kDbf, root);
    gSources[i].FMT = 1;
    gSources[i].BASIS = 1;
    gSources[i].VTAB = QStringLiteral("TH");
    gSources[i].TCOL = QStringLiteral("TAG");
    const double end = DateSerial(2024, 3, 7) + TimeSerial(8, 0, 0);
    const ValueRead r = read(QStringLiteral("FI101"), "AVG", end, 60);
    // The folder is taken from the start of the hour, one twenty-fourth of a day before its end.
    // For an hour that ends at midnight this leads to the day, and at a month's end to the month,
    // in which the hour began. Here 7:00 gives the folder 2024/03.
    const QString dated = FormatKaldorianFileName(QStringLiteral("H"), gSources[i].CNN, end - 1.0 / 24);
    EXPECT_TRUE(dated.endsWith(QLatin1String("/T/2024/03/"))) << dated.toStdString();
    ASSERT_TRUE(OpenDbfSource(i, dated));
    // The hour that ends at 8:00 stands in column H08: 100 + 8 = 108 for FI101, and 0.5 * 8 = 4
    // for TI200 below. The file name is in lower case on disk while the entry says TH, and both
    // have to meet.
    EXPECT_EQ(value(i, SqlReadDbfTimeColumnValue(gSources[i], r)), QStringLiteral("108"));
    ValueRead t = r;
    t.tag = QStringLiteral("ti200");
    EXPECT_EQ(value(i, SqlReadDbfTimeColumnValue(gSources[i], t)), QStringLiteral("4"));

    // A day without its file: nothing found, and the message names the file.
    ValueRead next = r;
    // One day more is 8 March, in the same folder but with no file. Opening the folder still
    // succeeds, and the missing file shows at the read.
    next.time = end + 1;
    ASSERT_TRUE(OpenDbfSource(i, dated));
    EXPECT_EQ(value(i, SqlReadDbfTimeColumnValue(gSources[i], next)), QStringLiteral("-"));
    EXPECT_TRUE(lastError(i).contains(QLatin1String("TH240308.DBF"))) << lastError(i).toStdString();
    // A folder that does not exist is not opened.
    EXPECT_FALSE(OpenDbfSource(i, root + QStringLiteral("2024/04/")));
}

TEST_F(DbaseFolders, AnUnchangedFileIsStagedOnceThoughTheFolderIsOpenedForEveryRead)
{
    writeValues();
    const int i = addFolder();
    const double end = DateSerial(2024, 3, 7) + TimeSerial(4, 0, 0);
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(OpenDbfSource(i, gSources[i].CNN));
        EXPECT_EQ(value(i, SqlReadDbfTableValue(gSources[i], read(QStringLiteral("FI101"), "AVG", end, 180))),
                  QStringLiteral("30"));
    }
    FileSourceConnection* c = AsFileSource(gSources[i].Connection.get());
    ASSERT_NE(c, nullptr);
    // Opening the folder before each read is the usual course, so an open must not drop what is
    // staged; four rounds cost one load.
    EXPECT_EQ(c->loads(), 1);
    int count = -1;
    EXPECT_TRUE(TableExists(c, QStringLiteral("VALUES"), count));
    // 24 hourly rows of FI101 and three daily rows of LT300. The count is answered from the staged
    // table, so the number of loads stays at 1.
    EXPECT_EQ(count, 27);
    EXPECT_EQ(c->loads(), 1);
    // A folder named by one of its files, in another letter case and with
    // the old separators, is the same folder.
    ASSERT_TRUE(OpenDbfSource(i, QString(folder_ + QStringLiteral("values.DBF")).replace(QLatin1Char('/'), QLatin1Char('\\'))));
    // The same object, not just an equal one: a new connection would have lost the staged table
    // and loaded the file again.
    EXPECT_EQ(AsFileSource(gSources[i].Connection.get()), c);
    EXPECT_EQ(value(i, SqlReadDbfTableValue(gSources[i], read(QStringLiteral("FI101"), "AVG", end, 180))),
              QStringLiteral("30"));
    EXPECT_EQ(c->loads(), 1);
}

TEST_F(DbaseFolders, TextsAreReadInTheFilesCodePage)
{
    const QList<test::FixtureField> fields{{"TAG", 'C', 12}, {"DATUM", 'T', 8}, {"VAL", 'N', 8, 1}};
    // Both tables below hold these rows in different code pages. The letters with accents have
    // other bytes in each, so the tags are found just when the right code page is used.
    const QList<QVariantList> rows{{QStringLiteral("ČERPADLO"), at(7, 1), 4.5}, {QStringLiteral("VÝKON"), at(7, 1), 2.0}};
    ASSERT_TRUE(test::WriteFixtureDbase(folder_ + QStringLiteral("VALUES.DBF"), fields, rows, "LDID/200", "windows-1250"));
    const int i = addFolder();
    ASSERT_TRUE(OpenDbfSource(i, gSources[i].CNN));
    const double end = DateSerial(2024, 3, 7) + TimeSerial(2, 0, 0);
    EXPECT_EQ(value(i, SqlReadDbfTableValue(gSources[i], read(QStringLiteral("ČERPADLO"), "AVG", end, 60))),
              QStringLiteral("4.5"));
    // The field has one decimal, yet the value comes back as 2 and not as 2.0.
    EXPECT_EQ(value(i, SqlReadDbfTableValue(gSources[i], read(QStringLiteral("VÝKON"), "AVG", end, 60))),
              QStringLiteral("2"));
    // A code-page file beside the table names its code page.
    ASSERT_TRUE(test::WriteFixtureDbase(folder_ + QStringLiteral("OTHER.DBF"), fields, rows, "852", "IBM852"));
    EXPECT_TRUE(QFileInfo::exists(folder_ + QStringLiteral("OTHER.cpg")));
    // The folder stays open; naming another table in the entry is enough, and its file is staged
    // at the first read.
    gSources[i].VTAB = QStringLiteral("OTHER");
    // The tag is asked for in lower case, so the comparison has to match Č with č as well.
    // SQLite's own comparison without regard to case covers the letters A to Z alone and would
    // miss it.
    EXPECT_EQ(value(i, SqlReadDbfTableValue(gSources[i], read(QStringLiteral("čerpadlo"), "AVG", end, 60))),
              QStringLiteral("4.5"));
}

TEST_F(DbaseFolders, ADamagedOrMissingFileFailsCleanly)
{
    writeValues();
    // The file library writes the extension in lower case.
    const QString path = paths::resolve(folder_ + QStringLiteral("VALUES.DBF"));
    // A row has 56 bytes of fields, so 100 bytes take away more than one row at the end. The rows
    // of 1:00 to 3:00 stand near the start and are still whole, but a file with rows missing is
    // refused as a whole and gives no value.
    ASSERT_TRUE(test::TruncateFile(path, QFileInfo(path).size() - 100));
    const int i = addFolder();
    // The folder is there, so opening succeeds; the damage is found when the table is read.
    ASSERT_TRUE(OpenDbfSource(i, gSources[i].CNN));
    const double end = DateSerial(2024, 3, 7) + TimeSerial(4, 0, 0);
    EXPECT_EQ(value(i, SqlReadDbfTableValue(gSources[i], read(QStringLiteral("FI101"), "AVG", end, 180))),
              QStringLiteral("-"));
    EXPECT_TRUE(lastError(i).contains(QLatin1String("damaged"))) << lastError(i).toStdString();
    EXPECT_EQ(tablesIn(i), 0);
    int count = 0;
    EXPECT_FALSE(TableExists(gSources[i].Connection.get(), QStringLiteral("VALUES"), count));

    // The same open connection then has to report a missing file in place of the damage, naming
    // the file it looked for.
    gSources[i].VTAB = QStringLiteral("OTHER");
    EXPECT_EQ(value(i, SqlReadDbfTableValue(gSources[i], read(QStringLiteral("FI101"), "AVG", end, 180))),
              QStringLiteral("-"));
    EXPECT_TRUE(lastError(i).contains(QLatin1String("holds no dBASE file OTHER.DBF"))) << lastError(i).toStdString();
    EXPECT_FALSE(OpenDbfSource(i, folder_ + QStringLiteral("nowhere/")));
}

// The hour that the change to summer time leaves out of local time (Central
// Europe, 31 March 2024, 2:00 to 3:00) is a time like any other in a file.
TEST_F(DbaseFolders, DatesInTheHourSkippedBySummerTimeKeepTheirHour)
{
    // The time zone holds for the whole process, so the old one is kept and put back. A variable
    // that was not set gives a null array, which is told apart from one set to an empty text when
    // it is restored.
    const QByteArray oldZone = qgetenv("TZ");
    qputenv("TZ", "Europe/Prague");
    // Makes the C library take over the changed variable; the same call is needed after the old
    // value is put back.
    tzset();
    // Built as UTC because 2:30 does not exist in local time on that day, and a local value would
    // be invalid or moved by an hour.
    const QDateTime skipped(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC);
    // The result is kept and not asserted at once: a failed ASSERT would leave the test before the
    // old time zone is restored, and later tests would run in the wrong one.
    const bool written = test::WriteFixtureDbase(folder_ + QStringLiteral("VALUES.DBF"), kValueFields,
                                                 {{QStringLiteral("FI101"), skipped, QDate(2024, 3, 31), 5.0,
                                                   QStringLiteral("5"), QStringLiteral("OK")}}) &&
                         test::WriteFixtureWorkbook(folder_ + QStringLiteral("dst.xlsx"),
                                                    {{QStringLiteral("Data"),
                                                      {{QStringLiteral("Tag"), QStringLiteral("Datum"), QStringLiteral("Value")},
                                                       {QStringLiteral("FI101"), skipped, 5.0}}}});
    const int dbf = addFolder();
    // The entry needs no sheet or column names, since the statement below names them itself.
    const int xlsx = addSource(source_kind::kExcel, folder_ + QStringLiteral("dst.xlsx"));
    QString fromDbf, fromWorkbook;
    bool found = false;
    // If a file cannot be opened, both texts stay empty and the comparisons after the restore
    // fail, so a failure is still reported without leaving early.
    if (written && OpenDbfSource(dbf, folder_) && OpenExcelSource(xlsx)) {
        fromDbf = RetrieveStrValue_ORA(gSources[dbf].Connection.get(),
                                       SqlStatement(QStringLiteral("SELECT MAX(DATUM) FROM [VALUES] ")), false, found);
        fromWorkbook = RetrieveStrValue_ORA(gSources[xlsx].Connection.get(),
                                            SqlStatement(QStringLiteral("SELECT MAX([Datum]) FROM [Data$] ")), false, found);
    }
    if (oldZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldZone);
    tzset();
    // From here on the old zone is back, and a failing check may end the test.
    ASSERT_TRUE(written);
    EXPECT_EQ(fromDbf, QStringLiteral("2024-03-31 02:30:00"));
    EXPECT_EQ(fromWorkbook, QStringLiteral("2024-03-31 02:30:00"));
}

TEST_F(DbaseFolders, TheUnitOfATagIsFoundThroughItsUnitsTable)
{
    // The two files are linked by UKEY: TI200 has 2 there, and 2 in UNITS is °C. Both are staged
    // in one store, which is what makes a join between files possible.
    ASSERT_TRUE(test::WriteFixtureDbase(folder_ + QStringLiteral("TAGS.DBF"), {{"TAG", 'C', 12}, {"UKEY", 'N', 4}},
                                        {{QStringLiteral("FI101"), 1.0}, {QStringLiteral("TI200"), 2.0}}));
    ASSERT_TRUE(test::WriteFixtureDbase(folder_ + QStringLiteral("UNITS.DBF"), {{"UKEY", 'N', 4}, {"UNIT", 'C', 8}},
                                        {{1.0, QStringLiteral("t/h")}, {2.0, QStringLiteral("°C")}}));
    const int i = addFolder();
    ASSERT_TRUE(OpenDbfSource(i, folder_));
    bool found = false;
    // The tag is bound as a parameter and written in lower case, so bound values too have to
    // compare without regard to case.
    EXPECT_EQ(RetrieveStrValue_ORA(gSources[i].Connection.get(),
                                   SqlStatement(QStringLiteral("SELECT [UNIT] FROM TAGS LEFT OUTER JOIN UNITS ON "
                                                               "TAGS.UKEY=UNITS.UKEY WHERE TAG=?"),
                                                {QStringLiteral("ti200")}),
                                   false, found),
              QStringLiteral("°C"));
    // One load for each of the two files named in the statement.
    EXPECT_EQ(AsFileSource(gSources[i].Connection.get())->loads(), 2);
}

TEST_F(Workbooks, TheTagListOfASheetIsItsDistinctTags)
{
    ASSERT_TRUE(test::WriteFixtureWorkbook(folder_ + QStringLiteral("plant.xlsx"), plantSheets()));
    const int i = addWorkbook(QStringLiteral("plant.xlsx"));
    ASSERT_TRUE(OpenExcelSource(i));
    // Reads a whole result and not a single value: the twelve rows of the sheet come down to two
    // tags, in sorted order.
    const Recordset rs = AsDatabase(gSources[i].Connection.get())
                             ->open(SqlStatement(QStringLiteral("SELECT DISTINCT [Tag] FROM [Data$] ORDER BY [Tag] ")));
    ASSERT_TRUE(rs.valid) << rs.error.description.toStdString();
    EXPECT_EQ(ReadRecordsetColumn(rs, QStringLiteral("Tag")), (QStringList{QStringLiteral("FI101"), QStringLiteral("TI200")}));
    // TOP 1 is not SQLite syntax, so the statement is translated before it runs on the staged
    // table. Callers use it to learn the columns of a sheet from one row, hence the check of the
    // field names.
    const Recordset first = AsDatabase(gSources[i].Connection.get())->open(SqlStatement(QStringLiteral("SELECT TOP 1 * FROM [Wide$] ")));
    ASSERT_TRUE(first.valid);
    EXPECT_EQ(first.fields, (QStringList{QStringLiteral("Datum"), QStringLiteral("FI101"), QStringLiteral("TI#200")}));
    EXPECT_EQ(first.recordCount(), 1);
}

TEST_F(DbaseFolders, FileSourcesRefuseChangesAndPathsOutsideTheFolder)
{
    writeValues();
    const int i = addFolder();
    ASSERT_TRUE(OpenDbfSource(i, folder_));
    // File sources are for reading: a statement that changes data has to be refused, also where it
    // would touch just the staged copy.
    EXPECT_FALSE(Execute_Ora(gSources[i].Connection.get(), SqlStatement(QStringLiteral("DELETE FROM [VALUES]")), false));
    // Starts as true, so the false checked below has to be set by the call.
    bool found = true;
    // The table name becomes a file name in the folder. A name with a path in it is turned down as
    // a name, before it could lead to a file in another folder.
    RetrieveStrValue_ORA(gSources[i].Connection.get(), SqlStatement(QStringLiteral("SELECT Count(*) FROM [../VALUES]")),
                         false, found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(lastError(i).contains(QLatin1String("Not a valid name"))) << lastError(i).toStdString();
}

// ------------------------------------------------------------- text folders

TEST_F(FileSources, ATextFolderOnlyHasToExist)
{
    const int i = addSource(source_kind::kText, folder_);
    // Opening a text source checks the folder alone; no file is needed in it, and the fresh folder
    // is empty here.
    EXPECT_TRUE(OpenTextSource(i));
    EXPECT_TRUE(gSources[i].Connection.isOpen());
    // Opening a source that is already open succeeds as well, so callers need not ask first.
    EXPECT_TRUE(OpenTextSource(i));
    int count = 0;
    EXPECT_FALSE(TableExists(gSources[i].Connection.get(), QStringLiteral("VAL"), count));

    const int missing = addSource(source_kind::kText, folder_ + QStringLiteral("nowhere/"));
    EXPECT_FALSE(OpenTextSource(missing));
    EXPECT_FALSE(gSources[missing].Connection.isOpen());
}

TEST_F(FileSources, ADatedTextFileIsFoundWhateverTheCaseOfItsName)
{
    QFile f(folder_ + QStringLiteral("val20240307.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("TAG;07:00:00\nTI1;5\n");
    f.close();
    // A plain entry outside the source table is enough, as the search works from the entry's
    // fields and needs no open connection.
    SourceTableEntry source;
    source.SRC = source_kind::kText;
    source.FMT = 1;
    source.CNN = folder_;
    QString path;
    // From the name VAL and the date comes VAL20240307, while the file on disk is val20240307.txt.
    // The path returned has to carry the spelling on disk, or opening it would fail where letter
    // case counts in file names.
    ASSERT_TRUE(FindTextSourceFile(source, QStringLiteral("VAL"), DateSerial(2024, 3, 7) + TimeSerial(7, 0, 0), path));
    EXPECT_EQ(path, folder_ + QStringLiteral("val20240307.txt"));
}

}  // namespace
}  // namespace voran
