#include "analysis/kernel/epanet/epanet_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace voran::epanet {

namespace {

constexpr double kMapDrawing = 8000;  // 0.8 of the map's 10000

// The real roots of q^3 + b q^2 + c q + d.
std::vector<double> MonicCubicRoots(double b, double c, double d)
{
    const double p = c - b * b / 3;
    const double q = 2 * b * b * b / 27 - b * c / 3 + d;
    const double shift = -b / 3;
    const double disc = q * q / 4 + p * p * p / 27;
    const double scale = std::max({1.0, std::abs(q * q / 4), std::abs(p * p * p / 27)});
    if (std::abs(disc) <= 1e-14 * scale) {
        const double u = std::cbrt(-q / 2);
        return {2 * u + shift, -u + shift};
    }
    if (disc > 0) {
        const double s = std::sqrt(disc);
        return {std::cbrt(-q / 2 + s) + std::cbrt(-q / 2 - s) + shift};
    }
    const double r = 2 * std::sqrt(-p / 3);
    const double arg = std::clamp(3 * q / (2 * p) * std::sqrt(-3 / p), -1.0, 1.0);
    const double phi = std::acos(arg) / 3;
    std::vector<double> roots;
    for (int k = 0; k < 3; ++k)
        roots.push_back(r * std::cos(phi - 2 * std::numbers::pi * k / 3) + shift);
    return roots;
}

}  // namespace

double RoundDecimals(double x, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::round(x * f) / f;
}

double PumpHead(const std::array<double, 4>& a, double q)
{
    return a[0] + (a[1] + (a[2] + a[3] * q) * q) * q;
}

PumpRange PumpMaximumFlow(const std::array<double, 4>& a, double zero)
{
    const auto nonZero = [zero](double v) { return std::abs(v) > zero; };
    PumpRange range;
    std::vector<double> roots;
    if (nonZero(a[3])) {
        roots = MonicCubicRoots(a[2] / a[3], a[1] / a[3], a[0] / a[3]);
    } else if (nonZero(a[2])) {
        const double disc = a[1] * a[1] - 4 * a[2] * a[0];
        if (disc >= 0) {
            const double s = std::sqrt(disc);
            roots = {(-a[1] + s) / (2 * a[2]), (-a[1] - s) / (2 * a[2])};
        }
    } else if (nonZero(a[1])) {
        roots = {-a[0] / a[1]};
    } else {
        return range;
    }
    range.hasCharacteristic = true;
    for (double r : roots)
        if (std::isfinite(r))
            range.qMax = std::max(range.qMax, r);
    return range;
}

MapTransform::MapTransform(const MapExtents& extents) : e_(extents)
{
    // A drawing without width or height is scaled by the other side alone,
    // one without either keeps the layout's size.
    const double width = e_.maxX - e_.minX;
    const double height = e_.maxY - e_.minY;
    if (width > 0 && height > 0)
        f_ = std::min(kMapDrawing / width, kMapDrawing / height);
    else if (width > 0)
        f_ = kMapDrawing / width;
    else if (height > 0)
        f_ = kMapDrawing / height;
}

double MapTransform::x(double layoutX) const
{
    return RoundDecimals(f_ * (layoutX - (e_.minX + e_.maxX) / 2), 4);
}

double MapTransform::y(double layoutY) const
{
    return RoundDecimals(kMapDrawing - f_ * (layoutY - e_.minY), 4);
}

double TankDiameter(double firstLevel, double firstVolume, double lastLevel, double lastVolume)
{
    const double rise = lastLevel - firstLevel;
    if (!(std::abs(rise) > 0))
        return 1;
    const double area = (lastVolume - firstVolume) / rise;
    if (!(area > 0))
        return 1;
    const double d = RoundDecimals(std::sqrt(4 * area / std::numbers::pi), 3);
    return d > 0 ? d : 1;
}

}  // namespace voran::epanet
