// Names looked up without regard to letter case beyond ASCII: stored beside
// their folded keys, which every writer keeps and every look-up uses.

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_schema.h"
#include "core/db/sql_components.h"
#include "core/db/sql_images.h"
#include "core/db/sql_straps.h"
#include "core/db/sql_users.h"
#include "core/db/users_db.h"
#include "core/platform/cipher.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

class FoldedKeys : public ::testing::Test {
protected:
    void SetUp() override { folder = test::freshFolder(QStringLiteral("folded")); }
    Db open(const QString& file, const QString& table)
    {
        Db db;
        EXPECT_TRUE(OpenOrCreateDatabase(folder + file, table, db, false));
        return db;
    }
    QString folder;
};

TEST(FoldedKey, FoldsBeyondAscii)
{
    EXPECT_EQ(FoldedKey(QStringLiteral("ÄRGER")), FoldedKey(QStringLiteral("ärger")));
    EXPECT_EQ(FoldedKey(QStringLiteral("ſtrasse")), FoldedKey(QStringLiteral("STRASSE")));
    EXPECT_EQ(FoldedKey(QStringLiteral("ΣΊΣΥΦΟΣ")), FoldedKey(QStringLiteral("σίσυφος")));
    EXPECT_NE(FoldedKey(QStringLiteral("ÄRGER")), FoldedKey(QStringLiteral("ARGER")));
    EXPECT_EQ(FoldedKeyColumn(QStringLiteral("name")), QStringLiteral("NAME_KEY"));
}

TEST_F(FoldedKeys, UsersAreFoundByTheirFoldedId)
{
    Db db = open(QStringLiteral("VUSERS.MDB"), QStringLiteral("USERS"));
    UserSettings user;
    user.Id = QStringLiteral("ÖLWERK");
    user.FullName = QStringLiteral("Oil plant");
    user.Rights = QStringLiteral("3");
    ASSERT_TRUE(ExecuteDML(db, SqlInsertUser(user), true));
    EXPECT_EQ(RetrieveStrValue(db, SqlSelectUserColumn(QStringLiteral("DSC"), QStringLiteral("ölwerk")), true),
              QStringLiteral("Oil plant"));
    // A second name that differs only in letter case is the same name.
    user.Id = QStringLiteral("Ölwerk");
    EXPECT_FALSE(ExecuteDML(db, SqlInsertUser(user), false));
    // Renaming keeps the key: the old name is gone, the new one found in any case.
    user.Id = QStringLiteral("ÜBUNG");
    ASSERT_TRUE(ExecuteDML(db, SqlUpdateUser(user, QStringLiteral("öLWERK")), true));
    EXPECT_EQ(RetrieveStrValue(db, SqlSelectUserColumn(QStringLiteral("ID"), QStringLiteral("übung")), true),
              QStringLiteral("ÜBUNG"));
    EXPECT_EQ(RetrieveStrValue(db, SqlSelectUserColumn(QStringLiteral("ID"), QStringLiteral("ölwerk")), false), QString());
    ASSERT_TRUE(ExecuteDML(db, SqlUpdateUserPassword(QStringLiteral("Übung"), QStringLiteral("x")), true));
    ASSERT_TRUE(ExecuteDML(db, SqlDeleteUser(QStringLiteral("übUNG")), true));
    EXPECT_EQ(RetrieveStrValue(db, QStringLiteral("SELECT count(*) FROM USERS"), true), QStringLiteral("0"));
    db.close();
}

TEST_F(FoldedKeys, AnOlderFileGetsItsKeysOnceAndKeepsThem)
{
    {
        Db old = Db::openFile(folder + QStringLiteral("VUSERS.DB"), true);
        ASSERT_TRUE(ExecuteSql(old, QStringLiteral("CREATE TABLE USERS (ID TEXT(8), DSC TEXT(32), RNK TEXT(1), PSW TEXT(128))")));
        ASSERT_TRUE(ExecuteDML(old, SqlStatement(QStringLiteral("INSERT INTO USERS VALUES(?,?,?,?)"),
                                                 {QStringLiteral("ÉMILE"), QStringLiteral("E"), QStringLiteral("2"), QString()}),
                               true));
        old.close();
    }
    Db db = open(QStringLiteral("VUSERS.MDB"), QStringLiteral("USERS"));
    EXPECT_EQ(RetrieveStrValue(db, SqlSelectUserColumn(QStringLiteral("RNK"), QStringLiteral("émile")), true), QStringLiteral("2"));
    const QString schema = RetrieveStrValue(db, QStringLiteral("SELECT group_concat(sql,';') FROM sqlite_master"), true);
    db.close();
    db = open(QStringLiteral("VUSERS.MDB"), QStringLiteral("USERS"));
    EXPECT_EQ(RetrieveStrValue(db, QStringLiteral("SELECT group_concat(sql,';') FROM sqlite_master"), true), schema);
    db.close();
}

TEST_F(FoldedKeys, ComponentsStrapsAndImagesByFoldedNames)
{
    Db chem = open(QStringLiteral("VFCH.MDB"), QStringLiteral("CHEMCOMP"));
    open(QStringLiteral("VFCH.MDB"), QStringLiteral("CHEMELEM")).close();
    ASSERT_TRUE(ExecuteDML(chem, QStringLiteral("INSERT INTO CHEMCOMP (NAME,TYPE,USER_DEF) VALUES('Äthanol',0,0)"), true));
    ASSERT_TRUE(ExecuteDML(chem, QStringLiteral("INSERT INTO CHEMELEM (ID,NAME,TYPE,AW,USER_DEF) VALUES('Ω1','Omega',0,1,0)"), true));
    EXPECT_EQ(RetrieveStrValue(chem, SqlSelectComponentByName(QStringLiteral("äTHANOL")), true), QStringLiteral("1"));
    EXPECT_EQ(RetrieveStrValue(chem, SqlSelectElementCountById(QStringLiteral("ω1")), true), QStringLiteral("1"));
    EXPECT_EQ(RetrieveStrValue(chem, SqlSelectComponents(0, QString(), QStringLiteral("NAME"), QString(), true, QStringLiteral("ÄTHANOL")), true),
              QStringLiteral("Äthanol"));
    chem.close();

    Db straps = open(QStringLiteral("STRAPS.MDB"), QStringLiteral("TANK2"));
    ASSERT_TRUE(ExecuteDML(straps, SqlInsertStrapRow(1, QString(), QStringLiteral("TANK2"), {QStringLiteral("Tänk"), QStringLiteral("1"), QStringLiteral("2")}), true));
    EXPECT_EQ(RetrieveStrValue(straps, SqlSelectStrapTable(QStringLiteral("TÄNK"), QStringLiteral("TANK2"), QStringLiteral("YVAL")), true),
              QStringLiteral("2"));
    // The point key (ID, XVAL) holds for names that differ only in case.
    EXPECT_FALSE(ExecuteDML(straps, SqlInsertStrapRow(1, QString(), QStringLiteral("TANK2"), {QStringLiteral("TÄNK"), QStringLiteral("1"), QStringLiteral("3")}), false));
    straps.close();

    Db images = open(QStringLiteral("VIMAG.MDB"), QStringLiteral("IMAG"));
    for (const char* id : {"Öl1", "öl2", "Ol3"})
        ASSERT_TRUE(ExecuteDML(images, SqlStatement(QStringLiteral("INSERT INTO IMAG (ID) VALUES(?)"), {QString::fromUtf8(id)}), true));
    QString columns = QStringLiteral("ID");
    const ColumnTable found = RetrieveColValues_JET(images, SqlSelectImages(QStringLiteral("ÖL*"), columns), true);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0], QStringList({QStringLiteral("Öl1"), QStringLiteral("öl2")}));
    ASSERT_TRUE(ExecuteDML(images, SqlDeleteImage(QStringLiteral("ÖL2")), true));
    images.close();
}

TEST_F(FoldedKeys, SourcesAndTargetsAreOneIdInAnyCase)
{
    const struct {
        const char* table;
        const char* insert;
    } cases[] = {
        {"SOURCES", "INSERT INTO SOURCES (ID,CNN,SRC,FMT,BASIS) VALUES(?,'c',0,0,0)"},
        {"TARGETS", "INSERT INTO TARGETS (ID,PREF,PREF2) VALUES(?,0,1)"},
    };
    for (const auto& c : cases) {
        Db db = open(QStringLiteral("DSOURCES.MDB"), QString::fromLatin1(c.table));
        ASSERT_TRUE(ExecuteDML(db, SqlStatement(QString::fromLatin1(c.insert), {QStringLiteral("ÖLSRC")}), true)) << c.table;
        // A second ID that differs only in letter case is the same ID.
        EXPECT_FALSE(ExecuteDML(db, SqlStatement(QString::fromLatin1(c.insert), {QStringLiteral("ölsrc")}), false)) << c.table;
        EXPECT_EQ(RetrieveStrValue(db, SqlStatement(QStringLiteral("SELECT ID FROM %1 WHERE ID_KEY=?").arg(QString::fromLatin1(c.table)),
                                                    {FoldedKey(QStringLiteral("Ölsrc"))}),
                                   true),
                  QStringLiteral("ÖLSRC"))
            << c.table;
        db.close();
    }
}

}  // namespace
}  // namespace voran
