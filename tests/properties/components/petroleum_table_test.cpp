// The petroleum-fraction table of the task's components: a row from the
// components database's PETRO table with the liquid-density parameters from
// their fallbacks, a mixture's row by the petroleum mixing rule, the
// critical row of a fraction from its boiling point and gravity, the molar
// mass of a fraction, and the per-stream petroleum table.

#include "properties/components/component_functions.h"
#include "properties/components/component_lookup.h"
#include "properties/components/component_table_load.h"
#include "properties/components/component_table_rows.h"
#include "properties/components/component_tables.h"
#include "properties/components/stream_component_tables.h"
#include "properties/petro/petro_wrappers.h"
#include "solver/equation_system.h"
#include "component_tables_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace voran {
namespace {

constexpr double kR = 8314.5;
constexpr double kTol = 1e-9;

class PetroleumTable : public test::ComponentTablesTest {
protected:
    // The fixture's database with PETRO rows and a compound the library knows.
    void MakePetroleumDatabase()
    {
        MakeDatabase();
        test::ComponentsDatabaseTest::MakeDatabase({
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,MW,USER_DEF) VALUES(20,'Butane (n-)',0,58.12,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,MW,USER_DEF) VALUES(21,'Gas oil',2,0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,MW,USER_DEF) VALUES(22,'Ethylene',0,28.054,0)",
            "INSERT INTO PETRO (IDX,SPGR,MEABP,KV100,KV210) VALUES(9,0.75,400,1.2,0.7)",
            "INSERT INTO PETRO (IDX,SPGR,MEABP,KV100,KV210) VALUES(21,0.92,700,NULL,NULL)",
        });
    }
    QString StartLog()
    {
        gRunFiles.RunLog = test::freshFolder(QStringLiteral("PETROLOG")) + QStringLiteral("RUN.LOG");
        gCalcError.ObjectKind = QStringLiteral("E");
        gCalcError.ObjectName = QStringLiteral("E1");
        return gRunFiles.RunLog;
    }
    static double sgDensity(double sg)
    {
        int code = 0;
        return SpecificGravityToDensity(kPetroSI, sg, code);
    }
};

TEST_F(PetroleumTable, RowBySource)
{
    StartResolvedTask({"Alphane"});
    MakePetroleumDatabase();
    ASSERT_TRUE(OpenComponentsDatabase());
    double tc = 0, pc = 0, vc = 0, zc = 0, omega = 0;
    ASSERT_EQ(CallTABCRIT(kPetroSI, QStringLiteral("Ethylene"), tc, pc, vc, zc, omega), 0);
    struct Case {
        const char* name;
        bool answered;
        double sg, meabp, kv100, kv210;  // as stored: K and cSt
        double rackettZ, srkOmega, volume;
    };
    const Case cases[] = {
        // The PETRO row; no liquid-density parameters anywhere.
        {"Naphtha", true, 0.75, 400, 1.2, 0.7, 0, 0, 0},
        // No PETRO row: the parameters from the database's critical row.
        {"Alphane", true, 0, 0, 0, 0, 0.28, 0.1, kR * 400 * 0.28 / 4e6},
        // The library's table under the library name form (Hankinson-Thomson).
        {"Butane (n-)", true, 0, 0, 0, 0, 0.273, 0.2008, 0.2544},
        // A value that table has none of: from the library's critical table.
        {"Ethylene", true, 0, 0, 0, 0, 0.2815, omega, 0.131},
        // Missing viscosities stay 0.
        {"Gas oil", true, 0.92, 700, 0, 0, 0, 0, 0},
        {"Nothing", false, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        PetroleumFractionTable t;
        ResizePetroleumFractionTable(2, t);
        t.MeABP[2] = t.RackettZ[2] = 99;  // stale values of a former row
        EXPECT_EQ(LoadPetroleumFractionData(QString::fromLatin1(c.name), 2, gChemDb.database, t), c.answered)
            << c.name;
        EXPECT_NEAR(t.SpecificGravity[2], c.sg, kTol) << c.name;
        EXPECT_NEAR(t.MeABP[2], c.meabp, kTol) << c.name;
        EXPECT_NEAR(t.KV100[2], c.kv100 * 1e-6, kTol) << c.name;
        EXPECT_NEAR(t.KV210[2], c.kv210 * 1e-6, kTol) << c.name;
        EXPECT_NEAR(t.LiquidDensity[2], c.sg > 0 ? sgDensity(c.sg) : 0, kTol) << c.name;
        EXPECT_NEAR(t.RackettZ[2], c.rackettZ, kTol) << c.name;
        EXPECT_NEAR(t.SrkOmega[2], c.srkOmega, kTol) << c.name;
        EXPECT_NEAR(t.CharacteristicVolume[2], c.volume, kTol) << c.name;
    }
}

TEST_F(PetroleumTable, MainTableWithMixtures)
{
    StartResolvedTask({"Naphtha", "Blend", "Halfmix", "Nothing"});
    MakePetroleumDatabase();
    const TaskModel before = gTask;
    ASSERT_EQ(LoadPetroleumFractionTable(), TableLoadCode::Ok);
    EXPECT_TRUE(gTask == before);
    const PetroleumFractionTable& t = gPetroFractions;
    ASSERT_EQ(t.count(), 4);
    EXPECT_EQ(t.ValidCount, 2);    // Naphtha and Blend
    EXPECT_EQ(t.MixtureCount, 2);  // Halfmix counted though it got no row
    EXPECT_EQ(t.Name[1], QStringLiteral("Naphtha"));
    EXPECT_NEAR(t.MeABP[1], 400, kTol);

    // Blend: Alphane 0.6 and Betane 0.4, each with its critical row.
    const double v1 = kR * 400 * 0.28 / 4e6, v2 = kR * 500 * 0.26 / 3e6;
    const double sumV = 0.6 * v1 + 0.4 * v2;
    const double sumV23 = 0.6 * std::pow(v1, 2.0 / 3) + 0.4 * std::pow(v2, 2.0 / 3);
    const double sumV13 = 0.6 * std::cbrt(v1) + 0.4 * std::cbrt(v2);
    EXPECT_EQ(t.Name[2], QStringLiteral("Blend"));
    EXPECT_NEAR(t.RackettZ[2], 0.6 * 0.28 + 0.4 * 0.26, kTol);
    EXPECT_NEAR(t.SrkOmega[2], 0.6 * 0.1 + 0.4 * 0.2, kTol);
    EXPECT_NEAR(t.CharacteristicVolume[2], (sumV + 3 * sumV23 * sumV13) / 4, kTol);
    EXPECT_EQ(t.SpecificGravity[2] + t.MeABP[2] + t.KV100[2] + t.KV210[2], 0);
    ASSERT_EQ(gPetroFractionMixtures[2].count(), 2);
    EXPECT_EQ(gPetroFractionMixtures[2].Name[2], QStringLiteral("Betane"));
    EXPECT_NEAR(gPetroFractionMixtures[2].CharacteristicVolume[2], v2, kTol);

    // Halfmix: its Nopc has no volume, an error of the rule: no main row.
    EXPECT_TRUE(t.Name[3].isEmpty());
    EXPECT_EQ(t.CharacteristicVolume[3], 0);
    EXPECT_EQ(gPetroFractionMixtures[3].count(), 2);

    EXPECT_EQ(t.Name[4], QStringLiteral("Nothing"));
    EXPECT_FALSE(IsPetroleumRowComplete(t, 4));
}

TEST_F(PetroleumTable, NoDataIsLoggedOncePerReset)
{
    StartResolvedTask({"Nothing"});
    MakePetroleumDatabase();
    const QString log = StartLog();
    const TaskModel before = gTask;
    for (int request = 0; request < 3; ++request)
        EXPECT_EQ(LoadPetroleumFractionTable(), TableLoadCode::Ok);
    EXPECT_TRUE(gPetroFractions.NoData);
    EXPECT_EQ(QString::fromUtf8(test::readFile(log)).count(QStringLiteral("Error #209 ")), 1);
    InitSolverVariables();
    EXPECT_EQ(LoadPetroleumFractionTable(), TableLoadCode::Ok);
    EXPECT_EQ(QString::fromUtf8(test::readFile(log)).count(QStringLiteral("Error #209 ")), 2);
    EXPECT_TRUE(gTask == before);
}

// A fraction without critical constants of its own gets them from its
// boiling point and gravity (4D3.1, 4D4.1, 2B3.1); Vc and Zc stay 0.
TEST_F(PetroleumTable, CriticalRowOfAFractionFromItsBoilingPointAndGravity)
{
    StartResolvedTask({"Naphtha", "Alphane"});
    MakePetroleumDatabase();
    const TaskModel before = gTask;
    ASSERT_EQ(LoadCriticalConstantTable(), TableLoadCode::Ok);
    EXPECT_TRUE(gTask == before);
    double tc = 0, pc = 0, omega = 0;
    ASSERT_EQ(CallPROC4D3_1(kPetroSI, kPetroSI, 400, 0.75, tc), 0);
    ASSERT_EQ(CallPROC4D4_1(kPetroSI, kPetroSI, 400, 0.75, pc), 0);
    ASSERT_EQ(CallPROC2B3_1(kPetroSI, 400, 0.75, 0, omega), 0);
    const ComponentCriticalTable& t = gCritical;
    EXPECT_EQ(t.ValidCount, 2);
    EXPECT_NEAR(t.Tc[1], tc, kTol);
    EXPECT_NEAR(t.Pc[1], pc, 1e-6);
    EXPECT_NEAR(t.Omega[1], omega, kTol);
    EXPECT_EQ(t.Vc[1], 0);
    EXPECT_EQ(t.Zc[1], 0);
    EXPECT_EQ(t.DatabaseType[1], 2);
    EXPECT_NEAR(t.Tc[2], 400, kTol);  // a compound keeps its own row
    EXPECT_GT(gPetroFractions.ValidCount, 0);

    // A row filled outside the loaders (the component editor) learns the
    // fraction's type from the database.
    ComponentCriticalTable single;
    ResizeCriticalConstantTable(1, single);
    EXPECT_TRUE(LoadComponentCriticalConstants(QStringLiteral("naphtha"), 1, gChemDb.database, single));
    EXPECT_NEAR(single.Tc[1], tc, kTol);
    EXPECT_TRUE(gTask == before);
}

TEST_F(PetroleumTable, MolarMassOfAFraction)
{
    // Without viscosities and outside 2B2.1's range: the viscosities of
    // 11A4.2 and 11A4.2B go into 2B2.3.
    double kv100 = 0, kv210 = 0, expected = 0, direct = 0;
    ASSERT_EQ(CallPROC2B2_1(kPetroSI, 700, 0.92, 0, direct), 116);
    ASSERT_EQ(CallPROC11A4_2(kPetroSI, kPetroSI, 700, 0.92, kv100), 0);
    ASSERT_EQ(CallPROC11A4_2B(kPetroSI, kPetroSI, 700, 0.92, kv210), 0);
    ASSERT_EQ(CallPROC2B2_3(kPetroSI, kv100, kv210, 0.92, 0, expected), 0);
    gCalcError.ErrorCode = 999;
    EXPECT_NEAR(GetPetroleumFractionMW(700, 0.92, 0, 0), expected, 1e-9);
    EXPECT_EQ(gCalcError.ErrorCode, 0);
    EXPECT_GT(expected, 200);

    // Given viscosities are used as they are.
    double given = 0;
    ASSERT_EQ(CallPROC2B2_3(kPetroSI, 3e-5, 5e-6, 0.92, 0, given), 0);
    EXPECT_NEAR(GetPetroleumFractionMW(700, 0.92, 3e-5, 5e-6), given, 1e-9);

    // Within 2B2.1's range its result wins.
    ASSERT_EQ(CallPROC2B2_1(kPetroSI, 400, 0.75, 0, direct), 0);
    EXPECT_NEAR(GetPetroleumFractionMW(400, 0.75, 3e-5, 5e-6), direct, 1e-9);

    // No gravity: 0 and the library's code.
    EXPECT_EQ(GetPetroleumFractionMW(700, 0, 0, 0), 0.0);
    EXPECT_EQ(gCalcError.ErrorCode, 105);
}

TEST_F(PetroleumTable, DatabaseFractionGetsItsMolarMassFromItsPetroleumData)
{
    StartResolvedTask({"Naphtha"});  // the fresh data folder of the database
    MakePetroleumDatabase();
    const double expected = GetPetroleumFractionMW(700, 0.92, 0, 0);
    ASSERT_GT(expected, 0);
    EXPECT_NEAR(GetComponentMW(QStringLiteral("Gas oil"), kComponentPetroleumFraction, 21), expected, kTol);
    // a fraction without petroleum data has none
    EXPECT_EQ(GetComponentMW(QStringLiteral("Nothing"), kComponentPetroleumFraction, 0), 0.0);
}

TEST_F(PetroleumTable, StreamTableTakesEachPartOnce)
{
    StartResolvedTask({"Naphtha", "Alphane", "Blend", "Other mix", "Betane"});
    MakePetroleumDatabase();
    gTask.Components.ConcCalculated(1, 1) = 0.2;
    gTask.Components.ConcCalculated(1, 2) = 0.3;
    gTask.Components.ConcCalculated(1, 3) = 0.25;
    gTask.Components.ConcCalculated(1, 4) = 0.25;
    gTask.Components.ConcCalculated(1, 5) = 0;  // Betane absent as itself
    const TaskModel before = gTask;
    PetroleumFractionTable t;
    ASSERT_TRUE(BuildStreamPetroleumTable(1, t));
    EXPECT_TRUE(gTask == before);
    // Naphtha, Alphane; then Blend's Betane; Other mix's Gammane (Alphane is in).
    ASSERT_EQ(t.count(), 4);
    EXPECT_EQ(t.Name[1], QStringLiteral("Naphtha"));
    EXPECT_NEAR(t.MeABP[1], 400, kTol);
    EXPECT_EQ(t.Name[2], QStringLiteral("Alphane"));
    EXPECT_NEAR(t.RackettZ[2], 0.28, kTol);
    EXPECT_EQ(t.Name[3], QStringLiteral("Betane"));
    EXPECT_NEAR(t.RackettZ[3], 0.26, kTol);
    EXPECT_EQ(t.Name[4], QStringLiteral("Gammane"));
    EXPECT_EQ(t.RackettZ[4], 0);  // no data for it anywhere
}

TEST_F(PetroleumTable, WithoutDatabaseTheStreamTableIsEmpty)
{
    StartResolvedTask({"Naphtha"});
    gTask.Components.ConcCalculated(1, 1) = 1;
    const TaskModel before = gTask;
    PetroleumFractionTable t;
    EXPECT_FALSE(BuildStreamPetroleumTable(1, t));
    EXPECT_EQ(t.count(), 0);
    EXPECT_EQ(LoadPetroleumFractionTable(), TableLoadCode::DatabaseMissing);
    EXPECT_EQ(GetPetroleumFractionMW(0, 0, 0, 0), 0.0);
    EXPECT_TRUE(gTask == before);
}

}  // namespace
}  // namespace voran
