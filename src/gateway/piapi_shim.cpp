// The PI API library of ours: the routines of the PI API that the program
// calls, under their C names and with their argument order, each forwarded
// as one request to the historian gateway (docs/historian-gateway.md). The
// program loads this library (or a vendor's PI API library in its place)
// by name at run time.
//
// Status 0 is success. A call that the gateway does not answer (no gateway
// set, connection refused or lost, no answer within the timeout, a request
// refused) returns kNoGateway; the reason can be asked with
// voran_gateway_lasterror. The session of piut_connect lives in the gateway
// connection: after a lost connection the next call connects again and
// repeats piut_connect with the name given last.

#include "gateway/gateway_client.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>

#define PIAPI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using voran::gateway::Client;
using voran::gateway::Endpoint;
using voran::gateway::Reply;

constexpr std::int32_t kNoGateway = -1;
constexpr std::int32_t kBadArgument = -2;

struct ShimState {
    Endpoint endpoint;
    std::unique_ptr<Client> client;
    QString connectName;   // the name of the last successful piut_connect
    bool connected = false;
    QByteArray lastError;
};

ShimState& state()
{
    static ShimState s;
    return s;
}

Client& client()
{
    ShimState& s = state();
    if (!s.client) {
        s.client = std::make_unique<Client>(s.endpoint);
        s.client->setOnConnected([](Client& c) {
            ShimState& st = state();
            if (!st.connected)
                return true;
            const Reply r = c.call(QStringLiteral("pi.connect"), QJsonObject {{QStringLiteral("name"), st.connectName}});
            return r.ok && r.status() == 0;
        });
    }
    return *s.client;
}

// One request; the answer's fields, or nothing with the reason kept.
bool forward(const char* op, const QJsonObject& args, QJsonObject& result, std::int32_t& status)
{
    const Reply r = client().call(QLatin1String(op), args);
    if (!r.ok) {
        state().lastError = r.error.toUtf8();
        status = kNoGateway;
        return false;
    }
    state().lastError.clear();
    result = r.result;
    status = r.status();
    return true;
}

QString text(const char* s, std::size_t limit = 4096)
{
    return s == nullptr ? QString() : QString::fromUtf8(s, qsizetype(strnlen(s, limit)));
}

// Copies the text into a buffer of n bytes, ending it with a null; the rest
// of the buffer is filled with nulls.
void copyOut(const QString& value, char* buffer, std::int32_t n)
{
    if (buffer == nullptr || n <= 0)
        return;
    const QByteArray bytes = value.toUtf8();
    const std::size_t length = std::min<std::size_t>(std::size_t(bytes.size()), std::size_t(n - 1));
    std::memset(buffer, 0, std::size_t(n));
    std::memcpy(buffer, bytes.constData(), length);
}

std::int32_t intOf(const QJsonObject& o, const char* key)
{
    return std::int32_t(o.value(QLatin1String(key)).toInteger());
}

float floatOf(const QJsonObject& o, const char* key)
{
    return float(o.value(QLatin1String(key)).toDouble());
}

}  // namespace

// Sets where the gateway listens: host, port, access token, timeout of a
// call in milliseconds, TLS (not 0) and the authorities' certificates (PEM
// file, may be empty). An open connection is closed. Returns 0.
PIAPI_EXPORT std::int32_t voran_gateway_setup(const char* host, std::int32_t port, const char* token,
                                              std::int32_t timeoutMs, std::int32_t tls, const char* caFile)
{
    ShimState& s = state();
    Endpoint e;
    e.host = text(host);
    e.port = port;
    e.token = text(token);
    e.timeoutMs = timeoutMs > 0 ? timeoutMs : 10000;
    e.tls = tls != 0;
    e.caFile = text(caFile);
    s.endpoint = e;
    if (s.client)
        s.client->setEndpoint(e);
    s.connected = false;
    return 0;
}

// The reason of the last call that the gateway did not answer, null-ended in
// a buffer of n bytes; empty after a call that it answered. Returns its length.
PIAPI_EXPORT std::int32_t voran_gateway_lasterror(char* buffer, std::int32_t n)
{
    copyOut(QString::fromUtf8(state().lastError), buffer, n);
    return std::int32_t(state().lastError.size());
}

PIAPI_EXPORT std::int32_t piut_connect(char* name)
{
    QJsonObject r;
    std::int32_t status = 0;
    const QString n = text(name).trimmed();
    state().connected = false;
    if (forward("pi.connect", {{QStringLiteral("name"), n}}, r, status) && status == 0) {
        state().connectName = n;
        state().connected = true;
    }
    return status;
}

PIAPI_EXPORT std::int32_t piut_login(char* user, char* password, std::int32_t* valid)
{
    QJsonObject r;
    std::int32_t status = 0;
    forward("pi.login", {{QStringLiteral("user"), text(user)}, {QStringLiteral("password"), text(password)}}, r,
            status);
    if (valid != nullptr)
        *valid = intOf(r, "valid");
    return status;
}

PIAPI_EXPORT std::int32_t piut_setservernode(char* node)
{
    QJsonObject r;
    std::int32_t status = 0;
    forward("pi.setservernode", {{QStringLiteral("node"), text(node)}}, r, status);
    return status;
}

PIAPI_EXPORT std::int32_t piut_disconnect()
{
    QJsonObject r;
    std::int32_t status = 0;
    ShimState& s = state();
    if (s.client && s.client->isConnected())
        forward("pi.disconnect", {}, r, status);
    s.connected = false;
    if (s.client)
        s.client->close();
    return status;
}

PIAPI_EXPORT std::int32_t pipt_findpoint(char* tag, std::int32_t* point)
{
    QJsonObject r;
    std::int32_t status = 0;
    // The tag is a fixed text of 80 characters, not always null-ended.
    forward("pi.findpoint", {{QStringLiteral("tag"), text(tag, 80)}}, r, status);
    if (point != nullptr)
        *point = status == 0 ? intOf(r, "point") : 0;
    return status;
}

PIAPI_EXPORT std::int32_t pipt_engunitstring(std::int32_t point, char* unit, std::uint32_t length)
{
    QJsonObject r;
    std::int32_t status = 0;
    forward("pi.engunitstring", {{QStringLiteral("point"), point}}, r, status);
    copyOut(status == 0 ? r.value(QStringLiteral("unit")).toString() : QString(), unit, std::int32_t(length));
    return status;
}

PIAPI_EXPORT std::int32_t pisn_getsnapshot(std::int32_t point, float* value, std::int32_t* istat,
                                           std::int32_t* time)
{
    QJsonObject r;
    std::int32_t status = 0;
    forward("pi.getsnapshot", {{QStringLiteral("point"), point}}, r, status);
    if (value != nullptr)
        *value = floatOf(r, "value");
    if (istat != nullptr)
        *istat = intOf(r, "istat");
    if (time != nullptr)
        *time = intOf(r, "time");
    return status;
}

PIAPI_EXPORT std::int32_t piar_interpvalues(std::int32_t point, std::int32_t* count, std::int32_t* times,
                                            float* values, std::int32_t* istats)
{
    if (count == nullptr || *count < 0 || (*count > 0 && (times == nullptr || values == nullptr || istats == nullptr)))
        return kBadArgument;
    QJsonArray wanted;
    for (std::int32_t k = 0; k < *count; ++k)
        wanted.append(times[k]);
    QJsonObject r;
    std::int32_t status = 0;
    forward("pi.interpvalues", {{QStringLiteral("point"), point}, {QStringLiteral("times"), wanted}}, r, status);
    const QJsonArray answered = r.value(QStringLiteral("values")).toArray();
    const std::int32_t n = std::min<std::int32_t>(*count, std::int32_t(answered.size()));
    for (std::int32_t k = 0; k < n; ++k) {
        const QJsonObject v = answered.at(k).toObject();
        values[k] = floatOf(v, "value");
        istats[k] = intOf(v, "istat");
    }
    *count = n;
    return status;
}

PIAPI_EXPORT std::int32_t piar_summary(std::int32_t point, std::int32_t* start, std::int32_t* end, float* value,
                                       float* percentGood, std::int32_t code)
{
    if (start == nullptr || end == nullptr)
        return kBadArgument;
    QJsonObject r;
    std::int32_t status = 0;
    forward("pi.summary",
            {{QStringLiteral("point"), point}, {QStringLiteral("start"), *start}, {QStringLiteral("end"), *end},
             {QStringLiteral("code"), code}},
            r, status);
    if (value != nullptr)
        *value = floatOf(r, "value");
    if (percentGood != nullptr)
        *percentGood = floatOf(r, "pctgood");
    return status;
}

PIAPI_EXPORT std::int32_t pitm_intsec(std::int32_t* time, std::int32_t parts[6])
{
    if (time == nullptr || parts == nullptr)
        return kBadArgument;
    // Month, day, year, hour, minute, second of local time.
    std::tm t {};
    t.tm_mon = parts[0] - 1;
    t.tm_mday = parts[1];
    t.tm_year = parts[2] - 1900;
    t.tm_hour = parts[3];
    t.tm_min = parts[4];
    t.tm_sec = parts[5];
    t.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&t);
    *time = std::int32_t(seconds);
    return seconds == std::time_t(-1) ? kBadArgument : 0;
}

PIAPI_EXPORT std::int32_t pipt_wildcardsearch(char* mask, std::int32_t direction, std::int32_t* found, char* name,
                                              std::int32_t nameLength, std::int32_t* point, std::int32_t* count)
{
    QJsonObject r;
    std::int32_t status = 0;
    forward("pi.wildcardsearch", {{QStringLiteral("mask"), text(mask)}, {QStringLiteral("direction"), direction}},
            r, status);
    if (found != nullptr)
        *found = intOf(r, "found");
    copyOut(r.value(QStringLiteral("name")).toString(), name, nameLength);
    if (point != nullptr)
        *point = intOf(r, "point");
    if (count != nullptr)
        *count = intOf(r, "count");
    return status;
}

PIAPI_EXPORT std::int32_t piar_putvalue(std::int32_t point, float value, std::int32_t istat, std::int32_t time,
                                        std::int32_t wait)
{
    QJsonObject r;
    std::int32_t status = 0;
    forward("pi.putvalue",
            {{QStringLiteral("point"), point}, {QStringLiteral("value"), double(value)},
             {QStringLiteral("istat"), istat}, {QStringLiteral("time"), time}, {QStringLiteral("wait"), wait}},
            r, status);
    return status;
}

PIAPI_EXPORT std::int32_t piar_deletevalue(std::int32_t point, std::int32_t time)
{
    QJsonObject r;
    std::int32_t status = 0;
    forward("pi.deletevalue", {{QStringLiteral("point"), point}, {QStringLiteral("time"), time}}, r, status);
    return status;
}
