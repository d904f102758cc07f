// Units, components, streams and nodes of the older task-file formats.
#include "core/task/task.h"
#include "core/units/units.h"
#include "taskfile/legacy/legacy_format.h"
#include "taskfile/task_file_sections.h"

#include <cstdlib>
#include <iterator>

namespace voran {

namespace {

// Six items. Newer stream records have them before the pump record, those up to 7200 after it, so
// the two are separate functions and each caller sets the order.
bool readPipeRecord(TaskFileItemReader& r, int i)
{
    TaskModel& t = gTask;
    return r.readDouble(t.PipeLength[i]) && r.readDouble(t.PipeDiameter[i]) && r.readInt16(t.PipeTemperature1[i])
        && r.readInt16(t.PipeTemperature2[i]) && r.readInt16(t.PipeRoughness[i]) && r.readInt16(t.Reduction[i]);
}

bool readPumpRecord(TaskFileItemReader& r, int i)
{
    TaskModel& t = gTask;
    if (!r.readInt16(t.PumpCount[i]))
        return false;
    // Four coefficients, numbered from 0 to 3, follow the pump count.
    for (int k = 0; k <= 3; ++k)
        if (!r.readDouble(t.PumpCoef(i, k)))
            return false;
    return true;
}

bool readModelVariables(TaskFileItemReader& r, int i)
{
    TaskModel& t = gTask;
    return r.readInt16(t.ModelTemperature[i].Variable) && r.readInt16(t.ModelPressure[i].Variable)
        && r.readInt16(t.ModelWetness[i].Variable);
}

// Groups 10200 and 10300: the main record, the flow pre-processing function
// and the property data by the stream's sort, as in the current format; only
// 10300 knows the model number -1 with the model variables after it.
bool readStream10200(TaskFileItemReader& r, const LegacyFormat& f, int i)
{
    TaskModel& t = gTask;
    VariableList& s = t.Streams;
    if (!(r.readText(s.Name[i]) && r.readText(s.Description[i]) && r.readText(s.Type[i])
          && r.readDouble(s.MeasuredValue[i]) && r.readDouble(s.MaxError[i]) && r.readText(s.ValueText[i])
          && r.readText(s.Source[i]) && r.readText(s.ExportTag[i]) && r.readInt16(t.FromNode[i])
          && r.readInt16(t.ToNode[i]) && r.readInt16(t.Master[i]) && r.readInt16(t.Energy[i])
          && r.readInt16(t.Hydraulic[i]) && r.readInt16(t.Stock[i]) && r.readInt16(t.ConcBasis[i])))
        return false;
    // These three items exist in 10300 only and stand between the concentration basis and the
    // pre-processing function.
    if (f.from(10300)
        && !(r.readInt16(t.FlowBasis[i]) && r.readInt16(t.LiquidWater[i]) && r.readText(t.SaturatedSteam[i])))
        return false;
    if (!r.readInt16(t.FlowPreproc[i].Equation))
        return false;
    // A reference into the model, so the read and the reset to 0 below change the stored number
    // itself.
    int& model = t.PropertyModel[i].Variable;
    // With Energy 1 the file holds neither pipe, pump, diameter nor model number, and reading goes
    // on with the density unless a model number is already set.
    if (t.Energy.at(i) != 1) {
        // A stock stream has nothing before its model number.
        const bool stock = t.Stock.at(i) == 1;
        // A hydraulic stream has pipe and pump data, another one a single diameter, and a stock
        // stream neither. The choice must match the file, as every later item depends on it.
        if (!stock && t.Hydraulic.at(i) == 1) {
            if (!readPipeRecord(r, i) || !readPumpRecord(r, i))
                return false;
        } else if (!stock && !r.readDouble(t.Diameter[i].Value)) {
            return false;
        }
        if (!r.readInt16(model))
            return false;
        // The number -1 is followed by the three model variables and then also by the density. It
        // is stored as 0, so the test for a model below fails and the density is still read. A
        // model number of 2 reads the variables and ends there.
        if (f.from(10300) && model == -1 && t.Stock.at(i) != 1 && t.Hydraulic.at(i) != 1) {
            model = 0;
            if (!readModelVariables(r, i))
                return false;
        }
    }
    // A stream with a property model has no density or viscosity of its own in the file, so the
    // record is complete after the variables.
    if (model >= 1)
        return readModelVariables(r, i);
    if (!r.readInt16(t.Density[i].Variable) || !r.readInt16(t.Density[i].Equation))
        return false;
    // Viscosity is stored for hydraulic streams only.
    if (t.Hydraulic.at(i) == 1)
        return r.readInt16(t.Viscosity[i].Variable) && r.readInt16(t.Viscosity[i].Equation);
    return true;
}

// Density or viscosity given for a stream: up to group 7600 its value and
// two values not kept, from group 8000 a variable, a function and a kind code.
bool readDefinedProperty(TaskFileItemReader& r, const LegacyFormat& f, StreamProperty& p)
{
    // The flag was read with the main record; with any value other than 1 the file holds no item
    // for this property.
    if (p.Defined != 1)
        return true;
    if (f.from(8000))
        return r.readInt16(p.Variable) && r.readInt16(p.Equation) && r.readInt16(p.LegacyType);
    double unused = 0;
    return r.readDouble(p.LegacyValue) && r.readDouble(unused) && r.readDouble(unused);
}

// Groups 7300 to 10000: the main record with the flags of the data that
// follow it.
bool readStream10000(TaskFileItemReader& r, const LegacyFormat& f, int i)
{
    TaskModel& t = gTask;
    VariableList& s = t.Streams;
    if (!(r.readText(s.Name[i]) && r.readText(s.Description[i]) && r.readText(s.Type[i])
          && r.readDouble(s.MeasuredValue[i]) && r.readDouble(s.MaxError[i]) && r.readText(s.ValueText[i])
          && r.readText(s.Source[i])))
        return false;
    // The tag stands in the middle of the record, so it has to be read here and not after the
    // fixed fields.
    if (f.from(7500) && !r.readText(s.ExportTag[i]))
        return false;
    // The flags come together, ahead of the data they announce. They are kept in the model, and
    // the reads further down test them there.
    if (!(r.readInt16(t.FromNode[i]) && r.readInt16(t.ToNode[i]) && r.readInt16(t.Master[i])
          && r.readInt16(t.Diameter[i].Defined) && r.readInt16(t.LegacyProperty[i].Defined)
          && r.readInt16(t.Density[i].Defined) && r.readInt16(t.Viscosity[i].Defined)))
        return false;
    if (f.from(8000) && !r.readInt16(t.FlowPreproc[i].Defined))
        return false;
    if (!r.readInt16(t.Energy[i]) || !r.readInt16(t.Hydraulic[i]))
        return false;
    if (f.from(8000) && !r.readInt16(t.Stock[i]))
        return false;
    if (f.from(10000) && !r.readInt16(t.ConcBasis[i]))
        return false;
    // From here on come the announced data, in fixed order: diameter, density, viscosity,
    // pre-processing function, then pipe and pump. A stream with all flags 0 and not hydraulic
    // ends before this line.
    if (t.Diameter.at(i).Defined == 1 && !r.readDouble(t.Diameter[i].LegacyValue))
        return false;
    if (!readDefinedProperty(r, f, t.Density[i]) || !readDefinedProperty(r, f, t.Viscosity[i]))
        return false;
    if (f.from(8000) && t.FlowPreproc.at(i).Defined == 1 && !r.readInt16(t.FlowPreproc[i].Equation))
        return false;
    if (t.Hydraulic.at(i) == 1)
        return readPipeRecord(r, i) && readPumpRecord(r, i);
    return true;
}

// Concentration records of groups 7300 and newer, field by field.
bool readConcentrations(TaskFileItemReader& r, const LegacyFormat& f, int i)
{
    ComponentList& m = gTask.Components;
    // Other streams have no concentration records. The answer must agree with the file, or the
    // next stream's name would be read as a concentration type.
    if (!IsMultiComponentStream(i))
        return true;
    for (int c = 1; c <= m.Count; ++c) {
        if (!(r.readText(m.ConcType(i, c)) && r.readDouble(m.ConcMeasured(i, c)) && r.readDouble(m.ConcMaxError(i, c))
              && r.readText(m.ConcValueText(i, c)) && r.readText(m.ConcSource(i, c))))
            return false;
        // The tag closes the record of each component and does not follow after all of them.
        if (f.from(7500) && !r.readText(m.ConcExportTag(i, c)))
            return false;
    }
    return true;
}

// A stream of a single-component task is that component alone.
void setSingleComponent(int i)
{
    TaskModel& t = gTask;
    // Applies to tasks with exactly one component, and leaves alone a stream that counts as
    // multi-component.
    if (t.Components.Count != 1 || IsMultiComponentStream(i))
        return;
    t.Components.ConcType(i, 1) = QStringLiteral("F");
    // 100 percent is expressed in the task's own concentration unit, which is why the units must
    // be read before the streams. If the conversion gives no value, the plain 100 is stored.
    t.Components.ConcMeasured(i, 1) =
        ConvertConcentration(QStringLiteral("%"), t.Units.Concentration, 100).valueOr(100);
}

}  // namespace

bool ReadLegacyCountFromZero(TaskFileItemReader& r, int limit, int& count)
{
    if (!r.readInt16(count))
        return false;
    // A negative count means an empty list. With a limit of 200, -1 gives 0, 200 is accepted and
    // 201 fails.
    if (count < 0)
        count = 0;
    if (count > limit) {
        // The flag tells ReadLegacyTaskFile to show the limit message, and it makes group 7000
        // fail although its tail ignores other errors. The count is zeroed so that no caller sizes
        // arrays by it.
        gTaskReadAboveLimit = true;
        r.fail(QStringLiteral("The count %1 lies above the capacity %2.").arg(count).arg(limit));
        count = 0;
        return false;
    }
    return true;
}

bool ReadLegacyUnits(TaskFileItemReader& r, int unitCount)
{
    TaskUnits& u = gTask.Units;
    // The order of the table is the order in the file, and unitCount takes the first entries: 9
    // ends with the wetness, 10 adds the volume, 11 the specific energy, and 14 takes the whole
    // table. New entries may only be added at the end.
    QString* units[] = {&u.FlowRate, &u.Concentration, &u.Temperature, &u.Energy,         &u.Pressure,
                        &u.Length,   &u.Density,       &u.Viscosity,   &u.Wetness,        &u.Volume,
                        &u.SpecificEnergy, &u.Mass,    &u.Amount,      &u.Count};
    for (int k = 0; k < unitCount && k < int(std::size(units)); ++k)
        if (!r.readText(*units[k]))
            return false;
    return true;
}

bool ReadLegacyComponents(TaskFileItemReader& r, const LegacyFormat& f)
{
    // There are three forms: from 10004 the current section, from 10000 the mixture records below,
    // and before that plain names.
    if (f.from(10004))
        return ReadComponentsSection(r);
    ComponentList& c = gTask.Components;
    int count = 0;
    if (!ReadListCount(r, gLimits.MaxComponents, count))
        return false;
    c.Count = count;
    ResizeModelArrays();
    if (!f.from(10000))
        return ReadLegacyComponentRecords(r, f);
    for (int i = 1; i <= count; ++i) {
        if (!(r.readText(c.Name[i]) && r.readText(c.Description[i]) && r.readText(c.DatabaseName[i])
              && r.readInt16(c.CompositionCount[i])))
            return false;
        // The count may be negative. The number of rows is its magnitude, so -3 is followed by
        // three rows, while the stored field keeps the sign.
        const int rows = std::abs(c.CompositionCount.at(i));
        // Checked before the arrays are resized, so a damaged count cannot lead to a huge
        // allocation.
        if (rows > gLimits.MaxComponents) {
            r.fail(QStringLiteral("A mixture of %1 entries.").arg(rows));
            return false;
        }
        // The composition count of this component has just been read, so the arrays are resized
        // inside the loop, before its rows are stored.
        ResizeModelArrays();
        for (int k = 1; k <= rows; ++k)
            if (!r.readText(c.CompositionName(i, k)) || !r.readText(c.CompositionAmount(i, k)))
                return false;
        // The heating value follows the rows and is present only for a component that has some.
        if (rows > 0 && !r.readText(c.HeatingValue[i]))
            return false;
    }
    return true;
}

bool ReadLegacyComponentRecords(TaskFileItemReader& r, const LegacyFormat& f)
{
    ComponentList& c = gTask.Components;
    for (int i = 1; i <= c.Count; ++i) {
        if (!r.readText(c.Name[i]))
            return false;
        // From 8003 on a description stands between the name and the database name.
        if (f.from(8003) && !r.readText(c.Description[i]))
            return false;
        if (!r.readText(c.DatabaseName[i]))
            return false;
    }
    return true;
}

bool ReadLegacyStreams(TaskFileItemReader& r, const LegacyFormat& f)
{
    TaskModel& t = gTask;
    int n = 0;
    if (!ReadListCount(r, gLimits.MaxStreams, n))
        return false;
    t.Streams.Count = n;
    ResizeModelArrays();
    // The older records contain their concentrations, so they are read in one loop of their own,
    // and setSingleComponent is not applied to them.
    if (!f.from(7300))
        return ReadLegacyStreamRecords7200(r, f);
    for (int i = 1; i <= n; ++i) {
        const bool read = f.from(10200) ? readStream10200(r, f, i) : readStream10000(r, f, i);
        if (!read || !readConcentrations(r, f, i))
            return false;
        // Done last, because it needs the stream's own fields.
        setSingleComponent(i);
    }
    return true;
}

// Used for groups 7000 to 7200, with Streams.Count already set. The measured value comes before
// the type here, and the source before the value text, unlike in the newer records.
bool ReadLegacyStreamRecords7200(TaskFileItemReader& r, const LegacyFormat& f)
{
    TaskModel& t = gTask;
    VariableList& s = t.Streams;
    ComponentList& m = t.Components;
    for (int i = 1; i <= s.Count; ++i) {
        if (!(r.readText(s.Name[i]) && r.readText(s.Description[i]) && r.readDouble(s.MeasuredValue[i])
              && r.readText(s.Type[i]) && r.readInt16(t.FromNode[i]) && r.readInt16(t.ToNode[i])
              && r.readInt16(t.Master[i]) && r.readDouble(s.MaxError[i]) && r.readInt16(t.Energy[i])
              && r.readInt16(t.Hydraulic[i]) && r.readText(s.Source[i]) && r.readText(s.ValueText[i])))
            return false;
        // Group 7000 has no diameter item. From 7100 on it is there for every stream, without a
        // flag in front.
        if (f.from(7100) && !r.readDouble(t.Diameter[i].LegacyValue))
            return false;
        // Here the pump record comes before the pipe record.
        if (t.Hydraulic.at(i) == 1 && !(readPumpRecord(r, i) && readPipeRecord(r, i)))
            return false;
        // Concentrations are stored only for a stream that is its own master. With several
        // components, stream 4 with master 4 has them, while stream 4 with master 2 has none.
        if (m.Count > 1 && t.Master.at(i) == i)
            for (int c = 1; c <= m.Count; ++c)
                if (!(r.readDouble(m.ConcMeasured(i, c)) && r.readText(m.ConcType(i, c))
                      && r.readDouble(m.ConcMaxError(i, c)) && r.readText(m.ConcSource(i, c))
                      && r.readText(m.ConcValueText(i, c))))
                    return false;
    }
    return true;
}

bool ReadLegacyNodes(TaskFileItemReader& r, const LegacyFormat& f)
{
    NodeList& n = gTask.Nodes;
    int count = 0;
    if (!ReadListCount(r, gLimits.MaxNodes, count))
        return false;
    n.Count = count;
    ResizeModelArrays();
    // Needs the ends of the streams, so the stream section must have been read before the nodes.
    BuildNodeIncidence();
    return ReadLegacyNodeRecords(r, f);
}

bool ReadLegacyNodeRecords(TaskFileItemReader& r, const LegacyFormat& f)
{
    NodeList& n = gTask.Nodes;
    // The loop starts at 0, and the record of node 0 is not included in the count: a count of 5 is
    // followed by six records.
    for (int i = 0; i <= n.Count; ++i) {
        if (!r.readText(n.Id[i]) || !r.readText(n.FullName[i]))
            return false;
        // The two flags changed places with 7300. Both are numbers, so reading them in the wrong
        // order would not fail but would exchange their meaning.
        const bool flags = f.from(7300) ? r.readInt16(n.Balancing[i]) && r.readInt16(n.Hydraulic[i])
                                        : r.readInt16(n.Hydraulic[i]) && r.readInt16(n.Balancing[i]);
        if (!flags)
            return false;
        // Elevation and pressure variable are present for hydraulic nodes only, so the flag has to
        // be read first.
        if (n.Hydraulic.at(i) == 1 && !(r.readDouble(n.Elevation[i]) && r.readInt16(n.PressureVar[i])))
            return false;
    }
    return true;
}

}  // namespace voran
