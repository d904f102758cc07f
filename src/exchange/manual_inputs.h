#pragma once
// The rules of the manual inputs dialog, which shows the items an import
// left without a value ("MISS", gImportMissing) or with the value zero
// ("ZERO", gImportZero) for the user to complete: which lists it shows, the
// captions of its tabs and the check of the typed rows before they are
// written into the task.

#include "core/task/task.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace voran {

// 0 both lists have rows, 1 only the missing list, 2 only the zero list, -1
// neither.
int ManualInputsMode();

// The list of a tab key ("MISS" or "ZERO") among the import's lists of
// missing and zero items.
StringTable& ManualInputsList(const QString& key, StringTable& missing, StringTable& zero);

// "&" position ": " the list's name " ( " rows " )".
QString ManualInputsTabCaption(int position, const QString& key);

// The first row of the table that cannot be written into the task: its type
// is not M, N, F or Z (column 3); its value is no number (column 4), or is 0
// for an unmeasured item other than a stream; a measured item's maximum
// error (without one trailing "%") is no number or negative (column 5). The
// message names the row's item under the column captions given.
struct ManualInputFailure {
    int row = 0;
    int column = 0;
    QString message;
};
std::optional<ManualInputFailure> CheckManualInputRows(const StringTable& table, const QStringList& captions);

}  // namespace voran
