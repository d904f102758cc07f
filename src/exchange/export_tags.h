#pragma once
// Export tags as the task stores them: a tag, optionally followed by the unit
// in which the value is exported, in square brackets ("FI101[T/H]").

#include <QString>

namespace voran {

// Splits a tag with its unit in brackets. Both outputs are empty for an empty
// text and for an empty tag. The unit is the text inside the brackets (all of
// the rest when "]" is missing), or defaultUnit when that is empty, in upper
// case. Without tagWithoutUnit a text without "[", or with nothing after it,
// and a result without a unit give nothing; with it such a text is a tag with
// the default unit.
void SplitTagAndUnit(const QString& text, const QString& defaultUnit, QString& tag, QString& unit, bool tagWithoutUnit);

}  // namespace voran
