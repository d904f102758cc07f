// Variant runs on the mass-balance example: the values a variant's kind
// takes from the base run, the calculation of a variant, and the steps of
// the what-if solve wrapper with a scripted runner.
#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/config/run_flags.h"
#include "core/db/db_handle.h"
#include "core/db/db_openers.h"
#include "core/db/sql_variants.h"
#include "core/db/variants_db.h"
#include "core/messages/language_texts.h"
#include "core/platform/paths.h"
#include "core/messages/task_dialogs.h"
#include "core/task/task_model.h"
#include "core/task/task_records.h"
#include "core/task/task_sizing.h"
#include "scenarios/variants/variant_deltas.h"
#include "scenarios/variants/variant_inputs.h"
#include "scenarios/variants/variant_mode.h"
#include "scenarios/variants/variant_rows.h"
#include "scenarios/variants/variant_runs.h"
#include "solver/results/results_table.h"
#include "solver/run_base.h"
#include "solver/tool_runs.h"
#include "support/damaged_files.h"
#include "support/example_run.h"
#include "support/test_env.h"

#include <QFile>
#include <QSet>

#include <functional>

#include <gtest/gtest.h>

namespace voran {
namespace {

using test::recorder;

// Runs variants of the MASSBAL example and checks which task each step reads, changes or gives
// back. A variant is stored first, then a wrapper loads it, solves the base task before it where
// its kind asks for that, and solves the variant. Where a test must count or fail runs, a scripted
// runner replaces the engine through SetToolRunner; elsewhere the values come from real runs.
// Nearly everything passes through global task records and flags, so the fixture resets them
// around each test. The enumerators are stream numbers counted from 1, used as indexes into the
// stream arrays.
enum Stream { FEED = 1, TOA, TOB, FROMA, FROMB, PRODUCT };

// Loads the example anew for each test, because a run changes the global task. The counter `runs`
// belongs to the scripted runner and tells how often the engine would have been called.
class VariantRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test::freshFolder(QStringLiteral("variant_runs"));
        // Saved before the folders are redirected and before anything can fail: TearDown runs even
        // after a failed assertion in SetUp and copies this value back.
        folders = gFolders;
        gFolders.Conf = test::freshFolder(QStringLiteral("variant_runs_conf"));
        // The debug log of the runs with DEBUG set.
        gFolders.Logbook = gFolders.Conf;
        ASSERT_TRUE(test::loadExampleForRun(folder, QStringLiteral("MASSBAL")));
        gAppState = AppState {};
        gVariantMode = false;
        gCfg.Debug = 0;
        recorder().clear();
    }
    void TearDown() override
    {
        // The scripted runner holds a pointer to this fixture, so it must be gone before the
        // fixture is destroyed.
        SetToolRunner({});
        CloseVariantsDb();
        gAppState = AppState {};
        gCfg.Debug = 0;
        gTaskFile = TaskFileSpec {};
        gFolders = folders;
    }
    // A variant's header and its rows (kind, index, name, type, value, error).
    static void storeVariant(int vid, int kind, const QList<QStringList>& rows = {})
    {
        // A failed ASSERT_TRUE leaves only this helper; the calling test goes on with the failure
        // recorded.
        Db db;
        ASSERT_TRUE(OpenVariantsDatabase(db, false));
        db.close();
        ASSERT_TRUE(SaveTabVariant(vid, QStringLiteral("Variant %1").arg(vid), kind));
        // The fifth text of a row is passed twice, as the value and as the last member. {"MF",
        // "1", "FEED", "M", "105", "2"} gives type M, value 105, error 2 and again 105. The
        // component number is 0 throughout, so rows of concentrations cannot be stored this way.
        for (const QStringList& r : rows)
            ASSERT_TRUE(SaveVari2Row(VariantValue {vid, r[0], r[1].toInt(), r[2], 0, QString(), QStringLiteral("T/H"),
                                                   r[3], r[4], r[5], r[4]}));
        CloseVariantsDb();
    }
    QString runLog() const { return QString::fromUtf8(test::readFile(gRunFiles.RunLog)); }
    // A runner whose calls fail from call `failFrom` on (1 the first); a
    // call that succeeds leaves the task solved, after `onCall`.
    void scriptRuns(int failFrom, std::function<void(int)> onCall = {})
    {
        // failFrom and onCall are copied into the runner, while the count lives in the fixture.
        // Scripting again does not reset `runs`; a test that counts afresh sets it to 0 itself.
        SetToolRunner([this, failFrom, onCall](StatusPanels*) {
            ++runs;
            if (onCall)
                onCall(runs);
            ToolRunResult result;
            // With failFrom 0 no call fails, with 1 every call does, and with 2 the first succeeds
            // and the later ones fail.
            if (failFrom > 0 && runs >= failFrom) {
                result.code = 333;
                return result;
            }
            // A successful engine run marks the program's own task as solved, so this runner suits
            // only callers that pass the program's task records.
            gTask.Solved = -1;
            result.solved = true;
            return result;
        });
    }

    QString folder;
    FolderSet folders;
    int runs = 0;
};

TEST_F(VariantRuns, EachKindTakesTheBaseRunsValuesOfTheRowsItNames)
{
    // The base run of the example: TOB and FROMB were not measured before it.
    const TaskModel before = gTask;
    // The copy above has to be taken before this call, since the rule needs to know what was
    // measured before the base run changed the task.
    ASSERT_EQ(RunBase(), 0);
    ASSERT_TRUE(RunSolved());
    Table2D<QString> results;
    ASSERT_EQ(LoadResultsToArray(results), 0);
    // Kind 0 takes nothing, kind 1 the streams that were not measured, kind 2 all six.
    const struct {
        int kind;
        QSet<QString> taken;
    } cases[] = {
        {0, {}},
        {1, {"TOB", "FROMB"}},
        {2, {"FEED", "TOA", "TOB", "FROMA", "FROMB", "PRODUCT"}},
    };
    for (const auto& c : cases) {
        storeVariant(1, c.kind);
        // Each kind starts from an untouched copy, otherwise values taken for one kind would count
        // for the next.
        Table2D<QString> table = results;
        ApplyVariantValueRule(1, table, before, gTaskSolved);
        QSet<QString> taken;
        // A row counts as taken when its column 4 differs from the results. This relies on the
        // base run giving a value whose text differs from the one entered.
        for (int r = 1; r <= table.Upper1(); ++r) {
            if (table(r, 4) == results(r, 4))
                continue;
            // What replaces column 4 must be the base run's value, held in column 6.
            EXPECT_EQ(table(r, 4), results(r, 6)) << table(r, 1).toStdString();
            taken.insert(table(r, 1).trimmed());
        }
        EXPECT_EQ(taken, c.taken) << c.kind;
    }
}

TEST_F(VariantRuns, AVariantIsCalculatedWithoutChangingTheCallersTask)
{
    storeVariant(1, 1, {{"MF", "1", "FEED", "M", "105", "2"}});
    const QString copy = folder + QStringLiteral("MASSBAL@V1.BDT");
    for (const int debug : {0, 1}) {
        gCfg.Debug = debug;
        {
            // A file is planted under the name of the debug copy, so a run without debugging has
            // to remove it and not merely refrain from writing one.
            QFile earlier(copy);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("left from an earlier run");
        }
        gTaskSaved = gTask;
        // The title makes the saved task differ from gTask; if the run copied one over the other,
        // the comparison below would notice.
        gTaskSaved.Title = QStringLiteral("as the main window saved it");
        const TaskModel saved = gTaskSaved;
        TaskModel caller = gTask;
        EXPECT_TRUE(variants::CalculateVariantWithImport(ProgramTaskRecords(), 1, {})) << debug;
        // The variant's number is the one change the call may leave in the caller's task.
        caller.Variant.Id = 1;
        EXPECT_TRUE(gTask == caller) << debug;
        EXPECT_TRUE(gTaskSaved == saved) << debug;
        EXPECT_EQ(gVariantResult.Variant.Id, 1);
        EXPECT_EQ(gVariantResult.Solved, -1);
        // The 105 of the stored row has reached the solved variant, while gTask keeps its own
        // FEED.
        EXPECT_DOUBLE_EQ(gVariantResult.Streams.MeasuredValue[FEED], 105);
        EXPECT_EQ(gTaskResults.Variant.Id, 1);
        // With debug 0 the planted file is gone, with debug 1 a file of that name exists.
        EXPECT_EQ(QFile::exists(copy), debug != 0) << debug;
        // The flags are those of the caller again.
        EXPECT_FALSE(gWhatIfRun);
        EXPECT_FALSE(gAppState.LibraryMode);
        EXPECT_FALSE(gSilentRun);
    }
}

TEST_F(VariantRuns, AFailingBaseRunBeepsAndCalculatesNothing)
{
    storeVariant(1, 1);
    scriptRuns(1);
    TaskModel caller = gTask;
    EXPECT_FALSE(variants::CalculateVariantWithImport(ProgramTaskRecords(), 1, {}));
    // One call means the variant itself was not tried after its base run failed.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(recorder().beeps, 1);
    caller.Variant.Id = 1;
    EXPECT_TRUE(gTask == caller);
    // The result record names the variant even when nothing was calculated.
    EXPECT_EQ(gVariantResult.Variant.Id, 1);
}

TEST_F(VariantRuns, TheSolveWrapperEndsAtTheStepThatFailed)
{
    const QString refused = QStringLiteral("Erroneous or incomplete task !");
    const QString variantsFile = folder + QStringLiteral("MASSBAL@V.DB");
    // Kinds 1 and 2 solve the base task first, kind 0 does not. So a runner failing from call 1
    // ends kind 1 at WhatIfBaseRun but kind 0 at WhatIfRunFailed. A step is reached only if the
    // ones before it succeed, which is why each case spoils exactly one thing.
    const struct {
        const char* what;
        int kind;
        int failFrom;
        bool removeFileAtBaseRun;
        bool inconsistent;
        int step;
    } cases[] = {
        {"the base run fails", 1, 1, false, false, WhatIfBaseRun},
        {"the variant cannot be loaded", 1, 0, true, false, WhatIfVariantNotLoaded},
        {"the task check fails", 0, 0, false, true, WhatIfCheckFailed},
        {"the run fails", 0, 1, false, false, WhatIfRunFailed},
        {"the variant of kind 2 solves", 2, 0, false, false, WhatIfSolved},
    };
    const TaskModel example = gTask;
    for (const auto& c : cases) {
        // The log is emptied for each case, or a refusal from an earlier one would be found again.
        QFile::remove(gRunFiles.RunLog);
        CloseVariantsDb();
        QFile::remove(variantsFile);
        storeVariant(1, c.kind, {{"MF", "1", "FEED", "M", "105", "2"}});
        gTask = example;
        if (c.inconsistent) {
            // The count is raised first and the arrays resized to it; only then does index i exist
            // to be written.
            const int i = ++gTask.Equations.Count;
            ResizeModelArrays();
            gTask.Equations.Name[i] = QStringLiteral("UE1");
            // The opening parenthesis is never closed, so the task check has to reject the
            // equation.
            gTask.Equations.Code[i] = QStringLiteral("([S<1>]-[S<2>]");
            gTask.Equations.Kind[i] = kEquationBalance;
        }
        gTask.Variant.Id = 1;
        // Taken after the equation and the variant's number are set, because a failed solve must
        // give back exactly this state.
        const TaskModel kept = gTask;
        runs = 0;
        scriptRuns(c.failFrom, [&](int call) {
            // The file disappears during the base run, after the wrapper has started, so loading
            // the variant afterwards fails.
            if (c.removeFileAtBaseRun && call == 1) {
                CloseVariantsDb();
                QFile::remove(variantsFile);
            }
        });
        WhatIfRun run;
        EXPECT_EQ(RunWhatIfTask(ProgramTaskRecords(), run), c.step) << c.what;
        EXPECT_EQ(run.step, c.step) << c.what;
        // Only these two steps refuse the task; a run that fails is not reported with this text.
        const bool refusedTask = c.step == WhatIfVariantNotLoaded || c.step == WhatIfCheckFailed;
        EXPECT_EQ(runLog().contains(refused), refusedTask) << c.what;
        if (c.step == WhatIfSolved) {
            EXPECT_TRUE(run.solved);
            EXPECT_EQ(runs, 2) << "the base task first, then the variant";
            EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[FEED], 105);
        } else {
            // Whatever the wrapper had loaded or solved by then must be undone when it stops
            // early.
            EXPECT_TRUE(gTask == kept) << c.what;
        }
    }
}

// The caller's table receives the rows a variant of kind 1 takes over from
// its base run (the batch periods carry them on); without one nothing is
// handed over.
TEST_F(VariantRuns, AVariantHandsTheStartValuesItTookToTheCallersTable)
{
    storeVariant(1, 1, {{"MF", "1", "FEED", "M", "105", "2"}});
    const TaskModel base = gTask;
    gTask.Variant.Id = 1;
    gTask.Variant.Param = 1;
    Table2D<QString> startValues;
    WhatIfRun run;
    // The options hold the panels first, none here, and then the table to fill.
    ASSERT_EQ(RunWhatIfTask(ProgramTaskRecords(), run, {nullptr, &startValues}), WhatIfSolved);
    QSet<QString> taken;
    // This table is read from row 0 with the name in column 0, unlike the results table, whose
    // rows are read from 1 with the name in column 1.
    for (int r = 0; r <= startValues.Upper1(); ++r)
        taken.insert(startValues.At(r, 0).trimmed());
    EXPECT_EQ(taken, (QSet<QString> {"TOB", "FROMB"}));
    // The solved run left the variant's values in gTask, so the task is set back before the same
    // variant is run without a table.
    gTask = base;
    gTask.Variant.Id = 1;
    gTask.Variant.Param = 1;
    EXPECT_EQ(RunWhatIfTask(ProgramTaskRecords(), run), WhatIfSolved);
}

// Every run of a variant, the base run included, shows its progress in the
// panels its caller handed over.
TEST_F(VariantRuns, TheRunsOfAVariantGetTheCallersPanels)
{
    storeVariant(1, 1, {{"MF", "1", "FEED", "M", "105", "2"}});
    gTask.Variant.Id = 1;
    QList<StatusPanels*> given;
    // The runner only notes the pointer it gets and reports success, so the list holds one entry
    // per engine call.
    SetToolRunner([&given](StatusPanels* panels) {
        given.append(panels);
        gTask.Solved = -1;
        ToolRunResult result;
        result.solved = true;
        return result;
    });
    // The address of the list serves as a recognisable value. It is no real panels object, so
    // nothing may read through it.
    StatusPanels* const panels = reinterpret_cast<StatusPanels*>(&given);
    EXPECT_EQ(RunWhatIfModel(ProgramTaskRecords(), WhatIfMessages::Silent, {panels}), 0);
    EXPECT_EQ(given, (QList<StatusPanels*> {panels, panels})) << "the base task first, then the variant";
}

TEST_F(VariantRuns, TheSilentWrapperGivesTheModesBack)
{
    // The flags are checked inside the runner because they hold only while the wrapper is at work.
    scriptRuns(0, [](int) {
        EXPECT_TRUE(gAppState.LibraryMode);
        EXPECT_TRUE(gSilentRun);
        EXPECT_TRUE(gAppState.AutomaticMode);
    });
    // Switched on beforehand, so that giving the mode back can be told from clearing it.
    gAppState.AutomaticMode = true;
    EXPECT_EQ(RunWhatIfModel(ProgramTaskRecords(), WhatIfMessages::Silent), 0);
    EXPECT_TRUE(gAppState.AutomaticMode);
    EXPECT_FALSE(gAppState.LibraryMode);
    EXPECT_FALSE(gSilentRun);
    // The interactive wrapper is the reverse case: it switches the automatic mode off for the run
    // and back on afterwards.
    scriptRuns(0, [](int) { EXPECT_FALSE(gAppState.AutomaticMode || gAppState.LibraryMode || gSilentRun); });
    EXPECT_EQ(RunWhatIfModel(ProgramTaskRecords(), WhatIfMessages::Interactive), 0);
    EXPECT_TRUE(gAppState.AutomaticMode);
}

TEST_F(VariantRuns, AVariantThatIsNotStoredIsRefused)
{
    // The engine would succeed if called, so a count of 0 shows that the refusal comes before any
    // run.
    scriptRuns(0);
    gAppState.AutomaticMode = true;
    EXPECT_FALSE(variants::CalculateVariantWithImport(ProgramTaskRecords(), 3, {}));
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(runLog().contains(GetText(9413).arg(3)));
}

// A variants file that fails its check is named as damaged, never said to
// lack the variant, and is left as it is.
TEST_F(VariantRuns, ADamagedVariantsFileIsNamedAndLeftAsItIs)
{
    storeVariant(1, 0);
    const QString file = paths::databaseFile(VariantsFilePath());
    // The sound bytes are kept to rebuild the file for each kind of damage.
    const QByteArray sound = test::readFile(file);
    const struct {
        const char* what;
        std::function<bool()> damage;
    } cases[] = {
        {"header", [&] { return test::DestroyFileHeader(file); }},
        {"table list", [&] { return test::DestroyTableList(file); }},
        {"no database", [&] {
             // The whole content is replaced by 4096 letters; comparing the written length catches
             // a short write.
             QFile f(file);
             return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(QByteArray(4096, 'x')) == 4096;
         }},
    };
    scriptRuns(0);
    gAppState.AutomaticMode = true;
    for (const auto& c : cases) {
        {
            // The block ends before the damage is done, because leaving it closes the file and
            // writes out its buffer.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(sound);
        }
        ASSERT_TRUE(c.damage()) << c.what;
        // Read after the damage, so the last comparison detects any repair or rewriting by the
        // run.
        const QByteArray damaged = test::readFile(file);
        QFile::remove(gRunFiles.RunLog);
        EXPECT_FALSE(variants::CalculateVariantWithImport(ProgramTaskRecords(), 1, {})) << c.what;
        // The run may have left the shared handle open; it is closed before the file is compared
        // and rewritten.
        CloseVariantsDb();
        EXPECT_EQ(runs, 0) << c.what;
        EXPECT_TRUE(runLog().contains(GetText(9383).arg(file).arg(1))) << c.what << runLog().toStdString();
        // Saying that the variant is not stored would mislead here, since the file could not be
        // read at all.
        EXPECT_FALSE(runLog().contains(GetText(9413).arg(1))) << c.what;
        EXPECT_EQ(test::readFile(file), damaged) << c.what;
    }
}

// Runs handed task records other than the program's work on those: what
// they make lands there, and the program's saved task stays as it was, its
// task too where the engine's settings and check do not run (those hold the
// variant in and convert the program's task); it is never solved by them.
TEST_F(VariantRuns, ARunWorksOnTheTaskRecordsItIsGiven)
{
    storeVariant(1, 0, {{"MF", "1", "FEED", "M", "105", "2"}});
    const TaskModel program = gTask;
    const TaskModel programSaved = gTaskSaved;
    const int guiMode = gGuiMode;
    using Step = std::function<bool(const TaskRecords&)>;
    const struct {
        const char* what;
        Step run;
        Step landed;
        bool programTaskKept;
    } cases[] = {
        {"a stored variant loaded", [](const TaskRecords& r) { return LoadVariant(r.task, 1, r.task); },
         [](const TaskRecords& r) { return r.task.Variant.Id == 1 && r.task.Streams.MeasuredValue[FEED] == 105; },
         true},
        {"a variant opened into the task",
         [](const TaskRecords& r) { return variants::OpenVariantIntoTask(r, 1, QStringLiteral("Variant 1"), 0); },
         [](const TaskRecords& r) {
             // Opening a variant fills the task and its saved copy alike, so the opened variant
             // does not look changed.
             return r.saved == r.task && r.saved.Variant.Id == 1 && r.saved.Streams.MeasuredValue[FEED] == 105;
         },
         true},
        {"a what-if solve of the variant",
         [](const TaskRecords& r) {
             r.task.Variant.Id = 1;
             WhatIfRun run;
             return RunWhatIfTask(r, run) == WhatIfSolved && run.solved;
         },
         [](const TaskRecords& r) { return r.task.Solved == -1 && r.task.Streams.MeasuredValue[FEED] == 105; },
         false},
    };
    for (const auto& c : cases) {
        // Only `task` starts as a copy of the program's task; the other five start empty, so
        // anything found in them was put there by the case.
        TaskModel task = program, saved, solved, solvedInternal, results, variant;
        // The records refer to these locals and do not copy them, which lets a const TaskRecords
        // still change the task behind it.
        const TaskRecords records {task, saved, solved, solvedInternal, results, variant};
        // The scripted engine solves the task of the records given.
        SetToolRunner([&task](StatusPanels*) {
            // The runner refers to this pass's local task; the next pass replaces it and TearDown
            // removes the last.
            task.Solved = -1;
            ToolRunResult result;
            result.solved = true;
            return result;
        });
        EXPECT_TRUE(c.run(records)) << c.what;
        EXPECT_TRUE(c.landed(records)) << c.what;
        if (c.programTaskKept)
            EXPECT_TRUE(gTask == program) << c.what;
        // Checked for every case, including the solve that may alter other parts of the program's
        // task.
        EXPECT_EQ(gTask.Solved, program.Solved) << c.what;
        EXPECT_TRUE(gTaskSaved == programSaved) << c.what;
        // Opening a variant can switch these modes, and TearDown does not set them back.
        gVariantMode = false;
        gGuiMode = guiMode;
    }
}

}  // namespace
}  // namespace voran
