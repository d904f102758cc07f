// The launcher's list of the tasks under error management in a shared history
// on a PostgreSQL server of the test's own: fixed-width lines below the
// insert line, read again when the list drops down.
#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/messages/dialog_requests.h"
#include "core/task/variable_access.h"
#include "core/util/date_text.h"
#include "history/history_backend.h"
#include "history/history_db.h"
#include "history/type_change_fixture.h"
#include "history/type_change_log.h"
#include "history/ui/launcher_history_source.h"
#include "history/ui/task_launcher.h"
#include "support/test_env.h"
#include "ui/history/window_picture.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace voran {
namespace {

class TaskLauncherList : public test::HistoryBackendTest {
protected:
    void SetUp() override
    {
        HistoryBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::StartTypeChangeTest(QStringLiteral("EVE"));
        gUser.Rights = QStringLiteral("7");
        ASSERT_TRUE(SetProfileString(LauncherConfigFile(), QStringLiteral("HISTORY"), QStringLiteral("TYP"),
                                     QStringLiteral("PGHIST")));
    }
    void TearDown() override
    {
        test::recorder().modalHandlers.clear();
        test::EndTypeChangeTest();
        HistoryBackendTest::TearDown();
    }
    // The task's original settings and one change of T1 to N still to restore.
    void changeTypes(const QString& task)
    {
        useTask(task);
        CloseHistoryDb(false);
        ASSERT_TRUE(SaveTypeLogSnapshot(NowDateTime(), QStringLiteral("original"), QStringLiteral("original"), 0));
        SetMeasurementText(Kind::T, 1, 0, QStringLiteral("N"));
        test::recorder().onModal(QStringLiteral("frmName"), [] {
            gCancelled = false;
            gNameDialog.Name = QStringLiteral("suspect");
        });
        ASSERT_TRUE(LogMeasTypeChange(Kind::T, 1, 0));
        SetMeasurementText(Kind::T, 1, 0, QStringLiteral("M"));
    }
};

TEST_P(TaskLauncherList, TheTasksWithChangesToRestoreAreListedAndReadAgainOnADropDown)
{
    changeTypes(QStringLiteral("PLANT"));
    frmHistTp launcher;
    ASSERT_TRUE(launcher.load());
    QComboBox* box = launcher.taskBox();
    const QString folder = folder_.chopped(1);
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), QStringLiteral("<Insert model ?>"));
    EXPECT_EQ(box->itemText(1), QStringLiteral("PLANT ") + folder);
    EXPECT_EQ(launcher.headerLine().trimmed(), QStringLiteral("Model Path"));
    EXPECT_EQ(box->currentIndex(), 1);

    // Another task comes under error management meanwhile: the list shows it
    // once it drops down, and the chosen line stays chosen.
    changeTypes(QStringLiteral("OTHER"));
    launcher.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&launcher));
    box->showPopup();
    QTest::qWait(200);  // the list draws itself
    test::SaveWindowPicture(&launcher, QStringLiteral("talver-launcher-tasks"));
    box->hidePopup();
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(1), QStringLiteral("OTHER ") + folder);
    EXPECT_EQ(box->currentText(), QStringLiteral("PLANT ") + folder);
    launcher.close();
}

INSTANTIATE_TEST_SUITE_P(SharedHistory, TaskLauncherList, ::testing::Values(test::HistBackend::SharedServer),
                         test::HistBackendName);

}  // namespace
}  // namespace voran
