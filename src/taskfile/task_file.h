#pragma once
// The task file in its current format: the whole task as the engineer edits it
// (gTask, not the results of a run) and the drawing of its flowsheet
// (gLayout), as 30 sections in a fixed order.

#include <QString>

namespace voran {

// Where the reader is: "START" before the first header, then the header being
// read ("[STREAMS]"), the header followed by " (Unknown)" after a header that
// is no section of the file, and empty after a successful read. Kept after a
// failed read until the next read starts.
extern QString gTaskReadSection;
// Why the last read failed, for error descriptions (empty after success).
extern QString gTaskReadFailure;

// The largest number of line segments of one stream that the file holds.
inline constexpr int kMaxStreamSegments = 254;

// Writes gTask and gLayout to the file at path. The file is written beside its
// place under a temporary name and put in place only when it was written
// whole, so a failed write leaves the previous file as it was. Refused (a
// beep, false, file untouched) while the task holds values in internal units
// or the variant view shows a variant, when a stream has more segments than
// the file holds, or when a whole number of the task lies outside the 16-bit
// range of the file. A variant number chosen for a calculation outside the
// view is no reason: the task is then the base task.
bool WriteTaskFile(const QString& path);
// Why the last write was refused or failed, in the user's language (empty
// after success).
extern QString gTaskWriteFailure;

// The text WriteTaskFile writes, without writing it (the derived counts of
// gTask are recomputed as by the writer).
QString BuildTaskFileText();

// Replaces gTask and gLayout by the contents of the file; true on success. On
// failure gTask, gLayout and gTaskResults are as before, except after the two
// checks that follow a complete read (a flow unit of no known amount kind, a
// list above its capacity): those show their message and leave the task empty.
bool ReadTaskFile(const QString& path);

// The same over a text already decoded from a file.
bool ReadTaskFileText(const QString& text);

}  // namespace voran
