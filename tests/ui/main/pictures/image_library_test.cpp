// The images database: stored bytes and sizes, look-up by whole name without
// regard to case, replacing in one transaction, and placing a picture.
#include "picture_fixture.h"

#include "core/config/app_state.h"
#include "support/test_env.h"
#include "ui/main/pictures/image_library.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace voran;

namespace {

class ImageLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartImagesFolder(QStringLiteral("imagelib"));
        test::recorder().clear();
    }
    void TearDown() override
    {
        gFolders = FolderSet{};
        RefreshImageIds();
        test::recorder().clear();
    }
    static QString description(const QString& name)
    {
        ImageRecord record;
        record.Description = QStringLiteral("(none)");
        ReadImageRecord(name, record);
        return record.Description;
    }
};

TEST_F(ImageLibraryTest, EachFormatIsReadWithItsTrailingZeroByte)
{
    const QImage picture = test::TwoColourPicture(40, 30);
    const struct {
        const char* format;
        QByteArray file;
    } files[] = {{"BMP", test::PictureFileBytes(picture, "BMP")},
                 {"GIF", test::GifFileBytes()},
                 {"JPEG", test::PictureFileBytes(picture, "JPEG")}};
    for (const auto& f : files) {
        const QString path = test::home() + QStringLiteral("p.") + f.format;
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.file);
        out.close();
        QByteArray bytes;
        ASSERT_TRUE(InputImageFile(path, bytes)) << f.format;
        EXPECT_EQ(bytes, f.file + QByteArray(1, '\0')) << f.format;
        const QImage decoded = DecodePictureBytes(bytes);
        ASSERT_EQ(decoded.size(), QSize(40, 30)) << f.format;
        // JPEG keeps the colours only nearly.
        EXPECT_GT(decoded.pixelColor(5, 15).red(), 200) << f.format;
        EXPECT_GT(decoded.pixelColor(35, 15).blue(), 200) << f.format;
        EXPECT_LT(decoded.pixelColor(35, 15).red(), 50) << f.format;
    }
    EXPECT_TRUE(DecodePictureBytes(QByteArray("not a picture") + '\0').isNull());
    QByteArray none;
    EXPECT_FALSE(InputImageFile(test::home() + QStringLiteral("missing.bmp"), none));
}

TEST_F(ImageLibraryTest, HimetricSizesBecomeScreenPixels)
{
    int h = -1, w = -1;
    EXPECT_TRUE(HimetricToPixels(1270, 2540, 15, 15, h, w));
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 48);
    EXPECT_FALSE(HimetricToPixels(0, 0, 15, 15, h, w));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    // A picture's pixels at the screen's resolution come back whole.
    const QSizeF himetric = PictureHimetricSize(QSize(400, 300), 15, 15);
    EXPECT_DOUBLE_EQ(himetric.width(), 400 * 15 / 1440.0 * 2540);
    EXPECT_TRUE(HimetricToPixels(himetric.height(), himetric.width(), 15, 15, h, w));
    EXPECT_EQ(QSize(w, h), QSize(400, 300));
}

TEST_F(ImageLibraryTest, NamesAreFoundWholeWithoutRegardToCase)
{
    EXPECT_TRUE(ImageIds().isEmpty());
    EXPECT_FALSE(IsImageInLibrary(QStringLiteral("PLANT")));
    test::StorePicture(QStringLiteral("Plant"), 8, 6, QStringLiteral("mixed case"));
    test::StorePicture(QStringLiteral("P_1"), 8, 6, QStringLiteral("underscore"));
    test::StorePicture(QStringLiteral("PX1"), 8, 6, QStringLiteral("letter"));
    test::StorePicture(QStringLiteral("Q%"), 8, 6, QStringLiteral("percent"));
    EXPECT_EQ(ImageIds(), QStringList({"P_1", "Plant", "PX1", "Q%"}));
    EXPECT_TRUE(IsImageInLibrary(QStringLiteral("PLANT")));
    EXPECT_TRUE(IsImageInLibrary(QStringLiteral("plant")));
    EXPECT_EQ(description(QStringLiteral("pLANT")), QStringLiteral("mixed case"));
    // "%" and "_" are characters of the name, never patterns.
    EXPECT_EQ(description(QStringLiteral("P_1")), QStringLiteral("underscore"));
    EXPECT_EQ(description(QStringLiteral("px1")), QStringLiteral("letter"));
    EXPECT_EQ(description(QStringLiteral("Q%")), QStringLiteral("percent"));
    const int beeps = test::recorder().beeps;
    EXPECT_EQ(description(QStringLiteral("QX")), QStringLiteral("(none)"));
    EXPECT_EQ(description(QStringLiteral("P%")), QStringLiteral("(none)"));
    EXPECT_EQ(test::recorder().beeps, beeps + 2);
    EXPECT_FALSE(IsImageInLibrary(QStringLiteral("P%")));
    EXPECT_FALSE(IsImageInLibrary(QStringLiteral("PA1")));
    // Deleting "P_1" leaves "PX1".
    EXPECT_TRUE(DeleteImageRecord(QStringLiteral("p_1")));
    EXPECT_FALSE(DeleteImageRecord(QStringLiteral("P_1")));
    EXPECT_EQ(ImageIds(), QStringList({"Plant", "PX1", "Q%"}));
}

TEST_F(ImageLibraryTest, AReplacementWhoseInsertFailsKeepsTheOldRecord)
{
    test::StorePicture(QStringLiteral("PLANT"), 8, 6, QStringLiteral("old"));
    ImageRecord record;
    ASSERT_TRUE(ReadImageRecord(QStringLiteral("PLANT"), record));
    EXPECT_EQ(record.Width, 8);
    EXPECT_EQ(record.Height, 6);
    EXPECT_TRUE(record.Bytes.endsWith('\0'));
    // A description longer than its column makes the insert fail after the
    // old record was deleted in the same transaction.
    ImageRecord longer = record;
    longer.Description = QString(kImageDescriptionLength + 1, QLatin1Char('D'));
    EXPECT_FALSE(StoreImageRecord(longer, true));
    EXPECT_FALSE(test::recorder().shown.empty());
    EXPECT_EQ(description(QStringLiteral("PLANT")), QStringLiteral("old"));
    EXPECT_EQ(ImageIds(), QStringList({"PLANT"}));

    ImageRecord renewed = record;
    renewed.Id = QStringLiteral("plant");
    renewed.Description = QStringLiteral("new");
    EXPECT_TRUE(StoreImageRecord(renewed, true));
    ImageRecord stored;
    ASSERT_TRUE(ReadImageRecord(QStringLiteral("PLANT"), stored));
    EXPECT_EQ(stored.Description, QStringLiteral("new"));
    EXPECT_EQ(stored.Bytes, record.Bytes);
    EXPECT_EQ(ImageIds(), QStringList({"plant"}));

    // Without replacing, a taken name is refused and the record stays.
    EXPECT_FALSE(StoreImageRecord(record, false));
    EXPECT_EQ(description(QStringLiteral("PLANT")), QStringLiteral("new"));
    // A record to replace that is gone stores nothing.
    const int beeps = test::recorder().beeps;
    ImageRecord gone = record;
    gone.Id = QStringLiteral("GONE");
    EXPECT_FALSE(StoreImageRecord(gone, true));
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
    EXPECT_FALSE(IsImageInLibrary(QStringLiteral("GONE")));
}

TEST_F(ImageLibraryTest, PlacingAPictureKeepsTheOldOneForAnUnknownName)
{
    test::StorePicture(QStringLiteral("PLANT"), 40, 30);
    PlacedPicture holder;
    EXPECT_FALSE(PlacePicture(holder, QString()));
    EXPECT_TRUE(PlacePicture(holder, QStringLiteral("plant")));
    EXPECT_EQ(holder.Name, QStringLiteral("PLANT"));
    EXPECT_EQ(holder.Image.size(), QSize(40, 30));
    EXPECT_EQ(holder.Image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_FALSE(PlacePicture(holder, QStringLiteral("OTHER")));
    EXPECT_EQ(holder.Name, QStringLiteral("PLANT"));
    EXPECT_EQ(holder.Image.size(), QSize(40, 30));
    EXPECT_TRUE(test::recorder().shown.empty());
}

}  // namespace
