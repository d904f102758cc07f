#pragma once
// The main window on the example task with the program's own modal forms
// and window hooks registered for one test. The hooks set before are put
// back after it (the forms by the main window's fixture), so the other tests
// run with the ones they set themselves.

#include "main_window_fixture.h"

#include "analysis/gross_errors/run_gross_errors.h"
#include "analysis/propagation/propagation.h"
#include "core/messages/form_registry.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "ui/main/flowsheet/flowsheet_redraw.h"
#include "ui/editors/editor_test_support.h"
#include "ui/main/window/program_start.h"

#include <QApplication>
#include <QTimer>

#include <functional>

namespace voran::test {

class ProgramFormsWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        logIn("KELPO", "7");
        openExample();
        ASSERT_TRUE(window->isTaskShown());
        keptQueries_ = gFlowsheetQueries;
        keptGrossErrors_ = grossErrorWindows();
        keptPropagation_ = propagationWindows();
        registerProgramForms();
        recorder().clear();
    }
    void TearDown() override
    {
        gFlowsheetQueries = keptQueries_;
        grossErrorWindows() = keptGrossErrors_;
        propagationWindows() = keptPropagation_;
        MainWindowTest::TearDown();
    }
    // Two more components, RA and RB, as a reaction needs; the count before.
    static int AddTwoComponents()
    {
        TaskModel& t = gTask;
        const int components = t.Components.Count;
        t.Components.Count = components + 2;
        ResizeModelArrays();
        t.Components.Name[components + 1] = QStringLiteral("RA");
        t.Components.Name[components + 2] = QStringLiteral("RB");
        return components;
    }
    // When the program asks for `form`, it opens as the program opens it and
    // `drive` acts on it once it shows.
    static void OpenRegistered(const char* form, std::function<void(QWidget&)> drive)
    {
        const QString name = QLatin1String(form);
        recorder().onModal(name, [drive, name] {
            QTimer::singleShot(0, [drive] {
                QWidget* shown = QApplication::activeModalWidget();
                ASSERT_NE(shown, nullptr);
                drive(*shown);
            });
            const ModalFormOpener* opener = findModalForm(name);
            ASSERT_NE(opener, nullptr);
            (*opener)();
        });
    }

private:
    FlowsheetQueries keptQueries_;
    GrossErrorWindows keptGrossErrors_;
    PropagationWindows keptPropagation_;
};

}  // namespace voran::test
