/*
 * Lists how far each redundant measurement was adjusted, in standard deviations of the adjustment,
 * and writes the list as a report. AnalNormAdjust opens the file; analyse walks the measurements,
 * lets TestNormalizedAdjustment compute r or reject the variable, and stores accepted ones as text
 * rows. The keys are then rescaled, the spare rows cut and the rest sorted ascending, so printing
 * from the last row puts the largest first. Rows keep no variable index: ParseVariableLabel
 * recovers it from the label cell when the description is printed. The solved copy and the level
 * must already be in the globals.
 */
#include "analysis/gross_errors/normalized_adjustments.h"

#include "analysis/analysis_report.h"
#include "analysis/gross_errors/gross_error_rows.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "solver/solver.h"

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

const QString kBlank = QStringLiteral(" ");
constexpr int kLabelWidth = 23;
constexpr int kKeyColumn = 2;
constexpr double kLargestKeyRatio = 999999999999.0;

// |value| as "00000002.962": 8 integer places and 3 decimals, padded with "0".
QString sortKey(double value)
{
    return FormatNumberField(std::fabs(value), 8, 3).trimmed().rightJustified(12, QLatin1Char('0'));
}

void addRow(Kind kind, int index, int component, double r, Table2D<QString>& table, int& count)
{
    ++count;
    // Grown by half its rows at a time; the analysis cuts it to count.
    if (table.Upper1() < count || table.Upper2() < kNormalizedAdjustmentColumns - 1)
        table.Resize(std::max(count, table.Upper1() + table.Upper1() / 2 + 1), kNormalizedAdjustmentColumns - 1);
    // The widths matter beyond this table: writeBody joins the cells without padding, so 2 + 23 +
    // 12 = 37 characters form the listing's left part.
    table(count, 0) = QStringLiteral("  ") + PadTextField(GetVariableLabel(kind, index, component), kLabelWidth, true);
    table(count, 1) = FormatNumberField(r, 8, 3);
    // A first key from r itself, which rescaleKeys may replace once all rows are known.
    table(count, kKeyColumn) = sortKey(r);
}

// The keys of rows 0..count made relative to the smallest |r|, so that
// adjustments far below one still sort by more than their three decimals.
void rescaleKeys(Table2D<QString>& table, int count, double epsA)
{
    // count is the last row's index, hence the + 1. The caller has returned already when there is
    // no row, so the vector has at least one element and the minimum and maximum exist.
    std::vector<double> magnitude(static_cast<std::size_t>(count + 1), 0.0);
    for (int i = 0; i <= count; ++i) {
        double r = 0;
        TryParseNumber(table(i, 1), r);
        magnitude[static_cast<std::size_t>(i)] = std::fabs(r);
    }
    const auto [smallest, largest] = std::minmax_element(magnitude.begin(), magnitude.end());
    // With a smallest value of zero or within the tolerance there is nothing usable to divide by,
    // and the keys from addRow stay.
    if (!(*smallest > std::fabs(epsA)))
        return;
    // Normally the smallest value becomes 1: magnitudes 0.004 and 0.010 give keys for 1 and 2.5.
    // The order is unchanged, since all are divided by the same number. If the spread exceeds the
    // limit, the divisor is chosen so that the largest becomes the limit instead.
    const double divisor =
        *largest / *smallest > kLargestKeyRatio ? *largest / kLargestKeyRatio : *smallest;
    for (int i = 0; i <= count; ++i)
        table(i, kKeyColumn) = sortKey(magnitude[static_cast<std::size_t>(i)] / divisor);
}

QString description(const QString& labelCell)
{
    const LabelledVariable v = ParseVariableLabel(labelCell);
    // Component 0 is passed because a concentration label has been resolved to its stream, whose
    // description is shown. An unknown label gives an empty text.
    return v.index > 0 ? GetVariableText(ParseKind(v.kind), v.index, 0) : QString();
}

void writeBody(ListingFile& file, const Table2D<QString>& table, int count)
{
    file.line(kBlank + SpaceOutText(GetText(2299)));
    file.empty();
    // The heading is 1 + 5 + 19 + 12 = 37 characters wide to match the row cells; change it
    // together with the widths in addRow.
    file.underlined(kBlank + PadTextField(GetText(121), 5, true) + PadTextField(GetText(184), 19, true) +
                        PadTextField(GetText(1130), 12, false),
                    QStringLiteral("-"));
    // Downwards, because the sort left the largest |r| in the last row.
    for (int i = count; i >= 0; --i)
        file.line(table(i, 0) + table(i, 1) + QStringLiteral("  ") + description(table(i, 0)));
    file.empty();
    file.line(kBlank + GetText(1532) + QStringLiteral(" >= ") + StrNumber(gSolver.GrossErrorLevel));
    file.empty();
    file.line(kBlank + GetText(1038));
    file.line(QStringLiteral("  ") + PadTextField(GetText(1130), 12, true) + QStringLiteral("= ") + GetText(1039));
    file.line(QString(16, QLatin1Char(' ')) + GetText(2300));
    file.empty();
    WriteKindLegend(file, table, 0);
}

int analyse(ListingFile& file, Table2D<QString>& table)
{
    WriteAnalysisTitle(file, kBlank);
    WriteBalanceHeader(file, kBlank);
    file.underlined(kBlank + GetText(2298).toUpper(), QStringLiteral("="));
    file.empty();
    CheckWritten(file);

    int count = -1;
    RedundantMeasurementScope scope;
    scope.concentrations = ConcentrationScope(RedundantMeasurementScope::Concentrations::MultiComponentStreams);
    // Generated auxiliary variables are left out here, unlike in the gross-error analysis.
    scope.generated = false;
    ForEachRedundantMeasurement(scope, [&table, &count](Kind kind, int index, int component) {
        double r = 0;
        if (TestNormalizedAdjustment(kind, index, component, r))
            addRow(kind, index, component, r, table, count);
    });
    if (count < 0) {
        file.line(kBlank + GetText(2018));
        CloseAnalysisReport(file);
        CheckWritten(file);
        return kNoAdjustmentListed;
    }

    rescaleKeys(table, count, gSolver.EPSA);
    // Cut before sorting, or the empty rows left by growing in steps would be sorted in with the
    // real ones.
    table.Resize(count, kNormalizedAdjustmentColumns - 1);
    SortArray2DByColumn(0, table, kKeyColumn);
    writeBody(file, table, count);
    CloseAnalysisReport(file);
    CheckWritten(file);
    return kNormalizedAdjustmentsWritten;
}

}  // namespace

bool TestNormalizedAdjustment(Kind kind, int index, int component, double& r)
{
    const EquationSystem& s = gSolver;
    const double epsA = std::fabs(s.EPSA);
    const engine::AdjustmentData d = GetAdjustmentData(kind, index, component);
    // Tested first: a variance this small would turn a tiny difference into a huge r.
    if (d.adjustmentVariance <= epsA)
        return false;
    const engine::Detectability delta = engine::detectability(d.measuredVariance, d.adjustmentVariance, s.EPSA);
    // An adjustment whose detectability lies below the level is left out, however large its r
    // would be.
    if (!delta.defined || delta.value < s.GrossErrorLevel)
        return false;
    // The minus sign makes r positive when reconciling raised the value. For 10 measured, 12
    // reconciled, a variance of 1 and a negligible epsA, r = -1.959964 * (10 - 12) / 1 = 3.92.
    const double value = -engine::kToleranceWidth * (d.measured - d.reconciled) / std::sqrt(epsA + d.adjustmentVariance);
    // Catches infinities and NaN as well as adjustments of practically zero; r is assigned only
    // past this point.
    if (!std::isfinite(value) || std::fabs(value) < epsA)
        return false;
    r = value;
    return true;
}

LabelledVariable ParseVariableLabel(const QString& label)
{
    LabelledVariable v;
    // Label cells begin with two blanks, so trimming is needed before the first blank can separate
    // kind from name. Upper case applies to the name too, which is then looked up in that form.
    const QString text = label.trimmed().toUpper();
    if (text.isEmpty())
        return v;
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    v.kind = blank < 0 ? text : text.left(blank);
    v.name = blank < 0 ? QString() : text.mid(blank + 1).trimmed();
    // Without "<" the result is empty; without ">" it runs to the end of the name.
    const auto between = [](const QString& name) {
        const qsizetype open = name.indexOf(QLatin1Char('<'));
        const qsizetype close = name.indexOf(QLatin1Char('>'), open + 1);
        return open < 0 ? QString() : name.mid(open + 1, close < 0 ? -1 : close - open - 1);
    };
    // The label "C A<F1>" becomes kind "S" with name "F1".
    if (v.kind == QLatin1String("C")) {
        v.kind = QStringLiteral("S");
        v.name = between(v.name);
    } else if (ParseKind(v.kind) == Kind::NR || ParseKind(v.kind) == Kind::RE) {
        v.kind = QStringLiteral("N");
        v.name = between(v.name);
    }
    // Looked up with the replaced kind, so the index counts in the list of streams or nodes and
    // not in that of the original kind.
    v.index = FindVariableIndex(ParseKind(v.kind), v.name);
    return v;
}

int AnalNormAdjust(const QString& path, Table2D<QString>& table)
{
    const AnalysisBusyPointer busy;
    table.Recreate(0, kNormalizedAdjustmentColumns - 1);
    ListingFile file = ListingFile::create(path);
    try {
        if (!file.isOpen())
            throw PathAccessFailure();
        const int result = analyse(file, table);
        // When nothing is listed or the run fails, the caller gets back the one-row table it would
        // have had at the start.
        if (result != kNormalizedAdjustmentsWritten)
            table.Recreate(0, kNormalizedAdjustmentColumns - 1);
        return result;
    } catch (const AnalysisFailure& failure) {
        table.Recreate(0, kNormalizedAdjustmentColumns - 1);
        return EndAnalysisOnFailure(QStringLiteral("AnalNormAdjust"), failure, file);
    }
}

}  // namespace voran
