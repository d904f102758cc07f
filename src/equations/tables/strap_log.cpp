#include "equations/tables/strap_log.h"

#include "core/messages/messages.h"

namespace voran {

namespace {

QStringList& Lines()
{
    static QStringList lines;
    return lines;
}

}  // namespace

void LogStrapProblem(const QString& tableName, const QString& tableId, const QString& reason)
{
    const QString line = tableName + QStringLiteral(" table '") + tableId + QStringLiteral("': ") + reason;
    QStringList& lines = Lines();
    lines.append(line);
    if (lines.size() > 100)
        lines.removeFirst();
    AppendToLog(QString(), line);
}

const QStringList& StrapProblemLines()
{
    return Lines();
}

}  // namespace voran
