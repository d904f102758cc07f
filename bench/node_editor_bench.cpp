// The node editor on the large task: its load converts a copy of the whole
// task into internal units to learn which reaction node options it offers,
// then fills the stream table of the node. Aim: under 300 ms.
#include "core/messages/dialog_requests.h"
#include "core/messages/task_dialogs.h"
#include "core/task/node_incidence.h"
#include "core/task/task_model.h"
#include "large_task.h"
#include "offscreen_app.h"
#include "ui/editors/node/node_editor.h"

#include <benchmark/benchmark.h>

using namespace voran;

namespace {

void BM_NodeEditorLoaded(benchmark::State& state)
{
    if (bench::EnsureOffscreenApplication()) {
        bench::MakeLargeTask();
        BuildNodeIncidence();
    }
    gEdit = EditContext {};
    gEdit.Kind = 2;
    gEdit.Index = 1;
    gEdit.CaptionPrefix = gTask.Nodes.Id[1];
    gEdit.Mode = GuiModeNodes;
    for (auto _ : state) {
        frmNode editor;
        editor.load();
        benchmark::DoNotOptimize(editor.streamGrid());
    }
    state.SetLabel("heat node of the large task");
}
BENCHMARK(BM_NodeEditorLoaded)->Unit(benchmark::kMillisecond);

}  // namespace
