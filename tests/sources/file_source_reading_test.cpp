// Reading tag values from workbooks and dBASE files through the reading of a
// tag value, with the values of the database reads, and the checks of such
// sources before an import.

#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "exchange/source_check.h"
#include "exchange/source_connections.h"
#include "exchange/source_reading.h"
#include "register_fixture.h"
#include "sources/file_fixtures.h"
#include "sources/source_kinds.h"

#include <QDir>
#include <QFile>

namespace voran {
namespace {

using namespace source_kind;

QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

// Every read of the database tests at 1 March 2024 06:00 for an hour, and
// what it gives from quarter-hour values 1 .. 10 stamped 04:45 .. 07:00.
struct MethodCase {
    int stamp;
    const char* method;
    bool last;
    const char* value;
};
const MethodCase kMethodCases[] = {
    {0, "AVG", false, "3.5"}, {0, "MIN", false, "2"}, {0, "MAX", false, "5"}, {0, "SUM", false, "14"},
    {0, "AVG", true, "5"},    {0, "LAST", false, "5"},
    {1, "AVG", false, "5.5"}, {1, "MIN", false, "4"}, {1, "MAX", false, "7"}, {1, "SUM", false, "22"},
    {1, "AVG", true, "7"},
    // STAMP 2: the values stamped at the ends of the hour's quarters.
    {2, "AVG", false, "4.5"}, {2, "MIN", false, "3"}, {2, "MAX", false, "6"}, {2, "SUM", false, "18"},
    {2, "AVG", true, "6"},
};

class FileReads : public test::Register {
protected:
    void SetUp() override
    {
        test::Register::SetUp();
        savedPeriod_ = gTask.BalancingPeriod;
        gTask.BalancingPeriod = 60;
        folder_ = test::freshFolder(QStringLiteral("file_reads"));
        CloseSourceConnections();
    }
    void TearDown() override
    {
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
            const int minutes = 4 * 60 + 45 + 15 * k;
            const QDateTime when = at(1, minutes / 60, minutes % 60);
            rows.append({QStringLiteral("FI101"), when, double(k + 1)});
            rows.append({QStringLiteral("FI102"), when, 100.0});
        }
        return rows;
    }
    void writeWorkbook() const
    {
        test::FixtureSheet data{QStringLiteral("Data"), {{QStringLiteral("Tag"), QStringLiteral("Datum"), QStringLiteral("Value")}}};
        test::FixtureSheet wide{QStringLiteral("Wide"), {{QStringLiteral("Datum"), QStringLiteral("FI101"), QStringLiteral("TI.200")}}};
        for (const QVariantList& row : quarterHours()) {
            data.rows.append(row);
            if (row.at(0) == QStringLiteral("FI101"))
                wide.rows.append({row.at(1), row.at(2), row.at(2).toDouble() / 2});
        }
        ASSERT_TRUE(test::WriteFixtureWorkbook(folder_ + QStringLiteral("plant.xlsx"), {data, wide}));
    }
    int workbookSource(int stamp, int format = 0, const QString& sheet = QStringLiteral("Data"))
    {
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
        ASSERT_TRUE(test::WriteFixtureDbase(folder_ + QStringLiteral("VALUES.DBF"),
                                            {{"TAG", 'C', 12}, {"DAT", 'T', 8}, {"VAL", 'N', 12, 3}}, quarterHours()));
    }
    int dbaseSource(int stamp)
    {
        SourceTableEntry& e = addSource(QStringLiteral("DBF%1").arg(gSources.Count + 1), kDbf, folder_);
        e.VTAB = QStringLiteral("VALUES");
        e.TCOL = QStringLiteral("TAG");
        e.DCOL = QStringLiteral("DAT");
        e.VCOL = QStringLiteral("VAL");
        e.VTP = QStringLiteral("N");
        e.STAMP = stamp;
        return gSources.Count;
    }
    // "-" when nothing was found.
    static QString read(int i, const QString& tag, double time, bool last, const QString& method)
    {
        QString value;
        return ReadSourceValue(i, tag, time, last, method, value) ? value : QStringLiteral("-");
    }
    static double end(int day, int hour) { return DateSerial(2024, 3, day) + TimeSerial(hour, 0, 0); }
    static QString head(const QString& id) { return GetText(1157) + QLatin1Char(' ') + id + QStringLiteral("; "); }

    QString folder_;
    int savedPeriod_ = 0;
};

TEST_F(FileReads, AWorkbookGivesTheValuesOfTheDatabase)
{
    writeWorkbook();
    for (const MethodCase& c : kMethodCases) {
        const int i = workbookSource(c.stamp);
        EXPECT_EQ(read(i, QStringLiteral("FI101"), end(1, 6), c.last, QString::fromLatin1(c.method)),
                  QString::fromLatin1(c.value))
            << c.stamp << " " << c.method << (c.last ? " last" : "");
    }
    EXPECT_EQ(read(workbookSource(0), QStringLiteral("FI999"), end(1, 6), false, QStringLiteral("AVG")), QStringLiteral("-"));
}

TEST_F(FileReads, AWorkbookWithOneColumnPerTagFindsTheColumnOfTheTag)
{
    writeWorkbook();
    const int i = workbookSource(2, 1, QStringLiteral("Wide"));
    EXPECT_EQ(read(i, QStringLiteral("FI101"), end(1, 6), false, QStringLiteral("AVG")), QStringLiteral("4.5"));
    EXPECT_EQ(read(i, QStringLiteral("fi101"), end(1, 6), true, QStringLiteral("AVG")), QStringLiteral("6"));
    // A heading with a point is staged under another name, found all the same.
    EXPECT_EQ(read(i, QStringLiteral("TI.200"), end(1, 6), false, QStringLiteral("AVG")), QStringLiteral("2.25"));
    EXPECT_EQ(read(i, QStringLiteral("TI9"), end(1, 6), false, QStringLiteral("AVG")), QStringLiteral("-"));
}

TEST_F(FileReads, ADbaseFileGivesTheValuesOfTheDatabase)
{
    writeDbase();
    for (const MethodCase& c : kMethodCases) {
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
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("2024/03")));
    QList<test::FixtureField> fields{{"TAG", 'C', 12}};
    QList<QByteArray> names;
    for (int h = 1; h <= 24; ++h)
        names.append(QStringLiteral("H%1").arg(h, 2, 10, QLatin1Char('0')).toLatin1());
    for (const QByteArray& n : names)
        fields.append({n.constData(), 'N', 10, 2});
    QVariantList row{QStringLiteral("FI101")};
    for (int h = 1; h <= 24; ++h)
        row.append(h <= 22 ? QVariant(double(h)) : QVariant());
    ASSERT_TRUE(test::WriteFixtureDbase(root + QStringLiteral("2024/03/TH240301.DBF"), fields, {row}));

    SourceTableEntry& e = addSource(QStringLiteral("DBFROWS"), kDbf, root + QStringLiteral("archive"));
    e.FMT = 1;
    e.BASIS = 1;
    e.VTAB = QStringLiteral("TH");
    e.TCOL = QStringLiteral("TAG");
    const int i = gSources.Count;
    QString value;
    QStringList values;
    ASSERT_TRUE(ReadSourceValue(i, QStringLiteral("FI101"), end(1, 6), false, false, QStringLiteral("AVG"), value, values));
    EXPECT_EQ(value, QStringLiteral("6"));
    ASSERT_TRUE(ReadSourceValue(i, QStringLiteral("FI101"), end(1, 6), false, true, QStringLiteral("AVG"), value, values));
    EXPECT_EQ(value, QStringLiteral("11.5"));
    EXPECT_EQ(values.size(), 24);
    ASSERT_TRUE(ReadSourceValue(i, QStringLiteral("FI101"), end(1, 6), true, true, QStringLiteral("AVG"), value, values));
    EXPECT_EQ(value, QStringLiteral("22"));
    // No file for the next day.
    EXPECT_FALSE(ReadSourceValue(i, QStringLiteral("FI101"), end(2, 6), false, true, QStringLiteral("AVG"), value, values));

    // The check finds the dated file of the period.
    QString message, second;
    EXPECT_TRUE(CheckSource(i, end(1, 6), message, second)) << message.toStdString();
    EXPECT_FALSE(CheckSource(i, end(2, 6), message, second));
    EXPECT_EQ(message, head(QStringLiteral("DBFROWS")) + GetText(978) + QStringLiteral(" '") + root +
                           QStringLiteral("2024/03/TH240302.DBF' ") + GetText(488));
}

TEST_F(FileReads, TheCheckOfAWorkbookLooksForItsSheet)
{
    writeWorkbook();
    QString message, second;
    const int i = workbookSource(0);
    EXPECT_TRUE(CheckSource(i, end(1, 6), message, second)) << message.toStdString();
    EXPECT_TRUE(gSources[i].Connection.isOpen());
    const int missing = workbookSource(0, 0, QStringLiteral("Other"));
    EXPECT_FALSE(CheckSource(missing, end(1, 6), message, second));
    EXPECT_EQ(message, head(gSources[missing].ID) + GetText(1284) + QStringLiteral("Other$'"));
    EXPECT_TRUE(second.isEmpty());
    // A file that is no workbook cannot be opened.
    QFile bad(folder_ + QStringLiteral("bad.xlsx"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no workbook");
    bad.close();
    gSources[missing].CNN = folder_ + QStringLiteral("bad.xlsx");
    gSources[missing].Connection.reset();
    EXPECT_FALSE(CheckSource(missing, end(1, 6), message, second));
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
    EXPECT_FALSE(CheckSource(i, end(1, 6), message, second));
    EXPECT_EQ(message, head(QStringLiteral("MDB1")) + GetText(406) + QStringLiteral(" - ") + folder_ + QStringLiteral("plant.mdb"));
    EXPECT_EQ(read(i, QStringLiteral("FI101"), end(1, 6), false, QStringLiteral("AVG")), QStringLiteral("-"));
}

}  // namespace
}  // namespace voran
