#pragma once
// The main window on a fresh program root, with the example task one recent
// item away. The modal forms a test registers or replaces are put back as
// they were after it, so each test sees only the forms it set itself.

#include "core/config/app_state.h"
#include "core/messages/form_registry.h"
#include "core/task/task_model.h"
#include "support/kept_modal_forms.h"
#include "support/test_env.h"
#include "ui/main/gui_state.h"
#include "ui/main/window/main_window.h"

#include <QAction>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace voran::test {

// Saves the picture of the whole screen as `name`.png in the folder that
// VORAN_SHOTS names, for a person to look at (a run on a virtual display),
// once `shown` (when given) has been drawn; nothing without it.
void SaveScreenShot(const char* name, QWidget* shown = nullptr);

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The example task (examples/<task>.BDT) copied into the task folder,
    // first in the recent list, opened through its recent-task item.
    void openExample(const QString& task = QStringLiteral("MASSBAL"));
    // Makes the open task inconsistent: a balance equation that does not parse.
    static void addUnparsableEquation();
    // Logs a user in as the automatic login would.
    static void logIn(const QString& id, const QString& rights);

    QAction* item(const QString& array, int index) { return window->menuArray(array).at(index); }
    // Indexes of the visible items of an array.
    QList<int> visibleItems(const QString& array);
    QList<int> enabledItems(const QString& array, bool skipSeparators = true);
    // Closes the window as the title bar does; true when it closed.
    bool closeWindow();
    QString examplePath() const;

    std::unique_ptr<frmGUI> window;

private:
    std::optional<KeptModalForms> forms_;
};

}  // namespace voran::test
