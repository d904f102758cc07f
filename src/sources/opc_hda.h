#pragma once
// OPC HDA sources and targets. A source's connection is an OPC HDA server
// object reached through the historian gateway (opc.* operations,
// docs/historian-gateway.md). One session for the process (gOpcHda) holds
// the server object in use and its current item: every read and write makes
// the source's server current, empties its item collection and adds the one
// item it needs with client handle 1.
//
// Values are read as the time average (aggregate 4) over the interval. Only
// values of Good quality are taken; Uncertain ones too when [SOURCES]
// OPCUNCERTAIN=1 is set in VORAN.CFG; Bad never. A refused value leaves a
// debug-log line with its quality word.

#include "sources/gateway_object.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

struct SourceTableEntry;

// One processed or attribute value.
struct OpcHdaValue {
    int Quality = 0;
    qint64 Timestamp = 0;
    QJsonValue DataValue;
};

class OpcHdaServer : public GatewayObject {
public:
    // Connect with the server name and, when not empty, the node name; the
    // descriptive text of the server is filled on success.
    GatewayCall connectServer(const QString& server, const QString& node);
    GatewayCall disconnect();
    QString description() const { return description_; }

    // The item collection.
    int count() const { return int(items_.size()); }
    GatewayCall removeAll();
    // Adds the item; its server handle out.
    GatewayCall addItem(const QString& itemId, int clientHandle, int& serverHandle);
    QList<int> serverHandles() const;

    GatewayCall readProcessed(qint64 start, qint64 end, qint64 resampleSeconds, const QList<int>& aggregates,
                              QList<QList<OpcHdaValue>>& values, QList<qint32>& errors);
    GatewayCall readAttribute(const QString& start, const QString& end, int serverHandle, const QList<int>& ids,
                              QList<QList<OpcHdaValue>>& values, QList<qint32>& errors);
    GatewayCall insertReplace(const QList<qint64>& times, const QStringList& values, const QList<int>& qualities,
                              QList<qint32>& errors);
    GatewayCall deleteRaw(qint64 start, qint64 end, QList<qint32>& errors);
    // The browser at a position ("" the root): its leaves' item IDs and its
    // branches' positions; not ok when there is no such position.
    GatewayCall browse(const QString& position, QStringList& leafItems, QStringList& branches);

    // Disconnects (errors ignored) and drops the gateway connection.
    void close() override;

private:
    QString description_;
    QList<int> items_;  // server handles in the collection's order
};

struct OpcHdaSession {
    OpcHdaServer* Server = nullptr;  // the server object in use (owned by its source's slot)
    int ServerHandle = -1;           // the connected source's index; during a read or write the item's server handle
    int ClientHandle = -1;
};

extern OpcHdaSession gOpcHda;

// Quality word of a quality code (masked with 192): "Good", "Uncertain",
// "Unknown", "Bad".
QString OpcQualityText(int quality);
// Error text of an error code by its low 12 bits; "UNKNOWN" for any other.
QString GetOpcErrorText(qint32 code);
// Whether a read value of that quality is taken (see above).
bool IsOpcQualityAccepted(int quality);

// Connects SRV (with CNN as node when not empty) into the entry's slot; an
// empty SRV fails at once. A failed connect shows "OPC HDA Server:
// Connection failed !" titled with the server name (the run log in
// automatic mode).
bool OpenOpcHdaConnection(SourceTableEntry& e, QString& description);
// Connector: true at once when the source has a connection; on failure
// message is language text 2245, " ", text 719, " ", the ID, " ... " and the
// description. gOpcHda.ServerHandle becomes the source index on success.
bool ConnectOpcSource(int i, QString& message);
// Disconnects and releases the server object of the session.
void DisconnectOpcServer(int& handle);
// Drops the session's server when it is that object (its slot is closing).
void ForgetOpcServer(const OpcHdaServer* server);

// Makes the source's server current, clears its items and adds the tag with
// client handle 1; false when the source has no server or the item fails.
bool PrepareOpcItem(int i, const QString& tag);
int ClearOpcItems(OpcHdaSession& session);
bool GetOpcItemHandle(OpcHdaSession& session, const QString& itemId, int clientHandle, int& clientHandleOut);
// The value text of the first processed value (aggregate 4 over start to
// end, local date-time values) with its quality word and error text.
QString ReadOpcHdaAggregateValue(OpcHdaSession& session, int i, const QString& tag, double start, double end,
                                 QString& qualityText, QString& errorText, int* quality = nullptr);
bool ReadOpcHdaItemAttributes(OpcHdaSession& session, const QString& start, const QString& end,
                              const QList<int>& ids, QList<QList<OpcHdaValue>>& values, QList<qint32>& errors);
bool WriteOpcHdaValues(OpcHdaSession& session, QList<double> times, QStringList values, QList<int> qualities,
                       QList<qint32>& errors);
bool DeleteOpcHdaValues(OpcHdaSession& session, double start, double end, QList<qint32>& errors);
QStringList BrowseOpcItems(OpcHdaSession& session);

// The reader: three beeps and nothing in the Kaldorian layout.
bool FetchOpcValue(
    int i, const QString& tag, double time, int periodMinutes, const QString& method, QString& valueText);
bool ReadOpcServerValue(int i, const QString& tag, double time, int periodMinutes, bool lastValue,
    const QString& method, QString& valueText);
// Writes at the start of the balancing interval of `periodMinutes` that ends
// at t with the quality of the run (192 converged and QMIN below 1, 64 one of
// them, 0 neither); a missing value deletes from the start to the start.
bool WriteOpcValue(int i, const QString& tag, double t, int periodMinutes, double value, int quality);
// The quality of a written value: 192 when the run converged and QMIN is
// below 1, 64 when one of the two fails, 0 when both do.
int OpcWriteQuality(bool converged, double qmin);
// The engineering unit (attribute 3) of the item.
bool GetOpcUnit(int i, const QString& tag, QString& unit);
// The browsed item IDs, sorted; 0 or -1.
int ListOpcTags(int i, QStringList& tags);

}  // namespace voran
