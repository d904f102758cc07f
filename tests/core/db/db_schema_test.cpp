#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_report.h"
#include "core/db/db_schema.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>

namespace voran {
namespace {

QStringList columnsOf(const Db& db, const QString& table)
{
    const Recordset rs = OpenRecordset(db, SqlStatement("SELECT name FROM pragma_table_info(?)", {table}));
    return ReadRecordsetColumn(rs, "name");
}

TEST(DbSchema, EveryTableIsCreatedWithItsColumnsInOrderAndItsKey)
{
    const QString folder = test::freshFolder("schema");
    test::recorder().clear();
    // Each definition gets a file of its own, named after its table, so one that fails cannot lean
    // on a table made by another.
    for (const auto& def : AllTableDefs()) {
        Db db;
        const QString table = QString::fromLatin1(def.name);
        ASSERT_TRUE(OpenOrCreateDatabase(folder + table + ".MDB", table, db, false)) << def.name;
        QStringList expected;
        for (const auto& c : def.columns)
            expected.append(QString::fromLatin1(c.name));
        // The folded keys of looked-up names follow the table's own columns.
        for (const auto& k : def.foldedKeys)
            expected.append(FoldedKeyColumn(k));
        EXPECT_EQ(columnsOf(db, table), expected) << def.name;
        if (!def.lineId.isEmpty()) {
            const Recordset idx =
                OpenRecordset(db, SqlStatement("SELECT name FROM pragma_index_info(?)", {LineIdIndexName(table)}));
            EXPECT_EQ(ReadRecordsetColumn(idx, "name"), def.lineId) << def.name;
        }
        db.close();
    }
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_TRUE(QFile::exists(folder + "USERS.DB"));
}

TEST(DbSchema, LookupsByTableName)
{
    test::recorder().clear();
    EXPECT_EQ(GetLineIdColumns("HIST"), "QTP,QID,CID");
    // The lookup ignores case: the lower-case name finds VARIANTS2.
    EXPECT_EQ(GetLineIdColumns("variants2"), "VID,QTP,QID,CID");
    EXPECT_EQ(GetLineIdColumns("CRIT"), "");
    // The BWR constants are created (empty), so that their readers work on a new file.
    EXPECT_TRUE(GetTableColumns("BWR").startsWith("\"IDX\" SMALLINT NOT NULL"));
    EXPECT_EQ(GetTableColumns("TEXTS"), "");
    EXPECT_EQ(GetTableColumns("NOSUCH"), "");
    // An empty answer is not an error by itself: three of the lookups above return one, yet only
    // two beeps are counted.
    EXPECT_EQ(test::recorder().beeps, 2);
}

class SchemaFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test::freshFolder("schemafile");
        test::recorder().clear();
    }
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns a Db. A failed open therefore still hands its handle to the test.
    Db open(const QString& table)
    {
        Db db;
        EXPECT_TRUE(OpenOrCreateDatabase(folder + "F.MDB", table, db, false));
        return db;
    }
    QString folder;
};

TEST_F(SchemaFile, KeysRefuseDuplicatesNullsAndOverlongTexts)
{
    Db db = open("TANK2");
    // Opening the same file again for another table adds that table to it, so all four end up in
    // F.DB behind one handle.
    ASSERT_TRUE(OpenOrCreateDatabase(folder + "F.MDB", "TANK", db, false));
    ASSERT_TRUE(OpenOrCreateDatabase(folder + "F.MDB", "HIST", db, false));
    ASSERT_TRUE(OpenOrCreateDatabase(folder + "F.MDB", "VARIANTS2", db, false));
    const SqlStatement point("INSERT INTO TANK2 (ID,XVAL,YVAL) VALUES(?,?,?)", {"T1", 1.0, 2.0});
    EXPECT_TRUE(ExecuteDML(db, point, false));
    EXPECT_FALSE(ExecuteDML(db, point, false));
    const SqlStatement header("INSERT INTO TANK (ID,XUNIT,YUNIT) VALUES(?,?,?)", {"T1", "m", "m3"});
    EXPECT_TRUE(ExecuteDML(db, header, false));
    EXPECT_FALSE(ExecuteDML(db, header, false));
    // A Null in a key column must be refused outright, since a unique index in SQLite lets rows
    // with Null through.
    EXPECT_FALSE(ExecuteDML(db, SqlStatement("INSERT INTO HIST (QTP,QID,CID) VALUES(?,?,?)", {QVariant(), 1, 0}), false));
    EXPECT_FALSE(ExecuteDML(db, SqlStatement("INSERT INTO HIST (QTP,QID,CID) VALUES(?,?,?)", {"TOOLONG", 1, 0}), false));
    // Texts compare without regard to case, as in the old engine.
    EXPECT_TRUE(ExecuteDML(db, SqlStatement("INSERT INTO HIST (QTP,QID,CID) VALUES(?,?,?)", {"mf", 1, 0}), false));
    EXPECT_FALSE(ExecuteDML(db, SqlStatement("INSERT INTO HIST (QTP,QID,CID) VALUES(?,?,?)", {"MF", 1, 0}), false));
    // MERR of the variants store is a text column.
    ASSERT_TRUE(ExecuteDML(db, SqlStatement("INSERT INTO VARIANTS2 (VID,QTP,QID,CID,MERR) VALUES(1,'M',1,0,?)", {5}), false));
    // The number 5 was bound, but the column stores it as text. Code that compares MERR must
    // expect a text, not a number.
    EXPECT_EQ(RetrieveStrValue(db, "SELECT typeof(MERR) FROM VARIANTS2", true), "text");
}

TEST_F(SchemaFile, SecondOpenChangesNothingAndShowsNothing)
{
    Db db = open("USERS");
    ASSERT_TRUE(ExecuteDML(db, SqlStatement("INSERT INTO USERS (ID) VALUES(?)", {"A"}), false));
    db.close();
    // Taken after close, so that the file holds the stored row. The second open must then add no
    // table, column or index again, or the bytes would differ.
    const QByteArray before = test::readFile(folder + "F.DB");
    db = open("USERS");
    db.close();
    EXPECT_EQ(test::readFile(folder + "F.DB"), before);
    EXPECT_TRUE(test::recorder().shown.empty());
}

// The last argument, true here and false in the other tests, lets a missing file start as a copy
// of its template: VUSERS.DB does not exist, so the row TEMPL can only come from TEMP_USR.DB. The
// template is closed before the copy is made.
TEST_F(SchemaFile, MissingFileIsCopiedFromItsTemplate)
{
    gFolders.Conf = test::freshFolder("conf");
    {
        Db t;
        ASSERT_TRUE(OpenOrCreateDatabase(gFolders.Conf + "TEMP_USR.MDB", "USERS", t, false));
        ASSERT_TRUE(ExecuteDML(t, SqlStatement("INSERT INTO USERS (ID) VALUES(?)", {"TEMPL"}), false));
        t.close();
    }
    Db db;
    ASSERT_TRUE(OpenOrCreateDatabase(folder + "VUSERS.MDB", "USERS", db, true));
    EXPECT_EQ(RetrieveStrValue(db, "SELECT ID FROM USERS", true), "TEMPL");
    db.close();
    gFolders = FolderSet{};
}

TEST_F(SchemaFile, ColumnUpgradesKeepValuesAndRunTwiceWithoutHarm)
{
    Db db = open("SOURCES");
    ASSERT_TRUE(ExecuteDML(db, SqlStatement("INSERT INTO SOURCES (ID,CNN,USR,SRC,FMT,BASIS) VALUES(?,?,?,0,0,0)",
                                            {"S1", "dsn", "operator"}),
                           false));
    QString word;
    EXPECT_EQ(GetColumnType(db, "SOURCES", "UCOLU", word), 16);
    // The upgrade takes the file's name while db stays open on the same file, and the checks after
    // it read the new layout through db. Widening rebuilds the column, which moves USR to the end;
    // code that reads by position would break, so columns are read by name.
    EXPECT_TRUE(RunSqlStatement(folder + "F.MDB", "SOURCES", "USR", "TEXT", 40));
    EXPECT_EQ(GetColumnType(db, "SOURCES", "USR", word), 40);
    EXPECT_EQ(columnsOf(db, "SOURCES").last(), "USR");
    EXPECT_EQ(RetrieveStrValue(db, "SELECT USR FROM SOURCES", true), "operator");
    EXPECT_TRUE(AddColumnIfMissing(folder + "F.MDB", "SOURCES", "STAMP", "SHORT", 0));
    // The second call finds the column in place and still reports success, so an upgrade may call
    // it on every start.
    EXPECT_TRUE(AddColumnIfMissing(folder + "F.MDB", "SOURCES", "STAMP", "SHORT", 0));
    EXPECT_EQ(GetColumnType(db, "SOURCES", "STAMP", word), 2);
    // A rebuild that cannot finish leaves the table as it was.
    dbReport().hooks.reportError = [](const QString&, const QString&) {};
    EXPECT_FALSE(RunSqlStatement(folder + "F.MDB", "SOURCES", "ID", "TEXT", 5));  // ID is in LINE_ID
    dbReport().hooks = {};
    EXPECT_EQ(GetColumnType(db, "SOURCES", "ID", word), 10);
    EXPECT_EQ(RetrieveStrValue(db, "SELECT ID FROM SOURCES", true), "S1");
    // A failed rebuild must leave no helper column behind, besides keeping the size of 10 and the
    // value S1.
    EXPECT_FALSE(columnsOf(db, "SOURCES").contains("IDID1"));
}

TEST_F(SchemaFile, CompactKeepsRowsAndLeavesNoTemporaryFile)
{
    Db db = open("USERS");
    ASSERT_TRUE(ExecuteDML(db, SqlStatement("INSERT INTO USERS (ID) VALUES(?)", {"A"}), false));
    // Compaction is given the file's name, not a handle, so the test lets go of its own connection
    // first and opens the file anew to read the row.
    db.close();
    RepairAndCompactDatabase(folder + "F.MDB");
    EXPECT_FALSE(QFile::exists(folder + "F.DN"));
    db = open("USERS");
    EXPECT_EQ(RetrieveStrValue(db, "SELECT ID FROM USERS", true), "A");
    // A missing file is passed over: compaction must not create an empty database in its place.
    RepairAndCompactDatabase(folder + "MISSING.MDB");
    EXPECT_FALSE(QFile::exists(folder + "MISSING.DB"));
}

}  // namespace
}  // namespace voran
