#pragma once
// The tasks under error management in a shared history, as the launcher of
// the error-management application lists them, and the shared history that
// launcher works with.

#include <QList>
#include <QString>

namespace voran {

// A task registered in the shared history (HIST1).
struct HistoryTaskEntry {
    QString name;         // TASKNM
    QString description;  // TASKDSC
    QString folder;       // BDT: the task's folder
};

// The shared history of the launcher named in the program configuration
// (`configPath`, section [HISTORY]): key TYP, or the older DTB, which is then
// copied to TYP (a failed write beeps). Empty when neither is set.
QString ReadConfiguredHistoryDb(const QString& configPath);

// Connects the shared history `sourceId` and makes it the history of the
// tasks; the tasks there that are under error management, by name: they have
// original settings in the log of type changes and a change that is not yet
// restored. Empty when the history cannot be reached or has no log table
// (after a beep).
QList<HistoryTaskEntry> ListErrorManagementTasks(const QString& sourceId);

}  // namespace voran
