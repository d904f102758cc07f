// Draws every equipment symbol onto one sheet, for looking at them by eye;
// not a test. Arguments: the PNG file to write, then optionally
// --shape=square|tall|wide (the box each symbol is drawn into: a node-like
// box by default, or one of the chooser's three preview shapes) and
// --czech (the Czech names).
#include "ui/main/flowsheet/canvas.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/symbols/equipment_symbols.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace voran;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: symbol_sheet OUTPUT.png [--shape=square|tall|wide] [--czech]\n");
        return 2;
    }
    QSizeF box(150, 100);
    bool czech = false;
    for (const QString& a : args.mid(1)) {
        if (a == QLatin1String("--shape=square"))
            box = QSizeF(137, 129);
        else if (a == QLatin1String("--shape=tall"))
            box = QSizeF(49, 137);
        else if (a == QLatin1String("--shape=wide"))
            box = QSizeF(137, 49);
        else if (a == QLatin1String("--czech"))
            czech = true;
    }

    constexpr int columns = 9;
    const int rows = (kEquipmentSymbolCount + columns - 1) / columns;
    const QSize cell(210, int(box.height()) + 70);
    QImage sheet(columns * cell.width(), rows * cell.height(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    PainterCanvas canvas(p);
    SymbolSurface surface(canvas, WinRgb(255, 255, 255));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    for (int n = 1; n <= kEquipmentSymbolCount; ++n) {
        const QPoint origin(((n - 1) % columns) * cell.width(), ((n - 1) / columns) * cell.height());
        const QRectF target(origin.x() + (cell.width() - box.width()) / 2, origin.y() + 10, box.width(),
                            box.height());
        SymbolNames names;
        DrawEquipmentSymbol(&surface, n, float(target.left()), float(target.top()), float(target.right()),
                            float(target.bottom()), 0, &names);
        // The box the symbol was asked to fill, as the chooser frames it.
        canvas.box(PixelRect{target.left(), target.top(), target.right(), target.bottom()},
                   Stroke{WinRgb(0, 0, 255), 1, LineStyle::Dot}, Fill{});
        p.setPen(Qt::black);
        p.setFont(font);
        const QRectF caption(origin.x() + 4, target.bottom() + 6, cell.width() - 8, 50);
        p.drawText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   QStringLiteral("%1  %2").arg(n).arg(czech ? names.Czech : names.English));
    }
    p.end();
    if (!sheet.save(args.first())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.first()));
        return 1;
    }
    return 0;
}
