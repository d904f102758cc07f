#include "properties/kernel/petro/soave_redlich_kwong.h"

#include "properties/kernel/petro/mixture_inputs.h"
#include "properties/kernel/petro/petro_codes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace voran::petro
{
namespace
{

constexpr double kOmegaA = 0.42748;
constexpr double kOmegaB = 0.08664;

// The mixture's a, a', a'' and b at T (SI, per kmol).
struct SrkParameters {
    double a = 0.0, da = 0.0, d2a = 0.0, b = 0.0;
};

SrkParameters mixtureParameters(const std::vector<double>& z, const std::vector<double>& tc,
    const std::vector<double>& pc, const double* omega, double T)
{
    const std::size_t n = z.size();
    // u_i = a_i^(1/2) and its derivatives.
    std::vector<double> u(n), du(n), d2u(n);
    SrkParameters p;
    for (std::size_t i = 0; i < n; ++i) {
        const double m = 0.480 + 1.574 * omega[i] - 0.176 * omega[i] * omega[i];
        const double root = std::sqrt(kOmegaA) * kGasConstant * tc[i] / std::sqrt(pc[i]);
        const double sqrtTr = std::sqrt(T / tc[i]);
        u[i] = root * (1.0 + m * (1.0 - sqrtTr));
        du[i] = -root * m / (2.0 * std::sqrt(T * tc[i]));
        d2u[i] = root * m / (4.0 * T * std::sqrt(T * tc[i]));
        p.b += z[i] * kOmegaB * kGasConstant * tc[i] / pc[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            const double w = z[i] * z[j]; // (1 - k_ij) = 1
            p.a += w * u[i] * u[j];
            p.da += w * (du[i] * u[j] + u[i] * du[j]);
            p.d2a += w * (d2u[i] * u[j] + 2.0 * du[i] * du[j] + u[i] * d2u[j]);
        }
    }
    return p;
}

// The real roots above B of Z^3 - Z^2 + (A - B - B^2) Z - A B, ascending.
std::vector<double> cubicRoots(double A, double B)
{
    const double c2 = -1.0, c1 = A - B - B * B, c0 = -A * B;
    const double q = (3.0 * c1 - c2 * c2) / 9.0;
    const double r = (9.0 * c2 * c1 - 27.0 * c0 - 2.0 * c2 * c2 * c2) / 54.0;
    const double disc = q * q * q + r * r;
    std::vector<double> roots;
    if (disc > 0.0) {
        const double s = std::cbrt(r + std::sqrt(disc));
        const double t = std::cbrt(r - std::sqrt(disc));
        roots.push_back(s + t - c2 / 3.0);
    } else {
        const double theta = std::acos(std::clamp(r / std::sqrt(-q * q * q), -1.0, 1.0));
        const double k = 2.0 * std::sqrt(-q);
        for (int i = 0; i < 3; ++i) {
            roots.push_back(k * std::cos((theta + 2.0 * std::numbers::pi * i) / 3.0) - c2 / 3.0);
        }
    }
    // Newton steps against the rounding of the closed form.
    for (double& z : roots) {
        for (int i = 0; i < 3; ++i) {
            const double f = ((z + c2) * z + c1) * z + c0;
            const double df = (3.0 * z + 2.0 * c2) * z + c1;
            if (df != 0.0) {
                z -= f / df;
            }
        }
    }
    std::erase_if(roots, [B](double z) { return !(z > B) || !std::isfinite(z); });
    std::sort(roots.begin(), roots.end());
    return roots;
}

double residualGibbs(double z, double A, double B)
{
    return z - 1.0 - std::log(z - B) - A / B * std::log(1.0 + B / z);
}

// One root's molar density and departures (SI).
struct SrkRoot {
    double density = 0.0; // kmol/m3
    double enthalpyDeparture = 0.0; // J/kmol
    double heatCapacityDeparture = 0.0; // J/(kmol K)
};

SrkRoot rootState(const SrkParameters& p, double T, double P, double z)
{
    const double rt = kGasConstant * T;
    const double v = z * rt / P;
    const double logTerm = std::log(1.0 + p.b / v);
    SrkRoot s;
    s.density = 1.0 / v;
    s.enthalpyDeparture = rt * (z - 1.0) + (T * p.da - p.a) / p.b * logTerm;
    const double dPdT = kGasConstant / (v - p.b) - p.da / (v * (v + p.b));
    const double dPdV = -rt / ((v - p.b) * (v - p.b)) + p.a * (2.0 * v + p.b) / (v * v * (v + p.b) * (v + p.b));
    s.heatCapacityDeparture = T * p.d2a / p.b * logTerm - T * dPdT * dPdT / dPdV - kGasConstant;
    return s;
}

// The densest and the stable root of the mixture at T and P (SI).
int solve(const std::vector<double>& z, const std::vector<double>& tc, const std::vector<double>& pc,
    const double* omega, double T, double P, SrkRoot& densest, SrkRoot& stable)
{
    if (!(T > 0.0) || !(P > 0.0) || !std::isfinite(T) || !std::isfinite(P)) {
        return kNotPositiveInput;
    }
    const SrkParameters p = mixtureParameters(z, tc, pc, omega, T);
    const double rt = kGasConstant * T;
    const double A = p.a * P / (rt * rt), B = p.b * P / rt;
    if (!(B > 0.0) || !std::isfinite(A)) {
        return kOutsideDomain;
    }
    const std::vector<double> roots = cubicRoots(A, B);
    if (roots.empty()) {
        return kOutsideDomain;
    }
    double zStable = roots.front();
    for (double r : roots) {
        if (residualGibbs(r, A, B) < residualGibbs(zStable, A, B)) {
            zStable = r;
        }
    }
    densest = rootState(p, T, P, roots.front());
    stable = rootState(p, T, P, zStable);
    for (const SrkRoot* s : { &densest, &stable }) {
        if (!(s->density > 0.0) || !std::isfinite(s->density) || !std::isfinite(s->enthalpyDeparture)
            || !std::isfinite(s->heatCapacityDeparture)) {
            return kOutsideDomain;
        }
    }
    return kOk;
}

// The checks and SI columns of the mixture procedures.
int mixtureInputs(int unitsIn, int unitsOut, int count, const double* Tc, const double* Pc, const double* omega,
    const double* x, std::vector<double>& z, std::vector<double>& tc, std::vector<double>& pc)
{
    if (const int code = NormalisedFractions(unitsIn, unitsOut, count, x, z); code != kOk) {
        return code;
    }
    if (const int code = CheckMixtureColumns(count, Tc, { Pc }, omega); code != kOk) {
        return code;
    }
    tc.resize(count);
    pc.resize(count);
    for (int i = 0; i < count; ++i) {
        tc[i] = ToKelvin(unitsIn, Tc[i]);
        pc[i] = ToPascal(unitsIn, Pc[i]);
    }
    return kOk;
}

// Per kmol in SI into the result system: J/kmol -> BTU/lbmol, J/(kmol K) ->
// BTU/(lbmol R).
double fromSIMolarEnergy(int unitsOut, double value, bool perKelvin)
{
    if (unitsOut == kSIUnits) {
        return value;
    }
    return value / (perKelvin ? kJoulePerKgKPerBtuPerLbR : kJoulePerKgPerBtuPerLb);
}

// 8D1.1 with option 0 for the densities alone.
int mixtureRoots(int unitsIn, int unitsOut, int option, int count, const double* Tc, const double* Pc,
    const double* omega, const double* x, double T, double P, double& densest, double& stable, double& densestDeparture,
    double& stableDeparture)
{
    std::vector<double> z, tc, pc;
    if (const int code = mixtureInputs(unitsIn, unitsOut, count, Tc, Pc, omega, x, z, tc, pc); code != kOk) {
        return code;
    }
    SrkRoot dense, stableRoot;
    if (const int code = solve(z, tc, pc, omega, ToKelvin(unitsIn, T), ToPascal(unitsIn, P), dense, stableRoot);
        code != kOk) {
        return code;
    }
    densest = FromSIDensity(unitsOut, dense.density);
    stable = FromSIDensity(unitsOut, stableRoot.density);
    if (option != 0) {
        const bool heatCapacity = option == 2;
        densestDeparture = fromSIMolarEnergy(
            unitsOut, heatCapacity ? dense.heatCapacityDeparture : dense.enthalpyDeparture, heatCapacity);
        stableDeparture = fromSIMolarEnergy(
            unitsOut, heatCapacity ? stableRoot.heatCapacityDeparture : stableRoot.enthalpyDeparture, heatCapacity);
    }
    return kOk;
}

} // namespace

int PROC8D1_1VB_H(int unitsIn, int unitsOut, int option, int count, const double* Tc, const double* Pc,
    const double* Zc, const double* omega, const double* x, double T, double P, double& densest, double& stable,
    double& densestDeparture, double& stableDeparture)
{
    (void)Zc; // the equation does not use it
    if (option != 1 && option != 2) {
        return kUnknownOption;
    }
    return mixtureRoots(
        unitsIn, unitsOut, option, count, Tc, Pc, omega, x, T, P, densest, stable, densestDeparture, stableDeparture);
}

int PROC8D1_1VB(int unitsIn, int unitsOut, int count, const double* Tc, const double* Pc, const double* Zc,
    const double* omega, const double* x, double T, double P, double& densest, double& stable)
{
    (void)Zc;
    double unused3 = 0.0, unused4 = 0.0;
    return mixtureRoots(unitsIn, unitsOut, 0, count, Tc, Pc, omega, x, T, P, densest, stable, unused3, unused4);
}

int PROC8D1_6(int unitsIn, int unitsOut, double T, double P, double Tc, double Pc, double omega, double Tref,
    double& atReference, double& density)
{
    const double x = 1.0;
    std::vector<double> z, tc, pc;
    if (const int code = mixtureInputs(unitsIn, unitsOut, 1, &Tc, &Pc, &omega, &x, z, tc, pc); code != kOk) {
        return code;
    }
    SrkRoot dense, atRef, atT;
    const double pPa = ToPascal(unitsIn, P);
    if (const int code = solve(z, tc, pc, &omega, ToKelvin(unitsIn, Tref), pPa, dense, atRef); code != kOk) {
        return code;
    }
    if (const int code = solve(z, tc, pc, &omega, ToKelvin(unitsIn, T), pPa, dense, atT); code != kOk) {
        return code;
    }
    atReference = FromSIDensity(unitsOut, atRef.density);
    density = FromSIDensity(unitsOut, atT.density);
    return kOk;
}

} // namespace voran::petro
