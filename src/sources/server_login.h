#pragma once
// The login of a registered server source for a connection through Qt SQL:
// the PostgreSQL server of the shared history (kind 15) or a SQL Server
// database (kind 2). The password is handed on deciphered and is never
// written anywhere.

#include "core/db/db.h"

#include <QString>

namespace voran {

// The login of the registered source `id` (found without regard to case,
// loading the source table when it is empty): SRV host[:port], CNN database,
// USR, PSW. False when the source is not registered or of another kind.
bool GetSourceServerLogin(const QString& id, ServerLogin& login);
// A server setting "host", "host:port" or "[v6 address]:port" split into host
// and port (0 when none is given).
void SplitHostPort(const QString& server, QString& host, int& port);
// The caption of the kind of the registered source `id` ("SQL Server",
// "PostgreSQL (history server)", ...); empty when it is not registered.
QString RegisteredSourceKindText(const QString& id);

}  // namespace voran
