/*
 * Reads, writes and lists PI points by sending named operations to the historian gateway through
 * the one logged-on server object kept in gPiSdk. ReadPiSdkValue, WritePiSdkValue,
 * GetPiSdkPointUnit and SearchPiSdkTags first call SelectPiSdkServer, which reuses that object or
 * logs on again. A read then goes through ReadPIServerValsSDK and FillPiSdkGaps, a write through
 * UpdatePIVal or DeletePIVal to writeCall. These lower functions select nothing themselves:
 * without a prior selection they use whichever server was left in gPiSdk, or give up when there is
 * none.
 */
#include "sources/pi_sdk.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "gateway/gateway.h"
#include "sources/historian_gateway.h"
#include "sources/pi_api.h"
#include "sources/source_tables.h"

#include <QJsonArray>

#include <cmath>

namespace voran {

// Server belongs to the source, user and password stored beside it, so these fields must change
// together; SelectPiSdkServer keeps them in step.
PiSdkSession gPiSdk;

namespace {

// An error of a PI SDK operation: its number and description.
struct SdkError {
    // A default-constructed error counts as success, which is why call() returns {} for status 0.
    std::int32_t number = 0;
    QString description;
    bool failed() const { return number != 0; }
};

QString now()
{
    return FormatDateTimeText(NowDateTime());
}

void logEntry(const QString& text)
{
    WriteDebugLog({now() + QStringLiteral(", ") + text});
}

// Takes the gateway's seconds since 1970 UTC to a local date-time counted in days, the unit of the
// time lists and of the interval arithmetic below.
double dateOf(qint64 seconds)
{
    return FromLocalDateTime(QDateTime::fromSecsSinceEpoch(seconds).toLocalTime());
}

// Sources are numbered from 1, so index 0 is refused; the check against Entries keeps a Count
// larger than the list from reading past its end.
bool sourceExists(int i)
{
    return i >= 1 && i <= gSources.Count && i < int(gSources.Entries.size());
}

}  // namespace

// A server object of the PI SDK: a gateway connection logged on to one server.
class PiSdkServer {
public:
    explicit PiSdkServer(QString server) : serverName_(std::move(server)), client_(GatewayEndpoint()) {}

    QString name() const { return name_; }
    bool connected() const { return connected_; }

    // The name the gateway reports is kept apart from the name asked for. If no answer comes, r
    // stays empty, so the name becomes empty and connected() false.
    SdkError logon(const QString& user, const QString& password)
    {
        QJsonObject r;
        const SdkError e = call(QStringLiteral("pisdk.logon"),
                                {{QStringLiteral("server"), serverName_},
                                 {QStringLiteral("user"), user},
                                 {QStringLiteral("password"), password},
                                 {QStringLiteral("a"), -1},
                                 {QStringLiteral("b"), 0}},
                                r);
        connected_ = !e.failed() && r.value(QStringLiteral("connected")).toBool();
        name_ = r.value(QStringLiteral("name")).toString();
        return e;
    }

    // Folds two kinds of failure into one error: a request without an answer gets kPiSdkNoAnswer,
    // and an answered one gets its own status. result is replaced only when an answer came, even
    // if its status is an error.
    SdkError call(const QString& op, const QJsonObject& args, QJsonObject& result)
    {
        const gateway::Reply reply = client_.call(op, args);
        if (!reply.ok)
            return {kPiSdkNoAnswer, reply.error};
        result = reply.result;
        // Narrowing to 32 bits lets an error code sent as unsigned compare equal to the signed
        // constants: 2147746827 becomes -2147220469, which is kPiSdkPointNotFound. A reply without
        // a status reads as 0, success.
        const std::int32_t status = std::int32_t(result.value(QStringLiteral("status")).toInteger());
        if (status == 0)
            return {};
        const QString description = result.value(QStringLiteral("description")).toString();
        return {status, description.isEmpty() ? QStringLiteral("Error %1").arg(status) : description};
    }

private:
    QString serverName_;
    QString name_;
    bool connected_ = false;
    gateway::Client client_;
};

bool ConnectPiSdkServer(QString& description)
{
    description.clear();
    // The new object stays local until the logon has succeeded, so a failed attempt leaves
    // gPiSdk.Server as it was. Server and user names are trimmed; the password is sent exactly as
    // stored.
    auto server = std::make_shared<PiSdkServer>(gPiSdk.ServerName.trimmed());
    const SdkError e = server->logon(gPiSdk.UserName.trimmed(), gPiSdk.Password);
    if (e.failed()) {
        description = e.description;
        return false;
    }
    if (!server->connected())
        return false;
    gPiSdk.Server = server;
    // description is filled on success too, so callers must go by the return value and not by
    // whether the text is empty.
    description = QStringLiteral("Successfully connected to ") + server->name();
    return true;
}

bool IsPIServerReadySDK(QString& message)
{
    logEntry(QStringLiteral("IsPIServerReadySDK"));
    message.clear();
    // An existing server object counts as ready without asking the gateway again; a connection
    // lost since then shows up as an error of the next call.
    if (gPiSdk.Server)
        return true;
    if (gPiSdk.ServerName.trimmed().isEmpty()) {
        message = QStringLiteral("IsPIServerReadySDK: missing name of PI Server !");
        logEntry(message);
        return false;
    }
    if (ConnectPiSdkServer(message))
        return true;
    logEntry(message);
    return false;
}

bool SelectPiSdkServer(int i, QString& message)
{
    message.clear();
    if (!sourceExists(i))
        return false;
    const SourceTableEntry& s = gSources[i];
    // Only the ID is compared without regard to case. A changed password also counts as another
    // source and forces a new logon.
    const bool same = gPiSdk.SourceIndex == i && gPiSdk.SourceId.compare(s.ID, Qt::CaseInsensitive) == 0 &&
                      gPiSdk.ServerName == s.SRV && gPiSdk.UserName == s.USR && gPiSdk.Password == s.PSW;
    if (!same)
        gPiSdk.Server.reset();
    // These fields must be set before IsPIServerReadySDK, because the logon takes its server, user
    // and password from gPiSdk. After a failed logon they stay set while Server is empty, so the
    // next selection tries again.
    gPiSdk.SourceIndex = i;
    gPiSdk.SourceId = s.ID;
    gPiSdk.UserName = s.USR;
    gPiSdk.Password = s.PSW;
    gPiSdk.ServerName = s.SRV;
    if (gPiSdk.Server)
        return true;
    if (IsPIServerReadySDK(message))
        return true;
    Beep();
    return false;
}

void ReleasePiSdkServer()
{
    // The index returns to 0, which sourceExists refuses, so the next valid selection cannot match
    // and logs on anew. The stored password goes as well.
    gPiSdk = PiSdkSession {};
}

int PiSdkSummaryType(const QString& method)
{
    // Case and outer blanks do not matter. Unknown or empty text gives the average here, whereas
    // PiSummaryCode of the PI API gives the total, so the two mappings are not interchangeable.
    const QString m = method.trimmed().toUpper();
    if (m == QLatin1String("MIN"))
        return 1;
    if (m == QLatin1String("MAX"))
        return 2;
    if (m == QLatin1String("SUM"))
        return 0;
    return 5;
}

QString PiSdkSummaryName(int type)
{
    // The text is the key under which ReadPIServerValsSDK looks up the results, so it must match
    // the gateway's spelling exactly.
    switch (type) {
    case 0: return QStringLiteral("Total");
    case 1: return QStringLiteral("Minimum");
    case 2: return QStringLiteral("Maximum");
    default: return QStringLiteral("Average");
    }
}

void FillPiSdkGaps(int periodSeconds, QList<double>& times, QStringList& values)
{
    if (periodSeconds != 1800 && periodSeconds != 3600)
        return;
    // Walking from the end keeps the indexes still to be visited valid while elements are inserted
    // or removed at k or k - 1. Both lists must be changed together, or values would slip to other
    // times.
    for (qsizetype k = qMin(times.size(), values.size()) - 1; k >= 1; --k) {
        const double earlier = times.at(k - 1);
        // Times are fractions of a day, and half an hour (1/48) has no exact binary form, so the
        // step is rounded to whole seconds before it is compared.
        const qint64 step = std::llround((times.at(k) - earlier) * 86400.0);
        if (periodSeconds == 1800) {
            if (step < 1800) {
                // Of two items closer than half an hour the earlier goes; the later one moves to k
                // - 1 and is compared with its new neighbour in the next round.
                times.removeAt(k - 1);
                values.removeAt(k - 1);
            } else if (step > 1800) {
                // A step of 5400 s gives n = 3 and two inserted items, at +3600 s and then +1800
                // s, both placed at k so that they end up ascending. The first keeps the earlier
                // value and the second takes the later one. A step of 2000 s gives n = 1 and
                // inserts nothing.
                const int n = int(RoundHalfEven(double(step) / 1800.0));
                for (int j = n - 1; j >= 1; --j) {
                    times.insert(k, earlier + j * 1800.0 / 86400.0);
                    values.insert(k, values.at(k - 1));
                }
                // The inserted element next to the later one takes its value.
                if (n > 1)
                    values[k + n - 2] = values.at(k + n - 1);
            }
        } else if (step == 0) {
            // In local time the hour repeated when clocks go back gives a step of 0, and the first
            // of the two items is kept.
            times.removeAt(k);
            values.removeAt(k);
        } else if (step == 7200) {
            // The hour skipped when clocks go forward gives a step of 7200 s: items at 01:00 and
            // 03:00 get one at 02:00 with the value of 01:00. Longer gaps stay open.
            times.insert(k, earlier + 3600.0 / 86400.0);
            values.insert(k, values.at(k - 1));
        }
    }
}

void ReadPIServerValsSDK(const QString& tag, double start, double end, int periodSeconds, QList<double>& times,
                         QStringList& values, QList<float>& percentGood, bool& ok, int summaryType)
{
    times.clear();
    values.clear();
    percentGood.clear();
    ok = false;
    if (!gPiSdk.Server || tag.trimmed().isEmpty())
        return;
    const QString head = QStringLiteral("ReadPIServerValsSDK, tag ") + tag;
    qint64 from = 0;
    qint64 to = 0;
    // A local time inside the hour skipped by a clock change has no epoch second, so the request
    // is not sent.
    if (!LocalEpochSeconds(start, from) || !LocalEpochSeconds(end, to)) {
        logEntry(head + QStringLiteral(" - the time does not exist in local time"));
        return;
    }
    QJsonObject r;
    const SdkError e = gPiSdk.Server->call(QStringLiteral("pisdk.summaries"),
                                           {{QStringLiteral("tag"), tag},
                                            {QStringLiteral("start"), from},
                                            {QStringLiteral("end"), to},
                                            {QStringLiteral("period"), periodSeconds},
                                            {QStringLiteral("type"), summaryType},
                                            {QStringLiteral("basis"), 0}},
                                           r);
    // An unknown tag is only logged; other errors also beep and open an error message.
    if (e.number == kPiSdkPointNotFound) {
        logEntry(head + QStringLiteral(" - Requested point does not exist on server"));
        return;
    }
    if (e.failed()) {
        Beep();
        logEntry(head + QStringLiteral(" - ") + e.description);
        ShowError(QStringLiteral("ReadPIServerValsSDK\nTag ") + tag + QStringLiteral("\n\n") + e.description);
        return;
    }
    const QJsonArray items =
        r.value(QStringLiteral("results")).toObject().value(PiSdkSummaryName(summaryType)).toArray();
    qint64 firstEarliest = 0;
    for (qsizetype k = 0; k < items.size(); ++k) {
        const QJsonObject item = items.at(k).toObject();
        const qint64 earliest = item.value(QStringLiteral("EarliestTime")).toInteger();
        if (k == 0)
            firstEarliest = earliest;
        values.append(ValueText(item.value(QStringLiteral("value")).toVariant()));
        times.append(dateOf(earliest));
        percentGood.append(float(item.value(QStringLiteral("Percentgood")).toDouble()));
    }
    // With a start of 10:00:00 a first item at 10:00:01 passes and one at 10:00:02 fails. On
    // failure the lists keep what was read, so callers must check ok before using them.
    ok = !items.isEmpty() && firstEarliest - from <= 1;
    if (!ok) {
        logEntry(head + QStringLiteral(" - no data"));
        return;
    }
    // Only times and values are adjusted; percentGood keeps one entry per item the gateway
    // returned, so its indexes may differ from theirs afterwards.
    FillPiSdkGaps(periodSeconds, times, values);
}

void ReadPiSdkValue(int i, const QString& tag, double time, int periodMinutes, bool lastValue, const QString& method,
    QString& valueText, bool& ok)
{
    // Returning before the outputs are touched leaves valueText and ok as the caller had them when
    // the PI SDK is not in use.
    if (!UsePiSdk())
        return;
    valueText.clear();
    ok = false;
    if (!sourceExists(i))
        return;
    if (gSources[i].FMT == 1) {
        Beep();
        return;
    }
    if (tag.trimmed().isEmpty()) {
        WriteDebugLog({QStringLiteral("[ Tag name: empty")});
        return;
    }
    QString message;
    if (!SelectPiSdkServer(i, message))
        return;
    const bool snapshot = method.trimmed().compare(QLatin1String("SNAP"), Qt::CaseInsensitive) == 0;
    // A snapshot or last value is read as the average over the one second before time. Otherwise
    // the window is the whole interval: time 10:00 with 60 minutes reads 09:00 to 10:00.
    const double start = snapshot || lastValue ? time - 1.0 / 86400.0 : AddMinutes(time, -periodMinutes);
    QList<double> times;
    QStringList values;
    QList<float> percentGood;
    bool found = false;
    ReadPIServerValsSDK(tag, start, time, periodMinutes * 60, times, values, percentGood, found,
        snapshot || lastValue ? 5 : PiSdkSummaryType(method));
    if (found && !values.isEmpty()) {
        // If several summaries come back, the latest one is the result.
        valueText = values.last().trimmed();
        ok = true;
    }
}

namespace {

// The text of a failed write: tag, time stamp, error number and description.
QString writeFailure(const QString& tag, double time, const SdkError& e, const QString& gap)
{
    // gap holds only line breaks that set the error number apart from the time stamp; lines end in
    // a carriage return.
    return QStringLiteral("Tag: ") + tag + QLatin1Char('\r') + QStringLiteral("Time stamp: ") +
           FormatDateTime16(time) + QLatin1Char('\r') + gap + QStringLiteral("Error #: ") + QString::number(e.number) +
           QLatin1Char('\r') + e.description;
}

// Shared by update and removal. A missing server or blank tag returns false silently, while a bad
// time or a failed call also shows an error message under title.
bool writeCall(const QString& op, const QString& title, const QString& gap, const QString& tag, double time,
               QJsonObject args)
{
    if (!gPiSdk.Server || tag.trimmed().isEmpty())
        return false;
    qint64 seconds = 0;
    SdkError e;
    if (!LocalEpochSeconds(time, seconds)) {
        e = {kPiSdkNoAnswer, QStringLiteral("The time does not exist in local time.")};
    } else {
        args.insert(QStringLiteral("tag"), tag);
        // An "end" in args marks a request over a range: start and end are both set to the same
        // second, so just that moment is addressed. Without it the moment is sent as "time".
        if (args.contains(QStringLiteral("end")))
            args.insert(QStringLiteral("end"), seconds);
        args.insert(args.contains(QStringLiteral("end")) ? QStringLiteral("start") : QStringLiteral("time"), seconds);
        QJsonObject r;
        e = gPiSdk.Server->call(op, args, r);
    }
    if (!e.failed())
        return true;
    ShowError(writeFailure(tag, time, e, gap), title);
    return false;
}

}  // namespace

bool UpdatePIVal(const QString& tag, const QString& valueText, double time)
{
    return writeCall(QStringLiteral("pisdk.updatevalue"), QStringLiteral("UpdatePIVal: "), QStringLiteral("\r\r"), tag,
                     time, {{QStringLiteral("value"), valueText}, {QStringLiteral("merge"), 0}});
}

bool DeletePIVal(const QString& tag, double time)
{
    // The 0 for "end" is a placeholder that writeCall overwrites; its presence selects the range
    // form.
    return writeCall(QStringLiteral("pisdk.removevalues"), QStringLiteral("DeletePIVal: "), QString(), tag, time,
                     {{QStringLiteral("end"), 0}, {QStringLiteral("code"), 1}});
}

void WritePiSdkValue(int i, int targetIndex, const QString& tag, double time, int periodMinutes, double value, bool& ok)
{
    Q_UNUSED(targetIndex);
    if (!UsePiSdk())
        return;
    ok = false;
    if (tag.trimmed().isEmpty()) {
        WriteDebugLog({QStringLiteral("[ Tag name: empty")});
        return;
    }
    QString message;
    if (!SelectPiSdkServer(i, message))
        return;
    // Values are stamped with the start of their interval: time 10:00 with 60 minutes writes at
    // 09:00, the start of the window that ReadPiSdkValue reads for the same arguments.
    const double start = AddMinutes(time, -periodMinutes);
    // A missing value removes what is stored at that moment. Other values are narrowed to single
    // precision before becoming text, so about seven significant digits survive.
    if (IsMissingValue(value))
        ok = DeletePIVal(tag, start);
    else
        ok = UpdatePIVal(tag, StrSingle(float(value)).trimmed(), start);
}

bool GetPiSdkPointUnit(int i, const QString& tag, QString& unit)
{
    unit.clear();
    QString message;
    if (tag.trimmed().isEmpty() || !SelectPiSdkServer(i, message) || !gPiSdk.Server)
        return false;
    QJsonObject r;
    const SdkError e =
        gPiSdk.Server->call(QStringLiteral("pisdk.engunits"), {{QStringLiteral("tag"), tag.trimmed()}}, r);
    if (e.failed()) {
        WriteDebugLog({QStringLiteral("GetPiSdkPointUnit, tag ") + tag + QStringLiteral(" - ") + e.description});
        return false;
    }
    // A point without a unit gives an empty text and false, the same result as a failed request
    // but without a log entry.
    unit = r.value(QStringLiteral("unit")).toString().trimmed().toUpper();
    return !unit.isEmpty();
}

int SearchPiSdkTags(int i, QStringList& names)
{
    names.clear();
    QString message;
    if (!SelectPiSdkServer(i, message) || !gPiSdk.Server) {
        Beep();
        return -1;
    }
    // Builds "pointtype = 101 or pointtype = 8 or ..."; a further point type needs only another
    // number in the loop.
    QString filter = QStringLiteral("pointtype = 101");
    for (int type : {8, 11, 12, 105})
        filter += QStringLiteral(" or pointtype = ") + QString::number(type);
    QJsonObject r;
    const SdkError e = gPiSdk.Server->call(QStringLiteral("pisdk.points"), {{QStringLiteral("filter"), filter}}, r);
    if (e.failed()) {
        WriteDebugLog({QStringLiteral("SearchPiSdkTags: ") + e.description});
        return e.number;
    }
    for (const QJsonValue& v : r.value(QStringLiteral("names")).toArray())
        names.append(v.toString());
    // An empty answer is reported as -1 although the call succeeded, so 0 guarantees at least one
    // name.
    if (names.isEmpty()) {
        Beep();
        return -1;
    }
    SortStrings(0, names);
    return 0;
}

void ListPiSdkTags(int i, QList<QStringList>& table)
{
    if (!UsePiSdk())
        return;
    // The single empty row is set first so that each early return below leaves it in place; it is
    // cleared only once names are at hand.
    table = {QStringList {QString()}};
    QStringList names;
    if (SearchPiSdkTags(i, names) != 0 || names.isEmpty() || names.first().isEmpty())
        return;
    table.clear();
    for (const QString& n : names)
        table.append(QStringList {n});
}

}  // namespace voran
