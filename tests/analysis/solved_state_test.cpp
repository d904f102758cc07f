// The status tables of a solved task, the look-ups into its solution and the
// changes the solvability analysis makes to a copy of it, on a small solved
// state made by hand that holds a variable of every kind.

#include "analysis/solvability/solvability.h"
#include "analysis/status/status_tables.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/unit_factor_cache.h"
#include "solver/equation_system.h"
#include "solver/results/solved_lookups.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// Serial numbers of the unmeasured variables (Y) and the position of each
// among the Y columns after the elimination: the first nine are observable.
enum YSerial { yS2 = 1, yS3, yWS2, yWS3, yNS3, yR1, yT1, yP1, yX1, yEPS1, yV1, yV2, kUnmeasured = yV2 };
constexpr int kObservable = 9;
// Column (from 0) of each Y serial: T1, S2, V1, R1, W<S2>, X1, EPS1, V2, N<S3>
// are observable in that order; S3, W<S3> and P1 are not.
constexpr int kColumnOf[kUnmeasured + 1] = {-1, 1, 9, 4, 10, 8, 3, 0, 11, 5, 6, 2, 7};

class SolvedState : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        TaskModel& t = gTask;
        t.Streams.Count = 4;
        t.Components.Count = 2;
        t.Nodes.Count = 1;
        t.Reactions.Count = 1;
        t.Reactors.Count = 1;
        t.Temperatures.Count = 3;
        t.Pressures.Count = 1;
        t.Wetnesses.Count = 1;
        t.Roughnesses.Count = 1;
        t.Auxiliaries.Count = 3;
        t.Equations.Count = 1;
        ResizeModelArrays();

        const auto name = [](VariableList& list, const char* prefix, const QStringList& types) {
            for (int i = 1; i <= types.size(); ++i) {
                list.Name[i] = QString::fromLatin1(prefix) + QString::number(i);
                list.Description[i] = QStringLiteral("About ") + list.Name[i];
                list.Type[i] = types.at(i - 1);
            }
        };
        name(t.Streams, "S", {"MC", "NO", "NN", "F"});
        name(t.Temperatures, "T", {"NO", "F", "MC"});
        name(t.Pressures, "P", {"NN"});
        name(t.Wetnesses, "X", {"NO"});
        name(t.Roughnesses, "EPS", {"NO"});
        name(t.Auxiliaries, "V", {"NO", "NO", "MC"});
        for (int s = 1; s <= 4; ++s)
            t.Master[s] = s;
        t.Master[4] = 2;  // S4 carries the composition of S2
        t.Components.Name[1] = QStringLiteral("W");
        t.Components.Description[1] = QStringLiteral("Water");
        t.Components.Name[2] = QStringLiteral("N");
        t.Components.Description[2] = QStringLiteral("Salt");
        const char* conc[4][2] = {{"MC", "MN"}, {"NO", "F"}, {"NN", "NO"}, {"", ""}};
        for (int s = 1; s <= 4; ++s)
            for (int c = 1; c <= 2; ++c)
                t.Components.ConcType(s, c) = QString::fromLatin1(conc[s - 1][c - 1]);
        t.Nodes.Id[1] = QStringLiteral("N1");
        t.Reactions.Name[1] = QStringLiteral("R1");
        t.Reactions.Description[1] = QStringLiteral("Burning");
        t.Reactors.Node[1] = 1;
        t.Reactors.ReactionCount[1] = 1;
        t.Reactors.Reactions(1, 1) = 1;
        // V2 is computed after the run by a post-processing function.
        t.Equations.Name[1] = QStringLiteral("AFTER");
        t.Equations.Kind[1] = kEquationPostprocessing;
        t.AuxiliaryPreproc[2] = 1;
        t.Solved = -1;

        EquationSystem& s = gSolver;
        s = EquationSystem {};
        s.ComponentBalance = 1;
        s.UnmeasuredCount = kUnmeasured;
        s.ObservableCount = kObservable;
        s.FlowIndex = {0, 1, yS2, yS3, 0};
        s.ConcIndex = {{}, {0, 2, 3}, {0, yWS2, 0}, {0, yWS3, yNS3}, {}};
        s.ExtentIndex = {{}, {0, yR1}};
        s.TemperatureIndex = {0, yT1, 0, 4};
        s.PressureIndex = {0, yP1};
        s.WetnessIndex = {0, yX1};
        s.RoughnessIndex = {0, yEPS1};
        s.AuxiliaryIndex = {0, yV1, yV2, 5};
        s.Eliminated.yPosition.assign(kUnmeasured, 0);
        s.Eliminated.columnY.assign(kUnmeasured, 0);
        for (int serial = 1; serial <= kUnmeasured; ++serial) {
            s.Eliminated.yPosition[std::size_t(serial - 1)] = kColumnOf[serial];
            s.Eliminated.columnY[std::size_t(kColumnOf[serial])] = serial - 1;
        }
        test::recorder().clear();
    }

    static QStringList column(const Table2D<QString>& table, int c, int from = 1)
    {
        QStringList cells;
        for (int r = from; r <= table.Upper1(); ++r)
            cells.append(table(r, c));
        return cells;
    }
};

TEST_F(SolvedState, VariablesByStatusLetter)
{
    struct Case {
        const char* letter;
        QStringList labels;
    };
    const Case cases[] = {
        // Streams each with its concentrations, every reaction extent, then
        // T, P, X, EPS and V; V2 comes from a post-processing function.
        {"N",
         {" MF  S2 ", " C   W<S2> ", " MF  S3 ", " C   W<S3> ", " C   N<S3> ", " NR  R1<N1> ", " T   T1 ", " P   P1 ",
          " X   X1 ", " EPS EPS1 ", " V   V1 "}},
        {"measured", {" MF  S1 ", " C   W<S1> ", " C   N<S1> ", " NR  R1<N1> ", " T   T3 ", " V   V3 "}},
        // S4 takes its composition from S2: its own concentrations are not listed.
        {"F", {" C   N<S2> ", " MF  S4 ", " NR  R1<N1> ", " T   T2 "}},
        {"Z", {" NR  R1<N1> "}},
    };
    for (const Case& c : cases) {
        int count = -1;
        Table2D<QString> table;
        GetVariablesByStatus(QString::fromLatin1(c.letter), count, table);
        EXPECT_EQ(count, c.labels.size()) << c.letter;
        EXPECT_EQ(table(0, 0), QString::number(count)) << c.letter;
        EXPECT_EQ(column(table, 0), c.labels) << c.letter;
        EXPECT_EQ(table.Upper2(), 1) << c.letter;
    }
    int count = -1;
    Table2D<QString> table;
    GetVariablesByStatus(QStringLiteral("N"), count, table);
    EXPECT_EQ(column(table, 1).mid(0, 6), QStringList({QStringLiteral("About S2"), QStringLiteral("Water"),
                                                       QStringLiteral("About S3"), QStringLiteral("Water"),
                                                       QStringLiteral("Salt"), QStringLiteral("Burning")}));
}

TEST_F(SolvedState, NoVariableOfTheLetterGivesOneEmptyRow)
{
    gTask.Reactions.Count = 0;
    int count = -1;
    Table2D<QString> table;
    GetVariablesByStatus(QStringLiteral("Z"), count, table);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(table.Upper1(), 0);
    ASSERT_EQ(table.Upper2(), 1);
    EXPECT_EQ(table(0, 0), QString());
    EXPECT_EQ(table(0, 1), QString());
}

TEST_F(SolvedState, ObservableListFollowsTheObservableColumns)
{
    int count = -1;
    Table2D<QString> table;
    GetObservableVariableList(count, table);
    EXPECT_EQ(count, kObservable);
    EXPECT_EQ(table(0, 0), QStringLiteral("9"));
    // Computed by a post-processing function or not, an observable
    // auxiliary variable is a result.
    EXPECT_EQ(column(table, 0), QStringList({" T   T1 ", " MF  S2 ", " V   V1 ", " NR  R1<N1> ", " C   W<S2> ", " X   X1 ",
                                             " EPS EPS1 ", " V   V2 ", " C   N<S3> "}));
    EXPECT_EQ(column(table, 2), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(table(4, 1), QStringLiteral("Burning"));
    EXPECT_EQ(test::recorder().beeps, 0);

    // Without component balances the solution has no concentrations and
    // extents; the list cannot fill every column and says so.
    gSolver.ComponentBalance = 0;
    GetObservableVariableList(count, table);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(table.Upper1(), 6);
    EXPECT_EQ(column(table, 2), QStringList({"1", "2", "3", "6", "7", "8"}));
    EXPECT_EQ(test::recorder().beeps, 1);
}

TEST_F(SolvedState, ObservableColumnOfEveryKind)
{
    struct Case {
        const char* kind;
        int index, component, reaction;
        int column;
    };
    const Case cases[] = {
        {"S", 1, 0, 0, 0},   // measured
        {"S", 2, 0, 0, 2},   // observable
        {"MF", 2, 0, 0, 2},  // the stream's quantity code names the same flow
        {"S", 3, 0, 0, 0},   // unobservable
        {"S", 4, 0, 0, 0},   // fixed
        {"S", 9, 0, 0, 0},   // no such stream
        {"C", 2, 1, 0, 5},
        {"C", 4, 1, 0, 5},   // at the master S2
        {"C", 3, 2, 0, 9},
        {"C", 3, 1, 0, 0},   // unobservable
        {"C", 1, 1, 0, 0},   // measured
        {"C", 2, 2, 0, 0},   // fixed
        {"NR", 1, 0, 1, 4},  // an extent counts as unmeasured
        {"NR", 1, 0, 2, 0},  // no such reaction at the node
        {"T", 1, 0, 0, 1},
        {"T", 2, 0, 0, 0},
        {"T", 3, 0, 0, 0},
        {"P", 1, 0, 0, 0},
        {"X", 1, 0, 0, 6},
        {"EPS", 1, 0, 0, 7},
        {"V", 1, 0, 0, 3},
        {"V", 2, 0, 0, 8},
        {"V", 3, 0, 0, 0},
        {"Q", 1, 0, 0, 0},   // no variable of the solution
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindUnmeasuredIndex(ParseKind(QString::fromLatin1(c.kind)), c.index, c.component, c.reaction), c.column)
            << c.kind << " " << c.index << " " << c.component << " " << c.reaction;

    gSolver.ComponentBalance = 0;
    EXPECT_EQ(FindUnmeasuredIndex(Kind::C, 2, 1, 0), 0);
    EXPECT_EQ(FindUnmeasuredIndex(Kind::NR, 1, 0, 1), 0);
    EXPECT_EQ(FindUnmeasuredIndex(Kind::S, 2, 0, 0), 2);
}

TEST_F(SolvedState, RowOfAVariableLabel)
{
    // Indexed [column, row]: the labels in the first column.
    Table2D<QString> table(1, 3);
    table(0, 0) = QStringLiteral("  MF  S1");
    table(0, 1) = QStringLiteral(" T   T1 ");
    table(0, 2) = QStringLiteral("C   W<S2>");
    table(0, 3) = QStringLiteral("NR  R1<N1>");
    table(1, 1) = QStringLiteral("T   T2");
    struct Case {
        const char* kind;
        int index, component, reaction;
        int row;
    };
    const Case cases[] = {
        {"S", 1, 0, 0, 0},  {"MF", 1, 0, 0, 0}, {"T", 1, 0, 0, 1},  {"C", 2, 1, 0, 2},
        {"S", 2, 1, 0, 2},  // a component makes it the concentration
        {"NR", 1, 0, 1, 3}, // the node and the reaction's number in the task
        {"T", 2, 0, 0, -1}, // only the first column counts
        {"P", 1, 0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindVariableLabelRow(ParseKind(QString::fromLatin1(c.kind)), c.index, c.component, c.reaction, table), c.row)
            << c.kind << " " << c.index;
    EXPECT_EQ(FindVariableLabelRow(Kind::S, 1, 0, 0, Table2D<QString>()), -1);
}

TEST_F(SolvedState, ValuesFromUserFunctions)
{
    struct Case {
        Kind kind;
        bool defined;
    };
    const auto check = [](std::initializer_list<Case> cases) {
        for (const Case& c : cases)
            EXPECT_EQ(HasUdfDefinedVariables(c.kind), c.defined) << KindCode(c.kind).toStdString();
    };
    // Only V2 names a function so far.
    check({{Kind::S, false}, {Kind::C, false}, {Kind::T, false}, {Kind::P, false}, {Kind::X, false},
           {Kind::EPS, false}, {Kind::V, true}});
    gTask.FlowPreproc[3].Equation = 1;
    gTask.ConcPreproc(4, 1) = 1;  // S4 carries no composition of its own
    gTask.RoughnessPreproc[1] = 1;
    check({{Kind::S, true}, {Kind::C, false}, {Kind::EPS, true}, {Kind::Q, false}});
    gTask.ConcPreproc(2, 2) = 1;
    check({{Kind::C, true}});
}

TEST_F(SolvedState, TheRedundancyPivotsAreSetFree)
{
    // Measured serials S1 = 1, W<S1> = 2, N<S1> = 3, T3 = 4, V3 = 5; the
    // first two X columns carry the redundancy pivots W<S1> and T3.
    gSolver.Redundancy = 2;
    gSolver.MeasuredCount = 5;
    gSolver.Eliminated.xPosition = {2, 0, 3, 1, 4};
    EXPECT_EQ(ReleaseRedundantMeasurements(gSolver), 2);
    const TaskModel& t = gTask;
    EXPECT_EQ(t.Components.ConcType(1, 1), "N");
    EXPECT_EQ(t.Temperatures.Type[3], "N");
    // Every other type keeps its first letter only.
    EXPECT_EQ(t.Streams.Type, QList<QString>({"", "M", "N", "N", "F"}));
    EXPECT_EQ(t.Components.ConcType(1, 2), "M");
    EXPECT_EQ(t.Components.ConcType(3, 1), "N");
    EXPECT_EQ(t.Auxiliaries.Type.mid(1, 3), QList<QString>({"N", "N", "M"}));

    // Without component balances the concentrations stay as they were.
    SetUp();
    gSolver.Redundancy = 2;
    gSolver.Eliminated.xPosition = {2, 0, 3, 1, 4};
    gSolver.ComponentBalance = 0;
    EXPECT_EQ(ReleaseRedundantMeasurements(gSolver), 1);
    EXPECT_EQ(gTask.Components.ConcType(1, 1), "MC");
}

TEST_F(SolvedState, FixedVariablesAreMeasuredWithATenthOfTheirAbsoluteValue)
{
    struct Case {
        const char* unit;
        double value;
        double tolerance;
    };
    // 10 % of 373.15 K, in the task's temperature unit.
    const Case cases[] = {{"C", 100, 37.315}, {"K", 373.15, 37.315}, {"F", 212, 37.315 * 9 / 5}};
    for (const Case& c : cases) {
        SetUp();
        TaskModel& t = gTask;
        t.Units.Temperature = QString::fromLatin1(c.unit);
        t.Temperatures.MeasuredValue[2] = c.value;  // T2 is fixed
        t.Streams.MeasuredValue[4] = -50;           // so is S4
        // Fixed fractions of 0 and 1 stay fixed; 0.3 is measured.
        t.Components.ConcType(1, 2) = QStringLiteral("F");
        t.Components.ConcType(3, 1) = QStringLiteral("F");
        TaskModel internal = t;
        internal.Components.ConcMeasured(1, 2) = 0;
        internal.Components.ConcMeasured(2, 2) = 0.3;
        internal.Components.ConcMeasured(3, 1) = 1;
        gSolver.EPSA = 1e-14;
        PrepareUnitFactors();

        EXPECT_EQ(MeasureFixedVariables(internal, gSolver), 3) << c.unit;
        EXPECT_EQ(t.Temperatures.Type.mid(1, 3), QList<QString>({"N", "M", "M"})) << c.unit;
        EXPECT_NEAR(t.Temperatures.MaxError[2], c.tolerance, 1e-9) << c.unit;
        EXPECT_EQ(t.Streams.Type[4], "M");
        EXPECT_DOUBLE_EQ(t.Streams.MaxError[4], 5);
        EXPECT_EQ(t.Components.ConcType(2, 2), "M");
        EXPECT_DOUBLE_EQ(t.Components.ConcMaxError(2, 2), 0.03);
        EXPECT_EQ(t.Components.ConcType(1, 2), "F");
        EXPECT_EQ(t.Components.ConcType(3, 1), "F");
    }
}

}  // namespace
}  // namespace voran
