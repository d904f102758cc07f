#include "equations/aggregates/reading_averages.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/evaluator/evaluation_flags.h"
#include "equations/kernel/reading_statistics.h"
#include "equations/language/equation_forms.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace voran {

namespace {

std::vector<double> Values(const QList<Reading>& readings)
{
    std::vector<double> v;
    v.reserve(size_t(readings.size()));
    for (const Reading& r : readings)
        v.push_back(r.value);
    return v;
}

void LogDropped(const Reading& r, const QString& source)
{
    LogAveragingMessage(gUdeName, source, r.name, CStrNumber(r.value), GetText(2330));
}

double Missing(const QList<Reading>& readings, const QString& source)
{
    LogAveragingMessage(gUdeName, source, readings.isEmpty() ? QString() : readings.first().name,
                        CStrNumber(kMissingValue), GetText(1163));
    return kMissingValue;
}

ReadingsSolver gReadingsSolver = nullptr;
long gSolves = 0;

ReadingsSolve solveReadings(Kind kind, int excluded, const QList<Reading>& readings)
{
    if (readings.size() < 2 || gReadingsSolver == nullptr)
        return ReadingsSolve{};
    ++gSolves;
    ReadingsSolve result = gReadingsSolver(kind, excluded, readings);
    result.solves = int(gSolves);
    return result;
}

}  // namespace

void InstallReadingsSolver(ReadingsSolver solver) { gReadingsSolver = solver; }

long ReadingsSolveCount() { return gSolves; }

void SortReadingsByValue(QList<Reading>& readings)
{
    std::stable_sort(readings.begin(), readings.end(), [](const Reading& a, const Reading& b) {
        if (a.value != b.value)
            return a.value < b.value;
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

namespace {

double ComputeAverageReadings(QList<Reading> readings, RejectedReadings& rejected, const QString& source)
{
    rejected.clear();
    if (readings.isEmpty())
        return 0;
    if (readings.size() == 1)
        return readings.first().value;
    for (;;) {
        SortReadingsByValue(readings);
        const ReadingStatistics s = GetReadingStatistics(Values(readings));
        const int n = int(readings.size());
        if (IsNearZero(s.spread) || n < 7)
            return s.median;
        const OutlierSides sides = IsOutlier(n, s, ZeroTolerance());
        if (!sides.any())
            return s.median;
        const Reading dropped = sides.low ? readings.takeFirst() : readings.takeLast();
        LogDropped(dropped, source);
        rejected.append(dropped);
    }
}

double ComputeAverageReadingsWithErrors(Kind kind, QList<Reading> readings, double& qmin,
                                        RejectedReadings& rejected, const QString& source)
{
    qmin = 0;
    rejected.clear();
    if (readings.isEmpty())
        return 0;
    if (readings.size() == 1)
        return readings.first().value;
    SortReadingsByValue(readings);
    const ReadingStatistics s = GetReadingStatistics(Values(readings));
    if (IsNearZero(s.spread) || readings.size() < 4)
        return s.median;

    bool haveValue = false;
    double value = 0;
    qmin = -1;
    const ReadingsSolve all = solveReadings(kind, 0, readings);
    if (all.solved) {
        qmin = all.qmin;
        if (qmin <= 1 && all.hasValue)
            return all.value;
    }
    while (readings.size() > 2) {
        const int n = int(readings.size());
        const ReadingsSolve low = solveReadings(kind, 1, readings);
        const ReadingsSolve high = solveReadings(kind, n, readings);
        if (!low.solved && !high.solved)
            return Missing(readings, source);
        const bool dropLow = low.solved && (!high.solved || low.qmin <= high.qmin);
        const ReadingsSolve& taken = dropLow ? low : high;
        qmin = taken.qmin;
        if (taken.hasValue) {
            value = taken.value;
            haveValue = true;
        }
        const Reading dropped = dropLow ? readings.takeFirst() : readings.takeLast();
        LogDropped(dropped, source);
        rejected.append(dropped);
        if (qmin <= 1 || readings.size() < 3)
            break;
    }
    return haveValue ? value : Missing(readings, source);
}

// Averages already computed during this run, by everything they depend on:
// an equation is evaluated many times in a run with the same readings, and
// its readings are reconciled and its outliers logged once.
struct Memo {
    double value = 0;
    double qmin = 0;
    RejectedReadings rejected;
};

QHash<QString, Memo>& Memos()
{
    static QHash<QString, Memo> memos;
    return memos;
}

QString MemoKey(const QString& procedure, Kind kind, const QList<Reading>& readings, const QString& source)
{
    QString key =
        procedure + QLatin1Char('|') + KindCode(kind) + QLatin1Char('|') + source + QLatin1Char('|') + gUdeName;
    for (const Reading& r : readings)
        key += QLatin1Char('|') + r.name + QLatin1Char('\t') + QString::number(r.value, 'g', 17) + QLatin1Char('\t') +
               QString::number(r.tolerance, 'g', 17);
    return key;
}

template <typename Compute>
double Remembered(const QString& key, double& qmin, RejectedReadings& rejected, Compute compute)
{
    QHash<QString, Memo>& memos = Memos();
    const auto found = memos.constFind(key);
    if (found != memos.constEnd()) {
        qmin = found->qmin;
        rejected = found->rejected;
        return found->value;
    }
    Memo m;
    m.value = compute(m.qmin, m.rejected);
    if (memos.size() >= 1000)
        memos.clear();
    memos.insert(key, m);
    qmin = m.qmin;
    rejected = m.rejected;
    return m.value;
}

}  // namespace

double AverageReadings(QList<Reading> readings, RejectedReadings& rejected, const QString& source)
{
    double qmin = 0;
    return Remembered(MemoKey(QStringLiteral("AVG"), Kind::None, readings, source), qmin, rejected,
                      [&](double&, RejectedReadings& r) { return ComputeAverageReadings(readings, r, source); });
}

double AverageReadingsWithErrors(Kind kind, QList<Reading> readings, double& qmin,
                                 RejectedReadings& rejected, const QString& source)
{
    return Remembered(MemoKey(QStringLiteral("AVGE"), kind, readings, source), qmin, rejected,
                      [&](double& q, RejectedReadings& r) {
                          return ComputeAverageReadingsWithErrors(kind, readings, q, r, source);
                      });
}

void ForgetAverages()
{
    Memos().clear();
}

double RememberAverage(const QString& key, const std::function<double()>& compute)
{
    double qmin = 0;
    RejectedReadings rejected;
    return Remembered(key, qmin, rejected, [&](double&, RejectedReadings&) { return compute(); });
}

void LogAveragingMessage(const QString& equation, const QString& source, const QString& item,
                         const QString& value, const QString& message)
{
    if (item.isEmpty() || equation.isEmpty())
        return;
    QString line = QStringLiteral("... Pre UDE [") + equation + QStringLiteral("]; ");
    if (!source.isEmpty())
        line += GetText(1157) + QLatin1Char(' ') + source + QStringLiteral("; ");
    if (item.contains(QLatin1Char('[')) && item.contains(QLatin1Char('<')))
        line += GetText(184) + QLatin1Char(' ') + ConvertExpression(item, false) + QStringLiteral("; ");
    else
        line += GetText(1001) + QLatin1Char(' ') + item + QStringLiteral("; ");
    line += message;
    if (!value.isEmpty())
        line += QStringLiteral(" (") + value + QLatin1Char(')');
    AppendToLog(QString(), line);
}

}  // namespace voran
