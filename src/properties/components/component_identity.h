#pragma once
// Direct look-ups in the components database for its editors, views and
// data sheets: the identity of an entry (CAS number, formula text, whether a
// user defined it), its composition sum, an element's counter, and any one
// query as a table. These never go through the run's cache.

#include "core/db/db.h"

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

// Sum of the amounts of a pure component's elements, or of the fractions of
// a mixture's members; 0 when the entry has none or is unknown.
double GetCompositionSum(int id);

// The user-defined flag (USER_DEF) of a component or of an element by its
// counter; 0 when unknown.
int GetComponentUserDefFlag(int id);
int GetElementUserDefFlag(int id);

// The counter (COUNT) of the element with that symbol, without regard to
// case; 0 when there is none.
int FindElementById(const QString& symbol);

// Runs one query on the components database and gives all its rows
// [row][field] (one empty cell when the database cannot be opened). A failed
// query shows the plain "SQL statement:" or "The statement is empty." text;
// the statement itself goes to the debug log only.
RowTable LoadFCH(const SqlStatement& statement);

}  // namespace voran
