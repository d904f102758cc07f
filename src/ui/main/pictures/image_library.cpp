/*
 * Keeps pictures in the table IMAG and turns their stored bytes into images and sizes. Name
 * lookups go through one cached ID list, which storing and deleting drop, so the next lookup reads
 * the file again. Placing a picture runs the lookup, the record read and the decoding in that
 * order, and the holder changes only when all three succeed.
 */
#include "ui/main/pictures/image_library.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace voran {

namespace {

const QString kImagesFile = QStringLiteral("VIMAG.MDB");

// The list of IDs as last read, and the file it was read from.
struct IdCache {
    bool Valid = false;
    QString Path;
    QStringList Ids;
    QStringList Keys;  // folded, in the order of Ids
};

IdCache& idCache()
{
    static IdCache cache;
    return cache;
}

// Reads the list again only after a refresh or when the database path has changed. The result
// refers to the shared cache, so a later refresh empties what the caller sees; ImageIds()
// therefore hands out a copy.
const IdCache& currentIds()
{
    IdCache& cache = idCache();
    const QString path = ImagesDatabasePath();
    if (cache.Valid && cache.Path == path)
        return cache;
    cache = IdCache{};
    cache.Path = path;
    // Set before the query, so a failed read is kept as an empty list and not repeated until
    // RefreshImageIds().
    cache.Valid = true;
    Table2D<QString> list(0, 1);
    if (!ListImageIds(QStringLiteral("IMAG"), list))
        return cache;
    for (int r = 0; r <= list.Upper1(); ++r) {
        const QString id = list(r, 0).trimmed();
        if (id.isEmpty())
            continue;
        cache.Ids.append(id);
        // Ids and Keys grow together and blank IDs are skipped in both, so one index fits both
        // lists.
        cache.Keys.append(FoldedKey(id));
    }
    return cache;
}

}  // namespace

QString ImagesDatabasePath()
{
    return paths::resolve(paths::databaseFile(paths::join(gFolders.Conf, kImagesFile)));
}

QString ImagesDatabaseName()
{
    return paths::databaseFile(kImagesFile);
}

bool ImagesDatabaseExists()
{
    return QFileInfo(ImagesDatabasePath()).isFile();
}

bool OpenImagesDatabase(Db& db)
{
    return OpenOrCreateDatabase(paths::join(gFolders.Conf, kImagesFile), QStringLiteral("IMAG"), db, true);
}

QStringList ImageIds()
{
    // Asked before the cache, so a file that has gone gives an empty list even while the cache is
    // still valid.
    if (!ImagesDatabaseExists())
        return {};
    return currentIds().Ids;
}

void RefreshImageIds()
{
    idCache() = IdCache{};
}

bool IsImageInLibrary(const QString& name)
{
    if (name.trimmed().isEmpty() || !ImagesDatabaseExists())
        return false;
    return currentIds().Keys.contains(FoldedKey(name.trimmed()));
}

bool ReadImageRecord(const QString& name, ImageRecord& record)
{
    if (!ImagesDatabaseExists()) {
        Beep();
        return false;
    }
    Db db = Db::openFile(ImagesDatabasePath(), false, nullptr, true);
    QString columns = QStringLiteral("ID,DESCR,WPX,HPX,BYTES");
    const Recordset rs = OpenRecordset(db, SqlSelectImageById(name.trimmed(), columns));
    // The rows are already held by the recordset, so the file can be closed before they are
    // checked.
    db.close();
    if (!rs.valid || rs.rows.isEmpty() || rs.rows.first().size() < 5) {
        Beep();
        return false;
    }
    const QVariantList& row = rs.rows.first();
    record.Id = row.at(0).toString().trimmed();
    record.Description = row.at(1).isNull() ? QString() : row.at(1).toString();
    record.Width = row.at(2).toInt();
    record.Height = row.at(3).toInt();
    // A record without a name keeps a single byte, as an empty picture.
    record.Bytes = record.Id.isEmpty() ? QByteArray(1, '\0') : row.at(4).toByteArray();
    return true;
}

bool StoreImageRecord(const ImageRecord& record, bool replace)
{
    Db db;
    if (!OpenImagesDatabase(db))
        return false;
    bool ok = db.connection().transaction();
    bool replaced = true;
    // A failed delete skips the insert below, leads to the rollback and causes the beep. When the
    // transaction does not start, replaced stays true and there is no beep here.
    if (ok && replace)
        replaced = ExecuteDML(db, SqlDeleteImage(record.Id), true);
    const SqlStatement insert(QStringLiteral("INSERT INTO IMAG (ID,DESCR,WPX,HPX,BYTES) VALUES(?,?,?,?,?)"),
                              {record.Id, TextOrNull(record.Description), record.Width, record.Height, record.Bytes});
    // The record to replace being gone, nothing is stored.
    ok = ok && replaced && ExecuteDML(db, insert, true);
    ok = ok && db.connection().commit();
    if (!ok)
        db.connection().rollback();
    db.close();
    RefreshImageIds();
    if (!replaced)
        Beep();
    return ok;
}

bool DeleteImageRecord(const QString& name)
{
    Db db;
    if (!OpenImagesDatabase(db))
        return false;
    const bool deleted = ExecuteDML(db, SqlDeleteImage(name.trimmed()), true);
    db.close();
    RefreshImageIds();
    return deleted;
}

bool InputImageFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    content.append('\0');
    // Assigned only after a full read, so a failure leaves the caller's bytes alone. An empty file
    // gives a single 0 byte, which decodes to a null image.
    bytes = content;
    return true;
}

QImage DecodePictureBytes(const QByteArray& bytes)
{
    QByteArray file = bytes;
    // Removes one 0 at most, so zeros that end the picture file itself stay.
    if (file.endsWith('\0'))
        file.chop(1);
    if (file.isEmpty())
        return {};
    // Naming the format keeps out the other formats that Qt could recognise by itself.
    for (const char* format : {"BMP", "GIF", "JPEG"}) {
        const QImage image = QImage::fromData(file, format);
        if (!image.isNull())
            return image;
    }
    return {};
}

QSizeF PictureHimetricSize(QSize pixels, double twipsPerPixelX, double twipsPerPixelY)
{
    // An inch has 1440 twips and 2540 HIMETRIC units: 100 pixels at 15 twips are 1500 twips, about
    // 2645.83 units.
    return QSizeF(pixels.width() * twipsPerPixelX / 1440.0 * 2540.0,
                  pixels.height() * twipsPerPixelY / 1440.0 * 2540.0);
}

bool HimetricToPixels(double heightHimetric, double widthHimetric, double twipsPerPixelX, double twipsPerPixelY,
                      int& heightPixels, int& widthPixels)
{
    // Cleared first, so each early return leaves 0 x 0. A single size of 0 is accepted and gives 0
    // pixels for that side.
    heightPixels = 0;
    widthPixels = 0;
    if (heightHimetric == 0 && widthHimetric == 0)
        return false;
    if (twipsPerPixelX <= 0 || twipsPerPixelY <= 0)
        return false;
    const double widthTwips = widthHimetric / 2540.0 * 1440.0;
    const double heightTwips = heightHimetric / 2540.0 * 1440.0;
    widthPixels = int(std::nearbyint(widthTwips / twipsPerPixelX));
    heightPixels = int(std::nearbyint(heightTwips / twipsPerPixelY));
    return true;
}

bool PlacePicture(PlacedPicture& holder, const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    // Checked before the read, so that an unknown name goes to the log without the beep of
    // ReadImageRecord().
    if (!IsImageInLibrary(name)) {
        WriteDebugLog({QStringLiteral("PlacePicture - Invalid picture ") + name});
        return false;
    }
    ImageRecord record;
    if (!ReadImageRecord(name, record))
        return false;
    const QImage image = DecodePictureBytes(record.Bytes);
    if (image.isNull()) {
        Beep();
        return false;
    }
    // Takes the ID as stored, which may differ in case from the name asked for.
    holder.Name = record.Id;
    holder.Image = image;
    return true;
}

}  // namespace voran
