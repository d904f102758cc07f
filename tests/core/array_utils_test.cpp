#include "core/task/task_model.h"
#include "core/util/array_edit.h"
#include "core/util/array_search.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

Table2D<QString> rows(const QList<QStringList>& r)
{
    Table2D<QString> t(int(r.size()) - 1, int(r.front().size()) - 1);
    for (int i = 0; i < r.size(); ++i)
        for (int j = 0; j < r.at(i).size(); ++j)
            t(i, j) = r.at(i).at(j);
    return t;
}

QList<QStringList> toRows(const Table2D<QString>& t)
{
    QList<QStringList> r;
    for (int i = 0; i <= t.Upper1(); ++i)
        r.append(GetArrayRow(t, i));
    return r;
}

}  // namespace

TEST(ArraySearch, NotFoundIsStartMinusOne)
{
    const QStringList list {"", "x", "y", "ABC", "z", "abc"};
    struct Case {
        int start;
        const char* text;
        int first;
        int last;
    };
    const Case cases[] = {
        {1, "abc", 3, 5}, {4, "abc", 5, 5}, {1, "x", 1, 1}, {1, "q", 0, 0},
        {0, "q", -1, -1}, {7, "abc", 6, 6}, {6, "abc", 5, 5}, {1, "ABC ", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindInArray(c.start, c.text, list), c.first) << c.start << c.text;
        EXPECT_EQ(FindLastInArray(c.start, c.text, list), c.last) << c.start << c.text;
    }
    EXPECT_EQ(FindInArray(1, "x", QStringList()), 0);
    EXPECT_EQ(FindInArrayLike(1, "p-1*", {"", "Q", "P-12"}), 2);
    EXPECT_EQ(FindLastInArrayLike(0, "[!a-c]#", {"d1", "a1", "e2", "b2"}), 2);
    EXPECT_EQ(FindInArrayLike(0, "T##", {"T1", "TA1"}), -1);
    EXPECT_EQ(FindInVariantArray(0, QVariant(2.5), {QVariant(), "2.5", 2.5}), 1);
    EXPECT_EQ(FindInVariantArray(3, "x", QVariantList()), 2);
}

TEST(ArraySearch, ColumnsAndRows)
{
    const Table2D<QString> t = rows({{"a", "Tag1"}, {"b", "TAG2 "}, {"c", "tag1"}});
    EXPECT_EQ(FindInArrayColumn(0, "TAG1", t, 1), 0);
    EXPECT_EQ(FindInArrayColumn(1, "TAG1", t, 1), 2);
    EXPECT_EQ(FindLastInArrayColumn(0, "tag1", t, 1), 2);
    EXPECT_EQ(FindInArrayColumn(0, "tag2", t, 1), -1);       // the trailing blank counts here
    EXPECT_EQ(FindInArrayColumnLike(0, " tag2 ", t, 1), 1);  // but not in the trimming search
    EXPECT_EQ(MatchInArrayColumn(0, "TAG?", t, 1), 0);
    EXPECT_EQ(FindInArrayColumn(0, "a", t, 5), -1);
    EXPECT_EQ(FindInArrayRow(0, "TAG2 ", t, 1), 1);
    EXPECT_EQ(FindInArrayRowLike(0, "?", t, 2), 0);
    EXPECT_EQ(FindLastInArrayRowLike(0, "*", t, 2), 1);
    EXPECT_EQ(FindInArrayColumnLike(4, "x", Table2D<QVariant>(), 0), 3);
}

TEST(ArraySearch, TaskVariableByKind)
{
    const TaskModel saved = gTask;
    gTask.Streams.Name = {"", "S1", "FEED"};
    gTask.Temperatures.Name = {"", "T1"};
    test::recorder().clear();
    EXPECT_EQ(FindListVariableIndex(Kind::MF, "feed"), 2);
    EXPECT_EQ(FindListVariableIndex(Kind::T, "t1"), 1);
    EXPECT_EQ(FindListVariableIndex(Kind::P, "t1"), 0);
    EXPECT_EQ(FindListVariableIndex(Kind::QMIN, "x"), 0);
    EXPECT_EQ(test::recorder().beeps, 0);
    EXPECT_EQ(FindListVariableIndex(Kind::Q, "x"), 0);
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_EQ(FindListVariableIndex(ParseKind("mf"), "feed"), 0);  // kind codes compare exactly
    gTask = saved;
}

TEST(ArrayEdit, ResizeKeepsOverlap)
{
    Table2D<double> d(1, 1);
    d(1, 1) = 5;
    ResizeArray2D(d, 2, 1);
    EXPECT_EQ(d.Upper1(), 2);
    EXPECT_EQ(d(1, 1), 5);
    EXPECT_EQ(d(2, 1), 0);
    Table2D<QString> none;
    ResizeArray2D(none, 3, 2);
    EXPECT_EQ(none.Upper1(), 3);
    EXPECT_EQ(none.Upper2(), 2);
    ResizeArray2D(none, -1, 2);  // ignored
    EXPECT_EQ(none.Upper1(), 3);
}

TEST(ArrayEdit, InsertAndDeleteRowsAndColumns)
{
    Table2D<QString> t = rows({{"0a", "0b", "0c"}, {"1a", "1b", "1c"}, {"2a", "2b", "2c"}, {"3a", "3b", "3c"},
                               {"4a", "4b", "4c"}});
    Table2D<QString> ins = t;
    InsertArrayRows2D(ins, 99, 2);  // before the old last row, never after it
    EXPECT_EQ(ins.Upper1(), 6);
    EXPECT_EQ(GetArrayRow(ins, 4), (QStringList {"", "", ""}));
    EXPECT_EQ(GetArrayRow(ins, 6), (QStringList {"4a", "4b", "4c"}));

    Table2D<QString> cols = t;
    InsertArrayColumns2D(cols, 1, 1);
    EXPECT_EQ(GetArrayRow(cols, 0), (QStringList {"0a", "", "0b", "0c"}));

    Table2D<QString> del = t;
    DeleteArrayRows2D(del, 0, 5);
    EXPECT_EQ(toRows(del), (QList<QStringList> {{"", "", ""}}));
    del = t;
    DeleteArrayRows2D(del, 3, 10);
    EXPECT_EQ(del.Upper1(), 2);
    EXPECT_EQ(GetArrayColumn(del, 0), (QStringList {"0a", "1a", "2a"}));
    del = t;
    DeleteArrayRows2D(del, 1, 2);
    EXPECT_EQ(GetArrayColumn(del, 0), (QStringList {"0a", "3a", "4a"}));
    del = t;
    DeleteArrayColumns2D(del, 0, 2);
    EXPECT_EQ(GetArrayColumn(del, 0), (QStringList {"0c", "1c", "2c", "3c", "4c"}));
    DeleteArrayColumns2D(del, 0, 9);
    EXPECT_EQ(del.Upper2(), 0);
    EXPECT_EQ(del(4, 0), "");

    Table2D<QString> unallocated;
    InsertArrayRows2D(unallocated, 0, 2);
    DeleteArrayRows2D(unallocated, 0, 1);
    EXPECT_FALSE(unallocated.IsCreated());
}

TEST(ArrayEdit, ItemsOfLists)
{
    QList<QVariant> a {1, 2, 3};
    DeleteArrayItems(a, 0, 3);
    EXPECT_EQ(a, (QList<QVariant> {QVariant()}));
    QStringList b {"a", "b", "c", "d"};
    DeleteArrayItems(b, 1, 2);
    EXPECT_EQ(b, (QStringList {"a", "d"}));
    RemoveArrayItem(b, 0);
    EXPECT_EQ(b, (QStringList {"d"}));
    RemoveArrayItem(b, 0);
    EXPECT_EQ(b, (QStringList {""}));
}

TEST(ArrayEdit, TransposeTrimmed)
{
    const Table2D<QString> t = rows({{" a", "b "}, {"c", "d"}, {" e ", "f"}, {"g", "h"}});
    const Table2D<QString> tt = TrimArray2D(t);
    EXPECT_EQ(tt.Upper1(), 1);
    EXPECT_EQ(tt.Upper2(), 3);
    EXPECT_EQ(tt(1, 2), "f");
    EXPECT_EQ(tt(0, 2), "e");
    EXPECT_FALSE(TrimArray2D(Table2D<QString>()).IsCreated());
}

TEST(ArrayEdit, Appending)
{
    QStringList l;
    AppendToArray(l, " A ");
    EXPECT_EQ(l, (QStringList {"A"}));
    QStringList m {"", "X", ""};
    AppendToArray(m, "B");
    EXPECT_EQ(m, (QStringList {"", "X", "B"}));
    AppendToArray(m, "   ");
    EXPECT_EQ(m.size(), 3);
    AddUniqueToArray(m, " b ");
    EXPECT_EQ(m.size(), 3);
    AddUniqueToArray(m, "C");
    EXPECT_EQ(m, (QStringList {"", "X", "B", "C"}));
    QStringList n;
    AddUniqueToArray(n, "  ");
    EXPECT_EQ(n, (QStringList {""}));
    AddUniqueToAllocatedArray(n, "ABC ");
    EXPECT_EQ(n, (QStringList {"ABC"}));
}

TEST(ArrayEdit, SortTableByColumn)
{
    Table2D<QString> t = rows({{"x", "B"}, {"y", ""}, {"z", "A"}, {"w", ""}});
    SortArray2DByColumn(0, t, 1);
    EXPECT_EQ(toRows(t), (QList<QStringList> {{"y", ""}, {"w", ""}, {"z", "A"}, {"x", "B"}}));
    Table2D<QString> u = rows({{"head", "-"}, {"b", "2"}, {"a", "1"}});
    SortArray2DByColumn(1, u, 0);
    EXPECT_EQ(toRows(u), (QList<QStringList> {{"a", "1"}, {"b", "2"}}));
}
