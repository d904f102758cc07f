#include "core/units/unit_factor_cache.h"

#include "core/task/kind_codes.h"
#include "core/units/task_units.h"
#include "core/units/unit_catalogue.h"
#include "core/units/unit_factors.h"

namespace voran {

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
    gFactorTime = TimeToSeconds(time);
    gFactorMass = gFactorMassFlow * gFactorTime;
    gFactorHeatFlow = gFactorEnergy / gFactorTime;
}

void PrepareUnitFactors() { PrepareUnitFactors(gTask.Units, gTask.AtmPressure); }

QString StreamQuantityKind(const TaskModel& task, int stream) {
    if (ValueAt(task.Energy, stream) == 1) return KindCode(Kind::HF);
    if (ValueAt(task.Stock, stream) == 1) return QStringLiteral("M");
    return KindCode(Kind::MF);
}

double GetFlowBasisFactor(const TaskModel& task, Kind kind, int stream, QString& internalUnit) {
    const int basis = ValueAt(task.FlowBasis, stream);
    internalUnit = GetBasisAmountUnit(basis);
    const Kind k = kind == Kind::S ? ParseKind(StreamQuantityKind(task, stream)) : kind;
    if (k == Kind::HF) return gFactorHeatFlow;
    if (k == Kind::MF) return massRateFactor(GetVariableUnitText(task.Units, k, basis));
    if (k == Kind::M) return amountFactor(GetVariableUnitText(task.Units, k, basis));
    return 1.0;
}

double GetVariableTypeFactor(const TaskModel& task, const QString& kind, int stream, QString& internalUnit,
                             double& offset) {
    offset = 0.0;
    internalUnit.clear();
    const QString k = kind.trimmed().toUpper();
    const auto is = [&k](const char* code) { return k == QLatin1String(code); };
    if (is("S") || is("HF") || is("MF") || is("M")) return GetFlowBasisFactor(task, ParseKind(k), stream, internalUnit);
    if (is("C") || is("X")) {
        internalUnit = QStringLiteral("%/100");
        return is("C") ? gFactorConcentration : gFactorWetness;
    }
    if (is("T")) {
        internalUnit = QStringLiteral("K");
        offset = gFactorTempOffset;
        return gFactorTempScale;
    }
    if (is("P")) {
        internalUnit = QStringLiteral("PA");
        offset = gFactorPressureOffset;
        return gFactorPressure;
    }
    if (is("EPS") || is("L")) {
        internalUnit = QStringLiteral("M");
        return gFactorLength;
    }
    if (is("V")) {
        internalUnit = QStringLiteral("1");
        return 1.0;
    }
    if (is("NR") || is("RE")) {
        internalUnit = GetDefaultUnit(KindCode(Kind::MF), task.BalanceBasis);
        return gFactorMassFlow;
    }
    return 1.0;
}

UnitValue ConvertByVariableType(const TaskModel& task, const QString& kind, double value, bool towardsInternal,
                                int stream) {
    if (IsMissingValue(value)) return UnitValue::of(value);
    QString unit;
    double offset = 0.0;
    const double factor = GetVariableTypeFactor(task, kind, stream, unit, offset);
    if (!(factor > 0.0)) return UnitValue::unknown(kind.trimmed().toUpper());
    return UnitValue::of(ApplyUnitFactor(value, factor, offset, towardsInternal));
}

}  // namespace voran
