// The item picker on the large task: the list of material streams built,
// filled into the window, sized, preselected and shown, for 1000 and 2000
// streams; and the list alone without the window.
#include "core/messages/dialog_requests.h"
#include "core/task/task_model.h"
#include "large_task.h"
#include "offscreen_app.h"
#include "ui/equations/item_picker.h"
#include "ui/equations/selection/pick_list.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace voran;

namespace {

// The large task with `streams` streams.
void MakeTask(int streams)
{
    bench::MakeLargeTask();
    bench::FillVariables(gTask.Streams, QStringLiteral("S"), streams, 10);
    for (int i = 1; i <= streams; ++i) {
        gTask.FromNode[i] = (i - 1) % 500 + 1;
        gTask.ToNode[i] = i % 500 + 1;
        gTask.Master[i] = i;
    }
}

void AskForMaterialStream(int streams)
{
    gSelection = SelectionRequest {};
    gSelection.Code = PickCode::MF;
    gSelection.Id = QStringLiteral("S%1").arg(streams / 2);
}

void BM_PickerOpenMF(benchmark::State& state)
{
    bench::EnsureOffscreenApplication();
    const int streams = int(state.range(0));
    MakeTask(streams);
    for (auto _ : state) {
        AskForMaterialStream(streams);
        frmSelec form;
        if (!form.load())
            state.SkipWithError("empty list");
        form.show();
        QApplication::processEvents();
        form.reject();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PickerOpenMF)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_PickListMF(benchmark::State& state)
{
    bench::EnsureOffscreenApplication();
    const int streams = int(state.range(0));
    MakeTask(streams);
    for (auto _ : state) {
        AskForMaterialStream(streams);
        benchmark::DoNotOptimize(BuildPickList(gSelection));
    }
}
BENCHMARK(BM_PickListMF)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
