#include "core/messages/db_form_helpers.h"

#include "core/config/app_state.h"
#include "core/db/db_tables.h"
#include "core/db/sql_statement.h"
#include "core/db/sql_users.h"
#include "core/platform/paths.h"
#include "core/task/item_names.h"

#include <QFileInfo>

#include <algorithm>

namespace voran {

namespace {

const QString kImagesFile = QStringLiteral("VIMAG.MDB");

}  // namespace

bool ListImageIds(const QString& table, Table2D<QString>& list)
{
    const QString path = paths::resolve(paths::databaseFile(paths::join(gFolders.Conf, kImagesFile)));
    if (!QFileInfo::exists(path))
        return true;
    const SqlStatement statement = SqlSelectAllById(table, QStringLiteral("ID,DESCR"));
    if (statement.isRefused())
        return false;
    RowTable rows;
    const bool ok = RstLoadSave(gFolders.Conf, kImagesFile, statement.text, rows, true);
    list.Recreate(std::max<int>(int(rows.size()), 1) - 1, 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 2; ++c)
            list(r, c) = rows.at(r).value(c);
    return ok;
}

void InstallImageIdList()
{
    externalNameLists().imageIds = [] {
        Table2D<QString> list(0, 1);
        QStringList ids;
        if (ListImageIds(QStringLiteral("IMAG"), list))
            for (int r = 0; r <= list.Upper1(); ++r)
                if (!list(r, 0).isEmpty())
                    ids.append(list(r, 0));
        return ids;
    };
}

int GetFieldSize(const QSqlField& field, int minimum)
{
    int size = std::max(field.length(), 0);
    if (size == 0) {
        const QVariant value = field.value();
        if (value.typeId() == QMetaType::QByteArray)
            size = int(value.toByteArray().size());
        else if (!value.isNull())
            size = int(value.toString().size());
    }
    return std::max(size, minimum);
}

}  // namespace voran
