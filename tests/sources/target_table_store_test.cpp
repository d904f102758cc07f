// Storing the whole target table at once: the rows end up equal to the
// table's entries whose source is registered, or nothing changes.
#include "core/messages/language_texts.h"
#include "register_fixture.h"
#include "sources/register_statements.h"
#include "sources/source_kinds.h"

namespace voran {
namespace {

using test::Register;

class TargetTableStore_ : public Register {
protected:
    static void storeTarget(const QString& id)
    {
        const int i = FindSourceIndex(id);
        ASSERT_GT(i, 0);
        ASSERT_TRUE(AddTargetFromSource(i));
        ASSERT_EQ(SaveTargetRecord(gTargets.Count, true), 0);
    }
    QStringList storedIds() const
    {
        Db db = Db::openFile(file(), false);
        const QStringList ids = ReadRecordsetColumn(OpenRecordset(db, SqlSelectTargets("ID")), "ID");
        db.close();
        return ids;
    }
};

TEST_F(TargetTableStore_, TheRowsBecomeTheEntriesWhoseSourceIsRegistered)
{
    for (const char* id : {"ALPHA", "BETA", "GONE"})
        storeSource(QLatin1String(id), source_kind::kSqlServer);
    for (const char* id : {"ALPHA", "BETA", "GONE"})
        storeTarget(QLatin1String(id));
    ASSERT_EQ(DeleteSourceRecord(QStringLiteral("GONE")), 0);
    ResetSourceTables();
    LoadTargets();
    ASSERT_EQ(gTargets.Count, 2);

    // BETA removed, ALPHA changed, and an entry whose source is not registered.
    DeleteTargetEntry(2);
    gTargets[1].T = QStringLiteral("TT");
    ++gTargets.Count;
    ResizeTargetTableArrays();
    gTargets[2].ID = QStringLiteral("LOOSE");
    SetDefaultTargetSymbols(gTargets[2]);

    const TargetTableStore result = StoreTargetTable();
    EXPECT_TRUE(result.stored);
    EXPECT_EQ(result.message, QString());
    EXPECT_EQ(result.removedOrphans, 1);
    EXPECT_EQ(result.unregistered, QStringList {"LOOSE"});
    EXPECT_EQ(storedIds(), QStringList {"ALPHA"});
    EXPECT_EQ(stored(SqlStatement("SELECT T FROM TARGETS WHERE ID='ALPHA'")), QStringLiteral("TT"));
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(TargetTableStore_, AFailingRowLeavesEveryRowAsItWas)
{
    for (const char* id : {"ALPHA", "BETA"})
        storeSource(QLatin1String(id), source_kind::kSqlServer);
    storeTarget(QStringLiteral("ALPHA"));
    storeTarget(QStringLiteral("BETA"));
    // A symbol longer than its column refuses the row of BETA.
    gTargets[2].T = QStringLiteral("TOOLONG");
    DeleteTargetEntry(1);
    const QByteArray before = test::readFile(file());
    const TargetTableStore result = StoreTargetTable();
    EXPECT_FALSE(result.stored);
    EXPECT_EQ(result.message,
              GetText(979) + QStringLiteral(" 'BETA':\n") + GetText(273) + QStringLiteral("\n\n") + GetText(9971));
    EXPECT_EQ(storedIds(), (QStringList {"ALPHA", "BETA"}));
    EXPECT_EQ(stored(SqlStatement("SELECT T FROM TARGETS WHERE ID='BETA'")), QStringLiteral("T"));
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(TargetTableStore_, ARegisterThatCannotBeOpenedIsNamed)
{
    gFolders.Conf.clear();
    const TargetTableStore result = StoreTargetTable();
    EXPECT_FALSE(result.stored);
    EXPECT_EQ(result.message, GetText(785) + QStringLiteral(" - TARGETS\n\n") + GetText(9971));
}

}  // namespace
}  // namespace voran
