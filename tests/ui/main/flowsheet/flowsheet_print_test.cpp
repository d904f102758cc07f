// The pages of a flowsheet print: one page or four quarters, their order,
// views, headers and labels, and the header text on the page.
#include "ui/main/flowsheet/flowsheet_print.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace voran;

namespace {

const AvailableArea kArea{1600, 1000};

FlowsheetView screenView(double maxX, double maxY)
{
    FlowsheetView v;
    v.ScaleX = v.ScaleY = v.NormalScaleX = v.NormalScaleY = 1.7;
    v.OriginX = 120;
    v.OriginY = 80;
    v.MinX = 35;
    v.MinY = 20;
    v.MaxX = maxX;
    v.MaxY = maxY;
    return v;
}

// The darkest pixels' bounding box, or an empty rectangle.
QRect inkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

}  // namespace

TEST(FlowsheetPrintPlan, OnePageWhileTheFittedDrawingKeepsHalfItsNormalSize)
{
    // Normal size: 800 x 600 units fill 1600 x 1000 pixels, a scale of 5/3;
    // one page while the fitted scale stays at 5/6 or more.
    const struct {
        double maxX, maxY;
        int pages;
    } cases[] = {{799, 599, 1}, {800, 100, 1}, {100, 600, 1}, {0, 0, 1}, {1590, 990, 1},
                 {2000, 100, 4}, {100, 1200, 4}, {2400, 1800, 4}};
    for (const auto& c : cases) {
        const FlowsheetPrintPlan plan = PlanFlowsheetPrint(screenView(c.maxX, c.maxY), true, QSizeF(900, 700), kArea, 20);
        EXPECT_EQ(plan.Pages.size(), c.pages) << c.maxX << " x " << c.maxY;
        EXPECT_EQ(plan.Surface, QSizeF(1600, 1000));
        for (const FlowsheetPrintPage& page : plan.Pages)
            EXPECT_EQ(page.Label.isEmpty(), c.pages == 1) << c.maxX << " x " << c.maxY;
    }
}

TEST(FlowsheetPrintPlan, OnePageFromTheOriginAtNormalSizeOrFitted)
{
    const struct {
        double maxX, maxY;
        double scale;
    } cases[] = {
        // Below one screen: 800 x 600 units fill the area.
        {700, 500, 1000.0 / 600},
        // Somewhat larger: extents grown by 10 from 0, 1600 x 1000 (+ 10 for
        // half the status bar) fitted into 1600 x 1000 pixels.
        {1590, 990, std::min(1600.0 / 1600, 1000.0 / 1010)},
    };
    for (const auto& c : cases) {
        const FlowsheetPrintPlan plan = PlanFlowsheetPrint(screenView(c.maxX, c.maxY), true, QSizeF(900, 700), kArea, 20);
        ASSERT_EQ(plan.Pages.size(), 1) << c.maxX;
        const FlowsheetPrintPage& page = plan.Pages[0];
        EXPECT_EQ(page.Part, PageWhole) << c.maxX;
        EXPECT_TRUE(page.Header) << c.maxX;
        EXPECT_DOUBLE_EQ(page.View.OriginX, 0) << c.maxX;
        EXPECT_DOUBLE_EQ(page.View.OriginY, 0) << c.maxX;
        EXPECT_DOUBLE_EQ(page.View.ScaleX, c.scale) << c.maxX;
    }
}

TEST(FlowsheetPrintPlan, FourQuartersInReadingOrderAtTwiceTheFittedScaleEachLabelled)
{
    const FlowsheetPrintPlan plan = PlanFlowsheetPrint(screenView(2400, 1800), true, QSizeF(900, 700), kArea, 20);
    ASSERT_EQ(plan.Pages.size(), 4);
    // Extents grown by 10 from 0: 2410 x 1810 (+ 10 for half the status
    // bar) fitted into 1600 x 1000 pixels.
    const double fit = std::min(1600.0 / 2410, 1000.0 / 1820);
    const struct {
        int part;
        double x, y;
        const char* label;
    } expected[] = {{PageTopLeft, 0, 0, "Page 1 of 4: top left"},
                    {PageTopRight, 1205, 0, "Page 2 of 4: top right"},
                    {PageBottomLeft, 0, 905, "Page 3 of 4: bottom left"},
                    {PageBottomRight, 1205, 905, "Page 4 of 4: bottom right"}};
    for (int i = 0; i < 4; ++i) {
        const FlowsheetPrintPage& page = plan.Pages[i];
        EXPECT_EQ(page.Part, expected[i].part) << i;
        EXPECT_EQ(page.Header, i == 0) << i;
        EXPECT_EQ(page.Label, QString::fromLatin1(expected[i].label)) << i;
        EXPECT_DOUBLE_EQ(page.View.OriginX, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(page.View.OriginY, expected[i].y) << i;
        EXPECT_DOUBLE_EQ(page.View.ScaleX, 2 * fit) << i;
        EXPECT_DOUBLE_EQ(page.View.NormalScaleY, 2 * fit) << i;
    }
}

TEST(FlowsheetPrintPlan, CurrentScreenKeepsTheScreensViewAndSurface)
{
    const FlowsheetView screen = screenView(2400, 1800);
    const FlowsheetPrintPlan plan = PlanFlowsheetPrint(screen, false, QSizeF(900, 700), kArea, 20);
    ASSERT_EQ(plan.Pages.size(), 1);
    EXPECT_EQ(plan.Pages[0].Part, PageCurrentScreen);
    EXPECT_EQ(plan.Pages[0].View, screen);
    EXPECT_EQ(plan.Surface, QSizeF(900, 700));
}

TEST(FlowsheetPrintHeader, EmptyTextPrintsNothing)
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PrintHeaderText(painter, QString(), 500, 1000);
    painter.end();
    EXPECT_TRUE(inkBox(image).isNull());
}

TEST(FlowsheetPrintHeader, BoldThirteenPointsAtTheOffsetPosition)
{
    QImage image(600, 200, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 dots per inch: 15 twips a dot
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(3, 3);  // the header ignores what the page drawing left
    PrintHeaderText(painter, QStringLiteral("Example task - Header"), 500, 1000);
    painter.end();
    const QRect ink = inkBox(image);
    ASSERT_FALSE(ink.isNull());
    // The cell starts at (650, 655) twips = (43.3, 43.7) dots; 13 points are
    // about 17 dots high.
    EXPECT_NEAR(ink.left(), 44, 2);
    EXPECT_GE(ink.top(), 43);
    EXPECT_LE(ink.top(), 50);
    EXPECT_LE(ink.bottom(), 44 + 22);
    EXPECT_GE(ink.height(), 10);

    // Bold: the same text in a regular weight leaves less ink.
    QImage plain(600, 200, QImage::Format_RGB32);
    plain.fill(Qt::white);
    QPainter p2(&plain);
    QFont f = p2.font();
    f.setPointSizeF(13);
    p2.setFont(f);
    p2.drawText(QPointF(44, 60), QStringLiteral("Example task - Header"));
    p2.end();
    auto inkCount = [](const QImage& i) {
        int n = 0;
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x)
                n += qGray(i.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_GT(inkCount(image), inkCount(plain));
}
