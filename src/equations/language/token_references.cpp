#include "equations/language/token_references.h"

#include "core/task/task.h"
#include "equations/language/equation_tokens.h"
#include "equations/tables/strap_tables.h"

#include <utility>

namespace voran {

namespace {

AuxKindLookup OrDefault(AuxKindLookup auxXKind)
{
    return auxXKind ? auxXKind : &GetAuxTableXKind;
}

// A part refers into the target's list: same list, and for reaction
// positions the same reaction node.
bool Matches(const PartTarget& part, const PartTarget& target)
{
    return target.list != RefList::None && part == target;
}

// f(target, reference) for every part of every token of the text whose
// target `wanted` accepts and whose number reads.
template <typename Wanted, typename F>
void forEachReference(const QString& storedText, AuxKindLookup auxXKind, Wanted wanted, F f)
{
    const AuxKindLookup lookup = OrDefault(auxXKind);
    for (const EquationToken& token : FindTokens(storedText)) {
        const QStringList parts = TokenParts(token.content);
        const QList<PartTarget> targets = StoredPartTargets(token, parts, lookup);
        for (int i = 0; i < parts.size(); ++i) {
            int number = 0;
            if (wanted(targets.at(i)) && ParsePartNumber(parts.at(i), number))
                f(targets.at(i), TokenReference{token.begin, token.kind, i, number});
        }
    }
}

}  // namespace

QList<TokenReference> FindTokenReferences(const QString& storedText, const PartTarget& target, AuxKindLookup auxXKind)
{
    QList<TokenReference> found;
    forEachReference(
        storedText, auxXKind, [&target](const PartTarget& part) { return Matches(part, target); },
        [&found](const PartTarget&, TokenReference&& r) { found.append(std::move(r)); });
    return found;
}

QList<ListedTokenReference> FindAllTokenReferences(const QString& storedText, AuxKindLookup auxXKind)
{
    QList<ListedTokenReference> found;
    forEachReference(
        storedText, auxXKind, [](const PartTarget& part) { return part.list != RefList::None; },
        [&found](const PartTarget& part, TokenReference&& r) { found.append({part, std::move(r)}); });
    return found;
}

bool HasTokenReference(const QString& storedText, const PartTarget& target, int index, AuxKindLookup auxXKind)
{
    if (index <= 0)
        return false;
    for (const TokenReference& r : FindTokenReferences(storedText, target, auxXKind))
        if (r.number == index)
            return true;
    return false;
}

QString RewriteTokensAfterDelete(const QString& storedText, const PartTarget& target, int index, int* invalidated,
                                 AuxKindLookup auxXKind)
{
    int cleared = 0;
    const QString text = storedText.trimmed().toUpper();
    const AuxKindLookup lookup = OrDefault(auxXKind);
    QString out = text;
    if (index > 0 && target.list != RefList::None) {
        out = RewriteTokenContents(text, [&](const EquationToken& token) {
            QStringList parts = TokenParts(token.content);
            const QList<PartTarget> targets = StoredPartTargets(token, parts, lookup);
            for (int i = 0; i < parts.size(); ++i) {
                int number = 0;
                if (!Matches(targets.at(i), target) || !ParsePartNumber(parts.at(i), number))
                    continue;
                if (number > index) {
                    parts[i] = QString::number(number - 1);
                } else if (number == index) {
                    parts[i] = QStringLiteral("0");
                    ++cleared;
                }
            }
            return JoinTokenParts(parts);
        });
    }
    if (invalidated)
        *invalidated = cleared;
    return out;
}

PartTarget RemovalTargetOfKind(Kind kind, int second, bool* handled)
{
    // HTC maps to no list: the Q call has lowered the exchanger's tokens.
    static const std::pair<Kind, RefList> kLists[] = {
        {Kind::S, RefList::Stream},       {Kind::MF, RefList::Stream},      {Kind::HF, RefList::Stream},
        {Kind::M, RefList::Stream},       {Kind::C, RefList::Component},    {Kind::T, RefList::Temperature},
        {Kind::P, RefList::Pressure},     {Kind::X, RefList::Wetness},      {Kind::EPS, RefList::Roughness},
        {Kind::V, RefList::Auxiliary},    {Kind::Q, RefList::Exchanger},    {Kind::E, RefList::Exchanger},
        {Kind::HTC, RefList::None},       {Kind::UE, RefList::Equation},    {Kind::UDE, RefList::Equation},
        {Kind::UF, RefList::Equation},    {Kind::F, RefList::HeatFunction}, {Kind::N, RefList::Reactor},
        {Kind::RN, RefList::Reactor},
    };
    if (handled)
        *handled = true;
    if (kind == Kind::R)
        return PartTarget{RefList::Reaction, second > 0 ? second : -1};
    for (const auto& [k, list] : kLists)
        if (kind == k)
            return PartTarget{list, 0};
    if (handled)
        *handled = false;
    return PartTarget{};
}

QString UpdateReferencesAfterDelete(const QString& text, Kind kind, int index, int second)
{
    return RewriteTokensAfterDelete(text, RemovalTargetOfKind(kind, second), index);
}

bool IsVariableInEquationText(const QString& storedText, Kind kind, int n, int& nr)
{
    PartTarget target;
    if (kind == Kind::N) {
        nr = n;
        target.list = RefList::Reactor;
    } else if (kind == Kind::R) {
        target = PartTarget{RefList::Reaction, nr > 0 ? nr : 0};
    } else if (kind == Kind::UE || kind == Kind::UDE || kind == Kind::UF) {
        target.list = RefList::Equation;
    } else if (kind == Kind::E) {
        target.list = RefList::Exchanger;
    } else if (kind == Kind::Q || kind == Kind::HTC || kind == Kind::RN) {
        return false;
    } else {
        target = RemovalTargetOfKind(kind, 0);
    }
    return HasTokenReference(storedText, target, n);
}

}  // namespace voran
