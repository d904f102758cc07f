#include "core/task/missing_value.h"
#include "core/task/table.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>

using namespace voran;

TEST(MissingValue, ExponentAndDistanceDecide)
{
    struct Case { double x; bool missing; };
    const Case cases[] = {
        {0.0, false},          {8E+29, true},   {-8E+29, true},
        {8.0000001E+29, true}, {8.1E+29, false}, {8E+28, false},
        {7.99999999E+29, true}, {1.0, false},   {9.99E+29, false},
        {8E+29 + 0.99E+23, true}, {8E+29 - 0.99E+23, true}, {-8E+29 + 1.01E+23, false},
        {8E+29 + 1.01E+23, false}, {INFINITY, false}, {NAN, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsMissingValue(c.x), c.missing) << c.x;
    EXPECT_TRUE(IsMissingValue(kMissingValue));
}

TEST(Table2D, ResizeKeepsOverlapAndCreatesMissingTable)
{
    Table2D<int> t;
    EXPECT_FALSE(t.IsCreated());
    EXPECT_EQ(t.Upper1(), -1);
    t.Resize(2, 3);
    ASSERT_TRUE(t.IsCreated());
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 3; ++j)
            t(i, j) = 10 * i + j;
    t.Resize(4, 1);  // more rows, fewer columns
    EXPECT_EQ(t.Upper1(), 4);
    EXPECT_EQ(t.Upper2(), 1);
    EXPECT_EQ(t(2, 1), 21);
    EXPECT_EQ(t(1, 0), 10);
    EXPECT_EQ(t(4, 1), 0);
    t.Resize(1, 5);
    EXPECT_EQ(t(1, 1), 11);
    EXPECT_EQ(t(1, 5), 0);
    EXPECT_EQ(t.At(7, 7), 0);
    t.Resize(-1, 3);  // below the lower bound: unchanged
    EXPECT_EQ(t.Upper1(), 1);
    EXPECT_EQ(t.Upper2(), 5);
}

TEST(Table3D, ResizeKeepsOverlap)
{
    Table3D<QString> t(1, 1, 2);
    t(1, 1, 2) = "a";
    t(0, 1, 0) = "b";
    t.Resize(3, 2, 2);
    EXPECT_EQ(t(1, 1, 2), "a");
    EXPECT_EQ(t(0, 1, 0), "b");
    EXPECT_EQ(t(3, 2, 2), "");
    t.Resize(0, 1, 0);
    EXPECT_EQ(t(0, 1, 0), "b");
    EXPECT_EQ(t.Upper3(), 0);
}

// A table wide in its second dimension holds only what was written; a cell
// never written reads as empty, and compares equal to one written empty.
TEST(Table3D, UnwrittenCellsAreEmptyAndCompareByValue)
{
    Table3D<int> t(3, 5000, 4);
    EXPECT_EQ(t.At(2, 4000, 1), 0);
    const Table3D<int>& read = t;
    EXPECT_EQ(read(3, 5000, 4), 0);
    Table3D<int> u(3, 5000, 4);
    EXPECT_TRUE(t == u);
    u(1, 2, 3) = 0;
    EXPECT_TRUE(t == u);
    EXPECT_TRUE(u == t);
    u(1, 2, 3) = 7;
    EXPECT_FALSE(t == u);
    t(1, 2, 3) = 7;
    EXPECT_TRUE(t == u);

    // A row's cells read in one go: none for a plane never written.
    EXPECT_EQ(t.CellsAt(1, 3), nullptr);
    EXPECT_EQ(t.CellsAt(4, 2), nullptr);
    ASSERT_NE(t.CellsAt(1, 2), nullptr);
    EXPECT_EQ(t.CellsAt(1, 2)[3], 7);
    EXPECT_EQ(t.CellsAt(2, 2)[3], 0);

    // Writing through one reference keeps the other valid, as swapping
    // two positions of a row does.
    u(2, 1, 0) = 5;
    std::swap(u(2, 1, 0), u(2, 4999, 0));
    EXPECT_EQ(u.At(2, 1, 0), 0);
    EXPECT_EQ(u.At(2, 4999, 0), 5);

    // Copies share nothing once written; rows shift down within each plane.
    Table3D<int> v = u;
    v(1, 2, 3) = 8;
    EXPECT_EQ(u.At(1, 2, 3), 7);
    v(2, 2, 3) = 9;
    v(3, 2, 3) = 10;
    v.RemoveRowShift(1, 3);
    EXPECT_EQ(v.At(1, 2, 3), 9);
    EXPECT_EQ(v.At(2, 2, 3), 10);
    EXPECT_EQ(v.At(3, 2, 3), 0);
    EXPECT_EQ(v.At(1, 4999, 0), 5);
    EXPECT_EQ(v.At(2, 4999, 0), 0);

    // Narrower and wider third dimension, then the rows: the overlap stays.
    v.Resize(3, 5000, 2);
    EXPECT_EQ(v.At(1, 4999, 0), 5);
    EXPECT_EQ(v.At(1, 2, 3), 0);
    v.Resize(6, 5000, 4);
    EXPECT_EQ(v.At(1, 4999, 0), 5);
    EXPECT_EQ(v.At(6, 4999, 0), 0);
    v.Resize(6, 10, 4);
    EXPECT_EQ(v.Upper2(), 10);
    EXPECT_EQ(v.At(1, 4999, 0), 0);
}

TEST(Table2D, CopiesShareNothingAfterWrite)
{
    Table2D<double> a(2, 2);
    a(1, 1) = 5;
    Table2D<double> b = a;
    b(1, 1) = 6;
    EXPECT_EQ(a(1, 1), 5);
    EXPECT_EQ(b(1, 1), 6);
    EXPECT_FALSE(a == b);
}
