#pragma once
// The check of the heat function editor's OK on the task's functions, after
// the checks of the names of its list (grid_name_checks.h): the first fault
// (its message, the title of the message, how it is shown and the row of the
// list, names in column kFuncName, it points at); the form shows it.

#include "core/task/task.h"

#include <QString>

#include <optional>

namespace voran {

enum class HeatFunctionControl {
    Coefficients,      // the function's row, after a box with the question icon
    FirstCoefficient,  // the function's row, then the value of its first coefficient
};

struct HeatFunctionFault {
    QString message;
    QString title;
    HeatFunctionControl control = HeatFunctionControl::Coefficients;
    int row = 0;
};

// The title of the messages on a function: text 133, a blank, the name and ":".
QString HeatFunctionTitle(const QString& name);

// For each function of the list in task order: its coefficients must not all
// be zero (texts 1230 and 1507), then, for each again, a first coefficient
// that the correlation of its form can take (the caption of the first
// coefficient row, " - " and text 514).
std::optional<HeatFunctionFault> CheckHeatFunctionCoefficients(const StringTable& functions);

}  // namespace voran
