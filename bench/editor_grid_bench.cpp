// The editor grid on the large task: a 1000-row list filled and shown, one
// key checked and committed, the name and row checks over 1000 rows, an
// unchanged editor opened and cancelled, the variable list editor opened and
// typed into, and the deletion of an auxiliary variable.
#include "core/messages/dialog_requests.h"
#include "core/messages/message_service.h"
#include "core/platform/number_formats.h"
#include "core/task/grid_data.h"
#include "core/util/number_text.h"
#include "equations/removal/accessory_deletion.h"
#include "large_task.h"
#include "offscreen_app.h"
#include "ui/editors/editor_dialog.h"
#include "ui/editors/grid_routines.h"
#include "ui/editors/variable_list_editor.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

using namespace voran;

namespace {

void EnsureApplication()
{
    if (bench::EnsureOffscreenApplication())
        bench::MakeLargeTask();
}

// The rows of the temperature list, as a list editor fills them.
void FillTemperatureRows(StringTable& table)
{
    const VariableList& list = gTask.Temperatures;
    table.Recreate(list.Count - 1, 4);
    for (int i = 1; i <= list.Count; ++i) {
        table(i - 1, 0) = list.Name[i];
        table(i - 1, 1) = list.Description[i];
        table(i - 1, 2) = list.Type[i];
        table(i - 1, 3) = CStrNumber(list.MeasuredValue[i]);
        table(i - 1, 4) = FormatTolerance(list.Type[i], list.MaxError[i]);
    }
}

void ShowGrid(EditorGrid* grid, StringTable& table)
{
    grid->setTable(&table);
    DescGridColumns(grid, table, GridKind::Temperatures, 5);
    grid->setColumnButton(2, true);
}

void BM_GridFillAndShow(benchmark::State& state)
{
    EnsureApplication();
    for (auto _ : state) {
        QWidget window;
        window.resize(800, 600);
        auto* grid = new EditorGrid(&window);
        grid->resize(780, 580);
        FillTemperatureRows(gGridData);
        ShowGrid(grid, gGridData);
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(grid->viewport()->grab());
    }
    state.SetLabel("1000 rows");
}
BENCHMARK(BM_GridFillAndShow)->Unit(benchmark::kMillisecond);

void BM_KeyCheckedAndCommitted(benchmark::State& state)
{
    EnsureApplication();
    QWidget window;
    window.resize(800, 600);
    auto* grid = new EditorGrid(&window);
    FillTemperatureRows(gGridData);
    ShowGrid(grid, gGridData);
    window.show();
    grid->setFocus();
    grid->setCurrentCell(500, 3);
    QTest::keyClick(grid, '1');
    QLineEdit* editor = grid->cellEditor();
    bool type = true;
    for (auto _ : state) {
        if (type)
            QTest::keyClick(editor, '5');
        else
            QTest::keyClick(editor, Qt::Key_Backspace);
        type = !type;
    }
    state.SetLabel("one key in a 1000-row grid");
}
BENCHMARK(BM_KeyCheckedAndCommitted)->Unit(benchmark::kMicrosecond);

void BM_ChecksOver1000Rows(benchmark::State& state)
{
    EnsureApplication();
    QWidget window;
    auto* grid = new EditorGrid(&window);
    FillTemperatureRows(gGridData);
    ShowGrid(grid, gGridData);
    for (auto _ : state) {
        const bool names = IsGridNamesOK(grid, gGridData, 0);
        const bool rows = IsGridDataOK(grid, gGridData, 5);
        if (!names || !rows)
            state.SkipWithError("a check failed");
    }
    state.SetLabel("names and rows");
}
BENCHMARK(BM_ChecksOver1000Rows)->Unit(benchmark::kMillisecond);

class ListEditor : public EditorDialog {
public:
    ListEditor()
    {
        grid_ = new EditorGrid(this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(grid_);
        layout->addWidget(okButton());
        layout->addWidget(cancelButton());
    }

protected:
    void fillEditor() override
    {
        FillTemperatureRows(gGridData);
        ShowGrid(grid_, gGridData);
    }
    bool asksWhenGridChanged() const override { return true; }

private:
    EditorGrid* grid_;
};

void BM_UnchangedEditorOpenedAndCancelled(benchmark::State& state)
{
    EnsureApplication();
    for (auto _ : state) {
        ListEditor editor;
        QTimer::singleShot(0, &editor, [&editor] { editor.reject(); });
        const EditorOutcome outcome = editor.run();
        if (outcome.accepted || !gCancelled)
            state.SkipWithError("the editor did not end cancelled");
    }
    state.SetLabel("1000-row list, large task");
}
BENCHMARK(BM_UnchangedEditorOpenedAndCancelled)->Unit(benchmark::kMillisecond);

void OpenAuxiliaryList(frmList& form)
{
    gEdit = EditContext {};
    gEdit.GridKind = QStringLiteral("V");
    form.load();
    form.show();
    QApplication::processEvents();
}

// The variable list editor for the 1000 auxiliary variables: opened and
// shown (aim: under 200 ms).
void BM_VariableListOpened(benchmark::State& state)
{
    EnsureApplication();
    for (auto _ : state) {
        frmList form;
        OpenAuxiliaryList(form);
        benchmark::DoNotOptimize(form.grid()->viewport()->grab());
        form.hide();
    }
    state.SetLabel("frmList V, 1000 rows");
}
BENCHMARK(BM_VariableListOpened)->Unit(benchmark::kMillisecond);

// One key typed into a name cell of that list, renaming the variable in the
// task at once (aim: under 20 ms).
void BM_VariableListNameKey(benchmark::State& state)
{
    EnsureApplication();
    const TaskModel before = gTask;
    {
        frmList form;
        OpenAuxiliaryList(form);
        EditorGrid* grid = form.grid();
        grid->setFocus();
        grid->setCurrentCell(500, 0);
        QTest::keyClick(grid, 'X');
        QLineEdit* editor = grid->cellEditor();
        bool type = true;
        for (auto _ : state) {
            if (type)
                QTest::keyClick(editor, 'Y');
            else
                QTest::keyClick(editor, Qt::Key_Backspace);
            type = !type;
        }
        form.hide();
    }
    gTask = before;
    state.SetLabel("one key in a name cell, 1000 rows");
}
BENCHMARK(BM_VariableListNameKey)->Unit(benchmark::kMicrosecond);

// Deleting V1 of the large task: every later variable renumbered in 1000
// equation texts, the streams, groups and definitions (aim: under 200 ms).
void BM_DeleteFirstAuxiliary(benchmark::State& state)
{
    EnsureApplication();
    const TaskModel before = gTask;
    for (auto _ : state) {
        state.PauseTiming();
        gTask = before;
        state.ResumeTiming();
        if (!DelAccessory(QStringLiteral("V"), 1))
            state.SkipWithError("V1 was not deleted");
    }
    gTask = before;
    state.SetLabel("V1 of 1000, 1000 equation texts");
}
BENCHMARK(BM_DeleteFirstAuxiliary)->Unit(benchmark::kMillisecond);

}  // namespace
