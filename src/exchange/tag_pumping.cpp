/*
 * Copies the values of tag pairs from one source to one target for a range of periods, and keeps a
 * log beside the definition file. RunPumping builds a Pumping object whose steps run in a fixed
 * order: start the log, find source and target, read the dates, connect, read the pairs, copy,
 * finish. Each step relies on members set by the ones before, and the first that fails ends the
 * run. Copying goes pair by pair and, within a pair, period by period; writes are grouped by a
 * TargetBatch, whose failed commits are taken back out of the counters by settle. The run also
 * sets the balancing period and atmospheric pressure in the shared gTask.
 */
#include "exchange/tag_pumping.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "exchange/period_range_reads.h"
#include "exchange/pump_definitions.h"
#include "exchange/result_export.h"
#include "exchange/source_check.h"
#include "exchange/source_reading.h"
#include "exchange/target_batch.h"
#include "sources/sources.h"
#include "taskfile/taskfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <vector>

namespace voran {

namespace {

// Used when the run gives no positive period; the limit below it is one day, 24 * 60 minutes.
constexpr int kDefaultPeriodMinutes = 60;
constexpr int kLongestPeriodMinutes = 1440;
// The calendar of date-time values begins with the last days of 1899.
constexpr int kFirstYear = 1900;
// Half a second in days: the tolerance of comparing period times.
constexpr double kHalfSecond = 0.5 / 86400.0;

const QString kRefusal = QStringLiteral("ERR: ");
const QString kWarning = QStringLiteral("WRN: ");

// A date-time of the command line: "dd.mm.yyyy[ hh:nn[:ss]]" (or a date
// "yyyy.mm.dd", "-" for "."), a real calendar date from 1900 on.
bool readDateTime(const QString& text, double& value)
{
    // In "01.02.2024 06:00" position 10 is the blank before the time and passes; in "01.02.20245"
    // it is the digit 5 and the text is refused.
    const QString t = text.trimmed();
    // A fifth digit of the year is no time.
    if (t.size() > 10 && t.at(10).isDigit())
        return false;
    bool ok = false;
    value = ParseDateTimeText(t, ok);
    return ok && DatePartsOf(value).year >= kFirstYear;
}

// The period times of a pair: start, start + p, ... up to the end.
double periodTime(double start, long long k, int periodMinutes)
{
    // Computed from the start each time rather than by adding to the previous time, so rounding
    // errors do not build up over a long range. With a start of 06:00 and 60 minutes, k = 3 gives
    // 09:00.
    return AddMinutes(start, double(k) * periodMinutes);
}

QString nowText()
{
    return FormatDateTimeText(NowDateTime(), true);
}

QString counterText(long long n)
{
    return QLatin1Char(' ') + QString::number(n);
}

bool samePath(const QString& a, const QString& b)
{
    // Compares names only, as absolute paths without regard to case, so neither file has to exist.
    return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

// Holds just the path and passes each line on at once, so the lines written before an interruption
// are not waiting in a buffer here.
class PumpLog {
public:
    explicit PumpLog(QString path) : path_(std::move(path)) {}
    void line(const QString& text) const { AppendLinesToFile(path_, {text}); }
    const QString& path() const { return path_; }

private:
    QString path_;
};

// Keeps a non-empty previous log as ".BAK" and removes it; false with the
// reason when the old log cannot be kept or the new one cannot be written.
bool startNewLog(const QString& log, QString& why)
{
    const QFileInfo info(log);
    // An empty old log is not backed up, so it does not push out a ".BAK" that still holds
    // something.
    if (info.exists() && info.size() > 0 && !BackupFile(log, QStringLiteral(".BAK"))) {
        why = QStringLiteral("The previous pumping log '%1' cannot be kept as '%2'")
                  .arg(log, paths::folderOf(log) + paths::baseName(log) + QStringLiteral(".BAK"));
        return false;
    }
    if (info.exists() && !QFile::remove(log)) {
        why = QStringLiteral("The previous pumping log '%1' cannot be removed").arg(log);
        return false;
    }
    // Opening for append creates the file and so proves that the folder can be written to. The
    // probe is removed again, and the log appears with its first line.
    QFile probe(log);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
        why = QStringLiteral("The pumping log '%1' cannot be written").arg(log);
        return false;
    }
    probe.close();
    QFile::remove(log);
    return true;
}

// The state of one run between its steps.
class Pumping {
public:
    // Keeps a reference to the run, which must therefore outlive this object; the log has no path
    // until start() sets one.
    explicit Pumping(const PumpRun& run) : run_(run), log_(QString()) {}

    PumpOutcome run();

private:
    // For failures after the log exists: the reason goes into the log and the outcome. It returns
    // false so that a step can end with "return refuse(...)".
    bool refuse(const QString& message)
    {
        log_.line(kRefusal + message);
        out_.End = PumpEnd::Refused;
        out_.Reason = message;
        return false;
    }
    // For failures before the log exists: the reason goes to the run log instead, and LogPath in
    // the outcome is not set.
    bool notStarted(const QString& reason)
    {
        AppendReportToRunLog(reason);
        out_.Reason = reason;
        return false;
    }
    bool start();
    bool findSourceAndTarget();
    bool readDates();
    bool connect();
    bool readPairs();
    void copyPair(const PumpPair& pair);
    void copyValue(const PumpPair& pair, double w, const PeriodValue* read);
    void settle(bool committed);
    void finish();

    const PumpRun& run_;
    PumpOutcome out_;
    PumpLog log_;
    QString definitions_;
    QString startText_;
    QString endText_;
    int source_ = 0;        // the source's entry in gSources
    int target_ = 0;        // the target's entry in gTargets
    int targetEntry_ = 0;   // the target's own entry in gSources
    int period_ = kDefaultPeriodMinutes;
    double start_ = 0;
    double end_ = 0;
    std::vector<PumpPair> pairs_;
    // Holds a batch only from the start of copying until finish(); copyValue and settle use it
    // without a test and must not be called outside that time.
    std::optional<TargetBatch> batch_;
};

// Steps before the log exists: the dates given, the definition file there,
// the log started anew.
bool Pumping::start()
{
    QString startText = run_.StartText.trimmed();
    QString endText = run_.EndText.trimmed();
    if (startText.isEmpty() && endText.isEmpty())
        return notStarted(QStringLiteral("Pumping: no start or end date is given (d1, d2)"));
    // A single date stands for both ends. Start and end are then equal, and the copy loop runs for
    // exactly one period, k = 0, provided that period has begun.
    if (startText.isEmpty())
        startText = endText;
    if (endText.isEmpty())
        endText = startText;
    startText_ = startText;
    endText_ = endText;

    const QString given = run_.DefinitionFile.trimmed();
    definitions_ = QFileInfo(paths::resolve(paths::fromStored(given))).absoluteFilePath();
    if (given.isEmpty() || !QFileInfo(definitions_).isFile())
        return notStarted(QStringLiteral("Pumping: the definition file '%1' does not exist").arg(given));
    const QString log = PumpLogPath(definitions_);
    const QString backup = paths::folderOf(log) + paths::baseName(log) + QStringLiteral(".BAK");
    // Must come before startNewLog, which removes the old log and writes the backup: for a
    // definition file "pump.ERR" or "pump.BAK" that would destroy the definitions themselves.
    if (samePath(log, definitions_) || samePath(backup, definitions_))
        return notStarted(QStringLiteral("Pumping: the definition file '%1' has the name of its own log; "
                                         "give it another extension than .ERR or .BAK")
                              .arg(given));
    QString why;
    if (!startNewLog(log, why))
        return notStarted(QStringLiteral("Pumping: ") + why);
    // From here on refuse() has a file to write to.
    log_ = PumpLog(log);
    out_.LogPath = log;
    return true;
}

bool Pumping::findSourceAndTarget()
{
    // Compared trimmed and without regard to case, so "Plant1" and "plant1 " count as the same ID.
    if (run_.SourceId.trimmed().toCaseFolded() == run_.TargetId.trimmed().toCaseFolded())
        return refuse(QStringLiteral("Source and target names must differ"));
    // The register is loaded only when it is empty; a table that is already in memory is used as
    // it stands.
    if (gSources.Count == 0)
        LoadSources(QString());
    if (gSources.Count == 0)
        return refuse(QStringLiteral("Sources not found"));
    source_ = FindSourceIndex(run_.SourceId);
    if (source_ == 0)
        return refuse(QStringLiteral("Source '") + run_.SourceId.trimmed() + QStringLiteral("' not found"));
    if (gTargets.Count == 0)
        LoadTargets();
    if (gTargets.Count == 0)
        return refuse(QStringLiteral("Targets not found"));
    target_ = FindTargetIndex(run_.TargetId);
    // The target needs an entry in both tables: gTargets for the export and gSources for its
    // connection and kind. An ID found in just one of them is reported as not found.
    targetEntry_ = target_ == 0 ? 0 : FindSourceIndex(run_.TargetId);
    if (target_ == 0 || targetEntry_ == 0)
        return refuse(QStringLiteral("Target '") + run_.TargetId.trimmed() + QStringLiteral("' not found"));
    return true;
}

bool Pumping::readDates()
{
    // Zero or a negative period becomes 60 minutes, and 2000 is cut to 1440. The result is also
    // put into gTask, because the check, read and export calls are given the period from there.
    period_ = run_.PeriodMinutes > 0 ? std::min(run_.PeriodMinutes, kLongestPeriodMinutes) : kDefaultPeriodMinutes;
    gTask.BalancingPeriod = period_;
    // Gauge pressures refer to the standard atmosphere: no task is open.
    gTask.AtmPressure = 0;
    // The order of the dates is not tested: with an end before the start the copy loops stop at k
    // = 0 and the run completes with no values.
    if (!readDateTime(endText_, end_) || !readDateTime(startText_, start_))
        return refuse(QStringLiteral("Invalid dates"));
    return true;
}

// The source is checked and the target prepared for the last period that
// will be copied: the end of the range, or the last period that has begun
// when the range reaches into the future.
bool Pumping::connect()
{
    double last = end_;
    const double now = NowDateTime();
    if (end_ > now && start_ <= now) {
        // Whole periods since the start, with 1440 minutes to the day. Start 06:00, now 08:30 and
        // 60 minutes give 150 / 60, cut to k = 2, so last is 08:00. The small addend keeps a
        // quotient such as 1.9999999999 from being cut to 1; the step back below covers a result
        // that lands after now.
        const long long k = (long long)((now - start_) * 1440.0 / period_ + 1e-9);
        last = periodTime(start_, k, period_);
        if (last > now + kHalfSecond && k > 0)
            last = periodTime(start_, k - 1, period_);
    }
    // The checker's own messages go to the run log and the debug log; the pumping log gets only
    // the short refusal.
    QString message, second;
    if (!CheckSource(
            source_, PumpReadTime(gSources[source_].STAMP, last, period_), gTask.BalancingPeriod, message, second)) {
        if (!message.isEmpty())
            AppendReportToRunLog(message);
        if (!second.isEmpty())
            WriteDebugLog({second});
        return refuse(QStringLiteral("Connection to source '") + run_.SourceId.trimmed() + QStringLiteral("' failed"));
    }
    // The target is prepared for the end of the last period, because copyValue also hands the
    // period's end to the export.
    if (!PrepareExportTarget(targetEntry_, target_, AddMinutes(last, period_), gTask.BalancingPeriod, message)) {
        if (!message.isEmpty())
            AppendReportToRunLog(message);
        return refuse(QStringLiteral("Connection to target '") + run_.TargetId.trimmed() + QStringLiteral("' failed"));
    }
    return true;
}

bool Pumping::readPairs()
{
    for (const QString& line : ReadLinesFromFile(definitions_)) {
        PumpPair pair;
        switch (ParsePumpDefinitionLine(line, pair)) {
        case PumpLineKind::Skipped:
            continue;
        case PumpLineKind::NoSourceTag:
            log_.line(kRefusal + QStringLiteral("No source tag: '") + line.trimmed() + QLatin1Char('\''));
            ++out_.RefusedLines;
            continue;
        case PumpLineKind::Pair:
            break;
        }
        bool keep = true;
        // A remark does not by itself mean refusal: it is logged either way, and keep alone
        // decides whether the pair is copied.
        const QString said = CheckPumpPairUnits(pair, run_.Convert, keep);
        if (!said.isEmpty())
            log_.line(said);
        if (keep)
            pairs_.push_back(pair);
        else
            ++out_.RefusedLines;
    }
    // The target is already prepared at this point, so its export has to be finished here; run()
    // returns after a refusal without reaching finish().
    if (pairs_.empty()) {
        FinishExport(targetEntry_);
        return refuse(QStringLiteral("No valid tags"));
    }
    return true;
}

// The value of the period that starts at w: read now, or already read with
// the pair's other periods (`read`).
void Pumping::copyValue(const PumpPair& pair, double w, const PeriodValue* read)
{
    // Every value is counted once in Values and then in one of Exported, Excluded or Failed;
    // settle only moves counts between the last and the first of these.
    PumpCounters& c = out_.Counters;
    ++c.Values;
    // Three times belong to one period. For w = 06:00 and 60 minutes the log shows 06:00, the
    // export gets the end 07:00, and the source is read at 07:00, or at 06:30 when STAMP is 1.
    const double readTime = PumpReadTime(gSources[source_].STAMP, w, period_);
    const double periodEnd = AddMinutes(w, period_);
    const QString sourceLead =
        kWarning + QStringLiteral("Source tag '") + pair.SourceTag + QStringLiteral("' timestamp ") +
        FormatDateTime16(w, true);
    QString text;
    // A value read ahead is taken as it is, including its failure: a period that was not found in
    // the joint read is not asked for again.
    const bool found = read != nullptr ? read->found
                                       : ReadSourceValue(source_, pair.SourceTag, readTime, gTask.BalancingPeriod,
                                           !run_.Average, QStringLiteral("AVG"), text);
    if (read != nullptr)
        text = read->text;
    if (!found) {
        log_.line(sourceLead + QStringLiteral(" - import failed"));
        ++c.Excluded;
        return;
    }
    double value = 0;
    // Reached only when the source answered. An empty text is logged as a missing value and other
    // text as a wrong one, but both count as excluded.
    if (!TryParseNumber(text, value)) {
        log_.line(sourceLead + (text.isEmpty() ? QStringLiteral(" - missing value")
                                               : QStringLiteral(" - wrong value '") + text + QLatin1Char('\'')));
        ++c.Excluded;
        return;
    }
    // Conversion works on the parsed number. A pair without a possible conversion loses the value
    // rather than exporting it in the wrong unit.
    if (run_.Convert) {
        const UnitValue converted = ConvertPumpedValue(pair, value);
        if (!converted) {
            log_.line(sourceLead + QStringLiteral(" - no conversion from [") + pair.SourceUnit +
                      QStringLiteral("] to [") + pair.TargetUnit + QLatin1Char(']'));
            ++c.Excluded;
            return;
        }
        value = converted.value();
    }
    // The value is counted as exported before the batch is told of it, because a commit that fails
    // inside written() takes its lost values off the same counter.
    if (WriteExportValue(targetEntry_, target_, pair.TargetTag, periodEnd, gTask.BalancingPeriod, value, false)) {
        ++c.Exported;
        settle(batch_->written());
        return;
    }
    double periodStart = 0;
    // Asked for only to name the target's timestamp in the warning; periodStart is a by-product
    // that is not used.
    const double exportTime = GetExportTime(targetEntry_, periodEnd, gTask.BalancingPeriod, periodStart);
    log_.line(kWarning + QStringLiteral("Target tag '") + pair.TargetTag + QStringLiteral("' timestamp ") +
              FormatDateTime16(exportTime, true) + QStringLiteral(" - export failed"));
    ++c.Failed;
}

// A batch whose commit failed: its values were not exported after all.
void Pumping::settle(bool committed)
{
    if (committed)
        return;
    // With 100 values counted as exported and 20 lost, Exported drops to 80 and Failed rises by
    // 20, so the total stays equal to Values.
    PumpCounters& c = out_.Counters;
    c.Exported -= batch_->lost();
    c.Failed += batch_->lost();
    log_.line(kWarning + QStringLiteral("Target '") + run_.TargetId.trimmed() + QStringLiteral("': ") +
              QString::number(batch_->lost()) + QStringLiteral(" values not committed - export failed"));
}

void Pumping::copyPair(const PumpPair& pair)
{
    // The last values of the periods that have begun are read together where
    // the source allows it; a period beyond them is read on its own.
    std::vector<PeriodValue> read;
    // For averages the list stays empty, and copyValue then reads each period separately.
    if (!run_.Average) {
        std::vector<double> times;
        const double now = NowDateTime();
        for (long long k = 0;; ++k) {
            const double w = periodTime(start_, k, period_);
            if (w > end_ + kHalfSecond || w > now + kHalfSecond)
                break;
            // Times are added in the order of k, and the loop below picks results by the same k,
            // so no period may be skipped here.
            times.push_back(PumpReadTime(gSources[source_].STAMP, w, period_));
        }
        read = ReadLastValuesOfPeriods(source_, pair.SourceTag, times, gTask.BalancingPeriod);
    }
    for (long long k = 0;; ++k) {
        const double w = periodTime(start_, k, period_);
        // The clock is read anew for each period, so a period that begins while the pair is being
        // copied is still included. It lies beyond the values read ahead and is read on its own.
        if (w > end_ + kHalfSecond || w > NowDateTime() + kHalfSecond)
            return;
        // A result list shorter than the times is allowed for: the periods beyond its end get a
        // null pointer and are read singly.
        copyValue(pair, w, k < (long long)read.size() ? &read[size_t(k)] : nullptr);
        // Lets the window system and timers work between two values of a long run; without an
        // application object there are no events to process.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
}

void Pumping::finish()
{
    const bool textTarget = gSources[targetEntry_].SRC == source_kind::kText;
    if (batch_) {
        // The last batch is usually not full, so its values are committed here, and a failure is
        // settled before the totals are logged.
        settle(batch_->commit(false));
        // The connection is closed next: the batch lets go of it first.
        batch_.reset();
    }
    // For text targets the two log lines enclose FinishExport, so the log shows how long that step
    // took.
    if (textTarget)
        log_.line(QStringLiteral("File saving started: ") + nowText());
    FinishExport(targetEntry_);
    if (textTarget)
        log_.line(QStringLiteral("File saving ended: ") + nowText());
    // The source's session ends with the run.
    gSources[source_].Connection.reset();
}

PumpOutcome Pumping::run()
{
    // Kept apart from the steps below because a failure here has no pumping log to go to.
    if (!start())
        return out_;
    // The order matters: connect needs the indexes and the dates, and readPairs closes the target
    // that connect prepared when no pair is left.
    if (!findSourceAndTarget() || !readDates() || !connect() || !readPairs())
        return out_;
    log_.line(QStringLiteral("Export started: ") + nowText());
    out_.Counters = PumpCounters {};
    batch_.emplace(targetEntry_);
    try {
        for (const PumpPair& pair : pairs_)
            copyPair(pair);
    } catch (const std::exception& e) {
        // An interrupted run still commits the open batch and closes both ends before the error is
        // reported. The totals are not logged, but the counters go back to the caller in the
        // outcome.
        finish();
        ReportError(QStringLiteral("RunPumping"), QString(), ErrorInfo {0, QString::fromLocal8Bit(e.what())});
        out_.End = PumpEnd::Interrupted;
        out_.Reason = QString::fromLocal8Bit(e.what());
        return out_;
    }
    finish();
    // Read after finish(), which may still move values of the last batch from Exported to Failed.
    const PumpCounters& c = out_.Counters;
    log_.line(QStringLiteral("Export ended: ") + nowText());
    log_.line(QString());
    log_.line(QStringLiteral("Number of values: ") + counterText(c.Values));
    log_.line(QStringLiteral("Exported values: ") + counterText(c.Exported));
    log_.line(QStringLiteral("Excluded from export (missing or wrong): ") + counterText(c.Excluded));
    log_.line(QStringLiteral("Export failed: ") + counterText(c.Failed));
    out_.End = PumpEnd::Completed;
    return out_;
}

}  // namespace

// Only the extension changes: "pump.txt" gives "pump.ERR" in the same folder. The backup name in
// start() is built from this result.
QString PumpLogPath(const QString& definitionFile)
{
    const QString path = paths::fromStored(definitionFile.trimmed());
    return paths::folderOf(path) + paths::baseName(path) + QStringLiteral(".ERR");
}

// With w = 06:00 and 15 minutes, stamp 1 gives the middle of the period, 7.5 minutes later, and
// other stamps give its end, 06:15. Dividing by 2.0 keeps the half minute that whole-number
// division would drop.
double PumpReadTime(int stamp, double w, int periodMinutes)
{
    return stamp == 1 ? AddMinutes(w, periodMinutes / 2.0) : AddMinutes(w, periodMinutes);
}

// Each call works with a fresh object, so counters, pairs and log path do not carry over; the
// source tables and gTask are shared between runs.
PumpOutcome RunPumping(const PumpRun& run)
{
    Pumping pumping(run);
    return pumping.run();
}

}  // namespace voran
