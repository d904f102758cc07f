#pragma once
// The trend of one flowsheet item: the Trends command pending, a click on a
// node, exchanger or stream opens the trend window with that item's series.

#include "core/task/task.h"

#include <QString>

#include <functional>

namespace voran {

// What the item trend asks of the main window: to save a task whose deleted
// variables must leave the history first (true when it was saved). The main
// window installs it; until then the trend does not go on.
struct ItemTrendHooks {
    std::function<bool()> askSaveTaskChanges;
};
ItemTrendHooks& itemTrendHooks();

// The series of an item in the trend request (gTrend, gTrendSeries): the
// title, then one series per variable that belongs to the item.
void FillStreamTrend(int stream);
void FillNodeTrend(int node);
void FillExchangerTrend(int exchanger);

// Opens the trend window for an item of kind N, E or S. Nothing for
// item 0, while deleted variables are not saved, or (after a beep) when the
// history holds nothing.
void ShowItemTrend(Kind kind, int item);

}  // namespace voran
