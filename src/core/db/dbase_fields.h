#pragma once
// The fields of dBASE files that need more than the text the file library
// gives: dates and date-times read from their raw bytes, and the code page
// the file's texts are written in.

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace voran {

// The value of a date field ('D': eight digits YYYYMMDD) or a date-time field
// ('T': the day of the Julian day count and the milliseconds of the day, four
// bytes each, low byte first) as the text "YYYY-MM-DD hh:nn:ss" (a date at
// 00:00:00); a null value for an empty or zeroed field and for bytes that are
// no date.
QVariant DbaseDateTimeValue(const QByteArray& raw, char type);

// The code page a dBASE file's texts are written in, as a codec name
// ("windows-1250", "IBM852", "UTF-8"): the one its code-page file (.cpg)
// names, else the one its header's language driver byte names (the file
// library reports it as "LDID/n"). Empty when neither names one, or the
// driver byte means "the system's ANSI code page".
QString DbaseCodePageName(const QString& codePageText);

// The text of a field's bytes in the code page named (see above); without
// one, UTF-8 when the bytes are valid UTF-8, else the legacy code page.
QString DecodeDbaseText(const QByteArray& bytes, const QString& codePage);

}  // namespace voran
