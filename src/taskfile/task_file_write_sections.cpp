// The delegated sections of the task-file writer: units, streams, nodes,
// reactions and reaction nodes.
#include "core/task/task.h"
#include "taskfile/task_file_sections.h"

namespace voran {

namespace {

QString unitName(const QString& unit)
{
    return unit.trimmed().toUpper();
}

// The first character of a type text, for the lists that keep only it.
void writeModelVariables(TaskFileItemWriter& w, int i)
{
    const TaskModel& t = gTask;
    w.integer(ValueAt(t.ModelTemperature, i).Variable);
    w.integer(ValueAt(t.ModelPressure, i).Variable);
    w.integer(ValueAt(t.ModelWetness, i).Variable);
    w.endRecord();
}

bool anyConcentrationPreproc(int streams)
{
    const TaskModel& t = gTask;
    for (int i = 1; i <= streams; ++i) {
        if (!IsMultiComponentStream(i))
            continue;
        for (int c = 1; c <= t.Components.Count; ++c)
            if (t.ConcPreproc.At(i, c) > 0)
                return true;
    }
    return false;
}

void writeStreamMain(TaskFileItemWriter& w, int i)
{
    const TaskModel& t = gTask;
    const VariableList& s = t.Streams;
    w.text(s.Name.at(i));
    w.text(s.Description.at(i));
    w.text(s.Type.at(i));
    w.number(s.MeasuredValue.at(i));
    w.number(s.MaxError.at(i));
    w.text(s.ValueText.at(i));
    w.text(s.Source.at(i));
    w.text(s.ExportTag.at(i));
    w.integer(t.FromNode.at(i));
    w.integer(t.ToNode.at(i));
    w.integer(t.Master.at(i));
    w.integer(t.Energy.at(i));
    w.integer(t.Hydraulic.at(i));
    w.integer(t.Stock.at(i));
    w.integer(t.ConcBasis.at(i));
    w.integer(t.FlowBasis.at(i));
    w.integer(t.LiquidWater.at(i));
    w.text(t.SaturatedSteam.at(i));
    w.integer(0);
    w.text(QString());
    w.endRecord();
    w.integer(t.FlowPreproc.at(i).Equation);
    w.endRecord();
}

// The data of a stream's sort: stock, hydraulic or any other (not energy).
void writeStreamSortData(TaskFileItemWriter& w, int i)
{
    const TaskModel& t = gTask;
    const int model = t.PropertyModel.at(i).Variable;
    if (t.Stock.at(i) == 1) {
        w.integer(model);
        w.endRecord();
    } else if (t.Hydraulic.at(i) == 1) {
        w.number(t.PipeLength.at(i));
        w.number(t.PipeDiameter.at(i));
        w.integer(t.PipeTemperature1.at(i));
        w.integer(t.PipeTemperature2.at(i));
        w.integer(t.PipeRoughness.at(i));
        w.integer(t.Reduction.at(i));
        w.endRecord();
        w.integer(t.PumpCount.at(i));
        for (int k = 0; k <= 3; ++k)
            w.number(t.PumpCoef.At(i, k));
        w.endRecord();
        w.integer(model);
        w.endRecord();
    } else {
        w.number(t.Diameter.at(i).Value);
        w.endRecord();
        const bool modelVariables = t.ModelTemperature.at(i).Variable != 0
            || t.ModelPressure.at(i).Variable != 0 || t.ModelWetness.at(i).Variable != 0;
        const int flag = model >= 1 ? model : (modelVariables ? -1 : 0);
        w.integer(flag);
        w.endRecord();
        if (flag == -1)
            writeModelVariables(w, i);
    }
}

void writeConcentrations(TaskFileItemWriter& w, int i, bool withPreproc)
{
    const TaskModel& t = gTask;
    const ComponentList& c = t.Components;
    for (int k = 1; k <= c.Count; ++k) {
        w.text(c.ConcType.At(i, k));
        w.number(c.ConcMeasured.At(i, k));
        w.number(c.ConcMaxError.At(i, k));
        w.text(c.ConcValueText.At(i, k));
        w.text(c.ConcSource.At(i, k));
        w.text(c.ConcExportTag.At(i, k));
        if (withPreproc) {
            w.integer(t.ConcPreproc.At(i, k));
            w.integer(0);
            w.text(QString());
        }
        w.endRecord();
    }
}

}  // namespace

int CountWrittenStreams()
{
    const VariableList& s = gTask.Streams;
    int companions = 0;
    for (int i = 1; i <= s.Count; ++i)
        if (IsStockCompanionName(s.Name.at(i)))
            ++companions;
    return s.Count - companions;
}

void WriteUnitsSection(TaskFileItemWriter& w)
{
    const TaskUnits& u = gTask.Units;
    for (const QString* unit : {&u.FlowRate, &u.Concentration, &u.Temperature, &u.Energy, &u.Pressure,
                                &u.Length, &u.Density, &u.Viscosity, &u.Wetness, &u.Volume,
                                &u.SpecificEnergy, &u.Mass, &u.Amount, &u.Count})
        w.text(unitName(*unit));
    w.endRecord();
}

int WriteStreamsSection(TaskFileItemWriter& w)
{
    const TaskModel& t = gTask;
    const int n = CountWrittenStreams();
    const bool withPreproc = anyConcentrationPreproc(n);
    w.integer(n);
    w.endRecord();
    for (int i = 1; i <= n; ++i) {
        writeStreamMain(w, i);
        if (t.Energy.at(i) != 1)
            writeStreamSortData(w, i);
        if (t.PropertyModel.at(i).Variable >= 1) {
            writeModelVariables(w, i);
        } else {
            w.integer(t.Density.at(i).Variable);
            w.integer(t.Density.at(i).Equation);
            w.endRecord();
            if (t.Hydraulic.at(i) == 1) {
                w.integer(t.Viscosity.at(i).Variable);
                w.integer(t.Viscosity.at(i).Equation);
                w.endRecord();
            }
        }
        if (IsMultiComponentStream(i))
            writeConcentrations(w, i, withPreproc);
    }
    return n;
}

void WriteNodesSection(TaskFileItemWriter& w)
{
    const NodeList& n = gTask.Nodes;
    w.integer(n.Count);
    w.endRecord();
    for (int i = 0; i <= n.Count; ++i) {
        w.text(n.Id.at(i));
        w.text(n.FullName.at(i));
        w.integer(n.Balancing.at(i));
        w.integer(n.Hydraulic.at(i));
        w.integer(n.Symbol.at(i));
        w.text(QString());
        w.endRecord();
        if (n.Hydraulic.at(i) == 1) {
            w.number(n.Elevation.at(i));
            w.integer(n.PressureVar.at(i));
            w.endRecord();
        }
    }
}

void WriteReactionsSection(TaskFileItemWriter& w)
{
    const TaskModel& t = gTask;
    const ReactionList& r = t.Reactions;
    w.integer(r.Count);
    w.endRecord();
    for (int i = 1; i <= r.Count; ++i) {
        w.text(r.Name.at(i));
        w.text(r.Description.at(i));
        w.keepLineOpen();
        for (int c = 1; c <= t.Components.Count; ++c) {
            w.number(r.Coef.At(i, c));
            w.integer(r.CoefVar.At(i, c));
            w.keepLineOpen();
        }
        w.number(r.Heat.at(i));
        w.integer(r.HeatVar.at(i));
        w.endRecord();
    }
}

void WriteReactorsSection(TaskFileItemWriter& w)
{
    ReactorList& r = gTask.Reactors;
    w.integer(r.Count);
    w.endRecord();
    for (int i = 1; i <= r.Count; ++i) {
        // An element-balance node has no reaction list.
        if (r.InvariantBalance[i] == 1)
            r.ReactionCount[i] = 0;
        w.integer(r.Node.at(i));
        w.integer(r.InvariantBalance.at(i));
        w.integer(r.ReactionCount.at(i));
        w.integer(r.DatabaseHeat.at(i));
        w.endRecord();
        for (int k = 1; k <= r.ReactionCount.at(i); ++k) {
            w.integer(r.Reactions.At(i, k));
            w.text(r.ExtentTag.At(i, k));
            w.endRecord();
        }
    }
}

}  // namespace voran
