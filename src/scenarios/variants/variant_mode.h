#pragma once
// Variant mode of the task: a stored variant opened into gTask, so that the
// main window and its editors show and change the variant; its changes
// saved as rows of differences from the base task of variant work
// (gTaskBeforeCalc); the variant shown saved under a new number; a variant
// removed. The working copies: gTaskSaved and gVariantLoaded the variant as
// opened or last saved, gVariantMerged the copy the edits are merged into.

#include <QString>

namespace voran {

class StatusPanels;

// The program's variant mode, which the main window's variants menu calls.
namespace variants {

// Makes gTask the variant `vid` (its header `description` and kind): the
// variant's rows and export tags applied to gTask, which the caller first
// makes a copy of the base task; then gTaskSaved, gVariantMerged and
// gVariantLoaded take copies of it, gVariantMode is set and the window shows
// the variant view. False, with gTask as it was, when the rows cannot be read.
bool OpenVariantIntoTask(int vid, const QString& description, int kind);

// Saves the changes made to the variant shown (`vid`): nothing when vid is 0
// or gTask does not differ from the variant as opened or last saved;
// otherwise the edits are merged into gVariantMerged, which SaveVariantData
// writes. True when nothing needed saving or the rows were written; false,
// with a beep and gTask as before, when the save failed or was refused.
bool SwitchVariantData(StatusPanels* form, int vid);

// Asks and writes the rows of the variant held in gTask (its differences from
// gTaskBeforeCalc) after the task check; the task is then marked unsolved.
// False (nothing written) without a variant, after a failed check (shown),
// when the user says No, or when the variants file could not be written.
bool SaveVariantData(StatusPanels* form);

// Stores the variant shown, with the user's edits and a copy of its export
// tags, under the next free number and a header the user types; gTask then
// holds the new variant. Nothing when vid is 0, no variant is stored yet or
// the name dialog is cancelled. True when the new variant was stored; a
// header or rows that cannot be stored leave gTask as before, with a beep.
bool SaveAsNewVariant(StatusPanels* form, int vid);

// Deletes variant `vid` (its export tags, rows and header); its number is
// never given again. False when the variants file could not be opened or a
// deletion failed.
bool RemoveVariant(StatusPanels* form, int vid);

// Variants > Export configuration for variant `vid`: its export tags edited
// and, when they were written, the listing of the task's export definition
// as the variant now has it (the data review's export listing, PRINT.xlsx).
// True when the tags were written.
bool EditVariantExport(int vid);

}  // namespace variants
}  // namespace voran
