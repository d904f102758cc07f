#include "selection/selection_fixture.h"

#include "core/task/node_incidence.h"
#include "core/task/task_sizing.h"
#include "core/task/task_model.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

namespace voran::test {

void BuildSelectionFixture()
{
    StartEmptyTask();
    TaskModel& t = gTask;
    t.Units.Concentration = QStringLiteral("%");
    AddComponent(QStringLiteral("W"), QStringLiteral("Water"));
    AddComponent(QStringLiteral("N2"), QStringLiteral("Nitrogen"));
    const int n1 = AddNode(QStringLiteral("N1"), QStringLiteral("Boiler"));
    const int n2 = AddNode(QStringLiteral("N2"), QStringLiteral("Mixer"));
    const int n3 = AddNode(QStringLiteral("N3"), QStringLiteral("Splitter"));
    const int n5 = AddNode(QStringLiteral("N5"), QStringLiteral("Reactor"));
    AddNode(QStringLiteral("N6"), QStringLiteral("Spare"));

    const int s1 = AddStream(QStringLiteral("S1"), n1, n2);
    t.Streams.Description[s1] = QStringLiteral("Feed");
    AddStream(QStringLiteral("2A"), 0, n1);
    AddStream(QStringLiteral("b3"), n2, n5);
    const int h1 = AddStream(QStringLiteral("H1"), n1, n2);
    t.Energy[h1] = 1;
    t.EnergyCount = 1;
    const int st = AddStream(QStringLiteral("ST"), n3, 0);
    t.Stock[st] = 1;
    t.StockCount = 1;
    const int s4 = AddStream(QStringLiteral("S4"), n2, n3);
    t.Master[s4] = s1;
    t.Streams.Type[s1] = QStringLiteral("M");
    t.Streams.Source[s1] = QStringLiteral("PI1:FT101[T/H]0.5");
    t.Components.ConcType(s1, 1) = QStringLiteral("N");
    t.Components.ConcType(s1, 2) = QStringLiteral("M");
    t.Components.ConcSource(s1, 2) = QStringLiteral("LAB:N2X[%]0.1");

    for (const char* name : {"T1", "IDT3", "id4", "T1ID", "10T"})
        AddVariable(t.Temperatures, QString::fromLatin1(name), QStringLiteral("N"), 20, 0, QStringLiteral("C"));
    t.Temperatures.Type[1] = QStringLiteral("M");
    t.Temperatures.Source[1] = QStringLiteral("OPC:TI1[C]1");

    t.Reactions.Count = 2;
    ResizeModelArrays();
    t.Reactions.Name[1] = QStringLiteral("R1");
    t.Reactions.Description[1] = QStringLiteral("Combustion");
    t.Reactions.Name[2] = QStringLiteral("R2");
    t.Reactions.Description[2] = QStringLiteral("Shift");
    t.Reactors.Count = 1;
    ResizeModelArrays();
    t.Reactors.Node[kFixtureReactor] = n5;
    t.Reactors.ReactionCount[kFixtureReactor] = 1;
    t.Reactors.Reactions.Resize(t.Reactors.Reactions.Upper1(), std::max(t.Reactors.Reactions.Upper2(), 2));
    t.Reactors.Reactions(kFixtureReactor, 1) = 1;
    t.HeatNodes.Count = 1;
    ResizeModelArrays();
    t.HeatNodes.Node[1] = n1;

    BuildNodeIncidence();
    t.Nodes.Id[0] = QString::fromLatin1(kEnvironmentNodeName);
}

}  // namespace voran::test
