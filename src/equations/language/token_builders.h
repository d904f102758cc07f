#pragma once
// Single tokens for other subsystems: the display token of a variable, a
// variable named in a message, and a stream token in its stream's own kind.

#include "core/task/task.h"

#include <QString>

namespace voran {

// The display-form token of a variable: MF and HF are written as S; with a
// component above 0 the C token "stream name:component name"; else
// "[" kind "<" name ">]".
QString GetVariableTokenText(int index, int component, Kind kind);

// Language text 184, a blank and the display form of "[" kind "<" index ">]"
// (with ":" component when component is not 0), for messages about a variable.
QString BuildVariableToken(Kind kind, int index, int component);

// A stream token of kind S written in its stream's quantity kind (HF for a
// heat stream, M for a stock stream, else MF); its content is the stream's
// name (byName) or number. Any other token, or a stream not found, is
// returned unchanged. The streams are those of the task (gTask without one).
QString ConvertStreamToken(const QString& token, bool byName);
QString ConvertStreamToken(const TaskModel& task, const QString& token, bool byName);

}  // namespace voran
