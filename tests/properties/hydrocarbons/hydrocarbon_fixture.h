#pragma once
// A task of light hydrocarbons, steam and two petroleum fractions whose
// component property tables are filled from the petroleum library as the
// table loaders would, and one stream of chosen mole fractions.

#include "core/config/app_state.h"
#include "core/db/db_handle.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "properties/components/component_table_rows.h"
#include "properties/components/component_tables.h"
#include "properties/petro/petro_wrappers.h"
#include "properties/streams/calc_error_context.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran::test {

// M kg/kmol; MeABP K, SG, KV100 and KV210 m2/s (0: none) of a fraction,
// whose molar mass, where not given, comes from its boiling point and gravity.
struct HydrocarbonComponent {
    const char* name;
    double M, meabp, sg, kv100, kv210;
};
inline constexpr HydrocarbonComponent kHydrocarbonComponents[] = {
    {"Methane", 16.043, 0, 0, 0, 0},
    {"Ethane", 30.069, 0, 0, 0, 0},
    {"Propane", 44.096, 0, 0, 0, 0},
    {"Steam", 18.015, 0, 0, 0, 0},
    {"Naphtha", 0, 400.0, 0.74, 0.8e-6, 0.5e-6},  // a light straight-run naphtha
    {"Residue", 450, 616.0, 1.4, 0, 0},            // heavy enough that 273.15 K is below 0.3 Tc
};
inline constexpr int kMethane = 1, kEthane = 2, kPropane = 3, kSteam = 4, kNaphtha = 5, kResidue = 6;
inline constexpr int kHydrocarbonCount = 6;

class HydrocarbonTask : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartEmptyTask();
        gCalcError = CalcErrorContext {};
        gAppState = AppState {};
        gAppState.LibraryMode = true;  // English texts in the run log
        TaskModel& t = gTask;
        t.Streams.Count = 1;
        t.Components.Count = kHydrocarbonCount;
        t.Auxiliaries.Count = 1;
        ResizeModelArrays();
        t.Streams.Name[1] = QStringLiteral("OIL");
        t.Master[1] = 1;
        t.ConcBasis[1] = 1;  // molar
        t.InternalUnits = -1;
        fillComponentTables();
        setComposition({{kMethane, 1.0}});
    }
    void TearDown() override
    {
        ClearComponentTables();
        gRunFiles.RunLog.clear();
        gCalcError = CalcErrorContext {};
        gAppState = AppState {};
    }

    // The stream's mole fractions, every other component 0.
    static void setComposition(std::initializer_list<std::pair<int, double>> x)
    {
        for (int i = 1; i <= kHydrocarbonCount; ++i)
            gTask.Components.ConcCalculated(1, i) = gTask.Components.ConcMeasured(1, i) = 0.0;
        for (const auto& [i, v] : x)
            gTask.Components.ConcCalculated(1, i) = gTask.Components.ConcMeasured(1, i) = v;
    }
    static void startRunLog(const char* folder)
    {
        gRunFiles.RunLog = freshFolder(QString::fromLatin1(folder)) + QStringLiteral("RUN.LOG");
        gCalcError.ObjectKind = QStringLiteral("E");
        gCalcError.ObjectName = QStringLiteral("E1");
        SetCalcErrorItem(QStringLiteral("OIL"));
    }
    static QString runLog() { return QString::fromUtf8(readFile(gRunFiles.RunLog)); }

    // The component property tables as the loaders would fill them; a
    // calculation's preparation empties them, so a test that prepares one
    // fills them again before it evaluates.
    static void fillComponentTables()
    {
        ResizeCriticalConstantTable(kHydrocarbonCount, gCritical);
        ResizeIdealGasTable(kHydrocarbonCount, gIdealGas);
        ResizePetroleumFractionTable(kHydrocarbonCount, gPetroFractions);
        for (int i = 1; i <= kHydrocarbonCount; ++i)
            fillRow(i, kHydrocarbonComponents[i - 1]);
        gCritical.ValidCount = gIdealGas.ValidCount = gPetroFractions.ValidCount = kHydrocarbonCount;
    }

private:
    static void fillRow(int i, const HydrocarbonComponent& c)
    {
        ComponentList& comps = gTask.Components;
        const QString name = QString::fromLatin1(c.name);
        comps.DatabaseName[i] = name;
        comps.DatabaseId[i] = i;
        gCritical.Name[i] = gIdealGas.Name[i] = gPetroFractions.Name[i] = name;
        gCritical.Fraction[i] = gIdealGas.Fraction[i] = -1;
        gCritical.DatabaseId[i] = gIdealGas.DatabaseId[i] = i;
        double M = c.M, Tc = 0, Pc = 0, Vc = 0, Zc = 0, omega = 0;
        if (c.meabp > 0) {
            comps.DatabaseType[i] = gCritical.DatabaseType[i] = 2;
            if (M <= 0) {
                ASSERT_EQ(CallPROC2B2_1(kPetroSI, c.meabp, c.sg, 0, M), 0) << c.name;
            }
            ASSERT_EQ(CallPROC4D3_1(kPetroSI, kPetroSI, c.meabp, c.sg, Tc), 0) << c.name;
            ASSERT_EQ(CallPROC4D4_1(kPetroSI, kPetroSI, c.meabp, c.sg, Pc), 0) << c.name;
            ASSERT_EQ(CallPROC2B3_1(kPetroSI, c.meabp, c.sg, 0, omega), 0) << c.name;
            gPetroFractions.MeABP[i] = c.meabp;
            gPetroFractions.SpecificGravity[i] = c.sg;
            gPetroFractions.KV100[i] = c.kv100;
            gPetroFractions.KV210[i] = c.kv210;
        } else {
            ASSERT_EQ(CallTABCRIT(kPetroSI, name, Tc, Pc, Vc, Zc, omega), 0) << c.name;
            double zra = -1, wsrk = -1, vstar = -1;
            CallTAB6A2_14(kPetroSI, name, zra, wsrk, vstar);
            gPetroFractions.RackettZ[i] = zra > 0 ? zra : Zc;
            gPetroFractions.SrkOmega[i] = wsrk > 0 ? wsrk : omega;
            gPetroFractions.CharacteristicVolume[i] = vstar > 0 ? vstar : Vc;
        }
        comps.MolarMass[i] = gCritical.MolarMass[i] = gIdealGas.MolarMass[i] = M;
        gCritical.Tc[i] = Tc;
        gCritical.Pc[i] = Pc;
        gCritical.Vc[i] = Vc;
        gCritical.Zc[i] = Zc;
        gCritical.Omega[i] = omega;
        if (c.meabp <= 0) {
            ASSERT_TRUE(LoadComponentIdealGasData(name, i, Db {}, M, gIdealGas)) << c.name;
        }
    }
};

}  // namespace voran::test
