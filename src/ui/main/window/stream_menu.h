#pragma once
// The items of the Streams menu that this build carries out: Parameters
// chooses the stream editor as what the next click on a stream label does.

#include <QString>

namespace voran {

// Runs item `index` of menu `array` when it is a Streams item handled here;
// false for every other item.
bool RunStreamMenuItem(const QString& array, int index);

}  // namespace voran
