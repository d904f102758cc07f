#pragma once
// The checks of the heat function editor's OK on its list table (names in
// column kFuncName) and the task's functions: each returns the first fault
// (its message, the title of the message, how it is shown and the row of the
// list it points at); the form shows it. Between the two the form checks the
// names of the list (IsGridNamesOK).

#include "core/task/string_table.h"

#include <QString>

#include <optional>

namespace voran {

enum class HeatFunctionControl {
    Name,              // the name cell of the first row (an error without title)
    Coefficients,      // the function's row, after a box with the question icon
    FirstCoefficient,  // the function's row, then the value of its first coefficient
};

struct HeatFunctionFault {
    QString message;
    QString title;
    HeatFunctionControl control = HeatFunctionControl::Name;
    int row = 0;
};

// The title of the messages on a function: text 133, a blank, the name and ":".
QString HeatFunctionTitle(const QString& name);

// The only function of the task must have a name (text 729).
std::optional<HeatFunctionFault> CheckLoneHeatFunctionName(const StringTable& functions);
// For each function of the list in task order: its coefficients must not all
// be zero (texts 1230 and 1507), then, for each again, a first coefficient
// that the correlation of its form can take (the caption of the first
// coefficient row, " - " and text 514).
std::optional<HeatFunctionFault> CheckHeatFunctionCoefficients(const StringTable& functions);

}  // namespace voran
