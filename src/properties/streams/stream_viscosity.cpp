#include "properties/streams/stream_viscosity.h"

#include "core/messages/message_service.h"
#include "core/task/task_model.h"
#include "properties/basis/component_method_fractions.h"
#include "properties/basis/stream_composition.h"
#include "properties/element_matrix.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/component_methods.h"
#include "properties/streams/stream_density.h"
#include "properties/streams/stream_state.h"
#include "properties/water/water_properties.h"
#include "solver/texts/calc_error_log.h"

namespace voran {

namespace {

constexpr int kLastMethod = -16;
constexpr int kFirstComponentMethod = -6;

bool isWaterMethod(int code)
{
    return code <= kModelH2OPX && code >= kModelH2OVTP;
}

// While it lives, a humid-gas stream is seen in a molar basis with its water
// among the components; everything it changed is put back at the end.
class HumidGasView {
public:
    HumidGasView(int stream, bool measured, bool taskUnits)
        : stream_(stream), master_(CompositionStreamOf(stream)), components_(gTask.Components), elements_(gElements),
          balanceBasis_(gTask.BalanceBasis), flowBasis_(ValueAt(gTask.FlowBasis, stream)),
          concBasis_(ValueAt(gTask.ConcBasis, master_))
    {
        TaskModel& t = gTask;
        t.BalanceBasis = 1;
        if (stream_ >= 0 && stream_ < t.FlowBasis.size())
            t.FlowBasis[stream_] = 1;
        ok_ = ConvertHumidGasConcentrations(stream, measured, taskUnits);
        if (master_ >= 0 && master_ < t.ConcBasis.size())
            t.ConcBasis[master_] = 1;
    }
    ~HumidGasView()
    {
        TaskModel& t = gTask;
        if (stream_ >= 0 && stream_ < t.FlowBasis.size())
            t.FlowBasis[stream_] = flowBasis_;
        if (master_ >= 0 && master_ < t.ConcBasis.size())
            t.ConcBasis[master_] = concBasis_;
        t.BalanceBasis = balanceBasis_;
        t.Components = components_;
        gElements = elements_;
    }
    HumidGasView(const HumidGasView&) = delete;
    HumidGasView& operator=(const HumidGasView&) = delete;
    bool ok() const { return ok_; }

private:
    int stream_;
    int master_;
    ComponentList components_;
    ElementMatrix elements_;
    int balanceBasis_;
    int flowBasis_;
    int concBasis_;
    bool ok_ = false;
};

bool isHumidGas(int stream)
{
    const TaskModel& t = gTask;
    return ValueAt(t.Density, stream).Variable < 1 && ValueAt(t.Density, stream).Equation < 1 &&
           ValueAt(t.ConcBasis, CompositionStreamOf(stream)) >= 10;
}

}  // namespace

double GetStreamViscosity(int stream, int code, double T, double P, double X, double& wetness, double& density,
                          bool& failed, bool measured)
{
    const TaskModel& t = gTask;
    CalcErrorContext& c = gCalcError;
    failed = false;
    c.ErrorCode = 0;
    c.PropertyName = QStringLiteral("Viscosity");
    c.Temperature = T;
    c.Pressure = P;
    c.ItemName = ValueAt(t.Streams.Name, stream);
    wetness = density = 0.0;
    double mu = 0.0;
    const StreamProperty given = ValueAt(t.Viscosity, stream);
    if (given.Variable >= 1) {
        mu = ValueAt(t.Auxiliaries.CalculatedValue, given.Variable);
        failed = !GetStreamDensity(stream, code, T, P, X, wetness, false, density);
    } else if (given.Equation >= 1) {
        c.ErrorCode = kErrorMethodNotAvailable;  // viscosities given by user equations
        failed = true;
    } else if (code > 0 || code < kLastMethod) {
        if (code > 0)
            return 0.0;
        Beep();
        return 0.0;
    } else if (code == 0) {
        Beep();
        failed = true;
    } else if (isWaterMethod(code)) {
        mu = GetWaterViscosity(code, T, P, X, wetness, density, failed);
    } else if (code <= kFirstComponentMethod) {
        // the component method logs its own failure
        int status = 0;
        mu = GetViscosityByComponentMethod(stream, code, T, P, density, status, measured);
        failed = status != 0;
    }
    if (failed) {
        LogCalcError(QString(), true);
        wetness = density = 0.0;
        return 0.0;
    }
    return mu;
}

double GetStreamDensityHumidGas(int stream, double T, double P, double X, bool measured, bool taskUnits,
                                bool& failed)
{
    const int position = ValueAt(gTask.PropertyModel, stream).Variable;
    const int code = -position;
    double wetness = 0.0, density = 0.0;
    if (isHumidGas(stream) && !(position >= 1 && position <= 5)) {
        HumidGasView view(stream, measured, taskUnits);
        failed = !view.ok() || !GetStreamDensity(stream, code, T, P, X, wetness, measured, density);
    } else {
        failed = !GetStreamDensity(stream, code, T, P, X, wetness, measured, density);
    }
    return failed ? 0.0 : density;
}

double GetStreamViscosityHumidGas(int stream, bool measured, bool taskUnits, double& density, bool& failed)
{
    const StreamState s = GetStreamTPX(stream, measured, taskUnits);
    double wetness = 0.0, mu = 0.0;
    density = 0.0;
    if (isHumidGas(stream) && !isWaterMethod(s.code)) {
        HumidGasView view(stream, measured, taskUnits);
        failed = !view.ok();
        if (!failed)
            mu = GetStreamViscosity(stream, s.code, s.T, s.P, s.X, wetness, density, failed, measured);
    } else {
        mu = GetStreamViscosity(stream, s.code, s.T, s.P, s.X, wetness, density, failed, measured);
    }
    if (failed) {
        density = 0.0;
        return 0.0;
    }
    return mu;
}

}  // namespace voran
