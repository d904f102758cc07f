#include "properties/kernel/basis/fractions.h"

#include "core/util/zero_tolerance.h"

namespace voran {

namespace {

double MolarMassOf(const Fractions& molarMass, int i)
{
    return i >= 0 && i < int(molarMass.size()) ? molarMass[i] : 0.0;
}

}  // namespace

void NormalizeFractions(Fractions& x, double eps)
{
    const int n = ComponentCount(x);
    if (n == 1) {
        x[1] = 1;
        return;
    }
    double sum = 0;
    for (int i = 1; i <= n; ++i)
        sum += x[i];
    if (IsNearZero(sum, eps))
        return;
    for (int i = 1; i <= n; ++i)
        x[i] /= sum;
}

bool MassToMoleFractions(const Fractions& w, const Fractions& molarMass, Fractions& x, double& meanMolarMass,
                         int& errorCode)
{
    const int n = ComponentCount(w);
    x.assign(w.size(), 0.0);
    meanMolarMass = 0;
    if (n == 1) {
        x[1] = 1;
        meanMolarMass = MolarMassOf(molarMass, 1);
        return true;
    }
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        const double m = MolarMassOf(molarMass, i);
        if (m != 0)
            sum += w[i] / m;
        else if (w[i] != 0)
            return false;
    }
    if (sum <= 0) {
        errorCode = kFractionsNotWeighable;
        return false;
    }
    for (int i = 1; i <= n; ++i) {
        const double m = MolarMassOf(molarMass, i);
        x[i] = m != 0 ? w[i] / m / sum : 0.0;
        meanMolarMass += x[i] * m;
    }
    return true;
}

bool GetMeanMWFromMoleFractions(const Fractions& x, const Fractions& molarMass, double& meanMolarMass, double eps)
{
    const int n = ComponentCount(x);
    double weighted = 0, sum = 0;
    bool unknownMass = false;
    for (int i = 1; i <= n; ++i) {
        const double m = MolarMassOf(molarMass, i);
        if (x[i] != 0 && IsNearZero(m, eps))
            unknownMass = true;
        weighted += x[i] * m;
        sum += x[i];
    }
    meanMolarMass = unknownMass || sum == 0 ? 0.0 : weighted / sum;
    if (meanMolarMass <= 0) {
        meanMolarMass = 0;
        return false;
    }
    return true;
}

bool MoleToMassFractions(const Fractions& x, const Fractions& molarMass, Fractions& w, double& meanMolarMass,
                         double eps)
{
    w.assign(x.size(), 0.0);
    if (!GetMeanMWFromMoleFractions(x, molarMass, meanMolarMass, eps))
        return false;
    const int n = ComponentCount(x);
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        w[i] = x[i] * MolarMassOf(molarMass, i) / meanMolarMass;
        sum += w[i];
    }
    if (IsNearZero(sum, eps))
        return false;
    for (int i = 1; i <= n; ++i)
        w[i] /= sum;
    return true;
}

bool InsertWaterIntoDryGas(Fractions& x, const Fractions& molarMass, int water, double w, bool molar,
                           double& waterMoleFraction, int& errorCode, double eps)
{
    const int n = ComponentCount(x);
    NormalizeFractions(x, eps);
    int pure = 0;
    for (int i = 1; i <= n && pure == 0; ++i)
        if (x[i] == 1)
            pure = i;
    if (water < 1 || water > n) {
        waterMoleFraction = 0;
        return w == 0;
    }
    if (x[water] != 0) {
        waterMoleFraction = w;
        return true;
    }
    if (molar) {
        for (int i = 1; i <= n; ++i)
            x[i] *= 1 - w;
        x[water] = w;
        waterMoleFraction = w;
        return true;
    }
    Fractions y(x.size(), 0.0);
    if (pure != 0) {
        y = x;
    } else {
        double sum = 0;
        for (int i = 1; i <= n; ++i)
            sum += x[i] * MolarMassOf(molarMass, i);
        if (sum <= 0) {
            errorCode = kFractionsNotWeighable;
            return false;
        }
        for (int i = 1; i <= n; ++i)
            y[i] = x[i] * MolarMassOf(molarMass, i) / sum;
    }
    for (int i = 1; i <= n; ++i)
        y[i] *= 1 - w;
    y[water] = w;
    double mean = 0;
    if (!MassToMoleFractions(y, molarMass, x, mean, errorCode))
        return false;
    waterMoleFraction = x[water];
    return true;
}

}  // namespace voran
