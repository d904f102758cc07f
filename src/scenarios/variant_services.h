#pragma once
// What the main window's variant view asks of the task's variants: their
// number, storing and switching the held variant's data, a new variant, the
// variant's export definition and the calculation of the held variant.

#include <functional>

namespace voran {

class StatusPanels;

// The highest variant number stored in the task's variants database (0 when
// it is missing or holds no variant).
int GetVariantCount();

// Stores the data of the held variant and loads the copy of `variantId`,
// restoring the task on failure. True when the switch succeeded or
// `variantId` is the base task (0); false, with a run-log line, while
// variants cannot be stored.
bool SwitchVariantData(StatusPanels* form, int variantId);
// Asks a name and stores the task as a new variant, which becomes the held
// one (its Id in gTask.Variant). True when a variant was made.
bool SaveAsNewVariant(StatusPanels* form, int variantId);
// Stores the task copy of the held variant.
void SaveVariantTaskCopy(StatusPanels* form);
// The export definition of a variant.
void EditVariantExportDefinition(int variantId);
// Calculates the held variant with its import definitions and keeps the
// result in gVariantResult; `changed` tells that the variant's task changed.
void CalculateVariantWithImport(int variantId, StatusPanels* form, bool& changed);
// The check at the start of variant work: removes the rows of the variants
// file whose variable the task no longer has under the stored index and name,
// each with its run-log line, and lists them in a workbook; every other row
// and every stored value stays. False when stale rows could not be removed.
bool CheckVariantVariables();
// True when a stored variant can be calculated (the calculation of variants
// is part of the program); until then only the base task is offered.
bool VariantsCanBeCalculated();

// The variant machinery behind the functions above. Until the variant
// editor and calculation are part of the program none is installed: the
// variant data stay as they are and every function that needs a part says
// in the run log that it is not available. Tests install their own.
struct VariantMachinery {
    std::function<bool(StatusPanels*, int)> switchData;
    std::function<bool(StatusPanels*, int)> saveAsNew;
    std::function<void(StatusPanels*)> saveTaskCopy;
    std::function<void(int)> editExport;
    std::function<void(int, StatusPanels*, bool&)> calculate;
};
VariantMachinery& variantMachinery();

}  // namespace voran
