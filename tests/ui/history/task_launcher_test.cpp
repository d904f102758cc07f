// The insert line of the error-management launcher: a task chosen in the
// file dialog is test-run through the engine and analysed at the gross-error
// level 0.1; its suspects go to the elimination window.

#include "history/ui/task_launcher.h"
#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_file.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(TaskLauncherInsert, ATaskWithAGrossErrorGoesToTheEliminationWindow)
{
    test::StartEmptyTask();
    test::BuildMassBalanceExample();
    gTask.Streams.MeasuredValue[1] = 130;  // FEED
    const QString folder = test::freshFolder(QStringLiteral("launcher_insert"));
    ASSERT_TRUE(WriteTaskFile(folder + QStringLiteral("PLANT.BDT")));
    const FolderSet keptFolders = gFolders;
    gFolders.Conf = folder;
    test::recorder().clear();
    test::recorder().onModal(QStringLiteral("frmLoad"), [folder] {
        gTaskFile.Folder = folder;
        gTaskFile.Name = QStringLiteral("PLANT");
        gTaskFile.Extension = QStringLiteral(".BDT");
        gTaskFile.DialogResult = true;
    });
    QStringList suspects;
    test::recorder().onModal(QStringLiteral("frmElim"), [&suspects] {
        for (int row = 0; row <= gGridData.Upper1(); ++row)
            suspects << gGridData(row, 0).trimmed();
    });
    // The test run's warnings, then Yes: go on although QMIN exceeds 1.
    test::recorder().scriptAnswer(MsgAnswer::Ok);
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    {
        frmHistTp launcher;
        launcher.InsertTask();
    }
    test::recorder().modalHandlers.clear();
    gFolders = keptFolders;
    ASSERT_TRUE(test::recorder().modalsShown.contains(QStringLiteral("frmElim")));
    EXPECT_TRUE(suspects.contains(QStringLiteral("MF  FEED"))) << suspects.join(u',').toStdString();
    ASSERT_GE(test::recorder().shown.size(), 2u);
    EXPECT_TRUE(test::recorder().shown[1].text.endsWith(GetText(162))) << "asked before going on with a gross error";
}

}  // namespace
}  // namespace voran
