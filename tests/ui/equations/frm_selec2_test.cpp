// The multi-selection picker: measured items only, the answer of the ticked
// items by kind, the empty list, and the tags of a data source.
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "support/test_env.h"
#include "taskfile/dialog_requests.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/equations/frm_selec2.h"
#include "ui/equations/selection/multi_selection.h"
#include "ui/equations/selection/selection_request.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;

namespace {

class FrmSelec2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With numbered texts a caption reads as its number in guillemets, so the tests can name
        // the expected text as «244».
        test::UseNumberedTexts({244, 1174, 1575});
        test::StartEmptyTask();
        TaskModel& t = gTask;
        // The counts come before ResizeModelArrays, which sizes the arrays by them; the loops
        // below then write the entries 1 to 3.
        t.Temperatures.Count = 3;
        t.Streams.Count = 3;
        ResizeModelArrays();
        const char* temperatures[][3] = {{"T2", "N", "inlet"}, {"T1", "M", "outlet"}, {"T3", "M", ""}};
        for (int i = 1; i <= 3; ++i) {
            t.Temperatures.Name[i] = QLatin1String(temperatures[i - 1][0]);
            t.Temperatures.Type[i] = QLatin1String(temperatures[i - 1][1]);
            t.Temperatures.Description[i] = QLatin1String(temperatures[i - 1][2]);
        }
        const char* streams[][2] = {{"FEED", "M"}, {"PROD", "M"}, {"Q1", "M"}};
        for (int i = 1; i <= 3; ++i) {
            t.Streams.Name[i] = QLatin1String(streams[i - 1][0]);
            t.Streams.Type[i] = QLatin1String(streams[i - 1][1]);
        }
        // Marks Q1 as an energy stream, which keeps it out of the "MF" list although its type is
        // "M".
        t.Energy[3] = 1;
        gSelection = SelectionRequest {};
        test::recorder().clear();
    }

    // Ticks the lines whose text starts with one of the items and presses OK.
    static void TickAndTake(frmSelec2& form, const QStringList& items)
    {
        // The name is the part of the line before the first space, because names are padded with
        // spaces. A name that held a space would not be found this way.
        for (int i = 0; i < form.list()->count(); ++i) {
            QListWidgetItem* line = form.list()->item(i);
            if (items.contains(line->text().section(u' ', 0, 0)))
                line->setCheckState(Qt::Checked);
        }
        form.cmdOK_Click();
    }
};

}  // namespace

TEST_F(FrmSelec2Test, ListsTheMeasuredItemsAndAnswersWithTheirReferences)
{
    gSelection.Kind = QStringLiteral("T");
    frmSelec2 form;
    ASSERT_TRUE(form.load());
    EXPECT_EQ(form.windowTitle(), "«244»");
    // T2 has type "N" and is left out. T1 comes first although it is stored second, so the list is
    // sorted by name.
    ASSERT_EQ(form.list()->count(), 2);
    EXPECT_TRUE(form.list()->item(0)->text().startsWith(QLatin1String("T1    ")));
    EXPECT_TRUE(form.list()->item(0)->text().contains(QLatin1String("outlet")));
    TickAndTake(form, {"T1", "T3"});
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gSelection.Text, "[T<T1>];[T<T3>]");
}

TEST_F(FrmSelec2Test, StreamsAreNamedAsStreamsAndNothingTickedIsACancel)
{
    gSelection.Kind = QStringLiteral("MF");
    frmSelec2 form;
    ASSERT_TRUE(form.load());
    EXPECT_EQ(form.list()->count(), 2);  // no energy stream
    TickAndTake(form, {"PROD"});
    EXPECT_EQ(gSelection.Text, "[S<PROD>]");
    // The second form starts while gSelection.Text still holds "[S<PROD>]", so the empty text
    // below shows that an OK without ticks removes the earlier answer.
    frmSelec2 again;
    ASSERT_TRUE(again.load());
    TickAndTake(again, {});
    EXPECT_TRUE(gCancelled);
    EXPECT_TRUE(gSelection.Text.isEmpty());
}

TEST_F(FrmSelec2Test, AnEmptyListIsReportedAndCancels)
{
    gSelection.Kind = QStringLiteral("P");
    frmSelec2 form;
    EXPECT_FALSE(form.load());
    EXPECT_TRUE(gCancelled);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, "«1174»");
}

TEST(MultiSelectionAnswer, TagsOfASourceWithTheirDistinctUnits)
{
    // "fi1" repeats "FI1" in another case and the last tag is empty, so two tags remain; the three
    // equal units shrink to one.
    EXPECT_EQ(MultiSelectionAnswer(QStringLiteral("MTAG"), QStringLiteral("OPC"), {"FI1", "FI2", "fi1", ""},
                                   {"T/H", "T/H", "T/H", ""}),
              "[OPC]:[FI1;FI2]:[T/H]");
    EXPECT_EQ(MultiSelectionAnswer(QStringLiteral("HF"), QString(), {"Q1"}), "[S<Q1>]");
    EXPECT_EQ(MultiSelectionAnswer(QStringLiteral("T"), QString(), {}), "");
}
