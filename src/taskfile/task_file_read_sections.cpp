// The delegated sections of the task-file reader: units, streams, nodes,
// reactions and reaction nodes.
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "taskfile/task_file_sections.h"

#include <cmath>

namespace voran {

bool gTaskReadAboveLimit = false;

namespace {

bool readModelVariables(TaskFileItemReader& r, int i)
{
    TaskModel& t = gTask;
    return r.readInt16(t.ModelTemperature[i].Variable) && r.readInt16(t.ModelPressure[i].Variable)
        && r.readInt16(t.ModelWetness[i].Variable);
}

bool readStreamMain(TaskFileItemReader& r, int i)
{
    TaskModel& t = gTask;
    VariableList& s = t.Streams;
    QString reservedText;
    int reserved = 0;
    return r.readText(s.Name[i]) && r.readText(s.Description[i]) && r.readText(s.Type[i])
        && ReadMeasuredNumber(r, s.MeasuredValue[i]) && ReadMeasuredNumber(r, s.MaxError[i])
        && r.readText(s.ValueText[i]) && CheckStoredValueText(r, s.ValueText[i]) && r.readText(s.Source[i]) && r.readText(s.ExportTag[i]) && r.readInt16(t.FromNode[i])
        && r.readInt16(t.ToNode[i]) && r.readInt16(t.Master[i]) && r.readInt16(t.Energy[i])
        && r.readInt16(t.Hydraulic[i]) && r.readInt16(t.Stock[i]) && r.readInt16(t.ConcBasis[i])
        && r.readInt16(t.FlowBasis[i]) && r.readInt16(t.LiquidWater[i]) && r.readText(t.SaturatedSteam[i])
        && r.readInt16(reserved) && r.readText(reservedText) && r.readInt16(t.FlowPreproc[i].Equation);
}

bool readStreamSortData(TaskFileItemReader& r, int i)
{
    TaskModel& t = gTask;
    int& model = t.PropertyModel[i].Variable;
    if (t.Stock.at(i) == 1)
        return r.readInt16(model);
    if (t.Hydraulic.at(i) == 1) {
        if (!(r.readDouble(t.PipeLength[i]) && r.readDouble(t.PipeDiameter[i])
              && r.readInt16(t.PipeTemperature1[i]) && r.readInt16(t.PipeTemperature2[i])
              && r.readInt16(t.PipeRoughness[i]) && r.readInt16(t.Reduction[i]) && r.readInt16(t.PumpCount[i])))
            return false;
        for (int k = 0; k <= 3; ++k)
            if (!r.readDouble(t.PumpCoef(i, k)))
                return false;
        return r.readInt16(model);
    }
    if (!r.readDouble(t.Diameter[i].Value) || !r.readInt16(model))
        return false;
    if (model == -1) {
        model = 0;
        return readModelVariables(r, i);
    }
    return true;
}

bool readPropertyRecord(TaskFileItemReader& r, int i)
{
    TaskModel& t = gTask;
    if (t.PropertyModel.at(i).Variable >= 1)
        return readModelVariables(r, i);
    if (!r.readInt16(t.Density[i].Variable) || !r.readInt16(t.Density[i].Equation))
        return false;
    if (t.Hydraulic.at(i) == 1)
        return r.readInt16(t.Viscosity[i].Variable) && r.readInt16(t.Viscosity[i].Equation);
    return true;
}

// A numeric field of a concentration record: 0 when empty. Measured values
// and tolerances must be of a size a unit can hold.
bool concNumber(TaskFileItemReader& r, const QStringList& f, int k, double& value, bool measured = true)
{
    value = 0;
    const QString text = f.value(k);
    if (text.isEmpty())
        return true;
    if (!TryParseNumber(text, value)) {
        r.failAtLineField(k, QStringLiteral("Field %1 of the concentration record, '%2', is not a finite number.")
                                 .arg(k + 1)
                                 .arg(EchoedText(text)));
        return false;
    }
    if (measured && !IsWithinTaskValueRange(value)) {
        r.failAtLineField(k, QStringLiteral("Field %1 of the concentration record, %2, is larger than any unit can hold.")
                                 .arg(k + 1)
                                 .arg(EchoedText(text)));
        return false;
    }
    return true;
}

// One concentration record: 6 or 9 fields; missing trailing fields are empty.
bool readConcentration(TaskFileItemReader& r, int i, int c)
{
    TaskModel& t = gTask;
    ComponentList& m = t.Components;
    QStringList f;
    QList<bool> quoted;
    if (!r.readLineItems(f, &quoted))
        return false;
    for (int text : {0, 3, 4, 5})
        if (!r.expectQuotedLineItem(quoted, text, f))
            return false;
    double measured = 0, maxError = 0, preproc = 0;
    if (!concNumber(r, f, 1, measured) || !concNumber(r, f, 2, maxError) || !concNumber(r, f, 6, preproc, false)
        || !CheckStoredValueText(r, f.value(3), 3))
        return false;
    m.ConcType(i, c) = f.value(0);
    m.ConcMeasured(i, c) = measured;
    m.ConcMaxError(i, c) = maxError;
    m.ConcValueText(i, c) = f.value(3);
    m.ConcSource(i, c) = f.value(4);
    m.ConcExportTag(i, c) = f.value(5);
    t.ConcPreproc(i, c) = int(std::lround(preproc));
    return true;
}

// A task with one component stores no concentrations: every stream is that
// component alone.
void setSingleComponent(int streams)
{
    TaskModel& t = gTask;
    const double whole = ConvertConcentration(QStringLiteral("%"), t.Units.Concentration, 100).valueOr(100);
    for (int i = 1; i <= streams; ++i) {
        t.Components.ConcType(i, 1) = QStringLiteral("F");
        t.Components.ConcMeasured(i, 1) = whole;
    }
}

}  // namespace

bool ReadMeasuredNumber(TaskFileItemReader& r, double& value)
{
    if (!r.readDouble(value))
        return false;
    if (!IsWithinTaskValueRange(value)) {
        r.fail(QStringLiteral("The value %1 is larger than any unit of the task can hold.")
                   .arg(TaskFileNumberText(value)));
        value = 0;
        return false;
    }
    return true;
}

bool CheckStoredValueText(TaskFileItemReader& r, const QString& text, int lineField)
{
    if (r.failed())
        return false;
    if (!text.contains(u':'))
        return true;
    const auto refuse = [&](const QString& why) {
        if (lineField >= 0)
            r.failAtLineField(lineField, why);
        else
            r.fail(why);
        return false;
    };
    // Type, ":", value, and for a type beginning with "M" an error after a
    // second ":" where the text holds one (a result status such as "MC" is
    // written without), then the unit in "[" "]".
    const qsizetype colon = text.indexOf(u':');
    const QString rest = text.mid(colon + 1);
    const bool measured = text.left(colon).trimmed().startsWith(u'M', Qt::CaseInsensitive);
    const qsizetype second = measured ? rest.indexOf(u':') : -1;
    const auto beforeUnit = [](const QString& part) {
        const qsizetype open = part.indexOf(u'[');
        return (open < 0 ? part : part.left(open)).trimmed();
    };
    const QString value = second < 0 ? beforeUnit(rest) : rest.left(second).trimmed();
    const QString error = second < 0 ? QString() : beforeUnit(rest.mid(second + 1));
    double v = 0, e = 0;
    if (!TryParseNumber(value, v) || (!error.isEmpty() && !TryParseNumber(error, e)))
        return refuse(QStringLiteral("The measurement text %1 holds a value or an error that is not a finite number.")
                          .arg(EchoedText(text)));
    if (!IsWithinTaskValueRange(v) || !IsWithinTaskValueRange(e))
        return refuse(QStringLiteral("The measurement text %1 holds a value or an error larger than any unit can hold.")
                          .arg(EchoedText(text)));
    return true;
}

bool ReadListCount(TaskFileItemReader& r, int limit, int& count)
{
    if (!r.readCount(count))
        return false;
    if (count > limit) {
        gTaskReadAboveLimit = true;
        r.fail(QStringLiteral("The count %1 lies above the capacity %2.").arg(count).arg(limit));
        count = 0;
        return false;
    }
    return true;
}

bool ReadCountedList(TaskFileItemReader& r, int limit, int& listCount, const std::function<bool(int)>& record)
{
    int count = 0;
    if (!ReadListCount(r, limit, count))
        return false;
    listCount = count;
    ResizeModelArrays();
    for (int i = 1; i <= count; ++i)
        if (!record(i))
            return false;
    return true;
}

bool ReadUnitsSection(TaskFileItemReader& r)
{
    TaskUnits& u = gTask.Units;
    for (QString* unit : {&u.FlowRate, &u.Concentration, &u.Temperature, &u.Energy, &u.Pressure, &u.Length,
                          &u.Density, &u.Viscosity, &u.Wetness, &u.Volume, &u.SpecificEnergy, &u.Mass,
                          &u.Amount, &u.Count})
        if (!r.readText(*unit))
            return false;
    return true;
}

bool ReadStreamsSection(TaskFileItemReader& r)
{
    TaskModel& t = gTask;
    const bool read = ReadCountedList(r, gLimits.MaxStreams, t.Streams.Count, [&r, &t](int i) {
        if (!readStreamMain(r, i))
            return false;
        if (t.Energy.at(i) != 1 && !readStreamSortData(r, i))
            return false;
        if (!readPropertyRecord(r, i))
            return false;
        if (IsMultiComponentStream(i))
            for (int c = 1; c <= t.Components.Count; ++c)
                if (!readConcentration(r, i, c))
                    return false;
        return true;
    });
    if (!read)
        return false;
    if (t.Components.Count == 1)
        setSingleComponent(t.Streams.Count);
    return true;
}

bool ReadNodesSection(TaskFileItemReader& r)
{
    NodeList& n = gTask.Nodes;
    int count = 0;
    if (!ReadListCount(r, gLimits.MaxNodes, count))
        return false;
    n.Count = count;
    ResizeModelArrays();
    BuildNodeIncidence();
    for (int i = 0; i <= count; ++i) {
        QString reserved;
        if (!(r.readText(n.Id[i]) && r.readText(n.FullName[i]) && r.readInt16(n.Balancing[i])
              && r.readInt16(n.Hydraulic[i]) && r.readInt16(n.Symbol[i]) && r.readText(reserved)))
            return false;
        if (n.Hydraulic.at(i) == 1 && !(r.readDouble(n.Elevation[i]) && r.readInt16(n.PressureVar[i])))
            return false;
    }
    return true;
}

bool ReadReactionsSection(TaskFileItemReader& r)
{
    TaskModel& t = gTask;
    ReactionList& x = t.Reactions;
    return ReadCountedList(r, gLimits.MaxItems, x.Count, [&r, &t, &x](int i) {
        if (!r.readText(x.Name[i]) || !r.readText(x.Description[i]))
            return false;
        for (int c = 1; c <= t.Components.Count; ++c)
            if (!r.readDouble(x.Coef(i, c)) || !r.readInt16(x.CoefVar(i, c)))
                return false;
        return r.readDouble(x.Heat[i]) && r.readInt16(x.HeatVar[i]);
    });
}

bool ReadReactorsSection(TaskFileItemReader& r)
{
    TaskModel& t = gTask;
    ReactorList& x = t.Reactors;
    const bool read = ReadCountedList(r, gLimits.MaxNodes, x.Count, [&r, &x](int i) {
        if (!(r.readInt16(x.Node[i]) && r.readInt16(x.InvariantBalance[i]) && r.readInt16(x.ReactionCount[i])
              && r.readInt16(x.DatabaseHeat[i])))
            return false;
        const int reactions = x.ReactionCount.at(i);
        if (reactions < 0 || reactions > x.Reactions.Upper2()) {
            r.fail(QStringLiteral("A reaction node lists %1 reactions.").arg(reactions));
            return false;
        }
        for (int k = 1; k <= reactions; ++k)
            if (!r.readInt16(x.Reactions(i, k)) || !r.readText(x.ExtentTag(i, k)))
                return false;
        if (x.InvariantBalance.at(i) == 1)
            x.ReactionCount[i] = 0;
        return true;
    });
    if (!read)
        return false;
    t.LegacyBlocks.Count = 0;
    return true;
}

}  // namespace voran
