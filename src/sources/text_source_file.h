#pragma once
// The files of text-file data sources: one file per source (common layout) or
// per source and day (one row per tag, one column per time of day), in the
// source's folder. They are read by the text readers of the import
// (exchange/text_source_reading.h) and written by the text export.

#include "sources/source_tables.h"

#include <QString>

namespace voran {

// The text file of a source for a date: in the folder CNN (with or without
// its closing "/"), stem + ("yyyymmdd" of the date for the dated layout) +
// ".TXT", else the same with ".CSV". path receives the last name tried; true when it exists.
bool FindTextSourceFile(const SourceTableEntry& source, const QString& stem, double date, QString& path);

// "yyyymmdd" of a date: the date part of the dated file names and the key of
// the text-file cache.
QString TextSourceDateKey(double date);

}  // namespace voran
