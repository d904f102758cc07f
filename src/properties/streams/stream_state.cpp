#include "properties/streams/stream_state.h"

#include "core/task/task.h"
#include "core/units/units.h"
#include "properties/water/water_properties.h"

namespace voran {

namespace {

constexpr double kNormalTemperature = 273.15;  // K
constexpr double kNormalPressure = 101325.0;   // Pa

double ValueOf(const VariableList& list, int index, bool measured)
{
    return ValueAt(measured ? list.MeasuredValue : list.CalculatedValue, index);
}

double ToInternal(QuantityCode quantity, double value)
{
    const UnitValue v = ConvertByVariableType(gTask, quantity, value, true, 0);
    return v.ok() ? v.value() : value;
}

}  // namespace

double GetMeanPipePressure(double p1, double p2)
{
    if ((p1 + p2) / 2 <= 0)
        return 0;
    return 2.0 / 3.0 * (p1 + p2 - p1 * p2 / (p1 + p2));
}

PipeEndValues GetPipeEndValues(int stream, bool measured)
{
    const TaskModel& t = gTask;
    PipeEndValues e;
    e.code = -ValueAt(t.PropertyModel, stream).Variable;
    e.T1 = ValueOf(t.Temperatures, ValueAt(t.PipeTemperature1, stream), measured);
    e.T2 = ValueOf(t.Temperatures, ValueAt(t.PipeTemperature2, stream), measured);
    const int from = ValueAt(t.FromNode, stream);
    const int to = ValueAt(t.ToNode, stream);
    e.P1 = ValueOf(t.Pressures, ValueAt(t.Nodes.PressureVar, from), measured);
    e.P2 = ValueOf(t.Pressures, ValueAt(t.Nodes.PressureVar, to), measured);
    e.z1 = ValueAt(t.Nodes.Elevation, from);
    e.z2 = ValueAt(t.Nodes.Elevation, to);
    if (e.code == kModelH2OLTP)
        e.X = 1;
    else if (e.code == kModelH2OVTP)
        e.X = 0;
    return e;
}

StreamState GetStreamTPX(int stream, bool measured, bool convert)
{
    const TaskModel& t = gTask;
    StreamState s;
    s.code = -ValueAt(t.PropertyModel, stream).Variable;
    if (ValueAt(t.Hydraulic, stream) != 0) {
        const PipeEndValues e = GetPipeEndValues(stream, measured);
        s.T = (e.T1 + e.T2) / 2;
        s.P = GetMeanPipePressure(e.P1, e.P2);
        s.X = e.X;
    } else {
        s.T = ValueOf(t.Temperatures, ValueAt(t.ModelTemperature, stream).Variable, measured);
        s.P = ValueOf(t.Pressures, ValueAt(t.ModelPressure, stream).Variable, measured);
        s.X = ValueOf(t.Wetnesses, ValueAt(t.ModelWetness, stream).Variable, measured);
    }
    if (convert) {
        s.T = ToInternal(QuantityCode::T, s.T);
        s.P = ToInternal(QuantityCode::P, s.P);
        s.X = ToInternal(QuantityCode::X, s.X);
    }
    if (s.code < 0 && ValueAt(t.FlowBasis, stream) == 3) {
        s.T = kNormalTemperature;
        s.P = kNormalPressure;
        s.X = 0;
    }
    return s;
}

}  // namespace voran
