#include "sources/text_source_file.h"

#include "core/platform/platform.h"
#include "core/util/util.h"

#include <QFileInfo>

namespace voran {

QString TextSourceDateKey(double date)
{
    const DateParts d = DatePartsOf(date);
    return QStringLiteral("%1%2%3")
        .arg(d.year, 4, 10, QLatin1Char('0'))
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.day, 2, 10, QLatin1Char('0'));
}

bool FindTextSourceFile(const SourceTableEntry& source, const QString& stem, double date, QString& path)
{
    // The setting names the folder, with or without its closing "/".
    QString base = paths::join(paths::fromStored(source.CNN.trimmed()), stem);
    if (source.FMT == 1)
        base += TextSourceDateKey(date);
    for (const char* extension : {".TXT", ".CSV"}) {
        path = paths::resolve(base + QLatin1String(extension));
        if (QFileInfo(path).isFile())
            return true;
    }
    return false;
}

}  // namespace voran
