#pragma once
// The row below the details of the reaction and heat function editors: a
// caption (Label1B(7)), a number box (Text1B(8)), the name of the auxiliary
// variable that stands for the value (Label1B(9)) and the button that picks
// it (Command1B(9)).

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace voran {

struct ValueVariableRow {
    QLabel* caption = nullptr;
    QLineEdit* value = nullptr;
    QLabel* variable = nullptr;
    QPushButton* pick = nullptr;

    void setVisible(bool visible) const;
};
// Makes the row's controls in `parent` and adds them to `layout`; the box
// takes only what can become a number.
ValueVariableRow AddValueVariableRow(QWidget* parent, QVBoxLayout* layout);

}  // namespace voran
