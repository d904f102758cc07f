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
    Streams,        // S
    Nodes,          // N
    Exchangers,     // E
    SecondGrid,     // C2: the second grid of the component, reaction and function editors
    SecondValues,   // R2: the values of a reaction's or function's second grid
    Rates,          // RATE
    ZeroRates,      // ZRATE
    Concentrations, // CONC
    Pipe,           // PIPE
    Pump,           // PUMP
    Terminals,      // EXCH: an exchanger's terminals
    ImportRates,    // IMP
    ImportConcentrations,  // IMPC
    Missing,        // MISS
    Stocks,         // STOCK
    Zeros,          // ZERO
    Improper,       // IMPROP
    HistoryTable,   // HTAB
};

// The kind of a grid from its code (any letter case, blanks around);
// GridKind::Other for any other text.
GridKind ParseGridKind(const QString& code);
// The code of a grid kind (upper case); an empty text for GridKind::Other.
const QString& GridKindCode(GridKind kind);

// A node's streams are not deleted row by row in the grid.
inline bool RefusesRowDelete(GridKind kind) { return kind == GridKind::NodeStreams; }

// The language text that asks whether a row of the kind goes: with the
// row's name after it ("... 'name' ?") or as the kind's general question.
int GridDeleteQuestionText(GridKind kind, bool withName);

}  // namespace voran
