#pragma once
// The images database VIMAG.DB in the configuration folder (table IMAG): one
// record per picture with its name (ID, at most 16 characters, unique without
// regard to case), a description, its size in screen pixels when it was
// stored and the whole picture file (BMP, GIF or JPEG) followed by one 0
// byte. Every operation opens the file and closes it again. Names are always
// compared whole and without regard to case: "%" and "_" in a name are plain
// characters.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace voran {

class Db;

inline constexpr int kImageIdLength = 16;
inline constexpr int kImageDescriptionLength = 32;

// The file of the images database as the program opens it, and the name
// under which messages and captions show it.
QString ImagesDatabasePath();
QString ImagesDatabaseName();
bool ImagesDatabaseExists();

// Opens (creating when missing) the images database with its table IMAG;
// false, reported, when that fails.
bool OpenImagesDatabase(Db& db);

struct ImageRecord {
    QString Id;
    QString Description;
    int Width = 0;   // pixels (WPX)
    int Height = 0;  // pixels (HPX)
    QByteArray Bytes;  // the file and its trailing 0
};

// The IDs of every stored picture, ordered by ID; empty without the
// database. The list is read once and kept until the library changes it or
// RefreshImageIds() is called, so that every redraw may ask it.
QStringList ImageIds();
void RefreshImageIds();
// True when the database holds a picture of that name (case ignored).
bool IsImageInLibrary(const QString& name);

// Reads the whole record of a picture; false (with the beep, the record
// untouched) when there is no such record or it cannot be read.
bool ReadImageRecord(const QString& name, ImageRecord& record);

// Stores the record under its ID. With `replace` an existing record of that
// name (case ignored) is deleted first, in the same transaction as the
// insert: when the insert fails, the old record is still there. False, with
// the failure reported, when nothing was stored.
bool StoreImageRecord(const ImageRecord& record, bool replace);
// Deletes the picture of that name; false (silently) when no record was
// deleted, and when the database cannot be opened (reported).
bool DeleteImageRecord(const QString& name);

// A picture file as it is stored: its bytes followed by one 0 byte; false
// when the file cannot be read.
bool InputImageFile(const QString& path, QByteArray& bytes);
// The picture held by stored bytes (the trailing byte is ignored); a null
// image when they hold no BMP, GIF or JPEG picture.
QImage DecodePictureBytes(const QByteArray& bytes);

// The HIMETRIC size (1/100 mm) of a picture as the screen shows it: its
// pixels at the screen's twips per pixel.
QSizeF PictureHimetricSize(QSize pixels, double twipsPerPixelX, double twipsPerPixelY);
// A size in HIMETRIC units as whole pixels of a screen with the given twips
// per pixel (halves to the even neighbour); false and 0 x 0 when both sizes
// are 0.
bool HimetricToPixels(double heightHimetric, double widthHimetric, double twipsPerPixelX, double twipsPerPixelY,
                      int& heightPixels, int& widthPixels);

// The picture placed under the flowsheet: decoded once when it is placed, so
// that a redraw paints it without reading the database again.
struct PlacedPicture {
    QString Name;
    QImage Image;
};
// Loads the named picture into the holder. An empty name does nothing; a
// name the library does not hold leaves the holder as it was and writes
// "PlacePicture - Invalid picture <name>" to the debug log; a record that
// cannot be read or decoded beeps. True when the holder holds the picture.
bool PlacePicture(PlacedPicture& holder, const QString& name);

}  // namespace voran
