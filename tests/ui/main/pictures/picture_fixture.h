#pragma once
// Pictures for the image library's tests: files of the three formats made
// in memory, and an images database in a fresh configuration folder.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace voran::test {

// A picture of w x h pixels, its left half `left` and its right half `right`.
QImage TwoColourPicture(int w, int h, QColor left = Qt::red, QColor right = Qt::blue);
// A GIF file of a 40 x 30 picture, its left half red and its right half
// blue (the program reads GIF files but does not write them).
QByteArray GifFileBytes();
// The picture written as a file of the format ("BMP" or "JPEG").
QByteArray PictureFileBytes(const QImage& image, const char* format);
// Writes the picture as a file of the format into the folder; its path.
QString WritePictureFile(const QImage& image, const QString& folder, const QString& fileName, const char* format);
// Points gFolders at fresh folders (CONF among them) under `name`, without
// an images database, and forgets the cached picture names.
void StartImagesFolder(const QString& name);
// Stores a picture of w x h pixels (as a BMP file) under the name.
void StorePicture(const QString& id, int w, int h, const QString& description = QString());

}  // namespace voran::test
