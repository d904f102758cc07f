#include "support/test_env.h"
#include "ui/main/window_helpers.h"
#include "core/platform/monitors.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

using namespace voran;

namespace {

QWidget* named(QWidget* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

TEST(WindowHelpers, EnableControlsOfTheWindowOrOfOnePanel)
{
    QWidget form;
    auto* panel = named(new QFrame(&form), "picOptions");
    auto* inPanel = named(new QLineEdit(panel), "txtValue");
    auto* outside = named(new QPushButton(&form), "cmdOK");
    auto* combo = new QComboBox(&form);
    named(combo, "cboUnit");
    combo->setEditable(true);

    EnableContainerControls(&form, "PICOPTIONS", false);
    EXPECT_FALSE(inPanel->isEnabled());
    EXPECT_TRUE(outside->isEnabled());
    EXPECT_TRUE(panel->isEnabled());

    EnableFormControls(&form, false);
    EXPECT_FALSE(outside->isEnabled());
    EXPECT_FALSE(panel->isEnabled());
    EnableFormControls(&form, true);
    EXPECT_TRUE(inPanel->isEnabled());
    EXPECT_TRUE(combo->isEnabled());
    // The inner line edit of the combo box is no control of the form.
    EXPECT_FALSE(FormControls(&form).contains(combo->lineEdit()));
    EXPECT_EQ(FormControls(nullptr).size(), 0);
}

TEST(WindowHelpers, CentresOnTheMonitorOfTheMainWindow)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget dialog;
    dialog.resize(200, 100);

    // No main window: centred on the screen.
    CenterForm(&dialog);
    EXPECT_EQ(dialog.pos(), QPoint(screen.left() + (screen.width() - 200) / 2, screen.top() + (screen.height() - 100) / 2));

    // Two monitors side by side; the main window lies on the right one, so
    // the dialog is centred on that monitor, not on the primary screen.
    setScreenSource([] {
        return QList<ScreenArea>{{QRect(0, 0, 1000, 800), QRect(0, 0, 1000, 760)},
                                 {QRect(1000, 0, 1600, 1200), QRect(1000, 0, 1600, 1160)}};
    });
    QWidget main;
    main.setObjectName(kMainWindowName);
    main.setGeometry(1200, 100, 120, 80);
    main.show();
    EXPECT_EQ(CenteredFormPosition(QSize(300, 150)), QPoint(1800 - 150, 600 - 75));
    CenterForm(&dialog);
    EXPECT_EQ(dialog.pos(), QPoint(1800 - 100, 600 - 50));

    // A main window off every monitor: centred on the screen.
    main.move(9000, 9000);
    EXPECT_EQ(CenteredFormPosition(QSize(300, 150)),
              QPoint(screen.left() + (screen.width() - 300) / 2, screen.top() + (screen.height() - 150) / 2));
    setScreenSource({});
    gMonitors.Refresh();
    RefreshForm(&main);
    RefreshForm(nullptr);

    // The hourglass set for a long action stays while its pointer is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RefreshFormCursor(&main);
    RefreshFormCursor(nullptr);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
}

TEST(WindowHelpers, ScreenSizeInTwips)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_DOUBLE_EQ(ScreenWidth(), screen->geometry().width() * 1440.0 / screen->logicalDotsPerInchX());
    EXPECT_DOUBLE_EQ(ScreenHeight(), screen->geometry().height() * TwipsPerPixelY());
    EXPECT_GT(ScreenWidth(), 0.0);
}

TEST(WindowHelpers, UnloadFormDeletesTheWindowAndClearsTheReference)
{
    QPointer<QPushButton> form = new QPushButton;
    QPointer<QPushButton> watch = form;
    form->show();
    UnloadForm(form);
    EXPECT_TRUE(form.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    UnloadForm(form);  // no window: nothing happens
    EXPECT_TRUE(form.isNull());
}
