/*
 * Reads, writes, deletes and browses values on an OPC HDA server by sending named calls with JSON
 * arguments through a gateway and turning the JSON results into lists. The functions for sources
 * and targets share one global session, gOpcHda, which points at the server of the source used
 * last. To work on a tag they connect the source, point the session at its server, empty the item
 * collection and add the tag as its single item; the read, write or delete then applies to
 * whatever the collection holds. That order matters, because the calls carry item handles and not
 * tag names. Times arrive as local day numbers and leave as epoch seconds.
 */
#include "sources/opc_hda.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "sources/source_connectors.h"
#include "sources/source_tables.h"

namespace voran {

// The session does not own its Server: the object belongs to the Connection of a source entry. The
// pointer must therefore be dropped when that object closes, which close() does through
// ForgetOpcServer.
OpcHdaSession gOpcHda;

namespace {

constexpr int kTimeAverage = 4;  // the time average in the aggregate numbering of OPC HDA

// Gives null when the index has no entry, when the entry holds no connection, and when its
// connection is of another kind, so one null test covers all three cases.
OpcHdaServer* serverOf(int i)
{
    SourceTableEntry* s = SourceEntryAt(i);
    return s ? dynamic_cast<OpcHdaServer*>(s->Connection.get()) : nullptr;
}

// Keeps one inner list for each element received, an empty one for an element that is not an
// array, so that positions still match the items or attribute ids asked for. A field absent from a
// value becomes 0, or an undefined DataValue.
QList<QList<OpcHdaValue>> valueLists(const QJsonArray& lists)
{
    QList<QList<OpcHdaValue>> out;
    for (const QJsonValue& list : lists) {
        QList<OpcHdaValue> values;
        for (const QJsonValue& v : list.toArray()) {
            const QJsonObject o = v.toObject();
            values.append({o.value(QStringLiteral("Quality")).toInt(), o.value(QStringLiteral("Timestamp")).toInteger(),
                           o.value(QStringLiteral("DataValue"))});
        }
        out.append(values);
    }
    return out;
}

// Codes are read as 64-bit integers and then narrowed, because a failure code may arrive unsigned:
// 3221487623 (hex C0040007) becomes -1073479673 with the same bits, where toInt() would give 0 for
// a number outside the int range.
QList<qint32> errorList(const QJsonArray& errors)
{
    QList<qint32> out;
    for (const QJsonValue& e : errors)
        out.append(qint32(e.toInteger()));
    return out;
}

QJsonArray handleArray(const QList<int>& handles)
{
    QJsonArray a;
    for (int h : handles)
        a.append(h);
    return a;
}

void logLine(const QString& procedure, const QString& tag, const QString& text)
{
    WriteDebugLog({procedure + QStringLiteral(", tag ") + tag + QStringLiteral(" - ") + text});
}

}  // namespace

// ---- the server object -----------------------------------------------------

GatewayCall OpcHdaServer::connectServer(const QString& server, const QString& node)
{
    QJsonObject args {{QStringLiteral("server"), server}};
    if (!node.isEmpty())
        args.insert(QStringLiteral("node"), node);
    GatewayCall c = call(QStringLiteral("opc.connect"), args);
    description_ = c.ok() ? c.result.value(QStringLiteral("description")).toString() : QString();
    // A lost gateway connection is connected to the server again; its item
    // collection starts empty there.
    if (c.ok())
        setSessionSetup({{QStringLiteral("opc.connect"), args}});
    return c;
}

// The handles are forgotten before the call and whatever its outcome, as they mean nothing once
// the server connection is given up.
GatewayCall OpcHdaServer::disconnect()
{
    items_.clear();
    return call(QStringLiteral("opc.disconnect"));
}

// The local handles go only when the server confirms the removal; after a failure items_ still
// names what the server may hold.
GatewayCall OpcHdaServer::removeAll()
{
    GatewayCall c = call(QStringLiteral("opc.removeall"));
    if (c.ok())
        items_.clear();
    return c;
}

// serverHandle is 0 after a failure. Handles are kept in the order of adding, which is the order
// in which the processed read, the write and the delete send them, so per-item lists passed along
// must follow it.
GatewayCall OpcHdaServer::addItem(const QString& itemId, int clientHandle, int& serverHandle)
{
    serverHandle = 0;
    GatewayCall c =
        call(QStringLiteral("opc.additem"), {{QStringLiteral("item"), itemId}, {QStringLiteral("client"), clientHandle}});
    if (c.ok()) {
        serverHandle = c.result.value(QStringLiteral("server")).toInt();
        items_.append(serverHandle);
    }
    return c;
}

QList<int> OpcHdaServer::serverHandles() const
{
    return items_;
}

// Needs one aggregate for each item held. values and errors are replaced even when the call fails,
// so the returned call has to be checked before an empty list is taken to mean no data.
GatewayCall OpcHdaServer::readProcessed(qint64 start, qint64 end, qint64 resampleSeconds, const QList<int>& aggregates,
                                        QList<QList<OpcHdaValue>>& values, QList<qint32>& errors)
{
    GatewayCall c = call(QStringLiteral("opc.readprocessed"), {{QStringLiteral("start"), start},
                                                               {QStringLiteral("end"), end},
                                                               {QStringLiteral("resample"), resampleSeconds},
                                                               {QStringLiteral("handles"), handleArray(items_)},
                                                               {QStringLiteral("aggregates"), handleArray(aggregates)}});
    values = valueLists(c.result.value(QStringLiteral("values")).toArray());
    errors = errorList(c.result.value(QStringLiteral("errors")).toArray());
    return c;
}

GatewayCall OpcHdaServer::readAttribute(const QString& start, const QString& end, int serverHandle,
                                        const QList<int>& ids, QList<QList<OpcHdaValue>>& values,
                                        QList<qint32>& errors)
{
    GatewayCall c = call(QStringLiteral("opc.readattribute"), {{QStringLiteral("start"), start},
                                                               {QStringLiteral("end"), end},
                                                               {QStringLiteral("handle"), serverHandle},
                                                               {QStringLiteral("ids"), handleArray(ids)}});
    values = valueLists(c.result.value(QStringLiteral("values")).toArray());
    errors = errorList(c.result.value(QStringLiteral("errors")).toArray());
    return c;
}

// times, values and qualities run parallel to the items held: entry k of each belongs to the k-th
// item added. This method does not check the lengths; WriteOpcHdaValues brings them into line
// first.
GatewayCall OpcHdaServer::insertReplace(const QList<qint64>& times, const QStringList& values,
                                        const QList<int>& qualities, QList<qint32>& errors)
{
    QJsonArray t;
    for (qint64 x : times)
        t.append(x);
    GatewayCall c = call(QStringLiteral("opc.insertreplace"), {{QStringLiteral("handles"), handleArray(items_)},
                                                               {QStringLiteral("times"), t},
                                                               {QStringLiteral("values"), QJsonArray::fromStringList(values)},
                                                               {QStringLiteral("qualities"), handleArray(qualities)}});
    errors = errorList(c.result.value(QStringLiteral("errors")).toArray());
    return c;
}

GatewayCall OpcHdaServer::deleteRaw(qint64 start, qint64 end, QList<qint32>& errors)
{
    GatewayCall c = call(QStringLiteral("opc.deleteraw"), {{QStringLiteral("start"), start},
                                                           {QStringLiteral("end"), end},
                                                           {QStringLiteral("handles"), handleArray(items_)}});
    errors = errorList(c.result.value(QStringLiteral("errors")).toArray());
    return c;
}

// Leaves arrive as objects, of which the item id is kept, while branches arrive as plain strings
// that can be passed back as the next position.
GatewayCall OpcHdaServer::browse(const QString& position, QStringList& leafItems, QStringList& branches)
{
    leafItems.clear();
    branches.clear();
    GatewayCall c = call(QStringLiteral("opc.browse"), {{QStringLiteral("position"), position}});
    for (const QJsonValue& v : c.result.value(QStringLiteral("leaves")).toArray())
        leafItems.append(v.toObject().value(QStringLiteral("item")).toString());
    for (const QJsonValue& v : c.result.value(QStringLiteral("branches")).toArray())
        branches.append(v.toString());
    return c;
}

// The order matters: the global session lets go of this object first, then the server is told to
// disconnect while the client can still carry the call, and the client closes last.
void OpcHdaServer::close()
{
    ForgetOpcServer(this);
    disconnect();
    closeClient();
}

// ---- words -------------------------------------------------------------------

QString OpcQualityText(int quality)
{
    // Only bits 6 and 7 decide, the lower bits being a substatus: 216 & 192 is 192, hence "Good",
    // and 0 to 63 fall to "Bad".
    switch (quality & 192) {
    case 192: return QStringLiteral("Good");
    case 64: return QStringLiteral("Uncertain");
    case 128: return QStringLiteral("Unknown");
    default: return QStringLiteral("Bad");
    }
}

QString GetOpcErrorText(qint32 code)
{
    // Just the low 12 bits are compared, so severity and facility do not matter: hex C0040007
    // gives 7, OPC_E_UNKNOWNITEMID. A code of 0 has no case and reads "UNKNOWN", which therefore
    // does not by itself mean that something failed.
    switch (code & 4095) {
    case 1: return QStringLiteral("OPC_E_INVALIDHANDLE");
    case 4: return QStringLiteral("OPC_E_BADTYPE");
    case 5: return QStringLiteral("OPC_E_PUBLIC");
    case 6: return QStringLiteral("OPC_E_BADRIGHTS");
    case 7: return QStringLiteral("OPC_E_UNKNOWNITEMID");
    case 8: return QStringLiteral("OPC_E_INVALIDITEMID");
    case 9: return QStringLiteral("OPC_E_INVALIDFILTER");
    case 10: return QStringLiteral("OPC_E_UNKNOWNPATH");
    case 11: return QStringLiteral("OPC_E_RANGE");
    case 12: return QStringLiteral("OPC_E_DUPLICATENAME");
    case 13: return QStringLiteral("OPC_S_UNSUPPORTEDRATE");
    case 14: return QStringLiteral("OPC_S_CLAMP");
    case 15: return QStringLiteral("OPC_S_INUSE");
    case 16: return QStringLiteral("OPC_E_INVALIDCONFIGFILE");
    case 17: return QStringLiteral("OPC_E_NOTFOUND");
    case 515: return QStringLiteral("OPC_E_INVALID_PID");
    default: return QStringLiteral("UNKNOWN");
    }
}

// Uses the same two bits as OpcQualityText. Good passes, Uncertain passes only while the
// OPCUNCERTAIN setting is exactly 1 apart from blanks, and the rest is refused, including the
// value named "Unknown".
bool IsOpcQualityAccepted(int quality)
{
    switch (quality & 192) {
    case 192: return true;
    case 64: {
        QString text;
        ReadIniValue(ProgramConfigPath(), QStringLiteral("SOURCES"), QStringLiteral("OPCUNCERTAIN"), text);
        return text.trimmed() == QLatin1String("1");
    }
    default: return false;
    }
}

// ---- connecting ----------------------------------------------------------------

bool OpenOpcHdaConnection(SourceTableEntry& e, QString& description)
{
    description.clear();
    const QString server = e.SRV.trimmed();
    if (server.isEmpty())
        return false;
    messages().setBusy(true);
    auto object = std::make_unique<OpcHdaServer>();
    const GatewayCall c = object->connectServer(server, e.CNN.trimmed());
    // Cleared before the result is looked at, so that no return path leaves the program busy and
    // the error is not shown in that state.
    messages().setBusy(false);
    if (!c.ok()) {
        description = c.description;
        ShowError(QStringLiteral("OPC HDA Server: Connection failed !"), server);
        return false;
    }
    if (object->description().isEmpty())
        return false;
    // The raw pointer is taken before the move, which empties the unique_ptr; the object stays at
    // the same address under its new owner.
    gOpcHda.Server = object.get();
    e.Connection.set(std::move(object));
    return true;
}

bool ConnectOpcSource(int i, QString& message)
{
    SourceTableEntry* s = SourceEntryAt(i);
    // An open connection is reused, but counts as success only if it is an OPC HDA one. This path
    // leaves message and gOpcHda.Server untouched, which is why callers set the session's server
    // themselves.
    if (s != nullptr && s->Connection.isOpen())
        return serverOf(i) != nullptr;
    QString description;
    if (s != nullptr && OpenOpcHdaConnection(*s, description)) {
        gOpcHda.ServerHandle = i;
        return true;
    }
    message = ConnectFailureMessage(2245, s ? s->ID : QString(), description);
    return false;
}

void DisconnectOpcServer(int& handle)
{
    if (gOpcHda.Server != nullptr)
        gOpcHda.Server->disconnect();
    handle = -1;
    gOpcHda.Server = nullptr;
}

// Compares the pointers so that closing one source does not reset a session that has meanwhile
// moved to the server of another.
void ForgetOpcServer(const OpcHdaServer* server)
{
    if (gOpcHda.Server == server) {
        gOpcHda.Server = nullptr;
        gOpcHda.ServerHandle = -1;
        gOpcHda.ClientHandle = -1;
    }
}

// ---- items -------------------------------------------------------------------------

int ClearOpcItems(OpcHdaSession& session)
{
    if (session.Server == nullptr)
        return -1;
    if (session.Server->count() == 0)
        return 0;
    const GatewayCall c = session.Server->removeAll();
    return c.ok() ? 0 : c.status;
}

// On failure neither clientHandleOut nor the session's handle is changed, so a caller wanting a
// clear sign of failure presets its variable, as PrepareOpcItem does with -1.
bool GetOpcItemHandle(OpcHdaSession& session, const QString& itemId, int clientHandle, int& clientHandleOut)
{
    if (session.Server == nullptr)
        return false;
    int serverHandle = 0;
    if (!session.Server->addItem(itemId, clientHandle, serverHandle).ok())
        return false;
    clientHandleOut = clientHandle;
    session.ServerHandle = serverHandle;
    return true;
}

// On success the global session holds exactly one item, the tag, under client handle 1. The
// functions that read or write a tag's value rely on this, since they look at the first result
// only, and ReadOpcHdaItemAttributes refuses any other count.
bool PrepareOpcItem(int i, const QString& tag)
{
    QString message;
    if (!ConnectOpcSource(i, message))
        return false;
    // Needed because a source that was already open leaves the session on whichever server was
    // used before; without this line the tag could be added to the wrong one.
    gOpcHda.Server = serverOf(i);
    // Items of the previous tag must go first, or its handle would stay in front and its result be
    // taken for this tag's.
    if (ClearOpcItems(gOpcHda) != 0)
        return false;
    gOpcHda.ClientHandle = -1;
    return GetOpcItemHandle(gOpcHda, tag, 1, gOpcHda.ClientHandle);
}

// ---- reading, writing, browsing --------------------------------------------------------

QString ReadOpcHdaAggregateValue(OpcHdaSession& session, int i, const QString& tag, double start, double end,
                                 QString& qualityText, QString& errorText, int* quality)
{
    Q_UNUSED(i);
    qualityText = OpcQualityText(0);
    errorText = GetOpcErrorText(0);
    if (quality)
        *quality = 0;
    if (session.Server == nullptr || session.Server->count() == 0)
        return QString();
    qint64 from = 0;
    qint64 to = 0;
    if (!LocalEpochSeconds(start, from) || !LocalEpochSeconds(end, to)) {
        logLine(QStringLiteral("ReadOpcHdaAggregateValue"), tag, QStringLiteral("the time does not exist in local time"));
        return QString();
    }
    QList<QList<OpcHdaValue>> values;
    QList<qint32> errors;
    QList<int> aggregates;
    // The call takes an aggregate per item, so the same one is repeated to match the handles.
    for (int k = 0; k < session.Server->count(); ++k)
        aggregates.append(kTimeAverage);
    // The whole span as the resample interval: one value for the interval.
    const GatewayCall c = session.Server->readProcessed(from, to, to - from, aggregates, values, errors);
    if (!c.ok()) {
        logLine(QStringLiteral("ReadOpcHdaAggregateValue"), tag, c.description);
        return QString();
    }
    // value(0) yields 0 for an empty list, so a reply without errors is no out-of-range access.
    errorText = GetOpcErrorText(errors.value(0));
    if (values.isEmpty() || values.first().isEmpty())
        return QString();
    const OpcHdaValue& v = values.first().first();
    qualityText = OpcQualityText(v.Quality);
    // Set before the null test below, so a result without data still reports the quality the
    // server gave it.
    if (quality)
        *quality = v.Quality;
    if (v.DataValue.isNull() || v.DataValue.isUndefined())
        return QString();
    return ValueText(v.DataValue.toVariant()).trimmed();
}

bool ReadOpcHdaItemAttributes(OpcHdaSession& session, const QString& start, const QString& end,
                              const QList<int>& ids, QList<QList<OpcHdaValue>>& values, QList<qint32>& errors)
{
    values.clear();
    errors.clear();
    // Exactly one item is required because the call takes a single handle. The failure result has
    // one empty list and one zero error, so a caller may look at the first element without a test.
    if (session.Server == nullptr || session.Server->count() != 1) {
        Beep();
        values = {QList<OpcHdaValue> {}};
        errors = {0};
        return false;
    }
    // Errors of the call are ignored: the values say what came back.
    session.Server->readAttribute(start, end, session.Server->serverHandles().first(), ids, values, errors);
    return true;
}

// The lists are taken by value because they are resized here to the number of items.
bool WriteOpcHdaValues(OpcHdaSession& session, QList<double> times, QStringList values, QList<int> qualities,
                       QList<qint32>& errors)
{
    errors = {0};
    if (session.Server == nullptr || session.Server->count() == 0)
        return false;
    const int n = session.Server->count();
    // Surplus entries are cut off. Missing ones become time 0, an empty value and quality 0; as a
    // time of 0 ends the function before the call, a times list that is too short sends nothing
    // for any item.
    times.resize(n);
    values.resize(n);
    qualities.resize(n);
    QList<qint64> seconds;
    for (double t : std::as_const(times)) {
        qint64 s = 0;
        // A time of 0 (no date) writes nothing.
        if (t == 0 || !LocalEpochSeconds(t, s))
            return true;
        seconds.append(s);
    }
    const GatewayCall c = session.Server->insertReplace(seconds, values, qualities, errors);
    return c.ok();
}

bool DeleteOpcHdaValues(OpcHdaSession& session, double start, double end, QList<qint32>& errors)
{
    errors = {0};
    if (session.Server == nullptr || session.Server->count() == 0) {
        Beep();
        return false;
    }
    qint64 from = 0;
    qint64 to = 0;
    if (!LocalEpochSeconds(start, from) || !LocalEpochSeconds(end, to))
        return false;
    return session.Server->deleteRaw(from, to, errors).ok();
}

namespace {

// Walks the browse tree from position; `current` is the browser's position.
void collectOpcBrowseItems(OpcHdaServer& server, QString& current, const QString& position, QStringList& list)
{
    const QString remembered = current;
    QStringList leaves;
    QStringList branches;
    if (!server.browse(position, leaves, branches).ok())
        return;
    current = position;
    // A root that holds exactly one leaf lists none.
    if (!(remembered.isEmpty() && leaves.size() == 1))
        list.append(leaves);
    // Moves the position off the root before descending, so the single-leaf rule cannot hit the
    // first branch. With root leaf x and branch A holding only a1, x is left out and a1 is listed;
    // without this line a1 would be lost too.
    if (!branches.isEmpty())
        current = branches.first();
    for (const QString& branch : std::as_const(branches))
        collectOpcBrowseItems(server, current, branch, list);
}

}  // namespace

QStringList BrowseOpcItems(OpcHdaSession& session)
{
    QStringList list;
    if (session.Server == nullptr)
        return list;
    QString current;  // the browser starts at the root
    collectOpcBrowseItems(*session.Server, current, QString(), list);
    return list;
}

// ---- sources and targets ----------------------------------------------------------------

bool FetchOpcValue(int i, const QString& tag, double time, int periodMinutes, const QString& method, QString& valueText)
{
    valueText.clear();
    if (tag.trimmed().isEmpty() || !PrepareOpcItem(i, tag))
        return false;
    const bool last = method.trimmed().compare(QLatin1String("LAST"), Qt::CaseInsensitive) == 0;
    // Times count in days, so 1/86400 is one second: LAST is read as the average over the final
    // second before time. Any other method averages the whole period, for example 09:00 to 10:00
    // for time 10:00 and 60 minutes.
    const double start = last ? time - 1.0 / 86400.0 : AddMinutes(time, -periodMinutes);
    QString qualityText;
    QString errorText;
    int quality = 0;
    const QString text = ReadOpcHdaAggregateValue(gOpcHda, i, tag, start, time, qualityText, errorText, &quality);
    if (text.isEmpty()) {
        logLine(QStringLiteral("FetchOpcValue"), tag, QStringLiteral("no value (") + errorText + QLatin1Char(')'));
        return false;
    }
    if (!IsOpcQualityAccepted(quality)) {
        logLine(QStringLiteral("FetchOpcValue"), tag, QStringLiteral("value refused, quality ") + qualityText);
        return false;
    }
    valueText = text;
    return true;
}

bool ReadOpcServerValue(int i, const QString& tag, double time, int periodMinutes, bool lastValue,
    const QString& method, QString& valueText)
{
    valueText.clear();
    if (!IsReadableHistorianSource(i, 3))
        return false;
    // lastValue takes precedence over whatever method names.
    return FetchOpcValue(i, tag, time, periodMinutes, lastValue ? QStringLiteral("LAST") : method, valueText);
}

// t is the end of the period, but the value is stored at its start: t 10:00 with 60 minutes writes
// at 09:00. A missing value deletes at that time instead of writing.
bool WriteOpcValue(int i, const QString& tag, double t, int periodMinutes, double value, int quality)
{
    const QString name = tag.trimmed();
    // The serverOf test makes an existing connection a precondition; PrepareOpcItem alone would
    // open one.
    if (name.isEmpty() || serverOf(i) == nullptr || !PrepareOpcItem(i, name))
        return false;
    const double start = AddMinutes(t, -periodMinutes);
    QList<qint32> errors;
    bool ok = false;
    if (IsMissingValue(value))
        ok = DeleteOpcHdaValues(gOpcHda, start, start, errors);
    else
        ok = WriteOpcHdaValues(gOpcHda, {start}, {StrSingle(float(value)).trimmed()}, {quality}, errors);
    // The call can succeed as a whole while the item is rejected, so the item's own code is
    // checked as well.
    if (ok && errors.value(0) != 0) {
        logLine(QStringLiteral("WriteOpcValue"), name, GetOpcErrorText(errors.value(0)));
        ok = false;
    }
    return ok;
}

// Two conditions are counted, convergence and qmin below 1: both give 192 (Good), one gives 64
// (Uncertain), none gives 0 (Bad). A converged result with qmin 1.3 is written as 64.
int OpcWriteQuality(bool converged, double qmin)
{
    const int passed = (converged ? 1 : 0) + (qmin < 1 ? 1 : 0);
    return passed == 2 ? 192 : passed == 1 ? 64 : 0;
}

bool GetOpcUnit(int i, const QString& tag, QString& unit)
{
    unit.clear();
    if (tag.trimmed().isEmpty() || !PrepareOpcItem(i, tag.trimmed()))
        return false;
    QList<QList<OpcHdaValue>> values;
    QList<qint32> errors;
    ReadOpcHdaItemAttributes(gOpcHda, QStringLiteral("NOW"), QStringLiteral("-1Y"), {1, 2, 3}, values, errors);
    // The unit is taken from the list of the third id asked for, so the order of the ids above
    // matters. The size test also covers a refused read, which gives a single empty list.
    if (values.size() >= 3 && !values.at(2).isEmpty())
        unit = values.at(2).first().DataValue.toVariant().toString().trimmed();
    return !unit.isEmpty();
}

// Returns -1 when the source cannot be connected and 0 otherwise, so an empty list with 0 means
// that browsing found nothing or failed.
int ListOpcTags(int i, QStringList& tags)
{
    tags.clear();
    QString message;
    if (!ConnectOpcSource(i, message))
        return -1;
    gOpcHda.Server = serverOf(i);
    tags = BrowseOpcItems(gOpcHda);
    SortStrings(0, tags);
    return 0;
}

}  // namespace voran
