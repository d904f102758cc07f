// Captions about variables: the unit an auxiliary variable's description
// names, and the caption of a stream's concentration basis.

#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/task/variable_captions.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Checks the caption functions against a small task held in the global gTask, which SetUp fills
// before each test. Three streams and three auxiliaries cover the cases the captions distinguish:
// a stream with its own composition, one sharing another's, an energy stream, and descriptions
// with a unit, without one and with empty brackets.
class VariableCaptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        TaskModel& t = gTask;
        t.Streams.Count = 3;
        t.Components.Count = 2;
        t.Auxiliaries.Count = 3;
        // The counts must be set first, since the arrays are sized from them; the elements 1 to 3
        // are filled only afterwards.
        ResizeModelArrays();
        const char* names[] = {"", "FEED", "ALIAS", "HEAT"};
        for (int s = 1; s <= 3; ++s)
            t.Streams.Name[s] = names[s];
        t.Master[1] = 1;
        // ALIAS takes its composition from stream 1, so its caption must name FEED.
        t.Master[2] = 1;
        t.Master[3] = 3;
        t.Energy[3] = 1;
        t.Auxiliaries.Name[1] = "RATIO";
        // The blank after the bracket is deliberate: the unit must still be found.
        t.Auxiliaries.Description[1] = "Ratio of feeds [%] ";
        t.Auxiliaries.Name[2] = "PLAIN";
        t.Auxiliaries.Description[2] = "No unit";
        t.Auxiliaries.Name[3] = "EMPTY";
        t.Auxiliaries.Description[3] = "Empty unit []";
    }
};

// Only a bracket at the end is a unit, so "A [x] b [kg/h]" keeps its "[x]". Kinds other than V,
// here T, keep the name whole and get an empty unit.
TEST_F(VariableCaptions, SplitsAnAuxiliaryTagFromItsUnit)
{
    struct Case {
        Kind kind;
        const char* name;
        const char* rest;
        const char* unit;
    };
    const Case cases[] = {
        {Kind::V, " Ratio [%] ", "Ratio", "%"},
        {Kind::V, "A [x] b [kg/h]", "A [x] b", "kg/h"},
        {Kind::V, "[%]", "[", "%"},
        {Kind::V, "Ratio", "Ratio", ""},
        {Kind::T, "Ratio [%]", "Ratio [%]", ""},
    };
    for (const Case& c : cases) {
        // The unit starts as "old" to show that it is cleared when the name holds none.
        QString name = c.name, unit = "old";
        SplitAuxiliaryTag(c.kind, name, unit);
        EXPECT_EQ(name, c.rest) << c.name;
        EXPECT_EQ(unit, c.unit) << c.name;
    }
}

TEST_F(VariableCaptions, TheUnitOfAnAuxiliaryVariableComesFromItsDescription)
{
    EXPECT_EQ(GetAuxiliaryVariableUnit("ratio", ""), "[%]");
    EXPECT_EQ(GetAuxiliaryVariableUnit("RATIO", "[1]", true), "%");
    // Empty brackets count as a unit and win over the default, whereas PLAIN, with no brackets,
    // takes "[SI]".
    EXPECT_EQ(GetAuxiliaryVariableUnit("EMPTY", "[SI]"), "[]");
    EXPECT_EQ(GetAuxiliaryVariableUnit("PLAIN", "[SI]"), "[SI]");
    EXPECT_EQ(GetAuxiliaryVariableUnit("PLAIN", "[%]", true), "%");
    // Without a unit or a default the result is 1, with a leading blank in the bracketed form.
    EXPECT_EQ(GetAuxiliaryVariableUnit("PLAIN", ""), " [1]");
    EXPECT_EQ(GetAuxiliaryVariableTag("PLAIN", "", true), "1");
    // An unknown name gives an empty text even when a default is passed.
    EXPECT_EQ(GetAuxiliaryVariableUnit("NOPE", "[SI]"), "");
}

TEST_F(VariableCaptions, ConcentrationBasisOfAStream)
{
    const QString stream = GetText(132), conc = GetText(170), comp = GetText(907);
    EXPECT_EQ(GetConcentrationBasisText(1), stream + " FEED :  " + conc);
    EXPECT_EQ(GetConcentrationBasisText(2), stream + " ALIAS :  " + conc + "  (" + comp + " - FEED)");
    EXPECT_EQ(GetConcentrationBasisText(3), GetText(1690));
    // Streams are numbered 1 to 3, so 0 and 4 lie just outside and give an empty caption.
    EXPECT_EQ(GetConcentrationBasisText(0), "");
    EXPECT_EQ(GetConcentrationBasisText(4), "");
    // With a single component even FEED, which had a caption above, gets none.
    gTask.Components.Count = 1;
    EXPECT_EQ(GetConcentrationBasisText(1), "");
}

}  // namespace
