// The report manager's logic: the lists of its pages, the period labels of
// chosen days, a run of one and of several templates, deletions, a new
// template, and the rights of the public location.
#include "core/appinfo/program_identity.h"
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/xlsx/excel_sheets.h"
#include "core/xlsx/xlsx_book.h"
#include "reports/books/book_files.h"
#include "reports/run/book_recalculation.h"
#include "reports/books/template_books.h"
#include "reports/manager/report_manager.h"
#include "reports/report_log.h"
#include "support/report_manager_fixture.h"
#include "support/template_books.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace voran;

namespace {

using ReportManagerTest = test::ReportManagerFixture;

}  // namespace

// Page 1 lists each dated book group once with its dates ascending; the
// all-books list shows every file; undated books are only there.
TEST_F(ReportManagerTest, ViewPageListsDatedGroupsOnce)
{
    for (const char* name : {"DAILY240105", "DAILY231231", "Stock240101", "NOTES", "DAILYX240101"})
        touch(gFolders.UserReport + QString::fromLatin1(name) + kBookExtension);
    ReportManager manager;
    manager.CurrentPage = ReportManager::ViewPage;
    EXPECT_EQ(manager.BookList(), (QStringList {QStringLiteral("DAILY"), QStringLiteral("DAILYX"), QStringLiteral("Stock")}));
    EXPECT_EQ(manager.SheetList(QStringLiteral("daily")),
              (QStringList {QStringLiteral("31.12.2023"), QStringLiteral("05.01.2024")}));
    EXPECT_FALSE(manager.SheetList(QStringLiteral("NOTES")));
    manager.ListAll = true;
    EXPECT_EQ(manager.BookList().size(), 5);
}

// Delete asks 611 and removes the book; Cancel keeps it; in the public
// location a user below rights 5 deletes nothing.
TEST_F(ReportManagerTest, DeletionAsksAndNeedsRightsInPublic)
{
    const QString book = gFolders.UserReport + QStringLiteral("DAILY240105") + kBookExtension;
    touch(book);
    ReportManager manager;
    manager.CurrentPage = ReportManager::ViewPage;
    test::recorder().scriptAnswer(MsgAnswer::Cancel);
    EXPECT_FALSE(manager.DeleteBook(QStringLiteral("DAILY"), QDate(2024, 1, 5)));
    EXPECT_TRUE(QFileInfo::exists(book));
    test::recorder().scriptAnswer(MsgAnswer::Ok);
    EXPECT_TRUE(manager.DeleteBook(QStringLiteral("DAILY"), QDate(2024, 1, 5)));
    EXPECT_FALSE(QFileInfo::exists(book));
    EXPECT_EQ(test::recorder().shown.back().text, GetText(611));

    const QString shared = gFolders.SharedReport + QStringLiteral("DAILY240105") + kBookExtension;
    touch(shared);
    EXPECT_FALSE(manager.SetPublic(true));
    gUser.Rights = QStringLiteral("5");
    ASSERT_TRUE(manager.SetPublic(true));
    gUser.Rights = QStringLiteral("4");  // rights are checked where the command runs
    test::recorder().clear();
    EXPECT_FALSE(manager.DeleteBook(QStringLiteral("DAILY"), QDate(2024, 1, 5)));
    EXPECT_TRUE(QFileInfo::exists(shared));
    EXPECT_EQ(test::recorder().shown.back().text, GetText(9464));
}

// The portal's view mode has no template commands.
TEST_F(ReportManagerTest, ViewModeChangesNoTemplates)
{
    gEdit.Mode = 8;
    ReportManager manager;
    manager.AskText = [](const QString&, const QString&) { return std::optional<QString>(QStringLiteral("NEW")); };
    EXPECT_FALSE(manager.CreateNewTemplate());
    EXPECT_FALSE(QFileInfo::exists(manager.TemplatePath(QStringLiteral("NEW"))));
}

// A starting hour of 6 in an hourly task: one chosen day gives 06:00 and,
// as closing, 05:00 of the next day.
TEST_F(ReportManagerTest, StartingHourSetsThePeriodLabels)
{
    gTask.StartingHour = QStringLiteral("6");
    gTask.BalancingPeriod = 60;
    ReportManager manager;
    const ReportManager::PeriodLabels labels = manager.LabelsOfDays(QDate(2024, 1, 5), QDate(2024, 1, 5));
    EXPECT_EQ(labels.Opening, QStringLiteral("05.01.2024 06:00"));
    EXPECT_EQ(labels.Closing, QStringLiteral("06.01.2024 05:00"));
    EXPECT_EQ(manager.ClosingProposal(QStringLiteral("06.01.2024"), QDate()), QStringLiteral("06.01.2024 06:00"));
}

// New template: the program's title, a duplicate and an invalid name are
// refused and asked again; the template has one named sheet and TEMPOR.CFG
// its five lines.
TEST_F(ReportManagerTest, NewTemplateRefusesBadNamesAndWritesOneSheet)
{
    ASSERT_TRUE(CreateTemplateWorkbook(gFolders.User + QStringLiteral("Daily") + kTemplateExtension,
                                       {XlsxSheet {QStringLiteral("S"), {}}}));
    gTaskFile.Name = QStringLiteral("MILL");
    gTaskFile.Folder = root_;
    QStringList answers {gAppTitle, QStringLiteral("DAILY"), QStringLiteral("a|b"), QStringLiteral("Weekly"),
                         QStringLiteral("Stock")};
    ReportManager manager;
    manager.CurrentPage = ReportManager::TemplatesPage;
    manager.AskText = [&](const QString&, const QString&) { return std::optional<QString>(answers.takeFirst()); };
    const auto made = manager.CreateNewTemplate();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Name, QStringLiteral("Weekly"));
    EXPECT_EQ(test::recorder().shown.size(), 3u);
    EXPECT_EQ(ListWorkbookSheets(manager.TemplatePath(QStringLiteral("Weekly"))), QStringList {QStringLiteral("Stock")});
    EXPECT_EQ(opened_, QStringList {manager.TemplatePath(QStringLiteral("Weekly"))});
    const QStringList tempor =
        QString::fromUtf8(test::readFile(gFolders.User + QStringLiteral("TEMPOR.CFG"))).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(tempor.size(), 5);
    EXPECT_EQ(tempor.value(1).trimmed(), QStringLiteral("MILL"));
    EXPECT_EQ(tempor.value(4).trimmed(), gFolders.UserReport);
}

// Leaving the templates page offers the check only for new or changed
// templates.
TEST_F(ReportManagerTest, ChangedTemplatesAreNewOrChangedOnly)
{
    const auto write = [this](const QString& name) {
        ASSERT_TRUE(CreateTemplateWorkbook(gFolders.User + name + kTemplateExtension, {XlsxSheet {QStringLiteral("S"), {}}}));
    };
    write(QStringLiteral("Kept"));
    write(QStringLiteral("Edited"));
    ReportManager manager;
    manager.TakeSnapshot();
    QFile::setPermissions(gFolders.User + QStringLiteral("Edited") + kTemplateExtension,
                          QFile::permissions(gFolders.User + QStringLiteral("Edited") + kTemplateExtension));
    QFile edited(gFolders.User + QStringLiteral("Edited") + kTemplateExtension);
    ASSERT_TRUE(edited.open(QIODevice::ReadWrite));
    edited.setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime);
    edited.close();
    write(QStringLiteral("Fresh"));
    QStringList changed = manager.ChangedTemplates();
    changed.sort();
    EXPECT_EQ(changed, (QStringList {QStringLiteral("Edited"), QStringLiteral("Fresh")}));
}

// One template with two of its three sheets chosen makes a book of only
// those sheets, and the opener receives it; several templates run without
// boxes and log their findings.
TEST_F(ReportManagerTest, CreatesBooksFromOneOrSeveralTemplates)
{
    ASSERT_TRUE(test::WriteTemplateBook(gFolders.User + QStringLiteral("Daily") + kTemplateExtension,
                                        {test::Sheet(QStringLiteral("One"), {{QStringLiteral("A1"), QStringLiteral("#D:BTS#")}}),
                                         test::Sheet(QStringLiteral("Two"), {{QStringLiteral("A1"), QStringLiteral("x")}}),
                                         test::Sheet(QStringLiteral("Three"), {{QStringLiteral("A1"), QStringLiteral("y")}})}));
    ASSERT_TRUE(test::WriteTemplateBook(gFolders.User + QStringLiteral("Other") + kTemplateExtension,
                                        {test::Sheet(QStringLiteral("S"), {{QStringLiteral("A1"), QStringLiteral("#Q:ZZ#")}})}));
    ReportManager manager;
    const auto one = manager.CreateReports(gCodeCells, {QStringLiteral("Daily")},
                                           {QStringLiteral("One"), QStringLiteral("Three")},
                                           QStringLiteral("05.01.2024 00:00"), QStringLiteral("05.01.2024 23:00"));
    ASSERT_TRUE(one);
    const QString book = gFolders.UserReport + QStringLiteral("Daily240105") + kBookExtension;
    EXPECT_EQ(opened_, QStringList {book});
    XlsxBook made;
    ASSERT_TRUE(made.Open(book));
    EXPECT_EQ(made.SheetNames(), (QStringList {QStringLiteral("One"), QStringLiteral("Three")}));

    test::recorder().clear();
    opened_.clear();
    const auto several = manager.CreateReports(gCodeCells, {QStringLiteral("Daily"), QStringLiteral("Other")}, {},
                                               QStringLiteral("06.01.2024 00:00"), QStringLiteral("06.01.2024 23:00"));
    ASSERT_TRUE(several);
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_EQ(several->SavedBooks.size(), 2);
    EXPECT_EQ(RefreshCreatedBooks({QStringLiteral("Other"), QStringLiteral("~Daily")}, true, QDate(2024, 1, 6)),
              (QStringList {QStringLiteral("Daily240106"), QStringLiteral("Other240106")}));
}
