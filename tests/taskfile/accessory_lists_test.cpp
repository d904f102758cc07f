// The check for an empty accessory list and its offer to open the list's
// editor, also from inside an editor whose changed flag must survive.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "support/test_env.h"
#include "taskfile/accessory_lists.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

class AccessoryLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        test::recorder().clear();
        gAppState.TaskModified = false;
        gEdit = EditContext {};
        gEdit.GridKind = QStringLiteral("CALLER");
    }
    void TearDown() override { test::recorder().modalHandlers.clear(); }

    // The list editor adds one temperature and is accepted.
    static void AcceptedEditorAddsATemperature()
    {
        test::recorder().onModal(QStringLiteral("frmList"), [] {
            EXPECT_EQ(gEdit.GridKind, QStringLiteral("T"));
            gGridChanged = 0;
            gTask.Temperatures.Count = 1;
            ResizeModelArrays();
            gCancelled = false;
        });
    }
};

}  // namespace

TEST_F(AccessoryLists, FilledListsAndOtherKindsAskNothing)
{
    gTask.Temperatures.Count = 1;
    ResizeModelArrays();
    EXPECT_FALSE(CheckAccessoryList(Kind::T));
    EXPECT_FALSE(CheckAccessoryList(Kind::S));
    // Built-in enthalpy methods stand in for heat functions of the task.
    EXPECT_FALSE(CheckAccessoryList(Kind::F));
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(AccessoryLists, OneComponentIsNoCompositionAndNoKeepsItMissing)
{
    gTask.Components.Count = 1;
    ResizeModelArrays();
    test::recorder().scriptAnswer(MsgAnswer::No);
    EXPECT_TRUE(CheckAccessoryList(Kind::C));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(test::recorder().modalsShown.isEmpty());
    EXPECT_EQ(gEdit.GridKind, QStringLiteral("CALLER"));
    // A trailing star names the same list.
    test::recorder().scriptAnswer(MsgAnswer::No);
    EXPECT_TRUE(CheckAccessoryList(ParseAccessoryListKind("C*")));
    EXPECT_EQ(test::recorder().shown.size(), 2u);
}

TEST_F(AccessoryLists, YesOpensTheListEditorAndRestoresTheRequest)
{
    AcceptedEditorAddsATemperature();
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    EXPECT_FALSE(CheckAccessoryList(ParseAccessoryListKind("T*")));
    EXPECT_TRUE(gAppState.TaskModified);
    EXPECT_EQ(gEdit.GridKind, QStringLiteral("CALLER"));
}

TEST_F(AccessoryLists, NestedCheckKeepsTheCallersChangedFlag)
{
    AcceptedEditorAddsATemperature();
    gGridChanged = -1;
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    EXPECT_FALSE(CheckAccessoryListNested(Kind::T));
    EXPECT_EQ(gGridChanged, -1);
    // Declined: still missing, the flag kept all the same.
    gTask.Pressures.Count = 0;
    test::recorder().scriptAnswer(MsgAnswer::No);
    EXPECT_TRUE(CheckAccessoryListNested(Kind::P));
    EXPECT_EQ(gGridChanged, -1);
}

TEST(AccessoryListKind, PickerCodesReadTrimmedInAnyCaseWithOneStarDropped)
{
    const struct {
        const char* code;
        Kind kind;
    } cases[] = {
        {"C", Kind::C},   {" c* ", Kind::C},     {"T*", Kind::T},   {"eps", Kind::EPS}, {"V*", Kind::V},
        {"R", Kind::R},   {"f", Kind::F},        {"S", Kind::S},    {"C**", Kind::None}, {"*", Kind::None},
        {"", Kind::None}, {"UDF", Kind::None},   {"C *", Kind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseAccessoryListKind(QString::fromLatin1(c.code)), c.kind) << c.code;
}
