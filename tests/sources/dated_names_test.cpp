// Names that depend on a date and a source's layout: time-slot columns, the
// column and slot lists of a row, dated DBF files and folders, and dated text
// files.

#include "core/util/date_text.h"
#include "sources/dated_names.h"
#include "sources/source_kinds.h"
#include "sources/text_source_file.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace voran {
namespace {

using namespace source_kind;

// Hour and minute default to 0, so at(2024, 3, 8) is the midnight that opens 8 March. Where a slot
// is named by the end of its period, that same moment closes 7 March.
double at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return DateSerial(year, month, day) + TimeSerial(hour, minute, 0);
}

// FMT is 1, so names are built from the time slot. VCOL is filled in all the same, which lets a
// test see when the plain value column is returned instead of a slot.
SourceTableEntry rowsSource(int kind, int basis)
{
    SourceTableEntry s;
    s.SRC = kind;
    s.FMT = 1;
    s.BASIS = basis;
    s.VCOL = QStringLiteral("VALUE");
    return s;
}

TEST(DatedNames, BasisStepsByKind)
{
    // Only code 2 depends on the kind: 15 minutes for SQL Server, MySQL and Access, 30 for Oracle,
    // DBF and text. Codes outside 0 to 5, here 6 and -1, have no step and give 0.
    const struct {
        int kind, basis, minutes;
    } cases[] = {
        {kSqlServer, 0, 1440}, {kSqlServer, 1, 60}, {kSqlServer, 2, 15}, {kMySql, 2, 15}, {kAccess, 2, 15},
        {kOracle, 2, 30},      {kDbf, 2, 30},       {kText, 2, 30},      {kOracle, 3, 10}, {kAccess, 4, 6},
        {kDbf, 5, 5},          {kSqlServer, 6, 0},  {kOracle, -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BasisStepMinutes(c.kind, c.basis), c.minutes) << c.kind << " " << c.basis;
}

TEST(DatedNames, ColumnOfATimeSlot)
{
    // The date is the end of the period. Slots within a day take its clock time, with midnight
    // written as hour 24 of the day before. A daily slot takes the day on which the period starts:
    // 1 March 2024 less 1440 minutes is 29 February, so D29. Basis 5 has no column name.
    const struct {
        int kind, fmt, basis;
        double date;
        int period;
        const char* expected;
    } cases[] = {
        {kSqlServer, 0, 1, at(2024, 3, 7, 14), 60, "VALUE"},  // common layout: the value column
        {kAccess, 1, 1, at(2024, 3, 7, 14), 60, "H14"},
        {kAccess, 1, 1, at(2024, 3, 8), 60, "H24"},  // midnight: the last slot of the day before
        {kOracle, 1, 1, at(2024, 3, 7, 14), 60, "M_14_00"},
        {kOracle, 1, 1, at(2024, 3, 8), 60, "M_24_00"},
        {kAccess, 1, 0, at(2024, 3, 8), 1440, "D07"},  // daily: the day of the period's start
        {kAccess, 1, 0, at(2024, 3, 1), 1440, "D29"},
        {kDbf, 1, 2, at(2024, 3, 7, 14, 30), 30, "M_14_30"},
        {kDbf, 1, 2, at(2024, 3, 7, 0, 30), 30, "M_00_30"},
        {kDbf, 1, 2, at(2024, 3, 8), 30, "M_24_00"},
        {kAccess, 1, 3, at(2024, 3, 7, 14, 10), 10, "M_14_10"},
        {kAccess, 1, 4, at(2024, 3, 7, 14, 6), 6, "M_14_06"},
        {kAccess, 1, 5, at(2024, 3, 7, 14, 5), 5, ""},
    };
    for (const auto& c : cases) {
        SourceTableEntry s = rowsSource(c.kind, c.basis);
        // Overrides the 1 set by rowsSource; the case with 0 must return VCOL whatever the time
        // is.
        s.FMT = c.fmt;
        EXPECT_EQ(FormatTimeColumnName(s, c.date, c.period), QString::fromLatin1(c.expected))
            << FormatDateTimeText(c.date).toStdString();
    }
}

TEST(DatedNames, ColumnsOfARow)
{
    // The date matters only for basis 0, where the month's length sets the count: 29 for February
    // 2024, 28 for February 2023. The other lists divide the day, as in 1440 / 15 = 96, and run
    // from the end of the first step to 24:00. For Access, bases 3 and 5 give an empty list.
    const struct {
        int kind, basis;
        double date;
        int count;
        const char* first;
        const char* last;
    } cases[] = {
        {kAccess, 0, at(2024, 2, 10), 29, "D01", "D29"},
        {kAccess, 0, at(2024, 4, 30), 30, "D01", "D30"},
        {kAccess, 0, at(2023, 2, 1), 28, "D01", "D28"},
        {kAccess, 1, at(2024, 3, 7), 24, "H01", "H24"},
        {kOracle, 1, at(2024, 3, 7), 24, "M_01_00", "M_24_00"},
        {kOracle, 2, at(2024, 3, 7), 48, "M_00_30", "M_24_00"},
        {kDbf, 2, at(2024, 3, 7), 48, "M_00_30", "M_24_00"},
        {kAccess, 2, at(2024, 3, 7), 96, "M_00_15", "M_24_00"},
        {kSqlServer, 2, at(2024, 3, 7), 96, "M_00_15", "M_24_00"},
        {kAccess, 4, at(2024, 3, 7), 240, "M_00_06", "M_24_00"},
        {kAccess, 3, at(2024, 3, 7), 0, "", ""},
        {kAccess, 5, at(2024, 3, 7), 0, "", ""},
    };
    for (const auto& c : cases) {
        QStringList names;
        const QString list = BuildTimeColumnList(c.kind, c.basis, c.date, &names);
        // Must be fatal: first() and last() below may not be called on an empty list.
        ASSERT_EQ(names.size(), c.count) << c.kind << " " << c.basis;
        EXPECT_EQ(list, names.join(QLatin1Char(',')));
        if (c.count > 0) {
            EXPECT_EQ(names.first(), QString::fromLatin1(c.first));
            EXPECT_EQ(names.last(), QString::fromLatin1(c.last));
        } else {
            EXPECT_TRUE(list.isEmpty());
        }
    }
    QStringList names;
    // Checks the order inside the list and the carry into the hour: steps of 30, 60 and 90 minutes
    // give 00_30, 01_00 and 01_30.
    BuildTimeColumnList(kOracle, 2, at(2024, 3, 7), &names);
    EXPECT_EQ(names.mid(0, 3), (QStringList{"M_00_30", "M_01_00", "M_01_30"}));
}

TEST(DatedNames, SlotsOfTheSqlServerTimeColumnLayout)
{
    // These slots are named by their start, unlike the columns above, so each list begins at T0000
    // and ends one step before midnight: 1440 - 15 = 1425 minutes is T2345. The kind still decides
    // the step of basis 2, which is why Oracle has 48 slots where SQL Server has 96.
    const struct {
        int kind, basis, count;
        const char* first;
        const char* second;
        const char* last;
    } cases[] = {
        {kSqlServer, 0, 1, "T0000", "", "T0000"},
        {kSqlServer, 1, 24, "T0000", "T0100", "T2300"},
        {kSqlServer, 2, 96, "T0000", "T0015", "T2345"},
        {kOracle, 2, 48, "T0000", "T0030", "T2330"},
        {kSqlServer, 3, 144, "T0000", "T0010", "T2350"},
        {kSqlServer, 4, 240, "T0000", "T0006", "T2354"},
        {kSqlServer, 5, 288, "T0000", "T0005", "T2355"},
        {kSqlServer, 6, 0, "", "", ""},
    };
    for (const auto& c : cases) {
        QStringList names;
        const QString list = BuildTimeSlotList(c.kind, c.basis, &names);
        ASSERT_EQ(names.size(), c.count) << c.basis;
        EXPECT_EQ(list, names.join(QLatin1Char(',')));
        if (c.count == 0)
            continue;
        EXPECT_EQ(names.first(), QString::fromLatin1(c.first));
        // The daily list has a single slot, so there is no second name to read.
        if (c.count > 1) {
            EXPECT_EQ(names.at(1), QString::fromLatin1(c.second));
        }
        EXPECT_EQ(names.last(), QString::fromLatin1(c.last));
    }
}

TEST(DatedNames, DbfFileOfATableLetter)
{
    // Letter D names a file per month with a four-digit year; H, P and M name a file per day with
    // a two-digit year. The letter's case is ignored, and an unknown or empty letter gives an
    // empty name. The hour of the date plays no part.
    const double d = at(2024, 3, 7, 14);
    EXPECT_EQ(FormatDbfFileName(QStringLiteral("D"), d), QStringLiteral("TD202403.DBF"));
    EXPECT_EQ(FormatDbfFileName(QStringLiteral("H"), d), QStringLiteral("TH240307.DBF"));
    EXPECT_EQ(FormatDbfFileName(QStringLiteral("h"), d), QStringLiteral("TH240307.DBF"));
    EXPECT_EQ(FormatDbfFileName(QStringLiteral("P"), d), QStringLiteral("TP240307.DBF"));
    EXPECT_EQ(FormatDbfFileName(QStringLiteral("M"), d), QStringLiteral("TM240307.DBF"));
    EXPECT_EQ(FormatDbfFileName(QStringLiteral("X"), d), QString());
    EXPECT_EQ(FormatDbfFileName(QString(), d), QString());
}

TEST(DatedNames, FolderOfDatedFiles)
{
    const double d = at(2024, 3, 7);
    // The path is cut after its first component "T", in either case, and the year and month are
    // added; letter D adds the year alone. A "T" with no folder before it does not count. Without
    // a usable "T", or with an unknown letter, the result is empty.
    const struct {
        const char* letter;
        const char* path;
        const char* expected;
    } cases[] = {
        {"H", "/data/t/archive", "/data/t/2024/03/"},
        {"M", "/data/t/archive/", "/data/t/2024/03/"},
        {"p", "/data/T", "/data/T/2024/03/"},
        {"D", "/data/t/archive", "/data/t/2024/"},
        {"H", "d:\\data\\t\\archive", "d:/data/t/2024/03/"},  // stored with "\": read as "/"
        {"H", "/Plant Data/t/x/t/y", "/Plant Data/t/2024/03/"},  // the first "T" counts; the spelling stays
        {"H", "/data/archive", ""},     // no component "T"
        {"H", "/t/archive", ""},        // "T" first
        {"H", "t/archive", ""},
        {"H", "/data/tt/archive", ""},  // a name holding "t" is not the component "T"
        {"H", "", ""},
        {"X", "/data/t/archive", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatKaldorianFileName(QString::fromLatin1(c.letter), QString::fromLatin1(c.path), d),
                  QString::fromLatin1(c.expected))
            << c.path;
}

TEST(DatedNames, DatedTextFileTxtBeforeCsv)
{
    const QString folder = test::freshFolder(QStringLiteral("dated_text_names"));
    SourceTableEntry source;
    source.SRC = kText;
    source.FMT = 1;
    source.CNN = folder;
    const double d = at(2024, 3, 7);
    QString path;
    // Even when nothing is found, the path is filled in with the CSV name that was looked for
    // last.
    EXPECT_FALSE(FindTextSourceFile(source, QStringLiteral("VAL"), d, path));
    EXPECT_EQ(path, folder + QStringLiteral("VAL20240307.CSV"));
    QFile csv(folder + QStringLiteral("VAL20240307.CSV"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.close();
    EXPECT_TRUE(FindTextSourceFile(source, QStringLiteral("VAL"), d, path));
    EXPECT_EQ(path, folder + QStringLiteral("VAL20240307.CSV"));
    QFile txt(folder + QStringLiteral("VAL20240307.TXT"));
    ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
    txt.close();
    // Both files exist now, so this shows that TXT is preferred. Empty files are enough, as only
    // their presence counts.
    EXPECT_TRUE(FindTextSourceFile(source, QStringLiteral("VAL"), d, path));
    EXPECT_EQ(path, folder + QStringLiteral("VAL20240307.TXT"));
    // With FMT 0 the name carries no date, so neither dated file matches.
    source.FMT = 0;
    EXPECT_FALSE(FindTextSourceFile(source, QStringLiteral("VAL"), d, path));
    EXPECT_EQ(path, folder + QStringLiteral("VAL.CSV"));
}

// A folder setting without its closing "/" names the folder all the same,
// never a prefix of the file names beside it.
TEST(DatedNames, TextFolderWithoutClosingSlashIsTheFolder)
{
    const QString folder = test::freshFolder(QStringLiteral("text_folder_slash")) + QStringLiteral("OUT");
    ASSERT_TRUE(QDir().mkpath(folder));
    // One file lies inside the folder, the other beside it under the name OUTOUT.CSV. Joining
    // folder and name without a slash would find the second, so the search would still return true
    // and only the path check below would show the mistake.
    for (const QString& file : {folder + QStringLiteral("/OUT.CSV"), folder + QStringLiteral("OUT.CSV")}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SourceTableEntry source;
    source.SRC = kText;
    source.FMT = 0;
    source.CNN = folder;
    QString path;
    EXPECT_TRUE(FindTextSourceFile(source, QStringLiteral("OUT"), at(2024, 3, 7), path));
    EXPECT_EQ(path, folder + QStringLiteral("/OUT.CSV"));
}

}  // namespace
}  // namespace voran
