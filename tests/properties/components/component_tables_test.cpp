// The component property tables filled from a components database: one
// row per source, the main tables with their mixtures' pseudo rows, the
// "no data" load logged once until the equation-system reset.

#include "properties/components/component_table_load.h"
#include "properties/components/component_table_mixing.h"
#include "properties/components/component_table_rows.h"
#include "properties/components/component_tables.h"
#include "solver/equation_system.h"
#include "component_tables_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace voran {
namespace {

constexpr double kR = 8314.5;
constexpr double kTol = 1e-9;

class ComponentTables : public test::ComponentTablesTest {
protected:
    QString StartLog()
    {
        gRunFiles.RunLog = test::freshFolder(QStringLiteral("TABLELOG")) + QStringLiteral("RUN.LOG");
        gCalcError.ObjectKind = QStringLiteral("E");
        gCalcError.ObjectName = QStringLiteral("E1");
        return gRunFiles.RunLog;
    }
    static int Count(const QString& log, const QString& text)
    {
        return int(QString::fromUtf8(test::readFile(log)).count(text));
    }
};

TEST_F(ComponentTables, CriticalRowBySource)
{
    StartResolvedTask({"Alphane"});
    MakeDatabase();
    ASSERT_TRUE(OpenComponentsDatabase());
    struct Case {
        const char* name;
        bool answered;
        double Tc, PcMPa, Zc, omega;
    };
    const Case cases[] = {
        {"Alphane", true, 400, 4.0, 0.28, 0.1},
        {"alphane", true, 400, 4.0, 0.28, 0.1},   // names compared without regard to case
        {"Di'ene", true, 450, 4.5, 0.27, 0.15},   // an apostrophe is part of the name
        {"Nopc", false, 0, 0, 0, 0},              // a stored Pc of 0 is no row
        {"Gammane", false, 0, 0, 0, 0},           // no row, and the library does not answer
        {"Blend", false, 0, 0, 0, 0},             // mixtures have no critical row of their own
    };
    for (const Case& c : cases) {
        ComponentCriticalTable t;
        ResizeCriticalConstantTable(2, t);
        t.Tc[2] = t.DatabaseId[2] = 99;  // stale values of a former row
        EXPECT_EQ(LoadComponentCriticalConstants(QString::fromLatin1(c.name), 2, gChemDb.database, t), c.answered)
            << c.name;
        const double Pc = c.PcMPa * 1e6;
        EXPECT_NEAR(t.Tc[2], c.Tc, kTol) << c.name;
        EXPECT_NEAR(t.Pc[2], Pc, kTol) << c.name;
        EXPECT_NEAR(t.Zc[2], c.Zc, kTol) << c.name;
        EXPECT_NEAR(t.Omega[2], c.omega, kTol) << c.name;
        EXPECT_NEAR(t.Vc[2], c.answered ? kR * c.Tc * c.Zc / Pc : 0.0, kTol) << c.name;
        EXPECT_EQ(t.DatabaseId[2], 0) << c.name;
    }
}

TEST_F(ComponentTables, IdealGasRowFromHeatCapacities)
{
    StartResolvedTask({"Gammane"});
    MakeDatabase();
    ASSERT_TRUE(OpenComponentsDatabase());
    struct Case {
        const char* name;
        bool answered;
        double cp[5];  // J/(mol K) as stored
    };
    const Case cases[] = {
        {"Gammane", true, {29.1, 0.01, -2e-5, 3e-8, -1e-11}},
        {"Alphane", true, {20, 0.05, 1e-5, -2e-8, 5e-12}},
        {"Betane", false, {}},   // critical constants only
        {"Unknown", false, {}},  // neither database nor library
    };
    for (const Case& c : cases) {
        ComponentIdealGasTable t;
        ResizeIdealGasTable(1, t);
        t.Tmax[1] = t.G[1] = 5;
        EXPECT_EQ(LoadComponentIdealGasData(QString::fromLatin1(c.name), 1, gChemDb.database, 44, t), c.answered);
        // H = 1000 (a T + b/2 T^2 + c/3 T^3 + d/4 T^4 + e/5 T^5) per kmol; the
        // molar mass multiplies the library's per-kg values only.
        EXPECT_EQ(t.A[1], 0) << c.name;
        EXPECT_NEAR(t.B[1], 1000 * c.cp[0], 1e-9) << c.name;
        EXPECT_NEAR(t.C[1], 1000 * c.cp[1] / 2, 1e-12) << c.name;
        EXPECT_NEAR(t.D[1], 1000 * c.cp[2] / 3, 1e-15) << c.name;
        EXPECT_NEAR(t.E[1], 1000 * c.cp[3] / 4, 1e-18) << c.name;
        EXPECT_NEAR(t.F[1], 1000 * c.cp[4] / 5, 1e-21) << c.name;
        EXPECT_EQ(t.G[1], 0) << c.name;
        EXPECT_EQ(t.Tmin[1], 0) << c.name;
        EXPECT_EQ(t.Tmax[1], 0) << c.name;
    }
}

TEST_F(ComponentTables, CriticalTableWithMixtures)
{
    StartResolvedTask({"Alphane", "Blend", "Solo", "Halfmix", "Nothing"});
    MakeDatabase();
    const TaskModel before = gTask;
    ASSERT_EQ(LoadCriticalConstantTable(), TableLoadCode::Ok);
    EXPECT_TRUE(gTask == before);
    const ComponentCriticalTable& t = gCritical;
    ASSERT_EQ(t.count(), 5);
    EXPECT_EQ(t.ValidCount, 3);    // Alphane, Blend, Solo
    EXPECT_EQ(t.MixtureCount, 3);  // Halfmix counted though it got no row
    EXPECT_FALSE(t.NoData);

    EXPECT_EQ(t.Name[1], QStringLiteral("Alphane"));
    EXPECT_EQ(t.Fraction[1], -1);
    EXPECT_EQ(t.MolarMass[1], 16);
    EXPECT_EQ(t.DatabaseId[1], 1);

    // Two parts: Omega and M weighted; Zc from Omega; Vc and Tc over the pairs.
    const double v1 = kR * 0.28 * 400 / 4e6, v2 = kR * 0.26 * 500 / 3e6;
    const double k12 = 0.985 + 0.1 * (v2 / v1 - 1) / 1.5;
    const double vMix = 0.36 * v1 + 0.16 * v2 + 2 * 0.24 * std::pow((std::cbrt(v1) + std::cbrt(v2)) / 2, 3);
    const double tMix = 0.36 * 0.985 * 400 + 0.16 * 0.985 * 500 + 2 * 0.24 * k12 * 450;
    const double omega = 0.6 * 0.1 + 0.4 * 0.2;
    EXPECT_NEAR(t.Omega[2], omega, kTol);
    EXPECT_NEAR(t.Zc[2], 0.291 - 0.08 * omega, kTol);
    EXPECT_NEAR(t.Vc[2], vMix, kTol);
    EXPECT_NEAR(t.Tc[2], tMix, kTol);
    EXPECT_NEAR(t.Pc[2], (0.291 - 0.08 * omega) * kR * tMix / vMix, 1e-6);
    EXPECT_NEAR(t.MolarMass[2], 0.6 * 16 + 0.4 * 30, kTol);
    EXPECT_EQ(t.Name[2], QStringLiteral("Blend"));
    EXPECT_EQ(t.DatabaseType[2], -1);
    ASSERT_EQ(gCriticalMixtures[2].count(), 2);
    EXPECT_EQ(gCriticalMixtures[2].Name[2], QStringLiteral("Betane"));
    EXPECT_EQ(gCriticalMixtures[2].Fraction[2], 0.4);
    EXPECT_EQ(gCriticalMixtures[2].DatabaseId[2], 2);

    // One part: 0.985 Tc, and Zc and Pc from the part's Omega, not its own.
    EXPECT_NEAR(t.Tc[3], 0.985 * 400, kTol);
    EXPECT_NEAR(t.Zc[3], 0.291 - 0.08 * 0.1, kTol);
    EXPECT_NEAR(t.Vc[3], v1, kTol);
    EXPECT_NEAR(t.Pc[3], (0.291 - 0.08 * 0.1) * kR * 0.985 * 400 / v1, 1e-6);

    // A part without Pc: no row, but the parts are kept.
    EXPECT_TRUE(t.Name[4].isEmpty());
    EXPECT_EQ(t.Tc[4], 0);
    EXPECT_EQ(t.DatabaseId[4], 0);
    ASSERT_EQ(gCriticalMixtures[4].count(), 2);
    EXPECT_EQ(gCriticalMixtures[4].Pc[2], 0);

    // No data: the identity is there, the constants are not.
    EXPECT_EQ(t.Name[5], QStringLiteral("Nothing"));
    EXPECT_EQ(t.Tc[5], 0);
    EXPECT_TRUE(gCriticalMixtures[5].Name.isEmpty());
}

TEST_F(ComponentTables, AStreamMixedLikeTheMixtureItHolds)
{
    StartResolvedTask({"Alphane", "Betane", "Blend"});
    MakeDatabase();
    ASSERT_EQ(LoadCriticalConstantTable(), TableLoadCode::Ok);
    const ComponentCriticalTable& t = gCritical;
    const MixedCritical m = MixCriticalConstants({0, 0.6, 0.4, 0}, {0, 16, 30, 21.6}, t);
    EXPECT_EQ(m.Errors, 0);
    EXPECT_NEAR(m.Tc, t.Tc[3], kTol);
    EXPECT_NEAR(m.Pc, t.Pc[3], 1e-6);
    EXPECT_NEAR(m.Vc, t.Vc[3], kTol);
    EXPECT_NEAR(m.Zc, t.Zc[3], kTol);
    EXPECT_NEAR(m.M, t.MolarMass[3], kTol);
    // The mixture row itself has Pc: a stream of it alone mixes without error.
    EXPECT_EQ(MixCriticalConstants({0, 0, 0, 1}, {0, 16, 30, 21.6}, t).Errors, 0);
    EXPECT_EQ(MixCriticalConstants({0, 0, 0, 0}, {0, 16, 30, 21.6}, t).Errors, 1);
}

TEST_F(ComponentTables, IdealGasTableWithMixtures)
{
    StartResolvedTask({"Gammane", "Other mix", "Blend"});
    MakeDatabase();
    const TaskModel before = gTask;
    ASSERT_EQ(LoadIdealGasTable(), TableLoadCode::Ok);
    EXPECT_TRUE(gTask == before);
    const ComponentIdealGasTable& t = gIdealGas;
    EXPECT_EQ(t.ValidCount, 2);
    EXPECT_EQ(t.MixtureCount, 2);
    EXPECT_NEAR(t.B[1], 29100, kTol);
    // Alphane 0.3 and Gammane 0.7: every coefficient weighted.
    EXPECT_NEAR(t.B[2], 0.3 * 20000 + 0.7 * 29100, kTol);
    EXPECT_NEAR(t.C[2], 0.3 * 25 + 0.7 * 5, kTol);
    EXPECT_NEAR(t.MolarMass[2], 0.3 * 16 + 0.7 * 44, kTol);
    EXPECT_EQ(t.A[2], 0);
    EXPECT_EQ(t.Fraction[2], -1);
    // Blend's Betane has no heat capacity: no row.
    EXPECT_TRUE(t.Name[3].isEmpty());
    EXPECT_EQ(t.B[3], 0);
    EXPECT_EQ(gIdealGasMixtures[3].count(), 2);
}

TEST_F(ComponentTables, AComponentFoundByNameLeavesTheTaskAlone)
{
    StartResolvedTask({"Alphane", "Gammane"});
    MakeDatabase();
    gTask.Components.DatabaseId[1] = 0;
    gTask.Components.DatabaseId[2] = 0;
    const TaskModel before = gTask;
    ASSERT_EQ(LoadCriticalConstantTable(), TableLoadCode::Ok);
    ASSERT_EQ(LoadIdealGasTable(), TableLoadCode::Ok);
    EXPECT_TRUE(gTask == before);
    EXPECT_EQ(gCritical.DatabaseId[1], 1);
    EXPECT_EQ(gCritical.ValidCount, 1);
    EXPECT_EQ(gIdealGas.DatabaseId[2], 3);
    EXPECT_EQ(gIdealGas.ValidCount, 2);
}

TEST_F(ComponentTables, NoDataIsLoggedOncePerReset)
{
    StartResolvedTask({"Nothing", "Nopc"});
    MakeDatabase();
    const QString log = StartLog();
    const TaskModel before = gTask;
    struct Case {
        TableLoadCode (*load)();
        const char* line;
        bool (*noData)();
    };
    const Case cases[] = {
        {&LoadCriticalConstantTable, "Error #207 ", [] { return gCritical.NoData; }},
        {&LoadIdealGasTable, "Error #211 ", [] { return gIdealGas.NoData; }},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromLatin1(c.line);
        for (int request = 0; request < 3; ++request)
            EXPECT_EQ(c.load(), TableLoadCode::Ok);
        EXPECT_TRUE(c.noData());
        EXPECT_EQ(Count(log, line), 1) << c.line;
        InitSolverVariables();
        EXPECT_FALSE(c.noData());
        EXPECT_EQ(c.load(), TableLoadCode::Ok);
        EXPECT_EQ(c.load(), TableLoadCode::Ok);
        EXPECT_EQ(Count(log, line), 2) << c.line;
    }
    EXPECT_TRUE(gTask == before);
}

TEST_F(ComponentTables, ResetEmptiesEveryTable)
{
    StartResolvedTask({"Alphane", "Blend"});
    MakeDatabase();
    ASSERT_EQ(LoadCriticalConstantTable(), TableLoadCode::Ok);
    ASSERT_EQ(LoadIdealGasTable(), TableLoadCode::Ok);
    ResizePetroleumFractionTable(2, gPetroFractions);
    gPetroFractions.ValidCount = 1;
    InitSolverVariables();
    ComponentCriticalTable empty;
    ResizeCriticalConstantTable(0, empty);
    EXPECT_EQ(gCritical, empty);
    for (const int count : {gCritical.count(), gIdealGas.count(), gPetroFractions.count()})
        EXPECT_EQ(count, 0);
    EXPECT_EQ(gCritical.ValidCount + gIdealGas.ValidCount + gPetroFractions.ValidCount, 0);
    EXPECT_EQ(gCritical.MixtureCount + gIdealGas.MixtureCount, 0);
    EXPECT_TRUE(gCriticalMixtures.isEmpty());
    EXPECT_TRUE(gIdealGasMixtures.isEmpty());
}

TEST_F(ComponentTables, WithoutDatabaseTheLoadIsTriedAgain)
{
    StartResolvedTask({"Alphane"});
    const QString log = StartLog();
    EXPECT_EQ(LoadCriticalConstantTable(), TableLoadCode::DatabaseMissing);
    EXPECT_EQ(LoadIdealGasTable(), TableLoadCode::DatabaseMissing);
    EXPECT_FALSE(gCritical.NoData);
    EXPECT_EQ(gCritical.ValidCount, 0);
    EXPECT_EQ(Count(log, QStringLiteral("Error #")), 0);
    MakeDatabase();
    EXPECT_EQ(LoadCriticalConstantTable(), TableLoadCode::Ok);
    EXPECT_EQ(gCritical.ValidCount, 1);
}

TEST_F(ComponentTables, UnresolvedComponentsAreResolvedFirst)
{
    StartTask({"Alphane", "Unknown"});
    MakeDatabase();
    EXPECT_EQ(LoadCriticalConstantTable(), TableLoadCode::MolarMassMissing);
    EXPECT_EQ(gCritical.ValidCount, 0);
    EXPECT_FALSE(gCritical.NoData);
    EXPECT_EQ(gTask.Components.DatabaseId[1], 1);  // the resolution's work stays
}

}  // namespace
}  // namespace voran
