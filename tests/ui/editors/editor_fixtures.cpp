/*
 * Fills the global task gTask with small models whose every number is known, writes a matching
 * component database, and runs an editor under a script. Each Build function first empties the
 * task, so the last one called decides what gTask holds. Those with items set the counts, size the
 * arrays from them, and only then write elements, which are numbered from 1. Where heat nodes or
 * reactors are added, the stream ends and the node incidence have to be in place first.
 */
#include "ui/editors/editor_fixtures.h"

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/messages/language_texts.h"
#include "core/platform/balance_intervals.h"
#include "core/task/node_incidence.h"
#include "core/task/task_edits.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/task_units.h"

#include <QTimer>

namespace voran::test {

namespace {

// Puts names[0] at index 1, names[1] at index 2 and so on. The list is not grown here, so its
// count must be set and the arrays resized first. Every measured value becomes 1, so a builder
// that wants other values must write them after this call.
void Name(VariableList& list, const QStringList& names)
{
    for (int i = 0; i < names.size(); ++i) {
        list.Name[i + 1] = names[i];
        list.Type[i + 1] = QStringLiteral("M");
        list.MeasuredValue[i + 1] = 1;
        list.MaxError[i + 1] = 1;
    }
}

// Writes row 1 only, the end of the first exchanger. A 0 means that the end uses no variable of
// that sort.
void Assign(Table2D<int>& end, int function, int t, int p, int x)
{
    end(1, kEndFunction) = function;
    end(1, kEndTemperature) = t;
    end(1, kEndPressure) = p;
    end(1, kEndWetness) = x;
}

// Replaces the whole task, so units, counts and flags left by an earlier test cannot leak into the
// next model.
void StartEmptyTask()
{
    SetModelLimits();
    gTask = gTaskEmpty;
    ClearModel();
}

}  // namespace

void BuildExchangerTask()
{
    StartEmptyTask();
    TaskModel& t = gTask;
    t.Units.Length = QStringLiteral("M");
    t.Streams.Count = 3;
    t.Temperatures.Count = 4;
    t.Pressures.Count = 2;
    t.Wetnesses.Count = 1;
    t.HeatFunctions.Count = 1;
    t.Exchangers.Count = 2;
    // Sizes the arrays by the counts set above; element writes placed before this line would have
    // no room to go to.
    ResizeModelArrays();
    for (int s = 1; s <= 3; ++s)
        t.Streams.Name[s] = QStringLiteral("S%1").arg(s);
    Name(t.Temperatures, {"T1", "T2", "T3", "T4"});
    Name(t.Pressures, {"P1", "P2"});
    Name(t.Wetnesses, {"X1"});
    t.HeatFunctions.Name[1] = QStringLiteral("F1");
    ExchangerList& e = t.Exchangers;
    e.Id[1] = QStringLiteral("E1");
    e.Description[1] = QStringLiteral("Feed preheater");
    e.Area[1] = 12.5;
    e.TubePasses[1] = 1;
    e.Balancing[1] = 1;
    e.HotStream[1] = 1;
    e.ColdStream[1] = 2;
    // Hot side: a heat function (T only); cold side: liquid water (T and P).
    Assign(e.HotIn, 1, 1, 0, 0);
    Assign(e.HotOut, 1, 2, 0, 0);
    // A positive function number is an index into HeatFunctions, a negative one selects a built-in
    // water function. So 1 on the hot side is F1, while -4 is liquid water, which needs a pressure
    // besides the temperature: T3 with P1 in, T4 with P2 out.
    Assign(e.ColdIn, -4, 3, 1, 0);
    Assign(e.ColdOut, -4, 4, 2, 0);
    e.Id[2] = QStringLiteral("E2");
    e.Area[2] = 3;
    // Marks the results as held; the flag alone is set, nothing is calculated.
    t.Solved = -1;
}

void BuildUnitsTask()
{
    StartEmptyTask();
    TaskModel& t = gTask;
    t.Units.FlowRate = QStringLiteral("T/H");
    t.Units.Mass = QStringLiteral("T");
    t.Units.Pressure = QStringLiteral("KPA");
    t.Units.Temperature = QStringLiteral("C");
    InitTaskUnits();
    t.BalanceBasis = 0;
    t.AtmPressure = 101.325;
    t.BalancingPeriod = 60;
    t.StartingHour = QStringLiteral("6");
    t.BalanceEnd = QStringLiteral("01.02.2024 12:00");
    // Derived from the end instead of written out, so the two times cannot drift apart; the end
    // therefore has to be set first.
    t.BalanceStart = FormatPrevIntervalTime(t.BalanceEnd);
    t.Solved = -1;
}

void BuildNodeTask()
{
    StartEmptyTask();
    TaskModel& t = gTask;
    t.Units.Length = QStringLiteral("M");
    t.Nodes.Count = 3;
    t.Streams.Count = 4;
    t.Temperatures.Count = 3;
    t.Pressures.Count = 2;
    t.Wetnesses.Count = 1;
    t.HeatFunctions.Count = 1;
    t.Components.Count = 3;
    t.Reactions.Count = 3;
    t.Equations.Count = 1;
    ResizeModelArrays();
    // Entry 0 is the environment, outside the count of three nodes; stream ends refer to it as
    // node 0.
    t.Nodes.Id[0] = QStringLiteral("ENVIRON");
    const char* nodes[][2] = {{"N1", "Mixer"}, {"N2", "Reactor"}, {"N3", "Spare"}};
    for (int n = 1; n <= 3; ++n) {
        t.Nodes.Id[n] = QLatin1String(nodes[n - 1][0]);
        t.Nodes.FullName[n] = QLatin1String(nodes[n - 1][1]);
        t.Nodes.Balancing[n] = 1;
    }
    const char* streams[] = {"S1", "S2", "S3", "Q1"};
    // Read from and to as columns: S1 runs 0 to 1, S2 1 to 2, S3 2 to 0 and Q1 0 to 1. Node 3
    // appears in neither, which keeps N3 without streams.
    const int from[] = {0, 1, 2, 0};
    const int to[] = {1, 2, 0, 1};
    for (int s = 1; s <= 4; ++s) {
        t.Streams.Name[s] = QLatin1String(streams[s - 1]);
        t.FromNode[s] = from[s - 1];
        t.ToNode[s] = to[s - 1];
        // A stream that is its own master has its own composition; another number here would make
        // it take that stream's.
        t.Master[s] = s;
    }
    t.Energy[4] = 1;
    // The flag and its count are separate fields, so a further energy stream needs both changed.
    t.EnergyCount = 1;
    // Must follow the loop that fills FromNode and ToNode, and come before the stream lookups by
    // node further down.
    BuildNodeIncidence();
    Name(t.Temperatures, {"T1", "T2", "T3"});
    Name(t.Pressures, {"P1", "P2"});
    Name(t.Wetnesses, {"X1"});
    t.HeatFunctions.Name[1] = QStringLiteral("F1");
    for (int c = 1; c <= 3; ++c)
        t.Components.Name[c] = QString(QChar(u'A' + c - 1));
    for (int r = 1; r <= 3; ++r) {
        t.Reactions.Name[r] = QStringLiteral("R%1").arg(r);
        t.Reactions.Description[r] = QStringLiteral("Reaction %1").arg(r);
    }
    int h = 0;
    AddHeatNodeOfNode(1, h);
    // The slot k is looked up by stream name and node, so the rows below do not depend on the
    // order of streams at N1. Wetness is not written, since neither function used here takes one.
    auto assign = [&](const QString& stream, int function, int temperature, int pressure) {
        const int k = FindStreamOfNode(stream, 1);
        t.HeatNodes.StreamVars(h, k, kEndFunction) = function;
        t.HeatNodes.StreamVars(h, k, kEndTemperature) = temperature;
        t.HeatNodes.StreamVars(h, k, kEndPressure) = pressure;
    };
    assign(QStringLiteral("S1"), 1, 1, 0);
    assign(QStringLiteral("S2"), -4, 2, 1);
    int reactor = 0;
    // The order of the two reactor calls fixes the entry numbers: N1 becomes entry 1 and N2 entry
    // 2. The equation code below counts on N2 being entry 2, so swapping the calls would make it
    // point elsewhere.
    AddReactorOfNode(1, reactor);
    AddReactionToReactor(reactor, 3);
    AddReactorOfNode(2, reactor);
    for (int r = 1; r <= 3; ++r)
        AddReactionToReactor(reactor, r);
    t.Equations.Name[1] = QStringLiteral("U1");
    t.Equations.Code[1] = QStringLiteral("[NR<2:3>]");
    t.Equations.Kind[1] = 1;
}

void BuildWizardTask()
{
    StartEmptyTask();
    TaskModel& t = gTask;
    t.Units.FlowRate = QStringLiteral("T/H");
    t.Units.Temperature = QStringLiteral("C");
    t.Units.Pressure = QStringLiteral("KPA");
    t.Units.Energy = QStringLiteral("GJ");
    t.Units.Length = QStringLiteral("M");
    t.Nodes.Count = 4;
    t.Streams.Count = 10;
    t.Temperatures.Count = 6;
    t.Pressures.Count = 2;
    t.Wetnesses.Count = 2;
    t.Auxiliaries.Count = 5;
    t.HeatFunctions.Count = 1;
    ResizeModelArrays();
    t.Nodes.Id[0] = QStringLiteral("ENVIRON");
    const char* nodes[] = {"HX1", "HX2", "TURB", "N9"};
    for (int n = 1; n <= 4; ++n) {
        t.Nodes.Id[n] = QLatin1String(nodes[n - 1]);
        t.Nodes.Balancing[n] = 1;
    }
    const char* streams[] = {"H1", "H2", "C1", "C2", "Q1", "ST1", "ST2", "LIQ", "W1", "W2"};
    // Q1, the fifth column, runs from node 1 to node 2 and so ties the two halves of the heat
    // exchanger together. TURB, node 3, has one stream in and two out.
    const int from[] = {0, 1, 0, 2, 1, 0, 3, 3, 0, 4};
    const int to[] = {1, 0, 2, 0, 2, 3, 0, 0, 4, 0};
    for (int s = 1; s <= 10; ++s) {
        t.Streams.Name[s] = QLatin1String(streams[s - 1]);
        t.Streams.Type[s] = QStringLiteral("M");
        t.Streams.MeasuredValue[s] = 10 * s;
        t.FromNode[s] = from[s - 1];
        t.ToNode[s] = to[s - 1];
        t.Master[s] = s;
    }
    t.Energy[5] = 1;
    t.EnergyCount = 1;
    // Overwrites the 50 that the loop gave to stream 5, so it has to stay after the loop.
    t.Streams.MeasuredValue[5] = 1500;
    BuildNodeIncidence();
    Name(t.Temperatures, {"T1", "T2", "T3", "T4", "T5", "T6"});
    // Gives T1 110 up to T6 160. It comes after Name, which would set them all back to 1.
    for (int i = 1; i <= 6; ++i)
        t.Temperatures.MeasuredValue[i] = 100 + 10 * i;
    Name(t.Pressures, {"P1", "P2"});
    Name(t.Wetnesses, {"X1", "X2"});
    Name(t.Auxiliaries, {"HTC1", "HTCB", "ETA1", "STOD1", "AUXV"});
    t.HeatFunctions.Name[1] = QStringLiteral("F1");
    // Each row is a stream name, then function, temperature, pressure and wetness numbers. The
    // named stream must touch the node, because its slot is looked up there.
    const auto heatNode = [&](int node, std::initializer_list<std::tuple<const char*, int, int, int, int>> rows) {
        int h = 0;
        AddHeatNodeOfNode(node, h);
        for (const auto& [stream, function, temperature, pressure, wetness] : rows) {
            const int k = FindStreamOfNode(QLatin1String(stream), node);
            t.HeatNodes.StreamVars(h, k, kEndFunction) = function;
            t.HeatNodes.StreamVars(h, k, kEndTemperature) = temperature;
            t.HeatNodes.StreamVars(h, k, kEndPressure) = pressure;
            t.HeatNodes.StreamVars(h, k, kEndWetness) = wetness;
        }
    };
    heatNode(1, {{"H1", 1, 1, 0, 0}, {"H2", 1, 2, 0, 0}});
    heatNode(2, {{"C1", -4, 3, 1, 0}, {"C2", -4, 4, 2, 0}});
    // ST2 and LIQ share T6: the wet steam is described by pressure and wetness, the liquid by F1
    // at the same temperature.
    heatNode(3, {{"ST1", -3, 5, 1, 1}, {"ST2", -1, 6, 2, 2}, {"LIQ", 1, 6, 0, 0}});
}

void BuildStreamTask()
{
    StartEmptyTask();
    TaskModel& t = gTask;
    t.Units.FlowRate = QStringLiteral("T/H");
    t.Units.Mass = QStringLiteral("T");
    t.Units.Volume = QStringLiteral("M3");
    t.Units.Concentration = QStringLiteral("%");
    t.Units.Length = QStringLiteral("M");
    t.Units.Pressure = QStringLiteral("KPA");
    t.Units.Temperature = QStringLiteral("C");
    InitTaskUnits();
    t.BalanceBasis = 0;
    t.Components.Count = 2;
    t.Nodes.Count = 3;
    t.Streams.Count = 5;
    t.Temperatures.Count = 2;
    t.Roughnesses.Count = 1;
    t.Wetnesses.Count = 1;
    t.Auxiliaries.Count = 1;
    ResizeModelArrays();
    ComponentList& c = t.Components;
    const char* components[][3] = {{"ALPHA", "Alphane", "10"}, {"BETA", "Betane", "30"}};
    for (int k = 1; k <= 2; ++k) {
        c.Name[k] = QLatin1String(components[k - 1][0]);
        c.Description[k] = QLatin1String(components[k - 1][1]);
        // The database name is the full name, not the short one, and matches a compound written by
        // WriteStreamComponentsDatabase: ALPHA is found there as Alphane.
        c.DatabaseName[k] = QLatin1String(components[k - 1][1]);
        c.MolarMass[k] = QByteArray(components[k - 1][2]).toDouble();
    }
    for (int n = 1; n <= 3; ++n)
        t.Nodes.Id[n] = QStringLiteral("N%1").arg(n);
    Name(t.Temperatures, {"T1", "T2"});
    Name(t.Roughnesses, {"EPS1"});
    Name(t.Wetnesses, {"X1"});
    Name(t.Auxiliaries, {"RHO"});
    t.Auxiliaries.MeasuredValue[1] = 2000;
    const int ends[][2] = {{1, 2}, {2, 3}, {3, 1}, {0, 1}, {1, 3}};
    VariableList& s = t.Streams;
    for (int i = 1; i <= 5; ++i) {
        s.Name[i] = QStringLiteral("S%1").arg(i);
        s.Type[i] = QStringLiteral("F");
        t.FromNode[i] = ends[i - 1][0];
        t.ToNode[i] = ends[i - 1][1];
        t.Master[i] = i;
    }
    // The loop above made every stream type F with itself as master; S1 and S2 now become measured
    // ones.
    for (int i : {1, 2}) {
        s.Type[i] = QStringLiteral("M");
        s.MeasuredValue[i] = 100;
        s.MaxError[i] = 2;
    }
    s.Description[1] = QStringLiteral("Feed");
    // The first index is the stream, the second the component. ALPHA at 60 and BETA at 40 add up
    // to 100 %.
    c.ConcType(1, 1) = QStringLiteral("M");
    c.ConcMeasured(1, 1) = 60;
    c.ConcMaxError(1, 1) = 1;
    c.ConcType(1, 2) = QStringLiteral("F");
    c.ConcMeasured(1, 2) = 40;
    t.Hydraulic[2] = 1;
    t.HydraulicCount = 1;
    // The pipe data refer to variables by index: density to auxiliary 1 (RHO), roughness to 1
    // (EPS1), temperatures to T1 and T2. Length and diameter are plain numbers in M.
    t.Density[2].Variable = 1;
    t.PipeLength[2] = 50;
    t.PipeDiameter[2] = 0.2;
    t.PipeRoughness[2] = 1;
    t.PipeTemperature1[2] = 1;
    t.PipeTemperature2[2] = 2;
    t.PumpCount[2] = 2;
    t.PumpCoef(2, 0) = 5;
    t.Energy[3] = 1;
    t.EnergyCount = 1;
    t.Stock[4] = 1;
    t.StockCount = 1;
    // Replaces the 5 set in the loop, so S5 follows S1. The dependant count of S1 is kept by hand
    // and must agree with the number of streams that name it as master.
    t.Master[5] = 1;
    t.DependantCount[1] = 1;
}

// Points the global data folder at dataFolder while it works and puts the old one back at the end.
// A failed insert does not return early, so closing and restoring still happen.
bool WriteStreamComponentsDatabase(const QString& dataFolder)
{
    const QString saved = gFolders.Data;
    gFolders.Data = dataFolder;
    // A components database already open would belong to the former folder, so it is closed before
    // the new one is opened.
    CloseComponentsDatabase();
    Db db;
    bool ok = CheckComponentsDatabase(db);
    const auto run = [&](const QString& sql, const QVariantList& values) {
        // Once ok is false the && skips the remaining statements, and the first failure decides
        // the result.
        ok = ok && ExecuteDML(db, SqlStatement(sql, values), true);
    };
    const struct {
        int count;
        const char* id;
        double aw;
    } elements[] = {{1, "A", 10}, {2, "B", 30}, {3, "H", 1}, {4, "O", 16}};
    for (const auto& e : elements)
        run(QStringLiteral("INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES (?,?,?,0,?,0)"),
            {e.count, QLatin1String(e.id), QLatin1String(e.id), e.aw});
    // Type 0 is a compound and -1 a mixture. The numbers are the keys that the ELEM and MIX rows
    // below refer to.
    const struct {
        int count;
        const char* name;
        int type;
    } compounds[] = {{1, "Alphane", 0}, {2, "Betane", 0},  {3, "Water", 0},     {4, "Deltane", 0},
                     {5, "Gammane", 0}, {10, "Duo", -1}, {11, "Wet", -1},     {12, "Trio", -1},
                     {13, "Massless", -1}};
    for (const auto& k : compounds)
        run(QStringLiteral("INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES (?,?,?,0)"),
            {k.count, QLatin1String(k.name), k.type});
    // Compound, element, atoms: water is {3, 3, 2} and {3, 4, 1}, so 2 x 1 + 16 = 18. Gammane,
    // number 5, has no row and hence no formula.
    const int atoms[][3] = {{1, 1, 1}, {2, 2, 1}, {3, 3, 2}, {3, 4, 1}, {4, 1, 2}};
    for (const auto& a : atoms)
        run(QStringLiteral("INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES (?,?,?)"), {a[0], a[1], a[2]});
    // The fractions of each mixture add up to 1. Massless consists of Gammane alone, so no molar
    // mass can be worked out from its elements.
    const struct {
        int mixture, member;
        double fraction;
    } members[] = {{10, 1, 0.5}, {10, 2, 0.5}, {11, 1, 0.5}, {11, 3, 0.5}, {12, 1, 0.5}, {12, 4, 0.5}, {13, 5, 1}};
    for (const auto& m : members)
        run(QStringLiteral("INSERT INTO MIX (IDX,IDX2,FRACT) VALUES (?,?,?)"), {m.mixture, m.member, m.fraction});
    CloseObject(db);
    gFolders.Data = saved;
    return ok;
}

EditorOutcome RunEditor(EditorDialog& editor, std::function<void()> drive)
{
    // Both timers are set before run() blocks and fire from its event loop. With the editor as
    // their context they are dropped if it is destroyed first, so the reference held by the second
    // one is not used afterwards.
    QTimer::singleShot(0, &editor, drive);
    QTimer::singleShot(5000, &editor, [&editor] { editor.hide(); });
    return editor.run();
}

}  // namespace voran::test
