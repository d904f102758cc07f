// Component, element, reaction-extent and normalization rows of small tasks,
// compared with the rows written out by hand, and a reconciliation whose
// component balances close after the run.

#include "component_task.h"

#include "solver/assembly.h"
#include "solver/component_preparation.h"
#include "solver/equation_system.h"
#include "solver/equations/component_balances.h"
#include "solver/equations/family_rows.h"
#include "solver/equations/mass_balances.h"
#include "solver/preparation.h"
#include "solver/solve.h"
#include "solver/type_letters.h"

#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/task/element_matrix.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

namespace voran {
namespace {

using test::Conc;
using test::StreamRow;
using test::addReactionNode;
using test::buildTask;

class ComponentBalanceAssembly : public test::ComponentTaskTest {};

using test::Entries;
using test::assemble;
using test::expectEntries;

// A mixer: S1 measured 10 (A 0.4, B 0.6 measured), S2 unmeasured 5
// (A 0.8, B 0.2 measured), S3 unmeasured 15 leaving (A, B unmeasured 0.5).
std::vector<StreamRow> mixer()
{
    return {{"M", 0, 1, 10.0, 1.0, 0, {{"M", 0.4, 0.01}, {"M", 0.6, 0.01}}},
            {"N", 0, 1, 5.0, 0.0, 0, {{"M", 0.8, 0.01}, {"M", 0.2, 0.01}}},
            {"N", 1, 0, 15.0, 0.0, 0, {{"N", 0.5}, {"N", 0.5}}}};
}

TEST_F(ComponentBalanceAssembly, ComponentAndNormalizationRowsAsWrittenByHand)
{
    buildTask(1, 2, mixer());
    ASSERT_EQ(Prepare(), 0);
    const EquationSystem& s = gSolver;
    // X: F1 1, c11 2, c12 3, c21 4, c22 5; Y: F2 1, F3 2, c31 3, c32 4.
    EXPECT_EQ(s.FlowIndex, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(s.ConcIndex[1], (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(s.ConcIndex[2], (std::vector<int>{0, 4, 5}));
    EXPECT_EQ(s.ConcIndex[3], (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(s.MeasuredCount, 5);
    EXPECT_EQ(s.UnmeasuredCount, 4);
    EXPECT_EQ(s.MeasuredVariance, (std::vector<double>{0.0, 1.0, 1e-4, 1e-4, 1e-4, 1e-4}));
    // Two component rows, three normalization rows.
    EXPECT_EQ(s.EquationCount, 5);

    const Entries e = assemble();
    expectEntries(e, {// A: 10*0.4 + 5*0.8 - 15*0.5
                      {{1, 'X', 1}, 0.4}, {{1, 'X', 2}, 10.0}, {{1, 'X', 4}, 5.0},
                      {{1, 'Y', 1}, 0.8}, {{1, 'Y', 2}, -0.5}, {{1, 'Y', 3}, -15.0},
                      // B: 10*0.6 + 5*0.2 - 15*0.5
                      {{2, 'X', 1}, 0.6}, {{2, 'X', 3}, 10.0}, {{2, 'X', 5}, 5.0},
                      {{2, 'Y', 1}, 0.2}, {{2, 'Y', 2}, -0.5}, {{2, 'Y', 4}, -15.0},
                      // sums of the concentrations of S1, S2, S3
                      {{3, 'X', 2}, 1.0}, {{3, 'X', 3}, 1.0},
                      {{4, 'X', 4}, 1.0}, {{4, 'X', 5}, 1.0},
                      {{5, 'Y', 3}, 1.0}, {{5, 'Y', 4}, 1.0}});
    EXPECT_DOUBLE_EQ(s.Jacobian.residual(0), 4.0 + 4.0 - 7.5);
    EXPECT_DOUBLE_EQ(s.Jacobian.residual(1), 6.0 + 1.0 - 7.5);
    EXPECT_NEAR(s.Jacobian.residual(2), 0.0, 1e-15);
    EXPECT_EQ(s.CurrentEquation, 5);
}

TEST_F(ComponentBalanceAssembly, AssemblyAndResidualPassesWriteTheSameRows)
{
    buildTask(1, 2, mixer());
    ASSERT_EQ(Prepare(), 0);
    EquationSystem& s = gSolver;
    s.Iteration = 1;
    ASSERT_EQ(BilEqp(), 0);
    EXPECT_EQ(s.EquationCount, 5);
    EXPECT_EQ(s.Jacobian.rowCount(), 5);
    const std::vector<double> residuals = s.Jacobian.residuals();
    ASSERT_EQ(RHS(), 0);
    EXPECT_EQ(s.EquationCount, 5);
    for (int r = 1; r <= 5; ++r)
        EXPECT_DOUBLE_EQ(s.RHS[static_cast<std::size_t>(r)], residuals[static_cast<std::size_t>(r - 1)]) << r;
    // sqrt(0.5^2 + 0.5^2) / 5 rows
    EXPECT_NEAR(s.QualityEquations, std::sqrt(0.5) / 5.0, 1e-12);
}

TEST_F(ComponentBalanceAssembly, WithoutNormalizationTheMassRowKeepsItsEntries)
{
    buildTask(1, 2, mixer());
    gSolver.WithoutNormalization = 1;
    ASSERT_EQ(Prepare(), 0);
    EXPECT_EQ(gSolver.EquationCount, 3);
    const Entries e = assemble();
    EXPECT_EQ(gSolver.Jacobian.rowCount(), 3);
    // Row 1: the total mass balance F1 + F2 - F3.
    EXPECT_DOUBLE_EQ(e.at({1, 'X', 1}), 1.0);
    EXPECT_DOUBLE_EQ(e.at({1, 'Y', 1}), 1.0);
    EXPECT_DOUBLE_EQ(e.at({1, 'Y', 2}), -1.0);
    EXPECT_DOUBLE_EQ(e.at({2, 'X', 2}), 10.0);
    EXPECT_DOUBLE_EQ(e.at({3, 'Y', 4}), -15.0);
}

TEST_F(ComponentBalanceAssembly, DependentStreamConcentrationIsOneSummedEntry)
{
    // S1 enters with its own composition; S2 leaves with S1's; S3 leaves with
    // its own: no composition-group node, and the concentrations of S1 occur
    // twice in each component row.
    buildTask(1, 2,
              {{"N", 0, 1, 10.0, 0.0, 0, {{"N", 0.3}, {"N", 0.7}}},
               {"M", 1, 0, 4.0, 0.5, 1, {}},
               {"M", 1, 0, 6.0, 0.5, 0, {{"M", 0.3, 0.01}, {"M", 0.7, 0.01}}}});
    ASSERT_EQ(Prepare(), 0);
    int groups = 0;
    EXPECT_FALSE(IsCompositionGroupNode(1, groups));
    // X: F2 1, F3 2, c31 3, c32 4; Y: F1 1, c11 2, c12 3.
    EXPECT_EQ(gSolver.EquationCount, 2 + 2);  // S2 has no normalization row
    const Entries e = assemble();
    EXPECT_DOUBLE_EQ(e.at({1, 'Y', 2}), 10.0 - 4.0);
    EXPECT_DOUBLE_EQ(e.at({2, 'Y', 3}), 10.0 - 4.0);
    EXPECT_DOUBLE_EQ(e.at({1, 'X', 1}), -0.3);
}

TEST_F(ComponentBalanceAssembly, SplitterIsOneCompositionGroupAndMixerIsNot)
{
    buildTask(1, 2,
              {{"M", 0, 1, 10.0, 1.0, 0, {{"M", 0.3, 0.01}, {"M", 0.7, 0.01}}},
               {"N", 1, 0, 4.0, 0.0, 1, {}},
               {"M", 1, 0, 6.0, 0.5, 1, {}}});
    ASSERT_EQ(Prepare(), 0);
    int groups = 0;
    EXPECT_TRUE(IsCompositionGroupNode(1, groups));
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(gTask.Nodes.Streams(1, 0), 2);
    EXPECT_EQ(gSolver.EquationCount, 1 + 1);
    const Entries e = assemble();
    // The group's mass balance F1 - F2 - F3, then S1's normalization.
    expectEntries(e, {{{1, 'X', 1}, 1.0}, {{1, 'Y', 1}, -1.0}, {{1, 'X', 4}, -1.0},
                      {{2, 'X', 2}, 1.0}, {{2, 'X', 3}, 1.0}});

    buildTask(1, 2, mixer());
    ASSERT_EQ(Prepare(), 0);
    EXPECT_FALSE(IsCompositionGroupNode(1, groups));
    EXPECT_EQ(gTask.Nodes.Streams(1, 0), 0);
}

TEST_F(ComponentBalanceAssembly, ReactionExtentsEnterWithMinusNu)
{
    // A -> 2 B at node 1; C fixed at zero everywhere gets no row.
    buildTask(1, 3,
              {{"M", 0, 1, 10.0, 1.0, 0, {{"F", 1.0}, {"F", 0.0}, {"F", 0.0}}},
               {"N", 1, 0, 10.0, 0.0, 0, {{"M", 0.2, 0.01}, {"M", 0.8, 0.01}, {"F", 0.0}}}});
    addReactionNode(1, 0, {{-1.0, 2.0, 0.0}});
    ASSERT_EQ(Prepare(), 0);
    const EquationSystem& s = gSolver;
    // X: F1 1, c21 2, c22 3; Y: F2 1, extent 2.
    ASSERT_EQ(s.ExtentIndex.size(), 2u);
    EXPECT_EQ(s.ExtentIndex[1][1], 2);
    EXPECT_EQ(s.EquationCount, 2 + 1);
    gSolver.ReactionExtent[1][1] = -4.0;
    const Entries e = assemble();
    expectEntries(e, {// A: F1 - F2 c21 - (-1) x
                      {{1, 'X', 1}, 1.0}, {{1, 'Y', 1}, -0.2}, {{1, 'X', 2}, -10.0}, {{1, 'Y', 2}, 1.0},
                      // B: -F2 c22 - 2 x
                      {{2, 'Y', 1}, -0.8}, {{2, 'X', 3}, -10.0}, {{2, 'Y', 2}, -2.0},
                      // S2's normalization
                      {{3, 'X', 2}, 1.0}, {{3, 'X', 3}, 1.0}});
    EXPECT_DOUBLE_EQ(s.Jacobian.residual(0), 10.0 - 2.0 - 4.0);
    EXPECT_DOUBLE_EQ(s.Jacobian.residual(1), -8.0 + 8.0);
}

TEST_F(ComponentBalanceAssembly, ElementRowsOfAReactionNodeWithInvariantBalance)
{
    // Element 1 makes up all of A and a quarter of B, element 2 the rest of B.
    // S3 leaves with no flow: no concentration entries, its flow entry is the
    // element content of a unit flow.
    buildTask(1, 2,
              {{"M", 0, 1, 10.0, 1.0, 0, {{"M", 0.6, 0.01}, {"M", 0.4, 0.01}}},
               {"N", 1, 0, 10.0, 0.0, 0, {{"N", 0.2}, {"N", 0.8}}},
               {"N", 1, 0, 1.0, 0.0, 0, {{"F", 0.5}, {"F", 0.5}}}});
    addReactionNode(1, 1, {{-1.0, 1.0}});
    ElementMatrix& m = gElements;
    ResizeReactionArrays(2, 2, m);
    m.ElementCount = 2;
    m.Symbols[1] = QStringLiteral("E1");
    m.Symbols[2] = QStringLiteral("E2");
    m.MassFractions(1, 1) = 1.0;
    m.MassFractions(1, 2) = 0.25;
    m.MassFractions(2, 2) = 0.75;
    ASSERT_EQ(Prepare(), 0);
    // X: F1 1, c11 2, c12 3; Y: F2 1, c21 2, c22 3, F3 4; no extents.
    EXPECT_EQ(gSolver.EquationCount, 2 + 2);
    gTask.Streams.CalculatedValue[3] = 0.0;
    const Entries e = assemble();
    expectEntries(e, {// E1: F1 (c11 + c12/4) - F2 (c21 + c22/4) - F3 (0.5 + 0.5/4)
                      {{1, 'X', 1}, 0.6 + 0.1}, {{1, 'X', 2}, 10.0}, {{1, 'X', 3}, 2.5},
                      {{1, 'Y', 1}, -(0.2 + 0.2)}, {{1, 'Y', 2}, -10.0}, {{1, 'Y', 3}, -2.5},
                      {{1, 'Y', 4}, -0.625},
                      // E2: 3/4 of B
                      {{2, 'X', 1}, 0.3}, {{2, 'X', 3}, 7.5}, {{2, 'Y', 1}, -0.6}, {{2, 'Y', 3}, -7.5},
                      {{2, 'Y', 4}, -0.375},
                      // normalization of S1 and S2
                      {{3, 'X', 2}, 1.0}, {{3, 'X', 3}, 1.0}, {{4, 'Y', 2}, 1.0}, {{4, 'Y', 3}, 1.0}});
    EXPECT_DOUBLE_EQ(gSolver.Jacobian.residual(0), 7.0 - 4.0);
    EXPECT_DOUBLE_EQ(gSolver.Jacobian.residual(1), 3.0 - 6.0);
}

TEST_F(ComponentBalanceAssembly, ElementBalanceWithoutElementMatrixStopsThePreparation)
{
    // No components database here: the node's element rows cannot be
    // written, and the run must not go on without them.
    buildTask(1, 2,
              {{"M", 0, 1, 10.0, 1.0, 0, {{"M", 0.6, 0.01}, {"M", 0.4, 0.01}}},
               {"N", 1, 0, 10.0, 0.0, 0, {{"N", 0.2}, {"N", 0.8}}}});
    addReactionNode(1, 1, {{-1.0, 1.0}});
    EXPECT_LT(Prepare(), 0);
}

TEST_F(ComponentBalanceAssembly, ReconciledCompositionsCloseTheComponentBalances)
{
    buildTask(1, 2,
              {{"M", 0, 1, 10.0, 0.2, 0, {{"M", 0.42, 0.02}, {"M", 0.6, 0.02}}},
               {"M", 0, 1, 5.2, 0.2, 0, {{"M", 0.8, 0.02}, {"M", 0.21, 0.02}}},
               {"M", 1, 0, 14.7, 0.3, 0, {{"M", 0.52, 0.02}, {"M", 0.47, 0.02}}}});
    ASSERT_EQ(test::solveQuietly(), 0);
    const EquationSystem& s = gSolver;
    EXPECT_EQ(s.SolvedFlag, -1);
    EXPECT_EQ(s.Redundancy, 5 - 0);
    const VariableList& f = gTask.Streams;
    const ComponentList& c = gTask.Components;
    for (int j = 1; j <= 2; ++j) {
        const double in = f.CalculatedValue[1] * c.ConcCalculated(1, j) + f.CalculatedValue[2] * c.ConcCalculated(2, j);
        EXPECT_NEAR(in, f.CalculatedValue[3] * c.ConcCalculated(3, j), 1e-9) << j;
    }
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(c.ConcCalculated(i, 1) + c.ConcCalculated(i, 2), 1.0, 1e-9) << i;
        EXPECT_EQ(c.ConcType(i, 1), gTypeMC);
    }
    EXPECT_NEAR(f.CalculatedValue[1] + f.CalculatedValue[2], f.CalculatedValue[3], 1e-9);
}

TEST_F(ComponentBalanceAssembly, EachAssemblyReadsTheColumnsOfTheTypesItFinds)
{
    // The columns of a pass are read from the types and serial numbers as
    // they are then: a numbering that changes between two assemblies (the
    // next run of a task) gives the next assembly its own rows.
    buildTask(1, 2, mixer());
    ASSERT_EQ(Prepare(), 0);
    const Entries first = assemble();
    EXPECT_DOUBLE_EQ(first.at({1, 'X', 1}), 0.4);
    // S1 unmeasured (a fifth Y column) and its concentration A fixed.
    gTask.Streams.Type[1] = gTypeN;
    gSolver.FlowIndex[1] = 5;
    gSolver.UnmeasuredCount = 5;
    gTask.Components.ConcType(1, 1) = gTypeF;
    gSolver.ConcIndex[1][1] = 0;
    const Entries second = assemble();
    EXPECT_EQ(second.count({1, 'X', 1}), 0u);
    EXPECT_EQ(second.count({1, 'X', 2}), 0u);
    EXPECT_DOUBLE_EQ(second.at({1, 'Y', 5}), 0.4);
    EXPECT_DOUBLE_EQ(second.at({2, 'Y', 5}), 0.6);
    EXPECT_DOUBLE_EQ(second.at({2, 'X', 3}), 10.0);
    EXPECT_EQ(second.count({3, 'X', 2}), 0u);
    EXPECT_DOUBLE_EQ(second.at({3, 'X', 3}), 1.0);
    EXPECT_EQ(second.size(), first.size() - 2);
}

TEST(JacobianColumn, TheFirstLetterAndTheSerialNumberSayWhereAnEntryGoes)
{
    struct Case {
        QString type;
        int serial;
        int column;
    };
    const Case cases[] = {
        {QStringLiteral("M"), 1, 0},  {QStringLiteral("MC"), 3, 4},  {QStringLiteral("MN"), 2, 2},
        {QStringLiteral("N"), 1, 1},  {QStringLiteral("NO"), 4, 7},  {QStringLiteral("NN"), 2, 3},
        {QStringLiteral("F"), 2, kNoColumn}, {QString(), 1, kNoColumn}, {QStringLiteral("M"), 0, kNoColumn},
        {QStringLiteral("N"), -1, kNoColumn}, {QStringLiteral("m"), 1, kNoColumn},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JacobianColumnOf(c.type, c.serial), c.column) << c.type.toStdString() << " " << c.serial;
}

TEST(TypeLetters, FirstLetterTestAgreesWithStartsWithAndOutOfBoundsTypesAreEmpty)
{
    const QString types[] = {QStringLiteral("M"), QStringLiteral("MC"), QStringLiteral("N"), QStringLiteral("NO"),
                             QStringLiteral("F"), QString(), QStringLiteral("m"), QStringLiteral(" M")};
    const QString letters[] = {gTypeM, gTypeN, gTypeF, gTypeMC, QString()};
    for (const QString& type : types)
        for (const QString& letter : letters)
            EXPECT_EQ(StartsWithType(type, letter), type.startsWith(letter)) << type.toStdString() << " / "
                                                                              << letter.toStdString();
    const QList<QString> list = {QStringLiteral("M"), QStringLiteral("N")};
    EXPECT_EQ(TypeAt(list, 1), QStringLiteral("N"));
    EXPECT_TRUE(TypeAt(list, 2).isEmpty());
    EXPECT_TRUE(TypeAt(list, -1).isEmpty());
    Table2D<QString> table(1, 1);
    table(1, 0) = QStringLiteral("F");
    EXPECT_EQ(TypeAt(table, 1, 0), QStringLiteral("F"));
    EXPECT_TRUE(TypeAt(table, 2, 0).isEmpty());
}

}  // namespace
}  // namespace voran
