// The gross-error markers of the flowsheet on a small solved state made by
// hand: which nodes, exchangers and streams they mark, and that asking
// changes nothing.

#include "analysis/gross_errors/gross_error_markers.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "solver/equation_system.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// Serial numbers of the measured variables in the X columns, all redundant.
enum Serial { T1 = 1, T2, T3, P1, FLOW1, GENERATED, MEASURED = GENERATED };

class GrossErrorMarkers : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        SetModelLimits();
        gTask = gTaskEmpty;
        ClearModel();
        TaskModel& t = gTask;
        t.Nodes.Count = 2;
        t.Streams.Count = 2;
        t.Temperatures.Count = 3;
        t.Pressures.Count = 1;
        t.Exchangers.Count = 1;
        t.HeatNodes.Count = 1;
        t.Auxiliaries.Count = 1;
        ResizeModelArrays();
        // Stream 1 runs from node 1 to node 2; stream 2 leaves node 2.
        t.Streams.Name[1] = QStringLiteral("S1");
        t.Streams.Name[2] = QStringLiteral("S2");
        t.FromNode[1] = 1;
        t.ToNode[1] = 2;
        t.FromNode[2] = 2;
        t.Nodes.StreamCount[1] = 1;
        t.Nodes.Streams.Recreate(2, 2);
        t.Nodes.Streams(1, 1) = -1;
        t.Nodes.Balancing[1] = 1;
        t.Nodes.Balancing[2] = 0;
        // Node 1 is a heat node with T1 at its stream; node 2 has P1 as its
        // pressure; the exchanger has T2 at its hot inlet.
        t.HeatNodes.Node[1] = 1;
        t.HeatNodes.StreamVars.Recreate(1, 1, 4);
        t.HeatNodes.StreamVars(1, 1, kEndTemperature) = 1;
        t.Nodes.PressureVar[2] = 1;
        t.Exchangers.Balancing[1] = 1;
        t.Exchangers.HotIn.Recreate(1, 4);
        t.Exchangers.HotIn(1, kEndTemperature) = 2;
        // One generated auxiliary variable behind the task's own, standing
        // for a concentration of stream 2.
        t.Auxiliaries.Count = 0;
        t.GeneratedEquationCount = 1;
        t.Auxiliaries.Name[1] = QStringLiteral("[C<2:1>]");

        // Measured 100, reconciled as given: an adjustment of 10 is a
        // suspect (|b| = 10 / sqrt(2) > 1), one of 0.5 is not.
        const auto measure = [](VariableList& list, int i, double reconciled) {
            list.Type[i] = QStringLiteral("MC");
            list.MeasuredValue[i] = 100;
            list.CalculatedValue[i] = reconciled;
            list.MaxError[i] = 2;
        };
        measure(t.Temperatures, 1, 90);
        measure(t.Temperatures, 2, 90);
        measure(t.Temperatures, 3, 99.5);
        measure(t.Pressures, 1, 90);
        measure(t.Streams, 1, 99.5);
        measure(t.Auxiliaries, 1, 90);
        t.Solved = -1;
        gTaskSolvedInternal = t;

        EquationSystem& s = gSolver;
        s = EquationSystem {};
        s.EPSA = 1e-14;
        s.SumSquares = 50;
        s.QminCritical = 3.84;
        s.Redundancy = 1;
        s.MeasuredCount = MEASURED;
        s.NonRedundantCount = 0;
        s.GrossErrorLevel = 0.25;
        s.Eliminated.xPosition = {0, 1, 2, 3, 4, 5};
        s.TemperatureIndex = {0, T1, T2, T3};
        s.PressureIndex = {0, P1};
        s.FlowIndex = {0, FLOW1, 0};
        s.AuxiliaryIndex = {0, GENERATED};
        // Detectability 1 - sqrt(1/2) = 0.29 for every measurement.
        s.MeasuredVariance.assign(MEASURED + 1, 4);
        s.AdjustmentVariance.assign(MEASURED + 1, 2);
        taskBefore_ = gTask;
    }

    struct Marks {
        bool node1, node2, exchanger, stream1, stream2;
        bool operator==(const Marks&) const = default;
    };
    static Marks marks()
    {
        return {HasNodeGrossError(1), HasNodeGrossError(2), HasExchangerGrossError(1), HasStreamGrossError(1),
                HasStreamGrossError(2)};
    }

    TaskModel taskBefore_;
};

TEST_F(GrossErrorMarkers, MarkTheItemsOfTheSuspects)
{
    // Node 2 is not balanced: its suspect pressure does not mark it. Stream 1
    // was adjusted too little; stream 2 carries the suspect generated
    // concentration.
    EXPECT_EQ(marks(), (Marks {true, false, true, false, true}));

    // A suspect flow marks its stream.
    gTaskSolvedInternal.Streams.CalculatedValue[1] = 90;
    EXPECT_EQ(marks(), (Marks {true, false, true, true, true}));

    // With node 2 balanced its pressure marks it.
    gTask.Nodes.Balancing[2] = 1;
    taskBefore_ = gTask;
    EXPECT_EQ(marks(), (Marks {true, true, true, true, true}));
}

TEST_F(GrossErrorMarkers, NothingIsMarkedWithoutAGrossErrorOrASolution)
{
    struct Case {
        const char* what;
        void (*change)();
    };
    const Case cases[] = {
        {"the task is not solved", [] { gTask.Solved = 0; }},
        {"QMIN does not exceed 1", [] { gSolver.SumSquares = gSolver.QminCritical; }},
        {"the measurements are not redundant", [] { gSolver.NonRedundantCount = MEASURED; }},
        {"the statuses are not MC", [] {
             for (auto* list : {&gTaskSolvedInternal.Temperatures, &gTaskSolvedInternal.Pressures,
                                &gTaskSolvedInternal.Auxiliaries})
                 for (QString& type : list->Type)
                     type = QStringLiteral("MN");
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.change();
        EXPECT_EQ(marks(), (Marks {false, false, false, false, false})) << c.what;
    }
}

TEST_F(GrossErrorMarkers, AskingChangesNeitherTheTaskNorTheLevel)
{
    gSolver.SolutionId = NewSolutionId();
    for (int i = 0; i < 3; ++i)
        marks();
    EXPECT_EQ(gTask, taskBefore_);
    EXPECT_EQ(gSolver.GrossErrorLevel, 0.25);

    // The suspects are found once per solution: a changed copy counts only
    // with a new solution.
    gTaskSolvedInternal.Temperatures.CalculatedValue[1] = 99.5;
    EXPECT_TRUE(HasNodeGrossError(1));
    gSolver.SolutionId = NewSolutionId();
    EXPECT_FALSE(HasNodeGrossError(1));
}

}  // namespace
}  // namespace voran
