// One balancing period of the mass-balance example without the user: the
// import from a text source, the check, the solve, the history store and the
// export to the task's target and the second target; import-only mode, mode
// 2, a failed check that keeps the export target, a failed import of a
// gross-error run, a run without results and the start values of a variant.
#include "core/config/app_state.h"
#include "core/config/batch_request.h"
#include "core/config/program_config.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/db/sql_variants.h"
#include "core/db/variants_db.h"
#include "core/messages/language_texts.h"
#include "core/messages/status_line.h"
#include "core/platform/cipher.h"
#include "core/task/grid_data.h"
#include "core/task/missing_value.h"
#include "core/task/string_table.h"
#include "core/task/variable_access.h"
#include "exchange/import_lists.h"
#include "exchange/import_result.h"
#include "exchange/measured_import.h"
#include "exchange/period_calculation.h"
#include "exchange/source_connections.h"
#include "exchange/text_source_reading.h"
#include "history/history_db.h"
#include "scenarios/variants/variant_rows.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "support/example_run.h"
#include "support/test_env.h"
#include "text_source_example.h"

#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

namespace voran {
namespace {

// A progress form that only counts its repaints.
class CountingForm : public StatusPanels {
public:
    int panelCount() const override { return 0; }
    bool isPanelVisible(int) const override { return false; }
    void setPanelVisible(int, bool) override {}
    void setPanelCaption(int, const QString&) override {}
    void setPanelGeometry(int, int, int) override {}
    int innerWidthTwips() const override { return 0; }
    void refresh() override { ++refreshed; }
    int refreshed = 0;
};

class PeriodCalculation : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        ASSERT_NO_FATAL_FAILURE(test::LoadTextSourceExample(QStringLiteral("period_calculation"), folder_, data_));
        gTask.Target = QStringLiteral("TRG");
        writeValues({{"FI101", "101200"}, {"FI102", "59000"}, {"FI103", "61000"}, {"FI104", "99800"}});

        gAppState.AutomaticMode = true;
        gAppState.DataTime = QStringLiteral("08.03.2024 10:00");
        gBatch = gBatchEmpty;
        gBatch.Mode = QStringLiteral("AC");
        gBatchNoImport = gBatchNoHistory = gBatchNoExport = false;
        gImportOnly = false;
        gCfg.Target2Dtb.clear();
        ResetGridData();
        ResetImportLists();
        gTaskSaved = gTask;

        steps_ = DefaultPeriodSteps();
        steps_.exportResults = [this](StatusPanels*) {
            exportedTo_ << gTask.Target + (gTask.Solved == -1 ? QString() : QStringLiteral(" unsolved"));
            if (gTask.Target == failingTarget_)
                throw std::runtime_error("the target is gone");
            return true;
        };
    }
    void TearDown() override
    {
        setMeasuredValuesReader({});
        CloseVariantsDb();
        CloseHistoryDb(false);
        CloseSourceConnections();
        ResetSourceTables();
        ResetGridData();
        ResetImportLists();
        gAppState = AppState {};
        gBatch = gBatchEmpty;
        gBatchNoImport = gBatchNoHistory = gBatchNoExport = false;
        gImportOnly = false;
        gCfg.Target2Dtb.clear();
        gFolders = FolderSet {};
    }

    static void define(int stream, const QString& definition) { gTask.Streams.Source[stream] = definition; }

    void writeValues(const test::TagValues& values) const { test::WriteTextSourceValues(data_, values); }

    // A request as the callers fill it: the batch switches, the import-only
    // mark and the grid from the program's state.
    static PeriodRequest request()
    {
        PeriodRequest request;
        request.importOnly = gImportOnly;
        request.noImport = gBatchNoImport;
        request.noHistory = gBatchNoHistory;
        request.noExport = gBatchNoExport;
        request.itemRows = &gGridData;
        return request;
    }

    PeriodOutcome run(int mode = 1, StatusPanels* form = nullptr, int variant = 0)
    {
        PeriodRequest request = this->request();
        request.variant = variant;
        request.form = form;
        request.mode = mode;
        stop_ = false;
        return ImportAndCalculate(ProgramTaskRecords(), request, stop_, message_, steps_);
    }

    QString log() const { return QString::fromUtf8(test::readFile(gRunFiles.RunLog)); }

    // "name|measured value" of every stored row of the history, by item.
    QStringList storedMeasuredValues() const
    {
        CloseHistoryDb(false);
        Db db = Db::openFile(HistoryDbFile(folder_, QStringLiteral("MASSBAL")), false);
        EXPECT_TRUE(db.isOpen());
        const Recordset rs = OpenRecordset(
            db, SqlStatement(QStringLiteral("SELECT H.QNM, H2.MVAL, H2.RVAL, H2.DTM FROM HIST2 H2, HIST H WHERE "
                                            "H2.IDX=H.COUNT AND H.QTP='MF' ORDER BY H.QID")));
        EXPECT_TRUE(rs.valid) << rs.error.description.toStdString();
        QStringList out;
        for (const auto& r : rs.rows)
            out << r.value(0).toString() + u'|' +
                       (r.value(1).isNull() ? QStringLiteral("NULL") : QString::number(r.value(1).toDouble())) +
                       u'|' + (r.value(2).isNull() ? QStringLiteral("NULL") : QStringLiteral("R")) + u'|' +
                       r.value(3).toString().left(16);
        return out;
    }

    QString folder_, data_;
    QString message_;
    bool stop_ = false;
    PeriodSteps steps_;
    QStringList exportedTo_;
    QString failingTarget_;
};

}  // namespace

TEST_F(PeriodCalculation, APeriodIsImportedSolvedStoredAndExported)
{
    const PeriodOutcome outcome = run();
    ASSERT_EQ(outcome.result, PeriodResult::Calculated) << log().toStdString();
    EXPECT_FALSE(outcome.serviceMissing);
    EXPECT_FALSE(outcome.historyFailed);
    // The task holds the period's results; the saved task its imported values.
    EXPECT_EQ(gTask.Solved, -1);
    EXPECT_EQ(gTask.BalanceEnd, QStringLiteral("08.03.2024 10:00"));
    EXPECT_DOUBLE_EQ(gTaskSaved.Streams.MeasuredValue[1], 101.2);
    EXPECT_NE(gTaskSaved.Solved, -1);
    EXPECT_EQ(exportedTo_, QStringList({"TRG"}));

    const QStringList stored = storedMeasuredValues();
    ASSERT_EQ(stored.size(), 6);
    EXPECT_EQ(stored[0], QStringLiteral("FEED|101.2|R|2024-03-08 09:00"));
    EXPECT_EQ(stored[5], QStringLiteral("PRODUCT|99.8|R|2024-03-08 09:00"));

    // The import, the check and the calculation, in this order.
    const QString text = log();
    const qsizetype import = text.indexOf(GetText(460) + QStringLiteral(" ..."));
    const qsizetype check = text.indexOf(QStringLiteral(": ") + GetText(712) + QStringLiteral(" ..."));
    const qsizetype calculation = text.indexOf(QStringLiteral(": ") + GetText(209) + QStringLiteral(" ..."));
    EXPECT_GE(import, 0) << text.toStdString();
    EXPECT_GT(check, import);
    EXPECT_GT(calculation, check);
}

// Method 1 takes the measured values of the period from the task's history.
TEST_F(PeriodCalculation, TheHistoryMethodReadsThePeriodStoredInTheHistory)
{
    ASSERT_EQ(run().result, PeriodResult::Calculated) << log().toStdString();
    gTask = gTaskSaved;
    gTask.Streams.MeasuredValue[1] = 55;
    gTask.Streams.MeasuredValue[6] = 56;
    gTaskSaved = gTask;
    PeriodRequest request = this->request();
    request.method = 1;
    EXPECT_EQ(ImportAndCalculate(ProgramTaskRecords(), request, stop_, message_, steps_).result,
              PeriodResult::Calculated)
        << log().toStdString();
    EXPECT_DOUBLE_EQ(gTaskSaved.Streams.MeasuredValue[1], 101.2);
    EXPECT_DOUBLE_EQ(gTaskSaved.Streams.MeasuredValue[6], 99.8);

    // A period the history does not hold is not calculated.
    gAppState.DataTime = QStringLiteral("08.03.2024 12:00");
    exportedTo_.clear();
    EXPECT_EQ(ImportAndCalculate(ProgramTaskRecords(), request, stop_, message_, steps_).result,
              PeriodResult::NotCalculated);
    EXPECT_TRUE(exportedTo_.isEmpty());
}

TEST_F(PeriodCalculation, WithoutImportHistoryAndExportThePeriodIsStillCalculated)
{
    gBatchNoImport = gBatchNoHistory = gBatchNoExport = true;
    gTask.Streams.MeasuredValue[1] = 100.5;
    const PeriodOutcome outcome = run();
    EXPECT_EQ(outcome.result, PeriodResult::Calculated);
    EXPECT_EQ(gTaskSaved.Streams.MeasuredValue[1], 100.5) << "the values the task holds";
    EXPECT_FALSE(log().contains(GetText(460)));
    EXPECT_FALSE(QFile::exists(HistoryDbFile(folder_, QStringLiteral("MASSBAL"))));
    EXPECT_TRUE(exportedTo_.isEmpty());
}

// The period follows the switches its request carries, whatever the batch's
// are; the caller's panels reach the solve and the steps after it.
TEST_F(PeriodCalculation, TheRequestCarriesTheSwitchesAndTheCallersPanels)
{
    gBatchNoImport = gBatchNoHistory = gBatchNoExport = true;
    gImportOnly = true;
    StatusPanels* const panels = reinterpret_cast<StatusPanels*>(&exportedTo_);
    QList<StatusPanels*> given;
    steps_.solve = [&given, real = steps_.solve](int variant, StatusPanels* form) {
        given.append(form);
        return real(variant, nullptr);
    };
    steps_.storeHistory = [&given](StatusPanels* form, bool) {
        given.append(form);
        return true;
    };
    steps_.exportResults = [this, &given](StatusPanels* form) {
        given.append(form);
        exportedTo_ << gTask.Target;
        return true;
    };
    PeriodRequest request;
    request.form = panels;
    request.noImport = true;
    request.itemRows = &gGridData;
    gTask.Streams.MeasuredValue[1] = 100.5;
    EXPECT_EQ(ImportAndCalculate(ProgramTaskRecords(), request, stop_, message_, steps_).result,
              PeriodResult::Calculated)
        << log().toStdString();
    EXPECT_EQ(given, (QList<StatusPanels*> {panels, panels, panels}));
    EXPECT_EQ(exportedTo_, QStringList({"TRG"}));
    EXPECT_TRUE(gImportOnly) << "the program's mark is the caller's to set";
}

// The period works on the task records its caller binds: the task it is given
// becomes the saved one and ends holding the results; the program's records
// stay as they were.
TEST_F(PeriodCalculation, ThePeriodWorksOnTheRecordsItsCallerBinds)
{
    TaskModel task = gTask, saved, solved, solvedInternal, results, variant = gTask;
    const TaskRecords records {task, saved, solved, solvedInternal, results, variant};
    task.Streams.MeasuredValue[1] = 100.5;
    const TaskModel programTask = gTask, programSaved = gTaskSaved, programResults = gTaskResults;
    steps_.checkTask = [] { return true; };
    steps_.solve = [&](int, StatusPanels*) {
        results = task;
        results.Solved = -1;
        results.Streams.MeasuredValue[2] = 58.5;
        return true;
    };
    int stored = 0;
    steps_.storeHistory = [&stored](StatusPanels*, bool) { return ++stored > 0; };
    steps_.exportResults = [this, &task](StatusPanels*) {
        exportedTo_ << task.Target;
        return true;
    };
    gCfg.Target2Dtb = QStringLiteral("SECOND");
    PeriodRequest request = this->request();
    request.noImport = true;
    EXPECT_EQ(ImportAndCalculate(records, request, stop_, message_, steps_).result, PeriodResult::Calculated)
        << log().toStdString();
    EXPECT_EQ(saved.Streams.MeasuredValue[1], 100.5) << "the task as the period took it";
    EXPECT_EQ(saved.Solved, 0);
    EXPECT_EQ(task, results) << "the task holds the results";
    EXPECT_EQ(variant, gTaskEmpty) << "no variant was calculated";
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(exportedTo_, QStringList({"TRG", "SECOND"}));
    EXPECT_EQ(task.Target, QStringLiteral("TRG")) << "the task's own target is put back";
    EXPECT_EQ(gTask, programTask);
    EXPECT_EQ(gTaskSaved, programSaved);
    EXPECT_EQ(gTaskResults, programResults);
}

// Import-only: the history gets the values as read, zeros as zeros and the
// missing ones as missing; nothing is calculated.
TEST_F(PeriodCalculation, ImportOnlyStoresTheReadValuesAndCalculatesNothing)
{
    writeValues({{"FI101", "101200"}, {"FI102", "0"}, {"FI103", "61000"}});
    gImportOnly = true;
    int checks = 0;
    steps_.checkTask = [&checks] {
        ++checks;
        return true;
    };
    const PeriodOutcome outcome = run(0);
    EXPECT_EQ(outcome.result, PeriodResult::ImportedOnly) << log().toStdString();
    EXPECT_FALSE(outcome.calculated());
    EXPECT_EQ(checks, 0);
    EXPECT_NE(gTask.Solved, -1);
    EXPECT_TRUE(exportedTo_.isEmpty());
    EXPECT_EQ(ItemRowCount(gGridData), 0);
    EXPECT_EQ(CountMissingImportRows(), 0);
    EXPECT_EQ(CountZeroImportRows(), 0);
    // TOB and FROMB carry no definition and are not stored.
    EXPECT_EQ(storedMeasuredValues(),
              QStringList({"FEED|101.2|NULL|2024-03-08 09:00", "TOA|0|NULL|2024-03-08 09:00",
                           "FROMA|61|NULL|2024-03-08 09:00", "PRODUCT|NULL|NULL|2024-03-08 09:00"}));
    EXPECT_TRUE(IsMissingValue(gTask.Streams.MeasuredValue[6]));
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[2], 0);
}

TEST_F(PeriodCalculation, InModeTwoAnItemReadAsZeroBecomesUnmeasured)
{
    writeValues({{"FI101", "101200"}, {"FI102", "0"}, {"FI103", "61000"}});
    QStringList typesAtCheck;
    steps_.checkTask = [&typesAtCheck] {
        for (int s : {1, 2, 4, 6})
            typesAtCheck << GetMeasurementText(Kind::S, s);
        return false;
    };
    EXPECT_EQ(run(2).result, PeriodResult::NotCalculated);
    // TOA read as zero and PRODUCT not read at all are unmeasured.
    EXPECT_EQ(typesAtCheck, QStringList({"M", "N", "M", "N"}));

    // Mode 1 keeps the zero as a measured value.
    typesAtCheck.clear();
    gTask = gTaskSaved;
    run(1);
    EXPECT_EQ(typesAtCheck.value(1), QStringLiteral("M"));
}

// After a failed check the task is the saved one, with the export target it
// had: the next period still exports.
TEST_F(PeriodCalculation, AFailedCheckLeavesTheSavedTaskWithItsExportTarget)
{
    gTaskSaved.Target.clear();
    gTaskSaved.Streams.MeasuredValue[1] = 55;
    bool pass = false;
    steps_.checkTask = [&pass] { return pass; };
    EXPECT_EQ(run().result, PeriodResult::NotCalculated);
    EXPECT_EQ(gTask.Target, QStringLiteral("TRG"));
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[1], 55) << "the saved task, not the imported one";
    EXPECT_TRUE(exportedTo_.isEmpty());
    EXPECT_TRUE(log().contains(QStringLiteral("[08.03.2024 09:00; 08.03.2024 10:00): ") + GetText(775) +
                               QStringLiteral("\r\n         ") + GetText(387)))
        << log().toStdString();

    // The next period, here the same one again, is calculated and exported.
    pass = true;
    EXPECT_EQ(run().result, PeriodResult::Calculated) << log().toStdString();
    EXPECT_EQ(exportedTo_, QStringList({"TRG"}));
}

// The second target gets the same export; its failure changes nothing of
// the period's result or the task's own target.
TEST_F(PeriodCalculation, TheSecondTargetGetsTheSameExportAndItsFailureChangesNothing)
{
    gCfg.Target2Dtb = QStringLiteral("TRG2");
    EXPECT_EQ(run().result, PeriodResult::Calculated);
    EXPECT_EQ(exportedTo_, QStringList({"TRG", "TRG2"}));
    EXPECT_EQ(gTask.Target, QStringLiteral("TRG"));

    exportedTo_.clear();
    failingTarget_ = QStringLiteral("TRG2");
    gTask = gTaskSaved;
    EXPECT_EQ(run().result, PeriodResult::Calculated);
    EXPECT_EQ(exportedTo_, QStringList({"TRG", "TRG2"}));
    EXPECT_EQ(gTask.Target, QStringLiteral("TRG"));
}

// A gross-error run without a form skips a period whose import failed
// rather than calculate it with the values of the period before.
TEST_F(PeriodCalculation, AFailedImportSkipsThePeriod)
{
    int checks = 0;
    steps_.checkTask = [&checks] {
        ++checks;
        return true;
    };
    setMeasuredValuesReader([](StatusPanels*, int, int, const bool&, QString&) { return 0; });
    const QString skipped =
        QStringLiteral("[08.03.2024 09:00; 08.03.2024 10:00): ") + GetText(9891);
    struct Case {
        const char* mode;
        bool form;
        bool line;
    };
    for (const Case& c : {Case {"GEE", false, true}, Case {"GEE", true, false}, Case {"AC", false, false}}) {
        QFile::remove(gRunFiles.RunLog);
        gBatch.Mode = QString::fromLatin1(c.mode);
        CountingForm form;
        EXPECT_EQ(run(1, c.form ? &form : nullptr).result, PeriodResult::NotCalculated);
        EXPECT_EQ(log().contains(skipped), c.line) << c.mode << c.form << log().toStdString();
    }
    EXPECT_EQ(checks, 0);
}

// A run that leaves no results at all stops the caller's loop.
TEST_F(PeriodCalculation, ARunWithoutResultsStopsTheCaller)
{
    steps_.solve = [](int, StatusPanels*) {
        gTask.Solved = -1;
        gTaskResults = gTaskEmpty;
        return true;
    };
    const PeriodOutcome outcome = run();
    EXPECT_EQ(outcome.result, PeriodResult::NoResults);
    EXPECT_TRUE(stop_);
    EXPECT_FALSE(gImportOnly) << "the caller stores only imported values from then on";
    EXPECT_TRUE(exportedTo_.isEmpty());
}

TEST_F(PeriodCalculation, AVariantThatIsNotStoredIsNotCalculated)
{
    const PeriodOutcome outcome = run(1, nullptr, 2);
    EXPECT_EQ(outcome.result, PeriodResult::NotCalculated);
    EXPECT_FALSE(outcome.serviceMissing);
    EXPECT_TRUE(log().contains(GetText(9413).arg(2))) << log().toStdString();
    EXPECT_TRUE(exportedTo_.isEmpty());
}

TEST_F(PeriodCalculation, AStoredVariantIsCalculatedAndItsResultsExportedUnderItsNumber)
{
    // Variant 1 measures the feed at 105 t/h whatever the period imported.
    Db db;
    ASSERT_TRUE(OpenVariantsDatabase(db, false));
    db.close();
    ASSERT_TRUE(SaveTabVariant(1, QStringLiteral("High feed"), 0));
    ASSERT_TRUE(SaveVari2Row(VariantValue {1, "MF", 1, gTask.Streams.Name[1], 0, QString(), "T/H", "M", QString(),
                                           "2", "105"}));
    CloseVariantsDb();
    double feed = 0;
    int variant = -1;
    steps_.exportResults = [&](StatusPanels*) {
        feed = gTask.Streams.MeasuredValue[1];
        variant = gTask.Variant.Id;
        return true;
    };
    gBatchNoHistory = true;
    const PeriodOutcome outcome = run(1, nullptr, 1);
    EXPECT_EQ(outcome.result, PeriodResult::Calculated);
    EXPECT_DOUBLE_EQ(feed, 105);
    EXPECT_EQ(variant, 1);
    EXPECT_EQ(gVariantResult.Variant.Id, 1);
    EXPECT_EQ(gVariantResult.Solved, -1);
}

TEST_F(PeriodCalculation, StartValuesOfAVariantReachTheUnmeasuredVariablesOnly)
{
    gTask.Streams.Type[3] = QStringLiteral("N");
    gTask.Streams.MeasuredValue[3] = 40;
    gTask.Streams.MaxError[3] = 1;
    Table2D<QString> values(2, 8);
    const char* rows[3][9] = {{"TOB", "MF", "", "N", "41.25abc", "", "S", "3", "0"},
                              {"FEED", "MF", "", "N", "12", "", "S", "1", "0"},   // measured in the task
                              {"FROMA", "MF", "", "M", "13", "", "S", "4", "0"}};  // not a start value
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 9; ++c)
            values(r, c) = QString::fromLatin1(rows[r][c]);
    ApplyBatchValues(values);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[3], 41.25);
    EXPECT_DOUBLE_EQ(gTask.Streams.MaxError[3], 0);
    EXPECT_EQ(gTask.Streams.Type[3], QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[1], 101.2);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[4], 60.7);

    values(0, 4) = QStringLiteral("x");
    ApplyBatchValues(values);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[3], 0);
    // The empty table changes nothing.
    ApplyBatchValues(Table2D<QString>());
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[3], 0);
}

}  // namespace voran
