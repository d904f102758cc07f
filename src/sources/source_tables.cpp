#include "sources/source_tables.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "sources/pi_api.h"
#include "sources/opc_hda.h"
#include "sources/phd_source.h"
#include "sources/pi_sdk.h"
#include "sources/register_columns.h"

#include <algorithm>
#include <limits>

namespace voran {

SourceTable gSources;
TargetTable gTargets;
QList<TextSourceCacheEntry> gTextSourceCache;

SourceTableEntry* SourceEntryAt(int i)
{
    if (i < 1 || i > gSources.Count || i >= int(gSources.Entries.size()))
        return nullptr;
    return &gSources[i];
}

bool IsReadableHistorianSource(int i, int beeps)
{
    const SourceTableEntry* s = SourceEntryAt(i);
    if (s == nullptr)
        return false;
    if (s->FMT != 1)
        return true;
    for (int k = 0; k < beeps; ++k)
        Beep();
    return false;
}

namespace {

using namespace register_columns;

// Entries dropped by a shrink close their connections as they go.
template <class Table>
void resizeEntries(Table& table, int n)
{
    table.Entries.resize(size_t(std::max(n, 0) + 1));
}

// Moves the entries behind i up by one and drops the last.
template <class Table>
bool removeEntry(Table& table, int i)
{
    if (i < 1 || i > table.Count || i >= int(table.Entries.size()))
        return false;
    table.Entries.erase(table.Entries.begin() + i);
    --table.Count;
    table.AllocCount = int(table.Entries.size()) - 1;
    return true;
}

bool sameSettings(const SourceTableEntry& a, const SourceTableEntry& b)
{
    for (const SourceText& c : kSourceTexts)
        if (a.*c.field != b.*c.field)
            return false;
    for (const SourceNumber& c : kSourceNumbers)
        if (a.*c.field != b.*c.field)
            return false;
    return true;
}

// A folder compared as the path module reads it: "\" as "/" and one
// trailing separator; an empty text stays empty.
QString folderForComparison(const QString& folder)
{
    return paths::withSlash(folder);
}

bool sameSettings(const ExportTargetRow& a, const ExportTargetRow& b)
{
    for (const TargetColumn& c : kTargetColumns) {
        if (c.number) {
            if (a.*c.number != b.*c.number)
                return false;
        } else if (c.text == &ExportTargetRow::CSV) {
            if (folderForComparison(a.CSV) != folderForComparison(b.CSV))
                return false;
        } else if (a.*c.text != b.*c.text) {
            return false;
        }
    }
    return true;
}

template <class Table>
bool listChanged(const Table& table, const Table& copy)
{
    if (table.Count != copy.Count)
        return true;
    for (int i = 1; i <= table.Count; ++i) {
        const bool inTable = i < int(table.Entries.size());
        const bool inCopy = i < int(copy.Entries.size());
        if (inTable != inCopy)
            return true;
        if (inTable && !sameSettings(table.Entries[size_t(i)], copy.Entries[size_t(i)]))
            return true;
    }
    return false;
}

}  // namespace

void ResizeSourceTable(int n)
{
    resizeEntries(gSources, n);
}

void ResizeTargetTable(int n)
{
    resizeEntries(gTargets, n);
}

void ResizeSourceTableArrays()
{
    if (gSources.Count == gSources.AllocCount && int(gSources.Entries.size()) == gSources.Count + 1)
        return;
    ResizeSourceTable(gSources.Count);
    gSources.AllocCount = gSources.Count;
}

void ResizeTargetTableArrays()
{
    if (gTargets.Count == gTargets.AllocCount && int(gTargets.Entries.size()) == gTargets.Count + 1)
        return;
    ResizeTargetTable(gTargets.Count);
    gTargets.AllocCount = gTargets.Count;
}

void ResetSourceTableCounts()
{
    gSources.Count = 0;
    gSources.AllocCount = -1;
    gTargets.Count = 0;
    gTargets.AllocCount = -1;
}

bool IncrementSourceCount()
{
    if (gSources.Count >= std::numeric_limits<qint16>::max())
        return false;
    ++gSources.Count;
    return true;
}

void SetSourceName(int n, const QString& name)
{
    if (n >= 0 && n < int(gSources.Entries.size()))
        gSources.Entries[size_t(n)].ID = name;
}

void EmptySourceTable()
{
    EndPiApiSession();
    ReleasePiSdkServer();
    gSources = SourceTable {};
    gTextSourceCache = {TextSourceCacheEntry {}};
}

void EmptyTargetTable()
{
    gTargets = TargetTable {};
}

void CloseSourceEntryConnections()
{
    for (SourceTableEntry& entry : gSources.Entries)
        entry.Connection.reset();
    gPhdSpare.reset();
    gOpcHda = OpcHdaSession {};
    EndPiApiSession();
    ReleasePiSdkServer();
}

bool AddTargetFromSource(int i)
{
    if (i < 1 || i > gSources.Count || i >= int(gSources.Entries.size()))
        return false;
    const SourceTableEntry& source = gSources.Entries[size_t(i)];
    ExportTargetRow target;
    target.ID = source.ID;
    target.Kind = source.SRC;
    target.FMT = source.FMT;
    target.BASIS = source.BASIS;
    target.VTAB = source.VTAB;
    target.SourceValueColumn = source.VCOL;
    SetDefaultTargetSymbols(target);
    ++gTargets.Count;
    ResizeTargetTableArrays();
    gTargets.Entries[size_t(gTargets.Count)] = target;
    return true;
}

void DeleteSourceEntry(int i)
{
    removeEntry(gSources, i);
}

void DeleteTargetEntry(int i)
{
    removeEntry(gTargets, i);
}

bool IsSourceListChanged(const SourceTable& copy)
{
    return listChanged(gSources, copy);
}

bool IsTargetListChanged(const TargetTable& copy)
{
    return listChanged(gTargets, copy);
}

}  // namespace voran
