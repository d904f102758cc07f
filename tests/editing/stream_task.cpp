/*
 * Builds the global task and the matching editor entries that the stream tests start from. The
 * task comes first, since the entries refer to its streams and variables by number and name; a
 * test then changes single cells and passes the entries to the checks or the write-back. The
 * entries are made from fixed texts and are not read from the task.
 */
#include "editing/stream_task.h"

#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "editing/stream/stream_rows.h"
#include "support/numbered_texts.h"
#include "support/test_env.h"

namespace voran::test {

namespace {

// The lists count from 1. The arrays must already have been sized for these names.
void Name(VariableList& list, const QStringList& names)
{
    list.Count = int(names.size());
    for (int i = 0; i < names.size(); ++i)
        list.Name[i + 1] = names[i];
}

StringTable Row(const QStringList& cells)
{
    StringTable row(0, int(cells.size()) - 1);
    for (int c = 0; c < cells.size(); ++c)
        row(0, c) = cells[c];
    return row;
}

}  // namespace

void BuildStreamRulesTask(std::initializer_list<int> texts)
{
    UseNumberedTexts(texts);
    StartEmptyTask();
    TaskModel& t = gTask;
    t.Components.Count = 2;
    t.Streams.Count = 4;
    t.Temperatures.Count = 2;
    t.Pressures.Count = 1;
    t.Wetnesses.Count = 1;
    t.Roughnesses.Count = 1;
    t.Auxiliaries.Count = 1;
    // Sizes the arrays by the counts set above, so the counts come before it and the names after
    // it.
    ResizeModelArrays();
    Name(t.Streams, {"S1", "S2", "S3", "S4"});
    Name(t.Temperatures, {"T1", "T2"});
    Name(t.Pressures, {"P1"});
    Name(t.Wetnesses, {"X1"});
    Name(t.Roughnesses, {"EPS1"});
    Name(t.Auxiliaries, {"RHO"});
    t.Components.Name[1] = QStringLiteral("A");
    t.Components.Name[2] = QStringLiteral("B");
    for (int i = 1; i <= 4; ++i) {
        t.Streams.Type[i] = QStringLiteral("F");
        // A stream that is its own master depends on no other.
        t.Master[i] = i;
    }
    // S1 gets no mark, which leaves it a material stream.
    t.Hydraulic[2] = 1;
    t.Energy[3] = 1;
    t.Stock[4] = 1;
}

StreamEntries StreamRulesEntries(int stream, int sort)
{
    StreamEntries e;
    e.stream = stream;
    e.sort = sort;
    e.title = QStringLiteral("Stream: S%1").arg(stream);
    e.rate = Row({QStringLiteral("S%1").arg(stream), "", "M", "100", "2", ""});
    e.conc = StringTable(1, 5);
    const QStringList a {"A", "", "M", "60", "1", ""}, b {"B", "", "F", "40", "", ""};
    for (int c = 0; c < 6; ++c) {
        e.conc(0, c) = a[c];
        e.conc(1, c) = b[c];
    }
    e.pipe = Row({"50", "0.2", "EPS1", "T1", "T2"});
    e.pump = Row({"2", "5", "0", "0", "0"});
    for (int k = 0; k < 5; ++k) {
        // The caption number follows the column, so pipe column 4 reads «15» and pump column 0
        // reads «21».
        e.pipeCaptions << QStringLiteral("«%1»").arg(11 + k);
        e.pumpCaptions << QStringLiteral("«%1»").arg(21 + k);
    }
    e.concValueCaption = QStringLiteral("«16»");
    e.diameterCaption = QStringLiteral("«17»");
    for (int k = 0; k < 4; ++k)
        e.modelCaptions[k] = QStringLiteral("«%1»").arg(26 + k);
    e.density.captions = {QStringLiteral("«18»"), QStringLiteral("«19»")};
    e.viscosity.captions = {QStringLiteral("«24»"), QStringLiteral("«25»")};
    e.flowBasis = 0;
    e.concBasis = 0;
    return e;
}

}  // namespace voran::test
