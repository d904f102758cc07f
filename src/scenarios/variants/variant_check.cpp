#include "scenarios/variants/variant_check.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/xlsx/xlsx.h"
#include "scenarios/variants/variant_records.h"
#include "scenarios/variants/variant_rows.h"

namespace voran {

namespace {

bool isStreamCode(const QString& kind)
{
    return ParseKind(kind) == Kind::S || ParseKind(kind) == Kind::MF || ParseKind(kind) == Kind::HF ||
           kind == QLatin1String("M");
}

// The kind under which the task's lists find a row's variable.
QString lookupKind(const VariantValue& row)
{
    const QString kind = row.qtp.trimmed().toUpper();
    return isStreamCode(kind) || kind == QLatin1String("C") ? QStringLiteral("S") : kind;
}

bool isStale(const TaskModel& task, const VariantValue& row)
{
    const int index = FindVariableIndex(task, ParseKind(lookupKind(row)), row.qnm.trimmed());
    if (index != row.qid)
        return true;
    if (row.qtp.trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) != 0)
        return false;
    const ComponentList& components = task.Components;
    return row.cid < 1 || row.cid > components.Count ||
           components.Name.value(row.cid).compare(row.cnm.trimmed(), Qt::CaseInsensitive) != 0;
}

void logRemoved(const VariantValue& row)
{
    AppendToLog(gRunFiles.RunLog, QStringLiteral("QID/CID: ") + GetText(514) +
                                      QStringLiteral(" ... VID=%1,QTP=%2,QNM=%3,MTP=%4,QID=%5,CID=%6 ")
                                          .arg(row.vid)
                                          .arg(row.qtp, row.qnm, row.mtp)
                                          .arg(row.qid)
                                          .arg(row.cid));
}

SqlStatement deleteRow(const VariantValue& row)
{
    return SqlDeleteVariantItem(row.vid, row.qtp.trimmed().toUpper(), row.qid, row.cid, QStringLiteral("VARIANTS2"));
}

// The row's type equals the base task's (for user equations the use kind).
bool equalsBase(const VariantValue& row, const TaskModel& base)
{
    const QString kind = row.qtp.trimmed().toUpper();
    if (ParseKind(kind) == Kind::UDE)
        return row.mval.trimmed().toDouble() == GetRecordVariableValue(base, ParseKind(kind), row.qid);
    return row.mtp.trimmed().compare(GetRecordMeasType(base, ParseKind(kind), row.qid, row.cid).trimmed(),
                                     Qt::CaseInsensitive) == 0;
}

}  // namespace

QList<VariantValue> FindStaleVariantRows(const TaskModel& task, int vid)
{
    QList<VariantValue> stale;
    for (const VariantValue& row : ReadVariantItems(vid))
        if (isStale(task, row))
            stale.append(row);
    return stale;
}

QList<VariantValue> RemoveStaleVariantRows(const TaskModel& task)
{
    const QList<VariantValue> stale = FindStaleVariantRows(task, 0);
    QList<SqlStatement> statements;
    for (const VariantValue& row : stale)
        statements.append(deleteRow(row));
    if (statements.isEmpty() || !RunVariantStatements(QStringLiteral("CheckAllVariantVariables"), statements))
        return {};
    for (const VariantValue& row : stale)
        logRemoved(row);
    return stale;
}

bool RemoveVariantValues(const TaskModel& task, int vid, const TaskModel& base)
{
    if (vid <= 0)
        return false;
    QList<SqlStatement> statements;
    QList<VariantValue> stale;
    for (const VariantValue& row : ReadVariantItems(vid)) {
        if (isStale(task, row))
            stale.append(row);
        else if (!equalsBase(row, base))
            continue;
        statements.append(deleteRow(row));
    }
    statements.append(SqlClearVariantValues(vid));
    if (!RunVariantStatements(QStringLiteral("CheckVariantVariables"), statements))
        return false;
    for (const VariantValue& row : stale)
        logRemoved(row);
    return true;
}

QString ReportMissingVariantVariables(const QList<VariantValue>& rows)
{
    if (rows.isEmpty())
        return QString();
    ExcelSheet sheet;
    sheet.name = GetText(2051);
    sheet.title = (QStringLiteral("Some variables disappear from the database of variants: ") + GetText(808)).toUpper();
    sheet.columnTitles = {QStringLiteral("Var #"), GetText(121), GetText(781), GetText(124), GetText(12), GetText(2051)};
    for (int c = 0; c < sheet.columnTitles.size(); ++c)
        sheet.columnFormats.append(QStringLiteral("@"));
    StringTable table(int(sheet.columnTitles.size()) - 1, int(rows.size()) - 1);
    for (int r = 0; r < rows.size(); ++r) {
        const VariantValue& row = rows.at(r);
        const bool concentration = row.cid > 0;
        const QString name = concentration ? row.cnm.trimmed() + u'<' + row.qnm.trimmed() + u'>' : row.qnm.trimmed();
        const QString kind = row.qtp.trimmed().toUpper();
        const QString lookup = isStreamCode(kind) || concentration ? QStringLiteral("S") : kind;
        const int now = FindVariableIndex(ParseKind(lookup), row.qnm.trimmed());
        table(0, r) = QString::number(row.vid);
        table(1, r) = kind;
        table(2, r) = name;
        table(3, r) = now > 0 ? GetVariableText(ParseKind(lookup), now) : QString();
        table(4, r) =
            now > 0 ? GetMeasurementText(concentration ? Kind::C : ParseKind(lookup), now, row.cid) : QString();
        table(5, r) = row.mtp.trimmed();
    }
    sheet.table = table;
    return SaveExcelSheets({sheet}, 7);
}

bool CheckVariantVariables(const TaskModel& task)
{
    // Only stale rows go: the stored values and the other rows stay.
    const bool wasOpen = gVariantsDb.database.isOpen();
    const bool clean = FindStaleVariantRows(task, 0).isEmpty();
    const QList<VariantValue> removed = clean ? QList<VariantValue>() : RemoveStaleVariantRows(task);
    ReportMissingVariantVariables(removed);
    if (!wasOpen)
        CloseVariantsDb();
    return clean || !removed.isEmpty();
}

}  // namespace voran
