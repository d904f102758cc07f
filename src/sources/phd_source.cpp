/*
 * Reads, writes and lists tag data of PHD servers by sending named gateway operations on a PhdData
 * object kept in the source's connection slot. The thin PhdData methods each send one operation,
 * and the GatewayCall they return decides whether the next step runs. Value reads, unit lookups
 * and tag lists open the slot on demand through OpenPhdSource, while WritePhdValue needs it open
 * already. The tag collection and the properties stay on the object between calls, so a fetch
 * empties the collection and adds its own tag first.
 */
#include "sources/phd_source.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "sources/pi_sdk.h"
#include "sources/source_connectors.h"
#include "sources/source_tables.h"

namespace voran {

// Filled by ConnectPhdServerRetry and emptied by OpenPhdSource, which moves the object into the
// source's slot.
std::unique_ptr<PhdData> gPhdSpare;

namespace {

// Gives nullptr for an index without an entry, for an empty slot and for a connection of another
// type, so callers need just one test.
PhdData* phdOf(int i)
{
    SourceTableEntry* s = SourceEntryAt(i);
    return s ? dynamic_cast<PhdData*>(s->Connection.get()) : nullptr;
}

void logFailure(const QString& procedure, const QString& tag, const QString& description)
{
    WriteDebugLog({procedure + QStringLiteral(", tag ") + tag + QStringLiteral(" - ") + description});
}

// A new data object for the entry; nullptr with the reason when it fails.
std::unique_ptr<PhdData> connectPhd(const SourceTableEntry& e, QString& description)
{
    // Cleared first, so an empty SRV returns with no reason text rather than an old one.
    description.clear();
    if (e.SRV.trimmed().isEmpty())
        return nullptr;
    // No return may be added between here and the matching setBusy(false), or the busy state would
    // stay on.
    messages().setBusy(true);
    auto phd = std::make_unique<PhdData>();
    GatewayCall c = phd->setProperty(QStringLiteral("UseRemoteAPI"), true);
    // An error of the property itself is ignored; no answer at all is not.
    if (c.answered)
        c = phd->setProperty(QStringLiteral("HostName"), e.SRV.trimmed());
    // One non-blank field is enough for a login. The user is trimmed, but the password goes as
    // entered, so blanks at its ends reach the server.
    if (c.ok() && (!e.USR.trimmed().isEmpty() || !e.PSW.trimmed().isEmpty()))
        c = phd->login(e.USR.trimmed(), e.PSW);
    messages().setBusy(false);
    if (!c.ok()) {
        description = c.description;
        return nullptr;
    }
    // Recorded only after every step succeeded, so a session is never set up again from settings
    // that failed.
    phd->keepSession(e.SRV.trimmed(), e.USR, e.PSW);
    return phd;
}

}  // namespace

GatewayCall PhdData::setProperty(const QString& name, const QJsonValue& value)
{
    return call(QStringLiteral("phd.set"), {{QStringLiteral("property"), name}, {QStringLiteral("value"), value}});
}

GatewayCall PhdData::login(const QString& user, const QString& password)
{
    return call(QStringLiteral("phd.login"), {{QStringLiteral("user"), user}, {QStringLiteral("password"), password}});
}

GatewayCall PhdData::logout()
{
    return call(QStringLiteral("phd.logout"));
}

GatewayCall PhdData::removeAllTags()
{
    return call(QStringLiteral("phd.removeall"));
}

GatewayCall PhdData::addTag(const QString& tag)
{
    return call(QStringLiteral("phd.add"), {{QStringLiteral("tag"), tag}});
}

GatewayCall PhdData::setTagProperty(const QString& tag, const QString& name, const QJsonValue& value)
{
    return call(QStringLiteral("phd.settag"), {{QStringLiteral("tag"), tag},
                                               {QStringLiteral("property"), name},
                                               {QStringLiteral("value"), value}});
}

// The callers here add a single tag beforehand and therefore read element 0 of "tags".
GatewayCall PhdData::fetch()
{
    return call(QStringLiteral("phd.fetch"));
}

// The time is in epoch seconds, as LocalEpochSeconds gives it, not the date-time double the read
// and write functions take.
GatewayCall PhdData::modify(const QString& tag, double value, qint64 time, int confidence)
{
    return call(QStringLiteral("phd.modify"), {{QStringLiteral("tag"), tag},
                                               {QStringLiteral("value"), value},
                                               {QStringLiteral("time"), time},
                                               {QStringLiteral("confidence"), confidence}});
}

GatewayCall PhdData::remove(const QString& tag, qint64 time)
{
    return call(QStringLiteral("phd.remove"), {{QStringLiteral("tag"), tag}, {QStringLiteral("time"), time}});
}

GatewayCall PhdData::clear()
{
    return call(QStringLiteral("phd.clear"));
}

GatewayCall PhdData::tagNames()
{
    return call(QStringLiteral("phd.taglist"));
}

void PhdData::keepSession(const QString& host, const QString& user, const QString& password)
{
    // Must repeat the steps of connectPhd in the same order: UseRemoteAPI, HostName, then the
    // login under the same condition. A step added there has to be added here too.
    QList<std::pair<QString, QJsonObject>> calls {
        {QStringLiteral("phd.set"), {{QStringLiteral("property"), QStringLiteral("UseRemoteAPI")},
                                     {QStringLiteral("value"), true}}},
        {QStringLiteral("phd.set"), {{QStringLiteral("property"), QStringLiteral("HostName")},
                                     {QStringLiteral("value"), host}}}};
    if (!user.trimmed().isEmpty() || !password.trimmed().isEmpty())
        calls.append({QStringLiteral("phd.login"),
                      {{QStringLiteral("user"), user.trimmed()}, {QStringLiteral("password"), password}}});
    setSessionSetup(calls);
}

void PhdData::close()
{
    // The logout needs the client, so it comes before closeClient.
    logout();
    closeClient();
}

bool ConnectPhdServer(SourceTableEntry& e, QString& description)
{
    std::unique_ptr<PhdData> phd = connectPhd(e, description);
    if (!phd)
        return false;
    // The slot is changed only now, so a failed attempt leaves its earlier connection in place.
    e.Connection.set(std::move(phd));
    return true;
}

bool ConnectPhdServerRetry(SourceTableEntry& e, QString& description)
{
    // A failure assigns nullptr, which also drops any object left from before.
    gPhdSpare = connectPhd(e, description);
    return gPhdSpare != nullptr;
}

bool OpenPhdSource(int i)
{
    SourceTableEntry* s = SourceEntryAt(i);
    if (s == nullptr)
        return false;
    // An open slot is never replaced here; if it holds another type of connection the result is
    // false.
    if (s->Connection.isOpen())
        return phdOf(i) != nullptr;
    QString description;
    if (ConnectPhdServer(*s, description))
        return true;
    if (!ConnectPhdServerRetry(*s, description))
        return false;
    s->Connection.set(std::move(gPhdSpare));
    // Keeps the spare empty whatever set() did with its argument.
    gPhdSpare.reset();
    return true;
}

bool ConnectPhdSource(int i, QString& message)
{
    SourceTableEntry* s = SourceEntryAt(i);
    QString description;
    if (s != nullptr && ConnectPhdServer(*s, description))
        return true;
    // Without an entry the message is still built, with an empty ID and description.
    message = ConnectFailureMessage(2108, s ? s->ID : QString(), description);
    return false;
}

QString PhdReductionType(const QString& method)
{
    // Uses the PI SDK mapping, so a change to that mapping also changes PHD reads.
    return PiSdkSummaryName(PiSdkSummaryType(method));
}

bool FetchPhdValue(int i, const QString& tag, double time, int periodMinutes, const QString& method, QString& valueText)
{
    valueText.clear();
    if (tag.trimmed().isEmpty() || !OpenPhdSource(i))
        return false;
    PhdData* phd = phdOf(i);
    const SourceTableEntry& s = gSources[i];
    const int p = periodMinutes;
    const bool last = method.trimmed().compare(QLatin1String("LAST"), Qt::CaseInsensitive) == 0;
    // Times count in days, so 1/86400 is one second. For 12:00:00 and 60 minutes the start is
    // 11:00:00, or 11:59:59 for LAST.
    const double start = last ? time - 1.0 / 86400.0 : AddMinutes(time, -p);
    double startTime = start;
    QString offset = QStringLiteral("AFTER");
    // STAMP moves the start time together with the offset word. For 12:00 and 60 minutes: AFTER
    // 11:00 by default, AROUND 11:30 for 1, BEFORE 12:00 for 2.
    if (s.STAMP == 1) {
        offset = QStringLiteral("AROUND");
        startTime = AddMinutes(time, -p / 2.0);
    } else if (s.STAMP == 2) {
        offset = QStringLiteral("BEFORE");
        startTime = time;
    }
    qint64 from = 0;
    // Fails for a local time that the clock skips, such as in the hour lost when summer time
    // begins.
    if (!LocalEpochSeconds(startTime, from)) {
        logFailure(QStringLiteral("FetchPhdValue"), tag, QStringLiteral("the time does not exist in local time"));
        return false;
    }
    // Start and end are the same instant; the length of the interval comes from ReductionFrequency
    // in seconds, so 60 minutes gives 3600.
    const QList<std::pair<QString, QJsonValue>> properties {
        {QStringLiteral("MinimumConfidence"), 0},
        {QStringLiteral("SampleMethod"), QStringLiteral("InterpolateRaw")},
        {QStringLiteral("UseSampleFrequency"), false},
        {QStringLiteral("ReductionFrequency"), last ? 1 : p * 60},
        {QStringLiteral("ReductionOffset"), offset},
        {QStringLiteral("StartTime"), from},
        {QStringLiteral("EndTime"), from}};
    GatewayCall c;
    // Stops at the first failure and leaves it in c, so the later steps are skipped and the check
    // after the fetch logs its reason.
    for (const auto& [name, value] : properties) {
        c = phd->setProperty(name, value);
        if (!c.ok())
            break;
    }
    // A tag left from an earlier call could otherwise come back as element 0.
    if (c.ok())
        c = phd->removeAllTags();
    if (c.ok())
        c = phd->addTag(tag);
    if (c.ok())
        c = phd->setTagProperty(tag, QStringLiteral("NullValue"), QString());
    // LAST is not a reduction, so an empty method is mapped instead, over the one-second interval.
    if (c.ok())
        c = phd->setTagProperty(tag, QStringLiteral("ReductionType"), PhdReductionType(last ? QString() : method));
    if (c.ok())
        c = phd->fetch();
    if (!c.ok()) {
        logFailure(QStringLiteral("FetchPhdValue"), tag, c.description);
        return false;
    }
    // A missing or empty array yields an undefined value here, which ends as an empty text and not
    // as an error in the access.
    const QJsonObject item = c.result.value(QStringLiteral("tags")).toArray().at(0).toObject();
    const QJsonValue first = item.value(QStringLiteral("values")).toArray().at(0);
    if (first.isDouble()) {
        valueText = ValueText(QVariant(first.toDouble()));
    } else if (first.isString()) {
        // A text counts only if all of it is a number: "12.5" is taken, "Bad" leaves the result
        // empty.
        bool ok = false;
        const double v = first.toString().trimmed().toDouble(&ok);
        if (ok)
            valueText = ValueText(QVariant(v));
    }
    valueText = valueText.trimmed();
    if (valueText.isEmpty() && item.contains(QStringLiteral("error")))
        logFailure(QStringLiteral("FetchPhdValue"), tag, item.value(QStringLiteral("error")).toString());
    return !valueText.isEmpty();
}

bool ReadPhdServerValue(int i, const QString& tag, double time, int periodMinutes, bool lastValue,
    const QString& method, QString& valueText)
{
    valueText.clear();
    if (!IsReadableHistorianSource(i, 3))
        return false;
    // The lastValue flag overrides the method.
    return FetchPhdValue(i, tag, time, periodMinutes, lastValue ? QStringLiteral("LAST") : method, valueText);
}

bool WritePhdValue(int i, const QString& tag, double t, int periodMinutes, double value)
{
    PhdData* phd = phdOf(i);
    const QString name = tag.trimmed();
    if (phd == nullptr || name.isEmpty())
        return false;
    qint64 start = 0;
    if (!LocalEpochSeconds(AddMinutes(t, -periodMinutes), start)) {
        logFailure(QStringLiteral("WritePhdValue"), name, QStringLiteral("the time does not exist in local time"));
        return false;
    }
    // The removal names its tag directly, so the tag collection is not needed on this path.
    if (IsMissingValue(value)) {
        // Nothing stored there is no error.
        phd->remove(name, start);
        return true;
    }
    GatewayCall c = phd->removeAllTags();
    if (c.ok())
        c = phd->addTag(name);
    // The value is rounded to single precision first: 0.1 is sent as about 0.100000001.
    if (c.ok())
        c = phd->modify(name, double(float(value)), start, 100);
    if (c.ok())
        c = phd->clear();
    if (!c.ok()) {
        logFailure(QStringLiteral("WritePhdValue"), name, c.description);
        return false;
    }
    return true;
}

bool GetPhdUnit(int i, const QString& tag, QString& unit)
{
    unit.clear();
    if (tag.trimmed().isEmpty() || !OpenPhdSource(i))
        return false;
    PhdData* phd = phdOf(i);
    GatewayCall c = phd->removeAllTags();
    if (c.ok())
        c = phd->addTag(tag.trimmed());
    // Only the units are read from the result, so the interval properties stay as the last read
    // left them.
    if (c.ok())
        c = phd->fetch();
    if (!c.ok())
        return false;
    unit = c.result.value(QStringLiteral("tags")).toArray().at(0).toObject().value(QStringLiteral("units"))
               .toString()
               .trimmed();
    return !unit.isEmpty();
}

int ListPhdTags(int i, QStringList& tags)
{
    tags.clear();
    if (!OpenPhdSource(i))
        return -1;
    const GatewayCall c = phdOf(i)->tagNames();
    if (!c.ok()) {
        WriteDebugLog({QStringLiteral("ListPHDServerTags: ") + c.description});
        return -1;
    }
    for (const QJsonValue& v : c.result.value(QStringLiteral("names")).toArray()) {
        QString name = v.toString().trimmed();
        // A NUL is not white space, so trimmed() keeps it. A name that is just a NUL becomes empty
        // and is skipped below.
        if (name.endsWith(QChar(0)))
            name.chop(1);
        if (!name.isEmpty())
            tags.append(name);
    }
    SortStrings(0, tags);
    return 0;
}

}  // namespace voran
