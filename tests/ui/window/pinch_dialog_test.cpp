// The pinch dialog on a solved task built in code with a heat exchanger and
// two heat nodes on one heat stream, driven through its controls; and the
// Calculation menu's Pinch item, which opens it.
#include "main_window_fixture.h"

#include "analysis/pinch/pinch_dialog_model.h"
#include "analysis/ui/pinch_dialog.h"
#include "core/messages/language_texts.h"
#include "core/task/kind_units.h"
#include "core/task/node_incidence.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/util/zero_tolerance.h"
#include "support/form_controls.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "ui/main/window/main_menu_tree.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace voran;

namespace {

using test::Control;
using test::recorder;

// Indices start at 1 because slot 0 is the environment. The count goes up and the arrays are
// resized before the new slot is written, an order that addStream and addTemperature keep too.
int addNode(const char* id)
{
    const int i = ++gTask.Nodes.Count;
    ResizeModelArrays();
    gTask.Nodes.Id[i] = QString::fromLatin1(id);
    return i;
}

// End 0 stands for the environment, so a stream from 0 enters the plant and one to 0 leaves it.
// Measured and calculated values are set alike, as though a solve had changed nothing, and energy
// marks a heat stream instead of a material one.
int addStream(const char* name, int from, int to, double value, bool energy = false)
{
    const int i = ++gTask.Streams.Count;
    ResizeModelArrays();
    gTask.Streams.Name[i] = QString::fromLatin1(name);
    gTask.Streams.Type[i] = QStringLiteral("MC");
    gTask.Streams.MeasuredValue[i] = value;
    gTask.Streams.CalculatedValue[i] = value;
    gTask.FromNode[i] = from;
    gTask.ToNode[i] = to;
    gTask.Master[i] = i;
    gTask.Energy[i] = energy ? 1 : 0;
    return i;
}

int addTemperature(const char* name, double value)
{
    const int i = ++gTask.Temperatures.Count;
    ResizeModelArrays();
    gTask.Temperatures.Name[i] = QString::fromLatin1(name);
    gTask.Temperatures.Type[i] = QStringLiteral("MC");
    gTask.Temperatures.MeasuredValue[i] = value;
    gTask.Temperatures.CalculatedValue[i] = value;
    return i;
}

// Exchanger E1: hot 150 -> 90, cold 40 -> 120, 1200 GJ/h. Heat stream Q12 of
// 800 GJ/h from node N1 (hot 180 -> 100) to node N2 (cold 60 -> 140).
void buildSolvedTask(bool exchangers, bool heatNodes)
{
    ClearModel();
    SetZeroTolerance(1e-14);
    gTask.Units.Temperature = QStringLiteral("C");
    gTask.Units.Energy = QStringLiteral("GJ");
    gTask.Units.FlowRate = QStringLiteral("T/H");
    // No solve takes place: the mark is set by hand, and the calculated values come from the add
    // functions.
    gTask.Solved = -1;
    const int a = addNode("A"), b = addNode("B");
    if (exchangers) {
        const int hot = addStream("HOT", a, b, 10), cold = addStream("COLD", b, a, 12);
        gTask.Exchangers.Count = 1;
        ResizeModelArrays();
        gTask.Exchangers.Id[1] = QStringLiteral("E1");
        gTask.Exchangers.HotStream[1] = hot;
        gTask.Exchangers.ColdStream[1] = cold;
        gTask.Exchangers.HeatDuty[1] = 1200;
        // Each addTemperature call resizes the model arrays. Since C++17 the right side of an
        // assignment is evaluated first, so the reference on the left is taken after the resize.
        gTask.Exchangers.HotIn(1, kEndTemperature) = addTemperature("THI", 150);
        gTask.Exchangers.HotOut(1, kEndTemperature) = addTemperature("THO", 90);
        gTask.Exchangers.ColdIn(1, kEndTemperature) = addTemperature("TCI", 40);
        gTask.Exchangers.ColdOut(1, kEndTemperature) = addTemperature("TCO", 120);
    }
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    if (heatNodes) {
        const int n1 = addNode("N1"), n2 = addNode("N2");
        s1 = addStream("S1", 0, n1, 5);
        s2 = addStream("S2", n1, 0, 5);
        s3 = addStream("S3", 0, n2, 4);
        s4 = addStream("S4", n2, 0, 4);
        addStream("Q12", n1, n2, 800, true);
        // The incidence is built once the streams above exist and ahead of AddHeatNode; the call
        // further down covers a task without heat nodes.
        BuildNodeIncidence();
        // Each pair ties a stream at the node to the index of its temperature: N1 cools from 180
        // to 100, and Q12 carries its heat to N2.
        test::AddHeatNode(n1, {{s1, addTemperature("T1", 180)}, {s2, addTemperature("T2", 100)}});
        test::AddHeatNode(n2, {{s3, addTemperature("T3", 60)}, {s4, addTemperature("T4", 140)}});
    }
    BuildNodeIncidence();
    gTask.Nodes.Id[0] = QString::fromLatin1(kEnvironmentNodeName);
}

void Click(QWidget& form, const char* name)
{
    QTest::mouseClick(Control<QAbstractButton>(form, name), Qt::LeftButton, {}, QPoint(6, 8));
}

QString LabelText(QWidget& form, const char* name) { return Control<QLabel>(form, name)->text(); }

// Replaces the workbook service with one that collects each result, so written tells whether Start
// got as far as handing over an analysis, and no real workbook is made. The service is global and
// its lambda captures the fixture, so TearDown removes it; clearing the model keeps the hand-built
// task from the next test.
class PinchDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorder().clear();
        PinchWorkbookService() = [this](const pinch::PinchResult& r) { written.push_back(r); };
    }
    void TearDown() override
    {
        PinchWorkbookService() = nullptr;
        ClearModel();
    }
    std::vector<pinch::PinchResult> written;
};

TEST_F(PinchDialogTest, BothNetworksAreOfferedWithTheirFigures)
{
    buildSolvedTask(true, true);
    frmPinch form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Pinch Analysis"));
    EXPECT_TRUE(Control<QCheckBox>(form, "chkE")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(form, "chkN")->isChecked());
    // The smaller end difference of E1: 150 - 120 = 30 at the hot end, 90 - 40 = 50 at the cold
    // end.
    EXPECT_EQ(LabelText(form, "lblMinTE"), QStringLiteral("30.0"));
    EXPECT_EQ(LabelText(form, "lblSumQE"), QStringLiteral("1,200"));
    // For the heat nodes both ends give 40: 180 - 140 and 100 - 60.
    EXPECT_EQ(LabelText(form, "lblMinTN"), QStringLiteral("40.0"));
    EXPECT_EQ(LabelText(form, "lblSumQN"), QStringLiteral("800"));
    EXPECT_EQ(LabelText(form, "lblMinT"), QStringLiteral("Real dT [C]"));
    EXPECT_EQ(LabelText(form, "lblSumQ"), QStringLiteral("Sum Q") + GetKindUnit(QuantityCode::HF, true));
    EXPECT_TRUE(LabelText(form, "lblSumQ").startsWith(QStringLiteral("Sum Q [GJ/")));
    EXPECT_EQ(Control<QLineEdit>(form, "txtT")->text(), QStringLiteral("10"));
    EXPECT_EQ(HelpContextId(&form), 166);

    // The state the screenshot shows.
    const QString shots = qEnvironmentVariable("VORAN_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        form.grab().save(shots + QStringLiteral("/pinch-dialog.png"));
    }

    Click(form, "cmdStart");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].status, pinch::PinchStatus::Ok);
    ASSERT_EQ(written[0].exchangers.size(), 2u);
    EXPECT_EQ(written[0].exchangers[0].unit, "E1");
    // A heat stream between two heat nodes counts as an exchanger and is named after its from and
    // to nodes, here N1 and N2 of Q12.
    EXPECT_EQ(written[0].exchangers[1].unit, "N1>N2");
    EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
    EXPECT_TRUE(recorder().shown.empty());
}

TEST_F(PinchDialogTest, AnApproachTemperatureOfZeroOrLessStartsNothing)
{
    buildSolvedTask(true, false);
    frmPinch form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(Control<QCheckBox>(form, "chkN")->isEnabled());
    EXPECT_TRUE(LabelText(form, "lblSumQN").isEmpty());
    auto* text = Control<QLineEdit>(form, "txtT");
    for (const char* typed : {"0", "-5"}) {
        text->selectAll();
        QTest::keyClicks(text, QString::fromLatin1(typed));
        // The field takes both entries as typed, so it is Start that turns them down, and it does
        // so without a message.
        EXPECT_EQ(text->text(), QString::fromLatin1(typed));
        Click(form, "cmdStart");
    }
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(recorder().shown.empty());
    // A letter does not get in; a comma becomes a point.
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("1x2,5"));
    EXPECT_EQ(text->text(), QStringLiteral("12.5"));
}

TEST_F(PinchDialogTest, ATaskWithoutEitherNetworkSaysSoAndCloses)
{
    buildSolvedTask(false, false);
    frmPinch form;
    form.show();
    // The dialog may close itself once events run, so the test lets them run for up to about two
    // seconds and stops as soon as the form is gone. Waiting for exposure could fail here, as the
    // form may close first.
    for (int i = 0; i < 200 && form.isVisible(); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, PinchDialogModel::nothingToChooseText());
    // An ampersand marks the access key in a Qt caption; in a message it could appear as a plain
    // character.
    EXPECT_FALSE(recorder().shown[0].text.contains(QLatin1Char('&')));
}

TEST_F(PinchDialogTest, ANetworkWithoutColdStreamsGivesTheMessage)
{
    // Heat nodes whose one heat stream leaves for the environment with a
    // negative sum: the network stays on offer and has no cold stream.
    ClearModel();
    SetZeroTolerance(1e-14);
    gTask.Solved = -1;
    const int n1 = addNode("N1");
    const int s1 = addStream("S1", 0, n1, 5), s2 = addStream("S2", n1, 0, 5);
    addStream("QOUT", n1, 0, -300, true);
    BuildNodeIncidence();
    gTask.Nodes.Id[0] = QString::fromLatin1(kEnvironmentNodeName);
    test::AddHeatNode(n1, {{s1, addTemperature("T1", 180)}, {s2, addTemperature("T2", 100)}});

    frmPinch form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* nodes = Control<QCheckBox>(form, "chkN");
    // Were the box disabled, Start could not reach the case that this test is about, so the test
    // stops here.
    ASSERT_TRUE(nodes->isEnabled());
    nodes->setChecked(true);
    Click(form, "cmdStart");
    EXPECT_TRUE(written.empty());
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(9680));
}

class PinchMenuTest : public test::MainWindowTest {};

TEST_F(PinchMenuTest, CalculationPinchOpensTheDialog)
{
    logIn("KELPO", "7");
    openExample();
    recorder().clear();
    bool opened = false;
    // The handler stands in for the dialog and notes that frmPinch was asked for. The recorder was
    // cleared after the example opened, so the messages checked below come from the menu click.
    recorder().onModal("frmPinch", [&opened] { opened = true; });
    window->mnuSolver_Click(menu::kCalcPinch);
    EXPECT_TRUE(opened);
    for (const MessageRequest& m : recorder().shown)
        EXPECT_FALSE(m.text.contains(QStringLiteral("not available"))) << m.text.toStdString();
}

}  // namespace
