// Token values that are computed while the tokens of a text are replaced:
// mean temperature differences, the parametric sensitivity, the mean pipe
// pressure, steam states from pressure and entropy, and the aggregates.

#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "equations/aggregates/aggregates.h"
#include "equations/evaluator/evaluation_flags.h"
#include "equations/evaluator/expression_evaluator.h"
#include "equations/evaluator/function_library.h"
#include "equations/evaluator/function_values.h"
#include "equations/kernel/mean_temperature_difference.h"
#include "equations/language/equation_tokens.h"
#include "properties/properties.h"

#include <cmath>

namespace voran {

namespace {

// T1..T4 of the token's first four parts.
void Temperatures(const QStringList& parts, double (&T)[4])
{
    // The parts hold variable indexes, not temperatures; VariableInput turns each index into the
    // value of that T variable.
    for (int i = 0; i < 4; ++i)
        T[i] = VariableInput("T", PartNumberAt(parts, i));
}

// Turns an infinite or NaN result into kEvalBadArgument with the value 0; a finite value passes
// through and err keeps what it held.
double Checked(double v, int& err)
{
    if (!std::isfinite(v)) {
        err = kEvalBadArgument;
        return 0;
    }
    return v;
}

}  // namespace

double EvalMeanTemperatureDifference(MeanDifference mean, const QStringList& parts, int& err)
{
    if (mean == MeanDifference::Arithmetic)
        return EvalArithmeticTemperatureDifference(parts, err);
    // The log mean path; the arithmetic mean has already been handed to its own function above.
    double T[4];
    Temperatures(parts, T);
    // The end differences pair part 1 with part 4 and part 2 with part 3, so the order of the
    // parts in the token matters.
    const double m = GetLogMeanDifference(T[0] - T[3], T[1] - T[2]);
    return Checked(m * GetLmtdCorrectionFactor(T[0], T[1], T[2], T[3], PartNumberAt(parts, 4)), err);
}

double EvalArithmeticTemperatureDifference(const QStringList& parts, int& err)
{
    double T[4];
    Temperatures(parts, T);
    // With 400, 350, 300 and 320 the differences are 400 - 320 = 80 and 350 - 300 = 50, and their
    // mean is 65 before the correction factor.
    const double m = GetArithmeticMean(T[0] - T[3], T[1] - T[2]);
    return Checked(m * GetLmtdCorrectionFactor(T[0], T[1], T[2], T[3], PartNumberAt(parts, 4)), err);
}

namespace {

// Stays null until a routine is installed; EvalParametricSensitivity tests it before each call.
ParametricSensitivityRoutine gSensitivity = nullptr;

}  // namespace

void InstallParametricSensitivity(ParametricSensitivityRoutine routine) { gSensitivity = routine; }

double EvalParametricSensitivity(const QStringList& parts, int& err)
{
    if (gSensitivity == nullptr) {
        err = kEvalNoSensitivity;
        return 0;
    }
    return gSensitivity(parts, err);
}

double EvalMeanPipePressure(int stream, int& err)
{
    Q_UNUSED(err);
    // The look-up goes from the stream to its node and from there to the node's pressure variable.
    const double p1 = VariableValue(Kind::P, gTask.Nodes.PressureVar.value(gTask.FromNode.value(stream)));
    const double p2 = VariableValue(Kind::P, gTask.Nodes.PressureVar.value(gTask.ToNode.value(stream)));
    return GetMeanPipePressure(p1, p2);
}

namespace {

// The steam routine at the pressure (Pa) of P variable p and the entropy
// (J/(kg K)) held by X variable s; a failure gives -5.
template <class SteamRoutine>
double SteamFromPS(int p, int s, int& err, SteamRoutine routine)
{
    double P = VariableValue(Kind::P, p);
    if (gEvalConvertInputs)
        P = ConvertPressure(gTask, gTask.Units.Pressure, QStringLiteral("PA"), P);
    // The entropy has no unit step, whatever gEvalConvertInputs says, so the X variable must
    // already hold J/(kg K).
    const double S = VariableValue(Kind::X, s);
    bool failed = false;
    const double v = routine(P, S, failed);
    if (failed)
        err = kEvalBadArgument;
    return failed ? 0.0 : v;
}

}  // namespace

double ExpandWetnessFromPS(int p, int s, int& err)
{
    // The lambda brings the routine to the three-argument form SteamFromPS calls; the temperature
    // it also delivers is dropped.
    const double x = SteamFromPS(p, s, err, [](double P, double S, bool& failed) {
        double T = 0;
        return GetSteamWetnessFromPS(P, S, T, failed);
    });
    // The wetness is a fraction here, which is the internal form; only the path below turns it
    // into the task's wetness unit.
    if (err != 0 || gEvalKeepInternal)
        return x;
    return Converted(ConvertConcentrationUnits(QStringLiteral("%/100"), gTask.Units.Wetness, x), err);
}

double ExpandTemperatureFromPS(int p, int s, int& err)
{
    const double T = SteamFromPS(p, s, err, [](double P, double S, bool& failed) {
        double X = 0;
        return GetSteamTemperatureFromPS(P, S, X, failed);
    });
    // A failure must skip the conversion: its 0 would be read as 0 K and come out as -273.15 in a
    // task that uses Celsius.
    return err != 0 ? 0.0 : ResultInTaskUnits(QuantityCode::T, QStringLiteral("K"), T, err);
}

double ExpandEnthalpyFromPS(int p, int s, int& err)
{
    const double h = SteamFromPS(p, s, err, GetSteamEnthalpyFromPS);
    return err != 0 ? 0.0 : ResultInTaskUnits(QuantityCode::SE, GetDefaultUnit(gTask, QuantityCode::SE), h, err);
}

double EvalSteamFromPS(SteamQuantity quantity, int p, int s, int& err)
{
    switch (quantity) {
    case SteamQuantity::Wetness: return ExpandWetnessFromPS(p, s, err);
    case SteamQuantity::Temperature: return ExpandTemperatureFromPS(p, s, err);
    // Leaves the switch so that the enthalpy call below also ends the function on every path.
    case SteamQuantity::Enthalpy: break;
    }
    return ExpandEnthalpyFromPS(p, s, err);
}

double EvalAggregate(const QString& aggregateText, int& err)
{
    return EvaluateAggregate(aggregateText, gEvalMeasured, err);
}

}  // namespace voran
