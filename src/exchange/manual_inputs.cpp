/*
 * Decides what the user still has to complete after an import and tests the rows typed for it. The
 * mode and the tab captions count the import's listed rows afresh at each call, so they follow
 * those lists as they change. The row check returns the first failure with its row, column and
 * message, or nothing when every row passes; it changes neither the table nor the task.
 */
#include "exchange/manual_inputs.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"
#include "exchange/import_lists.h"
#include "exchange/import_result.h"

namespace voran {

namespace {

constexpr int kTypeColumn = 3;
constexpr int kValueColumn = 4;
constexpr int kErrorColumn = 5;
constexpr int kKindColumn = 6;

QString FirstNonEmpty(const QString& text, const char* fallback)
{
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

}  // namespace

int ManualInputsMode()
{
    const bool missing = CountMissingImportRows() > 0;
    const bool zero = CountZeroImportRows() > 0;
    if (missing && zero)
        return 0;
    if (missing)
        return 1;
    return zero ? 2 : -1;
}

StringTable& ManualInputsList(const QString& key, StringTable& missing, StringTable& zero)
{
    // Every key other than "ZERO" gives the missing list, an unknown one too; the result is the
    // caller's own table, not a copy.
    return key == QLatin1String("ZERO") ? zero : missing;
}

QString ManualInputsTabCaption(int position, const QString& key)
{
    // With position 2, key "ZERO" and three listed rows the caption reads "&2: Zero imports ( 3 )"
    // when text 2333 is empty.
    const QString name = key == QLatin1String("ZERO") ? FirstNonEmpty(GetText(2333), "Zero imports")
                                                       : FirstNonEmpty(GetText(2332), "Missing imports");
    return u'&' + QString::number(position) + QStringLiteral(": ") + name + QStringLiteral(" ( ") +
           QString::number(key == QLatin1String("ZERO") ? CountZeroImportRows() : CountMissingImportRows()) +
           QStringLiteral(" )");
}

std::optional<ManualInputFailure> CheckManualInputRows(const StringTable& table, const QStringList& captions)
{
    if (IsEmptyTable(table))
        return std::nullopt;
    static const QStringList types {"M", "N", "F", "Z"};
    for (int r = 0; r <= table.Upper1(); ++r) {
        const QString head = captions.value(0) + QStringLiteral(" '") + table.At(r, 0).trimmed() +
                             QStringLiteral("':\n");
        auto failure = [&](int column, int lead, const QString& advice) {
            return ManualInputFailure {r, column,
                                       head + GetText(lead) + captions.value(column) + QStringLiteral("' !\n\n") + advice};
        };
        // The type comes first because the rules below depend on it; " m " passes as M, but the
        // cell keeps its text as typed.
        const QString type = table.At(r, kTypeColumn).trimmed().toUpper();
        if (!types.contains(type))
            return failure(kTypeColumn, 3, GetText(4));
        double value = 0;
        if (!TryParseNumber(table.At(r, kValueColumn).trimmed(), value))
            return failure(kValueColumn, 3, GetText(7) + u'.');
        // Zero is no start value for an unmeasured temperature, pressure or
        // concentration; a stream may well start from zero.
        if (type == QLatin1String("N") && IsNearZero(value) && table.At(r, kKindColumn).trimmed() != QLatin1String("S"))
            return failure(kValueColumn, 5, GetText(7) + u' ' + GetText(8) + u'.');
        // The error cell of types N, F and Z is not looked at, so it may hold any text or none.
        if (type == QLatin1String("M")) {
            const std::optional<TypedTolerance> tolerance = TryParseTolerance(table.At(r, kErrorColumn).trimmed());
            if (!tolerance || IsNegative(tolerance->number))
                return failure(kErrorColumn, 3, GetText(7) + u' ' + GetText(6) + u'.');
        }
    }
    return std::nullopt;
}

}  // namespace voran
