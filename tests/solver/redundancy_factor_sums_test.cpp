// The selected inverse of P, its quadratic forms and the forward solves of
// the variances (one at a time and several at once) add the same terms in
// the same order as the plain
// recurrences they stand for: on seeded random meshed networks every entry
// and every form is the same to the last bit as that of the plain form,
// written out here with a search for every entry. A factor that takes the
// order kept from another factor of the same pattern is the same to the
// last bit as a factor that found it.

#include "flow_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace voran::engine {

// Reads the factor's own arrays and runs its private passes.
struct RedundancyFactorProbe {
    const RedundancyFactor& f;

    int place(int column, int row) const
    {
        const auto begin = f.rowIndex_.begin() + f.colStart_[static_cast<std::size_t>(column)];
        const auto end = f.rowIndex_.begin() + f.colStart_[static_cast<std::size_t>(column + 1)];
        const auto at = std::lower_bound(begin, end, row);
        return at != end && *at == row ? static_cast<int>(at - f.rowIndex_.begin()) : -1;
    }

    // Z = P^-1 on the pattern of the factor, one column after the other from
    // the last, one row after the other, every entry found by a search.
    void plainSelectedInverse(std::vector<double>& lower, std::vector<double>& diagonal) const
    {
        const int n = f.order_;
        lower.assign(f.lower_.size(), 0.0);
        diagonal.assign(static_cast<std::size_t>(n), 0.0);
        for (int j = n - 1; j >= 0; --j) {
            const int b = f.colStart_[static_cast<std::size_t>(j)];
            const int m = f.colStart_[static_cast<std::size_t>(j + 1)] - b;
            const double d = f.diagonal_[static_cast<std::size_t>(j)];
            std::vector<double> weight(static_cast<std::size_t>(m)), sum(static_cast<std::size_t>(m), 0.0);
            for (int t = 0; t < m; ++t)
                weight[static_cast<std::size_t>(t)] = f.lower_[static_cast<std::size_t>(b + t)] / d;
            for (int t = 0; t < m; ++t) {
                const int i = f.rowIndex_[static_cast<std::size_t>(b + t)];
                const double wt = weight[static_cast<std::size_t>(t)];
                double st = wt * diagonal[static_cast<std::size_t>(i)];
                for (int u = t + 1; u < m; ++u) {
                    const int at = place(i, f.rowIndex_[static_cast<std::size_t>(b + u)]);
                    EXPECT_GE(at, 0);
                    const double z = lower[static_cast<std::size_t>(at)];
                    st += weight[static_cast<std::size_t>(u)] * z;
                    sum[static_cast<std::size_t>(u)] += wt * z;
                }
                sum[static_cast<std::size_t>(t)] += st;
                lower[static_cast<std::size_t>(b + t)] = -sum[static_cast<std::size_t>(t)];
            }
            double z = 1.0 / (d * d);
            for (int t = 0; t < m; ++t)
                z -= weight[static_cast<std::size_t>(t)] * lower[static_cast<std::size_t>(b + t)];
            diagonal[static_cast<std::size_t>(j)] = z;
        }
    }

    // g' Z g over the sorted factor positions of g, every pair found by a search.
    double plainSelectedForm(const std::vector<std::pair<int, double>>& g, const std::vector<double>& lower,
                             const std::vector<double>& diagonal) const
    {
        std::vector<std::pair<int, double>> terms;
        for (auto [i, x] : g)
            terms.emplace_back(f.permutation_[static_cast<std::size_t>(i)], x * f.scale_[i]);
        std::sort(terms.begin(), terms.end());
        double sum = 0.0;
        for (std::size_t p = 0; p < terms.size(); ++p) {
            const auto [a, w] = terms[p];
            double cross = 0.0;
            for (std::size_t q = p + 1; q < terms.size(); ++q) {
                const int at = place(a, terms[q].first);
                EXPECT_GE(at, 0);
                cross += lower[static_cast<std::size_t>(at)] * terms[q].second;
            }
            sum += w * (w * diagonal[static_cast<std::size_t>(a)] + 2.0 * cross);
        }
        return sum;
    }

    // |L^-1 g|^2 over every column in increasing order.
    double plainForwardNormSquared(RedundancyFactor::Terms g) const
    {
        std::vector<double> work(static_cast<std::size_t>(f.order_), 0.0);
        std::vector<char> reached(static_cast<std::size_t>(f.order_), 0);
        for (auto [i, x] : g) {
            int j = f.permutation_[static_cast<std::size_t>(i)];
            work[static_cast<std::size_t>(j)] += x * f.scale_[i];
            for (; j >= 0 && !reached[static_cast<std::size_t>(j)]; j = f.parent_[static_cast<std::size_t>(j)])
                reached[static_cast<std::size_t>(j)] = 1;
        }
        double sum = 0.0;
        for (int j = 0; j < f.order_; ++j) {
            if (!reached[static_cast<std::size_t>(j)])
                continue;
            const double z = work[static_cast<std::size_t>(j)] / f.diagonal_[static_cast<std::size_t>(j)];
            sum += z * z;
            for (int t = f.colStart_[static_cast<std::size_t>(j)]; t < f.colStart_[static_cast<std::size_t>(j + 1)]; ++t)
                work[static_cast<std::size_t>(f.rowIndex_[static_cast<std::size_t>(t)])] -=
                    f.lower_[static_cast<std::size_t>(t)] * z;
        }
        return sum;
    }

    // The rows of P whose factor positions are column j and its rows: every
    // pair of them lies in the factor's pattern.
    std::vector<int> rowsOfColumn(int j) const
    {
        std::vector<int> rowOf(static_cast<std::size_t>(f.order_));
        for (int i = 0; i < f.order_; ++i)
            rowOf[static_cast<std::size_t>(f.permutation_[static_cast<std::size_t>(i)])] = i;
        std::vector<int> rows{rowOf[static_cast<std::size_t>(j)]};
        for (int t = f.colStart_[static_cast<std::size_t>(j)]; t < f.colStart_[static_cast<std::size_t>(j + 1)]; ++t)
            rows.push_back(rowOf[static_cast<std::size_t>(f.rowIndex_[static_cast<std::size_t>(t)])]);
        return rows;
    }

    void selectInverse() const { f.selectInverse(); }
    // The same with the work shared among the factor's workers however
    // little of it there is, a supernode with `teamShare` of the work or
    // more by blocks of rows.
    void selectInverseShared(double teamShare) const { f.selectInverse(0.0, teamShare); }
    // The same with every supernode of kDenseWidth columns or more by dense
    // blocks.
    void selectInverseDense() const { f.selectInverse(0.0, kTeamShare, 0.0); }
    static constexpr int kDenseWidth = RedundancyFactor::kDenseWidth;
    int widestSupernode() const
    {
        int widest = 0;
        for (std::size_t s = 0; s + 1 < f.superFirst_.size(); ++s)
            widest = std::max(widest, f.superFirst_[s + 1] - f.superFirst_[s]);
        return widest;
    }
    static constexpr double kTeamShare = RedundancyFactor::kSelectTeamShare;
    // The places of the supernodes' rows found again, on the factor's
    // workers however few entries it has.
    void placeShared() const { f.placeSupernodeRows(0); }
    std::vector<int> places() const
    {
        std::vector<int> all = f.selectPlace_;
        all.insert(all.end(), f.selectRunBase_.begin(), f.selectRunBase_.end());
        all.insert(all.end(), f.selectRunStart_.begin(), f.selectRunStart_.end());
        return all;
    }
    bool complete() const { return f.selectedComplete_; }
    const std::vector<double>& inverseLower() const { return f.inverseLower_; }
    const std::vector<double>& inverseDiagonal() const { return f.inverseDiagonal_; }
    const std::vector<int>& permutation() const { return f.permutation_; }
    const SupernodalCholesky* blocks() const { return f.blocks_.get(); }
    bool selectedForm(RedundancyFactor::Terms g, double& value) const
    {
        RedundancyFactor::FormScratch scratch;
        return f.selectedQuadraticForm(g, value, scratch);
    }
    double forwardNormSquared(const std::vector<std::pair<int, double>>& g) const
    {
        RedundancyFactor::ForwardScratch scratch;
        return f.forwardNormSquared(g, scratch);
    }
    // Shares even the smallest forms among the factor's workers.
    static void shareAnyWork(RedundancyFactor& factor) { factor.shareAnyWork_ = true; }
    // Columns that share their supernode with the column before them.
    int joinedColumns() const
    {
        int joined = 0;
        for (std::size_t s = 0; s + 1 < f.superFirst_.size(); ++s)
            joined += f.superFirst_[s + 1] - f.superFirst_[s] - 1;
        return joined;
    }
};

namespace {

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

struct MeshCase {
    int nodes;
    int crossings;  // streams between random nodes, per node
    unsigned seed;
};

// A chain of measured flows through every node, crossed by flows between
// random nodes (every seventh unmeasured), with tolerances of 0.3 to 3: P
// fills in when it is factored, in supernodes of several columns.
test::FlowNetwork mesh(const MeshCase& c)
{
    std::mt19937 random(c.seed);
    std::uniform_int_distribution<int> node(0, c.nodes - 1);
    std::uniform_real_distribution<double> tolerance(0.3, 3.0);
    std::uniform_real_distribution<double> flow(5.0, 50.0);
    test::FlowNetwork n{c.nodes, {}};
    auto add = [&](int from, int to, double value) {
        test::FlowStream s;
        s.measured = n.streams.size() % 7 != 3;
        s.from = from;
        s.to = to;
        s.value = value;
        s.tolerance = tolerance(random);
        n.streams.push_back(s);
    };
    for (int i = 0; i < c.nodes; ++i) {
        add(i == 0 ? -1 : i - 1, i, 200.0 + flow(random));
        n.streams.back().measured = true;
        for (int k = 0; k < c.crossings; ++k) {
            const int other = node(random);
            if (other != i)
                add(i, other, flow(random));
        }
    }
    add(c.nodes - 1, -1, 200.0);
    return n;
}

struct Factored {
    EliminatedSystem system;
    std::vector<double> variance;
    ReconciliationStep step;
};

void factorMesh(const test::FlowNetwork& n, Factored& out)
{
    EliminationWorkspace work;
    ASSERT_EQ(eliminate(n.jacobian(), 1e-14, 1e-12, out.system, work, PivotOrder::Sparse), KernelStatus::Ok);
    out.variance = variancesFromTolerances(n.values().tolerance);
    ASSERT_EQ(reconcile(out.system, out.variance, 1e-14, out.step), KernelStatus::Ok);
    ASSERT_TRUE(out.step.factor.valid());
    ASSERT_FALSE(out.step.factor.lowRank() || out.step.factor.sparseLowRank());
}

// Random sparse vectors over the redundancy rows: a few rows, a stretch of
// rows, and rows spread over the whole order.
std::vector<std::vector<std::pair<int, double>>> randomVectors(int order, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    std::vector<std::vector<std::pair<int, double>>> vectors;
    for (int size : {1, 2, 5, 17, order / 4, order / 2, order}) {
        for (int repeat = 0; repeat < 3; ++repeat) {
            std::vector<int> rows(static_cast<std::size_t>(order));
            for (int i = 0; i < order; ++i)
                rows[static_cast<std::size_t>(i)] = i;
            std::shuffle(rows.begin(), rows.end(), random);
            std::vector<std::pair<int, double>> g;
            for (int k = 0; k < std::max(1, size); ++k)
                g.emplace_back(rows[static_cast<std::size_t>(k)], value(random));
            vectors.push_back(std::move(g));
        }
    }
    return vectors;
}

// Random vectors on the rows of one column of the factor each (about two in
// three of them, in random order), whose pairs the selected inverse holds.
std::vector<std::vector<std::pair<int, double>>> vectorsOnColumns(const RedundancyFactorProbe& probe, int order,
                                                                  unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    std::vector<std::vector<std::pair<int, double>>> vectors;
    for (int j = 0; j < order; j += 1 + static_cast<int>(random() % 5)) {
        std::vector<int> rows = probe.rowsOfColumn(j);
        std::shuffle(rows.begin(), rows.end(), random);
        std::vector<std::pair<int, double>> g;
        for (int i : rows)
            if (g.empty() || random() % 3 != 0)
                g.emplace_back(i, value(random));
        vectors.push_back(std::move(g));
    }
    return vectors;
}

const MeshCase kMeshes[] = {
    {40, 1, 11u}, {120, 2, 12u}, {300, 1, 13u}, {300, 3, 14u}, {600, 2, 15u},
};

// The mesh factored, its selected inverse taken, and the plain recurrence's.
void selectBothWays(const MeshCase& c, Factored& m, std::vector<double>& lower, std::vector<double>& diagonal)
{
    factorMesh(mesh(c), m);
    const RedundancyFactorProbe probe{m.step.factor};
    probe.selectInverse();
    ASSERT_TRUE(probe.complete()) << c.seed;
    probe.plainSelectedInverse(lower, diagonal);
}

TEST(RedundancyFactorSums, SelectedInverseAndItsFormsAreThePlainSumsToTheLastBit)
{
    for (const MeshCase& c : kMeshes) {
        Factored m;
        std::vector<double> lower, diagonal;
        selectBothWays(c, m, lower, diagonal);
        const RedundancyFactorProbe probe{m.step.factor};
        EXPECT_GT(probe.joinedColumns(), 0) << c.seed;
        ASSERT_EQ(lower.size(), probe.inverseLower().size());
        int differing = 0;
        for (std::size_t k = 0; k < lower.size(); ++k)
            differing += bits(lower[k]) != bits(probe.inverseLower()[k]) ? 1 : 0;
        for (std::size_t k = 0; k < diagonal.size(); ++k)
            differing += bits(diagonal[k]) != bits(probe.inverseDiagonal()[k]) ? 1 : 0;
        EXPECT_EQ(differing, 0) << c.seed;

        // The quadratic forms over it, and the forward solves.
        const int order = std::as_const(m.step.factor).order();
        int compared = 0;
        for (const auto& g : vectorsOnColumns(probe, order, c.seed + 100u)) {
            double selected = 0.0;
            ASSERT_TRUE(probe.selectedForm(g, selected)) << c.seed;
            EXPECT_EQ(bits(selected), bits(probe.plainSelectedForm(g, lower, diagonal))) << c.seed << " " << g.size();
            compared += g.size() > 2 ? 1 : 0;
        }
        EXPECT_GT(compared, 5) << c.seed;
        const auto vectors = randomVectors(order, c.seed + 200u);
        for (const auto& g : vectors)
            EXPECT_EQ(bits(probe.forwardNormSquared(g)), bits(probe.plainForwardNormSquared(g)))
                << c.seed << " " << g.size();
        // Several solves at once, in groups that leave some lanes empty, on
        // one to four threads.
        RedundancyFactorProbe::shareAnyWork(m.step.factor);
        std::vector<RedundancyFactor::Terms> some;
        std::vector<double> values;
        for (std::size_t count : {std::size_t{1}, std::size_t{3}, vectors.size()}) {
            some.clear();
            for (std::size_t k = 0; k < count; ++k)
                some.push_back(vectors[(k * 5 + count) % vectors.size()]);
            for (int workers = 1; workers <= 4; ++workers) {
                m.step.factor.solvedQuadraticForms(some, values, workers);
                ASSERT_EQ(values.size(), count);
                for (std::size_t k = 0; k < count; ++k)
                    EXPECT_EQ(bits(values[k]), bits(probe.plainForwardNormSquared(some[k])))
                        << c.seed << " " << k << " " << workers;
            }
        }
    }
}

// Which forms the selected inverse gives is known from the factor's pattern
// before it is made; the forms and the variances are the same to the last
// bit on one to four threads.
TEST(RedundancyFactorSums, FormsAndVariancesAreTheSameOnAnyNumberOfThreads)
{
    for (const MeshCase& c : kMeshes) {
        Factored m;
        factorMesh(mesh(c), m);
        const RedundancyFactor& factor = m.step.factor;
        const RedundancyFactorProbe probe{factor};
        auto forms = randomVectors(factor.order(), c.seed + 300u);
        for (auto& g : vectorsOnColumns(probe, factor.order(), c.seed + 400u))
            forms.push_back(std::move(g));
        forms.emplace_back();
        std::vector<RedundancyFactor::Terms> gs(forms.begin(), forms.end());

        // Before the selected inverse: a form leaves the pattern, or has too
        // many pairs, exactly where the selected inverse refuses it.
        std::vector<int> positions;
        std::vector<char> leaves;
        for (RedundancyFactor::Terms g : gs)
            leaves.push_back(factor.formLeavesPattern(g, positions) ? 1 : 0);
        probe.selectInverse();
        ASSERT_TRUE(probe.complete()) << c.seed;
        int refused = 0;
        std::vector<double> single(gs.size());
        std::vector<char> singleTaken(gs.size());
        for (std::size_t k = 0; k < gs.size(); ++k) {
            singleTaken[k] = factor.quadraticFormWithoutSolve(gs[k], single[k]) ? 1 : 0;
            EXPECT_EQ(leaves[k] != 0 || factor.formTakesSolve(gs[k]), !singleTaken[k]) << c.seed << " " << k;
            refused += singleTaken[k] ? 0 : 1;
        }
        EXPECT_GT(refused, 0) << c.seed;
        EXPECT_LT(refused, static_cast<int>(gs.size()) / 2) << c.seed;

        RedundancyFactorProbe::shareAnyWork(m.step.factor);
        ResultVariances serial;
        m.step.factor.setWorkers(1);
        ASSERT_EQ(computeVariances(m.system, m.variance, m.step, serial), KernelStatus::Ok);
        for (int workers = 1; workers <= 4; ++workers) {
            std::vector<double> values;
            std::vector<char> taken;
            factor.formsWithoutSolve(gs, values, taken, workers);
            EXPECT_EQ(taken, singleTaken) << c.seed << " " << workers;
            for (std::size_t k = 0; k < gs.size(); ++k)
                EXPECT_EQ(bits(values[k]), bits(single[k])) << c.seed << " " << k << " " << workers;

            // A new record, whose selected inverse is made beside the solves.
            ReconciliationStep step;
            ASSERT_EQ(reconcile(m.system, m.variance, 1e-14, step), KernelStatus::Ok);
            RedundancyFactorProbe::shareAnyWork(step.factor);
            step.factor.setWorkers(workers);
            ResultVariances shared;
            ASSERT_EQ(computeVariances(m.system, m.variance, step, shared), KernelStatus::Ok);
            EXPECT_EQ(shared.adjustmentVariance, serial.adjustmentVariance) << c.seed << " " << workers;
            EXPECT_EQ(shared.reconciledVariance, serial.reconciledVariance) << c.seed << " " << workers;
            EXPECT_EQ(shared.yVariance, serial.yVariance) << c.seed << " " << workers;
            EXPECT_EQ(shared.negativeVarianceCount, serial.negativeVarianceCount) << c.seed << " " << workers;

            // A record that assembles P on the workers as well.
            ReconciliationStep assembled;
            RedundancyFactorProbe::shareAnyWork(assembled.factor);
            assembled.factor.setWorkers(workers);
            ASSERT_EQ(reconcile(m.system, m.variance, 1e-14, assembled), KernelStatus::Ok);
            ResultVariances fromShared;
            ASSERT_EQ(computeVariances(m.system, m.variance, assembled, fromShared), KernelStatus::Ok);
            EXPECT_EQ(fromShared.adjustmentVariance, serial.adjustmentVariance) << c.seed << " " << workers;
            EXPECT_EQ(fromShared.yVariance, serial.yVariance) << c.seed << " " << workers;
            EXPECT_EQ(assembled.adjustments, m.step.adjustments) << c.seed << " " << workers;
        }
    }
}

// Meshes whose factors' supernodes branch into several subtrees, some
// larger than a piece of one worker's share, some smaller; the tallest
// supernodes hold several blocks of rows.
const MeshCase kSharedMeshes[] = {
    {300, 1, 21u}, {600, 2, 22u}, {700, 3, 23u}, {1000, 1, 24u},
};

TEST(RedundancyFactorSums, SelectedInverseOnSeveralWorkersIsTheSerialOneToTheLastBit)
{
    EXPECT_FALSE(RedundancyFactor().selectedInverseComplete());
    for (const MeshCase& c : kSharedMeshes) {
        Factored m;
        factorMesh(mesh(c), m);
        const RedundancyFactorProbe probe{m.step.factor};
        EXPECT_TRUE(m.step.factor.selectedInverseComplete()) << c.seed;
        probe.selectInverse();
        const std::vector<double> lower = probe.inverseLower();
        const std::vector<double> diagonal = probe.inverseDiagonal();
        const std::vector<int> places = probe.places();
        // Supernodes alone only, the default share, every tall one by rows.
        for (const double teamShare : {2.0, RedundancyFactorProbe::kTeamShare, 0.0})
            for (const int workers : {1, 2, 3, 4}) {
                m.step.factor.setWorkers(workers);
                probe.placeShared();
                ASSERT_EQ(probe.places(), places) << c.seed << ", " << workers << " workers";
                probe.selectInverseShared(teamShare);
                ASSERT_TRUE(probe.complete()) << c.seed;
                EXPECT_EQ(probe.inverseLower(), lower) << c.seed << ", " << workers << " workers, " << teamShare;
                EXPECT_EQ(probe.inverseDiagonal(), diagonal) << c.seed << ", " << workers << " workers, " << teamShare;
            }
    }
}

// A wide supernode taken by dense blocks gives the plain sums to rounding,
// and the same to the last bit on one to four workers.
TEST(RedundancyFactorSums, WideSupernodesByDenseBlocksAreThePlainSumsToRounding)
{
    for (const MeshCase& c : kSharedMeshes) {
        Factored m;
        std::vector<double> lower, diagonal;
        selectBothWays(c, m, lower, diagonal);
        const RedundancyFactorProbe probe{m.step.factor};
        ASSERT_GE(probe.widestSupernode(), RedundancyFactorProbe::kDenseWidth) << c.seed;
        double largest = 0.0;
        for (double z : diagonal)
            largest = std::max(largest, std::abs(z));
        std::vector<double> firstLower, firstDiagonal;
        for (const int workers : {1, 2, 3, 4}) {
            m.step.factor.setWorkers(workers);
            probe.selectInverseDense();
            ASSERT_TRUE(probe.complete()) << c.seed;
            const std::vector<double>& dense = probe.inverseLower();
            ASSERT_EQ(dense.size(), lower.size());
            int rounded = 0;
            for (std::size_t k = 0; k < lower.size(); ++k) {
                EXPECT_NEAR(dense[k], lower[k], 1e-12 * largest) << c.seed << " " << k;
                rounded += bits(dense[k]) != bits(lower[k]) ? 1 : 0;
            }
            for (std::size_t k = 0; k < diagonal.size(); ++k)
                EXPECT_NEAR(probe.inverseDiagonal()[k], diagonal[k], 1e-12 * largest) << c.seed << " " << k;
            // The dense blocks round otherwise than the sums of the columns.
            EXPECT_GT(rounded, 0) << c.seed;
            if (workers == 1) {
                firstLower = dense;
                firstDiagonal = probe.inverseDiagonal();
                continue;
            }
            EXPECT_EQ(dense, firstLower) << c.seed << ", " << workers << " workers";
            EXPECT_EQ(probe.inverseDiagonal(), firstDiagonal) << c.seed << ", " << workers << " workers";
        }
    }
}

TEST(RedundancyFactorSums, KeptOrderGivesTheFactorOfANewOrder)
{
    // Both factors: the simplicial one analyses the kept order anew, the
    // supernodal one takes the analysis kept with it.
    for (const RedundancyFactor::BlockChoice where : {RedundancyFactor::kNoBlocks, RedundancyFactor::BlockChoice {0, 0}})
        for (const MeshCase& c : kMeshes) {
            const bool blocks = where.order == 0;
            Factored fresh;
            fresh.step.factor.factorByBlocksWhere(where);
            factorMesh(mesh(c), fresh);
            ASSERT_EQ(fresh.step.factor.byBlocks(), blocks);
            RedundancyOrdering kept;
            fresh.step.factor.keepOrdering(kept);
            ASSERT_EQ(kept.permutation, RedundancyFactorProbe{fresh.step.factor}.permutation()) << c.seed;
            EXPECT_EQ(kept.blocks != nullptr, blocks) << c.seed;

            // The same pattern takes the kept order (and analysis); another
            // pattern finds its own. The factor that kept them has ended, as
            // the record of a run ends before the next run.
            for (const MeshCase& sourceCase : {c, MeshCase {c.nodes, c.crossings, c.seed + 1u}}) {
                const bool samePattern = sourceCase.seed == c.seed;
                RedundancyOrdering from;
                {
                    Factored source;
                    source.step.factor.factorByBlocksWhere(where);
                    factorMesh(mesh(sourceCase), source);
                    source.step.factor.keepOrdering(from);
                }
                const SupernodalCholesky* const analysis = from.blocks.get();
                ReconciliationStep again;
                again.factor.factorByBlocksWhere(where);
                again.factor.takeOrdering(from);
                EXPECT_EQ(from.blocks, nullptr);
                ASSERT_EQ(reconcile(fresh.system, fresh.variance, 1e-14, again), KernelStatus::Ok);
                EXPECT_EQ(RedundancyFactorProbe{again.factor}.permutation(),
                          RedundancyFactorProbe{fresh.step.factor}.permutation())
                    << c.seed;
                // The analysis kept with the same pattern serves the new
                // factor (one of another pattern is made anew, in its storage).
                if (blocks && samePattern) {
                    EXPECT_EQ(RedundancyFactorProbe{again.factor}.blocks(), analysis) << c.seed;
                }
                EXPECT_EQ(again.lagrange, fresh.step.lagrange) << c.seed;
                EXPECT_EQ(again.adjustments, fresh.step.adjustments) << c.seed;
                ResultVariances a, b;
                ASSERT_EQ(computeVariances(fresh.system, fresh.variance, again, a), KernelStatus::Ok);
                ASSERT_EQ(computeVariances(fresh.system, fresh.variance, fresh.step, b), KernelStatus::Ok);
                EXPECT_EQ(a.adjustmentVariance, b.adjustmentVariance) << c.seed;
                EXPECT_EQ(a.yVariance, b.yVariance) << c.seed;
            }
        }
}

}  // namespace
}  // namespace voran::engine
