// The elimination that only classifies (EliminatedForm::Classification, the
// first elimination of a run with the step on the unreduced system) against
// the whole one: the same positions, counts and classification on seeded
// random systems with dependent and nearly dependent rows, in both pivot
// orders and at both drop thresholds.

#include "solver/kernel/elimination.h"
#include "solver/kernel/kkt_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace voran::engine {
namespace {

struct RandomSystem {
    int rows, measured, unmeasured;
    unsigned seed;
};

// Rows of two to five entries of magnitudes 1e-3 to 1e3 in random columns
// (a chain of shared columns joins them); every seventh row is a
// combination of two earlier ones, every eleventh such a combination moved
// by 1e-7 of its entries, which a drop threshold of 1e-4 takes for a
// dependent row and one of 1e-12 does not.
SparseJacobian randomJacobian(const RandomSystem& c)
{
    std::mt19937 random(c.seed);
    std::uniform_real_distribution<double> exponent(-3.0, 3.0);
    std::uniform_int_distribution<int> entries(2, 5);
    std::uniform_int_distribution<int> column(0, c.measured + c.unmeasured - 1);
    std::vector<std::vector<std::pair<int, double>>> rows(static_cast<std::size_t>(c.rows));
    auto add = [](std::vector<std::pair<int, double>>& row, int col, double value) {
        for (auto& [k, v] : row)
            if (k == col) {
                v += value;
                return;
            }
        row.emplace_back(col, value);
    };
    for (int r = 0; r < c.rows; ++r) {
        auto& row = rows[static_cast<std::size_t>(r)];
        if (r >= 2 && r % 7 == 0) {
            const auto& a = rows[static_cast<std::size_t>(r - 1)];
            const auto& b = rows[static_cast<std::size_t>(r / 2)];
            const double shift = r % 11 == 0 ? 1e-7 : 0.0;
            for (const auto& [k, v] : a)
                add(row, k, 2.0 * v * (1.0 + shift));
            for (const auto& [k, v] : b)
                add(row, k, -0.5 * v);
            continue;
        }
        add(row, r % (c.measured + c.unmeasured), std::pow(10.0, exponent(random)));
        for (int e = entries(random); e > 1; --e)
            add(row, column(random), (random() % 2 ? 1.0 : -1.0) * std::pow(10.0, exponent(random)));
    }
    SparseJacobian j(c.rows, c.measured, c.unmeasured);
    for (int r = 0; r < c.rows; ++r) {
        for (const auto& [k, v] : rows[static_cast<std::size_t>(r)]) {
            if (v == 0.0)
                continue;
            if (k < c.measured)
                j.addMeasured(r, k, v);
            else
                j.addUnmeasured(r, k - c.measured, v);
        }
        j.setResidual(r, std::pow(10.0, exponent(random)));
    }
    return j;
}

TEST(ClassifyingElimination, GivesThePositionsAndCountsOfTheWholeElimination)
{
    const RandomSystem cases[] = {
        {40, 30, 15, 1}, {120, 100, 40, 2}, {200, 120, 120, 3}, {300, 350, 60, 4}, {500, 300, 250, 5},
        {60, 10, 55, 6}, {80, 90, 0, 7},
    };
    int redundant = 0, unobservable = 0;
    for (const RandomSystem& c : cases)
        for (PivotOrder order : {PivotOrder::LargestMagnitude, PivotOrder::Sparse})
            for (double epsR : {1e-4, 1e-12}) {
                SCOPED_TRACE(::testing::Message() << "seed " << c.seed << ", order " << static_cast<int>(order)
                                                  << ", EPSR " << epsR);
                EliminationWorkspace work;
                EliminatedSystem whole, classes;
                ASSERT_EQ(eliminate(randomJacobian(c), 1e-14, epsR, whole, work, order), KernelStatus::Ok);
                ASSERT_EQ(eliminate(randomJacobian(c), 1e-14, epsR, classes, work, order,
                                    EliminatedForm::Classification),
                          KernelStatus::Ok);
                EXPECT_EQ(classes.reducedEquationCount, whole.reducedEquationCount);
                EXPECT_EQ(classes.redundancy, whole.redundancy);
                EXPECT_EQ(classes.observableCount, whole.observableCount);
                EXPECT_EQ(classes.nonRedundantCount, whole.nonRedundantCount);
                EXPECT_EQ(classes.xPosition, whole.xPosition);
                EXPECT_EQ(classes.yPosition, whole.yPosition);
                EXPECT_EQ(classes.rowPosition, whole.rowPosition);
                EXPECT_TRUE(sameClassification(classify(classes), classify(whole)));
                redundant += whole.redundancy > 0 && whole.nonRedundantCount > 0 ? 1 : 0;
                unobservable += whole.observableCount < whole.unmeasuredCount ? 1 : 0;
            }
    // The table reaches the parts of the classification that the back
    // substitutions decide.
    EXPECT_GT(redundant, 0);
    EXPECT_GT(unobservable, 0);
}

}  // namespace
}  // namespace voran::engine
