// The two oldest task-file formats, which have no version line: the task file
// alone (format 6000) and the task file with its graphics file ".GRT" beside
// it (format 5000), which holds the drawing.
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "taskfile/legacy/legacy_format.h"
#include "taskfile/legacy/legacy_readers.h"
#include "taskfile/task_derived_counts.h"
#include "taskfile/task_file.h"
#include "taskfile/task_file_sections.h"

#include <QFile>

namespace voran {

namespace {

constexpr int kWithGraphics = 5000;
constexpr int kTaskFileAlone = 6000;

bool readFileText(const QString& path, QString& text)
{
    QFile file(paths::resolve(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = DecodeFileText(file.readAll());
    return true;
}

// Reads items that mean nothing to the program.
bool skipItems(TaskFileItemReader& r, int n)
{
    QString unused;
    for (int k = 0; k < n; ++k)
        if (!r.readText(unused))
            return false;
    return true;
}

// A measured value's error follows only for type "M" in format 5000.
bool readOptionalError(TaskFileItemReader& r, const QString& type, double& error)
{
    error = 0;
    return type != QLatin1String("M") || r.readDouble(error);
}

bool readConcentrations(TaskFileItemReader& r, int format, int i)
{
    ComponentList& m = gTask.Components;
    if (m.Count <= 1 || gTask.Master.at(i) != i)
        return true;
    for (int c = 1; c <= m.Count; ++c) {
        if (!r.readDouble(m.ConcMeasured(i, c)) || !r.readText(m.ConcType(i, c)))
            return false;
        if (format == kTaskFileAlone) {
            if (!r.readDouble(m.ConcMaxError(i, c)))
                return false;
            continue;
        }
        // Format 5000 stored fractions.
        m.ConcMeasured(i, c) *= 100;
        if (!readOptionalError(r, m.ConcType(i, c), m.ConcMaxError(i, c)))
            return false;
        if (m.ConcMaxError(i, c) > 0)
            m.ConcMaxError(i, c) *= 100;
    }
    return true;
}

bool readStream(TaskFileItemReader& r, int format, int i)
{
    TaskModel& t = gTask;
    VariableList& s = t.Streams;
    if (format == kWithGraphics) {
        if (!(r.readText(s.Name[i]) && r.readDouble(s.MeasuredValue[i]) && r.readText(s.Type[i])
              && r.readInt16(t.FromNode[i]) && r.readInt16(t.ToNode[i]) && r.readInt16(t.Master[i])
              && readOptionalError(r, s.Type.at(i), s.MaxError[i])))
            return false;
        return readConcentrations(r, format, i);
    }
    if (!(r.readText(s.Name[i]) && r.readText(s.Description[i]) && r.readDouble(s.MeasuredValue[i])
          && r.readText(s.Type[i]) && r.readInt16(t.FromNode[i]) && r.readInt16(t.ToNode[i])
          && r.readInt16(t.Master[i]) && r.readDouble(s.MaxError[i]) && r.readInt16(t.Energy[i])
          && r.readInt16(t.Hydraulic[i])))
        return false;
    if (t.Hydraulic.at(i) == 1) {
        if (!r.readInt16(t.PumpCount[i]))
            return false;
        for (int k = 0; k <= 3; ++k)
            if (!r.readDouble(t.PumpCoef(i, k)))
                return false;
        if (!(r.readDouble(t.PipeLength[i]) && r.readDouble(t.PipeDiameter[i]) && r.readInt16(t.PipeTemperature1[i])
              && r.readInt16(t.PipeTemperature2[i]) && r.readInt16(t.PipeRoughness[i]) && r.readInt16(t.Reduction[i])))
            return false;
    }
    return readConcentrations(r, format, i);
}

bool readCountsAndStreams(TaskFileItemReader& r, int format)
{
    TaskModel& t = gTask;
    int components = 0, nodes = 0, streams = 0;
    gTaskReadSection = QStringLiteral("[STREAMS]");
    if (!(ReadListCount(r, gLimits.MaxComponents, components) && ReadListCount(r, gLimits.MaxNodes, nodes)
          && ReadListCount(r, gLimits.MaxStreams, streams)))
        return false;
    t.Components.Count = components;
    t.Nodes.Count = nodes;
    t.Streams.Count = streams;
    ResizeModelArrays();
    for (int i = 1; i <= streams; ++i)
        if (!readStream(r, format, i))
            return false;
    BuildNodeIncidence();
    return true;
}

bool readComponentsAndNodes(TaskFileItemReader& r, int format)
{
    TaskModel& t = gTask;
    gTaskReadSection = QStringLiteral("[COMPONENTS]");
    for (int i = 1; i <= t.Components.Count; ++i)
        if (!r.readText(t.Components.Name[i]) || (format == kTaskFileAlone && !r.readText(t.Components.DatabaseName[i])))
            return false;
    gTaskReadSection = QStringLiteral("[NODES]");
    NodeList& n = t.Nodes;
    for (int i = 0; i <= n.Count; ++i) {
        if (!r.readText(n.Id[i]))
            return false;
        if (format == kWithGraphics) {
            n.Balancing[i] = 1;
            continue;
        }
        if (!(r.readText(n.FullName[i]) && r.readInt16(n.Hydraulic[i]) && r.readInt16(n.Balancing[i])))
            return false;
        if (n.Hydraulic.at(i) == 1 && !(r.readDouble(n.Elevation[i]) && r.readInt16(n.PressureVar[i])))
            return false;
    }
    return true;
}

bool readReactions(TaskFileItemReader& r, int format)
{
    TaskModel& t = gTask;
    ReactionList& x = t.Reactions;
    ReactorList& y = t.Reactors;
    gTaskReadSection = QStringLiteral("[REACTIONS]");
    int reactions = 0, reactors = 0;
    if (!ReadListCount(r, gLimits.MaxItems, reactions))
        return false;
    x.Count = reactions;
    ResizeModelArrays();
    if (reactions == 0)
        return true;
    if (!ReadListCount(r, gLimits.MaxNodes, reactors))
        return false;
    y.Count = reactors;
    ResizeModelArrays();
    for (int i = 1; i <= reactions; ++i)
        for (int c = 1; c <= t.Components.Count; ++c)
            if (!r.readDouble(x.Coef(i, c)))
                return false;
    for (int i = 1; i <= reactions; ++i)
        if (!r.readText(x.Name[i]) || (format == kTaskFileAlone && !r.readDouble(x.Heat[i])))
            return false;
    for (int i = 1; i <= reactors; ++i) {
        if (!r.readInt16(y.ReactionCount[i]) || !r.readInt16(y.Node[i]))
            return false;
        const int n = y.ReactionCount.at(i);
        if (n < 0 || n > y.Reactions.Upper2()) {
            r.fail(QStringLiteral("A reaction node lists %1 reactions.").arg(n));
            return false;
        }
        for (int k = 1; k <= n; ++k)
            if (!r.readInt16(y.Reactions(i, k)))
                return false;
    }
    return true;
}

bool readLegacyBlocks(TaskFileItemReader& r, int format)
{
    LegacyBlockList& b = gTask.LegacyBlocks;
    gTaskReadSection = QStringLiteral("[BLOCKS]");
    if (!r.readInt16(b.Count))
        return false;
    if (format == kTaskFileAlone)
        return true;
    if (b.Count < 0) {
        r.fail(QStringLiteral("A count of %1 blocks.").arg(b.Count));
        return false;
    }
    b.EndIndex = QList<int>(b.Count + 1, 0);
    for (int k = 1; k <= b.Count; ++k) {
        QString unused;
        if (!r.readText(unused) || !r.readInt16(b.EndIndex[k]) || !r.readText(unused))
            return false;
        const int fields = b.EndIndex.at(k) - b.EndIndex.at(k - 1);
        if (fields < 0 || !skipItems(r, fields))
            return false;
    }
    return true;
}

bool readVariables(TaskFileItemReader& r, int format, VariableList& v, const char* section)
{
    gTaskReadSection = QString::fromLatin1(section);
    return ReadCountedList(r, gLimits.MaxItems, v.Count, [&r, &v, format](int i) {
        if (!(r.readText(v.Name[i]) && r.readDouble(v.MeasuredValue[i]) && r.readText(v.Type[i])))
            return false;
        return format == kTaskFileAlone ? r.readDouble(v.MaxError[i])
                                        : readOptionalError(r, v.Type.at(i), v.MaxError[i]);
    });
}

bool readFunctions(TaskFileItemReader& r)
{
    HeatFunctionList& h = gTask.HeatFunctions;
    gTaskReadSection = QStringLiteral("[FUNCTIONS]");
    return ReadCountedList(r, gLimits.MaxItems, h.Count, [&r, &h](int i) {
        if (!r.readText(h.Name[i]))
            return false;
        for (int k = 0; k <= 4; ++k)
            if (!r.readDouble(h.Coef(i, k)))
                return false;
        return true;
    });
}

// One side of an exchanger: its stream, inlet and outlet enthalpy function and
// temperature, and in format 6000 the pressures.
bool readExchangerSide(TaskFileItemReader& r, int format, int& stream, Table2D<int>& in, Table2D<int>& out, int e)
{
    if (!(r.readInt16(stream) && r.readInt16(in(e, kEndFunction)) && r.readInt16(in(e, kEndTemperature))
          && r.readInt16(out(e, kEndTemperature)) && r.readInt16(out(e, kEndFunction))))
        return false;
    return format == kWithGraphics || (r.readInt16(in(e, kEndPressure)) && r.readInt16(out(e, kEndPressure)));
}

bool readExchangers(TaskFileItemReader& r, int format)
{
    ExchangerList& x = gTask.Exchangers;
    gTaskReadSection = QStringLiteral("[EXCHANGERS]");
    return ReadCountedList(r, gLimits.MaxExchangers, x.Count, [&r, &x, format](int e) {
        x.Balancing[e] = 1;
        return r.readText(x.Id[e]) && r.readDouble(x.Area[e]) && r.readInt16(x.TubePasses[e])
            && readExchangerSide(r, format, x.ColdStream[e], x.ColdIn, x.ColdOut, e)
            && readExchangerSide(r, format, x.HotStream[e], x.HotIn, x.HotOut, e);
    });
}

bool readHeatNodes(TaskFileItemReader& r, int format)
{
    TaskModel& t = gTask;
    HeatNodeList& h = t.HeatNodes;
    gTaskReadSection = QStringLiteral("[HEATNODES]");
    return ReadCountedList(r, gLimits.MaxNodes, h.Count, [&r, &t, &h, format](int i) {
        int unused = 0;
        if (!r.readInt16(h.Node[i]) || !r.readInt16(unused))
            return false;
        const int node = h.Node.at(i);
        const int positions = ValueAt(t.Nodes.StreamCount, node);
        for (int k = 1; k <= positions; ++k) {
            if (ValueAt(t.Energy, std::abs(t.Nodes.Streams.At(node, k))) == 1)
                continue;
            if (!(r.readInt16(h.StreamVars(i, k, kEndTemperature)) && r.readInt16(h.StreamVars(i, k, kEndFunction))))
                return false;
            if (format == kTaskFileAlone && !r.readInt16(h.StreamVars(i, k, kEndPressure)))
                return false;
        }
        return true;
    });
}

// The task file up to its heat nodes, alike in both formats but for the
// differences of each record.
bool readTaskPart(TaskFileItemReader& r, int format)
{
    TaskModel& t = gTask;
    gTaskReadSection = QStringLiteral("[TITLE]");
    if (!r.readText(t.Title) || !ReadLegacyUnits(r, format == kWithGraphics ? 2 : 8))
        return false;
    InitTaskUnits(t);
    if (!(readCountsAndStreams(r, format) && readComponentsAndNodes(r, format) && readReactions(r, format)
          && readLegacyBlocks(r, format) && readVariables(r, format, t.Temperatures, "[TEMPERATURES]")))
        return false;
    if (format == kTaskFileAlone
        && !(readVariables(r, format, t.Pressures, "[PRESSURES]")
             && readVariables(r, format, t.Roughnesses, "[ROUGHNESSES]")))
        return false;
    return readFunctions(r) && readExchangers(r, format) && readHeatNodes(r, format);
}

bool readDrawing6000(TaskFileItemReader& r)
{
    TaskModel& t = gTask;
    FlowsheetLayout& l = gLayout;
    gTaskReadSection = QStringLiteral("[SIZES]");
    if (!r.readInt16(gTaskSizes.FNode) || !r.readInt16(gTaskSizes.FStrm))
        return false;
    gTaskSizes.FNode = std::max(gTaskSizes.FNode, 1);
    gTaskSizes.FStrm = std::max(gTaskSizes.FStrm, 1);
    gTaskReadSection = QStringLiteral("[STRMLAYOUT]");
    if (!ReadStreamLayoutSection(r))
        return false;
    gTaskReadSection = QStringLiteral("[NODELAYOUT]");
    if (!ReadLayoutRows(r, t.Nodes.Count, {&l.NodeX1, &l.NodeY1, &l.NodeX2, &l.NodeY2}))
        return false;
    gTaskReadSection = QStringLiteral("[EXCHLAYOUT]");
    return ReadLayoutRows(r, t.Exchangers.Count, {&l.ExchangerX, &l.ExchangerY, &l.ExchangerRadius});
}

bool readStreamDrawing(TaskFileItemReader& r, int i)
{
    FlowsheetLayout& l = gLayout;
    int segments = 0;
    if (!(skipItems(r, 1) && r.readCount(segments) && skipItems(r, 6) && r.readInt16(l.StreamDirection[i])
          && r.readInt16(l.StreamLabelX[i]) && r.readInt16(l.StreamLabelY[i]) && skipItems(r, 2)))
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
              && r.readInt16(l.SegmentY2(i, k)) && skipItems(r, 1)))
            return false;
    return true;
}

// The graphics file: header values, then nodes, streams and exchangers, each
// with values the program does not use.
bool readGraphicsFile(TaskFileItemReader& r)
{
    TaskModel& t = gTask;
    FlowsheetLayout& l = gLayout;
    gTaskReadSection = QStringLiteral(".GRT");
    int n = 0;
    if (!(skipItems(r, 3) && skipItems(r, 7) && r.readCount(n) && skipItems(r, 5) && skipItems(r, n)
          && skipItems(r, 1)))
        return false;
    for (int i = 1; i <= t.Nodes.Count; ++i) {
        int pairs = 0;
        if (!(r.readInt16(l.NodeX1[i]) && r.readInt16(l.NodeY1[i]) && r.readInt16(l.NodeX2[i])
              && r.readInt16(l.NodeY2[i]) && skipItems(r, 2) && r.readCount(pairs) && skipItems(r, 1)
              && skipItems(r, 2 * pairs)))
            return false;
    }
    if (!skipItems(r, 1))
        return false;
    for (int i = 1; i <= t.Streams.Count; ++i)
        if (!readStreamDrawing(r, i))
            return false;
    if (!skipItems(r, 2))
        return false;
    for (int e = 1; e <= t.Exchangers.Count; ++e)
        if (!(r.readInt16(l.ExchangerX[e]) && r.readInt16(l.ExchangerY[e]) && r.readInt16(l.ExchangerRadius[e])
              && skipItems(r, 2)))
            return false;
    return true;
}

// Reads one of the two formats into gTask and gLayout; the previous task and
// layout stay when it fails.
bool readOldest(const QString& path, int format)
{
    const TaskModel keptTask = gTask;
    const FlowsheetLayout keptLayout = gLayout;
    const TaskSizes keptSizes = gTaskSizes;
    gTaskReadSection = QStringLiteral("START");
    gTaskReadFailure.clear();
    gTaskReadAboveLimit = false;

    QString text;
    bool ok = readFileText(path, text);
    TaskFileItemReader r(text);
    gLayout = gLayoutEmpty;
    ClearModel();
    if (ok) {
        ok = readTaskPart(r, format);
        if (ok && format == kTaskFileAlone) {
            ok = readDrawing6000(r);
        } else if (ok) {
            gTaskSizes.FNode = 1;
            gTaskSizes.FStrm = 1;
            const QString graphics = paths::folderOf(path) + paths::baseName(path) + QStringLiteral(".GRT");
            QString drawing;
            ok = readFileText(graphics, drawing);
            if (ok) {
                TaskFileItemReader g(drawing);
                ok = readGraphicsFile(g);
                if (!ok)
                    r.fail(g.failure());
            } else {
                r.fail(QStringLiteral("The graphics file cannot be opened."));
            }
        }
    } else {
        r.fail(QStringLiteral("The file cannot be opened."));
    }
    if (ok) {
        gTaskReadSection.clear();
        RecountDerivedFields();
        GrowLayoutToTask();
        gTaskResults = gTaskEmpty;
        return true;
    }
    if (gTaskReadAboveLimit) {
        gTaskReadSection.clear();
        ShowError(TaskText(562));
    }
    gTaskReadFailure = r.failureDescription();
    gTask = keptTask;
    gLayout = keptLayout;
    gTaskSizes = keptSizes;
    return false;
}

}  // namespace

bool ReadOldestTaskFile(const QString& path)
{
    return readOldest(path, kTaskFileAlone);
}

bool ReadOldestTaskWithGraphics(const QString& path)
{
    return readOldest(path, kWithGraphics);
}

bool OpenOldestTaskWithGraphics(const QString& path)
{
    if (!ReadOldestTaskWithGraphics(path))
        return false;
    // An unattended run keeps the units as read: it must not wait for a window.
    if (gAppState.unattended())
        return true;
    const TaskUnits& u = gTask.Units;
    ShowInfo(TaskText(428) + QStringLiteral("\n\n") + TaskText(429) + QStringLiteral("  ") + u.FlowRate
                 + QStringLiteral("\n") + TaskText(430) + QStringLiteral("  ") + u.Concentration
                 + QStringLiteral("\n\n") + TaskText(431) + QStringLiteral("\n") + TaskText(432),
             TaskCaption());
    gCancelled = false;
    gEdit.GridKind.clear();
    messages().showModal(QStringLiteral("frmUnits"));
    if (gCancelled) {
        gTaskReadSection.clear();
        return false;
    }
    return true;
}

}  // namespace voran
