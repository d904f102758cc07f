// The report manager driven through its controls: the three pages, a run of
// one template with two chosen sheets, the dated list of the view page with
// its deletion, and the template commands of the portal's view mode.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/platform/balance_intervals.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "core/xlsx/excel_sheets.h"
#include "core/xlsx/xlsx_book.h"
#include "history/hist_date_lists.h"
#include "reports/books/book_files.h"
#include "reports/run/book_recalculation.h"
#include "reports/ui/report_manager_window.h"
#include "support/test_env.h"
#include "support/report_manager_fixture.h"
#include "support/template_books.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "support/form_controls.h"

using namespace voran;

namespace {

using ::voran::test::Control;

// Matches the whole text, not a part of it, and adds the item to the selection, so two calls on
// one list can leave two items selected. ASSERT_FALSE needs a void function and returns from this
// helper alone: after a missing text the calling test still runs on, with the failure recorded.
void SelectText(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    found.first()->setSelected(true);
}

// The fixture's folders with a template Daily of three sheets.
class ReportManagerForm : public test::ReportManagerFixture {
protected:
    // The base fixture runs first because the template is written under gFolders.User. A failed
    // assertion here is fatal for the set-up, so the test body is then not run.
    void SetUp() override
    {
        ReportManagerFixture::SetUp();
        ASSERT_TRUE(test::WriteTemplateBook(gFolders.User + QStringLiteral("Daily") + kTemplateExtension,
                                            {test::Sheet(QStringLiteral("One"), {{QStringLiteral("A1"), QStringLiteral("#D:BTS#")}}),
                                             test::Sheet(QStringLiteral("Two"), {{QStringLiteral("A1"), QStringLiteral("x")}}),
                                             test::Sheet(QStringLiteral("Three"), {{QStringLiteral("A1"), QStringLiteral("y")}})}));
    }
    // The name carries group and date together, the date as yymmdd at the end: Stock231231 is
    // listed under Stock as 31.12.2023.
    void touchBook(const QString& name) { touch(gFolders.UserReport + name + kBookExtension); }
};

}  // namespace

// The buttons of the period's ends ask for a date and hour (by whole hours,
// whatever the task's period), show the answer and select the days that the
// period covers; a cancelled question changes nothing.
TEST_F(ReportManagerForm, TheEndsOfThePeriodAreAskedAndSelectTheDaysTheyCover)
{
    frmRep form;
    form.show();
    // The day list is built from set dates, so the test does not depend on the current day. It has
    // to be in the list box before SelectText looks for 05.01.2024.
    BuildDayList(DateSerial(2024, 1, 1), DateSerial(2024, 1, 7));
    form.ShowDays();
    auto* dates = Control<QListWidget>(form, QStringLiteral("lstDates"));
    SelectText(dates, QStringLiteral("05.01.2024"));
    auto* opening = Control<QLabel>(form, QStringLiteral("lblOpening2"));
    auto* closing = Control<QLabel>(form, QStringLiteral("lblClosing2"));
    // The later expectations start from this opening, so a wrong value here ends the test at once.
    ASSERT_EQ(opening->text(), QStringLiteral("05.01.2024 00:00"));
    const QString closingText = closing->text();
    // Walks the rows from top to bottom, so the result follows the order of the list and not the
    // order in which days were selected. The expected lists can therefore be written by ascending
    // date.
    const auto selected = [dates] {
        QStringList texts;
        for (int i = 0; i < dates->count(); ++i)
            if (dates->item(i)->isSelected())
                texts << dates->item(i)->text();
        return texts;
    };
    // A task period of one day differs from the 60 minutes the dialog must receive. The checks
    // after the click show both sides: the dialog got 60 and the task still holds 1440.
    gTask.BalancingPeriod = 1440;
    // Keeps what the dialog was handed, because the runner overwrites the date and time in the
    // same structure with its answer.
    struct {
        QString caption;
        QString prefilled;
        int period = 0;
    } asked;
    QString answer = QStringLiteral("03.01.2024");
    bool cancel = false;
    // Stands in for the modal dialog. The prefilled text is copied before DateText is replaced.
    // Since answer and cancel are captured by reference, assigning them later changes what the
    // next click gets without setting a new runner.
    setDateDialogRunner([&](DateDialogIO& io) {
        asked.caption = io.Caption;
        asked.prefilled = io.DateText + u' ' + io.TimeText;
        asked.period = io.PeriodMinutes;
        io.DateText = answer;
        io.TimeText = QStringLiteral("06:00");
        io.Cancelled = cancel;
    });
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("cmdOpening")), Qt::LeftButton);
    // Without an open task the caption says so.
    EXPECT_EQ(asked.caption, Control<QLabel>(form, QStringLiteral("lblOpening"))->text().remove(u'&') +
                                 QStringLiteral(": ") + GetText(483));
    EXPECT_EQ(asked.prefilled, QStringLiteral("05.01.2024 00:00"));
    EXPECT_EQ(asked.period, 60);
    EXPECT_EQ(gTask.BalancingPeriod, 1440);
    EXPECT_EQ(opening->text(), QStringLiteral("03.01.2024 06:00"));
    EXPECT_EQ(closing->text(), closingText);
    // The period now runs from 03.01. 06:00 to the unchanged closing. The third counts as covered
    // although the period begins six hours into it.
    EXPECT_EQ(selected(), QStringList({"03.01.2024", "04.01.2024", "05.01.2024"}));

    answer = QStringLiteral("06.01.2024");
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("cmdClosing")), Qt::LeftButton);
    EXPECT_EQ(asked.prefilled, closingText);
    EXPECT_EQ(closing->text(), QStringLiteral("06.01.2024 06:00"));
    // The closing at 06:00 on the sixth takes that day into the selection, for a period that
    // reaches just its first six hours.
    EXPECT_EQ(selected(), QStringList({"03.01.2024", "04.01.2024", "05.01.2024", "06.01.2024"}));

    // The runner still fills in 01.01.2024 while setting Cancelled, so the unchanged label and the
    // four selected days show that the flag decides, not the returned text.
    cancel = true;
    answer = QStringLiteral("01.01.2024");
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("cmdOpening")), Qt::LeftButton);
    EXPECT_EQ(opening->text(), QStringLiteral("03.01.2024 06:00"));
    EXPECT_EQ(selected().size(), 4);
    // The runner refers to locals of this test and must not be left installed after they are gone.
    setDateDialogRunner({});
}

// Page 0: one template with two of its sheets and a period makes a book of
// only those sheets, and the opener receives it.
TEST_F(ReportManagerForm, CreatesTheBookOfTwoChosenSheets)
{
    frmRep form;
    form.show();
    BuildDayList(DateSerial(2024, 1, 1), DateSerial(2024, 1, 7));
    form.ShowDays();
    SelectText(Control<QListWidget>(form, QStringLiteral("lstBooks(0)")), QStringLiteral("Daily"));
    auto* sheets = Control<QListWidget>(form, QStringLiteral("lstSheets(0)"));
    // Choosing the template fills the sheet list, here with One, Two and Three from SetUp.
    EXPECT_EQ(sheets->count(), 3);
    SelectText(sheets, QStringLiteral("One"));
    SelectText(sheets, QStringLiteral("Three"));
    SelectText(Control<QListWidget>(form, QStringLiteral("lstDates")), QStringLiteral("05.01.2024"));
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("lblOpening2"))->text(), QStringLiteral("05.01.2024 00:00"));
    auto* create = Control<QPushButton>(form, QStringLiteral("cmdNew"));
    // A click on a disabled button would do nothing, and the checks below would then fail for a
    // less obvious reason.
    ASSERT_TRUE(create->isEnabled());
    QTest::mouseClick(create, Qt::LeftButton);
    // The book is named after the template and the opening date as yymmdd, so 05.01.2024 gives
    // Daily240105.
    const QString book = gFolders.UserReport + QStringLiteral("Daily240105") + kBookExtension;
    EXPECT_EQ(opened_, QStringList {book});
    XlsxBook made;
    // The book is read back from disk, which proves the file itself lacks sheet Two and keeps the
    // template's order of sheets.
    ASSERT_TRUE(made.Open(book));
    EXPECT_EQ(made.SheetNames(), (QStringList {QStringLiteral("One"), QStringLiteral("Three")}));
}

// Page 1: each dated group once, its dates ascending; Delete asks 611 and
// removes the date, then, with the last date, the group.
TEST_F(ReportManagerForm, ViewPageDeletesDatesThenTheGroup)
{
    // The later date is created first on purpose for the ordering check: the list must still begin
    // with 31.12.2023. Both files share the name Stock and so give one line in the book list.
    touchBook(QStringLiteral("Stock240105"));
    touchBook(QStringLiteral("Stock231231"));
    // The page is chosen through gEdit before the window is built; 1 stands for the view page.
    gEdit.Kind = 1;
    frmRep form;
    form.show();
    auto* books = Control<QListWidget>(form, QStringLiteral("lstBooks(1)"));
    ASSERT_EQ(books->count(), 1);
    SelectText(books, QStringLiteral("Stock"));
    auto* dates = Control<QListWidget>(form, QStringLiteral("lstSheets(1)"));
    ASSERT_EQ(dates->count(), 2);
    EXPECT_EQ(dates->item(0)->text(), QStringLiteral("31.12.2023"));
    auto* remove = Control<QPushButton>(form, QStringLiteral("cmdDelete"));
    dates->item(0)->setSelected(true);
    // The answer is queued before the click, because the question is asked and answered while the
    // click is being handled.
    test::recorder().scriptAnswer(MsgAnswer::Ok);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(test::recorder().shown.back().text, GetText(611));
    EXPECT_FALSE(QFileInfo::exists(gFolders.UserReport + QStringLiteral("Stock231231") + kBookExtension));
    ASSERT_EQ(dates->count(), 1);
    // The window selects the remaining date itself, so the second click on Delete works without a
    // new selection.
    ASSERT_TRUE(dates->item(0)->isSelected());
    test::recorder().scriptAnswer(MsgAnswer::Ok);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(books->count(), 0);
}

// A file that cannot be deleted leaves the lists as they were.
TEST_F(ReportManagerForm, UndeletableBookKeepsTheLists)
{
    touchBook(QStringLiteral("Stock240105"));
    gEdit.Kind = 1;
    frmRep form;
    form.show();
    auto* books = Control<QListWidget>(form, QStringLiteral("lstBooks(1)"));
    SelectText(books, QStringLiteral("Stock"));
    auto* dates = Control<QListWidget>(form, QStringLiteral("lstSheets(1)"));
    dates->item(0)->setSelected(true);
    // On Unix-like systems deleting a file needs write permission on its folder, so the folder is
    // made read-only and not the book.
    QFile::setPermissions(gFolders.UserReport, QFile::ReadOwner | QFile::ExeOwner);
    test::recorder().scriptAnswer(MsgAnswer::Ok);
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("cmdDelete")), Qt::LeftButton);
    // Write permission comes back before the checks, so that the folder can be used and cleared
    // again whatever they find.
    QFile::setPermissions(gFolders.UserReport, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The permission does not stop the deletion everywhere, for example when the tests run as
    // root. If the book is gone, there is no failed deletion to examine and the lists are not
    // checked.
    if (QFileInfo::exists(gFolders.UserReport + QStringLiteral("Stock240105") + kBookExtension)) {
        EXPECT_EQ(books->count(), 1);
        EXPECT_EQ(dates->count(), 1);
    }
}

// The portal's view mode: the templates page offers no command.
TEST_F(ReportManagerForm, ViewModeHasNoTemplateCommands)
{
    // Mode and page are read from gEdit, so both are set before the window exists; 2 is the
    // templates page.
    gEdit.Mode = 8;
    gEdit.Kind = 2;
    frmRep form;
    form.show();
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("PAVO:")));
    // With a template selected, the disabled buttons below cannot be explained by an empty
    // selection.
    SelectText(Control<QListWidget>(form, QStringLiteral("lstBooks(2)")), QStringLiteral("Daily"));
    EXPECT_FALSE(Control<QPushButton>(form, QStringLiteral("cmdNew"))->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(form, QStringLiteral("cmdEdit"))->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(form, QStringLiteral("cmdDelete"))->isEnabled());
}
