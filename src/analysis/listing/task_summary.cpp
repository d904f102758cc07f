#include "analysis/listing/task_summary.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "solver/solver.h"

namespace voran {

namespace {

constexpr int kOn = 1686;
constexpr int kOff = 1687;

QString labelText(int label)
{
    return RemoveAllNoTrim(GetText(label), QStringLiteral("&"));
}

}  // namespace

QList<SummaryRow> TaskSummaryNotes()
{
    const TaskModel& t = gTask;
    const EquationSystem& s = gSolver;
    const bool solved = t.Solved != 0;
    QList<SummaryRow> rows;
    if (t.Components.Count >= 2 && s.ComponentBalance == 0 && solved)
        rows.append({920, kOff});
    const bool heat = t.EnergyCount > 0 || t.HeatNodes.Count > 0 || (t.Exchangers.Count > 0 && solved);
    if (heat && s.HeatBalance != 0) {
        if (CountStreamsWithDiameter() > 0 && t.HeatNodes.Count > 0 && s.KineticEnergyBalance == 0) {
            rows.append({916, kOn});
            rows.append({1225, kOff});
        }
    } else if (heat) {
        rows.append({916, kOff});
    }
    if (CountActiveEquations() > 0 && s.UserFunctions == 0 && solved)
        rows.append({1223, kOff});
    if ((t.HydraulicCount > 0 || t.Nodes.HydraulicCount > 0) && s.HydraulicCalculation == 0 && solved)
        rows.append({917, kOff});
    if (s.SQPD == 1 && solved)
        rows.append({921, kOn});
    return rows;
}

QList<SummaryRow> TaskSummaryCounts(const TaskModel& streams)
{
    const TaskModel& t = gTask;
    const float halfStock = float(streams.StockCount) / 2.0f;
    const float streamCount = float(streams.Streams.Count) - halfStock;
    const struct {
        int label;
        double count;
        bool shown;
    } candidates[] = {
        {70, double(t.Nodes.Count), t.Nodes.Count > 0},
        {65, double(t.HeatNodes.Count), t.HeatNodes.Count > 0},
        {764, double(t.Nodes.HydraulicCount), t.Nodes.HydraulicCount > 0},
        {64, double(t.Exchangers.Count), t.Exchangers.Count > 0},
        {81, double(streamCount), streamCount > 0},
        {765, double(streams.HydraulicCount), streams.HydraulicCount > 0},
        {1762, double(halfStock), halfStock > 0},
        {766, double(t.EnergyCount), t.EnergyCount > 0},
        {92, double(t.Components.Count), t.Components.Count > 0},
        {63, double(t.HeatFunctions.Count), t.HeatFunctions.Count > 0},
        {62, double(t.Temperatures.Count > 0 ? CountUserTemperatures() : 0), t.Temperatures.Count > 0},
        {767, double(t.Pressures.Count > 0 ? CountUserPressures() : 0), t.Pressures.Count > 0},
        // The wetness count is written from three entries on, as it always was.
        {786, double(t.Wetnesses.Count >= 3 ? CountUserWetnesses() : 0), t.Wetnesses.Count >= 3},
        {905, double(t.Roughnesses.Count), t.Roughnesses.Count > 0},
        {1138, double(t.Auxiliaries.Count > 0 ? CountUserAuxiliaries() : 0), t.Auxiliaries.Count > 0},
        {95, double(t.Reactions.Count), t.Reactions.Count > 0},
        {96, double(t.Reactors.Count), t.Reactors.Count > 0},
    };
    QList<SummaryRow> rows;
    for (const auto& c : candidates)
        if (c.shown)
            rows.append({c.label, 0, c.count});
    return rows;
}

void WriteTaskSummary(ListingFile& file, const QString& lead)
{
    file.empty();
    file.line(lead + SpaceOutText(GetText(759)));
    file.empty();
    const QList<SummaryRow> notes = TaskSummaryNotes();
    for (const SummaryRow& row : notes)
        file.line(PadTextField(lead + labelText(row.Label), 45, true) + PadTextField(GetText(row.Note), 12, false));
    if (!notes.isEmpty())
        file.empty();
    for (const SummaryRow& row : TaskSummaryCounts(gTask))
        file.line(PadTextField(lead + GetText(row.Label), 45, true) + FormatNumberField(row.Count, 12, 0));
    file.empty();
}

}  // namespace voran
