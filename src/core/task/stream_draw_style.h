#pragma once
// How a stream looks on the flowsheet: its colour by sort and result, and its
// line style by how it is measured. Plain rules over the task record and the
// configured colours, so that the task-file readers can set the colours
// before the first drawing without any window.

#include "core/config/program_config.h"
#include "core/task/task_model.h"

namespace voran {

// The window toolkit's DrawStyle numbers of a stream route.
enum class StreamLineStyle : int { Solid = 0, Dash = 1, Dot = 2, DashDotDot = 4 };

// The colour of stream s (1..count) of the task: by sort (energy, hydraulic,
// own composition, sub-stream); in a task that holds results, the mark colour
// when the stream does not carry the tracked component (marked) or when its
// calculated flow is zero. A stream number below 1 gives the background.
WinColor StreamDrawColour(const TaskModel& task, int s, bool marked);

// Writes StreamColor of the stream (the background for a number below 1).
void SetStreamDrawStyle(TaskModel& task, int s, bool marked = false);
// SetStreamDrawStyle for every stream of the task, as after reading it.
void SetStreamDrawStyles(TaskModel& task);

// Stock streams dotted; not measured (N, NO, NN) dash-dot-dot; fixed (F, Z)
// dashed; measured solid.
StreamLineStyle GetLStyle(const TaskModel& task, int s);

}  // namespace voran
