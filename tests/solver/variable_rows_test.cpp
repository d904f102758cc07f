// Description rows of variables: the nine texts of streams, concentrations
// (from the stream's master) and other kinds, and the tables of measured and
// unmeasured rows.
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "solver/variable_rows.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

class VariableRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        TaskModel& t = gTask;
        t.Streams.Count = 2;
        t.Components.Count = 2;
        t.Temperatures.Count = 1;
        ResizeModelArrays();
        t.Streams.Name[1] = "FEED";
        t.Streams.Name[2] = "ALIAS";
        t.Streams.Type[1] = "M";
        t.Streams.Type[2] = "N";
        t.Streams.MeasuredValue[1] = 12.5;
        t.Streams.MaxError[1] = 0.3;
        t.Streams.Source[1] = "FI101.PV";
        t.Streams.MeasuredValue[2] = 8E+29;
        t.Master[1] = 1;
        t.Master[2] = 1;  // the alias takes FEED's composition
        t.Components.Name[1] = "W";
        t.Components.Name[2] = "O";
        t.Components.ConcType(1, 2) = "M";
        t.Components.ConcMeasured(1, 2) = 40;
        t.Components.ConcMaxError(1, 2) = 2;
        t.Components.ConcSource(1, 2) = "AI7.PV";
        t.Temperatures.Name[1] = "T1";
        t.Temperatures.Type[1] = "N";
    }
};

TEST_F(VariableRows, NineTextsByKind)
{
    const QStringList feed = GetVariableDescriptionRow(Kind::S, 1, 0);
    ASSERT_EQ(feed.size(), 9);
    EXPECT_EQ(feed.mid(0, 4), (QStringList {"FEED", "MF", "FI101.PV", "M"}));
    EXPECT_EQ(feed[4], "12.5");
    EXPECT_EQ(feed.mid(6), (QStringList {"S", "1", "0"}));
    // A missing measured value shows nothing.
    EXPECT_EQ(GetVariableDescriptionRow(Kind::S, 2, 0)[4], "");
    // The concentration of the alias is its master's.
    const QStringList conc = GetVariableDescriptionRow(Kind::C, 2, 2);
    EXPECT_EQ(conc.mid(0, 5), (QStringList {"O<FEED>", "C<S>", "AI7.PV", "M", "40"}));
    EXPECT_EQ(conc.mid(6), (QStringList {"C", "2", "2"}));
    // Other kinds: only the kind code and the indexes.
    EXPECT_EQ(GetVariableDescriptionRow(Kind::RE, 1, 0), (QStringList {"", "", "", "", "", "", "RE", "1", "0"}));
}

TEST_F(VariableRows, MeasuredAndUnmeasuredTables)
{
    Table2D<QString> measured;
    AppendMeasuredRow(Kind::S, 1, 0, measured);
    AppendMeasuredRow(Kind::S, 2, 0, measured);  // not measured: no row
    AppendMeasuredRow(Kind::C, 1, 2, measured);
    ASSERT_EQ(measured.Upper1(), 1);
    EXPECT_EQ(measured.Upper2(), 8);
    EXPECT_EQ(measured(0, 0), "FEED");
    EXPECT_EQ(measured(1, 0), "O<FEED>");

    Table2D<QString> unmeasured;
    AppendUnmeasuredRow(Kind::S, 1, 0, unmeasured, false);
    EXPECT_TRUE(unmeasured(0, 0).isEmpty());  // the empty table keeps its empty row
    AppendUnmeasuredRow(Kind::T, 1, 0, unmeasured, false);
    AppendUnmeasuredRow(Kind::S, 1, 0, unmeasured, true);
    ASSERT_EQ(unmeasured.Upper1(), 1);
    EXPECT_EQ(unmeasured(0, 0), "T1");
    EXPECT_EQ(unmeasured(1, 0), "FEED");
}

}  // namespace
