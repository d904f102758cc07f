#include "exchange/export_targets.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/platform/platform.h"
#include "sources/sources.h"

#include <QFileInfo>

namespace voran {

QString GetTargetSheetName(int targetIndex)
{
    QString sheet;
    if (targetIndex >= 1 && targetIndex <= gTargets.Count)
        sheet = gTargets[targetIndex].VTAB.trimmed();
    if (sheet.isEmpty())
        sheet = QLatin1String(kExcelTargetSheet);
    if (!sheet.endsWith(QLatin1Char('$')))
        sheet += QLatin1Char('$');
    return sheet;
}

void GetExcelColumns(int sourceIndex, QString& date, QString& tag, QString& value)
{
    date.clear();
    tag.clear();
    value.clear();
    if (sourceIndex < 0 || sourceIndex > gSources.Count)
        return;
    const SourceTableEntry& s = gSources[sourceIndex];
    date = s.DCOL;
    if (s.FMT == 1) {
        tag = QStringLiteral("TAGNAME");
        value = QStringLiteral("TAGVALUE");
    } else {
        tag = s.TCOL;
        value = s.VCOL;
    }
}

QString GetExcelTargetFileName(const QString& path, const QString& sheet)
{
    QString stem = path.trimmed();
    const int dot = stem.lastIndexOf(QLatin1Char('.'));
    // A dot inside a folder name is no extension.
    if (dot > stem.lastIndexOf(QLatin1Char('/')) && dot > stem.lastIndexOf(QLatin1Char('\\')))
        stem.truncate(dot);
    QString name = sheet.trimmed();
    if (name.endsWith(QLatin1Char('$')))
        name.chop(1);
    return stem + QLatin1Char('_') + name + QStringLiteral(".xlsx");
}

QString TextFileListSeparator()
{
    QString text;
    ReadIniValue(ProgramConfigPath(), QStringLiteral("SOURCES"), QStringLiteral("LISTSEPARATOR"), text);
    // A ";" starts a comment in the settings file, so the separators are
    // named by words there.
    text = text.trimmed();
    if (text == QLatin1String(",") || text.compare(QLatin1String("COMMA"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(",");
    if (text.compare(QLatin1String("SEMICOLON"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(";");
    if (text.compare(QLatin1String("TAB"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("\t");
    const QString separator = GetListSeparator();
    return separator.isEmpty() ? QStringLiteral(";") : separator;
}

QString GetTextSeparator(const QString& path)
{
    if (QFileInfo(path.trimmed()).suffix().compare(QLatin1String("CSV"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(",");
    return TextFileListSeparator();
}

QString NewTextTargetExtension()
{
    return TextFileListSeparator() == QLatin1String(",") ? QStringLiteral(".CSV") : QStringLiteral(".TXT");
}

QString BuildTimeColumnsHeader(int periodMinutes, const QString& separator)
{
    const QString sep = separator.isEmpty() ? QStringLiteral(";") : separator;
    if (periodMinutes <= 0)
        return QString();
    QString header;
    for (int k = periodMinutes; k <= 1440; k += periodMinutes) {
        const int minutes = k % 1440;
        header += sep + QStringLiteral("%1:%2:00").arg(minutes / 60, 2, 10, QLatin1Char('0'))
                            .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    return header;
}

void GetDbaseTargetFile(const SourceTableEntry& s, const QString& table, double start, QString& folder, QString& file)
{
    folder = s.CNN;
    file = table.trimmed();
    if (s.FMT == 0)
        return;
    const QString letter = QStringLiteral("DHPxM").mid(s.BASIS, 1);
    QString dated = FormatDbfFileName(letter, start).mid(2);
    if (dated.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive))
        dated.chop(4);
    file = FileTableName(file) + dated;
    const QString kaldorian = FormatKaldorianFileName(letter, s.CNN, start);
    if (!kaldorian.isEmpty())
        folder = kaldorian;
}

QStringList DbaseTargetValueFields(int basis, double start)
{
    // The same columns the reader of dBASE sources looks for.
    QStringList fields;
    BuildTimeColumnList(source_kind::kDbf, basis, start, &fields);
    return fields;
}

}  // namespace voran
