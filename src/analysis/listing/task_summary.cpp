#include "analysis/listing/task_summary.h"

#include "core/messages/language_texts.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "core/util/number_fields.h"
#include "core/util/text_utils.h"
#include "core/util/zero_tolerance.h"
#include "equations/checks/task_lookups.h"
#include "solver/equation_system.h"

namespace voran {

namespace {

class SummaryWriter {
public:
    SummaryWriter(ListingFile& file, const QString& lead) : file_(file), lead_(lead) {}

    void note(int label, int value)
    {
        const QString text = RemoveAllNoTrim(GetText(label), QStringLiteral("&"));
        file_.line(PadTextField(lead_ + text, 45, true) + PadTextField(GetText(value), 12, false));
        ++notes_;
    }
    void count(int label, double value)
    {
        file_.line(PadTextField(lead_ + GetText(label), 45, true) + FormatNumberField(value, 12, 0));
    }
    int notes() const { return notes_; }

private:
    ListingFile& file_;
    QString lead_;
    int notes_ = 0;
};

constexpr int kOn = 1686;
constexpr int kOff = 1687;

void writeNotes(SummaryWriter& w)
{
    const TaskModel& t = gTask;
    const EquationSystem& s = gSolver;
    const bool solved = t.Solved != 0;
    if (t.Components.Count >= 2 && s.ComponentBalance == 0 && solved)
        w.note(920, kOff);
    const bool heat = t.EnergyCount > 0 || t.HeatNodes.Count > 0 || (t.Exchangers.Count > 0 && solved);
    if (heat && s.HeatBalance != 0) {
        if (CountStreamsWithDiameter() > 0 && t.HeatNodes.Count > 0 && s.KineticEnergyBalance == 0) {
            w.note(916, kOn);
            w.note(1225, kOff);
        }
    } else if (heat) {
        w.note(916, kOff);
    }
    if (CountActiveEquations() > 0 && s.UserFunctions == 0 && solved)
        w.note(1223, kOff);
    if ((t.HydraulicCount > 0 || t.Nodes.HydraulicCount > 0) && s.HydraulicCalculation == 0 && solved)
        w.note(917, kOff);
    if (s.SQPD == 1 && solved)
        w.note(921, kOn);
}

void writeCounts(SummaryWriter& w)
{
    const TaskModel& t = gTask;
    const float halfStock = float(t.StockCount) / 2.0f;
    const float streams = float(t.Streams.Count) - halfStock;
    const struct {
        int label;
        double count;
        bool shown;
    } rows[] = {
        {70, double(t.Nodes.Count), t.Nodes.Count > 0},
        {65, double(t.HeatNodes.Count), t.HeatNodes.Count > 0},
        {764, double(t.Nodes.HydraulicCount), t.Nodes.HydraulicCount > 0},
        {64, double(t.Exchangers.Count), t.Exchangers.Count > 0},
        {81, double(streams), streams > 0},
        {765, double(t.HydraulicCount), t.HydraulicCount > 0},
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
    for (const auto& row : rows)
        if (row.shown)
            w.count(row.label, row.count);
}

}  // namespace

void WriteTaskSummary(ListingFile& file, const QString& lead)
{
    file.empty();
    file.line(lead + SpaceOutText(GetText(759)));
    file.empty();
    SummaryWriter w(file, lead);
    writeNotes(w);
    if (w.notes() > 0)
        file.empty();
    writeCounts(w);
    file.empty();
}

}  // namespace voran
