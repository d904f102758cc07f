// The propagation of errors: the shares of the measured variables in the
// variance of a computed variable, as the report REPORT.PRP and as the
// workbook of all computed variables.

#include "analysis/analysis_report.h"
#include "analysis/propagation/propagation.h"
#include "analysis/propagation/report_parts.h"
#include "analysis/propagation/solved_items.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "solver/solver.h"

#include <algorithm>

namespace voran {

namespace {

// Shared by the report and the workbook as the margin of report lines and as the blank between
// joined texts.
const QString kBlank = QStringLiteral(" ");
// Shares of at most this part of the variance are not listed.
constexpr double kListedShare = 0.02;

// The percentage is printed without decimals, so a row only just over the listing limit reads as 2
// %.
QString percentText(double percent) { return FormatNumberField(percent, 9, 0) + QStringLiteral(" %"); }

// The listed rows of one computed variable (unsorted) and the listed sum of
// shares; every measured column counts once in the sum, also when it stands
// for several items.
void collectShares(const SolvedInfluence& influence, const MeasuredItems& items, int column, double yVariance,
                   std::vector<ShareRow>& rows, double& listedSum)
{
    // Filled by the influence object and indexed from 1 like the measured columns. The loop below
    // is bounded by its size as well as by MeasuredCount, so a shorter vector is never read past
    // its end.
    std::vector<double> c;
    influence.coefficients(column, c);
    const int m = std::max(gSolver.MeasuredCount, 0);
    for (int f = 1; f <= m && f < static_cast<int>(c.size()); ++f) {
        // The share is still in variance units here; the division by yVariance follows. With c =
        // 0.5, a measured variance of 4 and a yVariance of 2 the share is 0.25 * 4 = 1, which is
        // listed as 50 %.
        const double share = c[static_cast<std::size_t>(f)] * c[static_cast<std::size_t>(f)] * influence.variance(f);
        // Written as a negated comparison so that a ratio that is not a number is skipped too. A
        // ratio of exactly 0.02 is not listed.
        if (!(share / yVariance > kListedShare))
            continue;
        // A column that stands for no task item has no label to print. It is left out of the
        // listed sum as well, so the total keeps to what the rows show.
        const std::vector<SolvedVariable>& found = items.ofColumn(f);
        if (found.empty())
            continue;
        // Added before the loop over the items, once per column. Two items on one column each
        // print the full percentage, so the printed rows can add up to more than the total.
        listedSum += share;
        for (const SolvedVariable& item : found)
            rows.push_back({TableLabel(ItemRowLabel(item)), percentText(100.0 * share / yVariance),
                            ItemRowDescription(item)});
    }
}

void sortByLabel(std::vector<ShareRow>& rows)
{
    // Stable, so rows whose labels differ only in case stay in the order of their measured
    // columns.
    std::stable_sort(rows.begin(), rows.end(), [](const ShareRow& a, const ShareRow& b) {
        return a.label.compare(b.label, Qt::CaseInsensitive) < 0;
    });
}

bool sharesOf(const SolvedInfluence& influence, const MeasuredItems& items, int column, std::vector<ShareRow>& rows,
              double& totalPercent)
{
    rows.clear();
    totalPercent = 0;
    // This variance is the divisor of every share below. Near zero it ends the work with the rows
    // already cleared and the total at 0, so a caller never sees results of an earlier column.
    const double yVariance = influence.yVariance(column);
    if (IsNearZero(yVariance))
        return false;
    double listedSum = 0;
    collectShares(influence, items, column, yVariance, rows, listedSum);
    sortByLabel(rows);
    // The total covers the listed rows only and normally stays below 100. Shares of 60, 38.5 and
    // 1.5 % give two rows and a total of 98.5 %.
    totalPercent = 100.0 * listedSum / yVariance;
    return true;
}

// The label and percentage columns joined and trimmed, padded to the widest.
void writeShareRows(ListingFile& file, const std::vector<ShareRow>& rows, const ShareRow& total)
{
    // Trimming drops the indent that the table label carries, and the lines below put two blanks
    // back. The blanks between label and percentage stay, which keeps the percentages under each
    // other.
    auto joined = [](const ShareRow& r) { return (r.label + r.percent).trimmed(); };
    // The total is printed last but counts towards the width from the start, so the descriptions
    // clear the widest of all the lines.
    int width = int(joined(total).size());
    for (const ShareRow& r : rows)
        width = std::max(width, int(joined(r).size()));
    for (const ShareRow& r : rows)
        file.line(QStringLiteral("  ") + joined(r).leftJustified(width) + QStringLiteral("  ") + r.description);
    file.empty();
    file.line(QStringLiteral("  ") + joined(total).leftJustified(width).trimmed());
    file.empty();
}

// The body that RunVariableReport calls for AnalProp. It leaves begun false until the title block
// is written and an observable variable is known to exist; the result of a caught failure depends
// on that flag.
int analyse(ListingFile& file, int column, const QString& name, bool& begun)
{
    WriteAnalysisTitle(file, kBlank);
    WriteBalanceHeader(file, kBlank);
    file.underlined(kBlank + GetText(1043).toUpper(), QStringLiteral("="));
    file.empty();
    CheckWritten(file);
    // Returned before begun is set and with the early failure code, for which the menu command
    // deletes the file again.
    if (gSolver.ObservableCount <= 0) {
        file.line(kBlank + GetText(1044));
        CheckWritten(file);
        file.close();
        return kReportFailedEarly;
    }
    begun = true;
    const SolvedInfluence influence;
    // Must come before the shares, which are divided by this variance. The result is not one of
    // the two failure codes, so the command keeps the file with its single message.
    if (IsNearZero(influence.yVariance(column))) {
        file.line(kBlank + name.trimmed() + QStringLiteral(": ") + GetText(1045));
        CheckWritten(file);
        file.close();
        return kReportMessageOnly;
    }
    Kind kind = Kind::None;
    int index = 0, component = 0, reaction = 0;
    FindComputedVariable(column, kind, index, component, reaction);
    QString line1, line2, line3;
    BuildVariableHeading(name, kind, index, component, reaction, line1, line2, line3);
    for (const QString& line : {line1, line2, line3})
        file.line(kBlank + line);
    file.empty();
    file.line(kBlank + (GetText(1046) + kBlank + GetText(1047)).toUpper() + QLatin1Char(':'));
    file.empty();
    file.underlined(kBlank + GetText(1042), QStringLiteral("-"));

    const MeasuredItems items;
    std::vector<ShareRow> rows;
    double total = 0;
    // The return value can be ignored because the near zero variance, its only reason for false,
    // was dealt with above using the same influence object.
    sharesOf(influence, items, column, rows, total);
    writeShareRows(file, rows, {TableLabel(GetText(1050)), percentText(total), QString()});

    file.line(kBlank + GetText(1038));
    // The table takes inclusive upper bounds: three rows need the bound 2. The maximum keeps the
    // bound valid when there are no rows, and the legend is then skipped.
    Table2D<QString> labels(std::max<int>(0, int(rows.size()) - 1), 0);
    for (std::size_t i = 0; i < rows.size(); ++i)
        labels(int(i), 0) = rows[i].label;
    if (!rows.empty())
        WriteKindLegend(file, labels, 0);
    file.empty();
    file.underlined(kBlank + GetText(1141), QStringLiteral("-"));
    file.line(QStringLiteral("  ") + GetText(1051));
    file.empty();

    int result = kReportAccepted;
    // Many small shares can cause this as well: fifteen columns of 1.5 % each go unlisted and
    // leave a total of 77.5 %. The file is still completed with a closing note, but the refused
    // result makes the menu command delete it.
    if (!IsPlausibleShareTotal(total)) {
        ShowError(GetText(800) + QStringLiteral("  ") + GetText(1068), QString());
        file.line(kBlank + GetText(1163));
        result = kReportRefused;
    } else {
        file.line(kBlank + GetText(1089));
    }
    file.empty();
    CheckWritten(file);
    // A file that cannot be closed must not be reported as accepted, so the failure is thrown
    // before the result is returned.
    if (!file.close())
        throw PathAccessFailure();
    return result;
}

}  // namespace

// Both bounds are excluded, and a total that is not a number fails as well.
bool IsPlausibleShareTotal(double percent) { return percent > 80.0 && percent < 120.0; }

bool GetShareRows(int column, std::vector<ShareRow>& rows, double& totalPercent)
{
    // Both lookups are built anew for each call. Code that goes through many columns should build
    // them once and call sharesOf, as GetPropagationSheet does.
    const SolvedInfluence influence;
    const MeasuredItems items;
    return sharesOf(influence, items, column, rows, totalPercent);
}

void BuildVariableHeading(const QString& name, Kind kind, int index, int component, int reaction,
                          QString& line1, QString& line2, QString& line3)
{
    line1 = GetText(1151) + QStringLiteral("    ");
    line2 = kBlank + name.trimmed() + QStringLiteral("    ");
    // A reaction extent is identified by its reaction number, the other kinds by the component, so
    // the kind decides which of the two is passed on.
    const QString description =
        GetVariableText(kind, index, kind == Kind::NR ? reaction : component);
    if (!description.isEmpty()) {
        // Both lines are padded to the longer one so that the descriptions start in the same
        // place. Lines of 14 and 10 characters are both filled to 14, and the four trailing blanks
        // become the smallest gap.
        const int width = int(std::max(line1.size(), line2.size()));
        line1 = line1.leftJustified(width) + GetText(124);
        line2 = line2.leftJustified(width) + description;
    }
    line3 = QString(std::max(line1.size(), line2.size()), QLatin1Char('-'));
}

int AnalProp(const QString& path, int column, const QString& name)
{
    return RunVariableReport(QStringLiteral("AnalProp"), path, column, name, analyse);
}

// The rows of one computed variable for the workbook: code, name,
// percentage, description, and the total row. False when the variance is
// near zero.
static bool PropExcelRows(const SolvedInfluence& influence, const MeasuredItems& items, int column,
                   QList<QStringList>& rows)
{
    std::vector<ShareRow> shares;
    double total = 0;
    if (!sharesOf(influence, items, column, shares, total))
        return false;
    for (const ShareRow& r : shares) {
        QString code, rest;
        // The table label is split again because the workbook pads the kind code to a width of its
        // own.
        SplitLabel(r.label, code, rest);
        rows.append({code, rest, r.percent.trimmed(), r.description.trimmed()});
    }
    // The total row has no name and uses the description cell for a warning. Unlike the report,
    // the workbook keeps a block whose total is implausible and only marks it.
    rows.append({GetText(1050), QString(), percentText(total).trimmed(),
                 IsPlausibleShareTotal(total)
                     ? QString()
                     : GetText(800).toUpper() + kBlank + GetText(1051) + QStringLiteral(" !")});
    return true;
}

StringTable GetPropagationSheet(const StringTable& computed)
{
    const AnalysisBusyPointer busy;
    QList<QStringList> rows;
    if (gSolver.ObservableCount > 0 && !IsEmptyList(computed)) {
        // Built once for all computed variables, and only when there is something to list.
        const SolvedInfluence influence;
        const MeasuredItems items;
        for (int r = 0; r <= computed.Upper1(); ++r) {
            const QString label = computed.At(r, 0).trimmed();
            const QString description = computed.At(r, 1).trimmed();
            const int column = computed.At(r, 2).trimmed().toInt();
            // An empty row goes before each block, the first included, and separates the variables
            // on the sheet.
            rows.append(QStringList(5));
            QList<QStringList> block;
            // A variable without variance still gets one row, with the reason in the last column,
            // so that no entry of the list disappears.
            if (!PropExcelRows(influence, items, column, block)) {
                rows.append({label, description, QString(), QString(), GetText(1045)});
                continue;
            }
            for (const QStringList& b : block)
                rows.append({label, description, SheetItemText(b.value(0), b.value(1)), b.value(2), b.value(3)});
        }
    }
    return SheetTable(rows, 5);
}

bool PropagationToExcel(const StringTable& computed)
{
    ExcelSheetSpec spec;
    spec.title = GetText(1043).toUpper();
    spec.columnTitles = {GetText(130), QStringLiteral("N: ") + GetText(124), GetText(129),
                         QStringLiteral("M: ") + FirstNonEmptyText(GetText(2336), QStringLiteral("Share")),
                         QStringLiteral("M: ") + GetText(124)};
    // The format "@" makes a cell text, so labels and descriptions are not read as numbers. The
    // percentage column is left without it.
    spec.columnFormats = {QStringLiteral("@"), QStringLiteral("@"), QStringLiteral("@"), QString(),
                          QStringLiteral("@")};
    return WriteReportSheet(spec, GetPropagationSheet(computed));
}

}  // namespace voran
