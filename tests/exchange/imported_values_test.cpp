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
    ApplyImportedValues(gGridData, false);
    EXPECT_EQ(gTask.Streams.MeasuredValue[1], 0);
    EXPECT_EQ(gTask.Temperatures.MeasuredValue[1], 25);
    EXPECT_EQ(gTask.Temperatures.MaxError[1], -2);
    EXPECT_EQ(gTask.Temperatures.Type[1], "N");
    EXPECT_EQ(gTask.Components.ConcMeasured(1, 1), 60);
    EXPECT_EQ(gTask.Components.ConcMaxError(1, 1), 1);

    ApplyImportedValues(gGridData, true);
    EXPECT_EQ(gTask.Temperatures.Type[1], "M");
    EXPECT_EQ(gTask.Components.ConcType(1, 1), "M");
}

TEST_F(ImportedValuesTest, AValueThatIsNoNumberStaysAsItWas)
{
    Rows({{"S1", "MF", "", "N", "", "", "S", "1", "0"}, {"T1", "T", "", "N", "abc", "", "T", "1", "0"}});
    ApplyImportedValues(gGridData, false);
    EXPECT_EQ(gTask.Streams.MeasuredValue[1], 5);
    EXPECT_EQ(gTask.Temperatures.MeasuredValue[1], 20);
}
