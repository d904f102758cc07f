#pragma once
// Printing a captured picture of a window: the orientation a picture asks
// for, the size it takes when fitted between the margins of a page, and the
// painting itself. Margins and printed sizes are in twips of the device.

#include <QSizeF>

class QImage;
class QPainter;

namespace voran {

struct PrintMargins {
    double Left = 500;
    double Right = 500;
    double Top = 1000;
    double Bottom = 500;
};

// 1 portrait or 2 landscape as asked; any other value above 0 beeps and gives
// landscape; 0 or below: landscape for a picture less high than wide.
int ChoosePrintOrientation(int requested, QSizeF picture);
// The picture as large as the free area allows with its aspect ratio kept:
// the full free width when the picture is at least as wide (in ratio) as
// the area or the area has no height, else the full free height.
QSizeF FitPictureSize(QSizeF picture, QSizeF freeArea);
// Paints the picture at (left, top) of the painter's device (a page), fitted
// between the margins; the printed size in twips.
QSizeF PrintPictureFitPage(QPainter& painter, const QImage& picture, const PrintMargins& margins);

}  // namespace voran
