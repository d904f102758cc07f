// The picture under the flowsheet: stretched into its layout rectangle, and
// neither drawn nor counted in the extents without a rectangle or once the
// library no longer holds it.
#include "picture_fixture.h"

#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/task/flowsheet_layout.h"
#include "support/test_env.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/flowsheet_fixture.h"
#include "ui/main/flowsheet/flowsheet_redraw.h"
#include "ui/main/pictures/image_library.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace voran;

namespace {

class BackgroundPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartImagesFolder(QStringLiteral("background"));
        test::StartFlowsheetTask(0, 0, 1.0);
        gTaskFile.Name = QStringLiteral("TEST");
        test::StorePicture(QStringLiteral("PLANT"), 400, 300);
        ASSERT_TRUE(PlacePicture(held, QStringLiteral("PLANT")));
        gLayout.PictureName = QStringLiteral("plant");
        gLayout.PictureX1 = 0;
        gLayout.PictureY1 = 0;
        gLayout.PictureX2 = 800;
        gLayout.PictureY2 = 200;
    }
    void TearDown() override
    {
        gTaskFile.Name.clear();
        gLayout = FlowsheetLayout{};
        gFolders = FolderSet{};
        RefreshImageIds();
    }
    QImage draw()
    {
        QImage image(900, 300, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter p(&image);
        PainterCanvas canvas(p);
        TextMeasurer m;
        FlowsheetPainter painter(canvas, gView, gLayout, m);
        painter.setBackgroundPicture(&held.Image);
        RedrawFlowsheet(painter, true);
        return image;
    }
    RecordingCanvas record()
    {
        RecordingCanvas canvas(QSizeF(900, 300));
        TextMeasurer m;
        FlowsheetPainter painter(canvas, gView, gLayout, m);
        painter.setBackgroundPicture(&held.Image);
        RedrawFlowsheet(painter, true);
        return canvas;
    }
    void expectNoPicture()
    {
        const RecordingCanvas canvas = record();
        EXPECT_TRUE(canvas.figures(Figure::Kind::Picture).isEmpty());
        EXPECT_EQ(gView.MaxX, 0);
        EXPECT_EQ(gView.MaxY, 0);
        ComputeFlowsheetExtents(gView, gLayout, FlowsheetTextMeasurer());
        EXPECT_EQ(gView.MaxX, 0);
        EXPECT_EQ(gView.MaxY, 0);
    }
    PlacedPicture held;
};

TEST_F(BackgroundPicture, IsStretchedIntoItsRectangle)
{
    const QImage image = draw();
    const QColor back = WinToQColor(gCfg.BColor);
    // 400 x 300 pixels over 800 x 200 units at one pixel a unit: each half
    // of the picture becomes 400 pixels wide and 200 high.
    for (const QPoint at : {QPoint(10, 10), QPoint(390, 100), QPoint(200, 195)})
        EXPECT_EQ(image.pixelColor(at), QColor(Qt::red)) << at.x() << "," << at.y();
    for (const QPoint at : {QPoint(410, 10), QPoint(790, 100), QPoint(600, 195)})
        EXPECT_EQ(image.pixelColor(at), QColor(Qt::blue)) << at.x() << "," << at.y();
    for (const QPoint at : {QPoint(200, 205), QPoint(850, 100)})
        EXPECT_EQ(image.pixelColor(at), back) << at.x() << "," << at.y();
    EXPECT_EQ(gView.MaxX, 800);
    EXPECT_EQ(gView.MaxY, 200);

    const RecordingCanvas canvas = record();
    const QList<Figure> pictures = canvas.figures(Figure::Kind::Picture);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].points, QPolygonF({QPointF(0, 0), QPointF(800, 200)}));
    // The picture lies under everything else: right after the background.
    EXPECT_EQ(canvas.figures().at(1).kind, Figure::Kind::Picture);
    ComputeFlowsheetExtents(gView, gLayout, FlowsheetTextMeasurer());
    EXPECT_EQ(gView.MaxX, 800);
    EXPECT_EQ(gView.MaxY, 200);
}

TEST_F(BackgroundPicture, ARectangleWithoutWidthDrawsNothing)
{
    gLayout.PictureX2 = gLayout.PictureX1;
    expectNoPicture();
    gLayout.PictureX2 = 800;
    gLayout.PictureY2 = gLayout.PictureY1;
    expectNoPicture();
}

TEST_F(BackgroundPicture, APictureDeletedFromTheLibraryIsNotDrawnThoughStillHeld)
{
    ASSERT_TRUE(DeleteImageRecord(QStringLiteral("PLANT")));
    EXPECT_FALSE(held.Image.isNull());
    expectNoPicture();
}

TEST_F(BackgroundPicture, NoPictureWithoutTheImagesDatabaseOrAName)
{
    gLayout.PictureName.clear();
    expectNoPicture();
    gLayout.PictureName = QStringLiteral("PLANT");
    gFolders.Conf = test::freshFolder(QStringLiteral("background/EMPTYCONF"));
    expectNoPicture();
}

}  // namespace
