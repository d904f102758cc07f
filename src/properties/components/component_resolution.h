#pragma once
// Which of the task's components the chemical components database knows.

#include <QList>

namespace voran {

// Sorts the components of gTask (by index, from 1): those with a database
// identifier (stored, or found by their database name in table CHEMCOMP,
// which is then stored with the type) into found; those whose database name
// the database does not know (or when the database cannot be opened) into
// notFound; those without a database name into withoutName.
void ListUnresolvedComponents(QList<int>& found, QList<int>& notFound, QList<int>& withoutName);

}  // namespace voran
