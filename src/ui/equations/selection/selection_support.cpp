#include "ui/equations/selection/selection_support.h"

#include "core/util/util.h"

#include <algorithm>

namespace voran {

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
