#include "core/db/access_file.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace voran {

QString gMdbToolsFolder;

namespace {

constexpr int kToolTimeoutMs = 120000;
const char* const kDateFormat = "%Y-%m-%d %H:%M:%S";

QString ToolPath(const QString& tool)
{
    return gMdbToolsFolder.isEmpty() ? tool : QDir(gMdbToolsFolder).filePath(tool);
}

// Runs one of the tools and gives its standard output.
bool RunTool(const QString& tool, const QStringList& arguments, QByteArray& output, QString& error)
{
    QProcess process;
    process.start(ToolPath(tool), arguments);
    if (!process.waitForStarted()) {
        error = QStringLiteral("%1 cannot be started (mdbtools is not installed): %2").arg(tool, process.errorString());
        return false;
    }
    process.closeWriteChannel();
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        error = QStringLiteral("%1 did not finish").arg(tool);
        return false;
    }
    output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = QStringLiteral("%1 failed: %2").arg(tool, QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return false;
    }
    return true;
}

}  // namespace

bool ParseMdbExport(const QByteArray& bytes, AccessTable& out)
{
    out = AccessTable{};
    const QString text = QString::fromUtf8(bytes);
    QList<QVariantList> records;
    QVariantList record;
    QString field;
    bool quoted = false;    // the field began with a quote
    bool inQuotes = false;  // inside the quotes now
    bool any = false;       // the record has begun
    auto endField = [&] {
        // A quoted empty field is an empty text, an unquoted one NULL. The
        // SQL drivers bind a null QString as NULL, so the text must not be null.
        if (quoted)
            record.append(QVariant(field.isNull() ? QStringLiteral("") : field));
        else
            record.append(field.isEmpty() ? QVariant() : QVariant(field));
        field.clear();
        quoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"' && field.isEmpty() && !quoted) {
            quoted = inQuotes = any = true;
        } else if (c == u',') {
            endField();
            any = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            if (any || !field.isEmpty()) {
                endField();
                records.append(record);
            }
            record.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (inQuotes)
        return false;
    if (any || !field.isEmpty()) {
        endField();
        records.append(record);
    }
    if (records.isEmpty())
        return true;
    for (const QVariant& name : records.takeFirst())
        out.columns.append(name.toString());
    for (QVariantList& row : records) {
        while (row.size() < out.columns.size())
            row.append(QVariant());
        out.rows.append(row);
    }
    return true;
}

bool ListAccessTables(const QString& path, QStringList& tables, QString& error)
{
    tables.clear();
    QByteArray output;
    if (!RunTool(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path}, output, error))
        return false;
    for (const QString& line : QString::fromUtf8(output).split(u'\n')) {
        if (!line.trimmed().isEmpty())
            tables.append(line.trimmed());
    }
    return true;
}

bool ReadAccessTable(const QString& path, const QString& table, AccessTable& out, QString& error)
{
    QByteArray output;
    const QString format = QString::fromLatin1(kDateFormat);
    if (!RunTool(QStringLiteral("mdb-export"),
                 {QStringLiteral("-D"), format, QStringLiteral("-T"), format, path, table}, output, error))
        return false;
    if (!ParseMdbExport(output, out)) {
        error = QStringLiteral("mdb-export gave an unreadable table %1").arg(table);
        return false;
    }
    return true;
}

}  // namespace voran
