/*
 * Calls the PI API through a shared library that is loaded at run time, and wraps its routines in
 * Qt types. A call goes through callPi, which finds the symbol, runs it and passes the status to
 * finish for an extra log line; most wrappers then log a nonzero status with CheckPiStatus.
 * IsValidPIServer has to run before the reads and writes: it opens the one session of the process,
 * logs in and selects the source's server node. EndPiApiSession closes that session. The open
 * state is kept in gSources.PiSessionOpen and is shared by all PI API sources.
 */
#include "sources/pi_api.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/util/util.h"
#include "sources/historian_gateway.h"
#include "sources/source_tables.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QHash>

#include <dlfcn.h>

#include <cstring>

namespace voran {

namespace {

using Int = std::int32_t;

// Routines of our own library beyond the PI API (optional in a library).
using SetupFn = Int (*)(const char*, Int, const char*, Int, Int, const char*);
using LastErrorFn = Int (*)(char*, Int);

// Lengths in bytes as passed to the library; the unit and name buffers are one byte longer so that
// a null always follows.
constexpr int kTagLength = 80;
constexpr int kUnitLength = 32;
constexpr int kNameLength = 90;
// The two "not found" codes belong to different routines: -5 to pipt_findpoint, -1 to
// pipt_engunitstring. They cannot be exchanged.
constexpr int kPointNotFound = -5;
constexpr int kUnitPointNotFound = -1;
constexpr int kUnitOutOfRange = -27;
// A search that never ends is cut off here.
constexpr int kMaxSearch = 10000000;

// The libraries loaded so far, by the file asked for; never unloaded.
QHash<QString, void*>& libraries()
{
    static QHash<QString, void*> loaded;
    return loaded;
}

// The configured library, loaded on first use; nullptr with a debug entry
// when it cannot be loaded.
void* library(QString& name)
{
    name = PiApiLibraryName();
    const QString file = PiApiLibraryFile(name);
    // The key is the file, so after a change of the setting the new library is loaded beside the
    // old one, whose handle stays valid.
    auto it = libraries().find(file);
    if (it != libraries().end())
        return *it;
    // Clears an older error, so the text read after a failure belongs to this dlopen.
    dlerror();
    // RTLD_NOW makes unresolved symbols fail here and not in the middle of a later call;
    // RTLD_LOCAL keeps the library's symbols from being used to resolve those of other libraries.
    void* handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        WriteDebugLog({GetText(1420) + QStringLiteral(": ") + name, why ? QString::fromLocal8Bit(why) : QString()});
        return nullptr;
    }
    // Only a successful load is stored, so a library that failed is tried again at the next call.
    libraries().insert(file, handle);
    return handle;
}

// The routine of the configured library; nullptr with status 53 or 453
// (and its debug entry) when it is not there.
void* routine(const char* symbol, const QString& debugName, int& status)
{
    QString name;
    void* handle = library(name);
    if (handle == nullptr) {
        status = kPiLibraryMissing;
        return nullptr;
    }
    void* fn = dlsym(handle, symbol);
    if (fn == nullptr) {
        WriteDebugLog({GetText(1421) + QStringLiteral(": ") + debugName});
        status = kPiRoutineMissing;
        return nullptr;
    }
    status = 0;
    return fn;
}

// An optional routine of our own library; nullptr when the library lacks it.
void* ownRoutine(const char* symbol)
{
    QString name;
    void* handle = library(name);
    // A missing symbol is not logged, because a PI API library from elsewhere need not have these
    // routines.
    return handle == nullptr ? nullptr : dlsym(handle, symbol);
}

// After a failed call: the reason our library knows (the gateway did not
// answer) goes to the debug log.
int finish(const QString& debugName, int status)
{
    // The status is passed through unchanged on every path; this function only adds to the log.
    if (status == 0)
        return status;
    auto lastError = reinterpret_cast<LastErrorFn>(ownRoutine("voran_gateway_lasterror"));
    if (lastError == nullptr)
        return status;
    char buffer[1024] = {};
    // Only a positive result means that the buffer holds a reason.
    if (lastError(buffer, Int(sizeof(buffer))) > 0)
        WriteDebugLog({debugName + QStringLiteral(": ") + QString::fromUtf8(buffer)});
    return status;
}

// Calls the routine `symbol` as Fn with the arguments; the status, 53 or 453.
template <typename Fn, typename... Args>
int callPi(const char* symbol, const QString& debugName, Args... args)
{
    // Nothing checks Fn against the real routine: it must state the exact C signature, and the
    // arguments are converted to its parameter types in the call. A nonzero status from the lookup
    // is returned without calling anything.
    int status = 0;
    auto fn = reinterpret_cast<Fn>(routine(symbol, debugName, status));
    if (fn == nullptr)
        return status;
    return finish(debugName, int(fn(args...)));
}

// A text as a null-ended buffer of the library.
QByteArray cText(const QString& text)
{
    // Callers keep the result in a local variable, because the pointer from data() is valid only
    // as long as the array lives.
    return text.toLocal8Bit();
}

// Hands the gateway settings to our own library before it connects.
void setUpGateway()
{
    auto setup = reinterpret_cast<SetupFn>(ownRoutine("voran_gateway_setup"));
    if (setup == nullptr)
        return;
    const gateway::Endpoint e = GatewayEndpoint();
    // Held in locals so that the pointers stay valid during the setup call.
    const QByteArray host = e.host.toUtf8();
    const QByteArray token = e.token.toUtf8();
    const QByteArray ca = e.caFile.toUtf8();
    setup(host.constData(), Int(e.port), token.constData(), Int(e.timeoutMs), e.tls ? 1 : 0, ca.constData());
}

QString statusText(int status)
{
    return GetText(1419) + QString::number(status);
}

}  // namespace

bool UsePiSdk()
{
    return gCfg.PiSdk != 0;
}

int ConnectPIServer(const QString& name)
{
    QByteArray n = cText(name.trimmed());
    int status = 0;
    // Looks the routine up first, so a missing library or routine ends here, already logged,
    // before any gateway setup.
    if (routine("piut_connect", QStringLiteral("ConnectPIServer"), status) == nullptr)
        return status;
    setUpGateway();
    return CheckPiStatus(QStringLiteral("piut_connect"),
                         callPi<Int (*)(char*)>("piut_connect", QStringLiteral("ConnectPIServer"), n.data()));
}

int LoginPIServer(const QString& user, const QString& password, int& valid)
{
    QByteArray u = cText(user);
    QByteArray p = cText(password);
    // Stays 0 when the routine cannot be called, so valid is defined on every path.
    Int v = 0;
    const int status = callPi<Int (*)(char*, char*, Int*)>("piut_login", QStringLiteral("LoginPIServer->piut_login"),
                                                          u.data(), p.data(), &v);
    // The password's copy is cleared at once.
    p.fill('\0');
    valid = int(v);
    return CheckPiStatus(QStringLiteral("piut_login"), status);
}

int SetPIServer(const QString& node)
{
    QByteArray n = cText(node.trimmed());
    return CheckPiStatus(QStringLiteral("piut_setservernode"),
                         callPi<Int (*)(char*)>("piut_setservernode", QStringLiteral("SetPIServer"), n.data()));
}

int DisconnectPiServer()
{
    return CheckPiStatus(QStringLiteral("piut_disconnect"),
                         callPi<Int (*)()>("piut_disconnect", QStringLiteral("DisconnectPiServer")));
}

int FindPiPoint(const QString& tag)
{
    // A fixed text of 80 characters, padded with blanks.
    QByteArray t = cText(tag.left(kTagLength)).left(kTagLength);
    // The second left() counts bytes: a tag of 80 characters can be longer than 80 bytes in the
    // local encoding, and the padding length must not become negative. A tag of 8 bytes gets 72
    // blanks.
    t.append(QByteArray(kTagLength - t.size(), ' '));
    Int point = 0;
    const int status =
        callPi<Int (*)(char*, Int*)>("pipt_findpoint", QStringLiteral("FindPiPoint"), t.data(), &point);
    // Both this case and any other failure return 0, so callers must take 0 as "no point"; only
    // the log tells them apart.
    if (status == kPointNotFound) {
        WriteDebugLog({QStringLiteral("Point \"") + tag.left(kTagLength) + QStringLiteral("\" not found.")});
        return 0;
    }
    if (status != 0) {
        CheckPiStatus(QStringLiteral("pipt_findpoint"), status);
        return 0;
    }
    return int(point);
}

QString GetPiPointUnit(int point)
{
    char buffer[kUnitLength + 1] = {};
    const int status = callPi<Int (*)(Int, char*, std::uint32_t)>("pipt_engunitstring", QStringLiteral("GetPiPointUnit"),
                                                                  Int(point), buffer, std::uint32_t(kUnitLength));
    const QString number = QLatin1Char('"') + QString::number(point) + QLatin1Char('"');
    if (status == kUnitPointNotFound) {
        WriteDebugLog({QStringLiteral("Point ") + number + QStringLiteral(" not found.")});
        return QString();
    }
    if (status == kUnitOutOfRange) {
        WriteDebugLog({QStringLiteral("Engineering unit code of ") + number + QStringLiteral(" out of range.")});
        return QString();
    }
    if (status != 0) {
        CheckPiStatus(QStringLiteral("pipt_engunitstring"), status);
        return QString();
    }
    // strnlen stops at 32 bytes in case the unit fills its field without a null. The result is
    // upper case, so "kg/h" becomes "KG/H", and comparisons must expect that.
    return QString::fromLocal8Bit(buffer, qsizetype(strnlen(buffer, kUnitLength))).trimmed().toUpper();
}

// The library writes straight into the record; its fields are to be used only when the result is
// 0.
int PiGetSnapshot(int point, PiValueRecord& record)
{
    return CheckPiStatus(QStringLiteral("pisn_getsnapshot"),
                         callPi<Int (*)(Int, float*, Int*, Int*)>("pisn_getsnapshot", QStringLiteral("PiGetSnapshot"),
                                                                   Int(point), &record.value, &record.status,
                                                                   &record.time));
}

int PiInterpValues(int point, int& count, PiValueRecord& record)
{
    // count goes in as the number of values wanted and comes back as the library left it. The
    // record has room for one value, so it must be 1 on entry.
    Int n = Int(count);
    const int status = callPi<Int (*)(Int, Int*, Int*, float*, Int*)>(
        "piar_interpvalues", QStringLiteral("PiInterpValues"), Int(point), &n, &record.time, &record.value,
        &record.status);
    count = int(n);
    return CheckPiStatus(QStringLiteral("piar_interpvalues"), status);
}

int PiSummaryCode(const QString& method)
{
    // Case and outer blanks do not matter: " avg " gives 5. Any other method, an empty one
    // included, gives 0.
    const QString m = method.trimmed().toUpper();
    if (m == QLatin1String("AVG"))
        return 5;
    if (m == QLatin1String("MIN"))
        return 1;
    if (m == QLatin1String("MAX"))
        return 2;
    return 0;
}

int PiSummary(const QString& method, int point, PiValueRecord& record)
{
    // The caller sets start and end beforehand. They go by address, so the library can change
    // them, and a record used again needs them set anew.
    return CheckPiStatus(QStringLiteral("piar_summary"),
                         callPi<Int (*)(Int, Int*, Int*, float*, float*, Int)>(
                             "piar_summary", QStringLiteral("PiSummary"), Int(point), &record.start, &record.end,
                             &record.value, &record.percentGood, Int(PiSummaryCode(method))));
}

std::int32_t PiIntSec(const PiTimeArray& parts)
{
    // The routine takes a non-const array, so it gets a copy. A failure returns 0 as the time,
    // which callers have to treat as invalid.
    PiTimeArray p = parts;
    Int time = 0;
    const int status =
        callPi<Int (*)(Int*, Int*)>("pitm_intsec", QStringLiteral("PiIntSec"), &time, p.data());
    return status == 0 ? time : 0;
}

PiTimeArray PiTimeArrayOf(double t)
{
    const DateParts d = DatePartsOf(t);
    // The order is the one PiIntSec passes on, month first: 5 March 2024 14:30:00 becomes 3, 5,
    // 2024, 14, 30, 0.
    return {d.month, d.day, d.year, d.hour, d.minute, d.second};
}

double PiTimeToDate(std::int32_t piTime)
{
    // Takes the value as seconds since the 1970 epoch and gives the local date-time double used
    // elsewhere in the program.
    return FromLocalDateTime(QDateTime::fromSecsSinceEpoch(piTime).toLocalTime());
}

int PiPutValue(int point, float value, std::int32_t status, std::int32_t time)
{
    // Returns the status without CheckPiStatus, as PiDeleteValue does, so the caller has to judge
    // and report it.
    return callPi<Int (*)(Int, float, Int, Int, Int)>("piar_putvalue", QStringLiteral("piar_putvalue"), Int(point),
                                                      value, status, time, Int(0));
}

int PiDeleteValue(int point, std::int32_t time)
{
    return callPi<Int (*)(Int, Int)>("piar_deletevalue", QStringLiteral("piar_deletevalue"), Int(point), time);
}

int SearchPiTags(QStringList& names)
{
    names.clear();
    QByteArray mask("*");
    Int found = 0;
    Int point = 0;
    Int count = 0;
    char name[kNameLength + 1] = {};
    using SearchFn = Int (*)(char*, Int, Int*, char*, Int, Int*, Int*);
    // The second argument starts the search with 0 here and continues it with 1 in the loop; each
    // call delivers at most one name.
    const int first = callPi<SearchFn>("pipt_wildcardsearch", QStringLiteral("SearchPiTags"), mask.data(), Int(0),
                                       &found, name, Int(kNameLength), &point, &count);
    int status = first;
    // Each pass stores the name of the call before and then asks for the next. With two matches it
    // runs twice, and the second pass gets found = 0, which ends it.
    for (int n = 0; status == 0 && found != 0 && n < kMaxSearch; ++n) {
        names.append(QString::fromLocal8Bit(name, qsizetype(strnlen(name, kNameLength))).trimmed());
        // Clears the old name and the flag, so a shorter name keeps no tail of a longer one and a
        // call that sets nothing ends the loop.
        std::memset(name, 0, sizeof(name));
        found = 0;
        status = callPi<SearchFn>("pipt_wildcardsearch", QStringLiteral("SearchPiTags"), mask.data(), Int(1), &found,
                                  name, Int(kNameLength), &point, &count);
    }
    CheckPiStatus(QStringLiteral("pipt_wildcardsearch"), first);
    // Only the status of the first call is reported; a nonzero status later just ends the list,
    // and the names found so far are kept.
    return first;
}

void ListPiApiTags(QList<QStringList>& table)
{
    // With the PI SDK in use the table is left exactly as the caller passed it.
    if (UsePiSdk())
        return;
    // A failed or empty search leaves this single row with an empty text, so the table is never
    // without rows.
    table = {QStringList {QString()}};
    QStringList names;
    if (SearchPiTags(names) != 0 || names.isEmpty() || names.first().isEmpty())
        return;
    table.clear();
    for (const QString& n : names)
        table.append(QStringList {n});
}

int CheckPiStatus(const QString& routine, int status)
{
    if (status != 0)
        WriteDebugLog({QStringLiteral("Error in ") + routine + QStringLiteral(": status = ") + QString::number(status)});
    // Hands the status back, so a wrapper can log and return in one expression.
    return status;
}

namespace {

// The message of a failed connection.
QString connectMessage(int status)
{
    switch (status) {
    case -1: return GetText(1547);
    case -994: return GetText(1548);
    case -999: return QStringLiteral("-999");
    default: return QStringLiteral("ConnectPIServer: ") + statusText(status);
    }
}

// Login (when the source has a user) and server node; the message of a failure.
QString prepareSource(const SourceTableEntry& s)
{
    // The login comes before the node is selected, and a blank user skips it. The password is
    // passed untrimmed.
    if (!s.USR.trimmed().isEmpty()) {
        int valid = 0;
        const int status = LoginPIServer(s.USR.trimmed(), s.PSW, valid);
        if (status == -999)
            return GetText(1418);
        if (status == -9999)
            return QStringLiteral("-9999");
        if (status != 0)
            return QStringLiteral("LoginPIServer: ") + statusText(status);
    }
    // Repeated for each source, because the session is shared and may still point at the node of
    // another one.
    const int status = SetPIServer(s.SRV);
    return status == 0 ? QString() : QStringLiteral("SetPIServer: ") + statusText(status);
}

}  // namespace

bool IsValidPIServer(StatusPanels* bar, int i, QString& message, const QString& connectionName)
{
    message.clear();
    if (bar != nullptr)
        ShowStatusText(bar, GetText(862), 1);
    // Sources count from 1. Both Count and the real size of the list are checked before
    // gSources[i] is used below.
    if (i < 1 || i > gSources.Count || i >= int(gSources.Entries.size())) {
        message = QStringLiteral("IsValidPIServer: no data source %1").arg(i);
    } else {
        // connectionName matters only for the call that opens the session; later calls reuse the
        // open one.
        if (!gSources.PiSessionOpen) {
            // A failed connection leaves the session closed: the next call tries again.
            const int status = ConnectPIServer(connectionName.trimmed());
            if (status != 0)
                message = connectMessage(status);
            else
                gSources.PiSessionOpen = true;
        }
        // A separate test and not an else, so a session opened just above is prepared in the same
        // call.
        if (gSources.PiSessionOpen)
            message = prepareSource(gSources[i]);
    }
    if (!message.isEmpty())
        WriteDebugLog({message + QStringLiteral(": IsValidPIServer")});
    if (bar != nullptr)
        ShowStatusText(bar, QString(), 1);
    // An empty message is the sign of success, so every failure path has to set a text.
    return message.isEmpty();
}

void EndPiApiSession()
{
    // Makes a second call harmless. The flag is cleared below whatever the disconnect returns, so
    // the next IsValidPIServer connects anew.
    if (!gSources.PiSessionOpen)
        return;
    DisconnectPiServer();
    gSources.PiSessionOpen = false;
}

}  // namespace voran
