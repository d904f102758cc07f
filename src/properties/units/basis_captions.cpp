#include "properties/units/basis_captions.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "properties/basis/stream_composition.h"

namespace voran {

namespace {

void AddBasis(StringTable& table, int code, const QString& caption)
{
    const int row = table.IsCreated() ? table.Upper1() + 1 : 0;
    EnsureTableRow(table, row, 2);
    table(row, 0) = QString::number(code);
    table(row, 1) = caption;
}

}  // namespace

StringTable ListConcentrationBases(bool componentsInDatabase)
{
    StringTable table;
    const int basis = gTask.BalanceBasis;
    if (basis == kBasisCount) {
        AddBasis(table, kBasisCount, GetText(2089));
    } else if (componentsInDatabase) {
        for (int code : {kBasisMass, kBasisMoles, kBasisVolume})
            AddBasis(table, code, GetBasisCaption(code));
        // The dry bases need water or steam beside at least one other component.
        if (gTask.Components.Count > 1 && GetWaterOrSteamIndex() > 0)
            for (int code : {10, 11})
                AddBasis(table, code, GetBasisCaption(code));
    } else {
        const bool named = basis == kBasisMass || basis == kBasisMoles || basis == kBasisVolume;
        AddBasis(table, basis, named ? GetBasisCaption(basis) : QString());
    }
    return table;
}

}  // namespace voran
