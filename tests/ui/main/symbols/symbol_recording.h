#pragma once
// Draws equipment symbols onto a recording canvas for the symbol tests.

#include "ui/main/flowsheet/canvas.h"
#include "ui/main/symbols/equipment_symbols.h"

#include <QList>

namespace voran::test {

// The figures of symbol n drawn through the catalogue into the rectangle,
// without the clearing box that comes first.
QList<Figure> SymbolFigures(int n, float x1, float y1, float x2, float y2);
// The figures of one kind among them.
QList<Figure> OfKind(const QList<Figure>& figures, Figure::Kind kind);
// Whether two figures are the same figure (within a thousandth of a unit).
bool SameFigure(const Figure& a, const Figure& b);
// Every point a figure reaches: line ends, corners, the bounding points of
// circles and arcs.
QList<QPointF> ReachedPoints(const Figure& f);

}  // namespace voran::test
