#pragma once
// Measuring flowsheet texts. Every text of the flowsheet is measured and drawn
// with the same QFont, so measured sizes are drawn sizes. Sizes are points
// at 96 pixels per inch; the font system grants whole pixel heights, and the
// granted size (the pixel height in points) is what fitting reports back.

#include <QFont>
#include <QHash>
#include <QSizeF>
#include <QString>

namespace voran {

// The family that draws a configured font name: the Arial families of the
// character sets (and an empty name) become Liberation Sans, which has
// Arial's metrics.
QString FlowsheetFontFamily(const QString& configured);

class TextMeasurer {
public:
    explicit TextMeasurer(const QString& family = QString());

    const QString& family() const { return family_; }
    // The font of a size in points.
    QFont font(double size) const;
    // The size the font system grants for a requested size.
    double grantedSize(double size) const;
    // Width and height in pixels of a one-line text at a size; texts measured
    // before come from a cache keyed by font, size and text.
    QSizeF measure(const QString& text, double size);

private:
    struct Key {
        QString family;
        int pixelSize;
        QString text;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.family, k.pixelSize, k.text); }

    QString family_;
    QHash<Key, QSizeF> cache_;
};

// The measurer of the flowsheet font configured now (gCfg.FontName).
TextMeasurer& FlowsheetTextMeasurer();

}  // namespace voran
