// Writing edited value rows back into the task: by kind, at a stream's
// composition master, with or without the type, and a value cell that holds
// no number leaving the value as it was.
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "exchange/imported_values.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

class ImportedValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        gTask.Streams.Count = 2;
        gTask.Components.Count = 2;
        gTask.Temperatures.Count = 1;
        ResizeModelArrays();
        gTask.Master[1] = 1;
        gTask.Master[2] = 1;  // S2 takes its composition from S1
        gTask.Streams.MeasuredValue[1] = 5;
        gTask.Temperatures.MeasuredValue[1] = 20;
        gTask.Temperatures.Type[1] = QStringLiteral("N");
    }
    void TearDown() override { ResetGridData(); }

    static void Rows(const QList<QStringList>& rows)
    {
        gGridData = Table2D<QString>(int(rows.size()) - 1, 8);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c <= 8; ++c)
                gGridData(r, c) = rows[r].value(c);
    }
};

}  // namespace

TEST_F(ImportedValuesTest, EachRowReachesItsVariable)
{
    Rows({{"S1", "MF", "", "N", "0", "", "S", "1", "0"},
          {"T1", "T", "", "m", "25", "2%", "T", "1", "0"},
          {"A<S2>", "C<S>", "", "M", "60", "1", "C", "2", "1"},
          {"X", "?", "", "M", "7", "1", "Q", "1", "0"}});
    ApplyImportedValues(ImportedValueRows(gGridData), false);
    EXPECT_EQ(gTask.Streams.MeasuredValue[1], 0);
    EXPECT_EQ(gTask.Temperatures.MeasuredValue[1], 25);
    EXPECT_EQ(gTask.Temperatures.MaxError[1], -2);
    EXPECT_EQ(gTask.Temperatures.Type[1], "N");
    EXPECT_EQ(gTask.Components.ConcMeasured(1, 1), 60);
    EXPECT_EQ(gTask.Components.ConcMaxError(1, 1), 1);

    ApplyImportedValues(ImportedValueRows(gGridData), true);
    EXPECT_EQ(gTask.Temperatures.Type[1], "M");
    EXPECT_EQ(gTask.Components.ConcType(1, 1), "M");
}

TEST_F(ImportedValuesTest, AValueThatIsNoNumberStaysAsItWas)
{
    Rows({{"S1", "MF", "", "N", "", "", "S", "1", "0"}, {"T1", "T", "", "N", "abc", "", "T", "1", "0"}});
    ApplyImportedValues(ImportedValueRows(gGridData), false);
    EXPECT_EQ(gTask.Streams.MeasuredValue[1], 5);
    EXPECT_EQ(gTask.Temperatures.MeasuredValue[1], 20);
}

// The rows are read once where the table enters: the kind code trimmed and
// upper-cased into its Kind, the type upper-cased, the cells trimmed.
TEST_F(ImportedValuesTest, TheTableIsReadIntoTypedRows)
{
    const struct {
        const char* code;
        Kind kind;
    } cases[] = {
        {"S", Kind::S}, {" mf ", Kind::MF}, {"HF", Kind::HF}, {"m", Kind::M}, {"C", Kind::C},
        {"T", Kind::T}, {"p", Kind::P},     {"X", Kind::X},   {"eps", Kind::EPS}, {"V", Kind::V},
        {"Q", Kind::Q}, {"", Kind::None},   {"??", Kind::None},
    };
    for (const auto& c : cases) {
        Rows({{" T1 ", "T", "", " m ", " 25 ", " 2% ", QLatin1String(c.code), " 3 ", " 1 "}});
        const QList<ImportedValueRow> rows = ImportedValueRows(gGridData);
        ASSERT_EQ(rows.size(), 1) << c.code;
        EXPECT_EQ(rows[0].kind, c.kind) << c.code;
        EXPECT_EQ(rows[0].name, " T1 ");
        EXPECT_EQ(rows[0].item, 3);
        EXPECT_EQ(rows[0].component, 1);
        EXPECT_EQ(rows[0].type, "M");
        EXPECT_EQ(rows[0].value, "25");
        EXPECT_EQ(rows[0].tolerance, "2%");
    }
    // A table without the nine columns has no rows.
    gGridData = Table2D<QString>(1, 7);
    EXPECT_TRUE(ImportedValueRows(gGridData).isEmpty());
    EXPECT_TRUE(ImportedValueRows(Table2D<QString>()).isEmpty());
}
