/*
 * Decides whether data sources can deliver values for a balancing period, and reads the dates and
 * time steps found in text files for that purpose. A list of source names goes through
 * checkSources, which resolves each name to its entry in gSources and hands it to CheckSource;
 * that tests the stored names, the time basis and then the connection, table or file according to
 * the kind. Failures travel back as texts in the message parameters, and checkSources alone puts
 * them in the log. The checks are not free of effects: connections they open are kept in the
 * source's entry, and the step measured in a text file is stored there as well.
 */
#include "exchange/source_check.h"

#include <utility>

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "exchange/export_targets.h"
#include "exchange/text_source_reading.h"
#include "sources/sources.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

using namespace source_kind;

constexpr int kDailyPeriod = 1440;

// "Data source <ID>; " in front of every message of a source.
QString head(const SourceTableEntry& s)
{
    return GetText(1157) + QLatin1Char(' ') + s.ID + QStringLiteral("; ");
}

// The file that a stored path names, found without regard to letter case.
QString storedFile(const QString& stored)
{
    return paths::resolve(paths::fromStored(stored.trimmed()));
}

// A folder of that name does not count as the file.
bool fileThere(const QString& path)
{
    return !path.trimmed().isEmpty() && QFileInfo(path).isFile();
}

// "<text> '<file>' not found".
QString missingFile(const SourceTableEntry& s, int text, const QString& file)
{
    return head(s) + GetText(text) + QStringLiteral(" '") + file + QStringLiteral("' ") + GetText(488);
}

// Every line of a text file (the empty ones too), without double quotes and
// trimmed.
QStringList fileLines(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened looks like an empty one to the callers. MeasureTextSourceStep
    // then fails it in format 1 but accepts it with named columns.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = DecodeFileText(file.readAll()).split(QLatin1Char('\n'));
    // The split is at the line feed alone; trimming also removes the carriage return of Windows
    // line ends.
    for (QString& line : lines)
        line = line.remove(QLatin1Char('"')).trimmed();
    return lines;
}

QStringList cellsOf(const QString& line, const QString& separator)
{
    // Empty cells are kept, so a cell's position remains its column number.
    QStringList cells = line.split(separator);
    for (QString& c : cells)
        c = c.trimmed();
    return cells;
}

int minutesOfDay(double t)
{
    // Seconds are dropped: 06:30:20 gives 390.
    const DateParts d = DatePartsOf(t);
    return 60 * d.hour + d.minute;
}

// The time columns of the first line of a dated text file.
bool measureTimeColumns(const QStringList& cells, double periodStart, int periodMinutes, int& step)
{
    step = 0;
    const int period = periodMinutes;
    if (cells.size() < 2)
        return false;
    // With a single time column there is no distance to measure, so the step comes from the
    // column's meaning. For a period of 60 starting at 06:00, a cell "06:00" gives 360 on both
    // sides and a step of 60. A cell at midnight that is not the start of the period stands for a
    // daily value, step 1440, which only a daily period accepts.
    if (cells.size() == 2) {
        const int minutes = TimeCellMinutes(cells.at(1));
        if (minutes >= 0 && minutes == minutesOfDay(periodStart))
            step = period;
        else
            step = minutes == 0 ? kDailyPeriod : 0;
        return IsStepCompatible(step, period);
    }
    QList<int> times;
    for (qsizetype c = 1; c < cells.size(); ++c)
        times.append(TimeCellMinutes(cells.at(c)));
    // Sorting makes neighbours the closest times whatever the order of the columns, and gathers
    // midnight and the cells that are no time at the front.
    std::sort(times.begin(), times.end());
    // The largest step is the starting point. It remains when fewer than two usable times exist,
    // and then only a daily period fits.
    step = kDailyPeriod;
    for (qsizetype k = 1; k < times.size(); ++k) {
        const int a = times.at(k - 1);
        const int b = times.at(k);
        // Midnight and cells that are no time take no part.
        if (a <= 0 || b <= 0)
            continue;
        // The smallest distance wins and equal times are passed over: 360, 375, 375 and 405 give
        // 15. That fits a period of 15 or 60, but not one of 10.
        if (b - a > 0 && b - a < step)
            step = b - a;
    }
    return IsStepCompatible(step, period);
}

// The dates of the first rows of a text file with named columns.
bool measureDates(const QStringList& lines, const QString& separator, int periodMinutes, int& step)
{
    // Leaving early with true means that the step could not be measured, which is no ground for
    // refusing the file; step then stays at 1440.
    step = kDailyPeriod;
    qsizetype k = 0;
    while (k < lines.size() && lines.at(k).isEmpty())
        ++k;
    if (k >= lines.size())
        return true;
    const QStringList header = cellsOf(lines.at(k), separator);
    // Measuring needs at least three columns and a data row directly below the header.
    if (header.size() < 3 || k + 1 >= lines.size() || lines.at(k + 1).isEmpty())
        return true;
    ++k;
    const QStringList first = cellsOf(lines.at(k), separator);
    int dateColumn = -1;
    // The first cell of the first data row that reads as a date fixes the column for all the rows
    // below.
    for (int c = 0; c < first.size() && dateColumn < 0; ++c) {
        bool ok = false;
        ReadDateCell(first.at(c), ok);
        if (ok)
            dateColumn = c;
    }
    if (dateColumn < 0)
        return true;
    QStringList dates;
    // Stops once five different dates are found, so a long file is not read through. Several rows
    // with the same date count as one, since a distance of 0 would spoil the step.
    for (; k < lines.size() && dates.size() <= 4; ++k) {
        if (lines.at(k).isEmpty())
            continue;
        bool ok = false;
        // A row too short for the column yields an empty cell, which is no date, and is skipped.
        const double d = ReadDateCell(cellsOf(lines.at(k), separator).value(dateColumn), ok);
        if (!ok)
            continue;
        const QString text = FormatDateTimeSQL(d);
        if (!dates.contains(text))
            dates.append(text);
    }
    if (dates.size() < 2)
        return true;
    dates.sort();
    for (qsizetype n = 1; n < dates.size(); ++n) {
        bool ok = false;
        const double a = ReadDateCell(dates.at(n - 1), ok);
        const double b = ReadDateCell(dates.at(n), ok);
        // Dates are fractions of a day, so a quarter of an hour may come out as 14.9999 minutes;
        // rounding makes it 15.
        const int minutes = int(std::lround((b - a) * 1440.0));
        // Gaps in the data do no harm as long as one pair is adjacent: 06:00, 07:00 and 09:00 give
        // 60.
        if (minutes < step)
            step = minutes;
    }
    // Here the step must equal the period, unlike with time columns, where a finer step may do.
    return step == periodMinutes;
}

// The checks by kind; each sets the message of a failure.
bool checkOracle(int i, double start, QString& message, QString& second)
{
    SourceTableEntry& s = gSources[i];
    // A connection that is already open passes at once, without another look for the table.
    if (s.Connection.isOpen())
        return true;
    QString table = s.VTAB.trimmed();
    // In format 1 there is one table per year, chosen by the start of the period. For the hour
    // that ends on 01.01.2025 at 00:00, the start lies in 2024 and the table's name ends in
    // "_2024".
    if (s.FMT == 1)
        table += QStringLiteral("_%1").arg(DatePartsOf(start).year, 4, 10, QLatin1Char('0'));
    QString longMessage;
    if (!ConnectOracleSource(nullptr, i, message, longMessage))
        return false;
    int count = 0;
    if (OracleTableExists(s.Connection.get(), s.SRV.trimmed(), table, count))
        return true;
    message = head(s) + GetText(960) + table + QStringLiteral("'.");
    // The second message is for the debug log. It is set here only when the table is missing, not
    // when connecting fails.
    second = message;
    return false;
}

bool checkSqlServer(int i, QString& message, QString& second)
{
    SourceTableEntry& s = gSources[i];
    if (s.Connection.isOpen())
        return true;
    const QString table = s.VTAB.trimmed();
    QString longMessage;
    if (!ConnectSqlServerSource(nullptr, i, message, longMessage))
        return false;
    int count = 0;
    // The table is looked up in the database that the source's CNN names, over the connection just
    // opened.
    if (SqlServerTableExists(s.Connection.get(), s.CNN, table, count))
        return true;
    message = head(s) + GetText(1428) + table + QLatin1Char('\'');
    second = message;
    return false;
}

// InSQL: as SQL Server, through the gateway's SQL operations (or FreeTDS
// without a gateway).
bool checkInSql(int i, QString& message, QString& second)
{
    SourceTableEntry& s = gSources[i];
    if (s.Connection.isOpen())
        return true;
    const QString table = s.VTAB.trimmed();
    if (!ConnectInSqlSource(nullptr, i, message))
        return false;
    int count = 0;
    if (SqlServerTableExists(s.Connection.get(), s.CNN, table, count))
        return true;
    message = head(s) + GetText(1428) + table + QLatin1Char('\'');
    second = message;
    // The connection is dropped again, so a later check connects and looks for the table anew
    // instead of passing at the test for an open connection.
    s.Connection.reset();
    return false;
}

bool checkMySql(int i, QString& message)
{
    SourceTableEntry& s = gSources[i];
    if (s.Connection.isOpen())
        return true;
    const QString table = s.VTAB.trimmed();
    if (!ConnectMySqlSource(nullptr, i, message))
        return false;
    QString found;
    if (MySqlTableExists(s.Connection.get(), table, found))
        return true;
    message = head(s) + GetText(1428) + table + QLatin1Char('\'');
    return false;
}

bool checkAccess(int i, QString& message)
{
    SourceTableEntry& s = gSources[i];
    // The file is tested before the open connection, so a database file that has vanished fails
    // even while a connection to it is still held.
    if (!fileThere(storedFile(s.CNN))) {
        message = missingFile(s, 978, s.CNN);
        return false;
    }
    if (s.Connection.isOpen())
        return true;
    if (!OpenMdbSource(i)) {
        message = head(s) + GetText(406) + QStringLiteral(" - ") + s.CNN;
        return false;
    }
    int count = 0;
    if (TableExists(s.Connection.get(), s.VTAB.trimmed(), count))
        return true;
    message = head(s) + GetText(1427) + s.VTAB.trimmed() + QLatin1Char('\'');
    return false;
}

bool checkExcel(int i, QString& message)
{
    SourceTableEntry& s = gSources[i];
    // A worksheet is addressed as a table under its name with a trailing "$"; the sign is added
    // only where the stored name lacks it.
    const QString sheet = EnsureTrailingChar(s.VTAB.trimmed(), QStringLiteral("$"));
    if (!fileThere(storedFile(s.CNN))) {
        message = missingFile(s, 1283, s.CNN);
        return false;
    }
    if (s.Connection.isOpen())
        return true;
    if (!OpenExcelSource(i)) {
        message = head(s) + GetText(406) + QStringLiteral(" - ") + s.CNN;
        return false;
    }
    int count = 0;
    // Counting the rows serves as the test that the sheet exists; the count itself is not used.
    if (CountTableRows(s.Connection.get(), sheet, count))
        return true;
    message = head(s) + GetText(1284) + sheet + QLatin1Char('\'');
    return false;
}

// Tests only that the table's file exists; nothing is opened. In format 1, folder and file name
// are built from a letter and the start of the period, so each period may lead to a different
// file.
bool checkDbf(int i, double start, QString& message)
{
    const SourceTableEntry& s = gSources[i];
    QString file;
    if (s.FMT == 1) {
        // The letter is the second character of the stored table name: "XAB" gives "A".
        const QString letter = s.VTAB.trimmed().mid(1, 1);
        const QString folder = FormatKaldorianFileName(letter, s.CNN, start);
        const QString name = FormatDbfFileName(letter, start);
        file = folder.isEmpty() || name.isEmpty() ? QString() : folder + name;
    } else {
        file = paths::fromStored(s.CNN) + s.VTAB.trimmed() + QStringLiteral(".DBF");
    }
    const QString found = file.isEmpty() ? QString() : paths::resolve(file);
    if (fileThere(found))
        return true;
    // When no file name could be formed, the message names the stored folder instead.
    message = missingFile(s, 978, file.isEmpty() ? s.CNN : file);
    return false;
}

bool checkText(int i, double start, int periodMinutes, QString& message)
{
    SourceTableEntry& s = gSources[i];
    QString path;
    // The path is used in the message after a failure too, to show which file was looked for.
    if (!FindTextSourceFile(s, s.VTAB.trimmed(), start, path)) {
        const QString missing = missingFile(s, 946, path);
        // A text already handed in by the caller is kept, and the missing file goes on a line
        // below it.
        message = message.isEmpty() ? missing : message + QLatin1Char('\n') + missing;
        return false;
    }
    int step = 0;
    const bool fits = MeasureTextSourceStep(s.FMT, s.VCOL, path, start, periodMinutes, step);
    // The measured step is stored even when it does not fit the period.
    s.TextFileStep = step;
    if (!fits) {
        message = head(s) + GetText(1794) + QLatin1Char('.');
        return false;
    }
    message.clear();
    return true;
}

// Serves two questions. With stopAtFirstPass it asks whether at least one source is ready and ends
// at the first that is; without it, whether all are. An empty list therefore gives false for the
// first question and true for the second.
bool checkSources(
    const QStringList& ids, const QString& dataTime, int periodMinutes, bool stopAtFirstPass, bool writeMessages)
{
    bool ok = false;
    double time = ParseDateTimeText(dataTime.trimmed(), ok);
    // Without a readable time the check uses the start of today; the time is the end of the
    // period, so the period lies before midnight.
    if (dataTime.trimmed().isEmpty() || !ok)
        time = std::floor(NowDateTime());
    QStringList wanted;
    bool unknown = false;
    for (const QString& id : ids) {
        if (id.trimmed() == QLatin1String("?"))
            unknown = true;
        else if (!id.trimmed().isEmpty())
            wanted.append(id.trimmed());
    }
    // A "?" stands for a source that is not known. It fails the check only when no real name is
    // given beside it.
    if (wanted.isEmpty() && unknown) {
        if (writeMessages)
            AppendToLog(QString(), GetText(1922));
        return false;
    }
    bool all = true;
    for (const QString& id : wanted) {
        QString message;
        QString second;
        const bool passed = CheckSourceById(id, time, periodMinutes, message, second);
        if (writeMessages) {
            if (!message.isEmpty())
                AppendToLog(QString(), message);
            if (!second.isEmpty())
                WriteDebugLog({second});
        }
        if (passed && stopAtFirstPass)
            return true;
        // The source has already been checked at this point, so one failure does not stop the
        // others from being checked and logged.
        all = all && passed;
    }
    return stopAtFirstPass ? false : all;
}

}  // namespace

// Tells whether values at this step can fill a period. A step longer than the period never fits.
// Periods of 5 and 6 need exactly their own step, 10 and 15 also accept 5, and 30, 60 and 1440
// take any shorter one; every other period is refused.
bool IsStepCompatible(int step, int periodMinutes)
{
    if (step <= 0 || step > periodMinutes)
        return false;
    switch (periodMinutes) {
    case 5:
    case 6: return step == periodMinutes;
    case 10:
    case 15: return step == periodMinutes || step == 5;
    case 30:
    case 60:
    case kDailyPeriod: return true;
    default: return false;
    }
}

// Reads "31.01.2024" or "2024-01-31", each with an optional time, as a day count. On anything else
// ok is false and the result 0, so callers must look at ok and not at the value.
double ReadDateCell(const QString& text, bool& ok)
{
    ok = false;
    const QString t = text.trimmed();
    static const QRegularExpression dotted(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    int year = 0, month = 0, day = 0;
    QRegularExpressionMatch m = dotted.match(t);
    if (m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        year = m.captured(3).toInt();
    } else {
        // Both patterns keep hour, minute and second in groups 4 to 6, so the code below serves
        // either.
        m = iso.match(t);
        if (!m.hasMatch())
            return 0;
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    }
    // Groups without a match convert to 0, so a date alone means midnight.
    const int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    const int second = m.captured(6).toInt();
    // The patterns check only the number of digits; 31.02.2024 or 24:00 is turned away here.
    if (!QDate::isValid(year, month, day) || hour > 23 || minute > 59 || second > 59)
        return 0;
    ok = true;
    return DateSerial(year, month, day) + TimeSerial(hour, minute, second);
}

bool IsSourceBasisOK(int i, int periodMinutes)
{
    const SourceTableEntry* s = SourceEntryAt(i);
    if (s == nullptr)
        return false;
    // The stored basis counts only in format 1, and not for Excel or text sources. For a text
    // source the step is measured in the file itself.
    if (s->FMT != 1 || s->SRC == kExcel || s->SRC == kText)
        return true;
    const int step = BasisStepMinutes(s->SRC, s->BASIS);
    // Unlike IsStepCompatible, this accepts no finer step: a basis of 15 minutes does not serve a
    // period of 60.
    return step > 0 && step == periodMinutes;
}

bool MeasureTextSourceStep(
    int format, const QString& valueColumn, const QString& path, double periodStart, int periodMinutes, int& step)
{
    Q_UNUSED(valueColumn);
    step = 0;
    const QStringList lines = fileLines(path);
    QString separator = GetTextSeparator(path);
    // The first line with content settles the separator; the one found from the path alone remains
    // only for a file without such a line.
    for (const QString& line : lines)
        if (!line.isEmpty()) {
            separator = TextFileSeparator(path, line);
            break;
        }
    // In format 1 the first line with content must carry the time columns, and a file without one
    // fails.
    if (format == 1) {
        for (const QString& line : lines)
            if (!line.isEmpty())
                return measureTimeColumns(cellsOf(line, separator), periodStart, periodMinutes, step);
        return false;
    }
    return measureDates(lines, separator, periodMinutes, step);
}

// Runs the checks from cheap to costly: the entry, its stored names, the basis, then the source
// itself. The last one runs even when the basis does not fit, so its message can replace the one
// about the basis, but the result stays false.
bool CheckSource(int i, double time, int periodMinutes, QString& message, QString& secondMessage)
{
    message.clear();
    secondMessage.clear();
    SourceTableEntry* s = SourceEntryAt(i);
    if (s == nullptr)
        return false;
    // A name of the definition that cannot stand in a statement leaves the
    // source as unusable as one that cannot be reached.
    const QString invalidName = InvalidStoredSourceName(*s);
    if (!invalidName.isEmpty()) {
        message = head(*s) + GetText(9442) + QLatin1Char(' ') + EchoedText(invalidName) + QStringLiteral(" - ") +
                  GetText(9961);
        return false;
    }
    const bool basisOk = IsSourceBasisOK(i, periodMinutes);
    if (!basisOk)
        message = head(*s) + GetText(1794) + QLatin1Char('.');
    // The time given is the end of the period, while dated tables and files are chosen by its
    // start: 07:00 with a period of 60 gives 06:00.
    const double start = AddMinutes(time, -periodMinutes);
    QString kindMessage;
    bool kindOk = false;
    switch (s->SRC) {
    case kOracle: kindOk = checkOracle(i, start, kindMessage, secondMessage); break;
    case kSqlServer: kindOk = checkSqlServer(i, kindMessage, secondMessage); break;
    case kAccess: kindOk = checkAccess(i, kindMessage); break;
    case kExcel: kindOk = checkExcel(i, kindMessage); break;
    case kDbf: kindOk = checkDbf(i, start, kindMessage); break;
    case kText:
        // The text check receives the message so far because it adds to it when the file is
        // missing and clears it on success; the result is therefore taken over even when empty.
        kindMessage = message;
        kindOk = checkText(i, start, periodMinutes, kindMessage);
        message = kindMessage;
        return basisOk && kindOk;
    case kMySql: kindOk = checkMySql(i, kindMessage); break;
    case kInSql: kindOk = checkInSql(i, kindMessage, secondMessage); break;
    case kIp21: kindOk = ConnectIP21Source(nullptr, i, kindMessage); break;
    case kLims: kindOk = ConnectLimsSource(nullptr, i, kindMessage); break;
    case kOvation: kindOk = ConnectOvationSource(nullptr, i, kindMessage); break;
    case kPi:
        kindOk = UsePiSdk() ? SelectPiSdkServer(i, kindMessage)
                            : IsValidPIServer(nullptr, i, kindMessage, QString::fromLatin1(kPiConnectionName));
        break;
    case kPhd: kindOk = ConnectPhdSource(i, kindMessage); break;
    case kOpcHda: kindOk = ConnectOpcSource(i, kindMessage); break;
    // A kind without a check of its own leaves kindOk false, so the source counts as not usable
    // and the message gives the reason.
    default: {
        const QString refusal = SourceKindRefusal(s->SRC);
        kindMessage = head(*s) + (refusal.isEmpty() ? NotYetAvailableText(QStringLiteral("Reading values from data "
                                                                                          "sources of the kind ") +
                                                                           GetSourceKindText(s->SRC))
                                                    : refusal);
        break;
    }
    }
    // An empty text from the check by kind must not wipe out the message about the basis.
    if (!kindMessage.isEmpty())
        message = kindMessage;
    return basisOk && kindOk;
}

bool CheckSourceById(const QString& id, double time, int periodMinutes, QString& message, QString& secondMessage)
{
    message.clear();
    secondMessage.clear();
    const int i = FindSourceIndex(id.trimmed());
    // Indexes start at 1, so anything lower means that no source has this name.
    if (i < 1) {
        message = GetText(1922) + QLatin1Char(' ') + id.trimmed();
        return false;
    }
    return CheckSource(i, time, periodMinutes, message, secondMessage);
}

// Checks every named source and logs each failure, even after the first one.
bool CheckSources(const QStringList& ids, const QString& dataTime, int periodMinutes)
{
    return checkSources(ids, dataTime, periodMinutes, false, true);
}

// Stays silent in the log and stops at the first source that passes, so the sources after it are
// neither checked nor connected.
bool AnySourceReady(const QStringList& ids, const QString& dataTime, int periodMinutes)
{
    return checkSources(ids, dataTime, periodMinutes, true, false);
}

QStringList ListUsedSourceIds(const TaskModel& task)
{
    // Older definitions without a unit bracket name their source too.
    QStringList ids;
    ForEachMeasurementDefinition(task, [&ids](const DefinedVariable&, const QString& definition) {
        const QString id = ParseMeasurementSpec(definition, QString(), UnitBracket::Optional).Source.trimmed();
        // Names that differ only in letter case are one source; the spelling met first is kept.
        if (!id.isEmpty() && !ids.contains(id, Qt::CaseInsensitive))
            ids.append(id);
    });
    return ids;
}

bool CheckImportSources(const TaskModel& task, const QString& dataTime)
{
    const QStringList ids = ListUsedSourceIds(task);
    // A task whose definitions name no source has nothing to check and passes.
    return ids.isEmpty() || CheckSources(ids, dataTime, task.BalancingPeriod);
}

}  // namespace voran
