#pragma once
// The sections that the task-file writer and reader hand to their own
// procedures, and what they share.

#include "taskfile/task_file_items.h"

#include "core/task/task.h"

#include <functional>
#include <initializer_list>

namespace voran {

class TaskFileItemWriter;
class TaskFileItemReader;

void WriteUnitsSection(TaskFileItemWriter& w);
// Returns the number of streams written (without opening-stock companions).
int WriteStreamsSection(TaskFileItemWriter& w);
void WriteNodesSection(TaskFileItemWriter& w);
void WriteReactionsSection(TaskFileItemWriter& w);
void WriteReactorsSection(TaskFileItemWriter& w);

bool ReadUnitsSection(TaskFileItemReader& r);
bool ReadStreamsSection(TaskFileItemReader& r);
bool ReadNodesSection(TaskFileItemReader& r);
bool ReadReactionsSection(TaskFileItemReader& r);
bool ReadReactorsSection(TaskFileItemReader& r);

// Sections whose records older formats share with the current one.
bool ReadAtmPressureSection(TaskFileItemReader& r);
bool ReadComponentsSection(TaskFileItemReader& r);
bool ReadExchangerEnd(TaskFileItemReader& r, int& stream, Table2D<int>& in, Table2D<int>& out, int e);
bool ReadHeatNodesSection(TaskFileItemReader& r);
// A group count below 0 fails the read.
bool ReadGroupsSection(TaskFileItemReader& r, GroupList& g);
// Group records 1..g.Count.
bool ReadGroupRecords(TaskFileItemReader& r, GroupList& g);
bool ReadCommentsSection(TaskFileItemReader& r);
bool ReadStreamLayoutSection(TaskFileItemReader& r);
// Rows of a name (read and dropped) and the given 16-bit columns, items 1..count.
bool ReadLayoutRows(TaskFileItemReader& r, int count, std::initializer_list<QList<int>*> columns);
bool ReadOutOfExportSection(TaskFileItemReader& r);
// The configured drawing maxima grow to what the task holds, and the layout's
// tables with them.
void GrowLayoutToTask();

// Streams of gTask that the file holds: those before the opening-stock
// companions, which stand at the end of the list.
int CountWrittenStreams();

// A measured value or tolerance of the current format: a finite number whose
// size a unit of the task can hold.
bool ReadMeasuredNumber(TaskFileItemReader& r, double& value);
// Refuses a stored value text ("M:12.5:.3[T/H]") whose value or error is not
// such a number, naming the item read last (or field `lineField` of the line
// read last). A text without ":" holds no number and passes.
bool CheckStoredValueText(TaskFileItemReader& r, const QString& text, int lineField = -1);

// Reads a list count. A count above the list's capacity stops the read (the
// reader fails) and sets gTaskReadAboveLimit: the task is refused as too
// large rather than sized to a count that may be damaged.
bool ReadListCount(TaskFileItemReader& r, int limit, int& count);
extern bool gTaskReadAboveLimit;
// Reads a counted list: its count (as ReadListCount, against `limit`) into
// `listCount`, the model's arrays sized to it, then records 1 .. count, each
// by `record`. False at the count or the first record that fails.
bool ReadCountedList(TaskFileItemReader& r, int limit, int& listCount, const std::function<bool(int)>& record);

}  // namespace voran
