/*
 * Turns unit texts into factors to the internal unit by looking up the normalised text in the unit
 * tables. Compound units are split at the first slash and their factor is the quotient of the two
 * parts. A missing row shows up as factor 0, which callers must test, whereas time, temperature
 * and pressure fall back to neutral values and cannot report an unknown text. Gauge pressures get
 * their offset from a small table here or from the barometric pressure passed in.
 */
#include "core/units/unit_factors.h"

#include "core/units/recent_values.h"
#include "core/units/unit_catalogue.h"
#include "core/units/unit_tables.h"

namespace voran {
namespace {

QString normal(const QString& unit) { return unit.trimmed().toUpper(); }

double factorOf(UnitQuantity quantity, const QString& unit) { return tableFactor(quantity, normal(unit)); }

// For a unit without a row this returns 0 and writes factor 0, so a caller has to look at the
// factor to tell an unknown unit from a true zero.
double scaled(double value, double factor, double& out) {
    out = factor;
    return value * factor;
}

}  // namespace

double moleFactor(const QString& unit) { return factorOf(UnitQuantity::Moles, unit); }
double volumeFactor(const QString& unit) { return factorOf(UnitQuantity::Volume, unit); }
double countFactor(const QString& unit) { return factorOf(UnitQuantity::Count, unit); }
double energyFactor(const QString& unit) { return factorOf(UnitQuantity::Energy, unit); }
double concentrationFractionFactor(const QString& unit) { return factorOf(UnitQuantity::Concentration, unit); }
double lengthFactor(const QString& unit) { return factorOf(UnitQuantity::Length, unit); }
double densityFactor(const QString& unit) { return factorOf(UnitQuantity::Density, unit); }
double viscosityFactor(const QString& unit) { return factorOf(UnitQuantity::DynamicViscosity, unit); }
double kinematicViscosityFactor(const QString& unit) { return factorOf(UnitQuantity::KinematicViscosity, unit); }

// The first table with a row wins, so the order of the list decides for a text that occurs in more
// than one.
double amountFactor(const QString& unit) {
    // Every table factor is far above the zero tolerance, so "no row" is an
    // exact 0 here.
    for (UnitQuantity q : {UnitQuantity::Mass, UnitQuantity::Moles, UnitQuantity::Volume, UnitQuantity::Count}) {
        const double factor = factorOf(q, unit);
        if (factor != 0.0) return factor;
    }
    return 0.0;
}

double massRateFactor(const QString& unit) {
    // The balances convert every stream's flow, mostly in one or two units:
    // the last units met are remembered with their factors.
    thread_local RecentValues<QString, double, 4> known;
    // Looked up by the text as written, before any trimming or splitting, so two spellings of one
    // unit take two entries.
    if (const double* factor = known.find(unit)) return *factor;
    QString time;
    const QString amount = SplitUnit(unit.trimmed(), time);
    // T/H gives 1000 / 3600 = 0.278 kg per second. The divisor is never 0, because TimeToSeconds
    // falls back to 1. A factor of 0 for an unknown amount is remembered too.
    return known.remember(unit, amountFactor(amount) / TimeToSeconds(time));
}

// Only the energy part can make this 0; an unknown time part goes unnoticed and counts as one
// second.
double energyRateFactor(const QString& unit) {
    QString time;
    const QString energy = SplitUnit(unit.trimmed(), time);
    return energyFactor(energy) / TimeToSeconds(time);
}

double specificEnergyFactor(const QString& unit) {
    QString amount;
    const QString energy = SplitUnit(unit.trimmed(), amount);
    const double m = amountFactor(amount);
    // An unknown amount has the factor 0, so the test avoids dividing by it and passes the 0 on as
    // the sign of failure.
    return m > 0.0 ? energyFactor(energy) / m : 0.0;
}

// Reads the row itself, not just a factor, because a missing row must mean kelvin: scale 1 here
// and offset 0 in temperatureOffset.
double temperatureScale(const QString& unit) {
    const UnitRow* row = findUnitRow(UnitQuantity::Temperature, normal(unit));
    return row ? row->factor : 1.0;
}

double temperatureOffset(const QString& unit) {
    const UnitRow* row = findUnitRow(UnitQuantity::Temperature, normal(unit));
    return row ? row->offset : 0.0;
}

double AmountToBaseUnit(const QString& unit, double value, double& factor) {
    return scaled(value, amountFactor(unit), factor);
}
double MolesToKilomoles(const QString& unit, double value, double& factor) {
    return scaled(value, moleFactor(unit), factor);
}
double VolumeToCubicMetres(const QString& unit, double value, double& factor) {
    return scaled(value, volumeFactor(unit), factor);
}
double CountFactor(const QString& unit, double value, double& factor) {
    return scaled(value, countFactor(unit), factor);
}
double EnergyToJoules(const QString& unit, double value, double& factor) {
    return scaled(value, energyFactor(unit), factor);
}
double ConcentrationToPercent(const QString& unit, double value, double& factor) {
    // The table leads to fractions, hence the 100: a unit with the fraction factor 0.01 gets the
    // factor 1.
    return scaled(value, 100.0 * concentrationFractionFactor(unit), factor);
}
double ConcentrationToFraction(const QString& unit, double value, double& factor) {
    return scaled(value, concentrationFractionFactor(unit), factor);
}
double LengthToMetres(const QString& unit, double value, double& factor) {
    return scaled(value, lengthFactor(unit), factor);
}
double DensityToKgPerM3(const QString& unit, double value, double& factor) {
    return scaled(value, densityFactor(unit), factor);
}
double ViscosityToPascalSeconds(const QString& unit, double value, double& factor) {
    return scaled(value, viscosityFactor(unit), factor);
}
double KinematicViscosityToSquareMetresPerSecond(const QString& unit, double value, double& factor) {
    return scaled(value, kinematicViscosityFactor(unit), factor);
}
double MassRateToBase(const QString& unit, double value, double& factor) {
    return scaled(value, massRateFactor(unit), factor);
}
double EnergyRateToWatts(const QString& unit, double value, double& factor) {
    return scaled(value, energyRateFactor(unit), factor);
}

double SpecificEnergyToJoulesPerKg(const QString& unit, double value, double& factor) {
    // The factor is written before the test, so in the fallback the result is not value x factor:
    // 5 KJ over an unknown amount returns 5000 with factor 0. If the energy part is unknown as
    // well, both are 0.
    factor = specificEnergyFactor(unit);
    if (factor > 0.0) return value * factor;
    return value * energyFactor(SplitUnit(unit.trimmed()));
}

double TimeToSeconds(const QString& unit) {
    const double seconds = factorOf(UnitQuantity::Time, unit);
    // The 1 keeps the rate functions, which divide by this result, from dividing by zero.
    return seconds > 0.0 ? seconds : 1.0;
}

double TemperatureToKelvin(const QString& unit, double value, double& offset, double& scale) {
    offset = temperatureOffset(unit);
    scale = temperatureScale(unit);
    return (value + offset) * scale;
}

double PressureUnitFactor(const QString& unit) {
    const double factor = factorOf(UnitQuantity::Pressure, unit);
    // Unlike the other factors this is never 0, so PressureToPascal and ConvertPressure can divide
    // by it without a test.
    return factor > 0.0 ? factor : 1.0;
}

double GetGaugeOffset(const QString& unit) {
    // Offsets are in the gauge unit itself, not in pascal: 1.01325 for BARG, 101.325 for KPAG.
    // Entries must be in upper case, since the comparison below is exact and the text is
    // upper-cased first.
    static const struct {
        const char* unit;
        double offset;
    } kOffsets[] = {{"PAG", 101325.0},      {"KPAG", 101325.0 / 1000.0},         {"MPAG", 101325.0 / 1e6},
                    {"BARG", 101325.0 / 1e5}, {"KG/CM2G", 101325.0 / 98066.5}, {"PSIG", 14.696}};
    const QString u = normal(unit);
    for (const auto& entry : kOffsets) {
        if (u == QLatin1String(entry.unit)) return entry.offset;
    }
    return 0.0;
}

double PressureToPascal(const QString& unit, double value, const PressureReference& reference, double& offset,
                        double& factor) {
    // Needed before the offset, which is divided by it.
    factor = PressureUnitFactor(unit);
    offset = GetGaugeOffset(unit);
    // A non-zero table offset is what marks a gauge unit, so absolute units keep offset 0 whatever
    // the barometric pressure is.
    if (offset != 0.0 && reference.atmPressure > 0.0)
        offset = reference.atmPressure * PressureUnitFactor(reference.pressureUnit) / factor;
    return (value + offset) * factor;
}

// The two directions undo each other only because the steps are reversed: add then multiply,
// divide then subtract. The way back needs a factor other than 0, which the caller has to ensure.
double ApplyUnitFactor(double value, double factor, double offset, bool towardsInternal) {
    return towardsInternal ? (value + offset) * factor : value / factor - offset;
}

}  // namespace voran
