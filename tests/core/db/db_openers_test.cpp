/*
 * Runs the functions that create, upgrade and open the program's database files on real files, and
 * checks what they leave on disk. The Openers fixture points the global gFolders at fresh folders;
 * a test then puts an older, a damaged or no file there and calls the opener. Several tests close
 * the opener's handle and open the file again with Db::openFile, so that the checks read what was
 * stored. Messages and beeps are counted through test::recorder(), which SetUp clears. The
 * password test at the end needs no file and stands outside the fixture.
 */
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_openers.h"
#include "core/db/db_report.h"
#include "core/db/db_schema.h"
#include "core/db/password_hash.h"
#include "core/db/sql_variants.h"
#include "core/platform/cipher.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>

namespace voran {
namespace {

QStringList columnsOf(const Db& db, const QString& table)
{
    return ReadRecordsetColumn(OpenRecordset(db, SqlStatement("SELECT name FROM pragma_table_info(?)", {table})), "name");
}

class Openers : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        gFolders.Conf = test::freshFolder("openers_conf");
        gFolders.Data = test::freshFolder("openers_data");
    }
    // gFolders is global, so it is put back to its default; otherwise later tests in the same
    // process would still point at these folders.
    void TearDown() override { gFolders = FolderSet{}; }
};

TEST_F(Openers, NewSourcesFileEndsInTheCurrentLayoutAndASecondRunChangesNothing)
{
    Db db;
    ASSERT_TRUE(UpgradeSourcesDatabase(db));
    db.close();
    Db check = Db::openFile(gFolders.Conf + "DSOURCES.DB", false);
    QStringList cols = columnsOf(check, "SOURCES");
    // The folded key of the ID stands among them; readers name their columns.
    EXPECT_TRUE(cols.removeOne("ID_KEY"));
    // The order shows that a new file runs through the upgrades too. The schema alone creates
    // UCOLU with size 16, as the schema tests check; here it has 18 and stands last, because a
    // widened column is rebuilt at the end of the table.
    EXPECT_EQ(cols.mid(cols.size() - 3), QStringList({"BASIS", "STAMP", "UCOLU"}));
    EXPECT_TRUE(columnsOf(check, "TARGETS").contains("ID_KEY"));
    QString word;
    EXPECT_EQ(GetColumnType(check, "SOURCES", "UCOLU", word), 18);
    EXPECT_TRUE(TableExists(check, "TARGETS"));
    check.close();
    // Comparing bytes is stricter than comparing columns: it can also catch a second run that
    // rewrites a table and ends with the same layout.
    const QByteArray before = test::readFile(gFolders.Conf + "DSOURCES.DB");
    ASSERT_TRUE(UpgradeSourcesDatabase(db));
    db.close();
    EXPECT_EQ(test::readFile(gFolders.Conf + "DSOURCES.DB"), before);
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_EQ(test::recorder().beeps, 0);
}

// The old layout has USR of 16, QVAL of 8 and neither STAMP nor RE. After the upgrade USR is 32
// and QVAL 12, and the two missing columns exist. The apostrophe in the value would break a copy
// that pasted values into its SQL text.
TEST_F(Openers, OlderSourcesFileIsWidenedKeepingItsValues)
{
    {
        Db old = Db::openFile(gFolders.Conf + "DSOURCES.DB", true);
        ASSERT_TRUE(ExecuteSql(old, "CREATE TABLE SOURCES (ID TEXT(10) NOT NULL, CNN TEXT(255), USR TEXT(16), SRV TEXT(16), "
                                    "QVAL TEXT(8), UCOLU TEXT(16), SRC SMALLINT, FMT SMALLINT, VCOL TEXT(16))"));
        ASSERT_TRUE(ExecuteDML(old, SqlStatement("INSERT INTO SOURCES (ID,CNN,USR,SRC,FMT) VALUES(?,?,?,4,0)",
                                                 {"S1", "x", "o'neil"}), false));
        ASSERT_TRUE(ExecuteSql(old, "CREATE TABLE TARGETS (ID TEXT(10) NOT NULL, VTAB TEXT(16))"));
        old.close();
    }
    Db db;
    ASSERT_TRUE(UpgradeSourcesDatabase(db));
    db.close();
    Db check = Db::openFile(gFolders.Conf + "DSOURCES.DB", false);
    QString word;
    EXPECT_EQ(GetColumnType(check, "SOURCES", "USR", word), 32);
    EXPECT_EQ(GetColumnType(check, "SOURCES", "QVAL", word), 12);
    EXPECT_EQ(GetColumnType(check, "SOURCES", "STAMP", word), 2);
    EXPECT_EQ(GetColumnType(check, "TARGETS", "RE", word), 5);
    EXPECT_EQ(RetrieveStrValue(check, "SELECT USR FROM SOURCES", true), "o'neil");
    // The rows of the older file got their folded keys, which the widened columns kept.
    EXPECT_EQ(RetrieveStrValue(check, SqlStatement("SELECT USR FROM SOURCES WHERE ID_KEY=?", {FoldedKey("s1")}), true),
              "o'neil");
    // The row was inserted with SRC 4 and FMT 0, and this call turns its FMT into 1. It is a step
    // of its own: the upgrade above has already run.
    EXPECT_TRUE(UpdateExcelSourceDefaults(check));
    EXPECT_EQ(RetrieveStrValue(check, "SELECT FMT FROM SOURCES", true), "1");
}

// PETRO starts with two columns and must gain the rest, such as KV210, while the tables that are
// absent are created beside it.
TEST_F(Openers, ComponentsFileGainsMissingTablesAndColumns)
{
    {
        Db old = Db::openFile(gFolders.Data + "VFCH.DB", true);
        ASSERT_TRUE(ExecuteSql(old, "CREATE TABLE PETRO (IDX SMALLINT NOT NULL, NAME TEXT(50))"));
        old.close();
    }
    Db db;
    ASSERT_TRUE(CheckComponentsDatabase(db));
    db.close();
    Db check = Db::openFile(gFolders.Data + "VFCH.DB", false);
    for (const char* t : {"CHEMCOMP", "CHEMELEM", "ELEM", "MIX", "CRIT", "VAPORCP", "FHEAT", "PETRO", "ALIAS"})
        EXPECT_TRUE(TableExists(check, t)) << t;
    EXPECT_TRUE(columnsOf(check, "PETRO").contains("KV210"));
    check.close();
    // Unlike the check above, which hands its handle to the caller, this pair works on the global
    // gChemDb, so the close must follow for the handle not to outlive the test.
    EXPECT_TRUE(OpenComponentsDatabase());
    EXPECT_TRUE(gChemDb.open);
    CloseComponentsDatabase();
    EXPECT_FALSE(gChemDb.database.isOpen());
}

TEST_F(Openers, StrapsFileHoldsItsEightTables)
{
    Db db;
    ASSERT_TRUE(OpenStrapsTable(db));
    for (const char* t : {"TANK", "TANK2", "DENS", "DENS2", "VISC", "VISC2", "AUX", "AUX2"})
        EXPECT_TRUE(TableExists(db, t)) << t;
}

// A damaged file is refused with one message that says so, never once a
// table as a file of another kind.
TEST_F(Openers, ADamagedStrapsFileIsRefusedWithOneMessage)
{
    const QString file = gFolders.Data + QStringLiteral("STRAPS.DB");
    // Two kinds of damage, both 4096 bytes long. The first has no SQLite signature at all; the
    // second starts with the valid 16 bytes, the closing zero included, and goes on with 4080
    // bytes of rubbish, so a look at the signature alone would accept it.
    for (const QByteArray& bytes : {QByteArray(4096, 'x'), QByteArray("SQLite format 3\0", 16) + QByteArray(4080, 'x')}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        // Cleared on each pass, so that the count of one message below belongs to this file alone.
        test::recorder().clear();
        Db db;
        EXPECT_FALSE(OpenStrapsTable(db));
        EXPECT_FALSE(db.isOpen());
        ASSERT_EQ(test::recorder().shown.size(), 1u);
        EXPECT_EQ(test::recorder().shown[0].text, dbReport().text(9387).arg(file));
        // The general error filter reports under this name when it is given no procedure, so the
        // title shows that the message did not come that way.
        EXPECT_NE(test::recorder().shown[0].title, QStringLiteral("Resume_AfterError"));
        // Refusing must not repair, replace or extend the file: its bytes stay as they were.
        EXPECT_EQ(test::readFile(file), bytes);
    }
}

TEST_F(Openers, VariantsRoundTripWithNullRules)
{
    gTaskFile.Folder = test::freshFolder("openers_task");
    gTaskFile.Name = "PLANT";
    Db db;
    ASSERT_TRUE(OpenVariantsDatabase(db, true));
    EXPECT_TRUE(QFile::exists(gTaskFile.Folder + "PLANT@V.DB"));
    EXPECT_TRUE(gVariantsDb.exists);
    // The text must come back character for character below, and the table must still be there to
    // read it from.
    ASSERT_TRUE(ExecuteDML(db, SqlInsertVariant(1, "x'; DROP TABLE VARIANTS; --", 0), false));
    VariantValue v{1, "MF", 2, "O'NEIL", 0, "", "t/h", "N", " 12.5 ", "0.3", "7"};
    ASSERT_TRUE(ExecuteDML(db, SqlInsertVariantValue(v), false));
    EXPECT_FALSE(ExecuteDML(db, SqlInsertVariantValue(v), false));  // the key exists: the caller updates
    v.mtp = "M";
    v.merr = "";
    v.vval = "";
    ASSERT_TRUE(ExecuteDML(db, SqlUpdateVariantValue(v), false));
    QString a, b, c;
    bool found = false;
    // quote() turns a Null into the word NULL. Without it a Null and an empty text would both be
    // read as "", and the test could not tell that the emptied merr and vval were stored as Null.
    Retrieve3StrValues(db, "SELECT QNM, quote(MERR), quote(VVAL) FROM VARIANTS2", true, a, b, c, found);
    EXPECT_EQ(a, "O'NEIL");
    EXPECT_EQ(b, "NULL");
    EXPECT_EQ(c, "NULL");
    EXPECT_EQ(RetrieveStrValue(db, SqlSelectVariantsList(), true), "1");
    EXPECT_EQ(RetrieveStrValue(db, "SELECT VDESC FROM VARIANTS", true), "x'; DROP TABLE VARIANTS; --");
    ASSERT_TRUE(ExecuteDML(db, SqlDeleteVariantQuantity(Kind::HF, 2), false));
    EXPECT_EQ(RetrieveStrValue(db, "SELECT count(*) FROM VARIANTS2", true), "0");
    db.close();
    gTaskFile = TaskFileSpec{};
}

TEST(PasswordHash, VerifiesInEitherCaseAndRefusesOthers)
{
    const QString stored = HashPassword("Secret");
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_FALSE(IsInitialPasswordHash(stored));
    EXPECT_FALSE(stored.contains("SECRET"));
    // Blanks around the password and its case do not count, so " secret " matches what was stored
    // for "Secret". One more character, as in "secret1", does not.
    EXPECT_TRUE(VerifyPassword(" secret ", stored));
    EXPECT_TRUE(VerifyPassword("SECRET", stored));
    EXPECT_FALSE(VerifyPassword("secret1", stored));
    EXPECT_NE(HashPassword("Secret"), stored);  // salted
    // The second argument marks the hash as an initial password; the hash made without it above is
    // not marked.
    EXPECT_TRUE(IsInitialPasswordHash(HashPassword("KELPO", true)));
    // An enciphered password of an older file.
    ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey)));
    EXPECT_TRUE(VerifyPassword("kelpo", "C290B6BB69AEDCAB"));
    EXPECT_FALSE(VerifyPassword("other", "C290B6BB69AEDCAB"));
    EXPECT_FALSE(VerifyPassword("", ""));
}

}  // namespace
}  // namespace voran
