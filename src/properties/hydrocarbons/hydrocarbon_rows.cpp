#include "properties/hydrocarbons/hydrocarbon_rows.h"

#include "core/task/task.h"
#include "properties/basis/stream_composition.h"
#include "properties/components/component_lookup.h"
#include "properties/components/component_table_load.h"
#include "properties/components/composition_classes.h"
#include "properties/streams/calc_error_context.h"

namespace voran {

bool PackRows(const Fractions& x, const ComponentCriticalTable& critical, const PetroleumFractionTable* petroleum,
              PackedRows& out, bool (*keep)(const QString& name))
{
    out = PackedRows {};
    double sum = 0.0;
    const int n = std::min(ComponentCount(x), critical.count());
    for (int i = 1; i <= n; ++i) {
        if (!(x[size_t(i)] > 0.0))
            continue;
        const QString& name = critical.Name[i];
        if (keep != nullptr && !keep(name))
            continue;
        out.row.push_back(i);
        out.names << name;
        out.x.push_back(x[size_t(i)]);
        out.Tc.push_back(critical.Tc[i]);
        out.Pc.push_back(critical.Pc[i]);
        out.Vc.push_back(critical.Vc[i]);
        out.Zc.push_back(critical.Zc[i]);
        out.omega.push_back(critical.Omega[i]);
        out.M.push_back(critical.MolarMass[i]);
        if (petroleum != nullptr) {
            const double srk = ValueAt(petroleum->SrkOmega, i);
            out.rackettZ.push_back(ValueAt(petroleum->RackettZ, i));
            out.characteristicVolume.push_back(ValueAt(petroleum->CharacteristicVolume, i));
            out.srkOmega.push_back(srk != 0.0 ? srk : critical.Omega[i]);
        }
        sum += x[size_t(i)];
    }
    if (out.row.empty() || !(sum > 0.0))
        return false;
    for (double& v : out.x)
        v /= sum;
    return true;
}

double FailMethod(int code, int& status)
{
    if (code != 0)
        gCalcError.ErrorCode = code;
    status = -1;
    return 0.0;
}

bool LeadingPetroleumFraction(int stream, const Fractions& x, int& row)
{
    row = 0;
    int leading = 0;
    const bool ok = LoadPetroleumFractionTable() == TableLoadCode::Ok && gPetroFractions.ValidCount > 0 &&
                    ClassifyComposition(stream, x, leading) == kCompositionPetroleum && leading != 0 &&
                    ValueAt(gPetroFractions.MeABP, leading) > 0.0 &&
                    ValueAt(gPetroFractions.SpecificGravity, leading) > 0.0;
    if (!ok) {
        gCalcError.ErrorCode = kErrorApiConstants;
        return false;
    }
    row = leading;
    return true;
}

Fractions TableFractions(const ComponentCriticalTable& table)
{
    Fractions x(size_t(table.count() + 1), 0.0);
    for (int i = 1; i <= table.count(); ++i)
        x[size_t(i)] = ValueAt(table.Fraction, i);
    return x;
}

bool IsWaterComponentName(const QString& name)
{
    return name == QLatin1String("Water") || name == QLatin1String("Steam");
}

double MeanMolarMassOf(const Fractions& x)
{
    if (!EnsureTaskMolarMasses())
        return 0.0;
    const Fractions M = TaskMolarMasses();
    double sum = 0.0, weighted = 0.0;
    for (int i = 1; i <= ComponentCount(x) && i < int(M.size()); ++i) {
        if (!(x[size_t(i)] > 0.0))
            continue;
        sum += x[size_t(i)];
        weighted += x[size_t(i)] * M[size_t(i)];
    }
    return sum > 0.0 ? weighted / sum : 0.0;
}

}  // namespace voran
