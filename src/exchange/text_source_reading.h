#pragma once
// Reading tag values from text-file data sources through the text-file cache.
//
// gTextSourceCache holds, per source index, the file of the day last asked
// for (source_tables.h): the text export shares it, and the period runs empty
// it before and after every import. Behind it the files already parsed are
// kept while the connections stay open (at most kMaxParsedTextFiles, the
// least used going first), each checked against the file on disk before it
// is used again, so that pumping and cycle runs parse a day's file once and
// a file changed on disk is read again. CloseSourceConnections drops both.

#include "sources/sources.h"

#include <QString>

namespace voran {

inline constexpr int kMaxParsedTextFiles = 64;

// Loads the file of source i for the day of `date` (file stem `stem`) into
// gTextSourceCache[i], growing the cache to i; nullptr when the source has no
// such file (the entry then holds the date key and no path). Lines are kept as
// they stand in the file, without double quotes and trimmed; empty lines are
// dropped; the cells are split at the file's separator (TextFileSeparator) and
// trimmed; the row keys are the first cells in capitals; the column times are
// the first line's cells, "7:00" written "07:00".
const TextSourceCacheEntry* LoadTextSourceFile(int i, const QString& stem, double date);

// Common layout (one row per tag and time stamp, named columns): the value of
// the tag's row whose date cell lies on the day of the period's start and
// within 2 seconds of it; in a file of only tag and value columns the tag's
// row. Found also when the cell is empty. The period is gTask's.
bool ReadTextSourceValue(int i, const QString& tag, double time, int periodMinutes, QString& valueText);

// Layout of one file per day, one row per tag and one column per time of day:
// the column of the period's start (STAMP 0) or of the time itself (STAMP 1
// and 2), "00:00" for a daily period; found when it reads as a number. When
// the source check measured a step between the columns (TextFileStep) that is
// shorter than the period and fits it, the columns of the period are averaged.
bool ReadKaldorianTextValue(int i, const QString& tag, double time, int periodMinutes, QString& valueText);

// Empties gTextSourceCache (one empty entry); the parsed files stay.
void ClearTextSourceCache();
// Empties gTextSourceCache and forgets every parsed file.
void ForgetTextSourceFiles();
// How many times a text file was read and parsed since the program started.
long long TextSourceFileLoads();

// The separator of a text source's file: GetTextSeparator of its name, unless
// the file's first line holds none of it but ";", "," or a tab (a file made
// on a machine with another list separator): then that one.
QString TextFileSeparator(const QString& path, const QString& firstLine);

// The minutes of the day that a time cell names ("7:00", "07:00:00"); -1 when
// the cell is no time.
int TimeCellMinutes(const QString& cell);

}  // namespace voran
