#pragma once
// A shared-history server entered in the source register of gFolders.Conf,
// as the data source editor enters one.

#include <QString>

namespace voran::test {

// Registers the server `address` (host:port) with its database and user as
// the history server `id`; the source tables are emptied before and after,
// so that their next user reads the register. False when it was not stored.
bool RegisterHistoryServer(const QString& id, const QString& database, const QString& address, const QString& user);

}  // namespace voran::test
