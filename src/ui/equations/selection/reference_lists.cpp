// Lists of the reference databases: the chemical components file and the
// auxiliary tables file of the data folder. Both are read-only here; a
// missing file, a missing table or a failing statement gives the empty table.
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_support.h"

#include "core/config/app_state.h"
#include "core/db/sql_statement.h"
#include "core/platform/paths.h"


namespace voran {

namespace {

const QString kComponentsFile = QStringLiteral("VFCH.MDB");
const QString kAuxiliaryTablesFile = QStringLiteral("STRAPS.MDB");

StringTable readTwoColumns(const QString& file, const SqlStatement& statement)
{
    return ReadTableReadOnly(paths::join(gFolders.Data, file), statement, 2);
}

StringTable components(const char* sql)
{
    return readTwoColumns(kComponentsFile, SqlStatement(QString::fromLatin1(sql)));
}

}  // namespace

StringTable ListCriticalDataCompounds()
{
    return components("SELECT DISTINCT CC.NAME, CC.CAS FROM CHEMCOMP CC, BWR B, CRIT K "
                      "WHERE CC.TYPE >= 0 AND B.IDX = CC.COUNT AND B.A0 > 0 AND K.IDX = CC.COUNT AND K.PC > 0 "
                      "ORDER BY CC.NAME");
}

StringTable ListFormationHeatCompounds()
{
    return components("SELECT DISTINCT CC.NAME, CC.CAS FROM CHEMCOMP CC, FHEAT F "
                      "WHERE CC.TYPE = 0 AND F.IDX = CC.COUNT AND F.HEAT IS NOT NULL ORDER BY CC.NAME");
}

StringTable ListCompoundNames()
{
    return components("SELECT NAME, CAS FROM CHEMCOMP ORDER BY NAME");
}

StringTable ListPureComponents()
{
    return components("SELECT NAME, CAS FROM CHEMCOMP WHERE TYPE <> -1 ORDER BY NAME");
}

StringTable ListElements()
{
    return components("SELECT ID, NAME FROM CHEMELEM ORDER BY ID");
}

StringTable ListAuxiliaryTableIds(const QString& table)
{
    static const QStringList known = {QStringLiteral("TANK"), QStringLiteral("DENS"), QStringLiteral("VISC"),
                                      QStringLiteral("AUX")};
    if (!known.contains(table))
        return EmptyStringTable(2);
    return readTwoColumns(kAuxiliaryTablesFile,
                          SqlBuilder().sql(QStringLiteral("SELECT ID, DESCR FROM ")).name(table).sql(QStringLiteral(" ORDER BY ID")));
}

}  // namespace voran
