#pragma once
// The fixed-width lines of the launcher's task box: the task name padded to
// the longest name, a blank, then the task's folder shortened to the rest of
// the line; and the header above them, "Model" over the names and "Path"
// over the folders.

#include "history/error_management_tasks.h"

#include <QList>
#include <QString>

namespace voran {

// The width of the name column: the longest task name, at least that of
// the heading "Model".
int TaskNameWidth(const QList<HistoryTaskEntry>& tasks);
// The line of `task` in a box of `lineChars` characters.
QString TaskBoxLine(const HistoryTaskEntry& task, int nameWidth, int lineChars);
// The header line (70 characters): "Model", and "Path" at the folder column
// when there are tasks.
QString TaskBoxHeader(int nameWidth, bool hasTasks);
// The characters of a line in a box whose text field is `fieldWidth` wide,
// when ten characters of its font are `tenCharsWidth` wide.
int TaskBoxLineChars(int fieldWidth, int tenCharsWidth);
// True when both lists hold the same task names in the same order.
bool SameTaskNames(const QList<HistoryTaskEntry>& a, const QList<HistoryTaskEntry>& b);

}  // namespace voran
