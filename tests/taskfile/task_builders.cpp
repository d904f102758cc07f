/*
 * Fills the global task model gTask and its drawing gLayout with ready-made plants for tests, from
 * a four-node mass balance to generated networks of a chosen size. A builder clears both globals
 * through startTask(), sets the units, adds nodes and variables before the streams that refer to
 * them, and ends with finishTask(), which derives the node incidence from the stream ends. The Add
 * functions raise a count, resize the arrays and return the new index. Indices start at 1; as a
 * stream end, 0 is the environment, and as a variable reference it means none. Since the state is
 * shared, building a second task discards the first, and indices from the first no longer apply.
 */
#include "taskfile/task_builders.h"

#include "core/task/flowsheet_layout.h"
#include "core/task/node_incidence.h"
#include "core/task/task_sizing.h"
#include "core/units/task_units.h"
#include "core/util/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace voran::test {

namespace {

// Assigning gLayoutEmpty replaces the whole drawing, so the arrays are grown after it and not
// before. The title likewise goes in after the model has been cleared.
void startTask(const QString& title)
{
    gLayout = gLayoutEmpty;
    ClearModel();
    GrowLayoutArrays(50, 20);
    gTask.Title = title;
}

// The value text of a variable: type, value, error for "M", unit.
QString valueText(const QString& type, double value, double maxError, const QString& unit)
{
    // For example, "M", 101.2, 2 and T/H give "M:101.2:2[T/H]", while "N", 40 and T/H give
    // "N:40[T/H]". The comparison is with exactly "M": type "MC" is written without its error.
    QString text = type + u':' + CStrNumber(value);
    if (type == QLatin1String("M"))
        text += u':' + CStrNumber(maxError);
    return text + u'[' + unit + u']';
}

void setUnits(const QString& flow, const QString& conc, const QString& temperature, const QString& pressure)
{
    TaskUnits& u = gTask.Units;
    u.FlowRate = flow;
    u.Concentration = conc;
    u.Temperature = temperature;
    u.Pressure = pressure;
    // Runs once the four unit names are in place, because it works from the units in gTask.
    // Builders that need Energy, Length or Volume set those after this call.
    InitTaskUnits(gTask);
}

// Closes a task once its last stream is in place. A stream added or rerouted later is not in the
// incidence tables until BuildNodeIncidence() runs again.
void finishTask()
{
    BuildNodeIncidence();
    // AddNode() counts from 1 and so does not name node 0, the far end of streams that cross the
    // plant's boundary.
    gTask.Nodes.Id[0] = QString::fromLatin1(kEnvironmentNodeName);
}

// A generator of its own (splitmix64), so that a seed gives the same plant
// with every standard library.
class SeededRandom {
public:
    // XOR with a constant maps different seeds to different states, so no two seeds share a
    // starting point.
    explicit SeededRandom(unsigned seed) : state_(0x2545F4914F6CDD1Dull ^ seed) {}
    double uniform()  // [0, 1)
    {
        // The addition wraps modulo 2^64, which is well defined for an unsigned type; a signed
        // state would overflow.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // The shift leaves 53 bits, as many as a double holds exactly, so no rounding can lift the
        // result to 1. The largest value is 1 - 2^-53.
        return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1.0p-53;
    }
    // Gives 0 to n - 1: with n = 12 a draw of 0.5 becomes 6. n has to be at least 1, as n = 0
    // would give -1.
    int below(int n) { return std::min(n - 1, static_cast<int>(uniform() * n)); }
    // The Box-Muller transform: two uniform draws make one value with mean 0 and deviation 1. The
    // second value that the pair could give, the sine part, is not used.
    double normal()
    {
        // 1 - uniform() lies in (0, 1], so the logarithm stays finite even when uniform() returns
        // 0. Drawing it in a statement of its own also fixes which draw goes into which factor.
        const double u = 1.0 - uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * uniform());
    }

private:
    // Advanced by each draw, so one more or one fewer draw anywhere changes everything generated
    // after it for the same seed.
    std::uint64_t state_;
};

}  // namespace

// Adds a component whose database name equals its own name. A builder whose names differ from the
// database, such as the reaction example, overwrites DatabaseName afterwards.
int AddComponent(const QString& name, const QString& description)
{
    ComponentList& c = gTask.Components;
    // The count has to rise before ResizeModelArrays(), which sizes the arrays by the counts;
    // otherwise index i would not exist yet. The reference c stays valid, because it refers to the
    // list in gTask and not to an array inside it.
    const int i = ++c.Count;
    ResizeModelArrays();
    c.Name[i] = name;
    c.Description[i] = description;
    c.DatabaseName[i] = name;
    return i;
}

int AddNode(const QString& id, const QString& fullName)
{
    NodeList& n = gTask.Nodes;
    const int i = ++n.Count;
    ResizeModelArrays();
    n.Id[i] = id;
    n.FullName[i] = fullName;
    // A node takes part in the balance unless the builder says otherwise, as the full task does
    // for N4.
    n.Balancing[i] = 1;
    return i;
}

// Adds a material stream between two nodes given by index, 0 being the environment. It starts as
// unmeasured with no value text; SetStreamValue() fills in the rest.
int AddStream(const QString& name, int from, int to)
{
    TaskModel& t = gTask;
    const int i = ++t.Streams.Count;
    ResizeModelArrays();
    t.Streams.Name[i] = name;
    t.Streams.Type[i] = QStringLiteral("N");
    t.FromNode[i] = from;
    t.ToNode[i] = to;
    // A stream that is its own master has its own composition. Builders point this at another
    // stream to share that one's, as EXIT does with FLUE.
    t.Master[i] = i;
    return i;
}

// Stores the value twice, as numbers and as the text that a user would have typed, and keeps the
// two in step. The stream has to exist already, since nothing is resized here.
void SetStreamValue(int stream, const QString& type, double value, double maxError, const QString& unit)
{
    VariableList& s = gTask.Streams;
    s.Type[stream] = type;
    s.MeasuredValue[stream] = value;
    // An error passed with another type is dropped. S3 of the full task is "MC" with .75 and ends
    // up with 0, and its text shows no error either.
    s.MaxError[stream] = type == QLatin1String("M") ? maxError : 0;
    s.ValueText[stream] = valueText(type, value, maxError, unit);
}

// The counterpart of SetStreamValue() for new variables. The list has to be one of gTask's own,
// because ResizeModelArrays() takes no list and would leave a separate one too short for index i.
int AddVariable(VariableList& list, const QString& name, const QString& type, double value, double maxError,
                const QString& unit)
{
    const int i = ++list.Count;
    ResizeModelArrays();
    list.Name[i] = name;
    list.Type[i] = type;
    list.MeasuredValue[i] = value;
    list.MaxError[i] = type == QLatin1String("M") ? maxError : 0;
    list.ValueText[i] = valueText(type, value, maxError, unit);
    return i;
}

// Adds a heat node and gives its streams their temperature variables; a pair holds a stream index
// and a variable index. Call it on a finished task, because it reads the incidence tables. A pair
// whose stream does not touch the node has no effect.
int AddHeatNode(int node, std::initializer_list<std::pair<int, int>> endTemperatures)
{
    const int k = ++gTask.HeatNodes.Count;
    ResizeModelArrays();
    gTask.HeatNodes.Node[k] = node;
    // StreamVars is addressed by the position p in the node's stream list and not by the stream
    // index, so that position has to be searched for. The listed streams carry a sign, which abs()
    // removes before the comparison.
    for (int p = 1; p <= gTask.Nodes.StreamCount.at(node); ++p)
        for (const auto& [s, t] : endTemperatures)
            if (std::abs(gTask.Nodes.Streams(node, p)) == s)
                gTask.HeatNodes.StreamVars(k, p, kEndTemperature) = t;
    return k;
}

// Draws a stream as a line through the points x1, y1, x2, y2 and so on. At least two points are
// expected; an empty list has no first element for the label to use.
void SetStreamPath(int stream, std::initializer_list<int> points)
{
    FlowsheetLayout& l = gLayout;
    const std::vector<int> p(points);
    // Eight numbers are four points and make three segments. The tables below are resized to the
    // larger of the old and the new bound, so a short path does not shrink those of other streams.
    const int segments = int(p.size()) / 2 - 1;
    // The segment tables grow with the longest path drawn, as the editor's do.
    if (l.SegmentX1.Upper1() < stream || l.SegmentX1.Upper2() < segments)
        ResizeLayoutSegmentTables(std::max(stream, l.SegmentX1.Upper1()), std::max(segments, l.SegmentX1.Upper2()));
    l.SegmentCount[stream] = segments;
    l.StreamDirection[stream] = 1;
    // Segment k runs from point k to point k + 1, so neighbours share a point. Segment 2 takes
    // p[2] and p[3] as its start and p[4] and p[5] as its end.
    for (int k = 1; k <= segments; ++k) {
        l.SegmentX1(stream, k) = p[size_t(2 * k - 2)];
        l.SegmentY1(stream, k) = p[size_t(2 * k - 1)];
        l.SegmentX2(stream, k) = p[size_t(2 * k)];
        l.SegmentY2(stream, k) = p[size_t(2 * k + 1)];
    }
    // The label is placed from the first and last point, not along the bends. For 2300, 2200 to
    // 3500, 1200 that is x = 2900 and y = 1700 - 120 = 1580. The division is between integers and
    // drops a half.
    l.StreamLabelX[stream] = (p.front() + p[p.size() - 2]) / 2;
    l.StreamLabelY[stream] = (p[1] + p.back()) / 2 - 120;
}

void SetNodeBox(int node, int x1, int y1, int x2, int y2)
{
    FlowsheetLayout& l = gLayout;
    l.NodeX1[node] = x1;
    l.NodeY1[node] = y1;
    l.NodeX2[node] = x2;
    l.NodeY2[node] = y2;
}

// One exchanger with measured water on both sides. At about 4.19 kJ/(kg K) the hot side gives
// 101.5 t/h * 40 K = 17.0 GJ/h and the cold side takes 200 t/h * 21.5 K = 18.0 GJ/h, so the data
// agree within their errors but not exactly.
void BuildWaterCoolerExample()
{
    startTask(QStringLiteral("Water cooler"));
    setUnits(QStringLiteral("T/H"), QStringLiteral("%"), QStringLiteral("C"), QStringLiteral("BAR"));
    TaskModel& t = gTask;
    t.Units.Energy = QStringLiteral("GJ");
    t.Units.Length = QStringLiteral("M");
    t.AtmPressure = 1.01325;
    const QString flow = QStringLiteral("T/H");
    const int cooler = AddNode(QStringLiteral("COOLER"), QStringLiteral("Water cooler"));
    const int hot = AddStream(QStringLiteral("HW"), 0, cooler);
    SetStreamValue(hot, QStringLiteral("M"), 101.5, 2, flow);
    const int cold = AddStream(QStringLiteral("CW"), 0, cooler);
    SetStreamValue(cold, QStringLiteral("M"), 200, 5, flow);
    const int energy = AddStream(QStringLiteral("QE"), cooler, 0);
    // This flag turns the stream into an energy stream, which is why its value is in GJ/H and not
    // in the task's flow unit.
    t.Energy[energy] = 1;
    SetStreamValue(energy, QStringLiteral("M"), 17, 1, QStringLiteral("GJ/H"));
    const QString c = QStringLiteral("C");
    const int thi = AddVariable(t.Temperatures, QStringLiteral("THW"), QStringLiteral("M"), 140, 1.5, c);
    const int tho = AddVariable(t.Temperatures, QStringLiteral("THO"), QStringLiteral("M"), 100, 1, c);
    const int tci = AddVariable(t.Temperatures, QStringLiteral("TCW"), QStringLiteral("M"), 20, .5, c);
    const int tco = AddVariable(t.Temperatures, QStringLiteral("TCO"), QStringLiteral("M"), 41.5, 1, c);
    const QString bar = QStringLiteral("BAR");
    const int ph = AddVariable(t.Pressures, QStringLiteral("PW"), QStringLiteral("M"), 10, .2, bar);
    const int pc = AddVariable(t.Pressures, QStringLiteral("PCW"), QStringLiteral("M"), 4, .1, bar);
    t.Exchangers.Count = 1;
    ResizeModelArrays();
    ExchangerList& e = t.Exchangers;
    e.Id[1] = QStringLiteral("E1");
    e.Description[1] = QStringLiteral("Cooler of the heated water");
    e.Area[1] = 40;
    e.Balancing[1] = 1;
    e.HotStream[1] = hot;
    e.ColdStream[1] = cold;
    // The references let one loop fill the four end tables of the exchanger in place. Both ends of
    // a side get the same pressure variable, so the example has no pressure drop.
    const struct {
        Table2D<int>& end;
        int temperature, pressure;
    } ends[] = {{e.HotIn, thi, ph}, {e.HotOut, tho, ph}, {e.ColdIn, tci, pc}, {e.ColdOut, tco, pc}};
    for (const auto& end : ends) {
        end.end(1, kEndFunction) = -3;  // H2O(T,P)
        end.end(1, kEndTemperature) = end.temperature;
        end.end(1, kEndPressure) = end.pressure;
    }
    finishTask();
}

// Two of the six flows are unmeasured against four node balances, which leaves two balances to
// reconcile the measurements. Tests address the streams by number (3 is TOB, 5 is FROMB, 6 is
// PRODUCT), so the order of the rows must stay.
void BuildMassBalanceExample()
{
    startTask(QStringLiteral("Mass balance: splitter and mixer"));
    setUnits(QStringLiteral("T/H"), QStringLiteral("%"), QStringLiteral("C"), QStringLiteral("BAR"));
    gTask.AtmPressure = 1.01325;
    const QString unit = QStringLiteral("T/H");
    const int split = AddNode(QStringLiteral("SPLIT"), QStringLiteral("Feed splitter"));
    const int lineA = AddNode(QStringLiteral("LINEA"), QStringLiteral("Process line A"));
    const int lineB = AddNode(QStringLiteral("LINEB"), QStringLiteral("Process line B"));
    const int mix = AddNode(QStringLiteral("MIX"), QStringLiteral("Product mixer"));
    SetNodeBox(split, 1500, 2000, 2300, 2800);
    SetNodeBox(lineA, 3500, 800, 4300, 1600);
    SetNodeBox(lineB, 3500, 3200, 4300, 4000);
    SetNodeBox(mix, 5500, 2000, 6300, 2800);

    // True flows: feed 100 = 60 + 40 = product. Measured values carry small errors.
    struct Row {
        const char* name;
        const char* description;
        int from, to;
        const char* type;
        double value, maxError;
        const char* tag;
    };
    // For the "N" rows the value is a start value and not a measurement; their error is 0 and
    // their tag is empty.
    const Row rows[] = {
        {"FEED", "Feed from storage", 0, split, "M", 101.2, 2.0, "FI101.PV"},
        {"TOA", "Splitter to line A", split, lineA, "M", 59.4, 1.5, "FI102.PV"},
        {"TOB", "Splitter to line B", split, lineB, "N", 40.0, 0, ""},
        {"FROMA", "Line A to mixer", lineA, mix, "M", 60.7, 1.5, "FI103.PV"},
        {"FROMB", "Line B to mixer", lineB, mix, "N", 40.0, 0, ""},
        {"PRODUCT", "Product to tank farm", mix, 0, "M", 99.6, 2.0, "FI104.PV"},
    };
    for (const Row& r : rows) {
        const int s = AddStream(QString::fromLatin1(r.name), r.from, r.to);
        gTask.Streams.Description[s] = QString::fromLatin1(r.description);
        SetStreamValue(s, QString::fromLatin1(r.type), r.value, r.maxError, unit);
        gTask.Streams.Source[s] = QString::fromLatin1(r.tag);
    }
    // The stream numbers follow the order of the rows above. The ends meet the node boxes: path 2
    // leaves SPLIT at x = 2300 and reaches LINEA at x = 3500.
    SetStreamPath(1, {300, 2400, 1500, 2400});
    SetStreamPath(2, {2300, 2200, 2900, 2200, 2900, 1200, 3500, 1200});
    SetStreamPath(3, {2300, 2600, 2900, 2600, 2900, 3600, 3500, 3600});
    SetStreamPath(4, {4300, 1200, 4900, 1200, 4900, 2200, 5500, 2200});
    SetStreamPath(5, {4300, 3600, 4900, 3600, 4900, 2600, 5500, 2600});
    SetStreamPath(6, {6300, 2400, 7500, 2400});
    gTask.StartingHour = QStringLiteral("6");
    gTask.BalancingPeriod = 1440;
    // The stream-comment tests store comments under this period end and use 03.01.2024 06:00 as a
    // different one.
    gTask.BalanceEnd = QStringLiteral("02.01.2024 06:00");
    finishTask();
}


// A closed water cycle of about 119 t/h, with some 2 t/h blown down and made up. The pump balances
// as 119.4 + 2.1 = 121.5, while the boiler gets 121.5 and gives 118.9 + 2.0 = 120.9, so there is a
// small error to reconcile.
void BuildSteamExample()
{
    startTask(QStringLiteral("Steam cycle: boiler, turbine, condenser"));
    setUnits(QStringLiteral("T/H"), QStringLiteral("%"), QStringLiteral("C"), QStringLiteral("BAR"));
    gTask.Units.Energy = QStringLiteral("GJ");
    gTask.AtmPressure = 1.01325;
    TaskModel& t = gTask;
    const QString flow = QStringLiteral("T/H");
    const int boiler = AddNode(QStringLiteral("BOILER"), QStringLiteral("Steam boiler"));
    const int turbine = AddNode(QStringLiteral("TURBINE"), QStringLiteral("Condensing turbine"));
    const int condenser = AddNode(QStringLiteral("COND"), QStringLiteral("Surface condenser"));
    const int pump = AddNode(QStringLiteral("FWPUMP"), QStringLiteral("Feed-water tank and pump"));
    SetNodeBox(boiler, 1000, 1000, 2200, 2600);
    SetNodeBox(turbine, 3600, 1000, 4600, 2000);
    SetNodeBox(condenser, 3600, 3200, 4600, 4000);
    SetNodeBox(pump, 1000, 3600, 2200, 4400);

    // Water and steam states: temperatures in C, pressures in bar.
    const int tFeed = AddVariable(t.Temperatures, QStringLiteral("TFW"), QStringLiteral("M"), 105.3, 1.0, QStringLiteral("C"));
    const int tSteam = AddVariable(t.Temperatures, QStringLiteral("TLS"), QStringLiteral("M"), 481.7, 3.0, QStringLiteral("C"));
    // Water boils at about 45.8 C under .1 bar, so this start value fits the exhaust and
    // condensate pressures below.
    const int tCond = AddVariable(t.Temperatures, QStringLiteral("TCD"), QStringLiteral("N"), 45.8, 0, QStringLiteral("C"));
    const int pFeed = AddVariable(t.Pressures, QStringLiteral("PFW"), QStringLiteral("M"), 62.0, 1.0, QStringLiteral("BAR"));
    const int pSteam = AddVariable(t.Pressures, QStringLiteral("PLS"), QStringLiteral("M"), 60.4, 1.0, QStringLiteral("BAR"));
    const int pExh = AddVariable(t.Pressures, QStringLiteral("PEX"), QStringLiteral("M"), .1, .01, QStringLiteral("BAR"));
    const int pCond = AddVariable(t.Pressures, QStringLiteral("PCD"), QStringLiteral("N"), .1, 0, QStringLiteral("BAR"));
    const int xExh = AddVariable(t.Wetnesses, QStringLiteral("XEX"), QStringLiteral("N"), 8.0, 0, QStringLiteral("%"));
    t.Temperatures.Description[tSteam] = QStringLiteral("Live steam temperature");
    t.Pressures.Description[pSteam] = QStringLiteral("Live steam pressure");
    t.Wetnesses.Description[xExh] = QStringLiteral("Wetness of the turbine exhaust");

    // H2O(T,P) (method 3) for water and superheated steam, H2O(P,X) (method 1)
    // for the wet exhaust.
    auto water = [&](int s, int method, int temperature, int pressure, int wetness) {
        // Here Variable holds the number of the property method, while in the three lines below it
        // holds the index of a variable, with 0 for none.
        t.PropertyModel[s].Variable = method;
        t.ModelTemperature[s].Variable = temperature;
        t.ModelPressure[s].Variable = pressure;
        t.ModelWetness[s].Variable = wetness;
    };
    const int feed = AddStream(QStringLiteral("FW"), pump, boiler);
    SetStreamValue(feed, QStringLiteral("M"), 121.5, 2.5, flow);
    water(feed, 3, tFeed, pFeed, 0);
    const int steam = AddStream(QStringLiteral("LS"), boiler, turbine);
    SetStreamValue(steam, QStringLiteral("M"), 118.9, 2.5, flow);
    water(steam, 3, tSteam, pSteam, 0);
    const int exhaust = AddStream(QStringLiteral("EX"), turbine, condenser);
    SetStreamValue(exhaust, QStringLiteral("N"), 119.0, 0, flow);
    // Wet steam is described by pressure and wetness. Its temperature follows from the pressure,
    // so none is passed.
    water(exhaust, 1, 0, pExh, xExh);
    const int condensate = AddStream(QStringLiteral("CD"), condenser, pump);
    SetStreamValue(condensate, QStringLiteral("M"), 119.4, 2.5, flow);
    water(condensate, 3, tCond, pCond, 0);
    const int makeup = AddStream(QStringLiteral("MU"), 0, pump);
    SetStreamValue(makeup, QStringLiteral("M"), 2.1, .3, flow);
    t.Diameter[makeup].Value = .05;
    const int blowdown = AddStream(QStringLiteral("BD"), boiler, 0);
    SetStreamValue(blowdown, QStringLiteral("N"), 2.0, 0, flow);
    const int fuel = AddStream(QStringLiteral("QFUEL"), 0, boiler);
    // The fuel and the turbine's power enter the heat balance as energy streams, with no water
    // state of their own.
    t.Energy[fuel] = 1;
    SetStreamValue(fuel, QStringLiteral("M"), 352.8, 14.0, QStringLiteral("GJ/H"));
    t.Streams.Description[fuel] = QStringLiteral("Heat released by the fuel");
    const int power = AddStream(QStringLiteral("POWER"), turbine, 0);
    t.Energy[power] = 1;
    SetStreamValue(power, QStringLiteral("M"), 112.3, 2.0, QStringLiteral("GJ/H"));
    t.Streams.Description[power] = QStringLiteral("Generator output");
    t.Streams.Source[power] = QStringLiteral("JI201.PV");

    SetStreamPath(feed, {1600, 3600, 1600, 2600});
    SetStreamPath(steam, {2200, 1400, 3600, 1400});
    SetStreamPath(exhaust, {4100, 2000, 4100, 3200});
    SetStreamPath(condensate, {3600, 3600, 2200, 3600});
    SetStreamPath(makeup, {300, 4200, 1000, 4200});
    SetStreamPath(blowdown, {1000, 2400, 300, 2400});
    SetStreamPath(fuel, {300, 1400, 1000, 1400});
    SetStreamPath(power, {4600, 1400, 5600, 1400});
    gTask.BalancingPeriod = 60;
    gTask.BalanceEnd = QStringLiteral("15.03.2024 13:00");
    finishTask();
}

// Burns methane in a furnace and passes the flue gas through a stack. The order CH4, O2, N2, CO2,
// H2O fixes the component numbers 1 to 5, and the coefficients and compositions below rely on it.
void BuildReactionExample()
{
    startTask(QStringLiteral("Furnace: methane burnt with air"));
    setUnits(QStringLiteral("KMOL/H"), QStringLiteral("%"), QStringLiteral("C"), QStringLiteral("BAR"));
    gTask.AtmPressure = 1.01325;
    TaskModel& t = gTask;
    const QString flow = QStringLiteral("KMOL/H");
    const char* const names[] = {"CH4", "O2", "N2", "CO2", "H2O"};
    const char* const descriptions[] = {"Methane", "Oxygen", "Nitrogen", "Carbon dioxide", "Water vapour"};
    // The names of the components database that a new installation brings.
    const char* const databaseNames[] = {"Methane", "Oxygen", "Nitrogen", "Carbon dioxide", "Steam"};
    for (int c = 0; c < 5; ++c) {
        const int i = AddComponent(QString::fromLatin1(names[c]), QString::fromLatin1(descriptions[c]));
        // Replaces the name that AddComponent() copied, since the database lists the components
        // under words: H2O is found as "Steam".
        gTask.Components.DatabaseName[i] = QString::fromLatin1(databaseNames[c]);
    }

    const int furnace = AddNode(QStringLiteral("FURNACE"), QStringLiteral("Fired heater"));
    const int stack = AddNode(QStringLiteral("STACK"), QStringLiteral("Stack and analyser"));
    SetNodeBox(furnace, 2000, 1500, 3400, 3000);
    SetNodeBox(stack, 4800, 1800, 5600, 2700);

    // CH4 + 2 O2 -> CO2 + 2 H2O; 10 kmol/h of methane with 10 % excess air.
    const int r = ++t.Reactions.Count;
    ResizeModelArrays();
    t.Reactions.Name[r] = QStringLiteral("COMB");
    t.Reactions.Description[r] = QStringLiteral("Combustion of methane");
    // Reactants are negative and products positive; nitrogen takes no part. One and two moles go
    // in and one and two come out, so the total number of moles does not change.
    const double coefficients[] = {-1, -2, 0, 1, 2};
    for (int c = 1; c <= 5; ++c)
        t.Reactions.Coef(r, c) = coefficients[c - 1];
    // Negative because the reaction releases heat. About 802 kJ/mol is methane's heat of
    // combustion when the water stays vapour, as it does here.
    t.Reactions.Heat[r] = -802.3;
    const int reactor = ++t.Reactors.Count;
    ResizeModelArrays();
    t.Reactors.Node[reactor] = furnace;
    t.Reactors.ReactionCount[reactor] = 1;
    // The reactor refers to its reactions by index, and ReactionCount tells how many columns of
    // this row are in use. The resize above has to come first so that the row exists.
    t.Reactors.Reactions(reactor, 1) = r;
    t.Reactors.ExtentTag(reactor, 1) = QStringLiteral("EXT_COMB");

    struct Composition {
        const char* type;
        double values[5];
        double maxError;
    };
    // Gives a stream its whole composition with one type for the five components. The error is
    // kept for "M" alone, in the number as well as in the text; a component that differs has to be
    // changed afterwards.
    auto setConcentrations = [&](int s, const Composition& c) {
        for (int k = 1; k <= 5; ++k) {
            t.Components.ConcType(s, k) = QString::fromLatin1(c.type);
            t.Components.ConcMeasured(s, k) = c.values[k - 1];
            t.Components.ConcMaxError(s, k) = QLatin1String(c.type) == QLatin1String("M") ? c.maxError : 0;
            t.Components.ConcValueText(s, k) =
                valueText(QString::fromLatin1(c.type), c.values[k - 1], c.maxError, QStringLiteral("%"));
        }
        t.ConcBasis[s] = 1;
        t.FlowBasis[s] = 1;
    };
    const int fuel = AddStream(QStringLiteral("FUEL"), 0, furnace);
    SetStreamValue(fuel, QStringLiteral("M"), 10.1, .3, flow);
    setConcentrations(fuel, {"F", {100, 0, 0, 0, 0}, 0});
    const int air = AddStream(QStringLiteral("AIR"), 0, furnace);
    // 10 kmol/h of methane needs 20 of oxygen; 10 % excess makes 22, and 22 / 0.21 is 104.8 kmol/h
    // of air. The flue gas is 10 + 104.8 = 114.8, because the reaction keeps the number of moles.
    SetStreamValue(air, QStringLiteral("N"), 104.8, 0, flow);
    setConcentrations(air, {"F", {0, 21, 79, 0, 0}, 0});
    const int flue = AddStream(QStringLiteral("FLUE"), furnace, stack);
    SetStreamValue(flue, QStringLiteral("N"), 114.8, 0, flow);
    // Flue gas of 10 kmol/h CH4 and 104.8 kmol/h air, 114.8 kmol/h: O2 1.74 %,
    // N2 72.13 %, CO2 8.71 %, H2O 17.42 % (mole); the analyser reads them
    // with small errors.
    setConcentrations(flue, {"M", {0, 1.8, 72.0, 8.8, 17.4}, .3});
    // The lambda made methane a measured component like the others. It is now fixed at zero, so
    // type, error and text have to change together; the value is 0 already.
    t.Components.ConcType(flue, 1) = QStringLiteral("F");
    t.Components.ConcMaxError(flue, 1) = 0;
    t.Components.ConcValueText(flue, 1) = valueText(QStringLiteral("F"), 0, 0, QStringLiteral("%"));
    t.Components.ConcSource(flue, 2) = QStringLiteral("AI301.O2");
    t.Components.ConcSource(flue, 4) = QStringLiteral("AI301.CO2");
    const int exit = AddStream(QStringLiteral("EXIT"), stack, 0);
    SetStreamValue(exit, QStringLiteral("N"), 114.8, 0, flow);
    // The stack changes nothing, so EXIT takes the composition of FLUE and gets no concentrations
    // of its own.
    t.Master[exit] = flue;
    t.ConcBasis[exit] = 1;
    t.FlowBasis[exit] = 1;

    SetStreamPath(fuel, {600, 2000, 2000, 2000});
    SetStreamPath(air, {600, 2600, 2000, 2600});
    SetStreamPath(flue, {3400, 2250, 4800, 2250});
    SetStreamPath(exit, {5200, 1800, 5200, 800});
    gTask.BalancingPeriod = 60;
    gTask.BalanceEnd = QStringLiteral("01.06.2024 08:00");
    finishTask();
}


// Puts a distinct value into many fields of the model, to show which of them survive being written
// and read. The numbers do not describe a working plant and need not balance. Quotes, commas and
// accented letters stand in the texts, where a reader that merely splits at commas would go wrong.
void BuildFullTask()
{
    startTask(QString::fromUtf8("Full task \u017d\u010e\u00c1: \"quoted\", commas"));
    setUnits(QStringLiteral("T/H"), QStringLiteral("%"), QStringLiteral("C"), QStringLiteral("BAR"));
    TaskModel& t = gTask;
    t.AtmPressure = .98765;

    const int a = AddComponent(QStringLiteral("A"), QStringLiteral("First"));
    const int b = AddComponent(QStringLiteral("B"), QStringLiteral("Second, with a comma"));
    const int mix = AddComponent(QStringLiteral("MIXAB"), QStringLiteral("A mixture"));
    t.Components.HeatingValue[a] = QStringLiteral("[V<HV>]");
    // The count is -2 although two rows follow, so code that uses it as a size has to take its
    // magnitude. It is set before the resize that makes room for the rows.
    t.Components.CompositionCount[mix] = -2;
    ResizeModelArrays();
    t.Components.CompositionName(mix, 1) = QStringLiteral("A");
    t.Components.CompositionAmount(mix, 1) = QStringLiteral("40");
    t.Components.CompositionName(mix, 2) = QStringLiteral("B");
    t.Components.CompositionAmount(mix, 2) = QStringLiteral("60");

    const int n1 = AddNode(QStringLiteral("N1"), QString::fromUtf8("Node \u00e9one"));
    const int n2 = AddNode(QStringLiteral("N2"), QStringLiteral("Node two"));
    const int n3 = AddNode(QStringLiteral("N3"), QStringLiteral("Hydraulic node"));
    const int n4 = AddNode(QStringLiteral("N4"), QStringLiteral("Reactor"));
    t.Nodes.Hydraulic[n3] = 1;
    t.Nodes.Elevation[n3] = 12.5;
    t.Nodes.Symbol[n2] = 3;
    t.Nodes.Balancing[n4] = 0;

    const int ta = AddVariable(t.Temperatures, QStringLiteral("T1"), QStringLiteral("M"), 120.25, .5, QStringLiteral("C"));
    AddVariable(t.Temperatures, QStringLiteral("T2"), QStringLiteral("N"), -.25, 0, QStringLiteral("C"));
    const int pa = AddVariable(t.Pressures, QStringLiteral("P1"), QStringLiteral("M"), 1e-7, 1e-8, QStringLiteral("BAR"));
    const int xa = AddVariable(t.Wetnesses, QStringLiteral("X1"), QStringLiteral("F"), 3, 0, QStringLiteral("%"));
    const int ea = AddVariable(t.Roughnesses, QStringLiteral("EPS1"), QStringLiteral("F"), .0001, 0, QStringLiteral("M"));
    const int va = AddVariable(t.Auxiliaries, QStringLiteral("V1"), QStringLiteral("MC"), 1e20, -2, QStringLiteral(""));
    // AddVariable() stores an error of 0 for any type but "M", so the -2 has to be written
    // afterwards. The value text still has no error part.
    t.Auxiliaries.MaxError[va] = -2;
    t.Nodes.PressureVar[n3] = pa;
    t.TemperaturePreproc[ta] = 1;
    t.AuxiliaryPreproc[va] = 2;
    t.Temperatures.Source[ta] = QStringLiteral("TAG \"one\"");
    t.Temperatures.ExportTag[ta] = QStringLiteral("OUT.T1");

    // Plain stream with model variables and a concentration function.
    const int s1 = AddStream(QStringLiteral("S1"), 0, n1);
    // 100 / 3 has no finite decimal form, so the number written to a file shows how many digits
    // are kept.
    SetStreamValue(s1, QStringLiteral("M"), 100.0 / 3.0, 1.5, QStringLiteral("T/H"));
    t.Diameter[s1].Value = .2;
    t.ModelTemperature[s1].Variable = ta;
    t.ModelWetness[s1].Variable = xa;
    t.FlowPreproc[s1].Equation = 1;
    t.ConcBasis[s1] = 1;
    t.Streams.Source[s1] = QStringLiteral("FI-1, \"A\"");
    // Stream with a built-in property method.
    const int s2 = AddStream(QStringLiteral("S2"), n1, n2);
    SetStreamValue(s2, QStringLiteral("N"), 20, 0, QStringLiteral("T/H"));
    t.PropertyModel[s2].Variable = 3;
    t.ModelTemperature[s2].Variable = ta;
    t.ModelPressure[s2].Variable = pa;
    t.LiquidWater[s2] = xa;
    t.SaturatedSteam[s2] = QStringLiteral("S");
    // Hydraulic stream: pipe, pumps, density and viscosity.
    const int s3 = AddStream(QStringLiteral("S3"), n2, n3);
    SetStreamValue(s3, QStringLiteral("MC"), 19.5, .75, QStringLiteral("T/H"));
    t.Hydraulic[s3] = 1;
    t.PipeLength[s3] = 250;
    t.PipeDiameter[s3] = .15;
    t.PipeTemperature1[s3] = 1;
    t.PipeTemperature2[s3] = 2;
    t.PipeRoughness[s3] = ea;
    t.Reduction[s3] = 1;
    t.PumpCount[s3] = 2;
    // The coefficients become 1.5, .75, 0 and -.75, which covers a zero and a negative one.
    for (int k = 0; k <= 3; ++k)
        t.PumpCoef(s3, k) = 1.5 - k * .75;
    t.Density[s3].Variable = 1;
    t.Density[s3].Equation = 2;
    t.Viscosity[s3].Variable = 3;
    t.Viscosity[s3].Equation = 4;
    // Stock stream with a property method.
    const int s4 = AddStream(QStringLiteral("S4"), n3, 0);
    SetStreamValue(s4, QStringLiteral("F"), 5, 0, QStringLiteral("T"));
    t.Stock[s4] = 1;
    t.PropertyModel[s4].Variable = 5;
    t.ModelTemperature[s4].Variable = ta;
    // Energy stream.
    const int s5 = AddStream(QStringLiteral("Q5"), 0, n1);
    SetStreamValue(s5, QStringLiteral("M"), kMissingValue, 0, QStringLiteral("GJ/H"));
    t.Energy[s5] = 1;
    // A stream that takes the composition of S1, into the reactor.
    const int s6 = AddStream(QStringLiteral("S6"), n2, n4);
    // S6 is left out of the concentration loop below because its composition comes from S1. Q5 is
    // left out as well, being an energy stream.
    t.Master[s6] = s1;
    // Reactor product.
    const int s7 = AddStream(QStringLiteral("S7"), n4, 0);
    t.FlowBasis[s7] = 1;
    t.Density[s7].Equation = 3;

    for (int s : {s1, s2, s3, s4, s7}) {
        for (int c = 1; c <= 3; ++c) {
            t.Components.ConcType(s, c) = c == 1 ? QStringLiteral("M") : QStringLiteral("N");
            // Each stream and component gets a number of its own: 10.125 for stream 1, component
            // 1, and 30.875 for stream 7, component 3. Eighths are exact in binary, so they can be
            // compared without a tolerance.
            t.Components.ConcMeasured(s, c) = 10.0 * c + s / 8.0;
            t.Components.ConcMaxError(s, c) = c == 1 ? .5 : 0;
            t.Components.ConcValueText(s, c) = QStringLiteral("M:%1:.5[%]").arg(c);
            t.Components.ConcSource(s, c) = QStringLiteral("AI, %1").arg(s);
            t.Components.ConcExportTag(s, c) = QStringLiteral("E\"%1\"").arg(c);
        }
    }
    t.ConcPreproc(s1, 2) = 4;

    const int r1 = ++t.Reactions.Count;
    ResizeModelArrays();
    t.Reactions.Name[r1] = QStringLiteral("R1");
    t.Reactions.Description[r1] = QStringLiteral("A + B -> MIXAB");
    t.Reactions.Coef(r1, a) = -1;
    t.Reactions.Coef(r1, b) = -1.5;
    t.Reactions.Coef(r1, mix) = 1;
    t.Reactions.CoefVar(r1, b) = va;
    t.Reactions.Heat[r1] = -1234.5;
    t.Reactions.HeatVar[r1] = va;
    t.Reactors.Count = 2;
    ResizeModelArrays();
    t.Reactors.Node[1] = n4;
    t.Reactors.ReactionCount[1] = 1;
    t.Reactors.DatabaseHeat[1] = 1;
    t.Reactors.Reactions(1, 1) = r1;
    t.Reactors.ExtentTag(1, 1) = QStringLiteral("EXT1");
    // The second reactor has no reactions, so its reaction count stays at its initial value.
    t.Reactors.Node[2] = n2;
    t.Reactors.InvariantBalance[2] = 1;

    t.HeatFunctions.Count = 1;
    ResizeModelArrays();
    t.HeatFunctions.Name[1] = QStringLiteral("HF1");
    t.HeatFunctions.Description[1] = QStringLiteral("cp polynomial");
    for (int k = 0; k <= 4; ++k) {
        // The first coefficient is 4.186 and the others fall from 5e-4 to 2e-4. Of the five, the
        // last alone is tied to a variable.
        t.HeatFunctions.Coef(1, k) = k == 0 ? 4.186 : 1e-3 / (k + 1);
        t.HeatFunctions.CoefVar(1, k) = k == 4 ? va : 0;
    }

    t.Exchangers.Count = 1;
    ResizeModelArrays();
    t.Exchangers.Id[1] = QStringLiteral("E1");
    t.Exchangers.Description[1] = QStringLiteral("Cooler");
    t.Exchangers.Area[1] = 45.5;
    t.Exchangers.TubePasses[1] = 2;
    t.Exchangers.Balancing[1] = 1;
    t.Exchangers.HeatDutyTag[1] = QStringLiteral("QE1");
    t.Exchangers.HtcTag[1] = QStringLiteral("KE1");
    t.Exchangers.ColdStream[1] = s2;
    t.Exchangers.HotStream[1] = s3;
    // The four ends follow different patterns (0 to 3, 1 to 4, 0 to -3, and 0, 2, 4, 6), so a
    // mix-up of two tables shows in the values.
    for (int k = 0; k <= 3; ++k) {
        t.Exchangers.ColdIn(1, k) = k;
        t.Exchangers.ColdOut(1, k) = k + 1;
        t.Exchangers.HotIn(1, k) = -k;
        t.Exchangers.HotOut(1, k) = 2 * k;
    }

    // Needed here already, because the heat node below reads the stream list of N1. No stream is
    // added after this point, so the second run in finishTask() finds the same ends.
    BuildNodeIncidence();
    t.HeatNodes.Count = 1;
    ResizeModelArrays();
    t.HeatNodes.Node[1] = n1;
    for (int k = 1; k <= t.Nodes.StreamCount.at(n1); ++k) {
        // Q5 also ends at N1 but is an energy stream and gets no variables. It still occupies its
        // position, so k is not renumbered for the streams after it.
        if (t.Energy.at(std::abs(t.Nodes.Streams(n1, k))) == 1)
            continue;
        for (int c = 0; c <= 3; ++c)
            t.HeatNodes.StreamVars(1, k, c) = 10 * k + c;
    }

    t.Equations.Count = 2;
    ResizeModelArrays();
    t.Equations.Name[1] = QStringLiteral("UE1");
    t.Equations.Description[1] = QStringLiteral("Split \"fixed\"");
    // The line break inside the code and the quotes in the description have to come through a
    // line-based file unchanged.
    t.Equations.Code[1] = QStringLiteral("[S<S1>] = 3 * [S<S2>]\r\n+ [WD4<S3>]");
    t.Equations.Kind[1] = kEquationBalance;
    t.Equations.Name[2] = QStringLiteral("UF1");
    t.Equations.Code[2] = QStringLiteral("[T<T1>] + 1");
    t.Equations.Kind[2] = kEquationPreprocessing;

    t.Groups.Count = 1;
    t.YieldGroups.Count = 1;
    ResizeModelArrays();
    // The rows of a group differ in length: the first uses two columns and the second three.
    t.Groups.Name[1] = QStringLiteral("G1");
    t.Groups.Members(1, 1, 0) = QStringLiteral("S");
    t.Groups.Members(1, 1, 1) = QStringLiteral("1");
    t.Groups.Members(1, 2, 0) = QStringLiteral("C");
    t.Groups.Members(1, 2, 1) = QStringLiteral("1");
    t.Groups.Members(1, 2, 2) = QStringLiteral("2");
    t.YieldGroups.Name[1] = QStringLiteral("Y1");
    // Fills the group up to the limit, so that code that stops one row early or late is noticed.
    // The numbers are texts and need not belong to an existing stream.
    for (int k = 1; k <= gLimits.MaxGroupRows; ++k) {
        t.YieldGroups.Members(1, k, 0) = QStringLiteral("S");
        t.YieldGroups.Members(1, k, 1) = QString::number(k);
    }

    t.Comments.Count = 2;
    ResizeModelArrays();
    t.Comments.Text[1] = QStringLiteral("Comment, one");
    t.Comments.Text[2] = QStringLiteral("Comment \"two\"");

    SetStreamPath(s1, {0, 0, 100, 0, 100, 100});
    // Negative coordinates are allowed. The label lands at x = (-5 + 300) / 2 = 147, with the half
    // dropped, and at y = 7 - 120 = -113.
    SetStreamPath(s3, {-5, 7, 300, 7});
    SetStreamPath(s6, {1, 2, 3, 4});
    gLayout.StreamLabelX[s2] = 77;  // no segments, in the middle
    gLayout.StreamDirection[s7] = 0;  // no segments, last
    for (int i = 1; i <= t.Nodes.Count; ++i)
        SetNodeBox(i, 100 * i, 50, 100 * i + 80, 130);
    gLayout.ExchangerX[1] = 500;
    gLayout.ExchangerY[1] = 600;
    gLayout.ExchangerRadius[1] = 150;
    gLayout.CommentX[1] = 10;
    gLayout.CommentY[2] = -20;
    gLayout.PictureName = QStringLiteral("PLANT.BMP");
    gLayout.PictureX1 = 1;
    gLayout.PictureY1 = 2;
    gLayout.PictureX2 = 3000;
    gLayout.PictureY2 = 4000;

    t.StartingHour = QStringLiteral("6");
    t.BalancingPeriod = 480;
    t.Target = QStringLiteral("TARGET1");
    t.QminTag = QStringLiteral("QMIN.TAG");
    // The day ends at 24:00 here and not at 00:00 of the next day. QTime has no such value, so the
    // text has to be kept or parsed with that case in mind.
    t.BalanceEnd = QStringLiteral("31.12.2023 24:00");
    // Sets -1 at the indices 0, 3, 6 and so on, whatever the size of the array, so flags shifted
    // by one position are noticed.
    for (int k = 0; k < t.OutOfExport.size(); ++k)
        t.OutOfExport[k] = k % 3 == 0 ? -1 : 0;
    t.OutOfExportValues[2] = 1;
    finishTask();
}

void BuildPipeNetworkExample()
{
    startTask(QStringLiteral("Cooling water supply: tank, two pipes, consumer"));
    setUnits(QStringLiteral("T/H"), QStringLiteral("%"), QStringLiteral("C"), QStringLiteral("BAR"));
    TaskModel& t = gTask;
    const QString flow = QStringLiteral("T/H");
    const int tank = AddNode(QStringLiteral("TANK"), QStringLiteral("Elevated tank"));
    const int junction = AddNode(QStringLiteral("JUNC"), QStringLiteral("Pipe junction"));
    const int user = AddNode(QStringLiteral("USER"), QStringLiteral("Consumer"));
    const int pTank = AddVariable(t.Pressures, QStringLiteral("PT"), QStringLiteral("M"), 3.0, .05, QStringLiteral("BAR"));
    const int pJunction = AddVariable(t.Pressures, QStringLiteral("PJ"), QStringLiteral("N"), 3.9, 0, QStringLiteral("BAR"));
    const int pUser = AddVariable(t.Pressures, QStringLiteral("PU"), QStringLiteral("M"), 3.9, .05, QStringLiteral("BAR"));
    const int water = AddVariable(t.Temperatures, QStringLiteral("TW"), QStringLiteral("F"), 20.0, 0, QStringLiteral("C"));
    const int rough = AddVariable(t.Roughnesses, QStringLiteral("EPS"), QStringLiteral("F"), 4.5e-5, 0, QStringLiteral("M"));
    const int pressures[] = {pTank, pJunction, pUser};
    const int nodes[] = {tank, junction, user};
    for (int k = 0; k < 3; ++k) {
        t.Nodes.Hydraulic[nodes[k]] = 1;
        t.Nodes.PressureVar[nodes[k]] = pressures[k];
    }
    t.Nodes.Elevation[tank] = 10.0;
    // The count is set by hand and has to match the number of nodes flagged in the loop above; the
    // same holds for HydraulicCount of the streams below.
    t.Nodes.HydraulicCount = 3;

    const int in = AddStream(QStringLiteral("IN"), 0, tank);
    SetStreamValue(in, QStringLiteral("M"), 18.0, .5, flow);
    const int pipe1 = AddStream(QStringLiteral("PIPE1"), tank, junction);
    SetStreamValue(pipe1, QStringLiteral("N"), 18.0, 0, flow);
    const int pipe2 = AddStream(QStringLiteral("PIPE2"), junction, user);
    SetStreamValue(pipe2, QStringLiteral("M"), 17.6, .5, flow);
    const int out = AddStream(QStringLiteral("OUT"), user, 0);
    SetStreamValue(out, QStringLiteral("N"), 18.0, 0, flow);
    // Liquid water, H2OL(T,P), at the pipe's mean state.
    for (const int s : {pipe1, pipe2}) {
        t.Hydraulic[s] = 1;
        t.PipeLength[s] = 100;
        t.PipeDiameter[s] = .1;
        // One fixed temperature serves both ends of both pipes, so the water neither warms nor
        // cools on its way.
        t.PipeTemperature1[s] = t.PipeTemperature2[s] = water;
        t.PipeRoughness[s] = rough;
        t.PropertyModel[s].Variable = 4;
    }
    t.HydraulicCount = 2;
    SetNodeBox(tank, 1000, 1000, 2000, 2000);
    SetNodeBox(junction, 3000, 1000, 4000, 2000);
    SetNodeBox(user, 5000, 1000, 6000, 2000);
    SetStreamPath(in, {300, 1500, 1000, 1500});
    SetStreamPath(pipe1, {2000, 1500, 3000, 1500});
    SetStreamPath(pipe2, {4000, 1500, 5000, 1500});
    SetStreamPath(out, {6000, 1500, 6700, 1500});
    finishTask();
}

namespace {

// A water network's task: flows in GAL/MIN, lengths in metres, water at
// 20 C. Returns the roughness variable of its pipes (4.5e-5 m).
int startWaterNetwork(const QString& title)
{
    startTask(title);
    // The task's flow unit is one of mass. The flows in gallons bring their own unit and basis in
    // addWaterFlow().
    setUnits(QStringLiteral("KG/MIN"), QStringLiteral("%"), QStringLiteral("C"), QStringLiteral("KPA"));
    gTask.Units.Length = QStringLiteral("M");
    gTask.Units.Volume = QStringLiteral("GAL");
    AddVariable(gTask.Temperatures, QStringLiteral("TW"), QStringLiteral("F"), 20.0, 0, QStringLiteral("C"));
    return AddVariable(gTask.Roughnesses, QStringLiteral("EPS"), QStringLiteral("F"), 4.5e-5, 0, QStringLiteral("M"));
}

// A flow of a water network in GAL/MIN by volume, measured ones to 0.5.
int addWaterFlow(const QString& name, int from, int to, const QString& type, double value)
{
    const int s = AddStream(name, from, to);
    SetStreamValue(s, type, value, type == QLatin1String("M") ? .5 : 0, QStringLiteral("GAL/MIN"));
    // Goes with the GAL/MIN text set above: the value is a volume flow, unlike the task's own flow
    // unit.
    gTask.FlowBasis[s] = 2;
    return s;
}

// The stocks of a water network: the reservoir's fixed at zero, the tank's measured 500.
void addWaterStocks(int reservoir, int tank)
{
    // The name is "S" and the node's id, for instance SR1 and ST1. Both builders call this before
    // adding other streams, so the stocks are streams 1 and 2.
    const int r = addWaterFlow(QStringLiteral("S") + gTask.Nodes.Id[reservoir], reservoir, 0, QStringLiteral("F"), 0);
    const int t = addWaterFlow(QStringLiteral("S") + gTask.Nodes.Id[tank], tank, 0, QStringLiteral("M"), 500);
    gTask.Stock[r] = gTask.Stock[t] = 1;
    gTask.StockCount = 2;
}

}  // namespace

// A small network with a reservoir, two junctions, a pump and a tank. The flows are inputs for the
// separate streams and not a solved state, so they need not balance at the nodes.
void BuildEpanetNetworkExample()
{
    const int rough = startWaterNetwork(QStringLiteral("Water network"));
    TaskModel& t = gTask;
    const int r1 = AddNode(QStringLiteral("R1"), QStringLiteral("Reservoir"));
    const int j1 = AddNode(QStringLiteral("J1"), QStringLiteral("Junction with consumers"));
    const int j2 = AddNode(QStringLiteral("J2"), QStringLiteral("Junction before the pump"));
    const int t1 = AddNode(QStringLiteral("T1"), QStringLiteral("Elevated tank"));
    const double elevations[] = {30.0, 5.0, 6.0, 20.0};
    int k = 0;
    // Elevations are taken in the order of this list, which gives R1 30, J1 5, J2 6 and T1 20. A
    // node added to the list needs its elevation at the same place.
    for (const int n : {r1, j1, j2, t1}) {
        t.Nodes.Hydraulic[n] = 1;
        t.Nodes.Elevation[n] = elevations[k++];
    }
    t.Nodes.HydraulicCount = 4;
    const auto addFlow = [](const char* name, int from, int to, const QString& type, double value) {
        return addWaterFlow(QString::fromLatin1(name), from, to, type, value);
    };
    addWaterStocks(r1, t1);
    addFlow("FEED", 0, j1, QStringLiteral("M"), 10);
    addFlow("DRAW", j1, 0, QStringLiteral("M"), 4);
    const int p1 = addFlow("P1", r1, j1, QStringLiteral("N"), 6);
    const int p2 = addFlow("P2", j1, j2, QStringLiteral("F"), 0);
    const int pump = addFlow("PU1", j2, t1, QStringLiteral("M"), 40);
    // The pump's stream carries pipe data like the two pipes, and its pump is described in
    // addition below.
    for (const int s : {p1, p2, pump}) {
        t.Hydraulic[s] = 1;
        t.PipeLength[s] = 100;
        t.PipeDiameter[s] = .1;
        t.PipeRoughness[s] = rough;
    }
    t.HydraulicCount = 3;
    t.PumpCount[pump] = 1;
    t.PumpCoef(pump, 0) = 300;
    t.PumpCoef(pump, 2) = -.03;
    const int comment = ++t.Comments.Count;
    ResizeModelArrays();
    t.Comments.Text[comment] = QStringLiteral("Pump station");
    gLayout.CommentX[comment] = 500;
    gLayout.CommentY[comment] = 250;
    SetNodeBox(r1, 0, 0, 100, 100);
    SetNodeBox(j1, 300, 0, 400, 100);
    SetNodeBox(j2, 600, 400, 700, 500);
    SetNodeBox(t1, 900, 400, 1000, 500);
    // Three segments with two bends, while P2 below is a single slanted line and so has none.
    SetStreamPath(p1, {100, 50, 200, 50, 200, 60, 300, 60});
    SetStreamPath(p2, {400, 50, 600, 450});
    SetStreamPath(pump, {700, 450, 900, 450});
    finishTask();
}

// Two branches lead from J1 to J4, one over J2 and one over J3, so the node balances alone do not
// settle how the flow divides; the pipes' resistances have to.
void BuildEpanetLoopNetwork()
{
    const int rough = startWaterNetwork(QStringLiteral("Water network with a loop"));
    TaskModel& t = gTask;
    struct Place {
        const char* id;
        const char* description;
        double elevation;
        int x, y;
    };
    const Place places[] = {{"R1", "Reservoir", 26.446294658452885, 0, 300},
                            {"J1", "Junction after the supply main", 5, 300, 300},
                            {"J2", "Junction of the north street", 6, 600, 0},
                            {"J3", "Junction of the south street", 4, 600, 600},
                            {"J4", "Junction before the tank", 5, 900, 300},
                            {"T1", "Elevated tank", 20, 1200, 300}};
    // Keeps the model's node indices in the order of places, so that node[k] belongs to places[k].
    std::vector<int> node;
    for (const Place& p : places) {
        node.push_back(AddNode(QString::fromLatin1(p.id), QString::fromLatin1(p.description)));
        t.Nodes.Hydraulic[node.back()] = 1;
        t.Nodes.Elevation[node.back()] = p.elevation;
        SetNodeBox(node.back(), p.x, p.y, p.x + 100, p.y + 100);
    }
    t.Nodes.HydraulicCount = int(node.size());
    const int r1 = node[0], j1 = node[1], j2 = node[2], j3 = node[3], j4 = node[4], t1 = node[5];
    addWaterStocks(r1, t1);
    const double taken[] = {40, 60, 50};
    for (int k = 2; k <= 4; ++k) {
        const Place& p = places[k];
        // The demands belong to places 2 to 4: 40 at J2, 60 at J3 and 50 at J4, named D2 to D4
        // after their junctions.
        const int s = addWaterFlow(QStringLiteral("D%1").arg(k), node[std::size_t(k)], 0, QStringLiteral("M"), taken[k - 2]);
        SetStreamPath(s, {p.x + 50, p.y + 100, p.x + 50, p.y + 200});
    }
    const int ends[][2] = {{r1, j1}, {j1, j2}, {j1, j3}, {j2, j4}, {j3, j4}, {j4, t1}};
    int k = 0;
    for (const auto& e : ends) {
        // k is raised while the name is made, so below it is already the number of this pipe. The
        // special length for k == 5 is that of P5, from J3 to J4.
        const int s = addWaterFlow(QStringLiteral("P%1").arg(++k), e[0], e[1], QStringLiteral("N"), 0);
        t.Hydraulic[s] = 1;
        t.PipeLength[s] = k == 5 ? 84.17472347005202 : 100;
        t.PipeDiameter[s] = .1;
        t.PipeRoughness[s] = rough;
        // The nodes were added one after another, so the distance from the first index is the
        // position in places. This breaks if another node is added in between.
        const Place& a = places[e[0] - node[0]];
        const Place& b = places[e[1] - node[0]];
        SetStreamPath(s, {a.x + 100, a.y + 50, b.x, b.y + 50});
    }
    t.HydraulicCount = k;
    finishTask();
}

// Builds a line of any length: S1 comes from the environment, stream i joins node i - 1 to node i,
// and the last one leaves the plant. n streams thus need n - 1 nodes, and two is the smallest
// length that has a node.
void BuildChainTask(int streams, int components)
{
    startTask(QStringLiteral("Chain"));
    setUnits(QStringLiteral("T/H"), QStringLiteral("%"), QStringLiteral("C"), QStringLiteral("BAR"));
    TaskModel& t = gTask;
    for (int c = 1; c <= components; ++c)
        AddComponent(QStringLiteral("C%1").arg(c), QStringLiteral("Component %1").arg(c));
    // The counts are set together and followed by one resize, so a long chain does not resize its
    // arrays for every single stream.
    t.Nodes.Count = streams - 1;
    t.Streams.Count = streams;
    t.Temperatures.Count = streams;
    ResizeModelArrays();
    for (int n = 1; n < streams; ++n) {
        t.Nodes.Id[n] = QStringLiteral("N%1").arg(n);
        t.Nodes.Balancing[n] = 1;
        gLayout.NodeX1[n] = 30 * n;
    }
    for (int i = 1; i <= streams; ++i) {
        t.Streams.Name[i] = QStringLiteral("S%1").arg(i);
        t.Streams.Description[i] = QStringLiteral("Stream %1 of the chain").arg(i);
        t.FromNode[i] = i - 1;
        t.ToNode[i] = i == streams ? 0 : i;
        t.Master[i] = i;
        // Odd streams are measured and even ones are not. The values differ from stream to stream,
        // with 101 at stream 7, and the error of 1.25 is kept for the measured ones.
        SetStreamValue(i, i % 2 ? QStringLiteral("M") : QStringLiteral("N"), 100 + i / 7.0, 1.25,
                       QStringLiteral("T/H"));
        t.Streams.Source[i] = QStringLiteral("FI%1.PV").arg(i);
        t.Temperatures.Name[i] = QStringLiteral("T%1").arg(i);
        t.Temperatures.Type[i] = QStringLiteral("M");
        t.Temperatures.MeasuredValue[i] = 20 + i / 3.0;
        t.ModelTemperature[i].Variable = i;
        for (int c = 1; c <= components; ++c) {
            t.Components.ConcType(i, c) = QStringLiteral("M");
            // The offsets tell the components apart but spoil the sum: two components give 50.09 +
            // 50.18 = 100.27 %. Do not rely on 100 here.
            t.Components.ConcMeasured(i, c) = 100.0 / components + c / 11.0;
            t.Components.ConcMaxError(i, c) = .5;
            t.Components.ConcSource(i, c) = QStringLiteral("AI%1.%2").arg(i).arg(c);
        }
        SetStreamPath(i, {30 * i, 0, 30 * i + 20, 0, 30 * i + 20, 80});
    }
    finishTask();
}

// The second feed has to come out of the balance. With product = 150 it is 50 t/h, and component A
// in it is (150 * 16.7 - 100 * 10) / 50 = 30.1 %. startFlow2 does not enter the balance; it is
// where the solver begins.
void BuildMixerWithUnmeasuredFeed(double startFlow2, double product)
{
    startTask(QStringLiteral("Mixer with an unmeasured feed"));
    setUnits(QStringLiteral("T/H"), QStringLiteral("%"), QStringLiteral("C"), QStringLiteral("BAR"));
    TaskModel& t = gTask;
    AddComponent(QStringLiteral("A"), QStringLiteral("Component A"));
    AddComponent(QStringLiteral("B"), QStringLiteral("Component B"));
    const int mixer = AddNode(QStringLiteral("M1"), QStringLiteral("Mixer"));
    const QString unit = QStringLiteral("T/H");
    struct Feed {
        const char* name;
        int from, to;
        const char* type;
        double flow, maxError, a;
    };
    const Feed streams[] = {{"S1", 0, mixer, "M", 100.0, 1.0, 10.0},
                            {"S2", 0, mixer, "N", startFlow2, 0.0, 30.0},
                            {"S3", mixer, 0, "M", product, 1.0, 16.7}};
    for (const Feed& f : streams) {
        const int s = AddStream(QString::fromLatin1(f.name), f.from, f.to);
        SetStreamValue(s, QString::fromLatin1(f.type), f.flow, f.maxError, unit);
        for (int c = 1; c <= 2; ++c) {
            const double value = c == 1 ? f.a : 100.0 - f.a;
            t.Components.ConcType(s, c) = QString::fromLatin1(f.type);
            t.Components.ConcMeasured(s, c) = value;
            // A positive flow error marks the measured streams, so S2 gets no concentration error,
            // in line with its "N" type.
            t.Components.ConcMaxError(s, c) = f.maxError > 0 ? 0.5 : 0.0;
            t.Components.ConcValueText(s, c) =
                valueText(QString::fromLatin1(f.type), value, f.maxError > 0 ? 0.5 : 0.0, QStringLiteral("%"));
        }
    }
    finishTask();
}

// Generates a plant that balances exactly apart from rounding, and then writes it into the task
// with measuring errors. The stream count follows from the random draws and is near the number
// asked for, not equal to it. The same arguments give the same plant.
void BuildRandomMixingNetwork(int streams, int components, unsigned seed)
{
    startTask(QStringLiteral("Random mixing network"));
    setUnits(QStringLiteral("T/H"), QStringLiteral("%"), QStringLiteral("C"), QStringLiteral("BAR"));
    SeededRandom random(seed);
    // The plant first, its flows and compositions true: 1.65 outflows a
    // node and a quarter of the nodes fed make 1.88 streams a node.
    struct Flow {
        int from, to;
        double flow;
        std::vector<double> composition;
    };
    const int nodes = std::max(2, streams * 100 / 188);
    // Index 0 stays unused, so components are counted from 1 as in the task.
    const std::size_t width = static_cast<std::size_t>(components + 1);
    std::vector<Flow> flows;
    std::vector<double> inflow(static_cast<std::size_t>(nodes + 1), 0.0);
    std::vector<std::vector<double>> inMass(static_cast<std::size_t>(nodes + 1), std::vector<double>(width, 0.0));
    std::vector<double> composition(width, 0.0);
    // Records a flow with a copy of the current composition and credits it to the node it enters,
    // so composition has to be set before the call. Flows out of the plant credit no node.
    auto flowTo = [&](int from, int to, double flow) {
        flows.push_back({from, to, flow, composition});
        if (to > 0) {
            inflow[static_cast<std::size_t>(to)] += flow;
            for (std::size_t c = 1; c < width; ++c)
                inMass[static_cast<std::size_t>(to)][c] += flow * composition[c];
        }
    };
    // Flows lead to higher node numbers or out of the plant, so the inflow of node n is complete
    // when the loop reaches it, and the network has no recycle.
    for (int n = 1; n <= nodes; ++n) {
        const std::size_t k = static_cast<std::size_t>(n);
        // A node that nothing reaches has to be fed, or the division by its inflow below would be
        // 0 / 0. Another one in twenty gets a feed on top of what it receives.
        if (inflow[k] <= 0.0 || random.uniform() < 0.05) {
            double sum = 0.0;
            for (std::size_t c = 1; c < width; ++c)
                sum += composition[c] = 0.2 + random.uniform();
            // Scales the random amounts to a sum of 100 %. With two components, 0.4 and 1.2 become
            // 25 and 75.
            for (std::size_t c = 1; c < width; ++c)
                composition[c] *= 100.0 / sum;
            flowTo(0, n, 20.0 + 80.0 * random.uniform());
        }
        // What leaves is the flow-weighted mean of what enters: 30 at 10 % and 10 at 50 % give
        // (300 + 500) / 40 = 20 %.
        for (std::size_t c = 1; c < width; ++c)
            composition[c] = inMass[k][c] / inflow[k];
        const double split = random.uniform();
        // One, two or three outflows with odds of .45, .45 and .1, on average .45 + .9 + .3 =
        // 1.65, the figure used for the number of nodes.
        const int outflows = split < 0.45 ? 1 : split < 0.9 ? 2 : 3;
        std::vector<double> share(static_cast<std::size_t>(outflows));
        double sum = 0.0;
        for (double& s : share)
            sum += s = 0.3 + random.uniform();
        const double total = inflow[k];
        for (double s : share) {
            // The last node has nowhere further to go. Sending its flows out also keeps below()
            // from being called with 0 on the next line.
            const bool product = n == nodes || random.uniform() < 0.12;
            // Reaches at most 12 nodes ahead and not past the last one. The outflow is the node's
            // inflow divided in proportion to the shares, so the node balances.
            flowTo(n, product ? 0 : n + 1 + random.below(std::min(12, nodes - n)), total * s / sum);
        }
    }

    // Then the task, its arrays sized once.
    TaskModel& t = gTask;
    for (int c = 1; c <= components; ++c)
        AddComponent(QStringLiteral("C%1").arg(c), QStringLiteral("Component %1").arg(c));
    t.Nodes.Count = nodes;
    t.Streams.Count = static_cast<int>(flows.size());
    ResizeModelArrays();
    // Lays the nodes out in a grid of 40 columns; node 41 is in the second row at x = 500, y =
    // 500.
    auto centre = [](int node, int& x, int& y) {
        x = 400 * (node % 40) + 100;
        y = 400 * (node / 40) + 100;
    };
    for (int n = 1; n <= nodes; ++n) {
        t.Nodes.Id[n] = QStringLiteral("N%1").arg(n);
        t.Nodes.Balancing[n] = 1;
        int x = 0, y = 0;
        centre(n, x, y);
        SetNodeBox(n, x - 100, y - 100, x + 100, y + 100);
    }
    const QString flowUnit = QStringLiteral("T/H");
    for (int i = 1; i <= t.Streams.Count; ++i) {
        const Flow& f = flows[static_cast<std::size_t>(i - 1)];
        t.Streams.Name[i] = QStringLiteral("S%1").arg(i);
        t.FromNode[i] = f.from;
        t.ToNode[i] = f.to;
        t.Master[i] = i;
        // About 70 % of the flows are measured. The tolerance counts as 1.96 standard deviations,
        // so roughly 95 % of the readings lie within it: a flow of 100 has a tolerance of 2.5 and
        // a deviation of 1.28. An unmeasured flow starts within 5 % of its true value.
        if (random.uniform() < 0.7)
            SetStreamValue(i, QStringLiteral("M"), f.flow + (0.02 * f.flow + 0.5) / 1.96 * random.normal(),
                           0.02 * f.flow + 0.5, flowUnit);
        else
            SetStreamValue(i, QStringLiteral("N"), f.flow * (0.95 + 0.1 * random.uniform()), 0, flowUnit);
        for (int c = 1; c <= components; ++c) {
            const double x = f.composition[static_cast<std::size_t>(c)];
            const double tolerance = 0.3 + 0.03 * x;
            t.Components.ConcType(i, c) = QStringLiteral("M");
            // The floor keeps a small concentration positive when the random error would take it
            // to zero or below.
            t.Components.ConcMeasured(i, c) = std::max(0.001, x + tolerance / 1.96 * random.normal());
            t.Components.ConcMaxError(i, c) = tolerance;
        }
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // A stream across the boundary has one node, so both ends start from that node's centre.
        // The outer end is then moved 150 to the side, which is 50 outside the node's box.
        centre(f.from > 0 ? f.from : f.to, x1, y1);
        centre(f.to > 0 ? f.to : f.from, x2, y2);
        SetStreamPath(i, {f.from == 0 ? x1 - 150 : x1, y1 + 20, f.to == 0 ? x2 + 150 : x2, y2 - 20});
    }
    finishTask();
}

}  // namespace voran::test
