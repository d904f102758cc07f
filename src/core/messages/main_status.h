#pragma once
// Panel 1 of the main window's status bar, as the task procedures use it.

#include <QString>

namespace voran {

class StatusPanels;

// The main window installs its status bar here (nullptr when it closes).
void SetMainStatusWindow(StatusPanels* window);
StatusPanels* MainStatusWindow();

// Shows a text in panel 1 of the main window's status bar, or with an empty
// text restores its user and task display; nothing in automatic or library
// mode or while no main window is there.
void ShowMainStatus(const QString& text);

}  // namespace voran
