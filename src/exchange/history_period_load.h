#pragma once
// Taking the measured values of one stored period of the task's history into
// the task, as the batch's history import and the trend window's command to
// take over a chosen period do.

#include <QString>

namespace voran {

// Reads the measured value of every variable of the task for the period that
// starts at `periodStart` ("dd.mm.yyyy hh:nn") from the history and writes
// the values found into the task (converted from the unit they were stored
// in). No value at all: the signal sounds and the task stays as it was
// (false). With `ask` the user confirms the new data: yes keeps them as the
// task's saved state (the task file first copied to .BAK, the period's end as
// the data time, the task unsolved, its listing and warnings deleted); no
// restores the task. The history database is closed at the end.
bool LoadMeasuredValuesFromHistory(const QString& periodStart, bool ask);

}  // namespace voran
