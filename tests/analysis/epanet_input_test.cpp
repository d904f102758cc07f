// The EPANET input file of a task: the example network against its golden
// file, the options that follow the water's temperature, a pump without a
// characteristic, and a task without a hydraulic network.

#include "analysis/epanet/epanet_input.h"
#include "analysis/epanet_fixtures.h"
#include "analysis/golden_files.h"

#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "equations/tables/strap_tables.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

const epanet::MapExtents kDrawing {0, 0, 1000, 500};

// The builders read global state, so each test gets a new example task and tank table, and
// teardown puts the data folder and the empty layout and task back.
class EpanetInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tank's first and last volume are equal.
        savedData_ = test::WriteExampleTankTable();
        test::BuildEpanetNetworkExample();
        // Taken last, so that beeps during the setup don't count in a test's comparison.
        beeps_ = test::recorder().beeps;
    }
    void TearDown() override
    {
        CloseStrapTables();
        gFolders.Data = savedData_;
        gLayout = gLayoutEmpty;
        test::StartEmptyTask();
    }
    static int Stream(const char* name)
    {
        // Gives -1 when no stream has the name.
        return int(gTask.Streams.Name.indexOf(QLatin1String(name)));
    }
    static const QStringList& Lines(const EpanetInput& input, const char* title)
    {
        // Sections are found by their position in the title list. An unknown title gives -1, which
        // becomes a huge index that at() rejects. The result refers into the input and lives no
        // longer than it.
        return input.sections.at(std::size_t(InpSectionTitles().indexOf(QLatin1String(title)))).lines;
    }

    QString savedData_;
    int beeps_ = 0;
};

TEST_F(EpanetInputTest, ExampleNetworkAsItsGoldenFile)
{
    EpanetInput input;
    ASSERT_TRUE(BuildEpanetInput(input, kDrawing));
    // The notes are streamed so that a failure shows their text.
    EXPECT_TRUE(input.notes.isEmpty()) << input.notes.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(input.sections.size(), 28u);
    const QString path = test::freshFolder(QStringLiteral("EPANET_GOLDEN")) + QStringLiteral("NET.INP");
    ASSERT_TRUE(WriteEpanetInput(input, path));
    test::expectGolden(path, "EPANET.INP");
}

TEST_F(EpanetInputTest, OptionsFollowTheFirstTemperature)
{
    struct Case {
        double celsius;
        const char* line;
    } cases[] = {
        {4, "Specific Gravity\t1.000000"},
        {20, "Viscosity\t1.000000"},
    };
    for (const Case& c : cases) {
        gTask.Temperatures.MeasuredValue[1] = c.celsius;
        EpanetInput input;
        // Only this one section is built, into an input that is still empty.
        ASSERT_TRUE(BuildInpSection(input, QStringLiteral("[OPTIONS]"), kDrawing));
        EXPECT_TRUE(Lines(input, "[OPTIONS]").contains(QLatin1String(c.line))) << c.line;
    }
}

TEST_F(EpanetInputTest, PumpWithoutCharacteristicBeepsAndHasNoCurve)
{
    // A zero in this coefficient leaves the pump without a characteristic. The build still
    // succeeds, with one beep and one note, and the pump's line keeps naming a curve that isn't
    // written.
    gTask.PumpCoef(Stream("PU1"), 2) = 0;
    EpanetInput input;
    ASSERT_TRUE(BuildEpanetInput(input, kDrawing));
    EXPECT_EQ(test::recorder().beeps, beeps_ + 1);
    EXPECT_EQ(input.notes, QStringList {GetText(9495).arg(QStringLiteral("PU1"))});
    EXPECT_EQ(Lines(input, "[PUMPS]"), QStringList {QStringLiteral("PU1\tJ2\tT1\tHEAD PU1\t;")});
    for (const QString& line : Lines(input, "[CURVES]"))
        EXPECT_FALSE(line.startsWith(QLatin1String("PU1")) || line.contains(QLatin1String("PUMP"))) << line.toStdString();
    // Building the pumps again replaces their curves, the tank's stay.
    gTask.PumpCoef(Stream("PU1"), 2) = -.03;
    ASSERT_TRUE(BuildInpSection(input, QStringLiteral("[PUMPS]"), kDrawing));
    // The second call finds the pump curve of the first already in place; appending instead of
    // replacing would give two ;PUMP: lines below.
    ASSERT_TRUE(BuildInpSection(input, QStringLiteral("[PUMPS]"), kDrawing));
    const QStringList curves = Lines(input, "[CURVES]");
    EXPECT_EQ(curves.filter(QStringLiteral(";PUMP:")).size(), 1);
    EXPECT_EQ(curves.filter(QStringLiteral(";VOLUME:")).size(), 1);
    // Each of the two curves has one heading line and three points, 8 lines in all; the tank's
    // table has three levels.
    EXPECT_EQ(curves.size(), 1 + 3 + 1 + 3);
    // An unknown section title is refused with false.
    EXPECT_FALSE(BuildInpSection(input, QStringLiteral("[NOTHING]"), kDrawing));
}

TEST_F(EpanetInputTest, TaskWithoutNetworkKeepsTheFixedSections)
{
    // Clearing the flags of both nodes and streams leaves the task its objects but no hydraulic
    // network; the numbering starts at 1.
    for (int n = 1; n <= gTask.Nodes.Count; ++n)
        gTask.Nodes.Hydraulic[n] = 0;
    for (int s = 1; s <= gTask.Streams.Count; ++s)
        gTask.Hydraulic[s] = 0;
    EpanetInput input;
    ASSERT_TRUE(BuildEpanetInput(input, kDrawing));
    EXPECT_EQ(Lines(input, "[TITLE]"), QStringList {QStringLiteral("Water network")});
    // These sections still exist in the input, only without lines, so looking them up by title
    // keeps working.
    for (const char* network : {"[JUNCTIONS]", "[RESERVOIRS]", "[TANKS]", "[PIPES]", "[PUMPS]", "[CURVES]", "[QUALITY]",
                                "[VERTICES]", "[COORDINATES]"})
        EXPECT_TRUE(Lines(input, network).isEmpty()) << network;
    // The label comes through although no node is left in the network, so it doesn't depend on the
    // hydraulic flags.
    EXPECT_EQ(Lines(input, "[LABELS]"), QStringList {QStringLiteral("0\t6000\t\"Pump station\"")});
    for (const char* fixed : {"[OPTIONS]", "[TIMES]", "[REPORT]", "[REACTIONS]", "[ENERGY]", "[BACKDROP]"})
        EXPECT_FALSE(Lines(input, fixed).isEmpty()) << fixed;
}

}  // namespace
}  // namespace voran
