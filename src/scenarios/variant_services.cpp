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
    // The base task has no variant data to store.
    if (variantId <= 0)
        return true;
    if (const auto& f = variantMachinery().switchData)
        return f(form, variantId);
    ReportNotYetAvailable(QStringLiteral("Storing the changes of a task variant"));
    return false;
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

bool CheckVariantVariables()
{
    if (const auto& f = variantMachinery().checkVariables)
        return f();
    ReportNotYetAvailable(QStringLiteral("Checking the variables of the stored variants against the task"));
    return false;
}

bool VariantsCanBeCalculated()
{
    return bool(variantMachinery().calculate);
}

}  // namespace voran
