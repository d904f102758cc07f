/*
 * Fills two-column tables for the dialogs from a fixed list, the unit tables and the catalogue of
 * property methods. The table sizes are given as the last row and column index, not as counts, so
 * (5, 1) holds six rows of two columns.
 */
#include "core/platform/pick_lists.h"

#include "core/task/property_methods.h"
#include "core/units/unit_catalogue.h"

#include <algorithm>

namespace voran {

namespace {

constexpr int kTextCounterflow = 2247;
constexpr int kTextShellAndTubePasses = 1632;

}  // namespace

Table2D<QString> ListTubePassOptions(const TextLookup& getText)
{
    static const char* const kPasses[] = {" 1 - 1", " 1 - 2", " 2 - 4", " 3 - 6", " 4 - 8", " 5 -10"};
    Table2D<QString> list(5, 1);
    for (int row = 0; row < 6; ++row) {
        list(row, 0) = QString::fromLatin1(kPasses[row]);
        const int text = row == 0 ? kTextCounterflow : kTextShellAndTubePasses;
        list(row, 1) = getText ? getText(text) : QString();
    }
    return list;
}

Table2D<QString> ListHeatFlowUnits()
{
    const UnitList units = GetUnitList(QStringLiteral("H"));
    // The largest row index is one less than the count; the lower limit of 1 keeps it from
    // becoming negative for an empty list.
    Table2D<QString> list(std::max<int>(int(units.size()), 1) - 1, 1);
    for (size_t row = 0; row < units.size(); ++row) {
        list(int(row), 0) = units[row].unit;
        list(int(row), 1) = units[row].description;
    }
    return list;
}

Table2D<QString> ListPropertyMethods()
{
    EnsurePropertyMethods();
    const PropertyMethodCatalogue& m = gWaterMethods;
    Table2D<QString> list(std::max(m.Count, 1) - 1, 1);
    // The catalogue counts from 1 and the table rows from 0.
    for (int i = 1; i <= m.Count; ++i) {
        list(i - 1, 0) = m.Names.value(i);
        list(i - 1, 1) = m.Descriptions.value(i);
    }
    return list;
}

}  // namespace voran
