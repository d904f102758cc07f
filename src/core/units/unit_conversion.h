#pragma once
// Conversion of one value between two units of one quantity; the result is in
// the to-unit. Equal unit texts (upper-cased and trimmed) return the value
// unchanged. A unit that has no factor makes the conversion fail (UnitValue),
// never a value of 0, inf or NaN. Conversions whose unknown units have a
// meaning (count: pieces, temperature: kelvin, pressure: pascal) cannot fail.

#include "core/units/unit_factors.h"
#include "core/units/unit_value.h"

#include <QString>

namespace voran {

// Any amount units: mass, moles, volume or count. There is no conversion
// between kinds of amount: 1 T to KMOL gives 1000.
UnitValue ConvertMass(const QString& from, const QString& to, double value);
UnitValue ConvertVolume(const QString& from, const QString& to, double value);
UnitValue ConvertLength(const QString& from, const QString& to, double value);
inline UnitValue ConvertLengthUnits(const QString& from, const QString& to, double value) {
    return ConvertLength(from, to, value);
}
// Length units with or without "^2"; a value that is not positive is returned unchanged.
UnitValue ConvertArea(const QString& from, const QString& to, double value);
UnitValue ConvertEnergy(const QString& from, const QString& to, double value);
// energy "/" amount.
UnitValue ConvertSpecificEnergy(const QString& from, const QString& to, double value);
// Concentrations and wetnesses.
UnitValue ConvertConcentration(const QString& from, const QString& to, double value);
inline UnitValue ConvertConcentrationUnits(const QString& from, const QString& to, double value) {
    return ConvertConcentration(from, to, value);
}
UnitValue ConvertDensity(const QString& from, const QString& to, double value);
UnitValue ConvertDynamicViscosity(const QString& from, const QString& to, double value);
UnitValue ConvertKinematicViscosity(const QString& from, const QString& to, double value);
// amount "/" time, any kind of amount; a time part that is no time unit counts per second.
UnitValue ConvertMassRate(const QString& from, const QString& to, double value);
// energy "/" time.
UnitValue ConvertHeatFlow(const QString& from, const QString& to, double value);
// Heat capacity: energy "/" amount "/" temperature (three parts each).
UnitValue ConvertCompoundUnit(const QString& from, const QString& to, double value);
// Heat-transfer coefficient: energy "/" time "/" length^2 "/" temperature (four
// parts each); the watt forms (W, KW, MW, GW) are read as J/S, KJ/S, MJ/S, GJ/S.
UnitValue ConvertCompoundUnitValue(const QString& from, const QString& to, double value);
// The same conversion read from the unit texts once, for many values: each
// value gives the same number, or the same failure, as ConvertCompoundUnitValue.
class CompoundUnitConversion {
public:
    CompoundUnitConversion(const QString& from, const QString& to);
    UnitValue apply(double value) const;

private:
    bool same_ = false;
    bool known_ = false;
    QString unknown_;
    double rf_ = 0.0, rt_ = 0.0, lf_ = 0.0, lt_ = 0.0, degrees_ = 1.0;
};

// Pieces: "1" and "1000"; any other text counts as 1.
double ConvertCount(const QString& from, const QString& to, double value);
// Any other text counts as kelvin.
double ConvertTemperature(const QString& from, const QString& to, double value);
// Only the scales act: a difference of 10 C is 18 F.
double ConvertTemperatureDifference(const QString& from, const QString& to, double value);
// The same between two units whose texts are read once, for many values.
class TemperatureDifferenceConversion {
public:
    TemperatureDifferenceConversion(const QString& from, const QString& to);
    double apply(double value) const { return same_ ? value : value * from_ / to_; }

private:
    bool same_ = true;
    double from_ = 1.0, to_ = 1.0;
};
// Gauge units add the reference's barometric pressure; any other text counts
// as pascal. A gauge unit converted to its absolute unit gains the barometric pressure.
double ConvertPressure(const QString& from, const QString& to, double value, const PressureReference& reference);

}  // namespace voran
