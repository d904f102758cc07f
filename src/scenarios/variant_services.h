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

// Saves the changes made to the variant shown (`variantId`), restoring the
// task when the save fails. True when nothing needed saving, the changes
// were written, or `variantId` is the base task (0).
bool SwitchVariantData(StatusPanels* form, int variantId);
// Asks a header and stores the variant shown as a new variant, which becomes
// the held one (its Id in gTask.Variant). True when a variant was made.
bool SaveAsNewVariant(StatusPanels* form, int variantId);
// After a calculated variant: the export offer for its results.
void SaveVariantTaskCopy(StatusPanels* form);
// The export definition of a variant.
void EditVariantExportDefinition(int variantId);
// Calculates variant `variantId` of the task from its current measured
// values and keeps the result in gVariantResult; gTask stays as it was, with
// the variant's number. True when the variant was calculated.
bool CalculateVariantWithImport(int variantId, StatusPanels* form);
// The check at the start of variant work: removes the rows of the variants
// file whose variable the task no longer has under the stored index and name,
// each with its run-log line, and lists them in a workbook; every other row
// and every stored value stays. False when stale rows could not be removed.
bool CheckVariantVariables();
// True when a stored variant can be calculated (the calculation of variants
// is part of the program); until then only the base task is offered.
bool VariantsCanBeCalculated();

// The variant machinery behind the functions above, installed at start-up
// (analysis/variants); tests install their own. An empty slot does nothing
// and answers false.
struct VariantMachinery {
    std::function<bool(StatusPanels*, int)> switchData;
    std::function<bool(StatusPanels*, int)> saveAsNew;
    std::function<void(StatusPanels*)> saveTaskCopy;
    std::function<void(int)> editExport;
    std::function<bool(int, StatusPanels*)> calculate;
};
VariantMachinery& variantMachinery();

}  // namespace voran
