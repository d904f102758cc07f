// The task units dialog as a user drives it: units and the flow-rate unit of
// the basis, the balancing period with its first start and hour, the
// atmospheric pressure with its checks, and the ways out.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/platform/balance_intervals.h"
#include "core/task/task_model.h"
#include "core/units/task_units.h"
#include "support/test_env.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/editors/units/task_units_dialog.h"
#include "editing/units/units_rules.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// The fixture gives each test the same known task and cleared global edit state, then lets it
// drive a real dialog. A test builds the form, passes its steps as a lambda to Run, and checks
// widgets inside the lambda while the form is open. What the dialog wrote back is checked after
// Run returns, through gTask, gEditAccepted, gCancelled and the recorder that collects the
// messages shown. Anything the form reads at load, such as gEdit.GridKind or a changed gTask
// field, therefore has to be set before Run.
class FrmUnitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With numbered texts a message appears as its number in «», so the expectations do not
        // depend on any wording or language.
        test::UseNumberedTexts({20, 157, 197, 428, 894, 938, 1610, 1611, 1612, 1613, 1614, 1615});
        // Several tests rely on this task's starting values without setting them: T and H as
        // units, a 60 minute period, hour 6, 101.325 KPA and Solved at -1.
        test::BuildUnitsTask();
        gEdit = EditContext {};
        gAppState.TaskModified = false;
        gCancelled = false;
        gEditAccepted = false;
        test::recorder().clear();
    }
    void TearDown() override
    {
        test::recorder().modalHandlers.clear();
        // A runner set by a test may capture that test's locals by reference, and these are gone
        // by now, so it must not stay installed for the next test.
        setDateDialogRunner(nullptr);
        ResetLanguageTexts();
    }

    static EditorOutcome Run(frmUnits& form, std::function<void()> drive) { return test::RunEditor(form, drive); }
    template <class T>
    static T* Find(QWidget& form, const QString& name)
    {
        // findChild matches both type and object name and gives null when nothing fits, so the
        // strings used in the tests must equal the dialog's object names exactly.
        return form.findChild<T*>(name);
    }
    static QComboBox* Combo(QWidget& form, const char* name) { return Find<QComboBox>(form, QLatin1String(name)); }
    static QString Text(QWidget& form, const char* name) { return Find<QLineEdit>(form, QLatin1String(name))->text(); }
    static void Choose(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        // A fatal assertion leaves only Choose, not the calling test, so the steps after a missing
        // entry still run.
        ASSERT_GE(index, 0) << text.toStdString();
        // Qt signals an index change only if the index differs, so choosing the entry that is
        // already current triggers nothing in the dialog.
        combo->setCurrentIndex(index);
    }
    static void ClickOk(frmUnits& form) { QTest::mouseClick(form.okButton(), Qt::LeftButton); }
    static QString LastMessage()
    {
        // back() on an empty container is undefined, hence the check; with no message the result
        // is a null string, which fails a comparison with an expected text.
        return test::recorder().shown.empty() ? QString() : test::recorder().shown.back().text;
    }
};

}  // namespace

TEST_F(FrmUnitsTest, FlowRateFollowsTheAmountAndTimeUnitsOfTheBasis)
{
    frmUnits form;
    const EditorOutcome outcome = Run(form, [&] {
        EXPECT_EQ(Combo(form, "cboMass")->currentText(), QStringLiteral("T"));
        EXPECT_EQ(Combo(form, "cboTime")->currentText(), QStringLiteral("H"));
        EXPECT_EQ(Text(form, "txtRate"), QStringLiteral("T/H"));
        // The basis can be picked only for a new task, which the tests mark with GridKind "N";
        // here gEdit was just reset.
        EXPECT_FALSE(Find<QWidget>(form, QStringLiteral("fraBalance"))->isEnabled());
        Choose(Combo(form, "cboMass"), QStringLiteral("KG"));
        EXPECT_EQ(Text(form, "txtRate"), QStringLiteral("KG/H"));
        // Another basis's amount unit leaves the flow rate alone.
        Choose(Combo(form, "cboMole"), QStringLiteral("MOL"));
        EXPECT_EQ(Text(form, "txtRate"), QStringLiteral("KG/H"));
        Choose(Combo(form, "cboTime"), QStringLiteral("S"));
        EXPECT_EQ(Text(form, "txtRate"), QStringLiteral("KG/S"));
        // The time unit is the denominator of the heat rate as well, so one change of cboTime must
        // refresh both boxes.
        EXPECT_EQ(Text(form, "txtHRate"), Combo(form, "cboHeat")->currentText() + QStringLiteral("/S"));
        ClickOk(form);
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(gTask.Units.FlowRate, QStringLiteral("KG/S"));
    EXPECT_EQ(gTask.Units.Mass, QStringLiteral("KG"));
    EXPECT_TRUE(gEditAccepted);
    // A changed unit drops the solved state from -1 to 0; OkWithoutChangeKeepsTheResults covers
    // the opposite case.
    EXPECT_EQ(gTask.Solved, 0);
}

TEST_F(FrmUnitsTest, EveryUnitListIsFilledAndTheHeatTransferUnitShowsInWatts)
{
    frmUnits form;
    Run(form, [&] {
        for (const char* name : {"cboMass", "cboMole", "cboHeat", "cboVolu", "cboTime", "cboStep", "cboConc",
                                 "cboTemp", "cboPres", "cboHumi", "cboLeng", "cboDens", "cboVisc", "cboHTC",
                                 "cboSpen", "cboCount"}) {
            EXPECT_GT(Combo(form, name)->count(), 0) << name;
            // Index -1 is Qt's "nothing selected", which would mean that the task's unit was not
            // matched to an entry of the list.
            EXPECT_GE(Combo(form, name)->currentIndex(), 0) << name;
        }
        EXPECT_EQ(Combo(form, "cboHTC")->currentText(), QStringLiteral("W/M^2/K"));
        ClickOk(form);
    });
    // The list shows W while the task keeps J/S. Both are the same unit, since 1 W is 1 J/s, so
    // only the spelling differs.
    EXPECT_EQ(gTask.Units.Htc, QStringLiteral("J/S/M^2/K"));
}

TEST_F(FrmUnitsTest, ANewTaskOnMoleBalanceTakesTheMoleUnitPerHour)
{
    gEdit.GridKind = QStringLiteral("N");
    frmUnits form;
    const EditorOutcome outcome = Run(form, [&] {
        EXPECT_TRUE(Find<QWidget>(form, QStringLiteral("fraBalance"))->isEnabled());
        Choose(Combo(form, "cboMole"), QStringLiteral("KMOL"));
        Choose(Combo(form, "cboTime"), QStringLiteral("H"));
        // The units are chosen before the basis, so this click alone has to switch the flow rate
        // from the mass unit to KMOL/H.
        QTest::mouseClick(Find<QRadioButton>(form, QStringLiteral("optBalance(1)")), Qt::LeftButton);
        EXPECT_EQ(Text(form, "txtRate"), QStringLiteral("KMOL/H"));
        ClickOk(form);
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(gTask.BalanceBasis, 1);
    EXPECT_EQ(gTask.Units.FlowRate, QStringLiteral("KMOL/H"));
}

TEST_F(FrmUnitsTest, ATaskOnNormalVolumeBasisCannotBeConfirmed)
{
    gTask.BalanceBasis = 3;
    gTask.Units.FlowRate = QStringLiteral("M^3/H");
    frmUnits form;
    Run(form, [&] {
        ClickOk(form);
        EXPECT_TRUE(form.isVisible());
        // The refused OK leaves the dialog open, so the test closes it itself.
        form.hide();
    });
    EXPECT_EQ(LastMessage(), QStringLiteral("«157»: «428»"));
    EXPECT_EQ(test::recorder().shown.back().icon, MsgIcon::Critical);
}

TEST_F(FrmUnitsTest, PeriodListRunsFromADayToAMinute)
{
    frmUnits form;
    Run(form, [&] {
        QComboBox* step = Combo(form, "cboStep");
        // The count is fatal because the lines below read fixed positions, with the longest period
        // first.
        ASSERT_EQ(step->count(), 12);
        EXPECT_EQ(step->itemText(0), QStringLiteral(" 1440 min (24 h)"));
        EXPECT_EQ(step->itemText(11), QStringLiteral(" 1 min "));
        // Each entry carries its length in minutes as item data, so code can look up a period
        // without parsing the padded label.
        EXPECT_EQ(step->currentData().toInt(), 60);
        form.hide();
    });
}

TEST_F(FrmUnitsTest, ADailyPeriodAsksADateOnlyAndAddsTheStartingHour)
{
    DateDialogIO asked;
    setDateDialogRunner([&](DateDialogIO& request) {
        // The request is copied before the answer is written into it, so asked keeps what the
        // dialog sent.
        asked = request;
        request.DateText = QStringLiteral("01.02.2024");
        request.Cancelled = false;
    });
    frmUnits form;
    const EditorOutcome outcome = Run(form, [&] {
        QComboBox* step = Combo(form, "cboStep");
        // The period has to be chosen before the button is clicked, because the request carries
        // it: 1440 minutes makes it ask for a date without a time.
        step->setCurrentIndex(step->findData(1440));
        QTest::mouseClick(Find<QPushButton>(form, QStringLiteral("cmdBegDate")), Qt::LeftButton);
        // The runner returned only the date; the 06:00 comes from the task's starting hour of 6.
        EXPECT_EQ(Text(form, "txtBegDate"), QStringLiteral("01.02.2024 06:00"));
        ClickOk(form);
    });
    EXPECT_TRUE(asked.DateOnly);
    EXPECT_EQ(asked.PeriodMinutes, 1440);
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(gTask.BalancingPeriod, 1440);
    // BalanceEnd holds the end of the first period, not its start. The expected value comes from
    // the same helper, so this checks that the dialog uses it, not its arithmetic.
    EXPECT_EQ(gTask.BalanceEnd, FormatNextIntervalTime(QStringLiteral("01.02.2024 06:00")));
}

TEST_F(FrmUnitsTest, TheHourWrapsBothWays)
{
    frmUnits form;
    Run(form, [&] {
        auto* hour = Find<QSpinBox>(form, QStringLiteral("vsbHour"));
        EXPECT_EQ(hour->value(), 6);
        hour->setValue(23);
        // Wrapping belongs to stepping: one step up from 23 gives 0, and one step down from 0
        // gives 23.
        hour->stepUp();
        EXPECT_EQ(hour->value(), 0);
        hour->stepDown();
        EXPECT_EQ(hour->value(), 23);
        ClickOk(form);
    });
    EXPECT_EQ(gTask.StartingHour, QStringLiteral("23"));
}

TEST_F(FrmUnitsTest, AnotherPressureUnitConvertsTheAtmosphericPressureAndKeepsItsExactValue)
{
    // The value has more digits than the box shows. 101.3251234 KPA is 1.013251234 BAR, displayed
    // as 1.01325; storing the displayed text would lose 0.000001234, far more than the tolerance
    // below.
    gTask.AtmPressure = 101.3251234;
    frmUnits form;
    Run(form, [&] {
        EXPECT_EQ(Find<QLabel>(form, QStringLiteral("lblAtmPres"))->text(), QStringLiteral("«20» (KPA)"));
        Choose(Combo(form, "cboPres"), QStringLiteral("BARG"));
        EXPECT_EQ(Text(form, "txtAtmPres"), QStringLiteral("1.01325"));
        // The label drops the G of BARG, as atmospheric pressure is an absolute value even when
        // the task's pressures are gauge.
        EXPECT_EQ(Find<QLabel>(form, QStringLiteral("lblAtmPres"))->text(), QStringLiteral("«20» (BAR)"));
        ClickOk(form);
    });
    EXPECT_EQ(gTask.Units.Pressure, QStringLiteral("BARG"));
    EXPECT_NEAR(gTask.AtmPressure, 1.013251234, 1e-12);
}

TEST_F(FrmUnitsTest, KpaToBargShowsTheSpecifiedValueAndATypedValueCounts)
{
    frmUnits form;
    Run(form, [&] {
        Choose(Combo(form, "cboPres"), QStringLiteral("BARG"));
        EXPECT_EQ(Text(form, "txtAtmPres"), QStringLiteral("1.01325"));
        auto* box = Find<QLineEdit>(form, QStringLiteral("txtAtmPres"));
        box->clear();
        QTest::keyClicks(box, QStringLiteral("0,98"));
        // A typed decimal comma turns into a point as it is entered.
        EXPECT_EQ(box->text(), QStringLiteral("0.98"));
        ClickOk(form);
    });
    // Once the user types, the exact value kept from the conversion no longer applies and the
    // typed 0.98 is stored.
    EXPECT_DOUBLE_EQ(gTask.AtmPressure, 0.98);
}

TEST_F(FrmUnitsTest, AtmosphericPressureBoundsIncludeExactlyPointEightAndOnePointOhFive)
{
    gTask.Units.Pressure = QStringLiteral("PA");
    struct Case {
        double value;
        AtmPressureVerdict verdict;
    };
    // The limits are 81060 and 106391.25 PA, and both count as inside. The next two values lie
    // just beyond them, and zero or less gets its own verdict instead of BelowRange.
    const Case cases[] = {
        {0.8 * 101325, AtmPressureVerdict::Ok},         {1.05 * 101325, AtmPressureVerdict::Ok},
        {81059.9, AtmPressureVerdict::BelowRange},      {106391.3, AtmPressureVerdict::AboveRange},
        {0, AtmPressureVerdict::NotPositive},           {-5, AtmPressureVerdict::NotPositive},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckAtmPressure(c.value, QStringLiteral("PA"), QStringLiteral("PA")), c.verdict) << c.value;
    // The same bounds in another unit.
    EXPECT_EQ(CheckAtmPressure(81.06, QStringLiteral("KPA"), QStringLiteral("KPAG")), AtmPressureVerdict::Ok);
    // 106.39125 KPA is exactly the upper limit, so rounding in the unit conversion must not push
    // it over.
    EXPECT_EQ(CheckAtmPressure(106.39125, QStringLiteral("KPA"), QStringLiteral("KPA")), AtmPressureVerdict::Ok);
}

TEST_F(FrmUnitsTest, AZeroAtmosphericPressureIsRefused)
{
    frmUnits form;
    Run(form, [&] {
        Find<QLineEdit>(form, QStringLiteral("txtAtmPres"))->setText(QStringLiteral("0"));
        ClickOk(form);
        EXPECT_TRUE(form.isVisible());
        form.hide();
    });
    EXPECT_EQ(LastMessage(), QStringLiteral("«1613»"));
    // A refused value never reaches the task, which still holds its starting pressure.
    EXPECT_DOUBLE_EQ(gTask.AtmPressure, 101.325);
}

TEST_F(FrmUnitsTest, AnEmptyAtmosphericPressureAsksAndOkTakesTheReference)
{
    frmUnits form;
    const EditorOutcome outcome = Run(form, [&] {
        Find<QLineEdit>(form, QStringLiteral("txtAtmPres"))->clear();
        // The answer must be queued before the click, since the question comes up while OK is
        // being handled.
        test::recorder().scriptAnswer(MsgAnswer::Ok);
        ClickOk(form);
    });
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("«1610» «1611»\n«1612» 101 KPA ?"));
    EXPECT_EQ(test::recorder().shown[0].buttons, MsgButtons::OkCancel);
    // The box shows the reference as the question wrote it; the task takes it exactly.
    EXPECT_TRUE(outcome.accepted);
    // The question shows a rounded 101, so taking the number back from the text would store 101
    // instead of 101.325.
    EXPECT_DOUBLE_EQ(gTask.AtmPressure, 101.325);
}

TEST_F(FrmUnitsTest, OkWithoutChangeKeepsTheResults)
{
    frmUnits form;
    const EditorOutcome outcome = Run(form, [&] { ClickOk(form); });
    EXPECT_TRUE(outcome.accepted);
    // Leaving with OK and having changed something are reported separately: the outcome is
    // accepted, yet gEditAccepted stays false and the results survive.
    EXPECT_FALSE(gEditAccepted);
    EXPECT_EQ(gTask.Solved, -1);
    EXPECT_FALSE(gCancelled);
}

TEST_F(FrmUnitsTest, CancelAfterAChangeAsksAndYesRestoresTheTask)
{
    // The copy is taken before the form exists, so the comparison at the end also covers anything
    // written while the dialog loads.
    const TaskModel before = gTask;
    frmUnits form;
    const EditorOutcome outcome = Run(form, [&] {
        Choose(Combo(form, "cboTemp"), QStringLiteral("K"));
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(outcome.accepted);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("«894»\n«938»"));
    EXPECT_EQ(test::recorder().shown[0].title, QStringLiteral("«197»: "));
    EXPECT_EQ(gTask, before);
    EXPECT_TRUE(gCancelled);
}

TEST_F(FrmUnitsTest, CancelOnANewTaskKeepsTheDefaultsWrittenAtLoad)
{
    // This replaces the task from SetUp with an empty one, so the units and the period have to be
    // filled in afterwards.
    test::StartEmptyTask();
    InitTaskUnits();
    gTask.BalancingPeriod = 60;
    gEdit.GridKind = QStringLiteral("N");
    frmUnits form;
    const EditorOutcome outcome = Run(form, [&] { QTest::mouseClick(form.cancelButton(), Qt::LeftButton); });
    EXPECT_FALSE(outcome.accepted);
    // The user changed nothing, so cancelling asks no question; values the dialog filled in itself
    // do not count as a change.
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_TRUE(gCancelled);
    // The proposed first period and the default units stay.
    EXPECT_FALSE(gTask.BalanceEnd.isEmpty());
    // The hour is stored as text without a leading zero, "0" and not "00".
    EXPECT_EQ(gTask.StartingHour, QStringLiteral("0"));
    EXPECT_FALSE(gTask.Units.Htc.isEmpty());
    EXPECT_EQ(gTask.BalancingPeriod, 60);
}
