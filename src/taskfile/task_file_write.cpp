// The task-file writer: the version record, then the 30 sections in their
// fixed order.
#include "taskfile/task_file.h"

#include "core/appinfo/appinfo.h"
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "history/history.h"
#include "taskfile/task_derived_counts.h"
#include "taskfile/task_file_sections.h"
#include "taskfile/task_file_version.h"

#include <QSaveFile>

namespace voran {

namespace {

void writeVariableList(TaskFileItemWriter& w, const VariableList& v, const QList<int>& preproc, bool wholeType)
{
    w.integer(v.Count);
    w.endRecord();
    for (int i = 1; i <= v.Count; ++i) {
        w.text(v.Name.at(i));
        w.text(v.Description.at(i));
        w.text(wholeType ? v.Type.at(i) : v.Type.at(i).left(1));
        w.number(v.MeasuredValue.at(i));
        w.number(v.MaxError.at(i));
        w.text(v.ValueText.at(i));
        w.text(v.Source.at(i));
        w.text(v.ExportTag.at(i));
        w.integer(0);
        w.text(QString());
        w.endRecord();
        w.integer(ValueAt(preproc, i));
        w.text(QString());
        w.endRecord();
    }
}

void writeComponents(TaskFileItemWriter& w)
{
    const ComponentList& c = gTask.Components;
    w.integer(c.Count);
    w.endRecord();
    for (int i = 1; i <= c.Count; ++i) {
        w.text(c.Name.at(i));
        w.text(c.Description.at(i));
        w.text(c.DatabaseName.at(i));
        w.text(c.HeatingValue.at(i));
        w.integer(c.CompositionCount.at(i));
        w.endRecord();
        for (int k = 1; k <= std::abs(c.CompositionCount.at(i)); ++k) {
            w.text(c.CompositionName.At(i, k));
            w.text(c.CompositionAmount.At(i, k));
            w.endRecord();
        }
    }
}

void writeFunctions(TaskFileItemWriter& w)
{
    const HeatFunctionList& f = gTask.HeatFunctions;
    w.integer(f.Count);
    w.endRecord();
    for (int i = 1; i <= f.Count; ++i) {
        w.text(f.Name.at(i));
        w.text(f.Description.at(i));
        w.endRecord();
        for (int k = 0; k <= 4; ++k)
            w.number(f.Coef.At(i, k));
        for (int k = 0; k <= 4; ++k)
            w.integer(f.CoefVar.At(i, k));
        w.endRecord();
    }
}

void writeExchangerEnd(TaskFileItemWriter& w, int stream, const Table2D<int>& in, const Table2D<int>& out, int e)
{
    w.integer(stream);
    for (int k = 0; k <= 3; ++k)
        w.integer(in.At(e, k));
    for (int k = 0; k <= 3; ++k)
        w.integer(out.At(e, k));
    w.endRecord();
}

void writeExchangers(TaskFileItemWriter& w)
{
    const ExchangerList& x = gTask.Exchangers;
    w.integer(x.Count);
    w.endRecord();
    for (int e = 1; e <= x.Count; ++e) {
        w.text(x.Id.at(e));
        w.text(x.Description.at(e));
        w.number(x.Area.at(e));
        w.integer(x.TubePasses.at(e));
        w.integer(x.Balancing.at(e));
        w.text(x.HeatDutyTag.at(e));
        w.text(x.HtcTag.at(e));
        w.integer(0);
        w.text(QString());
        w.endRecord();
        writeExchangerEnd(w, x.ColdStream.at(e), x.ColdIn, x.ColdOut, e);
        writeExchangerEnd(w, x.HotStream.at(e), x.HotIn, x.HotOut, e);
    }
}

void writeHeatNodes(TaskFileItemWriter& w)
{
    const TaskModel& t = gTask;
    const HeatNodeList& h = t.HeatNodes;
    w.integer(h.Count);
    w.endRecord();
    for (int i = 1; i <= h.Count; ++i) {
        const int node = h.Node.at(i);
        const int count = ValueAt(t.Nodes.StreamCount, node);
        w.integer(node);
        w.integer(count);
        w.endRecord();
        for (int k = 1; k <= count; ++k) {
            const int stream = std::abs(t.Nodes.Streams.At(node, k));
            if (ValueAt(t.Energy, stream) == 1)
                continue;
            for (int c = 0; c <= 3; ++c)
                w.integer(h.StreamVars.At(i, k, c));
            w.endRecord();
        }
    }
}

void writeEquations(TaskFileItemWriter& w)
{
    const EquationList& q = gTask.Equations;
    w.integer(q.Count);
    w.endRecord();
    for (int i = 1; i <= q.Count; ++i) {
        w.text(q.Name.at(i));
        w.text(q.Description.at(i));
        w.text(q.Code.at(i));
        w.integer(q.Kind.at(i));
        w.endRecord();
    }
}

void writeGroups(TaskFileItemWriter& w, const GroupList& g)
{
    w.integer(g.Count);
    w.endRecord();
    for (int i = 1; i <= g.Count; ++i) {
        w.text(g.Name.at(i));
        w.endRecord();
        const int rows = GetGroupRowCount(g, i);
        w.integer(rows);
        w.endRecord();
        for (int k = 1; k <= rows; ++k) {
            for (int c = 0; c <= 2; ++c)
                w.text(g.Members.At(i, k, c));
            w.endRecord();
        }
    }
}

void writeStreamLayout(TaskFileItemWriter& w, int streams)
{
    const FlowsheetLayout& l = gLayout;
    for (int i = 1; i <= streams; ++i) {
        w.text(gTask.Streams.Name.at(i));
        w.integer(ValueAt(l.StreamDirection, i));
        w.integer(ValueAt(l.StreamLabelX, i));
        w.integer(ValueAt(l.StreamLabelY, i));
        w.endRecord();
        const int segments = ValueAt(l.SegmentCount, i);
        w.integer(segments);
        w.keepLineOpen();
        for (int k = 1; k <= segments; ++k) {
            w.integer(l.SegmentX1.At(i, k));
            w.integer(l.SegmentY1.At(i, k));
            w.integer(l.SegmentX2.At(i, k));
            w.integer(l.SegmentY2.At(i, k));
            w.endRecord();
        }
    }
}

void writeLayouts(TaskFileItemWriter& w, const QString& header, int streams)
{
    const TaskModel& t = gTask;
    const FlowsheetLayout& l = gLayout;
    if (header == QLatin1String("[STRMLAYOUT]")) {
        writeStreamLayout(w, streams);
    } else if (header == QLatin1String("[NODELAYOUT]")) {
        for (int i = 1; i <= t.Nodes.Count; ++i) {
            w.text(t.Nodes.Id.at(i));
            for (const QList<int>* a : {&l.NodeX1, &l.NodeY1, &l.NodeX2, &l.NodeY2})
                w.integer(ValueAt(*a, i));
            w.endRecord();
        }
    } else if (header == QLatin1String("[EXCHLAYOUT]")) {
        for (int i = 1; i <= t.Exchangers.Count; ++i) {
            w.text(t.Exchangers.Id.at(i));
            for (const QList<int>* a : {&l.ExchangerX, &l.ExchangerY, &l.ExchangerRadius})
                w.integer(ValueAt(*a, i));
            w.endRecord();
        }
    } else if (header == QLatin1String("[COMMLAYOUT]")) {
        for (int i = 1; i <= t.Comments.Count; ++i) {
            w.text(t.Comments.Text.at(i));
            w.integer(ValueAt(l.CommentX, i));
            w.integer(ValueAt(l.CommentY, i));
            w.endRecord();
        }
    } else {  // [IMAGLAYOUT]
        w.text(l.PictureName);
        w.integer(l.PictureX1);
        w.integer(l.PictureY1);
        w.integer(l.PictureX2);
        w.integer(l.PictureY2);
        w.endRecord();
    }
}

void writeOneText(TaskFileItemWriter& w, const QString& text)
{
    w.text(text);
    w.endRecord();
}

void writeOutOfExport(TaskFileItemWriter& w)
{
    for (int v : gTask.OutOfExport)
        w.integer(v);
    w.endRecord();
    for (int v : gTask.OutOfExportValues)
        w.integer(v);
    w.endRecord();
}

// Writes the records of section n (0-based position in gTaskSections).
void writeSection(TaskFileItemWriter& w, int n, int& streamsWritten)
{
    TaskModel& t = gTask;
    switch (n) {
    case 0: writeOneText(w, t.Title); break;
    case 1: WriteUnitsSection(w); break;
    case 2:
        w.number(t.AtmPressure);
        w.endRecord();
        break;
    case 3: writeComponents(w); break;
    case 4: streamsWritten = WriteStreamsSection(w); break;
    case 5: WriteNodesSection(w); break;
    case 6: WriteReactionsSection(w); break;
    case 7: WriteReactorsSection(w); break;
    case 8: writeVariableList(w, t.Temperatures, t.TemperaturePreproc, false); break;
    case 9: writeVariableList(w, t.Pressures, t.PressurePreproc, false); break;
    case 10: writeVariableList(w, t.Wetnesses, t.WetnessPreproc, false); break;
    case 11: writeVariableList(w, t.Roughnesses, t.RoughnessPreproc, false); break;
    case 12: writeVariableList(w, t.Auxiliaries, t.AuxiliaryPreproc, true); break;
    case 13: writeFunctions(w); break;
    case 14: writeExchangers(w); break;
    case 15: writeHeatNodes(w); break;
    case 16: writeEquations(w); break;
    case 17: writeGroups(w, t.Groups); break;
    case 18: writeGroups(w, t.YieldGroups); break;
    case 19:
        w.integer(t.Comments.Count);
        w.endRecord();
        for (int i = 1; i <= t.Comments.Count; ++i)
            writeOneText(w, t.Comments.Text.at(i));
        break;
    case 20: case 21: case 22: case 23: case 24:
        writeLayouts(w, gTaskSections.at(n), streamsWritten);
        break;
    case 25:
        writeOneText(w, t.StartingHour);
        w.integer(t.BalancingPeriod);
        w.endRecord();
        break;
    case 26: writeOneText(w, t.Target); break;
    case 27: writeOneText(w, t.QminTag); break;
    case 28: writeOneText(w, t.BalanceEnd); break;
    case 29: writeOutOfExport(w); break;
    default: break;
    }
}

bool segmentsFitFile()
{
    for (int n : gLayout.SegmentCount)
        if (n > kMaxStreamSegments)
            return false;
    return true;
}

// The text of the file; `fits` is false when an integer item lay outside the
// 16-bit range that the file holds.
QString buildText(bool& fits)
{
    RecountDerivedFields();
    TaskFileItemWriter w;
    w.contents().reserve(4096 + gTask.Streams.Count * (200 + 120 * gTask.Components.Count));
    w.text(GetProgramVersion());
    w.endRecord();
    int streamsWritten = 0;
    for (int n = 0; n < gTaskSections.size(); ++n) {
        w.header(gTaskSections.at(n));
        writeSection(w, n, streamsWritten);
    }
    fits = !w.overflowed();
    return w.contents();
}

// The language text that says why the task cannot be written as it stands;
// 0 when it can.
int refusalText()
{
    if (gTask.InternalUnits != 0)
        return 9420;
    // A variant shown in the variant view never overwrites its base task. A
    // variant number chosen for a calculation alone leaves the task the
    // base task.
    if (gVariantMode && gTask.Variant.Id > 0)
        return 9421;
    if (!segmentsFitFile())
        return 9422;
    return 0;
}

}  // namespace

QString BuildTaskFileText()
{
    bool fits = true;
    return buildText(fits);
}

QString gTaskWriteFailure;

bool WriteTaskFile(const QString& path)
{
    gTaskWriteFailure.clear();
    if (const int refused = refusalText()) {
        gTaskWriteFailure = refused == 9422 ? TaskText(refused).arg(kMaxStreamSegments) : TaskText(refused);
        Beep();
        return false;
    }
    bool fits = true;
    const QString text = buildText(fits);
    if (!fits) {
        // A number beyond 16 bits would make the file unreadable.
        gTaskWriteFailure = TaskText(9423);
        Beep();
        return false;
    }
    const QByteArray bytes = EncodeFileText(text);
    QSaveFile file(paths::resolve(path));
    bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    ok = ok && file.commit();
    if (!ok) {
        gTaskWriteFailure = TaskText(9424) + QLatin1Char(' ') + file.errorString();
        file.cancelWriting();
    }
    if (ok)
        SaveStreamCommentsToHistory(gTask.BalanceEnd);
    CloseHistoryDb(false);
    return ok;
}

}  // namespace voran
