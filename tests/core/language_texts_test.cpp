#include "core/messages/captions.h"
#include "core/db/db_files.h"
#include "messages_fixture.h"
#include "support/damaged_files.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>

namespace voran {
namespace {

using LanguageTextsTest = test::MessagesTest;

TEST_F(LanguageTextsTest, TextOfANumberInTheUsersLanguage)
{
    EXPECT_EQ(GetText(12), QStringLiteral("Task"));
    EXPECT_EQ(GetText(1429, 0), QStringLiteral("Error..."));
    EXPECT_TRUE(gAppState.TextsLoaded);
    EXPECT_TRUE(QFileInfo::exists(gFolders.Data + QStringLiteral("VORAN.DB")));
    // A number without a row, beyond the table, or in a language without texts.
    EXPECT_TRUE(GetText(9).isEmpty());
    EXPECT_TRUE(GetText(30000).isEmpty());
    EXPECT_TRUE(GetText(-5).isEmpty());
    gUser.Language = 2;
    EXPECT_TRUE(GetText(12).isEmpty());
    EXPECT_EQ(GetText(12, 0), QStringLiteral("Task"));
    gUser.Language = 9;  // out of range: English
    EXPECT_EQ(GetText(12), QStringLiteral("Task"));
    EXPECT_EQ(LanguagesWithTexts(), std::vector<int> {0});
}

TEST_F(LanguageTextsTest, ShippedTextsFileHasOneSortedLinePerNumber)
{
    QFile f(test::sourceDir() + QStringLiteral("data/texts/TEXTS.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int previous = -1;
    while (!f.atEnd()) {
        const QList<QByteArray> fields = f.readLine().chopped(1).split('\t');
        ASSERT_EQ(fields.size(), 6) << fields.value(0).toStdString();
        const int n = fields[0].toInt();
        EXPECT_GT(n, previous);
        EXPECT_FALSE(fields[1].isEmpty()) << n;
        previous = n;
    }
}

TEST_F(LanguageTextsTest, RowsInAnyOrderAllLandInTheirCells)
{
    const QString path = gFolders.Data + QStringLiteral("OWN.DB");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("texts-test"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE TEXTS (idx1 TEXT, lang0 TEXT, Lang3 TEXT, OTHER TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO TEXTS VALUES ('0040', 'forty', 'vierzig', 'x')")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO TEXTS VALUES ('0007', 'seven', NULL, 'x')")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO TEXTS VALUES ('0012', 'twelve', 'zwoelf', 'x')")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("texts-test"));
    LoadTexts(path);
    EXPECT_EQ(gTexts.highest(), 40);
    EXPECT_EQ(gTexts.cell(0, 7), QStringLiteral("seven"));
    EXPECT_EQ(gTexts.cell(3, 12), QStringLiteral("zwoelf"));
    EXPECT_EQ(gTexts.cell(3, 40), QStringLiteral("vierzig"));
    EXPECT_TRUE(gTexts.cell(3, 7).isEmpty());
    EXPECT_TRUE(gTexts.cell(1, 12).isEmpty());
}

TEST_F(LanguageTextsTest, MissingDatabaseGivesEmptyTexts)
{
    LoadTexts(gFolders.Data + QStringLiteral("NONE.DB"));
    EXPECT_EQ(gTexts.highest(), 0);
    EXPECT_TRUE(gTexts.cell(0, 12).isEmpty());
}

TEST_F(LanguageTextsTest, AnOlderDatabaseIsReplacedAndACurrentOneKept)
{
    const QString path = LanguageDatabasePath();
    ASSERT_TRUE(EnsureLanguageDatabase(path));
    const QDateTime written = QFileInfo(path).lastModified();
    ASSERT_TRUE(EnsureLanguageDatabase(path));
    EXPECT_EQ(QFileInfo(path).lastModified(), written);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stamp-test"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE TEXTS_SOURCE SET STAMP='old'")));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE TEXTS SET LANG0='changed' WHERE IDX1='0012'")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("stamp-test"));
    ASSERT_TRUE(EnsureLanguageDatabase(path));
    LoadTexts(path);
    EXPECT_EQ(gTexts.cell(0, 12), QStringLiteral("Task"));
}

// A current database that lost rows or fails the quick check is written anew.
TEST_F(LanguageTextsTest, ADamagedOrIncompleteDatabaseIsWrittenAnew)
{
    const QString path = LanguageDatabasePath();
    const auto run = [&](const QString& sql) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("harm-test"));
        db.setDatabaseName(path);
        const bool ok = db.open() && QSqlQuery(db).exec(sql);
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("harm-test"));
        return ok;
    };
    const std::function<bool()> harms[] = {
        [&] { return run(QStringLiteral("DELETE FROM TEXTS WHERE IDX1='0012'")); },
        [&] { return test::DestroyIndexPage(path, QStringLiteral("sqlite_autoindex_TEXTS_1")); },
    };
    for (const auto& harm : harms) {
        ASSERT_TRUE(EnsureLanguageDatabase(path));
        ASSERT_TRUE(harm());
        ASSERT_TRUE(EnsureLanguageDatabase(path));
        LoadTexts(path);
        EXPECT_EQ(gTexts.cell(0, 12), QStringLiteral("Task"));
        EXPECT_EQ(gTexts.cell(0, 511), QStringLiteral("Start"));
        EXPECT_TRUE(PassesIntegrityCheck(path));
        EXPECT_TRUE(QDir(gFolders.Data).entryList({"VORAN.DB.*"}, QDir::Files).isEmpty());
    }
}

TEST_F(LanguageTextsTest, TaskCaptions)
{
    gTaskFile.Name = QStringLiteral("PLANT");
    TaskCaptionInfo task;
    task.title = QStringLiteral("Boiler house");
    task.balanceInterval = QStringLiteral("[01.01.2024 00:00; 02.01.2024 00:00)");
    EXPECT_EQ(GetFormCaption(task, false, false), QStringLiteral("Task: PLANT"));
    EXPECT_EQ(GetFormCaption(task, true, true),
              QStringLiteral("Task: PLANT (Boiler house) ... Balance [01.01.2024 00:00; 02.01.2024 00:00)"));
    task.variantId = 4;
    task.variantNumber = 3;
    EXPECT_EQ(GetFormCaption(task, false, false), QStringLiteral("Variant: PLANT /#3"));
    // Without texts the word is still "Task".
    gFolders.Data = test::freshFolder(QStringLiteral("NO-TEXTS")) + QStringLiteral("FILE/");
    QFile(test::home() + QStringLiteral("NO-TEXTS/FILE")).open(QIODevice::WriteOnly);
    ResetLanguageTexts();
    task.variantId = 0;
    EXPECT_EQ(GetFormCaption(task, false, false), QStringLiteral("Task: PLANT"));
    gAppState.LibraryMode = true;
    EXPECT_TRUE(GetProgramCaption().startsWith(QStringLiteral("ZADADEVI ")));
}

}  // namespace
}  // namespace voran
