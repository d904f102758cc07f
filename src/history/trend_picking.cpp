#include "history/trend_picking.h"

#include "core/task/task.h"
#include "core/util/util.h"

#include <cmath>

namespace voran {

QString PickedValueText(double value)
{
    if (IsNearZero(value))
        return QStringLiteral("0");
    // Beyond single precision the exponent form, which keeps its twelve characters.
    if (std::fabs(value) >= 3.402823E+38)
        return FormatPattern(value, QStringLiteral("0.000000E+00"));
    QString text = CStrSingle(float(value));
    if (text.startsWith(QLatin1Char('.')))
        text.prepend(QLatin1Char('0'));
    if (text.size() > 11)
        text = FormatSignificant(value, 11);
    return text;
}

QString PickedDateText(double plotted, const QString& period)
{
    if (period != QLatin1String("M"))
        return FormatDateTime16(plotted);
    const QString text = FormatDateTime16(plotted - 27);
    return text.mid(11, 2) == QLatin1String("00") ? text.left(10) : text;
}

}  // namespace voran
