#pragma once
// Measurement definitions of an old task's import definitions file, in
// arrays parallel to the task's lists: sized, shifted and cleared with them.

#include "core/task/table.h"

#include <QList>
#include <QString>

namespace voran {

// Definition, measurement type letter and maximum error of one list's items.
struct LegacyImportColumns {
    QList<QString> Definition;
    QList<QString> Type;
    QList<double> Error;

    bool operator==(const LegacyImportColumns&) const = default;
};

struct LegacyImportDefinitions {
    LegacyImportColumns Streams;
    // (stream, component)
    Table2D<QString> ConcDefinition;
    Table2D<QString> ConcType;
    Table2D<double> ConcError;
    LegacyImportColumns Temperatures;
    LegacyImportColumns Pressures;
    LegacyImportColumns Wetnesses;    // never filled from a file
    LegacyImportColumns Roughnesses;

    bool operator==(const LegacyImportDefinitions&) const = default;
};

extern LegacyImportDefinitions gLegacyImport;

// Sizing beside the task's lists (0..n, keeping contents).
void ResizeLegacyImportColumns(LegacyImportColumns& columns, int n);
void ResizeLegacyImportConcTables(int streams, int components);

}  // namespace voran
