// Random small flow networks solved by the sparse kernel and by a dense
// reference (singular value decompositions and orthogonal factorizations):
// same ranks, same observable and redundant sets, same reconciled and
// computed values and the same variances, with either pivot order.

#include "eliminated_form.h"
#include "flow_network.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace voran {
namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;

// Builds a connected network of 2 to 7 nodes from a spanning tree, extra streams and boundary
// streams; an endpoint of -1 is none of the nodes. All draws come from the caller's generator in a
// fixed order, so adding or moving a draw changes every later network.
test::FlowNetwork randomNetwork(std::mt19937& rng)
{
    std::uniform_int_distribution<int> nodeCount(2, 7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    test::FlowNetwork n;
    n.nodes = nodeCount(rng);
    // `below` must be at least 1, or the range 0 to below - 1 is inverted.
    auto node = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng); };
    auto add = [&](int from, int to) {
        test::FlowStream s;
        s.from = from;
        s.to = to;
        s.measured = unit(rng) < 0.6;
        s.value = 10.0 + 90.0 * unit(rng);
        s.tolerance = 0.5 + 4.5 * unit(rng);
        n.streams.push_back(s);
    };
    // Node i joins one of the nodes 0 to i - 1 in a random direction, so 4 nodes get 3 streams and
    // none is left isolated.
    for (int i = 1; i < n.nodes; ++i)
        unit(rng) < 0.5 ? add(node(i), i) : add(i, node(i));
    const int extra = std::uniform_int_distribution<int>(0, n.nodes + 2)(rng);
    for (int e = 0; e < extra; ++e) {
        int a = node(n.nodes), b = node(n.nodes);
        // A stream from a node to itself is dropped, so fewer than `extra` may be added; parallel
        // streams between two nodes are allowed.
        if (a != b)
            add(a, b);
    }
    add(-1, node(n.nodes));
    add(node(n.nodes), -1);
    if (unit(rng) < 0.5)
        add(node(n.nodes), -1);
    return n;
}

// Eigen sorts singular values in descending order, so sv[0] is the largest and scales the cutoff.
// Values 3, 1 and 1e-12 give a cutoff of 3e-9 and rank 2. The floor of 1 keeps a matrix of pure
// rounding noise at rank 0.
int rankOf(const Eigen::JacobiSVD<MatrixXd>& svd)
{
    const VectorXd& sv = svd.singularValues();
    int rank = 0;
    for (int i = 0; i < sv.size(); ++i)
        rank += sv[i] > 1e-9 * std::max(1.0, sv.size() ? sv[0] : 1.0) ? 1 : 0;
    return rank;
}

// Everything the dense route finds for a linear system J_y dy + J_x dx + r = 0.
struct DenseReference {
    // `reduced` is the rank of J_y; `redundancy` is the rank of what remains of J_x once the
    // unmeasured variables are projected out.
    int reduced = 0, redundancy = 0;
    std::vector<bool> redundant, observable;
    // Changes to add to the start values. Where a Y is not observable, its dy is just one of many
    // solutions and must not be compared.
    VectorXd dx, dy;
    VectorXd reconciledVariance;  // diagonal of Cov(reconciled x)
    VectorXd yVariance;           // by Y serial, observable ones only
    double sumSquares = 0.0;
};

// Projects the unmeasured variables out, solves the weighted least squares for dx, then gets dy
// and the variances by substituting back.
DenseReference denseReference(const test::FlowNetwork& net)
{
    engine::SparseJacobian j = net.jacobian();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so compiles only in
    // void functions.
    EXPECT_EQ(j.finish(1e-14), engine::KernelStatus::Ok);
    const int e = j.rowCount(), m = j.measuredCount(), u = j.unmeasuredCount();
    MatrixXd jx = MatrixXd::Zero(e, m), jy = MatrixXd::Zero(e, u);
    VectorXd r(e);
    for (int i = 0; i < e; ++i) {
        for (const auto& en : j.measuredRow(i))
            jx(i, en.column) = en.value;
        for (const auto& en : j.unmeasuredRow(i))
            jy(i, en.column) = en.value;
        r[i] = j.residual(i);
    }
    const engine::SolverValues values = net.values();
    VectorXd f(m);
    for (int c = 0; c < m; ++c)
        f[c] = values.tolerance[static_cast<std::size_t>(c)] * values.tolerance[static_cast<std::size_t>(c)];

    DenseReference ref;
    // With no unmeasured variables this identity stays, and every equation goes on unprojected.
    MatrixXd leftNull = MatrixXd::Identity(e, e);
    MatrixXd rightNull(0, 0);
    if (u > 0) {
        Eigen::JacobiSVD<MatrixXd> svd(jy, Eigen::ComputeFullU | Eigen::ComputeFullV);
        ref.reduced = rankOf(svd);
        // The last columns of the full U are orthogonal to the range of J_y, so multiplying by
        // their transpose removes dy. With 5 equations and rank 2, three projected equations
        // remain. A thin U could lack these columns.
        leftNull = svd.matrixU().rightCols(e - ref.reduced);
        rightNull = svd.matrixV().rightCols(u - ref.reduced);
    }
    const MatrixXd b = leftNull.transpose() * jx;
    const VectorXd rb = leftNull.transpose() * r;
    MatrixXd w(0, m);
    VectorXd rw(0);
    if (b.rows() > 0 && m > 0) {
        Eigen::JacobiSVD<MatrixXd> svd(b, Eigen::ComputeFullU | Eigen::ComputeFullV);
        ref.redundancy = rankOf(svd);
        // Rotates the projected equations and keeps only the independent ones; with dependent rows
        // left in, p below would be singular.
        w = svd.matrixU().leftCols(ref.redundancy).transpose() * b;
        rw = svd.matrixU().leftCols(ref.redundancy).transpose() * rb;
    }
    ref.redundant.assign(static_cast<std::size_t>(m), false);
    // A measured variable is redundant when some independent equation contains it, that is, when
    // its column in w is not zero.
    for (int c = 0; c < m; ++c)
        ref.redundant[static_cast<std::size_t>(c)] = ref.redundancy > 0 && w.col(c).norm() > 1e-9;
    MatrixXd cov = f.asDiagonal();
    ref.dx = VectorXd::Zero(m);
    if (ref.redundancy > 0) {
        const MatrixXd p = w * f.asDiagonal() * w.transpose();
        const MatrixXd pInv = p.inverse();
        // Minimises the sum of dx²/f subject to w dx + rw = 0. For x1 - x2 with residual 0.6 and f
        // of 1 and 2, p is 3 and dx is (-0.2, 0.4); both variances drop to 2/3.
        ref.dx = -(f.asDiagonal() * (w.transpose() * (pInv * rw)));
        cov -= f.asDiagonal() * w.transpose() * pInv * w * f.asDiagonal();
    }
    ref.reconciledVariance = cov.diagonal();
    for (int c = 0; c < m; ++c)
        if (ref.redundant[static_cast<std::size_t>(c)])
            ref.sumSquares += std::pow(ref.dx[c] / values.tolerance[static_cast<std::size_t>(c)] * 1.96, 2);

    ref.observable.assign(static_cast<std::size_t>(u), false);
    ref.dy = VectorXd::Zero(u);
    ref.yVariance = VectorXd::Zero(u);
    if (u > 0) {
        // A Y is observable when no null vector of J_y moves it. Two parallel unmeasured flows
        // have the null vector (1, -1)/√2, so neither is observable.
        for (int k = 0; k < u; ++k)
            ref.observable[static_cast<std::size_t>(k)] = rightNull.cols() == 0 || rightNull.row(k).norm() < 1e-9;
        // The system is consistent because dx already satisfies the projected equations; the
        // decomposition returns the solution of least norm.
        ref.dy = jy.completeOrthogonalDecomposition().solve(-(r + jx * ref.dx));
        const MatrixXd jyt = jy.transpose();
        Eigen::CompleteOrthogonalDecomposition<MatrixXd> cod(jyt);
        for (int k = 0; k < u; ++k) {
            if (!ref.observable[static_cast<std::size_t>(k)])
                continue;
            // For an observable Y, wk combines the equations so that only this Y is left, and l is
            // its sensitivity to the measured values. If wk is not unique, the variance is still
            // the same, since cov maps the projected equations to zero.
            const VectorXd wk = cod.solve(VectorXd::Unit(u, k));
            const Eigen::RowVectorXd l = -(wk.transpose() * jx);
            ref.yVariance[k] = (l * cov * l.transpose())(0, 0);
        }
    }
    return ref;
}

// The divisor is at least 1, so small values are compared absolutely: 0 against 1e-10 gives 1e-10,
// not 1.
double relative(double a, double b) { return std::fabs(a - b) / std::max({1.0, std::fabs(a), std::fabs(b)}); }

class KernelCrossCheck : public ::testing::TestWithParam<engine::PivotOrder> {};

TEST_P(KernelCrossCheck, RandomNetworksAgreeWithDenseReference)
{
    // Seeded anew for each parameter, so both pivot orders see the same 300 networks.
    std::mt19937 rng(20240611);
    int withRedundancy = 0, withUnobservable = 0, withNonRedundant = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const test::FlowNetwork net = randomNetwork(rng);
        SCOPED_TRACE(trial);
        const DenseReference ref = denseReference(net);

        engine::SolverValues values = net.values();
        engine::EliminationWorkspace work;
        engine::SingleStepResult res;
        ASSERT_EQ(engine::solveSingleStep(net.jacobian(), values, 1e-14, 1e-4, work, res, GetParam()),
                  engine::KernelStatus::Ok);
        const engine::EliminatedSystem& s = res.system;
        test::expectEliminatedForm(s);

        ASSERT_EQ(s.reducedEquationCount, ref.reduced);
        ASSERT_EQ(s.redundancy, ref.redundancy);
        ASSERT_FALSE(res.step.refused);
        // The solve writes its results into `values`, so the start values are taken from the
        // network again.
        const engine::SolverValues start = net.values();
        for (int c = 0; c < s.measuredCount; ++c) {
            const bool mc = values.statusX[static_cast<std::size_t>(c)] == engine::ResultStatus::MC;
            ASSERT_EQ(mc, ref.redundant[static_cast<std::size_t>(c)]) << "X " << c;
            withNonRedundant += mc ? 0 : 1;
            EXPECT_LT(relative(values.calculatedX[static_cast<std::size_t>(c)],
                               start.measured[static_cast<std::size_t>(c)] + ref.dx[c]),
                      1e-9);
            const double err = res.errors.x[static_cast<std::size_t>(c)];
            const double f = start.tolerance[static_cast<std::size_t>(c)] * start.tolerance[static_cast<std::size_t>(c)];
            EXPECT_LT(std::fabs(err * err - ref.reconciledVariance[c]) / f, 1e-9) << "error of X " << c;
        }
        for (int k = 0; k < s.unmeasuredCount; ++k) {
            const bool no = values.statusY[static_cast<std::size_t>(k)] == engine::ResultStatus::NO;
            ASSERT_EQ(no, ref.observable[static_cast<std::size_t>(k)]) << "Y " << k;
            withUnobservable += no ? 0 : 1;
            // An unobservable Y must keep its start value exactly and carry -1 as its error; it
            // has no reference value to compare.
            if (!no) {
                EXPECT_EQ(values.calculatedY[static_cast<std::size_t>(k)], start.calculatedY[static_cast<std::size_t>(k)]);
                EXPECT_EQ(res.errors.y[static_cast<std::size_t>(k)], -1.0);
                continue;
            }
            EXPECT_LT(relative(values.calculatedY[static_cast<std::size_t>(k)],
                               start.calculatedY[static_cast<std::size_t>(k)] + ref.dy[k]),
                      1e-9);
            const double err = res.errors.y[static_cast<std::size_t>(k)];
            EXPECT_LT(std::fabs(err * err - ref.yVariance[k]) / std::max(1.0, ref.yVariance[k]), 1e-9)
                << "error of Y " << k;
        }
        EXPECT_LT(relative(res.sumSquares, ref.sumSquares), 1e-9);
        withRedundancy += s.redundancy > 0 ? 1 : 0;
    }
    // The random networks cover every kind of result.
    EXPECT_GT(withRedundancy, 100);
    // Keeps the checks above from passing on networks that never reach a branch. The first count
    // is of networks, the other two of variables. A change to the draws or the number of trials
    // can move them.
    EXPECT_GT(withUnobservable, 20);
    EXPECT_GT(withNonRedundant, 20);
}

INSTANTIATE_TEST_SUITE_P(PivotOrders, KernelCrossCheck,
                         ::testing::Values(engine::PivotOrder::LargestMagnitude, engine::PivotOrder::Sparse),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique within the suite.
                             return info.param == engine::PivotOrder::Sparse ? std::string("Sparse")
                                                                             : std::string("LargestMagnitude");
                         });

}  // namespace
}  // namespace voran
