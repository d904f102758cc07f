#include "sources/dated_names.h"

#include "core/platform/platform.h"
#include "core/util/util.h"
#include "sources/source_kinds.h"

namespace voran {

namespace {

constexpr int kMinutesPerDay = 1440;

QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// "M_hh_nn" of a minute of the day; minute 1440 is "M_24_00".
QString minuteColumn(int minuteOfDay)
{
    return QStringLiteral("M_") + two(minuteOfDay / 60) + QLatin1Char('_') + two(minuteOfDay % 60);
}

QString joined(const QStringList& list, QStringList* names)
{
    if (names)
        *names = list;
    return list.join(QLatin1Char(','));
}

}  // namespace

int BasisStepMinutes(int kind, int basis)
{
    switch (basis) {
    case 0: return kMinutesPerDay;
    case 1: return 60;
    case 2:
        return kind == source_kind::kSqlServer || kind == source_kind::kMySql || kind == source_kind::kAccess ? 15
                                                                                                                : 30;
    case 3: return 10;
    case 4: return 6;
    case 5: return 5;
    default: return 0;
    }
}

QString FormatTimeColumnName(const SourceTableEntry& source, double date, int periodMinutes)
{
    if (source.FMT != 1)
        return source.VCOL;
    const DateParts p = DatePartsOf(date);
    QString name;
    switch (source.BASIS) {
    case 0: name = QLatin1Char('D') + two(DatePartsOf(date - periodMinutes / double(kMinutesPerDay)).day); break;
    case 1:
        name = source.SRC == source_kind::kOracle ? QStringLiteral("M_") + two(p.hour) + QStringLiteral("_00")
                                                  : QLatin1Char('H') + two(p.hour);
        break;
    case 2:
    case 3:
    case 4: name = minuteColumn(p.hour * 60 + p.minute); break;
    default: break;
    }
    if (name == QLatin1String("H00"))
        return QStringLiteral("H24");
    if (name == QLatin1String("M_00_00"))
        return QStringLiteral("M_24_00");
    return name;
}

QString BuildTimeColumnList(int kind, int basis, double date, QStringList* names)
{
    QStringList list;
    switch (basis) {
    case 0:
        for (int day = 1; day <= DaysInMonth(date); ++day)
            list << QLatin1Char('D') + two(day);
        break;
    case 1:
        for (int hour = 1; hour <= 24; ++hour)
            list << (kind == source_kind::kOracle ? minuteColumn(hour * 60) : QLatin1Char('H') + two(hour));
        break;
    case 2:
    case 4: {
        const int step = BasisStepMinutes(kind, basis);
        for (int minute = step; minute <= kMinutesPerDay; minute += step)
            list << minuteColumn(minute);
        break;
    }
    default: break;
    }
    return joined(list, names);
}

QString BuildTimeSlotList(int kind, int basis, QStringList* names)
{
    QStringList list;
    const int step = BasisStepMinutes(kind, basis);
    if (step > 0)
        for (int minute = 0; minute <= kMinutesPerDay - step; minute += step)
            list << QLatin1Char('T') + two(minute / 60) + two(minute % 60);
    return joined(list, names);
}

QString FormatDbfFileName(const QString& letter, double date)
{
    const QString l = letter.trimmed().toUpper();
    const DateParts p = DatePartsOf(date);
    const QString yymmdd = two(p.year % 100) + two(p.month) + two(p.day);
    if (l == QLatin1String("D"))
        return QStringLiteral("TD") + QString::number(p.year).rightJustified(4, QLatin1Char('0')) + two(p.month) +
               QStringLiteral(".DBF");
    if (l == QLatin1String("H") || l == QLatin1String("P") || l == QLatin1String("M"))
        return QLatin1Char('T') + l + yymmdd + QStringLiteral(".DBF");
    return QString();
}

QString FormatKaldorianFileName(const QString& letter, const QString& path, double date)
{
    const QString l = letter.trimmed().toUpper();
    const bool monthly = l == QLatin1String("H") || l == QLatin1String("P") || l == QLatin1String("M");
    if (!monthly && l != QLatin1String("D"))
        return QString();
    const QString folder = paths::withSlash(paths::fromStored(path.trimmed()));
    if (folder.isEmpty())
        return QString();
    // The components up to the first one named "T"; it must follow another.
    const QStringList parts = folder.split(QLatin1Char('/'));
    bool anyBefore = false;
    int length = 0;
    for (const QString& part : parts) {
        length += int(part.size()) + 1;
        if (part.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0) {
            if (!anyBefore)
                return QString();
            const DateParts p = DatePartsOf(date);
            QString result = folder.left(length) + QString::number(p.year).rightJustified(4, QLatin1Char('0')) +
                             QLatin1Char('/');
            if (monthly)
                result += two(p.month) + QLatin1Char('/');
            return result;
        }
        if (!part.isEmpty())
            anyBefore = true;
    }
    return QString();
}

}  // namespace voran
