#pragma once
// The arithmetic of the EPANET input file: the largest flow of a pump
// characteristic, the placing of flowsheet points on EPANET's map and the
// diameter of a tank from its volume curve. Plain numbers in, plain numbers
// out.

#include <array>

namespace voran::epanet {

// a0 + a1 Q + a2 Q^2 + a3 Q^3 at q.
double PumpHead(const std::array<double, 4>& a, double q);

struct PumpRange {
    bool hasCharacteristic = false;  // false when a1, a2 and a3 are all zero
    double qMax = 0;                 // the largest of 0 and the real roots
};
// The largest flow at which the characteristic's head falls to zero: the
// roots of the cubic when a3 is not zero within `zero`, else of the
// quadratic, else -a0/a1. No real (or no non-negative) root gives 0.
PumpRange PumpMaximumFlow(const std::array<double, 4>& a, double zero);

// The drawn extents of the flowsheet in layout units.
struct MapExtents {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Layout points on a map of 10000 by 10000 whose drawing fills 0.8 of it:
// the scale keeps the aspect, x is centred on 0 and y turned upwards.
class MapTransform {
public:
    explicit MapTransform(const MapExtents& extents);
    double scale() const { return f_; }
    // Each rounded to 4 decimals.
    double x(double layoutX) const;
    double y(double layoutY) const;

private:
    MapExtents e_;
    double f_ = 1;
};

// The diameter of a tank whose volume grows by the same area over its
// height: sqrt(4 A / pi) with A = (last volume - first volume) / (last level -
// first level), rounded to 3 decimals; 1 when A or the diameter is not
// positive.
double TankDiameter(double firstLevel, double firstVolume, double lastLevel, double lastVolume);

// x rounded to `decimals` decimals, halves away from zero.
double RoundDecimals(double x, int decimals);

}  // namespace voran::epanet
