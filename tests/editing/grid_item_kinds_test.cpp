// The kinds of the editor grids read from their codes, and the question
// asked before a row of each goes.
#include "editing/grid/grid_item_kinds.h"

#include <gtest/gtest.h>

using namespace voran;

// The second argument of GridDeleteQuestionText chooses between the question that goes with a name
// and the general one, so components give 981 or 939. Kinds without questions of their own share
// the pair 1106 and 939.
TEST(GridItemKinds, EachCodeReadsAsItsKindWithItsQuestions)
{
    struct Case {
        const char* code;
        GridKind kind;
        int withName;
        int general;
    };
    // Outer spaces and letter case don't matter, as " hnode " and "conc" show, but an inner space
    // does: "C 2" is not "C2" and reads as Other, like the unknown "MF".
    const Case cases[] = {
        {"C", GridKind::Components, 981, 939},       {"R", GridKind::Reactions, 851, 146},
        {"F", GridKind::Functions, 581, 148},        {"T", GridKind::Temperatures, 582, 147},
        {"P", GridKind::Pressures, 860, 147},        {"X", GridKind::Wetnesses, 871, 147},
        {"EPS", GridKind::Roughnesses, 863, 147},    {"V", GridKind::Auxiliaries, 1100, 147},
        {"SRC", GridKind::Sources, 982, 149},        {"HNODE", GridKind::HeatNodes, 588, 150},
        {"RNODE", GridKind::ReactionNodes, 566, 151}, {"NREAC", GridKind::NodeReactions, 851, 145},
        {"NSTRM", GridKind::NodeStreams, 1106, 939}, {" hnode ", GridKind::HeatNodes, 588, 150},
        {"S", GridKind::Streams, 1106, 939},         {"", GridKind::Other, 1106, 939},
        {"N", GridKind::Nodes, 1106, 939},           {"E", GridKind::Exchangers, 1106, 939},
        {"C2", GridKind::SecondGrid, 1106, 939},     {"R2", GridKind::SecondValues, 1106, 939},
        {"RATE", GridKind::Rates, 1106, 939},        {"ZRATE", GridKind::ZeroRates, 1106, 939},
        {"CONC", GridKind::Concentrations, 1106, 939}, {"PIPE", GridKind::Pipe, 1106, 939},
        {"PUMP", GridKind::Pump, 1106, 939},         {"EXCH", GridKind::Terminals, 1106, 939},
        {"IMP", GridKind::ImportRates, 1106, 939},   {"IMPC", GridKind::ImportConcentrations, 1106, 939},
        {"MISS", GridKind::Missing, 1106, 939},      {"STOCK", GridKind::Stocks, 1106, 939},
        {"ZERO", GridKind::Zeros, 1106, 939},        {"IMPROP", GridKind::Improper, 1106, 939},
        {"HTAB", GridKind::HistoryTable, 1106, 939}, {"MF", GridKind::Other, 1106, 939},
        {"conc", GridKind::Concentrations, 1106, 939}, {"C 2", GridKind::Other, 1106, 939},
    };
    for (const Case& c : cases) {
        const GridKind kind = ParseGridKind(QLatin1String(c.code));
        EXPECT_EQ(kind, c.kind) << c.code;
        EXPECT_EQ(GridDeleteQuestionText(kind, true), c.withName) << c.code;
        EXPECT_EQ(GridDeleteQuestionText(kind, false), c.general) << c.code;
        // NodeStreams alone refuses the delete, yet it still has question texts, so the two
        // functions have to be asked separately.
        EXPECT_EQ(RefusesRowDelete(kind), c.kind == GridKind::NodeStreams) << c.code;
    }
}

TEST(GridItemKinds, EveryKindWritesTheCodeItIsReadFrom)
{
    // Relies on Other coming before the other kinds and HistoryTable being the last; a kind placed
    // after it is not tried until this bound moves.
    for (int k = int(GridKind::Other) + 1; k <= int(GridKind::HistoryTable); ++k) {
        const GridKind kind = GridKind(k);
        const QString code = GridKindCode(kind);
        EXPECT_FALSE(code.isEmpty()) << k;
        EXPECT_EQ(code, code.trimmed().toUpper()) << k;
        // The round trip also shows that no two kinds share a code, since one code can be read as
        // only one kind.
        EXPECT_EQ(ParseGridKind(code), kind) << code.toStdString();
    }
    // Other stands for blank and unknown codes alike, so it has no code to write back.
    EXPECT_TRUE(GridKindCode(GridKind::Other).isEmpty());
}
