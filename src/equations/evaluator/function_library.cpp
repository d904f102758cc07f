// The functions of the library that read the task and call the property
// methods and the auxiliary tables.

#include "equations/evaluator/function_library.h"

#include "core/task/task.h"
#include "core/units/units.h"
#include "equations/evaluator/evaluation_flags.h"
#include "equations/evaluator/function_values.h"
#include "equations/tables/strap_tables.h"
#include "properties/properties.h"

#include <cmath>

namespace voran {

namespace {

constexpr double kStandardPressure = 101325.0;  // Pa
constexpr double kZeroCelsius = 273.15;         // K

// The composition a property call sees. The routines read the calculated
// concentrations of the stream's master stream: with calculated values in
// the task's balance basis, with measured values the measured ones copied
// over them. Everything is put back when the call ends.
class PropertyCallComposition {
public:
    // At most one of the two changes is made. Measured values with copyMeasured false, or
    // calculated values with balanceBasis false, leave the task as it is.
    PropertyCallComposition(int stream, bool copyMeasured, bool balanceBasis)
    {
        TaskModel& t = gTask;
        master_ = t.Master.value(stream);
        if (gEvalMeasured && copyMeasured) {
            // Both copies must be taken before the loop writes; gElements is kept as well, so that
            // changes made to it during the call do not outlast it.
            savedComponents_ = t.Components;
            savedElements_ = gElements;
            restoreComponents_ = true;
            ComponentList& c = t.Components;
            // Components count from 1. A measured 25 with a factor of 0.01 is stored as 0.25 when
            // inputs are converted, and as 25 otherwise.
            for (int i = 1; i <= c.Count; ++i)
                if (c.ConcCalculated.Contains(master_, i))
                    c.ConcCalculated(master_, i) =
                        c.ConcMeasured.At(master_, i) * (gEvalConvertInputs ? gFactorConcentration : 1.0);
        } else if (!gEvalMeasured && balanceBasis && master_ >= 0 && master_ < t.ConcBasis.size()) {
            // The range test above guards this index; for a master outside the list nothing is
            // saved and restoreBasis_ stays false.
            savedBasis_ = t.ConcBasis[master_];
            t.ConcBasis[master_] = t.BalanceBasis;
            restoreBasis_ = true;
        }
    }
    // Runs on every way out of the caller's scope, including the early returns after a failed
    // property call. It uses the master found at construction, so the entry put back is the one
    // that was changed.
    ~PropertyCallComposition()
    {
        TaskModel& t = gTask;
        if (restoreComponents_) {
            t.Components = savedComponents_;
            gElements = savedElements_;
        }
        if (restoreBasis_)
            t.ConcBasis[master_] = savedBasis_;
    }
    // A copy would put the saved state back a second time, perhaps over later changes.
    PropertyCallComposition(const PropertyCallComposition&) = delete;
    PropertyCallComposition& operator=(const PropertyCallComposition&) = delete;

private:
    int master_ = 0;
    bool restoreComponents_ = false;
    bool restoreBasis_ = false;
    int savedBasis_ = 0;
    ComponentList savedComponents_;
    ElementMatrix savedElements_;
};

// Arguments arrive as doubles from the arithmetic, so 2.9999999 has to become 3 and not 2. In the
// default rounding mode a tie goes to the even number: 2.5 gives 2 and 3.5 gives 4.
int Index(double a)
{
    return int(std::nearbyint(a));
}

// Serves GETH and GETH2, whose arguments differ only by the leading stream. The method number
// decides which of the later arguments are read and which property routine is called.
double Enthalpy(const FunctionCall& call, int& err)
{
    const bool ofStream = call.function == EvalFunction::GetH2;
    // Shifts the argument positions: the method is args[0] for GETH and args[1] for GETH2, and T,
    // P and X follow it.
    const int off = ofStream ? 1 : 0;
    const int stream = ofStream ? Index(call.args[0]) : 0;
    const int method = Index(call.args[off]);
    const double T = VariableInput("T", Index(call.args[off + 1]));
    bool failed = false;
    double h = 0;
    if (method >= 1) {
        // a user heat function needs the temperature alone
        h = GetStreamEnthalpy(0, method, T, 0.0, 0.0, failed, gEvalMeasured, gEvalConvertInputs);
    } else {
        const int pIndex = Index(call.args[off + 2]);
        const int xIndex = Index(call.args[off + 3]);
        double P = VariableInput("P", pIndex);
        const double X = VariableInput("X", xIndex);
        // Method -8 gets 101325 Pa when no pressure is named or the named one is 0; other methods
        // receive the 0 unchanged.
        if (method == -8 && (P == 0 || pIndex == 0))
            P = kStandardPressure;
        // Measured concentrations are not copied in, since the enthalpy routines take
        // gEvalMeasured as an argument; only the balance basis is set for calculated values.
        const PropertyCallComposition composition(stream, false, true);
        // The averaged routine is used only when the TP water model is given an X variable; the
        // index decides, so an X whose value is 0 still counts as given.
        h = method == kModelH2OTP && xIndex > 0
                ? GetStreamEnthalpyAveraged(stream, method, T, P, X, failed, gEvalMeasured, gEvalConvertInputs)
                : GetStreamEnthalpy(stream, method, T, P, X, failed, gEvalMeasured, gEvalConvertInputs);
    }
    if (failed) {
        err = kEvalBadArgument;
        return 0;
    }
    return ResultInTaskUnits(QuantityCode::SE, QStringLiteral("J/KG"), h, err);
}

// The water cases pass stream 0 and a fixed water model, while the two brine cases take the stream
// from their first argument and the variable from the second. The results share one failure test
// and are then converted as a pressure or a temperature.
double Saturation(const FunctionCall& call, int& err)
{
    bool failed = false;
    int status = 0;
    double v = 0;
    switch (call.function) {
    case EvalFunction::GetSP:
        v = GetSaturationPressure(0, kWaterModelTX, VariableInput("T", Index(call.args[0])), failed, status);
        break;
    case EvalFunction::GetSP2: {
        // The argument is a stream, not a T index: the temperature is the mean of the stream's two
        // pipe temperatures, so 350 K and 360 K give 355 K.
        const int stream = Index(call.args[0]);
        const double T = (VariableInput("T", gTask.PipeTemperature1.value(stream))
                          + VariableInput("T", gTask.PipeTemperature2.value(stream)))
                         / 2;
        v = GetSaturationPressure(0, kWaterModelTX, T, failed, status);
        break;
    }
    case EvalFunction::GetSPB:
        v = GetSaturationPressure(Index(call.args[0]), kBrineModel, VariableInput("T", Index(call.args[1])), failed,
                                  status);
        break;
    case EvalFunction::GetST:
        v = GetSaturationTemperature(0, kWaterModelPX, VariableInput("P", Index(call.args[0])), failed, status);
        break;
    default:  // GetSTB
        v = GetSaturationTemperature(Index(call.args[0]), kBrineModel, VariableInput("P", Index(call.args[1])),
                                     failed, status);
        break;
    }
    if (failed) {
        err = kEvalBadArgument;
        return 0;
    }
    // Tells the pressure functions from the temperature functions, as v alone does not show
    // whether it holds Pa or K.
    const bool isPressure = call.function == EvalFunction::GetSP || call.function == EvalFunction::GetSP2
                            || call.function == EvalFunction::GetSPB;
    return isPressure ? ResultInTaskUnits(QuantityCode::P, QStringLiteral("PA"), v, err)
                      : ResultInTaskUnits(QuantityCode::T, QStringLiteral("K"), v, err);
}

// GETWDk, GETWEk: H2O method -k; the arguments name P and X (k = 1), T and
// X (k = 2), or T and P and, for k = 3 only, an optional X.
double WaterFunction(const FunctionCall& call, int& err)
{
    // The variant is both the layout of the arguments and, negated, the method: variant 2 reads T
    // and X and calls method -2. A state value that the layout does not name stays 0.
    const int k = call.variant;
    double T = 0, P = 0, X = 0;
    if (k == 1) {
        P = VariableInput("P", Index(call.args[0]));
        X = VariableInput("X", Index(call.args[1]));
    } else if (k == 2) {
        T = VariableInput("T", Index(call.args[0]));
        X = VariableInput("X", Index(call.args[1]));
    } else {
        T = VariableInput("T", Index(call.args[0]));
        P = VariableInput("P", Index(call.args[1]));
        // The argument count is tested first because X is optional here; without it X remains 0.
        if (call.count > 2)
            X = VariableInput("X", Index(call.args[2]));
    }
    bool failed = false;
    if (call.function == EvalFunction::GetWD) {
        // The density routine needs a place for the wetness; the value is not used afterwards.
        double wetness = 0;
        const double rho = GetWaterDensityAveraged(-k, T, P, X, wetness, failed);
        if (failed) {
            err = kEvalBadArgument;
            return 0;
        }
        return ResultInTaskUnits(QuantityCode::D, QStringLiteral("KG/M^3"), rho, err);
    }
    const double s = GetWaterEntropyAveraged(-k, T, P, X, failed);
    if (failed) {
        err = kEvalBadArgument;
        return 0;
    }
    return EntropyInTaskUnits(s, err);
}

// The value of a strap table of kind `tableName` at x; the missing value
// gives -5.
double StrapValue(StrapTableSet& set, const QString& id, const QString& tableName, double x, int& err)
{
    // The look-up receives the table kind and the same name with a 2 added, for example "TANK" and
    // "TANK2".
    const double y = EvalStrapFunction(set, id, tableName, tableName + QLatin1Char('2'), x);
    // The missing value is a marker and not a quantity, so it is stopped here before a caller
    // converts its unit.
    if (IsMissingValue(y)) {
        err = kEvalBadArgument;
        return 0;
    }
    return y;
}

double TableFunction(const FunctionCall& call, int& err)
{
    const QString id = QString::fromStdString(std::string(call.tableId));
    const int i = Index(call.args[0]);
    switch (call.function) {
    case EvalFunction::TankTable: {
        const double y = StrapValue(gStrapTank, id, QStringLiteral("TANK"), VariableValue(Kind::V, i), err);
        // After a failure y is already 0, so one return serves both the failure and the internal
        // result.
        if (err != 0 || gEvalKeepInternal)
            return y;
        // the table's Y unit; the look-up gave the internal unit of its quantity
        const int at = FindStrapTable(gStrapTank, id);
        return Converted(ConvertToDefaultUnit(gTask, i, y, gStrapTank.YUnits.value(at), false), err);
    }
    case EvalFunction::DensityTable: {
        const double y = StrapValue(gStrapDens, id, QStringLiteral("DENS"), VariableInput("T", i), err);
        return err != 0 ? 0 : ResultInTaskUnits(QuantityCode::D, QStringLiteral("KG/M^3"), y, err);
    }
    case EvalFunction::ViscosityTable: {
        const double y = StrapValue(gStrapVisc, id, QStringLiteral("VISC"), VariableInput("T", i), err);
        return err != 0 ? 0 : ResultInTaskUnits(QuantityCode::DV, QStringLiteral("PAS"), y, err);
    }
    default:
        // The index is passed on unread, because the table itself determines which kind of
        // variable it names.
        return EvalAuxTableFunction(id, i, err);
    }
}

// T, P and X of a density or entropy call; false (-5) for a given
// temperature or pressure that is not positive. A density call whose
// temperature and pressure are both 0 is made at 273.15 K and 101325 Pa.
bool PropertyState(const FunctionCall& call, bool standardWhenZero, double& T, double& P, double& X, int& err)
{
    // The indexes are kept beside the values: an index of 0 means that nothing was given, and only
    // a given T or P is tested for being positive.
    const int tIndex = Index(call.args[2]);
    const int pIndex = Index(call.args[3]);
    T = VariableInput("T", tIndex);
    P = VariableInput("P", pIndex);
    X = VariableInput("X", Index(call.args[4]));
    // This test has to come before the positive test. With T index 4 holding 0 and P index 0, a
    // density call continues at 273.15 K and 101325 Pa, while an entropy call fails below because
    // 4 > 0 and T <= 0.
    if (standardWhenZero && T == 0 && P == 0) {
        T = kZeroCelsius;
        P = kStandardPressure;
        return true;
    }
    if ((tIndex > 0 && T <= 0) || (pIndex > 0 && P <= 0)) {
        err = kEvalBadArgument;
        return false;
    }
    return true;
}

}  // namespace

// A bad state ends the call before the composition is touched. The swapped composition then lasts
// until the function returns, so the property routine sees it and the task has its own values
// again afterwards.
double EvalStreamDensity(const FunctionCall& call, int& err)
{
    double T = 0, P = 0, X = 0;
    if (!PropertyState(call, true, T, P, X, err))
        return 0;
    const int stream = Index(call.args[0]);
    const int method = Index(call.args[1]);
    double wetness = 0, rho = 0;
    const PropertyCallComposition composition(stream, true, true);
    // A failure of the method has its own code, apart from the kEvalBadArgument that PropertyState
    // sets for a bad T or P.
    if (!GetDensityByModel(stream, method, T, P, X, wetness, rho)) {
        err = kEvalPropertyFailed;
        return 0;
    }
    return ResultInTaskUnits(QuantityCode::D, QStringLiteral("KG/M^3"), rho, err);
}

double EvalComponentDensity(const FunctionCall& call, int& err)
{
    double T = 0, P = 0, X = 0;
    if (!PropertyState(call, true, T, P, X, err))
        return 0;
    const int stream = Index(call.args[0]);
    const int component = Index(call.args[1]);
    // The basis is left alone here, so with calculated values this object changes nothing; with
    // measured values the concentrations are copied in.
    const PropertyCallComposition composition(stream, true, false);
    double rho = 0, meanMolarMass = 0;
    // A component of 0 or less asks for the density of the whole stream from its components; the
    // mean molar mass found on the way is dropped.
    const bool ok = component <= 0
                        ? GetStreamDensityFromComponents(stream, 0, false, false, T, P, X, rho, meanMolarMass)
                        : GetComponentDensityInStream(stream, component, 0, false, T, P, X, rho);
    if (!ok) {
        err = kEvalPropertyFailed;
        return 0;
    }
    return ResultInTaskUnits(QuantityCode::D, QStringLiteral("KG/M^3"), rho, err);
}

// T and P come from the variables of the stream's temperature and pressure models, not from
// arguments of the call. The molar mass is returned as the routine gives it, without a unit step.
double EvalStreamMolarMass(const FunctionCall& call, int& err)
{
    const int stream = Index(call.args[0]);
    const TaskModel& t = gTask;
    double T = VariableValue(Kind::T, t.ModelTemperature.value(stream).Variable);
    double P = VariableValue(Kind::P, t.ModelPressure.value(stream).Variable);
    if (gEvalKeepInternal) {
        T = ApplyUnitFactor(T, gFactorTempScale, gFactorTempOffset, true);
        P = ApplyUnitFactor(P, gFactorPressure, gFactorPressureOffset, true);
    }
    double m = 0;
    if (!GetStreamMeanMW(stream, T, P, gEvalMeasured, gEvalConvertInputs, m)) {
        err = kEvalBadArgument;
        return 0;
    }
    return m;
}

// Works like EvalStreamDensity but passes false for the standard state, so T and P that are both 0
// are not replaced.
double EvalStreamEntropy(const FunctionCall& call, int& err)
{
    double T = 0, P = 0, X = 0;
    if (!PropertyState(call, false, T, P, X, err))
        return 0;
    const int stream = Index(call.args[0]);
    const int method = Index(call.args[1]);
    bool failed = false;
    const PropertyCallComposition composition(stream, true, true);
    const double s = GetStreamEntropy(stream, method, T, P, X, failed, gEvalMeasured);
    if (failed) {
        err = kEvalPropertyFailed;
        return 0;
    }
    return EntropyInTaskUnits(s, err);
}

double EvalAuxTableFunction(const QString& tableId, int index, int& err)
{
    // Loading has to come before the search, which looks only in the set in memory.
    LoadStrapTables(gStrapAux, QStringLiteral("AUX"));
    const int at = FindStrapTable(gStrapAux, tableId);
    if (gStrapAux.Loaded == 0 || at < 0) {
        err = kEvalBadArgument;
        return 0;
    }
    // The table names its X quantity by a code text, kept for the units.
    const QString kind = GetAuxTableXKind(tableId);
    // The same code text is read in two ways: as the kind of the variable to fetch, and below as
    // the quantity whose unit is converted.
    double x = VariableValue(ParseKind(kind), index);
    if (gEvalConvertInputs) {
        const QuantityCode quantity = ParseQuantityCode(kind);
        const UnitValue v = ConvertFromTaskUnit(gTask, quantity, GetDefaultUnit(gTask, quantity), x, index);
        if (!v.ok()) {
            err = kEvalDivisionByZero;
            return 0;
        }
        x = v.value();
    }
    // The X value must be in its final unit by now, as the look-up takes it as a plain number.
    const double y = StrapValue(gStrapAux, tableId, QStringLiteral("AUX"), x, err);
    if (err != 0 || gEvalKeepInternal)
        return y;
    return Converted(ConvertValueToInternal(gTask, y, gStrapAux.YUnits.value(at), false), err);
}

double TaskFunctionHost::CallFunction(const FunctionCall& call, int& err)
{
    // Cleared first because the functions write err only on failure and test it between their
    // steps; an old code would make a good call look failed.
    err = 0;
    switch (call.function) {
    case EvalFunction::GetH:
    case EvalFunction::GetH2: return Enthalpy(call, err);
    case EvalFunction::GetSP:
    case EvalFunction::GetSP2:
    case EvalFunction::GetSPB:
    case EvalFunction::GetST:
    case EvalFunction::GetSTB: return Saturation(call, err);
    case EvalFunction::GetD: return EvalStreamDensity(call, err);
    case EvalFunction::GetD2: return EvalComponentDensity(call, err);
    case EvalFunction::GetE: return EvalStreamEntropy(call, err);
    case EvalFunction::GetWD:
    case EvalFunction::GetWE: return WaterFunction(call, err);
    case EvalFunction::GetMW: return EvalStreamMolarMass(call, err);
    case EvalFunction::TankTable:
    case EvalFunction::DensityTable:
    case EvalFunction::ViscosityTable:
    case EvalFunction::AuxTable: return TableFunction(call, err);
    // A function that is not listed above leaves the switch and is reported as an unknown name
    // with the value 0.
    default: break;
    }
    err = kEvalUnknownName;
    return 0;
}

}  // namespace voran
