#include "ui/equations/selection/selection_support.h"

#include "core/db/db.h"
#include "core/platform/platform.h"
#include "core/util/util.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>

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

QList<int> ItemsByName(const QList<QString>& names, int count)
{
    count = std::min<int>(count, int(names.size()) - 1);
    if (count < 1)
        return {};
    const QStringList texts(names.begin(), names.begin() + count + 1);
    const QList<int> order = SortIndex(1, texts);
    return order.mid(1);
}

}  // namespace voran
