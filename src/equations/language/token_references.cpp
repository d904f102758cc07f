#include "equations/language/token_references.h"

#include "core/task/task.h"
#include "equations/language/equation_tokens.h"
#include "equations/tables/strap_tables.h"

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

}  // namespace

QList<TokenReference> FindTokenReferences(const QString& storedText, const PartTarget& target, AuxKindLookup auxXKind)
{
    QList<TokenReference> found;
    const AuxKindLookup lookup = OrDefault(auxXKind);
    for (const EquationToken& token : FindTokens(storedText)) {
        const QStringList parts = TokenParts(token.content);
        const QList<PartTarget> targets = StoredPartTargets(token.kind, parts, lookup);
        for (int i = 0; i < parts.size(); ++i) {
            int number = 0;
            if (Matches(targets.at(i), target) && ParsePartNumber(parts.at(i), number))
                found.append(TokenReference{token.begin, token.kind, i, number});
        }
    }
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
            const QList<PartTarget> targets = StoredPartTargets(token.kind, parts, lookup);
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

PartTarget RemovalTargetOfKind(const QString& listKind, int second, bool* handled)
{
    // HTC maps to no list: the Q call has lowered the exchanger's tokens.
    static const std::pair<const char*, RefList> kLists[] = {
        {"S", RefList::Stream},       {"MF", RefList::Stream},      {"HF", RefList::Stream},
        {"M", RefList::Stream},       {"C", RefList::Component},    {"T", RefList::Temperature},
        {"P", RefList::Pressure},     {"X", RefList::Wetness},      {"EPS", RefList::Roughness},
        {"V", RefList::Auxiliary},    {"Q", RefList::Exchanger},    {"E", RefList::Exchanger},
        {"HTC", RefList::None},       {"UE", RefList::Equation},    {"UDE", RefList::Equation},
        {"UF", RefList::Equation},    {"F", RefList::HeatFunction}, {"N", RefList::Reactor},
        {"RN", RefList::Reactor},
    };
    const QString k = listKind.trimmed().toUpper();
    if (handled)
        *handled = true;
    if (k == QLatin1String("R"))
        return PartTarget{RefList::Reaction, second > 0 ? second : -1};
    for (const auto& [code, list] : kLists)
        if (k == QLatin1String(code))
            return PartTarget{list, 0};
    if (handled)
        *handled = false;
    return PartTarget{};
}

QString UpdateReferencesAfterDelete(const QString& text, const QString& listKind, int index, int second)
{
    return RewriteTokensAfterDelete(text, RemovalTargetOfKind(listKind, second), index);
}

bool IsVariableInEquationText(const QString& storedText, const QString& kind, int n, int& nr)
{
    const QString k = kind.trimmed().toUpper();
    PartTarget target;
    if (k == QLatin1String("N")) {
        nr = n;
        target.list = RefList::Reactor;
    } else if (k == QLatin1String("R")) {
        target = PartTarget{RefList::Reaction, nr > 0 ? nr : 0};
    } else if (ParseKind(k) == Kind::UE || ParseKind(k) == Kind::UDE || ParseKind(k) == Kind::UF) {
        target.list = RefList::Equation;
    } else if (k == QLatin1String("E")) {
        target.list = RefList::Exchanger;
    } else if (ParseKind(k) == Kind::Q || ParseKind(k) == Kind::HTC || k == QLatin1String("RN")) {
        return false;
    } else {
        target = RemovalTargetOfKind(k, 0);
    }
    return HasTokenReference(storedText, target, n);
}

}  // namespace voran
