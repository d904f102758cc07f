#pragma once
// The controls of the task editors, named as their design names them, and
// the two panels every single-item editor has: the parameter panel pctParam
// at the left and the button panel pctButtons (OK, Cancel, Help, then the
// editor's own buttons) at the right.

#include "core/util/util.h"
#include "ui/equations/selection/pick_codes.h"

#include <QString>

class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace voran {

class EditorDialog;

template <class Control>
Control* NamedControl(QWidget* parent, const char* name)
{
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}
// A push button that leaves Enter to the fields and grids.
QPushButton* NamedButton(QWidget* parent, const char* name);

// The value filter of a number field: digits, sign and point (a comma
// becomes a point), and only keys after which the text can still become a
// number.
void InstallValueFieldFilter(QLineEdit* field);

// The key filter of a text box that takes a number: the character must be
// one a number has, and the text it makes must still be able to become one.
KeyFilterResult FilterNumberFieldKey(int keyCode, const QString& text);

// The item picker for a variable of a kind (the cell's name preselected); a
// list that is still empty is offered to be filled first. True when a
// variable was chosen: its name is then in gSelection.Id.
bool PickListVariable(PickCode kind, const QString& current);

// Asks the item picker for one item of a kind, the current one preselected;
// the caller's own request in gSelection is kept aside and put back. True,
// with the chosen ID (empty for a list's empty row), unless cancelled.
bool AskPicker(PickCode kind, const QString& current, QString& chosen);

struct EditorPanels {
    QWidget* param = nullptr;
    QWidget* buttons = nullptr;
    QVBoxLayout* buttonLayout = nullptr;  // OK, Cancel and Help are in it
};
// Lays the dialog out as the two panels, at least 9000 x 6200 twips large.
EditorPanels AddEditorPanels(EditorDialog* dialog);

}  // namespace voran
