/*
 * Keeps the factors of one set of task units in global variables and picks from them the factor
 * that fits a quantity and a stream. PrepareUnitFactors has to run first and again after a change
 * of units, since nothing here notices a change. Flow-type quantities depend on the stream's flags
 * and flow basis, so part of them is worked out from the unit texts at each call; the other
 * quantities read the globals. ConvertByVariableType ties this together for one value, in either
 * direction.
 */
#include "core/units/unit_factor_cache.h"

#include "core/task/kind_codes.h"
#include "core/units/task_units.h"
#include "core/units/unit_catalogue.h"
#include "core/units/unit_factors.h"

namespace voran {

// The starting values, factor 1 and offset 0, leave numbers unchanged until the first preparation.
double gFactorMassFlow = 1.0;
double gFactorTime = 1.0;
double gFactorMass = 1.0;
double gFactorEnergy = 1.0;
double gFactorHeatFlow = 1.0;
double gFactorVolume = 1.0;
double gFactorSpecificEnergy = 1.0;
double gFactorConcentration = 1.0;
double gFactorTempScale = 1.0;
double gFactorTempOffset = 0.0;
double gFactorPressure = 1.0;
double gFactorPressureOffset = 0.0;
double gFactorWetness = 1.0;
double gFactorLength = 1.0;
double gFactorDensity = 1.0;
double gFactorViscosity = 1.0;

// Overwrites every entry, so nothing of an earlier task remains, and a period factor multiplied in
// since then is lost and has to be applied again.
void PrepareUnitFactors(const TaskUnits& units, double atmPressure) {
    gFactorMassFlow = massRateFactor(units.FlowRate);
    gFactorConcentration = concentrationFractionFactor(units.Concentration);
    gFactorEnergy = energyFactor(units.Energy);
    gFactorVolume = volumeFactor(units.Volume);
    TemperatureToKelvin(units.Temperature, 0.0, gFactorTempOffset, gFactorTempScale);
    PressureToPascal(units.Pressure, 0.0, PressureReference{units.Pressure, atmPressure}, gFactorPressureOffset,
                     gFactorPressure);
    gFactorWetness = concentrationFractionFactor(units.Wetness);
    gFactorLength = lengthFactor(units.Length);
    gFactorDensity = densityFactor(units.Density);
    gFactorViscosity = viscosityFactor(units.Viscosity);
    gFactorSpecificEnergy = specificEnergyFactor(units.SpecificEnergy);
    QString time;
    SplitUnit(units.FlowRate, time);
    // Mass and heat flow below are derived from this entry, so it must be set before them.
    gFactorTime = TimeToSeconds(time);
    // Takes the time back out of the rate: for T/H, 1000 / 3600 x 3600 = 1000 kg.
    gFactorMass = gFactorMassFlow * gFactorTime;
    // Heat flows have no time unit of their own here and use that of the flow rate: KJ with T/H
    // gives 1000 / 3600 = 0.278 J/s.
    gFactorHeatFlow = gFactorEnergy / gFactorTime;
}

void PrepareUnitFactors() { PrepareUnitFactors(gTask.Units, gTask.AtmPressure); }

// The energy flag is tested first, so a stream with both flags set counts as an energy stream.
QString StreamQuantityKind(const TaskModel& task, int stream) {
    if (ValueAt(task.Energy, stream) == 1) return KindCode(Kind::HF);
    if (ValueAt(task.Stock, stream) == 1) return QStringLiteral("M");
    return KindCode(Kind::MF);
}

double GetFlowBasisFactor(const TaskModel& task, Kind kind, int stream, QString& internalUnit) {
    const int basis = ValueAt(task.FlowBasis, stream);
    internalUnit = GetBasisAmountUnit(basis);
    // S stands for whatever the stream carries, so it is resolved to HF, M or MF before a factor
    // is chosen.
    const Kind k = kind == Kind::S ? ParseKind(StreamQuantityKind(task, stream)) : kind;
    if (k == Kind::HF) return gFactorHeatFlow;
    if (k == Kind::MF) return massRateFactor(GetVariableUnitText(task.Units, k, basis));
    if (k == Kind::M) return amountFactor(GetVariableUnitText(task.Units, k, basis));
    return 1.0;
}

double GetVariableTypeFactor(const TaskModel& task, QuantityCode quantity, int stream, QString& internalUnit,
                             double& offset) {
    using Q = QuantityCode;
    // Set before the switch so that both outputs are defined on every path; only temperature and
    // pressure change the offset.
    offset = 0.0;
    internalUnit.clear();
    switch (quantity) {
        case Q::S: return GetFlowBasisFactor(task, Kind::S, stream, internalUnit);
        case Q::HF: return GetFlowBasisFactor(task, Kind::HF, stream, internalUnit);
        case Q::MF: return GetFlowBasisFactor(task, Kind::MF, stream, internalUnit);
        case Q::M: return GetFlowBasisFactor(task, Kind::M, stream, internalUnit);
        case Q::C:
        case Q::X:
            internalUnit = QStringLiteral("%/100");
            // Both become fractions, but each has its own task unit and so its own entry.
            return quantity == Q::C ? gFactorConcentration : gFactorWetness;
        case Q::T:
            internalUnit = QStringLiteral("K");
            offset = gFactorTempOffset;
            return gFactorTempScale;
        case Q::P:
            internalUnit = QStringLiteral("PA");
            offset = gFactorPressureOffset;
            return gFactorPressure;
        case Q::EPS:
        case Q::L:
            internalUnit = QStringLiteral("M");
            return gFactorLength;
        case Q::V:
            internalUnit = QStringLiteral("1");
            return 1.0;
        case Q::NR:
        case Q::RE:
            internalUnit = GetDefaultUnit(Q::MF, task.BalanceBasis);
            // Read from the cache, so unlike MF this includes a period factor that a run has
            // multiplied in.
            return gFactorMassFlow;
        default: return 1.0;
    }
}

UnitValue ConvertByVariableType(const TaskModel& task, QuantityCode quantity, double value, bool towardsInternal,
                                int stream) {
    // Comes first because scaling the marker would turn it into an ordinary-looking number.
    if (IsMissingValue(value)) return UnitValue::of(value);
    QString unit;
    double offset = 0.0;
    const double factor = GetVariableTypeFactor(task, quantity, stream, unit, offset);
    // Also protects the division in the outward direction. The failure names the quantity code,
    // not the unit text.
    if (!(factor > 0.0)) return UnitValue::unknown(QuantityCodeText(quantity));
    return UnitValue::of(ApplyUnitFactor(value, factor, offset, towardsInternal));
}

}  // namespace voran
