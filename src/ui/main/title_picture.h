#pragma once
// The title picture of the opening screen and the program's icon, both drawn
// by the program itself.

#include <QIcon>
#include <QPixmap>

namespace voran {

QPixmap TitlePicture();
QIcon ProgramIcon();

}  // namespace voran
