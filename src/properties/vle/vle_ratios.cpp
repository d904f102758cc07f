#include "properties/vle/vle_ratios.h"

#include "core/util/util.h"
#include "properties/vle/vle_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

constexpr double kR = kVleGasConstant;

struct CubicRoots {
    double min = 0, max = 0;
    bool single = true;
};

// Real roots of V^3 + a V^2 + b V + c = 0; one real root is reported three times.
CubicRoots solveCubic(double a, double b, double c)
{
    double x1 = 0, x2 = 0, x3 = 0;
    SolveCubic(a, b, c, x1, x2, x3);
    CubicRoots r;
    r.min = vle::finite(std::min({x1, x2, x3}));
    r.max = vle::finite(std::max({x1, x2, x3}));
    r.single = r.min == r.max;
    return r;
}

struct PhaseMix {
    double a = 0, b = 0;
    std::vector<double> S;
};

PhaseMix mixSrk(const std::vector<double>& ai, const std::vector<double>& bi, const std::vector<double>& x)
{
    const size_t n = x.size();
    PhaseMix m;
    m.S.assign(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        m.b += x[i] * bi[i];
        for (size_t j = 0; j < n; ++j) {
            const double aij = vle::sqrt(ai[i] * ai[j]);
            m.a += x[i] * x[j] * aij;
            m.S[i] += x[j] * aij;
        }
    }
    return m;
}

// ln phi of every component at molar volume V of one SRK phase into column `col`.
void srkCoefficients(int col, double V, double P, double RT, const PhaseMix& m, const std::vector<double>& bi,
                     VleCoefficients& C)
{
    const double Z = P * V / RT;
    for (size_t i = 0; i < bi.size(); ++i) {
        const double bb = vle::div(bi[i], m.b);
        const double lnPhi = vle::log(vle::div(V, V - m.b)) + bb * (Z - 1) - vle::log(Z) +
                             vle::div(m.a, m.b * RT) * (bb - vle::div(2 * m.S[i], m.a)) * vle::log(vle::div(V + m.b, V));
        C.C[i][col] = vle::exp(lnPhi);
    }
}

void rkVapourCoefficients(const VleComponents& c, double T, double P, const std::vector<double>& y,
                          const std::vector<double>& bi, VleCoefficients& C)
{
    const int n = c.size();
    std::vector<double> aRk(static_cast<std::size_t>(n));
    double sqrtA = 0, b = 0;
    for (int i = 0; i < n; ++i) {
        aRk[i] = vle::div(kSrkOmegaA * kR * kR * vle::pow(c.Tc[i], 2.5), c.Pc[i]);
        sqrtA += y[i] * vle::sqrt(aRk[i]);
        b += y[i] * bi[i];
    }
    const double a = sqrtA * sqrtA;
    const double RT = kR * T;
    const double sqrtT = vle::sqrt(T);
    const double aP = vle::div(a, P * sqrtT);
    const CubicRoots roots = solveCubic(-RT / P, aP - b * RT / P - b * b, -aP * b);
    const double V = roots.max;
    const double T15 = vle::pow(T, 1.5);
    for (int i = 0; i < n; ++i) {
        const double lnPhi = -vle::log(P * V / RT) - vle::log(1 - vle::div(b, V)) + vle::div(bi[i], V - b) -
                             vle::div(a * bi[i], b * kR * T15 * (V + b)) +
                             (vle::div(bi[i], b) - 2 * vle::sqrt(vle::div(aRk[i], a))) * vle::div(a, b * kR * T15) *
                                 vle::log(1 + vle::div(b, V));
        C.C[i][2] = vle::exp(lnPhi);
    }
}

struct GraysonStreedConstants {
    double A[10];
};

constexpr GraysonStreedConstants kGraysonStreed[3] = {
    {{1.50709, 2.74283, -0.0211, 0.00011, 0, 0.008585, 0, 0, 0, 0}},
    {{1.36822, -1.54831, 0, 0.02889, -0.01076, 0.10486, -0.02529, 0, 0, 0}},
    {{2.05135, -2.10899, 0, -0.19396, 0.02282, 0.08852, 0, -0.00872, -0.00353, 0.00203}},
};

}  // namespace

void VleComponents::resize(int n)
{
    for (auto* v : {&Tc, &Pc, &Zc, &Omega, &MolarMass, &Delta, &VOmega, &OmegaCS})
        v->assign(static_cast<std::size_t>(n), 0.0);
    Lambda.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
}

double SrkAlpha(double Tc, double omega, double T)
{
    const double Tr = vle::div(T, Tc);
    if (Tc < 34.0)
        return 1.202 * vle::exp(-0.30288 * Tr);
    const double m = 0.48508 + 1.55171 * omega - 0.15613 * omega * omega;
    const double s = 1 + m * (1 - vle::sqrt(Tr));
    return s * s;
}

int GraysonStreedSet(double Tc)
{
    return Tc < 34.0 ? 0 : Tc < 191.0 ? 1 : 2;
}

double GraysonStreedLiquidCoefficient(double Tc, double Pc, double omega, double T, double P)
{
    const double Tr = vle::div(T, Tc);
    const double Pr = vle::div(P, Pc);
    const double* A = kGraysonStreed[GraysonStreedSet(Tc)].A;
    const double logNu0 = A[0] + vle::div(A[1], Tr) + A[2] * Tr + A[3] * Tr * Tr + A[4] * Tr * Tr * Tr +
                          (A[5] + A[6] * Tr + A[7] * Tr * Tr) * Pr + (A[8] + A[9] * Tr) * Pr * Pr -
                          vle::log(Pr) / std::log(10.0);
    const double logNu1 = Tr < 1.0 ? 8.65808 * Tr - 4.23893 - vle::div(1.2206, Tr) - 3.15224 * Tr * Tr * Tr -
                                         0.025 * (Pr - 0.6)
                                   : 0.06131 - 0.025 * Pr;
    return vle::pow(10.0, logNu0 + omega * logNu1);
}

double GetLiquidMolarVolume(double Tc, double vOmega, double T)
{
    return vOmega * (5.7 + 3 * vle::div(T, Tc));
}

void GetRegularSolutionActivityCoefficients(const VleComponents& c, double T, const std::vector<double>& x,
                                            VleCoefficients& C)
{
    const int n = c.size();
    std::vector<double> V(static_cast<std::size_t>(n));
    double sumV = 0, sumVDelta = 0;
    for (int i = 0; i < n; ++i) {
        V[i] = GetLiquidMolarVolume(c.Tc[i], c.VOmega[i], T);
        sumV += x[i] * V[i];
        sumVDelta += x[i] * V[i] * c.Delta[i];
    }
    if (IsNearZero(sumV)) {
        for (int i = 0; i < n; ++i)
            C.C[i][1] = 1.0;
        return;
    }
    const double mean = sumVDelta / sumV;
    for (int i = 0; i < n; ++i) {
        const double d = c.Delta[i] - mean;
        C.C[i][1] = vle::exp(vle::div(V[i] * d * d, 1.98719 * T));
    }
}

void GetWilsonActivityCoefficients(const VleComponents& c, const std::vector<double>& x, VleCoefficients& C)
{
    const int n = c.size();
    std::vector<double> D(static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            D[i] += x[j] * c.lambda(i, j);
    for (int i = 0; i < n; ++i) {
        if (!(D[i] > 0.0))
            continue;
        double sum = 0;
        for (int j = 0; j < n; ++j)
            if (D[j] > 0.0)
                sum += x[j] * c.lambda(j, i) / D[j];
        C.C[i][1] = vle::exp(1 - std::log(D[i]) - sum);
    }
}

void GetEquilibriumRatios(const VleComponents& c, double T, double P, VleCoefficients& C,
                          const std::vector<double>& x, const std::vector<double>& y, std::vector<double>& K)
{
    const int n = c.size();
    if (int(C.C.size()) != n)
        C.reset(n);
    std::vector<double> ai(static_cast<std::size_t>(n)), bi(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        bi[i] = vle::div(kSrkOmegaB * kR * c.Tc[i], c.Pc[i]);
        const double RTc = kR * c.Tc[i];
        ai[i] = vle::div(kSrkOmegaA * RTc * RTc * SrkAlpha(c.Tc[i], c.Omega[i], T), c.Pc[i]);
    }
    const double RT = kR * T;
    auto roots = [&](const PhaseMix& m) {
        return solveCubic(-RT / P, m.a / P - m.b * RT / P - m.b * m.b, -m.a * m.b / P);
    };

    const PhaseMix liquid = mixSrk(ai, bi, x);
    const CubicRoots lr = roots(liquid);
    if (lr.single || lr.min <= 0.0) {
        for (int i = 0; i < n; ++i)
            C.C[i][0] = GraysonStreedLiquidCoefficient(c.Tc[i], c.Pc[i], c.OmegaCS[i], T, P);
        GetRegularSolutionActivityCoefficients(c, T, x, C);
    } else {
        srkCoefficients(0, lr.min, P, RT, liquid, bi, C);
        GetWilsonActivityCoefficients(c, x, C);
    }

    const PhaseMix vapour = mixSrk(ai, bi, y);
    const CubicRoots vr = roots(vapour);
    if (vr.single || vr.max <= 0.0)
        rkVapourCoefficients(c, T, P, y, bi, C);
    else
        srkCoefficients(2, vr.max, P, RT, vapour, bi, C);

    K.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        K[i] = vle::div(C.C[i][1] * C.C[i][0], C.C[i][2]);
}

}  // namespace voran
