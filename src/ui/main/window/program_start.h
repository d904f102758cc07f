#pragma once
// The interactive program: the forms of every window library registered by
// name, the window message service, and the main window that the entry
// procedure opens.

namespace voran {

// Registers the modal forms of every window library, so that the task files,
// the calculation and the other subsystems open them by name.
void registerProgramForms();

// Installs the main window and the window application into the entry
// procedure's program windows; the executable calls it before Main.
void InstallMainWindow();

// Opens the main window as an interactive start does: the window message
// service, the forms, the task files' handlers, the window's load, the
// automatic login (unless the start named its user) and the recent tasks.
// False when the program cannot go on.
bool ShowMainWindow(bool loginProcessOwner = true);

}  // namespace voran
