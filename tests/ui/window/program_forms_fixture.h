#pragma once
// The main window on the example task with the program's own modal forms
// registered for one test. The forms registered before are put back after
// it, so the other tests run with the forms they registered themselves.

#include "main_window_fixture.h"

#include "core/messages/form_registry.h"
#include "ui/editors/editor_test_support.h"
#include "ui/main/window/program_start.h"

#include <QApplication>
#include <QTimer>

#include <functional>
#include <map>

namespace voran::test {

class ProgramFormsWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        logIn("KELPO", "7");
        openExample();
        ASSERT_TRUE(window->isTaskShown());
        for (const QString& name : registeredModalForms())
            if (const ModalFormOpener* opener = findModalForm(name))
                kept_[name] = *opener;
        registerProgramForms();
        recorder().clear();
    }
    void TearDown() override
    {
        for (const QString& name : registeredModalForms())
            registerModalForm(name, kept_.count(name) ? kept_[name] : ModalFormOpener {});
        MainWindowTest::TearDown();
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
    std::map<QString, ModalFormOpener> kept_;
};

}  // namespace voran::test
