// The network sections: junctions with their demands, reservoirs, pipes,
// the reservoirs' initial quality and the options that follow the water's
// temperature.
#include "analysis/epanet/epanet_sections.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/properties.h"

#include <QRegularExpression>

#include <cstdlib>

namespace voran {

namespace {

// Writes the junctions, reservoirs, pipes, quality and options of the EPANET image and supplies
// the lookups that the tank and pump builders share. IsTankNode sorts the hydraulic nodes: those
// it rejects become junctions, those it flags as reservoirs go to the reservoir and quality
// sections, and the remaining tanks are left to BuildTanks. Values pass through TaskValue, which
// takes calculated or measured numbers by the state of the solve, and lengths through
// TaskLengthToFeet. Each builder clears its section before filling it, so it can be repeated. Task
// items are counted from 1.
constexpr double kAtmospherePa = 101325;
// EPANET takes IDs of up to 31 characters without blanks, semicolons and
// quotation marks.
constexpr int kMaxIdLength = 31;

// Dynamic viscosity over density of water at T and one atmosphere; 0 when it fails.
double KinematicViscosityAt(double kelvin)
{
    double fraction = 0, density = 0;
    bool failed = false;
    const double mu = GetWaterViscosity(kModelH2OTP, kelvin, kAtmospherePa, 0, fraction, density, failed);
    return failed || density <= 0 ? 0 : mu / density;
}

QString NodeId(int node)
{
    return gTask.Nodes.Id.value(node);
}

QString StreamName(int stream)
{
    return gTask.Streams.Name.value(stream);
}

// Tank nodes whose stock is fixed at zero.
QList<int> ReservoirNodes()
{
    QList<int> nodes;
    for (int n : NetworkNodes()) {
        bool reservoir = false;
        if (IsTankNode(n, reservoir) && reservoir)
            nodes << n;
    }
    return nodes;
}

bool IsUnusableId(const QString& id)
{
    // The blanks include tabs, which matter doubly here because the fields of a line are joined by
    // tabs.
    static const QRegularExpression bad(QStringLiteral("[\\s;\"]"));
    return id.isEmpty() || id.size() > kMaxIdLength || bad.match(id).hasMatch();
}

}  // namespace

bool ReadsCalculatedValues()
{
    // Every other state of Solved makes TaskValue read measured values. The flow conversions
    // receive the same choice, so the two must stay in step.
    return gTask.Solved == -1;
}

double TaskValue(const VariableList& list, int item)
{
    // An item number outside the list counts as 0. A pipe with roughness number 0, for example, is
    // written with zero roughness.
    if (item < 1 || item > list.Count)
        return 0;
    return ReadsCalculatedValues() ? ValueAt(list.CalculatedValue, item) : ValueAt(list.MeasuredValue, item);
}

bool IsFixedAtZero(const VariableList& list, int item)
{
    // Looks at the measured value even after a solve, so the answer does not depend on
    // ReadsCalculatedValues.
    return list.Type.value(item).trimmed().toUpper() == QLatin1String("F") && IsNearZero(ValueAt(list.MeasuredValue, item));
}

double TaskLengthToFeet(double value)
{
    // 3.048 m becomes 10 ft. A length unit that does not convert passes the number through
    // unchanged.
    return ConvertLength(gTask.Units.Length, QStringLiteral("FT"), value).valueOr(value);
}

bool FirstTemperatureKelvin(double& kelvin)
{
    // Leaves kelvin as it was, and PumpedDensity relies on this for its default temperature.
    if (gTask.Temperatures.Count < 1)
        return false;
    kelvin = ConvertTemperature(gTask.Units.Temperature, QStringLiteral("K"), TaskValue(gTask.Temperatures, 1));
    return true;
}

double WaterDensityAt(double kelvin)
{
    double fraction = 0;
    bool failed = false;
    const double rho = GetWaterDensity(kModelH2OTP, kelvin, kAtmospherePa, 0, fraction, failed);
    // 0 stands for failure, so callers test for a positive density before they divide by it.
    return failed ? 0 : rho;
}

QString CurveId(const QString& name)
{
    // Curve lines and the tank and pump lines that name them all go through here, so a change of
    // spelling reaches both sides.
    return name.toUpper();
}

bool IsTankNode(int node, bool& reservoir)
{
    reservoir = false;
    const TaskModel& t = gTask;
    if (CountStockStreams(true) == 0 || ValueAt(t.Nodes.Hydraulic, node) != 1)
        return false;
    for (int k = 1; k <= ValueAt(t.Nodes.StreamCount, node); ++k) {
        // The node's stream entries carry a sign, which has no part in this test, so the number is
        // used without it.
        const int s = std::abs(t.Nodes.Streams.At(node, k));
        if (s < 1 || ValueAt(t.Stock, s) != 1 || IsStockCompanionName(StreamName(s)))
            continue;
        // The first stock stream that passes the test settles the matter; later ones are not
        // looked at.
        reservoir = IsFixedAtZero(t.Streams, s);
        return true;
    }
    return false;
}

QList<int> NetworkNodes()
{
    QList<int> nodes;
    for (int n = 1; n <= gTask.Nodes.Count; ++n)
        if (ValueAt(gTask.Nodes.Hydraulic, n) == 1)
            nodes << n;
    return nodes;
}

double GetJunctionDemand(int node, QList<int>& streams, QStringList& notes)
{
    const TaskModel& t = gTask;
    streams.clear();
    double demand = 0;
    for (int k = 1; k <= ValueAt(t.Nodes.StreamCount, node); ++k) {
        const int signedStream = t.Nodes.Streams.At(node, k);
        const int s = std::abs(signedStream);
        // Heat flows and amounts in store are no demand.
        if (s < 1 || ValueAt(t.Hydraulic, s) == 1 || ValueAt(t.Energy, s) == 1 || ValueAt(t.Stock, s) == 1)
            continue;
        const QString unit = GetVariableUnitText(t.Units, Kind::MF, ValueAt(t.FlowBasis, s));
        double gpm = 0;
        // A flow that fails to convert is skipped before it joins streams, so that list matches
        // the flows summed in demand.
        if (!ConvertStreamFlowBasis(s, unit, QStringLiteral("GAL/MIN"), TaskValue(t.Streams, s), gpm,
                                    !ReadsCalculatedValues())) {
            notes << GetText(9498).arg(StreamName(s), NodeId(node));
            continue;
        }
        streams << s;
        // The direction is read from the stream's end node, not from the sign of the entry. With
        // 30 entering and 50 leaving, the demand is 20.
        const bool entering = ValueAt(t.ToNode, s) == node;
        demand += entering ? -gpm : gpm;
    }
    return demand;
}

void BuildJunctions(EpanetInput& input)
{
    QStringList& lines = input.sections[inp::kJunctions].lines;
    lines.clear();
    for (int n : NetworkNodes()) {
        bool reservoir = false;
        // True for tanks and reservoirs alike, so both are left out whatever the flag says.
        if (IsTankNode(n, reservoir))
            continue;
        QList<int> streams;
        bool external = false;
        // The demand is worked out only if at least one stream at the node is not hydraulic.
        // Otherwise the node gets a plain 0.
        for (int k = 1; k <= ValueAt(gTask.Nodes.StreamCount, n); ++k)
            external = external || ValueAt(gTask.Hydraulic, std::abs(gTask.Nodes.Streams.At(n, k))) != 1;
        const QString demand =
            external ? InpNumber(GetJunctionDemand(n, streams, input.notes)) : QStringLiteral("0");
        lines << InpLine({NodeId(n), InpNumber(TaskLengthToFeet(ValueAt(gTask.Nodes.Elevation, n))), demand, QString(),
                          QStringLiteral(";")});
    }
}

void BuildReservoirs(EpanetInput& input)
{
    QStringList& lines = input.sections[inp::kReservoirs].lines;
    lines.clear();
    for (int n : ReservoirNodes())
        lines << InpLine({NodeId(n), InpNumber(TaskLengthToFeet(ValueAt(gTask.Nodes.Elevation, n))), QString(),
                          QStringLiteral(";")});
}

void BuildQuality(EpanetInput& input)
{
    QStringList& lines = input.sections[inp::kQuality].lines;
    lines.clear();
    for (int n : ReservoirNodes())
        lines << InpLine({NodeId(n), QStringLiteral("1")});
}

void BuildPipes(EpanetInput& input)
{
    const TaskModel& t = gTask;
    QStringList& lines = input.sections[inp::kPipes].lines;
    lines.clear();
    for (int s = 1; s <= t.Streams.Count; ++s) {
        if (ValueAt(t.Hydraulic, s) != 1 || ValueAt(t.PumpCount, s) >= 1)
            continue;
        // A diameter of 0.3048 m is 1 ft and is written as 12 inches.
        const double inches = TaskLengthToFeet(ValueAt(t.PipeDiameter, s)) * 12;
        // PipeRoughness holds the number of an entry in the roughness list, not a roughness. A
        // value of 0.0003048 m there is 0.001 ft and is written as 1.
        const double milliFeet = TaskLengthToFeet(TaskValue(t.Roughnesses, ValueAt(t.PipeRoughness, s))) * 1000;
        lines << InpLine({StreamName(s), NodeId(ValueAt(t.FromNode, s)), NodeId(ValueAt(t.ToNode, s)),
                          InpNumber(TaskLengthToFeet(ValueAt(t.PipeLength, s))), InpNumber(inches),
                          InpNumber(milliFeet), QStringLiteral("0"),
                          IsFixedAtZero(t.Streams, s) ? QStringLiteral("CLOSED") : QStringLiteral("OPEN"),
                          QStringLiteral(";")});
    }
}

void BuildOptions(EpanetInput& input)
{
    // Specific gravity against water at 4 C, viscosity against the kinematic
    // viscosity of water at 20 C; a task without temperatures has water at those.
    double gravity = 1, viscosity = 1, kelvin = 0;
    if (FirstTemperatureKelvin(kelvin)) {
        const double rho4 = WaterDensityAt(277.15);
        const double nu20 = KinematicViscosityAt(293.15);
        const double rho = WaterDensityAt(kelvin);
        const double nu = KinematicViscosityAt(kelvin);
        // The two ratios are guarded separately, so a failed property leaves just its own option
        // at 1. A density of 983.2 against 1000 gives a gravity of 0.9832.
        if (rho4 > 0 && rho > 0)
            gravity = rho / rho4;
        if (nu20 > 0 && nu > 0)
            viscosity = nu / nu20;
    }
    const QString six = QStringLiteral("0.000000");
    // The first two entries bind the other builders: flows are converted to gallons per minute,
    // lengths to ft and roughness to millifeet to suit them. Changing the units or the headloss
    // formula here means changing those conversions too.
    const QList<QStringList> fixed = {
        {"Units", "GPM"},
        {"Headloss", "D-W"},
        {"Specific Gravity", FormatPattern(gravity, six)},
        {"Viscosity", FormatPattern(viscosity, six)},
        {"Trials", "40"},
        {"Accuracy", "0.001"},
        {"CHECKFREQ", "2"},
        {"MAXCHECK", "10"},
        {"DAMPLIMIT", "0"},
        {"Unbalanced", "Continue 10"},
        {"Pattern", "1"},
        {"Demand Multiplier", "1.0"},
        {"Emitter Exponent", "0.5"},
        {"Quality", "Chlorine mg/L"},
        {"Diffusivity", "1"},
        {"Tolerance", "0.01"},
    };
    QStringList& lines = input.sections[inp::kOptions].lines;
    lines.clear();
    for (const QStringList& fields : fixed)
        lines << InpLine(fields);
}

// Unusable names are reported but still written as they are. The curve names are covered as well,
// being the same node and stream names in capitals. A name that occurs twice is noted twice.
void NoteUnusableIds(EpanetInput& input)
{
    QStringList names;
    for (int n : NetworkNodes())
        names << NodeId(n);
    for (int s = 1; s <= gTask.Streams.Count; ++s)
        if (ValueAt(gTask.Hydraulic, s) == 1)
            names << StreamName(s);
    for (const QString& name : names)
        if (IsUnusableId(name))
            input.notes << GetText(9499).arg(name);
}

}  // namespace voran
