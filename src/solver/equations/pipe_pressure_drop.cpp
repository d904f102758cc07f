#include "solver/equations/pipe_pressure_drop.h"

#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "solver/kernel/pipe_friction.h"

namespace voran {

namespace {

constexpr int kHydraulicErrorCode = 12;

// A task without a period (none set) is taken per second.
double periodFactor()
{
    const double f = gTask.PeriodFactor;
    return f > 0.0 ? f : 1.0;
}

bool taskInTaskUnits() { return gTask.InternalUnits != -1; }

// mu and rho of the pipe's state; false when they cannot be computed.
bool pipeFluid(int stream, const StreamState& state, double& mu, double& rho)
{
    bool failed = false;
    const TaskModel& t = gTask;
    if (ValueAt(t.ConcBasis, CompositionStreamOf(stream)) > 9) {
        mu = GetStreamViscosityHumidGas(stream, false, taskInTaskUnits(), rho, failed);
    } else {
        double wetness = 0.0;
        mu = GetStreamViscosity(stream, state.code, state.T, state.P, state.X, wetness, rho, failed, false);
    }
    return !failed;
}

}  // namespace

PipePressureDrop GetPipePressureDrop(int stream)
{
    const TaskModel& t = gTask;
    PipePressureDrop r;
    const StreamState state = GetStreamTPX(stream, false, taskInTaskUnits());
    engine::PipeFlow pipe;
    pipe.lengthM = ValueAt(t.PipeLength, stream);
    pipe.diameterM = ValueAt(t.PipeDiameter, stream);
    pipe.roughnessM = ValueAt(t.Roughnesses.CalculatedValue, ValueAt(t.PipeRoughness, stream));
    if (!pipeFluid(stream, state, pipe.viscosityPaS, pipe.densityKgM3)) {
        r.failed = true;
        return r;
    }
    r.densityKgM3 = pipe.densityKgM3;
    r.viscosityPaS = pipe.viscosityPaS;
    const double flow = GetStreamValue(stream, false) / periodFactor();
    switch (t.BalanceBasis) {
    case 0:
        pipe.volumeFlowM3S = pipe.densityKgM3 > 0.0 ? flow / pipe.densityKgM3 : 0.0;
        break;
    case 1: {
        double molarMass = 0.0;
        if (!GetStreamMeanMW(stream, state.T, state.P, false, taskInTaskUnits(), molarMass))
            return PipePressureDrop{.failed = true};
        pipe.volumeFlowM3S = pipe.densityKgM3 > 0.0 ? flow * molarMass / pipe.densityKgM3 : 0.0;
        break;
    }
    case 2:
        pipe.volumeFlowM3S = flow;
        break;
    case 3:
        pipe.volumeFlowM3S = 0.0;
        break;
    default:
        return r;  // a count has no volume
    }
    engine::PipeFriction f;
    if (!engine::pipeFrictionDrop(pipe, ZeroTolerance(), f))
        return PipePressureDrop{.failed = true};
    r.dropPa = f.dropPa;
    r.contentMassKg = f.contentMassKg;
    r.frictionFactor = f.frictionFactor;
    r.reynolds = f.reynolds;
    return r;
}

double GetPipePressureLoss(int stream, double& density, double& contentMass, bool& failed)
{
    const TaskModel& t = gTask;
    const PipePressureDrop d = GetPipePressureDrop(stream);
    density = d.densityKgM3;
    contentMass = d.contentMassKg;
    failed = d.failed;
    if (failed) {
        CalcErrorContext& c = gCalcError;
        c.ObjectKind = QStringLiteral("HS");
        c.ObjectName = ValueAt(t.Streams.Name, stream);
        c.ErrorCode = kHydraulicErrorCode;
        LogCalcError(QString(), true);
        return 0.0;
    }
    const double zStart = ValueAt(t.Nodes.Elevation, ValueAt(t.FromNode, stream));
    const double zEnd = ValueAt(t.Nodes.Elevation, ValueAt(t.ToNode, stream));
    return d.dropPa - (zStart - zEnd) * d.densityKgM3 * engine::kStandardGravity;
}

double GetPumpPressureRise(int stream)
{
    const TaskModel& t = gTask;
    const int pumps = ValueAt(t.PumpCount, stream);
    if (ValueAt(t.Energy, stream) != 0 || ValueAt(t.Stock, stream) != 0 || pumps <= 0)
        return 0.0;
    const QString from = GetBasisUnitText(Kind::MF, t.BalanceBasis);
    const QString to = GetVariableUnitText(t.Units, ParseKind(GetStreamQuantityCode(stream)), ValueAt(t.FlowBasis, stream));
    double q = 0.0;
    if (!ConvertStreamFlowBasis(stream, from, to, GetStreamValue(stream, false), q, false))
        return 0.0;
    q = q / periodFactor() / pumps;
    if (IsNegative(q))
        q = 0.0;
    auto coef = [&](int k) { return t.PumpCoef.At(stream, k); };
    return (coef(0) + (coef(1) + (coef(2) + coef(3) * q) * q) * q) * gFactorPressure;
}

}  // namespace voran
