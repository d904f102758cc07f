#pragma once
// The header block of a run log or of a report written like one: the listing
// title block, the balance line and the heading in upper case underlined
// with "=", then an empty line.

#include <QString>

namespace voran {

// Nothing for a blank path. With create the file is created or emptied;
// otherwise the block is appended after an empty line. An empty heading is
// language text 455 ("Errors/warnings" when that is empty or in library mode).
void WriteErrorsWarnings(const QString& path, bool create, const QString& heading);

}  // namespace voran
