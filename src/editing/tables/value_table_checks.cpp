#include "editing/tables/value_table_checks.h"

#include "core/core.h"

namespace voran {

namespace {

constexpr int kRowKindColumn = 1;
constexpr int kTypeColumn = 3;
constexpr int kValueColumn = 4;

bool IsZeroText(const QString& text)
{
    double value = 0;
    return TryParseNumber(text.trimmed(), value) && value == 0;
}

}  // namespace

StringTable ValueTableCheckedCopy(const StringTable& table)
{
    StringTable checked = table;
    if (IsEmptyTable(table))
        return checked;
    for (int r = 0; r <= table.Upper1(); ++r)
        if (IsStreamKind(ParseKind(table(r, kRowKindColumn).trimmed().toUpper()))
            && table(r, kTypeColumn).trimmed().toUpper() == gTypeN && IsZeroText(table(r, kValueColumn)))
            checked(r, kValueColumn) = QStringLiteral("1");
    return checked;
}

std::optional<VariableRowStop> NextVariableRowStop(const StringTable& table, int fromRow, int columnCount,
                                                   const VariableRowItems& items, const QStringList& captions)
{
    if (IsEmptyTable(table))
        return std::nullopt;
    for (int r = std::max(fromRow, 0); r <= table.Upper1(); ++r) {
        VariableRowCheck check = CheckVariableRow(table, r, columnCount, items.of(table, r), captions);
        if (check.askZero || check.failedColumn)
            return VariableRowStop {r, std::move(check)};
    }
    return std::nullopt;
}

}  // namespace voran
