// Making an export target ready for the values of a period: the database
// targets connected and their table found, the file targets' storage made.

#include "exchange/result_export.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "exchange/export_run_state.h"
#include "exchange/export_targets.h"
#include "exchange/text_target_file.h"
#include "sources/sources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace voran {

namespace {

// Language text 979, a blank, the target ID and "; ".
QString leadIn(int targetIndex)
{
    return GetText(979) + QLatin1Char(' ') + gTargets[targetIndex].ID + QStringLiteral("; ");
}

QString missingFile(int targetIndex, int kindText, const QString& path)
{
    return leadIn(targetIndex) + GetText(kindText) + QStringLiteral(" '") + path + QStringLiteral("' ") + GetText(488);
}

QString tableOf(int sourceIndex, int targetIndex)
{
    const QString own = gTargets[targetIndex].VTAB.trimmed();
    return own.isEmpty() ? gSources[sourceIndex].VTAB.trimmed() : own;
}

bool prepareOracle(int si, int ti, double start, QString& message)
{
    SourceTableEntry& s = gSources[si];
    QString table = tableOf(si, ti);
    if (s.FMT != 0)
        table += QStringLiteral("_%1").arg(DatePartsOf(start).year, 4, 10, QLatin1Char('0'));
    if (s.Connection.isOpen())
        return true;
    QString longMessage;
    if (!ConnectOracleSource(nullptr, si, message, longMessage))
        return false;
    int count = 0;
    if (!OracleTableExists(s.Connection.get(), s.SRV.trimmed(), table, count)) {
        message = leadIn(ti) + GetText(960) + table + QStringLiteral("'.");
        s.Connection.reset();
        return false;
    }
    return true;
}

// Keeps the connection just made to a target of the SQL Server dialect when
// it holds the target's table; otherwise drops it with the message.
bool keepWithTable(int si, int ti, QString& message)
{
    SourceTableEntry& s = gSources[si];
    const QString table = tableOf(si, ti);
    int count = 0;
    if (SqlServerTableExists(s.Connection.get(), s.CNN, table, count))
        return true;
    message = leadIn(ti) + GetText(1428) + table + QLatin1Char('\'');
    s.Connection.reset();
    return false;
}

bool prepareSqlServer(int si, int ti, QString& message)
{
    if (gSources[si].Connection.isOpen())
        return true;
    QString longMessage;
    return ConnectSqlServerSource(nullptr, si, message, longMessage) && keepWithTable(si, ti, message);
}

// InSQL: connected once for the export (the gateway, or FreeTDS without
// one), and the table must be there.
bool prepareInSql(int si, int ti, QString& message)
{
    if (gSources[si].Connection.isOpen())
        return true;
    return ConnectInSqlSource(nullptr, si, message) && keepWithTable(si, ti, message);
}

// MySQL: connected once for the export, and the table must be there, so
// that a missing table gives one message rather than a failure per value.
bool prepareMySql(int si, int ti, QString& message)
{
    SourceTableEntry& s = gSources[si];
    if (s.Connection.isOpen())
        return true;
    if (!ConnectMySqlSource(nullptr, si, message))
        return false;
    const QString table = tableOf(si, ti);
    QString found;
    if (!MySqlTableExists(s.Connection.get(), table, found)) {
        message = leadIn(ti) + GetText(1428) + table + QLatin1Char('\'');
        s.Connection.reset();
        return false;
    }
    return true;
}

bool prepareExcel(int si, int ti, QString& message)
{
    const QString sheet = GetTargetSheetName(ti);
    QString why;
    if (!PrepareExcelTarget(si, sheet, why)) {
        message = sheet + QStringLiteral(" - ") + GetText(1095);
        if (!why.isEmpty())
            message += QStringLiteral("\r\n") + why;
        return false;
    }
    // The target keeps its own workbook and columns for this export.
    ExportTargetState& state = ExportStateOf(si);
    state.sheet = sheet;
    state.workbook = paths::resolve(GetExcelTargetFileName(paths::fromStored(gSources[si].CNN), sheet));
    GetExcelColumns(si, state.dateColumn, state.tagColumn, state.valueColumn);
    if (!QFileInfo(state.workbook).isFile()) {
        message = missingFile(ti, 1283, state.workbook);
        return false;
    }
    return true;
}

bool prepareDbf(int si, int ti, double start, QString& message)
{
    QString folder, file;
    GetDbaseTargetFile(gSources[si], tableOf(si, ti), start, folder, file);
    QString why;
    if (!PrepareDbfTarget(si, start, folder, file, why)) {
        message = file + QStringLiteral(" - ") + GetText(1095);
        if (!why.isEmpty())
            message += QStringLiteral("\r\n") + why;
        return false;
    }
    const QString path = paths::resolve(QDir(paths::fromStored(folder)).filePath(file + QStringLiteral(".DBF")));
    if (!QFileInfo(path).isFile()) {
        message = missingFile(ti, 978, path);
        return false;
    }
    return true;
}

bool prepareText(int si, int ti, double start, int periodMinutes, QString& message)
{
    const SourceTableEntry& s = gSources[si];
    QString path;
    bool exists = false;
    EnsureTextTargetFile(si, tableOf(si, ti), start, periodMinutes, path, exists);
    if (!exists) {
        message = missingFile(ti, 946, path);
        return false;
    }
    // The file must have the target's layout: the tag and value columns of
    // the common layout, time columns in the other.
    QFile probe(path);
    bool fits = probe.open(QIODevice::ReadOnly);
    if (fits) {
        QString header;
        while (!probe.atEnd() && header.trimmed().isEmpty())
            header = QString::fromUtf8(probe.readLine());
        QStringList names;
        for (const QString& f : header.split(TextFileSeparator(path)))
            names.append(TextTargetKey(f));
        if (s.FMT == 0)
            fits = names.contains(TextTargetKey(s.TCOL)) && names.contains(TextTargetKey(s.VCOL)) &&
                   !s.TCOL.trimmed().isEmpty() && !s.VCOL.trimmed().isEmpty();
        else
            fits = names.size() > 1 && names.at(1).size() == 8 && names.at(1).at(2) == QLatin1Char(':');
    }
    if (!fits) {
        message = leadIn(ti) + GetText(1794) + QLatin1Char('.');
        return false;
    }
    return true;
}

}  // namespace

bool PrepareExportTarget(int sourceIndex, int targetIndex, double t, int periodMinutes, QString& message)
{
    message.clear();
    if (sourceIndex < 1 || sourceIndex > gSources.Count || targetIndex < 1 || targetIndex > gTargets.Count)
        return false;
    DropExportState(sourceIndex);
    double start = 0;
    GetExportTime(sourceIndex, t, periodMinutes, start);
    const int kind = gTargets[targetIndex].Kind;
    switch (kind) {
    case source_kind::kOracle:
        return prepareOracle(sourceIndex, targetIndex, start, message);
    case source_kind::kSqlServer:
        return prepareSqlServer(sourceIndex, targetIndex, message);
    case source_kind::kAccess:
        return CreateMdbTarget(sourceIndex, tableOf(sourceIndex, targetIndex), message);
    case source_kind::kExcel:
        return prepareExcel(sourceIndex, targetIndex, message);
    case source_kind::kDbf:
        return prepareDbf(sourceIndex, targetIndex, start, message);
    case source_kind::kText:
        return prepareText(sourceIndex, targetIndex, start, periodMinutes, message);
    case source_kind::kMySql:
        return prepareMySql(sourceIndex, targetIndex, message);
    case source_kind::kInSql:
        return prepareInSql(sourceIndex, targetIndex, message);
    case source_kind::kIp21:
        return ConnectIP21Source(nullptr, sourceIndex, message);
    case source_kind::kLims:
        return ConnectLimsSource(nullptr, sourceIndex, message);
    case source_kind::kOvation:
        return ConnectOvationSource(nullptr, sourceIndex, message);
    case source_kind::kPi:
        return UsePiSdk() ? SelectPiSdkServer(sourceIndex, message)
                          : IsValidPIServer(nullptr, sourceIndex, message, QString::fromLatin1(kPiConnectionName));
    case source_kind::kPhd:
        return ConnectPhdSource(sourceIndex, message);
    case source_kind::kOpcHda:
        return ConnectOpcSource(sourceIndex, message);
    default: {
        const QString refusal = SourceKindRefusal(kind);
        message = leadIn(targetIndex) +
                  (refusal.isEmpty() ? NotYetAvailableText(QStringLiteral("The export to ") + GetSourceKindText(kind) +
                                                           QStringLiteral(" targets"))
                                     : refusal);
        return false;
    }
    }
}

}  // namespace voran
