#pragma once
// Capacity checks of the task's lists against gLimits.

#include "core/task/kind_codes.h"

namespace voran {

// True when n more items of the kind would not fit (S MaxStreams, C
// MaxComponents, R, F, T, P, X, EPS, V MaxItems, UE, UDE, UF MaxEquations);
// it then shows language texts 168 and 422 (ShowError) titled with the task
// caption with its balancing period. Any other kind (N and E among them)
// shows the same message and gives true. False, with no message, when the items fit.
bool WouldExceedItemLimit(Kind kind, int n);

// True when any list of the loaded task is above its limit (streams, nodes,
// exchangers, components, reactions, T, P, X, EPS, V, user equations; heat
// functions are not tested).
bool ExceedsItemLimits();

}  // namespace voran
