#pragma once
// The base case of a what-if balance time from plant data: the import tags of
// the task's variable table, the check that the task reads from the query's
// data source, the averages of the tags over the balance period, and the
// solve of the task with them (UpdateBaseTask).
//
// A period for which the source returns no value at all is no plant data:
// the base case is then solved from the task's stored values, shown with a
// "no plant data" status, and not counted as a success.

#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

class StatusPanels;

// The value of an import tag that was not read.
inline constexpr double kNoPlantValue = 8E+29;

// The import tags of a variable table: one entry per row whose measurement
// definition (the second-last column) names a source and a tag, with the
// unit that the source delivers (the row's own unit for "" and "*").
struct ImportTags {
    QStringList sources;
    QStringList tags;
    QStringList units;
    QList<int> rowEntry;  // per table row (row 0 included): its entry, or -1
    bool found() const { return !tags.isEmpty(); }
};
ImportTags CollectImportTags(const StringTable& table);

// The data sources that the task's measurement definitions read (letter case
// ignored), in the order first met, with the number of distinct tags of each.
struct SourceUse {
    QString source;
    int tags = 0;
};
QList<SourceUse> CollectTaskSources();
// The box text when the task does not read from `expected` alone; empty when
// it does (CheckExpectedSource).
QString ExpectedSourceMessage(const QString& expected, const QList<SourceUse>& uses);

// The averages of the import tags over the balancing period (in minutes)
// that ends at `endTime` (ReadAverageValues).
struct PlantValues {
    enum Code { Read = 0, SourceNotOpen = 1, NoRecord = 5 };
    int code = Read;
    QString message;       // for the user; empty when every value was read
    QList<double> values;  // per entry; kNoPlantValue when not read
    int missing = 0;
};
PlantValues ReadAverageValues(const QString& sourceId, double endTime, int balancingPeriod, const ImportTags& tags);

// The variable table of `task` (LoadWhatIfResults); false with the error
// text "Reading array from task failed" when it could not be built
// (TakeFromTask).
bool TakeFromTask(const TaskModel& task, StringTable& table, QString& error);

// What the base case of a balance period came to.
struct BaseCase {
    bool solved = false;
    bool plantData = false;  // plant values were read for the period
    bool success = false;    // solved, results loaded, nothing left to say
    QString pending;         // the message still to say, when any
};
// The base case of the period [begin, end): the import tags' averages written
// into the variable table `valArr` (taken from the task when empty) and into
// records.task, the task solved silently and its results loaded. `timeArr`
// receives the table as written into the task, `baseArr` the results. Boxes
// say what went wrong as it happens; the panels (may be null) show the
// progress, and the run lists its stock rows in `stockTable` (see RunBase).
BaseCase UpdateBaseTask(const TaskRecords& records, const QString& sourceId, double begin, double end,
                        StringTable& valArr, StringTable& timeArr, StringTable& baseArr, StatusPanels* panels,
                        Table2D<QString>* stockTable);

}  // namespace voran
