#pragma once
// The Wording items of the Nodes, Streams and Exchangers menus: the
// identifiers and descriptions of all nodes, all streams or all heat
// exchangers, revised in one grid.

#include <QString>

#include <functional>

namespace voran {

// Runs item `index` of menu `array` when it is Nodes > Wording or
// Exchangers > Wording (the text revision editor) or Streams > Wording (the
// variable list editor of the streams); after its OK the
// task-modified flag follows the task and `redraw` runs. `unavailable` runs
// when this build has no such editor. False for every other item.
bool RunWordingMenuItem(const QString& array, int index, const std::function<void()>& redraw,
                        const std::function<void()>& unavailable);

}  // namespace voran
