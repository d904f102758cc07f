// The yields dialog driven through its controls: the macronode definitions
// of page 2 (adding, moving, removing, naming and deleting macronodes, the
// question on closing without Save) and a run from page 0.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/form_registry.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "core/xlsx/excel_sheets.h"
#include "history/hist_date_lists.h"
#include "reports/ui/production_window.h"
#include "reports/ui/yields_window.h"
#include "support/form_controls.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace voran;

namespace {

using ::voran::test::Control;

// Returns the texts from top to bottom, selected or not, so comparing the result checks the order
// as well as the content.
QStringList texts(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Each test starts from an empty task with four nodes and four streams, its own yield folders and
// a user. Dialogs are answered through the recorder, and workbooks that would be opened are noted
// in opened_ instead.
class YieldsForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        test::recorder().clear();
        gAppState.AutomaticMode = false;
        gAppState.LibraryMode = false;
        const QString root = test::freshFolder(QStringLiteral("yields_form"));
        gFolders.UserYield = root + QStringLiteral("USER/YIELD/");
        gFolders.SharedYield = root + QStringLiteral("SHARED/YIELD/");
        gUser.Id = QStringLiteral("ANNA");
        gUser.Rights = QStringLiteral("5");
        // The order of the names matters, because the streams refer to nodes by number: STEAM
        // joins 2, BOILER, to 3, TURBINE.
        for (const char* n : { "MIXER", "BOILER", "TURBINE", "CONDENSER" })
            test::AddNode(QString::fromLatin1(n), QStringLiteral("Unit ") + QString::fromLatin1(n).toLower());
        test::AddStream(QStringLiteral("FUEL"), 0, 2);
        test::AddStream(QStringLiteral("STEAM"), 2, 3);
        test::AddStream(QStringLiteral("EXHAUST"), 3, 4);
        test::AddStream(QStringLiteral("CONDENSATE"), 4, 0);
        // SetExportOpener hands back the opener it replaces, which is kept for TearDown.
        kept_ = SetExportOpener([this](const QString& path) { opened_ << path; });
        // A fresh context drops what an earlier test left in it. Kind 2 opens the macronode page;
        // the workbook test sets 0 instead before it builds its window.
        gEdit = EditContext {};
        gEdit.Kind = 2;
        // The name dialog answers with the next name of the list.
        test::recorder().onModal(QStringLiteral("frmName"), [this] {
            // Names are used up one by one. When the list is empty the dialog counts as cancelled,
            // so a test has to fill names_ before the step that asks for a name.
            gNameDialog.Name = names_.isEmpty() ? QString() : names_.takeFirst();
            gCancelled = gNameDialog.Name.isEmpty();
        });
    }

    // Does what a user would: makes the node current in the tree, then presses Add. The name is
    // matched in column 0 and must occur exactly once. A failed assertion leaves this helper, not
    // the test that called it.
    void pickNode(frmYld& form, const QString& name)
    {
        auto* nodes = Control<QTreeWidget>(form, "lvwTag");
        const QList<QTreeWidgetItem*> found = nodes->findItems(name, Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        nodes->setCurrentItem(found.first());
        QTest::mouseClick(Control<QPushButton>(form, "cmdAdd"), Qt::LeftButton);
    }

    // The recording opener holds a pointer to this fixture object, which ends with the test, so
    // the earlier opener has to be put back.
    void TearDown() override { SetExportOpener(kept_); }

    QStringList names_;
    QStringList opened_;
    ExportOpener kept_;
};

} // namespace

// A macronode made from the new-macronode entry, three nodes added and one
// again, moved round, one removed; a second one renamed and deleted; the
// last node removed deletes the macronode.
TEST_F(YieldsForm, EditsMacronodesOnPageTwo)
{
    frmYld form;
    form.show();
    auto* combo = Control<QComboBox>(form, "cboGroup");
    auto* members = Control<QListWidget>(form, "lstMembers");
    EXPECT_EQ(combo->count(), 1); // only the new-macronode entry
    // One name is enough for the four picks below, since the first creates the macronode and the
    // others go into it. A second question would find the list empty and be cancelled.
    names_ = QStringList { QStringLiteral("POWER") };
    pickNode(form, QStringLiteral("BOILER")); // asks the name first
    pickNode(form, QStringLiteral("TURBINE"));
    pickNode(form, QStringLiteral("CONDENSER"));
    pickNode(form, QStringLiteral("BOILER")); // already a member: selected
    EXPECT_EQ(combo->currentText(), QStringLiteral("POWER"));
    EXPECT_EQ(texts(members),
        (QStringList { QStringLiteral("BOILER"), QStringLiteral("TURBINE"), QStringLiteral("CONDENSER") }));
    // The repeated BOILER added no row; it moved the current row back to the existing entry at 0.
    EXPECT_EQ(members->currentRow(), 0);
    test::SaveScreenshot(form, QStringLiteral("yields_macronode_of_three_nodes.png"));

    // Moving up from row 0 swaps the first and last members and does not shift the rest: BOILER,
    // TURBINE, CONDENSER becomes CONDENSER, TURBINE, BOILER. The current row follows BOILER to 2.
    QTest::mouseClick(Control<QPushButton>(form, "cmdUp"), Qt::LeftButton); // the first goes last
    EXPECT_EQ(texts(members),
        (QStringList { QStringLiteral("CONDENSER"), QStringLiteral("TURBINE"), QStringLiteral("BOILER") }));
    EXPECT_EQ(members->currentRow(), 2);
    QTest::mouseClick(Control<QPushButton>(form, "cmdDown"), Qt::LeftButton); // and the last first
    EXPECT_EQ(members->currentRow(), 0);
    // After Down the order is BOILER, TURBINE, CONDENSER again, so row 1 is TURBINE and the other
    // two remain.
    members->setCurrentRow(1);
    QTest::mouseClick(Control<QPushButton>(form, "cmdRemove"), Qt::LeftButton);
    EXPECT_EQ(texts(members), (QStringList { QStringLiteral("BOILER"), QStringLiteral("CONDENSER") }));

    // A second macronode, renamed and then deleted after the question.
    combo->setCurrentIndex(0);
    names_ = QStringList { QStringLiteral("MIX") };
    pickNode(form, QStringLiteral("MIXER"));
    ASSERT_EQ(combo->currentText(), QStringLiteral("MIX"));
    // In this window cmdSave asks for a new name through frmRenam, while cmdOK is the button that
    // keeps the edits. The handler must clear gCancelled, or the flag could still hold an earlier
    // answer.
    test::recorder().onModal(QStringLiteral("frmRenam"), [] {
        gNameDialog.Name = QStringLiteral("BLEND");
        gCancelled = false;
    });
    QTest::mouseClick(Control<QPushButton>(form, "cmdSave"), Qt::LeftButton);
    EXPECT_EQ(combo->currentText(), QStringLiteral("BLEND"));
    // Macronodes are numbered from 1: POWER is 1 and the renamed one is 2.
    EXPECT_EQ(gTask.YieldGroups.Name[2], QStringLiteral("BLEND"));
    test::recorder().scriptAnswer(MsgAnswer::Ok);
    QTest::mouseClick(Control<QPushButton>(form, "cmdDelete"), Qt::LeftButton);
    EXPECT_EQ(gTask.YieldGroups.Count, 1);
    // What remains is the new-macronode entry and POWER.
    EXPECT_EQ(combo->count(), 2);

    // Removing the last nodes of POWER deletes it.
    combo->setCurrentIndex(combo->findText(QStringLiteral("POWER")));
    // POWER has two members left, BOILER and CONDENSER. Removing row 0 moves the other one up to
    // it, so the same row is removed twice, and the second removal takes the macronode along.
    for (int i = 0; i < 2; ++i) {
        members->setCurrentRow(0);
        QTest::mouseClick(Control<QPushButton>(form, "cmdRemove"), Qt::LeftButton);
    }
    EXPECT_EQ(gTask.YieldGroups.Count, 0);
    EXPECT_EQ(combo->count(), 1);
}

// Edits kept by Save survive the closing; later ones are dropped after the
// question.
TEST_F(YieldsForm, ClosingWithoutSaveDropsTheEdits)
{
    {
        // The window lives in its own block, so it is destroyed before the task is examined and
        // the checks see what it left behind.
        frmYld form;
        form.show();
        names_ = QStringList { QStringLiteral("POWER") };
        pickNode(form, QStringLiteral("BOILER"));
        // Saving keeps POWER with BOILER and leaves the window open. TURBINE is added after that
        // and is the edit to be lost.
        QTest::mouseClick(Control<QPushButton>(form, "cmdOK"), Qt::LeftButton);
        pickNode(form, QStringLiteral("TURBINE"));
        test::recorder().scriptAnswer(MsgAnswer::No);
        form.close();
        EXPECT_TRUE(form.isVisible()); // No keeps it open
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        form.close();
        EXPECT_FALSE(form.isVisible());
    }
    // One macronode with one row means BOILER was kept and TURBINE dropped.
    ASSERT_EQ(gTask.YieldGroups.Count, 1);
    EXPECT_EQ(GetYieldRowCount(1), 1);
}

// Page 0: one macronode and two days make a workbook in the user's folder.
TEST_F(YieldsForm, CreatesAWorkbookOnPageZero)
{
    // The macronode is put straight into the task, since page 0 needs one to exist and its editing
    // is tested elsewhere. Its member is node 2, BOILER, given by number as text.
    const int power = AddYieldGroup();
    gTask.YieldGroups.Name[power] = QStringLiteral("POWER");
    int row = 0;
    AddYieldRow(power, Kind::N, QStringLiteral("2"), row);
    gEdit.Kind = 0;
    frmYld form;
    form.show();
    BuildDayList(DateSerial(2024, 1, 1), DateSerial(2024, 1, 7));
    form.ShowDays();
    // The window's services are replaced before the click that uses them: each value read is 10,
    // the proposed name is accepted as it stands, and the current day is set. The run thus needs
    // no history, no dialog and no real clock.
    form.Services().read = [](const QString&, const QString&) { return 10.0; };
    form.Services().askName = [](const QString& proposal) { return std::optional<QString>(proposal); };
    form.Services().today = QDate(2024, 1, 10);
    Control<QListWidget>(form, "lstBooks(0)")->item(0)->setSelected(true);
    auto* dates = Control<QListWidget>(form, "lstDates");
    ASSERT_GE(dates->count(), 2);
    dates->item(0)->setSelected(true);
    dates->item(1)->setSelected(true);
    auto* create = Control<QPushButton>(form, "cmdNew");
    ASSERT_TRUE(create->isEnabled());
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_FALSE(form.LastWorkbook().isEmpty());
    // Just the folder and the start of the name are checked; the rest of the name is left open.
    EXPECT_TRUE(form.LastWorkbook().startsWith(gFolders.UserYield + QStringLiteral("YIELDS1")));
    EXPECT_TRUE(QFile::exists(form.LastWorkbook()));
    EXPECT_EQ(opened_, QStringList {form.LastWorkbook()});
    // Page 1 has to list the workbook just made, so its list holds one entry.
    form.ShowPage(1);
    EXPECT_EQ(Control<QListWidget>(form, "lstBooks(1)")->count(), 1);
}

TEST_F(YieldsForm, IsRegisteredForTaskYields)
{
    // The lookup by name finds a form only after registration, so the order of these two lines
    // matters.
    registerReportForms();
    EXPECT_NE(findModalForm(QStringLiteral("frmYld")), nullptr);
}
