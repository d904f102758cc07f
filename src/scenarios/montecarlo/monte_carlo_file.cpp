/*
 * Gathers the figures of solved runs and lays them out first as tables of text, then as lines of
 * 80 characters. RunMonteCarlo fills the run table row by row and adds each solved run to the
 * totals, from which MonteSummaryTable derives averages, maximum and variance. The line functions
 * read only the tables, trimming padded numbers and placing them anew into fixed columns. The
 * callers own the tables and totals; nothing is kept here between calls.
 */
#include "scenarios/montecarlo/monte_carlo_file.h"

#include "core/messages/messages.h"
#include "core/util/util.h"

#include <cmath>

namespace voran {

namespace {

constexpr int kLineWidth = 80;

QString blankLine() { return QString(kLineWidth, QLatin1Char(' ')); }

// Places a text into columns first..last (1-based) of the line: right-aligned
// (the first characters of a longer text) or left-aligned.
void placeRight(QString& line, int first, int last, const QString& text)
{
    const int width = last - first + 1;
    const QString field = text.size() > width ? text.left(width) : text.rightJustified(width);
    // Exactly as many characters go in as come out, so the line keeps its 80: columns 15 to 24
    // replace 10 characters from index 14.
    line.replace(first - 1, width, field);
}

void placeLeft(QString& line, int first, int last, const QString& text)
{
    const int width = last - first + 1;
    line.replace(first - 1, width, text.left(width).leftJustified(width));
}

bool rowIsEmpty(const Table2D<QString>& t, int row, int cells)
{
    // The bound is the last cell index, not a count, so it is included.
    for (int c = 0; c <= cells; ++c)
        if (!t.At(row, c).isEmpty())
            return false;
    return true;
}

QString statusText() { return GetText(1249) + QStringLiteral("-S"); }

}  // namespace

QString MonteValueText(double x, int width, int decimals)
{
    // Width 8 puts the limit at 10^7. A text from this branch is not padded, unlike the fixed one
    // below.
    if (std::fabs(x) > std::pow(10.0, width - 1)) {
        const QString pattern = decimals <= 1 ? QStringLiteral("0E+0")
                                              : QStringLiteral("0.") + QString(decimals - 1, QLatin1Char('0')) +
                                                    QStringLiteral("E+0");
        return FormatPattern(x, pattern);
    }
    if (IsNearZero(x))
        x = 0;
    QString pattern;
    // With 3 decimals the limit is 0.01: 0.005 takes the exponent form, since fixed decimals would
    // leave it one digit, while 0.05 stays fixed. Zero is excluded, or it would take the exponent
    // form too.
    if (x != 0 && std::fabs(x) < std::pow(10.0, 1 - decimals))
        pattern = QStringLiteral("0.") + QString(decimals + 1, QLatin1Char('0')) + QStringLiteral("E+0");
    else
        pattern = QString(width - 1, QLatin1Char('#')) + QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
    return FormatPattern(x, pattern).rightJustified(width + decimals + 1);
}

// RunMonteCarlo passes run.qmin as s and the solver's SumSquares as qmin, so s feeds the S rows
// and qmin the Qmin rows of the summary.
void MonteCarloTotals::add(int run, double s, double qmin, double c, int r)
{
    ++solved;
    // The single values are kept because the variance needs a second pass once the average is
    // known.
    q.append(qmin);
    // The strict comparison keeps the number of the first run among equal maxima.
    if (s > maxS) {
        maxS = s;
        maxRun = run;
    }
    sumS += s;
    sumQ += qmin;
    sumC += c;
    sumR += r;
    // Overwritten by each solved run: the summary shows this last value as Qmin-CRIT, but divides
    // by the average from sumC for S-MEAN.
    lastC = c;
    if (s > 1)
        ++grossErrors;
}

Table2D<QString> NewMonteRunTable(int runs, bool history)
{
    Table2D<QString> t(runs, 8);
    // This cell must not be empty, as MonteRunTableLines returns no lines for a table without it.
    t(0, 1) = QStringLiteral("0");
    t(0, 3) = statusText();
    t(0, 5) = QStringLiteral("Qmin");
    t(0, 6) = QStringLiteral("DoR");
    t(0, 7) = GetText(1250);
    t(0, 8) = GetText(history ? 2087 : 1141);
    return t;
}

void SetSolvedRunRow(Table2D<QString>& t, int run, double s, double q, int r, int iterations, const QString& note)
{
    t(run, 1) = QString::number(run);
    t(run, 3) = MonteValueText(s, 8, 3);
    // The same test as in MonteCarloTotals::add, so the marked rows and grossErrors agree; S of
    // exactly 1 is not marked.
    t(run, 4) = s > 1 ? QStringLiteral("!") : QString();
    t(run, 5) = MonteValueText(q, 8, 3);
    t(run, 6) = QString::number(r);
    t(run, 7) = QString::number(iterations);
    // A gross error takes the place of the note, so such a run shows no period start.
    t(run, 8) = s > 1 ? QStringLiteral("Gross Error") : note;
}

void SetFailedRunRow(Table2D<QString>& t, int run, int r, int iterations)
{
    // Cells 3 to 5 stay empty, as a failed run has no S or Qmin to show and does not enter the
    // totals.
    t(run, 1) = QString::number(run);
    t(run, 6) = QString::number(r);
    t(run, 7) = QString::number(iterations);
    t(run, 8) = GetText(2115);
}

QString GrossErrorShare(const MonteCarloTotals& m)
{
    // Starting from 100.0 keeps the division in floating point; 3 / 8 in integers would be 0.
    return m.solved > 0 ? FormatPattern(100.0 * m.grossErrors / m.solved, QStringLiteral("0.00")) : QString();
}

Table2D<QString> MonteSummaryTable(const MonteCarloTotals& m)
{
    // Rows 4 and 8 are never filled and come out as blank lines between the groups.
    Table2D<QString> t(10, 4);
    const auto row = [&t](int r, const QString& code, const QString& description) {
        t(r, 1) = code;
        t(r, 2) = description;
    };
    t(0, 1) = GetText(184);
    t(0, 2) = GetText(124);
    t(0, 3) = GetText(724);
    t(0, 4) = GetText(1141);
    row(1, QStringLiteral("S-AVG"), QStringLiteral("Average Status"));
    row(2, QStringLiteral("S-MAX"), QStringLiteral("Maximum Status"));
    row(3, QStringLiteral("S-BAD(>1)"), QStringLiteral("Gross Error detected"));
    row(5, QStringLiteral("Qmin-AVG"), QStringLiteral("Average Qmin"));
    row(6, QStringLiteral("Qmin-CRIT"), QStringLiteral("Qmin critical"));
    row(7, QStringLiteral("Qmin-VAR"), QStringLiteral("Qmin variance"));
    row(9, QStringLiteral("DoR"), GetText(1109, 0));
    row(10, QStringLiteral("S-MEAN"), QStringLiteral("DoR/Qmin-CRIT"));
    if (m.solved == 0) {
        // Nothing to average: the values stay empty and the table says why.
        t(1, 4) = GetText(9717);
        return t;
    }
    const double i = m.solved;
    const double qAvg = m.sumQ / i;
    t(1, 3) = MonteValueText(m.sumS / i, 8, 3);
    t(2, 3) = MonteValueText(m.maxS, 8, 3);
    t(2, 4) = GetText(2039) + QString::number(m.maxRun);
    t(3, 3) = GrossErrorShare(m) + QStringLiteral(" %");
    t(5, 3) = MonteValueText(qAvg, 8, 3);
    t(6, 3) = MonteValueText(m.lastC, 8, 3);
    // The variance divides by one less than the number of runs, so it needs two of them. Q values
    // 2, 4 and 6 average 4, their squared deviations sum to 8, and 8 / 2 gives 4.
    if (m.solved >= 2) {
        double sum = 0;
        for (const double q : m.q)
            sum += (q - qAvg) * (q - qAvg);
        t(7, 3) = MonteValueText(sum / (i - 1), 8, 3);
    }
    t(9, 3) = MonteValueText(m.sumR / i, 10, 1);
    const double cAvg = m.sumC / i;
    // A ratio of averages, not an average of ratios: average R 6 and average C 12 give 0.5. An
    // average C near zero gives 0 instead of a division by it.
    t(10, 3) = MonteValueText(IsNearZero(cAvg) ? 0.0 : (m.sumR / i) / cAvg, 8, 3);
    return t;
}

QString MonteSeparator() { return QStringLiteral("  ") + QString(76, QLatin1Char('-')); }

QStringList MonteRunTableLines(const Table2D<QString>& t)
{
    QStringList lines;
    if (!t.IsCreated() || t.At(0, 1).isEmpty())
        return lines;
    for (int row = 0; row <= t.Upper1(); ++row) {
        QString line = blankLine();
        if (!rowIsEmpty(t, row, 8)) {
            placeRight(line, 1, 10, t.At(row, 1));
            // The trim matters: MonteValueText pads to 12 characters and this field has 10, so
            // placeRight would keep the leading blanks and cut the last digits.
            placeRight(line, 15, 24, t.At(row, 3).trimmed());
            placeLeft(line, 26, 26, t.At(row, 4));
            placeRight(line, 30, 39, t.At(row, 5).trimmed());
            placeRight(line, 40, 47, t.At(row, 6));
            placeRight(line, 49, 56, t.At(row, 7).trimmed());
            placeLeft(line, 62, 80, t.At(row, 8));
        }
        lines.append(line);
        if (row == 0)
            lines.append(MonteSeparator());
    }
    lines.append(blankLine());
    lines.append(blankLine());
    return lines;
}

QStringList MonteSummaryLines(const Table2D<QString>& t)
{
    QStringList lines;
    for (int row = 0; row <= t.Upper1(); ++row) {
        QString line = blankLine();
        if (!rowIsEmpty(t, row, 4)) {
            placeLeft(line, 3, 12, t.At(row, 1));
            // The description has columns 14 to 37 to itself, 24 characters. It must go in before
            // the value, which then overwrites columns 38 to 47 of a longer one.
            const QString description = t.At(row, 2).left(kLineWidth - 13);
            line.replace(13, description.size(), description);
            placeRight(line, 38, 47, t.At(row, 3).trimmed());
            placeLeft(line, 62, 80, t.At(row, 4));
        }
        lines.append(line);
        if (row == 0)
            lines.append(MonteSeparator());
    }
    return lines;
}

QStringList MonteClosingText(bool interrupted, int solved, int runs)
{
    if (!interrupted)
        return {QStringLiteral("  ") + GetText(2035)};
    return {QStringLiteral("  ") + GetText(2036),
            QStringLiteral("  ") + GetText(2039) + QStringLiteral(":  ") + QString::number(solved) +
                QStringLiteral("/") + QString::number(runs)};
}

QString MonteElapsedLine(double seconds)
{
    const QString label = (GetText(1246) + QStringLiteral("  ")).left(32).leftJustified(32);
    // Rounded to whole seconds before the split, so 59.6 becomes 00:01:00 and not 00:00:60. A
    // negative duration counts as 0.
    const qint64 whole = seconds > 0 ? qint64(std::llround(seconds)) : 0;
    const auto two = [](qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    // Hours are not wrapped into days: 90061 seconds give 25:01:01.
    const QString hms = two(whole / 3600) + QLatin1Char(':') + two(whole / 60 % 60) + QLatin1Char(':') + two(whole % 60);
    return label + hms.rightJustified(12);
}

}  // namespace voran
