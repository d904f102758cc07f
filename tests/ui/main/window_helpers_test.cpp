#include "support/test_env.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QComboBox>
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
    const QPoint middle(screen.left() + screen.width() / 2, screen.top() + screen.height() / 2);
    QWidget dialog;
    dialog.resize(200, 100);

    // No main window: centred on the screen.
    CenterForm(&dialog);
    EXPECT_EQ(dialog.pos(), QPoint(screen.left() + (screen.width() - 200) / 2, screen.top() + (screen.height() - 100) / 2));

    QWidget main;
    main.setObjectName(kMainWindowName);
    main.setGeometry(screen.left() + 10, screen.top() + 10, 120, 80);
    main.show();
    EXPECT_EQ(CenteredFormPosition(QSize(300, 150)), middle - QPoint(150, 75));
    // A main window off every monitor: centred on the screen.
    main.move(screen.right() + 5000, screen.bottom() + 5000);
    EXPECT_EQ(CenteredFormPosition(QSize(300, 150)),
              QPoint(screen.left() + (screen.width() - 300) / 2, screen.top() + (screen.height() - 150) / 2));
    RefreshForm(&main);
    RefreshForm(nullptr);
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
