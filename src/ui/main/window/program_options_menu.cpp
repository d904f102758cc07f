// The Program menu's language dialog, the Options items of the task view
// (task header, scroll bars, grid lines, values, comment file) and the
// Administration editors of the data sources and reference databases.
#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "equations/equations.h"
#include "ui/main/dialogs/text_file_editor.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/permissions.h"
#include "ui/main/window/main_window.h"
#include "ui/main/window_helpers.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace voran {

namespace {

enum OptionsItem { kLanguage = 0, kTaskHeader = 3, kScrollbars = 6, kGridlines = 7, kFlowrates = 8, kComments = 10 };

// An Administration editor opened by name and the database it edits.
struct AdminEditor {
    int index;
    const char* form;
    int kind;
    const char* code;
    const char* databaseFolder;  // "CONF" or "DATA"
    const char* database;
};

constexpr AdminEditor kAdminEditors[] = {
    {1, "frmSrc", 0, "SRC", "CONF", "DSOURCES.MDB"},  {2, "frmTrg", 0, "TRG", "CONF", "DSOURCES.MDB"},
    {4, "frmFchE", 0, "", "DATA", "VFCH.MDB"},        {5, "frmFchC", 0, "", "DATA", "VFCH.MDB"},
    {6, "frmFchM", 0, "", "DATA", "VFCH.MDB"},        {8, "frmStraps", 0, "", "DATA", "STRAPS.MDB"},
    {9, "frmStraps", 1, "", "DATA", "STRAPS.MDB"},    {10, "frmStraps", 2, "", "DATA", "STRAPS.MDB"},
    {11, "frmStraps", 3, "", "DATA", "STRAPS.MDB"},
};

// A view switch of the Options menu: the flag turned over and the item
// checked as it stands.
void toggle(QAction* item, qint16& flag)
{
    flag = flag != 0 ? 0 : -1;
    item->setCheckable(true);
    item->setChecked(flag != 0);
}

}  // namespace

void frmGUI::ShowLanguageDialog()
{
    gEditAccepted = false;
    if (!messages().showModal(QStringLiteral("frmLang"))) {
        NotAvailableYet(menuArray(QStringLiteral("mnuProgram")).at(1)->text());
        return;
    }
    if (gEditAccepted) {
        SetMainMenuCaptions();
        if (mTaskShown)
            setWindowTitle(GetFormCaption(true, true));
        else
            setWindowTitle(GetProgramCaption(true));
    }
    Label2_->setText(GetText(793));
    Label2_->repaint();
}

void frmGUI::mnuOptions_Click(int index)
{
    MenuArray& options = menuArray(QStringLiteral("mnuOptions"));
    switch (index) {
    case kLanguage:
        ShowLanguageDialog();
        return;
    case kTaskHeader:
        if (!mTaskShown || !Permitted(MayEditTask()))
            return;
        if (RenameModelItem(NameList::HD, 0)) {
            gTask.Title = gNameDialog.Name;
            gAppState.TaskModified = IsTaskModified(gTaskSaved, gLayoutSaved);
            setWindowTitle(GetFormCaption(true, true));
        }
        return;
    case kScrollbars:
        toggle(options.at(index), gView.ScrollBars);
        area_->updateScrollBars();
        cmdFocus_->setFocus();
        return;
    case kGridlines:
        toggle(options.at(index), gView.Gridlines);
        area_->redraw();
        return;
    case kFlowrates:
        toggle(options.at(index), gView.ShowValues);
        gPermanentBubbles = gView.ShowValues != 0 ? -1 : 0;
        area_->redraw();
        return;
    case kComments:
        if (!mTaskShown || !Permitted(MayEditTask()))
            return;
        OpenCommentFile();
        return;
    default:
        if (QAction* a = options.at(index); a && !a->isSeparator())
            NotAvailableYet(a->text());
        return;
    }
}

void frmGUI::OpenCommentFile()
{
    const QString path = paths::resolve(paths::join(gTaskFile.Folder, gTaskFile.Name + QStringLiteral(".TXT")));
    if (!QFileInfo::exists(path)) {
        QString heading = GetText(2308);
        heading.remove(QLatin1Char('&'));
        AppendLinesToFile(path, QStringList {heading, QString()});
    }
    if (!QFileInfo::exists(path)) {
        Beep();
        return;
    }
    // The desktop's editor for text files opens it; no command line is
    // built. Without one the program offers its own editable window on it.
    if (ShellOpenDocument(path))
        return;
    const QString caption = GetFormCaption(false, false);
    const QString text = GetText(9523) + QStringLiteral("\n'") + QFileInfo(path).absoluteFilePath()
        + QStringLiteral("'\n\n") + GetText(9285);
    if (MsgBox(text, MsgButtons::YesNo, MsgIcon::Question, caption) == MsgAnswer::Yes)
        EditTextFileInWindow(path, caption, this);
}

void frmGUI::RunAdministrationEditor(int index)
{
    QAction* a = menuArray(QStringLiteral("mnuProgramAdmin")).at(index);
    for (const AdminEditor& editor : kAdminEditors) {
        if (editor.index != index)
            continue;
        gEdit = EditContext {};
        gEdit.Kind = editor.kind;
        gEdit.Code = QLatin1String(editor.code);
        messages().setBusy(true);
        const bool shown = messages().showModal(QLatin1String(editor.form));
        messages().setBusy(false);
        if (!shown) {
            if (a)
                NotAvailableYet(a->text());
            return;
        }
        // The reference databases of DATA may be open in other instances:
        // they are compacted in their own file, never replaced.
        if (QLatin1String(editor.databaseFolder) == QLatin1String("CONF"))
            RepairAndCompactDatabase(paths::join(gFolders.Conf, QLatin1String(editor.database)));
        else
            CompactDatabaseInPlace(paths::join(gFolders.Data, QLatin1String(editor.database)));
        refresh();
        return;
    }
    if (a && !a->isSeparator())
        NotAvailableYet(a->text());
}

}  // namespace voran
