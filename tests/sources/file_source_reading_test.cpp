// Reading tag values from workbooks and dBASE files through the reading of a
// tag value, with the values of the database reads, and the checks of such
// sources before an import.

#include "core/config/program_config.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "exchange/source_check.h"
#include "exchange/source_connections.h"
#include "exchange/source_reading.h"
#include "register_fixture.h"
#include "sources/file_fixtures.h"
#include "sources/file_source_connection.h"
#include "sources/jet_writer.h"
#include "sources/source_kinds.h"
#include "support/day_logs.h"

#include <QDir>
#include <QFile>

namespace voran {
namespace {

using namespace source_kind;

// A moment in March 2024 as the fixture files store it. The reads take their time as a serial
// number instead, which end() below makes for the same month.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

// Every read of the database tests at 1 March 2024 06:00 for an hour, and
// what it gives from quarter-hour values 1 .. 10 stamped 04:45 .. 07:00.
struct MethodCase {
    // Goes into the source's STAMP, which decides which quarter-hour values belong to the hour.
    int stamp;
    const char* method;
    // True asks for the last value in the window, whatever the method says.
    bool last;
    const char* value;
};
// Value k is stamped 04:45 plus 15 minutes times k - 1, so 2 is at 05:00 and 6 at 06:00. STAMP 0
// takes 05:00 to 05:45, the values 2 to 5: sum 14, average 3.5. STAMP 1 takes 05:30 to 06:15, the
// values 4 to 7: sum 22. STAMP 2 takes 05:15 to 06:00, the values 3 to 6: sum 18.
const MethodCase kMethodCases[] = {
    {0, "AVG", false, "3.5"}, {0, "MIN", false, "2"}, {0, "MAX", false, "5"}, {0, "SUM", false, "14"},
    {0, "AVG", true, "5"},    {0, "LAST", false, "5"},
    {1, "AVG", false, "5.5"}, {1, "MIN", false, "4"}, {1, "MAX", false, "7"}, {1, "SUM", false, "22"},
    {1, "AVG", true, "7"},
    // STAMP 2: the values stamped at the ends of the hour's quarters.
    {2, "AVG", false, "4.5"}, {2, "MIN", false, "3"}, {2, "MAX", false, "6"}, {2, "SUM", false, "18"},
    {2, "AVG", true, "6"},
};

// Gives each test a fresh folder, an hourly balancing period and no open source connections. The
// write helpers put the same measured values into a workbook, a dBASE file or an Access file; the
// source helpers register an entry that reads one of them and return its number. A test must write
// the file before it reads or checks the source. Sources and the period are global, so TearDown
// closes the connections and puts the period back.
class FileReads : public test::Register {
protected:
    void SetUp() override
    {
        // The base class goes first here and last in TearDown, so its register is in place for as
        // long as this class works with sources.
        test::Register::SetUp();
        // Some tests switch to a daily period, so the old value is kept for TearDown.
        savedPeriod_ = gTask.BalancingPeriod;
        gTask.BalancingPeriod = 60;
        folder_ = test::freshFolder(QStringLiteral("file_reads"));
        CloseSourceConnections();
    }
    void TearDown() override
    {
        // Connections are closed while the base fixture is still set up, and so that no file of
        // this test stays open for the next one.
        CloseSourceConnections();
        gTask.BalancingPeriod = savedPeriod_;
        test::Register::TearDown();
    }

    // FI101 1 .. 10 at the quarter hours 04:45 .. 07:00 of 1 March 2024, FI102
    // 100 at each: rows of tag, time and value.
    static QList<QVariantList> quarterHours()
    {
        QList<QVariantList> rows;
        for (int k = 0; k < 10; ++k) {
            // Minutes since midnight: k = 1 gives 300, which is 05:00, and k = 9 gives 420, which
            // is 07:00.
            const int minutes = 4 * 60 + 45 + 15 * k;
            const QDateTime when = at(1, minutes / 60, minutes % 60);
            // The order tag, time, value is relied on by the writers below, which pick cells by
            // position or pass whole rows on.
            rows.append({QStringLiteral("FI101"), when, double(k + 1)});
            rows.append({QStringLiteral("FI102"), when, 100.0});
        }
        return rows;
    }
    void writeWorkbook() const
    {
        // The first row holds the headings, by which the sources name their columns.
        test::FixtureSheet data{QStringLiteral("Data"), {{QStringLiteral("Tag"), QStringLiteral("Datum"), QStringLiteral("Value")}}};
        test::FixtureSheet wide{QStringLiteral("Wide"), {{QStringLiteral("Datum"), QStringLiteral("FI101"), QStringLiteral("TI.200")}}};
        for (const QVariantList& row : quarterHours()) {
            data.rows.append(row);
            // Only the FI101 rows are taken, so the wide sheet has one row per time. TI.200 gets
            // half of FI101, so a mix-up of the two columns changes the result.
            if (row.at(0) == QStringLiteral("FI101"))
                wide.rows.append({row.at(1), row.at(2), row.at(2).toDouble() / 2});
        }
        // A failed assertion leaves only this helper, not the test that called it; the test then
        // goes on and is marked as failed.
        ASSERT_TRUE(test::WriteFixtureWorkbook(folder_ + QStringLiteral("plant.xlsx"), {data, wide}));
    }
    int workbookSource(int stamp, int format = 0, const QString& sheet = QStringLiteral("Data"))
    {
        // Each call adds a new entry, with a number in its ID to keep it distinct. The new entry
        // is the last one, so gSources.Count afterwards is its index, and that is what gets
        // returned.
        SourceTableEntry& e = addSource(QStringLiteral("XLS%1").arg(gSources.Count + 1), kExcel,
                                        folder_ + QStringLiteral("plant.xlsx"));
        e.VTAB = sheet;
        e.TCOL = QStringLiteral("Tag");
        e.DCOL = QStringLiteral("Datum");
        e.VCOL = QStringLiteral("Value");
        e.STAMP = stamp;
        e.FMT = format;
        return gSources.Count;
    }
    void writeDbase() const
    {
        // The fields stand in the order of the row's cells. The date-time field is 8 bytes wide
        // because it holds two four-byte numbers.
        ASSERT_TRUE(test::WriteFixtureDbase(folder_ + QStringLiteral("VALUES.DBF"),
                                            {{"TAG", 'C', 12}, {"DAT", 'T', 8}, {"VAL", 'N', 12, 3}}, quarterHours()));
    }
    int dbaseSource(int stamp)
    {
        // For this kind the connection is the folder, and the table name is the file name without
        // its extension.
        SourceTableEntry& e = addSource(QStringLiteral("DBF%1").arg(gSources.Count + 1), kDbf, folder_);
        e.VTAB = QStringLiteral("VALUES");
        e.TCOL = QStringLiteral("TAG");
        e.DCOL = QStringLiteral("DAT");
        e.VCOL = QStringLiteral("VAL");
        e.VTP = QStringLiteral("N");
        e.STAMP = stamp;
        return gSources.Count;
    }
    // The values in an Access table, each FI101 row twice more with the
    // quality 0 and the value 1000 (rows the quality condition leaves out),
    // and once with no quality (rows it lets through), the same value.
    void writeAccess() const
    {
        test::JetTable values{QStringLiteral("MVALUES"),
                              {{QStringLiteral("TAG"), test::JetType::Text, 12},
                               {QStringLiteral("DAT"), test::JetType::DateTime},
                               {QStringLiteral("VAL"), test::JetType::Double},
                               {QStringLiteral("Q"), test::JetType::Short}},
                              {}};
        for (const QVariantList& row : quarterHours()) {
            // FI101 rows carry quality 1, and each has a twin at the same time with quality 0 and
            // the value 1000, far outside the real range, so that a twin let through by mistake
            // changes the result. FI102 rows carry no quality at all.
            values.rows.append({row.at(0), row.at(1), row.at(2), row.at(0) == QStringLiteral("FI101") ? QVariant(1) : QVariant()});
            if (row.at(0) == QStringLiteral("FI101"))
                values.rows.append({row.at(0), row.at(1), 1000.0, 0});
        }
        QString error;
        // All three tables go into one file, so the tests of measured values, hour rows and day
        // rows can share it.
        ASSERT_TRUE(test::WriteJetDatabase(folder_ + QStringLiteral("plant.mdb"), {values, hourRows(), dayRows()}, &error))
            << error.toStdString();
    }
    // One row per tag and day, a column per hour: FI101 on 1 March holds h in
    // hour h, hours 23 and 24 are empty; FI102 holds 100 + h.
    static test::JetTable hourRows()
    {
        test::JetTable t{QStringLiteral("HVALUES"),
                         {{QStringLiteral("TAG"), test::JetType::Text, 12}, {QStringLiteral("DAY"), test::JetType::DateTime}},
                         {}};
        for (int h = 1; h <= 24; ++h)
            t.columns.append({QStringLiteral("H%1").arg(h, 2, 10, QLatin1Char('0')), test::JetType::Double});
        for (const int base : {0, 100}) {
            QVariantList row{base == 0 ? QStringLiteral("FI101") : QStringLiteral("FI102"), QDate(2024, 3, 1)};
            // Cells follow the columns after tag and day. Leaving FI101 without hours 23 and 24
            // makes its average that of 1 to 22, which is 11.5, and its last value 22.
            for (int h = 1; h <= 24; ++h)
                row.append(base == 0 && h > 22 ? QVariant() : QVariant(double(base + h)));
            t.rows.append(row);
        }
        return t;
    }
    // One row per tag and month, a column per day: day d of March holds 10 d.
    static test::JetTable dayRows()
    {
        test::JetTable t{QStringLiteral("DVALUES"),
                         {{QStringLiteral("TAG"), test::JetType::Text, 12}, {QStringLiteral("MON"), test::JetType::Long}},
                         {}};
        for (int d = 1; d <= 31; ++d)
            t.columns.append({QStringLiteral("D%1").arg(d, 2, 10, QLatin1Char('0')), test::JetType::Double});
        // February holds -1 in every column, so a read from the wrong month's row cannot pass for
        // a March value.
        for (const int month : {2, 3}) {
            QVariantList row{QStringLiteral("FI101"), month};
            for (int d = 1; d <= 31; ++d)
                row.append(double(month == 3 ? 10 * d : -1));
            t.rows.append(row);
        }
        return t;
    }
    int accessSource(int stamp, const QString& quality = QString())
    {
        SourceTableEntry& e = addSource(QStringLiteral("MDB%1").arg(gSources.Count + 1), kAccess,
                                        folder_ + QStringLiteral("plant.mdb"));
        e.VTAB = QStringLiteral("MVALUES");
        e.TCOL = QStringLiteral("TAG");
        e.DCOL = QStringLiteral("DAT");
        e.VCOL = QStringLiteral("VAL");
        e.VTP = QStringLiteral("N");
        e.STAMP = stamp;
        // Without a quality argument the three quality settings stay unset, and rows of every
        // quality are read.
        if (!quality.isEmpty()) {
            e.QCOL = QStringLiteral("Q");
            e.QVAL = quality;
            e.QTP = QStringLiteral("N");
        }
        return gSources.Count;
    }
    int accessRowSource(const QString& table, int basis, const QString& dateColumn)
    {
        SourceTableEntry& e = addSource(QStringLiteral("MDBROWS%1").arg(gSources.Count + 1), kAccess,
                                        folder_ + QStringLiteral("plant.mdb"));
        // One row holds many slots in this layout. VCOL is not set, because the column follows
        // from the basis and the time of the period.
        e.FMT = 1;
        e.BASIS = basis;
        e.VTAB = table;
        e.TCOL = QStringLiteral("TAG");
        e.DCOL = dateColumn;
        return gSources.Count;
    }
    // "-" when nothing was found.
    static QString read(int i, const QString& tag, double time, bool last, const QString& method)
    {
        // Uses the short form of the call, which has no row mode and no list of values. The period
        // comes from the global task, so a test that changes it changes these reads as well.
        QString value;
        return ReadSourceValue(i, tag, time, gTask.BalancingPeriod, last, method, value) ? value : QStringLiteral("-");
    }
    // The end of a period as a serial number, the form in which the reads and checks take their
    // time. Hour 0 is the midnight that closes the day before.
    static double end(int day, int hour) { return DateSerial(2024, 3, day) + TimeSerial(hour, 0, 0); }
    // The opening that the expected check messages share: a language text, the source's ID and a
    // semicolon.
    static QString head(const QString& id) { return GetText(1157) + QLatin1Char(' ') + id + QStringLiteral("; "); }

    QString folder_;
    // The balancing period found at the start, restored in TearDown.
    int savedPeriod_ = 0;
};

TEST_F(FileReads, AWorkbookGivesTheValuesOfTheDatabase)
{
    writeWorkbook();
    for (const MethodCase& c : kMethodCases) {
        // A new source per case, as STAMP belongs to the source; they all read the same file.
        const int i = workbookSource(c.stamp);
        EXPECT_EQ(read(i, QStringLiteral("FI101"), end(1, 6), c.last, QString::fromLatin1(c.method)),
                  QString::fromLatin1(c.value))
            << c.stamp << " " << c.method << (c.last ? " last" : "");
    }
    // An unknown tag must give no value at all, not a zero or an average over nothing.
    EXPECT_EQ(read(workbookSource(0), QStringLiteral("FI999"), end(1, 6), false, QStringLiteral("AVG")), QStringLiteral("-"));
}

TEST_F(FileReads, AWorkbookWithOneColumnPerTagFindsTheColumnOfTheTag)
{
    writeWorkbook();
    // Format 1 on a workbook means a column per tag. With STAMP 2 the hour holds 3 to 6, which
    // gives the average 4.5 and the last value 6.
    const int i = workbookSource(2, 1, QStringLiteral("Wide"));
    EXPECT_EQ(read(i, QStringLiteral("FI101"), end(1, 6), false, QStringLiteral("AVG")), QStringLiteral("4.5"));
    // Headings are matched without regard to case.
    EXPECT_EQ(read(i, QStringLiteral("fi101"), end(1, 6), true, QStringLiteral("AVG")), QStringLiteral("6"));
    // A heading with a point is staged under another name, found all the same.
    EXPECT_EQ(read(i, QStringLiteral("TI.200"), end(1, 6), false, QStringLiteral("AVG")), QStringLiteral("2.25"));
    EXPECT_EQ(read(i, QStringLiteral("TI9"), end(1, 6), false, QStringLiteral("AVG")), QStringLiteral("-"));
}

TEST_F(FileReads, ADbaseFileGivesTheValuesOfTheDatabase)
{
    writeDbase();
    for (const MethodCase& c : kMethodCases) {
        // The same expected table as for the workbook, so both file kinds must agree on every
        // window and method.
        const int i = dbaseSource(c.stamp);
        EXPECT_EQ(read(i, QStringLiteral("FI101"), end(1, 6), c.last, QString::fromLatin1(c.method)),
                  QString::fromLatin1(c.value))
            << c.stamp << " " << c.method << (c.last ? " last" : "");
    }
}

TEST_F(FileReads, ADatedDbaseRowIsAggregatedByTheMethodOrItsLastValue)
{
    // .../T/2024/03/TH240301.DBF: hour h holds h, the last two hours are empty.
    const QString root = folder_ + QStringLiteral("T/");
    // The folders by year and month have to exist first, since the dated file is created inside
    // them.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("2024/03")));
    QList<test::FixtureField> fields{{"TAG", 'C', 12}};
    // A FixtureField holds only a pointer to its name, so this list has to own the bytes until the
    // file is written.
    QList<QByteArray> names;
    for (int h = 1; h <= 24; ++h)
        names.append(QStringLiteral("H%1").arg(h, 2, 10, QLatin1Char('0')).toLatin1());
    for (const QByteArray& n : names)
        fields.append({n.constData(), 'N', 10, 2});
    QVariantList row{QStringLiteral("FI101")};
    for (int h = 1; h <= 24; ++h)
        row.append(h <= 22 ? QVariant(double(h)) : QVariant());
    ASSERT_TRUE(test::WriteFixtureDbase(root + QStringLiteral("2024/03/TH240301.DBF"), fields, {row}));

    // The connection ends in "archive", which need not exist: the dated folder is found by cutting
    // the path after the component T and adding year and month. DCOL stays unset, as the date is
    // in the file's name.
    SourceTableEntry& e = addSource(QStringLiteral("DBFROWS"), kDbf, root + QStringLiteral("archive"));
    e.FMT = 1;
    e.BASIS = 1;
    e.VTAB = QStringLiteral("TH");
    e.TCOL = QStringLiteral("TAG");
    const int i = gSources.Count;
    QString value;
    QStringList values;
    // Row mode is off, so only the column of the hour ending at 06:00 is read: H06, which holds 6.
    ASSERT_TRUE(ReadSourceValue(i, QStringLiteral("FI101"), end(1, 6), gTask.BalancingPeriod, false, false,
        QStringLiteral("AVG"), value, values));
    EXPECT_EQ(value, QStringLiteral("6"));
    // In row mode the method runs over the whole row: the average of 1 to 22 is 253 / 22 = 11.5.
    // The list still has 24 entries, with the empty hours keeping their places.
    ASSERT_TRUE(ReadSourceValue(i, QStringLiteral("FI101"), end(1, 6), gTask.BalancingPeriod, false, true,
        QStringLiteral("AVG"), value, values));
    EXPECT_EQ(value, QStringLiteral("11.5"));
    EXPECT_EQ(values.size(), 24);
    // The last value is the last one that is filled, hour 22, and not the empty hour 24.
    ASSERT_TRUE(ReadSourceValue(i, QStringLiteral("FI101"), end(1, 6), gTask.BalancingPeriod, true, true,
        QStringLiteral("AVG"), value, values));
    EXPECT_EQ(value, QStringLiteral("22"));
    // No file for the next day.
    EXPECT_FALSE(ReadSourceValue(i, QStringLiteral("FI101"), end(2, 6), gTask.BalancingPeriod, false, true,
        QStringLiteral("AVG"), value, values));

    // The check finds the dated file of the period.
    QString message, second;
    EXPECT_TRUE(CheckSource(i, end(1, 6), gTask.BalancingPeriod, message, second)) << message.toStdString();
    EXPECT_FALSE(CheckSource(i, end(2, 6), gTask.BalancingPeriod, message, second));
    // The message names the full path of the expected file, so it shows which dated file is
    // missing.
    EXPECT_EQ(message, head(QStringLiteral("DBFROWS")) + GetText(978) + QStringLiteral(" '") + root +
                           QStringLiteral("2024/03/TH240302.DBF' ") + GetText(488));
}

TEST_F(FileReads, TheCheckOfAWorkbookLooksForItsSheet)
{
    writeWorkbook();
    QString message, second;
    const int i = workbookSource(0);
    EXPECT_TRUE(CheckSource(i, end(1, 6), gTask.BalancingPeriod, message, second)) << message.toStdString();
    // A successful check leaves the connection open.
    EXPECT_TRUE(gSources[i].Connection.isOpen());
    const int missing = workbookSource(0, 0, QStringLiteral("Other"));
    EXPECT_FALSE(CheckSource(missing, end(1, 6), gTask.BalancingPeriod, message, second));
    // A sheet is reported under its name with "$" added.
    EXPECT_EQ(message, head(gSources[missing].ID) + GetText(1284) + QStringLiteral("Other$'"));
    EXPECT_TRUE(second.isEmpty());
    // A file that is no workbook cannot be opened.
    QFile bad(folder_ + QStringLiteral("bad.xlsx"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no workbook");
    bad.close();
    gSources[missing].CNN = folder_ + QStringLiteral("bad.xlsx");
    // The connection is dropped so that the next check has to open the new path and does not go on
    // with the earlier workbook.
    gSources[missing].Connection.reset();
    EXPECT_FALSE(CheckSource(missing, end(1, 6), gTask.BalancingPeriod, message, second));
    EXPECT_EQ(message, head(gSources[missing].ID) + GetText(406) + QStringLiteral(" - ") + folder_ + QStringLiteral("bad.xlsx"));
}

TEST_F(FileReads, AnAccessFileThatCannotBeOpenedFailsItsCheckAndReadsNothing)
{
    QFile mdb(folder_ + QStringLiteral("plant.mdb"));
    ASSERT_TRUE(mdb.open(QIODevice::WriteOnly));
    mdb.write("not opened here");
    mdb.close();
    SourceTableEntry& e = addSource(QStringLiteral("MDB1"), kAccess, folder_ + QStringLiteral("plant.mdb"));
    e.VTAB = QStringLiteral("MVALUES");
    e.TCOL = QStringLiteral("TAG");
    e.DCOL = QStringLiteral("DAT");
    e.VCOL = QStringLiteral("VAL");
    const int i = gSources.Count;
    QString message, second;
    // The file exists but is no database, so the check must fail on opening it and name its path.
    EXPECT_FALSE(CheckSource(i, end(1, 6), gTask.BalancingPeriod, message, second));
    EXPECT_EQ(message, head(QStringLiteral("MDB1")) + GetText(406) + QStringLiteral(" - ") + folder_ + QStringLiteral("plant.mdb"));
    // The read reports that nothing was found, the same as for an unknown tag.
    EXPECT_EQ(read(i, QStringLiteral("FI101"), end(1, 6), false, QStringLiteral("AVG")), QStringLiteral("-"));
}

TEST_F(FileReads, AnAccessTableGivesTheValuesOfTheDatabase)
{
    writeAccess();
    // The quality condition leaves out the rows of quality 0 and lets
    // through those without a quality.
    for (const MethodCase& c : kMethodCases) {
        const int i = accessSource(c.stamp, QStringLiteral("1"));
        EXPECT_EQ(read(i, QStringLiteral("FI101"), end(1, 6), c.last, QString::fromLatin1(c.method)),
                  QString::fromLatin1(c.value))
            << c.stamp << " " << c.method << (c.last ? " last" : "");
        // All FI102 values are 100, so each method gives 100 except the sum, which adds the four
        // quarters to 400. This holds for each STAMP, since every window has four values.
        EXPECT_EQ(read(i, QStringLiteral("FI102"), end(1, 6), c.last, QString::fromLatin1(c.method)),
                  QString::fromLatin1(c.method) == QLatin1String("SUM") ? QStringLiteral("400") : QStringLiteral("100"));
    }
    // Without the condition the rows of quality 0 count as well.
    const int all = accessSource(0);
    // The twin rows with 1000 are inside the window too, which shows that it was the condition
    // that kept them out above.
    EXPECT_EQ(read(all, QStringLiteral("FI101"), end(1, 6), false, QStringLiteral("MAX")), QStringLiteral("1000"));
    // Tags compare without regard to case, as in the file engine.
    EXPECT_EQ(read(all, QStringLiteral("fi102"), end(1, 6), false, QStringLiteral("AVG")), QStringLiteral("100"));
    EXPECT_EQ(read(all, QStringLiteral("FI999"), end(1, 6), false, QStringLiteral("AVG")), QStringLiteral("-"));
    // Every read of the source went to the one open file; each table was
    // staged once.
    const FileSourceConnection* open = AsFileSource(gSources[all].Connection.get());
    // Fatal, because the pointer is used on the next line.
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->loads(), 1);
}

TEST_F(FileReads, AnAccessRowPerTagAndDayGivesItsTimeColumnOrTheWholeRow)
{
    writeAccess();
    // Basis 1 gives a column per hour; DAY is the column by which the row is found.
    const int i = accessRowSource(QStringLiteral("HVALUES"), 1, QStringLiteral("DAY"));
    QString value;
    QStringList values;
    // An hour that starts the day: the row of the day, the column of the hour.
    ASSERT_TRUE(ReadSourceValue(i, QStringLiteral("FI101"), end(1, 1), gTask.BalancingPeriod, false, false,
        QStringLiteral("AVG"), value, values));
    EXPECT_EQ(value, QStringLiteral("1"));
    ASSERT_TRUE(ReadSourceValue(i, QStringLiteral("FI102"), end(1, 1), gTask.BalancingPeriod, false, false,
        QStringLiteral("AVG"), value, values));
    EXPECT_EQ(value, QStringLiteral("101"));

    // A daily period: the day's row by its date; its 24th hour is empty.
    gTask.BalancingPeriod = 1440;
    // Midnight of 2 March closes 1 March, so the read goes to that day's row and its column H24.
    // The cell is empty for FI101, which counts as nothing found; FI102 holds 100 + 24 there.
    EXPECT_FALSE(ReadSourceValue(i, QStringLiteral("FI101"), end(2, 0), gTask.BalancingPeriod, false, false,
        QStringLiteral("AVG"), value, values));
    ASSERT_TRUE(ReadSourceValue(i, QStringLiteral("FI102"), end(2, 0), gTask.BalancingPeriod, false, false,
        QStringLiteral("AVG"), value, values));
    EXPECT_EQ(value, QStringLiteral("124"));
    // Row mode: every hour of the row, the empty ones left out.
    ASSERT_TRUE(ReadSourceValue(i, QStringLiteral("FI101"), end(2, 0), gTask.BalancingPeriod, false, true,
        QStringLiteral("AVG"), value, values));
    EXPECT_EQ(value, QStringLiteral("11.5"));
    EXPECT_EQ(values.size(), 24);
    // Empty cells take no part in the maximum either, so it is the value of hour 22.
    ASSERT_TRUE(ReadSourceValue(i, QStringLiteral("FI101"), end(2, 0), gTask.BalancingPeriod, false, true,
        QStringLiteral("MAX"), value, values));
    EXPECT_EQ(value, QStringLiteral("22"));
    ASSERT_TRUE(ReadSourceValue(i, QStringLiteral("FI101"), end(2, 0), gTask.BalancingPeriod, true, true,
        QStringLiteral("AVG"), value, values));
    EXPECT_EQ(value, QStringLiteral("22"));
    // No row for the next day.
    EXPECT_FALSE(ReadSourceValue(i, QStringLiteral("FI101"), end(3, 0), gTask.BalancingPeriod, false, true,
        QStringLiteral("AVG"), value, values));
}

TEST_F(FileReads, AnAccessRowPerTagAndMonthIsKeyedByTheMonth)
{
    writeAccess();
    gTask.BalancingPeriod = 1440;
    // MON holds the number of the month, not a date, so the row is found by that number.
    const int i = accessRowSource(QStringLiteral("DVALUES"), 0, QStringLiteral("MON"));
    // The day that ends at midnight of 8 March is 7 March: column D07 of March's row.
    for (const bool rows : {false, true}) {
        QString value;
        QStringList values;
        ASSERT_TRUE(ReadSourceValue(i, QStringLiteral("FI101"), end(8, 0), gTask.BalancingPeriod, false, rows,
            QStringLiteral("AVG"), value, values))
            << rows;
        EXPECT_EQ(value, QStringLiteral("70")) << rows;
    }
    // The first of March closes February's row.
    QString value;
    // Midnight of 1 March belongs to 29 February, so both the row and the column come from
    // February, where every cell is -1.
    ASSERT_TRUE(ReadSourceValue(
        i, QStringLiteral("FI101"), end(1, 0), gTask.BalancingPeriod, false, QStringLiteral("AVG"), value));
    EXPECT_EQ(value, QStringLiteral("-1"));
}

TEST_F(FileReads, TheCheckOfAnAccessSourceLooksForItsTable)
{
    writeAccess();
    QString message, second;
    const int i = accessSource(0);
    EXPECT_TRUE(CheckSource(i, end(1, 6), gTask.BalancingPeriod, message, second)) << message.toStdString();
    EXPECT_TRUE(gSources[i].Connection.isOpen());
    const int missing = accessSource(0);
    // Changed before the source is first used, so the file opens normally and only the table is
    // missing.
    gSources[missing].VTAB = QStringLiteral("OTHER");
    EXPECT_FALSE(CheckSource(missing, end(1, 6), gTask.BalancingPeriod, message, second));
    // Another text than for an unopened file, followed by the table's name, so the two failures
    // can be told apart.
    EXPECT_EQ(message, head(gSources[missing].ID) + GetText(1427) + QStringLiteral("OTHER'"));
    EXPECT_EQ(read(missing, QStringLiteral("FI101"), end(1, 6), false, QStringLiteral("AVG")), QStringLiteral("-"));
}

TEST_F(FileReads, AnAccessFileChangedAfterItsTablesWereStagedIsReadAgain)
{
    writeAccess();
    const int i = accessSource(0);
    // This read stages the old contents; without it there would be nothing out of date to detect.
    EXPECT_EQ(read(i, QStringLiteral("FI102"), end(1, 6), false, QStringLiteral("AVG")), QStringLiteral("100"));
    // The new table has one FI102 row, at 05:30 and so within the hour, and no quality column. A
    // read from the old copy would still give 100.
    test::JetTable values{QStringLiteral("MVALUES"),
                          {{QStringLiteral("TAG"), test::JetType::Text, 12},
                           {QStringLiteral("DAT"), test::JetType::DateTime},
                           {QStringLiteral("VAL"), test::JetType::Double}},
                          {QVariantList{QStringLiteral("FI102"), at(1, 5, 30), 7.0}}};
    // Another size, so that the change shows whatever the clock's resolution.
    ASSERT_TRUE(test::WriteJetDatabase(folder_ + QStringLiteral("plant.mdb"), {values, hourRows()}));
    // The same source number is used with no call to close it, so the change has to be noticed by
    // the read itself.
    EXPECT_EQ(read(i, QStringLiteral("FI102"), end(1, 6), false, QStringLiteral("AVG")), QStringLiteral("7"));
}

TEST_F(FileReads, ADamagedAccessFileFailsWithADebugEntry)
{
    writeAccess();
    QByteArray bytes = test::readFile(folder_ + QStringLiteral("plant.mdb"));
    // The catalog's definition page overwritten.
    for (qsizetype k = 2 * 4096; k < 3 * 4096; ++k)
        bytes[k] = char(0x5A);
    QFile damaged(folder_ + QStringLiteral("plant.mdb"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(bytes);
    damaged.close();
    // A fresh log folder, so that the lines found below can only come from this test.
    gFolders.Logbook = test::freshFolder(QStringLiteral("access_damaged_log"));
    // The debug setting is on only around this one read, as the count below expects a single
    // entry.
    gCfg.Debug = 1;
    const int i = accessSource(0);
    EXPECT_EQ(read(i, QStringLiteral("FI101"), end(1, 6), false, QStringLiteral("AVG")), QStringLiteral("-"));
    gCfg.Debug = 0;
    // A failed open must not leave a half-opened connection behind.
    EXPECT_FALSE(gSources[i].Connection.isOpen());
    const QStringList lines = test::dayLogText(gFolders.Logbook, QStringLiteral("_DEBUG.LOG"))
                                  .split(QLatin1Char('\n'))
                                  .filter(QStringLiteral("OpenMdbSource: data source ") + gSources[i].ID);
    // Exactly one entry for this source, and fatal because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("catalog"))) << lines[0].toStdString();
    // A file cut short within its first pages fails the same way.
    ASSERT_TRUE(test::TruncateFile(folder_ + QStringLiteral("plant.mdb"), 5000));
    EXPECT_EQ(read(i, QStringLiteral("FI101"), end(1, 6), false, QStringLiteral("AVG")), QStringLiteral("-"));
}

}  // namespace
}  // namespace voran
