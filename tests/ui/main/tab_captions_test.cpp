#include "support/test_env.h"
#include "ui/main/tab_captions.h"

#include <QTabBar>
#include <gtest/gtest.h>

using namespace voran;

TEST(TabCaptions, OnePicturePerTabShownOnTheSelectedTab)
{
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(window.backgroundRole(), QColor(10, 20, 30));
    window.setPalette(palette);
    QTabBar bar(&window);
    for (const char* caption : {"Streams", "Nodes", "Exchangers"})
        bar.addTab(QString::fromLatin1(caption));

    TabBarStrip strip(&bar);
    RenderTabCaptions(&window, strip);
    ASSERT_EQ(strip.images.size(), 3);
    const QImage picture = strip.images[0].pixmap(15, 15).toImage();
    EXPECT_EQ(picture.size(), QSize(15, 15));
    EXPECT_EQ(QColor(picture.pixel(7, 7)), QColor(10, 20, 30));
    EXPECT_EQ(bar.iconSize(), QSize(15, 15));

    bar.setCurrentIndex(1);
    HighlightSelectedTab(&strip);
    EXPECT_TRUE(bar.tabIcon(0).isNull());
    EXPECT_FALSE(bar.tabIcon(1).isNull());
    EXPECT_TRUE(bar.tabIcon(2).isNull());

    bar.setCurrentIndex(2);
    HighlightSelectedTab(&strip);
    EXPECT_TRUE(bar.tabIcon(1).isNull());
    EXPECT_FALSE(bar.tabIcon(2).isNull());
}
