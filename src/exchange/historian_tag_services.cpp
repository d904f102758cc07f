#include "exchange/historian_tag_services.h"

#include "core/messages/messages.h"
#include "core/util/util.h"
#include "sources/sources.h"

namespace voran {

namespace {

using namespace source_kind;

// The debug-log entry of a lister or look-up whose server calls this build
// cannot make.
void logUnreachable(const QString& procedure, int i)
{
    const SourceTableEntry* s = SourceEntryAt(i);
    WriteDebugLog({procedure + QStringLiteral(": data source ") + (s ? s->ID : QString()) +
                   QStringLiteral(": the server calls of data sources of the kind ") +
                   GetSourceKindText(s ? s->SRC : 0) + QStringLiteral(" are not available in this build")});
}

// The SQL connection an Ovation or IP.21 connector left in the slot; nullptr
// (with a debug-log entry naming the procedure) when there is none.
DatabaseConnection* sqlConnection(const QString& procedure, int i)
{
    SourceTableEntry* s = SourceEntryAt(i);
    if (s == nullptr)
        return nullptr;
    if (DatabaseConnection* c = AsDatabase(s->Connection.get()))
        return c;
    logUnreachable(procedure, i);
    return nullptr;
}

// Connects an Ovation source when it has no connection (the connector fills
// the slot); false when it stays without one.
bool connectOvation(const QString& procedure, int i)
{
    return OpenOvationSource(i) && sqlConnection(procedure, i) != nullptr;
}

}  // namespace

bool ConnectHistorianForListing(int i, QString& message)
{
    message.clear();
    const SourceTableEntry* s = SourceEntryAt(i);
    if (s == nullptr)
        return false;
    switch (s->SRC) {
    case kLims:
        // A laboratory source is never connected; its lister answers.
        return true;
    case kPi:
        return UsePiSdk() ? SelectPiSdkServer(i, message)
                          : IsValidPIServer(nullptr, i, message, QString::fromLatin1(kPiConnectionName));
    case kOvation:
        return ConnectOvationSource(nullptr, i, message);
    case kIp21:
        return ConnectIP21Source(nullptr, i, message);
    case kPhd:
        return ConnectPhdSource(i, message);
    case kOpcHda:
        return ConnectOpcSource(i, message);
    default: return false;
    }
}

int ListPiServerTags(int i, QStringList& tags)
{
    tags.clear();
    // Each lister acts only under its own setting of the PI SDK switch.
    QList<QStringList> table;
    ListPiApiTags(table);
    ListPiSdkTags(i, table);
    for (const QStringList& row : table)
        if (!row.value(0).isEmpty())
            tags.append(row.value(0));
    return 0;
}

int ListPHDServerTags(int i, QStringList& tags)
{
    return ListPhdTags(i, tags);
}

int ListOPCServerTags(int i, QStringList& tags)
{
    return ListOpcTags(i, tags);
}

int ListOPHServerTags(int i, QStringList& tags)
{
    tags.clear();
    const QString procedure = QStringLiteral("ListOPHServerTags");
    if (!connectOvation(procedure, i))
        return 0;
    DatabaseConnection* c = AsDatabase(gSources[i].Connection.get());
    const Recordset rs = c->open(SqlSelectOvationPointNames().statement());
    if (!rs.valid) {
        WriteDebugLog({procedure + QStringLiteral(": ") + rs.error.description + QStringLiteral(" (") +
                       QString::number(rs.error.number) + QLatin1Char(')')});
        return rs.error.number == 0 ? 1 : int(rs.error.number);
    }
    if (rs.atBofAndEof() || rs.rows.first().value(0).toString().isEmpty())
        return 0;
    for (const QVariantList& row : rs.rows)
        tags.append(row.value(0).toString());
    SortStrings(0, tags);
    return 0;
}

int ListLIMSServerTags(int, QStringList& tags)
{
    tags.clear();
    Beep();
    return 0;
}

bool GetPiTagUnit(int i, const QString& tag, QString& unit)
{
    unit.clear();
    if (UsePiSdk())
        return GetPiSdkPointUnit(i, tag, unit);
    QString message;
    if (!IsValidPIServer(nullptr, i, message, QString::fromLatin1(kPiConnectionName)))
        return false;
    const int point = FindPiPoint(tag);
    if (point != 0)
        unit = GetPiPointUnit(point);
    return !unit.isEmpty();
}

bool GetPhdTagUnit(int i, const QString& tag, QString& unit)
{
    return GetPhdUnit(i, tag, unit);
}

bool GetOpcTagUnit(int i, const QString& tag, QString& unit)
{
    return GetOpcUnit(i, tag, unit);
}

bool GetOvationTagUnit(int i, const QString& tag, QString& unit)
{
    unit.clear();
    if (!connectOvation(QStringLiteral("GetSourceTagUnit"), i))
        return false;
    DatabaseConnection* c = AsDatabase(gSources[i].Connection.get());
    const Recordset rs = c->open(SqlSelectOvationPointUnit(tag).statement(), 1);
    if (!rs.valid || rs.atBofAndEof())
        return false;
    unit = rs.rows.first().value(0).toString().trimmed();
    return !unit.isEmpty();
}

}  // namespace voran
