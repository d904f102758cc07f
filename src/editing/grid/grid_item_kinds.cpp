/*
 * Translates between the text codes that windows name their grids by and the GridKind values, and
 * picks the question asked before a row is deleted. Both directions of the translation search the
 * same table of codes, so a code has to be entered only once. A kind without its own questions
 * falls back to a common pair.
 */
#include "editing/grid/grid_item_kinds.h"

#include "core/task/task.h"

#include <span>
#include <utility>

namespace voran {

namespace {

// Numbers of the language texts for one kind: withName is followed by the row's name, general
// stands alone.
struct KindTexts {
    GridKind kind;
    int withName;
    int general;
};

constexpr int kOtherWithName = 1106;
constexpr int kOtherGeneral = 939;

// Kinds not listed here, such as Streams, get the two fallback texts; Components has its own named
// question but shares the general one.
constexpr KindTexts kTexts[] = {
    {GridKind::Components, 981, kOtherGeneral},
    {GridKind::Reactions, 851, 146},
    {GridKind::Functions, 581, 148},
    {GridKind::Temperatures, 582, 147},
    {GridKind::Pressures, 860, 147},
    {GridKind::Wetnesses, 871, 147},
    {GridKind::Roughnesses, 863, 147},
    {GridKind::Auxiliaries, 1100, 147},
    {GridKind::Sources, 982, 149},
    {GridKind::HeatNodes, 588, 150},
    {GridKind::ReactionNodes, 566, 151},
    {GridKind::NodeReactions, 851, 145},
};

// Built on the first call and kept for the whole run, so the span and references into it stay
// valid. The codes must be upper case, because ParseGridKind raises its input before an exact
// comparison. Other is the one kind without an entry.
std::span<const std::pair<GridKind, QString>> GridKindCodes()
{
    static const std::pair<GridKind, QString> codes[] = {
        {GridKind::Components, QStringLiteral("C")},
        {GridKind::Reactions, QStringLiteral("R")},
        {GridKind::Functions, QStringLiteral("F")},
        {GridKind::Temperatures, QStringLiteral("T")},
        {GridKind::Pressures, QStringLiteral("P")},
        {GridKind::Wetnesses, QStringLiteral("X")},
        {GridKind::Roughnesses, KindCode(Kind::EPS)},
        {GridKind::Auxiliaries, QStringLiteral("V")},
        {GridKind::Sources, QStringLiteral("SRC")},
        {GridKind::HeatNodes, QStringLiteral("HNODE")},
        {GridKind::ReactionNodes, QStringLiteral("RNODE")},
        {GridKind::NodeReactions, QStringLiteral("NREAC")},
        {GridKind::NodeStreams, QStringLiteral("NSTRM")},
        {GridKind::Streams, QStringLiteral("S")},
        {GridKind::Nodes, QStringLiteral("N")},
        {GridKind::Exchangers, QStringLiteral("E")},
        {GridKind::SecondGrid, QStringLiteral("C2")},
        {GridKind::SecondValues, QStringLiteral("R2")},
        {GridKind::Rates, QStringLiteral("RATE")},
        {GridKind::ZeroRates, QStringLiteral("ZRATE")},
        {GridKind::Concentrations, QStringLiteral("CONC")},
        {GridKind::Pipe, QStringLiteral("PIPE")},
        {GridKind::Pump, QStringLiteral("PUMP")},
        {GridKind::Terminals, QStringLiteral("EXCH")},
        {GridKind::ImportRates, QStringLiteral("IMP")},
        {GridKind::ImportConcentrations, QStringLiteral("IMPC")},
        {GridKind::Missing, QStringLiteral("MISS")},
        {GridKind::Stocks, QStringLiteral("STOCK")},
        {GridKind::Zeros, QStringLiteral("ZERO")},
        {GridKind::Improper, QStringLiteral("IMPROP")},
        {GridKind::HistoryTable, QStringLiteral("HTAB")},
    };
    return codes;
}

}  // namespace

GridKind ParseGridKind(const QString& code)
{
    // For example, " src " becomes "SRC" and gives GridKind::Sources.
    const QString k = code.trimmed().toUpper();
    for (const auto& [kind, text] : GridKindCodes())
        if (text == k)
            return kind;
    return GridKind::Other;
}

const QString& GridKindCode(GridKind kind)
{
    // The result is a reference, so the empty text needs a lifetime beyond the call.
    static const QString none;
    for (const auto& [k, text] : GridKindCodes())
        if (k == kind)
            return text;
    return none;
}

// Traced: Sources with a name gives 982, NodeReactions without one gives 145, and Nodes with a
// name is not in the table and gives 1106.
int GridDeleteQuestionText(GridKind kind, bool withName)
{
    for (const KindTexts& t : kTexts)
        if (t.kind == kind)
            return withName ? t.withName : t.general;
    return withName ? kOtherWithName : kOtherGeneral;
}

}  // namespace voran
