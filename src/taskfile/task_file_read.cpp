// The task-file reader: the version record, then the sections by their
// headers, in any order, at most 30 of them.
#include "taskfile/task_file.h"

#include "core/appinfo/appinfo.h"
#include "core/config/config.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "equations/equations.h"
#include "history/history.h"
#include "solver/solver.h"
#include "taskfile/task_derived_counts.h"
#include "taskfile/task_file_messages.h"
#include "taskfile/task_file_sections.h"
#include "taskfile/task_file_version.h"

#include <QFile>

namespace voran {

QString gTaskReadSection;
QString gTaskReadFailure;

// Files before this version hold no pre-processing record in the variable lists.
static constexpr int kFirstVersionWithPreproc = 10603;

static bool readVariableList(TaskFileItemReader& r, VariableList& v, QList<int>& preproc, int version)
{
    return ReadCountedList(r, gLimits.MaxItems, v.Count, [&r, &v, &preproc, version](int i) {
        int reserved = 0;
        QString reservedText;
        if (!(r.readText(v.Name[i]) && r.readText(v.Description[i]) && r.readText(v.Type[i])
              && ReadMeasuredNumber(r, v.MeasuredValue[i]) && ReadMeasuredNumber(r, v.MaxError[i])
              && r.readText(v.ValueText[i]) && CheckStoredValueText(r, v.ValueText[i]) && r.readText(v.Source[i]) && r.readText(v.ExportTag[i]) && r.readInt16(reserved)
              && r.readText(reservedText)))
            return false;
        preproc[i] = 0;
        return version < kFirstVersionWithPreproc || (r.readInt16(preproc[i]) && r.readText(reservedText));
    });
}

bool ReadComponentsSection(TaskFileItemReader& r)
{
    ComponentList& c = gTask.Components;
    return ReadCountedList(r, gLimits.MaxComponents, c.Count, [&r, &c](int i) {
        if (!(r.readText(c.Name[i]) && r.readText(c.Description[i]) && r.readText(c.DatabaseName[i])
              && r.readText(c.HeatingValue[i]) && r.readInt16(c.CompositionCount[i])))
            return false;
        const int rows = std::abs(c.CompositionCount.at(i));
        if (rows > gLimits.MaxComponents) {
            r.fail(QStringLiteral("A mixture of %1 entries.").arg(rows));
            return false;
        }
        ResizeModelArrays();
        for (int k = 1; k <= rows; ++k)
            if (!r.readText(c.CompositionName(i, k)) || !r.readText(c.CompositionAmount(i, k)))
                return false;
        return true;
    });
}

static bool readFunctions(TaskFileItemReader& r)
{
    HeatFunctionList& f = gTask.HeatFunctions;
    return ReadCountedList(r, gLimits.MaxItems, f.Count, [&r, &f](int i) {
        if (!r.readText(f.Name[i]) || !r.readText(f.Description[i]))
            return false;
        for (int k = 0; k <= 4; ++k)
            if (!r.readDouble(f.Coef(i, k)))
                return false;
        for (int k = 0; k <= 4; ++k)
            if (!r.readInt16(f.CoefVar(i, k)))
                return false;
        return true;
    });
}

bool ReadExchangerEnd(TaskFileItemReader& r, int& stream, Table2D<int>& in, Table2D<int>& out, int e)
{
    if (!r.readInt16(stream))
        return false;
    for (int k = 0; k <= 3; ++k)
        if (!r.readInt16(in(e, k)))
            return false;
    for (int k = 0; k <= 3; ++k)
        if (!r.readInt16(out(e, k)))
            return false;
    return true;
}

static bool readExchangers(TaskFileItemReader& r)
{
    ExchangerList& x = gTask.Exchangers;
    return ReadCountedList(r, gLimits.MaxExchangers, x.Count, [&r, &x](int e) {
        int reserved = 0;
        QString reservedText;
        if (!(r.readText(x.Id[e]) && r.readText(x.Description[e]) && r.readDouble(x.Area[e])
              && r.readInt16(x.TubePasses[e]) && r.readInt16(x.Balancing[e]) && r.readText(x.HeatDutyTag[e])
              && r.readText(x.HtcTag[e]) && r.readInt16(reserved) && r.readText(reservedText)))
            return false;
        return ReadExchangerEnd(r, x.ColdStream[e], x.ColdIn, x.ColdOut, e)
            && ReadExchangerEnd(r, x.HotStream[e], x.HotIn, x.HotOut, e);
    });
}

// The positions are those of the node's own stream list: the records line up
// only with the nodes and streams of the same file.
bool ReadHeatNodesSection(TaskFileItemReader& r)
{
    TaskModel& t = gTask;
    HeatNodeList& h = t.HeatNodes;
    return ReadCountedList(r, gLimits.MaxNodes, h.Count, [&r, &t, &h](int i) {
        int stored = 0;
        if (!r.readInt16(h.Node[i]) || !r.readInt16(stored))
            return false;
        const int node = h.Node.at(i);
        const int positions = ValueAt(t.Nodes.StreamCount, node);
        for (int k = 1; k <= positions; ++k) {
            const int stream = std::abs(t.Nodes.Streams.At(node, k));
            if (ValueAt(t.Energy, stream) == 1)
                continue;
            for (int c = 0; c <= 3; ++c)
                if (!r.readInt16(h.StreamVars(i, k, c)))
                    return false;
        }
        return true;
    });
}

static bool readEquations(TaskFileItemReader& r)
{
    EquationList& q = gTask.Equations;
    return ReadCountedList(r, gLimits.MaxEquations, q.Count, [&r, &q](int i) {
        if (!(r.readText(q.Name[i]) && r.readText(q.Description[i]) && r.readText(q.Code[i])
              && r.readInt16(q.Kind[i])))
            return false;
        q.Code[i].replace(QStringLiteral("[WD<"), QStringLiteral("[WD4<"));
        return true;
    });
}

// Group record i: its name and member rows.
static bool readGroupRecord(TaskFileItemReader& r, GroupList& g, int i)
{
    int rows = 0;
    if (!r.readText(g.Name[i]) || !r.readCount(rows))
        return false;
    if (rows > std::min(gLimits.MaxGroupRows, g.Members.Upper2())) {
        r.fail(QStringLiteral("A group of %1 rows.").arg(rows));
        return false;
    }
    for (int k = 1; k <= rows; ++k)
        for (int c = 0; c <= 2; ++c)
            if (!r.readText(g.Members(i, k, c)))
                return false;
    return true;
}

bool ReadGroupsSection(TaskFileItemReader& r, GroupList& g)
{
    return ReadCountedList(r, gLimits.MaxItems, g.Count, [&r, &g](int i) { return readGroupRecord(r, g, i); });
}

bool ReadGroupRecords(TaskFileItemReader& r, GroupList& g)
{
    for (int i = 1; i <= g.Count; ++i)
        if (!readGroupRecord(r, g, i))
            return false;
    return true;
}

bool ReadCommentsSection(TaskFileItemReader& r)
{
    CommentList& c = gTask.Comments;
    return ReadCountedList(r, gLimits.MaxItems, c.Count, [&r, &c](int i) { return r.readText(c.Text[i]); });
}

bool ReadStreamLayoutSection(TaskFileItemReader& r)
{
    FlowsheetLayout& l = gLayout;
    for (int i = 1; i <= gTask.Streams.Count; ++i) {
        QString name;
        int segments = 0;
        if (!(r.readText(name) && r.readInt16(l.StreamDirection[i]) && r.readInt16(l.StreamLabelX[i])
              && r.readInt16(l.StreamLabelY[i]) && r.readCount(segments)))
            return false;
        if (segments > kMaxStreamSegments) {
            r.fail(QStringLiteral("A stream of %1 segments.").arg(segments));
            return false;
        }
        l.SegmentCount[i] = segments;
        if (segments > l.SegmentX1.Upper2() || l.SegmentX1.Upper1() < gTask.Streams.Count)
            ResizeLayoutSegmentTables(std::max(gLimits.MaxStreams, gTask.Streams.Count),
                                      std::max(segments, l.SegmentX1.Upper2()));
        for (int k = 1; k <= segments; ++k)
            if (!(r.readInt16(l.SegmentX1(i, k)) && r.readInt16(l.SegmentY1(i, k)) && r.readInt16(l.SegmentX2(i, k))
                  && r.readInt16(l.SegmentY2(i, k))))
                return false;
    }
    return true;
}

bool ReadLayoutRows(TaskFileItemReader& r, int count, std::initializer_list<QList<int>*> columns)
{
    for (int i = 1; i <= count; ++i) {
        QString name;
        if (!r.readText(name))
            return false;
        for (QList<int>* column : columns)
            if (!r.readInt16((*column)[i]))
                return false;
    }
    return true;
}

bool ReadOutOfExportSection(TaskFileItemReader& r)
{
    for (int& v : gTask.OutOfExport)
        if (!r.readInt16(v))
            return false;
    for (int& v : gTask.OutOfExportValues)
        if (!r.readInt16(v))
            return false;
    return true;
}

bool ReadAtmPressureSection(TaskFileItemReader& r)
{
    TaskModel& t = gTask;
    if (!r.readDouble(t.AtmPressure))
        return false;
    InitTaskUnits(t);
    t.BalanceBasis = GetAmountKind(t.Units.FlowRate);
    return true;
}

static bool readSection(TaskFileItemReader& r, int n, int version)
{
    TaskModel& t = gTask;
    FlowsheetLayout& l = gLayout;
    switch (n) {
    case 0: return r.readText(t.Title);
    case 1: return ReadUnitsSection(r);
    case 2: return ReadAtmPressureSection(r);
    case 3: return ReadComponentsSection(r);
    case 4: return ReadStreamsSection(r);
    case 5: return ReadNodesSection(r);
    case 6: return ReadReactionsSection(r);
    case 7: return ReadReactorsSection(r);
    case 8: return readVariableList(r, t.Temperatures, t.TemperaturePreproc, version);
    case 9: return readVariableList(r, t.Pressures, t.PressurePreproc, version);
    case 10: return readVariableList(r, t.Wetnesses, t.WetnessPreproc, version);
    case 11: return readVariableList(r, t.Roughnesses, t.RoughnessPreproc, version);
    case 12: return readVariableList(r, t.Auxiliaries, t.AuxiliaryPreproc, version);
    case 13: return readFunctions(r);
    case 14: return readExchangers(r);
    case 15: return ReadHeatNodesSection(r);
    case 16: return readEquations(r);
    case 17: return ReadGroupsSection(r, t.Groups);
    case 18: return ReadGroupsSection(r, t.YieldGroups);
    case 19: return ReadCommentsSection(r);
    case 20: return ReadStreamLayoutSection(r);
    case 21: return ReadLayoutRows(r, t.Nodes.Count, {&l.NodeX1, &l.NodeY1, &l.NodeX2, &l.NodeY2});
    case 22: return ReadLayoutRows(r, t.Exchangers.Count, {&l.ExchangerX, &l.ExchangerY, &l.ExchangerRadius});
    case 23: return ReadLayoutRows(r, t.Comments.Count, {&l.CommentX, &l.CommentY});
    case 24:
        return r.readText(l.PictureName) && r.readInt16(l.PictureX1) && r.readInt16(l.PictureY1)
            && r.readInt16(l.PictureX2) && r.readInt16(l.PictureY2);
    case 25: return r.readText(t.StartingHour) && r.readInt16(t.BalancingPeriod);
    case 26: return r.readText(t.Target);
    case 27: return r.readText(t.QminTag);
    case 28: return r.readText(t.BalanceEnd);
    case 29: return ReadOutOfExportSection(r);
    default: return false;
    }
}

// Reads the sections; false (with gTaskReadSection naming the place) on any
// error of the file.
static bool readSections(TaskFileItemReader& r)
{
    QString versionText;
    if (!r.readText(versionText))
        return false;
    const int version = VersionToNumber(versionText);
    ClearModel();
    for (int pass = 0; pass < gTaskSections.size(); ++pass) {
        QString header;
        if (!r.readHeader(header))
            return false;
        gTaskReadSection = header;
        const int n = gTaskSections.indexOf(header);
        if (n < 0) {
            gTaskReadSection = header + QStringLiteral(" (Unknown)");
            r.fail(QStringLiteral("No section of the task file."));
            return false;
        }
        if (!readSection(r, n, version)) {
            r.fail(QStringLiteral("The section cannot be read."));
            return false;
        }
        if (r.atEnd())
            break;
    }
    return true;
}

// The configured maxima grow to what the task holds, and the drawing tables
// with them.
void GrowLayoutToTask()
{
    UpdateConfigMaxima();
    GrowLayoutArrays(gCfg.IncidMax, gCfg.FractMax);
}

bool ReadTaskFileText(const QString& text)
{
    const TaskModel keptTask = gTask;
    const FlowsheetLayout keptLayout = gLayout;
    const TaskModel keptResults = gTaskResults;
    gTaskReadSection = QStringLiteral("START");
    gTaskReadFailure.clear();
    gTaskReadAboveLimit = false;

    TaskFileItemReader r(text);
    r.requireQuotedTexts(true);
    bool ok = readSections(r);
    if (ok) {
        RecountDerivedFields();
        GrowLayoutToTask();
        gTaskReadSection.clear();
        if (gTask.BalanceBasis < 0) {
            ShowTaskFileError(TaskFileError::UnknownFlowUnit);
            ok = false;
        }
    } else if (gTaskReadAboveLimit) {
        ShowTaskFileError(TaskFileError::AboveCapacity);
        gTaskReadSection.clear();
    }
    if (!ok) {
        gTaskReadFailure = r.failureDescription();
        gTask = keptTask;
        gLayout = keptLayout;
        gTaskResults = keptResults;
        return false;
    }
    LoadStreamCommentsFromHistory(gTask.BalanceEnd);
    GetTaskVariablesForExport();
    gTaskResults = gTaskEmpty;
    SetStreamDrawStyles(gTask);
    return true;
}

bool ReadTaskFile(const QString& path)
{
    QFile file(paths::resolve(path));
    if (!file.open(QIODevice::ReadOnly)) {
        gTaskReadSection = QStringLiteral("START");
        gTaskReadFailure = QStringLiteral("The file cannot be opened.");
        return false;
    }
    return ReadTaskFileText(DecodeFileText(file.readAll()));
}

}  // namespace voran
