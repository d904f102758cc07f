#include "reports/history_workbook.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/history.h"

#include <QMap>

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

constexpr int kTitleRow = 7;
constexpr int kStatisticsRows = 5;  // one empty row, then Avg, Min, Max, StDev

// What the sheets of one read show.
struct Quantity {
    QString caption;
    QString prefix;           // before the caption in the sheet title; may be empty
    QString unit;             // the unit column; a group has none
    QStringList names;        // column titles from 1
    QStringList columnUnits;  // a group's units from 1, in the row under the titles
    bool group = false;
};

struct Statistics {
    QList<double> values;

    QList<QVariant> cells() const
    {
        QList<QVariant> out(4);
        const int n = int(values.size());
        if (n == 0)
            return out;
        double sum = 0;
        double least = values.first();
        double largest = values.first();
        for (double x : values) {
            sum += x;
            least = std::min(least, x);
            largest = std::max(largest, x);
        }
        const double mean = sum / n;
        out[0] = mean;
        out[1] = least;
        out[2] = largest;
        if (n > 1) {
            double squares = 0;
            for (double x : values)
                squares += (x - mean) * (x - mean);
            const double variance = squares / (n - 1);
            if (IsPositive(variance))
                out[3] = std::sqrt(variance);
        }
        return out;
    }
};

// A stored single-precision value as the number it was written as.
QVariant StoredNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    return QString::number(value.toFloat(), 'g', 7).toDouble();
}

// The periods read: up to the last one that holds a value, ending early where
// the minutes stop rising.
int PeriodCount(const ResultSheet& read)
{
    int last = -1;
    for (int p = 0; p <= read.PointDates.Upper1(); ++p)
        for (int c = 1; c <= read.PointDates.Upper2(); ++c)
            if (read.PointDates.At(p, c) > 0)
                last = std::max(last, p);
    int count = std::min(last + 1, int(read.PointMinutes.size()));
    for (int p = 1; p < count; ++p)
        if (read.PointMinutes.at(p) < read.PointMinutes.at(p - 1))
            return p;
    return count;
}

QString PeriodLabel(double start)
{
    const DateParts d = DatePartsOf(start);
    const QString day = QString::asprintf("%04d-%02d-%02d", d.year, d.month, d.day);
    if (gTask.BalancingPeriod == 1440)
        return d.hour == 0 && d.minute == 0 ? day : day + QString::asprintf(" %02d:00", d.hour);
    return day + QString::asprintf(" %02d:%02d", d.hour, d.minute);
}

// The sheets of one value table of a read: as many as its items need.
void AddSheets(QList<ExcelSheet>& out, const QString& base, const QString& valueLabel, const Quantity& q,
               const Table2D<QVariant>& values, const ResultSheet& read, const HistSheetSize& size)
{
    const int items = int(q.names.size()) - 1;
    if (base.trimmed().isEmpty() || items < 1)
        return;
    const int unitColumns = q.group ? 0 : 1;
    const int unitRows = q.group ? 1 : 0;
    const int perTable = std::max(size.columns - 1 - unitColumns, 1);
    int periods = std::min(PeriodCount(read), size.rows - kTitleRow - unitRows - kStatisticsRows);
    if (periods < 1)
        return;
    const int statisticsRows = periods > 1 ? kStatisticsRows : 0;
    const QString title = (q.prefix.isEmpty() ? QString() : q.prefix + QStringLiteral(": ")) +
                          (q.caption + QStringLiteral("  -  ") + valueLabel).toUpper();
    static const char* const kStatisticsLabels[] = {"Avg", "Min", "Max", "StDev"};

    for (int first = 1, table = 0; first <= items; first += perTable, ++table) {
        const int count = std::min(perTable, items - first + 1);
        ExcelSheet sheet;
        sheet.name = table == 0 ? base : base + QStringLiteral("(%1)").arg(table);
        sheet.title = title;
        sheet.columnTitles.append(GetText(924));
        sheet.columnFormats.append(QStringLiteral("@"));
        for (int i = 0; i < count; ++i) {
            sheet.columnTitles.append(q.names.value(first + i));
            sheet.columnFormats.append(QString());
        }
        if (!q.group) {
            sheet.columnTitles.append(GetText(197));
            sheet.columnFormats.append(QStringLiteral("@"));
        }
        const int unitColumn = count + 1;
        Table2D<QVariant> cells(count + unitColumns, unitRows + periods + statisticsRows - 1);
        if (q.group)
            for (int i = 0; i < count; ++i)
                cells(i + 1, 0) = q.columnUnits.value(first + i);
        QList<Statistics> statistics(count);
        for (int p = 0; p < periods; ++p) {
            const int row = unitRows + p;
            cells(0, row) = PeriodLabel(AddMinutes(read.StartDate, double(read.PointMinutes.at(p))));
            for (int i = 0; i < count; ++i) {
                const QVariant value = StoredNumber(values.At(p, first + i));
                cells(i + 1, row) = value;
                if (value.isValid())
                    statistics[i].values.append(value.toDouble());
            }
            if (!q.group)
                cells(unitColumn, row) = q.unit;
        }
        if (statisticsRows > 0) {
            for (int s = 0; s < 4; ++s) {
                const int row = unitRows + periods + 1 + s;
                cells(0, row) = QString::fromLatin1(kStatisticsLabels[s]);
                if (!q.group)
                    cells(unitColumn, row) = q.unit;
            }
            for (int i = 0; i < count; ++i) {
                const QList<QVariant> stats = statistics.at(i).cells();
                for (int s = 0; s < 4; ++s)
                    cells(i + 1, unitRows + periods + 1 + s) = stats.at(s);
            }
        }
        sheet.values = std::move(cells);
        out.append(std::move(sheet));
    }
}

// The measured and then the reconciled sheets of one read, as the request
// wants them (an empty base name: the kind has no sheet of that sort).
void AddSheetPair(QList<ExcelSheet>& out, const HistSetupRequest& request, const QString& measuredBase,
                  const QString& reconciledBase, const Quantity& q, const ResultSheet& read,
                  const HistSheetSize& size)
{
    if (request.ValueKind == 0 || request.ValueKind == 2)
        AddSheets(out, measuredBase, GetText(194), q, read.MeasuredValues, read, size);
    if (request.ValueKind == 1 || request.ValueKind == 2)
        AddSheets(out, reconciledBase, GetText(195), q, read.ReconciledValues, read, size);
}

struct Range {
    double start = 0;
    double end = 0;
    double qminLimit = 0;
};

// Reads one quantity of every item of a list; `toColumn` sends an item number
// to its column.
ResultSheet ReadItems(const Range& range, Kind kind, int subItem, const QList<int>& toColumn,
                      int columns)
{
    ResultSheet read;
    read.ItemMap = toColumn;
    InitReportArrays(0, std::max(columns, 1), read);
    ReadForExcel(range.start, range.end, kind, 0, subItem, range.qminLimit, read);
    return read;
}

// The column of each item number of a list whose map goes from position to item.
QList<int> ColumnsOfItems(const ItemList& list)
{
    QList<int> columns;
    for (int position = 1; position < list.Map.size(); ++position) {
        const int item = list.Map.at(position);
        if (item < 0)
            continue;
        if (item >= columns.size())
            columns.resize(item + 1, 0);
        if (columns.at(item) == 0)
            columns[item] = position;
    }
    return columns;
}

Quantity KindQuantity(int kind, const ItemList& list)
{
    Quantity q;
    HistKindCode(kind, q.caption, q.unit);
    q.names = list.Names;
    return q;
}

void AddAllQuantities(QList<ExcelSheet>& out, const HistSetupRequest& request, const Range& range,
                      const HistSheetSize& size)
{
    const TaskModel& t = gTask;
    for (int kind = 0; kind <= 14; ++kind) {
        if (kind == 11)
            continue;
        QString measured, reconciled;
        HistKindFieldNames(kind, measured, reconciled);
        const Kind quantity = ParseKind(HistKindShortCode(kind));
        if (kind == 1) {
            if (t.Components.Count <= 1)
                continue;
            const ItemList list = ListHistItems(kind, true);
            Quantity q = KindQuantity(kind, list);
            for (int n = 1; n <= t.Components.Count; ++n) {
                const QString name = ValueAt(t.Components.Name, n);
                q.prefix = GetText(126) + QLatin1Char(' ') + name.toUpper();
                const ResultSheet read = ReadItems(range, quantity, n, list.Map, int(list.Names.size()) - 1);
                const QString suffix = QLatin1Char('_') + QString::number(n);
                AddSheetPair(out, request, measured + suffix, reconciled + suffix, q, read, size);
            }
        } else if (kind == 13) {
            // One reaction has its extent on the result sheets; the history
            // workbook shows extents when reactions can be told apart.
            if (t.Reactions.Count <= 1)
                continue;
            const ItemList list = ListHistItems(kind);
            Quantity q = KindQuantity(kind, list);
            for (int n = 1; n <= t.Reactions.Count; ++n) {
                q.prefix = GetText(105) + QLatin1Char(' ') + ValueAt(t.Reactions.Name, n).toUpper();
                const ResultSheet read =
                    ReadItems(range, quantity, n, ColumnsOfItems(list), int(list.Names.size()) - 1);
                AddSheetPair(out, request, QString(), reconciled + QLatin1Char('_') + QString::number(n), q, read,
                             size);
            }
        } else if (kind == 14) {
            if (t.Nodes.Count < 1)
                continue;
            const ItemList list = ListHistItems(kind, true);
            Quantity q = KindQuantity(kind, list);
            const ResultSheet flows = ReadItems(range, quantity, 1, list.Map, int(list.Names.size()) - 1);
            q.unit = QStringLiteral("[%]");
            const ResultSheet percent = ReadItems(range, quantity, 2, list.Map, int(list.Names.size()) - 1);
            AddSheetPair(out, request, measured + QLatin1Char('%'), reconciled + QLatin1Char('%'), q, percent,
                         size);
            q = KindQuantity(kind, list);
            AddSheetPair(out, request, measured, reconciled, q, flows, size);
        } else {
            const ItemList list = ListHistItems(kind, true);
            if (list.Names.size() < 2)
                continue;
            const ResultSheet read = ReadItems(range, quantity, 0, list.Map, int(list.Names.size()) - 1);
            AddSheetPair(out, request, measured, reconciled, KindQuantity(kind, list), read, size);
        }
    }
}

// One member of a group: the history quantity it is stored under.
struct Member {
    Kind code = Kind::None;
    int item = 0;
    int subItem = 0;
    QString unit;
};

Member GroupMember(int group, int row)
{
    const GroupList& g = gTask.Groups;
    Member m;
    const QString kind = g.Members.At(group, row, kGroupKind).trimmed().toUpper();
    m.item = g.Members.At(group, row, kGroupIndex).trimmed().toInt();
    const int second = g.Members.At(group, row, kGroupSubIndex).trimmed().toInt();
    m.code = ParseKind(kind);
    if (m.code == Kind::S) {
        m.code = ParseKind(GetStreamQuantityCode(m.item));
    } else if (m.code == Kind::C) {
        m.subItem = second;
    } else if (m.code == Kind::RE || m.code == Kind::NR) {
        // A reaction extent is stored under its node and reaction.
        m.code = Kind::RE;
        m.subItem = second;
    } else if (m.code == Kind::IMB) {
        m.subItem = std::clamp(second, 1, 2);
    }
    TrendSeries described;
    DescribeHistSeries(m.code, m.item, m.subItem, described);
    m.unit = m.code == Kind::IMB && m.subItem == 2 ? QStringLiteral("[%]") : described.Unit;
    return m;
}

void AddGroup(QList<ExcelSheet>& out, const HistSetupRequest& request, const Range& range, const HistSheetSize& size)
{
    const int group = request.GroupIndex;
    const int rows = group >= 1 && group <= gTask.Groups.Count ? GetGroupRowCount(gTask.Groups, group) : 0;
    if (rows == 0)
        return;
    QStringList codes, texts;
    ListGroupMembers(group, codes, texts);
    Quantity q;
    q.group = true;
    q.caption = GetText(241) + QStringLiteral(" \"") + ValueAt(gTask.Groups.Name, group).toUpper() +
                QStringLiteral("\" ");
    q.names.append(QString());
    q.columnUnits.append(QString());
    // Each member is read on its own and its periods placed on the periods
    // of all members by their start.
    QList<ResultSheet> reads;
    QMap<qint64, int> periods;
    for (int row = 1; row <= rows; ++row) {
        const Member m = GroupMember(group, row);
        q.names.append(texts.value(row - 1));
        q.columnUnits.append(m.unit);
        QList<int> toColumn(std::max(m.item, m.subItem) + 1, 0);
        if (m.item >= 0)
            toColumn[m.subItem > 0 ? m.subItem : m.item] = 1;
        ResultSheet read;
        read.ItemMap = toColumn;
        InitReportArrays(0, 1, read);
        if (m.item > 0)
            ReadForExcel(range.start, range.end, m.code, m.item, m.subItem, range.qminLimit, read);
        read.StartDate = range.start;
        const int count = PeriodCount(read);
        for (int p = 0; p < count; ++p)
            if (read.PointDates.At(p, 1) > 0)
                periods.insert(read.PointMinutes.at(p), 0);
        reads.append(read);
    }
    ResultSheet all;
    InitReportArrays(std::max(int(periods.size()) - 1, 0), rows, all);
    all.StartDate = range.start;
    int point = 0;
    for (auto it = periods.begin(); it != periods.end(); ++it, ++point) {
        it.value() = point;
        all.PointMinutes[point] = it.key();
    }
    for (int column = 1; column <= rows; ++column) {
        const ResultSheet& read = reads.at(column - 1);
        for (int p = 0; p < PeriodCount(read); ++p) {
            if (read.PointDates.At(p, 1) <= 0)
                continue;
            const int target = periods.value(read.PointMinutes.at(p));
            all.MeasuredValues(target, column) = read.MeasuredValues.At(p, 1);
            all.ReconciledValues(target, column) = read.ReconciledValues.At(p, 1);
            all.PointDates(target, column) = read.PointDates.At(p, 1);
        }
    }
    QString measured, reconciled;
    HistKindFieldNames(11, measured, reconciled);
    AddSheetPair(out, request, measured, reconciled, q, all, size);
}

}  // namespace

QList<ExcelSheet> HistoryWorkbookSheets(const HistSetupRequest& request, const HistSheetSize& size)
{
    QList<ExcelSheet> sheets;
    if (!IsHistOpen())
        return sheets;
    struct Closing {
        ~Closing() { CloseHistoryDb(false); }
    } closing;
    Range range;
    range.start = std::floor(request.Since);
    range.end = PrevIntervalTime(std::floor(request.Till) + 1);
    range.qminLimit = request.StatusLimit;
    if (request.GroupIndex != 0)
        AddGroup(sheets, request, range, size);
    else
        AddAllQuantities(sheets, request, range, size);
    return sheets;
}

QString HistoryToExcel(const HistSetupRequest& request, StatusPanels* form)
{
    BusyPointer busy;
    ShowStatusText(form, GetText(161), 1);
    QList<ExcelSheet> sheets = HistoryWorkbookSheets(request);
    ShowStatusText(form, QString(), 1);
    if (sheets.isEmpty()) {
        Beep();
        return {};
    }
    // The export shows the sheets in the reverse of the order it is given.
    std::reverse(sheets.begin(), sheets.end());
    SetExportFileName(QStringLiteral("PRINT"));
    return SaveExcelSheets(sheets, kTitleRow);
}

}  // namespace voran
