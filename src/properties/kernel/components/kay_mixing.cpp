#include "properties/kernel/components/kay_mixing.h"

namespace voran {

KayMixture MixKayParts(const std::vector<KayPart>& parts)
{
    KayMixture m;
    double sum = 0;
    for (const KayPart& p : parts) {
        if (!(p.x > 0))
            continue;
        if (p.M == 0 || p.Tc == 0 || p.Pc == 0)
            ++m.Errors;
        sum += p.x;
        m.M += p.x * p.M;
        m.Tc += p.x * p.Tc;
        m.Pc += p.x * p.Pc;
        m.Vc += p.x * p.Vc;
    }
    if (sum <= 0) {
        ++m.Errors;
        m = KayMixture {0, 0, 0, 0, m.Errors};
        return m;
    }
    m.M /= sum;
    m.Tc /= sum;
    m.Pc /= sum;
    m.Vc /= sum;
    return m;
}

}  // namespace voran
