#pragma once
// The small task the picker's tests choose from: streams of every sort with
// names that sort apart (digit-led, capital, small), a dependant stream, two
// components, a reactor node with one reaction, a heat node and temperatures
// named for the prefix lists.

namespace voran::test {

void BuildSelectionFixture();

// Item numbers of the fixture.
inline constexpr int kFixtureS1 = 1;       // material, own master, holds the composition
inline constexpr int kFixtureReactor = 1;  // the reactor entry of node N5

}  // namespace voran::test
