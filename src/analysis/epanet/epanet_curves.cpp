// Tanks with the volume curves of their strapping tables, and pumps with the
// head curves of their characteristics.
#include "analysis/epanet/epanet_sections.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "properties/properties.h"

#include <vector>

namespace voran {

namespace {

// Fills the tank and pump sections of the EPANET image together with the curves they refer to.
// Tanks take their points from the strapping tables, pumps from the cubic in their coefficients,
// and both are converted to the units of the input file. The two builders share the curves
// section: each first removes the blocks of its own kinds, then BuildTanks puts its curves in
// front and BuildPumps adds its curves at the end. That keeps the order whichever runs first and
// lets either be repeated. Curves that cannot be made leave a text in the notes.
constexpr double kGravity = 9.80665;  // m/s2
constexpr double kFootMetres = 0.3048;

QString Rounded6(double x)
{
    return InpNumber(epanet::RoundDecimals(x, 6));
}

std::array<double, 4> PumpCoefficients(int stream)
{
    std::array<double, 4> a {};
    for (int k = 0; k < 4; ++k)
        a[std::size_t(k)] = gTask.PumpCoef.At(stream, k);
    return a;
}

// The water the pumps lift, at the task's first temperature.
double PumpedDensity()
{
    // Stays in force when the task has no temperature, because FirstTemperatureKelvin then leaves
    // its argument untouched.
    double kelvin = 277.15;
    FirstTemperatureKelvin(kelvin);
    const double rho = WaterDensityAt(kelvin);
    // WaterDensityAt reports failure as 0. The fallback keeps the divisor in the head conversion
    // positive.
    return rho > 0 ? rho : 1000;
}

// The tank's points in ft and ft3; false when a unit is no length or volume.
bool TankPointsInFeet(const StrapTableSet& set, int table, TankCurve& curve)
{
    const QString xUnit = set.XUnits.at(table);
    const QString yUnit = set.YUnits.at(table);
    const StrapPointSet& points = set.PointSets.at(table);
    // One point that does not convert rejects the whole table. The curve may then hold the points
    // before it, so callers must go by the return value.
    for (int k = 0; k < points.X.size(); ++k) {
        const UnitValue level = ConvertLength(xUnit, QStringLiteral("FT"), points.X.at(k));
        const UnitValue volume = ConvertVolume(yUnit, QStringLiteral("CFT"), points.Y.at(k));
        if (!level.ok() || !volume.ok())
            return false;
        curve.levels << level.value();
        curve.volumes << volume.value();
    }
    // Limits that the table does not hold (or that say nothing) are those of its points.
    double low = set.XMin.at(table), high = set.XMax.at(table);
    // Written as a negation so that a NaN limit also falls back to the points, as do equal limits
    // such as 0 and 0.
    if (!(high > low)) {
        low = points.X.first();
        high = points.X.last();
    }
    curve.minLevel = ConvertLength(xUnit, QStringLiteral("FT"), low).valueOr(0);
    curve.maxLevel = ConvertLength(xUnit, QStringLiteral("FT"), high).valueOr(0);
    return true;
}

void AppendPumpCurve(EpanetInput& input, int stream)
{
    const TaskModel& t = gTask;
    const QString name = t.Streams.Name.value(stream);
    const std::array<double, 4> a = PumpCoefficients(stream);
    const epanet::PumpRange range = epanet::PumpMaximumFlow(a, ZeroTolerance());
    if (!range.hasCharacteristic) {
        Beep();
        input.notes << GetText(9495).arg(name);
        return;
    }
    // The curve is that of the stream's pumps side by side: each carries its
    // share of the stream's flow at the same head.
    const int pumps = ValueAt(t.PumpCount, stream);
    // Needs at least one pump, which BuildPumps has checked. A stream flow of 300 through 3 pumps
    // gives 100 per pump.
    const double qOperating = TaskValue(t.Streams, stream) / pumps;
    std::vector<double> flows;
    // An operating flow inside the pump's range gives three points: with qMax = 150 and 100 per
    // pump they are 0, 100 and 150. At 160 a single point remains if the head there is still
    // positive. Otherwise flows stays empty and the note below is made.
    if (IsPositive(qOperating) && qOperating < range.qMax)
        flows = {0, qOperating, range.qMax};
    else if (IsPositive(qOperating) && IsPositive(GetPumpHead(stream, qOperating)))
        flows = {qOperating};
    const QString flowUnit = GetVariableUnitText(t.Units, Kind::MF, ValueAt(t.FlowBasis, stream));
    const double rho = PumpedDensity();
    QStringList lines;
    for (double q : flows) {
        double gpm = 0;
        // The flow is written for the whole stream, q times the pumps, while the head below is
        // taken at q for one pump. If one flow does not convert, all points are dropped, so no
        // partial curve is written.
        if (!ConvertStreamFlowBasis(stream, flowUnit, QStringLiteral("GAL/MIN"), q * pumps, gpm,
                                    !ReadsCalculatedValues())) {
            lines.clear();
            break;
        }
        const double head = GetPumpHead(stream, q);
        // Subtracting the converted zero removes the offset of a gauge unit. With an offset of
        // 101325 Pa, a head worth 301325 Pa becomes 200000 Pa, and at a density of 1000 that is
        // 20.39 m or 66.91 ft.
        const double pa = ConvertPressure(t, t.Units.Pressure, QStringLiteral("PA"), head) -
                          ConvertPressure(t, t.Units.Pressure, QStringLiteral("PA"), 0);
        lines << InpLine({CurveId(name), Rounded6(gpm), Rounded6(pa / (rho * kGravity) / kFootMetres)});
    }
    if (lines.isEmpty()) {
        input.notes << GetText(9496).arg(name);
        return;
    }
    input.sections[inp::kCurves].lines << QStringLiteral(";PUMP: Curve for Pump ") + name;
    input.sections[inp::kCurves].lines << lines;
}

}  // namespace

double GetPumpHead(int stream, double flow)
{
    if (ValueAt(gTask.PumpCount, stream) < 1)
        return 0;
    return epanet::PumpHead(PumpCoefficients(stream), flow);
}

bool GetTankVolumeCurve(const QString& tank, TankCurve& curve, QStringList& notes)
{
    curve = TankCurve {};
    StrapTableSet& set = gStrapTank;
    LoadStrapTables(set, QStringLiteral("TANK"));
    // A table that is not loaded or not found gives -1, and the function then ends without a note.
    const int table = set.Loaded != 0 ? FindStrapTable(set, tank) : -1;
    bool found = false;
    if (table >= 0) {
        LoadStrapPoints(set, set.Ids.at(table), QStringLiteral("TANK2"), kMissingValue);
        if (set.PointSets.at(table).Loaded != 0) {
            found = TankPointsInFeet(set, table, curve);
            if (!found)
                notes << GetText(9497).arg(tank, set.XUnits.at(table), set.YUnits.at(table));
        }
    }
    // Reached on success and failure alike, before the early return. The curve has its own
    // converted points by now.
    CloseStrapTables();
    if (!found)
        return false;
    const std::vector<double> levels(curve.levels.begin(), curve.levels.end());
    const std::vector<double> volumes(curve.volumes.begin(), curve.volumes.end());
    const StrapLookup atMin = InterpolateStrap(levels, volumes, curve.minLevel);
    // When the lookup at the lowest level gives no valid result, the volume of the first point
    // stands in.
    curve.minVolume = atMin.status == StrapStatus::Ok ? atMin.value : volumes.front();
    curve.diameter = epanet::TankDiameter(levels.front(), volumes.front(), levels.back(), volumes.back());
    return true;
}

void BuildTanks(EpanetInput& input)
{
    RemoveCurveBlocks(input, {QStringLiteral("VOLUME")});
    QStringList& lines = input.sections[inp::kTanks].lines;
    QStringList& curves = input.sections[inp::kCurves].lines;
    lines.clear();
    QStringList volumeCurves;
    for (int n : NetworkNodes()) {
        bool reservoir = false;
        if (!IsTankNode(n, reservoir) || reservoir)
            continue;
        const QString id = gTask.Nodes.Id.value(n);
        // A tank without a usable curve is still written with these values: zero levels, diameter
        // 1 and no curve name. The fields are id, elevation, initial, lowest and highest level,
        // diameter, lowest volume, curve and the closing semicolon, and the indices below depend
        // on that order.
        QStringList fields = {id, InpNumber(TaskLengthToFeet(ValueAt(gTask.Nodes.Elevation, n))), QStringLiteral("0"),
                              QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                              QString(), QStringLiteral(";")};
        TankCurve c;
        if (GetTankVolumeCurve(id, c, input.notes)) {
            volumeCurves << QStringLiteral(";VOLUME: Curve for Tank ") + id;
            for (int k = 0; k < c.levels.size(); ++k)
                volumeCurves << InpLine({CurveId(id), Rounded6(c.levels.at(k)), Rounded6(c.volumes.at(k))});
            // EPANET refuses a tank that starts below its lowest level.
            if (c.minLevel > 0)
                fields[2] = Rounded6(c.minLevel);
            fields[3] = Rounded6(c.minLevel);
            fields[4] = Rounded6(c.maxLevel);
            fields[5] = InpNumber(c.diameter);
            fields[6] = Rounded6(c.minVolume);
            // Must be the same CurveId as in the point lines above, since the name is what ties
            // the tank to its curve.
            fields[7] = CurveId(id);
        }
        lines << InpLine(fields);
    }
    // The tanks' curves come before the pumps' curves.
    curves = volumeCurves + curves;
}

void BuildPumps(EpanetInput& input)
{
    // The kinds named here match the words that open the curve comment lines, as in ";PUMP:".
    RemoveCurveBlocks(input, {QStringLiteral("PUMP"), QStringLiteral("EFFICIENCY")});
    const TaskModel& t = gTask;
    QStringList& lines = input.sections[inp::kPumps].lines;
    lines.clear();
    for (int s = 1; s <= t.Streams.Count; ++s) {
        // The counterpart of the test in BuildPipes: a hydraulic stream with at least one pump
        // goes here, one without goes there.
        if (ValueAt(t.Hydraulic, s) != 1 || ValueAt(t.PumpCount, s) < 1)
            continue;
        const QString name = t.Streams.Name.value(s);
        lines << InpLine({name, t.Nodes.Id.value(ValueAt(t.FromNode, s)), t.Nodes.Id.value(ValueAt(t.ToNode, s)),
                          QStringLiteral("HEAD ") + CurveId(name), QStringLiteral(";")});
        AppendPumpCurve(input, s);
    }
}

}  // namespace voran
