// Values of tags read from text-file data sources: the common layout (one
// row per tag and time stamp) and the dated layout (one file per day, one
// column per time of day), and the cache of the files read.

#include "core/config/program_config.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "exchange/source_check.h"
#include "exchange/source_connections.h"
#include "exchange/source_reading.h"
#include "exchange/text_source_reading.h"
#include "register_fixture.h"
#include "sources/source_kinds.h"
#include "support/day_logs.h"

#include <QFile>

namespace voran {
namespace {

class TextSources : public test::Register {
protected:
    void SetUp() override
    {
        test::Register::SetUp();
        savedPeriod_ = gTask.BalancingPeriod;
        folder_ = test::freshFolder(QStringLiteral("text_sources"));
        CloseSourceConnections();
        SourceTableEntry& e = addSource(QStringLiteral("TXT1"), source_kind::kText, folder_);
        e.VTAB = QStringLiteral("VAL");
        e.TCOL = QStringLiteral("Tag");
        e.VCOL = QStringLiteral("Value");
        i_ = gSources.Count;
    }
    void TearDown() override
    {
        CloseSourceConnections();
        gTask.BalancingPeriod = savedPeriod_;
        test::Register::TearDown();
    }
    SourceTableEntry& source() { return gSources[i_]; }
    void Write(const QString& name, const QByteArray& text) const
    {
        QFile f(folder_ + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    static double At(int day, int hour, int minute = 0)
    {
        return DateSerial(2024, 3, day) + TimeSerial(hour, minute, 0);
    }
    // The value read for the period of `period` minutes that ends at 8 March
    // 2024 `hour`:`minute`; "-" when nothing was found.
    QString Read(const QString& tag, int hour = 10, int period = 60, int minute = 0)
    {
        gTask.BalancingPeriod = period;
        QString value;
        if (!ReadSourceValue(i_, tag, At(8, hour, minute), gTask.BalancingPeriod, false, QStringLiteral("AVG"), value))
            return QStringLiteral("-");
        return value;
    }

    QString folder_;
    int i_ = 0;
    int savedPeriod_ = 0;
};

TEST_F(TextSources, CommonLayoutFindsTheRowOfTheTagAtTheStartOfThePeriod)
{
    Write(QStringLiteral("VAL.TXT"), "\"Datum\";\"Tag\";\"Value\"\n"
                                     "08.03.2024 09:00:00;ti1;101.5\n"
                                     "08.03.2024 09:00:01;TI2;7\n"
                                     "\n"
                                     "08.03.2024 10:00:00;TI1;99\n"
                                     "07.03.2024 09:00:00;TI3;5\n"
                                     "08.03.2024 09:00:00;TI4;\n"
                                     "08.03.2024 08:59:58;TI5;6\n"
                                     "2024-03-08 09:00:00;TI6;8\n");
    const struct {
        const char* tag;
        int hour;
        const char* value;
    } cases[] = {
        {"TI1", 10, "101.5"},  // quotes gone, compared without regard to case
        {"ti1", 11, "99"},
        {"TI2", 10, "7"},      // within 2 seconds of the start
        {"TI3", 10, "-"},      // another day
        {"TI4", 10, ""},       // an empty cell is found
        {"TI5", 10, "-"},      // 2 seconds off
        {"TI6", 10, "8"},      // an ISO date
        {"TI9", 10, "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(QString::fromLatin1(c.tag), c.hour), QString::fromLatin1(c.value)) << c.tag << " " << c.hour;
}

TEST_F(TextSources, WithoutADatumColumnTheFirstOtherColumnHoldsTheDate)
{
    Write(QStringLiteral("VAL.TXT"), "Value;Stamp;Tag\n"
                                     "1;08.03.2024 08:00;TI1\n"
                                     "2;08.03.2024 09:00;TI1\n");
    EXPECT_EQ(Read(QStringLiteral("TI1")), QStringLiteral("2"));
    EXPECT_EQ(Read(QStringLiteral("TI1"), 9), QStringLiteral("1"));
}

TEST_F(TextSources, CommaSeparatedFileAndFileOfTagsAndValuesOnly)
{
    Write(QStringLiteral("VAL.CSV"), "TAG,VALUE\nTI1,3.5\nTI2,4\n");
    EXPECT_EQ(Read(QStringLiteral("TI2")), QStringLiteral("4"));
    EXPECT_EQ(Read(QStringLiteral("TAG")), QStringLiteral("-"));  // the header is no row
    source().VCOL = QStringLiteral("NOSUCH");
    EXPECT_EQ(Read(QStringLiteral("TI1")), QStringLiteral("-"));
}

TEST_F(TextSources, AFileChangedOnDiskIsReadAgain)
{
    Write(QStringLiteral("VAL.TXT"), "TAG;VALUE\nTI1;1\n");
    EXPECT_EQ(Read(QStringLiteral("TI1")), QStringLiteral("1"));
    Write(QStringLiteral("VAL.TXT"), "TAG;VALUE\nTI1;22\n");
    EXPECT_EQ(Read(QStringLiteral("TI1")), QStringLiteral("22"));
}

TEST_F(TextSources, DatedLayoutTakesTheColumnOfThePeriod)
{
    source().FMT = 1;
    Write(QStringLiteral("VAL20240308.TXT"), "TAG;00:00:00;8:00:00;9:00:00;10:00:00\n"
                                             "TI1;50;1;2;3\n"
                                             "TI2;x;x;x;x\n");
    source().STAMP = 0;
    EXPECT_EQ(Read(QStringLiteral("TI1")), QStringLiteral("2"));  // the start, 09:00
    EXPECT_EQ(Read(QStringLiteral("TI1"), 9), QStringLiteral("1"));
    EXPECT_EQ(Read(QStringLiteral("TI2")), QStringLiteral("-"));  // not a number
    source().STAMP = 2;
    EXPECT_EQ(Read(QStringLiteral("TI1")), QStringLiteral("3"));  // the time itself, 10:00
    EXPECT_EQ(Read(QStringLiteral("TI1"), 24, 1440), QStringLiteral("50"));  // a day: 00:00
    EXPECT_EQ(Read(QStringLiteral("TI1"), 10 + 24), QStringLiteral("-"));    // no file for 9 March
}

TEST_F(TextSources, StampZeroAtSixReadsTheColumnOfFive)
{
    source().FMT = 1;
    Write(QStringLiteral("VAL20240308.TXT"), "TAG;04:00:00;05:00:00;06:00:00\nFI1;4;5;6\n");
    EXPECT_EQ(Read(QStringLiteral("FI1"), 6), QStringLiteral("5"));
    source().STAMP = 1;
    EXPECT_EQ(Read(QStringLiteral("FI1"), 6), QStringLiteral("6"));
}

// A file of quarter hours read for longer periods, after the source check
// measured its step: the columns of the period are averaged.
TEST_F(TextSources, QuarterHourColumnsAreAveragedOverTheperiod)
{
    source().FMT = 1;
    Write(QStringLiteral("VAL20240308.TXT"), "TAG;00:00;00:15;00:30;00:45;01:00;01:15;01:30;01:45;02:00\n"
                                             "FI1;1;2;3;4;5;6;7;8;9\n"
                                             "FI2;1;x;3;;5;6;7;8;9\n");
    const struct {
        int stamp;
        int period;
        int hour;
        const char* tag;
        const char* value;
    } cases[] = {
        {0, 60, 2, "FI1", "6.5"},    // 01:00 .. 01:45
        {2, 60, 2, "FI1", "7.5"},    // 01:15 .. 02:00
        {1, 60, 2, "FI1", "7.5"},
        {0, 60, 1, "FI2", "2"},      // only 1 and 3 read as numbers
        {0, 30, 2, "FI1", "7.5"},    // 01:30, 01:45
        {0, 1440, 24, "FI1", "5"},   // the day: every column from 00:00
        {0, 15, 2, "FI1", "8"},      // the step is the period: one column
    };
    for (const auto& c : cases) {
        source().STAMP = c.stamp;
        gTask.BalancingPeriod = c.period;
        QString message, second;
        ASSERT_TRUE(CheckSource(i_, At(8, c.hour), gTask.BalancingPeriod, message, second)) << message.toStdString();
        EXPECT_EQ(source().TextFileStep, 15);
        EXPECT_EQ(Read(QString::fromLatin1(c.tag), c.hour, c.period), QString::fromLatin1(c.value))
            << c.stamp << " " << c.period << " " << c.hour << " " << c.tag;
    }
    // Without a measured step the column alone is read.
    source().TextFileStep = 0;
    source().STAMP = 0;
    EXPECT_EQ(Read(QStringLiteral("FI1"), 2), QStringLiteral("5"));
}

TEST_F(TextSources, OtherKindsReadNothingHere)
{
    Write(QStringLiteral("VAL.TXT"), "TAG;VALUE\nTI1;1\n");
    gFolders.Logbook = test::freshFolder(QStringLiteral("text_sources_log"));
    gCfg.Debug = 1;
    // Every plant kind has its reader now; the server of the shared history
    // is never read from.
    source().SRC = kHistoryServerKind;
    EXPECT_EQ(Read(QStringLiteral("TI1")), QStringLiteral("-"));
    gCfg.Debug = 0;
    // One debug line says why.
    const QStringList lines =
        test::dayLogText(gFolders.Logbook, QStringLiteral("_DEBUG.LOG")).split(QLatin1Char('\n')).filter(QStringLiteral("TXT1"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(SourceKindRefusal(kHistoryServerKind))) << lines[0].toStdString();
    source().SRC = source_kind::kText;
    EXPECT_EQ(Read(QStringLiteral("")), QStringLiteral("-"));
    EXPECT_EQ(Read(QStringLiteral("TI1")), QStringLiteral("1"));
}

// Pumping reads tag after tag over a range of days: each day's file is parsed
// once while the connections stay open.
TEST_F(TextSources, DaysReadInTurnAreParsedOnce)
{
    source().FMT = 1;
    for (const char* name : {"VAL20240307.TXT", "VAL20240308.TXT", "VAL20240309.TXT"})
        Write(QString::fromLatin1(name), QByteArray("TAG;09:00:00\nTI1;") + QByteArray(name + 9, 2) + "\nTI2;2\n");
    const long long before = TextSourceFileLoads();
    gTask.BalancingPeriod = 60;
    for (const char* tag : {"TI1", "TI2", "TI1"})
        for (int day = 7; day <= 9; ++day) {
            QString value;
            EXPECT_TRUE(ReadSourceValue(
                i_, QString::fromLatin1(tag), At(day, 10), gTask.BalancingPeriod, false, QStringLiteral("AVG"), value));
            if (QByteArray(tag) == "TI1") {
                EXPECT_EQ(value, QString::number(day).rightJustified(2, QLatin1Char('0')));
            }
        }
    EXPECT_EQ(TextSourceFileLoads(), before + 3);
}

TEST_F(TextSources, TheCacheHoldsTheFileOfTheDayAndIsEmptiedWithTheConnections)
{
    source().FMT = 1;
    Write(QStringLiteral("VAL20240308.TXT"), "Tag;09:00:00;10:00:00\nti1;1;2\n");
    const long long before = TextSourceFileLoads();
    EXPECT_EQ(Read(QStringLiteral("TI1")), QStringLiteral("1"));
    EXPECT_EQ(Read(QStringLiteral("TI1"), 11), QStringLiteral("2"));
    EXPECT_EQ(TextSourceFileLoads(), before + 1);
    ASSERT_GT(gTextSourceCache.size(), i_);
    const TextSourceCacheEntry& e = gTextSourceCache[i_];
    EXPECT_EQ(e.DateKey, QStringLiteral("20240308"));
    EXPECT_EQ(e.FilePath, folder_ + QStringLiteral("VAL20240308.TXT"));
    // Stored as the file has it; the row keys are compared in capitals.
    EXPECT_EQ(e.Lines, QStringList({QStringLiteral("Tag;09:00:00;10:00:00"), QStringLiteral("ti1;1;2")}));
    EXPECT_EQ(e.RowKeys, QStringList({QStringLiteral("TAG"), QStringLiteral("TI1")}));
    EXPECT_EQ(e.ColumnTimes, QStringList({QStringLiteral("Tag"), QStringLiteral("09:00:00"), QStringLiteral("10:00:00")}));

    // The period's cache may be emptied; the parsed file stays for the run.
    ClearTextSourceCache();
    EXPECT_EQ(gTextSourceCache.size(), 1);
    EXPECT_EQ(Read(QStringLiteral("TI1")), QStringLiteral("1"));
    EXPECT_EQ(TextSourceFileLoads(), before + 1);

    CloseSourceConnections();
    EXPECT_EQ(gSources.Count, 0);
    ASSERT_EQ(gTextSourceCache.size(), 1);
    EXPECT_TRUE(gTextSourceCache[0].FilePath.isEmpty());
    SourceTableEntry& again = addSource(QStringLiteral("TXT1"), source_kind::kText, folder_);
    again.VTAB = QStringLiteral("VAL");
    again.FMT = 1;
    i_ = gSources.Count;
    EXPECT_EQ(Read(QStringLiteral("TI1")), QStringLiteral("1"));
    EXPECT_EQ(TextSourceFileLoads(), before + 2);
}

}  // namespace
}  // namespace voran
