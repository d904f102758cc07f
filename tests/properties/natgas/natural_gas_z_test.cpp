// The natural-gas compressibility: the explicit estimate, the Z(y) function
// and the step search, against the Standing-Katz chart.

#include "properties/kernel/natgas/natural_gas_z.h"

#include <gtest/gtest.h>

#include <cmath>

namespace voran {
namespace {

// Standing and Katz (1942) chart as digitized in the R package zFactor
// (f0nzie/zFactor, inst/extdata/sk_lp_tpr_120.txt, _150.txt, _200.txt).
// The tolerance is the correlation's own deviation from the chart plus a
// margin: the explicit estimate is a coarser fit (up to 3.5 % at Tr 1.5,
// Pr 1) than the searched Z (1.4 %).
struct ChartPoint {
    double Tr, Pr, Z;
    bool estimate;  // answered by the explicit estimate, no search
    double tolerance;
};
constexpr ChartPoint kStandingKatz[] = {
    {1.2, 1.000, 0.779, false, 0.010}, {1.2, 2.000, 0.554, false, 0.010}, {1.2, 3.005, 0.534, false, 0.015},
    {1.5, 1.000, 0.900, true, 0.040},  {1.5, 2.006, 0.822, true, 0.025},  {1.5, 3.006, 0.776, true, 0.010},
    {1.5, 4.006, 0.777, true, 0.010},  {2.0, 1.002, 0.969, true, 0.005},  {2.0, 2.001, 0.947, true, 0.005},
    {2.0, 3.006, 0.937, true, 0.010},  {2.0, 4.010, 0.939, true, 0.015},
};

TEST(NaturalGasZ, ReproducesTheStandingKatzChart)
{
    for (const ChartPoint& p : kStandingKatz) {
        const NaturalGasZSolution s = SearchNaturalGasZ(p.Tr, p.Pr);
        ASSERT_EQ(s.status, NaturalGasZStatus::Ok) << p.Tr << " " << p.Pr;
        EXPECT_EQ(s.explicitEstimate, p.estimate) << p.Tr << " " << p.Pr;
        EXPECT_EQ(s.steps == 0, p.estimate) << p.Tr << " " << p.Pr;
        EXPECT_LE(s.steps, 80) << "a few dozen evaluations of Z(y)";
        EXPECT_NEAR(s.Z, p.Z, p.tolerance * p.Z) << p.Tr << " " << p.Pr;
        EXPECT_DOUBLE_EQ(s.reducedDensity, 0.27 * p.Pr / (p.Tr * s.Z));
    }
}

TEST(NaturalGasZ, ExplicitEstimateHoldsOnlyInsideItsRange)
{
    struct Case {
        double Tr, Pr;
        bool valid;
    };
    const Case cases[] = {
        {2.0, 4.0, true},    {2.0, 8.0, true},   {2.0, 8.0001, false}, {1.35, 2.0, false}, {1.3501, 2.0, true},
        {3.0, 1.0, true},    {3.0001, 1.0, false}, {2.0, 0.0, false},  {2.0, 1e-6, true},  {1.2, 2.0, false},
    };
    for (const Case& c : cases) {
        bool valid = !c.valid;
        const double Z = EstimateNaturalGasZ(c.Tr, c.Pr, valid);
        EXPECT_EQ(valid, c.valid) << c.Tr << " " << c.Pr;
        if (!c.valid) {
            EXPECT_EQ(Z, 0.0) << c.Tr << " " << c.Pr;
        }
    }
    // the value of the fit's own formula at Tr 2, Pr 4
    bool valid = false;
    EXPECT_NEAR(EstimateNaturalGasZ(2.0, 4.0, valid), 0.949341, 1e-6);
    // the limit of vanishing pressure is near the ideal gas
    EXPECT_NEAR(EstimateNaturalGasZ(2.0, 1e-6, valid), 1.0, 0.005);
}

TEST(NaturalGasZ, SearchStartsByReducedTemperature)
{
    const double cases[][2] = {{0.9, 0.55}, {1.0, 0.5},  {1.09, 0.5}, {1.1, 0.4}, {1.39, 0.4}, {1.4, 0.3},
                               {1.8, 0.2},  {2.59, 0.2}, {2.6, 0.15}, {2.99, 0.15}, {3.0, 0.0}, {4.0, 0.0}};
    for (const auto& c : cases)
        EXPECT_EQ(NaturalGasSearchStart(c[0]), c[1]) << c[0];
}

TEST(NaturalGasZ, SearchedZSolvesTheDensityRelation)
{
    // Tr 1.2, Pr 2: no valid estimate, the search starts at y 0.4 and needs
    // a few dozen steps
    const NaturalGasZSolution s = SearchNaturalGasZ(1.2, 2.0);
    ASSERT_EQ(s.status, NaturalGasZStatus::Ok);
    EXPECT_FALSE(s.explicitEstimate);
    EXPECT_GT(s.steps, 10);
    EXPECT_LE(s.steps, 300);
    // Z(y) at the y that Z implies equals Z
    const double t = 1.0 / 1.2;
    const double y = 0.06125 * 2.0 * t * std::exp(-1.2 * (1 - t) * (1 - t)) / s.Z;
    EXPECT_NEAR(NaturalGasZFunction(1.2, y), s.Z, 1e-5);
    double Z = 0;
    int status = -1;
    EXPECT_DOUBLE_EQ(SolveNaturalGasZ(1.2, 2.0, Z, status), s.reducedDensity);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Z, s.Z);
}

TEST(NaturalGasZ, ZFunctionTendsToTheIdealGas)
{
    for (double Tr : {1.1, 1.5, 2.5})
        EXPECT_NEAR(NaturalGasZFunction(Tr, 1e-9), 1.0, 1e-6) << Tr;
}

TEST(NaturalGasZ, FailuresGiveNoNumber)
{
    struct Case {
        double Tr, Pr;
        NaturalGasZStatus status;
    };
    const Case cases[] = {
        {3.2, 2.0, NaturalGasZStatus::OutOfRange},    // no estimate, no start
        {3.0, 8.5, NaturalGasZStatus::OutOfRange},    // the same at Tr 3 above Pr 8
        {0.0, 2.0, NaturalGasZStatus::OutOfRange},
        {1.2, -1.0, NaturalGasZStatus::OutOfRange},
        {1.2, 15.0, NaturalGasZStatus::NotConverged},  // the root lies above the start y 0.4
    };
    for (const Case& c : cases) {
        const NaturalGasZSolution s = SearchNaturalGasZ(c.Tr, c.Pr);
        EXPECT_EQ(s.status, c.status) << c.Tr << " " << c.Pr;
        EXPECT_EQ(s.reducedDensity, 0.0) << c.Tr << " " << c.Pr;
        double Z = 0;
        int status = 0;
        EXPECT_EQ(SolveNaturalGasZ(c.Tr, c.Pr, Z, status), 0.0);
        EXPECT_EQ(status, -1);
    }
}

}  // namespace
}  // namespace voran
