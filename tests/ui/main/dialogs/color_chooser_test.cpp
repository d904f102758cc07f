// The colour chooser: which swatch a colour marks, the colour of the mark,
// and what OK, a double click and Cancel give back.
#include "core/config/program_config.h"
#include "core/messages/dialog_requests.h"
#include "support/test_env.h"
#include "ui/main/dialogs/color_chooser.h"
#include "ui/main/dialogs/settings_logic.h"
#include "ui/main/flowsheet/colours.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;

namespace {

class ColorChooserTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        gCfg.ColorValue = 0;
        gCfg.ColorCaption.clear();
    }
    static QLabel* swatch(const frmColor& form, int i)
    {
        return form.findChild<QLabel*>(QStringLiteral("lblColor(%1)").arg(i));
    }
};

TEST_F(ColorChooserTest, TheColourOpenedWithMarksItsFirstSwatch)
{
    // The defaults of the configuration: node, background; grey 128 stands
    // in the palette once, at the start of row 3.
    const struct {
        WinColor colour;
        int marked;
    } cases[] = {{WinRgb(224, 224, 224), 8}, {WinRgb(255, 255, 255), 0}, {WinRgb(128, 128, 128), 24},
                 {WinRgb(64, 0, 64), 47}, {WinRgb(1, 2, 3), -1}};
    for (const auto& c : cases) {
        gCfg.ColorValue = c.colour;
        frmColor form;
        EXPECT_EQ(form.markedSwatch(), c.marked) << c.colour;
        for (int i = 0; i < kPaletteSize; ++i)
            EXPECT_EQ(swatch(form, i)->text(), i == c.marked ? "X" : "") << i;
    }
}

TEST_F(ColorChooserTest, TheMarkIsWhiteOnTheDarkSwatches)
{
    frmColor form;
    for (int i = 0; i < kPaletteSize; ++i) {
        const bool white = (i >= 22 && i <= 26) || i >= 30;
        EXPECT_EQ(swatch(form, i)->palette().color(QPalette::WindowText), white ? QColor(Qt::white) : QColor(Qt::black))
            << i;
        EXPECT_EQ(QColorToWin(swatch(form, i)->palette().color(QPalette::Window)), PaletteColor(i)) << i;
    }
}

TEST_F(ColorChooserTest, OkWithoutAChoiceReturnsAColourOutsideThePaletteUnchanged)
{
    gCfg.ColorValue = WinRgb(1, 2, 3);
    gCfg.ColorCaption = QStringLiteral("Background");
    frmColor form;
    EXPECT_EQ(form.windowTitle(), "Background");
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gCfg.ColorValue, WinRgb(1, 2, 3));
}

TEST_F(ColorChooserTest, ADoubleClickTakesTheSwatchAndCancelKeepsTheColour)
{
    gCfg.ColorValue = WinRgb(224, 224, 224);
    {
        frmColor form;
        form.show();
        QTest::mouseClick(swatch(form, 17), Qt::LeftButton);
        EXPECT_EQ(form.markedSwatch(), 17);
        EXPECT_EQ(swatch(form, 8)->text(), "");
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        EXPECT_TRUE(gCancelled);
        EXPECT_EQ(gCfg.ColorValue, WinRgb(224, 224, 224));
    }
    frmColor form;
    form.show();
    QTest::mouseDClick(swatch(form, 30), Qt::LeftButton);
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gCfg.ColorValue, WinRgb(0, 0, 192));
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
