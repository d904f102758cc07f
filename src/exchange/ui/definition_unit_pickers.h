#pragma once
// The unit pickers of the definition dialogs (import definitions and export
// configuration): a stream's flow unit, with the change of flow basis that
// the entry "<...>" starts, and an auxiliary variable's unit, with the choice
// of a quantity first. Each returns true with the chosen unit, false when the
// user cancelled.

#include "core/task/task.h"

#include <QString>

namespace voran {

// The unit of a stream's definition: picker "CTU" for a count balance, else
// the stream's quantity code followed by "U*" (every component in the
// chemical database) or "U"; an entry "<...>" asks for a flow basis (picker
// "SFT") and offers that basis's units. An empty unit starts from the
// stream's own unit.
bool PickStreamDefinitionUnit(int stream, QString& unit);
// The unit of an auxiliary variable's definition: an empty unit or "1" asks
// for a quantity and unit first; the picker then lists the units of the
// unit's quantity ("AU*" for the generic quantity U).
bool PickAuxiliaryDefinitionUnit(QString& unit);
// The unit of the definition of variable `item` of the kind: a stream's and
// an auxiliary variable's as above, the others from the picker of their
// kind's units (EPS: lengths). An import's empty unit starts from the
// variable's; the export also picks the units of QMIN, of a heat duty (Q,
// as a power) and of a heat transfer coefficient (HTC, in its own dialog),
// and beeps for any other kind.
bool PickDefinitionUnit(Kind kind, int item, bool exporting, QString& unit);

}  // namespace voran
