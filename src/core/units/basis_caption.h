#pragma once
// The caption of a composition or flow basis.

#include <QString>

namespace voran {

// 0 mass, 1 mole, 2 volume (ideal gas), 10..12 the same on a dry gas basis;
// the empty text for any other code. Code 12 also sounds the signal, as a
// dry volume basis is not offered.
QString GetBasisCaption(int basis);

}  // namespace voran
