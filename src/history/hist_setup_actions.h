#pragma once
// What the history set-up dialog does, apart from its widgets: which quantity
// kinds it offers, the day range of its request held to the stored days,
// storing the solution under a chosen period (replacing what that period
// held) and the question before periods are removed.

#include "history/hist_setup_request.h"
#include "history/item_lists.h"

#include <QString>
#include <QStringList>

#include <array>

namespace voran {

class StatusPanels;

// Kinds 0..15 that the trend mode offers: those of which the task has items;
// concentrations only for more than one component.
std::array<bool, kHistKindCount> EnabledHistKinds();

// The request's day range held to the day list (gHistDates): an unset Since,
// or one before the first day, becomes the first day; an unset Till, or one
// after the last day, the last day. Nothing changes for an empty list.
void ClampHistRequestDates(HistSetupRequest& request);

enum class HistStoreOutcome { InvalidPeriod, Declined, Stored, Failed };

// Stores the solution for the period that starts at `periodStart`
// ("dd.mm.yyyy hh:nn"), after asking whether to (naming the period, the
// history and whether stored values will be replaced). Values stored for that
// period before go only when the new ones are stored. A task without a period
// end takes this period as its own; otherwise its period end comes back
// however the store ends. An invalid text or a failed store is shown.
HistStoreOutcome StoreSolutionForPeriod(const QString& periodStart, StatusPanels* form);

// Asks whether the selected periods are to be removed from the history.
bool ConfirmPeriodRemoval();

}  // namespace voran
