#pragma once
// A database of the program root that a new installation gets from the
// shipped data (the components, the auxiliary tables): written when it is
// missing, written anew when it holds nothing or is damaged, with the old file
// kept beside it, and never touched while it is usable, as the users edit it.

#include <QString>

#include <functional>

namespace voran {

struct SeededDatabase {
    QString file;       // the database file
    QString shownName;  // the name the reports give it ("VFCH.MDB")
    // A usable file holds this table; with `rowsNeeded`, at least one row of it.
    QString contentTable;
    bool rowsNeeded = false;
    // Writes the new content into the file `building` (not there yet); false
    // when a step failed, which it has reported.
    std::function<bool(const QString& building)> build;
    // Language texts of what was done: the file (%1) held nothing and was
    // written; it was damaged, kept as %2 and written anew; it could not be
    // copied to %2 and is left as it is.
    int emptyText = 0;
    int damagedText = 0;
    int notCopiedText = 0;
};

// A database of DATA by the name of its older Access file ("VFCH.MDB"), its
// content table, how it is built, and its three texts from `firstText` on
// (empty, damaged, not copied).
SeededDatabase SeededDataFile(const QString& mdbName, const QString& contentTable, bool rowsNeeded,
                              std::function<bool(const QString& building)> build, int firstText);

// Usable also stands for a file that cannot be judged now (another process
// holds it longer than the engine waits): it is left as it is.
enum class SeededFileState { Usable, Missing, Empty, Damaged };

// A file that fails SQLite's quick check, or that the engine calls damaged or
// no database, is damaged; one without its content table (or its rows, where
// they are needed) is empty. A journal that a killed writer left is rolled
// back first.
SeededFileState SeededFileStateOf(const SeededDatabase& db);

// Makes the file usable: written when missing, written anew in the place of an
// empty or damaged one (kept as "<file>.BAK", then ".BAK2", ...; a file of no
// bytes is not kept), a message saying what was done. Processes that start
// together wait for the one that writes it. True when a usable file is there
// afterwards. A failure is reported and leaves no half-written file behind.
// The messages carry `title` (empty: the shown name of the file). With
// `emptyToo` false an empty file is left as it is (an editor opens a file
// whose rows the users may have deleted); only a damaged one is replaced.
bool EnsureSeededDatabase(const SeededDatabase& db, const QString& title = QString(), bool emptyToo = true);

// Writes a new file at `file` from `db.build`, built beside it under another
// name and put in place in one rename; false, with nothing left at `file`,
// when a step fails.
bool WriteSeededDatabase(const SeededDatabase& db, const QString& file);

}  // namespace voran
