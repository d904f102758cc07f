#include "core/platform/monitors.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

class Monitors : public ::testing::Test {
protected:
    void TearDown() override { setScreenSource({}); }
    void screens(QList<ScreenArea> list)
    {
        setScreenSource([list] { return list; });
        m_.Refresh();
    }
    clsMonitors m_;
};

}  // namespace

TEST_F(Monitors, OneScreen)
{
    screens({{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)}});
    ASSERT_EQ(m_.Monitors().size(), 1);
    const clsMonitor& m = m_.Monitors().first();
    EXPECT_EQ(m.Left, 0);
    EXPECT_EQ(m.Top, 0);
    EXPECT_EQ(m.Right, 1920);
    EXPECT_EQ(m.Bottom, 1080);
    EXPECT_EQ(m.WorkBottom, 1040);
    EXPECT_EQ(m_.DesktopWidth(), 1920);
}

TEST_F(Monitors, ASecondScreenToTheLeftComesFirst)
{
    screens({{QRect(0, 0, 1920, 1080), {}}, {QRect(-1920, 0, 1920, 1080), {}}, {QRect(0, 1080, 100, 50), {}}});
    ASSERT_EQ(m_.Monitors().size(), 3);
    EXPECT_EQ(m_.Monitors()[0].Left, -1920);
    EXPECT_EQ(m_.Monitors()[1].Left, 0);
    EXPECT_EQ(m_.Monitors()[2].Top, 1080);  // a small screen is found too
    EXPECT_EQ(m_.DesktopLeft(), -1920);
    EXPECT_EQ(m_.DesktopWidth(), 3840);
    EXPECT_EQ(m_.DesktopHeight(), 1130);
    // Right edges are exclusive: x = 0 lies on the right-hand monitor.
    EXPECT_EQ(m_.GetMonitorFromXYPoint(0, 10, false), m_.Monitors()[1].Handle);
    EXPECT_EQ(m_.GetMonitorFromXYPoint(-1, 10, false), m_.Monitors()[0].Handle);
    EXPECT_EQ(m_.GetMonitorFromXYPoint(5000, 10, false), 0);
    EXPECT_EQ(m_.GetMonitorFromXYPoint(5000, 10, true), m_.Monitors()[0].Handle);
}

TEST_F(Monitors, FormsAreFoundAndCentred)
{
    screens({{QRect(0, 0, 1920, 1080), QRect(0, 40, 1920, 1040)}, {QRect(1920, 0, 1280, 1024), {}}});
    int x = 0, y = 0, count = 0;
    // A form whose centre lies exactly on the first monitor's right edge.
    EXPECT_TRUE(m_.FindMonitorOfForm(QRect(1820, 100, 200, 100), true, x, y, count));
    EXPECT_EQ(x, 1920 + 640);
    EXPECT_EQ(y, 512);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(m_.FindMonitorOfForm(QRect(9000, 9000, 10, 10), true, x, y, count));
    EXPECT_EQ(x, 9005);
    EXPECT_EQ(m_.CenterFormOnMonitor(QSize(400, 200), QPoint(1, 1)).topLeft(), QPoint(760, 460));
}

TEST_F(Monitors, NoDesktopNoMonitors)
{
    setScreenSource({});
    m_.Refresh();
    EXPECT_TRUE(m_.Monitors().isEmpty());
    EXPECT_EQ(m_.CenterFormOnMonitor(QSize(400, 200), QPoint(1, 1)).topLeft(), QPoint(0, 0));
}
