#include "taskfile/legacy/legacy_import.h"

#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "equations/equations.h"
#include "taskfile/task_file_items.h"

#include <QFile>

namespace voran {

namespace {

// One definition record; the error follows for type "M" only.
bool readRecord(TaskFileItemReader& r, QString& definition, QString& type, double& error)
{
    QString unused;
    if (!r.readText(unused) || !r.readText(definition) || !r.readText(type))
        return false;
    return type != QLatin1String("M") || r.readDouble(error);
}

bool ownConcentrations(int stream)
{
    const TaskModel& t = gTask;
    return t.Components.Count > 1 && ValueAt(t.Master, stream) == stream;
}

void streamsFromTask()
{
    const TaskModel& t = gTask;
    LegacyImportDefinitions& d = gLegacyImport;
    for (int i = 1; i <= t.Streams.Count; ++i) {
        d.Streams.Definition[i] = QString::number(t.Streams.MeasuredValue.at(i));
        d.Streams.Type[i] = t.Streams.Type.at(i);
        d.Streams.Error[i] = t.Streams.MaxError.at(i);
        if (!ownConcentrations(i))
            continue;
        for (int c = 1; c <= t.Components.Count; ++c) {
            d.ConcDefinition(i, c) = QString::number(t.Components.ConcMeasured.At(i, c));
            d.ConcType(i, c) = t.Components.ConcType.At(i, c);
            d.ConcError(i, c) = t.Components.ConcMaxError.At(i, c);
        }
    }
}

bool readStreams(TaskFileItemReader& r)
{
    LegacyImportDefinitions& d = gLegacyImport;
    for (int i = 1; i <= gTask.Streams.Count; ++i) {
        if (!readRecord(r, d.Streams.Definition[i], d.Streams.Type[i], d.Streams.Error[i]))
            return false;
        if (!ownConcentrations(i))
            continue;
        for (int c = 1; c <= gTask.Components.Count; ++c)
            if (!readRecord(r, d.ConcDefinition(i, c), d.ConcType(i, c), d.ConcError(i, c)))
                return false;
    }
    return true;
}

void variablesFromTask(const VariableList& v, LegacyImportColumns& columns)
{
    for (int i = 1; i <= v.Count; ++i) {
        columns.Definition[i] = QString::number(v.MeasuredValue.at(i));
        columns.Type[i] = v.Type.at(i);
        columns.Error[i] = v.MaxError.at(i);
    }
}

bool readVariables(TaskFileItemReader& r, const VariableList& v, LegacyImportColumns& columns)
{
    for (int i = 1; i <= v.Count; ++i)
        if (!readRecord(r, columns.Definition[i], columns.Type[i], columns.Error[i]))
            return false;
    return true;
}

void applyTo(VariableList& v, const LegacyImportColumns& columns, const QString& unit)
{
    for (int i = 1; i <= v.Count; ++i)
        v.Source[i] = LegacyDefinitionToSource(columns.Definition.value(i), unit);
}

}  // namespace

bool ReadLegacyImportFile(const QString& path)
{
    QFile file(paths::resolve(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    TaskFileItemReader r(DecodeFileText(file.readAll()));
    const TaskModel& t = gTask;
    LegacyImportDefinitions& d = gLegacyImport;
    d = LegacyImportDefinitions {};
    ResizeLegacyImportColumns(d.Streams, t.Streams.Count);
    ResizeLegacyImportConcTables(t.Streams.Count, t.Components.Count);
    ResizeLegacyImportColumns(d.Temperatures, t.Temperatures.Count);
    ResizeLegacyImportColumns(d.Pressures, t.Pressures.Count);
    ResizeLegacyImportColumns(d.Wetnesses, t.Wetnesses.Count);
    ResizeLegacyImportColumns(d.Roughnesses, t.Roughnesses.Count);

    // After a failed item the reader stays failed, so every later block is
    // taken from the task as well.
    if (!readStreams(r))
        streamsFromTask();
    if (!readVariables(r, t.Temperatures, d.Temperatures))
        variablesFromTask(t.Temperatures, d.Temperatures);
    if (!readVariables(r, t.Pressures, d.Pressures))
        variablesFromTask(t.Pressures, d.Pressures);
    if (!readVariables(r, t.Roughnesses, d.Roughnesses))
        variablesFromTask(t.Roughnesses, d.Roughnesses);
    return true;
}

bool ImportLegacyMeasurementDefinitions(const QString& path)
{
    if (!paths::exists(path) || !ReadLegacyImportFile(path))
        return false;
    TaskModel& t = gTask;
    const TaskUnits& u = t.Units;
    const LegacyImportDefinitions& d = gLegacyImport;
    const QString energyRate = ComposeRateUnit(u.FlowRate, u.Energy);
    for (int i = 1; i <= t.Streams.Count; ++i) {
        const QString unit = ValueAt(t.Energy, i) == 1 ? energyRate : u.FlowRate;
        t.Streams.Source[i] = LegacyDefinitionToSource(d.Streams.Definition.value(i), unit);
        if (!ownConcentrations(i))
            continue;
        for (int c = 1; c <= t.Components.Count; ++c)
            t.Components.ConcSource(i, c) = LegacyDefinitionToSource(d.ConcDefinition.At(i, c), u.Concentration);
    }
    applyTo(t.Temperatures, d.Temperatures, u.Temperature);
    applyTo(t.Pressures, d.Pressures, u.Pressure);
    applyTo(t.Wetnesses, d.Wetnesses, u.Wetness);
    applyTo(t.Roughnesses, d.Roughnesses, u.Length);
    return true;
}

QString LegacyDefinitionToSource(const QString& definition, const QString& unit)
{
    if (!definition.contains(QLatin1Char(':')))
        return QString();
    // Old definitions may leave out the unit bracket; they then take the unit given.
    const MeasurementSpec spec = ParseMeasurementSpec(definition, unit, UnitBracket::Optional);
    if (spec.Source.isEmpty() || spec.Tag.isEmpty() || spec.Unit.isEmpty())
        return QString();
    return BuildMeasurementSpec(spec.Source, spec.Tag, spec.Unit, QString(), QString(), QString());
}

}  // namespace voran
