// Exchangers and comments with the mouse on the real flowsheet widget:
// placing, moving, resizing and deleting an exchanger (with the references to
// later exchangers renumbered), and placing, moving and removing comments.
#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/task_dialogs.h"
#include "core/messages/task_texts.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "equations/removal/exchanger_deletion.h"
#include "flowsheet_fixture.h"
#include "support/test_env.h"
#include "ui/main/flowsheet/edit_handlers.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/layout_edits.h"
#include "ui/main/flowsheet/text_measure.h"
#include "ui/main/gui_state.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace voran;

namespace {

void SetGroupRow(GroupList& g, int group, int row, const char* kind, int index)
{
    g.Members(group, row, kGroupKind) = QLatin1String(kind);
    g.Members(group, row, kGroupIndex) = QString::number(index);
}

// Two nodes and two material streams; three exchangers in a row, named E1 to
// E3, at (150, 300), (300, 300) and (450, 300) with radius 40; comments
// "FIRST", "SECOND" and "THIRD" at (100, 450), (250, 450) and (400, 450). A
// user with full rights has the task open in exchanger mode.
class ExchangerCommentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartFlowsheetTask(2, 2, 1);
        test::SetNodeRect(1, 50, 50, 150, 100);
        test::SetNodeRect(2, 400, 50, 500, 100);
        for (int e = 1; e <= 3; ++e) {
            test::SetExchangerCircle(e, 150 * e, 300, 40);
            gTask.Exchangers.Id[e] = QStringLiteral("E%1").arg(e);
        }
        gTask.Comments.Count = 3;
        ResizeModelArrays();
        const char* texts[] = {"", "FIRST", "SECOND", "THIRD"};
        for (int c = 1; c <= 3; ++c) {
            gTask.Comments.Text[c] = QLatin1String(texts[c]);
            gLayout.CommentX[c] = 100 + 150 * (c - 1);
            gLayout.CommentY[c] = 450;
        }
        test::StartNodeEditing(widget, panels, QStringLiteral("EXCHANGERS"), QSize(700, 600));
        widget.mouse().setHandlers(std::make_shared<FlowsheetEditHandlers>());
        gGuiMode = GuiModeExchangers;
    }
    void TearDown() override { test::EndNodeEditing(); }
    void answerNewExchanger(const QString& name, bool accept)
    {
        test::recorder().onModal(QStringLiteral("frmName"), [name] {
            gNameDialog.Name = name;
            gCancelled = false;
        });
        test::recorder().onModal(QStringLiteral("frmExch"), [accept] { gCancelled = !accept; });
    }
    void drag(QPoint from, const QList<QPoint>& through)
    {
        QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, from);
        for (const QPoint& p : through)
            QTest::mouseMove(&widget, p);
        QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, through.isEmpty() ? from : through.last());
    }
    void click(QPoint at) { drag(at, {}); }
    QString lastMessage() const { return test::LastMessage(); }
    // The circle of the last rubber ellipse in the overlay: its width.
    double rubberDiameter() const
    {
        const QList<Figure> e = widget.overlay().figures(Figure::Kind::Ellipse);
        return e.isEmpty() ? 0 : e.last().points.at(1).x() - e.last().points.at(0).x();
    }
    static QList<int> Circle(int e)
    {
        return {gLayout.ExchangerX[e], gLayout.ExchangerY[e], gLayout.ExchangerRadius[e]};
    }

    FlowsheetWidget widget;
    test::StatusPanelsStub panels;
};

}  // namespace

TEST_F(ExchangerCommentTest, ANewExchangersRadiusFollowsTheDragAtTwiceTheZoom)
{
    gView.ScaleX = gView.ScaleY = 2;
    gGuiAction = ActNew;
    answerNewExchanger(QStringLiteral("COOLER"), true);
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, {200, 160});
    EXPECT_EQ(gGuiAction, ActNewDraw);
    // At first three margins: 3 x 4 layout units, 24 pixels.
    EXPECT_DOUBLE_EQ(rubberDiameter(), 48);
    QTest::mouseMove(&widget, {230, 200});  // 50 pixels away
    EXPECT_DOUBLE_EQ(rubberDiameter(), 200);
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, {230, 200});
    ASSERT_EQ(gTask.Exchangers.Count, 4);
    EXPECT_EQ(gTask.Exchangers.Id[4], QStringLiteral("COOLER"));
    EXPECT_EQ(gTask.Exchangers.TubePasses[4], 1);
    EXPECT_EQ(Circle(4), (QList<int>{100, 80, 50}));
    EXPECT_EQ(gGuiAction, ActNew);
    EXPECT_TRUE(gAppState.TaskModified);

    // Released next to its centre: three margins.
    answerNewExchanger(QStringLiteral("SMALL"), true);
    drag({300, 160}, {{301, 160}});
    ASSERT_EQ(gTask.Exchangers.Count, 5);
    EXPECT_EQ(gLayout.ExchangerRadius[5], 12);

    // A cancelled editor adds nothing.
    const TaskModel task = gTask;
    const FlowsheetLayout layout = gLayout;
    answerNewExchanger(QStringLiteral("NOT"), false);
    drag({300, 160}, {{340, 160}});
    EXPECT_EQ(gTask, task);
    EXPECT_EQ(gLayout, layout);
}

TEST_F(ExchangerCommentTest, TheExchangerLimitRefusesANewOne)
{
    gLimits.MaxExchangers = 3;
    gGuiAction = ActNew;
    click({300, 160});
    EXPECT_EQ(lastMessage(), TaskText(324));
    EXPECT_EQ(gGuiAction, ActNew);
    EXPECT_EQ(gTask.Exchangers.Count, 3);
    gLimits = ModelLimits{};
}

TEST_F(ExchangerCommentTest, AnExchangerIsMovedByItsInsideAndResizedByItsBorder)
{
    gGuiAction = ActMove;
    drag({300, 300}, {{320, 310}, {330, 320}});
    EXPECT_EQ(Circle(2), (QList<int>{330, 320, 40}));
    EXPECT_EQ(gGuiAction, ActMove);
    EXPECT_TRUE(gAppState.TaskModified);

    // The border of exchanger 3, dragged outwards by 15.
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, {488, 300});
    EXPECT_EQ(gGuiAction, ActResize);
    QTest::mouseMove(&widget, {495, 300});
    QTest::mouseMove(&widget, {503, 300});
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, {503, 300});
    EXPECT_EQ(Circle(3), (QList<int>{450, 300, 55}));
}

TEST_F(ExchangerCommentTest, AResizeNeverGoesBelowTheNameBoxPlusMargins)
{
    gTask.Exchangers.Id[3] = QStringLiteral("LONGNAME");
    const double least =
        SizeExchangerForName(gView, FlowsheetTextMeasurer(), QStringLiteral("LONGNAME"), 1, gExchangerMargin) / 2.0;
    ASSERT_GT(least, 12);
    gGuiAction = ActMove;
    QPoint at(488, 300);
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(gGuiAction, ActResize);
    for (int i = 0; i < 12; ++i) {
        at -= QPoint(3, 0);
        QTest::mouseMove(&widget, at);
        EXPECT_GE(rubberDiameter() / 2 + 1e-9, least) << i;
    }
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_GE(gLayout.ExchangerRadius[3], std::floor(least));
    EXPECT_LE(gLayout.ExchangerRadius[3], least + 4);
}

TEST_F(ExchangerCommentTest, AnExchangerUsedByAnEquationOrAGroupIsNotDeleted)
{
    TaskModel& t = gTask;
    t.Equations.Count = 1;
    t.Groups.Count = 1;
    ResizeModelArrays();
    t.Equations.Name[1] = QStringLiteral("DUTY");
    t.Equations.Code[1] = QStringLiteral("[Q<1>]-[HTC<3>]");
    SetGroupRow(t.Groups, 1, 1, "Q", 2);
    const TaskModel task = gTask;
    gGuiAction = ActDelete;
    for (const QPoint at : {QPoint(150, 300), QPoint(300, 300)}) {
        click(at);
        EXPECT_EQ(gTask, task);
    }
    EXPECT_EQ(test::recorder().shown.size(), 2u);
}

TEST_F(ExchangerCommentTest, DeletingAnExchangerRenumbersTheLaterOnesEverywhere)
{
    TaskModel& t = gTask;
    t.Equations.Count = 1;
    t.Groups.Count = 1;
    ResizeModelArrays();
    t.Equations.Name[1] = QStringLiteral("DUTY");
    t.Equations.Code[1] = QStringLiteral("[Q<3>]-[HTC<2>]");
    SetGroupRow(t.Groups, 1, 1, "HTC", 3);
    t.Exchangers.Area[2] = 12.5;
    t.Exchangers.HotStream[3] = 2;
    gGuiAction = ActDelete;
    test::recorder().scriptAnswer(MsgAnswer::Ok);
    click({150, 300});
    ASSERT_EQ(t.Exchangers.Count, 2);
    EXPECT_EQ(t.Exchangers.Id[1], QStringLiteral("E2"));
    EXPECT_EQ(t.Exchangers.Id[2], QStringLiteral("E3"));
    EXPECT_EQ(t.Exchangers.Area[1], 12.5);
    EXPECT_EQ(t.Exchangers.HotStream[2], 2);
    EXPECT_EQ(Circle(1), (QList<int>{300, 300, 40}));
    EXPECT_EQ(Circle(2), (QList<int>{450, 300, 40}));
    EXPECT_EQ(t.Equations.Code[1], QStringLiteral("[Q<2>]-[HTC<1>]"));
    EXPECT_EQ(t.Groups.Members(1, 1, kGroupIndex), QStringLiteral("2"));
    EXPECT_TRUE(gAppState.TaskModified);
    EXPECT_GE(gTask.DeletedVariables.size(), 3);  // slot 0, the duty and the coefficient
}

TEST_F(ExchangerCommentTest, ACommentWithBlankTextIsNotCreated)
{
    gGuiMode = GuiModeComments;
    gGuiAction = ActNew;
    const TaskModel task = gTask;
    test::recorder().onModal(QStringLiteral("frmName"), [] {
        gNameDialog.Name = QStringLiteral("   ");
        gCancelled = false;
    });
    click({300, 150});
    EXPECT_EQ(gTask, task);
    EXPECT_FALSE(gAppState.TaskModified);

    test::recorder().onModal(QStringLiteral("frmName"), [] {
        gNameDialog.Name = QStringLiteral("Feed from tank 2");
        gCancelled = false;
    });
    click({300, 150});
    ASSERT_EQ(gTask.Comments.Count, 4);
    EXPECT_EQ(gTask.Comments.Text[4], QStringLiteral("Feed from tank 2"));
    EXPECT_EQ(gLayout.CommentX[4], 300);
    EXPECT_EQ(gLayout.CommentY[4], 150);
    EXPECT_EQ(gGuiAction, ActNew);
}

TEST_F(ExchangerCommentTest, RemovingTheSecondOfThreeCommentsKeepsTheThirdAtItsPlace)
{
    gGuiMode = GuiModeComments;
    gGuiAction = ActDelete;
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    click({250, 450});
    EXPECT_EQ(lastMessage(), TaskText(519) + QStringLiteral("SECOND' ?"));
    ASSERT_EQ(gTask.Comments.Count, 2);
    EXPECT_EQ(gTask.Comments.Text[2], QStringLiteral("THIRD"));
    EXPECT_EQ(gLayout.CommentX[2], 400);
    EXPECT_EQ(gLayout.CommentY[2], 450);
    EXPECT_EQ(gTask.Comments.Text[1], QStringLiteral("FIRST"));
}

TEST_F(ExchangerCommentTest, ACommentIsMovedByDraggingItAndGetsANewText)
{
    gGuiMode = GuiModeComments;
    gGuiAction = ActMove;
    drag({100, 450}, {{110, 440}, {130, 420}});
    EXPECT_EQ(gLayout.CommentX[1], 130);
    EXPECT_EQ(gLayout.CommentY[1], 420);
    EXPECT_EQ(gGuiAction, ActMove);
    EXPECT_TRUE(gAppState.TaskModified);

    gGuiAction = ActParameters;
    test::recorder().onModal(QStringLiteral("frmRenam"), [] {
        gNameDialog.Name = QStringLiteral("FIRST, MOVED");
        gCancelled = false;
    });
    click({130, 420});
    EXPECT_EQ(gTask.Comments.Text[1], QStringLiteral("FIRST, MOVED"));
}

TEST_F(ExchangerCommentTest, ANewCommentFromACommentsPopUpGoesWhereTheMenuOpened)
{
    gGuiMode = GuiModeComments;
    gGuiAction = ActMove;
    // The pop-up's New, as the Comments menu runs it.
    widget.mouse().setPopupMenus({[](FlowsheetPopup) { return true; }, [](FlowsheetPopup, QPoint) {
                                      gGuiMode = GuiModeComments;
                                      gGuiAction = ActNew;
                                  }});
    test::recorder().onModal(QStringLiteral("frmName"), [] {
        gNameDialog.Name = QStringLiteral("NOTE");
        gCancelled = false;
    });
    QTest::mousePress(&widget, Qt::RightButton, Qt::NoModifier, {105, 452});
    QTest::mouseRelease(&widget, Qt::RightButton, Qt::NoModifier, {105, 452});
    ASSERT_EQ(gTask.Comments.Count, 4);
    EXPECT_EQ(gLayout.CommentX[4], 105);
    EXPECT_EQ(gLayout.CommentY[4], 452);
    widget.mouse().setPopupMenus({});
}
