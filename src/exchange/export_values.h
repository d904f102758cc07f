#pragma once
// The table of the values the task exports to its export target, as the
// listings and the export dialogs show them: one row per exported value of
// the result list, after the export's own filters.

#include <QList>
#include <QStringList>

namespace voran {

// How GetExportValues fills its rows.
enum class ExportValuesMode {
    Listing = 0,  // tag, "token - description", unit, kind of value, import tag
    Lookup = 1,   // the token alone and the value's code ("M", "C", "E")
    Import = 2,   // every entry that has an import tag, with tag and import tag swapped
};

struct ResultEntry;

// A fixed variable's entry ("F" type): it exports only its reconciled value.
bool IsFixedResultEntry(const ResultEntry& entry);
// The filters of the export on an entry of the result list: a fixed
// variable's measured and error values, what the task's exclusions withhold
// and uninteresting concentrations are left out (false). The value may
// change: withheld results of a solution not credible enough become the
// missing-value marker, QMIN is capped at 999.
bool PassesExportFilters(const ResultEntry& entry, double& value);

// The table of export values, one row of texts per exported value.
struct ExportValueTable {
    QList<QStringList> Rows;
};

// Rows of `columns` texts: 0 the export tag, 1 the variable, 2 its unit (power
// units as watts; an auxiliary variable of unit "1" takes the unit in its
// description's brackets), 3 the kind of value (language texts 1628, 1629,
// 1630), 4 the import tag. Without a result list a single row of one empty
// cell; when the filters leave nothing, one row of empty cells.
ExportValueTable GetExportValues(int columns, ExportValuesMode mode);

}  // namespace voran
