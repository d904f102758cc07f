#pragma once
// Which part of which token refers to which task list: the one table behind
// the conversion between the stored and the display form, the rewriting of
// stored texts after an item is removed, and the where-used search of
// equation texts. Every part that the rewriting shifts is a part that the
// where-used search finds, because both read this table.
//
// The lists are those of the task record's reference table (RefList); the
// table adds the parts that refer to something other than a task list
// (method catalogues, run result codes, kind codes, copied numbers).

#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

enum class PartRole {
    Item,               // an item of `list`
    WaterMethod,        // "-m": position m in gWaterMethods, its parameter
                        // list given by the parts that follow (F, four parts)
    Method,             // a position in the catalogue `methods`; stored "k-"
                        // inside a longer token, plain k in a one-part token
    ReactionOfReactor,  // position of a reaction in the list of the reaction
                        // node that the part before it names (NR)
    ResultCode,         // QMIN and the other run result codes
    KindCode,           // a kind code, kept as written (PSEN)
    PsenItem,           // an item of the list of the kind code before it
    PsenSub,            // after a PsenItem: a component for kind C, a
                        // reaction for kind NR; empty for other kinds
    AuxTableItem,       // an item of the list that the X unit of the token's
                        // AUX table measures
    Literal,            // copied unchanged (pass arrangement of LMTD2, AMTD)
    Zero,               // "0" in the stored form, left out of the display form
};

enum class MethodCatalogue { None, Water, F2, F3, F4 };

struct TokenPartRule {
    PartRole role = PartRole::Item;
    RefList list = RefList::None;  // for Item
    MethodCatalogue methods = MethodCatalogue::None;  // for Method
};

// The parts of the tokens of some kinds for a content of minParts to
// parts.size() parts. A kind that begins with a table marker is listed by
// its marker ("@", "&", "~", "#").
struct TokenShape {
    QStringList kinds;
    int minParts = 1;
    QList<TokenPartRule> parts;
};

// The whole table.
const QList<TokenShape>& TokenShapes();
// The shape of a kind for a content of `partCount` parts; nullptr for a kind
// that the table does not hold (or not with that many parts).
const TokenShape* FindTokenShape(const QString& kind, int partCount);

// The list a kind code addresses in a PSEN token: the item of kind C is a
// stream, of NR and RE a node, else the kind's own list. subList gets the
// list of the second index (C: components, NR and RE: reactions).
RefList PsenItemList(const QString& kindCode, RefList* subList = nullptr);

// The list that a task variable kind measures (IdentifyUnitQuantity codes:
// T, P, X, V; MF, HF, M and S streams); None for the rest.
RefList ListOfQuantityKind(const QString& quantityKind);

// What one part of a stored token refers to.
struct PartTarget {
    RefList list = RefList::None;
    int reactor = 0;  // list Reaction with reactor > 0: a position in that
                      // reaction node's list rather than a reaction number
    bool operator==(const PartTarget&) const = default;
};

// The target of every part (TokenParts of its content) of a stored token
// (None for parts that name no task item); an AUX table's list is looked up
// through auxXKind(table ID).
struct EquationToken;
using AuxKindLookup = QString (*)(const QString& tableId);
QList<PartTarget> StoredPartTargets(const EquationToken& token, const QStringList& parts, AuxKindLookup auxXKind);

}  // namespace voran
