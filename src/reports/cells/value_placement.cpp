/*
 * Holds the rules that turn a value code into days to read, and the values read into worksheet
 * cells. GetCodePeriod decides the days, method and resolution; a reader delivers series for them,
 * which CombineSeries may merge and SeriesToSlots lays out by time. ReduceHourlySlots then
 * condenses condition pairs, and WriteCellValues scales and writes one value or hands over to
 * PlaceDailyValues. Codes are compared trimmed and in upper case, with pattern tests whose order
 * matters. "*" stands for a code or period that gives no value, "N" for an empty slot or cell.
 */
#include "reports/cells/value_placement.h"

#include "core/units/units.h"
#include "core/util/util.h"

#include <algorithm>

namespace voran {

namespace {

const QString kNoValue = QStringLiteral("*");
const QString kNoData = QStringLiteral("N");

// Matches pattern from p against text from t. A "*" tries each possible length, including none,
// and recurses for the rest, so "R?X*" accepts "RPX" as well as "RPX1".
bool PatternAt(const QString& text, qsizetype t, const QString& pattern, qsizetype p)
{
    for (; p < pattern.size(); ++p) {
        if (pattern[p] == u'*') {
            for (qsizetype k = t; k <= text.size(); ++k)
                if (PatternAt(text, k, pattern, p + 1))
                    return true;
            return false;
        }
        if (t >= text.size() || (pattern[p] != u'?' && pattern[p] != text[t]))
            return false;
        ++t;
    }
    return t == text.size();
}

// An empty string counts as empty too, but blanks or a marker such as "*" do not.
bool IsEmptySlot(const QVariant& v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Leaves x untouched when it returns false.
bool SlotNumber(const QVariant& v, double& x)
{
    if (IsEmptySlot(v) || !IsNumberValue(v))
        return false;
    x = v.toDouble();
    return true;
}

// The code as the writers compare it: trimmed, upper case, "24" cut off.
QString WrittenCode(const ReportCodeCell& cell, bool* hourly = nullptr)
{
    QString code = cell.Code.trimmed().toUpper();
    const bool h = code.endsWith(QStringLiteral("24"));
    if (h)
        code.chop(2);
    if (hourly)
        *hourly = h;
    return code;
}

// Aggregates of the numeric slots in [begin, end); empty when none is a number.
QVariant Aggregate(const Slots& slotList, size_t begin, size_t end, QChar method)
{
    end = std::min(end, slotList.size());
    // The last value may be a text, unlike the other methods, which skip whatever is no number.
    if (method == u'L') {
        for (size_t k = end; k > begin; --k)
            if (!IsEmptySlot(slotList[k - 1]))
                return slotList[k - 1];
        return QVariant();
    }
    double sum = 0, lo = 0, hi = 0;
    int n = 0;
    for (size_t k = begin; k < end; ++k) {
        double x = 0;
        if (!SlotNumber(slotList[k], x))
            continue;
        lo = n == 0 ? x : std::min(lo, x);
        hi = n == 0 ? x : std::max(hi, x);
        sum += x;
        ++n;
    }
    if (n == 0)
        return QVariant();
    switch (method.unicode()) {
    case u'A': return sum / n;
    case u'X': return hi;
    case u'N': return lo;
    case u'S': return sum;
    default: return QVariant();
    }
}

// Searches back to slot 0, so a day without a reading takes over the value of an earlier day.
QVariant LastNonEmptyUpTo(const Slots& slotList, size_t end)
{
    return Aggregate(slotList, 0, end, u'L');
}

// Texts and empty slots pass unchanged, so markers survive the factor.
QVariant Scaled(const QVariant& v, double factor)
{
    double x = 0;
    if (SlotNumber(v, x))
        return x * factor;
    return v;
}

// A code too short to name a method gives a null character, for which Aggregate returns an empty
// value.
QChar At(const QString& s, qsizetype i)
{
    return i < s.size() ? s[i] : QChar();
}

}  // namespace

bool MatchesCodePattern(const QString& text, const QString& pattern)
{
    return PatternAt(text, 0, pattern, 0);
}

// Rebuilding the times as UTC keeps the clock reading and drops the zone, so day and hour
// arithmetic is not bent by clock changes. Both end days count: the 1st to the 3rd is 3 days.
ReportPeriod MakeReportPeriod(const QDateTime& start, const QDateTime& end)
{
    ReportPeriod p;
    p.Start = QDateTime(start.date(), start.time(), Qt::UTC);
    p.End = QDateTime(end.date(), end.time(), Qt::UTC);
    // Tests the hour alone, so 00:30 also becomes 23:00 of that day.
    if (p.End.time().hour() == 0)
        p.End = QDateTime(end.date(), QTime(23, 0), Qt::UTC);
    p.StartDay = p.Start.date();
    p.EndDay = p.End.date();
    p.DayCount = int(p.StartDay.daysTo(p.EndDay)) + 1;
    return p;
}

CodePeriod GetCodePeriod(const ReportCodeCell& cell, const ReportPeriod& period)
{
    CodePeriod cp;
    cp.FirstDay = period.EndDay;
    // R cells carry their name in Item, the others in Location; it is needed only for the pair
    // test at the end.
    const QString item = cell.Kind == u'R' ? cell.Item : cell.Location;
    QString code = cell.Code.trimmed().toUpper();
    if (code.endsWith(QStringLiteral("24"))) {
        code.chop(2);
        cp.Hourly = true;
    }
    auto like = [&code](const char* pattern) { return MatchesCodePattern(code, QString::fromLatin1(pattern)); };
    if (like("RS*") || like("R?L*") || like("??R?L*")) {
        cp.Method.clear();
        cp.Raw = true;
    } else if (like("R?X*") || like("??R?X*")) {
        cp.Method = QStringLiteral("MAX");
    } else if (like("R?N*") || like("??R?N*")) {
        cp.Method = QStringLiteral("MIN");
    }
    if (like("RP*") || like("??RD*")) {
        cp.FirstDay = period.StartDay;
        cp.DayCount = period.DayCount;
    } else if (like("RSO*")) {
        // The opening value is the one at the end of the day before the report starts.
        cp.FirstDay = period.StartDay.addDays(-1);
    } else if (like("RSC1*")) {
        // Has to come before "RSC*", which would match this code as well.
        cp.FirstDay = period.EndDay.addDays(-1);
    } else if (like("RSC*")) {
        cp.FirstDay = period.EndDay;
    }
    cp.Sum = like("R?S*") || like("??R?S*");
    // Comes last because it overrides the method, raw flag and resolution chosen above: two series
    // can only be compared hour by hour. ReduceHourlySlots applies the code's own method
    // afterwards.
    if (item.contains(u'|')) {
        cp.Method = QStringLiteral("AVG");
        cp.Raw = false;
        cp.Hourly = true;
    }
    return cp;
}

// An empty First tells callers to read Text as a single series. That holds for text without a bar
// and for "A|", where Text becomes "A".
ConditionPair SplitConditionPair(const QString& text)
{
    ConditionPair pair;
    pair.Text = text;
    const qsizetype bar = text.indexOf(u'|');
    if (bar < 0)
        return pair;
    pair.First = text.left(bar).trimmed();
    pair.Second = text.mid(bar + 1).trimmed();
    if (pair.Second.isEmpty()) {
        pair.Text = pair.First;
        pair.First.clear();
        return pair;
    }
    // The two-character operators come first; otherwise "<" would be found in "B<=5" and leave
    // "=5", which is no number.
    for (const char* op : {"<=", ">=", "<>", "!=", "<", ">", "="}) {
        const qsizetype at = pair.Second.indexOf(QString::fromLatin1(op));
        if (at < 0)
            continue;
        double number = 0;
        const QString numberText = pair.Second.mid(at + qsizetype(qstrlen(op))).trimmed();
        pair.Second = pair.Second.left(at).trimmed();
        // The operator is set only together with a valid number; left empty, it makes
        // CombineSeries multiply.
        if (TryParseNumber(numberText, number)) {
            pair.Operator = QString::fromLatin1(op);
            pair.Number = number;
        }
        break;
    }
    return pair;
}

// Points are paired by index, not by day and hour, so both series must come from the same code
// period. Days and hours are those of the first series, and points beyond the shorter one stay
// empty. With "A|B>5", A = 12 is kept where B = 7, since 7 - 5 is positive, and dropped where B =
// 4.
MaybeSeries CombineSeries(const MaybeSeries& first, const MaybeSeries& second, const QString& op, double number)
{
    if (!first || !second)
        return std::nullopt;
    Series result = *first;
    for (SeriesPoint& p : result)
        p.Value = QVariant();
    for (size_t i = 0; i < first->size() && i < second->size(); ++i) {
        double x = 0, y = 0;
        if (!TryParseNumber((*first)[i].Value, x) || !TryParseNumber((*second)[i].Value, y))
            continue;
        if (op.isEmpty()) {
            result[i].Value = x * y;
            continue;
        }
        const double d = y - number;
        bool holds = false;
        if (op == QLatin1String(">"))
            holds = IsPositive(d);
        else if (op == QLatin1String(">="))
            holds = IsNotNegative(d);
        else if (op == QLatin1String("="))
            holds = IsNearZero(d);
        else if (op == QLatin1String("<>") || op == QLatin1String("!="))
            holds = IsNotNearZero(d);
        else if (op == QLatin1String("<="))
            holds = IsNotPositive(d);
        else if (op == QLatin1String("<"))
            holds = IsNegative(d);
        if (holds)
            result[i].Value = x;
    }
    return result;
}

// The slot count depends on the period alone, so missing points leave gaps instead of shifting the
// rest. When two points fall into one slot, the later one wins.
Slots SeriesToSlots(const QDate& firstDay, int dayCount, bool hourly, const MaybeSeries& series)
{
    const size_t n = size_t(std::max(0, hourly ? 24 * dayCount : dayCount));
    Slots slotList(n);
    if (!series)
        return slotList;
    for (size_t i = 0; i < series->size() && i < n; ++i) {
        const SeriesPoint& p = (*series)[i];
        if (!p.Day.isValid())
            continue;
        double hour = 0;
        if (!TryParseNumber(p.Hour, hour))
            hour = 0;
        // Wall-clock hours from 00:00 of the first day.
        const long long hours = firstDay.daysTo(p.Day) * 24 + (long long)hour;
        // On the second day, hour "3" is 27 hours from the start: slot 27 hourly, slot 1 daily.
        // Points before the first day need the explicit -1, because -5 / 24 is 0 in C++ and would
        // fill slot 0.
        const long long k = hourly ? hours : (hours >= 0 ? hours / 24 : -1);
        if (k < 0 || k >= (long long)n)
            continue;
        double x = 0;
        slotList[size_t(k)] = TryParseNumber(p.Value, x) && !IsEmptySlot(p.Value) ? QVariant(x) : p.Value;
    }
    return slotList;
}

// Expects 24 slots per day. Only pairs under a code without "24" are reduced; the result holds one
// slot, or one per day for a placement code. For one-value codes WriteCellValues then works on a
// single slot, whose mean, extreme or sum is the value itself.
Slots ReduceHourlySlots(const ReportCodeCell& cell, const QString& itemText, int dayCount, bool hourly,
                        const Slots& slotList, const QString& userId)
{
    const QString code = cell.Code.trimmed().toUpper();
    if (!itemText.contains(u'|') || code.endsWith(QStringLiteral("24")) || !hourly)
        return slotList;
    auto like = [&code](const char* pattern) { return MatchesCodePattern(code, QString::fromLatin1(pattern)); };
    Slots result;
    if (code == QLatin1String("USER")) {
        result = {userId};
    } else if (like("RD?*")) {
        // The day's sum code takes the mean of the slots here, as the
        // placed day codes below do not.
        const QChar m = At(code, 2);
        result = {Aggregate(slotList, 0, slotList.size(), m == u'S' ? QChar(u'A') : m)};
    } else if (like("RP*")) {
        const QChar m = At(code, 2);
        // A period sum adds the daily means, not the hours: two days with means 10 and 14 give 24.
        // Days without a number are left out.
        if (m == u'S') {
            double sum = 0;
            bool any = false;
            for (int d = 0; d < dayCount; ++d) {
                const QVariant mean = Aggregate(slotList, size_t(24 * d), size_t(24 * (d + 1)), u'A');
                if (mean.isValid()) {
                    sum += mean.toDouble();
                    any = true;
                }
            }
            result = {any ? QVariant(sum) : QVariant()};
        } else {
            result = {Aggregate(slotList, 0, slotList.size(), m)};
        }
    } else if (like("RS?*")) {
        result = {LastNonEmptyUpTo(slotList, slotList.size())};
    } else if (like("??RD?*")) {
        const QChar m = At(code, 4);
        for (int d = 0; d < dayCount; ++d) {
            const size_t end = size_t(24 * (d + 1));
            // The last-value method looks back past the start of the day, while the others see
            // only that day's 24 slots.
            result.push_back(m == u'L' ? LastNonEmptyUpTo(slotList, end) : Aggregate(slotList, size_t(24 * d), end, m));
        }
    } else {
        result = {kNoValue};
    }
    // Filled here with "*", these slots are no longer empty when PlaceDailyValues runs, so it does
    // not turn them into "N".
    for (QVariant& v : result)
        if (IsEmptySlot(v))
            v = kNoValue;
    // Looks at the worksheet cell before this value is written to it; an empty one replaces the
    // whole result with a single "N".
    if (cell.HasWorksheetCell() && IsEmptySlot(cell.Book->CellValue(cell.Cell)))
        result = {kNoData};
    return result;
}

// Only the part after the first slash matters, and it must be a time unit of the "TM" list; for
// other units the values stay as they are.
void ConvertSumToDailyAmount(const QString& unit, MaybeSeries& series)
{
    if (!series)
        return;
    const QString u = unit.trimmed().toUpper();
    const qsizetype slash = u.indexOf(u'/');
    if (slash < 0)
        return;
    const QString time = u.mid(slash + 1);
    bool isTime = false;
    for (const UnitListRow& row : GetUnitList(QStringLiteral("TM")))
        isTime = isTime || row.unit.trimmed().toUpper() == time;
    if (!isTime)
        return;
    for (SeriesPoint& p : *series) {
        double x = 0;
        if (IsEmptySlot(p.Value) || !TryParseNumber(p.Value, x))
            continue;
        // KG stands in for whatever is before the slash, as only the ratio of the times counts: 2
        // T/H is converted as 2 KG/H and gives 48, the number of T/D.
        const UnitValue perDay = ConvertMassRate(QStringLiteral("KG/") + time, QStringLiteral("KG/D"), x);
        if (perDay.ok())
            p.Value = perDay.value();
    }
}

// Day and single-value codes take the first slot, period codes aggregate all of them: for "RPS",
// slots 3, empty and 5 with factor 2 give 16. Placements are scaled in PlaceDailyValues, not here,
// so the factor is applied once.
QVariant WriteCellValues(const ReportCodeCell& cell, const Slots& slotList, const ReportPeriod& period,
                         const QString& userId)
{
    const QString code = WrittenCode(cell);
    const double factor = cell.Factor;
    auto like = [&code](const char* pattern) { return MatchesCodePattern(code, QString::fromLatin1(pattern)); };
    const QVariant first = slotList.empty() ? QVariant() : slotList.front();
    QVariant value;
    bool placement = false;
    if (code == QLatin1String("USER")) {
        value = userId;
    } else if (like("RD?*") || like("RS?*")) {
        value = Scaled(first, factor);
    } else if (like("RP*")) {
        const QChar m = At(code, 2);
        // Another method letter leaves the value empty, which becomes "*" below.
        if (m == u'A' || m == u'X' || m == u'N' || m == u'S' || m == u'L')
            value = Scaled(Aggregate(slotList, 0, slotList.size(), m), factor);
    } else if (like("??RD?*")) {
        PlaceDailyValues(cell, slotList, period);
        placement = true;
    } else {
        value = kNoValue;
    }
    // A placement has written its own cells, so its value stays empty; a "*" here would overwrite
    // the first placed value.
    if (IsEmptySlot(value) && !placement)
        value = kNoValue;

    if (!cell.HasWorksheetCell())
        return IsEmptySlot(value) ? QVariant(kNoData) : value;
    if (!IsEmptySlot(value))
        cell.Book->WriteCellValue(cell.Cell, value);
    // Read back from the book, so this also covers a placement or write that left the code cell
    // empty.
    if (IsEmptySlot(cell.Book->CellValue(cell.Cell)))
        cell.Book->WriteCellValue(cell.Cell, kNoData);
    return IsEmptySlot(value) ? QVariant(kNoData) : value;
}

// The sign gives the order, "+" from the first day and "-" from the last, and the second character
// the direction: ">" along the row, "^" down the column. Offset 0 is the code cell itself, so the
// first value replaces the code. The slots are a copy and may be changed freely.
void PlaceDailyValues(const ReportCodeCell& cell, Slots slotList, const ReportPeriod& period)
{
    if (!cell.HasWorksheetCell())
        return;
    bool hourly = false;
    const QString code = WrittenCode(cell, &hourly);
    const QString prefix = code.left(2);
    const bool across = prefix == QLatin1String("+>") || prefix == QLatin1String("->");
    const bool down = prefix == QLatin1String("+^") || prefix == QLatin1String("-^");
    if (!across && !down) {
        cell.Book->WriteCellValue(cell.Cell, kNoValue);
        return;
    }
    const bool ascending = prefix.startsWith(u'+');
    const int days = std::max(period.DayCount, 0);
    // Padding to the full period gives days without a slot an "N", and surplus slots are cut off.
    slotList.resize(size_t(hourly ? 24 * days : days));
    for (QVariant& v : slotList)
        v = IsEmptySlot(v) ? QVariant(kNoData) : Scaled(v, cell.Factor);

    auto write = [&](int offset, const QVariant& v) {
        CellAddress target = cell.Cell;
        if (across)
            target.column += offset;
        else
            target.row += offset;
        cell.Book->WriteCellValue(target, v);  // a cell that refuses is passed over
    };
    if (!hourly) {
        // With "-" and 3 days, the code cell gets slot 2 and the last neighbour slot 0.
        for (int k = 0; k < days; ++k)
            write(k, slotList[size_t(ascending ? k : days - 1 - k)]);
        return;
    }
    // Hours outside the report are not placed. From 06:00 on day one to 17:00 on day two, h0 is 6
    // and last is 41, so k runs from 6 to 41 and fills 36 cells.
    const int h0 = period.OpeningHour();
    const int last = 24 * (days - 1) + period.ClosingHour();
    for (int i = 1; i <= days; ++i) {
        // j counts hours from 1, hence the + 1; on a one-day report both limits apply to the same
        // day.
        const int from = i == 1 ? h0 + 1 : 1;
        const int to = i == days ? period.ClosingHour() + 1 : 24;
        for (int j = from; j <= to; ++j) {
            const int k = 24 * (i - 1) + j - 1;
            // Mirrors the range for "-": with 6 and 41, k = 6 takes slot 41 and k = 41 takes slot
            // 6, while the target offset still grows with k.
            const int slot = ascending ? k : last + h0 - k;
            if (slot >= 0 && slot < int(slotList.size()))
                write(k - h0, slotList[size_t(slot)]);
        }
    }
}

}  // namespace voran
