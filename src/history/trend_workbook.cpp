/*
 * Turns the trend's series into two export sheets that share one column layout. A first pass picks
 * the series with points and builds their titles; the measured and reconciled tables are then
 * built from the whole series list and cut down to the picked columns. Column 0 holds the time and
 * a series' values stand one column right of its index, so the titles and the cutting step must
 * follow the same order of kept series.
 */
#include "history/trend_workbook.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "history/trend_request.h"
#include "history/trend_shapes.h"
#include "solver/solver.h"

#include <algorithm>

namespace voran {

namespace {

using Rows = QList<QVariantList>;

QString CellText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    return v.toString();
}

// The status text behind a status value: the normal state for 0.
QString WithStatusText(const QString& cell)
{
    if (cell.isEmpty())
        return cell;
    const QString text = cell == QLatin1String("0") ? GetText(1508) : GetResultStatusText(cell.toInt());
    return cell + QStringLiteral(" ~ ") + text;
}

// The time column and the kept series' columns of one table, without the
// rows that hold no value.
Table2D<QVariant> KeptColumns(const Rows& rows, const QList<int>& kept, int statusColumn, int rowCount)
{
    QList<QVariantList> out;
    for (int r = 0; r < rowCount; ++r) {
        const QVariantList row = rows.value(r);
        // Past the end of rows, value(r) gives an empty line, so the shorter of the two tables
        // yields lines without values, which are dropped below.
        QVariantList line {row.value(0)};
        bool hasValue = false;
        for (int k = 0; k < kept.size(); ++k) {
            // kept holds series indexes and column 0 is the time, so series 2 is read from column
            // 3.
            QVariant v = row.value(kept.at(k) + 1);
            if (CellText(v).isEmpty()) {
                v = QVariant();
            } else {
                hasValue = true;
                if (k == statusColumn)
                    v = WithStatusText(CellText(v));
            }
            line.append(v);
        }
        // With no series kept, the rows stay with their time alone.
        if (hasValue || kept.isEmpty())
            out.append(line);
    }
    // One blank line keeps the row bound below from becoming -1.
    if (out.isEmpty())
        out.append(QVariantList {QVariant()});
    // The bounds are highest indexes, not counts: two kept series and five lines give (2, 4).
    Table2D<QVariant> table(int(kept.size()), int(out.size()) - 1);
    for (int r = 0; r < out.size(); ++r)
        for (int c = 0; c < out.at(r).size(); ++c)
            table(c, r) = out.at(r).at(c);
    return table;
}

}  // namespace

QList<ExcelSheet> TrendWorkbookSheets(const QList<TrendSeries>& series, const QString& caption)
{
    QStringList titles {GetText(924)};
    QList<int> kept;
    int statusColumn = -1;
    for (int i = 0; i < series.size(); ++i) {
        const TrendSeries& s = series.at(i);
        if (s.Points.isEmpty())
            continue;
        const QString name = s.Kind == Kind::QMIN ? s.Description : s.Name;
        const QString title = name + QStringLiteral("\n[") + s.Unit + QLatin1Char(']');
        // This is a position among the kept columns, not a series index; the first title that
        // matches wins.
        if (statusColumn < 0 && title.startsWith(GetText(1621)))
            statusColumn = int(kept.size());
        kept.append(i);
        titles.append(title);
    }
    const int minutes = gTask.BalancingPeriod;
    const Rows measured = BuildSeriesTable(series, QStringLiteral("M"), minutes);
    const Rows reconciled = BuildSeriesTable(series, QStringLiteral("R"), minutes);
    const int rowCount = int(std::max({measured.size(), reconciled.size(), qsizetype(1)}));
    QStringList formats(titles.size());
    formats[0] = QStringLiteral("@");

    ExcelSheet r;
    r.name = GetText(195);
    r.title = caption + QStringLiteral(" - ") + GetText(1139);
    r.columnTitles = titles;
    r.columnFormats = formats;
    r.values = KeptColumns(reconciled, kept, statusColumn, rowCount);
    ExcelSheet m = r;
    m.name = GetText(194);
    m.title = caption + QStringLiteral(" - ") + GetText(1133);
    // The -1 matches no column, so measured status values stay without their text.
    m.values = KeptColumns(measured, kept, -1, rowCount);
    return {r, m};
}

QString TrendToExcel(const QList<TrendSeries>& series, const QString& caption)
{
    const BusyPointer busy;
    const QList<ExcelSheet> sheets = TrendWorkbookSheets(series, caption);
    SetExportFileName(QStringLiteral("PRINT"));
    return SaveExcelSheets(sheets, 7);
}

}  // namespace voran
