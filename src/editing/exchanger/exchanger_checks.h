#pragma once
// The checks of the heat exchanger editor's OK on the record of its entries:
// each returns the first fault (its message, the title of the message and the
// control or terminal cell the form focuses); the form shows it. Between the
// two the form checks that the identifier is unique.

#include "editing/exchanger/exchanger_entries.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace voran {

enum class ExchangerControl { Id, Area, HotStream, ColdStream, HotCell, ColdCell };

struct ExchangerFault {
    QString message;
    QString title;
    ExchangerControl control = ExchangerControl::Id;
    int row = 0;  // the terminal cell of HotCell and ColdCell
    int column = 0;
};

// The caption of the area, the column captions of the two terminal tables
// and the title that the messages name.
struct ExchangerCaptions {
    QString area;
    QStringList hotColumns;
    QStringList coldColumns;
    QString title;
};

// An identifier must be given.
std::optional<ExchangerFault> CheckExchangerId(const ExchangerEntries& entries);
// An area above zero, a hot stream and its terminals, a cold stream other
// than the hot one and its terminals (FindMissingTerminalCell).
std::optional<ExchangerFault> CheckExchangerEntries(const ExchangerEntries& entries,
                                                    const ExchangerCaptions& captions);

}  // namespace voran
