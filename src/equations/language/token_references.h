#pragma once
// References of stored equation texts to task items, read through the token
// field table: the rewriting after an item was removed and the test whether a
// text refers to an item. Both look at exactly the same parts.
//
// Removing item i of a list lowers every reference above i by one; a
// reference to i itself becomes 0 (no item), so that it can never point at
// the item that moved into its place. Callers run the where-used search
// first and tell the user about such references.

#include "equations/language/token_fields.h"

#include <QString>

namespace voran {

// Every part of every token of a stored text that refers to an item of the
// target's list (and, for reaction positions, of the same reaction node).
struct TokenReference {
    qsizetype tokenBegin = 0;  // position of the token's "[" in the text
    QString kind;
    int part = 0;              // from 0
    int number = 0;            // the item number the part holds
};
QList<TokenReference> FindTokenReferences(const QString& storedText, const PartTarget& target,
                                          AuxKindLookup auxXKind = nullptr);

// Every part of every token of a stored text that refers to an item of any
// list, with the list it refers into: what FindTokenReferences finds for
// each target, from one reading of the text.
struct ListedTokenReference {
    PartTarget target;
    TokenReference reference;
};
QList<ListedTokenReference> FindAllTokenReferences(const QString& storedText, AuxKindLookup auxXKind = nullptr);

// True when the stored text refers to item `index` of the target's list.
bool HasTokenReference(const QString& storedText, const PartTarget& target, int index,
                       AuxKindLookup auxXKind = nullptr);

// The stored text (trimmed, upper case) after item `index` of the target's
// list was removed. invalidated, when given, receives the number of parts
// that referred to the removed item and are now 0.
QString RewriteTokensAfterDelete(const QString& storedText, const PartTarget& target, int index,
                                 int* invalidated = nullptr, AuxKindLookup auxXKind = nullptr);

// The list that the removal callers name by a kind: S streams, C
// components, T, P, X, EPS, V the variable lists, Q and E exchangers, UE, UDE,
// UF user equations and functions, F heat functions, N reaction nodes, R a
// position in the reaction list of reaction node `second`. Removing an
// exchanger takes one call with Q (or E) for its Q, HTC and E tokens; a call
// with HTC changes nothing, so that a caller that makes the two calls Q and
// HTC lowers each token once. handled is false for any other kind.
PartTarget RemovalTargetOfKind(Kind kind, int second, bool* handled = nullptr);

// RewriteTokensAfterDelete by a removal kind (RemovalTargetOfKind); an empty
// text gives an empty text, and an unhandled kind returns the text trimmed and
// in upper case.
QString UpdateReferencesAfterDelete(const QString& text, Kind kind, int index, int second);

// True when the stored text refers to item n of a kind: S, MF, HF, M
// streams; C components; T, P, X, EPS, V; F heat functions (n >= 1); E
// exchangers (Q, HTC and E tokens); UE, UDE, UF user equations; N reaction
// node n (nr is set to n); R with nr > 0 the reaction at position n of
// reaction node nr, with nr 0 reaction n of the task's reaction list. Other
// kinds are never found.
bool IsVariableInEquationText(const QString& storedText, Kind kind, int n, int& nr);

}  // namespace voran
