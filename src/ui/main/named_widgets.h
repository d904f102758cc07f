#pragma once
// Widgets made with the object name that tests and the window code find them by.

class QLabel;
class QWidget;

namespace voran {

// A label with its object name.
QLabel* NamedLabel(QWidget* parent, const char* name);

}  // namespace voran
