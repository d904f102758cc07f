#pragma once
// Widgets made with the object name that tests and the window code find them by.

class QBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace voran {

// A label with its object name.
QLabel* NamedLabel(QWidget* parent, const char* name);
// A push button with its object name, added to the end of `layout`.
QPushButton* NamedButton(QWidget* parent, QBoxLayout* layout, const char* name);

}  // namespace voran
