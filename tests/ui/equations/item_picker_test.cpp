// The picker window: the list as shown and its preselection, the keys, the
// double-click, the copy menu with its clipboard and reference mode, and the
// empty list that is reported instead of shown.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/form_registry.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/task/task_model.h"
#include "selection/selection_fixture.h"
#include "support/form_controls.h"
#include "support/test_env.h"
#include "ui/equations/item_picker.h"
#include "ui/main/qt_message_service.h"
#include "ui/equations/multi_item_picker.h"
#include "ui/equations/selection/selection_request.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// Drives the single-item picker the way its callers do, through the shared request gSelection.
// Ask() writes the request, load() builds the list from it and sets gCancelled, and taking a row
// fills in the answer and clears gCancelled again. Run() adds the modal loop for tests that press
// keys or click; other tests inspect the form after load() or show it without a loop. The last
// picked ID lives in a global too, which is how one picker can pass a component on to the next.
class FrmSelecTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::BuildSelectionFixture();
        gSelection = SelectionRequest {};
        // The reference mode reads this ID from the previous pick, so one left by another test
        // would change the copied text.
        gLastPickedId.clear();
        gCancelled = false;
        test::recorder().clear();
        // The clipboard belongs to the whole application; emptying it makes a missing copy visible
        // as an empty text.
        QGuiApplication::clipboard()->clear();
    }

    static void Ask(const QString& kind, const QString& id = QString(), int itemIndex = 0, int option = 0)
    {
        gSelection = SelectionRequest {ParsePickCode(kind), id, QString(), itemIndex, option};
    }

    // Shows the picker; `drive` acts on it once it is shown. A safety net
    // closes a picker that a failing test left open.
    static void Run(frmSelec& form, std::function<void()> drive)
    {
        // An empty list makes load() return false, and the form must then not be run: `drive`
        // would find no row to act on.
        if (!form.load())
            return;
        // exec() blocks, so the action is queued before it and runs once its event loop turns.
        // Naming the form as the timer's context drops a pending timer when the form is destroyed.
        QTimer::singleShot(0, &form, drive);
        QTimer::singleShot(5000, &form, [&form] { form.reject(); });
        form.exec();
    }

    static QStringList ShownIds(const frmSelec& form)
    {
        QStringList ids;
        for (int i = 0; i < form.list()->topLevelItemCount(); ++i)
            ids.append(form.list()->topLevelItem(i)->text(0));
        return ids;
    }

    static QString Current(const frmSelec& form)
    {
        const QTreeWidgetItem* item = form.list()->currentItem();
        // A tree can have a current item that is not selected. Such a row counts as no
        // preselection here.
        return item && item->isSelected() ? item->text(0) : QStringLiteral("(none)");
    }
};

}  // namespace

TEST_F(FrmSelecTest, ShowsTheListAndPreselects)
{
    // The request says "t1" and the row is "T1": the ID is matched without regard to case.
    Ask(QStringLiteral("T~"), QStringLiteral("t1"));
    frmSelec form;
    ASSERT_TRUE(form.load());
    // Cancelled is the state from load() on, so closing the window in whatever way needs no extra
    // step to count as a cancel.
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(ShownIds(form), QStringList({"10T", "<...>", "IDT3", "T1", "T1ID", "id4", ""}));
    EXPECT_EQ(Current(form), QStringLiteral("T1"));
    EXPECT_TRUE(form.list()->isHeaderHidden());
    EXPECT_EQ(form.windowTitle(), GetText(1789) + QStringLiteral(":  ") + GetText(134));
    // A twip is 1/1440 inch, which at 96 dots per inch makes 15 twips a pixel: 2000 / 15 = 133.3,
    // cut to 133.
    EXPECT_EQ(form.list()->columnWidth(0), 133);  // 2000 twips

    // An unknown ID falls back to the row number, counted from 1: row 2 is "<...>". Row 0 selects
    // nothing. A known ID wins over the number, so "<...>" with row 1 does not select "10T".
    struct {
        const char* id;
        int itemIndex;
        const char* selected;
    } cases[] = {{"NOPE", 2, "<...>"}, {"NOPE", 0, "(none)"}, {"<...>", 1, "<...>"}};
    for (const auto& c : cases) {
        Ask(QStringLiteral("T~"), QString::fromLatin1(c.id), c.itemIndex);
        frmSelec other;
        ASSERT_TRUE(other.load());
        EXPECT_EQ(Current(other), QString::fromLatin1(c.selected)) << c.id << " " << c.itemIndex;
    }
}

TEST_F(FrmSelecTest, ThreeColumnListsHideTheThird)
{
    Ask(QStringLiteral("VARI0"));
    frmSelec form;
    ASSERT_TRUE(form.load());
    EXPECT_EQ(form.list()->columnCount(), 3);
    // The third column stays in the list as data although it is not displayed.
    EXPECT_TRUE(form.list()->isColumnHidden(2));
}

TEST_F(FrmSelecTest, EnterTakesTheRow)
{
    Ask(QStringLiteral("S"), QStringLiteral("S1"));
    frmSelec form;
    // Enter works on the preselected row, so the test moves no selection first.
    Run(form, [&form] { QTest::keyClick(form.list(), Qt::Key_Return); });
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gSelection.Id, QStringLiteral("S1"));
    EXPECT_EQ(gSelection.Text, QStringLiteral("Feed"));
}

TEST_F(FrmSelecTest, DoubleClickTakesTheRowAndEscCancels)
{
    Ask(QStringLiteral("EM"));
    frmSelec form;
    Run(form, [&form] {
        QTreeWidget* list = form.list();
        // The tree counts its rows from 0 and the answer counts from 1, so row 2 here comes back
        // as ItemIndex 3.
        QTreeWidgetItem* item = list->topLevelItem(2);
        list->setCurrentItem(item);
        const QPoint at = list->visualItemRect(item).center();
        // A plain click goes first, as in a real double-click, so that the view has already
        // registered a press on this row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    });
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gSelection.ItemIndex, 3);

    Ask(QStringLiteral("S"), QStringLiteral("S1"));
    frmSelec other;
    Run(other, [&other] { QTest::keyClick(other.list(), Qt::Key_Escape); });
    EXPECT_TRUE(gCancelled);
    // After a cancel the request still holds the ID it was asked with.
    EXPECT_EQ(gSelection.Id, QStringLiteral("S1"));
}

TEST_F(FrmSelecTest, CtrlCCopiesTheId)
{
    Ask(QStringLiteral("S"), QStringLiteral("S1"));
    frmSelec form;
    ASSERT_TRUE(form.load());
    form.show();
    // With Shift added the keys are not the copy shortcut. Neither the clipboard nor the current
    // row may change, so the C must not start a search in the list either.
    QTest::keyClick(form.list(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    EXPECT_EQ(Current(form), QStringLiteral("S1"));
    QTest::keyClick(form.list(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("S1"));
    form.reject();
}

// Reference mode: a component taken with "C" joins the stream under the
// pointer in "MF+" into one report cell; the component is used up.
TEST_F(FrmSelecTest, ReferenceModeCopiesTheReportCell)
{
    Ask(QStringLiteral("C"), QStringLiteral("W"));
    {
        // The inner block ends the first picker before the second is made; what survives is the
        // component's ID in gLastPickedId.
        frmSelec form;
        Run(form, [&form] { QTest::keyClick(form.list(), Qt::Key_Return); });
    }
    ASSERT_FALSE(gCancelled);
    ASSERT_EQ(gLastPickedId, QStringLiteral("W"));

    // The last argument sets Option to 1, which switches on the reference mode for this request.
    Ask(QStringLiteral("MF+"), QString(), 0, 1);
    frmSelec form;
    ASSERT_TRUE(form.load());
    form.show();
    // The right click is aimed at a pixel position taken from the row's rectangle, so the window
    // has to be laid out on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTreeWidget* list = form.list();
    QTreeWidgetItem* s1 = list->findItems(QStringLiteral("S1"), Qt::MatchExactly).value(0);
    ASSERT_NE(s1, nullptr);
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, list->visualItemRect(s1).center());
    QMenu* menu = form.copyMenu();
    ASSERT_TRUE(menu->isVisible());
    const QList<QAction*> actions = menu->actions();
    EXPECT_EQ(actions[0]->text(), GetText(202) + QStringLiteral(":  #U:[C<S1:W>]"));
    EXPECT_TRUE(actions[1]->isVisible());
    // The ID is used up when the menu is built, not when an entry is chosen. The entries hold
    // their texts by then, so the copies below still work.
    EXPECT_TRUE(gLastPickedId.isEmpty());
    actions[0]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("#U:[C<S1:W>]"));
    // The second entry copies the description of the row, here "Feed" for S1.
    actions[1]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Feed"));
    menu->hide();
    form.reject();
}

// The copy takes the value of the entry, not what its caption shows after a
// colon: a translated caption without a colon still copies the ID.
TEST_F(FrmSelecTest, CopyDoesNotDependOnTheCaption)
{
    // The result is dropped, so the call is made for its side effect, ahead of the direct access
    // to gTexts in the next line.
    GetText(1);
    const QString saved = gTexts.cell(0, 1218);
    gTexts.set(0, 1218, QStringLiteral("Kopieren"));
    Ask(QStringLiteral("S"), QStringLiteral("S1"));
    frmSelec form;
    ASSERT_TRUE(form.load());
    // Prepares the menu for the preselected row without a right click, so no window has to be
    // shown.
    ASSERT_TRUE(form.prepareCopyMenu());
    form.copyMenu()->actions()[0]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("S1"));
    // The texts are shared by the whole test program, so the caption is put back for the tests
    // that follow.
    gTexts.set(0, 1218, saved);
}

TEST_F(FrmSelecTest, EmptyListIsReportedNotShown)
{
    // Two ways to an empty list: "NOSUCH" is not a known kind, while "T*" is a real one that has
    // no temperatures to show.
    for (const char* kind : {"NOSUCH", "T*"}) {
        SCOPED_TRACE(kind);
        gTask.Temperatures.Count = 0;
        test::recorder().clear();
        Ask(QString::fromLatin1(kind));
        // Reset in each round, since load() leaves it true and the check below would otherwise
        // pass on the value of the round before.
        gCancelled = false;
        frmSelec form;
        EXPECT_FALSE(form.load());
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(gCancelled);
        EXPECT_GE(test::recorder().beeps, 1);
        ASSERT_FALSE(test::recorder().shown.empty());
        EXPECT_TRUE(test::recorder().shown.back().text.contains(GetText(1174)));
        // A variable list says where its variables are made.
        EXPECT_EQ(test::recorder().shown.back().text.contains(QStringLiteral("Accessories > Temperatures")),
                  QByteArray(kind) == "T*");
    }
}

// The message box a user sees for an empty list of temperatures, kept as a
// picture when VORAN_SCREENSHOT_DIR names a folder.
TEST_F(FrmSelecTest, EmptyListMessageBoxPicture)
{
    const QString dir = qEnvironmentVariable("VORAN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "VORAN_SCREENSHOT_DIR names no folder";
    gTask.Temperatures.Count = 0;
    Ask(QStringLiteral("T*"));
    // The recorder only notes messages, so the real message service takes its place to put a box
    // on the screen. The previous one is kept for putting back.
    auto previous = installMessageService(std::make_unique<QtMessageService>());
    bool grabbed = false;
    // Started before load(), because the box blocks inside it. The timer fires in the box's own
    // event loop, and closing the box there is what lets load() return.
    QTimer::singleShot(800, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            grabbed = box->grab().save(dir + QStringLiteral("/picker-empty-list.png"));
            box->close();
        }
    });
    frmSelec form;
    EXPECT_FALSE(form.load());
    // Put back before the last check, so that later tests meet the recorder again.
    installMessageService(std::move(previous));
    EXPECT_TRUE(grabbed);
}

TEST_F(FrmSelecTest, OpensThroughTheFormRegistry)
{
    registerPickerForms();
    EXPECT_NE(findModalForm(QStringLiteral("frmSelec")), nullptr);
    EXPECT_NE(findModalForm(QStringLiteral("frmSelec2")), nullptr);
    // An unknown kind gives an empty list, so both entry points return at once and no window waits
    // for input.
    Ask(QStringLiteral("NOSUCH"));
    gCancelled = false;
    ShowItemPicker();
    EXPECT_TRUE(gCancelled);
    // Set back to false so that the second check sees the result of the multiple selection and not
    // that of the first picker.
    gCancelled = false;
    ShowMultiSelection();
    EXPECT_TRUE(gCancelled);
}

// A long list stays within the screen and scrolls.
TEST_F(FrmSelecTest, LongListsStayOnTheScreen)
{
    gTask.Temperatures.Count = 2000;
    // Entries are counted from 1, so 2000 temperatures need 2001 places; place 0 stays empty.
    gTask.Temperatures.Name = QList<QString>(2001);
    gTask.Temperatures.Description = QList<QString>(2001);
    gTask.Temperatures.Type = QList<QString>(2001);
    // Numbers are padded to four digits, so the 7th name is T0007 and sorting by text gives the
    // same order as sorting by number.
    for (int i = 1; i <= 2000; ++i)
        gTask.Temperatures.Name[i] = QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0'));
    // The row asked for lies near the end, far outside the first screenful, and has to be
    // preselected all the same.
    Ask(QStringLiteral("T"), QStringLiteral("T1999"));
    frmSelec form;
    ASSERT_TRUE(form.load());
    const int screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
    EXPECT_LT(form.height(), screenHeight);
    EXPECT_GT(form.list()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(Current(form), QStringLiteral("T1999"));
}

// The simulation-case picker of a task without cases holds one row, the new
// case: the row is shown whole, also when its text is wider than the list.
TEST_F(FrmSelecTest, AOneRowListShowsItsRowWhole)
{
    gTaskFile.Name.clear();
    Ask(QStringLiteral("SIM"), QStringLiteral("1"));
    frmSelec form;
    ASSERT_TRUE(form.load());
    form.show();
    // Lets the pending layout and resize events run, so that the rectangles measured below are
    // final.
    QApplication::processEvents();
    ASSERT_EQ(form.list()->topLevelItemCount(), 1);
    const QRect row = form.list()->visualItemRect(form.list()->topLevelItem(0));
    EXPECT_TRUE(form.list()->viewport()->rect().contains(row))
        << row.height() << " in " << form.list()->viewport()->height();
    test::SaveScreenshot(form, QStringLiteral("picker-simulation-cases.png"));
}

// Callers ask through the form registry: the answer, or nothing after a
// cancel or an empty list.
TEST_F(FrmSelecTest, PickItemAnswers)
{
    // The handler stands in for the registered form and runs a real picker, so PickItem is tested
    // together with the window it depends on. When load() fails, the handler returns without an
    // answer, just as a cancel would.
    test::recorder().onModal(QStringLiteral("frmSelec"), [] {
        frmSelec form;
        if (!form.load())
            return;
        QTimer::singleShot(0, &form, [&form] { QTest::keyClick(form.list(), Qt::Key_Return); });
        form.exec();
    });
    const std::optional<SelectionRequest> level = PickItem(PickCode::GE, QStringLiteral("0.1"));
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(level->Id, QStringLiteral("0.1"));
    EXPECT_EQ(level->Text, GetText(1728));
    // The handler leaves early here because the list is empty, and PickItem turns that into an
    // empty optional.
    EXPECT_FALSE(PickItem(ParsePickCode(QStringLiteral("NOSUCH")), QString()).has_value());
    // This fixture has no TearDown, so the handler is removed here and cannot answer for a later
    // test.
    test::recorder().modalHandlers.clear();
}
