#include "scenarios/variant_services.h"

#include "core/appinfo/not_yet_available.h"
#include "core/db/db_openers.h"
#include "scenarios/variants_db.h"

namespace voran {

VariantMachinery& variantMachinery()
{
    static VariantMachinery machinery;
    return machinery;
}

int GetVariantCount()
{
    // A database opened only to count is closed again.
    const bool wasOpen = gVariantsDb.database.isOpen();
    const int count = int(VariantListLines(1, false).size());
    if (!wasOpen)
        CloseVariantsDb();
    return count;
}

bool SwitchVariantData(StatusPanels* form, int variantId)
{
    if (const auto& f = variantMachinery().switchData)
        return f(form, variantId);
    // Nothing of a variant is kept apart from the task yet: the held data
    // are the task's.
    return true;
}

bool SaveAsNewVariant(StatusPanels* form, int variantId)
{
    if (const auto& f = variantMachinery().saveAsNew)
        return f(form, variantId);
    ReportNotYetAvailable(QStringLiteral("Saving a new task variant"));
    return false;
}

void SaveVariantTaskCopy(StatusPanels* form)
{
    if (const auto& f = variantMachinery().saveTaskCopy)
        f(form);
}

void EditVariantExportDefinition(int variantId)
{
    if (const auto& f = variantMachinery().editExport) {
        f(variantId);
        return;
    }
    ReportNotYetAvailable(QStringLiteral("The export definition of a task variant"));
}

void CalculateVariantWithImport(int variantId, StatusPanels* form, bool& changed)
{
    changed = false;
    if (const auto& f = variantMachinery().calculate) {
        f(variantId, form, changed);
        return;
    }
    ReportNotYetAvailable(QStringLiteral("The calculation of a task variant"));
}

void CheckVariantVariables()
{
    // The variants file's variables are compared with the task's once the
    // variant editor is part of the program; until then every variant
    // holds the task's own variables.
}

}  // namespace voran
