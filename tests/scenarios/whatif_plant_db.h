#pragma once
// A plant database for the what-if queries: an SQLite file with one values
// table PLANTVAL (tagname, timestmp, value), opened as the connection of the
// data source PLANT and attached to that connection as DBO, so that the
// values table of the export target PLANT is found both as PLANTVAL and as
// DBO.PLANTVAL. Stamps are stored
// as the connection binds a date-time, so that the average reads and the
// time-stamp queries compare like with like.

#include "sources/source_tables.h"

#include <QList>
#include <QString>

namespace voran::test {

struct PlantValue {
    const char* tag;
    double time;
    double value;
};

// Appends the source and the export target PLANT of kind `kind` over the
// values table PLANTVAL (tagname, timestmp, value) to the in-memory tables;
// the source's connection settings are the caller's.
SourceTableEntry& AddWhatIfPlantEntries(int kind);
// Creates the database file `path` holding `values` and appends source and
// target PLANT over it to the in-memory tables (nothing stored). False with
// the reason when the file could not be made.
bool OpenWhatIfPlant(const QString& path, const QList<PlantValue>& values, QString& why);

}  // namespace voran::test
