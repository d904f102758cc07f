// The users administration driven through its edit row and buttons, with
// the initial-password prompt and the questions scripted.
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/password_hash.h"
#include "core/db/users_db.h"
#include "core/messages/language_texts.h"
#include "core/platform/cipher.h"
#include "core/platform/paths.h"
#include "core/xlsx/excel_sheets.h"
#include "core/xlsx/xlsx_reader.h"
#include "startup/login.h"
#include "support/test_env.h"
#include "ui/main/dialogs/users_dialog.h"
#include "ui/main/list_controls.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace voran;

namespace {

class UsersDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gFolders = FolderSet {};
        gUser = UserSettings {};
        gFolders.Root = test::freshFolder("usersroot");
        gFolders.UserRoot = test::freshFolder("usersroot/USER");
        gFolders.Conf = test::freshFolder("usersroot/CONF");
        gFolders.Logbook = test::freshFolder("usersroot/LOGBOOK");
        test::recorder().clear();
        ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey)));
        ASSERT_TRUE(AreUsersConverted());
        for (const char* id : {"ANNA", "BOB", "CARL", "DORA"}) {
            UserSettings u;
            u.Id = id;
            u.FullName = QStringLiteral("Name of ") + id;
            u.Rights = "3";
            u.Password = QString::fromLatin1(id).toLower() + "pw";
            ASSERT_EQ(SaveUser(u, false), kUserSaved);
        }
        gUser.Id = kAdministratorId;
        gUser.Rights = "7";
        setInitialPasswordPrompt([this](QWidget*, const QString& id, QString& password) {
            prompted << id;
            password = QStringLiteral("START1");
            return true;
        });
    }
    void TearDown() override
    {
        setInitialPasswordPrompt({});
        gUser = UserSettings {};
        gFolders = FolderSet {};
        test::recorder().clear();
    }
    static QString stored(const QString& id)
    {
        Db db = Db::openFile(paths::databaseFile(UsersDatabasePath()), false);
        const QString psw = ReadUserColumn(db, "PSW", id);
        db.close();
        return psw;
    }
    static void select(frmUsers& form, const QString& id)
    {
        QTreeWidget* list = form.findChild<QTreeWidget*>("lvwUsers");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == id) {
                list->setCurrentItem(list->topLevelItem(i));
                emit list->itemClicked(list->topLevelItem(i), 0);
            }
    }
    static void edit(frmUsers& form, const QString& id, const QString& name)
    {
        form.findChild<QLineEdit*>("txtName")->setText(id);
        form.findChild<QLineEdit*>("txtFullName")->setText(name);
    }
    static void press(frmUsers& form, int button)
    {
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cmdButton(%1)").arg(button)), Qt::LeftButton);
    }
    QStringList ids(const frmUsers& form) const
    {
        QStringList out;
        for (const QStringList& u : form.users())
            out << u.value(0);
        return out;
    }
    QStringList prompted;
};

TEST_F(UsersDialogTest, TheListShowsFourColumnsAndNoPassword)
{
    frmUsers form;
    form.show();
    EXPECT_EQ(ids(form), (QStringList {"ANNA", "BOB", "CARL", "DORA", "KELPO"}));
    QTreeWidget* list = form.findChild<QTreeWidget*>("lvwUsers");
    EXPECT_EQ(list->columnCount(), 4);
    // The last user is shown in the edit row.
    EXPECT_EQ(form.findChild<QLineEdit*>("txtName")->text(), QStringLiteral("KELPO"));
    EXPECT_EQ(form.findChild<QPushButton*>("cmdButton(3)"), nullptr);  // no password display
    if (!qEnvironmentVariableIsEmpty("VORAN_SCREENSHOT_DIR")) {
        QTest::qWait(200);
        form.grab().save(qEnvironmentVariable("VORAN_SCREENSHOT_DIR") + QStringLiteral("/users_administration.png"));
    }
}

TEST_F(UsersDialogTest, NewUsersTakeATypedInitialPasswordAndChangesKeepTheHash)
{
    frmUsers form;
    form.show();
    // A new user: the administrator types an initial password.
    edit(form, "eric", "Eric Example");
    press(form, 0);
    EXPECT_EQ(prompted, QStringList {"ERIC"});
    EXPECT_TRUE(ids(form).contains("ERIC"));
    EXPECT_TRUE(IsInitialPasswordHash(stored("ERIC")));
    QString rights;
    EXPECT_EQ(CheckUserLogin("ERIC", "start1", rights), LoginCheck::Ok);
    EXPECT_TRUE(gPasswordChangeRequired);

    // Only the rights change: the hash stays.
    select(form, "BOB");
    const QString before = stored("BOB");
    form.findChild<QComboBox*>("cboRank")->setCurrentIndex(3);
    press(form, 1);
    EXPECT_EQ(stored("BOB"), before);
    EXPECT_EQ(form.users().at(ids(form).indexOf("BOB")).value(2), QStringLiteral("7"));

    // New with an existing ID asks before overwriting.
    select(form, "ANNA");
    edit(form, "CARL", "Carl Other");
    test::recorder().scriptAnswer(MsgAnswer::No);
    press(form, 0);
    EXPECT_EQ(test::recorder().shown.back().text, QStringLiteral("Overwrite existing user ?"));
    EXPECT_EQ(CheckUserLogin("CARL", "carlpw", rights), LoginCheck::Ok);
    // Yes overwrites the row and gives it a new initial password.
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    press(form, 0);
    EXPECT_EQ(form.users().at(ids(form).indexOf("CARL")).value(1), QStringLiteral("Carl Other"));
    EXPECT_EQ(CheckUserLogin("CARL", "start1", rights), LoginCheck::Ok);
    EXPECT_TRUE(gPasswordChangeRequired);
    EXPECT_EQ(QString::fromLocal8Bit(test::readFile(gFolders.Logbook + "LOGBOOK.TXT")).count("\r\n"), 1);

    // An ID longer than eight characters writes no row.
    const int count = int(form.users().size());
    form.findChild<QLineEdit*>("txtName")->setMaxLength(32);
    edit(form, "MUCHTOOLONG", "Long");
    press(form, 0);
    EXPECT_EQ(int(form.users().size()), count);
    EXPECT_FALSE(ids(form).contains("MUCHTOOLONG"));
}

TEST_F(UsersDialogTest, DeletingKeepsTheAdministratorAndTheCurrentUserAndSelectsTheNext)
{
    gUser.Id = "DORA";
    frmUsers form;
    form.show();
    QDir().mkpath(gFolders.UserRoot + "CARL");
    QFile cfg(gFolders.UserRoot + "CARL/VUSER.CFG");
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.close();
    // Only the built-in administrator deletes.
    select(form, "CARL");
    const int beeps = test::recorder().beeps;
    press(form, 2);
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
    EXPECT_TRUE(ids(form).contains("CARL"));

    gUser.Id = kAdministratorId;
    select(form, "CARL");
    press(form, 2);
    EXPECT_EQ(ids(form), (QStringList {"ANNA", "BOB", "DORA", "KELPO"}));
    // The former fourth, now third, is shown.
    EXPECT_EQ(form.findChild<QLineEdit*>("txtName")->text(), QStringLiteral("DORA"));
    EXPECT_FALSE(QFile::exists(gFolders.UserRoot + "CARL/VUSER.CFG"));
    EXPECT_TRUE(QDir(gFolders.UserRoot + "CARL").exists());

    test::recorder().clear();
    select(form, "KELPO");
    press(form, 2);
    EXPECT_EQ(test::recorder().shown.back().text, QStringLiteral("Cannot delete administrator!"));
    EXPECT_TRUE(ids(form).contains("KELPO"));
}

TEST_F(UsersDialogTest, ResettingAPasswordAsksAndMarksItInitial)
{
    frmUsers form;
    form.show();
    select(form, "ANNA");
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    press(form, 4);
    EXPECT_EQ(prompted, QStringList {"ANNA"});
    EXPECT_TRUE(IsInitialPasswordHash(stored("ANNA")));
    QString rights;
    EXPECT_EQ(CheckUserLogin("ANNA", "annapw", rights), LoginCheck::WrongPassword);
    EXPECT_EQ(CheckUserLogin("ANNA", "START1", rights), LoginCheck::Ok);
}

TEST(ReportViewWidth, GrowsForTheScrollBarOnceTheItemsFillTheHeight)
{
    const struct {
        int items, height, item, width;
    } cases[] = {
        {0, 4035, 255, 7935},   {15, 4035, 255, 7935},  // 15.8 rounds to 16 rows
        {16, 4035, 255, 8205},  {40, 4035, 255, 8205},
        {2, 1000, 400, 7935},   {3, 1000, 400, 8205},    // 2.5 rows round to 3
        {2, 900, 400, 8205},                             // 2.25 rows: two fill it
        {5, 4035, 0, 7935},                              // no item height known
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportViewWidth(7935, c.items, c.height, c.item), c.width)
            << c.items << " items of " << c.item << " in " << c.height;
}

TEST_F(UsersDialogTest, TheListIsAReportViewUnderItsHeadLabels)
{
    frmUsers form;
    form.show();
    QTreeWidget* list = form.findChild<QTreeWidget*>("lvwUsers");
    EXPECT_TRUE(list->isHeaderHidden()) << "the labels above the list name its columns";
    ASSERT_EQ(list->columnCount(), 4);
    ASSERT_EQ(list->topLevelItemCount(), 5);
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("Name of BOB"));
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    const int twips[] = {1365, 3045, 1155, 1155};
    const int captions[] = {1347, 1348, 1349};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(list->columnWidth(c), TwipsToPixels(twips[c]));
        const QLabel* head = form.findChild<QLabel*>(QStringLiteral("lblHead(%1)").arg(c));
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->width(), list->columnWidth(c));
        if (c < 3) {
            EXPECT_EQ(head->text(), GetText(captions[c]));
        }
    }
    // Five users leave room in the list: no space for a scroll bar.
    EXPECT_EQ(list->width(), TwipsToPixels(7935));
}

TEST_F(UsersDialogTest, AFullListMakesRoomForItsScrollBar)
{
    for (int i = 0; i < 30; ++i) {
        UserSettings u;
        u.Id = QStringLiteral("U%1").arg(i, 2, 10, QLatin1Char('0'));
        u.FullName = QStringLiteral("User ") + u.Id;
        u.Rights = "1";
        u.Password = QStringLiteral("x");
        ASSERT_EQ(SaveUser(u, false), kUserSaved);
    }
    frmUsers form;
    form.show();
    QTreeWidget* list = form.findChild<QTreeWidget*>("lvwUsers");
    ASSERT_EQ(list->topLevelItemCount(), 35);
    EXPECT_EQ(list->width(), TwipsToPixels(7935 + 270));
}

TEST_F(UsersDialogTest, PrintWritesTheUsersSheetIntoABookNamedByIt)
{
    gFolders.UserPrint = test::freshFolder("usersroot/PRINT");
    QStringList opened;
    const ExportOpener kept = SetExportOpener([&opened](const QString& path) { opened << path; });
    frmUsers form;
    form.show();
    press(form, 5);
    SetExportOpener(kept);
    const QString path = gFolders.UserPrint + QStringLiteral("USERS.xlsx");
    ASSERT_EQ(opened, QStringList {path});
    QList<XlsxSheet> book;
    QString error;
    ASSERT_TRUE(ReadXlsxWorkbook(path, book, &error)) << error.toStdString();
    ASSERT_EQ(book.size(), 1);
    const XlsxSheet& sheet = book[0];
    EXPECT_EQ(sheet.name, QStringLiteral("USERS"));
    EXPECT_EQ(sheet.rows.value(4).value(0).toString(), form.windowTitle());
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(sheet.rows.value(6).value(c).toString(),
                  form.findChild<QLabel*>(QStringLiteral("lblHead(%1)").arg(c))->text());
    ASSERT_EQ(sheet.rows.size(), 7 + 5);
    EXPECT_EQ(sheet.rows[7].value(0), QVariant(QStringLiteral("ANNA")));
    EXPECT_EQ(sheet.rows[7].value(1), QVariant(QStringLiteral("Name of ANNA")));
    // Every column is text: the rights digit stays a text.
    EXPECT_EQ(sheet.rows[7].value(2), QVariant(QStringLiteral("3")));
    EXPECT_EQ(sheet.rows[11].value(0), QVariant(QStringLiteral("KELPO")));
    gPrintJob = ExcelPrintJob {};
}

}  // namespace
