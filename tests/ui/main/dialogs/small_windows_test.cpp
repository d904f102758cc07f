// The question box, the grid search, the progress window, the about box, the
// window base (help key, common captions) and the registration by name.
#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/form_registry.h"
#include "core/messages/language_texts.h"
#include "core/platform/platform_services.h"
#include "startup/login.h"
#include "support/test_env.h"
#include "ui/main/dialogs/about_box.h"
#include "ui/main/dialogs/folder_browser.h"
#include "ui/main/dialogs/question_box.h"
#include "ui/main/dialogs/run_progress.h"
#include "ui/main/dialogs/search_dialog.h"
#include "ui/main/form_base.h"
#include "ui/main/shared_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace voran;

namespace {

void Ask(int option)
{
    gQuestion.Title = QStringLiteral("Task: PLANT");
    gQuestion.Lines = {QStringLiteral("Save the changes?")};
    gQuestion.OkCaption = QStringLiteral("Yes");
    gQuestion.NoCaption = QStringLiteral("No");
    gQuestion.Option = option;
    // The 7 differs from both answers the tests expect, 0 and -1, so reading 0 straight after
    // construction proves that the form itself resets the field.
    gQuestion.Answer = 7;
}

// Gives null when the form has no button of that name; the tests use the result unchecked, so the
// name must match the object name exactly.
QPushButton* Button(QWidget& form, const QString& name)
{
    return form.findChild<QPushButton*>(name);
}

}  // namespace

TEST(QuestionBox, TheOptionBoxShowsItsStateAndOkReturnsIt)
{
    // Option -1 asks without the check box, and OK must then leave the option at -1.
    Ask(-1);
    {
        frmOkNo form;
        EXPECT_EQ(gQuestion.Answer, 0);
        // The form is not shown yet, when isVisible() would be false for every child;
        // isVisibleTo() tells whether the box itself was hidden.
        EXPECT_FALSE(form.findChild<QCheckBox*>(QStringLiteral("Check1"))->isVisibleTo(&form));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Task: PLANT"));
        EXPECT_EQ(Button(form, QStringLiteral("cmdOK"))->text(), QStringLiteral("Yes"));
        form.show();
        QTest::mouseClick(Button(form, QStringLiteral("cmdOK")), Qt::LeftButton);
        EXPECT_EQ(gQuestion.Answer, -1);
        EXPECT_EQ(gQuestion.Option, -1);
    }
    Ask(1);
    {
        frmOkNo form;
        form.show();
        auto* box = form.findChild<QCheckBox*>(QStringLiteral("Check1"));
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(box->text(), GetText(21));
        QTest::mouseClick(Button(form, QStringLiteral("cmdOK")), Qt::LeftButton);
        EXPECT_EQ(gQuestion.Answer, -1);
        EXPECT_EQ(gQuestion.Option, 1);
    }
    // A fresh request is needed because the previous OK left Answer at -1, while this part expects
    // 0.
    Ask(1);
    {
        frmOkNo form;
        form.show();
        // Unticking makes the box differ from the stored option, so an option still at 1 shows
        // that closing does not write the box back.
        form.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(false);
        form.close();  // the close box answers 0 and leaves the option
        EXPECT_EQ(gQuestion.Answer, 0);
        EXPECT_EQ(gQuestion.Option, 1);
    }
}

TEST(SearchDialog, TheColumnLimitsTheTextAndEnterActsAsOk)
{
    gSearch = SearchRequest();
    // The column without a name gets no entry in the combo, so "Tag" is entry 1 there but stays
    // column 2 in the request, before and after OK.
    gSearch.Columns = {QStringLiteral("Name"), QString(), QStringLiteral("Tag")};
    // Runs parallel to Columns, by the same index. A length of 0 means no limit, so only "Tag" is
    // limited, and the ninth typed character is dropped.
    gSearch.MaxLengths = {0, 0, 8};
    gSearch.Column = 2;
    {
        frmLook form;
        form.show();
        auto* combo = form.findChild<QComboBox*>(QStringLiteral("Combo1"));
        EXPECT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->currentText(), QStringLiteral("Tag"));
        auto* text = form.findChild<QLineEdit*>(QStringLiteral("Text1"));
        text->setFocus();
        QTest::keyClicks(text, "123456789");
        EXPECT_EQ(text->text(), QStringLiteral("12345678"));
        QTest::keyClick(text, Qt::Key_Return);
        EXPECT_FALSE(form.isVisible());
        // gLoginCancelled also carries the outcome of this dialog: false after OK, true after the
        // cancel button below.
        EXPECT_FALSE(gLoginCancelled);
        EXPECT_EQ(gSearch.Column, 2);
        EXPECT_EQ(gSearch.Text, QStringLiteral("12345678"));
    }
    gSearch.Column = 0;
    frmLook form;
    form.show();
    QTest::keyClicks(form.findChild<QLineEdit*>(QStringLiteral("Text1")), "123456789");  // no limit
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("123456789"));
    // Cancelling must leave the request alone: Text keeps the eight characters accepted by the
    // first form, not the nine typed here.
    QTest::mouseClick(Button(form, QStringLiteral("Command1(1)")), Qt::LeftButton);
    EXPECT_TRUE(gLoginCancelled);
    EXPECT_EQ(gSearch.Text, QStringLiteral("12345678"));
}

TEST(RunProgress, OnlyLeadingZeroGroupsAreDropped)
{
    // 3605 seconds are 1 hour, 0 minutes and 5 seconds; the zero minutes stay because the hours
    // stand before them. 5 seconds lose both the hours and the minutes, and 0.25 still keeps its
    // seconds group of 00.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0.25, "00.250"}, {5, "05.0"}, {75, "01:15"}, {3605, "01:00:05.0"}, {3725, "01:02:05.0"}};
    for (const auto& c : cases)
        EXPECT_EQ(RunProgressTimeText(c.seconds), QLatin1String(c.text)) << c.seconds;

    frmRun window(QStringLiteral("PLANT"));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    // With this flag mouse input passes through to whatever lies beneath, which matters for a
    // window that stays on top.
    EXPECT_TRUE(window.windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("Label1"))->text().endsWith(QLatin1String(":  Solving task  PLANT ...")));
    // The replaced time source and the direct call of Tick() make the label predictable without
    // waiting for a timer; 75 seconds is the 01:15 of the table above.
    window.setElapsedSource([] { return 75.0; });
    window.Tick();
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("Time 01:15"));
}

namespace {
// Qt calls a URL handler through a slot found by its name, so this has to be a QObject with
// Q_OBJECT. Declaring it in a .cpp file is why the .moc file is included at the end.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};
}  // namespace

TEST(AboutBox, MakerLinesComeFromTheSettingsAndTheLinksOpen)
{
    // The program configuration of a folder of the test's own.
    const FolderSet keptFolders = gFolders;
    gFolders.Conf = test::freshFolder(QStringLiteral("about_conf"));
    // Asked for only after gFolders.Conf has been redirected, so that the lines appended below go
    // into the test's own configuration.
    const QString config = ProgramConfigPath();
    QDir().mkpath(QFileInfo(config).absolutePath());
    const QByteArray before = test::readFile(config);
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // The leading line break keeps the section header on a line of its own even if the existing
    // content does not end with one.
    file.write("\r\n[ABOUT]\r\nLINE1=Plant Software Ltd.\r\nEMAIL=support@example.com\r\n");
    // Closing flushes the text before the form reads its settings, and frees the QFile to be
    // opened again for the restore.
    file.close();
    UrlCatcher catcher;
    // The handler is registered for the mailto scheme only and names the slot as a string, so
    // renaming UrlCatcher::open would break it without a compile error.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    // The desktop as the program installs it: addresses go to Qt's URL handlers.
    const auto keptOpener = desktopServices().openTarget;
    desktopServices().openTarget = [](const QString& target) { return QDesktopServices::openUrl(QUrl(target)); };

    frmAbout form;
    form.show();
    EXPECT_EQ(HelpContextId(&form), 75);
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label8"))->text(), QStringLiteral("Plant Software Ltd."));
    // Of the maker settings only LINE1 and EMAIL were written; these two labels must be hidden
    // rather than shown empty.
    EXPECT_FALSE(form.findChild<QLabel*>(QStringLiteral("Label9"))->isVisible());
    EXPECT_FALSE(form.findChild<QLabel*>(QStringLiteral("Label14"))->isVisible());
    EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("Label3"))->text().endsWith(AboutForm::ProgramFileDate()));
    QTest::mouseClick(form.findChild<QLabel*>(QStringLiteral("Label13")), Qt::LeftButton);
    // The handler and the opener are put back before the ASSERT, which leaves the test at once
    // when it fails; Qt would otherwise keep a pointer to the destroyed catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    desktopServices().openTarget = keptOpener;
    ASSERT_EQ(catcher.urls.size(), 1);
    // The setting holds the bare address; the form has to add the mailto: scheme, without which
    // the handler would not be chosen.
    EXPECT_EQ(catcher.urls[0].toString(), QStringLiteral("mailto:support@example.com"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(before);
    gFolders = keptFolders;
}

TEST(FormBase, HelpKeyAndButtonOpenTheFormsTopicOrBeep)
{
    test::recorder().clear();
    Ask(0);
    frmOkNo form;
    form.show();
    // The key goes to a child and not to the form, so help has to work from whichever control has
    // the focus. It is the release that counts, not the press.
    QTest::keyRelease(Button(form, QStringLiteral("cmdOK")), Qt::Key_F1);
    EXPECT_EQ(test::recorder().beeps, 1);  // no help yet

    QList<int> topics;
    // The handler captures topics by reference, so it is removed again before that list goes out
    // of scope.
    setFormHelpHandler([&](QWidget* shown) { topics << HelpContextId(shown); });
    QTest::keyRelease(form.findChild<QCheckBox*>(QStringLiteral("Check1")), Qt::Key_F1);
    setFormHelpHandler({});
    EXPECT_EQ(topics, QList<int> {1});
    // Still the one beep from before: an installed handler replaces the beep instead of adding to
    // it.
    EXPECT_EQ(test::recorder().beeps, 1);
}

TEST(SharedDialogs, EveryFormIsRegisteredByItsName)
{
    registerSharedDialogs();
    for (const char* name : {"frmLoad", "FRMNAME", "frmRenam", "frmOkNo", "frmLook", "frmAbout", "frmQiRAbout", "frmBrow",
                             "frmImag", "frmPict"})
        EXPECT_NE(findModalForm(QLatin1String(name)), nullptr) << name;
    // A folder of blanks counts as none, so the title is the bare text without the part in
    // brackets.
    EXPECT_EQ(FolderBrowserTitle(QStringLiteral(" ")), GetText(1546));
    EXPECT_EQ(FolderBrowserTitle(QStringLiteral("/data/")),
              GetText(1546) + QStringLiteral(" (") + GetText(1549) + QStringLiteral(" - /data/)"));
}

#include "small_windows_test.moc"
