// The kinds of the editor grids read from their codes, and the question
// asked before a row of each goes.
#include "editing/grid/grid_item_kinds.h"

#include <gtest/gtest.h>

using namespace voran;

TEST(GridItemKinds, EachCodeReadsAsItsKindWithItsQuestions)
{
    struct Case {
        const char* code;
        GridKind kind;
        int withName;
        int general;
    };
    const Case cases[] = {
        {"C", GridKind::Components, 981, 939},       {"R", GridKind::Reactions, 851, 146},
        {"F", GridKind::Functions, 581, 148},        {"T", GridKind::Temperatures, 582, 147},
        {"P", GridKind::Pressures, 860, 147},        {"X", GridKind::Wetnesses, 871, 147},
        {"EPS", GridKind::Roughnesses, 863, 147},    {"V", GridKind::Auxiliaries, 1100, 147},
        {"SRC", GridKind::Sources, 982, 149},        {"HNODE", GridKind::HeatNodes, 588, 150},
        {"RNODE", GridKind::ReactionNodes, 566, 151}, {"NREAC", GridKind::NodeReactions, 851, 145},
        {"NSTRM", GridKind::NodeStreams, 1106, 939}, {" hnode ", GridKind::HeatNodes, 588, 150},
        {"S", GridKind::Other, 1106, 939},           {"", GridKind::Other, 1106, 939},
    };
    for (const Case& c : cases) {
        const GridKind kind = ParseGridKind(QLatin1String(c.code));
        EXPECT_EQ(kind, c.kind) << c.code;
        EXPECT_EQ(GridDeleteQuestionText(kind, true), c.withName) << c.code;
        EXPECT_EQ(GridDeleteQuestionText(kind, false), c.general) << c.code;
        EXPECT_EQ(RefusesRowDelete(kind), c.kind == GridKind::NodeStreams) << c.code;
    }
}
