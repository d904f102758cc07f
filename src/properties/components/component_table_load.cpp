#include "properties/components/component_table_load.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/components/component_lookup.h"
#include "properties/components/component_table_mixing.h"
#include "properties/components/component_table_rows.h"
#include "properties/components/component_tables.h"
#include "properties/errors/calc_error_log.h"
#include "properties/streams/calc_error_context.h"

namespace voran {

namespace {

// What differs between the critical and the ideal-gas table.
struct CriticalTableKind {
    using Table = ComponentCriticalTable;
    static Table& main() { return gCritical; }
    static QList<Table>& mixtures() { return gCriticalMixtures; }
    static void resize(int n, Table& t) { ResizeCriticalConstantTable(n, t); }
    static void loadRow(const QString& name, int row, double, Table& t)
    {
        LoadComponentCriticalConstants(name, row, gChemDb.database, t);
    }
    static bool complete(const Table& t, int row) { return IsCriticalRowComplete(t, row); }
    static constexpr int kNoDataCode = kErrorCriticalConstants;
    static constexpr bool kResolvesComponents = true;

    // Writes the pseudo values of a mixture's parts into row k; false when
    // the mixing rule counted an error.
    static bool writeMixture(const Table& parts, const QList<CompositionRow>&, int k, Table& t)
    {
        const MixedCritical m = MixCriticalConstants(parts);
        if (m.Errors != 0)
            return false;
        t.Tc[k] = m.Tc;
        t.Pc[k] = m.Pc;
        t.Vc[k] = m.Vc;
        t.Zc[k] = m.Zc;
        t.Omega[k] = m.Omega;
        t.MolarMass[k] = m.M;
        return true;
    }
};

struct IdealGasTableKind {
    using Table = ComponentIdealGasTable;
    static Table& main() { return gIdealGas; }
    static QList<Table>& mixtures() { return gIdealGasMixtures; }
    static void resize(int n, Table& t) { ResizeIdealGasTable(n, t); }
    static void loadRow(const QString& name, int row, double molarMass, Table& t)
    {
        LoadComponentIdealGasData(name, row, gChemDb.database, molarMass, t);
    }
    static bool complete(const Table& t, int row) { return IsIdealGasRowComplete(t, row); }
    static constexpr int kNoDataCode = kErrorThermalProperties;
    static constexpr bool kResolvesComponents = true;

    static bool writeMixture(const Table& parts, const QList<CompositionRow>&, int k, Table& t)
    {
        const MixedIdealGas m = MixIdealGasConstants(parts);
        if (m.Errors != 0)
            return false;
        t.A[k] = m.A;
        t.B[k] = m.B;
        t.C[k] = m.C;
        t.D[k] = m.D;
        t.E[k] = m.E;
        t.F[k] = m.F;
        t.G[k] = m.G;
        t.Tmin[k] = m.Tmin;
        t.Tmax[k] = m.Tmax;
        t.MolarMass[k] = m.M;
        return true;
    }
};

// The petroleum table has no identity columns beyond the name and is
// filled without resolving the task's components.
struct PetroleumTableKind {
    using Table = PetroleumFractionTable;
    static Table& main() { return gPetroFractions; }
    static QList<Table>& mixtures() { return gPetroFractionMixtures; }
    static void resize(int n, Table& t) { ResizePetroleumFractionTable(n, t); }
    static void loadRow(const QString& name, int row, double, Table& t)
    {
        LoadPetroleumFractionData(name, row, gChemDb.database, t);
    }
    static bool complete(const Table& t, int row) { return IsPetroleumRowComplete(t, row); }
    static constexpr int kNoDataCode = kErrorApiConstants;
    static constexpr bool kResolvesComponents = false;

    // The mixing rule weighs the parts by the mixture's composition.
    static bool writeMixture(const Table& parts, const QList<CompositionRow>& composition, int k, Table& t)
    {
        Fractions x(size_t(composition.size()) + 1, 0.0), M(size_t(composition.size()) + 1, 0.0);
        for (int j = 1; j <= int(composition.size()); ++j) {
            x[size_t(j)] = composition[j - 1].fraction;
            M[size_t(j)] = composition[j - 1].molarMass;
        }
        const MixedPetroleum m = MixPetroleumFractionConstants(x, M, parts);
        if (m.Errors != 0)
            return false;
        t.RackettZ[k] = m.RackettZ;
        t.SrkOmega[k] = m.SrkOmega;
        t.CharacteristicVolume[k] = m.V;
        return true;
    }
};

template <typename Table>
void setIdentity(Table& t, int row, const QString& name, double fraction, double molarMass, int id, int type)
{
    t.Name[row] = name;
    t.Fraction[row] = fraction;
    t.MolarMass[row] = molarMass;
    t.DatabaseId[row] = id;
    t.DatabaseType[row] = type;
}

void setIdentity(PetroleumFractionTable& t, int row, const QString& name, double, double, int, int)
{
    t.Name[row] = name;
}

template <typename Table>
void setDatabaseIdentity(Table& t, int row, int id, int type)
{
    t.DatabaseId[row] = id;
    t.DatabaseType[row] = type;
}

void setDatabaseIdentity(PetroleumFractionTable&, int, int, int) {}

template <typename Table>
void markMixtureRow(Table& t, int row, const QString& name, int id, int type)
{
    t.Name[row] = name;
    t.Fraction[row] = -1;
    setDatabaseIdentity(t, row, id, type);
}

void markMixtureRow(PetroleumFractionTable& t, int row, const QString& name, int, int)
{
    t.Name[row] = name;
}

// The parts of mixture component k into its table and, when the mixing
// rule allows, its pseudo row into the main table.
template <typename Kind>
void loadMixture(int k, const QString& name, int id, int type)
{
    using Table = typename Kind::Table;
    const QList<CompositionRow> parts = LoadComponentComposition(name);
    if (parts.isEmpty() || parts.first().name.isEmpty())
        return;
    Table& partTable = Kind::mixtures()[k];
    Kind::resize(int(parts.size()), partTable);
    for (int j = 1; j <= int(parts.size()); ++j) {
        const CompositionRow& part = parts[j - 1];
        int partType = 0;
        const int partId = FindComponentByName(part.name, partType);
        setIdentity(partTable, j, part.name, part.fraction, part.molarMass, partId, partType);
        Kind::loadRow(part.name, j, part.molarMass, partTable);
        setDatabaseIdentity(partTable, j, partId, partType);
    }
    Table& t = Kind::main();
    if (Kind::writeMixture(partTable, parts, k, t))
        markMixtureRow(t, k, name, id, type);
    ++t.MixtureCount;
}

template <typename Kind>
TableLoadCode loadTable()
{
    using Table = typename Kind::Table;
    Table& t = Kind::main();
    if (t.ValidCount > 0 || t.NoData)
        return TableLoadCode::Ok;
    const ComponentList& c = gTask.Components;
    const int n = c.Count;
    Kind::resize(n, t);
    Kind::mixtures() = QList<Table>(qsizetype(n) + 1);
    if (!OpenComponentsDatabase())
        return TableLoadCode::DatabaseMissing;
    if (Kind::kResolvesComponents && n >= 1 && IsNearZero(ValueAt(c.MolarMass, 1))) {
        ResolveCode code = ResolveCode::Ok;
        ResolveTaskComponents(code);
        if (code != ResolveCode::Ok)
            return static_cast<TableLoadCode>(code);
    }
    for (int k = 1; k <= n; ++k) {
        const QString name = ValueAt(c.DatabaseName, k);
        int id = ValueAt(c.DatabaseId, k);
        int type = ValueAt(c.DatabaseType, k);
        // Looked up for the table only: the task keeps what it holds.
        if (id == 0)
            id = FindComponentByName(name, type);
        if (type >= kComponentCompound && type <= kComponentPetroleumFraction) {
            const double molarMass = ValueAt(c.MolarMass, k);
            setIdentity(t, k, name, -1, molarMass, id, type);
            Kind::loadRow(name, k, molarMass, t);
            setDatabaseIdentity(t, k, id, type);
        } else if (type == kComponentMixture) {
            loadMixture<Kind>(k, name, id, type);
        } else {
            Beep();
        }
        if (Kind::complete(t, k))
            ++t.ValidCount;
    }
    if (t.ValidCount == 0) {
        t.NoData = true;
        gCalcError.ErrorCode = Kind::kNoDataCode;
        LogCalcError(QString(), true);
    }
    return TableLoadCode::Ok;
}

}  // namespace

TableLoadCode LoadCriticalConstantTable()
{
    return loadTable<CriticalTableKind>();
}

TableLoadCode LoadIdealGasTable()
{
    return loadTable<IdealGasTableKind>();
}

TableLoadCode LoadPetroleumFractionTable()
{
    return loadTable<PetroleumTableKind>();
}

}  // namespace voran
