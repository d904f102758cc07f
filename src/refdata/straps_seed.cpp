/*
 * Builds the auxiliary tables file for a new installation and fills it with water data.
 * StrapsDatabase bundles the file name, a table to look for and buildStrapsDatabase as a callback,
 * and EnsureStrapsDatabase hands that bundle to the shared seeding code. The callback makes the
 * eight tables first, because the test for existing rows and the water inserts both need them.
 * Water rows go in through writeWaterTables, in one transaction.
 */
#include "refdata/straps_seed.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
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

// Gathers the statements of both water tables before running the first one, so a failing insert
// rolls back density and viscosity together.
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
            // Each matching row overwrites this, so the description uses the source of the last
            // one.
            source = data.cell(row, QStringLiteral("SOURCE"));
            statements << SqlInsertStrapRow(1, id, names.points,
                                            {id, data.cell(row, QStringLiteral("T_C")), data.cell(row, QStringLiteral("VALUE"))});
        }
        // The fixed text takes 17 of the 32 characters, which leaves 15 for the source remark; a
        // longer remark is cut.
        const QString description = (QStringLiteral("Water 101325 Pa, ") + SourceRemark(source)).left(32);
        // Prepending puts both headers ahead of the points: the final order is VISC header, DENS
        // header, DENS points, VISC points.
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

const QStringList kStrapTables = {"TANK", "TANK2", "DENS", "DENS2", "VISC", "VISC2", "AUX", "AUX2"};

// The eight tables in the new file `building` (from the template in CONF
// where there is one) and the water tables where the template holds neither
// a density nor a viscosity table.
bool buildStrapsDatabase(const QString& building)
{
    Db db;
    for (const QString& table : kStrapTables) {
        if (!OpenOrCreateDatabase(building, table, db, true)) {
            CloseObject(db);
            dbReport().showError(GetText(1834) + QStringLiteral(" - ") + table,
                                 paths::databaseFile(QStringLiteral("STRAPS.MDB")));
            return false;
        }
    }
    bool ok = true;
    // Either header table holding a row is enough to skip the water data, so a template's own
    // tables are not mixed with it.
    if (RetrieveStrValue(db, SqlSelectStrapHeaders(QStringLiteral("DENS")), false).isEmpty() &&
        RetrieveStrValue(db, SqlSelectStrapHeaders(QStringLiteral("VISC")), false).isEmpty())
        ok = writeWaterTables(db);
    CloseObject(db);
    return ok;
}

}  // namespace

SeededDatabase StrapsDatabase()
{
    return SeededDataFile(QStringLiteral("STRAPS.MDB"), QStringLiteral("TANK"), false, buildStrapsDatabase, 9380);
}

bool EnsureStrapsDatabase(const QString& title, bool emptyToo)
{
    return EnsureSeededDatabase(StrapsDatabase(), title, emptyToo);
}

}  // namespace voran
