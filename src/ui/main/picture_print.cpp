#include "ui/main/picture_print.h"

#include "core/messages/messages.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

namespace voran {

namespace {

constexpr double kTwipsPerInch = 1440;

}  // namespace

int ChoosePrintOrientation(int requested, QSizeF picture)
{
    if (requested == 1 || requested == 2)
        return requested;
    if (requested > 0) {
        Beep();
        return 2;
    }
    return picture.height() < picture.width() ? 2 : 1;
}

QSizeF FitPictureSize(QSizeF picture, QSizeF freeArea)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    const double ratio = picture.width() / picture.height();
    if (freeArea.height() <= 0 || ratio >= freeArea.width() / freeArea.height())
        return {freeArea.width(), freeArea.width() / ratio};
    return {freeArea.height() * ratio, freeArea.height()};
}

QSizeF PrintPictureFitPage(QPainter& painter, const QImage& picture, const PrintMargins& margins)
{
    const QPaintDevice* device = painter.device();
    const double perTwipX = device->logicalDpiX() / kTwipsPerInch;
    const double perTwipY = device->logicalDpiY() / kTwipsPerInch;
    const QSizeF page(device->width() / perTwipX, device->height() / perTwipY);
    const QSizeF freeArea(std::max(0.0, page.width() - margins.Left - margins.Right),
                          std::max(0.0, page.height() - margins.Top - margins.Bottom));
    const QSizeF printed = FitPictureSize(QSizeF(picture.size()), freeArea);
    painter.drawImage(QRectF(margins.Left * perTwipX, margins.Top * perTwipY, printed.width() * perTwipX,
                             printed.height() * perTwipY),
                      picture);
    return printed;
}

}  // namespace voran
