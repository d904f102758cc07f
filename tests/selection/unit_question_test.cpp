// Choosing a unit through the picker: the quantity with its task unit, and
// the unit of a tag (recognised, of no quantity, the "<...>" entry that
// changes the flow basis or the quantity, cancels).
#include "core/messages/dialog_requests.h"
#include "core/task/task_model.h"
#include "support/test_env.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/equations/selection/unit_question.h"

#include <gtest/gtest.h>

#include <deque>

using namespace voran;

namespace {

class UnitQuestionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        TaskUnits& u = gTask.Units;
        u.FlowRate = QStringLiteral("T/H");
        u.Mass = QStringLiteral("T");
        u.Amount = QStringLiteral("KMOL");
        u.Temperature = QStringLiteral("C");
        u.Length = QStringLiteral("M");
        u.Htc = QStringLiteral("W/M^2/K");
        gTask.BalanceBasis = 0;
        gSelection = SelectionRequest {};
        test::recorder().clear();
        test::recorder().onModal(QStringLiteral("frmSelec"), [this] {
            ASSERT_FALSE(answers.empty()) << "unexpected pick of " << PickCodeText(gSelection.Code).toStdString();
            asked.append(PickCodeText(gSelection.Code) + u' ' + gSelection.Id);
            const QString answer = answers.front();
            answers.pop_front();
            gCancelled = answer.isEmpty();
            if (!answer.isEmpty())
                gSelection.Id = answer;
        });
    }
    void TearDown() override { test::recorder().modalHandlers.clear(); }

    std::deque<QString> answers;  // an empty answer cancels
    QStringList asked;            // kind and current item of every question
};

}  // namespace

TEST_F(UnitQuestionTest, TheQuantityGivesTheTasksUnitAndTheHtcTheInternalOne)
{
    answers = {QStringLiteral("L"), QStringLiteral("HTC"), QString()};
    QString quantity = QStringLiteral("T");
    QString unit;
    ASSERT_TRUE(SelectUnitDialog(quantity, unit));
    EXPECT_EQ(quantity, "L");
    EXPECT_EQ(unit, "M");
    ASSERT_TRUE(SelectUnitDialog(quantity, unit));
    EXPECT_EQ(unit, "J/S/M^2/K");
    EXPECT_FALSE(SelectUnitDialog(quantity, unit));
    EXPECT_EQ(asked, QStringList({"VTP* T", "VTP* L", "VTP* HTC"}));
}

TEST_F(UnitQuestionTest, ARecognisedUnitOffersTheUnitsOfItsQuantity)
{
    answers = {QStringLiteral("K")};
    EXPECT_EQ(AskUnit(QStringLiteral("c")), "K");
    EXPECT_EQ(gSelection.Id, "K");
    // A cancel gives the dimensionless unit.
    answers = {QString()};
    EXPECT_EQ(AskUnit(QStringLiteral("BAR")), "1");
    EXPECT_EQ(asked, QStringList({"TU C", "PU BAR"}));
}

TEST_F(UnitQuestionTest, AUnitWhoseUnitsAreNotOfferedGivesOneWithoutAQuestion)
{
    EXPECT_EQ(AskUnit(QStringLiteral("MM")), "1");
    EXPECT_TRUE(test::recorder().modalsShown.isEmpty());
}

TEST_F(UnitQuestionTest, AnUnknownUnitAsksTheKindOfVariableFirst)
{
    // A flow: the other entry changes the basis, and the rate units of the
    // new basis are offered with the task's time unit.
    answers = {QStringLiteral("MF"), QStringLiteral("<...>"), QStringLiteral("1"), QStringLiteral("KMOL/H")};
    EXPECT_EQ(AskUnit(QStringLiteral("xyz")), "KMOL/H");
    EXPECT_EQ(asked, QStringList({"TASKVAR ", "MFU* T/H", "SFT 0", "MFU* KMOL/H"}));
    // An auxiliary quantity: the other entry asks for the quantity.
    asked.clear();
    answers = {QStringLiteral("V"), QStringLiteral("<...>"), QStringLiteral("L"), QStringLiteral("MM")};
    EXPECT_EQ(AskUnit(QStringLiteral("FOO")), "MM");
    EXPECT_EQ(asked, QStringList({"TASKVAR ", "CTU* 1", "VTP* U", "LU* M"}));
    // Without a kind there is no unit.
    answers = {QString()};
    EXPECT_EQ(AskUnit(QStringLiteral("XYZ")), QString());
}
