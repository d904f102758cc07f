#pragma once
// The settings of the historian gateway, section [GATEWAY] of
// CONF/VORAN.CFG (docs/historian-gateway.md):
//   HOST     the gateway's host (default 127.0.0.1)
//   PORT     its port (no default: without one no historian is reached)
//   TOKEN    the access token the gateway asks for (never logged or shown)
//   TIMEOUT  the longest wait for one answer, in milliseconds (default
//            10000, 100 to 600000)
//   TLS      1: TLS with a checked certificate (needed for any host that is
//            not a loopback address)
//   CAFILE   certificates (PEM) of the authorities to trust; empty: the
//            system's
//   PIAPI    the PI API library to load (default libvoran_piapi.so, ours,
//            which forwards to the gateway); a name without a folder is
//            looked for beside the program first, then where the system
//            looks for libraries

#include "gateway/gateway.h"

#include <QString>

namespace voran {

// The gateway as the settings name it.
gateway::Endpoint GatewayEndpoint();
// The PI API library as set (trimmed; the default when empty).
QString PiApiLibraryName();
// The file to load for that name: a name without a folder that lies beside
// the program is taken from there; else the name as it stands.
QString PiApiLibraryFile(const QString& name);

}  // namespace voran
