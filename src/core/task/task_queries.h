#pragma once
// Questions the engine answers about the loaded task's streams.

#include "core/task/kind_codes.h"

#include <QString>

namespace voran {

struct TaskModel;
struct VariableList;

// The list of a task that holds the variables of a kind: the streams for
// "S", "MF", "HF" and "M", else T, P, X, EPS and V; nullptr for any other kind.
const VariableList* VariableListOfKind(const TaskModel& task, Kind kind);

// "HF" for an energy stream, "M" for a stock stream, else "MF"; "" when the
// task has no streams or the number is not a stream.
QString GetStreamQuantityCode(int stream);
QString GetStreamQuantityCode(const TaskModel& task, int stream);

// True when the task's component count is not 1, the stream is its own master
// and it is not an energy stream.
bool IsMultiComponentStream(int stream);
bool IsMultiComponentStream(const TaskModel& task, int stream);

}  // namespace voran
