// The task variable a row of a variable table names.
#include "core/task/kind_codes.h"
#include "core/task/variable_table.h"
#include "task_fixture.h"

#include <gtest/gtest.h>

using namespace voran;

using VariableTable = test::SmallTaskTest;

// A concentration row is named component<stream>, with blanks and case ignored. The first number
// is the stream and the second the component: "CO2<S2>" gives 2 and 2, " h2o < S4 > " gives 4 and
// 1.
TEST_F(VariableTable, ARowFindsItsVariableByKindAndName)
{
    struct Case { Kind kind; const char* name; bool found; int first; int second; };
    const Case cases[] = {
        {Kind::S, "S3", true, 3, 0},          {Kind::MF, "s2", true, 2, 0},       {Kind::HF, "S5", true, 5, 0},
        {Kind::M, "S4", true, 4, 0},          {Kind::T, "T1&PZ", true, 2, 0},     {Kind::P, "P1", true, 1, 0},
        {Kind::X, "X1", true, 1, 0},          {Kind::EPS, "EPS1", true, 1, 0},    {Kind::V, "v1", true, 1, 0},
        {Kind::C, "CO2<S2>", true, 2, 2},     {Kind::C, " h2o < S4 > ", true, 4, 1},
        {Kind::C, "H2O<S9>", false, 0, 1},    {Kind::C, "N2<S1>", false, 1, 0},
        {Kind::S, "S9", false, 0, 0},         {Kind::S, "", false, 0, 0},
        {Kind::Q, "E1", false, 0, 0},         {Kind::N, "N1", false, 0, 0},       {Kind::None, "S1", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Started at -1 to show that both numbers are written even on a miss. The half that was
        // found is kept: "H2O<S9>" fails with 0 and 1, "N2<S1>" with 1 and 0.
        int first = -1;
        int second = -1;
        EXPECT_EQ(FindTableVariable(c.kind, c.name, first, second), c.found) << KindCode(c.kind).toStdString() << " " << c.name;
        EXPECT_EQ(first, c.first) << KindCode(c.kind).toStdString() << " " << c.name;
        EXPECT_EQ(second, c.second) << KindCode(c.kind).toStdString() << " " << c.name;
    }
}
