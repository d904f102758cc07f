// Options > Units on the open example: the values go into the new units only
// after the user agrees; a dialog that is not applied, or a user who goes
// back, leaves the task as it was.
#include "main_window_fixture.h"

#include "core/messages/captions.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"

using namespace voran;

namespace {

using test::recorder;

// Each test starts with the example open and its flow rate in T/H. The units dialog is replaced by
// a handler registered under "frmUnits", which writes straight into gTask and reports through
// gEditAccepted and gCancelled. Handler and answers have to be in place before chooseUnits(),
// because the command runs through the dialog and its questions before it returns.
class UnitsMenuTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        test::MainWindowTest::SetUp();
        logIn("KELPO", "7");
        openExample();
        ASSERT_TRUE(window->isTaskShown());
        ASSERT_EQ(gTask.Units.FlowRate, QStringLiteral("T/H"));
        recorder().clear();
    }
    void chooseUnits() { item("mnuOptions", 4)->trigger(); }
    // The units dialog as a user who sets the flow rate in kilograms per hour.
    static void dialogSetsKgPerHour(bool apply)
    {
        // The handler runs after this function has returned, so apply is captured by value.
        recorder().onModal("frmUnits", [apply] {
            EXPECT_TRUE(gEdit.GridKind.isEmpty());
            // InternalUnits is -1 while the dialog is open; the tests expect 0 again on applied,
            // refused and failed ways out.
            EXPECT_EQ(gTask.InternalUnits, -1);
            gTask.Units.FlowRate = QStringLiteral("KG/H");
            gTask.Units.Mass = QStringLiteral("KG");
            gEditAccepted = apply;
            gCancelled = !apply;
        });
    }
};

}  // namespace

TEST_F(UnitsMenuTest, AgreedNewUnitsConvertTheValues)
{
    dialogSetsKgPerHour(true);
    recorder().scriptAnswer(MsgAnswer::Yes);
    chooseUnits();
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(969) + "\r\n" + GetText(970));
    EXPECT_EQ(gTask.Units.FlowRate, QStringLiteral("KG/H"));
    EXPECT_EQ(gTask.InternalUnits, 0);
    // A tonne is 1000 kg: 101200 KG/H comes from 101.2 T/H, and the maximum error of 2000 from 2
    // T/H.
    EXPECT_NEAR(gTask.Streams.MeasuredValue[1], 101200, 1e-6);
    EXPECT_NEAR(gTask.Streams.MaxError[1], 2000, 1e-6);
}

TEST_F(UnitsMenuTest, GoingBackOrNotApplyingLeavesTheTaskAsItWas)
{
    const TaskModel before = gTask;
    dialogSetsKgPerHour(true);
    // The answers are used in order: No refuses the conversion, Yes then confirms going back,
    // which text 971 asks.
    recorder().scriptAnswer(MsgAnswer::No);
    recorder().scriptAnswer(MsgAnswer::Yes);
    chooseUnits();
    ASSERT_EQ(recorder().shown.size(), 2u);
    EXPECT_EQ(recorder().shown[1].text, GetText(971));
    EXPECT_EQ(gTask.Units, before.Units);
    EXPECT_EQ(gTask.Streams.MeasuredValue, before.Streams.MeasuredValue);

    recorder().clear();
    dialogSetsKgPerHour(false);
    chooseUnits();
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_EQ(gTask.Units, before.Units);
    EXPECT_EQ(gTask.Streams.MeasuredValue, before.Streams.MeasuredValue);
    EXPECT_EQ(gTask.InternalUnits, 0);
}

TEST_F(UnitsMenuTest, AnotherPeriodAloneKeepsTheValuesAndTakesThePeriod)
{
    const TaskModel before = gTask;
    const QString caption = window->windowTitle();
    recorder().onModal("frmUnits", [] {
        gTask.BalancingPeriod = 1440;
        gTask.StartingHour = QStringLiteral("6");
        gTask.BalanceEnd = QStringLiteral("03.01.2024 06:00");
        gEditAccepted = true;
        gCancelled = false;
    });
    chooseUnits();
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_EQ(gTask.BalancingPeriod, 1440);
    EXPECT_EQ(gTask.StartingHour, QStringLiteral("6"));
    EXPECT_EQ(gTask.Streams.MeasuredValue, before.Streams.MeasuredValue);
    EXPECT_EQ(gTask.InternalUnits, 0);
    // The caption shows the new balance interval.
    EXPECT_EQ(window->windowTitle(), GetFormCaption(true, true));
    // The check above compares with a caption built now; this one shows that the text really
    // differs from the one before the dialog.
    EXPECT_NE(window->windowTitle(), caption);
    EXPECT_TRUE(window->windowTitle().endsWith("03.01.2024 06:00"));
}

// A gauge pressure counts from the atmosphere: 1 bar gauge is 201325 Pa absolute at 101325 Pa, but
// 195000 Pa at 95000 Pa. An absolute pressure does not depend on it.
TEST_F(UnitsMenuTest, AnotherAtmosphericPressureCountsAsAChangeOnlyForAGaugeUnit)
{
    const auto dialogSetsAtmosphere = [] {
        recorder().onModal("frmUnits", [] {
            gTask.AtmPressure = 95000;
            gEditAccepted = true;
            gCancelled = false;
        });
    };
    // Bar absolute: the atmosphere does not move the values, nothing is asked.
    gTask.AtmPressure = 101325;
    dialogSetsAtmosphere();
    chooseUnits();
    EXPECT_TRUE(recorder().shown.empty());

    // Bar gauge: the same change asks to convert; going back restores it.
    gTask.Units.Pressure = QStringLiteral("BARG");
    // The first dialog wrote 95000. Without this reset the second would write the same value again
    // and there would be no change to ask about.
    gTask.AtmPressure = 101325;
    // Copied after the unit and the atmosphere are set, since this is the state that going back
    // has to restore.
    const TaskModel before = gTask;
    recorder().clear();
    dialogSetsAtmosphere();
    recorder().scriptAnswer(MsgAnswer::No);
    recorder().scriptAnswer(MsgAnswer::Yes);
    chooseUnits();
    ASSERT_EQ(recorder().shown.size(), 2u);
    EXPECT_EQ(recorder().shown[0].text, GetText(969) + "\r\n" + GetText(970));
    EXPECT_EQ(gTask.AtmPressure, 101325);
    EXPECT_EQ(gTask.Pressures.MeasuredValue, before.Pressures.MeasuredValue);
}

TEST_F(UnitsMenuTest, AConversionThatCannotBeMadeBringsBackTheTaskAndSaysSo)
{
    const TaskModel before = gTask;
    recorder().onModal("frmUnits", [] {
        gTask.Units.FlowRate = QStringLiteral("BUCKETS/H");
        gTask.Units.Mass = QStringLiteral("BUCKETS");
        gEditAccepted = true;
        gCancelled = false;
    });
    recorder().scriptAnswer(MsgAnswer::Yes);
    chooseUnits();
    ASSERT_EQ(recorder().shown.size(), 2u);
    // The first message is the question answered with Yes; the second reports the failure, and
    // just its beginning is compared.
    EXPECT_TRUE(recorder().shown[1].text.startsWith(GetText(9411)));
    EXPECT_EQ(gTask.Units, before.Units);
    EXPECT_EQ(gTask.Streams.MeasuredValue, before.Streams.MeasuredValue);
    // A conversion changes the errors as well as the values, so both are compared to catch one
    // that was left half done.
    EXPECT_EQ(gTask.Streams.MaxError, before.Streams.MaxError);
    EXPECT_EQ(gTask.InternalUnits, 0);
}
