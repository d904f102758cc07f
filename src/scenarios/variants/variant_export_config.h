#pragma once
// The export tags of a variant: the tags of the task's variables and the
// out-of-export switches, kept per variant in the INI file task@Vn.EXP beside
// the task, read into the task when the variant is shown and written by the
// variant's export configuration command.

#include <QString>

namespace voran {

struct TaskModel;

// Writes the file of variant `vid` from `task`: every non-empty tag under its
// section and key, and OUT and OUT2 under [OUTOFEXPORT]. HTC and Q tags of an
// exchanger have keys of their own in the section without a name
// ("HTC<exchanger>", "Q<exchanger>"). Nothing without a task name, in library
// mode or without an export target; an unknown target is shown as an error and
// leaves the old file as it was. The file is replaced in one step. True when
// the file was written.
bool WriteVariantExportConfig(TaskModel& task, int vid);

// Reads the file of variant `vid` into `task`: every tag (a missing key clears
// it), whole, and the switches of OUT and OUT2 in order. Nothing without a
// task name, in library mode, without an export target or without the file;
// an unknown target is shown as an error. True when the file was read.
bool ReadVariantExportConfig(TaskModel& task, int vid);

// The export tags of variant `vid` edited: its file read into the task, the
// export definition dialog, and on OK the file written; cancelled or failed,
// the task stays as it was. True when the file was written.
bool EditVariantExportTags(TaskModel& task, int vid);

}  // namespace voran
