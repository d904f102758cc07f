#include "properties/water/steam_ideal_gas.h"

#include "core/util/util.h"
#include "properties/components/component_functions.h"
#include "properties/idealgas/ideal_gas_components.h"
#include "properties/kernel/idealgas/ideal_gas_fits.h"
#include "properties/petro/petro_wrappers.h"

#include <algorithm>

namespace voran {

namespace {

constexpr int kStatusTemperature = 101;
const QString kSteam = QStringLiteral("Steam");

double clampToRange(double T, double lo, double hi)
{
    if (!IsNearZero(lo) && T < lo)
        return lo;
    if (!IsNearZero(hi) && T > hi)
        return hi;
    return T;
}

}  // namespace

double GetSteamIdealGasEntropy(double T, int& status)
{
    const double s = GetIdealGasComponentEntropy(kSteam, T, status);
    return status == 0 ? s / 1000.0 : s;
}

double GetSteamIdealGasHeatCapacity(double T, int& status)
{
    const double cp = GetIdealGasHeatCapacityApi(kSteam, T, status);
    return status == 0 ? cp / 1000.0 : cp;
}

double GetIdealGasHeatCapacityApi(const QString& name, double T, int& status)
{
    if (T <= 0.0) {
        status = kStatusTemperature;
        return 0.0;
    }
    double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0, lo = 0, hi = 0;
    status = CallTAB7A1_2(kPetroSI, GetLibraryComponentName(name), A, B, C, D, E, F, G, lo, hi);
    if (status != 0)
        return 0.0;
    return EvaluatePolynomial5Derivative(B, C, D, E, F, clampToRange(T, lo, hi));
}

double GetComponentIdealGasHeatCapacity(int k, double T, const ComponentIdealGasTable& table, bool& failed)
{
    failed = true;
    if (k < 1 || k > table.count())
        return 0.0;
    const QList<double>* coefficients[] = {&table.B, &table.C, &table.D, &table.E, &table.F};
    if (std::all_of(std::begin(coefficients), std::end(coefficients),
                    [k](const QList<double>* c) { return IsNearZero((*c)[k]); }))
        return 0.0;
    const QString& name = table.Name[k];
    if (name == QLatin1String("Water") || name == kSteam) {
        int status = 0;
        const double cp = GetSteamIdealGasHeatCapacity(T, status);
        if (status != 0)
            return 0.0;
        failed = false;
        return 1000.0 * cp;
    }
    const double M = table.MolarMass[k];
    if (!IsPositive(M))
        return 0.0;
    const double t = clampToRange(T, table.Tmin[k], table.Tmax[k]);
    failed = false;
    return EvaluatePolynomial5Derivative(table.B[k], table.C[k], table.D[k], table.E[k], table.F[k], t) / M;
}

}  // namespace voran
