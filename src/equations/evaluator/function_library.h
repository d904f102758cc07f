#pragma once
// The functions of the equation language that need the task, the property
// methods or the auxiliary tables, and the values computed while tokens are
// replaced. Index arguments are rounded to whole numbers; a T, P or X index
// gives the value of that variable (measured or reconciled by
// gEvalMeasured; into K, Pa and a fraction when gEvalConvertInputs), an
// index of 0 the value 0. Results are in internal units when
// gEvalKeepInternal, else in the task's units. A failing function gives 0
// and its code; a property method that this program does not offer yet
// fails with detail code kErrorMethodNotAvailable in gCalcError.

#include "equations/kernel/expression_arithmetic.h"

#include <QString>
#include <QStringList>

namespace voran {

// The function library over gTask.
class TaskFunctionHost : public FunctionHost {
public:
    double CallFunction(const FunctionCall& call, int& err) override;
};

// GETD, GETD2, GETE: stream, method (component for GETD2), T, P, X indexes.
double EvalStreamDensity(const FunctionCall& call, int& err);
double EvalComponentDensity(const FunctionCall& call, int& err);
// GETMW: the mean molar mass of a stream; -5 when it cannot be found.
double EvalStreamMolarMass(const FunctionCall& call, int& err);
double EvalStreamEntropy(const FunctionCall& call, int& err);
// #id: the AUX table at the value of variable i of the table's X quantity.
double EvalAuxTableFunction(const QString& tableId, int index, int& err);

// LMTD, LMTD2 (log mean) and AMTD (arithmetic mean) of the tokens' parts
// t1..t4 and the pass arrangement n, times the correction factor.
enum class MeanDifference { Log, Arithmetic };
double EvalMeanTemperatureDifference(MeanDifference mean, const QStringList& parts, int& err);
double EvalArithmeticTemperatureDifference(const QStringList& parts, int& err);
// PSEN: the sensitivity of item 1 to item 2 in the last solution, as the
// result analyses compute it; they install it at start-up, and until then
// every PSEN has no sensitivity.
double EvalParametricSensitivity(const QStringList& parts, int& err);
using ParametricSensitivityRoutine = double (*)(const QStringList& parts, int& err);
void InstallParametricSensitivity(ParametricSensitivityRoutine routine);
// P2: the mean pipe pressure of stream i between its nodes' pressures.
double EvalMeanPipePressure(int stream, int& err);
// XPS, TPS, HPS: wetness, temperature or enthalpy of steam at the pressure
// of P variable p and the specific entropy (J/(kg K)) held by X variable s.
enum class SteamQuantity { Wetness, Temperature, Enthalpy };
double EvalSteamFromPS(SteamQuantity quantity, int p, int s, int& err);
double ExpandWetnessFromPS(int p, int s, int& err);
double ExpandTemperatureFromPS(int p, int s, int& err);
double ExpandEnthalpyFromPS(int p, int s, int& err);
// IEE, AVG, AVGT (equations/aggregates).
double EvalAggregate(const QString& aggregateText, int& err);

}  // namespace voran
