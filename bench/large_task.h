#pragma once
// A large task for the editor benchmarks: 1000 streams; 1000 each of
// temperatures, pressures, wetnesses and auxiliary variables; 50 components;
// 200 reactions; 100 heat nodes; 1000 user equations of 10 references each.
// Header only: every file of bench/ is a benchmark program of its own.

#include "core/task/task_model.h"
#include "core/task/task_sizing.h"

#include <QString>

namespace voran::bench {

inline void FillVariables(VariableList& list, const QString& prefix, int count, double value)
{
    list.Count = count;
    ResizeModelArrays();
    for (int i = 1; i <= count; ++i) {
        list.Name[i] = prefix + QString::number(i);
        list.Description[i] = QStringLiteral("Measuring point %1 of the plant section").arg(i);
        list.Type[i] = i % 3 == 0 ? QStringLiteral("N") : QStringLiteral("M");
        list.MeasuredValue[i] = value + i;
        list.MaxError[i] = i % 2 == 0 ? -2.0 : 0.5;
    }
}

// Fills gTask with the large task (task units: kg/s, K, kPa).
inline void MakeLargeTask()
{
    SetModelLimits();
    gTask = gTaskEmpty;
    ClearModel();
    TaskModel& t = gTask;
    t.Title = QStringLiteral("Large plant section");
    t.Units.FlowRate = QStringLiteral("KG/S");
    t.Units.Temperature = QStringLiteral("K");
    t.Units.Pressure = QStringLiteral("KPA");
    t.Units.Concentration = QStringLiteral("%");

    t.Nodes.Count = 500;
    ResizeModelArrays();
    for (int i = 1; i <= t.Nodes.Count; ++i) {
        t.Nodes.Id[i] = QStringLiteral("N%1").arg(i);
        t.Nodes.FullName[i] = QStringLiteral("Node %1").arg(i);
    }
    FillVariables(t.Streams, QStringLiteral("S"), 1000, 10);
    for (int i = 1; i <= 1000; ++i) {
        t.FromNode[i] = (i - 1) % 500 + 1;
        t.ToNode[i] = i % 500 + 1;
    }
    FillVariables(t.Temperatures, QStringLiteral("T"), 1000, 300);
    FillVariables(t.Pressures, QStringLiteral("P"), 1000, 100);
    FillVariables(t.Wetnesses, QStringLiteral("X"), 1000, 0.1);
    FillVariables(t.Auxiliaries, QStringLiteral("V"), 1000, 1);

    t.Components.Count = 50;
    ResizeModelArrays();
    for (int i = 1; i <= 50; ++i) {
        t.Components.Name[i] = QStringLiteral("C%1").arg(i);
        t.Components.Description[i] = QStringLiteral("Component %1").arg(i);
        t.Components.MolarMass[i] = 10 + i;
    }
    t.Reactions.Count = 200;
    ResizeModelArrays();
    for (int r = 1; r <= 200; ++r) {
        t.Reactions.Name[r] = QStringLiteral("R%1").arg(r);
        t.Reactions.Description[r] = QStringLiteral("Reaction %1").arg(r);
        t.Reactions.Coef(r, (r - 1) % 50 + 1) = -1;
        t.Reactions.Coef(r, r % 50 + 1) = 1;
    }
    t.HeatNodes.Count = 100;
    ResizeModelArrays();
    for (int h = 1; h <= 100; ++h)
        t.HeatNodes.Node[h] = h;
    t.Equations.Count = 1000;
    ResizeModelArrays();
    for (int e = 1; e <= 1000; ++e) {
        QString code;
        for (int k = 0; k < 10; ++k)
            code += (k ? QStringLiteral(" + ") : QString()) + QStringLiteral("[T<%1>]").arg((e + k * 97) % 1000 + 1);
        t.Equations.Name[e] = QStringLiteral("UE%1").arg(e);
        t.Equations.Code[e] = code + QStringLiteral(" = 0");
        t.Equations.Kind[e] = 1;
    }
}

}  // namespace voran::bench
