// The data source editor as the menus open it: Program > Administration >
// Sources compacts the register after the editor closes; Task > Import/export
// > Resources opens the same editor without compacting.
#include "program_forms_fixture.h"

#include "core/messages/dialog_requests.h"
#include "core/platform/paths.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"

#include <QFile>
#include <QPushButton>

#include <sys/stat.h>

namespace voran::test {

namespace {

// Uses the inode of the register file to tell whether it was replaced. The test opens the source
// editor from two menus, lets a handler press OK each time, and compares inodes: compacting puts a
// new file in place, while the import menu must leave the same one. An inode of 0 means that stat
// failed.
ino_t inodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

class SourceEditorMenuTest : public ProgramFormsWindowTest {};

TEST_F(SourceEditorMenuTest, AdministrationOpensTheEditorAndCompactsTheRegisterAfterIt)
{
    const QString file = paths::resolve(paths::databaseFile(SourcesRegisterPath()));
    LoadSources(QString());
    EmptySourceTable();
    // The first inode is only a usable baseline if the file is there.
    ASSERT_TRUE(QFile::exists(file));
    const ino_t before = inodeOf(file);
    QString kind;
    OpenRegistered("frmSrc", [&kind](QWidget& form) {
        kind = gEdit.GridKind;
        EXPECT_EQ(form.objectName(), QStringLiteral("frmSrc"));
        form.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    item("mnuProgramAdmin", 1)->trigger();
    EXPECT_EQ(recorder().modalsShown, QStringList {"frmSrc"});
    EXPECT_EQ(kind, QStringLiteral("ORA"));
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_NE(inodeOf(file), before);
    EXPECT_EQ(gSources.AllocCount, -1);

    // The baseline is taken again because the first half has replaced the file.
    const ino_t compacted = inodeOf(file);
    // Cleared so that the list of dialogs again holds just the one opened next.
    recorder().clear();
    OpenRegistered("frmSrc", [](QWidget& form) { form.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); });
    item("mnuTaskImport", 3)->trigger();
    EXPECT_EQ(recorder().modalsShown, QStringList {"frmSrc"});
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_EQ(inodeOf(file), compacted);
}

}  // namespace

}  // namespace voran::test
