// Variant mode on the mass-balance example with a measured temperature:
// opening a variant into the task, saving its changes, saving it under a
// new number, and the task file that is never written meanwhile.
#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/db/db_access.h"
#include "core/db/db_handle.h"
#include "core/db/db_openers.h"
#include "core/db/sql_variants.h"
#include "core/db/variants_db.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/messages/task_dialogs.h"
#include "core/messages/task_texts.h"
#include "core/task/task_model.h"
#include "scenarios/variants/variant_mode.h"
#include "scenarios/variants/variant_rows.h"
#include "support/example_run.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_file.h"

#include <QFile>

#include <gtest/gtest.h>

namespace voran {
namespace {

using test::recorder;

// Indices count from 1 and serve both for the arrays of the task and as the QID of the stored
// rows.
enum Stream { FEED = 1, TOA };

// Each case starts with variant 1 already opened into gTask: the set-up loads the example, keeps
// it as gSnapTask, stores a header, one row and an export tags file, and then opens the variant.
// The cases edit gTask, script the answers to messages and dialogs, call the variant commands and
// compare the stored rows and the kept copies gVariantLoaded and gVariantMerged. All of this is
// global state, which the tear-down resets.
class VariantMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test::freshFolder(QStringLiteral("variant_mode"));
        gFolders.Conf = test::freshFolder(QStringLiteral("variant_mode_conf"));
        ASSERT_TRUE(test::loadExampleForRun(folder, QStringLiteral("MASSBAL")));
        test::AddVariable(gTask.Temperatures, QStringLiteral("TFEED"), QStringLiteral("M"), 20, 1, QStringLiteral("C"));
        gAppState = AppState {};
        recorder().clear();
        // Both copies are made after TFEED is added and before the variant is opened, so they hold
        // the base task with the new temperature.
        gTaskBeforeCalc = gTask;
        gSnapTask = gTask;
        // Variant 1 measures the feed at 105 t/h.
        Db db;
        // Opening makes the file; the handle is closed at once, since the save functions below do
        // their own opening.
        ASSERT_TRUE(OpenVariantsDatabase(db, false));
        db.close();
        ASSERT_TRUE(SaveTabVariant(1, QStringLiteral("Summer"), 0));
        ASSERT_TRUE(SaveVari2Row(VariantValue {1, "MF", FEED, "FEED", 0, QString(), "T/H", "M", QString(), "2", "105"}));
        CloseVariantsDb();
        writeExportTags(1, "[TAGS]\r\nFEED=SUMMER.FEED\r\n");
        gTask = gSnapTask;
        // A fatal failure in the set-up keeps the test body from running, so no case starts
        // without an open variant.
        ASSERT_TRUE(variants::OpenVariantIntoTask(ProgramTaskRecords(), 1, QStringLiteral("Summer"), 0));
    }
    void TearDown() override
    {
        CloseVariantsDb();
        gVariantMode = false;
        gGuiMode = GuiModeNone;
        gAppState = AppState {};
        gTaskFile = TaskFileSpec {};
    }
    void writeExportTags(int vid, const QByteArray& text) const
    {
        QFile file(VariantFilePath(vid, QStringLiteral(".EXP")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // A file whose rows take no insert.
    static void refuseRows(bool refuse)
    {
        // The shared connection is closed first, so the trigger is changed through a handle of its
        // own and the next access opens the file anew.
        CloseVariantsDb();
        Db db;
        ASSERT_TRUE(OpenVariantsDatabase(db, false));
        // The trigger aborts each insert into VARIANTS2, which makes a save fail at its rows. IF
        // EXISTS lets the drop run where no trigger was set.
        ASSERT_TRUE(ExecuteSql(db,
                               SqlStatement(refuse ? QStringLiteral("CREATE TRIGGER REFUSE BEFORE INSERT ON VARIANTS2 "
                                                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                                   : QStringLiteral("DROP TRIGGER IF EXISTS REFUSE"))));
        db.close();
    }
    // "QTP QID QNM MTP MVAL" of every stored row of a variant.
    static QStringList rows(int vid)
    {
        QStringList out;
        // The last field is VVAL, the value of the variant, so the set-up's row reads "MF 1 FEED M
        // 105".
        for (const VariantValue& r : ReadVariantRows(vid))
            out << QStringList {r.qtp, QString::number(r.qid), r.qnm, r.mtp, r.vval}.join(u' ');
        CloseVariantsDb();
        // Sorted, so the comparison does not depend on the order in which the rows are read.
        out.sort();
        return out;
    }

    QString folder;
};

TEST_F(VariantMode, OpeningMakesTheTaskTheVariantAndKeepsItsCopies)
{
    EXPECT_EQ(gTask.Variant.Id, 1);
    EXPECT_EQ(gTask.Variant.Description, QStringLiteral("Summer"));
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[FEED], 105);
    // TOA has no row in the variant and keeps the value of the base task.
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[TOA], gSnapTask.Streams.MeasuredValue[TOA]);
    EXPECT_TRUE(gTaskSaved == gTask);
    EXPECT_TRUE(gVariantLoaded == gTask);
    EXPECT_TRUE(gVariantMerged == gTask);
    EXPECT_TRUE(gVariantMode);
    EXPECT_EQ(gGuiMode, GuiModeVariant);
    // The task file is never written while the variant is held.
    EXPECT_FALSE(WriteTaskFile(folder + QStringLiteral("MASSBAL.BDT")));
    EXPECT_EQ(gTaskWriteFailure, TaskText(9421));
}

TEST_F(VariantMode, SaveWithoutAChangeAsksNothingAndWritesNothing)
{
    const QStringList before = rows(1);
    EXPECT_TRUE(variants::SwitchVariantData(ProgramTaskRecords(), nullptr, 1));
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_EQ(rows(1), before);
}

TEST_F(VariantMode, SaveAfterAnEditWritesExactlyTheDifferingRows)
{
    gTask.Streams.MeasuredValue[TOA] = 61;
    // The answer has to be scripted before the call, because the question is asked while it runs.
    recorder().scriptAnswer(MsgAnswer::Yes);
    EXPECT_TRUE(variants::SwitchVariantData(ProgramTaskRecords(), nullptr, 1));
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(2052) + " #1:\r\n" + GetText(2053) + " ?");
    // FEED was not edited now but still differs from the base task, so its row is written again
    // beside the new one for TOA.
    EXPECT_EQ(rows(1), (QStringList {"MF 1 FEED M 105", "MF 2 TOA M 61"}));
    EXPECT_TRUE(gVariantLoaded == gTask);
    EXPECT_EQ(gTask.Solved, 0);
}

TEST_F(VariantMode, AFailedSaveLeavesTheTaskAndTheStoredRows)
{
    // The three cases stop the save at different points: at the question, at the task check before
    // it, and at the insert after it. At -300 degrees Celsius the temperature lies below absolute
    // zero; 20 is the value it already has.
    const struct {
        const char* what;
        bool answerNo;
        double temperature;
        bool refuseRows;
    } cases[] = {
        {"answered No", true, 20, false},
        {"the task check fails", false, -300, false},
        {"the file refuses a row", false, 20, true},
    };
    const QStringList before = rows(1);
    const TaskModel opened = gTask;
    for (const auto& c : cases) {
        gTask = opened;
        gTask.Streams.MeasuredValue[TOA] = 61;
        gTask.Temperatures.MeasuredValue[1] = c.temperature;
        refuseRows(c.refuseRows);
        // Taken after the edits, because a failed save must keep what the user has entered, not go
        // back to the opened variant.
        const TaskModel edited = gTask;
        recorder().clear();
        recorder().scriptAnswer(c.answerNo ? MsgAnswer::No : MsgAnswer::Yes);
        EXPECT_FALSE(variants::SwitchVariantData(ProgramTaskRecords(), nullptr, 1)) << c.what;
        EXPECT_TRUE(gTask == edited) << c.what;
        // In the third case the failure comes only at the insert, and even then the old rows must
        // still be there.
        EXPECT_EQ(rows(1), before) << c.what;
        EXPECT_GE(recorder().beeps, 1) << c.what;
        // Only a task that passed its check is asked about.
        ASSERT_FALSE(recorder().shown.empty()) << c.what;
        // The question text is expected for 20 degrees only; at -300 another message comes first.
        EXPECT_EQ(recorder().shown[0].text.startsWith(GetText(2052)), c.temperature > -273) << c.what;
        EXPECT_TRUE(gVariantLoaded == opened) << c.what;
        EXPECT_TRUE(gVariantMerged == opened) << c.what;
        // Without dropping the trigger, it would stay in the file for whatever is stored next.
        refuseRows(false);
    }
}

TEST_F(VariantMode, SaveAsStoresTheShownVariantWithItsEditsUnderTheNextNumber)
{
    // A second variant, the highest stored, whose rows must not be copied.
    ASSERT_TRUE(SaveTabVariant(2, QStringLiteral("Winter"), 0));
    ASSERT_TRUE(SaveVari2Row(VariantValue {2, "MF", TOA, "TOA", 0, QString(), "T/H", "M", QString(), "2", "50"}));
    CloseVariantsDb();
    writeExportTags(2, "[TAGS]\r\nFEED=WINTER.FEED\r\n");
    gTask.Streams.MeasuredValue[TOA] = 61;
    // Stands in for the name dialog: it has to offer the description of the shown variant and
    // hands the new one back in the same global.
    recorder().onModal("frmRenam", [] {
        EXPECT_EQ(gNameDialog.Name, QStringLiteral("Summer"));
        gNameDialog.Name = QStringLiteral("Late summer");
        gCancelled = false;
    });
    EXPECT_TRUE(variants::SaveAsNewVariant(ProgramTaskRecords(), nullptr, 1));
    EXPECT_EQ(gTask.Variant.Id, 3);
    EXPECT_EQ(gTask.Variant.Description, QStringLiteral("Late summer"));
    EXPECT_EQ(rows(3), (QStringList {"MF 1 FEED M 105", "MF 2 TOA M 61"}));
    // The edit of TOA goes to the new variant alone; the one it was made from keeps its stored
    // row.
    EXPECT_EQ(rows(1), (QStringList {"MF 1 FEED M 105"}));
    // The tags come from variant 1, which is shown, and not from variant 2, the highest stored.
    EXPECT_EQ(test::readFile(VariantFilePath(3, QStringLiteral(".EXP"))), QByteArray("[TAGS]\r\nFEED=SUMMER.FEED\r\n"));
    QString description, kind;
    EXPECT_TRUE(ReadVariantHeader(3, description, kind));
    EXPECT_EQ(description, QStringLiteral("Late summer"));
    EXPECT_TRUE(gVariantLoaded == gTask);
    // Cancelled, nothing is stored.
    recorder().onModal("frmRenam", [] { gCancelled = true; });
    const TaskModel shown = gTask;
    EXPECT_FALSE(variants::SaveAsNewVariant(ProgramTaskRecords(), nullptr, 3));
    EXPECT_TRUE(gTask == shown);
    // The highest number is 3, so a cancelled attempt has used up none.
    EXPECT_EQ(NextVariantNumber(), 4);
}

TEST_F(VariantMode, RemovingAVariantTakesItsRowsHeaderAndExportTagsAndKeepsItsNumberGiven)
{
    EXPECT_TRUE(variants::RemoveVariant(nullptr, 1));
    EXPECT_TRUE(rows(1).isEmpty());
    QString description, kind;
    EXPECT_FALSE(ReadVariantHeader(1, description, kind));
    CloseVariantsDb();
    EXPECT_FALSE(QFile::exists(VariantFilePath(1, QStringLiteral(".EXP"))));
    // No variant is left, yet the next number is 2 and not 1: a number once given is not handed
    // out again.
    EXPECT_EQ(NextVariantNumber(), 2);
}

TEST_F(VariantMode, SaveAsWithoutAStoredVariantDoesNothing)
{
    // The connection is closed before the file is removed, since some platforms refuse to delete
    // an open file.
    CloseVariantsDb();
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("MASSBAL@V.DB")));
    recorder().clear();
    EXPECT_FALSE(variants::SaveAsNewVariant(ProgramTaskRecords(), nullptr, 1));
    // The call has to give up before the name dialog, not after it.
    EXPECT_TRUE(recorder().modalsShown.isEmpty());
}

}  // namespace
}  // namespace voran
