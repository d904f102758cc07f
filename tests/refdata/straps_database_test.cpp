// The auxiliary tables database: a new file gets its eight tables and the
// water tables of the shipped data (which our own IAPWS code gives again),
// an existing file keeps its rows, the header and point checks of each kind,
// and the writes: blank numbers left out or set to Null, a point found by
// its x as a number, a table deleted with its points.

#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_openers.h"
#include "core/platform/paths.h"
#include "properties/kernel/water/if97_region1.h"
#include "properties/kernel/water/steam_viscosity.h"
#include "refdata/refdata.h"
#include "support/test_env.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace voran {
namespace {

// Each test works in a fresh data folder. The folder path is a global, so it is saved before the
// change and put back afterwards, or later tests in the same process would keep using this one.
class StrapsDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildFixedWords();
        saved_ = gFolders.Data;
        gFolders.Data = test::freshFolder(QStringLiteral("STRAPS-DB"));
        test::recorder().clear();
    }
    void TearDown() override
    {
        // The database is closed while the data folder still points to the test's own folder, also
        // when an assertion ended the test early.
        CloseObject(db_);
        gFolders.Data = saved_;
    }
    QString value(const QString& sql, const QVariantList& values = {}) const
    {
        return RetrieveStrValue(db_, SqlStatement(sql, values), false);
    }
    QString file() const { return paths::databaseFile(paths::join(gFolders.Data, QStringLiteral("STRAPS.MDB"))); }

    Db db_;
    QString saved_;
};

// The file is created, seeded, edited, closed and checked again. The second check must not refill
// a table the user has thinned out, so the counts after it show whether any seed rows came back.
TEST_F(StrapsDatabase, NewFileGetsItsTablesAndTheWaterSeedWhichAnExistingFileKeeps)
{
    ASSERT_TRUE(EnsureStrapsDatabase());
    ASSERT_TRUE(OpenStrapsForEditing(db_, QString()));
    for (const char* t : {"TANK", "TANK2", "DENS", "DENS2", "VISC", "VISC2", "AUX", "AUX2"})
        EXPECT_TRUE(TableExists(db_, QString::fromLatin1(t))) << t;
    EXPECT_EQ(value("SELECT DESCR FROM DENS WHERE ID='H2O'"), "Water 101325 Pa, IAPWS-IF97");
    EXPECT_EQ(value("SELECT YUNIT FROM VISC WHERE ID='H2O'"), "PAS");
    EXPECT_EQ(value("SELECT count(*) FROM DENS2 WHERE ID='H2O'"), "20");
    EXPECT_EQ(value("SELECT YVAL FROM DENS2 WHERE XVAL=25"), "997.048");
    // The user's changes survive the next start and a new check of the tables.
    ASSERT_TRUE(ExecuteDML(db_, SqlStatement("DELETE FROM DENS2 WHERE XVAL>0"), true));
    // Closing and opening again stands for the next program start; the check in between is the
    // step that could restore rows.
    CloseObject(db_);
    ASSERT_TRUE(EnsureStrapsDatabase());
    ASSERT_TRUE(OpenStrapsForEditing(db_, QString()));
    EXPECT_EQ(value("SELECT count(*) FROM DENS2"), "1");
    EXPECT_EQ(value("SELECT count(*) FROM VISC2"), "20");
}

// Source: the shipped rows against IAPWS-IF97 region 1 and the IAPWS 2008
// viscosity at 101325 Pa; tolerance half a unit of the sixth digit.
TEST_F(StrapsDatabase, WaterSeedIsWhatTheIapwsFormulationsGive)
{
    const ReferenceTable t = LoadReferenceTable(QStringLiteral("WATERTABLES"));
    // That is 20 temperatures for each of the two tables, matching the counts in the seeded
    // database.
    ASSERT_EQ(t.rows.size(), 40);
    for (const QStringList& row : t.rows) {
        const double tK = 273.15 + t.cell(row, "T_C").toDouble();
        // region1() takes the pressure in MPa and the temperature in K and returns the specific
        // volume, so density is its reciprocal.
        const double rho = 1.0 / if97::region1(0.101325, tK).v;
        // The viscosity uses the density just calculated, not the rounded one in the table, so the
        // two tables are tested independently.
        const double expected = t.cell(row, "TABLE") == "DENS" ? rho : if97::steamViscosity(rho, tK);
        // The tolerance scales with the value: about 0.005 for a density of 997.
        EXPECT_NEAR(t.cell(row, "VALUE").toDouble(), expected, 5e-6 * expected) << row.join(' ').toStdString();
    }
}

TEST_F(StrapsDatabase, HeaderBoundsFollowTheKind)
{
    // Only the dead volume and the y limits vary between cases; the x limits stay blank so that
    // they cannot be the field reported.
    auto header = [](const QString& dead, const QString& yMin, const QString& yMax) {
        return QStringList{"T1", "d", "C", "KG/M^3", dead, "", "", yMin, yMax};
    };
    // The result is the index of the bad field, or -1. Density is held to 0 to 20000, and
    // viscosity may not be negative but passes at 1e9. A tank's dead volume may not be negative
    // though its y minimum may, and the auxiliary kind accepts all three values tried.
    const struct {
        int kind;
        QStringList header;
        int bad;
    } cases[] = {
        {kStrapDensity, header("", "0", "20000"), -1},
        {kStrapDensity, header("", "", "20001"), kStrapYMax},
        {kStrapDensity, header("", "-1", ""), kStrapYMin},
        {kStrapViscosity, header("", "-0.001", ""), kStrapYMin},
        {kStrapViscosity, header("", "0", "1e9"), -1},
        {kStrapTank, header("-1", "", ""), kStrapDead},
        {kStrapTank, header("0", "-5", "1e9"), -1},
        {kStrapAux, header("-1", "-1e9", "1e9"), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindBadStrapHeaderField(c.kind, c.header), c.bad) << c.kind << " " << c.header.join(',').toStdString();
}

TEST_F(StrapsDatabase, HeadersLeaveBlankNumbersOutAndSetThemNullOnChange)
{
    // EnsureStrapsDatabase() is not called here, so opening for editing has to provide the tables
    // by itself.
    ASSERT_TRUE(OpenStrapsForEditing(db_, QString()));
    ASSERT_EQ(SaveStrapHeaderNew(db_, kStrapTank, {"T1", "Tank", "M", "M^3", "1", "0", "5", "", ""}), RowSave::Saved);
    // In SQLite, joining with a Null makes the whole result Null; quote() turns it into the word
    // NULL, so a blank stored as Null can be told from an empty text or 0.
    EXPECT_EQ(value("SELECT quote(YMIN)||quote(XMAX) FROM TANK"), "NULL5.0");
    // The last argument is the key of the stored row. The dead volume and x maximum, filled
    // before, are now blank and must be cleared, not left at their old values.
    ASSERT_EQ(SaveStrapHeaderChanged(db_, kStrapTank, {"T1", "Tank 1", "M", "M^3", "", "", "", "", ""}, "T1"),
              RowSave::Saved);
    EXPECT_EQ(value("SELECT DESCR||quote(VDEAD)||quote(XMAX) FROM TANK"), "Tank 1NULLNULL");
    EXPECT_EQ(value("SELECT count(*) FROM TANK"), "1");
}

TEST_F(StrapsDatabase, StrappingPointsNeverLetTheVolumeFall)
{
    ASSERT_TRUE(OpenStrapsForEditing(db_, QString()));
    const QStringList tank = {"T1", "Tank", "M", "M^3", "", "0", "10", "", "100"};
    const QStringList dens = {"D1", "Oil", "C", "KG/M^3", "", "0", "100", "800", "900"};
    ASSERT_EQ(SaveStrapHeaderNew(db_, kStrapTank, tank), RowSave::Saved);
    // The first pair sets the element type that the bare braces of the second one take.
    for (const auto& [x, y] : {std::pair{"1", "10"}, {"3", "30"}})
        ASSERT_EQ(SaveStrapPointNew(db_, kStrapTank, "T1", x, y), RowSave::Saved);
    // No header is stored for D1: a point can be saved without one, and the check below takes its
    // limits from the header texts passed to it.
    ASSERT_EQ(SaveStrapPointNew(db_, kStrapDensity, "D1", "20", "850"), RowSave::Saved);
    // The result is 0 for a bad x, 1 for a bad y and -1 for neither. Between the stored points
    // 1:10 and 3:30, a y at x = 2 may run from 10 to 30, so 10 passes while 9 and 31 fail. At
    // "0,5" only the right neighbour limits y. The x of 11 and the y of 101 break the header's
    // limits instead.
    const struct {
        int kind;
        QStringList header;
        const char* x;
        const char* y;
        int bad;
    } cases[] = {
        {kStrapTank, tank, "2", "20", -1},   {kStrapTank, tank, "2", "9", 1},     {kStrapTank, tank, "2", "31", 1},
        {kStrapTank, tank, "2", "10", -1},   {kStrapTank, tank, "11", "50", 0},   {kStrapTank, tank, "5", "101", 1},
        {kStrapTank, tank, "0,5", "5", -1},  {kStrapDensity, dens, "30", "899", -1},
        {kStrapDensity, dens, "10", "801", -1}, {kStrapDensity, dens, "30", "901", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindBadStrapPoint(db_, c.kind, c.header, c.x, c.y), c.bad) << c.x << " " << c.y;
}

// The x value identifies a point and is compared as a number, so its spelling does not matter when
// saving, changing or deleting.
TEST_F(StrapsDatabase, PointsAreFoundByTheirNumberAndTablesDeletedWhole)
{
    ASSERT_TRUE(OpenStrapsForEditing(db_, QString()));
    ASSERT_EQ(SaveStrapHeaderNew(db_, kStrapAux, {"A", "", "C", "1", "", "", "", "", ""}), RowSave::Saved);
    ASSERT_EQ(SaveStrapPointNew(db_, kStrapAux, "A", "1.5", "2"), RowSave::Saved);
    // "1.50" is the point at 1.5: a new point there updates it.
    ASSERT_EQ(SaveStrapPointNew(db_, kStrapAux, "A", "1.50", "3"), RowSave::Saved);
    EXPECT_EQ(value("SELECT count(*)||':'||YVAL FROM AUX2"), "1:3.0");
    // The last argument is the old x: "1.500" finds the point at 1.5, which then moves to 2.25.
    ASSERT_EQ(SaveStrapPointChanged(db_, kStrapAux, "A", "2,25", "4", "1.500"), RowSave::Saved);
    EXPECT_EQ(value("SELECT XVAL||':'||YVAL FROM AUX2"), "2.25:4.0");
    // A point of another table at the same x shows that the delete below goes by table and not by
    // x alone.
    ASSERT_EQ(SaveStrapPointNew(db_, kStrapAux, "B", "2.25", "5"), RowSave::Saved);
    EXPECT_EQ(DeleteStrapPoint(db_, kStrapAux, "A", "7"), RowDelete::Refused);
    // The key matches in any case, so "a" removes table A with its points, and only B's point
    // remains.
    ASSERT_EQ(DeleteStrapTable(db_, kStrapAux, "a"), RowDelete::Deleted);
    EXPECT_EQ(value("SELECT count(*) FROM AUX"), "0");
    EXPECT_EQ(value("SELECT group_concat(ID) FROM AUX2"), "B");
    EXPECT_EQ(StrapNumberKey(" 1.50 "), "1.5");
}

}  // namespace
}  // namespace voran
