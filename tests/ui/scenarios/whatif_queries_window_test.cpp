// The what-if queries window frmQiR3 on the mass-balance example with a
// plant database attached as DBO: opened by its name, the base case in both
// grids, a typed value kept within MAXDIF, Simulate with its status panels,
// a query that does not solve, Restore, and Give up giving the task back.
#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/db/db_openers.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/form_registry.h"
#include "core/messages/language_texts.h"
#include "core/platform/balance_intervals.h"
#include "core/task/task_model.h"
#include "scenarios/ui/whatif_queries_form.h"
#include "scenarios/ui/whatif_table_forms.h"
#include "scenarios/whatif/whatif_db.h"
#include "scenarios/whatif_plant_fixture.h"
#include "solver/tool_runs.h"
#include "support/example_run.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace voran {
namespace {

// Prepares what the window reads when it loads: the example task with tagged streams, the settings
// section, one input and one output row in the what-if database, plant values for one hour and a
// set clock. The base fixture goes first in SetUp and last in TearDown.
class WhatIfQueriesWindow : public test::WhatIfPlant {
protected:
    void SetUp() override
    {
        test::WhatIfPlant::SetUp();
        const QString folder = test::freshFolder(QStringLiteral("whatif_window"));
        // Loading the example replaces the task, so the period and the stream sources are set
        // afterwards.
        ASSERT_TRUE(test::loadExampleForRun(folder, QStringLiteral("MASSBAL")));
        gAppState = AppState {};
        gTask.BalancingPeriod = 60;
        gTask.StartingHour.clear();
        const QList<std::pair<int, const char*>> tags = {{1, "FI101"}, {2, "FI102"}, {4, "FI103"}, {6, "FI104"}};
        // Each source joins the database name, the tag and the unit, so stream 1 gets
        // PLANT:FI101[T/H].
        for (const auto& [stream, tag] : tags)
            gTask.Streams.Source[stream] = QStringLiteral("PLANT:%1[T/H]").arg(QLatin1String(tag));
        // Both copies are taken once the sources are in place. The test of Cancel compares the
        // task with them, and earlier copies would differ from the start.
        gSnapTask = gTaskSaved = gTask;
        ASSERT_TRUE(WriteQirSection(TaskConfigPath(gTaskFile.Folder, gTaskFile.Name), QStringLiteral("PLANT"),
                                    QStringLiteral("0")));
        // The rows are written and the database closed before a window opens it. The 5 at the end
        // of the FEED row is its MAXDIF, the largest change a typed value may make.
        Db db;
        ASSERT_TRUE(OpenWhatIfDatabase(WhatIfDatabasePath(), db, false));
        ASSERT_TRUE(InsertWhatIfRow(db, kWhatIfInputs, {"MF", "FEED", "Feed from storage", "101.2", "[T/H]", "5"}));
        ASSERT_TRUE(InsertWhatIfRow(db, kWhatIfOutputs, {"MF", "TOB", "Splitter to line B", "40", "[T/H]", ""}));
        db.close();
        openPlant({{"FI101", at(12, 7), 100}, {"FI102", at(12, 7), 60}, {"FI103", at(12, 7), 60},
                   {"FI104", at(12, 7), 99}});
        // At 08:10 the hour from 07:00 is complete, and the plant values above belong to it. The
        // window is expected to offer 07:00 as the current time.
        setClock(at(12, 8, 10));
        test::recorder().clear();
    }
    void TearDown() override
    {
        SetToolRunner({});
        gTaskFile = TaskFileSpec {};
        test::WhatIfPlant::TearDown();
    }
    // Returns null for an unknown name without recording a failure; callers use the result at
    // once, so the names must match the controls.
    template <class W>
    static W* child(QWidget& form, const char* name)
    {
        return form.findChild<W*>(QLatin1String(name));
    }
};

TEST_F(WhatIfQueriesWindow, IsOpenedByItsNameAmongTheWhatIfForms)
{
    registerWhatIfTableForms();
    EXPECT_NE(findModalForm(QStringLiteral("frmQiR3")), nullptr);
}

TEST_F(WhatIfQueriesWindow, AQueryFillsTheOutputsAndAFailedOneLeavesTheWindowOpen)
{
    // Giving up must leave gTaskSaved as it was before the window existed, hence a copy of its
    // own.
    const TaskModel saved = gTaskSaved;
    frmQiR3 form;
    // Loading is separate from showing: load reports whether the window has what it needs, and
    // show follows just on success.
    ASSERT_TRUE(form.load());
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("What-if Simulations"));
    EXPECT_EQ(child<QLabel>(form, "lblEdit")->text(), QStringLiteral("UPDATE"));
    EXPECT_FALSE(child<QLabel>(form, "lblChange")->isVisible());
    EXPECT_EQ(child<QComboBox>(form, "cboDate1")->currentText(), QStringLiteral("2024-05-12 07:00:00"));
    EXPECT_EQ(form.panelText(1), QStringLiteral("Ready to start"));
    QAbstractItemModel* inputs = form.inputsGrid()->model();
    EXPECT_EQ(inputs->index(0, 1).data().toString(), QStringLiteral("FEED"));
    EXPECT_TRUE(form.inputsGrid()->isColumnHidden(5));
    EXPECT_TRUE(inputs->flags(inputs->index(0, 6)) & Qt::ItemIsEditable);
    EXPECT_FALSE(inputs->flags(inputs->index(0, 3)) & Qt::ItemIsEditable);
    // The base value is read from the grid, so the limits below follow whatever the base case
    // gives.
    const double old = inputs->index(0, 3).data().toString().toDouble();

    // Typed beyond MAXDIF: the nearer limit, with the warning box.
    form.newValueEdited(0, QString::number(old - 20).replace(u'.', u','));
    // With MAXDIF 5, a typed value 20 below the old one is raised to 5 below it. The text was
    // passed with a decimal comma, which has to be understood as well.
    EXPECT_NEAR(inputs->index(0, 6).data().toString().toDouble(), old - 5, 1e-9);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown[0].text.contains(QStringLiteral("Permitted range")));

    child<QPushButton>(form, "cmdStart")->click();
    EXPECT_TRUE(child<QLabel>(form, "lblChange")->isVisible());
    EXPECT_TRUE(form.panelText(3).startsWith(QStringLiteral("Iterations = ")));
    // Kept as text for the comparison after the failed query. Five units less feed must lower the
    // splitter's output by more than one.
    const QString tobChange = form.outputsGrid()->model()->index(0, 7).data().toString();
    EXPECT_LT(tobChange.toDouble(), -1);

    // The first query ran before this runner was set; from here on each run reports that it did
    // not solve.
    SetToolRunner([](StatusPanels*) { return ToolRunResult {333, false, 0, 0}; });
    child<QPushButton>(form, "cmdStart")->click();
    EXPECT_EQ(form.panelText(1), QStringLiteral("Task not solved !"));
    EXPECT_TRUE(form.isVisible());
    // The failed run leaves the outputs of the last solved query in the grid.
    EXPECT_EQ(form.outputsGrid()->model()->index(0, 7).data().toString(), tobChange);

    child<QPushButton>(form, "cmdRestore")->click();
    EXPECT_FALSE(child<QLabel>(form, "lblChange")->isVisible());
    // Restore brings the change column back to zero in both grids, although the last query failed.
    EXPECT_EQ(inputs->index(0, 7).data().toString(), QStringLiteral("0"));
    EXPECT_EQ(form.outputsGrid()->model()->index(0, 7).data().toString(), QStringLiteral("0"));

    child<QPushButton>(form, "cmdCancel")->click();
    EXPECT_FALSE(form.isVisible());
    // The queries worked on the global task, so Cancel has to put it back and report the
    // cancellation through gCancelled.
    EXPECT_TRUE(gTask == gSnapTask);
    EXPECT_TRUE(gTaskSaved == saved);
    EXPECT_TRUE(gCancelled);
}

TEST_F(WhatIfQueriesWindow, ATimeSetByDateJoinsTheListAndIsRead)
{
    frmQiR3 form;
    ASSERT_TRUE(form.load());
    QString caption;
    setDateDialogRunner([&](DateDialogIO& io) {
        caption = io.Caption;
        io.DateText = QStringLiteral("10.05.2024");
        io.TimeText = QStringLiteral("05:00");
        io.Cancelled = false;
    });
    child<QPushButton>(form, "cmdDate1")->click();
    // The runner writes to a local of this test, so it is removed as soon as the click has used
    // it.
    setDateDialogRunner({});
    EXPECT_TRUE(caption.startsWith(GetText(803) + QStringLiteral(" (")));
    auto* list = child<QComboBox>(form, "cboDate1");
    // Older than every offered time: at the end of the list, and read.
    EXPECT_EQ(list->count(), 26);
    EXPECT_EQ(list->currentText(), QStringLiteral("2024-05-10 05:00:00"));
    EXPECT_EQ(FormatListTime(form.queries().currentTime()), QStringLiteral("2024-05-10 05:00:00"));
    // The plant holds values for 12 May 07:00 alone, so the base case for 10 May is made without
    // plant data.
    EXPECT_FALSE(form.queries().baseCase().plantData);
    form.reject();
}

TEST_F(WhatIfQueriesWindow, AnEmptyTableIsNamedAndTheWindowDoesNotOpen)
{
    // SetUp has filled both tables; emptying the inputs leaves the outputs with their row, so the
    // message must name the inputs and nothing else. The database is closed again before the
    // window opens it.
    Db db;
    ASSERT_TRUE(OpenWhatIfDatabase(WhatIfDatabasePath(), db, false));
    ASSERT_TRUE(EmptyWhatIfTable(db, kWhatIfInputs));
    db.close();
    frmQiR3 form;
    EXPECT_FALSE(form.load());
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("Missing table(s): \n\nInputs:"));
    EXPECT_EQ(test::recorder().shown[0].title, QStringLiteral("What-if Simulations:"));
}

}  // namespace
}  // namespace voran
