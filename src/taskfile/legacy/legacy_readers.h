#pragma once
// The readers of the older task-file formats and the conversion that
// completes an older task; opening a task chooses them by the file's version.

#include <QString>

namespace voran {

// The layout was read from a format older than 8.0 and the flowsheet still
// has to correct it on its next full redraw.
extern bool gLegacyLayout;

// Reads a file of the format group `generation` (7000 .. 10300) into gTask
// and gLayout (the drawing sizes of groups below 8202 into gTaskSizes); false
// (the previous task in place, gTaskReadSection naming the part that failed)
// when it cannot.
bool ReadLegacyTaskFile(const QString& path, int generation);
// The oldest formats: the task file alone (6000), and the task file with
// the graphics file ".GRT" beside it (5000). The opener of the latter then
// shows the units read and lets the user confirm them in the units editor
// ("frmUnits"); false when the editor was cancelled. An unattended run takes
// the units as read.
bool ReadOldestTaskFile(const QString& path);
bool ReadOldestTaskWithGraphics(const QString& path);
bool OpenOldestTaskWithGraphics(const QString& path);

// Completes a task read from an older format of `version` (5000 and 6000 for
// the oldest formats) and rewrites the file in the current format; true at
// once for a current-format version. Versions 10608 to 11000, and those of
// 10300 to 10607 without saturated-steam streams, are only written anew, also
// in automatic and library mode, and no copy is kept. Before any other
// rewrite the old file is kept byte for byte as LegacyCopyPath; in automatic
// and library mode those tasks are converted in memory only. When the copy or
// the rewrite fails the old file stays as it was, gTaskReadSection names the
// failed step and the result is false.
bool ConvertLegacyTask(const QString& path, int version);

// The copy of an old task file: the same folder and name with "." and the
// last three digits of the version (10300 ".300", 5000 ".000").
QString LegacyCopyPath(const QString& path, int version);

// Marks the gas streams of a task of versions 10300 to 10607 that are
// computed as saturated steam ("S"); names of streams whose flow basis or
// data the user must look at go into `list`, one a line. False (task
// unchanged, list empty) when a stream already holds a mark.
bool MarkSaturatedSteamStreams(QString& list);

// Appends an auxiliary variable with a new free name and returns its number.
int AddAuxiliaryVariable();

}  // namespace voran
