#include "exchange/export_tag_lookup.h"

#include "core/task/task.h"
#include "exchange/export_values.h"
#include "sources/sources.h"

namespace voran {

namespace {

constexpr int kLookupColumns = 5;

bool isSingleEmptyCell(const QList<QStringList>& rows)
{
    return rows.isEmpty() || (rows.size() == 1 && rows.first().size() <= 1 && rows.first().value(0).isEmpty());
}

}  // namespace

std::optional<ExportTagLookup> OpenExportTagLookup()
{
    if (FindTargetIndex(gTask.Target) <= 0)
        return std::nullopt;
    ExportValueTable values = GetExportValues(kLookupColumns, ExportValuesMode::Lookup);
    if (isSingleEmptyCell(values.Rows))
        return std::nullopt;
    return ExportTagLookup {std::move(values.Rows)};
}

bool FilterExportTagLookup(const std::optional<ExportTagLookup>& lookup, int keyColumn, const QString& key,
                           int field, QStringList& values)
{
    values.clear();
    if (!lookup)
        return false;
    for (const QStringList& row : lookup->Rows)
        if (row.value(keyColumn) == key)
            values.append(row.value(field));
    return !values.isEmpty();
}

}  // namespace voran
