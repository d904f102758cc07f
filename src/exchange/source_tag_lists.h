#pragma once
// The tags of a data source, offered for choice by the import definition
// editor and the item pickers, and kept per source in the tag cache.
//
// BuildTagListSql connects the source (or finds its file) and checks that the
// table it lists from exists; FillSourceTagCache runs the listing and fills
// the cache entry; LoadSourceTagCache does both for an entry that is not
// marked loaded and shows a warning when the source cannot be listed. Only
// the item picker marks an entry loaded (CachedSourceTags), so an entry that
// came out empty is listed again at the next request. Opening a task and
// shutting down empty the cache (ResetTagCache, source_connections.h).
//
// Connections opened on the way stay in the source entries until the source
// connections are closed. Nothing here raises: failures become a message of
// BuildTagListSql or an empty list.

#include "core/db/db.h"
#include "sources/sources.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

// The tag list of one source.
struct SourceTagCacheEntry {
    // -1 when the list was loaded and its first tag is not empty; 0 otherwise.
    int Loaded = 0;
    // One row per tag, the tag in column 0; an empty list is one row with one
    // empty cell.
    RowTable Tags {QStringList {QString()}};
    // The ID of the source the list was taken from: after a reload of the
    // register another source may hold the index, and its list is taken anew.
    QString SourceId;
};

// The cache by source index (0 .. the number of sources; entry 0 holds no
// source).
extern QList<SourceTagCacheEntry> gTagCache;

// The listing statement of a source and where its tables are.
struct TagListStatement {
    SourceQuery query;  // empty for the kinds listed by server calls or from files
    QString folder;     // dBASE sources: the folder (or dated folder) holding the table
};

// Connects source i (1 .. number of sources) when it has no open connection
// and checks that what it lists from exists, for the listing time `time`
// minus one balancing period (the task's). True when the source can be
// listed; false with the message for the user (a failed connection gives the
// connector's message).
bool BuildTagListSql(int i, double time, TagListStatement& statement, QString& message);

// Fills the cache entry of source i by the statement (or the server or file
// lister of its kind). Every error empties the list; the busy pointer shows
// meanwhile.
void FillSourceTagCache(int i, const TagListStatement& statement);

// Lists source i into its cache entry unless the entry is marked loaded (for
// the source of the same ID); a
// source that cannot be listed gives a warning box (a run-log entry when
// unattended) and an empty list. The cache grows to the number of sources,
// keeping its entries.
void LoadSourceTagCache(int i);

// The tags of source i as the cache holds them (after LoadSourceTagCache):
// column 0 of every row, the empty list for an empty entry.
QStringList SourceTagCacheList(int i);

// The tags of the source of that ID (without regard to case), for the item
// picker: the register is loaded when the source table is empty, the source's
// list is loaded once, and its entry is marked loaded when its first tag is
// not empty. An unknown ID or an empty list gives no tags.
QStringList CachedSourceTags(const QString& sourceId);

// The date-time for which a source's list is taken: today's midnight; for a
// text source with one file per day, the task's balance end when it is set,
// else the newest dated file (".TXT", then ".CSV") plus one balancing period,
// else 0 (the zero date).
double GetSourceFileDate(int i);

// The date of the newest dated file of a text source: the names in its folder
// (CNN) made of VTAB, eight characters and the extension (without regard to
// letter case), sorted; the last one's eight digits yyyymmdd. ok false and 0
// when there is no such file or its name holds no date.
double GetLatestDatedFileDate(int i, const QString& extension, bool& ok);

// The file listers of text sources, 0 always; `tags` is sorted (an empty list
// when the source has no file).
// Common layout: the file of the source (no date in its name); the tag column
// is the header cell equal to TCOL; tags in capitals, each once.
int ListTextSourceTags(int i, double date, QStringList& tags);
// One file per day: the newest dated file; the first cell of every line after
// the header, in capitals, each once.
int ListKaldorianTextSourceTags(int i, QStringList& tags);

}  // namespace voran
