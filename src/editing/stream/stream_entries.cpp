/*
 * Writes the entries of the stream editor into gTask for one stream. AcceptStreamEntries drives
 * the work: flow row and master first, then the sort flags and the composition, the pipe data, the
 * model with its state variables, the bases, and last the counts. The helpers share the entry
 * record and gTask, and several store just what was chosen, relying on the driver to have reset
 * the old values before. Names are stored as positions in the task's lists, with 0 for none.
 */
#include "editing/stream/stream_entries.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "editing/grid/variable_row.h"
#include "editing/stream/stream_rows.h"
#include "properties/properties.h"

#include <algorithm>

namespace voran {

namespace {

constexpr int kVariableColumns = 5;  // name .. maximum error; the function column follows

bool ParsedNumber(const QString& text, double& value)
{
    return TryParseNumber(text.trimmed(), value);
}

void ClearOwnConcentrations(int stream)
{
    // Serves an energy stream and a stream that follows a master, neither of which keeps a
    // composition of its own.
    ComponentList& c = gTask.Components;
    for (int k = 1; k <= c.Count; ++k) {
        c.ConcType(stream, k).clear();
        c.ConcMeasured(stream, k) = 0;
        c.ConcMaxError(stream, k) = 0;
        c.ConcCalculatedError(stream, k) = 0;
        c.ConcSource(stream, k).clear();
        c.ConcExportTag(stream, k).clear();
        c.ConcValueText(stream, k).clear();
        c.ConcComment(stream, k).clear();
    }
}

// The flow row; value and tolerance only when what is shown differs from
// what is stored, so that an untouched value keeps its precision.
void AcceptFlow(const StreamEntries& e)
{
    const int i = e.stream;
    const VariableRow flow = ReadVariableRow(e.rate, 0, kVariableColumns);
    VariableList& s = gTask.Streams;
    s.Name[i] = flow.name;
    s.Description[i] = flow.description;
    // An empty stored type counts as F, so a row still showing F leaves it empty instead of
    // writing F over it.
    const QString storedType = s.Type[i].trimmed().toUpper();
    if (flow.type.trimmed().toUpper() != (storedType.isEmpty() ? QStringLiteral("F") : storedType))
        s.Type[i] = flow.type;
    // Both sides are compared as single precision text: a stored 100.00000001 and a shown 100 both
    // become the float 100, so the stored digits stay.
    if (StrSingle(float(flow.value)) != StrSingle(float(s.MeasuredValue[i])))
        s.MeasuredValue[i] = flow.value;
    if (StrSingle(float(flow.tolerance)) != StrSingle(float(s.MaxError[i])))
        s.MaxError[i] = flow.tolerance;
}

// The master, against the task's current one; true when the stream is its own.
bool AcceptMaster(const StreamEntries& e)
{
    TaskModel& t = gTask;
    const int i = e.stream;
    // A stored master outside 1 to Count is read as the stream itself, which also keeps the index
    // into DependantCount valid.
    int current = ValueAt(t.Master, i);
    if (current < 1 || current > t.Streams.Count)
        current = i;
    int wanted = e.dependentNow && e.masterChosen >= 1 && e.masterChosen <= t.Streams.Count ? e.masterChosen : i;
    // An energy stream cannot stay dependent; the step below then also takes it off its former
    // master's count.
    if (e.sort == kSortEnergy)
        wanted = i;
    // DependantCount must follow each change of master, and a stream is not counted as its own
    // dependant. Moving stream 5 from master 2 to 3 lowers the count of 2 and raises that of 3;
    // making it independent only lowers the old one.
    if (wanted != current) {
        if (current != i)
            t.DependantCount[current] -= 1;
        if (wanted != i)
            t.DependantCount[wanted] += 1;
        t.Master[i] = wanted;
    }
    return wanted == i;
}

// The concentration rows of a stream with its own composition. What is shown
// as before keeps what is stored: an empty type shows as F, a value and
// tolerance at single precision.
void AcceptConcentrations(const StreamEntries& e)
{
    TaskModel& t = gTask;
    const int i = e.stream;
    ComponentList& c = t.Components;
    // Component k stands in grid row k - 1; the second condition stops at the last row when the
    // grid has fewer rows than the task has components.
    for (int k = 1; k <= c.Count && k - 1 <= e.conc.Upper1(); ++k) {
        const VariableRow row = ReadVariableRow(e.conc, k - 1, kVariableColumns);
        const QString storedType = c.ConcType.At(i, k).trimmed().toUpper();
        // A stored Z is shown as F as well, so it survives as long as the row still says F.
        const QString shownType =
            storedType.isEmpty() || storedType == QLatin1String("Z") ? QStringLiteral("F") : storedType;
        if (row.type.trimmed().toUpper() != shownType)
            c.ConcType(i, k) = row.type;
        if (StrSingle(float(row.value)) != StrSingle(float(c.ConcMeasured(i, k))))
            c.ConcMeasured(i, k) = row.value;
        if (StrSingle(float(row.tolerance)) != StrSingle(float(c.ConcMaxError(i, k))))
            c.ConcMaxError(i, k) = row.tolerance;
        // Written without comparing, so a blanked function cell clears the reference to 0.
        t.ConcPreproc(i, k) = StreamFunctionIndex(e.conc.At(k - 1, 5));
    }
}

// Pipe and pumps of a hydraulic stream, zero for any other.
void AcceptPipe(const StreamEntries& e, bool hydraulic)
{
    TaskModel& t = gTask;
    const int i = e.stream;
    int reduction = 0;
    if (hydraulic) {
        // The caller cleared this flag shortly before, so the call must come after that reset.
        t.Hydraulic[i] = 1;
        double number = 0;
        // A number that does not parse leaves the stored one, whereas the list positions below are
        // always written, with 0 for a blank or unknown name.
        if (ParsedNumber(e.pipe.At(0, 0), number))
            t.PipeLength[i] = number;
        if (ParsedNumber(e.pipe.At(0, 1), number))
            t.PipeDiameter[i] = number;
        t.PipeRoughness[i] = StreamListPosition(t.Roughnesses.Name, e.pipe.At(0, 2));
        t.PipeTemperature1[i] = StreamListPosition(t.Temperatures.Name, e.pipe.At(0, 3));
        t.PipeTemperature2[i] = StreamListPosition(t.Temperatures.Name, e.pipe.At(0, 4));
        // Ties round to the even number: 2.5 gives 2 pumps, 3.5 gives 4.
        if (ParsedNumber(e.pump.At(0, 0), number))
            t.PumpCount[i] = int(RoundHalfEven(number));
        // Cell 0 holds the pump count, so cells 1 to 4 go to coefficients 0 to 3.
        for (int k = 1; k <= 4; ++k)
            if (ParsedNumber(e.pump.At(0, k), number))
                t.PumpCoef(i, k - 1) = number;
        reduction = e.reductionChecked ? 1 : 0;
    } else {
        t.PipeLength[i] = 0;
        t.PipeDiameter[i] = 0;
        t.PipeRoughness[i] = 0;
        t.PipeTemperature1[i] = 0;
        t.PipeTemperature2[i] = 0;
        t.PumpCount[i] = 0;
        for (int k = 0; k < 4; ++k)
            t.PumpCoef(i, k) = 0;
    }
    t.Reduction[i] = reduction;
}

// The variable or the function a density or viscosity option names.
void AcceptReference(const StreamReference& r, bool applies, StreamProperty& property)
{
    // Sets one of the two fields and leaves the other. The caller has zeroed both, otherwise a
    // switch from variable to function would keep the old variable. A negative option stores
    // nothing.
    if (applies && r.option == 0)
        property.Variable = FindVariableIndex(Kind::V, r.names[0].trimmed());
    else if (applies && r.option == 1)
        property.Equation = StreamFunctionIndex(r.names[1]);
}

// What the model box names: the model's row in the list of stream models
// (from 1) and the positions of the state variables; all 0 unless checked.
struct ModelChoice {
    // AcceptModel unpacks these fields by position, and as all four are int, a changed order would
    // compile and mix them up.
    int model = 0;
    int temperature = 0;
    int pressure = 0;
    int wetness = 0;
};

ModelChoice ChosenModel(const StreamEntries& e)
{
    const TaskModel& t = gTask;
    ModelChoice m;
    if (!e.modelChecked)
        return m;
    const QString code = e.model[0].trimmed();
    const Table2D<QString> models = ListStreamModels();
    const int row = code.isEmpty() ? -1 : FindInArrayColumn(0, code, models, 0);
    // The list's rows count from 0 and models from 1: row 0 is model 1, and a blank or unlisted
    // code stays 0.
    m.model = row >= 0 ? row + 1 : 0;
    m.temperature = StreamListPosition(t.Temperatures.Name, e.model[1]);
    m.pressure = StreamListPosition(t.Pressures.Name, e.model[2]);
    m.wetness = StreamListPosition(t.Wetnesses.Name, e.model[3]);
    return m;
}

// Model, water, density and viscosity of a stream that is no energy stream;
// diameter is the number the diameter box gave (0 when none).
void AcceptModel(const StreamEntries& e, const ModelChoice& m, bool hydraulic, bool dry, double diameter)
{
    TaskModel& t = gTask;
    const int i = e.stream;
    const auto [model, temperature, pressure, wetness] = m;
    if (dry && model == 0 && !hydraulic && !IsPositive(diameter)) {
        t.ModelTemperature[i].Variable = temperature;
        t.ModelPressure[i].Variable = pressure;
        t.ModelWetness[i].Variable = wetness;
    }
    if (e.modelChecked)
        t.PropertyModel[i].Variable = model;
    // The water choice wins when both boxes are checked. The caller has cleared both fields, so at
    // most one is set.
    if (e.waterChecked)
        t.LiquidWater[i] = StreamListPosition(t.Wetnesses.Name, e.water);
    else if (e.steamChecked)
        t.SaturatedSteam[i] = QStringLiteral("S");
    // Density applies to material and hydraulic streams, viscosity to hydraulic ones alone.
    const bool density = e.density.checked && (e.sort == kSortMaterial || hydraulic);
    AcceptReference(e.density, density, t.Density[i]);
    AcceptReference(e.viscosity, e.viscosity.checked && hydraulic, t.Viscosity[i]);
    const QString code = e.model[0].trimmed().toUpper();
    // A hydraulic stream stores no state variables for its model; its temperatures are those of
    // the pipe row.
    if (code.isEmpty() || hydraulic)
        return;
    const bool waterModel = code.startsWith(QLatin1String("H2O(")) && code.endsWith(QLatin1String(",X)"));
    // A water model stores its wetness and one state variable: H2O(T,X) takes the temperature,
    // another code of this form the pressure. Other models take temperature and pressure, and the
    // wetness just on a dry basis.
    if (waterModel) {
        if (code == QLatin1String("H2O(T,X)"))
            t.ModelTemperature[i].Variable = temperature;
        else
            t.ModelPressure[i].Variable = pressure;
        t.ModelWetness[i].Variable = wetness;
    } else {
        t.ModelTemperature[i].Variable = temperature;
        t.ModelPressure[i].Variable = pressure;
        if (dry)
            t.ModelWetness[i].Variable = wetness;
    }
}

// The bases; a dry basis fixes water and steam at zero.
void AcceptBases(const StreamEntries& e, bool ownMaster, bool energy, int concBasis, bool dry)
{
    TaskModel& t = gTask;
    const int i = e.stream;
    // Without a choice the stored flow basis stays as it is.
    if (e.flowBasis)
        t.FlowBasis[i] = *e.flowBasis;
    if (!e.concBasis || !ownMaster || energy)
        return;
    t.ConcBasis[i] = concBasis;
    if (!dry)
        return;
    // Must run after AcceptConcentrations, whose rows would otherwise put water and steam back. An
    // index below 1 means there is no such component to reset.
    for (int k : {GetWaterComponentIndex(), GetSteamComponentIndex()}) {
        if (k < 1)
            continue;
        t.Components.ConcMeasured(i, k) = 0;
        t.Components.ConcType(i, k) = QStringLiteral("F");
    }
}

}  // namespace

int StreamListPosition(const QList<QString>& names, const QString& text)
{
    // The search starts at index 1, and a negative result for an unknown name becomes 0, the same
    // as for blank text.
    const QString name = text.trimmed();
    return name.isEmpty() ? 0 : std::max(0, FindInArray(1, name, names));
}

int StreamFunctionIndex(const QString& text)
{
    return text.trimmed().isEmpty() ? 0 : FindVariableIndex(Kind::UE, text.trimmed());
}

void AcceptStreamEntries(const StreamEntries& e)
{
    TaskModel& t = gTask;
    const int i = e.stream;
    // An index outside the task's streams returns before anything is written.
    if (i < 1 || i > t.Streams.Count)
        return;
    AcceptFlow(e);
    // Settled before the composition, because the result decides whether the concentration rows
    // are stored or cleared.
    const bool ownMaster = AcceptMaster(e);

    // Sort and composition.
    const bool energy = e.sort == kSortEnergy;
    const bool hydraulic = e.sort == kSortHydraulic;
    const bool diameter = e.diameterChecked && e.sort == kSortMaterial;
    t.Energy[i] = 0;
    t.Hydraulic[i] = 0;
    t.Stock[i] = 0;
    if (energy) {
        t.Energy[i] = 1;
        ClearOwnConcentrations(i);
    } else if (t.Components.Count > 1) {
        if (ownMaster)
            AcceptConcentrations(e);
        else
            ClearOwnConcentrations(i);
    }
    AcceptPipe(e, hydraulic);
    if (e.sort == kSortStock)
        t.Stock[i] = 1;

    // What the form chooses is set anew.
    for (QList<StreamProperty>* p : {&t.PropertyModel, &t.ModelTemperature, &t.ModelPressure, &t.ModelWetness})
        (*p)[i].Variable = 0;
    // This and the resets around it must precede AcceptModel, which writes just the chosen fields
    // and would leave earlier choices standing.
    t.FlowPreproc[i].Equation = 0;
    t.Diameter[i].Value = 0;
    for (QList<StreamProperty>* p : {&t.Density, &t.Viscosity}) {
        (*p)[i].Variable = 0;
        (*p)[i].Equation = 0;
    }
    t.LiquidWater[i] = 0;
    t.SaturatedSteam[i].clear();
    t.FlowPreproc[i].Equation = StreamFunctionIndex(e.rate.At(0, 5));
    // Stays 0 unless a material stream has its diameter box checked; AcceptModel receives it
    // either way.
    double number = 0;
    if (diameter && ParsedNumber(e.diameter, number))
        t.Diameter[i].Value = number;

    const int concBasis = e.concBasis.value_or(0);
    // No chosen basis counts as 0 and so is not dry; 10 is the first dry one.
    const bool dry = concBasis > 9;
    const ModelChoice model = ChosenModel(e);
    if (!energy)
        AcceptModel(e, model, hydraulic, dry, number);
    AcceptBases(e, ownMaster, energy, concBasis, dry);

    // Comment and the counts of the sorts.
    t.Streams.Comment[i] = e.commentChecked ? e.comment.trimmed() : QString();
    // Taken last, when the stream's sort flags are already set.
    t.HydraulicCount = CountHydraulicStreams();
    t.EnergyCount = CountHeatFlowStreams();
    t.StockCount = CountStockStreams(true);
}

}  // namespace voran
