#pragma once
// The variants database of the current task.

#include <QString>

namespace voran {

// Reads the header row of variant `variant` of the task's variants database:
// its description and its parameter text. False when there is no such row.
bool ReadVariantHeader(int variant, QString& description, QString& param);

// Closes the variants database and its recordset, ignoring errors.
void CloseVariantsDb();

}  // namespace voran
