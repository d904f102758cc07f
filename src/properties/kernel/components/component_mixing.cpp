#include "properties/kernel/components/component_mixing.h"

#include "core/util/zero_tolerance.h"

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

bool positive(double x, double eps)
{
    return !IsNearZero(x, eps) && x > 0;
}

// Interaction coefficient against the volume ratio (larger over smaller).
struct InteractionPoint {
    double ratio;
    double k;
};
constexpr InteractionPoint kInteraction[] = {{1.0, 0.985}, {2.5, 1.085}, {3.5, 1.175}, {4.0, 1.22}, {4.5, 1.285}};

}  // namespace

double CriticalVolumeInteraction(double vc1, double vc2, double eps)
{
    if (IsNearZero(vc1, eps) || IsNearZero(vc2, eps))
        return 1.0;
    const double r = std::max(vc1, vc2) / std::min(vc1, vc2);
    if (r <= kInteraction[0].ratio)
        return kInteraction[0].k;
    for (std::size_t i = 1; i < std::size(kInteraction); ++i) {
        const InteractionPoint& lo = kInteraction[i - 1];
        const InteractionPoint& hi = kInteraction[i];
        if (r <= hi.ratio)
            return lo.k + (hi.k - lo.k) * (r - lo.ratio) / (hi.ratio - lo.ratio);
    }
    return kInteraction[std::size(kInteraction) - 1].k;
}

MixedCritical MixCriticalParts(const std::vector<CriticalPart>& parts, double eps)
{
    MixedCritical m;
    double S = 0, omega = 0, mass = 0;
    std::vector<const CriticalPart*> used;
    for (const CriticalPart& p : parts) {
        if (!positive(p.x, eps))
            continue;
        if (IsNearZero(p.M, eps) || IsNearZero(p.Tc, eps) || IsNearZero(p.Pc, eps))
            ++m.Errors;
        S += p.x;
        omega += p.x * p.Omega;
        mass += p.x * p.M;
        if (positive(p.Pc, eps))
            used.push_back(&p);
    }
    if (IsNearZero(S, eps)) {
        ++m.Errors;
        return m;
    }
    m.Omega = omega / S;
    m.Zc = 0.291 - 0.08 * m.Omega;
    m.M = mass / S;
    std::vector<double> vc(used.size());
    for (std::size_t i = 0; i < used.size(); ++i)
        vc[i] = kMixingGasConstant * used[i]->Zc * used[i]->Tc / used[i]->Pc;
    double Vc = 0, Tc = 0;
    for (std::size_t i = 0; i < used.size(); ++i) {
        for (std::size_t j = 0; j < used.size(); ++j) {
            const double xx = used[i]->x * used[j]->x;
            const double v = (std::cbrt(vc[i]) + std::cbrt(vc[j])) / 2;
            Vc += xx * v * v * v;
            Tc += xx * CriticalVolumeInteraction(vc[i], vc[j], eps) * (used[i]->Tc + used[j]->Tc) / 2;
        }
    }
    m.Vc = Vc / (S * S);
    m.Tc = Tc / (S * S);
    if (IsNearZero(m.Vc, eps)) {
        ++m.Errors;
        return m;
    }
    m.Pc = m.Zc * kMixingGasConstant * m.Tc / m.Vc;
    return m;
}

MixedIdealGas MixIdealGasParts(const std::vector<IdealGasPart>& parts, double eps)
{
    MixedIdealGas m;
    double S = 0;
    for (const IdealGasPart& p : parts) {
        if (!positive(p.x, eps))
            continue;
        if (IsNearZero(p.M, eps) || (IsNearZero(p.A, eps) && IsNearZero(p.B, eps)))
            ++m.Errors;
        S += p.x;
        m.M += p.x * p.M;
        m.A += p.x * p.A;
        m.B += p.x * p.B;
        m.C += p.x * p.C;
        m.D += p.x * p.D;
        m.E += p.x * p.E;
        m.F += p.x * p.F;
        m.G += p.x * p.G;
        m.Tmin = std::max(m.Tmin, p.Tmin);
        m.Tmax = std::max(m.Tmax, p.Tmax);
    }
    if (IsNearZero(S, eps)) {
        ++m.Errors;
        return m;
    }
    for (double* v : {&m.M, &m.A, &m.B, &m.C, &m.D, &m.E, &m.F, &m.G})
        *v /= S;
    return m;
}

MixedPetroleum MixPetroleumParts(const std::vector<PetroleumPart>& parts, double eps)
{
    MixedPetroleum m;
    double S = 0, sumV = 0, sumV23 = 0, sumV13 = 0;
    for (const PetroleumPart& p : parts) {
        if (!positive(p.x, eps))
            continue;
        if (IsNearZero(p.M, eps))
            ++m.Errors;
        S += p.x;
        m.RackettZ += p.x * p.RackettZ;
        m.SrkOmega += p.x * p.SrkOmega;
        if (IsNearZero(p.V, eps)) {
            ++m.Errors;
            continue;
        }
        sumV += p.x * p.V;
        sumV23 += p.x * std::pow(p.V, 2.0 / 3.0);
        sumV13 += p.x * std::cbrt(p.V);
    }
    if (IsNearZero(S, eps)) {
        ++m.Errors;
        return m;
    }
    m.RackettZ /= S;
    m.SrkOmega /= S;
    m.V = (sumV + 3 * sumV23 * sumV13) / 4 / S;
    return m;
}

}  // namespace voran
