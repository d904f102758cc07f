/*
 * Opens, switches, saves, copies and removes variants while the user works in variant mode.
 * Besides the task on screen there are two global copies: gVariantLoaded, the state that edits are
 * measured against, and gVariantMerged, the working copy that takes them in before a save.
 * OpenVariantIntoTask sets up both, so it has to come before SwitchVariantData and
 * SaveAsNewVariant. Rows are written as differences from gTaskBeforeCalc. When opening, switching
 * or copying fails, the task is put back as it was.
 */
#include "scenarios/variants/variant_mode.h"

#include "analysis/analysis.h"
#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/equations.h"
#include "scenarios/variants/variant_deltas.h"
#include "scenarios/variants/variant_export_config.h"
#include "scenarios/variants/variant_rows.h"
#include "solver/solver.h"

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The variants file opened, made when it is missing.
bool openOrCreateVariantsFile()
{
    if (VariantsFileExists())
        return true;
    Db made;
    // This handle serves only to create the file and is closed at once.
    const bool opened = OpenVariantsDatabase(made, true);
    made.close();
    return opened && VariantsFileExists();
}

void showStatus(StatusPanels* form, const QString& text)
{
    // In automatic mode an empty text is dropped, so the last message stays instead of being
    // cleared.
    if (form && !(gAppState.AutomaticMode && text.isEmpty()))
        ShowStatusText(form, text, 1);
}

bool askToSave(int vid)
{
    // With 3 variants, number 4 gets text 2055 and number 3 gets text 2052.
    const int text = vid > GetVariantCount() ? 2055 : 2052;
    const QString question = GetText(text) + QStringLiteral(" #") + QString::number(vid) + QLatin1Char(':') + kCrLf +
                             GetText(2053) + QStringLiteral(" ?");
    return MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, GetFormCaption(false, true)) == MsgAnswer::Yes;
}

// The header the user types for a new variant, proposed as `current`; false
// when the dialog was cancelled or left empty.
bool askHeader(const QString& current, QString& header)
{
    if (!PrepareRename(NameList::VARI, 0))
        return false;
    gNameDialog.Name = current;
    // The dialog runs with the GUI mode set to none and cancellation preset; the mode is put back
    // whatever the answer. The name is trimmed before the cut to 50 characters, so leading blanks
    // do not use up the length.
    const int mode = gGuiMode;
    gGuiMode = GuiModeNone;
    gCancelled = true;
    const bool shown = messages().showModal(QStringLiteral("frmRenam"));
    gGuiMode = mode;
    header = gNameDialog.Name.trimmed().left(50);
    return shown && !gCancelled && !header.isEmpty();
}

}  // namespace

namespace variants {

bool OpenVariantIntoTask(const TaskRecords& records, int vid, const QString& description, int kind)
{
    TaskModel& task = records.task;
    const TaskModel kept = task;
    task.Variant.Id = vid;
    task.Variant.Description = description;
    task.Variant.Param = kind;
    task.Variant.Spare = 0;
    int lastRow = -1;
    // The rows are laid over what the task holds, so it must be the base task on entry.
    if (!ApplyVariant(task, vid, lastRow)) {
        task = kept;
        return false;
    }
    // The tags are read before the copies below are taken, so they belong to the saved state.
    // Without a tag file the task keeps the tags it had.
    ReadVariantExportConfig(task, vid);
    records.saved = task;
    gVariantMerged = task;
    gVariantLoaded = task;
    gVariantMode = true;
    gGuiMode = GuiModeVariant;
    return true;
}

bool SwitchVariantData(const TaskRecords& records, StatusPanels* form, int vid)
{
    if (vid <= 0)
        return true;
    TaskModel& task = records.task;
    const TaskModel kept = task;
    gVariantLoaded.Variant.Id = vid;
    QString label;
    // An unchanged variant counts as a success, and the user is not asked anything.
    if (!IsBDTChanged(gVariantLoaded, label))
        return true;
    // A save that fails leaves the working copy as it was too, so that an
    // edit undone afterwards is not written with the next save.
    const TaskModel merged = gVariantMerged;
    MergeVariantChanges(task, gVariantLoaded, gVariantMerged);
    gVariantMerged.Variant.Id = vid;
    // SaveVariantData writes what is in the task, so the merged state has to be put there first. A
    // question answered with no ends below in the same way as a failed write.
    task = gVariantMerged;
    if (SaveVariantData(records, form)) {
        gVariantMerged = task;
        gVariantLoaded = task;
        return true;
    }
    Beep();
    task = kept;
    gVariantMerged = merged;
    return false;
}

bool SaveVariantData(const TaskRecords& records, StatusPanels* form)
{
    TaskModel& task = records.task;
    const int vid = task.Variant.Id;
    if (vid <= 0) {
        Beep();
        return false;
    }
    // The check comes before the question, so the user is not asked about a task that would be
    // turned down.
    if (!IsTaskOK(QString(), QString())) {
        ShowError(GetText(775) + kCrLf + GetText(422), GetFormCaption(false, true));
        if (form)
            form->refresh();
        return false;
    }
    if (!askToSave(vid))
        return false;
    messages().setBusy(true);
    showStatus(form, GetText(613) + QLatin1Char(' ') + QString::number(vid) + QStringLiteral("..."));
    const bool written = openOrCreateVariantsFile() && WriteVariantRows(task, gTaskBeforeCalc);
    // The solved mark is cleared only once the rows are written; a failed save leaves it alone.
    if (written)
        task.Solved = 0;
    showStatus(form, QString());
    CloseVariantsDb();
    messages().setBusy(false);
    return written;
}

bool SaveAsNewVariant(const TaskRecords& records, StatusPanels* form, int vid)
{
    if (vid <= 0 || GetVariantCount() == 0)
        return false;
    TaskModel& task = records.task;
    QString header;
    if (!askHeader(task.Variant.Description, header))
        return false;
    const TaskModel kept = task;
    const TaskModel merged = gVariantMerged;
    const int next = NextVariantNumber();
    messages().setBusy(true);
    showStatus(form, GetText(613) + QLatin1Char(' ') + QString::number(next) + QStringLiteral("..."));
    // The variant shown, with the user's edits, becomes the new one: its
    // rows are written under the new number, and its export tags copied.
    MergeVariantChanges(task, gVariantLoaded, gVariantMerged);
    // The header goes in first, then the rows, then the tag file. When one of the last two fails,
    // DeleteVariant is called for the new number, so that no half-made variant is left.
    bool stored = openOrCreateVariantsFile() && SaveTabVariant(next, header, task.Variant.Param);
    if (stored) {
        task = gVariantMerged;
        task.Variant.Id = next;
        task.Variant.Description = header;
        task.Variant.Param = kept.Variant.Param;
        stored = WriteVariantRows(task, gTaskBeforeCalc) && CopyVariantFile(vid, next, QStringLiteral(".EXP"));
        if (!stored)
            DeleteVariant(next);
    }
    showStatus(form, QString());
    CloseVariantsDb();
    messages().setBusy(false);
    if (!stored) {
        Beep();
        task = kept;
        gVariantMerged = merged;
        return false;
    }
    // From here on the new variant is the state that later edits are compared with.
    task.Solved = 0;
    gVariantMerged = task;
    gVariantLoaded = task;
    records.saved = task;
    return true;
}

bool RemoveVariant(StatusPanels* form, int vid)
{
    if (!VariantsFileExists())
        return false;
    messages().setBusy(true);
    showStatus(form, GetText(597) + QLatin1Char(' ') + gTaskFile.Name + QStringLiteral("@V.DB..."));
    const bool removed = DeleteVariant(vid);
    showStatus(form, QString());
    CloseVariantsDb();
    messages().setBusy(false);
    return removed;
}

bool EditVariantExport(TaskModel& task, int vid)
{
    if (!EditVariantExportTags(task, vid))
        return false;
    // Reached only when the tags were written; a cancelled dialog leaves the data review alone.
    WriteDataReview(nullptr, 1);
    return true;
}

}  // namespace variants
}  // namespace voran
