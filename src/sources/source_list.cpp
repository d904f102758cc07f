#include "sources/source_list.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/platform/platform.h"
#include "sources/register_file.h"
#include "sources/source_kinds.h"

#include <QFileInfo>

namespace voran {

namespace {

int storedNumber(const QString& cell)
{
    bool ok = false;
    const int n = cell.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Rows of ID, SRC, FMT, BASIS, SRV.
QList<RegisteredSource> readRegister(const SqlStatement& statement)
{
    QList<RegisteredSource> found;
    for (const QStringList& c : QuerySourceRegister(statement))
        if (c.size() >= 5)
            found.append({c[0], storedNumber(c[1]), storedNumber(c[2]), storedNumber(c[3]), c[4]});
    return found;
}

}  // namespace

QList<QStringList> QuerySourceRegister(const SqlStatement& statement)
{
    const QString path = SourcesRegisterFile();
    if (gFolders.Conf.isEmpty() || !QFileInfo::exists(path))
        return {};
    Db db = Db::openFile(path, false, nullptr, true);
    if (!db.isOpen())
        return {};
    const Recordset rs = OpenRecordset(db, statement);
    db.close();
    if (!rs.valid || rs.atBofAndEof())
        return {};
    return RecordsetToArray(rs);
}

QList<RegisteredSource> ListRegisteredTargets()
{
    return readRegister(SqlStatement(
        // The join of the target table (source_register.h): the same targets.
        QStringLiteral("SELECT A.ID,B.SRC,B.FMT,B.BASIS,B.SRV FROM SOURCES B, TARGETS A "
                       "WHERE B.ID=A.ID ORDER BY A.ID")));
}

QList<RegisteredSource> ListRegisteredSources()
{
    return readRegister(SqlStatement(QStringLiteral("SELECT ID,SRC,FMT,BASIS,SRV FROM SOURCES ORDER BY casefold(ID)")));
}

QList<RegisteredSource> ListRegisteredSourcesOfKind(const QString& kindKeys)
{
    QVariantList kinds;
    QStringList marks;
    for (const QString& key : kindKeys.split(QLatin1Char(','))) {
        const int kind = SourceKindCode(key);
        if (kind == 0)
            return {};
        kinds << kind;
        marks << QStringLiteral("?");
    }
    return readRegister(SqlStatement(QStringLiteral("SELECT ID,SRC,FMT,BASIS,SRV FROM SOURCES WHERE SRC IN (") +
                                         marks.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY casefold(ID)"),
                                     kinds));
}

}  // namespace voran
