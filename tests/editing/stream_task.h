#pragma once
// A small task for the stream editor's rules, built in code: the components
// A and B, the streams S1 (material, measured), S2 (hydraulic), S3 (energy)
// and S4 (stock), the temperatures T1 and T2, the pressure P1, the wetness
// X1, the roughness EPS1 and the auxiliary RHO; language texts of the given
// numbers read «n».

#include "editing/stream/stream_entries.h"

#include <initializer_list>

namespace voran::test {

void BuildStreamRulesTask(std::initializer_list<int> texts);
// The entries of a stream as its editor would read them from that task: the
// flow row (name, description, type, value, error, function), two
// concentration rows (A 60 measured, B 40 fixed), the pipe row (50, 0.2,
// EPS1, T1, T2), the pump row (2 pumps, a = 5) and the captions «n» of the
// texts 11 to 19 and 21 to 29.
StreamEntries StreamRulesEntries(int stream, int sort);

}  // namespace voran::test
