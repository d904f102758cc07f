#include "properties/components/stream_component_tables.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/components/component_lookup.h"
#include "properties/components/component_table_load.h"

#include <algorithm>

namespace voran {

namespace {

// Appends row i of `from` (every column) to `to`; gives its index there.
int appendRow(const ComponentCriticalTable& from, int i, ComponentCriticalTable& to)
{
    to.Tc.append(from.Tc[i]);
    to.Pc.append(from.Pc[i]);
    to.Vc.append(from.Vc[i]);
    to.Zc.append(from.Zc[i]);
    to.Omega.append(from.Omega[i]);
    to.MolarMass.append(from.MolarMass[i]);
    to.Name.append(from.Name[i]);
    to.Fraction.append(from.Fraction[i]);
    to.DatabaseId.append(from.DatabaseId[i]);
    to.DatabaseType.append(from.DatabaseType[i]);
    return to.count();
}

int appendRow(const ComponentIdealGasTable& from, int i, ComponentIdealGasTable& to)
{
    for (auto column : {&ComponentIdealGasTable::A, &ComponentIdealGasTable::B, &ComponentIdealGasTable::C,
                        &ComponentIdealGasTable::D, &ComponentIdealGasTable::E, &ComponentIdealGasTable::F,
                        &ComponentIdealGasTable::G, &ComponentIdealGasTable::MolarMass, &ComponentIdealGasTable::Tmin,
                        &ComponentIdealGasTable::Tmax, &ComponentIdealGasTable::Fraction})
        (to.*column).append((from.*column)[i]);
    to.Name.append(from.Name[i]);
    to.DatabaseId.append(from.DatabaseId[i]);
    to.DatabaseType.append(from.DatabaseType[i]);
    return to.count();
}

int appendRow(const PetroleumFractionTable& from, int i, PetroleumFractionTable& to)
{
    for (auto column : {&PetroleumFractionTable::SpecificGravity, &PetroleumFractionTable::MeABP,
                        &PetroleumFractionTable::KV100, &PetroleumFractionTable::KV210,
                        &PetroleumFractionTable::LiquidDensity, &PetroleumFractionTable::CharacteristicVolume,
                        &PetroleumFractionTable::RackettZ, &PetroleumFractionTable::SrkOmega}) {
        const QList<double>& values = from.*column;
        (to.*column).append(i >= 1 && i < int(values.size()) ? values[i] : 0.0);
    }
    to.Name.append(i >= 1 && i < int(from.Name.size()) ? from.Name[i] : QString());
    return to.count();
}

int findRow(const QString& name, const QList<QString>& names)
{
    for (int r = 1; r < int(names.size()); ++r)
        if (names[r].compare(name, Qt::CaseInsensitive) == 0)
            return r;
    return 0;
}

template <typename Table>
void buildStreamTable(int stream, const Table& main, const QList<Table>& mixtures, Table& out, bool includeAll)
{
    const ComponentList& c = gTask.Components;
    const int master = ValueAt(gTask.Master, stream);
    const int n = std::min(c.Count, main.count());
    for (int k = 1; k <= n; ++k) {
        const double conc = c.ConcCalculated.At(master, k);
        if (ValueAt(c.DatabaseType, k) < 0 || (IsNearZero(conc) && !includeAll))
            continue;
        const int r = appendRow(main, k, out);
        out.Name[r] = ValueAt(c.DatabaseName, k);
        out.MolarMass[r] = ValueAt(c.MolarMass, k);
        out.Fraction[r] = conc;
    }
    for (int j = 1; j <= n; ++j) {
        if (ValueAt(c.DatabaseType, j) >= 0 || j >= int(mixtures.size()))
            continue;
        const double conc = c.ConcCalculated.At(master, j);
        const Table& parts = mixtures[j];
        for (int i = 1; i <= parts.count(); ++i) {
            const double x = parts.Fraction[i];
            if (IsNearZero(x) && !includeAll)
                continue;
            int r = findRow(parts.Name[i], out.Name);
            if (r != 0) {
                out.Fraction[r] += conc * x;
                continue;
            }
            r = appendRow(parts, i, out);
            out.Fraction[r] = conc * x;
        }
    }
}

}  // namespace

bool BuildStreamPetroleumTable(int stream, PetroleumFractionTable& table)
{
    ResizePetroleumFractionTable(0, table);
    if (LoadPetroleumFractionTable() != TableLoadCode::Ok || LoadCriticalConstantTable() != TableLoadCode::Ok)
        return false;
    const ComponentList& c = gTask.Components;
    const int master = ValueAt(gTask.Master, stream);
    const int n = std::min(c.Count, gPetroFractions.count());
    for (int k = 1; k <= n; ++k) {
        if (ValueAt(c.DatabaseType, k) < 0 || IsNearZero(c.ConcCalculated.At(master, k)))
            continue;
        const int r = appendRow(gPetroFractions, k, table);
        table.Name[r] = ValueAt(c.DatabaseName, k);
    }
    static const PetroleumFractionTable kNoParts;
    for (int j = 1; j <= n; ++j) {
        if (ValueAt(c.DatabaseType, j) >= 0 || j >= int(gCriticalMixtures.size()))
            continue;
        const ComponentCriticalTable& names = gCriticalMixtures[j];
        const PetroleumFractionTable& values =
            j < int(gPetroFractionMixtures.size()) ? gPetroFractionMixtures[j] : kNoParts;
        for (int i = 1; i <= names.count(); ++i) {
            if (IsNearZero(names.Fraction[i]) || findRow(names.Name[i], table.Name) != 0)
                continue;
            const int r = appendRow(values, i, table);
            table.Name[r] = names.Name[i];
        }
    }
    return true;
}

bool BuildSingleCriticalTable(int component, ComponentCriticalTable& table)
{
    ResizeCriticalConstantTable(0, table);
    if (LoadCriticalConstantTable() != TableLoadCode::Ok)
        return false;
    ResizeCriticalConstantTable(1, table);
    const ComponentCriticalTable& t = gCritical;
    if (component >= 1 && component <= t.count()) {
        table.Name[1] = t.Name[component];
        table.Tc[1] = t.Tc[component];
        table.Pc[1] = t.Pc[component];
        table.Zc[1] = t.Zc[component];
        table.Omega[1] = t.Omega[component];
    }
    table.Fraction[1] = 1;
    return true;
}

bool BuildStreamCriticalTable(int stream, ComponentCriticalTable& table, bool includeAll)
{
    ResizeCriticalConstantTable(0, table);
    if (LoadCriticalConstantTable() != TableLoadCode::Ok)
        return false;
    buildStreamTable(stream, gCritical, gCriticalMixtures, table, includeAll);
    return true;
}

bool BuildStreamIdealGasTable(int stream, ComponentIdealGasTable& table, bool includeAll)
{
    ResizeIdealGasTable(0, table);
    if (LoadIdealGasTable() != TableLoadCode::Ok)
        return false;
    buildStreamTable(stream, gIdealGas, gIdealGasMixtures, table, includeAll);
    return true;
}

}  // namespace voran
