#include "equations/aggregates/aggregates.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "equations/aggregates/isentropic_efficiency.h"
#include "equations/aggregates/reading_averages.h"
#include "equations/evaluator/evaluation_flags.h"
#include "equations/language/avgt_arguments.h"
#include "equations/language/equation_tokens.h"
#include "sources/sources.h"

namespace voran {

namespace {

SourceValueReader gInstalledReader = nullptr;
SourceValueReader gReader = nullptr;

// The text between "[NAME(" and the next ")]" as written.
QString Inner(const QString& aggregate)
{
    const qsizetype open = aggregate.indexOf(QLatin1Char('('));
    if (open < 0)
        return aggregate;
    const qsizetype close = aggregate.indexOf(QLatin1String(")]"), open);
    return aggregate.mid(open + 1, (close < 0 ? aggregate.size() : close) - open - 1);
}

// A tag value read in `unit`, in the units the task is in now: the task's
// units, or the internal units while a run holds the task in them.
bool InTaskUnits(double& value, const QString& kind, const QString& unit)
{
    if (kind.isEmpty() || IsMissingValue(value))
        return true;
    const UnitValue v = gTask.InternalUnits == -1 ? ConvertValueToInternal(gTask, value, unit, true)
                                                  : ConvertToTaskUnit(ParseQuantityCode(kind), unit, value, 0);
    if (!v.ok())
        return false;
    value = v.value();
    return true;
}

}  // namespace

QList<TokenListItem> ParseTokenList(const QStringList& tokens)
{
    QList<TokenListItem> items;
    for (const QString& token : tokens) {
        TokenListItem item;
        EquationToken t;
        if (FindNextToken(token.trimmed(), 0, t)) {
            item.kind = t.kind.trimmed().toUpper();
            const QStringList parts = TokenParts(t.content);
            ParsePartNumber(parts.value(0), item.first);
            ParsePartNumber(parts.value(1), item.second);
        }
        items.append(item);
    }
    return items;
}

double EvaluateAverageOfReadings(const QString& aggregate)
{
    const QList<TokenListItem> items = ParseTokenList(Inner(aggregate).split(QLatin1Char(';')));
    QList<Reading> readings;
    bool everyError = true;
    for (const TokenListItem& i : items) {
        Reading r;
        r.name = GetVariableName(ParseKind(i.kind), i.first, i.second);
        r.value = GetMeasuredValue(ParseKind(i.kind), i.first, i.second);
        r.tolerance = GetMeasurementError(ParseKind(i.kind), i.first, i.second);
        if (r.tolerance == 0)
            everyError = false;
        readings.append(r);
    }
    const Kind kind = items.isEmpty() ? Kind::None : ParseKind(items.first().kind);
    RejectedReadings rejected;
    if (!everyError)
        return AverageReadings(readings, rejected);
    double qmin = 0;
    return AverageReadingsWithErrors(kind, readings, qmin, rejected);
}

namespace {

double ReadAndAverageTags(const QString& aggregate)
{
    QString sourceName, tagsField, unit, error, last;
    SplitAvgtArguments(Inner(aggregate), sourceName, tagsField, unit, error, last);
    const int source = FindSourceIndex(sourceName.trimmed());
    const bool registered = source >= 1;
    bool ok = false;
    const double periodEnd = ParseDateTimeText(gTask.BalanceEnd.left(16), ok);
    QString subkind;
    const QString kind = IdentifyUnitQuantity(unit, subkind);
    const bool lastValue = last.trimmed().compare(QLatin1String("L"), Qt::CaseInsensitive) == 0;
    const double tolerance = ParseTolerance(QStringLiteral("M"), error);
    const SourceValueReader read = gReader != nullptr ? gReader : gInstalledReader;

    QList<Reading> readings;
    for (const QString& field : tagsField.split(QLatin1Char(';'))) {
        const QString tag = field.trimmed();
        if (tag.isEmpty())
            continue;
        QString text;
        double value = 0;
        if (registered && ok && read != nullptr && read(source, tag, periodEnd, lastValue, QStringLiteral("AVG"), text) &&
            TryParseNumber(text, value) && InTaskUnits(value, kind, unit)) {
            readings.append(Reading{tag, value, tolerance});
            continue;
        }
        LogAveragingMessage(gUdeName, sourceName, tag, QString(), GetText(1611));
    }
    if (readings.isEmpty()) {
        LogAveragingMessage(gUdeName, sourceName, tagsField, QString(), GetText(235));
        return kMissingValue;
    }
    RejectedReadings rejected;
    // As for readings of task variables: without a tolerance (none given, or
    // none that reads) the readings are not reconciled.
    if (tolerance == 0)
        return AverageReadings(readings, rejected, sourceName);
    double qmin = 0;
    // The readings task reads the quantity trimmed and in upper case.
    return AverageReadingsWithErrors(ParseKind(kind.trimmed().toUpper()), readings, qmin, rejected, sourceName);
}

}  // namespace

double EvaluateAverageOfTags(const QString& aggregate)
{
    // Read once per run and period: the equation is evaluated again and again.
    const QString key = QStringLiteral("AVGT|") + gUdeName + QLatin1Char('|') + aggregate + QLatin1Char('|') +
                        gTask.BalanceEnd + QLatin1Char('|') + QString::number(gTask.BalancingPeriod) +
                        QLatin1Char('|') + QString::number(gTask.InternalUnits);
    return RememberAverage(key, [&] { return ReadAndAverageTags(aggregate); });
}

double EvaluateAggregate(const QString& aggregate, bool measured, int& err)
{
    Q_UNUSED(err);
    const QString a = aggregate.trimmed();
    if (a.startsWith(QLatin1String("[IEE("), Qt::CaseInsensitive))
        return EvaluateIsentropicEfficiency(a, measured);
    if (a.startsWith(QLatin1String("[AVGT("), Qt::CaseInsensitive))
        return EvaluateAverageOfTags(a);
    return EvaluateAverageOfReadings(a);
}

void InstallSourceValueReader(SourceValueReader reader) { gInstalledReader = reader; }

void SetSourceValueReader(SourceValueReader reader) { gReader = reader; }

}  // namespace voran
