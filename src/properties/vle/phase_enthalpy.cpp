#include "properties/vle/phase_enthalpy.h"

#include "core/util/util.h"
#include "properties/vle/vle_arithmetic.h"

#include <cmath>

namespace voran {

namespace {

constexpr double kCaloriesToJoules = 4186.8;  // J/kcal

int column(int cls)
{
    return cls <= 23 ? 0 : cls <= 25 ? 1 : cls <= 27 ? 2 : 3;
}

double saturatedDeparture(char phase, int col, double Tpc, double Pr)
{
    static constexpr double kLiquid[4][4] = {
        {7, 4.5688, 0.333, 0.004}, {6.5, 4.48, 0.3952, -0.00185}, {5.8, 4.5285, 0.4115, -0.01},
        {5.4, 3.6485, 0.33464, -0.005694}};
    static constexpr double kVapour[4][4] = {
        {7, 0.65135, 0.75727, 0.46108}, {6.5, 0.62252, 0.76218, 0.53042}, {5.8, 0.63163, 1.229, 0.55456},
        {5.4, 0.6747, 1.227, 0.503}};
    double L = vle::log(Pr);
    if (L > 0) {
        L = -1e-5;
        Pr = std::exp(-1e-5);
    }
    if (phase == 'L') {
        const double* a = kLiquid[col];
        return vle::div(-Tpc * (a[0] + a[1] * vle::pow(-L, a[2])), 1 + a[3] * L);
    }
    if (Pr <= 0.01)
        return 0.0;
    const double* a = kVapour[col];
    return vle::div(-Tpc * a[0] * vle::pow(Pr, a[1]), 1 + a[2] * vle::pow(-L, a[3]));
}

double liquidDeparture(int col, double Tpc, double Tr, double Pr)
{
    static constexpr double kA[4][10] = {
        {0.08644293, 4.2, 12.93889, 0.77, 10.81311, 0.1568094, 0.7466842, 3.17442, 2.930566, 12.72429},
        {0.1074635, 4.2, 15.80132, 0.77, 15.18611, 0.1476876, 0.7800774, 3.154058, 2.988533, 12.28618},
        {0.1368774, 4.664, 14.56975, 0.79749, 7.812724, 0.1642482, 1.036851, 4.463472, 4.525831, 10.86085},
        {0.09572107, 4.2, 9.501235, 0.77, 17.30389, 0.3195707, 1.368092, 4.227096, 3.181639, 9.707447}};
    const double* a = kA[col];
    const double lnTr = vle::log(Tr);
    return -Tpc * (a[9] - a[0] * (Pr - a[1]) - (Tr - a[3]) * (a[2] + a[4] * (Tr - a[3]) + a[5] * (Pr - a[1])) +
                   vle::log(Pr) * (a[6] + lnTr * (a[7] + a[8] * lnTr)));
}

double vapourDeparture(int col, double Tpc, double Tr, double Pr)
{
    double a[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const double u = Tr - 2;
    switch (col) {
    case 0:
        a[0] = vle::div(Tr, 0.003147 * vle::exp(6.0759 * Tr) - 61.12 * (Tr - 1) * vle::exp(-19.933 * (Tr - 1)) +
                                1.9936 * vle::exp(-9.11 * vle::pow(Tr - 0.88, 10)));
        a[1] = vle::exp(17.671 - 17.63 * Tr) + 0.17 - 1.1738 * vle::exp(-17.193 * std::fabs(Tr - 1.05));
        a[2] = vle::exp(52.268 - 49.188 * Tr) + 24.249 * vle::exp(-920.5 * (Tr - 1.1) * (Tr - 1.1));
        a[3] = 0.0032456 * vle::exp(3.2917 * Tr) - vle::exp(17.3 * Tr - 30.6);
        a[4] = 1.9772 * vle::exp(-2.1839 * Tr);
        a[5] = 3.36e-4 * vle::exp(1.61 * Tr) - 5.4e-6 * vle::pow(Tr, 11.5);
        a[6] = 515 - 250 * Tr;
        if (Tr >= 0.4146)
            a[7] = vle::div(1, 1.0743 * vle::pow(Tr - 0.4146, 1.8103) - 0.023);
        break;
    case 1:
        a[0] = 0.87 * vle::exp(9.845 * (1 - Tr)) + 0.023955 * vle::exp(1.2405 * Tr);
        a[1] = 0.47148 * vle::exp(39.35 * (1 - Tr)) + 0.142;
        a[2] = 3918 * vle::exp(122 * (1 - Tr)) + 2;
        a[3] = Tr * (1.1938 - 0.20726 * Tr) - 0.90649;
        a[4] = 3 * vle::exp(-2.52 * Tr);
        a[5] = 0.004277 * (Tr - 0.895) * vle::exp(-0.946 * (Tr - 0.895) * (Tr - 0.895));
        a[6] = 170 - 60 * Tr;
        if (Tr >= 0.5952)
            a[7] = vle::div(1, 0.0853 + 1.5078 * vle::pow(Tr - 0.5952, 1.7336));
        break;
    case 2:
        a[0] = vle::div(40 * vle::exp(-5.7 * Tr), Tr - 0.81) + 0.01;
        a[1] = vle::div(0.35 * vle::exp(-26.2 * (Tr - 1)), Tr) + 0.31;
        a[2] = 17.25 * vle::exp(-16.7 * (Tr - 1)) + 2.75;
        a[3] = 0.6564 + u * (0.444 + u * (-0.0215 + u * (0.061 - 0.0404 * u)));
        if (Tr <= 2.25)
            a[4] = u * (-0.0697 + u * (0.0734 - 0.0533 * u * u * u)) + 0.0125;
        a[5] = 0.00301 * (Tr - 0.8) * vle::exp(-0.87 * (Tr - 0.8) * (Tr - 0.8));
        a[6] = 8.5 + 10.5 * (Tr - 4) * (Tr - 4);
        if (Tr >= 0.4429)
            a[7] = vle::div(1, 0.1052 + 1.2044 * vle::pow(Tr - 0.4429, 2.135));
        break;
    default:
        a[0] = 166 * vle::exp(-5.16 * Tr) + 0.017;
        a[1] = 0.62 * vle::exp(-18.4 * (Tr - 1)) + 0.05;
        a[2] = vle::exp(vle::div(38.8, Tr) - 34.2);
        if (Tr >= 0.75)
            a[3] = 0.989 * vle::pow(Tr - 0.75, 1.63) * vle::exp(-0.3175 * (Tr - 0.75));
        a[4] = 0.215 * vle::exp(-0.1045 * vle::pow(Tr, 4.935));
        if (Tr >= 0.5)
            a[5] = 0.0564 * vle::pow(Tr - 0.5, 4.67) * vle::exp(-2.869 * (Tr - 0.5));
        a[6] = 1.15 - 0.314 * vle::pow(Tr - 8, 3);
        if (Tr >= 0.65)
            a[7] = vle::div(1 - 1.499e-4 * vle::pow(Tr, 9.17) * vle::exp(-1.297 * Tr),
                            0.1879 + 1.0826 * vle::pow(Tr - 0.65, 1.1726));
        break;
    }
    const double t = std::atan(a[2] * (1 - Pr)) / 3.14159265358979 + 0.5;
    const double a9 = 1 - a[1] - a[3] - a[4] * Pr + a[1] * t * t;
    return vle::div(-Tpc * a[7] * Pr * (1 - vle::div(Pr, a[6])),
                    a[3] + a9 * vle::exp(-a[0] * Pr * Pr) + Pr * (a[4] + a[5] * Pr));
}

}  // namespace

double GetEnthalpyDeparture(char state, char phase, int cls, double T, double Tpc, double P, double Ppc)
{
    const double Tr = vle::div(T, Tpc);
    const double Pr = vle::div(P, Ppc);
    const int col = column(cls);
    double D = 0;
    if (state == 'M')
        D = saturatedDeparture(phase, col, Tpc, Pr);
    else if (state == 'L')
        D = liquidDeparture(col, Tpc, Tr, Pr);
    else
        D = vapourDeparture(col, Tpc, Tr, Pr);
    return vle::finite(D * kCaloriesToJoules);
}

double GetPhaseEnthalpy(const PhaseEnthalpyModel& model, char state, char phase, double T, double P,
                        const std::vector<double>& x)
{
    const VleComponents& c = *model.components;
    double S = 0, Tpc = 0, Ppc = 0, Zpc = 0, M = 0;
    for (int i = 0; i < c.size(); ++i) {
        S += x[i];
        Tpc += x[i] * c.Tc[i];
        Ppc += x[i] * c.Pc[i];
        Zpc += x[i] * c.Zc[i];
        M += x[i] * c.MolarMass[i];
    }
    const double Hig = model.idealGas(x, T);
    M = S > 0 ? M / S : 0.0;
    if (!(M > 0))
        M = 1;
    if (std::fabs(S - 1) > 0.1) {
        Tpc = vle::div(Tpc, S);
        Ppc = vle::div(Ppc, S);
        Zpc = vle::div(Zpc, S);
        if (model.beep)
            model.beep();
    }
    double z = vle::finite(100 * Zpc);
    int hi = 23;
    while (!(hi > z))
        hi += 2;
    int lo = hi - 2;
    if (hi < 25) {
        lo = 23;
        hi = 25;
        z = 23;
    } else if (hi > 29) {
        lo = 27;
        hi = 29;
        z = 29;
    }
    const double Dlo = GetEnthalpyDeparture(state, phase, lo, T, Tpc, P, Ppc) / M;
    const double Dhi = GetEnthalpyDeparture(state, phase, hi, T, Tpc, P, Ppc) / M;
    return vle::finite(Hig + Dlo + (Dhi - Dlo) * (z - lo) / (hi - lo));
}

PhaseEnthalpies GetPhaseEnthalpies(const PhaseEnthalpyModel& model, char state, double T, double P,
                                   const std::vector<double>& z, const std::vector<double>& x,
                                   const std::vector<double>& y, double F, double L, double V)
{
    PhaseEnthalpies out;
    if (!IsNearZero(L, kDefaultZeroTolerance)) {
        out.h = GetPhaseEnthalpy(model, state, 'L', T, P, L < F ? x : z);
        out.HL = L * out.h;
        out.H += out.HL;
    }
    if (!IsNearZero(V, kDefaultZeroTolerance)) {
        out.h = GetPhaseEnthalpy(model, state, 'V', T, P, V < F ? y : z);
        out.HV = V * out.h;
        out.H += out.HV;
    }
    return out;
}

}  // namespace voran
