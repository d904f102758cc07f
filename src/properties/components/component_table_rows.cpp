#include "properties/components/component_table_rows.h"

#include "core/db/db_access.h"
#include "core/db/sql_components.h"
#include "core/util/number_parse.h"
#include "core/util/zero_tolerance.h"
#include "properties/components/component_functions.h"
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

}  // namespace

bool LoadComponentCriticalConstants(const QString& name, int row, const Db& database, ComponentCriticalTable& t)
{
    if (row < 1 || row > t.count())
        return false;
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
