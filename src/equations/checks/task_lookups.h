#pragma once
// Small read-only questions on the loaded task (gTask) that the engine, the
// editors, the task check and the where-used searches share. Lists count
// from 1; a position of 0 means none. The node-entry look-ups
// (FindHeatNodeOfNode and the reaction-node entries) are in node_entries.h.

#include "core/task/task.h"

#include <QString>
#include <QStringList>

namespace voran {

// position = the first exchanger whose hot (cold) stream is the stream; false
// with position 0 when there is none.
bool FindExchangerByHotStream(int stream, int& position);
bool FindExchangerByColdStream(int stream, int& position);

// True when an exchanger with Balancing 1 has the stream as its hot or cold stream.
bool IsStreamOfBalancedExchanger(int stream);

// 0 for a heat stream, the pipe diameter of a hydraulic stream, else the
// stream's Diameter value.
double GetStreamPipeParameter(int stream);

// Streams that are not heat streams and have a velocity basis: a positive
// Diameter value or, failing that, the hydraulic flag and a positive pipe
// diameter (positive beyond the zero tolerance).
int CountStreamsWithDiameter();

// True when the measurement type of the variable begins with F or Z. Kind S
// reads the stream's type, C the concentration type of the component at the
// stream's master, T, P, X, EPS, V their list; any other kind code is fixed.
bool IsVariableFixed(Kind kind, int index, int component = 0);

// True when the text, trimmed and upper-cased, is M, N, F or Z.
bool IsVariableTypeCode(const QString& text);

// True when the record holds no items of any list and its balancing period
// is 0 or below.
bool IsTaskRecordEmpty(const TaskModel& task);

// The greatest length of the elements from index 1 on; 0 when there are none.
int GetMaxTextLength(const QStringList& texts);

}  // namespace voran
