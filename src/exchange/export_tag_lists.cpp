#include "exchange/export_tag_lists.h"

#include "core/messages/messages.h"
#include "core/util/util.h"
#include "exchange/export_variable_lists.h"

#include <QStringList>

namespace voran {

namespace {

QString quoted(QString field)
{
    return QLatin1Char('"') + field.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString record(const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields)
        out.append(quoted(f));
    return out.join(QLatin1Char(','));
}

// An older file goes first, so that a list that cannot be written leaves none.
bool writeList(const QString& path, const QStringList& lines)
{
    DeleteFileQuiet(path);
    return WriteLinesToFile(path, lines);
}

}  // namespace

QString ExportOutputListPath(const QString& folder, const QString& task)
{
    return folder + task + QStringLiteral("_OUT.CSV");
}

QString ExportInputListPath(const QString& folder, const QString& task)
{
    return folder + task + QStringLiteral("_IN.CSV");
}

bool WriteExportOutputList(const QString& path, const ResultVariableList& list)
{
    QStringList lines{record({QStringLiteral("Voranid"), QStringLiteral("Popis"), QStringLiteral("EuNazev"),
                              QStringLiteral("Min"), QStringLiteral("Max")})};
    for (const ResultEntry& e : list.Entries)
        if (!e.Tag.isEmpty() && e.ValueKind != QLatin1String("M"))
            lines.append(record({e.Tag, e.Description, e.Unit}));
    return writeList(path, lines);
}

bool WriteExportInputList(const QString& path, const ResultVariableList& list)
{
    QStringList lines{record({QStringLiteral("Voranid"), QStringLiteral("Tagname"), QStringLiteral("Popis"),
                              QStringLiteral("EuNazev")})};
    for (const ResultEntry& e : list.Entries)
        if (!e.ImportTag.isEmpty())
            lines.append(record({e.Tag, e.ImportTag, e.Description, e.ImportUnit}));
    return writeList(path, lines);
}

void WriteExportTagLists(const QString& folder, const QString& task, const ResultVariableList& list)
{
    const QString input = ExportInputListPath(folder, task);
    if (!WriteExportInputList(input, list))
        AppendToLog(gRunFiles.RunLog, GetText(9972).arg(input));
    const QString output = ExportOutputListPath(folder, task);
    if (!WriteExportOutputList(output, list))
        AppendToLog(gRunFiles.RunLog, GetText(9972).arg(output));
}

}  // namespace voran
