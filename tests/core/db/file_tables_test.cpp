// Tables of old binary workbooks and dBASE files loaded and saved through the
// row-table layer, and the users of an older installation kept in dBASE.

#include "core/config/app_state.h"
#include "core/db/db_report.h"
#include "core/db/db_tables.h"
#include "core/db/file_tables.h"
#include "core/db/password_hash.h"
#include "core/db/users_db.h"
#include "core/platform/cipher.h"
#include "core/xlsx/xlsx_reader.h"
#include "core/xlsx/xlsx_writer.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <shapefil.h>

namespace voran {
namespace {

QString fixtures()
{
    return test::sourceDir() + QStringLiteral("tests/core/db/data/");
}

struct Field {
    const char* name;
    DBFFieldType type;
    int width;
    int decimals;
};

// Writes a dBASE file with the given fields; rows of texts (nullptr: no value),
// written as the file's own kind of value. A row whose first cell is "#" is
// marked deleted.
void writeDbase(const QString& path, const std::vector<Field>& fields, const std::vector<std::vector<const char*>>& rows)
{
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    ASSERT_NE(h, nullptr);
    for (const Field& f : fields)
        ASSERT_GE(DBFAddField(h, f.name, f.type, f.width, f.decimals), 0);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t f = 0; f < fields.size(); ++f) {
            const char* cell = rows[r][f];
            if (!cell)
                DBFWriteNULLAttribute(h, int(r), int(f));
            else if (fields[f].type == FTDouble)
                DBFWriteDoubleAttribute(h, int(r), int(f), QByteArray(cell).toDouble());
            else if (fields[f].type == FTLogical)
                DBFWriteLogicalAttribute(h, int(r), int(f), cell[0]);
            else if (fields[f].type == FTDate)
                DBFWriteAttributeDirectly(h, int(r), int(f), const_cast<char*>(cell));
            else
                DBFWriteStringAttribute(h, int(r), int(f), cell);
        }
        if (QByteArray(rows[r][0]) == "#")
            DBFMarkRecordDeleted(h, int(r), 1);
    }
    DBFClose(h);
}

class FileTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test::freshFolder(QStringLiteral("filetables"));
        dbReport().hooks.reportError = [this](const QString& p, const QString&) { reports.append(p); };
        writeDbase(folder + "PUMPS.DBF",
                   {{"NAME", FTString, 10, 0}, {"FLOW", FTDouble, 10, 2}, {"OK", FTLogical, 1, 0}, {"DAY", FTDate, 8, 0}},
                   {{"P2", "12.5", "T", "20240305"},
                    {"#", "1", "F", nullptr},
                    {"P1 \xC4", "-3", "F", nullptr},
                    {"P3", nullptr, nullptr, "19991231"}});
        writeDbase(folder + "OTHER.DBF", {{"ID", FTString, 4, 0}}, {{"X"}});
    }
    void TearDown() override { dbReport().hooks = {}; }
    RowTable load(const QString& file, const QString& source)
    {
        RowTable t;
        EXPECT_TRUE(RstLoadSave(folder, file, source, t, true));
        return t;
    }
    QString folder;
    QStringList reports;
};

TEST_F(FileTables, OldBinaryWorkbookSheetsAreTables)
{
    RowTable t;
    ASSERT_TRUE(RstLoadSave(fixtures(), "old_book.xls", "SELECT ID,FACTOR,NOTE FROM [Units$] ORDER BY FACTOR", t, true));
    EXPECT_EQ(t, RowTable({{QStringLiteral("Ü'q"), "-0.25", ""}, {"KG", "1", "base"}, {"T", "1000.5", "Tonne"}}));
    ASSERT_TRUE(RstLoadSave(fixtures(), "OLD_BOOK.XLS", "Dates", t, true));
    EXPECT_EQ(t, RowTable({{"2024-03-05", "7"}}));
    // The empty caption of the second column gives it the name F2.
    ASSERT_TRUE(RstLoadSave(fixtures(), "OLD_BOOK.XLS", "SELECT F2 FROM Dates", t, true));
    EXPECT_EQ(t, RowTable({{"7"}}));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(FileTables, OldBinaryWorkbookIsSavedAsTheXlsxOfItsName)
{
    QFile::copy(fixtures() + "OLD_BOOK.XLS", folder + "BOOK.XLS");
    const QByteArray before = test::readFile(folder + "BOOK.XLS");
    const RowTable saved{{"KG", "2", ""}, {QStringLiteral("Ü'q"), "-0.25", QStringLiteral("naïve \"x\"")}};
    RowTable t = saved;
    ASSERT_TRUE(RstLoadSave(folder, "BOOK.XLS", "SELECT ID,FACTOR,NOTE FROM Units", t, false));
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(test::readFile(folder + "BOOK.XLS"), before);
    ASSERT_TRUE(QFile::exists(folder + "BOOK.xlsx"));
    // The same name now loads what was saved, and the other sheets as they were.
    ASSERT_TRUE(RstLoadSave(folder, "BOOK.XLS", "SELECT ID,FACTOR,NOTE FROM [Units$]", t, true));
    EXPECT_EQ(t, saved);
    ASSERT_TRUE(RstLoadSave(folder, "BOOK.XLS", "Dates", t, true));
    EXPECT_EQ(t, RowTable({{"2024-03-05", "7"}}));
    ASSERT_TRUE(RstLoadSave(folder, "BOOK.XLS", "SELECT F2 FROM Dates", t, true));
    EXPECT_EQ(t, RowTable({{"7"}}));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(FileTables, WorkbookTableRoundTrip)
{
    ASSERT_TRUE(WriteXlsxWorkbook(folder + "Units.xlsx",
                                  {{"Units", {{"ID", "FACTOR", QVariant(), "NOTE"}, {"T", 1000.5, QVariant(), "Tonne"}}},
                                   {"Other", {{"A"}, {true}}}}));
    const RowTable saved{{QStringLiteral("O'Brien"), "1.5", "", QStringLiteral("Grüße, ✓")},
                         {"", "", "", ""},
                         {"007", "-3", "x", "  padded "},
                         {"1e5", "12", "", ""}};
    RowTable t = saved;
    ASSERT_TRUE(RstLoadSave(folder, "Units.XLS", "Units", t, false));
    ASSERT_TRUE(RstLoadSave(folder, "UNITS.xls", "Units", t, true));
    EXPECT_EQ(t, saved);
    // Texts in the program's number form are numbers in the workbook; other texts stay texts.
    XlsxSheet sheet;
    ASSERT_TRUE(ReadXlsxSheet(folder + "Units.xlsx", "Units", sheet));
    ASSERT_EQ(sheet.rows.size(), 5);
    EXPECT_EQ(sheet.rows[0], QVariantList({"ID", "FACTOR", QVariant(), "NOTE"}));
    EXPECT_EQ(sheet.rows[1][1], QVariant(1.5));
    EXPECT_EQ(sheet.rows[3][0], QVariant("007"));
    EXPECT_EQ(sheet.rows[4][0], QVariant("1e5"));
    ASSERT_TRUE(RstLoadSave(folder, "Units.xlsx", "Other", t, true));
    EXPECT_EQ(t, RowTable({{"True"}}));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(FileTables, DamagedWorkbookIsReportedAndKept)
{
    QFile f(folder + "BOOK.xlsx");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK\x03\x04 not really a package");
    f.close();
    const QByteArray before = test::readFile(folder + "BOOK.xlsx");
    RowTable t{{"junk"}};
    EXPECT_FALSE(RstLoadSave(folder, "BOOK.XLS", "Units", t, true));
    EXPECT_TRUE(IsRowTableEmpty(t));
    t = RowTable{{"KG", "1"}};
    EXPECT_FALSE(RstLoadSave(folder, "BOOK.XLS", "Units", t, false));
    EXPECT_EQ(reports, QStringList({"RstLoadSave", "RstLoadSave"}));
    EXPECT_EQ(test::readFile(folder + "BOOK.xlsx"), before);
}

TEST_F(FileTables, FailedWorkbookSaveLeavesTheOldFile)
{
    ASSERT_TRUE(WriteXlsxWorkbook(folder + "BOOK.xlsx", {{"Units", {{"ID", "NOTE"}, {"KG", "kept"}}}}));
    const QByteArray before = test::readFile(folder + "BOOK.xlsx");
    // A text longer than a cell holds.
    RowTable t{{"KG", QString(40000, QLatin1Char('x'))}};
    EXPECT_FALSE(RstLoadSave(folder, "BOOK.XLS", "Units", t, false));
    // More cells than the sheet has columns.
    t = RowTable{{"KG", "a", "b"}};
    EXPECT_FALSE(RstLoadSave(folder, "BOOK.XLS", "SELECT ID,NOPE FROM Units", t, false));
    EXPECT_EQ(reports.size(), 2);
    EXPECT_EQ(test::readFile(folder + "BOOK.xlsx"), before);
    EXPECT_EQ(QDir(folder).entryList({"*BOOK*"}, QDir::Files | QDir::Hidden), QStringList({"BOOK.xlsx"}));
    ASSERT_TRUE(RstLoadSave(folder, "BOOK.XLS", "Units", t, true));
    EXPECT_EQ(t, RowTable({{"KG", "kept"}}));
}

TEST_F(FileTables, NotAWorkbookIsReported)
{
    QFile f(folder + "FAKE.XLS");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ID;FACTOR\nKG;1\n");
    f.close();
    RowTable t{{"junk"}};
    EXPECT_FALSE(RstLoadSave(folder, "FAKE.XLS", "Units", t, true));
    EXPECT_TRUE(IsRowTableEmpty(t));
    EXPECT_EQ(reports, QStringList({"RstLoadSave"}));
}

TEST_F(FileTables, DbaseFilesOfTheFolderAreTables)
{
    const RowTable t = load("pumps.dbf", "SELECT NAME,FLOW,OK,DAY FROM PUMPS ORDER BY NAME");
    EXPECT_EQ(t, RowTable({{QStringLiteral("P1 Ä"), "-3", "False", ""},
                           {"P2", "12.5", "True", "2024-03-05"},
                           {"P3", "", "", "1999-12-31"}}));
    // The folder is the database: another file of it joins.
    EXPECT_EQ(load("PUMPS.DBF", "SELECT P.NAME,O.ID FROM PUMPS P,OTHER O WHERE P.NAME='P2'"), RowTable({{"P2", "X"}}));
}

TEST_F(FileTables, DbaseSaveRewritesTheFileWithItsLayout)
{
    RowTable t = load("PUMPS.DBF", "SELECT NAME,FLOW,OK,DAY FROM PUMPS");
    ASSERT_EQ(t.size(), 3);
    t[0][1] = "99,25";  // read numbers accept ","
    t.removeLast();
    t.append({"P9", "", "True", "2025-01-02"});
    t.append({QStringLiteral("Ž4"), "7", "", ""});
    ASSERT_TRUE(RstLoadSave(folder, "PUMPS.DBF", "SELECT NAME,FLOW,OK,DAY FROM PUMPS", t, false));
    EXPECT_TRUE(reports.isEmpty());

    DBFHandle h = DBFOpen(QFile::encodeName(folder + "PUMPS.DBF").constData(), "rb");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(DBFGetRecordCount(h), 4);
    int width = 0, decimals = 0;
    EXPECT_EQ(DBFGetFieldInfo(h, 1, nullptr, &width, &decimals), FTDouble);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(decimals, 2);
    EXPECT_DOUBLE_EQ(DBFReadDoubleAttribute(h, 0, 1), 99.25);
    EXPECT_STREQ(DBFReadStringAttribute(h, 2, 0), "P9");
    EXPECT_TRUE(DBFIsAttributeNULL(h, 2, 1));
    EXPECT_STREQ(DBFReadLogicalAttribute(h, 2, 2), "T");
    EXPECT_STREQ(DBFReadStringAttribute(h, 2, 3), "20250102");
    DBFClose(h);
    EXPECT_EQ(load("PUMPS.DBF", "SELECT NAME FROM PUMPS WHERE FLOW=7"), RowTable({{QStringLiteral("Ž4")}}));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no file left beside them
}

TEST_F(FileTables, DbaseRowThatDoesNotFitLeavesTheFile)
{
    const QByteArray before = test::readFile(folder + "PUMPS.DBF");
    RowTable t = load("PUMPS.DBF", "SELECT NAME,FLOW,OK,DAY FROM PUMPS");
    t[1][1] = "lots";
    EXPECT_FALSE(RstLoadSave(folder, "PUMPS.DBF", "SELECT NAME,FLOW,OK,DAY FROM PUMPS", t, false));
    EXPECT_EQ(reports, QStringList({"RstLoadSave"}));
    EXPECT_EQ(test::readFile(folder + "PUMPS.DBF"), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(FileTableKinds, ByExtension)
{
    EXPECT_EQ(FileTableKindOf("a.mdb"), FileTableKind::Database);
    EXPECT_EQ(FileTableKindOf("A.DB"), FileTableKind::Database);
    EXPECT_EQ(FileTableKindOf("b.Xls"), FileTableKind::Workbook);
    EXPECT_EQ(FileTableKindOf("b.xlsx"), FileTableKind::Workbook);
    EXPECT_EQ(FileTableKindOf("TS00.DBF"), FileTableKind::DBase);
    EXPECT_EQ(FileTableKindOf("x.txt"), FileTableKind::None);
    EXPECT_EQ(SourceTableName(" TANK "), "TANK");
    EXPECT_EQ(SourceTableName("SELECT A,B FROM TS00 ORDER BY A"), "TS00");
    EXPECT_EQ(SourceTableName("DELETE FROM TS00"), "");
}

TEST(OlderUsersInDbase, AreConvertedAndTheFileRemoved)
{
    gFolders = FolderSet{};
    gFolders.Root = test::freshFolder("dbfusers");
    gFolders.UserRoot = test::freshFolder("dbfusers/USER");
    gFolders.Conf = test::freshFolder("dbfusers/CONF");
    ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey)));
    qint16 state = kScrambleSeed;
    const QByteArray scrambled = ToCodePageBytes(*ScrambleText("secret99", "E", state));
    writeDbase(gFolders.UserRoot + "TS00.DBF",
               {{"JMENO", FTString, 8, 0}, {"CELE_JMENO", FTString, 32, 0}, {"RANK", FTString, 1, 0}, {"DATA", FTString, 20, 0}},
               {{"ANN", "Ann", "5", scrambled.constData()}});
    ASSERT_TRUE(AreUsersConverted());
    EXPECT_FALSE(QFile::exists(gFolders.UserRoot + "TS00.DBF"));
    Db db = Db::openFile(gFolders.UserRoot + "VUSERS.DB", false);
    EXPECT_EQ(ReadUserColumn(db, "RNK", "ANN"), "5");
    EXPECT_TRUE(VerifyPassword("SECRET", ReadUserColumn(db, "PSW", "ANN")));
    db.close();
    gFolders = FolderSet{};
}

}  // namespace
}  // namespace voran
