// The user-equation editor on the large task (1000 model equations): one
// key typed into the equation text with the update of the controls that
// follows it, and the opening of the editor.
#include "core/messages/dialog_requests.h"
#include "core/task/task_model.h"
#include "large_task.h"
#include "offscreen_app.h"
#include "ui/equations/ude/user_equation_editor.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace voran;

namespace {

void BM_UdeKeyInText(benchmark::State& state)
{
    bench::EnsureOffscreenApplication();
    bench::MakeLargeTask();
    gEdit.Kind = 1;
    frmUDE form;
    form.load();
    form.show();
    QApplication::processEvents();
    auto* code = form.findChild<QPlainTextEdit*>(QStringLiteral("txtCode"));
    code->setFocus();
    code->moveCursor(QTextCursor::End);
    for (auto _ : state) {
        QTest::keyClick(code, Qt::Key_Plus);
        QTest::keyClick(code, Qt::Key_Backspace);
    }
    state.SetItemsProcessed(2 * state.iterations());
    form.hide();
}
BENCHMARK(BM_UdeKeyInText)->Unit(benchmark::kMicrosecond);

void BM_UdeOpen(benchmark::State& state)
{
    bench::EnsureOffscreenApplication();
    bench::MakeLargeTask();
    for (auto _ : state) {
        gEdit.Kind = 1;
        frmUDE form;
        form.load();
        form.show();
        QApplication::processEvents();
        form.hide();
    }
}
BENCHMARK(BM_UdeOpen)->Unit(benchmark::kMillisecond);

}  // namespace
