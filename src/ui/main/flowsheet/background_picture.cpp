// The background picture under the flowsheet.
#include "ui/main/flowsheet/flowsheet_painter.h"

#include "core/util/util.h"
#include "ui/main/pictures/image_library.h"

#include <cstdlib>

namespace voran {

bool IsBackgroundPictureShown(const FlowsheetLayout& l)
{
    if (l.PictureName.trimmed().isEmpty())
        return false;
    if (IsNearZero(std::abs(l.PictureX2 - l.PictureX1)) || IsNearZero(std::abs(l.PictureY2 - l.PictureY1)))
        return false;
    // A picture deleted from the library is not drawn, even though the
    // window still holds its last copy.
    return IsImageInLibrary(l.PictureName);
}

bool FlowsheetPainter::DrawBackgroundPicture()
{
    const FlowsheetLayout& l = layout_;
    if (!IsBackgroundPictureShown(l))
        return false;
    if (backgroundPicture_ && !backgroundPicture_->isNull())
        canvas_.picture(GetPictureRect(view_, l), *backgroundPicture_);
    ExtendExtents(view_, l.PictureX1, l.PictureY1, l.PictureX2, l.PictureY2);
    return true;
}

}  // namespace voran
