/*
 * Connects source entries to historians by way of small primitives that share one signature. The
 * connectors and the openers both check the index, leave an open slot alone and otherwise call the
 * primitive; they differ in that a connector also builds a failure message and writes the status
 * text. Most of the work ends in connectGateway, which fills the entry's slot.
 */
#include "sources/historian_connectors.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "sources/historian_gateway.h"
#include "sources/source_connectors.h"
#include "sources/source_kinds.h"
#include "sources/source_tables.h"
#include "sources/sql_historian.h"

#include <memory>

namespace voran {

namespace {

constexpr int kIp21Text = 2257;
constexpr int kLimsText = 2258;
constexpr int kOvationText = 2312;
constexpr int kDatabaseText = 881;

SourceTableEntry* entryAt(int i)
{
    // Entries are counted from 1. The index must pass both the count and the length of Entries, so
    // a count beyond the array also gives nullptr.
    if (i < 1 || i > gSources.Count || i >= int(gSources.Entries.size()))
        return nullptr;
    return &gSources[i];
}

bool connectGateway(SourceTableEntry& e, int kind, SqlHistorianLogin login, QString& description)
{
    BusyPointer busy;
    // The old connection is released before the new one is tried. The new one enters the slot only
    // after connect succeeds; on failure it is destroyed on return.
    e.Connection.reset();
    auto c = std::make_unique<GatewaySqlConnection>(kind, std::move(login));
    if (!c->connect(description))
        return false;
    e.Connection.set(std::move(c));
    return true;
}

bool runConnector(StatusPanels* bar, int i, int messageText, bool (*primitive)(SourceTableEntry&, QString&),
                  QString& message)
{
    SourceTableEntry* e = entryAt(i);
    bool ok = false;
    QString description;
    // An open slot short-circuits the primitive. With no entry, ok stays false and the message is
    // built with an empty ID and an empty description. On success the message is not touched.
    if (e != nullptr)
        ok = e->Connection.isOpen() || primitive(*e, description);
    if (!ok)
        message = ConnectFailureMessage(messageText, e ? e->ID : QString(), description);
    ShowStatusText(bar, QString(), 1);
    return ok;
}

bool openWith(int i, bool (*primitive)(SourceTableEntry&, QString&))
{
    SourceTableEntry* e = entryAt(i);
    if (e == nullptr)
        return false;
    if (e->Connection.isOpen())
        return true;
    QString description;
    return primitive(*e, description);
}

}  // namespace

bool ConnectOvationAdo(SourceTableEntry& e, QString& description)
{
    return connectGateway(e, source_kind::kOvation,
                          {QString::fromLatin1(kSqlHistorianOvation), e.SRV, e.CNN, e.USR, e.PSW}, description);
}

bool ConnectIP21Odbc(SourceTableEntry& e, QString& description)
{
    // Cleared first, so that an empty SRV fails with no reason text instead of one left from an
    // earlier call.
    description.clear();
    if (e.SRV.trimmed().isEmpty())
        return false;
    return connectGateway(e, source_kind::kIp21, {QString::fromLatin1(kSqlHistorianIp21), e.SRV.trimmed(), {}, {}, {}},
                          description);
}

bool ConnectInSqlOdbc(SourceTableEntry& e, QString& description)
{
    // GatewayEndpoint gives port 0 for a missing, unreadable or out-of-range setting, so a PORT of
    // 70000 also takes the direct way below.
    if (GatewayEndpoint().port != 0)
        return connectGateway(e, source_kind::kInSql,
                              {QString::fromLatin1(kSqlHistorianInSql), e.SRV, e.CNN, e.USR, e.PSW}, description);
    // No gateway: the server is reached as a SQL Server database.
    return LoginSQLServerAdo(e, description);
}

// No path answers true, so ConnectLimsSource succeeds only for a slot that is already open.
bool ConnectLimsServer(SourceTableEntry& e, QString& description)
{
    description.clear();
    if (e.SRV.trimmed().isEmpty())
        return false;
    Beep();
    return false;
}

bool ConnectOvationSource(StatusPanels* bar, int i, QString& message)
{
    return runConnector(bar, i, kOvationText, ConnectOvationAdo, message);
}

bool ConnectIP21Source(StatusPanels* bar, int i, QString& message)
{
    return runConnector(bar, i, kIp21Text, ConnectIP21Odbc, message);
}

bool ConnectLimsSource(StatusPanels* bar, int i, QString& message)
{
    return runConnector(bar, i, kLimsText, ConnectLimsServer, message);
}

bool ConnectInSqlSource(StatusPanels* bar, int i, QString& message)
{
    return runConnector(bar, i, kDatabaseText, ConnectInSqlOdbc, message);
}

bool OpenOvationSource(int i)
{
    return openWith(i, ConnectOvationAdo);
}

bool OpenInSqlSource(int i)
{
    return openWith(i, ConnectInSqlOdbc);
}

}  // namespace voran
