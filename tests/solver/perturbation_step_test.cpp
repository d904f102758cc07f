// The finite-difference step of the equation families.

#include "core/util/zero_tolerance.h"
#include "properties/streams/perturbation_step.h"
#include "solver/equations/derivative_entries.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

struct StepCase {
    Kind kind;
    double value;
    double step;
    double valueAfter;
};

TEST(PerturbationStep, StepsByKindAndSign)
{
    SetZeroTolerance(1e-10);
    const StepCase cases[] = {
        {Kind::T, 300.0, 1.5, 300.0},
        {Kind::T, 0.0, 0.0, 0.0},
        {Kind::T, 1e-9, 2e-10, 1e-9},        // the step within the tolerance: twice the tolerance
        {Kind::S, -1e-9, -2e-10, -1e-9},
        {Kind::T, -400.0, 2.0, 4.0},         // a negative temperature is moved to twice the step
        {Kind::S, -400.0, -2.0, -400.0},     // flows and auxiliary variables keep their sign
        {Kind::V, -400.0, -2.0, -400.0},
    };
    for (const StepCase& c : cases) {
        double value = c.value;
        EXPECT_DOUBLE_EQ(GetPerturbationStep(c.kind, value, 200.0), c.step) << KindCode(c.kind).toStdString() << c.value;
        EXPECT_DOUBLE_EQ(value, c.valueAfter) << KindCode(c.kind).toStdString() << c.value;
    }
    double T = 400.0, low = 0, high = 0;
    GetTemperatureStepRange(T, low, high);
    EXPECT_DOUBLE_EQ(low, 398.0);
    EXPECT_DOUBLE_EQ(high, 402.0);
    SetZeroTolerance(kDefaultZeroTolerance);
}

TEST(PerturbationStep, DerivativeStepsNeverVanishNorMoveTheVariable)
{
    SetZeroTolerance(1e-14);
    // A variable at 0 (a concentration, a heat flow) still gets a step.
    EXPECT_EQ(GetDerivativeStep(Kind::C, 0.0, 200.0), 1e-6);
    EXPECT_EQ(GetDerivativeStep(Kind::T, 300.0, 20000.0), 300.0 / 20000.0);
    // A negative pressure keeps its value: the step goes upwards from it.
    double p = -400.0;
    EXPECT_EQ(GetDerivativeStep(Kind::P, p, 200.0), 2.0);
    EXPECT_EQ(p, -400.0);
}

}  // namespace
}  // namespace voran
