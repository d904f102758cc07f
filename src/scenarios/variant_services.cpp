#include "scenarios/variant_services.h"

#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/db/sql_variants.h"
#include "core/db/variants_db.h"
#include "scenarios/variants/variant_check.h"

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
    int highest = 0;
    if (VariantsFileExists())
        highest = RetrieveStrValue(gVariantsDb.database, SqlSelectMaxVariantId(), false).toInt();
    if (!wasOpen)
        CloseVariantsDb();
    return highest;
}

bool SwitchVariantData(StatusPanels* form, int variantId)
{
    // The base task has no variant data to store.
    if (variantId <= 0)
        return true;
    const auto& f = variantMachinery().switchData;
    return f && f(form, variantId);
}

bool SaveAsNewVariant(StatusPanels* form, int variantId)
{
    const auto& f = variantMachinery().saveAsNew;
    return f && f(form, variantId);
}

void SaveVariantTaskCopy(StatusPanels* form)
{
    if (const auto& f = variantMachinery().saveTaskCopy)
        f(form);
}

void EditVariantExportDefinition(int variantId)
{
    if (const auto& f = variantMachinery().editExport)
        f(variantId);
}

bool CalculateVariantWithImport(int variantId, StatusPanels* form)
{
    const auto& f = variantMachinery().calculate;
    return f && f(variantId, form);
}

bool CheckVariantVariables()
{
    // Only stale rows go: the stored values and the other rows stay.
    const bool wasOpen = gVariantsDb.database.isOpen();
    const bool clean = FindStaleVariantRows(0).isEmpty();
    const QList<VariantValue> removed = clean ? QList<VariantValue>() : RemoveStaleVariantRows();
    ReportMissingVariantVariables(removed);
    if (!wasOpen)
        CloseVariantsDb();
    return clean || !removed.isEmpty();
}

bool VariantsCanBeCalculated()
{
    return bool(variantMachinery().calculate);
}

}  // namespace voran
