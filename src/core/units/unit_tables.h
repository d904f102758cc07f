#pragma once
// The unit tables: per quantity the ordered list of unit texts offered to
// users, with the factor of each unit to the internal unit of its quantity and
// its long description, followed by further texts that the conversions accept
// but the lists do not offer.

#include <QString>

#include <span>

namespace voran {

enum class UnitQuantity {
    Mass,
    Moles,
    Volume,
    Count,
    Energy,
    SpecificEnergy,
    Time,
    Concentration,  // also wetness
    Temperature,
    Pressure,
    Length,
    Density,
    DynamicViscosity,
    KinematicViscosity,
    Htc,
};

struct UnitRow {
    const char* text;
    // Factor to the internal unit: kg, kmol, m3, pieces, J, J/kg, s, fraction,
    // kelvin scale, Pa, m, kg/m3, Pa s, m2/s, W/(m2 K).
    double factor;
    const char* description;
    bool listed;          // offered in the quantity's list (in list order)
    double offset = 0.0;  // temperatures: kelvin = (value + offset) x factor
};

// Every row of a quantity: the listed rows first, in list order.
std::span<const UnitRow> unitRows(UnitQuantity quantity);

// The row whose text equals the unit (already trimmed and upper case), or null.
const UnitRow* findUnitRow(UnitQuantity quantity, const QString& unit);

// The factor of the row, or 0 when the unit has no row.
double tableFactor(UnitQuantity quantity, const QString& unit);

// The quantity of a list code (M, ML, VL, CT, H, E, SE, TM, C, X, T, P, L, D,
// DV, HTC), trimmed and upper-cased first; false for a code without a list.
bool quantityOfListCode(const QString& code, UnitQuantity& quantity);

}  // namespace voran
