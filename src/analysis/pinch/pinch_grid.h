#pragma once
// The grid diagram of the heat-exchanger network of one pinch analysis, as a
// table of texts and a list of the shapes to draw. Hot streams are rows of
// the upper half, cold streams rows of the lower half; every unit is a column
// with its marks on its hot and its cold stream; the PINCH column parts the
// units above the pinch (left of it) from those below (right of it); units
// whose heat crosses the pinch stand in it or are joined across it.
//
// Grid row g is sheet row 8 + g, grid column c is sheet column c + 1 (column
// A is grid column 0); cell addresses of the shape list are in these terms.

#include "analysis/kernel/pinch/pinch_analysis.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace voran::pinch {

// [row][column]; every row as wide as the first.
using GridTable = QList<QStringList>;

struct GridLayout {
    GridTable grid;
    int hotStreams = 0;   // rows 5 .. 4 + hotStreams
    int coldFirst = 0;    // the first cold stream row
    int coldStreams = 0;  // with the reserved row of heat-stream units
    int pinchColumn() const;
    QList<int> hotRows() const;
    QList<int> coldRows() const;
    int columns() const { return grid.isEmpty() ? 0 : int(grid.front().size()); }
    // The rows of the sums: hot Q and Q across (2, 3), cold ones, the footer.
    int coldQRow() const { return int(grid.size()) - 3; }
};

// The colours and dash styles of the drawing.
inline constexpr unsigned kHotRed = 0xFF0000;
inline constexpr unsigned kColdBlue = 0x0000FF;
inline constexpr unsigned kPinchGreen = 0x228B22;  // forest green
inline constexpr unsigned kMarkBlack = 0x000000;
inline constexpr unsigned kAcrossViolet = 0x8F00FF;
inline constexpr int kDashSolid = 1;
inline constexpr int kDashLong = 7;

// One object of the drawing: a stream line ("HS", "CS"), the pinch line
// ("PINCH") or a unit's mark: "E" on a hot and a cold stream, "C" a cooler
// (hot side only), "H" a heater (cold side only).
struct GridShape {
    QString kind;
    QString firstCell, secondCell;  // sheet addresses ("F13")
    unsigned colour = 0;
    int dash = kDashSolid;
    int row = -1, column = -1;                 // grid cell of the mark
    int partnerRow = -1, partnerColumn = -1;  // of its partner
    int distance = 0;                          // own column - partner's column
    QString position, partnerPosition;  // "A" above (left of PINCH), "U" below, "P" in it
    QString label;
    std::optional<double> q, qAcross;
};

// The grid table from the units split at the pinch and their groups.
// energyUnit is the caption of the Q rows' unit in brackets (" [kW]").
GridLayout BuildGridLayout(const std::vector<ExchangerRow>& exchangers, const ExchangerGroups& groups,
                           const QString& energyUnit, double epsA);

// The shapes of the table as it stands.
QList<GridShape> BuildGridShapes(const GridLayout& layout, const std::vector<ExchangerRow>& exchangers,
                                 double hotPinchT, double coldPinchT, double epsA);

// The heat a unit's mark carries across the pinch by the positions of the
// mark and its partner ("A", "U", "P"; empty without a partner).
struct PinchShares {
    double hotBelow = 0, hotAbove = 0, coldBelow = 0, coldAbove = 0;
};
double QAcrossPinch(const QString& own, const QString& partner, bool hotMark, const PinchShares& shares, double q);

// The whole arrangement: shared columns split, hot marks aligned above
// their partners, empty columns removed; the marks of every stream put in
// the order of their inlet temperatures (hottest on the left) and the grid
// arranged again; then the sums and the Sum column and the labels of
// heat-stream units. Returns the shapes of the final table.
QList<GridShape> ArrangeGridDiagram(GridLayout& layout, const std::vector<ExchangerRow>& exchangers,
                                    double hotPinchT, double coldPinchT, double epsA);

// Sheet address of a grid cell ("F13").
QString GridCellAddress(int row, int column);

}  // namespace voran::pinch
