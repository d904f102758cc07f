/*
 * Computes the stream tables of a macronode and the yields drawn from them. The switches pick the
 * amount columns; ComputeStreamTable fills these through the caller's reader, sums them into row 0
 * and sets the shares. ComputeYieldRow comes afterwards, since it needs both finished tables and
 * replaces the outputs' shares. The same switches must go to each step, because columns that are
 * not computed stay 0 instead of blank.
 */
#include "reports/yields/yield_tables.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "reports/yields/yield_values.h"

namespace voran {

QString YieldColumnCode(int column)
{
    switch (column) {
    case kDayMeasured:
        return QStringLiteral("RDS");
    case kDayReconciled:
        return QStringLiteral("RDSV");
    case kPeriodMeasured:
        return QStringLiteral("RPS");
    case kPeriodReconciled:
        return QStringLiteral("RPSV");
    default:
        return QString();
    }
}

std::vector<int> ComputedYieldColumns(const YieldSwitches& switches)
{
    if (switches.closingDay && switches.measured)
        return { kDayMeasured, kDayReconciled, kPeriodMeasured, kPeriodReconciled };
    if (switches.closingDay)
        return { kDayReconciled, kPeriodReconciled };
    if (switches.measured)
        return { kPeriodMeasured, kPeriodReconciled };
    return { kPeriodReconciled };
}

std::vector<int> ShownYieldColumns(const YieldSwitches& switches)
{
    std::vector<int> shown { 0 };
    for (int c : ComputedYieldColumns(switches)) {
        // The share sits right of its amount. With the closing day and no measured amounts the
        // result is 0, 3, 4, 7, 8.
        shown.push_back(c);
        shown.push_back(c + 1);
    }
    return shown;
}

double GetStreamPeriodValue(const QString& stream, const QString& code, const StreamAmountReader& read)
{
    const QString quantity = GetStreamQuantityCode(FindVariableIndex(Kind::S, stream));
    if (ParseKind(quantity) != Kind::MF && ParseKind(quantity) != Kind::M) {
        Beep();
        return kNotComputable;
    }
    const bool stock = quantity == QLatin1String("M");
    const bool reconciled = code.endsWith(QLatin1Char('V'));
    const QString suffix = reconciled ? QStringLiteral("V") : QString();
    // A stock stream has no amount of its own for the code, so it is built from two stocks: RDS
    // reads RSC less RSC1, and RPSV reads RSCV less RSOV. Other streams read the code as given.
    const double closing = read(stream, stock ? QStringLiteral("RSC") + suffix : code);
    if (closing == kNotAvailable || !stock)
        return closing;
    const QString openingCode
        = (code.startsWith(QLatin1String("RD")) ? QStringLiteral("RSC1") : QStringLiteral("RSO")) + suffix;
    const double opening = read(stream, openingCode);
    return opening == kNotAvailable ? closing : SubtractValues(closing, opening);
}

YieldTable ComputeStreamTable(
    const QStringList& streams, const QString& title, const YieldSwitches& switches, const StreamAmountReader& read)
{
    YieldTable table;
    table.rows.resize(size_t(streams.size()) + 1);
    table.rows[0].name = title;
    if (streams.isEmpty())
        return table; // totals of 0, no percentages
    const std::vector<int> computed = ComputedYieldColumns(switches);
    for (qsizetype r = 0; r < streams.size(); ++r) {
        YieldRow& row = table.rows[size_t(r) + 1];
        row.name = streams[r];
        for (int c : computed)
            row.values[size_t(c)] = GetStreamPeriodValue(streams[r], YieldColumnCode(c), read);
    }
    YieldRow& total = table.rows[0];
    // Starting from the first stream instead of 0 keeps a total missing when the amount is missing
    // in all rows; 0 plus missing would give 0.
    total.values = table.rows[1].values;
    for (size_t r = 2; r < table.rows.size(); ++r)
        for (int c : computed)
            total.values[size_t(c)] = AddValues(total.values[size_t(c)], table.rows[r].values[size_t(c)]);
    // Row 0 takes part too, so a total of 120 shows 100 and a stream of 30 shows 25. Only the
    // share columns are written here, which leaves the sums intact while they are still being
    // divided by.
    for (YieldRow& row : table.rows) {
        for (int c : computed) {
            const double sum = total.values[size_t(c)];
            double& share = row.values[size_t(c) + 1];
            share = kNotAvailable;
            // With the closing day a zero total leaves the shares blank; with
            // the period only they cannot be computed.
            if (!switches.closingDay || sum != 0)
                share = MultiplyValues(DivideValues(row.values[size_t(c)], sum), 100);
        }
    }
    return table;
}

YieldTable ComputeYieldRow(
    const YieldTable& inputs, YieldTable& outputs, const QString& title, const YieldSwitches& switches)
{
    const std::vector<int> computed = ComputedYieldColumns(switches);
    // Both tables need their row 0; at() throws when a table has no rows.
    const YieldRow& in = inputs.rows.at(0);
    for (YieldRow& row : outputs.rows) {
        for (int c : computed) {
            const double sum = in.values[size_t(c)];
            double& share = row.values[size_t(c) + 1];
            share = kNotAvailable;
            // An input total of 0, as from a table without streams, leaves the yields blank.
            if (sum != 0)
                share = MultiplyValues(DivideValues(row.values[size_t(c)], sum), 100);
        }
    }
    YieldTable difference;
    difference.rows.resize(1);
    difference.rows[0].name = title;
    const YieldRow& out = outputs.rows.at(0);
    // Amounts and percentages are both subtracted. Inputs of 200 and outputs of 150 give outputs
    // of 75 percent, and a difference of 50 and 25 percent.
    for (int c : computed)
        for (int k : { c, c + 1 })
            difference.rows[0].values[size_t(k)] = SubtractValues(in.values[size_t(k)], out.values[size_t(k)]);
    return difference;
}

} // namespace voran
