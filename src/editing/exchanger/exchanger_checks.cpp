/*
 * Decides whether the heat exchanger editor's entries can be accepted, and words the message when
 * they cannot. A check returns nothing when its entries pass; otherwise the fault carries the
 * control to focus and, for a terminal table, the cell. The entries are tested in a fixed order
 * (area, hot side, cold side) and the first fault ends the check, so the user meets one message at
 * a time.
 */
#include "editing/exchanger/exchanger_checks.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"

namespace voran {

namespace {

constexpr int kTextSameStream = 9551;

// Puts the first missing cell into words: column 0 of its row gives the inlet or outlet label. The
// captions must be indexed like the table, label column included, because the column found picks
// its caption directly.
std::optional<ExchangerFault> TerminalFault(const StringTable& table, const QStringList& columns,
                                            ExchangerControl control, const QString& title)
{
    int row = 0, column = 0;
    if (!FindMissingTerminalCell(table, row, column))
        return std::nullopt;
    return ExchangerFault {QStringLiteral(" '") + table.At(row, 0) + QStringLiteral("':\n") + GetText(3)
                               + columns.value(column) + QStringLiteral("' !"),
                           title, control, row, column};
}

}  // namespace

std::optional<ExchangerFault> CheckExchangerId(const ExchangerEntries& entries)
{
    if (!entries.id.trimmed().isEmpty())
        return std::nullopt;
    return ExchangerFault {GetText(423) + QStringLiteral("\n") + GetText(424), GetFormCaption(false, false),
                           ExchangerControl::Id};
}

std::optional<ExchangerFault> CheckExchangerIdUnique(const ExchangerEntries& entries, int exchanger)
{
    const QString id = entries.id.trimmed();
    if (IsNameUnique(id, NameList::E, exchanger, false))
        return std::nullopt;
    // The title stays empty here, unlike in the other checks.
    return ExchangerFault {TakenNameMessage(id), QString(), ExchangerControl::Id};
}

std::optional<ExchangerFault> CheckExchangerEntries(const ExchangerEntries& entries,
                                                    const ExchangerCaptions& captions)
{
    const QString& title = captions.title;
    double area = 0;
    // The text must parse before its value counts; "0" and "-5" are numbers but fail as well.
    if (!TryParseNumber(entries.area, area) || area <= 0)
        return ExchangerFault {captions.area + QStringLiteral(" - ") + GetText(514), title, ExchangerControl::Area};
    const QString hot = entries.hotStream.trimmed();
    if (hot.isEmpty())
        return ExchangerFault {GetText(59), title, ExchangerControl::HotStream};
    if (auto fault = TerminalFault(entries.hot, captions.hotColumns, ExchangerControl::HotCell, title))
        return fault;
    const QString cold = entries.coldStream.trimmed();
    if (cold.isEmpty())
        return ExchangerFault {GetText(59), title, ExchangerControl::ColdStream};
    // One stream cannot be both sides of an exchanger: its balance would say nothing.
    if (cold.compare(hot, Qt::CaseInsensitive) == 0)
        return ExchangerFault {GetText(kTextSameStream), title, ExchangerControl::ColdStream};
    return TerminalFault(entries.cold, captions.coldColumns, ExchangerControl::ColdCell, title);
}

}  // namespace voran
