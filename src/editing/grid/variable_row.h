#pragma once
// One variable row of an editor grid's table. With n columns, column 0 is the
// name, n - 4 the description, n - 3 the type, n - 2 the value and n - 1 the
// maximum error (the conventions of the editor grids).

#include "core/task/task.h"

#include <QString>

namespace voran {

struct VariableRow {
    QString name;
    QString description;
    QString type;
    double value = 0;      // 0 when the cell holds no number
    double tolerance = 0;  // ParseTolerance of type and maximum error
};

// The variable of the table's row; a beep when its value is no number.
VariableRow ReadVariableRow(const StringTable& table, int row, int columnCount);

}  // namespace voran
