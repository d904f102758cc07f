#pragma once
// A task for the heat exchanger editor's tests: streams S1..S3, temperatures
// T1..T4, pressures P1 and P2, the wetness X1, the heat function F1 and the
// exchangers E1 (hot S1, cold S2, fully assigned) and E2.

#include <QString>

namespace voran::test {

// Language texts of the given numbers read «n»; every other text is empty.
void UseNumberedTexts(std::initializer_list<int> numbers);
void BuildExchangerTask();

}  // namespace voran::test
