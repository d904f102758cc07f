#pragma once
// The engineering unit of a source's tag as the source knows it, and the
// display of a tag's unit and current value in a status line. Nothing is
// cached: every call asks the source again; connections opened on the way
// stay open until the source connections are closed.

#include <QString>

#include <optional>

namespace voran {

class StatusPanels;

// The unit of `tag` of source i: true with the unit (the first field of the
// look-up's first row, trimmed) when one was found. Database kinds read the
// unit column of the tags table (UCOLT) when it is set and, where the kind has
// an existence test, the tags table exists; otherwise, when UCOLU is set and
// both tables exist, the unit column of the units table joined on the unit
// key. A failed connection, a missing table or an empty result give false and
// no message. Text sources, workbooks with one column per tag, IP.21 and
// laboratory sources have no units.
bool GetSourceTagUnit(int i, const QString& tag, QString& unit);

// The unit and current value of a tag of source i in panel 3 of the status
// line: a blank first; after a passed source check " [unit]" (a blank when the
// source gives no unit); then the value read at the listing time ("value
// [unit]", or "value " without a unit). A blank tag leaves the blank; a failed
// check leaves it too, with a debug-log entry naming TagToMessBar and the
// check's message. A source index beyond the table loads the register first.
void TagToMessBar(StatusPanels* bar, const QString& tag, int i);

// For the item picker, by source ID (without regard to case): the unit of a
// tag (empty when the source gives none) and its current value, read at the
// listing time as TagToMessBar reads it (no value when it is not found or is
// no number).
QString SourceTagUnitById(const QString& sourceId, const QString& tag);
std::optional<double> SourceTagValueById(const QString& sourceId, const QString& tag);

}  // namespace voran
