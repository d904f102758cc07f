/*
 * Reads and writes one variable of a task record, picked by kind and index, so that callers need
 * not know where a kind is stored. A kind with a variable list goes to that list, C to the
 * concentration tables and the equation kinds to the equations' use kind, tried in that order.
 * Streams can share one composition through Master, so a concentration is read at the row of the
 * stream's master. An index outside a list reads as 0 and writes nothing.
 */
#include "scenarios/variants/variant_records.h"

#include "core/task/task.h"

#include <cmath>

namespace voran {

namespace {

bool isUde(Kind kind)
{
    return kind == Kind::UDE || kind == Kind::UE || kind == Kind::UF;
}

VariableList* listOf(TaskModel& record, Kind kind)
{
    // The record is not const here, so its lists may be written through this pointer; the cast
    // only lets readers and writers share one lookup, which gives null for a kind without a list.
    return const_cast<VariableList*>(VariableListOfKind(record, kind));
}

template <typename T>
bool inside(const QList<T>& a, int i)
{
    return i >= 0 && i < a.size();
}

// The row of a concentration: the stream's master for reading.
int masterRow(const TaskModel& record, int stream)
{
    return inside(record.Master, stream) ? record.Master.at(stream) : -1;
}

// Concentrations are written only where the stream is its own master.
template <typename T>
void writeConcentration(TaskModel& record, Table2D<T>& table, int stream, int component, const T& value)
{
    // Stream 3 with master 2 is skipped, so an edit made through it cannot change the row of
    // stream 2. Stream -1 passes the first test, because masterRow gives -1 as well, and is left
    // to Contains.
    if (masterRow(record, stream) == stream && table.Contains(stream, component))
        table(stream, component) = value;
}

}  // namespace

double GetRecordVariableValue(const TaskModel& record, Kind kind, int first, int second)
{
    if (const VariableList* list = VariableListOfKind(record, kind))
        return inside(list->MeasuredValue, first) ? list->MeasuredValue.at(first) : 0;
    if (kind == Kind::C)
        return record.Components.ConcMeasured.At(masterRow(record, first), second);
    if (isUde(kind))
        return inside(record.Equations.Kind, first) ? record.Equations.Kind.at(first) : 0;
    return 0;
}

double GetRecordMaxError(const TaskModel& record, Kind kind, int first, int second)
{
    if (const VariableList* list = VariableListOfKind(record, kind))
        return inside(list->MaxError, first) ? list->MaxError.at(first) : 0;
    if (kind == Kind::C)
        return record.Components.ConcMaxError.At(masterRow(record, first), second);
    return 0;
}

void SetRecordMeasType(TaskModel& record, Kind kind, int first, int second, const QString& type)
{
    if (VariableList* list = listOf(record, kind)) {
        if (inside(list->Type, first))
            list->Type[first] = type;
        return;
    }
    // The type of a concentration is kept at the master's row.
    const int row = masterRow(record, first);
    // Unlike the numbers, a type set through a stream that has another master is written: stream 3
    // with master 2 changes row 2.
    if (kind == Kind::C && record.Components.ConcType.Contains(row, second))
        record.Components.ConcType(row, second) = type;
}

namespace {

// A value of a list item, or of a concentration where the stream is its own
// master; false for any other kind.
bool writeNumber(TaskModel& record, Kind kind, int first, int second, QList<double> VariableList::*field,
                 Table2D<double> ComponentList::*concField, double value)
{
    if (VariableList* list = listOf(record, kind)) {
        QList<double>& values = list->*field;
        if (inside(values, first))
            values[first] = value;
        // True even for an index outside the list: the kind is dealt with, and
        // SetRecordMeasuredValue must not go on to the equations.
        return true;
    }
    if (kind != Kind::C)
        return false;
    writeConcentration(record, record.Components.*concField, first, second, value);
    return true;
}

}  // namespace

void SetRecordMeasuredValue(TaskModel& record, Kind kind, int first, int second, double value)
{
    // The use kind of an equation is a whole number, so 1.9 is stored as 2.
    if (!writeNumber(record, kind, first, second, &VariableList::MeasuredValue, &ComponentList::ConcMeasured, value) &&
        isUde(kind) && inside(record.Equations.Kind, first))
        record.Equations.Kind[first] = static_cast<int>(std::nearbyint(value));
}

void SetRecordReconciledValue(TaskModel& record, Kind kind, int first, int second, double value)
{
    writeNumber(record, kind, first, second, &VariableList::CalculatedValue, &ComponentList::ConcCalculated, value);
}

void SetRecordMaxError(TaskModel& record, Kind kind, int first, int second, double value)
{
    writeNumber(record, kind, first, second, &VariableList::MaxError, &ComponentList::ConcMaxError, value);
}

int GetRecordCount(const TaskModel& record, Kind kind)
{
    if (const VariableList* list = VariableListOfKind(record, kind))
        return list->Count;
    if (kind == Kind::C)
        return record.Components.Count;
    if (isUde(kind))
        return record.Equations.Count;
    return 0;
}

bool IsVariantConcentrationStream(const TaskModel& record, int stream)
{
    // Streams count from 1 here, so index 0 does not qualify. Of the streams that share a
    // composition only the master passes, which counts it once.
    return record.Components.Count > 1 && stream >= 1 && stream <= record.Streams.Count &&
           masterRow(record, stream) == stream && inside(record.Energy, stream) && record.Energy.at(stream) != 1;
}

}  // namespace voran
