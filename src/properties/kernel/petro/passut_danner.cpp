#include "properties/kernel/petro/passut_danner.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

namespace voran::petro {
namespace {

constexpr int kFitPoints = 400;
constexpr int kCheckPoints = 2000;
constexpr int kLawsonIterations = 40;
constexpr double kScale = 1000.0; // K; the fit works in T / 1000

double sampleT(int i, int n, double tMin, double tMax)
{
    return tMin + (tMax - tMin) * double(i) / double(n - 1);
}

} // namespace

double PolynomialEnthalpy(const PassutDanner& p, double T)
{
    return p.A + T * (p.B + T * (p.C + T * (p.D + T * (p.E + T * p.F))));
}

double PolynomialHeatCapacity(const PassutDanner& p, double T)
{
    return p.B + T * (2.0 * p.C + T * (3.0 * p.D + T * (4.0 * p.E + T * 5.0 * p.F)));
}

double PolynomialEntropy(const PassutDanner& p, double T)
{
    return p.B * std::log(T) + T * (2.0 * p.C + T * (1.5 * p.D + T * (4.0 / 3.0 * p.E + T * 1.25 * p.F))) + p.G;
}

PassutDanner FitPassutDanner(const IdealGasSource& source, double tMin, double tMax)
{
    // cp = c0 + c1 x + c2 x^2 + c3 x^3 + c4 x^4 with x = T / 1000, each row
    // divided by the source's cp: the relative error is fitted. Lawson's
    // reweighting moves the least-squares fit towards the smallest largest
    // error.
    Eigen::MatrixXd m(kFitPoints, 5);
    std::vector<IdealGasPoint> points(kFitPoints);
    std::vector<double> temperatures(kFitPoints);
    for (int i = 0; i < kFitPoints; ++i) {
        const double T = sampleT(i, kFitPoints, tMin, tMax);
        temperatures[size_t(i)] = T;
        points[size_t(i)] = source(T);
        const double x = T / kScale;
        double power = 1.0;
        for (int j = 0; j < 5; ++j) {
            m(i, j) = power / points[size_t(i)].cp;
            power *= x;
        }
    }
    const Eigen::VectorXd ones = Eigen::VectorXd::Ones(kFitPoints);
    Eigen::VectorXd weights = Eigen::VectorXd::Constant(kFitPoints, 1.0 / kFitPoints);
    Eigen::VectorXd c = m.colPivHouseholderQr().solve(ones);
    Eigen::VectorXd best = c;
    double bestMax = (m * c - ones).cwiseAbs().maxCoeff();
    for (int iteration = 0; iteration < kLawsonIterations; ++iteration) {
        const Eigen::VectorXd error = (m * c - ones).cwiseAbs();
        weights = weights.cwiseProduct(error);
        const double total = weights.sum();
        if (!(total > 0.0)) {
            break;
        }
        weights /= total;
        const Eigen::VectorXd root = weights.cwiseSqrt();
        c = (root.asDiagonal() * m).colPivHouseholderQr().solve(root);
        const double largest = (m * c - ones).cwiseAbs().maxCoeff();
        if (largest < bestMax) {
            bestMax = largest;
            best = c;
        }
    }
    c = best;

    PassutDanner p;
    p.B = c(0);
    p.C = c(1) / (2.0 * kScale);
    p.D = c(2) / (3.0 * kScale * kScale);
    p.E = c(3) / (4.0 * std::pow(kScale, 3));
    p.F = c(4) / (5.0 * std::pow(kScale, 4));
    p.Tmin = tMin;
    p.Tmax = tMax;

    double hOffset = 0.0;
    double sOffset = 0.0;
    for (int i = 0; i < kFitPoints; ++i) {
        hOffset += points[size_t(i)].h - PolynomialEnthalpy(p, temperatures[size_t(i)]);
        sOffset += points[size_t(i)].s - PolynomialEntropy(p, temperatures[size_t(i)]);
    }
    p.A = hOffset / kFitPoints;
    p.G = sOffset / kFitPoints;
    return p;
}

FitDeviation MeasureDeviation(const PassutDanner& p, const IdealGasSource& source, double tMin, double tMax)
{
    FitDeviation d;
    for (int i = 0; i < kCheckPoints; ++i) {
        const double T = sampleT(i, kCheckPoints, tMin, tMax);
        const IdealGasPoint ref = source(T);
        d.cpRelative = std::max(d.cpRelative, std::abs(PolynomialHeatCapacity(p, T) / ref.cp - 1.0));
        d.h = std::max(d.h, std::abs(PolynomialEnthalpy(p, T) - ref.h));
        d.s = std::max(d.s, std::abs(PolynomialEntropy(p, T) - ref.s));
    }
    return d;
}

} // namespace voran::petro
