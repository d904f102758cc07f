/*
 * Builds the SQLite plant file and enters it in the global source and target tables.
 * OpenWhatIfPlant first runs the statements that create, fill and attach the file, and registers
 * PLANT only when none has failed, so a failure leaves gSources and gTargets as they were.
 * AddWhatIfPlantEntries fills both entries and hands back the source one, which then receives the
 * open connection.
 */
#include "scenarios/whatif_plant_db.h"

#include "core/db/db_access.h"
#include "sources/database_connection.h"
#include "sources/date_literals.h"
#include "sources/source_kinds.h"
#include "sources/source_tables.h"

namespace voran::test {

SourceTableEntry& AddWhatIfPlantEntries(int kind)
{
    // The count grows before the resize because the new entry is the one at index Count: from a
    // count of 0 it is gSources[1].
    ++gSources.Count;
    ResizeSourceTableArrays();
    SourceTableEntry& e = gSources[gSources.Count];
    e.ID = QStringLiteral("PLANT");
    e.SRC = kind;
    e.VTAB = QStringLiteral("PLANTVAL");
    e.TCOL = QStringLiteral("tagname");
    e.DCOL = QStringLiteral("timestmp");
    e.VCOL = QStringLiteral("value");
    e.VTP = QStringLiteral("N");
    ++gTargets.Count;
    ResizeTargetTableArrays();
    ExportTargetRow& target = gTargets[gTargets.Count];
    target.ID = QStringLiteral("PLANT");
    target.Kind = kind;
    target.VTAB = QStringLiteral("PLANTVAL");
    return e;
}

bool OpenWhatIfPlant(const QString& path, const QList<PlantValue>& values, QString& why)
{
    Db db = Db::openFile(path, true);
    if (!db.isOpen()) {
        why = QStringLiteral("cannot create ") + path;
        return false;
    }
    QList<SqlStatement> statements {QStringLiteral("CREATE TABLE PLANTVAL (tagname TEXT, timestmp TEXT, value REAL)")};
    for (const PlantValue& v : values)
        statements.append(SqlStatement(QStringLiteral("INSERT INTO PLANTVAL VALUES (?,?,?)"),
                                       {QString::fromLatin1(v.tag),
                                        ClockDateTime(v.time).toString(Qt::ISODateWithMs), v.value}));
    statements.append(SqlStatement(QStringLiteral("ATTACH DATABASE ? AS DBO"), {path}));
    // The first failing statement ends the run; rows inserted before it are not removed here.
    for (const SqlStatement& s : statements) {
        const ExecResult done = RunStatement(db, s);
        if (done.error.failed()) {
            why = s.text + QStringLiteral(": ") + done.error.description;
            return false;
        }
    }
    // Registered as MySQL although the file is SQLite: this kind selects the LIMIT form of the
    // stamp statement, which SQLite accepts, whereas it has no TOP.
    SourceTableEntry& e = AddWhatIfPlantEntries(source_kind::kMySql);
    e.CNN = QStringLiteral("plant");
    e.Connection.set(std::make_unique<DatabaseConnection>(db, e.SRC));
    return true;
}

}  // namespace voran::test
