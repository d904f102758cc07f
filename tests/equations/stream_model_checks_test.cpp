// The stream check before a calculation computes the stream's flow factor
// and the basis factors of its components: a failure gives code 13 or 14.

#include "core/task/task_model.h"
#include "equation_task_fixture.h"
#include "properties/streams/calc_error_context.h"
#include "solver/checks/model_checks.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

class StreamModelCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MakeEquationTask();
        TaskModel& t = gTask;
        const double m[] = {0, 28, 18, 44};
        for (int i = 1; i <= 3; ++i) {
            t.Components.MolarMass[i] = m[i];
            t.Components.ConcMeasured(1, i) = 1.0 / 3;
        }
        t.BalanceBasis = 0;
    }
    static int Code(int stream)
    {
        int code = -1;
        const bool ok = IsStrmModelAvailable(stream, code);
        EXPECT_EQ(ok, code == 0);
        return code;
    }
};

TEST_F(StreamModelCheck, FlowAndConcentrationFactors)
{
    TaskModel& t = gTask;
    t.FlowBasis[1] = 1;
    t.ConcBasis[1] = 1;
    EXPECT_EQ(Code(1), 0);
    // a volume stream whose density needs a component method (HC-S), here
    // without the components' critical constants
    t.FlowBasis[1] = 2;
    t.PropertyModel[1].Variable = 8;
    t.ModelTemperature[1].Variable = 1;
    t.ModelPressure[1].Variable = 1;
    t.Temperatures.MeasuredValue[1] = t.Temperatures.CalculatedValue[1] = 300;
    t.Pressures.MeasuredValue[1] = t.Pressures.CalculatedValue[1] = 1e5;
    EXPECT_EQ(Code(1), 13);
    EXPECT_EQ(gCalcError.ErrorCode, kErrorCriticalConstants);
    // a heat stream has neither factor
    t.Energy[1] = 1;
    EXPECT_EQ(Code(1), 0);
    // a component without molar mass in a stream of another composition basis
    t.Energy[1] = 0;
    t.FlowBasis[1] = 0;
    t.Components.MolarMass[3] = 0;
    EXPECT_EQ(Code(1), 14);
}

TEST_F(StreamModelCheck, ReducedPipeNeedsItsPressureDrop)
{
    TaskModel& t = gTask;
    t.Hydraulic[1] = 1;
    t.Reduction[1] = 1;
    t.FromNode[1] = 1;
    t.ToNode[1] = 2;
    t.PipeLength[1] = 100;
    t.PipeDiameter[1] = 0.1;
    t.Density[1].Variable = 1;
    t.Viscosity[1].Variable = 2;
    t.Auxiliaries.MeasuredValue[1] = t.Auxiliaries.CalculatedValue[1] = 1000;
    t.Auxiliaries.MeasuredValue[2] = t.Auxiliaries.CalculatedValue[2] = 1e-3;
    t.Streams.MeasuredValue[1] = t.Streams.CalculatedValue[1] = 2;
    EXPECT_EQ(Code(1), 0);
    // no viscosity: no Reynolds number, no drop
    t.Auxiliaries.MeasuredValue[2] = t.Auxiliaries.CalculatedValue[2] = 0;
    EXPECT_EQ(Code(1), 12);
    // a pipe that is not reduced is not checked here
    t.Reduction[1] = 0;
    EXPECT_EQ(Code(1), 0);
}

}  // namespace
