// The detectability of gross errors in the redundant measurements.
#include "analysis/analysis_report.h"
#include "analysis/classification/classification.h"
#include "analysis/gross_errors/gross_error_rows.h"
#include "analysis/kernel/detection_factors.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "solver/solver.h"

#include <array>
#include <cmath>

namespace voran {

namespace {

// Works out how large a gross error in a measurement must be to show at beta 90, 95 and 99
// percent, and lists this for the redundant measurements. WriteDetectabilityTable lets
// ForEachRedundantMeasurement feed a DetectabilityRows, which asks GetMinimalDetectableErrors for
// the numbers and keeps them as finished text cells. The rows are sorted before the heading is
// written, because the heading takes its column positions from the widths of the first row.
// Variances and counts come from gSolver and unit factors from gTask, so both must describe the
// same problem.
constexpr int kCells = 6;
constexpr int kLabelWidth = 23;
constexpr int kLineBuffer = 100;
// From this size on the three sizes are written in exponent form.
constexpr double kExponentFormFrom = 1e8;

// The unit divisor E of a variable: internal per task unit, for a stream
// flow per balancing period as the solve counts flows.
double unitFactor(const QString& kind, int index)
{
    QString unit;
    double offset = 0;
    // Streams can carry different quantities, so the code is looked up by index instead of taken
    // from the kind. The period factor below applies to stream codes other than M.
    const QString code = kind == QLatin1String("S") ? GetStreamQuantityCode(index) : kind;
    double e = GetVariableTypeFactor(gTask, ParseQuantityCode(code), index, unit, offset);
    if (kind == QLatin1String("S") && code != QLatin1String("M"))
        e *= gTask.PeriodFactor;
    return e;
}

QString sizeCell(double e, bool exponentForm)
{
    return exponentForm ? QStringLiteral(" ") + BuildNumberFormat(e, 1, 3, 2).rightJustified(12)
                        : FormatNumberFieldAuto(e, 9, 3);
}

class DetectabilityRows {
public:
    void add(Kind kind, int index, int component)
    {
        const DetectableErrors d = GetMinimalDetectableErrors(kind, index, component);
        // A variable without a defined detectability gets no row. count_ is raised after this
        // test, so no gap is left in the table.
        if (IsMissingValue(d.detectability))
            return;
        const QString& code = KindCode(kind);
        QString label = GetVariableLabel(kind, index, component);
        const bool generated = kind == Kind::V && index > gTask.Auxiliaries.Count;
        if (generated)
            label = ConvertExpression(label, false);
        const QString unitKind = kind == Kind::S ? GetStreamQuantityCode(index) : code;
        // e99 decides for the whole row so that its three sizes look alike: 5e7, 7e7 and 1.2e8 are
        // all written in exponent form.
        const bool exponentForm = std::fabs(d.e99) >= kExponentFormFrom;
        ++count_;
        // Space grows by doubling: when a fifth row is due, count_ is 4 and Upper1 is 3, so the
        // new bound is max(4, 7) = 7, which makes eight rows. The rows already filled must survive
        // Resize.
        if (rows_.Upper1() < count_ || rows_.Upper2() < kCells - 1)
            rows_.Resize(std::max(count_, 2 * rows_.Upper1() + 1), kCells - 1);
        rows_(count_, 0) = QStringLiteral("  ") + PadTextField(label, kLabelWidth, true);
        rows_(count_, 1) = FormatNumberPattern(d.detectability, 1, 6);
        rows_(count_, 2) = sizeCell(d.e90, exponentForm);
        rows_(count_, 3) = sizeCell(d.e95, exponentForm);
        rows_(count_, 4) = sizeCell(d.e99, exponentForm);
        rows_(count_, 5) = QStringLiteral("  ") + GetVariableUnit(ParseKind(unitKind), index);
    }
    int count() const { return count_ + 1; }
    Table2D<QString> sorted()
    {
        // Cuts off the spare rows, whose empty labels would otherwise be sorted in with the real
        // ones. At least one row must exist, which the caller checks through count().
        rows_.Resize(count_, kCells - 1);
        SortArray2DByColumn(0, rows_, 0);
        return rows_;
    }

private:
    Table2D<QString> rows_;
    int count_ = -1;
};

// Text right-aligned so that it ends at position `end`.
void putEndingAt(QString& line, int end, const QString& text) { PutAt(line, end - int(text.size()) + 1, text); }

QString rightTrimmed(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

void writeHeading(ListingFile& file, const Table2D<QString>& rows)
{
    // Start positions of the cells, from the first row's widths; the unit
    // column leaves room for its heading.
    std::array<int, kCells> p {};
    // Each start is the previous start plus the previous cell's width, so the cells of a column
    // must be equally wide in all rows. A label cell of 25 characters puts column 1 at 26.
    p[0] = 1;
    for (int j = 1; j < 5; ++j)
        p[j] = p[j - 1] + int(rows(0, j - 1).size());
    const QString unit = GetText(205);
    p[5] = std::max(p[4] + int(rows(0, 4).size()), p[4] + int(unit.size()) + 5);

    QString first(kLineBuffer, QLatin1Char(' '));
    PutAt(first, 1, GetText(121));
    PutAt(first, 6, GetText(184));
    putEndingAt(first, p[2] - 2, GetText(1532));
    const QString sizes = GetText(1034).section(QLatin1Char('='), 0, 0).trimmed();
    // Centred over the three size columns: with p[2] = 40, p[5] = 79 and 19 characters the text
    // starts at (40 + 79 - 19) / 2 = 50, which leaves ten blanks on either side.
    PutAt(first, int(std::nearbyint((p[2] + p[5] - int(sizes.size())) / 2.0)), sizes);
    PutAt(first, p[5] + 1, unit);
    const QString firstLine = rightTrimmed(first);

    QString second(kLineBuffer, QLatin1Char(' '));
    const auto beta = [](const char* level) { return QStringLiteral("Beta: ") + QLatin1String(level); };
    putEndingAt(second, p[3] - 2, beta("90%"));
    putEndingAt(second, p[4] - 2, beta("95%"));
    putEndingAt(second, p[5] - 2, beta("99%"));

    file.line(QStringLiteral(" ") + firstLine);
    file.line(QStringLiteral(" ") + rightTrimmed(second.left(firstLine.size())));
    file.line(QStringLiteral(" ") + QString(firstLine.size(), QLatin1Char('-')));
}

}  // namespace

DetectableErrors GetMinimalDetectableErrors(Kind kind, int index, int component)
{
    const EquationSystem& s = gSolver;
    const engine::AdjustmentData a = GetAdjustmentData(kind, index, component);
    const engine::Detectability delta = engine::detectability(a.measuredVariance, a.adjustmentVariance, s.EPSA);
    DetectableErrors d;
    d.detectability = delta.defined ? delta.value : kMissingValue;
    // Without redundancy the detectability becomes 1 even where it was undefined above, and the
    // sizes keep their defaults.
    if (s.Redundancy < 1) {
        d.detectability = 1;
        return d;
    }
    const double e = unitFactor(KindCode(kind), index);
    // e is the divisor below. When it is too close to zero the sizes keep their defaults, but the
    // detectability already set is still returned.
    if (std::fabs(e) < std::fabs(s.EPSA)) {
        Beep();
        return d;
    }
    // Dividing by e turns internal units into task units: a scale of 5000 at 1000 internal units
    // per task unit gives k = 5, and a factor of 3 then gives an error of 15.
    const double k = engine::grossErrorScale(a.measuredVariance, a.adjustmentVariance, s.EPSA) / e;
    const engine::DetectionFactors c = engine::detectionFactors(s.Redundancy);
    d.e90 = c.c90 * k;
    d.e95 = c.c95 * k;
    d.e99 = c.c99 * k;
    return d;
}

void WriteDetectabilityTable(ListingFile& file)
{
    const EquationSystem& s = gSolver;
    // Nothing is written when no measured variable is redundant. The message further down covers
    // the other case, where the walk yields no row.
    if (s.NonRedundantCount >= s.MeasuredCount)
        return;
    DetectabilityRows collected;
    RedundantMeasurementScope scope;
    scope.concentrations = ConcentrationScope(RedundantMeasurementScope::Concentrations::OwnMasterStreams);
    scope.generated = true;
    ForEachRedundantMeasurement(scope, [&collected](Kind kind, int index, int component) {
        collected.add(kind, index, component);
    });
    if (collected.count() == 0) {
        file.line(QStringLiteral(" ") + GetText(1053));
        file.line(QStringLiteral(" "));
        return;
    }
    if (s.ObservableCount != s.UnmeasuredCount)
        file.line(QStringLiteral(" "));
    file.line(QStringLiteral(" ") + SpaceOutText(GetText(1032)));
    file.line(QStringLiteral(" "));

    const Table2D<QString> rows = collected.sorted();
    writeHeading(file, rows);
    for (int i = 0; i <= rows.Upper1(); ++i) {
        QString line;
        // The cells bring their own leading blanks, so they are joined without separators.
        for (int j = 0; j < kCells; ++j)
            line += rows(i, j);
        file.line(line);
    }
    file.line(QStringLiteral(" "));
    file.line(QStringLiteral(" ") + GetText(1038));
    file.line(QStringLiteral("  ") + GetText(1033));
    file.line(QStringLiteral("  ") + GetText(1034));
    file.line(QStringLiteral(" "));
    WriteKindLegend(file, rows, 0);
    file.line(QStringLiteral(" "));
}

}  // namespace voran
