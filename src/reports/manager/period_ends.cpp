#include "reports/manager/period_ends.h"

#include "core/messages/messages.h"

namespace voran {

QString PeriodEndCaption(const QString& buttonCaption, bool taskOpen)
{
    return taskOpen ? buttonCaption : buttonCaption + QStringLiteral(": ") + GetText(483);
}

QList<bool> DaysOfPeriod(const QString& openingLabel, const QString& closingLabel, const QList<QDate>& days)
{
    const QDate from = QDate::fromString(openingLabel.left(10), QStringLiteral("dd.MM.yyyy"));
    const QDate to = QDate::fromString(closingLabel.left(10), QStringLiteral("dd.MM.yyyy"));
    QList<bool> inside;
    inside.reserve(days.size());
    for (const QDate& day : days)
        inside << (from.isValid() && to.isValid() && day >= from && day <= to);
    return inside;
}

}  // namespace voran
