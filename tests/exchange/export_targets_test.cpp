#include "core/db/db_access.h"
#include "core/db/file_tables.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "core/xlsx/xlsx_reader.h"
#include "exchange/export_targets.h"
#include "sources/register_fixture.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

namespace voran {
namespace {

using test::Register;

// Kind codes of the register.
constexpr int kMdbSourceKind = 3;
constexpr int kExcelSourceKind = 4;
constexpr int kDbfSourceKind = 5;
constexpr int kTextSourceKind = 6;

class ExportTargets : public Register {
protected:
    void SetUp() override
    {
        Register::SetUp();
        folder = test::freshFolder(QStringLiteral("export_targets"));
    }
    void TearDown() override
    {
        gTask.BalancingPeriod = 0;
        Register::TearDown();
    }
    QString folder;
};

QStringList DbaseFieldNames(const QString& path)
{
    Db memory = Db::openMemory();
    DbError error;
    EXPECT_TRUE(LoadDbaseTable(path, memory, &error)) << error.description.toStdString();
    QSqlQuery q(memory.connection());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(FileTableName(path))));
    QStringList names;
    for (int i = 0; i < q.record().count(); ++i)
        names << q.record().fieldName(i);
    return names;
}

TEST(ExportTargetNames, SheetWorkbookColumnsAndSeparators)
{
    EXPECT_EQ(GetExcelTargetFileName(QStringLiteral(" /data/PLANT.xlsx "), QStringLiteral("EXPORT$")),
              QStringLiteral("/data/PLANT_EXPORT.xlsx"));
    // An old binary workbook cannot be written: its target is a new xlsx book.
    EXPECT_EQ(GetExcelTargetFileName(QStringLiteral("/data/PLANT.XLS"), QStringLiteral("EXPORT")),
              QStringLiteral("/data/PLANT_EXPORT.xlsx"));
    EXPECT_EQ(GetExcelTargetFileName(QStringLiteral("/data.v2/PLANT"), QStringLiteral("S")),
              QStringLiteral("/data.v2/PLANT_S.xlsx"));

    EXPECT_EQ(GetTextSeparator(QStringLiteral("/data/VAL20240307.csv")), QStringLiteral(","));
    const QString listSeparator = GetTextSeparator(QStringLiteral("/data/VAL20240307.TXT"));
    EXPECT_FALSE(listSeparator.isEmpty());

    QString hourly = QStringLiteral(";01:00:00");
    for (int h = 2; h <= 23; ++h)
        hourly += QStringLiteral(";%1:00:00").arg(h, 2, 10, QLatin1Char('0'));
    hourly += QStringLiteral(";00:00:00");
    EXPECT_EQ(BuildTimeColumnsHeader(60, QStringLiteral(";")), hourly);
    EXPECT_EQ(BuildTimeColumnsHeader(1440, QString()), QStringLiteral(";00:00:00"));
    const QStringList quarter = BuildTimeColumnsHeader(15, QStringLiteral(",")).split(QLatin1Char(','));
    EXPECT_EQ(quarter.size(), 97);  // a leading separator, then 96 columns
    EXPECT_EQ(quarter.value(1), QStringLiteral("00:15:00"));
    EXPECT_EQ(quarter.last(), QStringLiteral("00:00:00"));
}

TEST(ExportTargetNames, DbaseValueFieldsByBasis)
{
    const double february2024 = DateSerial(2024, 2, 10);
    const QStringList daily = DbaseTargetValueFields(0, february2024);
    ASSERT_EQ(daily.size(), 29);
    EXPECT_EQ(daily.first(), QStringLiteral("D01"));
    EXPECT_EQ(daily.last(), QStringLiteral("D29"));
    EXPECT_EQ(DbaseTargetValueFields(0, DateSerial(2023, 2, 10)).size(), 28);
    const QStringList hourly = DbaseTargetValueFields(1, february2024);
    EXPECT_EQ(hourly.size(), 24);
    EXPECT_EQ(hourly.last(), QStringLiteral("H24"));
    // The half-hour columns are named as the reader and the writer name them.
    const QStringList halfHours = DbaseTargetValueFields(2, february2024);
    ASSERT_EQ(halfHours.size(), 48);
    EXPECT_EQ(halfHours.first(), QStringLiteral("M_00_30"));
    EXPECT_EQ(halfHours.last(), QStringLiteral("M_24_00"));
    const QStringList sixMinutes = DbaseTargetValueFields(4, february2024);
    EXPECT_EQ(sixMinutes.size(), 240);
    EXPECT_EQ(sixMinutes.first(), QStringLiteral("M_00_06"));
    EXPECT_TRUE(DbaseTargetValueFields(3, february2024).isEmpty());
    EXPECT_TRUE(DbaseTargetValueFields(5, february2024).isEmpty());
}

TEST_F(ExportTargets, SheetNameAndExcelColumnsFollowTheRegister)
{
    SourceTableEntry& common = addSource(QStringLiteral("XL1"), kExcelSourceKind);
    common.DCOL = QStringLiteral("DATUM");
    common.TCOL = QStringLiteral("TAG");
    common.VCOL = QStringLiteral("VAL");
    SourceTableEntry& rows = addSource(QStringLiteral("XL2"), kExcelSourceKind);
    rows.DCOL = QStringLiteral("DAY");
    rows.FMT = 1;
    ASSERT_TRUE(AddTargetFromSource(1));
    ASSERT_TRUE(AddTargetFromSource(2));
    gTargets[1].VTAB = QStringLiteral(" EXPORT ");
    gTargets[2].VTAB.clear();
    EXPECT_EQ(GetTargetSheetName(1), QStringLiteral("EXPORT$"));
    EXPECT_EQ(GetTargetSheetName(2), QStringLiteral("TargetSheet$"));

    QString date, tag, value;
    GetExcelColumns(1, date, tag, value);
    EXPECT_EQ(QStringList({date, tag, value}), QStringList({"DATUM", "TAG", "VAL"}));
    GetExcelColumns(2, date, tag, value);
    EXPECT_EQ(QStringList({date, tag, value}), QStringList({"DAY", "TAGNAME", "TAGVALUE"}));
}

TEST_F(ExportTargets, ExcelTargetWorkbookIsCreatedOnceAndNeverOverwritten)
{
    SourceTableEntry& s = addSource(QStringLiteral("XL1"), kExcelSourceKind, folder + QStringLiteral("PLANT.xlsx"));
    s.DCOL = QStringLiteral("DATUM");
    s.TCOL = QStringLiteral("TAG");
    s.VCOL = QStringLiteral("VAL");
    QString message;
    ASSERT_TRUE(PrepareExcelTarget(1, QStringLiteral("EXPORT$"), message)) << message.toStdString();
    const QString book = folder + QStringLiteral("PLANT_EXPORT.xlsx");
    XlsxSheet sheet;
    ASSERT_TRUE(ReadXlsxSheet(book, QStringLiteral("EXPORT"), sheet));
    ASSERT_EQ(sheet.rows.size(), 1);
    EXPECT_EQ(sheet.rows[0], QVariantList({"DATUM", "TAG", "VAL"}));
    // Ready again without touching the file.
    const QByteArray before = test::readFile(book);
    EXPECT_TRUE(PrepareExcelTarget(1, QStringLiteral("export"), message));
    EXPECT_EQ(test::readFile(book), before);

    // A workbook of that name without the sheet is the user's: kept as it is.
    const int beeps = test::recorder().beeps;
    const QString other = folder + QStringLiteral("PLANT_OTHER.xlsx");
    QFile::copy(book, other);
    const QByteArray kept = test::readFile(other);
    EXPECT_FALSE(PrepareExcelTarget(1, QStringLiteral("OTHER$"), message));
    EXPECT_TRUE(message.contains(QStringLiteral("OTHER")));
    EXPECT_EQ(test::readFile(other), kept);
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
}

TEST_F(ExportTargets, DbaseTargetsGetTheirLayoutsFields)
{
    SourceTableEntry& common = addSource(QStringLiteral("DB1"), kDbfSourceKind, folder);
    common.DCOL = QStringLiteral("DATUM");
    common.TCOL = QStringLiteral("TAG");
    common.VCOL = QStringLiteral("HODNOTA");
    SourceTableEntry& daily = addSource(QStringLiteral("DB2"), kDbfSourceKind, folder);
    daily.FMT = 1;
    daily.BASIS = 0;
    daily.VTP = QStringLiteral("N");
    QString message;
    ASSERT_TRUE(PrepareDbfTarget(1, DateSerial(2024, 3, 7), folder, QStringLiteral("EXPORT"), message))
        << message.toStdString();
    EXPECT_EQ(DbaseFieldNames(folder + QStringLiteral("EXPORT.DBF")), QStringList({"DATUM", "TAG", "HODNOTA"}));

    const QString dated = folder + QStringLiteral("T/2024/02/");
    ASSERT_TRUE(PrepareDbfTarget(2, DateSerial(2024, 2, 1), dated, QStringLiteral("ED240201"), message))
        << message.toStdString();
    const QStringList fields = DbaseFieldNames(dated + QStringLiteral("ED240201.DBF"));
    ASSERT_EQ(fields.size(), 1 + 29 + 4);
    EXPECT_EQ(fields.first(), QStringLiteral("CISLO"));
    EXPECT_EQ(fields.at(29), QStringLiteral("D29"));
    EXPECT_EQ(fields.mid(30), QStringList({"T", "RRMMDD", "REZERVA", "Y"}));

    // An existing file is taken as it is.
    // (The entries move when the table grows: reach them by their index.)
    const QByteArray before = test::readFile(folder + QStringLiteral("EXPORT.DBF"));
    gSources[1].VCOL = QStringLiteral("OTHER");
    EXPECT_TRUE(PrepareDbfTarget(1, DateSerial(2024, 3, 8), folder, QStringLiteral("EXPORT"), message));
    EXPECT_EQ(test::readFile(folder + QStringLiteral("EXPORT.DBF")), before);

    // Names dBASE cannot hold and bases without value columns are refused,
    // and nothing is left behind.
    gSources[1].VCOL = QStringLiteral("MEASUREDVALUE");
    EXPECT_FALSE(PrepareDbfTarget(1, DateSerial(2024, 3, 7), folder, QStringLiteral("LONG"), message));
    EXPECT_TRUE(message.contains(QStringLiteral("MEASUREDVALUE")));
    gSources[2].BASIS = 5;
    EXPECT_FALSE(PrepareDbfTarget(2, DateSerial(2024, 3, 7), folder, QStringLiteral("FIVE"), message));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("LONG.DBF")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("FIVE.DBF")));
}

TEST_F(ExportTargets, TextTargetsStartWithTheirHeaderLine)
{
    SourceTableEntry& common = addSource(QStringLiteral("TX1"), kTextSourceKind, folder);
    common.TCOL = QStringLiteral("tag");
    common.VCOL = QStringLiteral("value");
    SourceTableEntry& dated = addSource(QStringLiteral("TX2"), kTextSourceKind, folder);
    dated.FMT = 1;
    // The time columns are those of the period given, not the program's task's.
    gTask.BalancingPeriod = 1440;
    const int period = 60;
    QString path;
    bool exists = false;
    EnsureTextTargetFile(1, QStringLiteral("EXP"), DateSerial(2024, 3, 7), period, path, exists);
    EXPECT_TRUE(exists);
    EXPECT_EQ(path, folder + QStringLiteral("EXP.CSV"));
    EXPECT_EQ(test::readFile(path).trimmed(), QByteArray("\"DATUM\",\"TAG\",\"VALUE\""));

    EnsureTextTargetFile(2, QStringLiteral("VAL"), DateSerial(2024, 3, 7), period, path, exists);
    EXPECT_TRUE(exists);
    EXPECT_EQ(path, folder + QStringLiteral("VAL20240307.CSV"));
    const QByteArray header = test::readFile(path).trimmed();
    EXPECT_TRUE(header.startsWith(",01:00:00,02:00:00,")) << header.constData();
    EXPECT_TRUE(header.endsWith(",23:00:00,00:00:00,")) << header.constData();

    // A file that exists already, in either extension, is not written.
    QFile txt(folder + QStringLiteral("VAL20240308.TXT"));
    ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
    txt.write("kept\n");
    txt.close();
    EnsureTextTargetFile(2, QStringLiteral("VAL"), DateSerial(2024, 3, 8), period, path, exists);
    EXPECT_TRUE(exists);
    EXPECT_EQ(path, txt.fileName());
    EXPECT_EQ(test::readFile(path), QByteArray("kept\n"));
}

TEST_F(ExportTargets, AccessTargetsAreRefusedWithoutAFile)
{
    addSource(QStringLiteral("MDB1"), kMdbSourceKind, folder + QStringLiteral("PLANT.MDB"));
    QString message;
    EXPECT_FALSE(CreateMdbTarget(1, QStringLiteral("EXPORT"), message));
    EXPECT_TRUE(message.contains(QStringLiteral("PLANT.MDB")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("PLANT.MDB")));
}

TEST_F(ExportTargets, StagedSheetTableHasTextDatesAndNumberValues)
{
    SourceTableEntry& s = addSource(QStringLiteral("XL1"), kExcelSourceKind);
    s.DCOL = QStringLiteral("DATUM");
    s.TCOL = QStringLiteral("TAG \"x\"");
    s.VCOL = QStringLiteral("VAL");
    Db memory = Db::openMemory();
    ASSERT_TRUE(CreateExcelSheetTable(memory, 1, QStringLiteral("EXPORT$")));
    ASSERT_TRUE(CreateExcelSheetTable(memory, 1, QStringLiteral("EXPORT$")));  // kept
    QSqlQuery q(memory.connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT name, type FROM pragma_table_info('EXPORT') ORDER BY cid")));
    QStringList columns;
    while (q.next())
        columns << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString().toLower();
    EXPECT_EQ(columns, QStringList({"DATUM text", "TAG \"x\" text", "VAL double"}));
}

}  // namespace
}  // namespace voran
