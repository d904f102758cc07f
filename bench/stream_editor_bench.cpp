// The stream editor on the large task (1000 streams, 50 components): opening
// it on a stream and pressing OK, which checks the stream, tries its property
// model on a copy of the whole task converted into internal units and writes
// the stream back. Aim: under 300 ms.
#include "core/messages/dialog_requests.h"
#include "core/messages/message_service.h"
#include "core/messages/task_dialogs.h"
#include "core/task/node_incidence.h"
#include "core/task/task_model.h"
#include "large_task.h"
#include "offscreen_app.h"
#include "ui/editors/stream/stream_editor.h"

#include <benchmark/benchmark.h>

using namespace voran;

namespace {

void BM_StreamEditorOpenAndOk(benchmark::State& state)
{
    if (bench::EnsureOffscreenApplication()) {
        bench::MakeLargeTask();
        BuildNodeIncidence();
    }
    const TaskModel task = gTask;
    const int stream = 1;
    int refused = 0;
    for (auto _ : state) {
        gTask = task;
        gEdit = EditContext {};
        gEdit.CaptionPrefix = gTask.Streams.Name[stream];
        gEdit.Status = gTask.Streams.Type[stream].toUpper();
        gEdit.Measurement = QString::number(gTask.Streams.MeasuredValue[stream]);
        gEdit.Index = stream;
        gEdit.Mode = GuiModeStreams;
        frmStrm editor;
        editor.load();
        editor.tryAccept();
        refused += editor.isVisible() ? 1 : 0;
        editor.hide();
    }
    state.counters["refused"] = refused;
    state.SetLabel("stream 1 of the large task");
}
BENCHMARK(BM_StreamEditorOpenAndOk)->Unit(benchmark::kMillisecond);

}  // namespace
