// The callers that the program wires to the item picker: the gross-error
// analysis asks for its level through the form "frmSelec" with kind "GE".
#include "analysis/gross_errors/run_gross_errors.h"
#include "core/messages/dialog_requests.h"
#include "support/kept_modal_forms.h"
#include "support/test_env.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/window/program_start.h"

#include <gtest/gtest.h>

using namespace voran;

TEST(PickerCallers, GrossErrorLevelIsAskedThroughThePicker)
{
    const test::KeptModalForms forms;
    registerProgramForms();
    const auto& pick = grossErrorWindows().pickLevel;
    ASSERT_TRUE(pick);
    SelectionRequest asked;
    test::recorder().onModal(QStringLiteral("frmSelec"), [&asked] {
        asked = gSelection;
        gSelection.Id = QStringLiteral("0.1");
        gCancelled = false;
    });
    EXPECT_EQ(pick(QStringLiteral("0.001")), std::optional<QString>(QStringLiteral("0.1")));
    EXPECT_EQ(asked.Code, PickCode::GE);
    EXPECT_EQ(asked.Id, QStringLiteral("0.001"));
    test::recorder().onModal(QStringLiteral("frmSelec"), [] { gCancelled = true; });
    EXPECT_FALSE(pick(QStringLiteral("0.001")).has_value());
    test::recorder().modalHandlers.clear();
    grossErrorWindows() = GrossErrorWindows {};
}
