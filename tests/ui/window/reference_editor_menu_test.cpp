// The editors of the reference databases as the menus open them: Program >
// Administration > Elements, Compounds and Mixtures show the editors on DATA/VFCH.DB,
// the four table items the auxiliary tables editor of their kind on
// DATA/STRAPS.DB, and each compacts its file in place afterwards (the same
// file, never a replacement, so that another instance that uses it loses
// nothing).
#include "program_forms_fixture.h"

#include "core/config/app_state.h"
#include "core/db/db_openers.h"
#include "core/platform/paths.h"
#include "core/messages/dialog_requests.h"
#include "refdata/components_seed.h"
#include "refdata/straps_seed.h"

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
        const char* close;
    } editors[] = {{4, "frmFchE", "lvwElems", "Command1_7"},
                   {5, "frmFchC", "View0_0", "cmdClose"},
                   {6, "frmFchM", "lvwMix", "Command1_7"}};
    for (const auto& e : editors) {
        recorder().clear();
        int items = 0;
        const QString list = QLatin1String(e.list);
        const QString close = QLatin1String(e.close);
        OpenRegistered(e.form, [&items, list, close](QWidget& form) {
            items = form.findChild<QTreeWidget*>(list)->topLevelItemCount();
            form.findChild<QPushButton*>(close)->click();
        });
        item("mnuProgramAdmin", e.item)->trigger();
        EXPECT_EQ(recorder().modalsShown, QStringList{QLatin1String(e.form)});
        EXPECT_GT(items, 0) << e.form;
        EXPECT_TRUE(recorder().shown.empty()) << e.form;
        EXPECT_EQ(inodeOf(file), before) << e.form;
    }
}

TEST_F(ReferenceEditorMenuTest, AdministrationOpensTheTablesEditorOfEachKind)
{
    gFolders.Data = freshFolder(QStringLiteral("frm_straps_menu"));
    ASSERT_TRUE(EnsureStrapsDatabase());
    const QString file = paths::resolve(paths::databaseFile(paths::join(gFolders.Data, QStringLiteral("STRAPS.MDB"))));
    const ino_t before = inodeOf(file);
    // Strapping, density, viscosity and auxiliary tables; the new file holds
    // the water tables of density and viscosity.
    for (int kind = 0; kind < 4; ++kind) {
        recorder().clear();
        int items = -1;
        OpenRegistered("frmStraps", [&items](QWidget& form) {
            items = form.findChild<QTreeWidget*>(QStringLiteral("lvwStrap_0"))->topLevelItemCount();
            form.findChild<QPushButton*>(QStringLiteral("Command1_7"))->click();
        });
        item("mnuProgramAdmin", 8 + kind)->trigger();
        EXPECT_EQ(recorder().modalsShown, QStringList{QStringLiteral("frmStraps")});
        EXPECT_EQ(gEdit.Kind, kind);
        EXPECT_EQ(items, kind == 1 || kind == 2 ? 1 : 0) << kind;
        EXPECT_TRUE(recorder().shown.empty()) << kind;
        EXPECT_EQ(inodeOf(file), before) << kind;
    }
}

// A damaged auxiliary tables file met when an editor opens: one box, with the
// editor's caption, says that the file is damaged, where it is kept and that
// it was written anew; the editor then shows the new file, never the damaged
// one.
TEST_F(ReferenceEditorMenuTest, ADamagedTablesFileIsWrittenAnewBeforeTheEditorOpensIt)
{
    gFolders.Data = freshFolder(QStringLiteral("frm_straps_damaged"));
    ASSERT_TRUE(EnsureStrapsDatabase());
    const QString file = paths::resolve(paths::databaseFile(paths::join(gFolders.Data, QStringLiteral("STRAPS.MDB"))));
    const struct {
        const char* what;
        QByteArray bytes;
        QString said;
    } cases[] = {
        {"no database", QByteArray(8192, 'x'),
         "The auxiliary tables database " + file + " is damaged: it is kept as " + file + ".BAK and was written anew"},
    };
    for (const auto& c : cases) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        recorder().clear();
        int items = -1;
        QString caption;
        OpenRegistered("frmStraps", [&items, &caption](QWidget& form) {
            caption = form.windowTitle();
            items = form.findChild<QTreeWidget*>(QStringLiteral("lvwStrap_0"))->topLevelItemCount();
            form.findChild<QPushButton*>(QStringLiteral("Command1_7"))->click();
        });
        item("mnuProgramAdmin", 9)->trigger();
        ASSERT_EQ(recorder().shown.size(), 1u) << c.what;
        EXPECT_TRUE(recorder().shown[0].text.startsWith(c.said)) << c.what << recorder().shown[0].text.toStdString();
        EXPECT_EQ(recorder().shown[0].title, caption) << c.what;
        EXPECT_TRUE(caption.endsWith("(STRAPS.DB)")) << caption.toStdString();
        EXPECT_EQ(items, 1) << c.what;  // the water's density table of the new file
    }
    EXPECT_EQ(readFile(file + ".BAK"), QByteArray(8192, 'x'));
}

}  // namespace

}  // namespace voran::test
