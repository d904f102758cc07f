// The groups dialog of a simulation case, driven through its controls on
// the mass-balance and furnace examples.
#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/messages/message_service.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "scenarios/ui/simulation_groups_dialog.h"
#include "support/example_run.h"
#include "support/form_controls.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;
using ::voran::test::Control;

namespace {

// Works on an example task whose memory image and file bytes are recorded at loading. Each test
// ends by comparing both, so whatever a test does in the dialog, the groups of the case must not
// leak into the task.
class SimulationGroupsForm : public ::testing::Test {
protected:
    void load(const QString& example)
    {
        folder_ = test::freshFolder(QStringLiteral("simul-") + example);
        ASSERT_TRUE(test::loadExampleForRun(folder_, example));
        // The raw bytes are kept, so that rewriting the file with equal meaning but different text
        // would also be noticed.
        taskFile_ = test::readFile(folder_ + example + QStringLiteral(".BDT"));
        // The task's own group, which the dialog must give back.
        gTask.Groups.Count = 1;
        // The arrays are sized before index 1 is written; groups and members count from 1 here.
        ResizeGroupArrays(1);
        gTask.Groups.Name[1] = QStringLiteral("OWN");
        gTask.Groups.Members(1, 1, kGroupKind) = QStringLiteral("S");
        gTask.Groups.Members(1, 1, kGroupIndex) = QStringLiteral("1");
        // The copy is taken after the task's own group is entered. Taken earlier, it would lack
        // OWN and the comparison in TearDown would fail.
        before_ = gTask;
        test::recorder().clear();
    }
    void TearDown() override
    {
        EXPECT_EQ(gTask, before_);
        EXPECT_EQ(test::readFile(gTaskFile.Folder + gTaskFile.Name + gTaskFile.Extension), taskFile_);
    }
    // Chooses the tab of a kind and the pick-list row of an item name.
    static void pick(frmSimul& form, const QString& kind, const QString& name)
    {
        // The tab comes first, because the rows of the pick list belong to the chosen kind. The
        // tab's position is looked up in the dialog's own list of kinds, not assumed. If no row
        // bears the name, the current cell stays as it was and nothing is reported.
        auto* tabs = Control<QTabBar>(form, "tabImp");
        tabs->setCurrentIndex(int(form.groups().tabs().indexOf(ParseKind(kind))));
        auto* grid = Control<QTableWidget>(form, "grdImp");
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == name)
                grid->setCurrentCell(r, 0);
    }
    // Reads the member list from top to bottom, so comparisons cover the order too.
    static QStringList lines(frmSimul& form)
    {
        QStringList out;
        auto* list = Control<QListWidget>(form, "lstGM");
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    static void click(frmSimul& form, const char* button) { QTest::mouseClick(Control<QPushButton>(form, button), Qt::LeftButton); }

    QString folder_;
    QByteArray taskFile_;
    TaskModel before_;
};

TEST_F(SimulationGroupsForm, MembersAreAddedOnceCappedAndMovedRound)
{
    load(QStringLiteral("MASSBAL"));
    {
        frmSimul form(QStringLiteral("<1>"));
        form.show();
        pick(form, QStringLiteral("S"), QStringLiteral("FEED"));
        // Two clicks on the same item give one line, and that line is the current one.
        click(form, "cmdAdd");
        click(form, "cmdAdd");
        EXPECT_EQ(lines(form), QStringList {QStringLiteral("S    FEED")});
        EXPECT_EQ(Control<QListWidget>(form, "lstGM")->currentRow(), 0);
        pick(form, QStringLiteral("S"), QStringLiteral("TOA"));
        click(form, "cmdAdd");
        pick(form, QStringLiteral("S"), QStringLiteral("PRODUCT"));
        click(form, "cmdAdd");
        Control<QListWidget>(form, "lstGM")->setCurrentRow(0);
        // From the first row Up swaps with the last one: FEED, TOA, PRODUCT becomes PRODUCT, TOA,
        // FEED, and the current row goes along to 2.
        click(form, "cmdUp");
        EXPECT_EQ(lines(form), (QStringList {QStringLiteral("S    PRODUCT"), QStringLiteral("S    TOA"),
                                             QStringLiteral("S    FEED")}));
        EXPECT_EQ(Control<QListWidget>(form, "lstGM")->currentRow(), 2);
        // Three members plus thirty more of another kind would make 33, so the limit of 32 turns
        // the last one away. They are added through the groups object, which spares thirty picks
        // in the grid.
        for (int i = 4; i <= 33; ++i)
            form.groups().add(SimulationGroups::Input, Kind::V, i);
        EXPECT_EQ(form.groups().count(SimulationGroups::Input), 32);
        test::recorder().scriptAnswer(MsgAnswer::Yes);  // close without keeping the changes
        click(form, "cmdCancel");
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(SimulationGroupsForm, ACaseWithAReactionOutputReadsBackAsItWasStored)
{
    load(QStringLiteral("FURNACE"));
    // The case's settings are written before the dialog is built, under the task name followed by
    // @S and the number of the case.
    const QString cfg = folder_ + QStringLiteral("FURNACE@S1.CFG");
    WriteIniValue(cfg, QStringLiteral("SIMUL"), QStringLiteral("INPUT"), QStringLiteral("S<FUEL>"));
    WriteIniValue(cfg, QStringLiteral("SIMUL"), QStringLiteral("OUTPUT"), QStringLiteral("NR<FURNACE:COMB>"));
    {
        frmSimul form(QStringLiteral("1"));
        form.show();
        // Index 0 is the input group and 1 the output group. The stored form NR<FURNACE:COMB>
        // appears in the list as R<N> COMB<FURNACE>.
        Control<QComboBox>(form, "cboGroup")->setCurrentIndex(1);
        EXPECT_EQ(lines(form), QStringList {QStringLiteral("R<N> COMB<FURNACE>")});
        // The same reaction picked in the dialog is the member already there.
        pick(form, QStringLiteral("RE"), QStringLiteral("FURNACE"));
        // A reaction is picked in two steps, the node in the first grid and then a row of the
        // second, which has its own Add button. The count stays 1 because the stored reaction and
        // the picked one are recognised as the same member.
        Control<QTableWidget>(form, "grdImpC")->setCurrentCell(0, 0);
        click(form, "cmdAddC");
        EXPECT_EQ(form.groups().count(SimulationGroups::Output), 1);
        pick(form, QStringLiteral("QMIN"), QStringLiteral("QMIN"));
        click(form, "cmdAdd");
        test::recorder().scriptAnswer(MsgAnswer::Yes);  // store the changed groups
        click(form, "cmdOK");
        EXPECT_FALSE(form.isVisible());
    }
    // The file is loaded anew, so the check covers what was really stored: the reaction in its
    // original notation with QMIN appended after a comma, and the untouched input group as it was.
    IniDocument doc;
    ASSERT_TRUE(doc.load(cfg));
    EXPECT_EQ(doc.value(QStringLiteral("SIMUL"), QStringLiteral("OUTPUT")),
              QStringLiteral("NR<FURNACE:COMB>,QMIN<QMIN>"));
    EXPECT_EQ(doc.value(QStringLiteral("SIMUL"), QStringLiteral("INPUT")), QStringLiteral("S<FUEL>"));
}

TEST_F(SimulationGroupsForm, CaseTenIsRefusedWithTheDialogOpen)
{
    load(QStringLiteral("MASSBAL"));
    {
        frmSimul form(QStringLiteral("<10>"));
        form.show();
        // Both groups get a member, so neither is empty when OK is pressed.
        pick(form, QStringLiteral("S"), QStringLiteral("FEED"));
        click(form, "cmdAdd");
        Control<QComboBox>(form, "cboGroup")->setCurrentIndex(1);
        pick(form, QStringLiteral("QMIN"), QStringLiteral("QMIN"));
        click(form, "cmdAdd");
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        // The refusal shows in three ways: the window stays open, the last message names both
        // groups, and no file for case 10 appears.
        click(form, "cmdOK");
        EXPECT_TRUE(form.isVisible());
        ASSERT_FALSE(test::recorder().shown.empty());
        EXPECT_TRUE(test::recorder().shown.back().text.contains(QStringLiteral("\"INPUT\" & \"OUTPUT\"")));
        EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("MASSBAL@S10.CFG")));
        // The refused changes are still pending, so Cancel asks again and needs an answer of its
        // own.
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        click(form, "cmdCancel");
    }
}

}  // namespace
