#include "properties/units/strap_table_units.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/platform/platform.h"
#include "core/units/units.h"

namespace voran {

bool ReadStrapTableUnits(const QString& tableId, const QString& tableKind, StrapTableUnits& units) {
    units = StrapTableUnits{};
    const QString kind = tableKind.trimmed().toUpper();
    static const QStringList kHeaderTables = {"TANK", "DENS", "VISC", "AUX"};
    if (!kHeaderTables.contains(kind)) return false;
    const QString file = paths::resolve(paths::databaseFile(paths::join(gFolders.Data, QStringLiteral("STRAPS.MDB"))));
    if (!paths::exists(file)) return false;
    Db db = Db::openFile(file, false, nullptr, true);
    if (!db.isOpen()) return false;
    const SqlStatement select =
        SqlBuilder().sql("SELECT XUNIT, YUNIT FROM ").name(kind).sql(" WHERE ID = ").value(tableId).build();
    bool found = false;
    const QStringList row = RetrieveRowValues_JET(db, select, false, &found);
    CloseObject(db);
    if (!found || row.size() < 2 || row.at(0).trimmed().isEmpty()) return false;
    units.xUnit = row.at(0).trimmed();
    units.yUnit = row.at(1).trimmed();
    QString subkind;
    units.xKind = IdentifyUnitQuantity(units.xUnit, subkind);
    units.yKind = IdentifyUnitQuantity(units.yUnit, subkind);
    return !units.xKind.isEmpty() && !units.yKind.isEmpty();
}

QString GetStrapTableUnitKind(const QString& tableId, const QString& tableKind, bool xAxis) {
    StrapTableUnits units;
    const QString kind = tableKind.trimmed().isEmpty() ? QStringLiteral("AUX") : tableKind;
    ReadStrapTableUnits(tableId, kind, units);
    return xAxis ? units.xKind : units.yKind;
}

}  // namespace voran
