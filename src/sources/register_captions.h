#pragma once
// How the editors of the register caption a source's layout: its format and
// the time basis of its time columns.

#include <QString>

namespace voran {

// The format of a source: one row per tag and time stamp (0) or one row per
// tag and period with a column per time of day (1); for an Excel source the
// second means a sheet with one column per tag.
QString SourceFormatCaption(int kind, int format);

// The time basis of a source with one row per tag and period: daily, hourly,
// the short step of basis 2 as the source's kind reads it (15 minutes for SQL
// Server, MySQL and Access sources, 30 for the other kinds, "15 / 30 min" for
// text files, whose step is measured from the file), 10, 6 and 5 minutes.
// Empty for the common layout, for an Excel source and for a basis outside 0
// to 5.
QString SourceBasisCaption(int kind, int format, int basis);

}  // namespace voran
