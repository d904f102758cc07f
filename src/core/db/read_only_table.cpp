#include "core/db/read_only_table.h"

#include "core/db/db_handle.h"
#include "core/platform/paths.h"
#include "core/task/table_from_rows.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace voran {

StringTable ReadTableReadOnly(const QString& mdbPath, const SqlStatement& statement, int columns)
{
    const QString path = paths::resolve(paths::databaseFile(mdbPath));
    if (statement.isRefused() || statement.isEmpty() || !QFileInfo(path).isFile())
        return EmptyStringTable(columns);
    Db db = Db::openFile(path, false, nullptr, true);
    QList<QStringList> rows;
    if (db.isOpen()) {
        QSqlQuery query(db.connection());
        query.setForwardOnly(true);
        if (query.prepare(statement.text)) {
            for (const QVariant& v : statement.values)
                query.addBindValue(v);
            if (query.exec())
                while (query.next()) {
                    QStringList row;
                    for (int c = 0; c < columns; ++c)
                        row.append(query.value(c).toString());
                    rows.append(row);
                }
        }
    }
    db.close();
    return TableFromRows(rows, columns);
}

}  // namespace voran
