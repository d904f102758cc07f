#include "taskfile/task_file.h"

#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/config/run_flags.h"
#include "core/messages/task_texts.h"
#include "core/platform/text_codec.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "solver/start_values.h"
#include "support/qt_print.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_compare.h"
#include "taskfile/task_file_items.h"
#include "taskfile/task_file_version.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>

#include <gtest/gtest.h>

namespace voran {
namespace {

// Builds a task, writes it, reads the text back over another task and
// checks that the same task and the same text come back. Reading gives
// unmeasured variables without a start value the value 1; the built task
// gets them first.
void ExpectRoundTrip(void (*build)())
{
    build();
    RestoreNonmeasured();
    const QString text = BuildTaskFileText();
    const TaskModel original = gTask;
    const FlowsheetLayout originalLayout = gLayout;
    test::BuildChainTask(3, 2);
    ASSERT_TRUE(ReadTaskFileText(text)) << gTaskReadSection.toStdString() << ": "
                                        << gTaskReadFailure.toStdString();
    EXPECT_TRUE(gTaskReadSection.isEmpty());
    test::ExpectSameStoredTask(original, gTask);
    test::ExpectSameLayout(originalLayout, gLayout, original.Streams.Count);
    EXPECT_EQ(BuildTaskFileText(), text);
}

TEST(TaskFile, FullTaskReadsBackEqual)
{
    ExpectRoundTrip(&test::BuildFullTask);
}

TEST(TaskFile, ExamplesReadBackEqual)
{
    ExpectRoundTrip(&test::BuildMassBalanceExample);
    ExpectRoundTrip(&test::BuildSteamExample);
    ExpectRoundTrip(&test::BuildReactionExample);
}

TEST(TaskFile, FileHoldsTheFormatsRecords)
{
    test::BuildFullTask();
    const QString text = BuildTaskFileText();
    // Version record, quoted.
    EXPECT_TRUE(text.startsWith(u'"' + GetProgramVersion() + QStringLiteral("\"\r\n[TITLE]\r\n")));
    // Texts with double quotes and commas, numbers without a leading zero.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Comment \"\"two\"\"\"\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[ATMPRES]\r\n.98765\r\n")));
    // A stream without segments leaves its line open for the next stream.
    EXPECT_TRUE(text.contains(QStringLiteral("0,\"S3\",")));
    EXPECT_TRUE(text.contains(QStringLiteral("0,[NODELAYOUT]\r\n")));
    // Concentration records carry the pre-processing items throughout.
    EXPECT_TRUE(text.contains(QStringLiteral("\"N\",30.875,0,\"M:3:.5[%]\",\"AI, 7\",\"E\"\"3\"\"\",0,0,\"\"\r\n")));
    // Node 0 is written; the missing value as the marker.
    EXPECT_TRUE(text.contains(QStringLiteral("[NODES]\r\n4\r\n\"ENVIRON\",")));
    EXPECT_TRUE(text.contains(QStringLiteral(",8E+29,")));
    // Temperatures keep only the first letter of the type, auxiliaries all of it.
    EXPECT_TRUE(text.contains(QStringLiteral("\"V1\",\"\",\"MC\",1E+20,-2,")));
}

TEST(TaskFile, EmptyTaskWritesEveryHeader)
{
    ClearModel();
    gLayout = gLayoutEmpty;
    const QString text = BuildTaskFileText();
    // Node 0 keeps its record (its name stays with the emptied list).
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\[NODES\\]\r\n0\r\n\"[^\"]*\",\"\",0,0,0,\"\"\r\n\\[REACTIONS\\]"))));
    for (const char* header : {"[TITLE]", "[STREAMS]\r\n0\r\n",
                               "[IMAGLAYOUT]\r\n\"\",0,0,0,0\r\n", "[OUTOFEXPORT]\r\n0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n0,0,0,0\r\n"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(header))) << header;
    EXPECT_EQ(text.count(u'['), 30) << text.toStdString();
    ASSERT_TRUE(ReadTaskFileText(text));
    EXPECT_EQ(gTask.Streams.Count + gTask.Nodes.Count + gTask.Components.Count + gTask.Comments.Count, 0);
    // Reading completes the units with their defaults; the rest reads back the same.
    const QString again = BuildTaskFileText();
    const auto withoutUnits = [](const QString& t) {
        return t.left(t.indexOf(QStringLiteral("[UNITS]"))) + t.mid(t.indexOf(QStringLiteral("[COMPONENTS]")));
    };
    EXPECT_EQ(withoutUnits(again), withoutUnits(text));
}

TEST(TaskFile, LongDrawingsRaiseTheConfiguredMaximum)
{
    gFolders.Conf = test::freshFolder(QStringLiteral("maxima"));
    test::BuildMassBalanceExample();
    const int segments = gCfg.FractMax + 10;
    ResizeLayoutSegmentTables(gLimits.MaxStreams, segments);
    gLayout.SegmentCount[3] = segments;
    for (int k = 1; k <= segments; ++k)
        gLayout.SegmentX2(3, k) = k;
    const QString text = BuildTaskFileText();
    test::BuildSteamExample();
    ASSERT_TRUE(ReadTaskFileText(text));
    EXPECT_EQ(gCfg.FractMax, segments);
    EXPECT_EQ(gLayout.SegmentX2(3, segments), segments);
    EXPECT_EQ(gLayout.SegmentX1.Upper2(), segments);
    EXPECT_TRUE(test::readFile(gFolders.Conf + QStringLiteral("VORAN.CFG")).contains("FRACTMAX= 30"));
}

TEST(TaskFile, StockCompanionsAreNotWritten)
{
    test::BuildMassBalanceExample();
    const int c = test::AddStream(QStringLiteral("PRODUCT&PZ"), 4, 0);
    gLayout.SegmentCount[c] = 0;
    const QString text = BuildTaskFileText();
    EXPECT_TRUE(text.contains(QStringLiteral("[STREAMS]\r\n6\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("&PZ")));
    ASSERT_TRUE(ReadTaskFileText(text));
    EXPECT_EQ(gTask.Streams.Count, 6);
}

TEST(TaskFile, ResultStatusesAreStoredAsSpecified)
{
    test::BuildSteamExample();
    gTask.Temperatures.Type[1] = QStringLiteral("MC");
    gTask.Streams.Type[1] = QStringLiteral("MC");
    ASSERT_TRUE(ReadTaskFileText(BuildTaskFileText()));
    EXPECT_EQ(gTask.Temperatures.Type[1], QStringLiteral("M"));
    EXPECT_EQ(gTask.Streams.Type[1], QStringLiteral("MC"));
}

TEST(TaskFile, OneComponentTaskStoresNoConcentrations)
{
    test::BuildMassBalanceExample();
    test::AddComponent(QStringLiteral("WATER"), QString());
    gTask.Components.ConcType(2, 1) = QStringLiteral("M");
    const QString text = BuildTaskFileText();
    EXPECT_FALSE(text.contains(QStringLiteral("\"M\",0,0")));
    ASSERT_TRUE(ReadTaskFileText(text));
    for (int i = 1; i <= gTask.Streams.Count; ++i) {
        EXPECT_EQ(gTask.Components.ConcType(i, 1), QStringLiteral("F"));
        EXPECT_EQ(gTask.Components.ConcMeasured(i, 1), 100.0);
    }
}

TEST(TaskFile, ConcentrationRecordsOfSixOrNineItemsRead)
{
    test::BuildReactionExample();
    const QString six = BuildTaskFileText();
    EXPECT_TRUE(six.contains(QStringLiteral("\"M\",1.8,.3,\"M:1.8:0.3[%]\",\"AI301.O2\",\"\"\r\n")));
    gTask.ConcPreproc(3, 2) = 2;
    const QString nine = BuildTaskFileText();
    EXPECT_TRUE(nine.contains(QStringLiteral("\"M\",1.8,.3,\"M:1.8:0.3[%]\",\"AI301.O2\",\"\",2,0,\"\"\r\n")));
    ASSERT_TRUE(ReadTaskFileText(six));
    EXPECT_EQ(gTask.ConcPreproc(3, 2), 0);
    ASSERT_TRUE(ReadTaskFileText(nine));
    EXPECT_EQ(gTask.ConcPreproc(3, 2), 2);
    EXPECT_EQ(gTask.Components.ConcSource(3, 2), QStringLiteral("AI301.O2"));
}

TEST(TaskFile, InvariantReactorIsWrittenWithoutReactions)
{
    test::BuildFullTask();
    gTask.Reactors.ReactionCount[2] = 1;
    gTask.Reactors.Reactions(2, 1) = 1;
    const QString text = BuildTaskFileText();
    EXPECT_EQ(gTask.Reactors.ReactionCount[2], 0);
    EXPECT_TRUE(text.contains(QStringLiteral("[REACTORS]\r\n2\r\n4,0,1,1\r\n1,\"EXT1\"\r\n2,1,0,0\r\n[TEMPERATURES]")));
}

TEST(TaskFile, OldWeightReferencesAreRenamed)
{
    test::BuildFullTask();
    gTask.Equations.Code[2] = QStringLiteral("[WD<S1>] + [WD<S2>]");
    ASSERT_TRUE(ReadTaskFileText(BuildTaskFileText()));
    EXPECT_EQ(gTask.Equations.Code[2], QStringLiteral("[WD4<S1>] + [WD4<S2>]"));
}

TEST(TaskFile, FileEndingAfterCommentsReads)
{
    test::BuildFullTask();
    const QString text = BuildTaskFileText();
    ASSERT_TRUE(ReadTaskFileText(text.left(text.indexOf(QStringLiteral("[STRMLAYOUT]")))));
    EXPECT_EQ(gTask.Comments.Count, 2);
    EXPECT_EQ(gTask.StartingHour, QStringLiteral("0"));
    EXPECT_TRUE(gTask.Target.isEmpty());
    EXPECT_TRUE(gTask.BalanceEnd.isEmpty());
}

TEST(TaskFile, SectionsMayStandInAnotherOrder)
{
    test::BuildFullTask();
    RestoreNonmeasured();
    const QString text = BuildTaskFileText();
    const TaskModel original = gTask;
    const qsizetype target = text.indexOf(QStringLiteral("[TARGET]"));
    const qsizetype qmin = text.indexOf(QStringLiteral("[QMINTAG]"));
    const QString targetSection = text.mid(target, qmin - target);
    QString moved = text;
    moved.remove(target, qmin - target);
    moved.insert(moved.indexOf(QStringLiteral("[TITLE]")), targetSection);
    ASSERT_TRUE(ReadTaskFileText(moved));
    test::ExpectSameStoredTask(original, gTask);
}

TEST(TaskFile, UnknownHeaderFailsAndKeepsTheTask)
{
    test::BuildSteamExample();
    const QString text = BuildTaskFileText();
    test::BuildMassBalanceExample();
    const TaskModel before = gTask;
    const FlowsheetLayout layoutBefore = gLayout;
    QString bad = text;
    bad.replace(QStringLiteral("[EQUATIONS]"), QStringLiteral("[FOO]"));
    EXPECT_FALSE(ReadTaskFileText(bad));
    EXPECT_EQ(gTaskReadSection, QStringLiteral("[FOO] (Unknown)"));
    EXPECT_TRUE(gTask == before);
    EXPECT_TRUE(gLayout == layoutBefore);
}

// The header of the section in which position `at` of the text lies.
QString SectionAt(const QString& text, qsizetype at)
{
    const qsizetype start = text.lastIndexOf(QStringLiteral("\r\n["), at);
    if (start < 0)
        return QStringLiteral("START");
    return text.mid(start + 2, text.indexOf(u']', start) - start - 1);
}

TEST(TaskFile, DamagedFilesNameTheSectionAndKeepTheTask)
{
    for (void (*build)() : {&test::BuildFullTask, &test::BuildMassBalanceExample, &test::BuildSteamExample,
                            &test::BuildReactionExample}) {
        build();
        const QString text = BuildTaskFileText();
        test::BuildChainTask(4, 2);
        const TaskModel before = gTask;
        const FlowsheetLayout layoutBefore = gLayout;
        // Cut in the middle of lines spread over the file; header lines are left whole.
        int cuts = 0;
        for (int step = 1; step < 40; ++step) {
            qsizetype at = text.size() * step / 40;
            const qsizetype lineStart = text.lastIndexOf(u'\n', at) + 1;
            const qsizetype lineEnd = text.indexOf(u'\r', at);
            if (text.at(lineStart) == u'[' || lineEnd - lineStart < 3)
                continue;
            at = (lineStart + lineEnd) / 2;
            ++cuts;
            const QString expected = SectionAt(text, at);
            EXPECT_FALSE(ReadTaskFileText(text.left(at))) << "cut at " << at;
            EXPECT_EQ(gTaskReadSection, expected) << "cut at " << at;
            EXPECT_TRUE(gTask == before) << "cut at " << at;
            EXPECT_TRUE(gLayout == layoutBefore) << "cut at " << at;
        }
        EXPECT_GE(cuts, 20);
    }
}

struct Damage {
    const char* name;
    const char* find;
    const char* replace;
    const char* section;
};

TEST(TaskFile, WrongCountsAndItemsNameTheSection)
{
    const Damage cases[] = {
        {"stream count too high", "[STREAMS]\r\n7\r\n", "[STREAMS]\r\n8\r\n", "[STREAMS]"},
        {"node count too high", "[NODES]\r\n4\r\n", "[NODES]\r\n5\r\n", "[NODES]"},
        {"non-number", "12.5,1\r\n", "12,5x,1\r\n", "[NODES]"},
        {"non-number in a concentration", "\"M\",10.125,.5,", "\"M\",ten,.5,", "[STREAMS]"},
        {"too many segments", "\"S1\",1,50,-70\r\n2,", "\"S1\",1,50,-70\r\n255,", "[STRMLAYOUT]"},
        {"negative count", "[COMMENTS]\r\n2\r\n", "[COMMENTS]\r\n-2\r\n", "[COMMENTS]"},
        {"group too long", "\"Y1\"\r\n32\r\n", "\"Y1\"\r\n33\r\n", "[YIELDS]"},
        {"unclosed text", "\"QMIN.TAG\"", "\"QMIN.TAG", "[QMINTAG]"},
        {"count beyond 16 bits", "[EQUATIONS]\r\n2\r\n", "[EQUATIONS]\r\n70000\r\n", "[EQUATIONS]"},
    };
    test::BuildFullTask();
    const QString text = BuildTaskFileText();
    test::BuildMassBalanceExample();
    const TaskModel before = gTask;
    for (const Damage& d : cases) {
        QString bad = text;
        ASSERT_TRUE(bad.contains(QString::fromLatin1(d.find))) << d.name;
        bad.replace(QString::fromLatin1(d.find), QString::fromLatin1(d.replace));
        EXPECT_FALSE(ReadTaskFileText(bad)) << d.name;
        EXPECT_EQ(gTaskReadSection, QString::fromLatin1(d.section)) << d.name;
        EXPECT_TRUE(gTask == before) << d.name;
    }
    // A count one too low leaves an item where a header belongs.
    QString low = text;
    low.replace(QStringLiteral("[COMPONENTS]\r\n3\r\n"), QStringLiteral("[COMPONENTS]\r\n2\r\n"));
    EXPECT_FALSE(ReadTaskFileText(low));
    EXPECT_TRUE(gTaskReadSection.endsWith(QStringLiteral(" (Unknown)")));
    EXPECT_TRUE(gTask == before);
}

TEST(TaskFile, ListAboveCapacityIsRefusedWithItsMessage)
{
    test::BuildMassBalanceExample();
    QString text = BuildTaskFileText();
    text.replace(QStringLiteral("[STREAMS]\r\n6\r\n"), QStringLiteral("[STREAMS]\r\n1001\r\n"));
    const TaskModel before = gTask;
    test::recorder().clear();
    EXPECT_FALSE(ReadTaskFileText(text));
    EXPECT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(gTask == before);
}

TEST(TaskFile, WritesUtf8AndReadsTheLegacyCodePage)
{
    const QString folder = test::freshFolder(QStringLiteral("codepage"));
    test::BuildFullTask();
    ASSERT_TRUE(WriteTaskFile(folder + QStringLiteral("FULL.BDT")));
    const QByteArray bytes = test::readFile(folder + QStringLiteral("FULL.BDT"));
    EXPECT_TRUE(bytes.contains("Full task \xC5\xBD\xC4\x8E\xC3\x81"));

    // A file of an older installation in Windows-1250.
    test::BuildMassBalanceExample();
    QByteArray legacy = EncodeFileText(BuildTaskFileText());
    legacy.replace("Mass balance: splitter and mixer", "\x8E\xEF\xE1r");
    QFile f(folder + QStringLiteral("OLD.BDT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(legacy);
    f.close();
    const QString previous = LegacyCodePage();
    ASSERT_TRUE(SetLegacyCodePage(QStringLiteral("windows-1250")));
    EXPECT_TRUE(ReadTaskFile(folder + QStringLiteral("OLD.BDT")));
    SetLegacyCodePage(previous);
    EXPECT_EQ(gTask.Title, QString::fromUtf8("\u017D\u010F\u00E1r"));
}

TEST(TaskFile, RefusedWriteLeavesTheFileAlone)
{
    const QString folder = test::freshFolder(QStringLiteral("refused"));
    const QString path = folder + QStringLiteral("PLANT.BDT");
    test::BuildMassBalanceExample();
    ASSERT_TRUE(WriteTaskFile(path));
    const QByteArray written = test::readFile(path);
    test::BuildSteamExample();
    const int beeps = test::recorder().beeps;
    // Each refusal says why.
    gTask.InternalUnits = -1;
    EXPECT_FALSE(WriteTaskFile(path));
    EXPECT_EQ(gTaskWriteFailure, TaskText(9420));
    gTask.InternalUnits = 0;
    // A variant shown in the variant view.
    gVariantMode = true;
    gTask.Variant.Id = 2;
    EXPECT_FALSE(WriteTaskFile(path));
    EXPECT_EQ(gTaskWriteFailure, TaskText(9421));
    gVariantMode = false;
    gTask.Variant.Id = 0;
    gLayout.SegmentCount[1] = kMaxStreamSegments + 1;
    EXPECT_FALSE(WriteTaskFile(path));
    EXPECT_EQ(gTaskWriteFailure, TaskText(9422).arg(kMaxStreamSegments));
    gLayout.SegmentCount[1] = 1;
    const auto x1 = gLayout.NodeX1[1];
    gLayout.NodeX1[1] = 40000;
    EXPECT_FALSE(WriteTaskFile(path));
    EXPECT_EQ(gTaskWriteFailure, TaskText(9423));
    EXPECT_EQ(test::recorder().beeps, beeps + 4);
    EXPECT_EQ(test::readFile(path), written);
    gLayout.NodeX1[1] = x1;
    // A variant number chosen for a calculation outside the view leaves the
    // task the base task: it is written.
    gTask.Variant.Id = 2;
    EXPECT_TRUE(WriteTaskFile(path));
    EXPECT_EQ(gTaskWriteFailure, QString());
    gTask.Variant.Id = 0;
    // A folder that does not exist: false, nothing written.
    EXPECT_FALSE(WriteTaskFile(folder + QStringLiteral("NOWHERE/PLANT.BDT")));
    EXPECT_TRUE(gTaskWriteFailure.startsWith(TaskText(9424))) << gTaskWriteFailure.toStdString();
}

TEST(TaskFile, WriteReplacesTheFileWhole)
{
    const QString folder = test::freshFolder(QStringLiteral("replace"));
    const QString path = folder + QStringLiteral("PLANT.BDT");
    test::BuildFullTask();
    ASSERT_TRUE(WriteTaskFile(path));
    test::BuildMassBalanceExample();
    ASSERT_TRUE(WriteTaskFile(path));
    EXPECT_EQ(test::readFile(path), EncodeFileText(BuildTaskFileText()));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList {QStringLiteral("PLANT.BDT")});
    ASSERT_TRUE(ReadTaskFile(path));
    EXPECT_EQ(gTask.Title, QStringLiteral("Mass balance: splitter and mixer"));
}

TEST(TaskFileItems, NumberTexts)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {.5, ".5"}, {-.25, "-.25"}, {8E+29, "8E+29"}, {12.5, "12.5"}, {0, "0"}, {100, "100"},
        {1E-05, "1E-05"}, {1e20, "1E+20"}, {-1234.5, "-1234.5"}, {0.1 + 0.2, ".30000000000000004"},
        {100.0 / 3.0, "33.333333333333336"}, {std::nan(""), "8E+29"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TaskFileNumberText(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(TaskFileVersion, VersionTexts)
{
    struct Case {
        const char* text;
        int number;
    };
    const Case cases[] = {
        {"11.9.16", 11916}, {"11.9.0.16", 11916}, {"11.9", 0}, {"", 0}, {"11.x.3", 0}, {" 12.0.0 ", 12000},
        {"9.0.0", 9000}, {"1.2.3.4.5", 0}, {"Plant title", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionToNumber(QString::fromLatin1(c.text)), c.number) << c.text;
}

TEST(TaskFileVersion, FormatGenerations)
{
    const int cases[][2] = {
        {12000, 11001}, {11001, 11001}, {11000, 10300}, {10300, 10300}, {10299, 10200}, {10200, 10200},
        {10199, 10004}, {10004, 10004}, {10003, 10000}, {9999, 8202}, {8202, 8202}, {8201, 8106},
        {8106, 8106}, {8105, 8105}, {8104, 8003}, {8002, 8000}, {7999, 7600}, {7550, 7500}, {7499, 7400},
        {7300, 7300}, {7299, 7200}, {7100, 7100}, {7099, 7000}, {6500, 6000}, {5000, 5000}, {4999, 4000},
        {0, 4000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFormatGeneration(c[0]), c[1]) << c[0];
}

}  // namespace
}  // namespace voran
