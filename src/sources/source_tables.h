#pragma once
// The registered data sources (gSources) and export targets (gTargets) as the
// program holds them after loading the register CONF/DSOURCES.DB, the
// text-file cache of the text sources, and the edits and tests that work on
// these tables in memory. Loading and storing are in source_register.h.
//
// Each table is a Count, an AllocCount and its entries 0..AllocCount; entry i
// (1 <= i <= Count) is a registered source or target, entry 0 holds none (the
// export target editor shows entry 0 as "no target chosen"). The column
// arrays are sized beside the task record (ResizeModelArrays, ClearModel).

#include "sources/source_connection.h"
#include "sources/target_row.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace voran {

// One registered source: the columns of its row in SOURCES (the password
// deciphered) and the objects it has open.
struct SourceTableEntry {
    QString ID;     // the source part of measurement definitions
    QString CNN;    // data source name, file or folder, server object by kind
    QString USR;
    QString SRV;    // server (node); for Oracle the schema that owns the tables
    QString PSW;    // deciphered; enciphered only in the register
    QString VTAB;   // values table, sheet or file
    QString TCOL, DCOL, VCOL;   // tag, date and value columns
    QString UKCOL;              // unit key column of the values table
    QString QCOL, QVAL;         // quality column and condition value
    QString TTAB, TCOLT, UKCOLT, UCOLT;  // tags table and its columns
    QString UTAB, UKCOLU, UCOLU;         // units table and its columns
    QString TTP, DTP, VTP, QTP;  // column types: "N" numeric, else text
    int SRC = 0;     // kind code (source_kinds.h)
    int FMT = 0;     // 0 common layout, 1 one row per tag and period
    int BASIS = 0;   // 0 daily .. 5 five-minute
    int STAMP = 0;   // value stamped at the start 0, centre 1, end 2
    int TextFileStep = 0;  // minutes between a text file's time columns; 0 after a load
    ConnectionSlot Connection;  // the source's open connection, empty when none
};

struct SourceTable {
    int Count = 0;
    int AllocCount = -1;
    std::vector<SourceTableEntry> Entries;  // 0..AllocCount
    bool PiSessionOpen = false;  // the PI API is connected (one session for the process, pi_api.h)

    SourceTableEntry& operator[](int i) { return Entries.at(size_t(i)); }
    const SourceTableEntry& operator[](int i) const { return Entries.at(size_t(i)); }
};

// One export target: the row of TARGETS with its source's kind, format,
// basis and value column (ExportTargetRow, target_row.h).
struct TargetTable {
    int Count = 0;
    int AllocCount = -1;
    std::vector<ExportTargetRow> Entries;  // 0..AllocCount

    ExportTargetRow& operator[](int i) { return Entries.at(size_t(i)); }
    const ExportTargetRow& operator[](int i) const { return Entries.at(size_t(i)); }
};

// The last text file read or written for a text source, by source index.
struct TextSourceCacheEntry {
    QString DateKey;          // "yyyymmdd" of the loaded file; another date reloads
    QString FilePath;         // empty when no file was found
    QStringList ColumnTimes;  // the time headers of the first line
    QStringList RowKeys;      // the tag of each line
    QList<QStringList> Cells;  // [row][column], split at the delimiter
    QStringList Lines;        // non-empty lines: upper case, no double quotes, trimmed
};

extern SourceTable gSources;
extern TargetTable gTargets;
extern QList<TextSourceCacheEntry> gTextSourceCache;

// Source entry i (1-based) of gSources; nullptr outside the table.
SourceTableEntry* SourceEntryAt(int i);

// The first step of reading one value from a historian, which keeps a row per
// value: true when source i is registered and not in the layout of one row
// per tag and period (FMT 1), which no historian is read in: that beeps
// `beeps` times and gives false.
bool IsReadableHistorianSource(int i, int beeps);

// Sizes every column array of the source table to 0..n (keeping contents).
void ResizeSourceTable(int n);
// Sizes every column array of the target table to 0..n (keeping contents).
void ResizeTargetTable(int n);
// Brings each table's arrays to its count when the count differs from its
// allocated size, then sets the allocated size to the count.
void ResizeSourceTableArrays();
void ResizeTargetTableArrays();
// Both tables' counts to 0 and their allocated sizes to -1 (task cleared).
void ResetSourceTableCounts();
// Adds 1 to the count of data sources; false when nothing was added.
bool IncrementSourceCount();
// The name of data source n; nothing when there is no such source.
void SetSourceName(int n, const QString& name);

// Empties the source table (every connection closed, the PI sessions ended,
// AllocCount -1) and the text-file cache (one empty entry); the next user
// loads the register again.
void EmptySourceTable();
// Empties the target table (AllocCount -1).
void EmptyTargetTable();
// Closes the open connection of every source entry and ends the PI API
// session and the PI SDK server; the entries stay.
void CloseSourceEntryConnections();

// Appends a target made from source entry i: its ID, kind, format, basis,
// table and value column, and the default tag symbols. False when there is
// no such source.
bool AddTargetFromSource(int i);
// Removes entry i (the entries behind it move up; i below 1 or above Count
// does nothing). A removed source's connection is closed; removing a target
// leaves the source table as it is.
void DeleteSourceEntry(int i);
void DeleteTargetEntry(int i);

// True when the table differs from a copy kept by an editor: in the count or
// in any stored setting (exact comparison of texts). Text-file steps, open
// connections and, for targets, the settings taken from the source and the
// column size are not compared; a target's CSV folder is compared with a
// trailing separator ("/" or "\") on both sides.
bool IsSourceListChanged(const SourceTable& copy);
bool IsTargetListChanged(const TargetTable& copy);

}  // namespace voran
