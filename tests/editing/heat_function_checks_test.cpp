// The check of the heat function editor's OK: coefficients that are not all
// zero, and a first coefficient the form's correlation can take; the first fault with its message, title, control and
// row of the list.
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "editing/heatfunctions/heat_function_checks.h"
#include "editing/heatfunctions/heat_function_entries.h"
#include "support/numbered_texts.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace voran;

namespace {

// F1 of form 1 (a1 = 2) and F2 of form 2 (a1 = 0.8, a2 = 11.8); the list
// shows them sorted the other way round (F2 in row 0).
void BuildFunctionTask()
{
    test::UseNumberedTexts({133, 192, 514, 1230, 1507});
    test::StartEmptyTask();
    HeatFunctionList& h = gTask.HeatFunctions;
    h.Count = 2;
    ResizeModelArrays();
    h.Name[1] = QStringLiteral("F1");
    h.Name[2] = QStringLiteral("F2");
    h.Coef(1, 0) = 1;
    h.Coef(1, 1) = 2;
    h.Coef(2, 0) = 2;
    h.Coef(2, 1) = 0.8;
    h.Coef(2, 2) = 11.8;
}

StringTable FunctionList()
{
    StringTable table(1, kFuncColumns - 1);
    table(0, kFuncName) = QStringLiteral("F2");
    table(1, kFuncName) = QStringLiteral("F1");
    return table;
}

}  // namespace

TEST(HeatFunctionChecks, CoefficientsNotAllZeroThenAFirstCoefficientTheFormTakes)
{
    struct Case {
        const char* what;
        std::function<void(HeatFunctionList&)> change;
        const char* message;  // "" when nothing fails
        const char* title;
        HeatFunctionControl control;
        int row;
    };
    const Case cases[] = {
        {"both functions usable", [](HeatFunctionList&) {}, "", "", {}, 0},
        {"F1 all zero", [](HeatFunctionList& h) { h.Coef(1, 1) = 0; }, "«1230»\n«1507»", "«133» F1:",
         HeatFunctionControl::Coefficients, 1},
        {"F2 with a1 below zero", [](HeatFunctionList& h) { h.Coef(2, 1) = -1; }, "«192» - «514»", "«133» F2:",
         HeatFunctionControl::FirstCoefficient, 0},
        {"zero sums come before the first coefficients",
         [](HeatFunctionList& h) {
             h.Coef(2, 1) = -1;
             h.Coef(1, 1) = 0;
         },
         "«1230»\n«1507»", "«133» F1:", HeatFunctionControl::Coefficients, 1},
        {"a function the list does not show", [](HeatFunctionList& h) { h.Name[1] = QStringLiteral("F9"); h.Coef(1, 1) = 0; },
         "", "", {}, 0},
    };
    for (const Case& c : cases) {
        BuildFunctionTask();
        c.change(gTask.HeatFunctions);
        const std::optional<HeatFunctionFault> fault = CheckHeatFunctionCoefficients(FunctionList());
        if (!*c.message) {
            EXPECT_FALSE(fault) << c.what;
            continue;
        }
        ASSERT_TRUE(fault) << c.what;
        EXPECT_EQ(fault->message, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(fault->title, QString::fromUtf8(c.title)) << c.what;
        EXPECT_EQ(fault->control, c.control) << c.what;
        EXPECT_EQ(fault->row, c.row) << c.what;
    }
}
