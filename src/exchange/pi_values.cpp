/*
 * Reads and writes single tag values through the PI API. Both directions turn the tag into a point
 * number first, where 0 means not found, and both convert times to PI's integer seconds. A read
 * then takes one of three calls and judges it twice: by the call's status and by whether the value
 * itself is usable. The reader checks the server on its own, while the writer relies on the server
 * already being selected.
 */
#include "exchange/pi_values.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "sources/sources.h"

namespace voran {

namespace {

void logPoint(const QString& tag, int point)
{
    WriteDebugLog({QStringLiteral("[ Tag name: '") + tag + QStringLiteral("'; point number: ") +
                   QString::number(point) + QStringLiteral(" ]")});
}

}  // namespace

bool ReadPiApiValue(int i, const QString& tag, double time, int periodMinutes, bool lastValue, const QString& method,
    QString& valueText)
{
    // Cleared before the first test, so every false return leaves an empty text rather than the
    // caller's old one.
    valueText.clear();
    // Source numbers start at 1, and both the count and the size of the entry list bound them
    // before the entry is touched.
    if (UsePiSdk() || i < 1 || i > gSources.Count || i >= int(gSources.Entries.size()))
        return false;
    if (gSources[i].FMT == 1) {
        Beep();
        return false;
    }
    if (tag.trimmed().isEmpty())
        return false;
    QString message;
    if (!IsValidPIServer(nullptr, i, message, QString::fromLatin1(kPiConnectionName)))
        return false;
    const int point = FindPiPoint(tag);
    if (point == 0) {
        WriteDebugLog({QStringLiteral("[ Tag name: '") + tag + QStringLiteral("'; not found ]")});
        return false;
    }
    const QString m = method.trimmed().toUpper();
    const bool last = lastValue || m == QLatin1String("LAST");
    PiValueRecord record;
    int status = 0;
    bool good = false;
    // SNAP is tested before the last-value flag and therefore wins when both are given.
    if (m == QLatin1String("SNAP")) {
        status = PiGetSnapshot(point, record);
        good = record.status == 0;
    } else if (last) {
        int count = 1;
        record.time = PiIntSec(PiTimeArrayOf(time));
        status = PiInterpValues(point, count, record);
        // The count goes in as 1 and is read again after the call; zero means that no value came
        // back even if the status is 0.
        good = count > 0 && record.status == 0;
    } else {
        // For a period of 60 minutes ending at 12:00 the summary runs from 11:00 to 12:00.
        record.start = PiIntSec(PiTimeArrayOf(AddMinutes(time, -periodMinutes)));
        record.end = PiIntSec(PiTimeArrayOf(time));
        status = PiSummary(m, point, record);
        // Any share of good data above zero is enough, so a summary over a partly bad period is
        // still taken.
        good = record.percentGood > 0;
    }
    // A failed call is logged with its point, whereas a call that worked but gave no usable value
    // returns false without a line here.
    if (status != 0) {
        logPoint(tag, point);
        return false;
    }
    if (!good)
        return false;
    valueText = StrSingle(record.value).trimmed();
    return true;
}

bool WritePiValue(int sourceIndex, int targetIndex, const QString& tag, double t, int periodMinutes, double value)
{
    Q_UNUSED(sourceIndex);
    Q_UNUSED(targetIndex);
    if (UsePiSdk())
        return false;
    const QString name = tag.trimmed();
    const int point = FindPiPoint(name);
    if (point == 0) {
        logPoint(name, point);
        return false;
    }
    // The value is stamped with the period's start: for an end of 12:00 and 60 minutes, both the
    // deletion and the writing address 11:00.
    const std::int32_t time = PiIntSec(PiTimeArrayOf(AddMinutes(t, -periodMinutes)));
    int status = 0;
    if (IsMissingValue(value))
        status = CheckPiStatus(QStringLiteral("piar_deletevalue"), PiDeleteValue(point, time));
    else
        status = CheckPiStatus(QStringLiteral("piar_putvalue"), PiPutValue(point, float(value), 0, time));
    if (status != 0)
        logPoint(name, point);
    return status == 0;
}

}  // namespace voran
