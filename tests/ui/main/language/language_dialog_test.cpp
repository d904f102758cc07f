// The language dialog and the character-set dialog driven through their
// buttons, the fonts of the character sets, and the re-fonting of the open
// windows.
#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/db/users_db.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/platform/paths.h"
#include "support/test_env.h"
#include "ui/main/language/charset_fonts.h"
#include "ui/main/language/language_dialog.h"

#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace voran;

namespace {

QString merido(const QString& path, const char* key)
{
    QString value;
    ReadIniValue(path, QStringLiteral("MERIDO"), QLatin1String(key), value);
    return value.trimmed();
}

class LanguageDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        keptCfg = gCfg;
        keptFolders = gFolders;
        gFolders.Conf = test::freshFolder("langroot/CONF");
        gFolders.User = test::freshFolder("langroot/USER/ANNA");
        gUser = UserSettings {};
        gUser.Id = QStringLiteral("ANNA");
        gUser.Rights = QStringLiteral("5");
        gUser.SettingsFile = gFolders.User + QStringLiteral("VUSER.CFG");
        gCfg.Language = 0;
        gCfg.Charset = 0;
        gCfg.FontName = QStringLiteral("Arial");
        InstallFormFonts();
        test::recorder().clear();
        // The character-set dialog, opened by name from the language dialog,
        // takes the test's steps.
        test::recorder().onModal("frmCHSet", [this] {
            frmCHSet form;
            if (charsetStep)
                charsetStep(form);
        });
    }
    void TearDown() override
    {
        setFormFontHandler({});
        setCharsetFontFinder({});
        gCfg = keptCfg;
        gFolders = keptFolders;
        gUser = UserSettings {};
        test::recorder().clear();
    }
    static void press(QWidget& form, int button)
    {
        form.findChild<QPushButton*>(QStringLiteral("cmdButton(%1)").arg(button))->click();
    }
    std::function<void(frmCHSet&)> charsetStep;
    TypeCFG keptCfg;
    FolderSet keptFolders;
};

TEST(CharsetFonts, FamiliesByCharacterSet)
{
    EXPECT_EQ(GetSansFontForCharset(204), QStringLiteral("Arial CYR"));
    EXPECT_EQ(GetFixedFontForCharset(204), QStringLiteral("Courier New CYR"));
    EXPECT_EQ(GetSansFontForCharset(238), QStringLiteral("Arial"));
    EXPECT_EQ(GetFixedFontForCharset(238), QStringLiteral("Courier New CE"));
    EXPECT_EQ(CharsetWritingSystem(204), QFontDatabase::Cyrillic);
    // The substitute of the Cyrillic family draws Cyrillic.
    EXPECT_TRUE(FontSupportsCharset(204, GetSansFontForCharset(204)));
    EXPECT_FALSE(FontSupportsCharset(-1, QStringLiteral("Arial")));
    EXPECT_FALSE(FontSupportsCharset(99, QStringLiteral("Arial")));
    // A character set without a family of its own: none before the windows
    // install the finder, then the first installed font that supports it.
    setCharsetFontFinder({});
    EXPECT_EQ(GetSansFontForCharset(222), QString());
    InstallFormFonts();
    const QString thai = GetSansFontForCharset(222);
    EXPECT_EQ(thai, FindFontForCharset(222));
    EXPECT_EQ(GetFixedFontForCharset(222), thai);
    if (!thai.isEmpty())
        EXPECT_TRUE(QFontDatabase::writingSystems(thai).contains(QFontDatabase::Thai));
    // The first installed family that supports it, or none.
    const QString cyrillic = FindFontForCharset(204);
    ASSERT_FALSE(cyrillic.isEmpty());
    EXPECT_TRUE(QFontDatabase::writingSystems(cyrillic).contains(QFontDatabase::Cyrillic));
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families.mid(0, int(families.indexOf(cyrillic))))
        EXPECT_FALSE(FontSupportsCharset(204, family)) << family.toStdString();
    EXPECT_EQ(FindFontForCharset(99, families), QString());
    setFormFontHandler({});
    setCharsetFontFinder({});
}

TEST(CharsetFonts, AFontOfTheCharacterSetKeepsTheStyleAndTheSizeWhenAsked)
{
    QFont base(QStringLiteral("Courier New"), 11);
    base.setBold(true);
    const QFont made = MakeFontForCharset(base, 204, QStringLiteral("Arial CYR"), 0);
    EXPECT_EQ(made.family(), QStringLiteral("Arial CYR"));
    EXPECT_TRUE(made.bold());
    EXPECT_DOUBLE_EQ(made.pointSizeF(), 11);
    EXPECT_DOUBLE_EQ(MakeFontForCharset(base, 204, QStringLiteral("Arial CYR"), 14).pointSizeF(), 14);
    // A character set the family cannot draw leaves the base font.
    EXPECT_EQ(MakeFontForCharset(base, 99, QStringLiteral("Arial"), 0), base);
}

TEST(CharsetFonts, TheSampleShowsTheCodePageOfTheCharacterSet)
{
    const QString western = CharsetSampleText(0);
    const QString cyrillic = CharsetSampleText(204);
    ASSERT_EQ(western.size(), 255);
    // Code 255 is "ÿ" in the western code page and "я" in the Cyrillic one.
    EXPECT_EQ(western.at(0), QChar(0x00FF));
    EXPECT_EQ(cyrillic.at(0), QChar(0x044F));
    // Control codes show as blanks.
    EXPECT_EQ(western.at(255 - 10), QLatin1Char(' '));
}

TEST_F(LanguageDialogTest, ALanguageStoredOutOfRangeSelectsEnglishAndTheDefaultsAreShown)
{
    gUser.Id.clear();
    gCfg.Language = 7;
    gCfg.Charset = -1;
    gCfg.FontName.clear();
    frmLang form;
    EXPECT_TRUE(form.findChild<QRadioButton*>("optLang0")->isChecked());
    EXPECT_EQ(form.findChild<QLabel*>("lblCharset2")->text(), QString::number(GetFontCharset()));
    EXPECT_EQ(form.findChild<QLabel*>("lblFont2")->text(), QStringLiteral("Arial"));
    EXPECT_EQ(form.windowTitle(), GetText(176, 0).toUpper());
    EXPECT_EQ(form.findChild<QPushButton*>("cmdButton(1)")->text(), QStringLiteral("Charset && &font ..."));
    // Cancel gives the record back as it was.
    press(form, 3);
    EXPECT_EQ(gCfg.Language, 7);
    EXPECT_EQ(gCfg.Charset, -1);
}

TEST_F(LanguageDialogTest, OkOfAUserWritesOnlyTheUsersFileAndOfTheAdministratorAlsoTheProgramsFile)
{
    const QString program = ProgramConfigPath();
    QFile::remove(program);
    {
        frmLang form;
        press(form, 0);
        EXPECT_TRUE(gEditAccepted);
    }
    EXPECT_EQ(merido(gUser.SettingsFile, "LANGUAGE"), QStringLiteral("0"));
    EXPECT_EQ(merido(gUser.SettingsFile, "FNAME"), QStringLiteral("Arial"));
    EXPECT_FALSE(QFile::exists(program));
    EXPECT_EQ(gUser.Version, gProgramVersion);

    gFolders.User = test::freshFolder("langroot/USER/KELPO");
    gUser.Id = QString::fromLatin1(kAdministratorId);
    gUser.Rights = QStringLiteral("7");
    gUser.SettingsFile = gFolders.User + QStringLiteral("VUSER.CFG");
    gUser.Charset = 204;
    gUser.FontName = QStringLiteral("Arial CYR");
    QWidget open;
    open.show();
    {
        frmLang form;
        // The dialog starts from the user's own choice.
        EXPECT_EQ(form.findChild<QLabel*>("lblCharset2")->text(), QStringLiteral("204"));
        press(form, 0);
    }
    // The windows open at OK are drawn in the font chosen.
    EXPECT_EQ(open.font().family(), QStringLiteral("Arial CYR"));
    EXPECT_EQ(merido(gUser.SettingsFile, "CHARSET"), QStringLiteral("204"));
    EXPECT_EQ(merido(program, "CHARSET"), QStringLiteral("204"));
    EXPECT_EQ(merido(program, "FNAME"), QStringLiteral("Arial CYR"));
    EXPECT_EQ(gUserDefaults.Charset, 204);
    EXPECT_EQ(test::recorder().beeps, 0);
}

TEST_F(LanguageDialogTest, ASettingsFileThatCannotBeWrittenBeepsAndStops)
{
    const QString program = ProgramConfigPath();
    QFile::remove(program);
    gUser.Id = QString::fromLatin1(kAdministratorId);
    gUser.Rights = QStringLiteral("7");
    gUser.SettingsFile = gFolders.User + QStringLiteral("missing/folder/VUSER.CFG");
    frmLang form;
    press(form, 0);
    EXPECT_GE(test::recorder().beeps, 1);
    EXPECT_FALSE(form.isVisible());
    // The program's defaults are not written after the user's file failed.
    EXPECT_FALSE(QFile::exists(program));
}

TEST_F(LanguageDialogTest, TheCharacterSetChosenIsStoredAndCancelRestoresTheLanguageDialogsCopy)
{
    charsetStep = [](frmCHSet& form) {
        auto* charsets = form.findChild<QComboBox*>("cboCharSet");
        charsets->setCurrentIndex(charsets->findText("Arabic (178)"));
        emit charsets->activated(charsets->currentIndex());
        form.findChild<QPushButton*>("cmdButton(0)")->click();
    };
    {
        frmLang form;
        press(form, 1);
        EXPECT_EQ(gCfg.Charset, 178);
        EXPECT_EQ(form.findChild<QLabel*>("lblCharset2")->text(), QStringLiteral("178"));
        // Set defaults, then Cancel: the record the dialog copied comes back,
        // with the language chosen meanwhile.
        gCfg.Language = 0;
        charsetStep = [](frmCHSet& form) {
            form.findChild<QPushButton*>("cmdButton(3)")->click();
            EXPECT_EQ(gCfg.Charset, GetFontCharset());
            EXPECT_EQ(gCfg.FontName, GetSansFontForCharset(GetFontCharset()));
            form.findChild<QPushButton*>("cmdButton(2)")->click();
        };
        press(form, 1);
        EXPECT_EQ(gCfg.Charset, 0);
        EXPECT_EQ(gCfg.FontName, QStringLiteral("Arial"));
        press(form, 3);
    }
    EXPECT_EQ(gCfg.Charset, 0);
}

TEST_F(LanguageDialogTest, TheCharacterSetDialogOffersTheFontsOfTheSetAndShowsItsCharacters)
{
    gCfg.Charset = 204;
    gCfg.FontName = QStringLiteral("Arial CYR");
    frmCHSet form;
    auto* charsets = form.findChild<QComboBox*>("cboCharSet");
    auto* fonts = form.findChild<QComboBox*>("cboFont");
    EXPECT_EQ(charsets->currentText(), QStringLiteral("Cyrillic (204)"));
    ASSERT_GT(fonts->count(), 0);
    for (int i = 0; i < fonts->count(); ++i)
        EXPECT_TRUE(FontSupportsCharset(204, fonts->itemText(i))) << fonts->itemText(i).toStdString();
    // The family the font system keeps for "Arial CYR" is selected.
    EXPECT_EQ(fonts->currentText(), QFontInfo(QFont("Arial CYR")).family());
    EXPECT_EQ(form.findChild<QLineEdit*>("Text1")->text().at(0), QChar(0x044F));
    EXPECT_EQ(form.findChild<QLineEdit*>("Text3")->text(), QStringLiteral("0123456789"));
    EXPECT_FALSE(form.findChild<QLineEdit*>("Text4")->isReadOnly());
    // A character set outside the list leaves no selection changed and beeps.
    form.SelectCharsetEntry(222);
    EXPECT_EQ(charsets->currentText(), QStringLiteral("Cyrillic (204)"));
    EXPECT_EQ(test::recorder().beeps, 1);
    form.findChild<QPushButton*>("cmdButton(2)")->click();
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(gCfg.Charset, 204);
}

TEST_F(LanguageDialogTest, TheWindowsUseTheUsersFontWhenTheUsersSettingsNameOne)
{
    gCfg.Charset = 0;
    gCfg.FontName = QStringLiteral("Arial");
    EXPECT_EQ(InterfaceCharsetAndFont(), (std::pair<int, QString> {0, "Arial"}));
    gUser.Charset = 204;
    gUser.FontName = QStringLiteral("Arial CYR");
    EXPECT_EQ(InterfaceCharsetAndFont(), (std::pair<int, QString> {204, "Arial CYR"}));
    gUser.Id.clear();
    EXPECT_EQ(InterfaceCharsetAndFont(), (std::pair<int, QString> {0, "Arial"}));
}

TEST_F(LanguageDialogTest, ApplyCharsetAllRefontsEveryOpenWindow)
{
    QWidget window;
    QLabel label(QStringLiteral("text"), &window);
    QFont bold = label.font();
    bold.setBold(true);
    label.setFont(bold);
    window.show();
    const QString family = FindFontForCharset(0);
    ASSERT_FALSE(family.isEmpty());
    gCfg.Charset = 0;
    gCfg.FontName = family;
    ApplyCharsetAll();
    EXPECT_EQ(window.font().family(), family);
    EXPECT_EQ(label.font().family(), family);
    EXPECT_TRUE(label.font().bold());
    // A list of padded columns keeps its fixed pitch.
    QListWidget runs(&window);
    runs.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ASSERT_TRUE(QFontInfo(runs.font()).fixedPitch());
    ApplyFormFont(&window, 0, QStringLiteral("DejaVu Sans"), 0);
    EXPECT_TRUE(QFontInfo(runs.font()).fixedPitch()) << runs.font().family().toStdString();
    EXPECT_EQ(label.font().family(), QStringLiteral("DejaVu Sans"));
    // A window opened afterwards takes the configured font as it loads.
    frmCHSet later;
    EXPECT_EQ(later.findChild<QLineEdit*>("Text4")->font().family(), family);
}

}  // namespace
