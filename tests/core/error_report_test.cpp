#include "core/messages/error_report.h"
#include "messages_fixture.h"
#include "support/day_logs.h"

namespace voran {
namespace {

using ErrorReportTest = test::MessagesTest;

const ErrorInfo kError {53, QStringLiteral("File not found")};

TEST_F(ErrorReportTest, EnglishLabelsBeforeTheTextsAreLoaded)
{
    ReportError(QStringLiteral("CON_Load"), QStringLiteral("  "), kError);
    auto& shown = test::recorder().shown;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Error message: "));
    EXPECT_EQ(shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(shown[0].text, QStringLiteral("Number: 53\r\n\r\nDescription: File not found\r\n\r\nProcedure: CON_Load"));
    EXPECT_EQ(test::recorder().beeps, 1);
}

TEST_F(ErrorReportTest, LanguageTextsAfterTheTextsAreLoaded)
{
    GetText(1);
    ASSERT_TRUE(gAppState.TextsLoaded);
    ReportError(QStringLiteral("CON_Save"), QStringLiteral("The settings could not be saved."), kError);
    auto& shown = test::recorder().shown;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, GetText(804));
    EXPECT_EQ(shown[0].text,
              GetText(806) + QStringLiteral("  53\r\n\r\n") + GetText(807) + QStringLiteral("  File not found\r\n\r\n")
                  + GetText(805) + QStringLiteral("  CON_Save\r\n\r\nThe settings could not be saved."));
}

TEST_F(ErrorReportTest, UnattendedReportsGoToTheRunLogOnly)
{
    gAppState.AutomaticMode = true;
    gRunFiles.RunLog = gFolders.Logbook + QStringLiteral("RUN.LOG");
    ShowError(QStringLiteral("first"), QStringLiteral("a title"));
    gAppState.AutomaticMode = false;
    gAppState.LibraryMode = true;
    ShowInfo(QStringLiteral("second"));
    ReportError(QStringLiteral("P"), QString(), kError);
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_EQ(test::recorder().beeps, 0);
    EXPECT_EQ(fileLines(gRunFiles.RunLog),
              (QStringList {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("Number: 53"), QString(),
                            QStringLiteral("Description: File not found"), QString(), QStringLiteral("Procedure: P")}));
}

TEST_F(ErrorReportTest, UnattendedReportWithoutRunLogIsKeptInTheDaysProgramLog)
{
    gAppState.AutomaticMode = true;
    ShowError(QStringLiteral("early"));
    const QString fallback = test::dayLog(gFolders.Logbook, QStringLiteral("_VORAN.LOG"));
    EXPECT_EQ(fileLines(fallback), QStringList {QStringLiteral("early")});
}

TEST_F(ErrorReportTest, BoxesBeepOnlyForErrors)
{
    ShowInfo(QStringLiteral("note"));
    EXPECT_EQ(test::recorder().beeps, 0);
    ShowError(QStringLiteral("bad"));
    EXPECT_EQ(test::recorder().beeps, 1);
    auto& shown = test::recorder().shown;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(shown[0].title, ApplicationTitle());
    EXPECT_EQ(shown[1].icon, MsgIcon::Exclamation);
}

TEST_F(ErrorReportTest, ServerErrorWithoutServerInTheUnattendedModes)
{
    gAppState.LibraryMode = true;
    gRunFiles.RunLog = gFolders.Logbook + QStringLiteral("RUN.LOG");
    ReportServerError(nullptr, QStringLiteral("Execute_Ora"), QStringLiteral("SELECT 1"));
    EXPECT_EQ(fileLines(gRunFiles.RunLog), QStringList {QStringLiteral("Execute_Ora: SELECT 1")});
}

TEST_F(ErrorReportTest, WritableFolderIsNotReadOnlyAndKeepsNoTestFile)
{
    const QString dir = test::freshFolder(QStringLiteral("writable"));
    QFile(dir + QStringLiteral("WT.000")).open(QIODevice::WriteOnly);
    EXPECT_FALSE(AdresarJeReadOnly(dir));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList {QStringLiteral("WT.000")});
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(ErrorReportTest, UnwritableFolderIsReportedWithTheUser)
{
    const QString dir = test::freshFolder(QStringLiteral("unwritable"));
    QFile(dir + QStringLiteral("FILE")).open(QIODevice::WriteOnly);
    gUser.Id = QStringLiteral("ANN");
    EXPECT_TRUE(AdresarJeReadOnly(dir + QStringLiteral("FILE")));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(gLastErrorTitle, QStringLiteral("[AdresarJeReadOnly]     Error..."));
    EXPECT_TRUE(gLastErrorText.contains(QStringLiteral("     '") + dir + QStringLiteral("FILE' ")));
    EXPECT_TRUE(gLastErrorText.contains(QStringLiteral("     'ANN' ")));
}

}  // namespace
}  // namespace voran
