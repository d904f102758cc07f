#include "properties/components/component_table_rows.h"

#include "core/db/db.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/components/component_functions.h"
#include "properties/components/component_lookup.h"
#include "properties/components/component_table_load.h"
#include "properties/petro/petro_wrappers.h"

namespace voran {

namespace {

constexpr double kPascalPerMegapascal = 1e6;

bool readNumber(const QStringList& row, int column, double& value)
{
    value = 0;
    return column < row.size() && TryParseNumber(row.at(column).trimmed(), value);
}

// The critical constants of a database compound (TYPE >= 0, Pc > 0) by name.
bool criticalFromDatabase(const Db& database, const QString& name, double& Tc, double& Pc, double& Zc, double& omega)
{
    bool found = false;
    const QStringList row = RetrieveRowValues_JET(database, SqlSelectCriticalConstants(name.trimmed()), false, &found);
    if (!found)
        return false;
    if (!(readNumber(row, 0, Tc) && readNumber(row, 1, Pc) && readNumber(row, 2, Zc) && readNumber(row, 3, omega)))
        return false;
    Pc *= kPascalPerMegapascal;
    return true;
}

int databaseIdOf(const Db& database, const QString& name)
{
    if (name.trimmed().isEmpty())
        return 0;
    bool found = false;
    const QStringList row = RetrieveRowValues_JET(database, SqlSelectComponentByName(name.trimmed()), false, &found);
    return found && !row.isEmpty() ? row.at(0).trimmed().toInt() : 0;
}

// The petroleum row of a fraction by name: a task component's row, else a
// mixture part's own row.
bool findPetroleumRow(const QString& name, double& meabp, double& sg)
{
    auto search = [&](const PetroleumFractionTable& t) {
        for (int r = 1; r <= t.count(); ++r)
            if (t.Name[r].compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
                meabp = t.MeABP[r];
                sg = t.SpecificGravity[r];
                return true;
            }
        return false;
    };
    if (search(gPetroFractions))
        return true;
    for (const PetroleumFractionTable& parts : gPetroFractionMixtures)
        if (search(parts))
            return true;
    return false;
}

// Tc, Pc and the acentric factor of a petroleum fraction from its mean
// average boiling point and specific gravity (procedures 4D3.1, 4D4.1,
// 2B3.1, each only after the one before succeeded).
bool criticalFromFraction(const QString& name, double& Tc, double& Pc, double& omega)
{
    if (LoadPetroleumFractionTable() != TableLoadCode::Ok)
        return false;
    double meabp = 0, sg = 0;
    if (!findPetroleumRow(name, meabp, sg))
        return false;
    return CallPROC4D3_1(kPetroSI, kPetroSI, meabp, sg, Tc) == 0 &&
           CallPROC4D4_1(kPetroSI, kPetroSI, meabp, sg, Pc) == 0 && CallPROC2B3_1(kPetroSI, meabp, sg, 0, omega) == 0;
}

double centistokesToM2PerS(double cst)
{
    return ConvertKinematicViscosity(QStringLiteral("CST"), QStringLiteral("M^2/S"), cst).value();
}

// The PETRO row of a component: SPGR, MEABP [K], KV100 and KV210 [cSt]; false
// when there is none or none of the four reads as a number.
bool petroleumFromDatabase(const Db& database, int id, double values[4])
{
    if (!database.isOpen() || id == 0)
        return false;
    bool found = false;
    const QStringList row = RetrieveRowValues_JET(
        database, SqlSelectComponents(6, QString::number(id), QString(), QString(), true, QString()), false, &found);
    if (!found)
        return false;
    bool any = false;
    for (int i = 0; i < 4; ++i)
        any = readNumber(row, i, values[i]) || any;
    return any;
}

// Replaces each liquid-density parameter that is -1 or 0 by its critical
// counterpart.
void replaceMissing(double& rackettZ, double& srkOmega, double& volume, double Zc, double omega, double Vc)
{
    auto missing = [](double v) { return IsNearZero(v) || v == -1.0; };
    if (missing(rackettZ))
        rackettZ = Zc;
    if (missing(srkOmega))
        srkOmega = omega;
    if (missing(volume))
        volume = Vc;
}

}  // namespace

bool LoadPetroleumFractionData(const QString& name, int row, const Db& database, PetroleumFractionTable& t)
{
    if (row < 1 || row > t.count())
        return false;
    for (QList<double>* column : {&t.SpecificGravity, &t.MeABP, &t.KV100, &t.KV210, &t.LiquidDensity,
                                  &t.CharacteristicVolume, &t.RackettZ, &t.SrkOmega})
        (*column)[row] = 0;

    double stored[4] = {};
    const bool fromDatabase =
        database.isOpen() && petroleumFromDatabase(database, databaseIdOf(database, name), stored);
    if (fromDatabase) {
        t.SpecificGravity[row] = stored[0];
        t.MeABP[row] = stored[1];
        t.KV100[row] = centistokesToM2PerS(stored[2]);
        t.KV210[row] = centistokesToM2PerS(stored[3]);
        int code = 0;
        t.LiquidDensity[row] = SpecificGravityToDensity(kPetroSI, stored[0], code);
    }

    const QString libraryName = GetLibraryComponentName(name);
    double rackettZ = 0, srkOmega = 0, volume = 0;
    bool answered = CallTAB6A2_14(kPetroSI, libraryName, rackettZ, srkOmega, volume) == 0;
    if (!answered || rackettZ == -1.0 || srkOmega == -1.0 || volume == -1.0) {
        double Tc = 0, Pc = 0, Vc = 0, Zc = 0, omega = 0;
        answered = CallTABCRIT(kPetroSI, libraryName, Tc, Pc, Vc, Zc, omega) == 0;
        if (!answered && database.isOpen()) {
            answered = criticalFromDatabase(database, name, Tc, Pc, Zc, omega);
            if (answered && IsPositive(Tc) && IsPositive(Pc) && IsPositive(Zc))
                Vc = kComponentGasConstant * Tc * Zc / Pc;
        }
        if (answered)
            replaceMissing(rackettZ, srkOmega, volume, Zc, omega, Vc);
    }
    if (answered) {
        t.RackettZ[row] = rackettZ;
        t.SrkOmega[row] = srkOmega;
        t.CharacteristicVolume[row] = volume;
    }
    return fromDatabase || answered;
}

bool LoadComponentCriticalConstants(const QString& name, int row, const Db& database, ComponentCriticalTable& t)
{
    if (row < 1 || row > t.count())
        return false;
    int type = t.DatabaseType[row];
    t.Tc[row] = t.Pc[row] = t.Vc[row] = t.Zc[row] = t.Omega[row] = 0;
    t.DatabaseId[row] = t.DatabaseType[row] = 0;
    double Tc = 0, Pc = 0, Vc = 0, Zc = 0, omega = 0;
    bool answered = database.isOpen() && criticalFromDatabase(database, name, Tc, Pc, Zc, omega);
    if (answered) {
        if (IsPositive(Tc) && IsPositive(Pc) && IsPositive(Zc))
            Vc = kComponentGasConstant * Tc * Zc / Pc;
    } else {
        answered = CallTABCRIT(kPetroSI, GetLibraryComponentName(name), Tc, Pc, Vc, Zc, omega) == 0;
    }
    // A row filled outside the table loaders (the component editor) does not
    // know its type: the database tells it.
    if (!answered && type == 0 && database.isOpen())
        FindComponentByName(name, type);
    if (!answered && type == kComponentPetroleumFraction) {
        // What the failed look-ups left: the library leaves its outputs alone.
        Tc = Pc = Vc = Zc = omega = 0;
        answered = criticalFromFraction(name, Tc, Pc, omega);
    }
    if (!answered)
        return false;
    t.Tc[row] = Tc;
    t.Pc[row] = Pc;
    t.Vc[row] = Vc;
    t.Zc[row] = Zc;
    t.Omega[row] = omega;
    return true;
}

bool LoadComponentIdealGasData(const QString& name, int row, const Db& database, double molarMass,
                               ComponentIdealGasTable& t)
{
    if (row < 1 || row > t.count())
        return false;
    double* coefficients[] = {&t.A[row], &t.B[row], &t.C[row], &t.D[row], &t.E[row], &t.F[row], &t.G[row]};
    for (double* c : coefficients)
        *c = 0;
    t.Tmin[row] = t.Tmax[row] = 0;

    double v[7] = {};
    double tMin = 0, tMax = 0;
    if (CallTAB7A1_2(kPetroSI, GetLibraryComponentName(name), v[0], v[1], v[2], v[3], v[4], v[5], v[6], tMin, tMax) ==
        0) {
        for (int i = 0; i < 7; ++i)
            *coefficients[i] = v[i] * molarMass;
        t.Tmin[row] = tMin;
        t.Tmax[row] = tMax;
        return true;
    }

    if (!database.isOpen())
        return false;
    const int id = t.DatabaseId[row] != 0 ? t.DatabaseId[row] : databaseIdOf(database, name);
    if (id == 0)
        return false;
    bool found = false;
    const QStringList cp = RetrieveRowValues_JET(
        database, SqlSelectComponents(3, QString::number(id), QString(), QString(), true, QString()), false, &found);
    if (!found)
        return false;
    // Cp = a + b T + c T^2 + d T^3 + e T^4 in J/(mol K) integrates to H in
    // J/kmol: (a T + b/2 T^2 + ...) x 1000.
    for (int i = 0; i < 5; ++i) {
        double c = 0;
        readNumber(cp, i, c);
        *coefficients[i + 1] = 1000 * c / (i + 1);
    }
    return true;
}

}  // namespace voran
