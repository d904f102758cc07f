#include "exchange/export_tags.h"

namespace voran {

void SplitTagAndUnit(const QString& text, const QString& defaultUnit, QString& tag, QString& unit, bool tagWithoutUnit)
{
    tag.clear();
    unit.clear();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    const qsizetype open = trimmed.indexOf(QLatin1Char('['));
    if (open < 0 && !tagWithoutUnit)
        return;
    const QString name = (open < 0 ? trimmed : trimmed.left(open)).trimmed();
    const QString rest = open < 0 ? QString() : trimmed.mid(open + 1);
    if (name.isEmpty() || (rest.isEmpty() && !tagWithoutUnit))
        return;
    const qsizetype close = rest.indexOf(QLatin1Char(']'));
    QString found = (close < 0 ? rest : rest.left(close)).trimmed();
    if (found.isEmpty())
        found = defaultUnit;
    if (found.isEmpty() && !tagWithoutUnit)
        return;
    tag = name;
    unit = found.toUpper();
}

}  // namespace voran
