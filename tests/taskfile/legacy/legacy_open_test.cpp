// Opening task files of every older format: each opens, is converted and
// rewritten in the current format, and the old file is kept byte for byte.
#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/task_texts.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "support/qt_print.h"
#include "support/test_env.h"
#include "taskfile/legacy/legacy_readers.h"
#include "taskfile/task_compare.h"
#include "taskfile/task_file.h"
#include "taskfile/task_file_items.h"
#include "taskfile/task_file_version.h"
#include "taskfile/task_open.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace voran {
namespace {

// Gives the raw bytes of a sample, line ends included, so that tests can compare or edit them
// exactly. PutPlant takes an empty result to mean that the sample has no such file.
QByteArray fixture(const QString& name)
{
    return test::readFile(test::sourceDir() + QStringLiteral("tests/taskfile/legacy/fixtures/") + name);
}

class LegacyOpen : public ::testing::Test {
protected:
    // Puts the globals that opening a task depends on back to their defaults. The tests that loop
    // over cases call it again by hand for each case. It also drops the modal handlers, so a test
    // must register its handler after this call. The open task in gTask is not reset.
    void SetUp() override
    {
        folder = test::freshFolder(QStringLiteral("legacy"));
        gFolders.Conf = test::freshFolder(QStringLiteral("conf"));
        gFolders.Task = folder;
        gAppState = AppState {};
        gCfg = TypeCFG {};
        test::recorder().clear();
        test::recorder().modalHandlers.clear();
    }
    // WriteOnly truncates, so a second Put under the same name replaces the whole file. A failed
    // ASSERT leaves only this helper, and the calling test goes on. The name may contain a
    // subfolder, as in PLANT.106/keep.
    void Put(const QString& name, const QByteArray& bytes)
    {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The fixture as PLANT.BDT, with its side files as PLANT.GRT and PLANT.IMP.
    QByteArray PutPlant(const QString& fixtureName)
    {
        const QByteArray bytes = fixture(fixtureName + QStringLiteral(".BDT"));
        // The task file itself is required. Without this check a mistyped fixture name would put
        // an empty PLANT.BDT in place and fail later with a misleading message.
        EXPECT_FALSE(bytes.isEmpty()) << fixtureName.toStdString();
        Put(QStringLiteral("PLANT.BDT"), bytes);
        for (const char* ext : {".GRT", ".IMP"}) {
            const QByteArray side = fixture(fixtureName + QString::fromLatin1(ext));
            // A side file is optional. Where the sample has none, nothing is written, because an
            // empty PLANT.GRT would be a different situation from a missing one.
            if (!side.isEmpty())
                Put(QStringLiteral("PLANT") + QString::fromLatin1(ext), side);
        }
        // Only the task file's bytes are returned, because that is the file whose kept copy the
        // tests compare.
        return bytes;
    }
    // OpenTask takes no arguments and finds its file through gTaskFile, so folder and name are set
    // before each call. The name goes in without its extension.
    bool Open()
    {
        gTaskFile.Folder = folder;
        gTaskFile.Name = QStringLiteral("PLANT");
        return OpenTask();
    }
    // Gives the latest message as text for a failed assertion. Calling back() on an empty list is
    // undefined, so the case without messages is answered first with an empty string.
    static std::string LastMessage()
    {
        const auto& shown = test::recorder().shown;
        return shown.empty() ? std::string() : shown.back().text.toStdString();
    }
    QString Path(const char* ext) const { return folder + QStringLiteral("PLANT") + QString::fromLatin1(ext); }
    // Takes the version from the first item of the file on disk, not from any global, so it shows
    // what was really written. The number can be compared with kCurrentFormatVersion.
    int FirstVersion() const
    {
        TaskFileItemReader r(QString::fromUtf8(test::readFile(Path(".BDT"))));
        QString first;
        r.readText(first);
        return VersionToNumber(first);
    }
    QString folder;
};

// What every converted sample holds, read back from the rewritten file.
void expectCommonPlant(const TaskModel& t, const FlowsheetLayout& l)
{
    // The lists are read from index 1 up to Count; index 0 is not one of the counted items. The
    // same numbers hold for each sample, so a new fixture must describe this same plant.
    EXPECT_EQ(t.Streams.Count, 3);
    EXPECT_EQ(t.Streams.Name.value(1), QStringLiteral("S1"));
    EXPECT_EQ(t.Streams.Name.value(3), QStringLiteral("Q1"));
    EXPECT_DOUBLE_EQ(t.Streams.MeasuredValue.value(1), 10);
    EXPECT_DOUBLE_EQ(t.Streams.MaxError.value(1), 0.5);
    EXPECT_EQ(t.Components.Count, 2);
    EXPECT_EQ(t.Components.Name.value(2), QStringLiteral("NACL"));
    EXPECT_EQ(t.Nodes.Count, 2);
    EXPECT_EQ(t.Nodes.Id.value(1), QStringLiteral("N1"));
    EXPECT_EQ(t.Reactions.Count, 1);
    EXPECT_DOUBLE_EQ(t.Reactions.Coef.At(1, 2), -1);
    EXPECT_EQ(t.Reactors.Count, 1);
    EXPECT_EQ(t.Reactors.Reactions.At(1, 1), 1);
    EXPECT_EQ(t.Temperatures.Name.value(1), QStringLiteral("T1"));
    EXPECT_DOUBLE_EQ(t.Temperatures.MeasuredValue.value(1), 80);
    EXPECT_EQ(t.HeatFunctions.Count, 1);
    EXPECT_DOUBLE_EQ(t.HeatFunctions.Coef.At(1, 4), 5);
    EXPECT_EQ(t.Exchangers.Count, 1);
    EXPECT_EQ(t.Exchangers.HotStream.value(1), 2);
    EXPECT_EQ(t.HeatNodes.Count, 1);
    EXPECT_EQ(t.Units.FlowRate, QStringLiteral("T/H"));
    // Compared with the task's own balance basis instead of a constant, so the check holds
    // whichever basis a sample uses.
    EXPECT_EQ(t.FlowBasis.value(1), t.BalanceBasis);
    EXPECT_EQ(t.YieldGroups.Count, 0);
    EXPECT_EQ(l.NodeX1.value(2), 190);
    EXPECT_EQ(l.SegmentCount.value(2), 2);
    // Stream 2 has two segments, so (2, 2) is its last one. A layout cut off after the first
    // segment would fail here.
    EXPECT_EQ(l.SegmentY2.At(2, 2), 100);
    EXPECT_EQ(l.ExchangerX.value(1), 150);
    EXPECT_TRUE(l.PictureName.isEmpty());
}

// The converted task as the current format stores it: the old format's
// property members, the concentrations of energy streams and the old spelling
// of the water density call are not part of it.
TaskModel storedForm(TaskModel t)
{
    // The parameter is a copy, so the caller's task keeps its old members. Only these three are
    // zeroed; Variable, Value and Equation stay and are still compared with the file that is read
    // back.
    for (QList<StreamProperty>* list : {&t.Diameter, &t.Density, &t.Viscosity, &t.LegacyProperty, &t.FlowPreproc})
        for (StreamProperty& p : *list) {
            p.Defined = 0;
            p.LegacyValue = 0;
            p.LegacyType = 0;
        }
    ComponentList& m = t.Components;
    for (int i = 1; i <= t.Streams.Count; ++i) {
        // Only energy streams lose their concentrations, and only in a task with two or more
        // components. In the other cases the values stay, so the comparison still covers them.
        if (m.Count < 2 || t.Energy.value(i) != 1)
            continue;
        for (int c = 1; c <= m.Count; ++c) {
            m.ConcType(i, c).clear();
            m.ConcMeasured(i, c) = 0;
            m.ConcMaxError(i, c) = 0;
            m.ConcValueText(i, c).clear();
            m.ConcSource(i, c).clear();
            m.ConcExportTag(i, c).clear();
        }
    }
    // "[WD<1>]=1" becomes "[WD4<1>]=1". A call already spelt WD4 does not contain "[WD<" and stays
    // as it is, so the replacement can run over tasks of any age.
    for (QString& code : t.Equations.Code)
        code.replace(QStringLiteral("[WD<"), QStringLiteral("[WD4<"));
    return t;
}

// The common completion of an older task.
void expectCompleted(const TaskModel& t)
{
    EXPECT_EQ(t.Units.Density, QStringLiteral("KG/M^3"));
    // The period depends on whether the task has an end of balance: without one it is 60, with one
    // 1440. OLD6000 takes the first way, V7600 the second.
    EXPECT_EQ(t.BalancingPeriod, t.BalanceEnd.isEmpty() ? 60 : 1440);
    if (!t.BalanceEnd.isEmpty()) {
        // The completion adds the time of day. The V10300 sample, which skips the completion,
        // still shows the bare "31.12.2009".
        EXPECT_EQ(t.BalanceEnd, QStringLiteral("31.12.2009 24:00"));
    }
}

// One sample with its expected outcome. The members are filled by position in groupCases, so a new
// member belongs at the end with a default.
struct GroupCase {
    const char* fixture;
    const char* copyExtension;  // nullptr: the file is written anew without a copy
    // Some checks also read gTaskSizes, which the opening fills, so the check has to run before
    // another task is opened.
    std::function<void(const TaskModel&)> check;  // on the converted task
    // Because of the default, only V10300 has to state false.
    bool completed = true;  // the common completion ran
};

// The copy's extension is written out for each case because it does not follow from the fixture's
// name: V8106 gives .106, but V8202 gives .000 and V10300_STEAM gives .500. The list runs from the
// newest format to the oldest, so neighbouring entries show what each format added.
const std::vector<GroupCase>& groupCases()
{
    static const std::vector<GroupCase> cases = {
        {"V10300", nullptr,
         [](const TaskModel& t) {
             // The model number -1 with its three model variables.
             EXPECT_EQ(t.PropertyModel.value(1).Variable, 0);
             EXPECT_EQ(t.ModelTemperature.value(1).Variable, 1);
             EXPECT_TRUE(t.SaturatedSteam.value(1).isEmpty());
             EXPECT_EQ(t.Equations.Code.value(1), QStringLiteral("[WD4<1>]=1"));
             // Rewritten as read: no completion.
             EXPECT_EQ(t.Units.Density, QStringLiteral("KG/M3"));
             // Together with the period of 0 below, this shows that the values come through
             // untouched. A completed task would have "31.12.2009 24:00" and 1440.
             EXPECT_EQ(t.BalanceEnd, QStringLiteral("31.12.2009"));
             EXPECT_EQ(t.BalancingPeriod, 0);
         },
         false},
        {"V10300_STEAM", ".500",
         [](const TaskModel& t) { EXPECT_EQ(t.SaturatedSteam.value(1), QStringLiteral("S")); }},
        {"V10200", ".200",
         [](const TaskModel& t) {
             EXPECT_EQ(t.Equations.Code.value(1), QStringLiteral("[WD4<1>]=1"));
             EXPECT_EQ(t.Viscosity.value(2).Variable, 0);
             EXPECT_DOUBLE_EQ(t.Diameter.value(1).Value, 0.2);
         }},
        {"V10004", ".004",
         [](const TaskModel& t) {
             // This group keeps the old spelling in the open task, while the rewritten file holds
             // WD4. That difference is why the comparison goes through storedForm.
             EXPECT_EQ(t.Equations.Code.value(1), QStringLiteral("[WD<1>]=1"));
             EXPECT_EQ(t.Components.HeatingValue.value(2), QStringLiteral("HV2"));
         }},
        {"V10000", ".000",
         [](const TaskModel& t) {
             EXPECT_EQ(t.Components.HeatingValue.value(2), QStringLiteral("HV2"));
             EXPECT_EQ(t.Components.CompositionName.At(2, 1), QStringLiteral("NA"));
             // Property models derived from the old data.
             EXPECT_DOUBLE_EQ(t.Diameter.value(1).Value, 0.2);
             // The old data name no model as such, so these numbers are results of the conversion.
             // Streams 1 and 2 are both checked because they end in different models, 5 and 13.
             EXPECT_EQ(t.PropertyModel.value(1).Variable, 5);
             EXPECT_EQ(t.ModelTemperature.value(1).Variable, 1);
             EXPECT_EQ(t.ModelPressure.value(1).Variable, 1);
             EXPECT_EQ(t.PropertyModel.value(2).Variable, 13);
             EXPECT_EQ(t.FlowPreproc.value(1).Equation, 1);
         }},
        {"V8202", ".000",
         [](const TaskModel& t) {
             EXPECT_EQ(t.ConcBasis.value(1), t.BalanceBasis);
             // The V10000 sample has a composition entry "NA" for component 2; here the list has
             // to come out empty instead of holding leftovers.
             EXPECT_EQ(t.Components.CompositionCount.value(2), 0);
             EXPECT_EQ(t.Reactors.ExtentTag.At(1, 1), QStringLiteral("EXT1"));
             EXPECT_EQ(t.Target, QStringLiteral("TGT"));
             EXPECT_EQ(t.Equations.Kind.value(1), 1);
         }},
        {"V8106", ".106",
         [](const TaskModel& t) {
             EXPECT_EQ(t.Exchangers.HeatDutyTag.value(1), QStringLiteral("QTAG"));
             EXPECT_EQ(t.QminTag, QStringLiteral("QMIN"));
         }},
        {"V8105", ".105",
         [](const TaskModel& t) {
             // The V8202 and V8106 samples carry text in these tags. Here they must be empty,
             // which also shows that nothing remains from a task opened earlier in the same loop.
             EXPECT_TRUE(t.Reactors.ExtentTag.At(1, 1).isEmpty());
             EXPECT_TRUE(t.Exchangers.HeatDutyTag.value(1).isEmpty());
         }},
        {"V8003", ".003",
         [](const TaskModel& t) { EXPECT_EQ(t.Components.Description.value(1), QStringLiteral("Water")); }},
        {"V8000", ".000",
         [](const TaskModel& t) {
             EXPECT_TRUE(t.Components.Description.value(1).isEmpty());
             EXPECT_EQ(t.Components.DatabaseName.value(2), QStringLiteral("SODIUM CHLORIDE"));
         }},
        {"V7600", ".600",
         [](const TaskModel& t) {
             // Density and viscosity values became fixed auxiliary variables.
             ASSERT_EQ(t.Auxiliaries.Count, 3);
             // The sample's own auxiliary stays at 1 and the converted ones follow: 2 for the
             // density of S1, 3 for the viscosity of S2. The description is the dictionary text
             // plus the stream's name, so the expectation is put together the same way.
             EXPECT_EQ(t.Auxiliaries.Description.value(2), TaskText(1746) + QStringLiteral(" S1"));
             EXPECT_EQ(t.Auxiliaries.Type.value(2), QStringLiteral("F"));
             EXPECT_DOUBLE_EQ(t.Auxiliaries.MeasuredValue.value(2), 998.2);
             // Variable holds the position in the list of auxiliaries: density 1 points to entry
             // 2, where 998.2 was stored, and the viscosity of stream 2 points to entry 3.
             EXPECT_EQ(t.Density.value(1).Variable, 2);
             EXPECT_EQ(t.Auxiliaries.Description.value(3), TaskText(1747) + QStringLiteral(" S2"));
             EXPECT_EQ(t.Viscosity.value(2).Variable, 3);
             // The old reference of a hydraulic stream to auxiliary 1 or 2.
             EXPECT_EQ(t.Density.value(2).Variable, 2);
             EXPECT_EQ(t.Equations.Kind.value(1), 1);
             EXPECT_EQ(t.QminTag, QStringLiteral("QMIN"));
             EXPECT_EQ(t.BalancingPeriod, 1440);
         }},
        {"V7500", ".500",
         [](const TaskModel& t) {
             EXPECT_TRUE(t.QminTag.isEmpty());
             EXPECT_EQ(t.Target, QStringLiteral("TGT"));
         }},
        {"V7400", ".400",
         [](const TaskModel& t) {
             EXPECT_TRUE(t.Streams.ExportTag.value(1).isEmpty());
             // The source is still read although the export tag beside it is empty, so a missing
             // field must not shift the fields around it.
             EXPECT_EQ(t.Streams.Source.value(1), QStringLiteral("PI:FT1"));
             EXPECT_TRUE(t.Components.ConcExportTag.At(1, 1).isEmpty());
         }},
        {"V7300", ".300",
         [](const TaskModel& t) {
             EXPECT_TRUE(t.Target.isEmpty());
             EXPECT_DOUBLE_EQ(t.AtmPressure, 1.01325);
             // The size has to equal the configured one. In the V8106 sample the file's own sizes
             // record supplies it, with the value 3.
             EXPECT_EQ(gTaskSizes.SThick, gCfg.SThick);
         }},
        {"V7200", ".200",
         [](const TaskModel& t) {
             EXPECT_EQ(t.Auxiliaries.Count, 1);
             EXPECT_EQ(t.Components.ConcSource.At(1, 1), QStringLiteral("PI:C1"));
             EXPECT_DOUBLE_EQ(t.Components.ConcMeasured.At(1, 1), 60);
             EXPECT_EQ(t.Groups.Count, 1);
         }},
        {"V7100", ".100",
         [](const TaskModel& t) {
             EXPECT_EQ(t.Groups.Count, 0);
             // This old member survives in the open task only. storedForm zeroes it before the
             // comparison with the rewritten file.
             EXPECT_EQ(t.Diameter.value(1).Defined, 1);
             EXPECT_EQ(t.PropertyModel.value(1).Variable, 5);
         }},
        {"V7000", ".000",
         [](const TaskModel& t) {
             EXPECT_EQ(t.Title, QStringLiteral("7.0.0"));
             EXPECT_EQ(t.Exchangers.Balancing.value(1), 1);
             EXPECT_EQ(t.Equations.Count, 1);
             EXPECT_EQ(t.Groups.Count, 1);
             EXPECT_EQ(t.Auxiliaries.Count, 1);
         }},
        {"OLD6000", ".000",
         [](const TaskModel& t) {
             EXPECT_EQ(t.Streams.ValueText.value(1), QStringLiteral("M:10:.5[T/H]"));
             // In this format the unit ends up in brackets behind the source: "PI:FT1[T/H]", where
             // the V7400 sample has plain "PI:FT1". Concentrations get [%] and temperatures [C] in
             // the same way.
             EXPECT_EQ(t.Streams.Source.value(1), QStringLiteral("PI:FT1[T/H]"));
             EXPECT_EQ(t.Components.ConcSource.At(1, 1), QStringLiteral("PI:C1[%]"));
             // An empty source stays empty; no lone unit in brackets may appear in its place.
             EXPECT_TRUE(t.Components.ConcSource.At(1, 2).isEmpty());
             EXPECT_TRUE(t.Streams.Source.value(2).isEmpty());
             EXPECT_EQ(t.Temperatures.Source.value(1), QStringLiteral("PI:TT1[C]"));
             EXPECT_EQ(t.Pressures.Count, 1);
             EXPECT_EQ(t.Roughnesses.Count, 1);
             EXPECT_EQ(t.Equations.Count, 0);
             EXPECT_TRUE(t.BalanceEnd.isEmpty());
             EXPECT_EQ(t.BalancingPeriod, 60);
             EXPECT_EQ(gTaskSizes.FNode, 1);
             EXPECT_EQ(gTaskSizes.FStrm, 6);
         }},
        {"OLD5000", ".000",
         [](const TaskModel& t) {
             EXPECT_DOUBLE_EQ(t.Components.ConcMeasured.At(1, 1), 25);
             EXPECT_DOUBLE_EQ(t.Components.ConcMaxError.At(1, 1), 1);
             // The two concentrations of stream 1 make up 100: 25 for component 1 and 75 for
             // component 2.
             EXPECT_DOUBLE_EQ(t.Components.ConcMeasured.At(1, 2), 75);
             EXPECT_EQ(t.Nodes.Balancing.value(2), 1);
             EXPECT_EQ(t.Pressures.Count, 0);
             EXPECT_EQ(gTaskSizes.FNode, 1);
         }},
    };
    return cases;
}

// Each case runs the full path: put the sample in place, open it, take a snapshot, check the files
// on disk, check the contents, then read the rewritten file and compare it with the snapshot. A
// failed ASSERT ends the loop, so later cases are not run.
TEST_F(LegacyOpen, EveryFormatGroupOpensConvertsAndIsRewritten)
{
    for (const GroupCase& c : groupCases()) {
        SCOPED_TRACE(c.fixture);
        // GoogleTest calls SetUp once per test, not per case. Without this call the copies and
        // messages of one sample would be counted for the next.
        SetUp();
        // The handler accepts the units dialog. It comes after SetUp, which clears the handlers,
        // and is registered for each case although only the oldest samples are expected to ask.
        test::recorder().onModal(QStringLiteral("frmUnits"), [] { gCancelled = false; });
        const QByteArray old = PutPlant(QString::fromLatin1(c.fixture));
        ASSERT_TRUE(Open()) << LastMessage();
        // Copies are needed because ReadTaskFile below reads into the same gTask and gLayout.
        const TaskModel opened = gTask;
        const FlowsheetLayout openedLayout = gLayout;

        // The old file is kept byte for byte under its version's extension,
        // or, for the newest older formats, no copy is left beside the task.
        if (c.copyExtension)
            EXPECT_EQ(test::readFile(Path(c.copyExtension)), old);
        else
            EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("PLANT.[0-9][0-9][0-9]")}).isEmpty());
        // Checked on the file itself: opening must have replaced the old version line, not just
        // converted the task in memory.
        EXPECT_GE(FirstVersion(), kCurrentFormatVersion);
        // The graphics file is gone after the conversion, so the layout compared at the end of the
        // loop can only come from the rewritten task file.
        EXPECT_FALSE(QFile::exists(Path(".GRT")));

        expectCommonPlant(opened, openedLayout);
        if (c.completed)
            expectCompleted(opened);
        c.check(opened);

        // The rewritten file reads back as the converted task.
        ASSERT_TRUE(ReadTaskFile(Path(".BDT"))) << gTaskReadSection.toStdString();
        gTask.Nodes.Id[0] = opened.Nodes.Id.value(0);  // the opened task names node 0
        // The opened task is reduced to its stored form first; comparing it directly would report
        // the old members that the current format does not hold.
        test::ExpectSameStoredTask(storedForm(opened), gTask);
        test::ExpectSameLayout(openedLayout, gLayout, gTask.Streams.Count);
    }
}

TEST_F(LegacyOpen, OldFormatsAskNothingButTheOldestUnits)
{
    // No handler is registered, and the recorder must stay empty: this group converts without a
    // question or a message.
    PutPlant(QStringLiteral("V8106"));
    ASSERT_TRUE(Open());
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_TRUE(test::recorder().modalsShown.isEmpty());
    // The sizes record of the old file: FNODE 0 takes the configured size.
    EXPECT_EQ(gTaskSizes.FNode, gCfg.FNode);
    EXPECT_EQ(gTaskSizes.FStrm, 8);
    EXPECT_EQ(gTaskSizes.FCom, 9);
    EXPECT_EQ(gTaskSizes.SThick, 3);

    // Starts the second half with an empty recorder, so the counts below belong to the OLD5000
    // sample alone.
    SetUp();
    PutPlant(QStringLiteral("OLD5000"));
    ASSERT_TRUE(Open());
    EXPECT_EQ(test::recorder().modalsShown, QStringList {QStringLiteral("frmUnits")});
    // An ASSERT, because front() below needs at least one message.
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown.front().text.contains(QStringLiteral("  T/H")));
}

TEST_F(LegacyOpen, CancelledUnitsLeaveThePreviousTaskAndTheFiles)
{
    PutPlant(QStringLiteral("V8106"));
    ASSERT_TRUE(Open());
    // A full copy of the good task, taken before the second opening, so that the comparison covers
    // everything TaskModel compares and not just a few fields.
    const TaskModel before = gTask;
    // The first opening rewrote PLANT.BDT and removed PLANT.GRT. Both are put back here from the
    // older sample.
    const QByteArray old = PutPlant(QStringLiteral("OLD5000"));
    test::recorder().onModal(QStringLiteral("frmUnits"), [] { gCancelled = true; });
    EXPECT_FALSE(Open());
    EXPECT_TRUE(gTask == before);
    EXPECT_EQ(test::readFile(Path(".BDT")), old);
    // Cancelling comes before any change on disk, so the graphics file has not been taken over and
    // removed.
    EXPECT_TRUE(QFile::exists(Path(".GRT")));
}

TEST_F(LegacyOpen, AutomaticModeRewritesOnlyTheNewestOlderGroupAndKeepsNoCopy)
{
    gAppState.AutomaticMode = true;
    const QByteArray v10200 = PutPlant(QStringLiteral("V10200"));
    ASSERT_TRUE(Open());
    // In automatic mode this task is converted in memory only: the file keeps its old bytes, while
    // the basis checked below already has its converted value.
    EXPECT_EQ(test::readFile(Path(".BDT")), v10200);
    EXPECT_FALSE(QFile::exists(Path(".200")));
    EXPECT_EQ(gTask.FlowBasis.value(1), gTask.BalanceBasis);

    // A 10.7.0 and a 10.8.0 task: written anew, nothing left beside them.
    for (const char* version : {"\"10.7.0\"", "\"10.8.0\""}) {
        SCOPED_TRACE(version);
        // The fixture carries 10.8.0, so the first round really changes the version and the second
        // leaves the bytes as they are. SetUp is not called in between, which keeps automatic mode
        // on.
        QByteArray bytes = fixture(QStringLiteral("V10300.BDT"));
        bytes.replace("\"10.8.0\"", version);
        Put(QStringLiteral("PLANT.BDT"), bytes);
        ASSERT_TRUE(Open());
        EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("PLANT.[0-9][0-9][0-9]")}).isEmpty());
        EXPECT_GE(FirstVersion(), kCurrentFormatVersion);
    }
}

TEST_F(LegacyOpen, FailedCopyLeavesTheOldFileAndNamesTheStep)
{
    const QByteArray old = PutPlant(QStringLiteral("V8106"));
    // A folder under the copy's name stands in the way of the copy. The file put inside keeps it
    // from being removed as an empty folder.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("PLANT.106")));
    Put(QStringLiteral("PLANT.106/keep"), "x");
    EXPECT_FALSE(Open());
    // The copy comes before the rewriting, so when it fails the task file must still hold its old
    // contents.
    EXPECT_EQ(test::readFile(Path(".BDT")), old);
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_TRUE(test::recorder().shown.back().text.contains(QStringLiteral("PLANT.106"))) << LastMessage();
}

TEST_F(LegacyOpen, DamagedOldFileFailsWithItsSectionAndChangesNothing)
{
    QByteArray bytes = fixture(QStringLiteral("V8202.BDT"));
    // The header "[EXCHANGERS]" has 12 characters, so the file ends 8 bytes after it, inside that
    // section's data. The sections before it are complete.
    bytes.truncate(bytes.indexOf("[EXCHANGERS]") + 20);
    Put(QStringLiteral("PLANT.BDT"), bytes);
    EXPECT_FALSE(Open());
    EXPECT_EQ(test::readFile(Path(".BDT")), bytes);
    // .000 is the extension this sample's copy would get. A file that cannot be read in full must
    // not leave one.
    EXPECT_FALSE(QFile::exists(Path(".000")));
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_TRUE(test::recorder().shown.back().text.startsWith(QStringLiteral("[EXCHANGERS]:\n")));
}

// A version line without a reader is refused with the version found and the
// versions this program reads, not read as the oldest format; a file read as
// the oldest format that is not one says that about its format.
TEST_F(LegacyOpen, UnknownVersionLinesAreRefusedNamingTheVersion)
{
    // versionLine replaces the whole first line, line end included, so the empty string removes
    // the line and the file begins with its second one.
    const struct {
        const char* versionLine;
        const char* named;
    } cases[] = {
        {"\"99.0.0\"\r\n", "version 99.0.0 is not"},
        {"\"6.0.0\"\r\n", "version 6.0.0 is not"},
        {"", "begins without its version line"},
        // A title word where the version belongs: read as the oldest
        // format, which begins with the title, and refused as not that format.
        {"\"abc\"\r\n", "begins with \"abc\" where its version line belongs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        SetUp();
        QByteArray bytes = fixture(QStringLiteral("V10300.BDT"));
        // The replacement below cuts a fixed 10 bytes from the start, which is right only if the
        // sample begins with exactly this line.
        ASSERT_TRUE(bytes.startsWith("\"10.8.0\"\r\n"));
        bytes.replace(0, qsizetype(qstrlen("\"10.8.0\"\r\n")), c.versionLine);
        Put(QStringLiteral("PLANT.BDT"), bytes);
        EXPECT_FALSE(Open());
        ASSERT_FALSE(test::recorder().shown.empty());
        const QString shown = test::recorder().shown.back().text;
        EXPECT_TRUE(shown.contains(QString::fromLatin1(c.named))) << shown.toStdString();
        // The upper end of the range comes from the program's version text, so the expectation
        // moves along with a new version.
        EXPECT_TRUE(shown.contains(QStringLiteral("versions 7.0.0 to ") + gProgramVersionText)) << shown.toStdString();
        EXPECT_EQ(test::readFile(Path(".BDT")), bytes);
    }
}

TEST_F(LegacyOpen, ListAboveItsCapacityIsRefused)
{
    // SetUp does not reset gLimits, so the test restores it itself. It does so right after Open,
    // before an ASSERT could leave the test and pass the limit of 0 on to later tests.
    const ModelLimits limits = gLimits;
    gLimits.MaxExchangers = 0;
    PutPlant(QStringLiteral("V8106"));
    EXPECT_FALSE(Open());
    gLimits = limits;
    ASSERT_FALSE(test::recorder().shown.empty());
    // The sample has one exchanger and the limit is 0. The first message has to be the one about
    // capacity, ahead of anything that follows from it.
    EXPECT_EQ(test::recorder().shown.front().text, TaskText(562));
    EXPECT_FALSE(QFile::exists(Path(".106")));
}

// Variants of the samples made by editing their text.
struct EditCase {
    const char* name;
    const char* fixture;
    // An empty text means that the task file stays as it is and the graphics file is cut instead;
    // replace is then not used.
    const char* find;
    const char* replace;
    bool opens;
};

TEST_F(LegacyOpen, EditedSamples)
{
    const EditCase cases[] = {
        // Header texts are not compared: sections are found by position.
        {"misspelt headers", "V10300", "[NODES]", "[NODEZ]", true},
        {"header of a newer file without headers reads as 8.1.6", "V8106", "\"8.1.6\"", "\"9.1.0\"", true},
        {"7.0 file whose wetness unit is a number", "V7000", "\"CP\",\"%\"", "\"CP\",\"5\"", false},
        {"graphics file without its exchanger part", "OLD5000", "", "", false},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        test::recorder().onModal(QStringLiteral("frmUnits"), [] { gCancelled = false; });
        PutPlant(QString::fromLatin1(c.fixture));
        if (*c.find) {
            QByteArray bytes = test::readFile(Path(".BDT"));
            // Makes sure the edit takes effect. If the fixture changed and no longer held the
            // text, the replacement would do nothing and the case would test the plain sample.
            ASSERT_TRUE(bytes.contains(c.find));
            bytes.replace(c.find, c.replace);
            Put(QStringLiteral("PLANT.BDT"), bytes);
        } else {
            QByteArray grt = test::readFile(Path(".GRT"));
            // Drops everything from the last "h6" item on, so the graphics file ends early while
            // its beginning stays readable.
            grt.truncate(grt.lastIndexOf("\"h6\""));
            Put(QStringLiteral("PLANT.GRT"), grt);
        }
        EXPECT_EQ(Open(), c.opens);
        if (c.opens) {
            // A value from the nodes list, which also shows that the section under the misspelt
            // [NODEZ] header was read.
            EXPECT_EQ(gTask.Nodes.Hydraulic.value(2), 1);
        }
    }
}

TEST_F(LegacyOpen, GasStreamWithVolumeBasisIsListedInTheRunLog)
{
    QByteArray bytes = fixture(QStringLiteral("V10300_STEAM.BDT"));
    // The complete beginning of the S1 record is the search text, so the edit hits this stream
    // only. Its last number is the basis, changed below from 0 to 2.
    const QByteArray s1 = "\"S1\",\"Feed\",\"M\",10.0,0.5,\"M:10:.5[T/H]\",\"PI:FT1\",\"X1\",0,1,1,0,0,0,10,0,";
    ASSERT_TRUE(bytes.contains(s1));
    bytes.replace(s1, QByteArray(s1).replace(",10,0,", ",10,2,"));
    Put(QStringLiteral("PLANT.BDT"), bytes);
    ASSERT_TRUE(Open());
    // In the unedited sample stream 1 gets the mark "S". With the changed basis it gets none and
    // is named in the log instead.
    EXPECT_TRUE(gTask.SaturatedSteam.value(1).isEmpty());
    const QString log = QString::fromUtf8(test::readFile(folder + QStringLiteral("VORAN.ERR")));
    EXPECT_TRUE(log.contains(TaskText(2151) + QStringLiteral(": ") + TaskText(2152))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\r\nS1"))) << log.toStdString();
    // The stream left unmarked does not stop the conversion: the old file, here with the edited
    // bytes, is still kept.
    EXPECT_EQ(test::readFile(Path(".500")), bytes);
}

TEST_F(LegacyOpen, TaskWithMarksAlreadyIsRewrittenUnchanged)
{
    QByteArray bytes = fixture(QStringLiteral("V10300_STEAM.BDT"));
    // The tail of a stream record, ending in an empty mark. Filling in "S" turns the sample into a
    // task that needs no marking.
    const QByteArray s1 = ",0,1,1,0,0,0,10,0,0,\"\"";
    ASSERT_TRUE(bytes.contains(s1));
    bytes.replace(s1, ",0,1,1,0,0,0,10,0,0,\"S\"");
    Put(QStringLiteral("PLANT.BDT"), bytes);
    ASSERT_TRUE(Open());
    EXPECT_EQ(gTask.SaturatedSteam.value(1), QStringLiteral("S"));
    // Written anew in the current format; no copy of the old file is kept.
    EXPECT_FALSE(QFile::exists(Path(".500")));
    EXPECT_GE(FirstVersion(), kCurrentFormatVersion);
    // A task that already has its marks gives nothing to report, so not even an empty log may
    // appear.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("VORAN.ERR")));
}

}  // namespace
}  // namespace voran
