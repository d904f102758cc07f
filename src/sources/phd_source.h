#pragma once
// PHD sources and targets. A PHD source's connection is a PHD data object
// ("VisualPHD.Data"), reached through the historian gateway (phd.*
// operations, docs/historian-gateway.md): its properties are set one by one,
// its Tags collection names the tags of a fetch, Fetch reduces their data
// over the interval the properties give, Modify and Remove write and delete.

#include "sources/gateway_object.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace voran {

struct SourceTableEntry;

class PhdData : public GatewayObject {
public:
    GatewayCall setProperty(const QString& name, const QJsonValue& value);
    GatewayCall login(const QString& user, const QString& password);
    GatewayCall logout();
    // The Tags collection: emptied, a tag added, a property of a tag.
    GatewayCall removeAllTags();
    GatewayCall addTag(const QString& tag);
    GatewayCall setTagProperty(const QString& tag, const QString& name, const QJsonValue& value);
    // Fetches the tags of the collection; result "tags": per tag its
    // "values" (UnpackData) and "units".
    GatewayCall fetch();
    GatewayCall modify(const QString& tag, double value, qint64 time, int confidence);
    GatewayCall remove(const QString& tag, qint64 time);
    GatewayCall clear();
    // The tag names of the host that the gateway reports without a check error.
    GatewayCall tagNames();
    // Logs out (errors ignored) and drops the gateway connection.
    void close() override;
    // After a lost gateway connection the object is set up again with the
    // host and the login it was made with.
    void keepSession(const QString& host, const QString& user, const QString& password);
};

// The data object of the second connection attempt; empty between attempts.
extern std::unique_ptr<PhdData> gPhdSpare;

// Primitives: a new data object for SRV as HostName (UseRemoteAPI set first,
// its error ignored), logged in with USR and PSW when either is not blank.
// ConnectPhdServer puts it into the entry's slot, ConnectPhdServerRetry into
// gPhdSpare; nothing is kept when it fails. An empty SRV fails at once.
bool ConnectPhdServer(SourceTableEntry& e, QString& description);
bool ConnectPhdServerRetry(SourceTableEntry& e, QString& description);
// Opener: true at once when the slot is set; else the first attempt and,
// when it fails, the retry, whose object then becomes the connection.
bool OpenPhdSource(int i);
// Connector: always a new data object; on failure message is language text
// 2108, " ", text 719, " ", the source ID, " ... " and the description.
bool ConnectPhdSource(int i, QString& message);

// The ReductionType of a read method: "Average", "Minimum" (MIN), "Maximum"
// (MAX), "Total" (SUM).
QString PhdReductionType(const QString& method);
// The value of the tag at the data time: the reduction of the balancing
// interval (one second before time for "LAST") as the source's STAMP places it.
bool FetchPhdValue(
    int i, const QString& tag, double time, int periodMinutes, const QString& method, QString& valueText);
// The reader of a PHD source: three beeps and nothing in the Kaldorian layout.
bool ReadPhdServerValue(int i, const QString& tag, double time, int periodMinutes, bool lastValue,
    const QString& method, QString& valueText);
// Writes the value at the start of the balancing interval of `periodMinutes`
// that ends at t (Modify with confidence 100); a missing value removes the
// stored one.
bool WritePhdValue(int i, const QString& tag, double t, int periodMinutes, double value);
// The Units of the fetched tag.
bool GetPhdUnit(int i, const QString& tag, QString& unit);
// The tag names (trimmed, without a trailing NUL), sorted; 0 or -1.
int ListPhdTags(int i, QStringList& tags);

}  // namespace voran
