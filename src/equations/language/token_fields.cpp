#include "equations/language/token_fields.h"

#include "core/task/task.h"
#include "equations/language/equation_tokens.h"

namespace voran {

namespace {

using R = PartRole;
using L = RefList;

TokenPartRule Item(RefList list) { return TokenPartRule{R::Item, list, MethodCatalogue::None}; }
TokenPartRule Method(MethodCatalogue m) { return TokenPartRule{R::Method, L::None, m}; }
TokenPartRule Role(PartRole role) { return TokenPartRule{role, L::None, MethodCatalogue::None}; }

TokenShape Shape(const char* kinds, int minParts, QList<TokenPartRule> parts)
{
    return TokenShape{QString::fromLatin1(kinds).split(QLatin1Char(' ')), minParts, std::move(parts)};
}

// Stream, method, temperature, pressure, wetness.
QList<TokenPartRule> StreamMethodParts(MethodCatalogue m)
{
    return {Item(L::Stream), Method(m), Item(L::Temperature), Item(L::Pressure), Item(L::Wetness)};
}

QList<TokenShape> BuildShapes()
{
    const TokenPartRule stream = Item(L::Stream), temperature = Item(L::Temperature), pressure = Item(L::Pressure),
                        wetness = Item(L::Wetness);
    return {
        Shape("S MF HF M MW SP2 P2", 1, {stream}),
        Shape("C", 2, {stream, Item(L::Component)}),
        Shape("T SP & ~", 1, {temperature}),
        Shape("P ST", 1, {pressure}),
        Shape("X", 1, {wetness}),
        Shape("EPS", 1, {Item(L::Roughness)}),
        Shape("V @", 1, {Item(L::Auxiliary)}),
        Shape("E Q HTC", 1, {Item(L::Exchanger)}),
        Shape("N IMB", 1, {Item(L::Node)}),
        Shape("R", 1, {Item(L::Reaction)}),
        Shape("RN", 1, {Item(L::Reactor)}),
        Shape("NR", 2, {Item(L::Reactor), Role(R::ReactionOfReactor)}),
        Shape("F", 1, {Item(L::HeatFunction)}),
        Shape("F", 2, {Role(R::WaterMethod), temperature, pressure, wetness}),
        Shape("UE UDE UF", 1, {Item(L::Equation)}),
        Shape("MWC", 1, {Item(L::Component)}),
        Shape("F2", 1, {Method(MethodCatalogue::F2)}),
        Shape("F3", 1, {Method(MethodCatalogue::F3)}),
        Shape("F4", 1, {Method(MethodCatalogue::F4)}),
        Shape("QMIN", 1, {Role(R::ResultCode)}),
        Shape("EM", 2, {Item(L::HeatFunction), temperature, Role(R::Zero), Role(R::Zero)}),
        Shape("F2", 2, StreamMethodParts(MethodCatalogue::F2)),
        Shape("D E", 2, StreamMethodParts(MethodCatalogue::F3)),
        Shape("NWE", 2, StreamMethodParts(MethodCatalogue::F4)),
        Shape("D2", 2, {stream, Item(L::Component), temperature, pressure, wetness}),
        Shape("WD1 WE1", 2, {pressure, wetness}),
        Shape("WD2 WE2", 2, {temperature, wetness}),
        Shape("WD3 WE3", 2, {temperature, pressure, wetness}),
        Shape("WD4 WE4 WD5 WE5", 2, {temperature, pressure}),
        Shape("SPB", 2, {stream, temperature}),
        Shape("STB", 2, {stream, pressure}),
        Shape("XPS TPS HPS", 2, {pressure, wetness}),
        Shape("LMTD", 4, {temperature, temperature, temperature, temperature}),
        Shape("LMTD2 AMTD", 4, {temperature, temperature, temperature, temperature, Role(R::Literal)}),
        Shape("PSEN", 6,
              {Role(R::KindCode), Role(R::PsenItem), Role(R::PsenSub), Role(R::KindCode), Role(R::PsenItem),
               Role(R::PsenSub)}),
        Shape("#", 1, {Role(R::AuxTableItem)}),
    };
}

// The key under which the table lists a kind: its marker for a table token.
QString ShapeKey(const QString& kind)
{
    const QString k = kind.trimmed();
    if (TokenTableMarker(k) != TableMarker::None)
        return k.left(1);
    return k;
}

}  // namespace

const QList<TokenShape>& TokenShapes()
{
    static const QList<TokenShape> shapes = BuildShapes();
    return shapes;
}

const TokenShape* FindTokenShape(const QString& kind, int partCount)
{
    const QString key = ShapeKey(kind);
    for (const TokenShape& s : TokenShapes())
        if (s.kinds.contains(key) && partCount >= s.minParts && partCount <= s.parts.size())
            return &s;
    return nullptr;
}

RefList PsenItemList(const QString& kindCode, RefList* subList)
{
    const QString k = kindCode.trimmed().toUpper();
    RefList sub = RefList::None;
    RefList item = RefList::None;
    if (k == QLatin1String("C")) {
        item = RefList::Stream;
        sub = RefList::Component;
    } else if (ParseKind(k) == Kind::NR || ParseKind(k) == Kind::RE) {
        item = RefList::Node;
        sub = RefList::Reaction;
    } else if (const TokenShape* s = FindTokenShape(k, 1); s && s->parts.first().role == PartRole::Item) {
        item = s->parts.first().list;
    }
    if (subList)
        *subList = sub;
    return item;
}

RefList ListOfQuantityKind(const QString& quantityKind)
{
    const QString k = quantityKind.trimmed().toUpper();
    if (k == QLatin1String("T"))
        return RefList::Temperature;
    if (k == QLatin1String("P"))
        return RefList::Pressure;
    if (k == QLatin1String("X"))
        return RefList::Wetness;
    if (k == QLatin1String("V"))
        return RefList::Auxiliary;
    if (IsStreamKind(ParseKind(k)))
        return RefList::Stream;
    return RefList::None;
}

QList<PartTarget> StoredPartTargets(const EquationToken& token, const QStringList& parts, AuxKindLookup auxXKind)
{
    const QString& kind = token.kind;
    QList<PartTarget> targets(parts.size());
    const TokenShape* shape = FindTokenShape(kind, int(parts.size()));
    if (!shape)
        return targets;
    for (int i = 0; i < parts.size(); ++i) {
        const TokenPartRule& rule = shape->parts.at(i);
        switch (rule.role) {
        case PartRole::Item:
            targets[i].list = rule.list;
            break;
        case PartRole::ReactionOfReactor: {
            int reactor = 0;
            ParsePartNumber(parts.value(i - 1), reactor);
            targets[i] = PartTarget{RefList::Reaction, reactor > 0 ? reactor : -1};
            break;
        }
        case PartRole::PsenItem:
            targets[i].list = PsenItemList(parts.value(i - 1));
            break;
        case PartRole::PsenSub: {
            RefList sub = RefList::None;
            PsenItemList(parts.value(i - 2), &sub);
            targets[i].list = sub;
            break;
        }
        case PartRole::AuxTableItem: {
            QString id;
            TokenTableMarker(kind, &id);
            targets[i].list = auxXKind ? ListOfQuantityKind(auxXKind(id)) : RefList::None;
            break;
        }
        default:
            break;
        }
    }
    return targets;
}

}  // namespace voran
