// Context help: the choice of the help system, the page of a context id in a
// language, and F1 on a window opening its page.
#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "startup/program_windows.h"
#include "support/test_env.h"
#include "ui/main/dialogs/documents_dialog.h"
#include "ui/main/dialogs/question_box.h"
#include "ui/main/form_base.h"
#include "ui/main/help/context_help.h"
#include "ui/main/language/language_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace voran;

namespace {

TEST(ContextHelp, TheHelpSystemByItsFilesAndViewers)
{
    const QDateTime older = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    const QDateTime newer = older.addDays(1);
    struct Case {
        const char* what;
        HelpSystemFacts facts;
        int chosen;
    };
    const Case cases[] = {
        {"no pages", {false, true, false, false, {}, {}}, 0},
        {"pages without a viewer", {true, false, false, false, {}, {}}, 0},
        {"pages alone", {true, true, false, false, {}, {}}, -1},
        {"an older file without its viewer", {true, true, true, false, older, newer}, -1},
        {"both, the pages newer", {true, true, true, true, newer, older}, -1},
        {"both, equal dates", {true, true, true, true, older, older}, -1},
        {"both, the pages older", {true, true, true, true, older, newer}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseHelpSystem(c.facts), c.chosen) << c.what;
}

TEST(ContextHelp, PagesByLanguageWithTheirFallbacks)
{
    const int kept = gCfg.Language;
    gCfg.Language = 0;
    EXPECT_TRUE(HelpPagesThere());
    EXPECT_EQ(HelpPagePath(0, 12), QStringLiteral(":/help/0/12.html"));
    // An id without a page opens the index.
    EXPECT_EQ(HelpPagePath(0, 9999), QStringLiteral(":/help/0/index.html"));
    // A language without pages: with the configured language 0 there is no
    // fallback for the page itself, only the index.
    EXPECT_EQ(HelpPagePath(3, 12), QStringLiteral(":/help/0/index.html"));
    gCfg.Language = 2;
    EXPECT_EQ(HelpPagePath(2, 12), QStringLiteral(":/help/0/12.html"));
    gCfg.Language = kept;
}

TEST(ContextHelp, TheLanguageCharacterSetAndDocumentsWindowsHaveTheirOwnPages)
{
    const FolderSet kept = gFolders;
    gFolders.Docs = test::freshFolder("helpdocs");
    frmLang language;
    frmCHSet charset;
    frmDocs documents;
    gFolders = kept;
    const std::pair<QWidget*, int> windows[] = {{&language, 32}, {&charset, 104}, {&documents, 108}};
    for (const auto& [window, id] : windows) {
        EXPECT_EQ(HelpContextId(window), id) << window->objectName().toStdString();
        EXPECT_EQ(HelpPagePath(0, id), QStringLiteral(":/help/0/%1.html").arg(id));
    }
}

TEST(ContextHelp, ANegativeIdLeavesTheWindowsId)
{
    QWidget form;
    SetHelpContextId(&form, 32);
    SetHelpContextId(&form, -1);
    EXPECT_EQ(HelpContextId(&form), 32);
}

TEST(ContextHelp, F1OnAWindowOpensItsPage)
{
    const bool keptPreview = gKeyPreview;
    InstallContextHelp();
    EXPECT_TRUE(gKeyPreview);
    {
        frmOkNo box;
        box.show();
        QTest::keyClick(&box, Qt::Key_F1);
        QDialog* help = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmHelp") && w->isVisible())
                help = static_cast<QDialog*>(w);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->windowTitle(), QStringLiteral("Questions and names"));
        EXPECT_TRUE(help->findChild<QTextBrowser*>("txtHelp")->toPlainText().contains("upper case"));
        help->close();
    }
    setFormHelpHandler({});
    gKeyPreview = keptPreview;
    // Without the help installed, Help only beeps.
    test::recorder().clear();
    frmOkNo box;
    ShowFormHelp(&box);
    EXPECT_EQ(test::recorder().beeps, 1);
}

}  // namespace
