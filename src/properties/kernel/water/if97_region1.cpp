#include "properties/kernel/water/if97_region1.h"

#include "properties/kernel/water/if97_constants.h"

#include <cmath>

namespace voran::if97 {
namespace {

struct Term {
    int i;
    int j;
    double n;
};

// IAPWS-IF97, Table 2: coefficients and exponents of equation 7.
constexpr Term kGibbs[34] = {
    {0, -2, 0.14632971213167},      {0, -1, -0.84548187169114},     {0, 0, -0.37563603672040e1},
    {0, 1, 0.33855169168385e1},     {0, 2, -0.95791963387872},      {0, 3, 0.15772038513228},
    {0, 4, -0.16616417199501e-1},   {0, 5, 0.81214629983568e-3},    {1, -9, 0.28319080123804e-3},
    {1, -7, -0.60706301565874e-3},  {1, -1, -0.18990068218419e-1},  {1, 0, -0.32529748770505e-1},
    {1, 1, -0.21841717175414e-1},   {1, 3, -0.52838357969930e-4},   {2, -3, -0.47184321073267e-3},
    {2, 0, -0.30001780793026e-3},   {2, 1, 0.47661393906987e-4},    {2, 3, -0.44141845330846e-5},
    {2, 17, -0.72694996297594e-15}, {3, -4, -0.31679644845054e-4},  {3, 0, -0.28270797985312e-5},
    {3, 6, -0.85205128120103e-9},   {4, -5, -0.22425281908000e-5},  {4, -2, -0.65171222895601e-6},
    {4, 10, -0.14341729937924e-12}, {5, -8, -0.40516996860117e-6},  {8, -11, -0.12734301741641e-8},
    {8, -6, -0.17424871230634e-9},  {21, -29, -0.68762131295531e-18}, {23, -31, 0.14478307828521e-19},
    {29, -38, 0.26335781662795e-22}, {30, -39, -0.11947622640071e-22}, {31, -40, 0.18228094581404e-23},
    {32, -41, -0.93537087292458e-25},
};

// IAPWS-IF97, Table 8: coefficients and exponents of equation 13.
constexpr Term kBackwardTPS[20] = {
    {0, 0, 0.17478268058307e3},    {0, 1, 0.34806930892873e2},    {0, 2, 0.65292584978455e1},
    {0, 3, 0.33039981775489},      {0, 11, -0.19281382923196e-6}, {0, 31, -0.24909197244573e-22},
    {1, 0, -0.26107636489332},     {1, 1, 0.22592965981586},      {1, 2, -0.64256463395226e-1},
    {1, 3, 0.78876289270526e-2},   {1, 12, 0.35672110607366e-9},  {1, 31, 0.17332496994895e-23},
    {2, 0, 0.56608900654837e-3},   {2, 1, -0.32635483139717e-3},  {2, 2, 0.44778286690632e-4},
    {2, 9, -0.51322156908507e-9},  {2, 31, -0.42522657042207e-25}, {3, 10, 0.26400441360689e-12},
    {3, 32, 0.78124600459723e-28}, {4, 32, -0.30732199903668e-30},
};

constexpr double kPStar = 16.53;  // MPa
constexpr double kTStar = 1386.0; // K

template <GibbsWanted kWanted>
GibbsDerivatives gibbs1(double pi, double tau)
{
    const double a = 7.1 - pi;       // at least 1.05 up to 100 MPa
    const double b = tau - 1.222;    // at least 1.0 below 623.15 K

    // a^i for i in 0..32 and b^j for j in -41..17.
    // The loops are unrolled whole: the table's exponents then index fixed
    // places, and the products and sums are the same, in the same order.
    double aPow[33];
    aPow[0] = 1.0;
#pragma GCC unroll 64
    for (int k = 1; k <= 32; ++k) aPow[k] = aPow[k - 1] * a;
    double bPowStore[59];
    double* bPow = bPowStore + 41;
    bPow[0] = 1.0;
#pragma GCC unroll 64
    for (int k = 1; k <= 17; ++k) bPow[k] = bPow[k - 1] * b;
    const double bInv = 1.0 / b;
#pragma GCC unroll 64
    for (int k = -1; k >= -41; --k) bPow[k] = bPow[k + 1] * bInv;
    const double aInv = 1.0 / a;

    GibbsDerivatives d;
#pragma GCC unroll 64
    for (const Term& t : kGibbs) {
        const double term = t.n * aPow[t.i] * bPow[t.j];
        d.gTau += t.j * term * bInv;
        if constexpr (kWanted == GibbsWanted::All) {
            d.g += term;
            d.gPi -= t.i * term * aInv;
            d.gTauTau += t.j * (t.j - 1) * term * bInv * bInv;
        }
    }
    return d;
}

}  // namespace

PhaseProperties region1(double pMPa, double tK)
{
    const double pi = pMPa / kPStar;
    const double tau = kTStar / tK;
    return propertiesFromGibbs(gibbs1<GibbsWanted::All>(pi, tau), pi, tau, tK, pMPa, kGasConstant);
}

double region1Enthalpy(double pMPa, double tK)
{
    const double tau = kTStar / tK;
    return enthalpyFromGibbs(gibbs1<GibbsWanted::Enthalpy>(pMPa / kPStar, tau), tau, tK, kGasConstant);
}

double region1TemperatureFromPS(double pMPa, double s)
{
    const double pi = pMPa;  // p* = 1 MPa
    const double sigma = s + 2.0;  // s* = 1 kJ/(kg K)
    double piPow[5] = {1.0, pi, pi * pi, pi * pi * pi, pi * pi * pi * pi};
    double theta = 0.0;
    for (const Term& t : kBackwardTPS) theta += t.n * piPow[t.i] * std::pow(sigma, t.j);
    return theta;  // T* = 1 K
}

}  // namespace voran::if97
