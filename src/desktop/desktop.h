#pragma once
// The desktop layer: the services of the program core that need Qt Gui
// (opening documents with their programs, the screens, the printer choice).

namespace voran {

// Installs the desktop's services into the program core. Opening documents
// and reading the screens need a QGuiApplication; without one (batch runs,
// tests) the core's own fallbacks stay in use. The printer choice needs Qt's
// print support; a build without it says that the choice is not available.
void InstallDesktopServices();

}  // namespace voran
