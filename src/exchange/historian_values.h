#pragma once
// Values of the historians that answer SQL (Ovation, IP.21, InSQL) and of the
// laboratory kind: the readers of a tag value and the export writers.
//
// Reads (true when a value was found; value text cleared first):
//   LIMS     never finds a value (in the layout of one row per tag and
//            period it beeps three times first).
//   Ovation  the layout of one row per tag and period beeps once; else the
//            value of ProcessedData in UTC with the method's aggregate, LAST
//            (or the last-value flag) the time average of the last second.
//   IP.21    the third field (avg) of the Aggregates row of the period; the
//            layout of one row per tag and period beeps three times.
//   InSQL    the first field of the InSQL statement (quality form first,
//            cyclic retrieval); the layout of one row per tag and period
//            beeps three times.
// Writes (true when written; t the end of a period of periodMinutes):
//   LIMS, Ovation   beep and fail.
//   IP.21   the stored value at the export time is read; a number updates
//           it, else a row is inserted into the tag's own table, written as
//           a quoted name (a tag holding a control character is refused).
//   InSQL   one OpenQuery statement that updates the period; the literals
//           are nested two deep, so a tag holding a quote of either kind is
//           refused with a debug-log line.

#include <QString>

namespace voran {

bool ReadLimsValue(int i, const QString& tag, double time, QString& valueText);
bool ReadOphServerValue(int i, const QString& tag, double time, int periodMinutes, bool lastValue,
    const QString& method, QString& valueText);
// The Ovation read itself; method "LAST" or empty: the last second.
bool FetchOvationValue(
    int i, const QString& tag, double time, int periodMinutes, const QString& method, QString& valueText);
bool ReadIP21ServerVal(int i, const QString& tag, double time, int periodMinutes, bool lastValue, QString& valueText);
bool ReadInSqlValue(int i, const QString& tag, double time, int periodMinutes, bool lastValue, const QString& method,
    QString& valueText);

bool WriteLimsValue(int sourceIndex, int targetIndex, const QString& tag, double t, double value);
bool WriteOvationValue(int sourceIndex, int targetIndex, const QString& tag, double t, double value);
bool SaveIP21ServerVal(int sourceIndex, int targetIndex, const QString& tag, double t, int periodMinutes, double value);
bool WriteInSqlValue(int sourceIndex, int targetIndex, const QString& tag, double t, int periodMinutes, double value);

// The InSQL text store: appends the line of the value to the cycle run's work
// file (TextStoreWorkFileOfRun, result_export.h) in the legacy code page with CRLF; true when it was
// written. The line is InSqlTextStoreLine; a missing value writes nothing
// (and gives false), so InSQL never stores the missing marker as a number.
bool WriteInSqlTextStoreLine(
    int sourceIndex, int targetIndex, const QString& tag, double t, int periodMinutes, double value);
// tag|2|yyyy/MM/dd|hh:mm:ss (start)|yyyy/MM/dd|hh:mm:ss (t)|0|value|quality,
// the value as trimmed number text with "." as the decimal point.
QString InSqlTextStoreLine(const QString& tag, double start, double t, double value, int quality);

// The IP.21 target's number text: a leading blank when not negative, "NULL"
// for the missing value.
QString Ip21ValueText(double value);

}  // namespace voran
