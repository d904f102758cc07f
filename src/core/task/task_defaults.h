#pragma once
// Names of new items and the fixed items every task starts with.

#include "core/task/kind_codes.h"

#include <QString>

namespace voran {

// Proposes the name of a new item of a kind (C, R, F, S, T, P, X, EPS, V, or
// SRC for a data source): the kind's code followed by the
// first number that no item of the list uses. Any other kind leaves name as
// it is.
void AddModelItem(Kind kind, QString& name);

// The two fixed wetness items: saturated water (100) and saturated steam (0),
// both fixed ("F"), named by their English texts.
void CreateDefaultWetnesses();

}  // namespace voran
