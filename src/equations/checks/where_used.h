#pragma once
// Where an item of the task is used: the topology, heat nodes, stream
// properties and pipe data, reactions, components, heat functions, the stored
// texts of user equations and functions, the references of measurement
// definitions, and groups. The equation texts are
// searched through the token field table (token_references.h), so that the
// search finds every reference that a removal rewrites.

#include "equations/measurements/variable_measurement.h"

#include <QList>
#include <QString>

namespace voran {

// One use of an item: what kind of use, the user's name and description.
struct ItemUser {
    QString use;
    QString name;
    QString description;
};
using ItemUsers = QList<ItemUser>;

// Appends a row: every text trimmed, the use text without apostrophes; a
// row whose three texts are empty is not added. Returns the row count.
int AddUserRow(ItemUsers& users, const QString& use, const QString& name, const QString& description);

// The uses of item `index` of a kind (S, MF, HF, M, C, R, F, T, P, X, EPS,
// V, UE, UDE, UF; any other kind has none). preprocessing is set when a
// pre-processing function (equation kind 0) refers to the item.
ItemUsers GetVariableUsers(Kind kind, int index, bool* preprocessing = nullptr);

// Row (from 1) of the first member of group `group` with that kind (its kind
// cell read trimmed and without regard to case) and indexes; for kinds C and
// RE both given indexes must match (or the one that is given), for the others
// the first. False for a group below 1, Kind::None or empty index texts.
bool FindGroupMember(int group, Kind kind, const QString& first, const QString& second, int& row,
                     bool yield = false);

// True when a use other than by a user function ("UDF" use texts) exists;
// each such use is added to list as use text, a blank, the name in double
// quotes and CR LF.
bool HasNonUdfUsers(Kind kind, int index, QString& list);

// True when the definition of `variable` belongs to the item itself (its own
// stream, concentration, temperature, ...), so that it goes with the item.
bool IsOwnDefinition(const DefinedVariable& variable, Kind kind, int index);

// True when a model equation in use (kind 1) refers to the stream.
bool IsStreamInUserEquations(int stream);

// True when the code of user equation `equation` holds "[C<" stream ":"
// component ">]".
bool UdeHasComponentToken(int equation, int stream, int component);

}  // namespace voran
