#pragma once
// The lists an editor grid holds, read once from the code its window names
// the grid by, and the questions before a row of such a grid is deleted.

#include <QString>

namespace voran {

enum class GridKind {
    Other,
    Components,     // C
    Reactions,      // R
    Functions,      // F
    Temperatures,   // T
    Pressures,      // P
    Wetnesses,      // X
    Roughnesses,    // EPS
    Auxiliaries,    // V
    Sources,        // SRC
    HeatNodes,      // HNODE
    ReactionNodes,  // RNODE
    NodeReactions,  // NREAC
    NodeStreams,    // NSTRM
};

// The kind of a grid from its code (any letter case, blanks around);
// GridKind::Other for any other text.
GridKind ParseGridKind(const QString& code);

// A node's streams are not deleted row by row in the grid.
inline bool RefusesRowDelete(GridKind kind) { return kind == GridKind::NodeStreams; }

// The language text that asks whether a row of the kind goes: with the
// row's name after it ("... 'name' ?") or as the kind's general question.
int GridDeleteQuestionText(GridKind kind, bool withName);

}  // namespace voran
