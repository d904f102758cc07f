#include "properties/components/component_resolution.h"

#include "core/db/db.h"
#include "core/task/task.h"

namespace voran {

void ListUnresolvedComponents(QList<int>& found, QList<int>& notFound, QList<int>& withoutName)
{
    found.clear();
    notFound.clear();
    withoutName.clear();
    ComponentList& c = gTask.Components;
    for (int i = 1; i <= c.Count; ++i) {
        const QString name = ValueAt(c.DatabaseName, i).trimmed();
        if (name.isEmpty()) {
            withoutName.append(i);
            continue;
        }
        if (ValueAt(c.DatabaseId, i) > 0) {
            found.append(i);
            continue;
        }
        bool known = false;
        if (OpenComponentsDatabase()) {
            const QStringList row =
                RetrieveRowValues_JET(gChemDb.database, SqlSelectComponentByName(name), false, &known);
            known = known && row.size() >= 2 && row.at(0).toInt() > 0;
            if (known && i < c.DatabaseId.size() && i < c.DatabaseType.size()) {
                c.DatabaseId[i] = row.at(0).toInt();
                c.DatabaseType[i] = row.at(1).toInt();
            }
        }
        (known ? found : notFound).append(i);
    }
}

}  // namespace voran
