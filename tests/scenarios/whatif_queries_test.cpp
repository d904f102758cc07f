// The what-if queries on the mass-balance example: the base case from the
// plant database's averages, the MAXDIF clamp of a typed input, a query, the
// restore, a query that does not solve, the report and the closing, with the
// what-if database in the task's folder.
#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/db/db_openers.h"
#include "core/db/sql_variants.h"
#include "core/db/variants_db.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/status_line.h"
#include "core/platform/paths.h"
#include "core/task/task_model.h"
#include "scenarios/variants/variant_rows.h"
#include "scenarios/whatif/whatif_db.h"
#include "scenarios/whatif/whatif_queries.h"
#include "scenarios/whatif_plant_fixture.h"
#include "solver/tool_runs.h"
#include "support/example_run.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

using test::recorder;

enum Stream { FEED = 1, TOA, TOB, FROMA, FROMB, PRODUCT };

class RecordedPanels : public StatusPanels {
public:
    int panelCount() const override { return 3; }
    bool isPanelVisible(int) const override { return true; }
    void setPanelVisible(int, bool) override {}
    void setPanelCaption(int index, const QString& text) override { texts[index] = text; }
    void setPanelGeometry(int, int, int) override {}
    int innerWidthTwips() const override { return 15000; }
    void refresh() override {}
    QString texts[4];
};

// The table clamps a typed value to OLDVAL +- MAXDIF.
TEST(WhatIfClampTable, AValueBeyondMaxDifBecomesTheNearerLimit)
{
    const struct {
        std::optional<double> maxDif;
        double typed;
        double kept;
        bool adjusted;
    } cases[] = {
        {5.0, 103, 103, false}, {5.0, 110, 105, true}, {5.0, 88, 95, true}, {5.0, 95, 95, false},
        {std::nullopt, 1000, 1000, false}, {0.0, -50, -50, false}, {-2.0, 300, 300, false},
    };
    for (const auto& c : cases) {
        const WhatIfClamp clamp = ClampToMaxDif(100, c.maxDif, c.typed);
        EXPECT_DOUBLE_EQ(clamp.value, c.kept) << c.typed;
        EXPECT_EQ(clamp.adjusted, c.adjusted) << c.typed;
    }
    EXPECT_EQ(MaxDifWarning(QStringLiteral("MF"), QStringLiteral("FEED"), 100, 5, 110, 105),
              GetText(184) + QStringLiteral(": MF FEED\n\nEntered value: 110\nPermitted range: [ 95 ;  105]\n\n"
                                            "Adjusted value: 105"));
}

class WhatIfQueriesTest : public test::WhatIfPlant {
protected:
    void SetUp() override
    {
        test::WhatIfPlant::SetUp();
        folder_ = test::freshFolder(QStringLiteral("whatif_queries"));
        ASSERT_TRUE(test::loadExampleForRun(folder_, QStringLiteral("MASSBAL")));
        gAppState = AppState {};
        gTask.BalancingPeriod = 60;
        gTask.StartingHour.clear();
        const struct {
            int stream;
            const char* tag;
        } tags[] = {{FEED, "FI101"}, {TOA, "FI102"}, {FROMA, "FI103"}, {PRODUCT, "FI104"}};
        for (const auto& t : tags)
            gTask.Streams.Source[t.stream] = QStringLiteral("PLANT:%1[T/H]").arg(QLatin1String(t.tag));
        gSnapTask = gTask;
        gTaskSaved = gTask;
        gTaskSaved.Title = QStringLiteral("as the main window saved it");
        ASSERT_TRUE(WriteQirSection(TaskConfigPath(gTaskFile.Folder, gTaskFile.Name), QStringLiteral("PLANT"),
                                    QStringLiteral("0")));
        Db db;
        ASSERT_TRUE(OpenWhatIfDatabase(WhatIfDatabasePath(), db, false));
        ASSERT_TRUE(InsertWhatIfRow(db, kWhatIfInputs,
                                    {"MF", "FEED", "Feed from storage", "101.2", "[T/H]", "5"}));
        ASSERT_TRUE(InsertWhatIfRow(db, kWhatIfOutputs, {"MF", "TOB", "Splitter to line B", "40", "[T/H]", ""}));
        ASSERT_TRUE(InsertWhatIfRow(db, kWhatIfOutputs, {"MF", "PRODUCT", "Product", "99.6", "[T/H]", ""}));
        db.close();
        setClock(at(12, 8, 10));
        recorder().clear();
    }
    void TearDown() override
    {
        SetToolRunner({});
        gAppState = AppState {};
        gTaskFile = TaskFileSpec {};
        test::WhatIfPlant::TearDown();
    }
    // Plant values stamped in [07:00, 08:00): FEED 100, TOA 60, FROMA 60, PRODUCT 99.
    void plantWithValues()
    {
        openPlant({{"FI101", at(12, 7), 98}, {"FI101", at(12, 7, 30), 102}, {"FI102", at(12, 7), 60},
                   {"FI103", at(12, 7, 15), 60}, {"FI104", at(12, 7, 45), 99}});
    }
    static QStringList stored(const QString& table)
    {
        Db db = Db::openFile(paths::databaseFile(WhatIfDatabasePath()), false);
        QStringList lines;
        for (const QVariantList& row : ReadWhatIfFullTable(db, table).rows) {
            QStringList cells;
            for (int c : {1, 3, 6, 7})
                cells.append(row.value(c).isNull() ? QStringLiteral("-") : row.value(c).toString());
            lines.append(cells.join(u'|'));
        }
        return lines;
    }

    QString folder_;
    RecordedPanels panels_;
};

TEST_F(WhatIfQueriesTest, TheBaseCaseTakesThePlantAveragesAndAQueryMovesTheOutputs)
{
    plantWithValues();
    const TaskModel saved = gTaskSaved;
    WhatIfQueries q(ProgramTaskRecords(), &panels_);
    ASSERT_TRUE(q.load());
    EXPECT_EQ(FormatListTime(q.currentTime()), QStringLiteral("2024-05-12 07:00:00"));
    EXPECT_TRUE(q.baseCase().success) << q.baseCase().pending.toStdString();
    EXPECT_TRUE(q.baseCase().plantData);
    EXPECT_EQ(panels_.texts[1], QStringLiteral("Ready to start"));
    EXPECT_EQ(panels_.texts[2], QStringLiteral("Define timestamp and inputs..."));
    EXPECT_TRUE(recorder().shown.empty());
    // The feed's base value is its reconciled value from the plant's 100.
    ASSERT_EQ(q.inputs().size(), 1);
    const double old = *q.inputs()[0].oldVal;
    EXPECT_NEAR(old, 100, 2);
    EXPECT_EQ(*q.inputs()[0].newVal, old);
    EXPECT_EQ(*q.inputs()[0].dif, 0);

    // Within MAXDIF the value stands; beyond it the nearer limit, with the box.
    WhatIfEdit edit = q.editInput(0, old + 3);
    EXPECT_FALSE(edit.adjusted);
    EXPECT_NEAR(*q.inputs()[0].dif, 3, 1e-9);
    edit = q.editInput(0, old + 10);
    EXPECT_TRUE(edit.adjusted);
    EXPECT_NEAR(edit.value, old + 5, 1e-9);
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].title, QStringLiteral("Updating input values:"));

    const WhatIfQueryOutcome outcome = q.simulate();
    ASSERT_TRUE(outcome.solved);
    EXPECT_TRUE(q.changeShown());
    EXPECT_EQ(panels_.texts[3], QStringLiteral("Iterations = %1").arg(outcome.iterations));
    // The unmeasured TOB takes the feed's change.
    const WhatIfRecord& tob = q.outputs()[0];
    ASSERT_EQ(tob.name, QStringLiteral("TOB"));
    EXPECT_GT(*tob.dif, 1);
    EXPECT_NEAR(*tob.newVal, *tob.oldVal + *tob.dif, 1e-3);
    EXPECT_EQ(stored(kWhatIfOutputs)[0].split(u'|').value(3).toDouble(), *tob.dif);

    // Restore: the base case again in both tables.
    q.restore();
    EXPECT_FALSE(q.changeShown());
    for (const WhatIfRecord& r : q.inputs() + q.outputs()) {
        EXPECT_EQ(r.newVal, r.oldVal) << r.name.toStdString();
        EXPECT_EQ(*r.dif, 0);
    }

    // A query that does not solve says so and keeps the outputs.
    const QList<WhatIfRecord> before = q.outputs();
    q.editInput(0, old - 2);
    SetToolRunner([](StatusPanels*) { return ToolRunResult {333, false, 0, 0}; });
    EXPECT_FALSE(q.simulate().solved);
    EXPECT_EQ(panels_.texts[1], QStringLiteral("Task not solved !"));
    EXPECT_EQ(q.outputs()[0].newVal, before[0].newVal);

    // The report: an empty row, the inputs under their heading, the outputs.
    const ExcelSheet sheet = q.reportSheet();
    EXPECT_EQ(sheet.name, QStringLiteral("QIR"));
    EXPECT_EQ(sheet.columnTitles.size(), 7);
    ASSERT_EQ(sheet.values.Upper2(), 7);
    EXPECT_EQ(sheet.values(2, 1).toString(), QStringLiteral("Input (influencing) variables"));
    EXPECT_EQ(sheet.values(5, 1).toString(), QStringLiteral("EDITED"));
    EXPECT_EQ(sheet.values(1, 2).toString(), QStringLiteral("FEED"));
    EXPECT_EQ(sheet.values(6, 4).toString(), QStringLiteral("CHANGED"));
    EXPECT_EQ(sheet.values(3, 5).typeId(), QMetaType::Double);

    // Closing keeps the rows and their base values, NEWVAL and DIF empty,
    // and gives the task back as it was.
    q.close();
    EXPECT_EQ(stored(kWhatIfInputs), QStringList {QStringLiteral("FEED|%1|-|-").arg(old)});
    EXPECT_EQ(stored(kWhatIfOutputs).size(), 2);
    EXPECT_TRUE(stored(kWhatIfOutputs)[1].endsWith(QStringLiteral("|-|-")));
    EXPECT_TRUE(gTask == gSnapTask);
    EXPECT_TRUE(gTaskSaved == saved);
    EXPECT_FALSE(gAppState.LibraryMode);
    EXPECT_TRUE(gCancelled);
}

TEST_F(WhatIfQueriesTest, WithoutPlantValuesTheBaseCaseSaysNoPlantData)
{
    // The stamp gives the balance time, but no tag has a value in its period.
    openPlant({{"OTHER", at(13, 7, 30), 1.0}});
    setClock(at(13, 8, 10));
    WhatIfQueries q(ProgramTaskRecords(), &panels_);
    ASSERT_TRUE(q.load());
    EXPECT_EQ(FormatListTime(q.currentTime()), QStringLiteral("2024-05-13 07:00:00"));
    bool said = false;
    for (const auto& m : recorder().shown)
        said = said || m.text == QStringLiteral("No record returned from source \"PLANT\" !");
    EXPECT_TRUE(said);
    EXPECT_FALSE(q.baseCase().plantData);
    EXPECT_FALSE(q.baseCase().success);
    EXPECT_TRUE(q.baseCaseDone());
    EXPECT_EQ(panels_.texts[3], GetText(9732));
    // The grids show the base case of the stored values.
    EXPECT_NEAR(*q.inputs()[0].oldVal, 101, 2);
}

TEST_F(WhatIfQueriesTest, ASetTimeJoinsTheListAndAnotherTimeReadsThePlantAgain)
{
    plantWithValues();
    WhatIfQueries q(ProgramTaskRecords(), &panels_);
    ASSERT_TRUE(q.load());
    // A day of hours back from 07:00.
    ASSERT_EQ(q.times().size(), 25);
    EXPECT_EQ(FormatListTime(q.times().last()), QStringLiteral("2024-05-11 07:00:00"));
    EXPECT_FALSE(q.chooseTime(q.currentTime()));
    recorder().beeps = 0;
    EXPECT_EQ(q.placeSetTime(at(12, 7)), 0);
    EXPECT_EQ(q.placeSetTime(at(10, 5)), 25);
    EXPECT_EQ(recorder().beeps, 1);
    EXPECT_EQ(q.placeSetTime(at(12, 9)), 0);
    EXPECT_EQ(q.times().size(), 27);
    // 09:00 holds no plant value: the base case says so.
    ASSERT_TRUE(q.chooseTime(q.times()[0]));
    EXPECT_EQ(FormatListTime(q.currentTime()), QStringLiteral("2024-05-12 09:00:00"));
    EXPECT_FALSE(q.baseCase().plantData);
    EXPECT_EQ(panels_.texts[3], GetText(9732));
    // The date dialog's answer: a day starts at the task's starting hour.
    EXPECT_EQ(FormatListTime(q.setTimeFromAnswer(QStringLiteral("12.05.2024 07:00"))),
              QStringLiteral("2024-05-12 07:00:00"));
    gTask.BalancingPeriod = 1440;
    gTask.StartingHour = QStringLiteral("6");
    EXPECT_EQ(FormatListTime(q.setTimeFromAnswer(QStringLiteral("12.05.2024"))),
              QStringLiteral("2024-05-12 06:00:00"));
    gTask.BalancingPeriod = 60;
    // The report goes to the workbook writer as one sheet QIR.
    QList<ExcelSheet> written;
    int layout = 0;
    const ExcelSheetsWriter before = SetExcelSheetsWriter([&](const QList<ExcelSheet>& sheets, int at) {
        written = sheets;
        layout = at;
        return QStringLiteral("PRINT.xlsx");
    });
    EXPECT_EQ(q.writeReport(), QStringLiteral("PRINT.xlsx"));
    SetExcelSheetsWriter(before);
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].name, QStringLiteral("QIR"));
    EXPECT_EQ(written[0].title, QStringLiteral("What-if Simulations"));
    EXPECT_EQ(layout, 7);
}

// A task without measurement definitions, and a data source that is not
// registered: the base case is solved from the task's stored values, after
// the boxes that say why.
TEST_F(WhatIfQueriesTest, WithoutTagsOrWithoutTheSourceTheStoredValuesAreSolved)
{
    const struct {
        const char* what;
        const char* source;
        QStringList boxes;
    } cases[] = {
        {"no tags", "PLANT", {QStringLiteral("No import tag")}},
        {"no source", "NOSUCH",
         {QStringLiteral("Expexted source: NOSUCH\n\nGiven task does not use expected source !\n\nUsed source: "
                         "PLANT\nUsed tags: 4"),
          QStringLiteral("Data source \"NOSUCH\" not open !"), QStringLiteral("Reading dtb values failed")}},
    };
    plantWithValues();
    const TaskModel withTags = gTask;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gSnapTask = withTags;
        if (QLatin1String(c.what) == QLatin1String("no tags"))
            for (int i = 1; i <= gSnapTask.Streams.Count; ++i)
                gSnapTask.Streams.Source[i].clear();
        ASSERT_TRUE(WriteQirSection(TaskConfigPath(gTaskFile.Folder, gTaskFile.Name), QString::fromLatin1(c.source),
                                    QStringLiteral("0")));
        recorder().clear();
        WhatIfQueries q(ProgramTaskRecords(), &panels_);
        ASSERT_TRUE(q.load());
        QStringList boxes;
        for (const auto& m : recorder().shown)
            boxes << m.text;
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_TRUE(q.baseCase().solved);
        EXPECT_FALSE(q.baseCase().success);
        EXPECT_NEAR(*q.inputs()[0].oldVal, 101, 2);
        q.close();
    }
}

// With variant 1 (TOA measured 62 t/h) the query starts from the variant's
// values, while the feed is still set from the base case's reconciled value.
TEST_F(WhatIfQueriesTest, AVariantsQueryStartsFromTheVariantWithInputsFromTheBaseCase)
{
    plantWithValues();
    {
        Db db;
        ASSERT_TRUE(OpenVariantsDatabase(db, false));
    }
    ASSERT_TRUE(SaveTabVariant(1, QStringLiteral("Line A higher"), 0));
    ASSERT_TRUE(SaveVari2Row(VariantValue {1, QStringLiteral("MF"), TOA, QStringLiteral("TOA"), 0, QString(),
                                           QStringLiteral("T/H"), QStringLiteral("M"), QStringLiteral("62"),
                                           QStringLiteral("1.5"), QStringLiteral("62")}));
    CloseVariantsDb();
    ASSERT_TRUE(WriteQirSection(TaskConfigPath(gTaskFile.Folder, gTaskFile.Name), QStringLiteral("PLANT"),
                                QStringLiteral("1")));
    WhatIfQueries q(ProgramTaskRecords(), &panels_);
    ASSERT_TRUE(q.load());
    EXPECT_TRUE(q.title().endsWith(QStringLiteral("'MASSBAL /#1': What-If Queries")));
    const double old = *q.inputs()[0].oldVal;
    q.editInput(0, old + 2);
    ASSERT_TRUE(q.simulate().solved);
    EXPECT_NEAR(gTask.Streams.MeasuredValue[TOA], 62, 1e-9);
    EXPECT_NEAR(gTask.Streams.MeasuredValue[FEED], old + 2, 1e-3);
    q.close();
    CloseVariantsDb();
}

TEST_F(WhatIfQueriesTest, AnEmptyTableKeepsTheWindowFromLoading)
{
    Db db;
    ASSERT_TRUE(OpenWhatIfDatabase(WhatIfDatabasePath(), db, false));
    ASSERT_TRUE(EmptyWhatIfTable(db, kWhatIfOutputs));
    db.close();
    WhatIfQueries q(ProgramTaskRecords(), &panels_);
    EXPECT_FALSE(q.load());
    EXPECT_EQ(q.missingTablesMessage(), QStringLiteral("Missing table(s): \n\nOutputs:"));
}

}  // namespace
}  // namespace voran
