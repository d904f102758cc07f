#include "refdata/straps_seed.h"

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/db/sql_straps.h"
#include "core/platform/paths.h"
#include "refdata/reference_tables.h"
#include "refdata/straps_edits.h"

#include <QFileInfo>
#include <QSqlDatabase>

namespace voran {

namespace {

// The seeded tables: their ID, the description before the source's short
// text, and their units.
struct WaterTable {
    int kind;
    const char* rows;  // TABLE cell of the shipped rows
    const char* yUnit;
};

constexpr WaterTable kWaterTables[] = {{kStrapDensity, "DENS", "KG/M^3"}, {kStrapViscosity, "VISC", "PAS"}};

bool writeWaterTables(const Db& db)
{
    const ReferenceTable data = LoadReferenceTable(QStringLiteral("WATERTABLES"));
    QList<SqlStatement> statements;
    for (const WaterTable& w : kWaterTables) {
        const StrapTableNames names = StrapTablesOfKind(w.kind);
        const QString id = QStringLiteral("H2O");
        QString source;
        for (const QStringList& row : data.rows) {
            if (data.cell(row, QStringLiteral("TABLE")) != QLatin1String(w.rows))
                continue;
            source = data.cell(row, QStringLiteral("SOURCE"));
            statements << SqlInsertStrapRow(1, id, names.points,
                                            {id, data.cell(row, QStringLiteral("T_C")), data.cell(row, QStringLiteral("VALUE"))});
        }
        const QString description = (QStringLiteral("Water 101325 Pa, ") + SourceRemark(source)).left(32);
        statements.prepend(SqlInsertStrapRow(0, id, names.header,
                                             {id, description, QStringLiteral("C"), QLatin1String(w.yUnit)}));
    }
    QSqlDatabase connection = db.connection();
    connection.transaction();
    for (const SqlStatement& s : statements) {
        if (RunStatement(db, s).error.failed()) {
            connection.rollback();
            return false;
        }
    }
    return connection.commit();
}

}  // namespace

bool EnsureStrapsDatabase()
{
    const QString mdb = paths::join(gFolders.Data, QStringLiteral("STRAPS.MDB"));
    if (QFileInfo::exists(paths::databaseFile(mdb)))
        return true;
    Db db;
    if (!OpenStrapsTable(db) || !db.isOpen())
        return QFileInfo::exists(paths::databaseFile(mdb));
    // A template copied from CONF may hold tables of its own: they stay.
    if (RetrieveStrValue(db, SqlSelectStrapHeaders(QStringLiteral("DENS")), false).isEmpty() &&
        RetrieveStrValue(db, SqlSelectStrapHeaders(QStringLiteral("VISC")), false).isEmpty())
        writeWaterTables(db);
    return true;
}

}  // namespace voran
