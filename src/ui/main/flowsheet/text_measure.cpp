#include "ui/main/flowsheet/text_measure.h"

#include "core/config/config.h"

#include <QFontMetricsF>

#include <cmath>

namespace voran {

namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;
// Enough for every name and label of a large flowsheet at a few sizes.
constexpr qsizetype kCacheLimit = 50000;

int PixelSizeFor(double size)
{
    return std::max(1, int(std::lround(std::abs(size) * kPixelsPerPoint)));
}

}  // namespace

QString FlowsheetFontFamily(const QString& configured)
{
    const QString name = configured.trimmed();
    if (name.isEmpty() || name.startsWith(QLatin1String("Arial"), Qt::CaseInsensitive))
        return QStringLiteral("Liberation Sans");
    return name;
}

TextMeasurer::TextMeasurer(const QString& family)
    : family_(FlowsheetFontFamily(family))
{
}

QFont TextMeasurer::font(double size) const
{
    QFont f(family_);
    f.setPixelSize(PixelSizeFor(size));
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

double TextMeasurer::grantedSize(double size) const
{
    return PixelSizeFor(size) / kPixelsPerPoint;
}

QSizeF TextMeasurer::measure(const QString& text, double size)
{
    const Key key{family_, PixelSizeFor(size), text};
    const auto it = cache_.constFind(key);
    if (it != cache_.constEnd())
        return *it;
    const QFontMetricsF fm(font(size));
    const QSizeF s(fm.horizontalAdvance(text), fm.height());
    if (cache_.size() >= kCacheLimit)
        cache_.clear();
    cache_.insert(key, s);
    return s;
}

TextMeasurer& FlowsheetTextMeasurer()
{
    static TextMeasurer measurer;
    const QString family = FlowsheetFontFamily(gCfg.FontName);
    if (measurer.family() != family)
        measurer = TextMeasurer(family);
    return measurer;
}

}  // namespace voran
