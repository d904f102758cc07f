#include "core/db/reference_lists.h"

#include "core/config/app_state.h"
#include "core/db/read_only_table.h"
#include "core/db/sql_components.h"
#include "core/db/sql_statement.h"
#include "core/platform/paths.h"

#include <QStringList>

namespace voran {

namespace {

const QString kComponentsFile = QStringLiteral("VFCH.MDB");
const QString kAuxiliaryTablesFile = QStringLiteral("STRAPS.MDB");

StringTable readTwoColumns(const QString& file, const SqlStatement& statement)
{
    return ReadTableReadOnly(paths::join(gFolders.Data, file), statement, 2);
}

StringTable components(const SqlStatement& statement)
{
    return readTwoColumns(kComponentsFile, statement);
}

}  // namespace

StringTable ListCriticalDataCompounds()
{
    return components(SqlListCriticalDataCompounds());
}

StringTable ListFormationHeatCompounds()
{
    return components(SqlListFormationHeatCompounds());
}

StringTable ListCompoundNames()
{
    return components(SqlListCompounds());
}

StringTable ListPureComponents()
{
    return components(SqlListPureComponents());
}

StringTable ListElements()
{
    return components(SqlListElements());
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
