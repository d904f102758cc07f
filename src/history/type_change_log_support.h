#pragma once
// Helpers that the files of the type-change log share: the task filter of a
// shared history, the closing of the task's own history file after an
// operation, number texts as the log stores and compares them.

#include "core/config/config.h"
#include "core/folders/folders.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/history_access.h"
#include "history/history_db.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace voran {

// The condition that limits a selection to the current task's variables (H)
// in a shared history, with its bound value; nothing for the task's own file.
struct TaskFilter {
    QString text;
    QVariantList values;
};
// "H.TID=? AND " (or with another alias of HIST) for a condition that goes on.
inline TaskFilter TaskFilterAnd(const QString& alias = QStringLiteral("H"))
{
    if (!IsSharedHistory())
        return {};
    return {alias + QStringLiteral(".TID=? AND "), {gHistoryDb.TaskId}};
}
// " WHERE TID=?" for a selection on HIST without an alias.
inline TaskFilter TaskFilterWhere()
{
    if (!IsSharedHistory())
        return {};
    return {QStringLiteral(" WHERE TID=?"), {gHistoryDb.TaskId}};
}

// Closes the task's own history file when the operation ends (a shared
// history keeps its connection for the next use).
struct ClosingOwnHistory {
    ClosingOwnHistory() = default;
    ClosingOwnHistory(const ClosingOwnHistory&) = delete;
    ClosingOwnHistory& operator=(const ClosingOwnHistory&) = delete;
    ~ClosingOwnHistory()
    {
        if (!IsSharedHistory())
            CloseHistoryDb(false);
    }
};

// The variable's measurement type letter as the log keeps it ("M" of "MC");
// empty for a kind without measurement types (those of the flows, the
// concentrations and the variable lists, which gross-error elimination may
// change).
inline QString TypeLetter(Kind kind, int index, int second)
{
    if (!IsMeasuredVariableKind(kind))
        return QString();
    return GetMeasurementText(kind, index, second).trimmed().left(1).toUpper();
}

// A number as the log writes it: the plain conversion without its blank.
inline QString TrimmedNumberText(double x) { return StrNumber(x).trimmed(); }

// The error management may run before any task is open: the task of the
// batch request is then the current one.
inline void UseBatchTaskWhenNoneIsOpen()
{
    if (!gTaskFile.Name.isEmpty() || gBatch.TaskPath.isEmpty())
        return;
    QString path = gBatch.TaskPath;
    int variant = 0;
    SplitTaskPath(path, gTaskFile.Folder, gTaskFile.Name, variant);
    gHistoryDb.TaskId = 0;
}

}  // namespace voran
