// The concentrations of a solved task converted into the basis the task
// exports them in, beside the task, which stays as it was.
#include "solver/results/export_basis.h"
#include "core/messages/task_dialogs.h"
#include "core/task/task_model.h"
#include "solver/equation_system.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <gtest/gtest.h>

#include <array>

using namespace voran;

namespace {

using test::recorder;

// The tolerance is absolute. Near 90 neighbouring doubles lie about 1.4e-14 apart, so it leaves
// room for the rounding of a few operations and little else.
constexpr double kTol = 1e-12;

// Two components (molar masses 2 and 18) balanced as mass fractions, in
// internal units; stream 3 shares the composition of stream 1.
class ExportBasis : public ::testing::Test {
protected:
    // One test calls this again within its own loop, so it has to restore everything that a test
    // changes, the global task and solver included.
    void SetUp() override
    {
        recorder().clear();
        test::BuildMassBalanceExample();
        TaskModel& t = gTask;
        test::AddComponent(QStringLiteral("H2"), QStringLiteral("Hydrogen"));
        test::AddComponent(QStringLiteral("H2O"), QStringLiteral("Water"));
        t.Components.MolarMass[1] = 2;
        t.Components.MolarMass[2] = 18;
        t.Units.Concentration = QStringLiteral("%");
        // Stream 3 gets no composition of its own, which is why the calls below set streams 1 and
        // 2 and then go on from 4.
        t.Master[3] = 1;
        setComposition(1, {0.4, 0.6}, {0.5, 0.5}, {0.01, 0.03});
        setComposition(2, {1, 0}, {1, 0}, {0.05, 0.02});
        for (int s = 4; s <= t.Streams.Count; ++s)
            setComposition(s, {0.5, 0.5}, {0.5, 0.5}, {0, 0});
        // The list must reach index 13 before that entry can be set, so it is filled up with zeros
        // to 14 entries.
        while (t.OutOfExport.size() < 14)
            t.OutOfExport.append(0);
        // The entry selects the export basis: in these tests 2 gives mole fractions, 1 keeps mass
        // fractions and 0 converts nothing.
        t.OutOfExport[13] = 2;
        t.Target = QStringLiteral("PLANTDB");
        t.Solved = -1;
        t.InternalUnits = -1;
        gGuiMode = 0;
        gSolver = gSolverEmpty;
        gSolver.ComponentBalance = 1;
    }
    // The arrays count from 0 and the components from 1, hence the index j - 1.
    static void setComposition(int stream, std::array<double, 2> measured, std::array<double, 2> reconciled,
                               std::array<double, 2> errors)
    {
        ComponentList& c = gTask.Components;
        for (int j = 1; j <= 2; ++j) {
            c.ConcType(stream, j) = QStringLiteral("M");
            c.ConcMeasured(stream, j) = measured[size_t(j - 1)];
            c.ConcCalculated(stream, j) = reconciled[size_t(j - 1)];
            c.ConcCalculatedError(stream, j) = errors[size_t(j - 1)];
        }
    }
};

TEST_F(ExportBasis, MassFractionsAreExportedAsMoleFractionsInTheConcentrationUnit)
{
    const TaskModel before = gTask;
    ComponentList list;
    EXPECT_EQ(ConvertResultConcentrationBasis(list), 1);
    EXPECT_TRUE(gTask == before);
    ASSERT_EQ(list.Count, 2);
    // 0.5 and 0.5 by mass are 0.25 and 0.02778 kmol per kg: 90 % H2.
    EXPECT_NEAR(list.ConcCalculated(1, 1), 90, kTol);
    EXPECT_NEAR(list.ConcCalculated(1, 2), 10, kTol);
    // The measured values are converted by themselves: 0.4 / 2 = 0.2 and 0.6 / 18 = 0.0333 kmol
    // per kg, so about 85.7 % H2.
    EXPECT_NEAR(list.ConcMeasured(1, 1), 100 * 0.2 / (0.2 + 0.6 / 18), kTol);
    // Errors scale with the fraction: 0.01 * 0.9 / 0.5, 0.03 * 0.1 / 0.5.
    EXPECT_NEAR(list.ConcCalculatedError(1, 1), 1.8, kTol);
    EXPECT_NEAR(list.ConcCalculatedError(1, 2), 0.6, kTol);
    // A reconciled fraction of zero keeps its error.
    EXPECT_NEAR(list.ConcCalculated(2, 2), 0, kTol);
    // With a fraction of zero the ratio of new to old fraction would be 0 / 0, so the error 0.02
    // is only turned into 2 %.
    EXPECT_NEAR(list.ConcCalculatedError(2, 2), 2, kTol);
    // The stream that shares stream 1's composition has it under its own row.
    EXPECT_NEAR(list.ConcCalculated(3, 1), 90, kTol);
    EXPECT_NEAR(list.ConcCalculatedError(3, 1), 1.8, kTol);
    EXPECT_EQ(recorder().beeps, 0);
}

TEST_F(ExportBasis, TheSameBasisIsOnlyConvertedIntoTheUnit)
{
    gTask.OutOfExport[13] = 1;
    ComponentList list;
    // A result of 0 does not mean an empty list: the basis stays, but the values are still filled
    // in as percentages, 0.5 as 50 and an error of 0.03 as 3.
    EXPECT_EQ(ConvertResultConcentrationBasis(list), 0);
    ASSERT_EQ(list.Count, 2);
    EXPECT_NEAR(list.ConcCalculated(1, 1), 50, kTol);
    EXPECT_NEAR(list.ConcCalculatedError(1, 2), 3, kTol);
}

TEST_F(ExportBasis, AVolumeBalanceBeepsAndGivesNoList)
{
    gTask.BalanceBasis = 2;
    const TaskModel before = gTask;
    ComponentList list;
    // The result is 1 as after a real conversion, so it is the count of 0 that shows there is no
    // list.
    EXPECT_EQ(ConvertResultConcentrationBasis(list), 1);
    EXPECT_EQ(list.Count, 0);
    EXPECT_EQ(recorder().beeps, 1);
    EXPECT_TRUE(gTask == before);
}

TEST_F(ExportBasis, NothingIsConvertedWithoutTargetResultsOrComponentBalances)
{
    for (int k = 0; k < 4; ++k) {
        // The set-up is repeated so that each round lacks exactly one condition: the target, the
        // solution, the component balance or the export basis.
        SetUp();
        if (k == 0)
            gTask.Target.clear();
        if (k == 1)
            gTask.Solved = 0;
        if (k == 2)
            gSolver.ComponentBalance = 0;
        if (k == 3)
            gTask.OutOfExport[13] = 0;
        ComponentList list;
        EXPECT_EQ(ConvertResultConcentrationBasis(list), 0) << k;
        EXPECT_EQ(list.Count, 0) << k;
    }
}

}  // namespace
