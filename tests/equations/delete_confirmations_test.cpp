// Delete confirmations: refusals name the user that blocks a deletion, and
// questions are asked only when nothing blocks it.

#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "equation_task_fixture.h"
#include "equations/checks/delete_confirmations.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

class DeleteConfirmations : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MakeEquationTask();
        TaskModel& t = gTask;
        t.Master[3] = 2;  // S3 takes its composition from Prod
        t.Exchangers.ColdStream[2] = 4;
        t.Equations.Code[1] = "[S<1>] + [Q<1>]";
        t.Equations.Code[2] = "[NR<1:2>]";
        t.Groups.Count = 1;
        ResizeModelArrays();
        t.Groups.Name[1] = "G1";
        t.Groups.Members(1, 1, kGroupKind) = "HTC";
        t.Groups.Members(1, 1, kGroupIndex) = "2";
        t.Groups.Members(1, 2, kGroupKind) = "RE";
        t.Groups.Members(1, 2, kGroupIndex) = "1";
        t.Groups.Members(1, 2, kGroupSubIndex) = "2";
        t.FromNode[1] = 1;
        test::recorder().clear();
    }
    static QString LastText() { return test::recorder().shown.back().text; }
};

}  // namespace

TEST_F(DeleteConfirmations, Streams)
{
    // the master of another stream: refused with the dependent stream's name
    EXPECT_FALSE(ConfirmStreamDelete(2));
    EXPECT_TRUE(LastText().contains("'S3'"));
    EXPECT_FALSE(ConfirmStreamDelete(4));  // cold side of E2
    EXPECT_TRUE(LastText().contains("'E2'"));
    EXPECT_FALSE(ConfirmStreamDelete(1));  // used by UE1
    EXPECT_TRUE(LastText().contains("'UE1'"));
    const size_t shown = test::recorder().shown.size();
    QString reason;
    EXPECT_FALSE(CheckStreamNotReferenced(1, reason, false));
    EXPECT_TRUE(reason.contains("'UE1'"));
    EXPECT_EQ(test::recorder().shown.size(), shown);  // not shown
    EXPECT_TRUE(CheckStreamNotReferenced(3, reason, false));
}

TEST_F(DeleteConfirmations, AStreamThatAnotherVariablesDefinitionRefersToIsKept)
{
    TaskModel& t = gTask;
    t.Streams.Source[3] = "PI:F3[T/H][S<3>]";  // its own definition does not block
    QString reason;
    EXPECT_TRUE(CheckStreamNotReferenced(3, reason, false));
    t.Pressures.Source[2] = "PI:P2[BAR]1[S<3>]";
    EXPECT_FALSE(CheckStreamNotReferenced(3, reason, false));
    EXPECT_EQ(reason, GetText(9102) + " 'P2' !");
    EXPECT_FALSE(ConfirmStreamDelete(3));
    EXPECT_TRUE(LastText().contains("'P2'"));
    // Any other item is refused through its users list, which names the definition.
    QString message, first;
    EXPECT_TRUE(ConfirmNotUsed(Kind::T, 4, message, first, false));
    t.Auxiliaries.Source[1] = "PI:V1[1][T<4>]";
    EXPECT_FALSE(ConfirmNotUsed(Kind::T, 4, message, first, false));
    EXPECT_TRUE(first.contains("V1"));
}

TEST_F(DeleteConfirmations, ExchangersNodesAndReactions)
{
    EXPECT_FALSE(ConfirmExchangerDelete(1));  // its duty in UE1
    EXPECT_TRUE(LastText().contains("'UE1'"));
    EXPECT_FALSE(ConfirmExchangerDelete(2));  // its coefficient in group G1
    EXPECT_TRUE(LastText().contains("'G1'"));
    // a node with streams is never asked about
    const size_t shown = test::recorder().shown.size();
    EXPECT_FALSE(ConfirmNodeDelete(1));
    EXPECT_EQ(test::recorder().shown.size(), shown + 1);
    EXPECT_EQ(test::recorder().shown.back().buttons, MsgButtons::Ok);
    // reaction node N3: its extent at position 2 is in UE2
    EXPECT_FALSE(CanDeleteReaction(3, false));
    EXPECT_FALSE(CanDeleteReactionExtent(1, 2));
    EXPECT_TRUE(LastText().contains("'UE2'"));
    // position 1 holds reaction R2, which is a member of group G1
    EXPECT_FALSE(CanDeleteReactionExtent(1, 1));
    EXPECT_TRUE(LastText().contains("'G1'"));
    // a free node is asked about, and the answer decides
    test::recorder().scriptAnswer(MsgAnswer::Cancel);
    EXPECT_FALSE(ConfirmNodeDelete(2));
    EXPECT_EQ(test::recorder().shown.back().buttons, MsgButtons::OkCancel);
    test::recorder().scriptAnswer(MsgAnswer::Ok);
    EXPECT_TRUE(ConfirmNodeDelete(2));
}

TEST_F(DeleteConfirmations, UnusedItemsAndTheOnlyComponent)
{
    QString message, first;
    EXPECT_TRUE(ConfirmNotUsed(Kind::T, 4, message, first, true));
    EXPECT_TRUE(message.isEmpty());
    EXPECT_FALSE(ConfirmNotUsed(Kind::S, 1, message, first, false));
    EXPECT_TRUE(first.contains("FEED"));  // its from-node comes first
    EXPECT_TRUE(message.contains("UE1"));
    gTask.Components.Count = 1;
    const size_t shown = test::recorder().shown.size();
    EXPECT_FALSE(ConfirmNotUsed(Kind::C, 1, message, first, true));
    EXPECT_EQ(test::recorder().shown.size(), shown);  // nothing explains it here
    ShowItemUsers(Kind::C, 1);
    EXPECT_EQ(test::recorder().shown.size(), shown);
    // an unused pre-processing function shows the not-used text only
    gTask.Equations.Kind[3] = kEquationPreprocessingUnused;
    ShowItemUsers(Kind::UE, 3);
    EXPECT_EQ(test::recorder().shown.size(), shown + 1);
}
