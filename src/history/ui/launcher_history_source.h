#pragma once
// The shared history the launcher of the error management works with: the
// SQL source named in the program configuration "VORAN.CFG" ([HISTORY] TYP),
// or, when none is named there, the one the user picks from the registered
// SQL sources, which the configuration then keeps.

#include <QString>

namespace voran {

// The program configuration "VORAN.CFG" of the configuration folder.
QString LauncherConfigFile();

// The item picker over the registered SQL sources (kind "SQL-"), with
// `current` preselected; the caller's picker request is kept. On a choice
// `id` and `description` (blanks collapsed) take it, the ID is written to
// [HISTORY] TYP (a failed write beeps) and the result is true; false when
// the user cancelled or no source is registered (both left as they were).
bool PickHistorySource(const QString& current, QString& id, QString& description);

// The launcher's history: the configured one, else the picked one; empty,
// with `error` saying so, when neither. `description` is the picked
// source's description, empty when the ID came from the configuration.
QString GetLauncherHistoryDb(const QString& current, QString& description, QString& error);

// The description of the registered SQL source `id` (its server), as the
// picker shows it; empty for an unknown ID.
QString HistorySourceDescription(const QString& id);

// The data-source line of the launcher: the ID, followed by two blanks and the
// bracketed description when there is one.
QString HistoryDataLine(const QString& id, const QString& description);
// The ID of such a line: its text up to the first blank.
QString HistoryDataLineId(const QString& line);

}  // namespace voran
