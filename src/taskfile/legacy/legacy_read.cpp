// The reader of the older task-file formats 7000 to 11000: one procedure
// that follows the differences of the file's format group.
#include "core/core.h"
#include "taskfile/legacy/legacy_format.h"
#include "taskfile/legacy/legacy_readers.h"
#include "taskfile/task_derived_counts.h"
#include "taskfile/task_file.h"
#include "taskfile/task_file_sections.h"
#include "taskfile/task_file_version.h"

#include <QFile>

namespace voran {

bool gLegacyLayout = false;

namespace {

// Names the section being read; in the groups with header lines the header
// is read as one item and not compared, so a file is read by position.
bool enter(TaskFileItemReader& r, const LegacyFormat& f, const char* header)
{
    // The section name is set before the header is read, so when a read stops it still names the
    // section being worked on.
    gTaskReadSection = QString::fromLatin1(header);
    QString read;
    // Without header lines no item is consumed and the result is true, so the callers can put
    // enter() in front of a section in any group and join the steps with &&.
    return !f.headers() || r.readText(read);
}

// The thresholds run from newest to oldest because a newer format passes the lower ones too. With
// 8000 tested first, a 10300 file would get 10 units instead of 14, and its last four unit texts
// would be read as the next section.
int unitCountOf(const LegacyFormat& f)
{
    if (f.from(10300))
        return 14;
    if (f.from(10000))
        return 11;
    if (f.from(8000))
        return 10;
    return 9;
}

bool readUnitsAndPressure(TaskFileItemReader& r, const LegacyFormat& f)
{
    TaskModel& t = gTask;
    if (!enter(r, f, "[UNITS]") || !ReadLegacyUnits(r, unitCountOf(f)))
        return false;
    // Below 7400 the file has no pressure item, and AtmPressure keeps the value it had after the
    // model was cleared.
    if (f.from(7400) && !(enter(r, f, "[ATMPRES]") && r.readDouble(t.AtmPressure)))
        return false;
    // Runs after the unit texts are in place and before the streams, whose reader converts a
    // concentration into the unit read here.
    InitTaskUnits(t);
    return true;
}

// The && chain follows the order of the lists in the file and stops at the first failure. Group
// 7000 passes false for withAuxiliaries, because its auxiliaries stand at the very end and are
// read by readTail7000.
bool readVariableLists(TaskFileItemReader& r, const LegacyFormat& f, bool withAuxiliaries)
{
    TaskModel& t = gTask;
    return enter(r, f, "[TEMPERATURES]") && ReadLegacyVariableList(r, f, t.Temperatures, t.TemperaturePreproc)
        && enter(r, f, "[PRESSURES]") && ReadLegacyVariableList(r, f, t.Pressures, t.PressurePreproc)
        && enter(r, f, "[WETNESSES]") && ReadLegacyVariableList(r, f, t.Wetnesses, t.WetnessPreproc)
        && enter(r, f, "[ROUGHNESSES]") && ReadLegacyVariableList(r, f, t.Roughnesses, t.RoughnessPreproc)
        && (!withAuxiliaries
            || (enter(r, f, "[AUXILIARIES]") && ReadLegacyVariableList(r, f, t.Auxiliaries, t.AuxiliaryPreproc)));
}

// The node, exchanger and comment counts are taken from the model, so those three sections must
// have been read before the layout.
bool readLayoutParts(TaskFileItemReader& r, const LegacyFormat& f)
{
    TaskModel& t = gTask;
    FlowsheetLayout& l = gLayout;
    return enter(r, f, "[STRMLAYOUT]") && ReadStreamLayoutSection(r) && enter(r, f, "[NODELAYOUT]")
        && ReadLayoutRows(r, t.Nodes.Count, {&l.NodeX1, &l.NodeY1, &l.NodeX2, &l.NodeY2})
        && enter(r, f, "[EXCHLAYOUT]")
        && ReadLayoutRows(r, t.Exchangers.Count, {&l.ExchangerX, &l.ExchangerY, &l.ExchangerRadius})
        && enter(r, f, "[COMMLAYOUT]") && ReadLayoutRows(r, t.Comments.Count, {&l.CommentX, &l.CommentY});
}

bool readLegacyBlockCount(TaskFileItemReader& r)
{
    // The name is set directly and not through enter(), so no header item is consumed in front of
    // the count.
    gTaskReadSection = QStringLiteral("[BLOCKS]");
    return r.readInt16(gTask.LegacyBlocks.Count);
}

bool readGroups(TaskFileItemReader& r, const LegacyFormat& f)
{
    GroupList& g = gTask.Groups;
    // Older files take the path below: a negative count becomes zero, and the arrays are sized
    // before the records are stored.
    if (f.from(7200))
        return ReadGroupsSection(r, g);
    int count = 0;
    if (!ReadLegacyCountFromZero(r, gLimits.MaxItems, count))
        return false;
    // The count has to be in the model before ResizeModelArrays, which gets no size from its
    // caller, and both must come before the records.
    g.Count = count;
    ResizeModelArrays();
    return ReadGroupRecords(r, g);
}

bool readClosingRecords(TaskFileItemReader& r, const LegacyFormat& f)
{
    TaskModel& t = gTask;
    // With header lines each closing item has its own section. Without them the items follow one
    // another, and their number and order depend on the group.
    if (f.headers()) {
        if (!(enter(r, f, "[INTERVALS]") && r.readText(t.StartingHour) && r.readInt16(t.BalancingPeriod)
              && enter(r, f, "[TARGET]") && r.readText(t.Target) && enter(r, f, "[QMINTAG]") && r.readText(t.QminTag)
              && enter(r, f, "[LASTIMPORT]") && r.readText(t.BalanceEnd)))
            return false;
        // The last section exists from 10200 on; an older file with headers is complete at this
        // point.
        return !f.from(10200) || (enter(r, f, "[OUTOFEXPORT]") && ReadOutOfExportSection(r));
    }
    gTaskReadSection = QStringLiteral("[INTERVALS]");
    if (f.from(8000))
        return r.readText(t.StartingHour) && r.readInt16(t.BalancingPeriod) && r.readText(t.Target)
            && r.readText(t.QminTag) && r.readText(t.BalanceEnd);
    // Here BalanceEnd comes before QminTag, the reverse of the order from 8000 on. All of these
    // are plain texts, so a wrong order would not fail but would silently fill the wrong fields.
    if (f.from(7600))
        return r.readText(t.Target) && r.readText(t.BalanceEnd) && r.readText(t.QminTag);
    if (f.from(7400))
        return r.readText(t.Target) && r.readText(t.BalanceEnd);
    // Below 7400 the end of the balance is the single closing item.
    return r.readText(t.BalanceEnd);
}

// Groups 7100 to 10300.
bool readVersioned(TaskFileItemReader& r, LegacyFormat& f)
{
    TaskModel& t = gTask;
    QString versionText;
    if (!r.readText(versionText))
        return false;
    // The group was set by the caller, but the exact version is known only from this first item.
    // It must be stored before the sections are read, since readVariableRecord compares it with
    // 10603.
    f.version = VersionToNumber(versionText);
    // Files from 8202 on have no block count that would overwrite this, so it is set to zero for
    // them here.
    t.LegacyBlocks.Count = 0;
    if (!(enter(r, f, "[TITLE]") && r.readText(t.Title) && readUnitsAndPressure(r, f)))
        return false;
    if (!(enter(r, f, "[COMPONENTS]") && ReadLegacyComponents(r, f) && enter(r, f, "[STREAMS]")
          && ReadLegacyStreams(r, f) && enter(r, f, "[NODES]") && ReadLegacyNodes(r, f)))
        return false;
    // From 10000 on reactions and reactors are two separate sections. Before that they form one
    // joined part, in which the reactors are missing when there are no reactions.
    if (f.from(10000)) {
        if (!(enter(r, f, "[REACTIONS]") && ReadLegacyReactions(r) && enter(r, f, "[REACTORS]")
              && ReadReactorsSection(r)))
            return false;
    } else if (!(enter(r, f, "[REACTIONS]") && ReadLegacyReactionPart(r, f))) {
        return false;
    }
    // The block count here and the drawing sizes further down belong to the same older files:
    // below 8202 both are read, from 8202 on both are skipped. Skipping just one would shift every
    // later item.
    if (!f.from(8202) && !readLegacyBlockCount(r))
        return false;
    // The order is that of the file. The exchangers and comments read here also supply the row
    // counts that readLayoutParts needs.
    if (!(readVariableLists(r, f, true) && enter(r, f, "[FUNCTIONS]") && ReadLegacyFunctions(r)
          && enter(r, f, "[EXCHANGERS]") && ReadLegacyExchangers(r, f) && enter(r, f, "[HEATNODES]")
          && ReadHeatNodesSection(r) && enter(r, f, "[EQUATIONS]") && ReadLegacyEquations(r, f)
          && enter(r, f, "[GROUPS]") && readGroups(r, f) && enter(r, f, "[COMMENTS]") && ReadCommentsSection(r)))
        return false;
    if (!f.from(8202)) {
        gTaskReadSection = QStringLiteral("[SIZES]");
        if (!ReadLegacySizes(r, f))
            return false;
    }
    return readLayoutParts(r, f) && readClosingRecords(r, f);
}

// The tail of group 7000: a file may end anywhere in it, and what was read
// completely stays.
void readTail7000(TaskFileItemReader& r, const LegacyFormat& f)
{
    TaskModel& t = gTask;
    gTaskReadSection = QStringLiteral("[LASTIMPORT]");
    // A file that ends here is accepted: the text is emptied, and the equations, groups and
    // auxiliaries are left unread.
    if (!r.readText(t.BalanceEnd)) {
        t.BalanceEnd.clear();
        return;
    }
    int count = 0;
    gTaskReadSection = QStringLiteral("[EQUATIONS]");
    // The function returns nothing, so an ordinary failure stays unnoticed by the caller. A count
    // above the limit does get through, by way of gTaskReadAboveLimit.
    if (!ReadLegacyCountFromZero(r, gLimits.MaxEquations, count))
        return;
    t.Equations.Count = count;
    ResizeModelArrays();
    if (!ReadLegacyEquationRecords(r)) {
        // A list that breaks off is dropped whole: with a count of 5 and an end inside the third
        // record, no equation is kept. The text read before it stays.
        t.Equations.Count = 0;
        ResizeModelArrays();
        return;
    }
    gTaskReadSection = QStringLiteral("[GROUPS]");
    if (!readGroups(r, f)) {
        // The equations are complete by now and stay; the groups alone are dropped.
        t.Groups.Count = 0;
        ResizeModelArrays();
        return;
    }
    gTaskReadSection = QStringLiteral("[AUXILIARIES]");
    if (!ReadLegacyCountFromZero(r, gLimits.MaxItems, count))
        return;
    t.Auxiliaries.Count = count;
    ResizeModelArrays();
    // The records are read without a count of their own, so v.Count and the array sizes must be
    // set first, as in the lines above.
    if (!ReadLegacyVariableRecords(r, f, t.Auxiliaries, t.AuxiliaryPreproc)) {
        t.Auxiliaries.Count = 0;
        ResizeModelArrays();
    }
}

// Group 7000: no version line, the first counts together, the streams before
// the components and nodes, no equations and groups before the comments.
bool readGroup7000(TaskFileItemReader& r, const LegacyFormat& f)
{
    TaskModel& t = gTask;
    gTaskReadSection = QStringLiteral("[TITLE]");
    if (!r.readText(t.Title) || !ReadLegacyUnits(r, 9))
        return false;
    double number = 0;
    // Wetness is the ninth and last unit text of this group. If it parses as a number, the units
    // do not end where this format expects, and the file is refused before counts are taken from
    // the wrong items.
    if (TryParseNumber(t.Units.Wetness, number)) {
        r.fail(QStringLiteral("The file is no task file of version 7.0."));
        return false;
    }
    InitTaskUnits(t);
    int components = 0, nodes = 0, streams = 0;
    if (!(ReadListCount(r, gLimits.MaxComponents, components) && ReadListCount(r, gLimits.MaxNodes, nodes)
          && ReadListCount(r, gLimits.MaxStreams, streams)))
        return false;
    // The three counts stand together in the file, so they are stored together and the arrays are
    // resized once. The record readers below take their loop ends from these fields.
    t.Components.Count = components;
    t.Nodes.Count = nodes;
    t.Streams.Count = streams;
    ResizeModelArrays();
    gTaskReadSection = QStringLiteral("[STREAMS]");
    // The component names come later, but their count is already set. That matters here, because a
    // stream record holds concentrations when there is more than one component.
    if (!ReadLegacyStreamRecords7200(r, f))
        return false;
    // The streams must be read first, since their records supply FromNode and ToNode.
    // ReadLegacyNodes keeps the same order: incidence first, then the node records.
    BuildNodeIncidence();
    gTaskReadSection = QStringLiteral("[COMPONENTS]");
    if (!ReadLegacyComponentRecords(r, f))
        return false;
    gTaskReadSection = QStringLiteral("[NODES]");
    if (!ReadLegacyNodeRecords(r, f))
        return false;
    if (!(enter(r, f, "[REACTIONS]") && ReadLegacyReactionPart(r, f) && readLegacyBlockCount(r)
          && readVariableLists(r, f, false) && enter(r, f, "[FUNCTIONS]") && ReadLegacyFunctions(r)
          && enter(r, f, "[EXCHANGERS]") && ReadLegacyExchangers(r, f) && enter(r, f, "[HEATNODES]")
          && ReadHeatNodesSection(r) && enter(r, f, "[COMMENTS]") && ReadCommentsSection(r)))
        return false;
    gTaskReadSection = QStringLiteral("[SIZES]");
    if (!ReadLegacySizes(r, f) || !readLayoutParts(r, f))
        return false;
    readTail7000(r, f);
    // An incomplete tail does not make the read fail, but a count above its limit anywhere in the
    // file does.
    return !gTaskReadAboveLimit;
}

// The checks after a complete read; false (with their message shown) when the
// task cannot be taken.
bool checkReadTask(const LegacyFormat& f)
{
    // Messages for files below 8202 are shown with an empty title.
    const QString title = f.from(8202) ? TaskCaption() : QString();
    // A negative balance basis refuses the task from 10000 on; older formats are not tested for
    // it.
    if (f.from(10000) && gTask.BalanceBasis < 0) {
        ShowError(TaskText(157) + QStringLiteral(": ") + TaskText(428), title);
        return false;
    }
    if (ExceedsItemLimits()) {
        ShowError(TaskText(562), title);
        return false;
    }
    return true;
}

}  // namespace

bool ReadLegacyTaskFile(const QString& path, int group)
{
    // The readers write straight into the global model, layout and sizes, so the open task is
    // copied first and put back if the read or the later checks fail.
    const TaskModel keptTask = gTask;
    const FlowsheetLayout keptLayout = gLayout;
    const TaskSizes keptSizes = gTaskSizes;
    gTaskReadSection = QStringLiteral("START");
    gTaskReadFailure.clear();
    gTaskReadAboveLimit = false;

    QFile file(paths::resolve(path));
    if (!file.open(QIODevice::ReadOnly)) {
        gTaskReadFailure = QStringLiteral("The file cannot be opened.");
        // Nothing has been changed yet, so there is nothing to restore on this way out.
        return false;
    }
    TaskFileItemReader r(DecodeFileText(file.readAll()));
    file.close();

    // Layout and model are emptied before reading, because the readers leave fields untouched that
    // the older format does not have. Without this, values of the previous task would remain in
    // them.
    gLayout = gLayoutEmpty;
    ClearModel();
    LegacyFormat f;
    f.group = GetFormatGeneration(group);
    bool ok = f.group == 7000 ? readGroup7000(r, f) : readVersioned(r, f);
    if (ok) {
        // The counts are derived and the layout is grown before the checks, so checkReadTask
        // judges the finished task and not the raw input.
        gTaskReadSection.clear();
        RecountDerivedFields();
        GrowLayoutToTask();
        ok = checkReadTask(f);
    } else if (gTaskReadAboveLimit) {
        // A count above the limit gets a message box here. Other read failures show nothing and
        // are left to the caller through gTaskReadFailure.
        gTaskReadSection.clear();
        ShowError(TaskText(562), f.from(8202) ? TaskCaption() : QString());
    }
    if (!ok) {
        // This also runs when the file was read completely but checkReadTask refused the task.
        gTaskReadFailure = r.failureDescription();
        gTask = keptTask;
        gLayout = keptLayout;
        gTaskSizes = keptSizes;
        return false;
    }
    // The old results are dropped only after success, so after a failed read they still belong to
    // the restored task.
    gTaskResults = gTaskEmpty;
    SetStreamDrawStyles(gTask);
    return true;
}

}  // namespace voran
