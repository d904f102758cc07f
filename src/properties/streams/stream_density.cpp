#include "properties/streams/stream_density.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/basis/stream_composition.h"
#include "properties/basis/stream_composition_guard.h"
#include "properties/components/component_lookup.h"
#include "properties/errors/calc_error_log.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/component_methods.h"
#include "properties/streams/property_by_equation.h"
#include "properties/streams/stream_state.h"
#include "properties/water/water_properties.h"

namespace voran {

namespace {

constexpr int kFirstComponentMethod = -6;
constexpr int kLastComponentMethod = -16;
constexpr int kIdealGasMethod = -15;

bool Fail(int detail, double& density)
{
    gCalcError.ErrorCode = detail;
    density = 0;
    return false;
}

bool TaskInInternalUnits()
{
    return gTask.InternalUnits == -1;
}

// While it lives, the stream's composition is the pure component alone, a
// molar fraction 1 of type "F" (in the measured or the calculated values);
// the component list, the composition stream's basis and the element
// matrix are as before afterwards.
class PureComponentView {
public:
    PureComponentView(int stream, int component, bool measured)
        : master_(CompositionStreamOf(stream)), composition_(stream), elements_(gElements),
          concBasis_(ValueAt(gTask.ConcBasis, master_))
    {
        TaskModel& t = gTask;
        if (master_ >= 0 && master_ < t.ConcBasis.size())
            t.ConcBasis[master_] = 1;
        ComponentList& c = t.Components;
        Table2D<double>& values = measured ? c.ConcMeasured : c.ConcCalculated;
        for (int i = 1; i <= c.Count; ++i) {
            if (values.Contains(master_, i))
                values(master_, i) = i == component ? 1.0 : 0.0;
            if (c.ConcType.Contains(master_, i))
                c.ConcType(master_, i) = QStringLiteral("F");
        }
    }
    ~PureComponentView()
    {
        TaskModel& t = gTask;
        if (master_ >= 0 && master_ < t.ConcBasis.size())
            t.ConcBasis[master_] = concBasis_;
        composition_.restore();
        gElements = elements_;
    }
    PureComponentView(const PureComponentView&) = delete;
    PureComponentView& operator=(const PureComponentView&) = delete;

private:
    int master_;
    StreamCompositionGuard composition_;
    ElementMatrix elements_;
    int concBasis_;
};

bool IsComponentMethod(int code)
{
    return code <= kFirstComponentMethod && code >= kLastComponentMethod;
}

// The pure component's density by the method, its composition substituted
// for the stream's where the method reads one.
bool PureDensityByModel(int stream, int component, int code, bool measured, double T, double P, double X,
                        double& density)
{
    double wetness = 0;
    if (!IsComponentMethod(code))
        return GetDensityByModel(stream, code, T, P, X, wetness, density, measured);
    const PureComponentView pure(stream, component, measured);
    return GetDensityByModel(stream, code, T, P, X, wetness, density, measured);
}

}  // namespace

double IdealGasMolarDensity(double P, double T, int& code)
{
    code = 0;
    if (T <= 0 || P <= 0) {
        code = 5;
        return 0;
    }
    return P / 101325.0 / 0.082053 / T;
}

bool GetDensityByModel(int stream, int code, double T, double P, double X, double& wetness, double& density,
                       bool measured)
{
    wetness = 0;
    if (IsWaterMethod(code)) {
        bool failed = false;
        density = GetWaterDensity(code, T, P, X, wetness, failed);
        if (failed)
            density = 0;
        return !failed;
    }
    if (IsComponentMethod(code)) {
        int status = 0;
        density = GetDensityByComponentMethod(stream, code, T, P, status, measured);
        return status == 0;
    }
    // no method, a heat function or an unknown code: no density
    return Fail(kErrorDensityFailed, density);
}

bool GetStreamDensity(int stream, int code, double T, double P, double X, double& wetness, bool measured,
                      double& density)
{
    const TaskModel& t = gTask;
    gCalcError.ErrorCode = 0;
    gCalcError.PropertyName = QStringLiteral("Density");
    gCalcError.Temperature = T;
    gCalcError.Pressure = P;
    SetCalcErrorStream(stream);
    wetness = 0;
    const StreamProperty given = ValueAt(t.Density, stream);
    if (given.Variable >= 1) {
        const VariableList& v = t.Auxiliaries;
        density = ValueAt(measured ? v.MeasuredValue : v.CalculatedValue, given.Variable);
        return true;
    }
    const bool ok = given.Equation >= 1 ? GetDensityByEquation(given.Equation, measured, density)
                                        : GetDensityByModel(stream, code, T, P, X, wetness, density, measured);
    if (!ok)
        LogCalcError(QString(), true);
    return ok;
}

bool GetComponentDensityInStream(int stream, int component, int code, bool measured, double T, double P, double X,
                                 double& density)
{
    if (code == 0) {
        const StreamState s = GetStreamTPX(stream, measured, !TaskInInternalUnits());
        code = s.code;
        T = s.T;
        P = s.P;
        X = s.X;
    }
    const int water = GetWaterComponentIndex();
    const int steam = GetSteamComponentIndex();
    if (code != kIdealGasMethod && component != 0 && component == water) {
        const Fractions c = GetStreamConcentrations(stream, measured);
        if (c.at(water) != 0) {
            double wetness = 0;
            bool failed = false;
            const double rho = GetWaterDensity(kModelH2OTP, T, P, X, wetness, failed);
            if (!failed && wetness > 0) {
                density = rho;
                return true;
            }
        }
    }
    if (code == kIdealGasMethod && component != 0 && (component == water || component == steam)) {
        int idealCode = 0;
        const double n = IdealGasMolarDensity(P, T, idealCode);
        if (idealCode == 0) {
            density = ValueAt(gTask.Components.MolarMass, component) * n;
            return true;
        }
    }
    return PureDensityByModel(stream, component, code, measured, T, P, X, density);
}

bool GetPureComponentDensity(int stream, int component, int code, bool measured, double T, double P, double X,
                             double& density)
{
    double wetness = 0;
    if (component == 0)
        return GetDensityByModel(stream, kModelH2OTP, T, P, X, wetness, density);
    if (code == 0)
        code = GetStreamTPX(stream, measured, false).code;
    return PureDensityByModel(stream, component, code, measured, T, P, X, density);
}

bool GetStreamDensityFromComponents(int stream, int code, bool measured, bool taskUnits, double T, double P, double X,
                                    double& density, double& meanMolarMass)
{
    density = 0;
    meanMolarMass = 0;
    Fractions phi = GetStreamConcentrations(stream, measured);
    if (taskUnits)
        for (double& v : phi)
            v = ConcentrationAsFraction(v);
    NormalizeFractions(phi, ZeroTolerance());
    if (!EnsureTaskMolarMasses())
        return false;
    if (code == 0)
        code = GetStreamTPX(stream, measured, false).code;
    const Fractions m = TaskMolarMasses();
    double mass = 0, moles = 0;
    for (int i = 1; i <= ComponentCount(phi); ++i) {
        if (m[i] == 0)
            continue;
        double rho = 0;
        if (!GetComponentDensityInStream(stream, i, code, measured, T, P, X, rho))
            return false;
        mass += phi[i] * rho;
        moles += phi[i] * rho / m[i];
    }
    if (moles <= 0)
        return Fail(kErrorComposition, density);
    density = mass;
    meanMolarMass = mass / moles;
    return true;
}

}  // namespace voran
