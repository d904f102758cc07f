// The editors of the components database as the menus open them: Program >
// Administration > Elements and Mixtures show the editors on DATA/VFCH.DB and
// compact the file in place afterwards (the same file, never a replacement,
// so that another instance that uses it loses nothing).
#include "program_forms_fixture.h"

#include "core/config/app_state.h"
#include "core/db/db_openers.h"
#include "core/platform/paths.h"
#include "refdata/components_seed.h"

#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

#include <sys/stat.h>

namespace voran::test {

namespace {

ino_t inodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

class ReferenceEditorMenuTest : public ProgramFormsWindowTest {};

TEST_F(ReferenceEditorMenuTest, AdministrationOpensTheComponentsEditorsAndCompactsInPlace)
{
    gFolders.Data = freshFolder(QStringLiteral("frm_fch_menu"));
    CloseComponentsDatabase();
    ASSERT_TRUE(EnsureComponentsDatabase());
    const QString file = paths::resolve(paths::databaseFile(paths::join(gFolders.Data, QStringLiteral("VFCH.MDB"))));
    const ino_t before = inodeOf(file);
    const struct {
        int item;
        const char* form;
        const char* list;
    } editors[] = {{4, "frmFchE", "lvwElems"}, {6, "frmFchM", "lvwMix"}};
    for (const auto& e : editors) {
        recorder().clear();
        int items = 0;
        const QString list = QLatin1String(e.list);
        OpenRegistered(e.form, [&items, list](QWidget& form) {
            items = form.findChild<QTreeWidget*>(list)->topLevelItemCount();
            form.findChild<QPushButton*>(QStringLiteral("Command1_7"))->click();
        });
        item("mnuProgramAdmin", e.item)->trigger();
        EXPECT_EQ(recorder().modalsShown, QStringList{QLatin1String(e.form)});
        EXPECT_GT(items, 0) << e.form;
        EXPECT_TRUE(recorder().shown.empty()) << e.form;
        EXPECT_EQ(inodeOf(file), before) << e.form;
    }
}

}  // namespace

}  // namespace voran::test
