/*
 * Finds the engineering unit of a source's tag and shows unit and current value in the status line
 * or hands them to the item picker. GetSourceTagUnit sends the request to the routine for the
 * source's kind. The database routines open the connection first and then leave the choice of
 * statement to unitOfDatabase, or go straight to lookUp where the kind has its own rules.
 * Connections live in gSources and are not closed here, so a later call can find them open. Values
 * are read separately through ReadSourceValue, at the time currentValueTime gives for the source.
 */
#include "exchange/source_tag_units.h"

#include "core/messages/messages.h"
#include "core/util/util.h"
#include "exchange/historian_tag_services.h"
#include "exchange/source_check.h"
#include "exchange/source_reading.h"
#include "exchange/source_tag_lists.h"
#include "sources/sources.h"

#include <functional>

namespace voran {

namespace {

using namespace source_kind;

bool isSet(const QString& setting)
{
    return !setting.trimmed().isEmpty();
}

// The first field of the look-up's first row; true when it is not empty.
bool lookUp(const SourceTableEntry& s, const SourceQuery& query, QString& unit)
{
    // Cleared first, so a caller never sees a unit left over from an earlier tag when the look-up
    // ends early.
    unit.clear();
    if (query.isEmpty())
        return false;
    // A refused query carries a reason instead of a usable statement; the reason goes to the debug
    // log and the caller just gets false.
    if (query.isRefused()) {
        WriteDebugLog({QStringLiteral("GetSourceTagUnit: data source ") + s.ID + QStringLiteral(": ") + query.refusal});
        return false;
    }
    bool found = false;
    const QString value = RetrieveStrValue_ORA(s.Connection.get(), query.statement(), false, found);
    if (found)
        unit = value.trimmed();
    // A row whose unit is null or blank counts as no unit: "  " trims to an empty text and gives
    // false even though a row was found.
    return !unit.isEmpty();
}

// Statement 1 when UCOLT is set and the tags table passes the kind's test;
// otherwise statement 2 when UCOLU is set and both tables pass it.
bool unitOfDatabase(const SourceTableEntry& s, const QString& tag, const std::function<bool(const QString&)>& exists,
                    QString& unit)
{
    // The first branch is final: once UCOLT is set and the tags table exists, an empty result is
    // returned as it is and the joined look-up is not tried.
    if (isSet(s.UCOLT) && exists(s.TTAB.trimmed()))
        return lookUp(s, SqlSelectTagUnit(s, tag), unit);
    if (isSet(s.UCOLU) && exists(s.TTAB.trimmed()) && exists(s.UTAB.trimmed()))
        return lookUp(s, SqlSelectJoinedTagUnit(s, tag), unit);
    return false;
}

bool unitOfOracle(int i, const QString& tag, QString& unit)
{
    if (!OpenOracleSource(i))
        return false;
    const SourceTableEntry& s = gSources[i];
    // The test is passed in as a function because the kinds differ only in how they look for a
    // table; the row count it delivers is not used.
    return unitOfDatabase(
        s, tag,
        [&s](const QString& table) {
            int count = 0;
            return OracleTableExists(s.Connection.get(), s.SRV.trimmed(), table, count);
        },
        unit);
}

bool unitOfSqlServer(int i, const QString& tag, QString& unit)
{
    if (!OpenAdoSource(i))
        return false;
    const SourceTableEntry& s = gSources[i];
    return unitOfDatabase(
        s, tag,
        [&s](const QString& table) {
            int count = 0;
            return SqlServerTableExists(s.Connection.get(), s.CNN, table, count);
        },
        unit);
}

bool unitOfAccess(int i, const QString& tag, QString& unit)
{
    if (!gSources[i].Connection.isOpen() && !OpenMdbSource(i))
        return false;
    const SourceTableEntry& s = gSources[i];
    return unitOfDatabase(
        s, tag,
        [&s](const QString& table) {
            int count = 0;
            return TableExists(s.Connection.get(), table, count);
        },
        unit);
}

bool unitOfMySql(int i, const QString& tag, QString& unit)
{
    if (!OpenMySqlSource(i))
        return false;
    const SourceTableEntry& s = gSources[i];
    return unitOfDatabase(
        s, tag,
        [&s](const QString& table) {
            QString found;
            return MySqlTableExists(s.Connection.get(), table, found);
        },
        unit);
}

// Workbooks: only a sheet with a tag column and a tags sheet give units.
bool unitOfExcel(int i, const QString& tag, QString& unit)
{
    const SourceTableEntry& s = gSources[i];
    // Tested before the workbook is opened, so a source that cannot give units costs no
    // connection.
    if (s.FMT == 1 || !isSet(s.TTAB) || !isSet(s.UCOLT))
        return false;
    if (!OpenExcelSource(i))
        return false;
    int count = 0;
    // The Excel driver names a worksheet with a trailing "$", so a TTAB of "Tags" is counted as
    // "Tags$". Only the success of the count matters: a sheet without rows passes here and then
    // yields no unit.
    if (!CountTableRows(s.Connection.get(), EnsureTrailingChar(s.TTAB.trimmed(), QStringLiteral("$")), count))
        return false;
    return lookUp(s, SqlSelectTagUnit(s, tag), unit);
}

// dBASE: no existence tests; with neither unit column set nothing is found.
bool unitOfDbf(int i, const QString& tag, QString& unit)
{
    const SourceTableEntry& s = gSources[i];
    if (!OpenDbfSource(i, s.CNN))
        return false;
    // UCOLT takes precedence here too; UCOLU is used only when UCOLT is blank, not when the first
    // look-up finds nothing.
    if (isSet(s.UCOLT))
        return lookUp(s, SqlSelectTagUnit(s, tag), unit);
    if (isSet(s.UCOLU))
        return lookUp(s, SqlSelectJoinedTagUnit(s, tag), unit);
    return false;
}

// InSQL: always the units table, without tests.
bool unitOfInSql(int i, const QString& tag, QString& unit)
{
    if (!OpenAdoSource(i))
        return false;
    return lookUp(gSources[i], SqlSelectJoinedTagUnit(gSources[i], tag), unit);
}

// The time at which a tag's current value is read: now, or for a text source
// the date its list is taken for.
double currentValueTime(int i)
{
    return gSources[i].SRC == kText ? GetSourceFileDate(i) : NowDateTime();
}

}  // namespace

bool GetSourceTagUnit(int i, const QString& tag, QString& unit)
{
    unit.clear();
    // Entry 0 holds no source, so with a Count of 3 the valid indexes are 1 to 3 and Entries must
    // hold at least four elements. Both limits are tested because the switch below indexes the
    // list directly.
    if (i < 1 || i > gSources.Count || i >= int(gSources.Entries.size()))
        return false;
    const QString t = tag.trimmed();
    switch (gSources[i].SRC) {
    case kOracle: return unitOfOracle(i, t, unit);
    case kSqlServer: return unitOfSqlServer(i, t, unit);
    case kAccess: return unitOfAccess(i, t, unit);
    case kExcel: return unitOfExcel(i, t, unit);
    case kDbf: return unitOfDbf(i, t, unit);
    // A blank tag is turned away here, and likewise for the other kinds with this test, before a
    // connection is opened. The remaining kinds pass the blank tag on to their own routine.
    case kInSql: return !t.isEmpty() && unitOfInSql(i, t, unit);
    case kMySql: return unitOfMySql(i, t, unit);
    case kOvation: return GetOvationTagUnit(i, t, unit);
    case kPi: return !t.isEmpty() && GetPiTagUnit(i, t, unit);
    case kPhd: return !t.isEmpty() && GetPhdTagUnit(i, t, unit);
    case kOpcHda: return !t.isEmpty() && GetOpcTagUnit(i, t, unit);
    default:
        // Text files, IP.21 and laboratory sources give no units.
        return false;
    }
}

void TagToMessBar(StatusPanels* bar, const QString& tag, int i)
{
    // An index beyond the table may only mean that the register is not loaded yet, so it is loaded
    // and the index is then tested again.
    if (i > gSources.Count)
        LoadSources(QString());
    if (i < 1 || i > gSources.Count)
        return;
    // Must follow the range test, since currentValueTime indexes gSources. The same time serves
    // the check and the read below, so both refer to the same moment or dated file.
    const double time = currentValueTime(i);
    constexpr int kPanel = 3;
    ShowStatusText(bar, QStringLiteral(" "), kPanel);
    const QString t = tag.trimmed();
    if (t.isEmpty())
        return;
    QString message;
    QString second;
    // The check comes before the unit and value look-ups; when it fails, the blank written above
    // stays in the panel and replaces the previous tag's text.
    if (!CheckSource(i, time, gTask.BalancingPeriod, message, second)) {
        WriteDebugLog({QStringLiteral("TagToMessBar: ") + message});
        return;
    }
    QString unit;
    QString unitText;
    // Without a unit the text stays empty, so the panel shows a single blank until the value
    // arrives.
    if (GetSourceTagUnit(i, t, unit))
        unitText = QLatin1Char('[') + unit + QLatin1Char(']');
    ShowStatusText(bar, QLatin1Char(' ') + unitText, kPanel);
    QString value;
    // The unit is already on display while this read runs. A value "12.5" with the unit "bar" then
    // replaces " [bar]" by "12.5 [bar]".
    ReadSourceValue(i, t, time, gTask.BalancingPeriod, true, QStringLiteral("SNAP"), value);
    ShowStatusText(bar, value + QLatin1Char(' ') + unitText, kPanel);
}

// An unknown ID gives index 0 and so an empty unit, the same answer as for a tag without a unit.
QString SourceTagUnitById(const QString& sourceId, const QString& tag)
{
    QString unit;
    const int i = FindSourceIndex(sourceId);
    if (i > 0)
        GetSourceTagUnit(i, tag, unit);
    return unit;
}

// Makes no call to CheckSource, unlike TagToMessBar. An unknown source, a blank tag, a failed read
// and a text that is not a number all give no value, so a caller can tell them from a real 0.
std::optional<double> SourceTagValueById(const QString& sourceId, const QString& tag)
{
    const int i = FindSourceIndex(sourceId);
    if (i == 0 || tag.trimmed().isEmpty())
        return std::nullopt;
    QString text;
    double value = 0;
    if (!ReadSourceValue(
            i, tag.trimmed(), currentValueTime(i), gTask.BalancingPeriod, true, QStringLiteral("SNAP"), text)
        || !TryParseNumber(text, value))
        return std::nullopt;
    return value;
}

}  // namespace voran
