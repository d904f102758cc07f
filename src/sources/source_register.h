#pragma once
// The register of plant data sources and export targets, CONF/DSOURCES.DB
// (tables SOURCES and TARGETS), and the in-memory tables loaded from it
// (gSources, gTargets: source_tables.h).
//
// Every user of the register tests gSources.Count (gTargets.Count) for 0 and
// then loads the table, or looks an ID up through FindSourceIndex and
// FindTargetIndex, which do so themselves. Closing the source connections and
// resetting the targets empty the tables again, so the next user reloads them.
// The register file is opened per operation and never kept open.
//
// Results of the store operations: 0 stored, 1 no row was changed (the
// statement failed or matched nothing), 2 the register could not be opened.
// Their messages go through ShowError (a run-log line when unattended).

#include "core/db/db.h"

#include <QString>
#include <QStringList>

namespace voran {

// The register file's name as the program names it ("CONF/DSOURCES.MDB"; the
// file used is DSOURCES.DB beside it).
QString SourcesRegisterPath();

// Loads gSources: every source for an empty or unknown kind key, else the
// sources of that kind ("ORA" .. "MSQL", "PGS"), in ID order. In interactive
// use the register is first created or brought to the current layout. A
// register that cannot be read loads nothing (Count 0). Every connection the
// table held before is closed; the text-file cache is emptied.
void LoadSources(const QString& kindKey);
// Loads gTargets: every target whose source is registered, in ID order.
void LoadTargets();
// Fill the tables from the rows of a register query ([row][column], an empty
// table being one row whose first cell is empty).
void FillSourceTable(const RowTable& rows);
void FillTargetTable(const RowTable& rows);

// The entry among entries 1..count whose ID (idOf(i)) equals `id`, compared
// trimmed and without regard to case (beyond ASCII too); 0 when the ID is
// empty or not there. Nothing is loaded.
template <class IdOf>
int FindEntryById(int count, const QString& id, IdOf idOf)
{
    const QString key = id.trimmed().toCaseFolded();
    if (key.isEmpty())
        return 0;
    for (int i = 1; i <= count; ++i)
        if (idOf(i).trimmed().toCaseFolded() == key)
            return i;
    return 0;
}

// The entry of an ID, compared without regard to case (beyond ASCII too),
// loading the table first when it is empty; 0 when the ID is empty or not
// registered.
int FindSourceIndex(const QString& id);
int FindTargetIndex(const QString& id);

// Stores source entry i over the row stored under oldId (empty: its own ID),
// inserting it when no such row exists.
int SaveSourceRecord(int i, const QString& oldId);
// Stores a new source entry i: the insert first, then the update.
int AddSourceRecord(int i);
int DeleteSourceRecord(const QString& id);
// Stores target entry i under its own ID; messages only with showMessages.
int SaveTargetRecord(int i, bool showMessages);
int DeleteTargetRecord(const QString& id, bool showMessages);
// Gives the stored target row of oldId the ID newId (a source renamed).
int RenameTargetRecord(const QString& oldId, const QString& newId, bool showMessages);

// The outcome of storing the whole target table (StoreTargetTable).
struct TargetTableStore {
    bool stored = false;       // every row written, in one transaction
    QString message;           // why nothing was stored, for the user; empty when stored
    int removedOrphans = 0;    // stored targets whose source is no longer registered, deleted
    QStringList unregistered;  // IDs of entries not stored: no source of that ID is registered
};
// Makes TARGETS hold exactly the entries of gTargets whose source is
// registered (IDs compared without regard to case): the stored targets whose
// source is gone and those no longer in the table are deleted, every entry is
// updated or inserted. One transaction: when a statement fails, or the
// register cannot be opened, nothing is changed and the message says which
// row failed.
TargetTableStore StoreTargetTable();

// At start-up: creates the register when it is missing and takes over the
// register of a Windows installation (CONF/DSOURCES.MDB) or of an older
// version (CONF/SOURCES.MDB). True when the register existed already or the
// conversion ran; false when it was created empty, could not be created (a
// beep) or the older register could not be read (a message).
bool AreSourcesConverted();
// Copies the sources and targets of an older register (an Access file) into
// the new one, which must exist: every row on its own, its password
// enciphered again (read with the scrambler of older versions when
// `scrambledPasswords`, else with the installation's cipher). A row that is
// refused, and a password that cannot be read (stored empty), is named in a
// message; the older file becomes ".BAK" only when every row went in. False
// with the message of a failed conversion when the older file cannot be read.
bool ConvertOlderSourceRegister(const QString& olderPath, bool scrambledPasswords);
// Resets the source table and the target table to empty records.
void ResetSourceTables();
// Releases the source table's open connection objects (the entries stay).
void ReleaseSourceObjects();

}  // namespace voran
