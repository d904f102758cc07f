/*
 * Keeps the program's one set of legacy import definitions and resizes its arrays together, so
 * that one index reaches definition, type and error of the same item.
 */
#include "core/task/legacy_import_columns.h"

#include "core/task/table.h"

namespace voran {

LegacyImportDefinitions gLegacyImport;

void ResizeLegacyImportColumns(LegacyImportColumns& columns, int n)
{
    ResizeKeep(columns.Definition, n);
    ResizeKeep(columns.Type, n);
    ResizeKeep(columns.Error, n);
}

void ResizeLegacyImportConcTables(int streams, int components)
{
    gLegacyImport.ConcDefinition.Resize(streams, components);
    gLegacyImport.ConcType.Resize(streams, components);
    gLegacyImport.ConcError.Resize(streams, components);
}

}  // namespace voran
