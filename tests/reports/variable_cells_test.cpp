// Variable cells read from the history of the loaded task and of other task
// files, in the task's own history file and in a shared history on a
// PostgreSQL server: flows, concentrations, reaction extents and tags, the
// opening of other tasks, and the user's task put back however the
// evaluation ends.
#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "core/util/date_text.h"
#include "history/history_backend.h"
#include "history/history_db.h"
#include "properties/water/water_properties.h"
#include "reports/cells/variable_cells.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_file.h"
#include "taskfile/task_open.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace voran {
namespace {

using test::Row;

// The first of the three stored days, 1 to 3 March. The report period starts one day later, so
// this day can be read only by codes that look back before the opening.
const QDate kDay1(2024, 3, 1);

QDateTime Time(const QDate& day, int hour)
{
    return QDateTime(day, QTime(hour, 0), Qt::UTC);
}

// Fixture run once per history backend. SetUp fills the history and leaves PLANT as the user's
// task, Evaluate puts codes into the grid and runs them, and At reads the results back.
class VariableCells : public test::HistoryBackendTest {
protected:
    void SetUp() override
    {
        test::HistoryBackendTest::SetUp();
        // An ASSERT or skip inside the base SetUp returns from that function alone, so this one
        // has to check for it before it touches the history.
        if (IsSkipped() || HasFatalFailure())
            return;
        ClearCodeCells(gCodeCells);
        // The furnace example with its fuel renamed FEED (stream 1), its node
        // REACTOR1 and its reaction R1; H2O is component 5.
        test::BuildReactionExample();
        gTask.Streams.Name[1] = QStringLiteral("FEED");
        // The node is looked up under its old name before the next line renames it. The index is
        // kept because the RE rows of the history are stored under it.
        const int node = FindVariableIndex(Kind::N, QStringLiteral("FURNACE"));
        gTask.Nodes.Id[node] = QStringLiteral("REACTOR1");
        gTask.Reactions.Name[1] = QStringLiteral("R1");
        // Inputs of water and steam cells.
        for (const char* t : {"T101", "TICE"})
            temperatures_.push_back(test::AddVariable(gTask.Temperatures, QString::fromLatin1(t), "M", 0, 1, "C"));
        // The returned indices are kept, as storeDays writes the history rows under the same
        // indices that the task file will hold.
        pressure_ = test::AddVariable(gTask.Pressures, QStringLiteral("P101"), "M", 0, 1, "BAR");
        for (const char* x : {"X101", "XONE"})
            wetnesses_.push_back(test::AddVariable(gTask.Wetnesses, QString::fromLatin1(x), "M", 0, 1, "%"));
        gTask.BalancingPeriod = 1440;
        gTask.BalanceEnd = QStringLiteral("04.03.2024 00:00");
        gTaskFile.Extension = QStringLiteral(".BDT");
        // Three days of the task PLANT, of the task OTHER and of a task GONE
        // whose task file is missing.
        storeDays(QStringLiteral("OTHER"), node, 1000);
        storeDays(QStringLiteral("GONE"), node, 5000);
        // The offsets tell the tasks apart in a result: FEED measured on 3 March is 102 in PLANT,
        // 1102 in OTHER and 5102 in GONE.
        storeDays(QStringLiteral("PLANT"), node, 0);
        // GONE is left out on purpose, so it has history rows but no task file to open.
        for (const char* task : {"PLANT", "OTHER"}) {
            ASSERT_TRUE(WriteTaskFile(folder_ + QString::fromLatin1(task) + QStringLiteral(".BDT")));
            ASSERT_TRUE(WriteTaskConfig(TaskConfigPath(folder_, QString::fromLatin1(task))));
        }
        gTask.BalancingPeriod = 1440;
        CloseHistoryDb(false);
        gTaskFile.Name = QStringLiteral("PLANT");
        gHistoryDb.HistoryAvailable = gHistoryDb.ExistsAtOpen = true;

        context_.TaskFolder = folder_;
        context_.TaskName = QStringLiteral("PLANT");
        // The period runs from 2 March 00:00 to 3 March 23:00. The closing day is therefore d = 2
        // of storeDays and the opening day d = 1.
        run_.Period = MakeReportPeriod(Time(kDay1.addDays(1), 0), Time(kDay1.addDays(2), 23));
        // The real opening still runs. The counter is raised before it, so failed openings count
        // too.
        variableCellServices().OpenTask = [this] {
            ++openings_;
            return OpenTask();
        };
    }
    void TearDown() override
    {
        // The service installed by SetUp captures this fixture, so it must be replaced before the
        // fixture is destroyed.
        variableCellServices() = VariableCellServices {};
        ClearCodeCells(gCodeCells);
        test::HistoryBackendTest::TearDown();
    }

    static HistValueRow WithUnit(HistValueRow row, const char* unit)
    {
        row.Unit = QString::fromLatin1(unit);
        return row;
    }

    // Stores one set of rows for each of three days. Flows, concentrations, the second extent
    // value and the tank level grow by 1 a day, so a result shows which day was read; the water
    // and steam inputs stay constant. Where a row has two values, the first is the measured one
    // and the second the reconciled one: FEED on day d = 2 has offset + 102 and offset + 202.
    void storeDays(const QString& task, int node, double offset)
    {
        useTask(task);
        for (int d = 0; d < 3; ++d)
            store(DateSerial(2024, 3, 1 + d), 1440,
                { WithUnit(Row(QStringLiteral("T"), temperatures_[0], 0, QStringLiteral("T101"), QString(), 150), "C"),
                    WithUnit(
                        Row(QStringLiteral("T"), temperatures_[1], 0, QStringLiteral("TICE"), QString(), -23.15), "C"),
                    WithUnit(Row(QStringLiteral("P"), pressure_, 0, QStringLiteral("P101"), QString(), 10), "BAR"),
                    WithUnit(Row(QStringLiteral("X"), wetnesses_[0], 0, QStringLiteral("X101"), QString(), 50), "%"),
                    WithUnit(Row(QStringLiteral("X"), wetnesses_[1], 0, QStringLiteral("XONE"), QString(), 100), "%"),
                    Row(QStringLiteral("MF"), 1, 0, QStringLiteral("FEED"), QStringLiteral("Fi101"), offset + 100 + d,
                        offset + 200 + d),
                    Row(QStringLiteral("C"), 1, 5, QStringLiteral("FEED"), QString(), offset + 10 + d, offset + 11 + d),
                    Row(QStringLiteral("RE"), node, 1, QStringLiteral("REACTOR1"), QString(), offset + 1,
                        offset + 5 + d),
                    Row(QStringLiteral("T"), 3, 0, QStringLiteral("TANK"), QStringLiteral("TANKLEVEL"),
                        offset + 70 + d) });
    }

    // The text with index i goes to row i + 2 of column 3, so the first code is read back with
    // At(2). Parsing has to come first, since the evaluation works on the cells it collects in
    // gCodeCells.
    void Evaluate(const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            grid_.SetValue({0, i + 2, 3}, texts[i]);
        ParseCodeCellsOfBook(gCodeCells, grid_, context_);
        EvaluateVariableCells(gCodeCells, run_);
    }
    QVariant At(int row, int column = 3) const { return grid_.CellValue({0, row, column}); }

    MemoryCellGrid grid_;
    CodeCellContext context_;
    ReportCellRun run_;
    int openings_ = 0;
    std::vector<int> temperatures_;
    int pressure_ = 0;
    std::vector<int> wetnesses_;
};

TEST_P(VariableCells, TheLoadedTaskIsReadByNameComponentReactionAndTag)
{
    Evaluate({ "#R:RDAV::MF:FEED#", "#R:RDA::MF:FEED:H2O#", "#R:RDA::RE:REACTOR1:R1#", "#R:RSO::::TANKLEVEL#",
        "#R:RDA:*:*:FI101::2#", "#R:+>RDA::MF:FEED#", "#R:RDA::MF:NOPE#", "#R:+>RDA::MF:FEED:NOPE#",
        "#R:RSO:::TANKLEVEL#" });
    // Closing day, d = 2: 200 + 2 reconciled here, and 10 + 2 for component 5 on the next line.
    EXPECT_EQ(At(2), QVariant(202.0));
    EXPECT_EQ(At(3), QVariant(12.0));
    EXPECT_EQ(At(4), QVariant(7.0));  // the reconciled extent without V
    EXPECT_EQ(At(5), QVariant(70.0));  // the day before the opening day
    // The trailing 2 of the code is a factor: 2 * 102. The tag is found although its case differs.
    EXPECT_EQ(At(6), QVariant(204.0));  // stored as "Fi101"
    // A code with +> fills one column per day, from the opening day: 101 for 2 March in column 3
    // and 102 for 3 March in column 4.
    EXPECT_EQ(At(7), QVariant(101.0));
    EXPECT_EQ(At(7, 4), QVariant(102.0));
    // An unknown name gives "*" in a single cell, while a +> code puts "N" into the columns of
    // both days.
    EXPECT_EQ(At(8), QVariant("*"));
    EXPECT_EQ(At(9), QVariant("N"));
    EXPECT_EQ(At(9, 4), QVariant("N"));
    EXPECT_EQ(At(10), QVariant(70.0));
    EXPECT_EQ(openings_, 0);
}

TEST_P(VariableCells, AnotherTaskIsOpenedOnceAndItsHistoryRead)
{
    const TaskModel user = gTask;
    Evaluate({ "#R:RDA:OTHER:MF:FEED#", "#R:RDAV:OTHER:MF:FEED#", "#R:RDA:OTHER::FI101#", "#R:RDA::MF:FEED#",
        "#R:RDA:OTHER@V2:MF:FEED:H2O#" });
    // Offset 1000 of OTHER plus the closing-day value 102; a result of 102 would mean that the
    // user's own history was read.
    EXPECT_EQ(At(2), QVariant(1102.0));
    EXPECT_EQ(At(3), QVariant(1202.0));
    EXPECT_EQ(At(4), QVariant(1102.0));
    EXPECT_EQ(At(5), QVariant(102.0));
    EXPECT_EQ(At(6), QVariant(1012.0));  // a variant reads the base task
    // Four of the five codes name OTHER, yet two openings are counted, so codes can share an
    // opening.
    EXPECT_EQ(openings_, 2);
    EXPECT_TRUE(gTask == user);
    EXPECT_EQ(gTaskFile.Name, "PLANT");
}

TEST_P(VariableCells, ATaskThatCannotBeOpenedReadsNothing)
{
    gAppState.UnattendedReport = true;
    // The path is quoted because its drive colon would otherwise look like the separator between
    // the fields of a code.
    const QString drive = QStringLiteral("#R:+>RDA:\"C:\\T\\PLANT.BDT\":MF:FEED#");
    Evaluate({"#R:RDA:GONE:MF:FEED#", "#R:+>RDA:GONE:MF:FEED#", drive, "#R:RDA:GONE::FI101#"});
    // The history does hold rows for GONE, so a 5102 here would mean they were read without the
    // task having been opened.
    EXPECT_EQ(At(2), QVariant("*"));
    EXPECT_EQ(At(3), QVariant("N"));
    EXPECT_EQ(At(3, 4), QVariant("N"));
    EXPECT_EQ(At(4), QVariant("N"));
    EXPECT_EQ(At(5), QVariant("*"));
    EXPECT_EQ(openings_, 3);  // GONE, the drive path, GONE again after it
    EXPECT_EQ(gTaskFile.Name, "PLANT");
}

TEST_P(VariableCells, TheUserTaskComesBackWhenTheEvaluationFailsMidway)
{
    const TaskModel task = gTask;
    const FlowsheetLayout layout = gLayout;
    const TaskDataSettings data = gTaskData;
    const QString folder = gTaskFile.Folder;
    const bool available = gHistoryDb.HistoryAvailable;
    const bool existsAtOpen = gHistoryDb.ExistsAtOpen;
    // The failure comes at the worst moment: OTHER is already loaded and the period has been
    // changed to 7, so gTask can equal the saved copy only if it was really put back.
    variableCellServices().OpenTask = [] {
        if (!OpenTask())
            return false;
        gTask.BalancingPeriod = 7;
        throw std::runtime_error("injected");
    };
    EXPECT_THROW(Evaluate({"#R:RDA::MF:FEED#", "#R:RDA:OTHER:MF:FEED#"}), std::runtime_error);
    EXPECT_TRUE(gTask == task);
    EXPECT_TRUE(gLayout == layout);
    EXPECT_TRUE(gTaskData == data);
    EXPECT_EQ(gTaskFile.Folder, folder);
    EXPECT_EQ(gTaskFile.Name, "PLANT");
    EXPECT_EQ(gHistoryDb.HistoryAvailable, available);
    EXPECT_EQ(gHistoryDb.ExistsAtOpen, existsAtOpen);
    // A history left open here could still be that of OTHER, and the next evaluation would read
    // from it.
    EXPECT_FALSE(gHistoryDb.HistoryOpen);
    // The user's history is read as before.
    ClearCodeCells(gCodeCells);
    // Removes the throwing service. The code below names the loaded task, which is read without an
    // opening.
    variableCellServices().OpenTask = nullptr;
    Evaluate({"#R:RDAV::MF:FEED#"});
    EXPECT_EQ(At(2), QVariant(202.0));
}

TEST_P(VariableCells, WaterAndSteamPropertiesOfStoredInputs)
{
    Evaluate({ "#R:RDA::D|H2O:T|T101:P|P101#", "#R:RDA::H2OV:T101:P101#", "#R:RDA::PH|H2O:P|P101:X|X101#",
        "#R:RDA::PH|H2O:T|TICE:X|XONE#", "#R:RDA::D|H2O:T|T101:P|NOPE#", "#R:+>RDA::X|H2O:T|T101:P|P101#",
        "#R:RDA::SP|H2O:P|P101:X|X101#", "#R:RDA::H2O:T101:P101#" });
    double fraction = 0, latent = 0;
    bool failed = false;
    int region = 0;
    // The stored 150 C and 10 BAR in kelvin and pascal: 150 + 273.15 = 423.15 and 10 * 1e5 = 1e6.
    // The cell has to make the same conversion from the units stored with its rows.
    const double density = GetWaterDensity(kModelH2OTP, 423.15, 1e6, 0, fraction, failed);
    ASSERT_FALSE(failed);
    EXPECT_NEAR(At(2).toDouble(), density, 1e-9 * density);
    const double vapour = GetWaterEnthalpy(kModelH2OVTP, 423.15, 1e6, 0, latent, failed, region);
    ASSERT_FALSE(failed);
    EXPECT_NEAR(At(3).toDouble(), vapour, 1e-9 * vapour);
    // X101 is 50 %, between liquid and vapour, so a text replaces the number. TICE on the next
    // line is -23.15 C, or 250 K, which is below freezing.
    EXPECT_EQ(At(4), QVariant("Mixed"));
    EXPECT_EQ(At(5), QVariant("Ice"));
    EXPECT_EQ(At(6), QVariant("*"));  // an input that is not stored
    EXPECT_EQ(At(7), QVariant(1.0));  // liquid water on both days
    EXPECT_EQ(At(7, 4), QVariant(1.0));
    EXPECT_EQ(At(8), QVariant("*"));  // SP has no temperature in the (P,X) model
    EXPECT_EQ(At(9), QVariant("*"));  // H2O without the inputs' markers
}

INSTANTIATE_TEST_SUITE_P(Forms, VariableCells,
    ::testing::Values(test::HistBackend::OwnFile, test::HistBackend::SharedServer), test::HistBackendName);

}  // namespace
}  // namespace voran
