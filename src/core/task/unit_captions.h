#pragma once
// Unit captions of the variable list editor and of a stream's concentration
// column.

#include "core/task/kind_codes.h"

#include <QString>

namespace voran {

// The unit caption of the variable list editor for item `first`:
// S: " [unit]" of the stream's quantity and flow basis (an energy stream in
// power units; "(normal)" after a normal-volume basis), "" for an energy
// stock stream; V: the unit that the auxiliary variable's description names;
// any other kind: the unit, in brackets, of the kind code of the editor
// request (gEdit).
QString GetListUnitCaption(Kind kind, int first);

// The caption of a stream's concentration column: the concentration basis
// text, three blanks and the unit (an energy stream: of HF; others: of C
// and the basis of the master stream's composition). With inBrackets the
// units are bracketed and the whole caption is trimmed and written
// "   [ ... ]".
QString GetConcentrationHeader(int stream, bool inBrackets);

}  // namespace voran
