#pragma once
// The header block of a run log or of a report written like one: the listing
// title block, the balance line and the heading in upper case underlined
// with "=", then an empty line.

#include "core/task/task.h"

#include <QString>

namespace voran {

// Nothing for a blank path. With create the file is created or emptied;
// otherwise the block is appended after an empty line. An empty heading is
// language text 455 ("Errors/warnings" when that is empty or in library mode).
void WriteErrorsWarnings(const QString& path, bool create, const QString& heading);

// After a run that left unmeasured variables undetermined: the rows of the
// all-results table whose variables the solution marks "NN" (column 3 then
// says "NN"), and, when the log file exists, each of them appended to it
// with the places in the task that use it. An empty table when every
// unmeasured variable is observable. errorCode is 0, or the negated number of
// an error that ended the list (the lines written stay).
Table2D<QString> BuildErrorsWarningsText(const QString& logPath, int& errorCode);

}  // namespace voran
