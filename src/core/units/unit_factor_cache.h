#pragma once
// The factors of the task's units to the internal units, computed once by
// PrepareUnitFactors and read by the whole-task conversion, the equation
// evaluator and the result views: internal = (value + offset) x factor.
// A run multiplies gFactorMassFlow and gFactorHeatFlow by the task's
// PeriodFactor right after preparing them; the cache then stays so until the
// next PrepareUnitFactors. A unit without a factor leaves 0 in its entry;
// conversions that need that entry fail.

#include "core/task/kind_codes.h"
#include "core/task/task_model.h"
#include "core/units/quantity_codes.h"
#include "core/units/unit_value.h"

#include <QString>

namespace voran {

extern double gFactorMassFlow;        // FlowRate to the internal amount per second
extern double gFactorTime;            // seconds of the time part of FlowRate
extern double gFactorMass;            // amount part of FlowRate: gFactorMassFlow x gFactorTime
extern double gFactorEnergy;          // Energy to J
extern double gFactorHeatFlow;        // heat flows to J/s: gFactorEnergy / gFactorTime
extern double gFactorVolume;          // Volume to m3
extern double gFactorSpecificEnergy;  // SpecificEnergy to J per base amount
extern double gFactorConcentration;   // Concentration to a fraction
extern double gFactorTempScale;       // Temperature: kelvin = (t + offset) x scale
extern double gFactorTempOffset;
extern double gFactorPressure;        // Pressure to Pa, with the gauge offset
extern double gFactorPressureOffset;
extern double gFactorWetness;         // Wetness to a fraction
extern double gFactorLength;          // Length to m
extern double gFactorDensity;         // Density to kg/m3
extern double gFactorViscosity;       // Viscosity to Pa s

// Fills the cache from the task's units; the pressure offset of a gauge unit
// is the barometric pressure (held in the task's pressure unit) once it is
// positive, else one standard atmosphere.
void PrepareUnitFactors(const TaskUnits& units, double atmPressure);
void PrepareUnitFactors();  // gTask

// The quantity code of a stream's value: HF for an energy stream, M for a
// stock stream, MF otherwise.
QString StreamQuantityKind(const TaskModel& task, int stream);

// Factor of a flow-type variable (S, HF, MF, M) of a stream to internal units;
// internalUnit receives the internal amount unit of the stream's flow basis.
// HF comes from the cache; MF and M from the task's unit texts (so MF carries
// no period factor); any other kind 1.
double GetFlowBasisFactor(const TaskModel& task, Kind kind, int stream, QString& internalUnit);
// Factor and offset of a variable kind (S, HF, MF, M, C, X, T, P, EPS, L, V,
// NR, RE), from the cache; internalUnit receives the internal unit (empty for
// any other quantity, whose factor is 1).
double GetVariableTypeFactor(const TaskModel& task, QuantityCode quantity, int stream, QString& internalUnit,
                             double& offset);
// Applies GetVariableTypeFactor in the given direction. The missing-value
// marker passes unchanged; a zero factor fails.
UnitValue ConvertByVariableType(const TaskModel& task, QuantityCode quantity, double value, bool towardsInternal,
                                int stream);

}  // namespace voran
