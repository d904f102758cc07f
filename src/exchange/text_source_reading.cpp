/*
 * Looks up the value of one tag for one period in delimited text files. A reader takes the
 * source's table entry, steps back one period from the given time and asks LoadTextSourceFile for
 * the file of that day. The file comes parsed from a store keyed by path and is copied into
 * gTextSourceCache[i], where it gets its date key; the readers then search that copy. The line,
 * row key and cell lists of an entry run in parallel, so one index names the same row in all
 * three.
 */
#include "exchange/text_source_reading.h"

#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "exchange/export_targets.h"
#include "exchange/source_check.h"
#include "sources/sources.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cmath>

namespace voran {

namespace {

constexpr int kDailyPeriod = 1440;

// A file as parsed, and what tells whether the file on disk is still the same.
struct ParsedTextFile {
    TextSourceCacheEntry content;  // without the date key
    QDateTime modified;
    qint64 size = -1;
    quint64 lastUse = 0;
};

struct ParsedFiles {
    QHash<QString, ParsedTextFile> byPath;
    // Grows by one per request, so no two entries share a lastUse and the oldest is unambiguous.
    quint64 clock = 0;
    long long loads = 0;
};

ParsedFiles& parsed()
{
    static ParsedFiles files;
    return files;
}

// A file that cannot be opened leaves the entry without rows, and both readers then report no
// value.
void parseInto(const QString& path, TextSourceCacheEntry& entry)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = DecodeFileText(file.readAll());
    QString separator;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Quotes go before the split, so a separator between quotes still divides cells. The trim
        // also takes the '\r' of a Windows line end.
        line = line.remove(QLatin1Char('"')).trimmed();
        if (line.isEmpty())
            continue;
        // The first non-empty line decides the separator for the whole file.
        if (separator.isEmpty())
            separator = TextFileSeparator(path, line);
        QStringList cells = line.split(separator);
        for (QString& c : cells)
            c = c.trimmed();
        entry.Lines.append(line);
        entry.RowKeys.append(cells.first().toUpper());
        entry.Cells.append(cells);
    }
    if (!entry.Cells.isEmpty())
        for (QString cell : entry.Cells.first()) {
            if (cell.indexOf(QLatin1Char(':')) == 1)
                cell.prepend(QLatin1Char('0'));
            entry.ColumnTimes.append(cell);
        }
}

// The parsed content of a file, parsed again when it changed on disk.
const TextSourceCacheEntry& parsedFile(const QString& path)
{
    ParsedFiles& files = parsed();
    const QFileInfo info(path);
    auto it = files.byPath.find(path);
    if (it == files.byPath.end() || it->modified != info.lastModified() || it->size != info.size()) {
        // Only a new path needs room: parsing a known path again replaces its entry and leaves the
        // number of files as it was.
        if (it == files.byPath.end() && files.byPath.size() >= kMaxParsedTextFiles) {
            auto oldest = files.byPath.begin();
            for (auto o = files.byPath.begin(); o != files.byPath.end(); ++o)
                if (o->lastUse < oldest->lastUse)
                    oldest = o;
            files.byPath.erase(oldest);
        }
        ParsedTextFile f;
        // Time and size are noted before the parse, so a file that changes while it is read
        // differs from them at the next request and is parsed again.
        f.modified = info.lastModified();
        f.size = info.size();
        f.content.FilePath = path;
        parseInto(path, f.content);
        ++files.loads;
        it = files.byPath.insert(path, f);
    }
    it->lastUse = ++files.clock;
    return it->content;
}

int columnHeaded(const QStringList& headers, const QString& name)
{
    // A blank name must not match a header cell that is empty, such as the one after a trailing
    // separator.
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return -1;
    for (int c = 0; c < headers.size(); ++c)
        if (headers.at(c).compare(wanted, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString cellValue(const QString& cell)
{
    return RemoveControlChars(cell).trimmed();
}

int minutesOfDay(double t)
{
    const DateParts d = DatePartsOf(t);
    return 60 * d.hour + d.minute;
}

}  // namespace

QString TextFileSeparator(const QString& path, const QString& firstLine)
{
    const QString separator = GetTextSeparator(path);
    if (firstLine.contains(separator))
        return separator;
    for (const char* other : {";", ",", "\t"})
        if (firstLine.contains(QLatin1String(other)))
            return QString::fromLatin1(other);
    return separator;
}

int TimeCellMinutes(const QString& cell)
{
    const QString t = cell.trimmed();
    // Without the colon and the leading digit a plain number or a name could pass for a time. The
    // -1 never equals a wanted minute, which is 0 or more.
    if (t.isEmpty() || !t.contains(QLatin1Char(':')) || !t.at(0).isDigit())
        return -1;
    bool ok = false;
    const double time = ParseTimeText(t, ok);
    if (!ok || time < 0)
        return -1;
    // The time is a fraction of a day, so 07:00 is 0.29166...; rounding gives 420 where cutting
    // off could give 419.
    return int(std::lround(time * 1440.0));
}

// The returned pointer leads into gTextSourceCache: another load for the same source overwrites
// what it shows, and growing or clearing the cache may leave it dangling.
const TextSourceCacheEntry* LoadTextSourceFile(int i, const QString& stem, double date)
{
    const SourceTableEntry* s = SourceEntryAt(i);
    if (s == nullptr)
        return nullptr;
    while (gTextSourceCache.size() <= i)
        gTextSourceCache.append(TextSourceCacheEntry{});
    TextSourceCacheEntry& entry = gTextSourceCache[i];
    const QString key = TextSourceDateKey(date);
    QString path;
    if (!FindTextSourceFile(*s, stem, date, path)) {
        // The entry is emptied so that the rows of the day loaded before cannot be read as this
        // day's.
        entry = TextSourceCacheEntry{};
        entry.DateKey = key;
        return nullptr;
    }
    entry = parsedFile(path);
    // Set after the copy, which overwrites the whole entry, key included.
    entry.DateKey = key;
    return &entry;
}

bool ReadTextSourceValue(int i, const QString& tag, double time, int periodMinutes, QString& valueText)
{
    valueText.clear();
    const SourceTableEntry* s = SourceEntryAt(i);
    if (s == nullptr)
        return false;
    // The time names the period's end: 08:00 with 60 minutes looks for 07:00, and midnight with
    // 1440 minutes opens the file of the day before.
    const double start = AddMinutes(time, -periodMinutes);
    const TextSourceCacheEntry* f = LoadTextSourceFile(i, s->VTAB, start);
    if (f == nullptr || f->Cells.isEmpty())
        return false;
    const QStringList& headers = f->Cells.first();
    const int tagColumn = columnHeaded(headers, s->TCOL);
    const int valueColumn = columnHeaded(headers, s->VCOL);
    if (tagColumn < 0 || valueColumn < 0)
        return false;
    // Without a DATUM heading the first column that is neither tag nor value serves as the date.
    int dateColumn = columnHeaded(headers, QStringLiteral("DATUM"));
    for (int c = 0; dateColumn < 0 && c < headers.size(); ++c)
        if (c != tagColumn && c != valueColumn)
            dateColumn = c;
    const QString wanted = tag.trimmed();
    const double startDay = std::floor(start);
    for (qsizetype r = 1; r < f->Cells.size(); ++r) {
        const QStringList& row = f->Cells.at(r);
        if (dateColumn >= 0) {
            if (!sameText(row.value(tagColumn), wanted))
                continue;
            bool ok = false;
            // The day is checked besides the distance: for a start of 00:00:00 a stamp of 23:59:59
            // is one second away but belongs to the day before. A date that cannot be read passes
            // the row over.
            const double stamp = ReadDateCell(row.value(dateColumn), ok);
            // Within 2 seconds, counted in whole milliseconds.
            if (!ok || std::floor(stamp) != startDay || std::llround(std::fabs(stamp - start) * 86400000.0) >= 2000)
                continue;
        } else if (!sameText(row.value(0), wanted)) {
            continue;
        }
        // The first matching row wins. A row too short to reach the value column gives an empty
        // text.
        valueText = cellValue(row.value(valueColumn));
        return true;
    }
    return false;
}

bool ReadKaldorianTextValue(int i, const QString& tag, double time, int periodMinutes, QString& valueText)
{
    valueText.clear();
    const SourceTableEntry* s = SourceEntryAt(i);
    if (s == nullptr)
        return false;
    const int p = periodMinutes;
    const double start = AddMinutes(time, -p);
    const TextSourceCacheEntry* f = LoadTextSourceFile(i, s->VTAB, start);
    if (f == nullptr)
        return false;
    const qsizetype r = f->RowKeys.indexOf(tag.trimmed().toUpper());
    if (r < 0)
        return false;
    const QStringList& row = f->Cells.at(r);

    const bool daily = p == kDailyPeriod;
    const bool forward = daily || s->STAMP == 0;
    // For 08:00 and 60 minutes, STAMP 0 wants the column 420 (07:00) and other stamps 480 (08:00).
    // The file is still the one of the start's day.
    const int wantedMinutes = daily ? 0 : minutesOfDay(s->STAMP == 0 ? start : time);
    // Keeps one entry per column, -1 for cells that are no time, so an index here is also an index
    // into the row.
    QList<int> minutes;
    for (const QString& cell : f->ColumnTimes)
        minutes.append(TimeCellMinutes(cell));
    const int column = int(minutes.indexOf(wantedMinutes));
    if (column < 0)
        return false;
    const QString value = cellValue(row.value(column));
    double number = 0;
    // The column found must hold a number even when others of the period would be averaged with
    // it.
    if (!TryParseNumber(value, number))
        return false;

    const int step = s->TextFileStep;
    if (!(step > 0 && step < p && IsStepCompatible(step, p))) {
        valueText = value;
        return true;
    }
    // The columns of the period: from the found one forward while before the
    // period's end, or backward while after its start.
    double sum = 0;
    int count = 0;
    // Cells that are no number count neither in the sum nor in the divisor.
    const auto add = [&](int c) {
        double x = 0;
        if (TryParseNumber(cellValue(row.value(c)), x)) {
            sum += x;
            ++count;
        }
    };
    add(column);
    if (forward) {
        // With 60 minutes from 420 the bound is 480: steps of 15 average 420, 435, 450 and 465,
        // and 480 is left to the next period. A column that is no time ends the walk.
        const int upper = minutes.at(column) + (daily ? kDailyPeriod - 1 : p);
        for (int c = column + 1; c < minutes.size() && minutes.at(c) >= 0 && minutes.at(c) < upper; ++c)
            add(c);
    } else {
        // Mirrored for values stamped at the end: from 480 the columns 480, 465, 450 and 435
        // count, while 420 closes the period before.
        const int lower = minutes.at(column) - p;
        for (int c = column - 1; c >= 0 && minutes.at(c) >= 0 && minutes.at(c) > lower; --c)
            add(c);
    }
    if (count == 0)
        return false;
    valueText = CStrNumber(sum / count);
    return true;
}

void ClearTextSourceCache()
{
    gTextSourceCache = {TextSourceCacheEntry{}};
}

void ForgetTextSourceFiles()
{
    // The load counter and the clock run on; only the parsed content goes.
    ClearTextSourceCache();
    parsed().byPath.clear();
}

long long TextSourceFileLoads()
{
    return parsed().loads;
}

}  // namespace voran
