// The variants file: its numbers, its upgrade, the check at the start of
// variant work and Remove values.
#include "core/db/db_access.h"
#include "core/db/db_handle.h"
#include "core/db/db_openers.h"
#include "core/db/db_schema.h"
#include "core/db/variants_db.h"
#include "core/messages/language_texts.h"
#include "core/platform/paths.h"
#include "core/xlsx/excel_sheets.h"
#include "scenarios/variant_fixture.h"
#include "scenarios/variants/variant_check.h"
#include "scenarios/variants/variant_rows.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>

namespace voran {
namespace {

using test::VariantFixture;
using VariantsFile = VariantFixture;

// Stores variant rows in the file dbFile() names, calls one operation on them and compares what is
// read back with expected text. Each stored row comes back as one line with its fields joined by
// '|', so a lost or changed field shows up in the comparison. Rows whose order is not part of the
// claim are sorted first. The tests that start the check for stale rows also change the print job
// and the export opener, which are global, and put both back at the end.
QString dbFile()
{
    return paths::databaseFile(VariantsFilePath());
}

TEST_F(VariantsFile, WithoutAFileThereIsNoVariant)
{
    EXPECT_EQ(GetVariantCount(), 0);
    EXPECT_EQ(NextVariantNumber(), 1);
    EXPECT_TRUE(ReadVariantRows(1).isEmpty());
    // The three reads above must not create the file as a side effect.
    EXPECT_FALSE(QFile::exists(dbFile()));
}

TEST_F(VariantsFile, ANumberIsNeverGivenTwice)
{
    for (int vid : {1, 2, 3})
        storeVariant(vid, 0, {row(vid, "MF", 1, "S1", 0, "", "N", "", "", "")});
    EXPECT_EQ(GetVariantCount(), 3);
    ASSERT_TRUE(DeleteVariant(3));
    EXPECT_TRUE(ReadVariantRows(3).isEmpty());
    // The highest stored is 2, but 3 was given.
    EXPECT_EQ(GetVariantCount(), 2);
    // Both the count plus one and the highest stored number plus one would give 3 here. Getting 4
    // means the numbering remembers a deleted variant.
    EXPECT_EQ(NextVariantNumber(), 4);
    ASSERT_TRUE(DeleteVariant(1));
    // The gap left by variant 1 is not filled either.
    EXPECT_EQ(NextVariantNumber(), 4);
    EXPECT_EQ(texts(ReadVariantRows(2)), QStringList {"MF|1|S1|0||U|N|||"});
}

TEST_F(VariantsFile, HeadersAndRowsAreInsertedOrElseUpdated)
{
    storeVariant(1, 0, {row(1, "MF", 1, "S1", 0, "", "N", "", "", "")});
    ASSERT_TRUE(SaveTabVariant(1, QStringLiteral("Renamed"), 2));
    // The key is the same as in the stored row (VID, QTP, QID and CID), so type, error and value
    // are replaced and no second row appears.
    ASSERT_TRUE(SaveVari2Row(row(1, "MF", 1, "S1", 0, "", "M", "", "2", "5")));
    QString description;
    QString kind;
    ASSERT_TRUE(ReadVariantHeader(1, description, kind));
    EXPECT_EQ(description, QStringLiteral("Renamed"));
    EXPECT_EQ(kind, QStringLiteral("2"));
    EXPECT_EQ(texts(ReadVariantRows(1)), QStringList {"MF|1|S1|0||U|M||2|5"});
    // A header longer than the column is neither inserted nor updated.
    EXPECT_FALSE(SaveTabVariant(7, QString(51, u'h'), 0));
    // The type "MM" has two characters, and the type column holds one, so the row is refused.
    VariantValue refused = row(1, "T", 1, "T1", 0, "", "MM", "", "", "");
    EXPECT_FALSE(SaveVari2Row(refused));
    const QString log = runLog();
    // The log must name the key of the refused record, which is how a user finds it.
    EXPECT_TRUE(log.contains(GetText(273) + ": VID=7 ")) << log.toStdString();
    EXPECT_TRUE(log.contains(GetText(273) + ": VID=1,QTP=T,QID=1,CID=0 ")) << log.toStdString();
}

// Old layouts: without VVAL and with 12-character names, and with VVAL but
// 16-character names.
TEST_F(VariantsFile, AnOlderLayoutIsUpgradedWithEveryRowAndValueKept)
{
    for (const bool withValue : {false, true}) {
        // The shared handle is closed before the file goes, otherwise the second pass could go on
        // with the database of the first.
        CloseVariantsDb();
        QFile::remove(dbFile());
        const int width = withValue ? 16 : 12;
        {
            Db db = Db::openFile(dbFile(), true);
            ASSERT_TRUE(db.isOpen());
            ASSERT_TRUE(ExecuteSql(db, "CREATE TABLE VARIANTS (VID SMALLINT, VDESC TEXT(50), VPARAM SMALLINT)"));
            // The first arg() fills both places marked %1, the widths of QNM and CNM, and the
            // second adds VVAL or nothing. The first pass thus builds names of 12 characters and
            // no VVAL.
            ASSERT_TRUE(ExecuteSql(db, QStringLiteral("CREATE TABLE VARIANTS2 (VID SMALLINT, QTP TEXT(4), QID SMALLINT, "
                                                      "QNM TEXT(%1), CID SMALLINT, CNM TEXT(%1), QUT TEXT(16), "
                                                      "MTP TEXT(1), MVAL DOUBLE, MERR TEXT(16)%2)")
                                           .arg(width)
                                           .arg(withValue ? QStringLiteral(", VVAL DOUBLE") : QString())));
            ASSERT_TRUE(ExecuteSql(db, "INSERT INTO VARIANTS VALUES (1, 'Old one', 1)"));
            ASSERT_TRUE(ExecuteSql(db, QStringLiteral("INSERT INTO VARIANTS2 (VID,QTP,QID,QNM,CID,CNM,QUT,MTP,MERR%1) "
                                                      "VALUES (1,'MF',1,'S1',0,'','T/H','M','1.5'%2)")
                                           .arg(withValue ? QStringLiteral(",VVAL") : QString(), withValue ? QStringLiteral(",120.5") : QString())));
            // MERR, and VVAL where it exists, stay Null in this row; they must come back as empty
            // fields, not as 0.
            ASSERT_TRUE(ExecuteSql(db, "INSERT INTO VARIANTS2 (VID,QTP,QID,QNM,CID,CNM,QUT,MTP) "
                                       "VALUES (1,'C',3,'S3',2,'C2','%','N')"));
            // The file is closed so that the read below opens it by the usual way, which is where
            // the upgrade takes place.
            db.close();
        }
        QStringList rows = texts(ReadVariantRows(1));
        rows.sort();
        EXPECT_EQ(rows, (QStringList {"C|3|S3|2|C2|%|N|||", QStringLiteral("MF|1|S1|0||T/H|M||1.5|") +
                                                                 (withValue ? QStringLiteral("120.5") : QString())}))
            << withValue;
        EXPECT_TRUE(QFile::exists(folder + "CHAIN@V.BAK")) << withValue;
        QString word;
        // Asked through the shared handle the read has left open, so this is the width after the
        // upgrade.
        EXPECT_EQ(GetColumnType(gVariantsDb.database, "VARIANTS2", "QNM", word), kVariantNameWidth);
        QString description;
        QString kind;
        EXPECT_TRUE(ReadVariantHeader(1, description, kind));
        EXPECT_EQ(description, QStringLiteral("Old one"));
        // Removed so that the second pass has to make its own backup.
        QFile::remove(folder + "CHAIN@V.BAK");
    }
}

// The rows of two variants: S1 and T2 still name their variables, S2 is
// named GONE now, component 5 and T9 do not exist.
void storeMixedVariants()
{
    // Two of these four rows are stale: the one named GONE and the one of component 5.
    VariantFixture::storeVariant(1, 0, {VariantFixture::row(1, "MF", 1, "S1", 0, "", "M", "", "1", "150"),
                                        VariantFixture::row(1, "MF", 2, "GONE", 0, "", "M", "", "1", "7"),
                                        VariantFixture::row(1, "C", 1, "S1", 5, "C5", "N", "", "", ""),
                                        VariantFixture::row(1, "T", 2, "T2", 0, "", "M", "", "0.5", "30")});
    // Its only row is stale, so the check leaves variant 2 with a header and no rows.
    VariantFixture::storeVariant(2, 1, {VariantFixture::row(2, "T", 3, "T9", 0, "", "N", "", "", "")});
}

TEST_F(VariantsFile, TheCheckAtTheStartRemovesOnlyStaleRowsAndKeepsEveryValue)
{
    storeMixedVariants();
    gPrintJob.Folder = folder;
    // An opener that does nothing keeps the workbook from being shown during the test.
    const ExportOpener opener = SetExportOpener([](const QString&) {});
    // The second run meets rows already cleaned. It must remove nothing, add no log line and write
    // no second workbook.
    for (int run = 1; run <= 2; ++run) {
        EXPECT_TRUE(CheckVariantVariables(gTask)) << run;
        EXPECT_EQ(texts(ReadVariantRows(1)), (QStringList {"MF|1|S1|0||U|M||1|150", "T|2|T2|0||U|M||0.5|30"}))
            << run;
        EXPECT_TRUE(ReadVariantRows(2).isEmpty()) << run;
        // Each removed row has its line, once.
        const QString log = runLog();
        // GONE, component 5 and T9 make three; the log is not emptied between the runs, so the
        // count also covers the second one.
        EXPECT_EQ(log.count(QStringLiteral("QID/CID: ")), 3) << log.toStdString();
        EXPECT_TRUE(log.contains("VID=1,QTP=MF,QNM=GONE,MTP=M,QID=2,CID=0")) << log.toStdString();
        EXPECT_TRUE(log.contains("VID=2,QTP=T,QNM=T9,MTP=N,QID=3,CID=0")) << log.toStdString();
    }
    // The removed rows were listed in a workbook.
    EXPECT_EQ(QDir(folder).entryList({"PRINT*.xlsx"}).size(), 1);
    // Both are globals that later tests in the same process would otherwise inherit.
    SetExportOpener(opener);
    gPrintJob = ExcelPrintJob {};
}

// A file of an older layout or of another writer may hold a kind code in
// lower case or with blanks around it: the row is read as its code, and it
// goes as a row of that code does.
TEST_F(VariantsFile, ARowWithALowerCaseOrPaddedCodeIsRemovedAsItIsRead)
{
    // " mf " and "c" are the stale rows here, "t " and "MF" the valid ones, so both odd spellings
    // of a code are tried for removal and one for keeping.
    storeVariant(1, 0, {row(1, " mf ", 2, "GONE", 0, "", "M", "", "1", "7"),
                        row(1, "c", 1, "S1", 5, "C5", "N", "", "", ""),
                        row(1, "t ", 2, "T2", 0, "", "M", "", "0.5", "30"),
                        row(1, "MF", 1, "S1", 0, "", "M", "", "1", "150")});
    gPrintJob.Folder = folder;
    const ExportOpener opener = SetExportOpener([](const QString&) {});
    EXPECT_TRUE(CheckVariantVariables(gTask));
    QStringList left = texts(ReadVariantRows(1));
    left.sort();
    // The kept code is read without its blank but still in lower case: "t " comes back as "t".
    EXPECT_EQ(left, (QStringList {"MF|1|S1|0||U|M||1|150", "t|2|T2|0||U|M||0.5|30"}));
    // The next check finds nothing stale.
    EXPECT_TRUE(FindStaleVariantRows(gTask, 0).isEmpty());
    SetExportOpener(opener);
    gPrintJob = ExcelPrintJob {};
    // One row by its kind and number.
    ASSERT_TRUE(DeleteVariantItemRow(1, "T", 2, 0));
    // The key "T" given to the deletion matched the row stored as "t ".
    EXPECT_EQ(texts(ReadVariantRows(1)), QStringList {"MF|1|S1|0||U|M||1|150"});
}

TEST_F(VariantsFile, RemoveValuesLeavesOnlyTypesThatDifferFromTheBase)
{
    // A mix of rows: measured and fixed types, a component, a UDE row and a name that no longer
    // fits its variable.
    storeVariant(1, 0,
                 {row(1, "MF", 1, "S1", 0, "", "M", "", "1", "150"), row(1, "T", 3, "T3", 0, "", "F", "", "", ""),
                  row(1, "C", 1, "S1", 1, "C1", "N", "", "", ""), row(1, "UDE", 1, "F1", 0, "", "N", "-1", "", ""),
                  row(1, "MF", 2, "GONE", 0, "", "M", "", "1", "7"), row(1, "T", 2, "T2", 0, "", "N", "", "", "")});
    storeVariant(2, 0, {row(2, "MF", 1, "S1", 0, "", "M", "", "1", "150")});
    ASSERT_TRUE(RemoveVariantValues(gTask, 1, base));
    QStringList left = texts(ReadVariantRows(1));
    left.sort();
    // The three rows left were stored without error or value, so only their types matter. The MF
    // row of S1 goes with its 150, the UDE row goes too, and GONE is dropped.
    EXPECT_EQ(left, (QStringList {"C|1|S1|1|C1|U|N|||", "T|2|T2|0||U|N|||", "T|3|T3|0||U|F|||"}));
    // Other variants keep their values.
    EXPECT_EQ(texts(ReadVariantRows(2)), QStringList {"MF|1|S1|0||U|M||1|150"});
}

}  // namespace
}  // namespace voran
