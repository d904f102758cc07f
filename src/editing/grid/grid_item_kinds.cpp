#include "editing/grid/grid_item_kinds.h"

#include <utility>

namespace voran {

namespace {

struct KindTexts {
    GridKind kind;
    int withName;
    int general;
};

constexpr int kOtherWithName = 1106;
constexpr int kOtherGeneral = 939;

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

}  // namespace

GridKind ParseGridKind(const QString& code)
{
    static const std::pair<const char*, GridKind> codes[] = {
        {"C", GridKind::Components},        {"R", GridKind::Reactions},       {"F", GridKind::Functions},
        {"T", GridKind::Temperatures},      {"P", GridKind::Pressures},       {"X", GridKind::Wetnesses},
        {"EPS", GridKind::Roughnesses},     {"V", GridKind::Auxiliaries},     {"SRC", GridKind::Sources},
        {"HNODE", GridKind::HeatNodes},     {"RNODE", GridKind::ReactionNodes}, {"NREAC", GridKind::NodeReactions},
        {"NSTRM", GridKind::NodeStreams},
    };
    const QString k = code.trimmed().toUpper();
    for (const auto& [text, kind] : codes)
        if (k == QLatin1String(text))
            return kind;
    return GridKind::Other;
}

int GridDeleteQuestionText(GridKind kind, bool withName)
{
    for (const KindTexts& t : kTexts)
        if (t.kind == kind)
            return withName ? t.withName : t.general;
    return withName ? kOtherWithName : kOtherGeneral;
}

}  // namespace voran
