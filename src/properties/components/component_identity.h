#pragma once
// The identity of a components-database entry as the data sheets show it:
// its CAS number and its formula text.

#include <QString>

namespace voran {

// The CAS number of the entry with that database identifier; empty when the
// entry is unknown or has none.
QString GetComponentCasById(int id);

// The formula text of an entry from its elements in symbol order: each
// symbol followed by its amount unless the amount is 1, elements of amount 0
// left out; an entry given by mass percents (type above 0) writes a blank
// after each amount ("C2H6O", "C85.5 H12.5"). Empty for a mixture (type
// below 0) and for an entry without elements.
QString GetComponentFormulaText(int id, int type);

}  // namespace voran
