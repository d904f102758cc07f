#pragma once
// The value of a number typed into a cell or a box of the reaction and heat
// function editors.

#include <QString>

namespace voran {

// The number at the start of a typed text ("." the decimal point); 0 when
// it has none.
double LeadingValue(const QString& text);

}  // namespace voran
