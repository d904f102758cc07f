#include "exchange/export_targets.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/xlsx/xlsx.h"
#include "sources/sources.h"

#include <QDir>
#include <QFileInfo>

namespace voran {

namespace {

const SourceTableEntry* SourceAt(int sourceIndex)
{
    return sourceIndex >= 0 && sourceIndex <= gSources.Count ? &gSources[sourceIndex] : nullptr;
}

// Numbers go into dBASE fields of 20 characters with 8 decimals, texts of the
// value column into 12 characters, as the one-row-per-period files have them.
DbaseField NumberField(const QString& name) { return DbaseField{name, 'N', 20, 8}; }
DbaseField TextField(const QString& name, int width) { return DbaseField{name, 'C', width, 0}; }

// The fields of a dBASE target, or a message naming what cannot be a field.
bool DbaseTargetFields(const SourceTableEntry& s, double start, QList<DbaseField>& fields, QString& message)
{
    fields.clear();
    if (s.FMT == 1) {
        const QStringList values = DbaseTargetValueFields(s.BASIS, start);
        if (values.isEmpty()) {
            message = GetText(9841).arg(s.BASIS);
            return false;
        }
        fields.append(TextField(QStringLiteral("CISLO"), 12));
        const bool numeric = s.VTP.trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
        for (const QString& v : values)
            fields.append(numeric ? NumberField(v) : TextField(v, 12));
        fields.append(TextField(QStringLiteral("T"), 24));
        fields.append(TextField(QStringLiteral("RRMMDD"), 6));
        fields.append(TextField(QStringLiteral("REZERVA"), 12));
        fields.append(TextField(QStringLiteral("Y"), 1));
        return true;
    }
    // A dBASE date keeps no time of day: the date column is text
    // 'yyyy-mm-dd hh:nn:ss', so that the periods of one day stay apart.
    fields.append(TextField(s.DCOL.trimmed(), 19));
    fields.append(TextField(s.TCOL.trimmed(), 32));
    fields.append(NumberField(s.VCOL.trimmed()));
    for (const DbaseField& f : std::as_const(fields))
        if (!IsDbaseFieldName(f.name)) {
            message = GetText(9842).arg(f.name);
            return false;
        }
    return true;
}

}  // namespace

bool CreateMdbTarget(int sourceIndex, const QString& table, QString& message)
{
    const SourceTableEntry* s = SourceAt(sourceIndex);
    message = GetText(9840).arg(s ? s->CNN : QString(), table);
    return false;
}

bool PrepareDbfTarget(int sourceIndex, double start, const QString& folder, const QString& file, QString& message)
{
    message.clear();
    const SourceTableEntry* s = SourceAt(sourceIndex);
    if (!s)
        return false;
    const QString dir = paths::fromStored(folder);
    const QString path = paths::resolve(QDir(dir).filePath(file + QStringLiteral(".DBF")));
    if (QFileInfo(path).isFile())
        return true;
    QList<DbaseField> fields;
    if (!DbaseTargetFields(*s, start, fields, message))
        return false;
    if (!QDir().mkpath(dir)) {
        message = GetText(9843).arg(path);
        return false;
    }
    DbError error;
    if (!CreateDbaseFile(path, fields, &error)) {
        message = GetText(9843).arg(path);
        WriteDebugLog({QStringLiteral("PrepareDbfTarget: ") + error.description});
        return false;
    }
    return true;
}

bool CreateExcelTargetWorkbook(int sourceIndex, const QString& path, const QString& sheetName)
{
    QString date, tag, value;
    GetExcelColumns(sourceIndex, date, tag, value);
    XlsxSheet sheet{sheetName.trimmed(), {QVariantList{date, tag, value}}};
    QString why;
    if (WriteXlsxWorkbook(path, {sheet}, &why))
        return true;
    WriteDebugLog({QStringLiteral("CreateExcelTargetWorkbook: ") + why});
    return false;
}

bool PrepareExcelTarget(int sourceIndex, const QString& sheet, QString& message)
{
    message.clear();
    const SourceTableEntry* s = SourceAt(sourceIndex);
    if (!s)
        return false;
    const QString path = paths::resolve(GetExcelTargetFileName(paths::fromStored(s->CNN), sheet));
    QString name = sheet.trimmed();
    if (name.endsWith(QLatin1Char('$')))
        name.chop(1);
    if (!QFileInfo::exists(path)) {
        if (CreateExcelTargetWorkbook(sourceIndex, path, name))
            return true;
        message = GetText(9843).arg(path);
        return false;
    }
    // An existing workbook is the user's: one that cannot be read or lacks the
    // sheet is never made anew over its contents.
    QStringList sheets;
    if (ReadXlsxSheetNames(path, sheets))
        for (const QString& n : std::as_const(sheets))
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return true;
    Beep();
    message = GetText(9844).arg(path, name);
    return false;
}

bool CreateExcelSheetTable(const Db& database, int sourceIndex, const QString& sheet)
{
    QString date, tag, value;
    GetExcelColumns(sourceIndex, date, tag, value);
    QString name = sheet.trimmed();
    if (name.endsWith(QLatin1Char('$')))
        name.chop(1);
    const auto quoted = [](QString n) { return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); };
    if (name.isEmpty() || date.trimmed().isEmpty() || tag.trimmed().isEmpty() || value.trimmed().isEmpty())
        return false;
    return ExecuteSql(database, SqlStatement(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoted(name) +
                                             QStringLiteral(" (") + quoted(date.trimmed()) + QStringLiteral(" text,") +
                                             quoted(tag.trimmed()) + QStringLiteral(" text,") + quoted(value.trimmed()) +
                                             QStringLiteral(" double )")));
}

void EnsureTextTargetFile(
    int sourceIndex, const QString& table, double start, int periodMinutes, QString& path, bool& exists)
{
    path.clear();
    exists = false;
    const SourceTableEntry* s = SourceAt(sourceIndex);
    if (!s)
        return;
    if (!FindTextSourceFile(*s, table, start, path)) {
        path = paths::folderOf(path) + paths::baseName(path) + NewTextTargetExtension();
        const QString separator = GetTextSeparator(path);
        QString header;
        if (s->FMT == 1) {
            header = BuildTimeColumnsHeader(periodMinutes, separator) + separator;
        } else {
            const auto q = [](const QString& t) { return QLatin1Char('"') + t.trimmed().toUpper() + QLatin1Char('"'); };
            header = q(QStringLiteral("DATUM")) + separator + q(s->TCOL) + separator + q(s->VCOL);
        }
        AppendLinesToFile(path, {header});
    }
    exists = QFileInfo(path).isFile();
}

}  // namespace voran
