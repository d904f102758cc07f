// The heat-node entries of one terminal for each built-in enthalpy method:
// the flow entry is the method's enthalpy at the terminal's state, and the
// temperature, pressure and wetness entries are those the method depends on,
// each agreeing with a central difference of the row's residual; a state the
// method does not use gets no entry.

#include "properties/hydrocarbons/hydrocarbon_fixture.h"

#include "core/appinfo/fixed_words.h"
#include "core/task/node_incidence.h"
#include "properties/streams/stream_enthalpy.h"
#include "solver/assembly.h"
#include "solver/equations/energy_support.h"
#include "solver/equation_system.h"
#include "solver/iteration_stages.h"
#include "solver/preparation.h"

#include <cmath>
#include <functional>
#include <string>

namespace voran {
namespace {

constexpr double kKelvin = 273.15;

struct MethodRow {
    int code;
    const char* name;
    double T, P, X;  // of the entering terminal; the leaving one is 10 K warmer
    bool wetness;    // the terminals name a wetness variable
    bool dT, dP, dX;  // the entries the method has
    std::function<void()> composition;
};

// Steam, water and brine take the stream's composition as it comes; the oil
// methods see a pure component or a fraction.
void pure(int component)
{
    for (int i = 1; i <= gTask.Components.Count; ++i)
        gTask.Components.ConcCalculated(1, i) = gTask.Components.ConcMeasured(1, i) = i == component ? 1.0 : 0.0;
}

// A sea-water stream: the first two components become water and common salt.
void seaWater()
{
    ComponentList& c = gTask.Components;
    c.DatabaseName[1] = QStringLiteral("Water");
    c.DatabaseName[2] = QStringLiteral("Sodium chloride");
    c.MolarMass[1] = 18.015;
    c.MolarMass[2] = 58.44;
    gTask.ConcBasis[1] = 0;
    for (int i = 1; i <= c.Count; ++i)
        c.ConcCalculated(1, i) = c.ConcMeasured(1, i) = i == 1 ? 965.0 : i == 2 ? 35.0 : 0.0;
}

class TerminalMethods : public test::HydrocarbonTask {
protected:
    void SetUp() override
    {
        test::HydrocarbonTask::SetUp();
        savedData_ = gFolders.Data;
        gFolders.Data = test::freshFolder(QStringLiteral("TERMINALMETHODS"));  // no components database
        BuildFixedWords();
    }
    void TearDown() override
    {
        gFolders.Data = savedData_;
        gSolver = gSolverEmpty;
        test::HydrocarbonTask::TearDown();
    }

    // Node 1: S1 enters with the method at (T1, P1, X1), S3 leaves with it at
    // (T2, P2, X2), the energy stream S2 takes the difference; every value is
    // measured, in internal units.
    static void buildNode(const MethodRow& row)
    {
        TaskModel& t = gTask;
        gSolver = gSolverEmpty;
        gSolver.HeatBalance = 1;
        gSolver.EPSA = 1e-14;
        t.Streams.Count = 3;
        t.Nodes.Count = 1;
        t.Temperatures.Count = t.Pressures.Count = 2;
        t.Wetnesses.Count = row.wetness ? 2 : 0;
        ResizeModelArrays();
        t.PeriodFactor = 1;
        t.Nodes.Balancing[1] = 1;
        t.Nodes.Id[1] = QStringLiteral("NODE");
        const int from[] = {0, 0, 1, 1}, to[] = {0, 1, 0, 0};
        for (int s = 1; s <= 3; ++s) {
            t.Streams.Name[s] = QStringLiteral("S%1").arg(s);
            t.Streams.Type[s] = QStringLiteral("M");
            t.Streams.MeasuredValue[s] = s == 2 ? 1e5 : 10.0;
            t.Streams.MaxError[s] = s == 2 ? 1e4 : 0.2;
            t.FromNode[s] = from[s];
            t.ToNode[s] = to[s];
            t.Energy[s] = s == 2 ? 1 : 0;
            t.Master[s] = s == 2 ? 2 : 1;
        }
        auto fill = [](VariableList& list, double first, double second, double tolerance) {
            for (int i = 1; i <= list.Count; ++i) {
                list.Name[i] = QStringLiteral("V%1").arg(i);
                list.Type[i] = QStringLiteral("M");
                list.MeasuredValue[i] = list.CalculatedValue[i] = i == 1 ? first : second;
                list.MaxError[i] = tolerance;
            }
        };
        fill(t.Temperatures, row.T, row.T + 10.0, 1.0);
        fill(t.Pressures, row.P, row.P, 1e4);
        fill(t.Wetnesses, row.X, row.X + 0.1, 0.05);
        BuildNodeIncidence();
        ResizeHeatNodeArrays(1);
        t.HeatNodes.Count = 1;
        t.HeatNodes.Node[1] = 1;
        ResizeHeatNodeStreamTable(1, t.Streams.Count);
        for (int k = 1; k <= t.Nodes.StreamCount[1]; ++k) {
            const int s = std::abs(t.Nodes.Streams.At(1, k));
            if (s == 2)
                continue;
            const int v = s == 1 ? 1 : 2;
            t.HeatNodes.StreamVars(1, k, kEndFunction) = row.code;
            t.HeatNodes.StreamVars(1, k, kEndTemperature) = v;
            t.HeatNodes.StreamVars(1, k, kEndPressure) = v;
            t.HeatNodes.StreamVars(1, k, kEndWetness) = row.wetness ? v : 0;
        }
    }

private:
    QString savedData_;
};

// A hydrocarbon gas of methane, ethane and propane.
void lightGas()
{
    for (int i = 1; i <= gTask.Components.Count; ++i)
        gTask.Components.ConcCalculated(1, i) = gTask.Components.ConcMeasured(1, i) =
            i == test::kMethane ? 0.8 : i == test::kEthane ? 0.15 : i == test::kPropane ? 0.05 : 0.0;
}

// The oil and gas methods read the component tables, which the preparation
// empties and the fixture (having no components database) fills again
// before the balance rows are evaluated.
TEST_F(TerminalMethods, EntriesOfEveryEnthalpyMethod)
{
    const MethodRow rows[] = {
        {-6, "PF(T,P)", 400.0, 5e5, 0.0, false, true, true, false, [] { pure(test::kNaphtha); }},
        {-7, "HC(T,P)", 350.0, 2e6, 0.0, false, true, true, false, lightGas},
        {-8, "IG(T)", 350.0, 2e6, 0.0, false, true, false, false, lightGas},
        {-9, "SRK(T,P)", 350.0, 2e6, 0.0, false, true, true, false, lightGas},
        {-1, "H2O(P,X)", 400.0, 5e5, 0.3, true, false, true, true, [] {}},
        {-2, "H2O(T,X)", 420.0, 5e5, 0.3, true, true, false, true, [] {}},
        {-3, "H2O(T,P)", 350.0, 5e5, 0.0, false, true, true, false, [] {}},
        {-4, "H2OL(T,P)", 350.0, 5e5, 0.0, false, true, true, false, [] {}},
        {-5, "H2OV(T,P)", 500.0, 5e5, 0.0, false, true, true, false, [] {}},
        {-10, "BRINE(T)", 40.0 + kKelvin, 2e5, 0.0, false, true, false, false, seaWater},
    };
    for (const MethodRow& row : rows) {
        SCOPED_TRACE(row.name);
        test::HydrocarbonTask::SetUp();  // the fixture's task and tables afresh
        row.composition();
        buildNode(row);
        ASSERT_EQ(Prepare(), 0);
        if (row.code >= -9 && row.code <= -6)
            fillComponentTables();
        ASSERT_EQ(BilEqp(), 0);
        const engine::SparseJacobian assembled = gSolver.Jacobian;
        ASSERT_EQ(assembled.rowCount(), 2);  // the mass row and the energy row
        EXPECT_EQ(gSolver.FailedEnergyTerms, 0);
        constexpr int kRow = 1;

        // The flow entries are the enthalpies at the two states.
        for (const int s : {1, 3}) {
            const int v = s == 1 ? 1 : 2;
            bool failed = true;
            const BalanceBasisComposition basis(s);  // as the balance reads it
            const double h = GetStreamEnthalpy(s, row.code, gTask.Temperatures.CalculatedValue[v],
                                               gTask.Pressures.CalculatedValue[v],
                                               row.wetness ? gTask.Wetnesses.CalculatedValue[v] : 0.0, failed,
                                               false, false);
            ASSERT_FALSE(failed) << s;
            ASSERT_TRUE(std::isfinite(h)) << s;
            EXPECT_DOUBLE_EQ(engine::entryValue(assembled.measuredRow(kRow), gSolver.FlowIndex[s] - 1),
                             s == 1 ? h : -h)
                << s;
        }
        EXPECT_NE(engine::entryValue(assembled.measuredRow(kRow), gSolver.FlowIndex[1] - 1),
                  -engine::entryValue(assembled.measuredRow(kRow), gSolver.FlowIndex[3] - 1))
            << "the two states differ";

        // The state entries against central differences of the residual.
        const VariableList* lists[] = {&gTask.Temperatures, &gTask.Pressures, &gTask.Wetnesses};
        const bool expected[] = {row.dT, row.dP, row.dX};
        const char* what[] = {"T", "P", "X"};
        int checked = 0;
        ForEachSolverVariable([&](SolverVariable& v) {
            for (int l = 0; l < 3; ++l) {
                for (int i = 1; i <= lists[l]->Count; ++i) {
                    if (&v.calculated != &lists[l]->CalculatedValue[i])
                        continue;
                    const std::string at = std::string(what[l]) + std::to_string(i);
                    const double written = engine::entryValue(assembled.measuredRow(kRow), v.serial - 1);
                    const double kept = v.calculated;
                    const double h = 1e-5 * std::max(std::fabs(kept), 1e-2);
                    auto residual = [&](double value) {
                        v.calculated = value;
                        EXPECT_EQ(BilEqp(), 0);
                        return gSolver.Jacobian.residual(kRow);
                    };
                    const double central = (residual(kept + h) - residual(kept - h)) / (2 * h);
                    v.calculated = kept;
                    ++checked;
                    if (!expected[l]) {
                        EXPECT_EQ(written, 0.0) << at;
                        EXPECT_EQ(central, 0.0) << at;
                        continue;
                    }
                    EXPECT_NE(written, 0.0) << at;
                    EXPECT_NEAR(written, central, 1e-4 * std::fabs(central)) << at;
                }
            }
        });
        EXPECT_EQ(checked, row.wetness ? 6 : 4);
    }
}

}  // namespace
}  // namespace voran
