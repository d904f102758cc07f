#pragma once
// The table of the correlation workbook: the correlation coefficients of the
// adjustments of variables the user chose, one row and one column per
// variable in the order they were chosen, and the classes that mark a
// coefficient of magnitude 0.6 or more by a circle.

#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

// The sheet holds the number, the name, a coefficient column per variable,
// an empty column and the value: at most 255 columns, so 251 variables.
constexpr int kMaxCorrelationVariables = 251;

// A class of coefficients: from its lower bound of the magnitude on, a
// circle of `size` times the cell height in the colour `rgb` (0xRRGGBB).
struct CorrelationClass {
    double bound;
    double size;
    unsigned rgb;
};

// The four classes, the strongest first: 0.99, 0.9, 0.8 and 0.6.
const QList<CorrelationClass>& CorrelationClasses();
// The class of a coefficient by its magnitude; nullptr below 0.6.
const CorrelationClass* FindCorrelationClass(double coefficient);

struct CorrelationTable {
    QList<int> serials;       // the position in the caller's list, from 0
    QStringList names;        // as the caller named them
    QList<double> values;     // shown beside each variable
    Table2D<double> r;        // (row, column) from 0, in the caller's order
    QStringList unknown;      // given names the analysis does not know
    int count() const { return int(names.size()); }
};

// The coefficients of the chosen variables from the analysis' names and
// correlation matrix (labels.size() square, from 0). Names are matched
// without regard to case; a name the analysis does not know is left out and
// listed in `unknown`, as are the serial number and value given with it.
CorrelationTable BuildCorrelationTable(const QStringList& labels, const Table2D<double>& correlation,
                                       const QList<int>& serials, const QStringList& names,
                                       const QList<double>& values);

}  // namespace voran
