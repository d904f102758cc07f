#pragma once
// Language texts that name their numbers, for tests that check which texts a
// message is made of.

#include <initializer_list>

namespace voran::test {

// Language texts of the given numbers read «n»; every other text is empty.
void UseNumberedTexts(std::initializer_list<int> numbers);

}  // namespace voran::test
