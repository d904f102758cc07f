// The menu items that open the settings dialog: the program's limits and
// colours under Administration, the task's limits and sizes under Options,
// each with the page and mode it asks for, and the real dialog behind the
// task's limits.
#include "main_window_fixture.h"

#include "core/config/task_config.h"
#include "core/messages/dialog_requests.h"
#include "ui/main/dialogs/settings_dialog.h"
#include "ui/main/pictures/image_library.h"
#include "ui/main/pictures/picture_fixture.h"

#include <QFile>
#include <QPushButton>

#include <vector>

namespace voran::test {

namespace {

struct SettingsRequest {
    int page = -1;
    QString requestTask;
    QString openTask;  // gTaskFile.Name while the dialog is open
    bool operator==(const SettingsRequest&) const = default;
};

class SettingsMenusTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        logIn("KELPO", "7");
        openExample();
        recorder().clear();
        recorder().onModal("frmConf", [this] {
            asked.push_back({gEdit.Kind, gEdit.Code, gTaskFile.Name});
            gCancelled = false;
        });
    }
    std::vector<SettingsRequest> asked;
};

TEST_F(SettingsMenusTest, EachItemOpensItsPageInItsMode)
{
    item("mnuProgramAdmin", 15)->trigger();
    item("mnuProgramAdmin", 16)->trigger();
    item("mnuOptions", 1)->trigger();
    item("mnuOptions", 2)->trigger();
    const std::vector<SettingsRequest> expected = {
        {0, "", ""}, {1, "", "MASSBAL"}, {0, "MASSBAL", "MASSBAL"}, {2, "MASSBAL", "MASSBAL"}};
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(gTaskFile.Name, "MASSBAL");
    EXPECT_EQ(recorder().beeps, 0);
}

TEST_F(SettingsMenusTest, ProgramSettingsNeedTheHighestRights)
{
    logIn("ANNA", "5");
    item("mnuProgramAdmin", 15)->setEnabled(true);
    item("mnuProgramAdmin", 15)->trigger();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(recorder().beeps, 1);
}

TEST_F(SettingsMenusTest, TaskLimitsWriteTheTasksOwnFile)
{
    const QString config = TaskConfigPath(gTaskFile.Folder, gTaskFile.Name);
    QFile::remove(config);
    recorder().onModal("frmConf", [] {
        frmConf form;
        form.findChild<QPushButton*>("cmdOK")->click();
    });
    item("mnuOptions", 1)->trigger();
    EXPECT_FALSE(gCancelled);
    EXPECT_TRUE(QFile::exists(config));
    EXPECT_TRUE(readFile(config).contains("[SOLVER]"));
}

TEST_F(SettingsMenusTest, CarpetOpensTheImageLibraryToAdministerItAndCompactsItsFile)
{
    StorePicture("PLANT", 40, 30, "the plant");
    int mode = -1;
    QString name = "unset";
    recorder().onModal("frmImag", [&] {
        mode = gEdit.Kind;
        name = gEdit.Code;
    });
    item("mnuProgramAdmin", 13)->trigger();
    EXPECT_EQ(mode, 0);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(recorder().modalsShown.contains("frmImag"));
    // The compacted file still holds the picture.
    ImageRecord record;
    ASSERT_TRUE(ReadImageRecord("plant", record));
    EXPECT_EQ(record.Description, "the plant");
    // Anyone but the built-in administrator is refused.
    logIn("ANNA", "7");
    mode = -1;
    item("mnuProgramAdmin", 13)->setEnabled(true);
    item("mnuProgramAdmin", 13)->trigger();
    EXPECT_EQ(mode, -1);
    EXPECT_EQ(recorder().beeps, 1);
}

}  // namespace

}  // namespace voran::test
