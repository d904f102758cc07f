#include "history/error_management_tasks.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_tasks.h"

namespace voran {

QString ReadConfiguredHistoryDb(const QString& configPath)
{
    const QString section = QStringLiteral("HISTORY");
    QString id;
    GetProfileString(configPath, section, QStringLiteral("TYP"), id, true);
    if (!id.trimmed().isEmpty())
        return id.trimmed();
    GetProfileString(configPath, section, QStringLiteral("DTB"), id, true);
    id = id.trimmed();
    if (!id.isEmpty() && !SetProfileString(configPath, section, QStringLiteral("TYP"), id))
        Beep();
    return id;
}

QList<HistoryTaskEntry> ListErrorManagementTasks(const QString& sourceId)
{
    QList<HistoryTaskEntry> tasks;
    QString message;
    if (!ConnectSqlHistory(QStringLiteral("SQL"), sourceId, message))
        return tasks;
    gTaskData.HistoryDtb = sourceId;
    gHistoryDb.ExistsAtOpen = true;
    if (!HistTableExists(HistTableName(QStringLiteral("HIST5")))) {
        Beep();
        gTaskData.HistoryDtb.clear();
        return tasks;
    }
    const QString hist5 = HistTableName(QStringLiteral("HIST5"));
    const QString hist = HistTableName(QStringLiteral("HIST"));
    const auto logHolds = [&](const QString& condition) {
        return QStringLiteral(" EXISTS (SELECT 1 FROM ") + hist5 + QStringLiteral(" H5,") + hist +
               QStringLiteral(" H WHERE H.TID=T.COUNT AND H5.IDX=H.COUNT AND ") + condition + u')';
    };
    const Recordset rs = OpenRecordset(
        HistoryHandle(), SqlStatement(QStringLiteral("SELECT T.TASKNM,T.TASKDSC,T.BDT FROM ") +
                                      HistTableName(QStringLiteral("HIST1")) + QStringLiteral(" T WHERE") +
                                      logHolds(QStringLiteral("H5.NUM=0")) + QStringLiteral(" AND") +
                                      logHolds(QStringLiteral("H5.NUM>0")) + QStringLiteral(" ORDER BY T.TASKNM")));
    for (const QVariantList& row : rs.rows) {
        QString folder = row.value(2).toString().trimmed();
        folder.replace(u'\\', u'/');
        tasks.append({row.value(0).toString().trimmed(), row.value(1).toString().trimmed(), folder});
    }
    return tasks;
}

}  // namespace voran
