// The coefficients and classes of the correlation workbook.
#include "reports/correlation_table.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(CorrelationTable, ClassesByMagnitude)
{
    const struct {
        double coefficient;
        double size;  // 0: no circle
    } cases[] = {{0.95, 0.8}, {-0.99, 0.9}, {1.0, 0.9}, {0.8, 0.7}, {-0.6, 0.6}, {0.59, 0}, {0, 0}};
    for (const auto& c : cases) {
        const CorrelationClass* found = FindCorrelationClass(c.coefficient);
        EXPECT_EQ(found ? found->size : 0.0, c.size) << c.coefficient;
    }
    // The 0.95 class has a colour of its own.
    EXPECT_NE(FindCorrelationClass(0.95)->rgb, FindCorrelationClass(0.99)->rgb);
}

TEST(CorrelationTable, RowsFollowTheCallersOrderAndNamesMatchWithoutRegardToCase)
{
    // The analysis knows A, B and C; the caller asks for c, X and a.
    Table2D<double> r(2, 2);
    const double values[3][3] = {{1, 0.2, 0.95}, {0.2, 1, -0.5}, {0.95, -0.5, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r(i, j) = values[i][j];
    const CorrelationTable table =
        BuildCorrelationTable({"A", "B", "C"}, r, {4, 7, 9}, {"c", "X", "a"}, {1.5, 2.5, 3.5});
    EXPECT_EQ(table.names, (QStringList {"c", "a"}));
    EXPECT_EQ(table.serials, (QList<int> {4, 9}));
    EXPECT_EQ(table.values, (QList<double> {1.5, 3.5}));
    EXPECT_EQ(table.unknown, QStringList {"X"});
    EXPECT_EQ(table.r.At(0, 0), 1);
    EXPECT_EQ(table.r.At(0, 1), 0.95);
    EXPECT_EQ(table.r.At(1, 0), 0.95);
    EXPECT_EQ(table.r.Upper1(), 1);
}

}  // namespace
}  // namespace voran
