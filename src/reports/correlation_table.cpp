#include "reports/correlation_table.h"

#include "core/util/util.h"

#include <cmath>

namespace voran {

const QList<CorrelationClass>& CorrelationClasses()
{
    // The colours of the spreadsheet's scheme that the classes name: red,
    // teal, olive and purple.
    static const QList<CorrelationClass> kClasses {
        {0.99, 0.9, 0xFF0000},
        {0.9, 0.8, 0x008080},
        {0.8, 0.7, 0x808000},
        {0.6, 0.6, 0x800080},
    };
    return kClasses;
}

const CorrelationClass* FindCorrelationClass(double coefficient)
{
    const double magnitude = std::fabs(coefficient);
    for (const CorrelationClass& c : CorrelationClasses())
        if (magnitude >= c.bound)
            return &c;
    return nullptr;
}

CorrelationTable BuildCorrelationTable(const QStringList& labels, const Table2D<double>& correlation,
                                       const QList<int>& serials, const QStringList& names,
                                       const QList<double>& values)
{
    CorrelationTable table;
    QList<int> rows;  // row of the matrix of each kept variable
    for (int i = 0; i < names.size(); ++i) {
        const int at = FindInArray(0, names.at(i), labels);
        if (at < 0) {
            table.unknown.append(names.at(i));
            continue;
        }
        rows.append(at);
        table.names.append(names.at(i));
        table.serials.append(serials.value(i));
        table.values.append(values.value(i));
    }
    const int n = table.count();
    if (n == 0)
        return table;
    table.r = Table2D<double>(n - 1, n - 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            table.r(i, j) = correlation.At(rows.at(i), rows.at(j));
    return table;
}

}  // namespace voran
