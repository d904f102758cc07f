#pragma once
// The node stream tables, derived from the streams' end nodes.

namespace voran {

struct TaskModel;

// Rebuilds Nodes.StreamCount, Nodes.Streams and Nodes.AdjacentNodes of the
// task (gTask without one) from FromNode and ToNode. A stream whose two ends
// are the same node takes no place in the tables; a stream whose end lies
// outside 0..Nodes.Count is left out as well.
void BuildNodeIncidence(TaskModel& task);
void BuildNodeIncidence();

}  // namespace voran
