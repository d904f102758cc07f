#include "properties/components/composition_classes.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/components/component_lookup.h"

#include <algorithm>

namespace voran {

namespace {

void takeIfLarger(int k, double x, int& leading, double& largest)
{
    if (x > largest) {
        leading = k;
        largest = x;
    }
}

bool isFixed(int stream, int k)
{
    const int master = ValueAt(gTask.Master, stream);
    return gTask.Components.ConcType.At(master, k).trimmed().compare(QLatin1String("F"), Qt::CaseInsensitive) == 0;
}

}  // namespace

CompositionScan ScanComposition(int stream, const Fractions& fractions)
{
    CompositionScan s;
    double mixture = -1, compound = -1, byMass = -1, petroleum = -1;
    const ComponentList& c = gTask.Components;
    const int n = std::min(c.Count, ComponentCount(fractions));
    for (int k = 1; k <= n; ++k) {
        const double x = fractions[k];
        if (!IsPositive(x))
            continue;
        ++s.Count;
        if (IsNearZero(ValueAt(c.MolarMass, k))) {
            ResolveCode code = ResolveCode::Ok;
            ResolveTaskComponents(code);
        }
        const int type = ValueAt(c.DatabaseType, k);
        if (type < 0)
            takeIfLarger(k, x, s.LeadingMixture, mixture);
        else if (type == kComponentCompound)
            takeIfLarger(k, x, s.LeadingCompound, compound);
        else if (type == kComponentByMassComposition)
            takeIfLarger(k, x, s.LeadingByMass, byMass);
        else
            takeIfLarger(k, x, s.LeadingPetroleum, petroleum);
        if (IsNearZero(x - 1) && isFixed(stream, k))
            break;
    }
    return s;
}

int ClassifyComposition(int stream, const Fractions& fractions, int& leading)
{
    const CompositionScan s = ScanComposition(stream, fractions);
    leading = 0;
    if (s.Count == 0) {
        Beep();
        return kCompositionEmpty;
    }
    if (s.Count == 1) {
        if (s.LeadingCompound != 0) {
            leading = s.LeadingCompound;
            return kCompositionCompound;
        }
        if (s.LeadingPetroleum != 0) {
            leading = s.LeadingPetroleum;
            return kCompositionPetroleum;
        }
        if (s.LeadingMixture != 0) {
            leading = s.LeadingMixture;
            return kCompositionMixture;
        }
        return kCompositionByMass;
    }
    if (s.LeadingCompound != 0 && s.LeadingByMass == 0 && s.LeadingPetroleum == 0) {
        leading = s.LeadingCompound;
        return s.LeadingMixture == 0 ? kCompositionCompounds : kCompositionWithMixtures;
    }
    leading = std::max({s.LeadingCompound, s.LeadingPetroleum, s.LeadingMixture});
    return kCompositionOther;
}

}  // namespace voran
