#pragma once
// Factors of unit texts to the internal unit of their quantity:
// internal value = (value + offset) x factor. Each operation trims and
// upper-cases the unit first. A unit without a row has the factor 0, except
// time (1 second), pressure (factor 1, pascal) and temperature (kelvin).
// The operations named after a quantity return value x factor and write the
// factor; the lower-case ones return the factor alone.

#include <QString>

namespace voran {

// What a pressure conversion reads of the task: its barometric pressure, held
// in the absolute counterpart of its pressure unit (0 when not yet set).
struct PressureReference {
    QString pressureUnit = QStringLiteral("KPA");
    double atmPressure = 0.0;
};

// Factor to the base amount of the unit's own kind (kg, kmol, m3 or pieces):
// the mass table first, then moles, volume (aliases included) and count.
double amountFactor(const QString& unit);
double moleFactor(const QString& unit);
double volumeFactor(const QString& unit);
double countFactor(const QString& unit);
double energyFactor(const QString& unit);
double concentrationFractionFactor(const QString& unit);
double lengthFactor(const QString& unit);
double densityFactor(const QString& unit);
double viscosityFactor(const QString& unit);
double kinematicViscosityFactor(const QString& unit);
// Amount (resp. energy) factor of the part before "/" divided by the seconds
// of the part after it.
double massRateFactor(const QString& unit);
double energyRateFactor(const QString& unit);
// Energy factor of the part before "/" over the amount factor of the part
// after it; 0 when that amount factor is not positive.
double specificEnergyFactor(const QString& unit);
// Scale and offset of a temperature unit: kelvin = (t + offset) x scale.
double temperatureScale(const QString& unit);
double temperatureOffset(const QString& unit);

double AmountToBaseUnit(const QString& unit, double value, double& factor);
double MolesToKilomoles(const QString& unit, double value, double& factor);
double VolumeToCubicMetres(const QString& unit, double value, double& factor);
double CountFactor(const QString& unit, double value, double& factor);
double EnergyToJoules(const QString& unit, double value, double& factor);
double ConcentrationToPercent(const QString& unit, double value, double& factor);
double ConcentrationToFraction(const QString& unit, double value, double& factor);
double LengthToMetres(const QString& unit, double value, double& factor);
double DensityToKgPerM3(const QString& unit, double value, double& factor);
double ViscosityToPascalSeconds(const QString& unit, double value, double& factor);
double KinematicViscosityToSquareMetresPerSecond(const QString& unit, double value, double& factor);
double MassRateToBase(const QString& unit, double value, double& factor);
double EnergyRateToWatts(const QString& unit, double value, double& factor);
// With an amount part that has no factor: value x the energy factor, and factor 0.
double SpecificEnergyToJoulesPerKg(const QString& unit, double value, double& factor);

// Seconds of a time unit; 1 for a text that is no time unit.
double TimeToSeconds(const QString& unit);
double TemperatureToKelvin(const QString& unit, double value, double& offset, double& scale);

// Factor of a pressure unit to Pa; 1 for a text that is no pressure unit.
double PressureUnitFactor(const QString& unit);
// Standard-atmosphere offset of a gauge unit in that unit; 0 for any other.
double GetGaugeOffset(const QString& unit);
// Gauge units add the barometric pressure of the reference, expressed in the
// unit; while the reference has none yet, one standard atmosphere. The
// reference is only read: the task's barometric pressure is set when its units
// are completed, never by a conversion.
double PressureToPascal(const QString& unit, double value, const PressureReference& reference, double& offset,
                        double& factor);

// Towards internal units (value + offset) x factor, back value / factor - offset.
double ApplyUnitFactor(double value, double factor, double offset, bool towardsInternal);

}  // namespace voran
