// Rewriting of stored equation texts after an item is removed, and the
// where-used test of equation texts, both read from one table of token parts.

#include "equations/language/equation_tokens.h"
#include "equations/language/token_fields.h"
#include "equations/language/token_references.h"

#include <QSet>

#include <utility>

#include <gtest/gtest.h>

using namespace voran;

namespace {

// AUX tables of the tests: AP measures pressure, AT temperature, AS a flow,
// AL a length (no task list).
QString FakeAuxKind(const QString& id)
{
    if (id == QLatin1String("AP"))
        return QStringLiteral("P");
    if (id == QLatin1String("AT"))
        return QStringLiteral("T");
    // MF is a stream kind, so a token of this table follows stream removals: removing S1 turns
    // #AS<3> into #AS<2>.
    if (id == QLatin1String("AS"))
        return QStringLiteral("MF");
    if (id == QLatin1String("AL"))
        return QStringLiteral("L");
    return QString();
}

// A list used by some token part but absent here makes the table walk below fail, because that
// part would follow no removal. None is left out, as it stands for no list.
const RefList kLists[] = {RefList::Stream,      RefList::Node,      RefList::Component, RefList::Temperature,
                          RefList::Pressure,    RefList::Wetness,   RefList::Roughness, RefList::Auxiliary,
                          RefList::Exchanger,   RefList::Reaction,  RefList::Reactor,   RefList::HeatFunction,
                          RefList::Equation};

// The argument second is the reaction node and counts only for kind R, where it limits the removal
// to the positions of that node.
QString Rewrite(const QString& text, const char* kind, int index, int second = 0)
{
    const PartTarget target = RemovalTargetOfKind(ParseKind(QString::fromLatin1(kind)), second);
    return RewriteTokensAfterDelete(text, target, index, nullptr, &FakeAuxKind);
}

// A stored token of the shape in which every part that can hold a number
// holds 3 (the reaction node of an NR token too).
QString SampleToken(const TokenShape& shape, const QString& kind, const QString& psenKind1, const QString& psenKind2)
{
    QStringList parts;
    int kinds = 0;
    // The parts are built from the same shape table that the rewriting and the search read, so a
    // new token shape is covered without a change here.
    for (const TokenPartRule& rule : shape.parts) {
        switch (rule.role) {
        // The water method is written as a negative number, as in F<-3:4:2:0>; it must survive
        // every removal.
        case PartRole::WaterMethod: parts.append(QStringLiteral("-3")); break;
        // A method among several parts carries a trailing dash, as in D<1:3-:3:4:5>, and a method
        // that is the only part is a bare number.
        case PartRole::Method: parts.append(shape.parts.size() > 1 ? QStringLiteral("3-") : QStringLiteral("3")); break;
        // A token can hold two kind codes, as PSEN<C:4:3:T:4:> does; the counter gives the first
        // code to the first of them and the second to any later one.
        case PartRole::KindCode: parts.append(kinds++ == 0 ? psenKind1 : psenKind2); break;
        case PartRole::Zero: parts.append(QStringLiteral("0")); break;
        default: parts.append(QStringLiteral("3")); break;
        }
    }
    return TokenText(kind, JoinTokenParts(parts));
}

// (part, number) of every reference of `text` to `target`: as
// FindTokenReferences gives them, and as FindAllTokenReferences lists them
// for that target.
QList<std::pair<int, int>> ReferencesTo(const QString& text, const PartTarget& target)
{
    QList<std::pair<int, int>> found;
    for (const TokenReference& r : FindTokenReferences(text, target, &FakeAuxKind))
        found.append({r.part, r.number});
    return found;
}

// Filters the full listing down to one target, in the same pair form as ReferencesTo, so that the
// two can be compared directly, order and duplicates included.
QList<std::pair<int, int>> ListedReferencesTo(const QString& text, const PartTarget& target)
{
    QList<std::pair<int, int>> found;
    for (const ListedTokenReference& r : FindAllTokenReferences(text, &FakeAuxKind))
        if (r.target == target)
            found.append({r.reference.part, r.reference.number});
    return found;
}

}  // namespace

// Every part that the rewriting changes is a part that the where-used search
// finds, and the other way round, for every token kind and every list.
TEST(TokenReferences, TableWalkFoundEqualsRewritten)
{
    // Reaction positions belong to a reaction node, so the plain targets with node 0 are not
    // enough; the extra one uses node 3 because the sample tokens hold 3 as their node.
    QList<PartTarget> targets;
    for (RefList list : kLists)
        targets.append(PartTarget{list, 0});
    targets.append(PartTarget{RefList::Reaction, 3});  // a position in reaction node 3
    int itemParts = 0, shiftedItemParts = 0;
    for (const TokenShape& shape : TokenShapes()) {
        for (QString kind : shape.kinds) {
            QStringList variants = {kind};
            // The list an AUX token refers to depends on the measured kind of its table, so the
            // bare sign is replaced by one id for each answer of FakeAuxKind.
            if (kind == QLatin1String("#"))
                variants = {"#AP", "#AT", "#AS", "#AL"};
            else if (QStringLiteral("@&~").contains(kind))
                variants = {kind + QStringLiteral("TB1")};
            for (const QString& k : variants) {
                // The pairs vary the kind codes of tokens that have them, since the code decides
                // which list the numbers after it belong to. Other tokens simply repeat with the
                // same text.
                for (const auto& [k1, k2] : {std::pair{"C", "T"}, {"NR", "S"}, {"EPS", "UE"}}) {
                    const QString token = SampleToken(shape, k, QString::fromLatin1(k1), QString::fromLatin1(k2));
                    const QStringList before = TokenParts(FindTokens(token).first().content);
                    QSet<int> shiftedAnywhere;
                    for (const PartTarget& target : targets) {
                        // Removing item 2 lowers the 3 of the sample without clearing it, so each
                        // part that follows the target changes to 2 and the rest can be told apart
                        // by plain comparison.
                        const QString after = RewriteTokensAfterDelete(token, target, 2, nullptr, &FakeAuxKind);
                        const QStringList parts = TokenParts(FindTokens(after).first().content);
                        QSet<int> changed, found;
                        for (int i = 0; i < parts.size(); ++i)
                            if (parts[i] != before[i]) {
                                changed.insert(i);
                                EXPECT_EQ(parts[i], QStringLiteral("2")) << token.toStdString();
                            }
                        // Only references to 3 are compared, as 3 is the number that the removal
                        // of item 2 lowers in the sample.
                        for (const TokenReference& r : FindTokenReferences(token, target, &FakeAuxKind))
                            if (r.number == 3)
                                found.insert(r.part);
                        EXPECT_EQ(changed, found) << token.toStdString() << " list " << int(target.list);
                        // The yes or no question must agree with the detailed search for the same
                        // number.
                        EXPECT_EQ(HasTokenReference(token, target, 3, &FakeAuxKind), !found.isEmpty());
                        EXPECT_EQ(ListedReferencesTo(token, target), ReferencesTo(token, target))
                            << token.toStdString() << " list " << int(target.list);
                        // Collected over all targets, because one token can refer to several
                        // lists, each part following a different removal.
                        shiftedAnywhere.unite(changed);
                    }
                    // every part that names a task item follows some removal
                    for (int i = 0; i < shape.parts.size() && i < before.size(); ++i) {
                        // Methods, kind codes and fixed zeros name no task item, so they are not
                        // required to change.
                        if (shape.parts[i].role != PartRole::Item)
                            continue;
                        ++itemParts;
                        if (shiftedAnywhere.contains(i))
                            ++shiftedItemParts;
                        else
                            ADD_FAILURE() << "part " << i << " of " << token.toStdString() << " follows no removal";
                    }
                }
            }
        }
    }
    // Guards against a shape table that is empty or nearly so, for which the loops above would
    // pass without checking much.
    EXPECT_GT(itemParts, 100);
    EXPECT_EQ(itemParts, shiftedItemParts);
}

// The references of a text of several tokens, every list's from one
// reading, are those of each list read on its own, in the text's order.
TEST(TokenReferences, AllListsFromOneReadingOfAText)
{
    const QString text =
        QStringLiteral("[S<12>]*[C<12:3>]-[T<4>]+[#AP<7>]*[V<2>]/[S<5>]+[P<4>]-[X<9>]+[EPS<1>]+[S<12>]");
    // Node 0 is enough here, as the text has no reaction token.
    QList<PartTarget> targets;
    for (RefList list : kLists)
        targets.append(PartTarget{list, 0});
    int found = 0;
    for (const PartTarget& target : targets) {
        const QList<std::pair<int, int>> own = ReferencesTo(text, target);
        EXPECT_EQ(ListedReferencesTo(text, target), own) << "list " << int(target.list);
        found += int(own.size());
    }
    // The sum over the lists must use up the full listing, so no reference is listed under a
    // target that is not walked. The text has 11: C<12:3> gives a stream and a component, the
    // other nine tokens give one each.
    EXPECT_EQ(found, int(FindAllTokenReferences(text, &FakeAuxKind).size()));
    // The part number counts within its own token, so the 12 of C<12:3> is also part 0. Repeated
    // streams stay in the result, in text order.
    const QList<std::pair<int, int>> streams = {{0, 12}, {0, 12}, {0, 5}, {0, 12}};
    EXPECT_EQ(ReferencesTo(text, PartTarget{RefList::Stream, 0}), streams);
}

// Each case removes one item from a text and compares the whole result, so tokens that should stay
// are checked along with those that change. The field second is the reaction node of an R removal
// and 0 elsewhere.
TEST(TokenReferences, RewritingCases)
{
    struct Case {
        const char* text;
        const char* kind;
        int index;
        int second;
        const char* expected;
    } cases[] = {
        // above the removed item: lowered; below: kept; the item itself: no item
        {"[T<5>] + [T<2>] + [T<3>]", "T", 3, 0, "[T<4>] + [T<2>] + [T<0>]"},
        {"[WD3<4:5:6>]", "P", 2, 0, "[WD3<4:4:6>]"},
        {"[WE3<4:5:6>]", "X", 2, 0, "[WE3<4:5:5>]"},
        {"[C<3:1>] + [MF<3>] + [HF<4>] + [M<1>] + [MW<5>]", "S", 2, 0, "[C<2:1>] + [MF<2>] + [HF<3>] + [M<1>] + [MW<4>]"},
        {"[C<3:3>] + [MWC<3>] + [D2<3:3:3:3:3>]", "C", 1, 0, "[C<3:2>] + [MWC<2>] + [D2<3:2:3:3:3>]"},
        // removing a roughness changes no tank or AUX token
        {"[@TK<3>] + [#AP<3>] + [EPS<3>]", "EPS", 1, 0, "[@TK<3>] + [#AP<3>] + [EPS<2>]"},
        {"[@TK<3>] + [#AP<3>] + [#AT<3>]", "P", 1, 0, "[@TK<3>] + [#AP<2>] + [#AT<3>]"},
        {"[@TK<3>] + [V<3>]", "V", 1, 0, "[@TK<2>] + [V<2>]"},
        {"[#AS<3>] + [#AL<3>]", "S", 1, 0, "[#AS<2>] + [#AL<3>]"},
        // an exchanger: Q, HTC and E (duty) once
        {"[Q<3>] + [HTC<3>] + [E<3>] + [E<3:3-:3:3:3>]", "Q", 1, 0, "[Q<2>] + [HTC<2>] + [E<2>] + [E<3:3-:3:3:3>]"},
        {"[Q<3>] + [HTC<3>]", "HTC", 1, 0, "[Q<3>] + [HTC<3>]"},
        // the first reading of an aggregate is rewritten like the others
        {"[AVG([T<4>];[T<5>])] + [IEE([T<4>];[P<4>])]", "T", 1, 0, "[AVG([T<3>];[T<4>])] + [IEE([T<3>];[P<4>])]"},
        {"[AVGT([SRC]:[T<4>]:[C]::)] + [T<4>]", "T", 1, 0, "[AVGT([SRC]:[T<4>]:[C]::)] + [T<3>]"},
        // PSEN: component 2 of kind C, temperature 1 of kind T
        {"[PSEN<C:4:3:T:4:>]", "C", 2, 0, "[PSEN<C:4:2:T:4:>]"},
        {"[PSEN<C:4:3:T:4:>]", "T", 1, 0, "[PSEN<C:4:3:T:3:>]"},
        {"[PSEN<C:4:3:T:4:>]", "S", 1, 0, "[PSEN<C:3:3:T:4:>]"},
        // reaction positions follow only their own reaction node
        {"[NR<2:3>] + [NR<1:3>]", "R", 1, 2, "[NR<2:2>] + [NR<1:3>]"},
        {"[NR<2:3>] + [RN<2>]", "N", 1, 0, "[NR<1:3>] + [RN<1>]"},
        // heat functions, user equations, water methods stay
        {"[EM<3:3:0:0>] + [F<3>] + [F<-3:3:3:3>]", "F", 1, 0, "[EM<2:3:0:0>] + [F<2>] + [F<-3:3:3:3>]"},
        {"[UE<3>] + [UDE<3>] + [UF<1>]", "UE", 1, 0, "[UE<2>] + [UDE<2>] + [UF<0>]"},
        // the text is trimmed and in upper case
        {"  [t<4>] .gt. 2 ", "T", 1, 0, "[T<3>] .GT. 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rewrite(QString::fromLatin1(c.text), c.kind, c.index, c.second), QString::fromLatin1(c.expected))
            << c.text << " " << c.kind << c.index;
    // Starts at -1 to show that the count is set, not added to. Both tokens lose temperature 3,
    // which makes 2; the pressure and wetness parts of the D token also hold 3 but belong to other
    // lists.
    int invalidated = -1;
    RewriteTokensAfterDelete("[T<3>]+[D<1:2-:3:3:3>]", PartTarget{RefList::Temperature}, 3, &invalidated, &FakeAuxKind);
    EXPECT_EQ(invalidated, 2);
    EXPECT_EQ(UpdateReferencesAfterDelete(QString(), Kind::T, 1, 0), QString());
}

// Numbers are compared whole, so S<12> is no use of stream 1, and 0 is never a reference, so
// EM<0:1:0:0> does not use heat function 0. The same number counts only in a part of the list
// asked for: D<1:2-:3:4:5> has no temperature 2.
TEST(TokenReferences, WhereUsedCases)
{
    struct Case {
        const char* text;
        const char* kind;
        int n;
        bool found;
    } cases[] = {
        {"[S<12>]", "S", 1, false},
        {"[C<1:12>]", "S", 1, true},
        {"[C<1:12>]", "C", 12, true},
        {"[C<1:12>]", "C", 1, false},
        {"[D<1:3-:3:4:5>]", "T", 3, true},
        {"[D<1:2-:3:4:5>]", "T", 2, false},  // field 2 is the method
        {"[MF<4>]", "S", 4, true},
        {"[HF<4>]", "MF", 4, true},
        {"[MWC<2>]", "C", 2, true},
        {"[E<2>] + [HTC<1>]", "E", 2, true},
        {"[HTC<1>]", "E", 1, true},
        {"[E<4:3-:1:1:1>]", "E", 4, false},  // an entropy token names a stream
        {"[E<4:3-:1:1:1>]", "S", 4, true},
        {"[SPB<2:3>] + [STB<4:5>]", "P", 5, true},
        {"[WE3<1:2:3>]", "X", 3, true},
        {"[#AP<2>]", "P", 2, true},
        {"[#AP<2>]", "T", 2, false},
        {"[&D1<2>] + [~V1<3>]", "T", 3, true},
        {"[@TK<2>]", "V", 2, true},
        {"[EM<0:1:0:0>]", "F", 0, false},
        {"[EM<2:1:0:0>]", "F", 2, true},
        {"[UE<2>]", "UDE", 2, true},
        {"[T<1>]", "QMIN", 1, false},
    };
    // The kind is first mapped to its list, so kinds that share a list find each other: asking for
    // MF 4 finds HF<4>, and asking for UDE 2 finds UE<2>.
    for (const Case& c : cases)
        EXPECT_EQ(HasTokenReference(QString::fromLatin1(c.text),
                                    RemovalTargetOfKind(ParseKind(QString::fromLatin1(c.kind)), 0), c.n, &FakeAuxKind),
                  c.found)
            << c.text << " " << c.kind << c.n;
    // The last argument works both ways. For kind N it receives the reaction node that was found,
    // here 2 from NR<2:1>.
    int nr = 0;
    EXPECT_TRUE(IsVariableInEquationText(QStringLiteral("[NR<2:1>]"), Kind::N, 2, nr));
    EXPECT_EQ(nr, 2);
    // For kind R it is an input that names the reaction node, so position 1 is found with node 2
    // and not with node 3.
    nr = 2;
    EXPECT_TRUE(IsVariableInEquationText(QStringLiteral("[NR<2:1>]"), Kind::R, 1, nr));
    nr = 3;
    EXPECT_FALSE(IsVariableInEquationText(QStringLiteral("[NR<2:1>]"), Kind::R, 1, nr));
    nr = 0;
    EXPECT_TRUE(IsVariableInEquationText(QStringLiteral("[PSEN<NR:3:1:T:1:>]"), Kind::R, 1, nr));
    // This function tells E and Q apart, although both kinds map to the exchanger list as removal
    // targets: Q<1> is found for E and not for Q.
    EXPECT_TRUE(IsVariableInEquationText(QStringLiteral("[Q<1>]"), Kind::E, 1, nr));
    EXPECT_FALSE(IsVariableInEquationText(QStringLiteral("[Q<1>]"), Kind::Q, 1, nr));
}

// A target of None has two meanings that only the flag separates. HTC is handled and changes
// nothing, since its tokens follow the removal of the exchanger under Q or E; kinds such as QMIN
// are not handled at all.
TEST(TokenReferences, RemovalTargetsByKind)
{
    const struct {
        Kind kind;
        RefList list;
        bool handled;
    } cases[] = {
        {Kind::S, RefList::Stream, true},          {Kind::MF, RefList::Stream, true},
        {Kind::HF, RefList::Stream, true},         {Kind::M, RefList::Stream, true},
        {Kind::C, RefList::Component, true},       {Kind::T, RefList::Temperature, true},
        {Kind::P, RefList::Pressure, true},        {Kind::X, RefList::Wetness, true},
        {Kind::EPS, RefList::Roughness, true},     {Kind::V, RefList::Auxiliary, true},
        {Kind::Q, RefList::Exchanger, true},       {Kind::E, RefList::Exchanger, true},
        {Kind::HTC, RefList::None, true},          {Kind::UE, RefList::Equation, true},
        {Kind::UDE, RefList::Equation, true},      {Kind::UF, RefList::Equation, true},
        {Kind::F, RefList::HeatFunction, true},    {Kind::N, RefList::Reactor, true},
        {Kind::RN, RefList::Reactor, true},        {Kind::R, RefList::Reaction, true},
        {Kind::None, RefList::None, false},        {Kind::IMB, RefList::None, false},
        {Kind::NR, RefList::None, false},          {Kind::QMIN, RefList::None, false},
        {Kind::Result, RefList::None, false},      {Kind::MWC, RefList::None, false},
    };
    for (const auto& c : cases) {
        // Starts with the opposite of the expected value, so the check fails if the function
        // leaves the flag unset.
        bool handled = !c.handled;
        const PartTarget target = RemovalTargetOfKind(c.kind, 2, &handled);
        EXPECT_EQ(target.list, c.list) << KindCode(c.kind).toStdString();
        EXPECT_EQ(handled, c.handled) << KindCode(c.kind).toStdString();
        // The node is passed as 2 for every kind, but only a reaction target may keep it; in the
        // others it has to be 0.
        EXPECT_EQ(target.reactor, c.kind == Kind::R ? 2 : 0) << KindCode(c.kind).toStdString();
    }
}
