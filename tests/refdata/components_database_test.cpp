// The components database that a new installation gets from the reference
// data: written once when missing, never again; and the heating values that
// its heats of formation give agree with published heats of combustion.

#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_openers.h"
#include "core/platform/paths.h"
#include "properties/components/combustion_heats.h"
#include "properties/components/component_lookup.h"
#include "properties/water/water_low_temperature.h"
#include "refdata/refdata.h"
#include "support/damaged_files.h"
#include "support/test_env.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace voran {
namespace {

// Gives each test a data folder of its own without a database in it. The folder is a global
// setting, so it is exchanged before the test and put back afterwards.
class ComponentsDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildFixedWords();
        saved_ = gFolders.Data;
        gFolders.Data = test::freshFolder(QStringLiteral("REFDATA"));
        // A components database still open from an earlier test would go on serving the old file
        // after the folder has changed.
        CloseComponentsDatabase();
        // The formation heat of steam is kept in a global and would otherwise carry over from
        // another test's database.
        gWaterPropertyCache.SteamFormationHeat = 0;
    }
    void TearDown() override
    {
        // The database is closed while the test folder is still the current one; only then does
        // the old folder come back.
        CloseComponentsDatabase();
        gWaterPropertyCache.SteamFormationHeat = 0;
        gFolders.Data = saved_;
    }

    // The path is formed anew at each call, so it follows when a test changes gFolders.Data
    // halfway through.
    static QString file() { return gFolders.Data + QStringLiteral("VFCH.DB"); }

    // Reads one value as text through a connection of its own, which is closed again before
    // returning, so no handle stays on the file while a test damages or compares it.
    static QString value(const QString& sql, const QVariantList& values = {})
    {
        Db db = Db::openFile(file(), false);
        const QString v = RetrieveStrValue(db, SqlStatement(sql, values), false);
        CloseObject(db);
        return v;
    }

    // Hashes the bytes of the file rather than its rows, so even a rewrite with the same content
    // counts as a change.
    static QByteArray digest()
    {
        return QCryptographicHash::hash(test::readFile(file()), QCryptographicHash::Sha256);
    }

    QString saved_;
};

TEST_F(ComponentsDatabase, AMissingDatabaseIsWrittenWithEveryRowOfTheReferenceData)
{
    ASSERT_FALSE(QFile::exists(file()));
    ASSERT_TRUE(EnsureComponentsDatabase());
    ASSERT_TRUE(QFile::exists(file()));
    // No half-finished file may stay beside the database once it has been written.
    EXPECT_FALSE(QFile::exists(file() + QStringLiteral(".NEW")));
    const struct {
        const char* table;
        const char* file;
    } tables[] = {{"CHEMELEM", "CHEMELEM"}, {"CHEMCOMP", "CHEMCOMP"}, {"ELEM", "ELEM"}, {"MIX", "MIX"},
                  {"FHEAT", "FHEAT"},       {"CRIT", "CRIT"},         {"VAPORCP", "VAPORCP"}};
    // The expected counts come from the reference tables themselves, so adding rows to that data
    // needs no change here.
    for (const auto& t : tables)
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t.table))).toInt(),
                  LoadReferenceTable(QString::fromLatin1(t.file)).rows.size())
            << t.table;
    EXPECT_EQ(value("SELECT COUNT(*) FROM PETRO"), "0");
    // The CAS number of air has 11 characters.
    EXPECT_EQ(value("SELECT CAS FROM CHEMCOMP WHERE NAME=?", {"Air"}), "132259-10-0");
    // TYPE tells how a composition is given: -1 marks a mixture, 0 a molecular formula and 1 a
    // mass composition, as the lookups at the end of this test confirm.
    EXPECT_EQ(value("SELECT TYPE FROM CHEMCOMP WHERE NAME=?", {"Air"}), "-1");
    EXPECT_EQ(value("SELECT USER_DEF FROM CHEMCOMP WHERE NAME=?", {"Methane"}), "0");
    EXPECT_EQ(value("SELECT REMARK FROM FHEAT F, CHEMCOMP C WHERE F.IDX=C.COUNT AND C.NAME=?", {"Water"}),
              "CODATA 1989");
    EXPECT_TRUE(value("SELECT REMARK FROM VAPORCP V, CHEMCOMP C WHERE V.IDX=C.COUNT AND C.NAME=?", {"Methane"})
                    .contains("298.15-1500 K"));
    // Read the way the program reads them: a formula, a mixture and a mass composition.
    int type = 99;
    const int methane = FindComponentByName(QStringLiteral("Methane"), type);
    ASSERT_GT(methane, 0);
    EXPECT_EQ(type, 0);
    // Formed from the elements in the database: 12.011 + 4 * 1.008 = 16.043.
    EXPECT_NEAR(GetComponentMWFromFormula(methane), 16.043, 1e-9);
    EXPECT_GT(FindComponentByName(QStringLiteral("Air"), type), 0);
    EXPECT_EQ(type, -1);
    EXPECT_GT(FindComponentByName(QStringLiteral("salinity"), type), 0);
    EXPECT_EQ(type, 1);
}

TEST_F(ComponentsDatabase, AnExistingDatabaseIsNeverChanged)
{
    ASSERT_TRUE(EnsureComponentsDatabase());
    {
        Db db = Db::openFile(file(), false);
        // One changed value and one deleted row stand for a user's own edits, which a later start
        // must neither undo nor fill up again.
        ASSERT_TRUE(ExecuteDML(db, SqlStatement("UPDATE CHEMCOMP SET MW=? WHERE NAME=?", {99.5, "Methane"}), true));
        ASSERT_TRUE(ExecuteDML(db, SqlStatement("DELETE FROM FHEAT WHERE NAME=?", {"Ethane"}), true));
        CloseObject(db);
    }
    // Taken after the connection is closed, so the edits are part of the file when it is hashed.
    const QByteArray edited = digest();
    EXPECT_TRUE(EnsureComponentsDatabase());
    EXPECT_EQ(digest(), edited);
    EXPECT_EQ(value("SELECT MW FROM CHEMCOMP WHERE NAME=?", {"Methane"}), "99.5");
    // Nor is a file written over that is there already.
    EXPECT_FALSE(WriteComponentsDatabase(gFolders.Data + QStringLiteral("VFCH.MDB")));
    EXPECT_EQ(digest(), edited);
}

// An empty database (no bytes, or tables without compounds) is filled from
// the reference data; a damaged one is kept as a backup, never over an earlier
// one, and written anew. Each says so.
TEST_F(ComponentsDatabase, AnEmptyOrDamagedDatabaseIsWrittenAnew)
{
    // The four lambdas ask for file() when they run, not here, so each one harms the database of
    // the folder that is current in the loop.
    const auto noBytes = [] { QFile(file()).resize(0); };
    // The tables stay and only the compounds go. The file is still a sound database, yet it counts
    // as empty.
    const auto noCompounds = [] {
        Db db = Db::openFile(file(), false);
        ExecuteSql(db, SqlStatement("DELETE FROM CHEMCOMP"));
        CloseObject(db);
    };
    const auto damagedIndex = [] { test::DestroyIndexPage(file(), QStringLiteral("CHEMCOMP_KEYS")); };
    const auto noDatabase = [] {
        QFile f(file());
        f.open(QIODevice::WriteOnly);
        // The QFile closes and flushes when the lambda ends, so the bytes are on disk before the
        // database is opened again.
        f.write(QByteArray(8192, 'x'));
    };
    // For each kind of harm: the words the message must contain and the files expected beside
    // VFCH.DB. A file without bytes holds nothing worth keeping and gets no backup; the other
    // three do.
    const struct {
        const char* what;
        std::function<void()> harm;
        const char* said;
        QStringList backups;
    } cases[] = {
        {"no bytes", noBytes, "is empty (it holds no compounds); it was filled from the shipped data.", {}},
        {"no compounds", noCompounds, "The old file is kept as " , {"VFCH.DB.BAK"}},
        {"damaged index", damagedIndex, "is damaged: it is kept as ", {"VFCH.DB.BAK"}},
        {"no database", noDatabase, "is damaged: it is kept as ", {"VFCH.DB.BAK"}},
    };
    for (const auto& c : cases) {
        // A folder for each case keeps the backup of one from being counted in the next.
        gFolders.Data = test::freshFolder(QStringLiteral("REFDATA-") + c.what);
        ASSERT_TRUE(EnsureComponentsDatabase());
        c.harm();
        // Drops what was recorded so far, so the single message required below can only come from
        // the repair.
        test::recorder().clear();
        EXPECT_TRUE(EnsureComponentsDatabase()) << c.what;
        int type = 0;
        EXPECT_GT(FindComponentByName(QStringLiteral("Methane"), type), 0) << c.what;
        // The lookup above may have left the shared connection open; it is closed before the file
        // is checked and before the folder changes.
        CloseComponentsDatabase();
        EXPECT_TRUE(PassesIntegrityCheck(file())) << c.what;
        // ASSERT, because the next line reads the first message and must not run on an empty list.
        ASSERT_EQ(test::recorder().shown.size(), 1u) << c.what;
        const QString said = test::recorder().shown[0].text;
        EXPECT_TRUE(said.startsWith("The components database " + file())) << c.what << said.toStdString();
        EXPECT_TRUE(said.contains(c.said)) << c.what << said.toStdString();
        for (const QString& backup : c.backups)
            EXPECT_TRUE(said.contains(gFolders.Data + backup)) << c.what << said.toStdString();
        // With VFCH.DB taken out, the list must match the expected backups exactly, so a forgotten
        // temporary file fails the test too. For the damaged index, VFCH.DB and VFCH.DB.BAK leave
        // just VFCH.DB.BAK.
        QStringList left = QDir(gFolders.Data).entryList({"VFCH*"}, QDir::Files, QDir::Name);
        left.removeOne("VFCH.DB");
        EXPECT_EQ(left, c.backups) << c.what;
    }
    // A second damage keeps the first backup.
    const QByteArray first = test::readFile(gFolders.Data + "VFCH.DB.BAK");
    noDatabase();
    EXPECT_TRUE(EnsureComponentsDatabase());
    EXPECT_EQ(test::readFile(gFolders.Data + "VFCH.DB.BAK"), first);
    EXPECT_TRUE(QFile::exists(gFolders.Data + "VFCH.DB.BAK2"));
    EXPECT_TRUE(PassesIntegrityCheck(file()));
}

TEST_F(ComponentsDatabase, AnOlderDatabaseIsBroughtToTheCurrentStructureOnceAndKeepsItsRows)
{
    ASSERT_TRUE(EnsureComponentsDatabase());
    {
        Db db = Db::openFile(file(), false);
        // An older structure is imitated by taking two tables and one column out of a current
        // database.
        ASSERT_TRUE(ExecuteSql(db, SqlStatement("DROP TABLE ALIAS")));
        ASSERT_TRUE(ExecuteSql(db, SqlStatement("DROP TABLE BWR")));
        ASSERT_TRUE(ExecuteSql(db, SqlStatement("ALTER TABLE PETRO DROP COLUMN KV210")));
        CloseObject(db);
    }
    // The key is noted before the upgrade. Other tables refer to a compound by this number, so it
    // is not enough that the name survives.
    const QString methane = value("SELECT COUNT FROM CHEMCOMP WHERE NAME=?", {"Methane"});
    ASSERT_FALSE(methane.isEmpty());
    EXPECT_TRUE(UpgradeComponentsDatabase());
    Db db = Db::openFile(file(), false);
    EXPECT_TRUE(TableExists(db, QStringLiteral("ALIAS")));
    EXPECT_TRUE(TableExists(db, QStringLiteral("BWR")));
    QString word;
    EXPECT_EQ(GetColumnType(db, QStringLiteral("PETRO"), QStringLiteral("KV210"), word), 8);
    EXPECT_EQ(word, QStringLiteral("NUMBER"));
    CloseObject(db);
    EXPECT_EQ(value("SELECT COUNT FROM CHEMCOMP WHERE NAME=?", {"Methane"}), methane);
    // A current database stays exactly as it is.
    const QByteArray current = digest();
    EXPECT_TRUE(UpgradeComponentsDatabase());
    EXPECT_EQ(digest(), current);
}

// Heating values formed from the database's heats of formation, as the
// combustion operations form them, against published heats of combustion.
TEST_F(ComponentsDatabase, HeatingValuesAgreeWithPublishedHeatsOfCombustion)
{
    ASSERT_TRUE(EnsureComponentsDatabase());
    const ReferenceTable heats = LoadReferenceTable(QStringLiteral("FHEAT"));
    double water = 0, steam = 0;
    for (const QStringList& row : heats.rows) {
        if (heats.cell(row, "NAME") == QLatin1String("Water"))
            water = heats.cell(row, "HEAT").toDouble();
        if (heats.cell(row, "NAME") == QLatin1String("Steam"))
            steam = heats.cell(row, "HEAT").toDouble();
    }
    // Liquid water has the lower, more negative heat of formation. The check also stops the test
    // when neither row was found, since 0 is not less than 0.
    ASSERT_LT(water, steam);
    const ReferenceTable published = LoadReferenceTable(QStringLiteral("HCOMB"));
    // Guards the loop as well: with an empty table it would check nothing and pass.
    ASSERT_EQ(published.rows.size(), 5);
    for (const QStringList& row : published.rows) {
        const QString name = published.cell(row, "NAME");
        int type = 0;
        const int id = FindComponentByName(name, type);
        ASSERT_GT(id, 0) << name.toStdString();
        double formation = 0, lower = 0, higher = 0;
        CombustionCode code = CombustionCode::Ok;
        ASSERT_TRUE(GetCombustionHeats(id, formation, lower, higher, code)) << name.toStdString();
        const double m = GetComponentMW(name, type, id);
        // J/kg times kg/kmol gives J/kmol; the file holds kJ/kmol.
        const double hhv = published.cell(row, "HHV").toDouble();
        // The lower value leaves out the heat of condensing the water formed. With 2 kmol of water
        // per kmol of fuel and about 44000 kJ/kmol between steam and liquid, 890600 becomes about
        // 802600 kJ/kmol.
        const double lhv = hhv - published.cell(row, "WATER").toDouble() * (steam - water);
        // A ratio lets one limit of 0.5 percent serve small and large fuels alike. For methane,
        // about 55.5e6 J/kg * 16.043 / 1000 gives roughly 890400 kJ/kmol.
        EXPECT_NEAR(higher * m / 1000 / hhv, 1.0, 0.005) << name.toStdString();
        EXPECT_NEAR(lower * m / 1000 / lhv, 1.0, 0.005) << name.toStdString();
    }
}

}  // namespace
}  // namespace voran
