#pragma once
// A plant database for the what-if queries: an SQLite file with one values
// table PLANTVAL (tagname, timestmp, value), opened as the connection of the
// data source PLANT and attached to that connection as DBO, so that the
// values table of the export target PLANT is DBO.PLANTVAL. Stamps are stored
// as the connection binds a date-time, so that the average reads and the
// time-stamp queries compare like with like.

#include <QList>
#include <QString>

namespace voran::test {

struct PlantValue {
    const char* tag;
    double time;
    double value;
};

// Creates the database file `path` holding `values` and appends source and
// target PLANT over it to the in-memory tables (nothing stored). False with
// the reason when the file could not be made.
bool OpenWhatIfPlant(const QString& path, const QList<PlantValue>& values, QString& why);

}  // namespace voran::test
