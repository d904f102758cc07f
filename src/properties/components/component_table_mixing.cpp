#include "properties/components/component_table_mixing.h"

#include "core/util/util.h"

namespace voran {

namespace {

template <typename List>
double at(const List& list, int i)
{
    return i >= 0 && i < int(list.size()) ? list[i] : 0.0;
}

template <typename List>
MixedCritical mixCritical(const List& x, const List& M, const ComponentCriticalTable& t)
{
    std::vector<CriticalPart> parts;
    for (int i = 1; i <= t.count(); ++i)
        parts.push_back({at(x, i), at(M, i), t.Tc[i], t.Pc[i], t.Zc[i], t.Omega[i]});
    return MixCriticalParts(parts, ZeroTolerance());
}

}  // namespace

MixedCritical MixCriticalConstants(const Fractions& fractions, const Fractions& molarMasses,
                                   const ComponentCriticalTable& table)
{
    return mixCritical(fractions, molarMasses, table);
}

MixedCritical MixCriticalConstants(const ComponentCriticalTable& parts)
{
    return mixCritical(parts.Fraction, parts.MolarMass, parts);
}

KayMixture MixKayRule(const Fractions& fractions, const Fractions& molarMasses, const ComponentCriticalTable& t)
{
    std::vector<KayPart> parts;
    for (int i = 1; i <= t.count(); ++i)
        parts.push_back({at(fractions, i), at(molarMasses, i), t.Tc[i], t.Pc[i], t.Vc[i]});
    return MixKayParts(parts);
}

MixedIdealGas MixIdealGasConstants(const ComponentIdealGasTable& t)
{
    std::vector<IdealGasPart> parts;
    for (int i = 1; i <= t.count(); ++i)
        parts.push_back({t.Fraction[i], t.MolarMass[i], t.A[i], t.B[i], t.C[i], t.D[i], t.E[i], t.F[i], t.G[i],
                         t.Tmin[i], t.Tmax[i]});
    return MixIdealGasParts(parts, ZeroTolerance());
}

MixedPetroleum MixPetroleumFractionConstants(const Fractions& fractions, const Fractions& molarMasses,
                                             const PetroleumFractionTable& t)
{
    std::vector<PetroleumPart> parts;
    for (int i = 1; i <= t.count(); ++i)
        parts.push_back({at(fractions, i), at(molarMasses, i), t.CharacteristicVolume[i], t.RackettZ[i], t.SrkOmega[i]});
    return MixPetroleumParts(parts, ZeroTolerance());
}

}  // namespace voran
