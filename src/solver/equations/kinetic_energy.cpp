#include "solver/equations/kinetic_energy.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "properties/properties.h"

namespace voran {

namespace {

constexpr double kPi = 3.14159265358979;

}  // namespace

double GetSpecificKineticEnergy(double massFlow, double density, double diameter)
{
    const double a = density * kPi * diameter * diameter;
    if (IsNearZero(a))
        return 0.0;
    const double v = 4.0 * massFlow / a;
    return v * v / 2.0;
}

double GetStreamKineticEnergy(int stream, int densityModel, double factor, double T, double P, double X,
                              bool convert, double& density, bool& done)
{
    done = false;
    density = 0.0;
    const TaskModel& t = gTask;
    double massFactor = 1.0;
    switch (t.BalanceBasis) {
    case 0:
    case 1: {
        double wetness = 0.0;
        if (!GetStreamDensity(stream, densityModel, T, P, X, wetness, false, density))
            return 0.0;
        if (t.BalanceBasis == 1 && !GetStreamMeanMW(stream, T, P, false, false, massFactor))
            return 0.0;
        break;
    }
    case 2:
        density = 1.0;
        massFactor = 0.0;
        Beep();
        break;
    case 3:
        massFactor = 0.0;
        break;
    default:
        return 0.0;
    }
    double flow = ValueAt(t.Streams.CalculatedValue, stream);
    double diameter = GetStreamPipeParameter(stream);
    if (convert) {
        double unitFactor = 0.0;
        flow = MassRateToBase(t.Units.FlowRate, flow, unitFactor);
        diameter = LengthToMetres(t.Units.Length, diameter, unitFactor);
    }
    const double period = IsNearZero(t.PeriodFactor) ? 1.0 : t.PeriodFactor;
    const double massFlow = flow * factor / period * massFactor;
    done = true;
    return GetSpecificKineticEnergy(massFlow, density, diameter);
}

double GetTerminalKineticEnergy(int heatNode, int stream, int k, double factor, double& density, bool& failed,
                                bool convert)
{
    failed = false;
    density = 0.0;
    if (IsNotPositive(GetStreamPipeParameter(stream)))
        return 0.0;
    const TaskModel& t = gTask;
    double entropy = 0.0;
    TerminalState s = GetNodeTerminalWetness(heatNode, k, false, entropy);
    int model = GetStreamTPX(stream, false, false).code;
    if (model == 0)
        model = MapEnthalpyToDensityModel(s.code);
    if (convert) {
        s.T = ConvertTemperature(t.Units.Temperature, QStringLiteral("K"), s.T);
        s.P = ConvertPressure(t, t.Units.Pressure, QStringLiteral("PA"), s.P);
        s.X = ConvertConcentrationUnits(t.Units.Wetness, QStringLiteral("%/100"), s.X).valueOr(s.X);
    }
    const int node = ValueAt(t.HeatNodes.Node, heatNode);
    if (IsNotPositive(s.P) && ValueAt(t.Nodes.Hydraulic, node) > 0)
        s.P = ValueAt(t.Pressures.CalculatedValue, ValueAt(t.Nodes.PressureVar, node));
    bool done = false;
    const double e = GetStreamKineticEnergy(stream, model, factor, s.T, s.P, s.X, convert, density, done);
    failed = !done;
    return done ? e : 0.0;
}

}  // namespace voran
