#pragma once
// Whether the loaded task differs from a reference copy, found by comparing
// the two records field by field (what the user can change), not by tracking
// edits. The label names the first place of a difference: the section, then
// " #" and the item's number, then "/" and a sub-item's number (Streams #3/2).
//
// Numbers are compared exactly as stored and every unit of the task counts,
// so that no edit of a value or unit goes unnoticed and unsaved. Texts that
// the user types as names of measurements (types, sources, tags, value texts,
// comments) are compared trimmed and without regard to letter case, except
// those of the wetnesses, which count every character.

#include "core/task/task.h"

#include <QString>

namespace voran {

// True when the task (gTask without one) differs from the reference, with
// the label of the first difference; false with an empty label when they
// agree. While comparing it recounts the derived counts of the task
// (hydraulic streams and nodes, the node stream lists with the energy
// streams, the stock streams).
bool IsBDTChanged(TaskModel& task, const TaskModel& reference, QString& label);
bool IsBDTChanged(const TaskModel& reference, QString& label);

// True when gLayout differs from the reference (labels "Streams", "Nodes",
// "Exchangers", "Descriptions", "Background carpet").
bool IsLayoutChanged(const FlowsheetLayout& reference, QString& label);

// IsBDTChanged, or when that finds nothing IsLayoutChanged.
bool IsTaskModified(const TaskModel& reference, const FlowsheetLayout& referenceLayout);

}  // namespace voran
