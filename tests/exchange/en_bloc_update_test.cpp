// The en-bloc update of measurement definitions: a source renamed in every
// list and in the export target, tags replaced from the two columns of a
// sheet (only for the old source, without regard to case, the first data row
// included, empty new tags skipped), a definition that cannot take its new
// tag, and the folder mode over task files.

#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/messages/language_texts.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/xlsx/xlsx_writer.h"
#include "exchange/en_bloc_request.h"
#include "exchange/en_bloc_update.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_file.h"
#include "taskfile/task_open.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Streams FEED (own composition) and HEAT; components N2 and CO2; one
// temperature, pressure, wetness, roughness and auxiliary variable. Most
// definitions read source PI1; some read LAB with the same tags.
class EnBlocUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        test::recorder().clear();
        TaskModel& t = gTask;
        t.Units.FlowRate = "T/H";
        t.Units.Mass = "T";
        t.Units.Energy = "GJ";
        t.Units.Concentration = "%";
        t.Units.Temperature = "C";
        t.Units.Pressure = "BAR";
        t.Streams.Count = 2;
        t.Components.Count = 2;
        t.Temperatures.Count = 2;
        t.Pressures.Count = 1;
        t.Wetnesses.Count = 1;
        t.Roughnesses.Count = 1;
        t.Auxiliaries.Count = 1;
        ResizeModelArrays();
        t.Streams.Name[1] = "FEED";
        t.Streams.Name[2] = "OUT";
        t.Master[1] = 1;
        t.Master[2] = 2;
        t.Components.Name[1] = "N2";
        t.Components.Name[2] = "CO2";
        t.Temperatures.Name[1] = "T1";
        t.Temperatures.Name[2] = "T2";
        t.Pressures.Name[1] = "P1";
        t.Wetnesses.Name[1] = "X1";
        t.Roughnesses.Name[1] = "E1";
        t.Auxiliaries.Name[1] = "V1";

        t.Streams.Source[1] = "PI1:FI101[*]0.5L[S<1>]";
        t.Streams.Source[2] = "LAB:FI101[T/H]";
        t.Components.ConcSource(1, 2) = "pi1 : ai7 [%]";
        t.Temperatures.Source[1] = "PI1:TI1[C]";
        t.Temperatures.Source[2] = "LAB:TI1[C]";
        t.Pressures.Source[1] = "PI1:PI.9[BAR]";
        t.Wetnesses.Source[1] = "PI1:XW[%]";
        t.Roughnesses.Source[1] = "PI1:E[MM]";
        t.Auxiliaries.Source[1] = "PI1:V1[]";
        t.Target = "pi1";
        folder_ = test::freshFolder(QStringLiteral("enbloc"));
    }

    // A workbook of the sheet "Tags" with the columns Old and New; a second
    // sheet "Empty" holds its column names only.
    void WriteTagSheet(const QList<QVariantList>& pairs, bool secondSheet = false)
    {
        XlsxSheet tags{QStringLiteral("Tags"), {{QStringLiteral("Old"), QStringLiteral("New")}}};
        tags.rows.append(pairs);
        QList<XlsxSheet> sheets{tags};
        if (secondSheet)
            sheets.append(XlsxSheet{QStringLiteral("Empty"), {{QStringLiteral("A"), QStringLiteral("B")}}});
        QString error;
        ASSERT_TRUE(WriteXlsxWorkbook(folder_ + QStringLiteral("Tags.xlsx"), sheets, &error)) << error.toStdString();
    }

    QString folder_;
};

TEST_F(EnBlocUpdate, ARenameChangesEveryDefinitionOfTheOldSourceAndTheTarget)
{
    QStringList lines;
    EXPECT_EQ(ReplaceSourceAndTags(" pi1 ", "pi2", {}, {}, lines), 0);
    const TaskModel& t = gTask;
    // Everything after the tag stays as it was written.
    EXPECT_EQ(t.Streams.Source[1], "PI2:FI101[*]0.5L[S<1>]");
    EXPECT_EQ(t.Components.ConcSource(1, 2), "PI2:ai7[%]");
    EXPECT_EQ(t.Temperatures.Source[1], "PI2:TI1[C]");
    EXPECT_EQ(t.Pressures.Source[1], "PI2:PI.9[BAR]");
    EXPECT_EQ(t.Wetnesses.Source[1], "PI2:XW[%]");
    EXPECT_EQ(t.Roughnesses.Source[1], "PI2:E[MM]");
    EXPECT_EQ(t.Auxiliaries.Source[1], "PI2:V1[]");
    EXPECT_EQ(t.Target, "PI2");
    // Other sources stay.
    EXPECT_EQ(t.Streams.Source[2], "LAB:FI101[T/H]");
    EXPECT_EQ(t.Temperatures.Source[2], "LAB:TI1[C]");
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(EnBlocUpdate, AnEmptyOldSourceChangesNothing)
{
    const TaskModel before = gTask;
    QStringList lines;
    EXPECT_EQ(ReplaceSourceAndTags("  ", "PI2", {"FI101"}, {"FI999"}, lines), 0);
    EXPECT_TRUE(gTask == before);
}

TEST_F(EnBlocUpdate, SheetPairsReplaceTagsOfTheOldSourceOnlyWithoutRegardToCase)
{
    // The first data row counts; ai7 matches AI7; an empty new tag is skipped.
    WriteTagSheet({{"FI101", "FI201"}, {"AI7", "AI8"}, {"ti1", "TI2"}, {"XW", QVariant()}, {QVariant(), "ZZ"},
                   {"E", "E.NEW"}});
    QStringList oldTags, newTags;
    ReadTagPairsFromSheet(folder_, "Tags", "Tags", "OLD", "NEW", oldTags, newTags);
    EXPECT_EQ(oldTags, (QStringList{"FI101", "AI7", "ti1", "XW", "", "E"}));
    EXPECT_EQ(newTags, (QStringList{"FI201", "AI8", "TI2", "", "ZZ", "E.NEW"}));

    QStringList lines;
    EXPECT_EQ(ReplaceSourceAndTags("PI1", "", oldTags, newTags, lines), 0);
    const TaskModel& t = gTask;
    EXPECT_EQ(t.Streams.Source[1], "PI1:FI201[*]0.5L[S<1>]");
    EXPECT_EQ(t.Components.ConcSource(1, 2), "PI1:AI8[%]");
    EXPECT_EQ(t.Temperatures.Source[1], "PI1:TI2[C]");
    EXPECT_EQ(t.Roughnesses.Source[1], "PI1:E.NEW[MM]");
    // Skipped with its line, never emptied.
    EXPECT_EQ(t.Wetnesses.Source[1], "PI1:XW[%]");
    EXPECT_EQ(lines, QStringList{GetText(9981).arg("XW")});
    // Definitions of another source keep their tags in every list.
    EXPECT_EQ(t.Streams.Source[2], "LAB:FI101[T/H]");
    EXPECT_EQ(t.Temperatures.Source[2], "LAB:TI1[C]");
    EXPECT_EQ(t.Target, "pi1");
}

TEST_F(EnBlocUpdate, SourceAndTagsChangeTogether)
{
    QStringList lines;
    EXPECT_EQ(ReplaceSourceAndTags("PI1", "OPC", {"TI1", "TI1"}, {"T.1", "T.X"}, lines), 0);
    EXPECT_EQ(gTask.Temperatures.Source[1], "OPC:T.1[C]");
    EXPECT_EQ(gTask.Temperatures.Source[2], "LAB:TI1[C]");
    EXPECT_EQ(gTask.Pressures.Source[1], "OPC:PI.9[BAR]");
}

TEST_F(EnBlocUpdate, ANewTagThatCannotStandInADefinitionFailsTheUpdate)
{
    QStringList lines;
    EXPECT_EQ(ReplaceSourceAndTags("PI1", "", {"TI1"}, {"T[1"}, lines), -enbloc_error::kDefinition);
    EXPECT_EQ(gTask.Temperatures.Source[1], "PI1:TI1[C]");
    EXPECT_EQ(lines, QStringList{GetText(9982).arg("T1", "PI1", "T[1")});
}

TEST_F(EnBlocUpdate, SheetColumnsAreUpperCaseAndASheetWithoutRowsBeeps)
{
    WriteTagSheet({{"FI101", "FI201"}}, true);
    QStringList columns;
    GetSheetColumns(folder_, "tags", "Tags", columns);
    EXPECT_EQ(columns, (QStringList{"OLD", "NEW"}));
    EXPECT_EQ(test::recorder().beeps, 0);

    GetSheetColumns(folder_, "Tags.xlsx", "Empty", columns);
    EXPECT_TRUE(columns.isEmpty());
    EXPECT_EQ(test::recorder().beeps, 1);
    // A sheet or workbook that is not there gives nothing.
    GetSheetColumns(folder_, "Tags", "Nothing", columns);
    EXPECT_TRUE(columns.isEmpty());
    GetSheetColumns(folder_, "Missing", "Tags", columns);
    EXPECT_TRUE(columns.isEmpty());
    QStringList oldTags{"x"}, newTags{"y"};
    ReadTagPairsFromSheet(folder_, "Tags", "Tags", "OLD", "GONE", oldTags, newTags);
    EXPECT_TRUE(oldTags.isEmpty());
    EXPECT_TRUE(newTags.isEmpty());
}

TEST_F(EnBlocUpdate, TheWorkbookIsFoundWithOrWithoutItsExtension)
{
    WriteTagSheet({});
    EXPECT_EQ(FindTagWorkbook(folder_, "Tags"), folder_ + "Tags.xlsx");
    EXPECT_EQ(FindTagWorkbook(folder_, "TAGS.XLSX"), folder_ + "Tags.xlsx");
    EXPECT_EQ(FindTagWorkbook(folder_, "Tags.xls"), QString());
    EXPECT_EQ(FindTagWorkbook(QString(), "Tags"), QString());
}

// ---------------------------------------------------------------- task files

class EnBlocTaskFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        keptFolders_ = gFolders;
        keptState_ = gAppState;
        folder_ = test::freshFolder(QStringLiteral("enbloc_tasks"));
        gFolders.Conf = test::freshFolder(QStringLiteral("enbloc_conf"));
        gFolders.Task = folder_;
        gAppState = AppState {};
        test::recorder().clear();
        // Three tasks whose feed reads PI1; B also reads LAB, C nothing of PI1
    // (not even its target).
        WriteTask("A", "PI1:FI101[T/H]", "");
        WriteTask("B", "PI1:FI101[T/H]", "LAB:FI102[T/H]");
        WriteTask("C", "OPC:FI101[T/H]", "", "OPC");
        gTask = gTaskEmpty;
        gLayout = gLayoutEmpty;
        gTaskFile = TaskFileSpec {};
    }
    void TearDown() override
    {
        gFolders = keptFolders_;
        gAppState = keptState_;
        gTaskFile = TaskFileSpec {};
        test::StartEmptyTask();
    }
    void WriteTask(const QString& name, const QString& feed, const QString& second,
                   const QString& target = QStringLiteral("PI1"))
    {
        test::BuildMassBalanceExample();
        for (int s = 1; s <= gTask.Streams.Count; ++s)
            gTask.Streams.Source[s].clear();
        gTask.Streams.Source[1] = feed;
        gTask.Streams.Source[2] = second;
        gTask.Target = target;
        ASSERT_TRUE(WriteTaskFile(folder_ + name + ".BDT"));
    }
    // The definitions of the first two streams and the target of a task file.
    QStringList Stored(const QString& name)
    {
        gTaskFile.Folder = folder_;
        gTaskFile.Name = name;
        EXPECT_TRUE(OpenTask()) << name.toStdString();
        return {gTask.Streams.Source[1], gTask.Streams.Source[2], gTask.Target};
    }
    bool Open(const QString& name)
    {
        gTaskFile.Folder = folder_;
        gTaskFile.Name = name;
        return OpenTask();
    }
    QString folder_;
    FolderSet keptFolders_;
    AppState keptState_;
};

TEST_F(EnBlocTaskFiles, TheOpenTaskIsChangedInMemoryAndItsFileIsLeft)
{
    ASSERT_TRUE(Open("A"));
    const QByteArray file = test::readFile(folder_ + "A.BDT");
    QStringList lines;
    EXPECT_EQ(RenameSourceInTask(folder_, "a", "PI1", "PI2", lines), 0);
    EXPECT_EQ(gTask.Streams.Source[1], "PI2:FI101[T/H]");
    EXPECT_EQ(gTask.Target, "PI2");
    EXPECT_EQ(test::readFile(folder_ + "A.BDT"), file);
    EXPECT_FALSE(QFile::exists(folder_ + "A.BAK"));
    EXPECT_EQ(gTaskFile.Name, "A");
}

TEST_F(EnBlocTaskFiles, ARequestWithoutBothColumnsOnlyRenamesTheSource)
{
    ASSERT_TRUE(Open("A"));
    EnBlocRequest request;
    request.oldSource = "PI1";
    request.newSource = "PI2";
    request.workbookText = folder_ + "pairs.XLSX";
    request.workbookFolder = folder_;
    request.workbookName = "pairs";
    request.sheet = "Pairs";
    request.oldColumn = "OLD";
    QStringList lines;
    EXPECT_EQ(RunEnBlocUpdate(request, folder_, "A", lines), 0);
    EXPECT_EQ(gTask.Streams.Source[1], "PI2:FI101[T/H]");
    EXPECT_EQ(gTask.Target, "PI2");
    EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
}

TEST_F(EnBlocTaskFiles, FolderModeRewritesEveryChangedTaskBesideABackupAndKeepsTheOpenOne)
{
    ASSERT_TRUE(Open("A"));
    // An edit the user has not saved yet.
    gTask.Streams.Description[1] = "edited";
    gAppState.TaskModified = true;
    const QByteArray fileA = test::readFile(folder_ + "A.BDT");
    const QByteArray fileB = test::readFile(folder_ + "B.BDT");
    const QByteArray fileC = test::readFile(folder_ + "C.BDT");

    QStringList lines;
    EXPECT_EQ(RenameSourceInTask(folder_, "*", "PI1", "PI2", lines), 0);
    // The open task is open again, with its edit and the update, unsaved.
    EXPECT_EQ(gTaskFile.Name, "A");
    EXPECT_EQ(gTask.Streams.Description[1], "edited");
    EXPECT_EQ(gTask.Streams.Source[1], "PI2:FI101[T/H]");
    EXPECT_TRUE(gAppState.TaskModified);
    EXPECT_EQ(test::readFile(folder_ + "A.BDT"), fileA);
    // B is written beside its backup; C, which names no PI1, is untouched.
    EXPECT_EQ(test::readFile(folder_ + "B.BAK"), fileB);
    EXPECT_EQ(test::readFile(folder_ + "C.BDT"), fileC);
    EXPECT_FALSE(QFile::exists(folder_ + "C.BAK"));
    EXPECT_EQ(lines, QStringList{GetText(9986).arg("B", "B.BAK")});

    EXPECT_EQ(Stored("B"), (QStringList{"PI2:FI101[T/H]", "LAB:FI102[T/H]", "PI2"}));
    EXPECT_EQ(Stored("C"), (QStringList{"OPC:FI101[T/H]", "", "OPC"}));
}

TEST_F(EnBlocTaskFiles, FolderModeWithoutAnOpenTaskEmptiesTheRecordAfterwards)
{
    QStringList lines;
    EXPECT_EQ(RenameSourceInTask(folder_, QString(), "PI1", "PI2", lines), 0);
    EXPECT_TRUE(gTaskFile.Name.isEmpty());
    EXPECT_TRUE(gTask == gTaskEmpty);
    EXPECT_TRUE(QFile::exists(folder_ + "A.BAK"));
    EXPECT_TRUE(QFile::exists(folder_ + "B.BAK"));
    EXPECT_EQ(Stored("A"), (QStringList{"PI2:FI101[T/H]", "", "PI2"}));
}

TEST_F(EnBlocTaskFiles, ATaskThatFailsKeepsItsFileAndIsNamed)
{
    // D's new tag cannot stand in a definition; E is no task file.
    WriteTask("D", "PI1:BAD[T/H]", "");
    gTask = gTaskEmpty;
    {
        QFile e(folder_ + "E.BDT");
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
        e.write("damaged");
    }
    const QByteArray fileD = test::readFile(folder_ + "D.BDT");
    const QString book = folder_ + "pairs.xlsx";
    XlsxSheet sheet{"Pairs", {{"OLD", "NEW"}, {"bad", "B[AD"}, {"FI101", "FI999"}}};
    ASSERT_TRUE(WriteXlsxWorkbook(book, {sheet}));
    test::recorder().clear();

    QStringList lines;
    const int result =
        UpdateTaskDefinitions(folder_, "*", "PI1", "", folder_, "pairs", "Pairs", "OLD", "NEW", lines);
    EXPECT_EQ(result, -enbloc_error::kTaskFile);
    EXPECT_EQ(test::readFile(folder_ + "D.BDT"), fileD);
    EXPECT_FALSE(QFile::exists(folder_ + "D.BAK"));
    EXPECT_TRUE(lines.contains(GetText(9985).arg("D")));
    EXPECT_TRUE(lines.contains(GetText(9983).arg("E")));
    // The others went through.
    EXPECT_TRUE(lines.contains(GetText(9986).arg("A", "A.BAK")));
    EXPECT_EQ(Stored("A"), (QStringList{"PI1:FI999[T/H]", "", "PI1"}));
}

}  // namespace
