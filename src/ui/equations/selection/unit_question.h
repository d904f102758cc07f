#pragma once
// Choosing a unit through the item picker instead of typing it: the quantity
// and its task unit, or the unit of a tag whose unit text is missing or not
// recognised. Both ask the picker (the form "frmSelec") through gSelection,
// one question after the other, and leave the last answer there.

#include <QString>

namespace voran {

// Asks for a quantity (list "VTP*", quantity as its current item). False when
// cancelled; otherwise quantity receives the chosen code and unit the task's
// unit of it (HTC the internal unit J/S/M^2/K, a quantity without a task unit
// "1").
bool SelectUnitDialog(QString& quantity, QString& unit);

// Asks for the unit of the quantity that unitText belongs to. A text of no
// quantity first asks for the kind of task variable meant; cancelling that
// gives the empty unit. The units of the quantity are then offered, with the
// entry "<...>" to change the flow basis or the quantity. A cancel, or a
// quantity whose units are not offered (a length, say), gives "1".
QString AskUnit(const QString& unitText);

}  // namespace voran
