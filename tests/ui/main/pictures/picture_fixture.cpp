#include "picture_fixture.h"

#include "core/config/app_state.h"
#include "support/test_env.h"
#include "ui/main/pictures/image_library.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

namespace voran::test {

QImage TwoColourPicture(int w, int h, QColor left, QColor right)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(right);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h, left);
    return image;
}

QByteArray GifFileBytes()
{
    static const unsigned char bytes[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x28, 0x00, 0x1e, 0x00, 0xf0, 0x00, 0x00, 0xff,
        0x00, 0x00, 0x00, 0x00, 0xff, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c,
        0x00, 0x00, 0x00, 0x00, 0x28, 0x00, 0x1e, 0x00, 0x00, 0x02, 0x4b, 0x84, 0x8f, 0x99,
        0xc1, 0xed, 0xff, 0x94, 0x94, 0xb0, 0xd6, 0x89, 0x8f, 0xdd, 0x2d, 0x67, 0xce, 0x79,
        0x18, 0xb8, 0x89, 0x13, 0x69, 0x99, 0x14, 0x0a, 0xa9, 0x0a, 0xdb, 0xba, 0x08, 0x1c,
        0xc9, 0x1a, 0xdd, 0xd9, 0x06, 0x9e, 0xeb, 0x3c, 0xa3, 0xdb, 0xfd, 0x82, 0x80, 0x5f,
        0x80, 0x68, 0x44, 0x0e, 0x83, 0x49, 0xe6, 0xd2, 0xf7, 0xb4, 0x35, 0xa1, 0x3c, 0x65,
        0xd5, 0x79, 0xa5, 0xe2, 0xac, 0x5b, 0x6c, 0x57, 0x4b, 0xe3, 0x86, 0xbd, 0x63, 0x30,
        0xac, 0x00, 0x00, 0x3b
    };
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

QByteArray PictureFileBytes(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QString WritePictureFile(const QImage& image, const QString& folder, const QString& fileName, const char* format)
{
    const QString path = folder + fileName;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(PictureFileBytes(image, format));
    return path;
}

void StartImagesFolder(const QString& name)
{
    gFolders = FolderSet{};
    gFolders.Root = freshFolder(name);
    gFolders.Conf = freshFolder(name + QStringLiteral("/CONF"));
    gFolders.Logbook = freshFolder(name + QStringLiteral("/LOGBOOK"));
    RefreshImageIds();
}

void StorePicture(const QString& id, int w, int h, const QString& description)
{
    ImageRecord record;
    record.Id = id;
    record.Description = description;
    record.Width = w;
    record.Height = h;
    record.Bytes = PictureFileBytes(TwoColourPicture(w, h), "BMP") + QByteArray(1, '\0');
    ASSERT_TRUE(StoreImageRecord(record, IsImageInLibrary(id))) << id.toStdString();
}

}  // namespace voran::test
