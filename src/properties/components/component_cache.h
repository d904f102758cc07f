#pragma once
// The run's cache of components-database entries. Before a run solves, the
// task's components (with the members of its mixtures and, for tasks of
// several components, the combustion gases) are read once into the cache;
// from then until the components database is closed after the solve, the
// look-ups by name or identifier answer from memory and query the database
// only for a key not yet cached. Between runs every look-up is a query.

#include "core/db/db.h"

#include <QString>

namespace voran {

// The entry of a key (a name when byName, else an identifier's number) from
// the cache: a key not yet cached is read from the database once and kept,
// also when the database does not know it. False (and an empty entry) for a
// key without identifier or name.
bool LookupCachedComponent(const QString& key, bool byName, CachedComponent& entry);

// Fills the cache for the run to come and gives every task component that
// the database knows its identifier and type; then the cache answers the
// look-ups. A task whose only component has no name is left alone.
void LoadTaskComponentIds();

// True when every task component is found in the database (its identifier
// is stored); else false and the index of the first that is not, a component
// without a name included.
bool AreTaskComponentsInDatabase(int& index);

}  // namespace voran
