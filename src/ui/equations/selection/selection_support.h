#pragma once
// Small helpers that the list builders share.

#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

// Item numbers 1..count of a task list in ordinal order of their names.
QList<int> ItemsByName(const QList<QString>& names, int count);

}  // namespace voran
