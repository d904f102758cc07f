#pragma once
// Opening the task named by gTaskFile (Folder and Name): the file is checked,
// read by the reader of its format version, an older task is converted, and
// what belongs to the open task is brought into a defined state. When
// anything fails, the task that was open stays open, unchanged.

#include <QString>

#include <functional>

namespace voran {

// What opening a task asks of the layers above the task files: the data
// sources forget the previous task's tags, connections and export targets,
// and an unattended report run logs a failed opening in its report log.
// Start-up installs them.
struct TaskOpenServices {
    std::function<void()> ForgetSourceState;
    std::function<void(const QString& line)> ReportLogLine;
};
TaskOpenServices& taskOpenServices();

// True when the task of gTaskFile is now the current task. On failure the
// message goes to a box, to the run log (automatic and library mode) or to the
// report run log (unattended report), and the previous task, its layout, the
// legacy import definitions and the task settings are back in place.
bool OpenTask();

// The message of the last opening that failed, as it was reported (empty
// after a successful opening).
extern QString gTaskOpenFailure;

// The version number a file's first two items give: VersionToNumber of the
// first; a file above 8201 whose second item is not "[TITLE]" counts as 8106.
int TaskFileVersion(const QString& firstItem, const QString& secondItem);

}  // namespace voran
