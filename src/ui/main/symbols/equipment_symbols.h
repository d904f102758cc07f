#pragma once
// The equipment symbols a node can show: 51 line drawings of plant items,
// numbered 1 to 51, each with an English and a Czech name. One entry point
// draws any of them into a rectangle of any size and proportion, or gives
// its names only; the catalogue comes as a table for the choosers.

#include "core/task/task.h"
#include "ui/main/symbols/symbol_surface.h"

#include <QString>

namespace voran {

// The number of symbols in the catalogue.
inline constexpr int kEquipmentSymbolCount = 51;

// The names that come back from DrawEquipmentSymbol. Present is false after
// a names-only request for a number outside the catalogue (that ends the
// catalogue); otherwise both names are set, empty outside the catalogue.
struct SymbolNames {
    bool Present = false;
    QString English;
    QString Czech;
};

// Draws symbol n into the rectangle between two opposite corners (in the
// surface's units) on a clean background: the rectangle is first filled in
// the background colour (0: the surface's own) and persistent drawing is
// switched on. n = 0 touches nothing; a number above the catalogue only
// clears the rectangle; a negative number asks for the names of symbol -n
// only, and needs no surface. Without a surface nothing is drawn whatever
// the number.
void DrawEquipmentSymbol(SymbolSurface* surface, int n, float x1, float y1, float x2, float y2, WinColor background,
                         SymbolNames* names = nullptr);

// The catalogue as a table of rows 0 to 51 and columns 0 and 1: row n holds
// the number with one leading blank (" 7") and the name in the logged-in
// user's language (Czech for language 1, English for every other); row 0 is
// empty.
void ListEquipmentSymbols(Table2D<QString>& table);

}  // namespace voran
