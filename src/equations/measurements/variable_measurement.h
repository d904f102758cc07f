#pragma once
// The measurement definitions of the task's variables: reading and storing
// one by kind code, and a walk over every variable that carries one.
//
// Streams (S, MF, HF, M), temperatures, pressures, wetnesses, roughnesses and
// auxiliary variables keep their definition in their list's Source field; a
// concentration (C, stream and component) keeps it in ConcSource at the row
// of the stream's master, and only a stream that is its own master has one.

#include "core/task/task.h"
#include "equations/measurements/measurement_definitions.h"

#include <QString>

#include <functional>

namespace voran {

struct TaskModel;

// The parts of the stored definition of one variable, its task unit as the
// default unit and the unit bracket required. For E, Q, HTC, NR, RE and IMB,
// which have no definition field, only the unit of the kind; for other kinds
// nothing.
MeasurementSpec GetVariableMeasurement(Kind kind, int index, int component = 0);
// The same read from the definitions of `task`; the default unit is that
// task's unit of the item.
MeasurementSpec GetVariableMeasurement(const TaskModel& task, Kind kind, int index, int component = 0);

// Stores a definition text (S, MF, HF, M, T, P, X, EPS, V: the item's Source;
// C: the concentration of stream `index` and `component`, only when the
// stream is its own master). Any other kind, and an item number outside its
// list, store nothing.
void SetMeasurementTextByKind(Kind kind, int index, int component, const QString& text);

// One task variable that carries a definition: kind S (a stream), C (at a
// stream that is its own master), T, P, X, EPS or V.
struct DefinedVariable {
    Kind kind = Kind::None;
    int index = 0;
    int component = 0;  // for C

    bool operator==(const DefinedVariable&) const = default;
};

// Calls visit for every variable of the task, in the order S, C, T, P, X,
// EPS, V and by item number, whose definition text is not blank. The
// definition may be changed in place.
void ForEachMeasurementDefinition(TaskModel& task,
                                  const std::function<void(const DefinedVariable&, QString& definition)>& visit);
void ForEachMeasurementDefinition(const TaskModel& task,
                                  const std::function<void(const DefinedVariable&, const QString& definition)>& visit);

// The name of a defined variable as lists show it: the item's name, for C
// the stream's name, ": " and the component's name.
QString DefinedVariableName(const TaskModel& task, const DefinedVariable& variable);

}  // namespace voran
