// Task > Import/export > Export targets and Administration > Export targets
// open the real export target editor; left without a change it asks nothing
// and drops the loaded target table.
#include "program_forms_fixture.h"

#include "core/messages/dialog_requests.h"
#include "core/messages/message_service.h"
#include "sources/source_tables.h"

#include <QDialog>
#include <QPushButton>

using namespace voran;

namespace {

using test::recorder;

class TargetEditorMenuTest : public test::ProgramFormsWindowTest {
protected:
    // The editor's answer is the caller's to read; the next test starts
    // without it.
    void TearDown() override
    {
        gCancelled = false;
        test::ProgramFormsWindowTest::TearDown();
    }
    // Opens the editor through the program's own form and closes it again.
    void expectEditorFrom(const char* array, int index)
    {
        bool opened = false;
        OpenRegistered("frmTrg", [&opened](QWidget& dialog) {
            opened = dialog.objectName() == QLatin1String("frmTrg");
            auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"));
            ASSERT_NE(ok, nullptr);
            EXPECT_TRUE(ok->isEnabled());
            qobject_cast<QDialog*>(&dialog)->reject();
        });
        item(array, index)->setEnabled(true);
        item(array, index)->trigger();
        EXPECT_TRUE(opened) << array;
        EXPECT_TRUE(recorder().shown.empty()) << array;
        EXPECT_EQ(gTargets.Count, 0) << array;
        EXPECT_EQ(gTargets.AllocCount, -1) << array;
        EXPECT_TRUE(gCancelled) << array;
    }
};

}  // namespace

TEST_F(TargetEditorMenuTest, TheTaskMenuOpensTheEditorForTheTargets)
{
    expectEditorFrom("mnuTaskImport", 6);
    EXPECT_EQ(gEdit.GridKind, QStringLiteral("TRG"));
    EXPECT_EQ(gEdit.Kind, 0);
}

TEST_F(TargetEditorMenuTest, TheAdministrationMenuOpensTheSameEditor)
{
    expectEditorFrom("mnuProgramAdmin", 2);
}
