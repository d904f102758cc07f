#pragma once
// Openers of the own database files that hold several tables, and the
// upgrades that bring files of older versions to the current layout.

#include "core/db/db_handle.h"

#include <QList>
#include <QString>

namespace voran {

// The open variants database of the task and whether its file exists.
struct VariantsDb {
    Db database;
    QString statement;  // text of the statement last opened on it (scenario tools)
    bool exists = false;
};
// One component of the run's components cache: its database identifier
// (0 for a key the database does not know), name, type, molar mass and heat
// of formation.
struct CachedComponent {
    int id = 0;
    QString name;
    int type = 0;
    double molarMass = 0;
    double formationHeat = 0;
};
// The open components database and the run's cache of its components: the
// run fills the cache before it solves, and while `cacheActive` is set the
// look-ups answer from it and query only a key not yet cached.
struct ChemDbConnection {
    bool open = false;
    Db database;
    bool cacheActive = false;
    QList<CachedComponent> cache;
};
extern VariantsDb gVariantsDb;
extern ChemDbConnection gChemDb;

// CONF/DSOURCES.DB with SOURCES and TARGETS in the current layout.
bool UpgradeSourcesDatabase(Db& handle);
// Excel sources with format 0 and no value column get format 1.
bool UpdateExcelSourceDefaults(const Db& handle);
// DATA/STRAPS.DB with its eight tables; a damaged file is refused with one
// message (the next start writes it anew).
bool OpenStrapsTable(Db& handle);
bool OpenComponentsDatabase();
bool CheckComponentsDatabase(Db& handle);
void CloseComponentsDatabase();
bool OpenWhatIfDatabase(const QString& path, Db& handle, bool copyTemplate);
// The task's variants file (task folder + name + "@V.DB") into `handle`.
bool OpenVariantsDatabase(Db& handle, bool copyTemplate);
QString VariantsFilePath();
bool HasVariantsFile();
bool VariantsFileExists();
bool RebuildVariantsFile(const QString& path);
// Repair: copies the file to `backup`, makes it anew and copies every row
// back; the backup goes only when every row arrived.
bool CopyVariantsFromBackup(const QString& path, const QString& backup);
// Makes the (removed) variants file anew from nothing, opened in gVariantsDb,
// and copies every row of `backup` into it, VVAL and the highest number given
// included when the backup has them. True when every row arrived.
bool RefillVariantsFile(const QString& backup);

}  // namespace voran
