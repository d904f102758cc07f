// The parametric sensitivity: the derivative of a computed variable with
// respect to every measured value, in task units, as the report REPORT.SEN,
// as the workbook of all computed variables and for the equation language.

#include "analysis/analysis_report.h"
#include "analysis/propagation/propagation.h"
#include "analysis/propagation/report_parts.h"
#include "analysis/propagation/solved_items.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "solver/solver.h"

#include <algorithm>
#include <array>

namespace voran {

namespace {

const QString kBlank = QStringLiteral(" ");

using SensitivityRow = std::array<QString, kSensitivityColumns>;

// Folds the reaction number into component, so that one SolvedVariable describes every kind. Code
// that needs the two apart must undo this for NR, as analyse does for the heading. A column
// without an item gives Kind::None.
SolvedVariable parameterOf(int column)
{
    SolvedVariable item;
    int reaction = 0;
    if (!FindComputedVariable(column, item.kind, item.index, item.component, reaction))
        return {};
    if (item.kind == Kind::NR)
        item.component = reaction;
    return item;
}

void parameterUnit(const ConversionFactors& factors, const SolvedVariable& item, QString& unit, double& factor)
{
    // A concentration takes its unit from the task's concentration setting, the other kinds from
    // ItemUnit.
    unit = item.kind == Kind::C ? gTask.Units.Concentration : ItemUnit(item);
    factor = factors.of(item);
}

// A measured item as every sensitivity table shows it; the items are the
// same for every computed variable, and so is their order by label.
struct SensitivityItem {
    // The measured column whose influence coefficient applies to the item. Several items can have
    // the same column and then differ only in label, unit and factor.
    int column = 0;
    double factor = 1;
    // label is kept whole, while tableLabel is the form fitted to the report field, by which the
    // items are sorted.
    QString label, tableLabel, unit, description;
    QString sheetText;  // kind code in four characters, then the name
};

// Collects everything about the measured items that does not depend on the computed variable, so
// the workbook builds and sorts it once for all of its blocks.
std::vector<SensitivityItem> sensitivityItems()
{
    const MeasuredItems items;
    const ConversionFactors factors;
    std::vector<SensitivityItem> out;
    const int m = std::max(gSolver.MeasuredCount, 0);
    for (int f = 1; f <= m; ++f)
        for (const SolvedVariable& item : items.ofColumn(f)) {
            SensitivityItem s;
            s.column = f;
            s.factor = factors.of(item);
            s.label = ItemRowLabel(item);
            s.tableLabel = TableLabel(s.label);
            s.unit = ItemUnit(item);
            s.description = QStringLiteral("  ") + ItemRowDescription(item);
            QString code, name;
            SplitLabel(s.tableLabel, code, name);
            s.sheetText = SheetItemText(code, name);
            out.push_back(std::move(s));
        }
    // Sorted here and not in sensitivityRows: the rows follow this order, and GetSensitivitySheet
    // pairs both lists by index.
    std::stable_sort(out.begin(), out.end(), [](const SensitivityItem& a, const SensitivityItem& b) {
        return a.tableLabel.compare(b.tableLabel, Qt::CaseInsensitive) < 0;
    });
    return out;
}

std::vector<SensitivityRow> sensitivityRows(const SolvedInfluence& influence,
                                            const std::vector<SensitivityItem>& items, int column,
                                            const QString& unit, double factor)
{
    std::vector<SensitivityRow> rows;
    rows.reserve(items.size());
    std::vector<double> c;
    influence.coefficients(column, c);
    // A factor of 0 means no conversion and would otherwise be a divisor of zero.
    const double parameterFactor = factor == 0 ? 1.0 : factor;
    const QString unitHead = QStringLiteral("  [") + unit + QStringLiteral("] / [");
    for (const SensitivityItem& item : items) {
        // A column beyond the coefficients counts as having no influence, so its row is still
        // written with the value 0 and the rows keep matching the items.
        const double coefficient = item.column < static_cast<int>(c.size()) ? c[static_cast<std::size_t>(item.column)] : 0;
        // With a coefficient of -0.5, an item factor of 1000 and a parameter factor of 10 the
        // sensitivity is 0.5 * 1000 / 10 = 50 in task units.
        const double value = -coefficient * item.factor / parameterFactor;
        // The order must agree with the kSensitivity column constants. The exact value is written
        // with 17 significant digits, enough to get the same double back from the text.
        rows.push_back({item.tableLabel, FormatSensitivityValue(value), unitHead + item.unit + QLatin1Char(']'),
                        item.description, QString::number(value, 'g', 17), item.label});
    }
    return rows;
}

StringTable tableOf(const std::vector<SensitivityRow>& rows)
{
    // The bounds are inclusive, so a table without rows cannot be sized and is returned uncreated.
    if (rows.empty())
        return StringTable();
    StringTable table(kSensitivityColumns - 1, int(rows.size()) - 1);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < kSensitivityColumns; ++c)
            table(c, int(r)) = rows[r][static_cast<std::size_t>(c)];
    return table;
}

int analyse(ListingFile& file, int column, const QString& name, bool& begun)
{
    WriteAnalysisTitle(file, kBlank);
    WriteBalanceHeader(file, kBlank);
    file.underlined(kBlank + GetText(1064), QStringLiteral("="));
    file.empty();
    CheckWritten(file);
    // Set before the tests below, so any failure from here on counts as refused and not as an
    // early one.
    begun = true;
    const SolvedInfluence influence;
    QString message;
    // The order matters: the variance of the column is looked up only when there are observable
    // variables at all.
    if (gSolver.ObservableCount <= 0)
        message = kBlank + GetText(1044);
    else if (IsNearZero(influence.yVariance(column)))
        message = kBlank + name.trimmed() + QStringLiteral(": ") + GetText(1045);
    // Both cases leave a readable report of one message, and the menu command does not delete it.
    if (!message.isEmpty()) {
        file.line(message);
        CheckWritten(file);
        file.close();
        return kReportMessageOnly;
    }

    const SolvedVariable parameter = parameterOf(column);
    QString line1, line2, line3;
    // Takes the reaction number out of component again, because the heading expects the two
    // separately, with 0 for the one that does not apply.
    BuildVariableHeading(name, parameter.kind, parameter.index,
                         parameter.kind == Kind::NR ? 0 : parameter.component,
                         parameter.kind == Kind::NR ? parameter.component : 0, line1, line2, line3);
    for (const QString& line : {line1, line2, line3})
        file.line(kBlank + line);
    file.empty();
    file.line(kBlank + GetText(1066).toUpper() + QLatin1Char(':'));
    file.empty();
    file.underlined(kBlank + GetText(1063), QStringLiteral("-"));

    QString unit;
    double factor = 1;
    parameterUnit(ConversionFactors(), parameter, unit, factor);
    const std::vector<SensitivityRow> rows = sensitivityRows(influence, sensitivityItems(), column, unit, factor);
    // Label, value and units form the left part of a line. Only the outer blanks are trimmed, so
    // the values stay aligned.
    auto joined = [](const SensitivityRow& r) { return (r[0] + r[1] + r[2]).trimmed(); };
    int longest = 0;
    for (const SensitivityRow& r : rows)
        longest = std::max(longest, int(joined(r).size()));
    for (const SensitivityRow& r : rows) {
        const QString text = joined(r);
        // The padding stops at 20 blanks, so one very long line does not push all descriptions far
        // to the right. With a longest text of 60 characters, one of 35 gets 20 blanks and not 25,
        // and its description starts further left.
        const int pad = std::min(20, std::max(0, longest - int(text.size())));
        file.line(QStringLiteral("  ") + text + QString(pad, QLatin1Char(' ')) + QStringLiteral("  ") +
                  r[3].trimmed());
    }
    file.empty();

    file.line(kBlank + GetText(1038));
    // A table of one cell, since both bounds are 0. It gives the computed variable its own legend
    // line ahead of the legend of the measured items.
    Table2D<QString> own(0, 0);
    // For a reaction extent component already holds the reaction number, which is what the label
    // needs here.
    own(0, 0) = GetVariableLabel(parameter.kind, parameter.index, parameter.component);
    Table2D<QString> legend;
    BuildKindLegend(own, 0, legend);
    file.line(QStringLiteral("  ") + (legend.IsCreated() ? (legend.At(0, 0) + legend.At(0, 1)).trimmed() : QString()));
    // The guard is needed because the bound below would be -1 without rows.
    if (!rows.empty()) {
        Table2D<QString> labels(int(rows.size()) - 1, 0);
        for (std::size_t i = 0; i < rows.size(); ++i)
            labels(int(i), 0) = rows[i][0];
        WriteKindLegend(file, labels, 0);
    }
    file.empty();
    file.line(kBlank + GetText(1089));
    file.empty();
    CheckWritten(file);
    if (!file.close())
        throw PathAccessFailure();
    return kReportAccepted;
}

}  // namespace

// The number is filled with blanks on the left up to 13 characters. A longer text would not be
// cut.
QString FormatSensitivityValue(double value) { return FormatNumberField(value, 9, 3).rightJustified(13); }

bool GetParameterUnit(int column, QString& unit, double& factor)
{
    const SolvedVariable parameter = parameterOf(column);
    // Returns before unit and factor are touched, so the caller's values stay as they were.
    if (parameter.kind == Kind::None)
        return false;
    parameterUnit(ConversionFactors(), parameter, unit, factor);
    return true;
}

int GetSensitivityTable(int column, int& rowCount, const QString& unit, double factor, StringTable& table)
{
    const SolvedInfluence influence;
    const std::vector<SensitivityRow> rows = sensitivityRows(influence, sensitivityItems(), column, unit, factor);
    // The count is the last row index: 12 rows give 11, and no rows give -1 together with an
    // uncreated table.
    rowCount = int(rows.size()) - 1;
    table = tableOf(rows);
    return rows.empty() ? 0 : -1;
}

int AnalSen(const QString& path, int column, const QString& name)
{
    return RunVariableReport(QStringLiteral("AnalSen"), path, column, name, analyse);
}

StringTable GetSensitivitySheet(const StringTable& computed)
{
    const AnalysisBusyPointer busy;
    QList<QStringList> rows;
    if (gSolver.ObservableCount > 0 && !IsEmptyList(computed)) {
        // These lookups are the same for every computed variable and are made once, outside the
        // loop.
        const SolvedInfluence influence;
        const std::vector<SensitivityItem> items = sensitivityItems();
        const ConversionFactors factors;
        const ComputedItems computedItems;
        for (int r = 0; r <= computed.Upper1(); ++r) {
            const QString label = computed.At(r, 0).trimmed();
            const QString description = computed.At(r, 1).trimmed();
            const int column = computed.At(r, 2).trimmed().toInt();
            rows.append(QStringList(6));
            // Without variance there is nothing to derive, so the whole block is one row with the
            // message in the description column.
            if (IsNearZero(influence.yVariance(column))) {
                rows.append({label, description, QString(), QString(), QString(), GetText(1045)});
                continue;
            }
            QString unit;
            double factor = 1;
            parameterUnit(factors, computedItems.ofColumn(column), unit, factor);
            const std::vector<SensitivityRow> block = sensitivityRows(influence, items, column, unit, factor);
            // Keeps the variable on the sheet when there are no measured items. SensitivityToExcel
            // allows for this row with its minimum of 1.
            if (block.empty())
                rows.append({label, description, QString(), QString(), QString(), QString()});
            // sensitivityRows writes exactly one row per item in the same order, so block[i]
            // belongs to items[i].
            for (std::size_t i = 0; i < block.size(); ++i) {
                const SensitivityRow& b = block[i];
                rows.append({label, description, items[i].sheetText, b[1], b[2], b[3]});
            }
        }
    }
    return SheetTable(rows, 6);
}

bool SensitivityToExcel(const StringTable& computed)
{
    ExcelSheetSpec spec;
    spec.title = GetText(1064).toUpper();
    // Every computed variable takes a row for each measured item: a table
    // too large for a sheet is refused before it is built.
    if (!IsEmptyList(computed)) {
        const MeasuredItems items;
        qint64 perVariable = 0;
        // Counts items and not columns, because each item on a shared column takes a row of its
        // own.
        for (int f = 1; f <= gSolver.MeasuredCount; ++f)
            perVariable += qint64(items.ofColumn(f).size());
        // The added 1 is the blank row before each block: 200 variables with 50 items need 200 *
        // 51 = 10200 rows. Variables without variance take fewer, so this is an upper bound. The
        // product is formed in 64 bits because large lists could exceed an int.
        if (!FitsOnSheet(qint64(computed.Upper1() + 1) * (1 + std::max<qint64>(1, perVariable)), spec.title))
            return false;
    }
    spec.columnTitles = {GetText(130),
                         QStringLiteral("N: ") + GetText(124),
                         GetText(129),
                         QStringLiteral("M: ") + FirstNonEmptyText(GetText(2337), QStringLiteral("Sensitivity")),
                         QStringLiteral("M: ") + GetText(205),
                         QStringLiteral("M: ") + GetText(124)};
    // The values stay without the text format so that the sheet can treat them as numbers.
    spec.columnFormats = {QStringLiteral("@"), QStringLiteral("@"), QStringLiteral("@"),
                          QString(),           QStringLiteral("@"), QStringLiteral("@")};
    return WriteReportSheet(spec, GetSensitivitySheet(computed));
}

}  // namespace voran
