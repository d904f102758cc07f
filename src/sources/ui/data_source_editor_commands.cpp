// The commands of the data source editor: New, Save, Delete, Cancel, Check,
// Password and Browse. Rights are checked here, where each command runs.
#include "sources/ui/data_source_editor.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "sources/source_register.h"
#include "sources/ui/source_password_dialog.h"
#include "ui/main/permissions.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

namespace voran {

namespace {

QString sourceTitle(const QString& id)
{
    return GetText(719) + QStringLiteral(" '") + id + QStringLiteral("':");
}

}  // namespace

// Names are compared trimmed and case-folded, so ' Db1 ' and 'DB1' are the same name. A blank name
// is never taken, nor is the source's own old name, so a change of case alone passes. New passes
// an empty own name, and then a match with any registered source counts.
bool frmSrc::TakenElsewhere(const QString& id, const QString& ownId) const
{
    const QString key = id.trimmed().toCaseFolded();
    if (key.isEmpty() || key == ownId.trimmed().toCaseFolded())
        return false;
    for (const QString& taken : RegisteredIds())
        if (taken.trimmed().toCaseFolded() == key)
            return true;
    return false;
}

// Only asks and changes nothing. New and Save call it before they touch gSources, so after a No
// there is nothing to undo.
bool frmSrc::AskOverwrite(const QString& id) const
{
    const QString question = GetText(719) + QStringLiteral(" '") + id + QStringLiteral("' ") + GetText(426)
        + QStringLiteral("\n") + GetText(892);
    return MsgBox(question, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
}

// New, Save and Check share this test. A fault is shown as a message and the focus goes to the box
// it names; false tells the command to stop before anything is stored.
bool frmSrc::PassesDefinitionTest(const SourceDefinition& definition)
{
    const std::optional<DefinitionFault> fault = TestSourceDefinition(definition);
    if (!fault)
        return true;
    ShowError(fault->message, fault->title);
    FocusBox(fault->editBox, fault->paneBox);
    return false;
}

void frmSrc::ReloadAndSelect(const QString& id)
{
    // The table is read again, so the old index no longer counts and the source is looked up by
    // name. Without a match index stays 0 and the grid is given row -1.
    LoadSources(kind_);
    int index = 0;
    for (int i = 1; i <= gSources.Count; ++i)
        if (gSources[i].ID.compare(id, Qt::CaseInsensitive) == 0)
            index = i;
    current_ = index;
    FillGrid(index - 1);
    // The reloaded table becomes the state that Cancel goes back to.
    saved_ = gSources;
    ShowSource(index);
}

void frmSrc::cmdNew_Click()
{
    if (!Permitted(MayAdministerProgramData()))
        return;
    // Nothing typed yet for a new source: the boxes wait for its definition
    // instead of refusing the empty one.
    if (current_ < 1 && !editChanged_) {
        FocusFirstEmptyRequiredBox();
        sbrHelp_->setText(GetText(9521));
        return;
    }
    const SourceDefinition d = ReadDefinition();
    if (!PassesDefinitionTest(d))
        return;
    // The entry is built apart from the table, so a No to the overwrite question leaves gSources
    // as it was.
    const SourceTableEntry e = CollectSourceEntry(d, entry(current_));
    if (TakenElsewhere(e.ID, QString()) && !AskOverwrite(e.ID))
        return;
    // Rows count from 1, so the new one sits at Count. AddSourceRecord is given only that index,
    // so the row has to be in the table before the call.
    ++gSources.Count;
    ResizeSourceTableArrays();
    gSources[gSources.Count] = e;
    if (AddSourceRecord(gSources.Count) != 0) {
        // The typed definition stays in the controls for another try.
        --gSources.Count;
        ResizeSourceTableArrays();
        return;
    }
    ReloadAndSelect(e.ID);
}

void frmSrc::cmdSave_Click()
{
    if (!Permitted(MayAdministerProgramData()))
        return;
    const SourceDefinition d = ReadDefinition();
    if (!PassesDefinitionTest(d))
        return;
    // Read before the row is replaced: the register record and the export target are still found
    // under this name. It is empty when no source is chosen.
    const QString oldId = current_ >= 1 ? gSources[current_].ID : QString();
    const SourceTableEntry e = CollectSourceEntry(d, entry(current_));
    // True when 'A' is renamed to 'B' and 'B' is registered too. With no old name it stays false,
    // though the overwrite question is still asked.
    const bool renamedOntoAnother = !oldId.isEmpty() && TakenElsewhere(e.ID, oldId);
    if (TakenElsewhere(e.ID, oldId) && !AskOverwrite(e.ID))
        return;
    // With no source chosen, Save appends a row as New does.
    int index = current_;
    const bool appended = index < 1;
    if (appended) {
        ++gSources.Count;
        ResizeSourceTableArrays();
        index = gSources.Count;
    }
    // A copy of the row, put back if the register refuses the new definition.
    const SourceTableEntry kept = gSources[index];
    gSources[index] = e;
    // Renamed onto a name that another source holds (the overwrite was
    // confirmed): that row takes the definition, then the old row goes, so a
    // failure never loses both.
    const int stored = SaveSourceRecord(index, renamedOntoAnother ? e.ID : oldId);
    if (stored != 0) {
        if (appended) {
            --gSources.Count;
            ResizeSourceTableArrays();
        } else {
            gSources[index] = kept;
        }
        return;
    }
    // Runs only after the definition is stored. The export target goes by the source's name, so it
    // is renamed too; a change of case alone is no rename here.
    if (!oldId.isEmpty() && oldId.compare(e.ID, Qt::CaseInsensitive) != 0) {
        if (renamedOntoAnother)
            DeleteSourceRecord(oldId);
        RenameTargetRecord(oldId, e.ID, false);
    }
    ReloadAndSelect(e.ID);
}

void frmSrc::cmdDelete_Click()
{
    if (!Permitted(MayAdministerProgramData()))
        return;
    if (current_ < 1 || current_ > gSources.Count) {
        Beep();
        return;
    }
    const QString id = gSources[current_].ID;
    const QString question = GetText(719) + QStringLiteral(" '") + id + QStringLiteral("' ") + GetText(1968)
        + QStringLiteral("\n") + GetText(1016);
    if (MsgBox(question, MsgButtons::OkCancel, MsgIcon::Exclamation) != MsgAnswer::Ok)
        return;
    // The register comes first: if it fails, the export target and the table row are still
    // untouched.
    if (DeleteSourceRecord(id) != 0)
        return;
    DeleteTargetRecord(id, false);
    DeleteSourceEntry(current_);
    if (gSources.Count == 0) {
        current_ = 0;
        tabSource_Click(tabSource_->currentIndex());
        return;
    }
    // The source that moved into the deleted row, or the new last one; the
    // delete is stored, so Cancel does not bring it back.
    current_ = std::min(current_, gSources.Count);
    saved_ = gSources;
    // Table rows count from 1 and grid rows from 0. After deleting row 3 of 3, Count is 2,
    // current_ is 2 and grid row 1 is chosen.
    FillGrid(current_ - 1);
    ShowSource(current_);
    dbgSource_->setFocus();
}

void frmSrc::cmdCancel_Click()
{
    if (current_ < 0)
        return;
    // Puts back the whole table, which may be shorter than the current one, so current_ is cut to
    // the new Count before the row is shown again.
    gSources = saved_;
    if (current_ > gSources.Count)
        current_ = gSources.Count;
    FillGrid(current_ - 1);
    ShowSource(current_);
}

// Tests what the boxes hold now and stores nothing, so it asks for no rights.
void frmSrc::cmdCheck_Click()
{
    const SourceDefinition d = ReadDefinition();
    if (PassesDefinitionTest(d))
        ShowInfo(GetText(1399), sourceTitle(d.edit[kEditId]));
}

void frmSrc::cmdPass_Click()
{
    if (!Permitted(MayAdministerProgramData()))
        return;
    const QString id = txtGrid_[kEditId]->text();
    SourcePasswordDialog dialog(GetText(719) + (id.isEmpty() ? QString() : QStringLiteral(" ") + id), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString typed = dialog.password();
    // The typed password is kept here, while the box gets only stars, one for each character.
    newPassword_ = typed;
    txtGrid_[kEditPassword]->setText(QString(typed.size(), QLatin1Char('*')));
    MarkChanged();
}

void frmSrc::cmdPath_Click()
{
    if (!Permitted(MayAdministerProgramData()))
        return;
    // A negative answer counts as format 0, because the value goes on to choose the file pattern
    // and the caption.
    const int format = std::max(0, checkedFormat());
    const QString pattern = SourceBrowsePattern(kind_, format, checkedBasis());
    if (pattern.isEmpty())
        return;
    const QString id = txtGrid_[kEditId]->text().trimmed();
    const QString caption = (id.isEmpty() ? QString() : GetText(719) + QStringLiteral(" ") + id + QStringLiteral(": "))
        + SourceEditRowRule(kind_, format).captions[kEditConnection] + QStringLiteral(" [") + pattern
        + QStringLiteral("]");
    // The dialog starts in the typed folder, or in the folder of a typed file. If that does not
    // exist, it starts in the Excel data folder for XLS when one is set, else in the general data
    // folder.
    const QString typed = paths::fromStored(txtGrid_[kEditConnection]->text().trimmed());
    QString folder = paths::isFolder(typed) ? paths::withSlash(typed) : paths::folderOf(typed);
    if (folder.isEmpty() || !paths::isFolder(folder))
        folder = kind_ == QLatin1String("XLS") && !gFolders.DataExcel.isEmpty() ? gFolders.DataExcel : gFolders.Data;
    // The file dialog answers in the task's own file block: the open task
    // keeps its name.
    const TaskFileSpec task = gTaskFile;
    const bool chosen = AskFileName(8, caption, GetText(615), folder, pattern);
    const TaskFileSpec answer = gTaskFile;
    gTaskFile = task;
    if (!chosen || answer.Name.isEmpty())
        return;
    const BrowsedSource b = SourceFromBrowsedFile(kind_, format, answer.Folder + answer.Name + answer.Extension);
    // The connection is always replaced, the table box only when the chosen file yields a table
    // name.
    txtGrid_[kEditConnection]->setText(b.connection);
    if (b.table)
        txtSource_[source_box::kVTAB]->setText(*b.table);
    MarkChanged();
}

}  // namespace voran
