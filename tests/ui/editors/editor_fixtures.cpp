#include "ui/editors/editor_fixtures.h"

#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/platform/balance_intervals.h"
#include "core/task/node_incidence.h"
#include "core/task/task_edits.h"
#include "core/task/task_lookup.h"
#include "properties/units/task_units.h"

#include <QTimer>

namespace voran::test {

void UseNumberedTexts(std::initializer_list<int> numbers)
{
    ResetLanguageTexts();
    GetText(1);
    for (int n : numbers) {
        gTexts.grow(n);
        gTexts.set(0, n, QStringLiteral("«%1»").arg(n));
    }
}

namespace {

void Name(VariableList& list, const QStringList& names)
{
    for (int i = 0; i < names.size(); ++i) {
        list.Name[i + 1] = names[i];
        list.Type[i + 1] = QStringLiteral("M");
        list.MeasuredValue[i + 1] = 1;
        list.MaxError[i + 1] = 1;
    }
}

void Assign(Table2D<int>& end, int function, int t, int p, int x)
{
    end(1, kEndFunction) = function;
    end(1, kEndTemperature) = t;
    end(1, kEndPressure) = p;
    end(1, kEndWetness) = x;
}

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
    Assign(e.ColdIn, -4, 3, 1, 0);
    Assign(e.ColdOut, -4, 4, 2, 0);
    e.Id[2] = QStringLiteral("E2");
    e.Area[2] = 3;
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
    t.Nodes.Id[0] = QStringLiteral("ENVIRON");
    const char* nodes[][2] = {{"N1", "Mixer"}, {"N2", "Reactor"}, {"N3", "Spare"}};
    for (int n = 1; n <= 3; ++n) {
        t.Nodes.Id[n] = QLatin1String(nodes[n - 1][0]);
        t.Nodes.FullName[n] = QLatin1String(nodes[n - 1][1]);
        t.Nodes.Balancing[n] = 1;
    }
    const char* streams[] = {"S1", "S2", "S3", "Q1"};
    const int from[] = {0, 1, 2, 0};
    const int to[] = {1, 2, 0, 1};
    for (int s = 1; s <= 4; ++s) {
        t.Streams.Name[s] = QLatin1String(streams[s - 1]);
        t.FromNode[s] = from[s - 1];
        t.ToNode[s] = to[s - 1];
        t.Master[s] = s;
    }
    t.Energy[4] = 1;
    t.EnergyCount = 1;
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
    auto assign = [&](const QString& stream, int function, int temperature, int pressure) {
        const int k = FindStreamOfNode(stream, 1);
        t.HeatNodes.StreamVars(h, k, kEndFunction) = function;
        t.HeatNodes.StreamVars(h, k, kEndTemperature) = temperature;
        t.HeatNodes.StreamVars(h, k, kEndPressure) = pressure;
    };
    assign(QStringLiteral("S1"), 1, 1, 0);
    assign(QStringLiteral("S2"), -4, 2, 1);
    int reactor = 0;
    AddReactorOfNode(1, reactor);
    AddReactionToReactor(reactor, 3);
    AddReactorOfNode(2, reactor);
    for (int r = 1; r <= 3; ++r)
        AddReactionToReactor(reactor, r);
    t.Equations.Name[1] = QStringLiteral("U1");
    t.Equations.Code[1] = QStringLiteral("[NR<2:3>]");
    t.Equations.Kind[1] = 1;
}

EditorOutcome RunEditor(EditorDialog& editor, std::function<void()> drive)
{
    QTimer::singleShot(0, &editor, drive);
    QTimer::singleShot(5000, &editor, [&editor] { editor.hide(); });
    return editor.run();
}

}  // namespace voran::test
