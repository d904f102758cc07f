#include "support/history_server_register.h"

#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"

namespace voran::test {

bool RegisterHistoryServer(const QString& id, const QString& database, const QString& address, const QString& user)
{
    ResetSourceTables();
    ++gSources.Count;
    ResizeSourceTableArrays();
    SourceTableEntry& e = gSources[gSources.Count];
    e.ID = id;
    e.CNN = database;
    e.SRV = address;
    e.USR = user;
    e.SRC = kHistoryServerKind;
    const int stored = SaveSourceRecord(gSources.Count, QString());
    ResetSourceTables();
    return stored == 0;
}

}  // namespace voran::test
