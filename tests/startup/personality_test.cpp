#include "startup/personality.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace voran;

TEST(Personality, ChosenByTheExecutableName)
{
    struct Case { const char* name; const char* word; int beeps; };
    const Case cases[] = {
        {"voran", "VORAN", 0},    {"VORAN_TEST", "VORAN", 0}, {"myqirtool", "QIR", 0}, {"talver", "TALVER", 0},
        {"voranqir", "VORAN", 0}, {"Qir", "QIR", 0},          {"other", "OTHER", 1},
    };
    for (const Case& c : cases) {
        test::recorder().clear();
        EXPECT_EQ(PersonalityOfName(c.name), c.word) << c.name;
        EXPECT_EQ(test::recorder().beeps, c.beeps) << c.name;
    }
}
