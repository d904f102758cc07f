#pragma once
// Variant mode of the task: a stored variant opened into the task of the
// records the caller binds (the program's), so that the main window and its
// editors show and change the variant; its changes saved as rows of
// differences from the base task of variant work (gTaskBeforeCalc); the
// variant shown saved under a new number; a variant removed. The working
// copies: the saved task and gVariantLoaded the variant as opened or last
// saved, gVariantMerged the copy the edits are merged into.

#include "core/task/task.h"

#include <QString>

namespace voran {

class StatusPanels;

// The program's variant mode, which the main window's variants menu calls.
namespace variants {

// Makes records.task the variant `vid` (its header `description` and kind):
// the variant's rows and export tags applied to the task, which the caller
// first makes a copy of the base task; then records.saved, gVariantMerged and
// gVariantLoaded take copies of it, gVariantMode is set and the window shows
// the variant view. False, with the task as it was, when the rows cannot be
// read.
bool OpenVariantIntoTask(const TaskRecords& records, int vid, const QString& description, int kind);

// Saves the changes made to the variant shown (`vid`): nothing when vid is 0
// or records.task does not differ from the variant as opened or last saved;
// otherwise the edits are merged into gVariantMerged, which SaveVariantData
// writes. True when nothing needed saving or the rows were written; false,
// with a beep and the task as before, when the save failed or was refused.
bool SwitchVariantData(const TaskRecords& records, StatusPanels* form, int vid);

// Asks and writes the rows of the variant held in records.task (its
// differences from gTaskBeforeCalc) after the task check; the task is then
// marked unsolved. False (nothing written) without a variant, after a failed
// check (shown), when the user says No, or when the variants file could not
// be written.
bool SaveVariantData(const TaskRecords& records, StatusPanels* form);

// Stores the variant shown, with the user's edits and a copy of its export
// tags, under the next free number and a header the user types; records.task
// then holds the new variant and records.saved a copy. Nothing when vid is 0,
// no variant is stored yet or the name dialog is cancelled. True when the new
// variant was stored; a header or rows that cannot be stored leave the task
// as before, with a beep.
bool SaveAsNewVariant(const TaskRecords& records, StatusPanels* form, int vid);

// Deletes variant `vid` (its export tags, rows and header); its number is
// never given again. False when the variants file could not be opened or a
// deletion failed.
bool RemoveVariant(StatusPanels* form, int vid);

// Variants > Export configuration for variant `vid`: its export tags edited
// in `task` and, when they were written, the listing of the task's export
// definition as the variant now has it (the data review's export listing,
// PRINT.xlsx). True when the tags were written.
bool EditVariantExport(TaskModel& task, int vid);

}  // namespace variants
}  // namespace voran
