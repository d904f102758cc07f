#include "properties/components/component_tables.h"

#include "core/util/util.h"

#include <cmath>

namespace voran {

ComponentCriticalTable gCritical;
ComponentIdealGasTable gIdealGas;
PetroleumFractionTable gPetroFractions;
QList<ComponentCriticalTable> gCriticalMixtures;
QList<ComponentIdealGasTable> gIdealGasMixtures;
QList<PetroleumFractionTable> gPetroFractionMixtures;

namespace {

template <typename T>
void zeroed(int n, std::initializer_list<QList<T>*> arrays)
{
    for (QList<T>* a : arrays)
        *a = QList<T>(qsizetype(n < 0 ? 0 : n) + 1, T{});
}

bool anyNotZero(std::initializer_list<double> values)
{
    double sum = 0;
    for (const double v : values)
        sum += std::fabs(v);
    return !IsNearZero(sum);
}

}  // namespace

void ResizeCriticalConstantTable(int n, ComponentCriticalTable& t)
{
    t.ValidCount = t.MixtureCount = 0;
    t.NoData = false;
    zeroed<double>(n, {&t.Tc, &t.Pc, &t.Vc, &t.Zc, &t.Omega, &t.MolarMass, &t.Fraction});
    zeroed<QString>(n, {&t.Name});
    zeroed<int>(n, {&t.DatabaseId, &t.DatabaseType});
}

void ResizeIdealGasTable(int n, ComponentIdealGasTable& t)
{
    t.ValidCount = t.MixtureCount = 0;
    t.NoData = false;
    zeroed<double>(n, {&t.A, &t.B, &t.C, &t.D, &t.E, &t.F, &t.G, &t.MolarMass, &t.Tmin, &t.Tmax, &t.Fraction});
    zeroed<QString>(n, {&t.Name});
    zeroed<int>(n, {&t.DatabaseId, &t.DatabaseType});
}

void ResizePetroleumFractionTable(int n, PetroleumFractionTable& t)
{
    t.ValidCount = t.MixtureCount = 0;
    t.NoData = false;
    zeroed<QString>(n, {&t.Name});
    zeroed<double>(n, {&t.SpecificGravity, &t.MeABP, &t.KV100, &t.KV210, &t.LiquidDensity, &t.CharacteristicVolume,
                       &t.RackettZ, &t.SrkOmega});
}

void ClearComponentTables()
{
    ResizeCriticalConstantTable(0, gCritical);
    ResizeIdealGasTable(0, gIdealGas);
    ResizePetroleumFractionTable(0, gPetroFractions);
    gCriticalMixtures.clear();
    gIdealGasMixtures.clear();
    gPetroFractionMixtures.clear();
}

bool IsCriticalRowComplete(const ComponentCriticalTable& t, int k)
{
    if (k < 1 || k > t.count())
        return false;
    return !t.Name[k].isEmpty() && t.DatabaseId[k] != 0 && IsPositive(t.MolarMass[k]) &&
           anyNotZero({t.Tc[k], t.Pc[k], t.Vc[k], t.Zc[k], t.Omega[k]});
}

bool IsIdealGasRowComplete(const ComponentIdealGasTable& t, int k)
{
    if (k < 1 || k > t.count())
        return false;
    return !t.Name[k].isEmpty() && t.DatabaseId[k] != 0 && IsPositive(t.MolarMass[k]) &&
           anyNotZero({t.A[k], t.B[k], t.C[k], t.D[k], t.E[k], t.F[k], t.G[k]});
}

bool IsPetroleumRowComplete(const PetroleumFractionTable& t, int k)
{
    if (k < 1 || k > t.count())
        return false;
    return !t.Name[k].isEmpty() && anyNotZero({t.SpecificGravity[k], t.LiquidDensity[k], t.MeABP[k], t.KV100[k],
                                               t.KV210[k], t.CharacteristicVolume[k], t.RackettZ[k], t.SrkOmega[k]});
}

}  // namespace voran
