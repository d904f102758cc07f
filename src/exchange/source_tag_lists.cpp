// Listing the tags of a source into the tag cache: the connection step and
// the existence test of each kind, and the run of its listing.

#include "exchange/source_tag_lists.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "exchange/historian_tag_services.h"
#include "exchange/source_connections.h"
#include "exchange/text_source_reading.h"
#include "sources/sources.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <exception>

namespace voran {

// Entry i belongs to source i of gSources, which counts from 1. Entry 0 is a placeholder that lets
// the source index be used unchanged.
QList<SourceTagCacheEntry> gTagCache {SourceTagCacheEntry {}};

namespace {

using namespace source_kind;

// "No tags" is one row with one empty cell, not a table without rows. Code that tests for an empty
// list looks at the first cell, so each filling path has to keep this form.
const RowTable kEmptyList {QStringList {QString()}};

// "Data source <ID>; " in front of the messages of most kinds.
QString head(const SourceTableEntry& s)
{
    return GetText(1157) + QLatin1Char(' ') + s.ID + QStringLiteral("; ");
}

// "Data source <ID>: " and a line break, in front of the messages of workbooks.
QString workbookHead(const SourceTableEntry& s)
{
    return GetText(719) + QLatin1Char(' ') + s.ID + QStringLiteral(": \n");
}

// "<text> '<file>' was not found."
QString notFound(int text, const QString& file)
{
    return GetText(text) + QStringLiteral(" '") + file + QStringLiteral("' ") + GetText(488);
}

// The stored path is converted and resolved before the test. A blank path or a folder of that name
// gives false.
bool fileThere(const QString& stored)
{
    const QString t = stored.trimmed();
    if (t.isEmpty())
        return false;
    return QFileInfo(paths::resolve(paths::fromStored(t))).isFile();
}

// Brings the list to Count + 1 entries, for example 4 entries (0 to 3) for 3 sources, and never
// shortens it. Appending can move the entries, so a reference into gTagCache may be taken only
// after this call.
void growCache()
{
    while (gTagCache.size() <= gSources.Count)
        gTagCache.append(SourceTagCacheEntry {});
}

// A statement refused for its names is a failure of the listing.
bool refused(const SourceTableEntry& s, const SourceQuery& q, QString& message)
{
    // True means refused, so the builders end with the negated result; `message` is touched only
    // in that case.
    if (!q.isRefused())
        return false;
    message = head(s) + q.refusal;
    return true;
}

// ---- Connection steps and existence tests, by kind ------------------------

bool buildOracle(int i, double d, TagListStatement& st, QString& message)
{
    SourceTableEntry& s = gSources[i];
    // An open connection is used again. After a failed attempt the slot is reset, so that nothing
    // of that attempt stays in it, and the message is the one the connection step wrote.
    if (!s.Connection.isOpen()) {
        QString longMessage;
        if (!ConnectOracleSource(nullptr, i, message, longMessage)) {
            s.Connection.reset();
            return false;
        }
    }
    const TagListTable from = ListsFromTagsTable(s) ? TagListTable::Tags : TagListTable::Values;
    // The tags table has a fixed name, while the name of the values table is worked out for the
    // date d.
    const QString table = from == TagListTable::Tags ? s.TTAB.trimmed() : OracleListingTable(s, d);
    int count = 0;
    // Tested before the statement is built, so that a missing table gets its own message instead
    // of a failed listing that reaches only the debug log. The row count is not used here.
    if (!OracleTableExists(s.Connection.get(), s.SRV.trimmed(), table, count)) {
        message = head(s) + GetText(960) + table + QStringLiteral("'.");
        return false;
    }
    st.query = SqlListSourceTags(s, from, table);
    return !refused(s, st.query, message);
}

// SQL Server and InSQL.
bool buildSqlServer(int i, TagListStatement& st, QString& message)
{
    SourceTableEntry& s = gSources[i];
    if (!s.Connection.isOpen()) {
        QString longMessage;
        // The two kinds differ only in how they connect; the table test and the listing are
        // shared.
        const bool connected = s.SRC == kInSql ? ConnectSqlServerSourceAlias(nullptr, i, message, longMessage)
                                               : ConnectSqlServerSource(nullptr, i, message, longMessage);
        if (!connected) {
            s.Connection.reset();
            return false;
        }
    }
    const TagListTable from = ListsFromTagsTable(s) ? TagListTable::Tags : TagListTable::Values;
    const QString table = (from == TagListTable::Tags ? s.TTAB : s.VTAB).trimmed();
    int count = 0;
    if (!SqlServerTableExists(s.Connection.get(), s.CNN, table, count)) {
        message = head(s) + GetText(1428) + table + QLatin1Char('\'');
        return false;
    }
    st.query = SqlListSourceTags(s, from, table);
    return !refused(s, st.query, message);
}

// The file is tested before it is opened, so a missing file and a file that does not open give
// different messages.
bool buildAccess(int i, TagListStatement& st, QString& message)
{
    SourceTableEntry& s = gSources[i];
    if (!fileThere(s.CNN)) {
        message = head(s) + notFound(978, s.CNN);
        return false;
    }
    if (!s.Connection.isOpen() && !OpenMdbSource(i)) {
        message = head(s) + GetText(406) + QStringLiteral(" - ") + s.CNN;
        return false;
    }
    // The tags table only when it exists and holds a row; else the values table.
    int count = 0;
    // An existing tags table without rows is passed over silently, because it would give an empty
    // list although the values table may still name tags.
    if (ListsFromTagsTable(s)) {
        const QString tags = s.TTAB.trimmed();
        const bool exists = TableExists(s.Connection.get(), tags, count);
        if (exists && count > 0) {
            st.query = SqlListSourceTags(s, TagListTable::Tags, tags);
            return !refused(s, st.query, message);
        }
        // This message is provisional. It is shown only if the values table is missing too, and
        // then both stand in it, parted by a line break.
        if (!exists)
            message = head(s) + GetText(1427) + tags + QLatin1Char('\'');
    }
    const QString values = s.VTAB.trimmed();
    if (!TableExists(s.Connection.get(), values, count)) {
        const QString missing = head(s) + GetText(1427) + values + QLatin1Char('\'');
        message = message.isEmpty() ? missing : message + QLatin1Char('\n') + missing;
        return false;
    }
    // The values table can stand in for the tags table, so the note about the missing tags table
    // must not reach the caller together with a success.
    message.clear();
    st.query = SqlListSourceTags(s, TagListTable::Values, values);
    return !refused(s, st.query, message);
}

bool buildExcel(int i, TagListStatement& st, QString& message)
{
    SourceTableEntry& s = gSources[i];
    // The order runs from the plain cause to the general one: first the missing file, then a
    // workbook that does not open, which also gets the hint text.
    if (!fileThere(s.CNN)) {
        message = workbookHead(s) + notFound(487, s.CNN);
        return false;
    }
    if (!s.Connection.isOpen() && !OpenExcelSource(i)) {
        message = workbookHead(s) + GetText(406) + QStringLiteral(" '") + s.CNN + QStringLiteral("'.\n") + gSqlHint;
        return false;
    }
    // No sheet name is passed and none is tested here, unlike the table tests of the database
    // kinds.
    st.query = SqlListSourceTags(s, ListsFromTagsTable(s) ? TagListTable::Tags : TagListTable::Values, QString());
    return !refused(s, st.query, message);
}

bool buildDbf(int i, double d, TagListStatement& st, QString& message)
{
    const SourceTableEntry& s = gSources[i];
    const TagListTable from = ListsFromTagsTable(s) ? TagListTable::Tags : TagListTable::Values;
    QString folder = paths::withSlash(paths::fromStored(s.CNN.trimmed()));
    QString table = s.VTAB.trimmed();
    QString file;
    if (from == TagListTable::Tags) {
        file = folder + s.TTAB.trimmed() + QStringLiteral(".DBF");
    } else if (s.FMT == 1) {
        // The dated file of the table letter inside the dated folder: the
        // listing reads the file whose existence it tested.
        const QString letter = s.VTAB.trimmed().mid(1, 1);
        folder = FormatKaldorianFileName(letter, s.CNN, d);
        const QString name = FormatDbfFileName(letter, d);
        // Both parts are needed for a path. If one is empty, `file` stays empty, the test below
        // fails and the message names CNN instead.
        if (!folder.isEmpty() && !name.isEmpty()) {
            file = folder + name;
            // The statement must name the dated file without its extension, not VTAB, from which
            // only the letter was taken.
            table = paths::baseName(name);
        }
    } else {
        file = folder + table + QStringLiteral(".DBF");
    }
    if (file.isEmpty() || !QFileInfo(paths::resolve(file)).isFile()) {
        message = head(s) + notFound(978, file.isEmpty() ? s.CNN : file);
        return false;
    }
    // fillEntry opens the source with this folder, so it has to be the one in which the file was
    // found.
    st.folder = folder;
    st.query = SqlListSourceTags(s, from, table);
    return !refused(s, st.query, message);
}

// Any file of the source named VTAB, eight characters and ".TXT" or ".CSV".
bool anyDatedTextFile(const SourceTableEntry& s)
{
    const QDir dir(paths::resolve(paths::fromStored(s.CNN.trimmed())));
    // Each "?" stands for one character, so with VTAB "DAY" the name DAY20240131.TXT matches and
    // DAY1.TXT does not. Whether the eight characters form a date is not tested here.
    const QString stem = s.VTAB.trimmed() + QStringLiteral("????????");
    return !dir.entryList({stem + QStringLiteral(".TXT"), stem + QStringLiteral(".CSV")}, QDir::Files).isEmpty();
}

bool buildText(int i, double d, TagListStatement& st, QString& message)
{
    const SourceTableEntry& s = gSources[i];
    st.query = SqlListSourceTags(s, TagListTable::Values, QString());
    QString path;
    // `path` also serves the failure message below, which names the file that was looked for. The
    // statement plays no part in the listing of a text source: fillEntry reads the file itself.
    if (FindTextSourceFile(s, s.VTAB.trimmed(), d, path))
        return true;
    if (s.FMT != 1) {
        message = head(s) + notFound(946, path);
        return false;
    }
    // In the dated layout a missing file for the date d is no failure as long as another dated
    // file exists, because the listing reads the newest one.
    if (anyDatedTextFile(s))
        return true;
    message = head(s) + notFound(946, paths::join(s.CNN.trimmed(), s.VTAB.trimmed() + QStringLiteral("*.*")));
    return false;
}

bool buildMySql(int i, TagListStatement& st, QString& message)
{
    SourceTableEntry& s = gSources[i];
    // A failed connection resets the slot, as for the other servers.
    if (!s.Connection.isOpen() && !ConnectMySqlSource(nullptr, i, message)) {
        s.Connection.reset();
        return false;
    }
    const QString table = MySqlListingTable(s);
    QString found;
    // Tested under the same name that the statement gets, so the check and the listing cannot
    // refer to different tables.
    if (!MySqlTableExists(s.Connection.get(), table, found)) {
        message = head(s) + GetText(1428) + table + QLatin1Char('\'');
        return false;
    }
    st.query = SqlListSourceTags(s, ListsFromTagsTable(s) ? TagListTable::Tags : TagListTable::Values, table);
    return !refused(s, st.query, message);
}

bool buildHistorian(int i, TagListStatement& st, QString& message)
{
    if (!ConnectHistorianForListing(i, message))
        return false;
    const SourceTableEntry& s = gSources[i];
    // Of the kinds that come here only this one lists its tags by a statement. The others are
    // asked through their own calls in fillEntry, so their empty statement counts as success.
    if (s.SRC == kIp21) {
        st.query = SqlListSourceTags(s, TagListTable::Values, QString());
        return !refused(s, st.query, message);
    }
    return true;
}

// ---- Running the listing ----------------------------------------------------

// The statement's rows on the source's open connection; false on any error
// (written to the debug log).
bool runListing(int i, const SourceQuery& query, Recordset& rs)
{
    const SourceTableEntry& s = gSources[i];
    DatabaseConnection* c = AsDatabase(s.Connection.get());
    // All three cases end the listing before the connection is used; the log line tells a refused
    // statement from the rest.
    if (query.isRefused() || query.isEmpty() || c == nullptr) {
        WriteDebugLog({QStringLiteral("FillSourceTagCache: data source ") + s.ID + QStringLiteral(": ") +
                       (query.isRefused() ? query.refusal : QStringLiteral("the source is not open"))});
        return false;
    }
    rs = c->open(query.statement());
    if (!rs.valid) {
        WriteDebugLog({QStringLiteral("FillSourceTagCache: data source ") + s.ID + QStringLiteral(": ") +
                       query.logText() + QStringLiteral(": ") + rs.error.description});
        return false;
    }
    return true;
}

// A result without rows becomes the one-empty-cell list, so the cache has the same form for each
// kind of source.
RowTable rowsOf(const Recordset& rs)
{
    if (rs.atBofAndEof())
        return kEmptyList;
    return RecordsetToArray(rs);
}

RowTable rowsOf(const QStringList& tags)
{
    // Only the first tag is looked at: when it is empty, the whole list counts as empty.
    if (tags.isEmpty() || tags.first().isEmpty())
        return kEmptyList;
    RowTable rows;
    for (const QString& tag : tags)
        rows.append(QStringList {tag});
    return rows;
}

// One column per tag: the headers in capitals, without the date column (then
// sorted); in the order of the columns when the sheet has no date column.
void listSheetHeaders(const SourceTableEntry& s, const Recordset& rs, RowTable& rows)
{
    GetRecordsetFieldNames(rs, rows);
    const QString date = s.DCOL.trimmed();
    // The date heading may appear as configured or as staging renamed it, so both spellings are
    // compared.
    const QString stagedDate = StagedColumnName(date);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QString name = rows.at(r).value(0);
        if (!date.isEmpty() && (name.compare(date, Qt::CaseInsensitive) == 0 ||
                                name.compare(stagedDate, Qt::CaseInsensitive) == 0)) {
            // Removing a row shifts the ones after it, which does no harm to the loop because the
            // function returns from this branch. A sheet with only the date column ends as the
            // empty list.
            rows.removeAt(r);
            QStringList names;
            for (const QStringList& row : rows)
                names.append(row.value(0));
            SortStrings(0, names);
            rows = rowsOf(names);
            return;
        }
    }
}

bool fillExcel(int i, const TagListStatement& st, RowTable& rows)
{
    const SourceTableEntry& s = gSources[i];
    Recordset rs;
    if (!runListing(i, st.query, rs))
        return false;
    // With one column per tag the tags are the field names of the recordset and not its rows, so a
    // sheet without data rows can still list tags.
    if (s.FMT == 1) {
        listSheetHeaders(s, rs, rows);
        return true;
    }
    // The blank row is dropped only when others follow; a single blank row is the mark of the
    // empty list and has to stay.
    rows = rowsOf(rs);
    // Empty cells sort first.
    if (rows.size() > 1 && rows.first().value(0).isEmpty())
        rows.removeFirst();
    return true;
}

// A result of 0 is success. With no tags `rows` is left alone and keeps the empty list that
// FillSourceTagCache put there, and the call still counts as successful.
bool fillFromServer(int result, const QStringList& tags, RowTable& rows)
{
    if (result == 0 && !tags.isEmpty() && !tags.first().isEmpty())
        rows = rowsOf(tags);
    return result == 0;
}

bool fillEntry(int i, const TagListStatement& st, RowTable& rows)
{
    const SourceTableEntry& s = gSources[i];
    Recordset rs;
    QStringList tags;
    switch (s.SRC) {
    case kOracle:
    case kSqlServer:
    case kIp21:
    case kMySql:
    case kAccess:
    case kInSql:
        // These kinds run on the connection that BuildTagListSql opened, so that call must come
        // before; a source that is not open is logged by runListing and fails.
        if (!runListing(i, st.query, rs))
            return false;
        rows = rowsOf(rs);
        return true;
    case kExcel: return fillExcel(i, st, rows);
    case kDbf:
        // Opened here and not in the builder, which only tested that the file exists.
        if (!OpenDbfSource(i, st.folder) || !runListing(i, st.query, rs))
            return false;
        rows = rowsOf(rs);
        return true;
    case kText:
        // The dated layout finds its newest file itself, while the other one needs a date to find
        // its file. An unreadable file shows only as an empty `tags`, which rowsOf turns into the
        // empty list.
        if (s.FMT == 1)
            ListKaldorianTextSourceTags(i, tags);
        else
            ListTextSourceTags(i, GetSourceFileDate(i), tags);
        rows = rowsOf(tags);
        return true;
    // `tags` is both filled by the inner call and passed on. It goes on by reference, so
    // fillFromServer sees the filled list in whatever order the arguments are evaluated.
    case kPi: return fillFromServer(ListPiServerTags(i, tags), tags, rows);
    case kPhd: return fillFromServer(ListPHDServerTags(i, tags), tags, rows);
    case kOpcHda: return fillFromServer(ListOPCServerTags(i, tags), tags, rows);
    case kLims: return fillFromServer(ListLIMSServerTags(i, tags), tags, rows);
    case kOvation: return fillFromServer(ListOPHServerTags(i, tags), tags, rows);
    default: return false;
    }
}

// The header's column of a name (without regard to case); -1 when none.
int columnOf(const QStringList& headers, const QString& name)
{
    const QString wanted = name.trimmed();
    // A name that is not configured must not match a column with a blank heading. When a heading
    // occurs twice, the first column wins.
    if (wanted.isEmpty())
        return -1;
    for (qsizetype c = 0; c < headers.size(); ++c)
        if (headers.at(c).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return int(c);
    return -1;
}

// Each cell of the column once, in capitals, empty cells left out; sorted.
QStringList distinctTags(const QList<QStringList>& rows, qsizetype from, int column)
{
    QStringList tags;
    QSet<QString> seen;
    for (qsizetype r = from; r < rows.size(); ++r) {
        // Rows too short for the column read as empty and are skipped. The cells "ab1", " AB1 "
        // and "" give the single tag AB1.
        const QString tag = rows.at(r).value(column).trimmed().toUpper();
        if (tag.isEmpty() || seen.contains(tag.toCaseFolded()))
            continue;
        seen.insert(tag.toCaseFolded());
        tags.append(tag);
    }
    SortStrings(0, tags);
    return tags;
}

}  // namespace

void ResetTagCache()
{
    // Only the placeholder entry 0 is left. Entries for sources do not exist again until growCache
    // runs, so readers of the cache have to compare their index with its size.
    gTagCache = {SourceTagCacheEntry {}};
}

// Besides building the statement this connects most kinds of source and leaves the connection open
// for FillSourceTagCache. False with an empty message means that the source index is not valid.
bool BuildTagListSql(int i, double time, TagListStatement& statement, QString& message)
{
    statement = TagListStatement {};
    message.clear();
    SourceTableEntry* s = SourceEntryAt(i);
    if (s == nullptr)
        return false;
    // `time` is the end of a period and d its start: 02.01. 00:00 with a period of 1440 minutes
    // gives 01.01. 00:00. Oracle, dBASE and text sources use it to find dated tables or files.
    const double d = AddMinutes(time, -gTask.BalancingPeriod);
    // The connection steps and tests may throw; the caller gets that as a message and false, like
    // any other failure.
    try {
        switch (s->SRC) {
        case kOracle: return buildOracle(i, d, statement, message);
        case kSqlServer:
        case kInSql: return buildSqlServer(i, statement, message);
        case kAccess: return buildAccess(i, statement, message);
        case kExcel: return buildExcel(i, statement, message);
        case kDbf: return buildDbf(i, d, statement, message);
        case kText: return buildText(i, d, statement, message);
        case kMySql: return buildMySql(i, statement, message);
        case kPi:
        case kPhd:
        case kOpcHda:
        case kLims:
        case kOvation:
        case kIp21: return buildHistorian(i, statement, message);
        default: {
            const QString refusal = SourceKindRefusal(s->SRC);
            message = head(*s) + (refusal.isEmpty() ? GetSourceKindText(s->SRC) : refusal);
            return false;
        }
        }
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
        return false;
    }
}

void FillSourceTagCache(int i, const TagListStatement& statement)
{
    if (SourceEntryAt(i) == nullptr)
        return;
    // Must come before the reference to the entry is taken, since growing the list can move its
    // entries.
    growCache();
    const BusyPointer busy;
    SourceTagCacheEntry& entry = gTagCache[i];
    // Emptied before the read, so the tags of an earlier listing are gone even if this one fails.
    entry.Tags = kEmptyList;
    RowTable rows = kEmptyList;
    bool ok = false;
    try {
        ok = fillEntry(i, statement, rows);
    } catch (const std::exception& e) {
        WriteDebugLog({QStringLiteral("FillSourceTagCache: ") + QString::fromLocal8Bit(e.what())});
        ok = false;
    }
    // Rows are kept only from a listing that succeeded. The entry's Loaded mark is not changed
    // here.
    entry.Tags = ok && !rows.isEmpty() ? rows : kEmptyList;
}

void LoadSourceTagCache(int i)
{
    if (SourceEntryAt(i) == nullptr)
        return;
    growCache();
    SourceTagCacheEntry& entry = gTagCache[i];
    const QString id = gSources[i].ID.trimmed();
    // The ID is compared as well as the mark, because after the register is loaded again the same
    // index may belong to another source.
    if (entry.Loaded == -1 && entry.SourceId.compare(id, Qt::CaseInsensitive) == 0)
        return;
    // The entry is emptied and marked as not loaded before the attempt, so a failure leaves no old
    // tags under the new ID and the next call tries again.
    entry.Loaded = 0;
    entry.SourceId = id;
    entry.Tags = kEmptyList;
    TagListStatement statement;
    QString message;
    // A failed preparation is shown to the user, whereas a listing that fails afterwards goes only
    // to the debug log and leaves the entry empty.
    if (BuildTagListSql(i, GetSourceFileDate(i), statement, message))
        FillSourceTagCache(i, statement);
    else if (!message.isEmpty())
        ShowError(message);
}

QStringList SourceTagCacheList(int i)
{
    QStringList tags;
    // Reads only what is cached and loads nothing; an index outside the cache gives an empty list,
    // as does an entry without tags.
    if (i < 1 || i >= gTagCache.size() || IsRowTableEmpty(gTagCache[i].Tags))
        return tags;
    for (const QStringList& row : gTagCache[i].Tags)
        tags.append(row.value(0));
    return tags;
}

QStringList CachedSourceTags(const QString& sourceId)
{
    // An empty register is loaded first, since otherwise no ID could be found. An unknown ID gives
    // index 0 and an empty result.
    if (gSources.Count == 0)
        LoadSources(QString());
    const int i = FindSourceIndex(sourceId);
    if (i == 0)
        return {};
    LoadSourceTagCache(i);
    if (i >= gTagCache.size())
        return {};
    SourceTagCacheEntry& entry = gTagCache[i];
    const bool loaded = !entry.Tags.isEmpty() && !entry.Tags.first().value(0).isEmpty();
    // The mark -1 is set only for a list with tags, so a source that gave none is listed again on
    // the next call instead of staying empty.
    entry.Loaded = loaded ? -1 : 0;
    return loaded ? SourceTagCacheList(i) : QStringList {};
}

double GetSourceFileDate(int i)
{
    // Midnight of the current day; this is the answer for each source that is not a text source
    // with dated files.
    const double today = std::floor(NowDateTime());
    const SourceTableEntry* s = SourceEntryAt(i);
    if (s == nullptr || s->SRC != kText || s->FMT != 1)
        return today;
    bool ok = false;
    // The task's end comes first if it can be read as a date; a text that cannot be read falls
    // through to the files.
    if (!gTask.BalanceEnd.trimmed().isEmpty()) {
        const double end = ParseDateTimeText(gTask.BalanceEnd.trimmed(), ok);
        if (ok)
            return end;
    }
    // A ".TXT" file wins even if a ".CSV" file is newer, because the second search runs only when
    // the first finds no date.
    double newest = GetLatestDatedFileDate(i, QStringLiteral(".TXT"), ok);
    if (!ok)
        newest = GetLatestDatedFileDate(i, QStringLiteral(".CSV"), ok);
    // The period is added because BuildTagListSql takes it off again: a newest file of 31.01.2024
    // and 1440 minutes give 01.02.2024 here and lead back to the file of 31.01. Without a dated
    // file the result is 0.
    return ok ? AddMinutes(newest, gTask.BalancingPeriod) : 0.0;
}

double GetLatestDatedFileDate(int i, const QString& extension, bool& ok)
{
    ok = false;
    const SourceTableEntry* s = SourceEntryAt(i);
    if (s == nullptr)
        return 0;
    const QDir dir(paths::resolve(paths::fromStored(s->CNN.trimmed())));
    QStringList names = dir.entryList({s->VTAB.trimmed() + QStringLiteral("????????") + extension}, QDir::Files);
    if (names.isEmpty())
        return 0;
    // Put in capitals before sorting, so that letter case does not affect the order. The names
    // then differ only in their eight characters, and for dates written as year, month and day the
    // order of text is the order of time.
    for (QString& name : names)
        name = name.toUpper();
    SortStrings(0, names);
    const QString stem = paths::baseName(names.last());
    // For DAY20240131 these are 20240131, read as year 2024, month 01 and day 31. Only the last
    // name is tried: if it holds no valid date, `ok` stays false.
    const QString digits = stem.right(8);
    int year = 0, month = 0, day = 0;
    bool y = false, m = false, dd = false;
    year = digits.left(4).toInt(&y);
    month = digits.mid(4, 2).toInt(&m);
    day = digits.mid(6, 2).toInt(&dd);
    if (digits.size() != 8 || !y || !m || !dd || !QDate::isValid(year, month, day))
        return 0;
    // toInt also accepts a sign, so "2024+1+5" would pass the tests above as 5 January; here such
    // a name is turned down.
    for (const QChar c : digits)
        if (!c.isDigit())
            return 0;
    ok = true;
    return DateSerial(year, month, day);
}

// The result is 0 on each path, so a caller can tell success only by `tags`, which stays empty
// when the file or the tag column is not found.
int ListTextSourceTags(int i, double date, QStringList& tags)
{
    tags.clear();
    const SourceTableEntry* s = SourceEntryAt(i);
    if (s == nullptr)
        return 0;
    const TextSourceCacheEntry* f = LoadTextSourceFile(i, s->VTAB.trimmed(), date);
    if (f == nullptr || f->Cells.isEmpty())
        return 0;
    const int column = columnOf(f->Cells.first(), s->TCOL);
    if (column < 0)
        return 0;
    // Starts at row 1, because row 0 holds the headings in which the column was just looked up.
    tags = distinctTags(f->Cells, 1, column);
    return 0;
}

int ListKaldorianTextSourceTags(int i, QStringList& tags)
{
    tags.clear();
    const SourceTableEntry* s = SourceEntryAt(i);
    if (s == nullptr)
        return 0;
    bool ok = false;
    double newest = GetLatestDatedFileDate(i, QStringLiteral(".TXT"), ok);
    if (!ok)
        newest = GetLatestDatedFileDate(i, QStringLiteral(".CSV"), ok);
    if (!ok)
        return 0;
    // The date of the newest file is used as it is, without the period that GetSourceFileDate
    // adds, because no period start is worked out from it here.
    const TextSourceCacheEntry* f = LoadTextSourceFile(i, s->VTAB.trimmed(), newest);
    if (f == nullptr)
        return 0;
    // In this layout the tags stand in the first column, so no heading is looked up; row 0 is
    // skipped as the heading line.
    tags = distinctTags(f->Cells, 1, 0);
    return 0;
}

}  // namespace voran
