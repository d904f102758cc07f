#pragma once
// The check of the component editor's OK on the database names of the record
// of its entries, after the checks of the names of its list
// (grid_name_checks.h): the failing row of the component table and the
// message; the form makes the row's database-name cell current and shows it.

#include "editing/components/component_entries.h"

#include <QString>

#include <optional>

namespace voran {

struct DatabaseNameFault {
    int row = 0;
    QString message;
};

// Every database name given must be in the database (the name caption, " '",
// the component's name, "':", a line break and text 984), and either every
// component is bound or none is (the name caption, " '", the name, "' - ",
// the database caption, ": ", a line break and text 1611).
std::optional<DatabaseNameFault> CheckDtbNames(const ComponentEntries& entries);

}  // namespace voran
