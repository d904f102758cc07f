#include "properties/brine/brine_salinity.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/basis/component_list_guard.h"
#include "properties/basis/component_method_fractions.h"
#include "properties/basis/stream_composition.h"
#include "properties/components/component_lookup.h"
#include "properties/streams/calc_error_context.h"

#include <cmath>
#include <optional>

namespace voran {

namespace {

constexpr int kMassBasis = 0;
constexpr int kMoleBasis = 1;

bool MoleToMass(const Fractions& x, Fractions& w)
{
    const Fractions m = TaskMolarMasses();
    const int n = ComponentCount(x);
    w.assign(x.size(), 0.0);
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        if (x[i] != 0 && !(m[i] > 0))
            return false;
        w[i] = x[i] * m[i];
        sum += w[i];
    }
    if (!(sum > 0)) {
        gCalcError.ErrorCode = kErrorComposition;
        return false;
    }
    for (int i = 1; i <= n; ++i)
        w[i] /= sum;
    return true;
}

// A mixture, or a component whose database entry is not known yet and may be
// one.
bool MayHoldMixtures()
{
    const ComponentList& c = gTask.Components;
    for (int i = 1; i <= c.Count; ++i)
        if (ValueAt(c.DatabaseType, i) < 0 || ValueAt(c.DatabaseId, i) == 0)
            return true;
    return false;
}

}  // namespace

void GetStreamMassFractions(int stream, Fractions& w, bool& failed, bool measured)
{
    const ComponentList& c = gTask.Components;
    w.assign(size_t(std::max(c.Count, 0)) + 1, 0.0);
    failed = true;
    if (c.Count == 1) {
        w[1] = 1;
        failed = !(ValueAt(c.MolarMass, 1) > 0);
        return;
    }
    const Fractions conc = GetStreamConcentrations(stream, measured);
    switch (ValueAt(gTask.ConcBasis, CompositionStreamOf(stream))) {
    case kMassBasis: {
        double sum = 0;
        for (int i = 1; i <= ComponentCount(conc); ++i)
            sum += conc[i];
        w = conc;
        failed = !(sum > 0);
        return;
    }
    case kMoleBasis:
        failed = !MoleToMass(conc, w);
        return;
    default:
        return;
    }
}

bool GetStreamSalinity(int stream, double& S, bool measured)
{
    S = 0;
    const TaskModel& t = gTask;
    if (ValueAt(t.Energy, stream) == 1 || t.Components.Count <= 1)
        return false;
    const int sodiumChloride = FindTaskComponent(QStringLiteral("Sodium chloride"));
    const int salinity = FindTaskComponent(QStringLiteral("Salinity"));
    if (sodiumChloride == 0 && salinity == 0)
        return false;
    const int water = GetWaterComponentIndex();
    if (water == 0)
        return false;

    // The expansion of mixtures rewrites the component list for the moment of
    // the call; a task without mixtures is read as it stands.
    std::optional<ComponentListGuard> restore;
    if (MayHoldMixtures()) {
        restore.emplace();
        if (!ExpandStreamMixtures(stream))
            return false;
    }
    Fractions w;
    bool failed = false;
    GetStreamMassFractions(stream, w, failed, measured);
    if (failed)
        return false;
    const double salt = w[sodiumChloride] + w[salinity];  // entry 0 holds nothing
    if (IsNearZero(w[water]) || IsNearZero(salt))
        return false;
    double m = 0;
    for (int i = 1; i <= ComponentCount(w); ++i)
        if (i != water)
            m += w[i];
    S = 1000 * m / (m + w[water]);
    if (!std::isfinite(S)) {
        S = 0;
        return false;
    }
    return true;
}

}  // namespace voran
