// The text browser: which rows its commands take, how its printout falls into
// pages, and the window itself (the text it shows, copying through the
// clipboard, printing to a PDF file, Escape).
#include "core/messages/captions.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/task_dialogs.h"
#include "support/qt_print.h"
#include "support/test_env.h"
#include "ui/main/dialogs/text_browser.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// Turns a pattern into selection flags, one per character: 'x' is a selected row, any other
// character an unselected one. "-xxx-x" gives six flags with rows 1, 2, 3 and 5 set, counted from
// 0; an empty pattern gives no rows.
std::vector<bool> Flags(const char* pattern)
{
    std::vector<bool> flags;
    for (const char* c = pattern; *c; ++c)
        flags.push_back(*c == 'x');
    return flags;
}

QStringList NumberedLines(int count, int width = 10)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("line %1").arg(i).leftJustified(width, u'.');
    return lines;
}

// Counts the page objects in the raw file. The lookahead rejects a following letter, so the page
// tree node "/Type /Pages" is not counted as a page. Latin-1 maps each byte to one character, so
// binary data cannot upset the conversion. The result -1 separates a file that cannot be opened
// from one with no pages.
int PdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
}

// Opens the browser on lines in memory and prints into a PDF file.
class TextBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        folder_ = test::freshFolder(QStringLiteral("browser"));
        pdf_ = folder_ + QStringLiteral("print.pdf");
        // Redirects every print of the test into pdf_. The function captures this, so TearDown has
        // to remove it before the fixture is destroyed.
        frmBrow::setPrinterSetup([this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf_);
        });
        // Both sources are global and outlive a form, so each test starts with neither; a path
        // left over from another test could win over the lines it sets.
        gBrowsePath.clear();
        gBrowseLines.clear();
    }
    void TearDown() override
    {
        frmBrow::setPrinterSetup({});
        gBrowseLines.clear();
    }

    static QListWidget* List(QWidget& form) { return form.findChild<QListWidget*>(QStringLiteral("lstFile")); }
    static QAction* Action(QWidget& form, const QString& name) { return form.findChild<QAction*>(name); }
    // The item rectangle is in viewport coordinates, so the click goes to the viewport and not to
    // the list widget. The row must exist, and the form should be shown first so that the items
    // are laid out.
    static void Click(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
    }
    // Selects the rows first..last (from 0) as a user does: a click and a
    // shift click; the current line is the last.
    static void SelectBlock(QListWidget* list, int first, int last)
    {
        Click(list, first);
        Click(list, last, Qt::ShiftModifier);
    }

    QString folder_;
    QString pdf_;
};

}  // namespace

TEST(TextBrowserRows, PrintTakesEveryLineAndTheOtherCommandsTheBlockAroundTheCurrentLine)
{
    const struct {
        const char* selected;
        int current;
        int command;
        BrowseRows rows;
    } cases[] = {
        {"-xxx-x", 2, BrowseCopyAll, {2, 4}},
        {"-xxx-x", 2, BrowseCopySelection, {2, 4}},
        {"-xxx-x", 2, BrowsePrintSelection, {2, 4}},
        {"-xxx-x", 2, BrowsePrintAll, {1, 6}},
        {"-xxx-x", 5, BrowseCopySelection, {6, 6}},
        {"-xxx-x", 4, BrowseCopySelection, {1, 6}},  // current line not selected
        {"xxxxxx", 0, BrowseCopyAll, {1, 6}},
        {"------", -1, BrowseCopySelection, {1, 6}},
        {"", -1, BrowseCopyAll, {1, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowseCommandRows(Flags(c.selected), c.current, c.command), c.rows)
            << c.selected << " current " << c.current << " command " << c.command;
}

TEST(TextBrowserRows, RowsAreOrderedAndClampedAndABlankTextIsNotCopied)
{
    const QStringList lines = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    EXPECT_EQ(BrowseRowLines(lines, 3, 2), QStringList({QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(BrowseRowLines(lines, -4, 1), QStringList({QStringLiteral("a")}));
    EXPECT_EQ(BrowseRowLines(lines, 2, 9), QStringList({QStringLiteral("b"), QStringLiteral("c")}));
    // Clamping does not pull a range onto the text: 5 to 9 lies wholly beyond the three lines and
    // gives nothing, not the last line.
    EXPECT_TRUE(BrowseRowLines(lines, 5, 9).isEmpty());
    EXPECT_EQ(BrowseClipboardText(lines), QStringLiteral("a\r\nb\r\nc"));
    // Lines holding nothing but blanks give an empty string rather than blanks and line breaks.
    EXPECT_EQ(BrowseClipboardText({QStringLiteral("  "), QString()}), QString());
    EXPECT_EQ(LongestLineLength({QStringLiteral("ab"), QString(86, u'x'), QString()}), 86);
}

TEST(TextBrowserPages, APageHasItsTextLinesAndItsNumberTwoLinesBelowThem)
{
    // n = (height - 700) / line height - 1; n - 3 lines of text; number at h (n - 1) + 500.
    const struct {
        int height;
        int lineHeight;
        int linesPerPage;
        int textLines;
        int numberTop;
    } cases[] = {
        {15840, 240, 62, 59, 15140},  // letter paper, 12-point lines
        {16000, 200, 75, 72, 15300},
        {1900, 200, 5, 2, 1300},
        {1660, 240, 3, 1, 1220},   // too small for a text line: still one line of text
        {700, 240, -1, 1, 1220},
    };
    for (const auto& c : cases) {
        const BrowsePageLayout layout = BrowsePageGeometry(c.height, c.lineHeight);
        EXPECT_EQ(layout.linesPerPage, c.linesPerPage) << c.height;
        EXPECT_EQ(layout.textLines, c.textLines) << c.height;
        EXPECT_EQ(layout.pageNumberTop, c.numberTop) << c.height;
    }
    // The top margin of 500 plus two line heights of 240.
    EXPECT_EQ(BrowsePageGeometry(15840, 240).lineTop(2), 980);
}

TEST(TextBrowserPages, PagesFollowOneAnotherAndALastPartPageIsNumberedToo)
{
    EXPECT_TRUE(PaginateBrowseLines(0, 59).isEmpty());
    // A page is its first line, its last line and its number, all counted from 1. Exactly 59 lines
    // fill one page and must not start an empty second one.
    EXPECT_EQ(PaginateBrowseLines(59, 59), QList<BrowsePage>({{1, 59, 1}}));
    EXPECT_EQ(PaginateBrowseLines(60, 59), QList<BrowsePage>({{1, 59, 1}, {60, 60, 2}}));
    // A page size of 0 is treated as 1; with no lines per page the division into pages could not
    // advance.
    EXPECT_EQ(PaginateBrowseLines(3, 0), QList<BrowsePage>({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}));
}

TEST_F(TextBrowserTest, AFileShowsItsLinesUnderItsNameAndLinesInMemoryUnderTheTask)
{
    const QString log = folder_ + QStringLiteral("RUN.LOG");
    {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Opened without the Text flag, so the bytes are written as given. The blank line counts
        // as a row, but the final line break does not start a fourth.
        file.write("first line\r\n\r\nthird line, the longest\r\n");
    }
    gBrowsePath = log;
    // Set along with the path to show that an existing file takes precedence over lines in memory.
    gBrowseLines = {QStringLiteral("not shown")};
    {
        frmBrow form;
        EXPECT_EQ(form.windowTitle(), GetText(1183) + QStringLiteral(" RUN.LOG"));
        EXPECT_EQ(form.findChild<QMenu*>(QStringLiteral("mnuBrow(0)"))->title(), GetText(1007));
        QListWidget* list = List(form);
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(2)->text(), QStringLiteral("third line, the longest"));
        EXPECT_TRUE(list->isEnabled());
        // QFontInfo describes the font really in use, whereas the list's QFont would only repeat
        // what was requested.
        EXPECT_TRUE(QFontInfo(list->font()).fixedPitch());
        EXPECT_EQ(Action(form, QStringLiteral("mnuRM(3)"))->text(), GetText(1658));
        EXPECT_EQ(Action(form, QStringLiteral("mnuFile(5)"))->text(), GetText(1010));
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Panels(1)"))->text(), GetText(11));
        EXPECT_EQ(HelpContextId(&form), 33);
    }
    // A path that cannot be found falls back to the lines in memory, so the one line set above
    // appears, under the form caption and another menu title.
    gBrowsePath = folder_ + QStringLiteral("MISSING.LOG");
    {
        frmBrow form;
        EXPECT_EQ(form.windowTitle(), GetFormCaption(true, false));
        EXPECT_EQ(form.findChild<QMenu*>(QStringLiteral("mnuBrow(0)"))->title(), GetText(1410));
        EXPECT_EQ(List(form)->count(), 1);
    }
    // The path still names the missing file, so with the lines gone as well neither source has
    // anything to show, and the list is disabled.
    gBrowseLines.clear();
    {
        frmBrow form;
        EXPECT_EQ(List(form)->count(), 0);
        EXPECT_FALSE(List(form)->isEnabled());
    }
}

TEST_F(TextBrowserTest, ALongLineIsShownWholeAndTheListScrollsSideways)
{
    gBrowseLines = NumberedLines(40);
    gBrowseLines[3] = QString(300, u'w') + u'|';
    frmBrow form;
    form.show();
    QListWidget* list = List(form);
    // Lets the pending layout events run; the item and scroll bar sizes read below are not settled
    // before that.
    QApplication::processEvents();
    const int lineWidth = QFontMetrics(list->font()).horizontalAdvance(gBrowseLines[3]);
    EXPECT_GE(list->visualItemRect(list->item(3)).width(), lineWidth);
    // The scroll range must cover at least the part of the line that does not fit the viewport, or
    // its end could not be reached.
    EXPECT_GE(list->horizontalScrollBar()->maximum(), lineWidth - list->viewport()->width());
}

// A listing opens wide enough for its widest line and tall enough for its
// lines, within the screen; a line wider than the screen scrolls instead.
TEST_F(TextBrowserTest, TheWindowOpensAsWideAsTheWidestLineAndAsTallAsTheText)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    gBrowseLines = NumberedLines(300);
    // Takes as many letters as fill about 80 percent of the screen width in the browser's fixed
    // font. On a screen 1000 pixels wide with letters of 8 pixels that is 800 / 8 = 100 columns:
    // wide, but still able to fit.
    const int columns = room.width() * 8 / 10 / QFontMetrics(BrowseFixedFont(9.75, false)).horizontalAdvance(u'w');
    gBrowseLines[3] = QString(columns, u'w');
    {
        frmBrow form;
        form.show();
        QApplication::processEvents();
        QListWidget* list = List(form);
        EXPECT_LE(QFontMetrics(list->font()).horizontalAdvance(gBrowseLines[3]), list->viewport()->width());
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
        // The lower bound is checked on the form without its frame, the upper one with the frame,
        // since title bar and borders must also stay within the screen.
        EXPECT_GE(form.height(), room.height() * 8 / 10);
        EXPECT_LE(form.frameGeometry().height(), room.height());
    }
    // A thousand letters are meant to be wider than any screen the test runs on: at 8 pixels each
    // they need 8000. The width must then stop at the screen and the list scroll.
    gBrowseLines[3] = QString(1000, u'w');
    frmBrow form;
    form.show();
    QApplication::processEvents();
    EXPECT_LE(form.width(), room.width());
    EXPECT_GT(List(form)->horizontalScrollBar()->maximum(), 0);
}

TEST_F(TextBrowserTest, TheSelectedBlockAroundTheCurrentLineIsWhatIsCopied)
{
    gBrowseLines = NumberedLines(8);
    frmBrow form;
    form.show();
    QListWidget* list = List(form);
    // Rows count from 0 in these calls: the plain click selects row 5 alone, the control click
    // adds row 1, and the click with both modifiers adds the run from there to row 3. Four rows
    // end up selected, 1, 2, 3 and 5, with row 3 current.
    Click(list, 5);                                                   // a second block
    Click(list, 1, Qt::ControlModifier);                              // the block 2..4,
    Click(list, 3, Qt::ControlModifier | Qt::ShiftModifier);          // the current line 4
    ASSERT_EQ(list->currentRow(), 3);
    ASSERT_EQ(list->selectedItems().size(), 4);
    // Rows 1 to 3 only; row 5 is selected too, but separated by the unselected row 4.
    const QString block = gBrowseLines.mid(1, 3).join(QStringLiteral("\r\n"));
    QClipboard* clipboard = QGuiApplication::clipboard();

    // Cleared before every command, so that text left by the previous one cannot satisfy the next
    // check.
    clipboard->clear();
    Action(form, QStringLiteral("mnuFile(2)"))->trigger();  // on clipboard
    EXPECT_EQ(clipboard->text(), block);
    clipboard->clear();
    QTest::keyClick(list, Qt::Key_C);  // selection on clipboard
    EXPECT_EQ(clipboard->text(), block);
    clipboard->clear();
    ASSERT_TRUE(Action(form, QStringLiteral("mnuRM(3)"))->isEnabled());
    Action(form, QStringLiteral("mnuRM(3)"))->trigger();  // the pop-up menu's item
    EXPECT_EQ(clipboard->text(), block);
    EXPECT_EQ(list->selectedItems().size(), 4) << "copying keeps the selection";

    // A control click on a selected row deselects it but leaves it current. Rows 1, 2 and 5 stay
    // selected, yet no block surrounds the current line, so the selection commands are disabled
    // and copying takes the whole text.
    Click(list, 3, Qt::ControlModifier);  // the current line no longer selected
    ASSERT_FALSE(list->item(3)->isSelected());
    EXPECT_FALSE(Action(form, QStringLiteral("mnuFile(3)"))->isEnabled());
    EXPECT_FALSE(Action(form, QStringLiteral("mnuRM(1)"))->isEnabled());
    clipboard->clear();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), gBrowseLines.join(QStringLiteral("\r\n")));
    clipboard->clear();
    QTest::keyClick(list, Qt::Key_C, Qt::AltModifier);  // other modifiers do nothing
    EXPECT_TRUE(clipboard->text().isEmpty());
    // Covers the whole test: neither the copies nor the ignored key combination may beep.
    EXPECT_EQ(test::recorder().beeps, 0);
}

TEST_F(TextBrowserTest, EscapeClearsTheSelectionFirstAndThenCloses)
{
    gBrowseLines = NumberedLines(5);
    frmBrow form;
    form.show();
    QListWidget* list = List(form);
    SelectBlock(list, 1, 2);
    ASSERT_EQ(list->selectedItems().size(), 2);
    // The first Escape is used up by clearing the selection and must not reach the dialog, whose
    // default is to close on it.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(TextBrowserTest, ALineLongerThan85CharactersAsksForThePageLayout)
{
    // 85 is the last width printed without a question, 86 the first that asks. Cancel prints
    // nothing, Yes prints in landscape, No in portrait. In the first case Cancel is scripted on
    // purpose: if the question did appear, nothing would be printed and the case would fail.
    const struct {
        int width;
        bool asked;
        MsgAnswer answer;
        bool printed;
        bool landscape;
    } cases[] = {
        {85, false, MsgAnswer::Cancel, true, false},
        {86, true, MsgAnswer::Cancel, false, false},
        {86, true, MsgAnswer::Yes, true, true},
        {86, true, MsgAnswer::No, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // Removes the printout of the previous round, so that the file's existence tells about
        // this round only.
        QFile::remove(pdf_);
        gBrowseLines = NumberedLines(3);
        // The wide line stands between two short ones, so looking at just the first or last line
        // would not find it.
        gBrowseLines[1] = QString(c.width, u'x');
        frmBrow form;
        form.show();
        test::recorder().clear();  // what the print does, not the opening
        test::recorder().scriptAnswer(c.answer);
        QTest::keyClick(List(form), Qt::Key_P);
        ASSERT_EQ(test::recorder().shown.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            const MessageRequest& question = test::recorder().shown.front();
            EXPECT_EQ(question.title, QStringLiteral("Page layout:"));
            EXPECT_EQ(question.text, GetText(1697) + QStringLiteral(" \"Landscape\" ?"));
            EXPECT_EQ(question.buttons, MsgButtons::YesNoCancel);
        }
        EXPECT_EQ(QFile::exists(pdf_), c.printed);
        EXPECT_EQ(form.lastPrint().landscape, c.landscape);
        // The busy state is switched on and off exactly once in each case, also when the question
        // is cancelled.
        EXPECT_EQ(test::recorder().busyCalls, std::vector<bool>({true, false}));
    }
}

TEST_F(TextBrowserTest, ATextOfAPagesTextLinesPrintsOnePageNumberedOne)
{
    gBrowseLines = NumberedLines(1);
    int textLines = 0;
    {
        frmBrow form;
        // A one-line print serves to learn how many text lines the printer's page holds, so that
        // the counts below fit whatever paper is in use.
        ASSERT_TRUE(form.BrowPrint(1, 1));
        textLines = form.lastPrint().layout.textLines;
        EXPECT_EQ(textLines, form.lastPrint().layout.linesPerPage - 3);
    }
    // Rules out a page so small that its text count was raised to 1, where linesPerPage - 3 would
    // not hold and the counts below would prove little.
    ASSERT_GT(textLines, 10);
    // Tests both sides of the page limit. If a page holds 59 lines, 59 give the single page {1,
    // 59, 1}, and 60 add {60, 60, 2}.
    for (int count : {textLines, textLines + 1}) {
        SCOPED_TRACE(count);
        QFile::remove(pdf_);
        gBrowseLines = NumberedLines(count);
        frmBrow form;
        Action(form, QStringLiteral("mnuFile(0)"))->trigger();
        const int pages = count == textLines ? 1 : 2;
        EXPECT_EQ(PdfPageCount(pdf_), pages);
        ASSERT_EQ(form.lastPrint().pages.size(), pages);
        EXPECT_EQ(form.lastPrint().pages.front(), (BrowsePage {1, textLines, 1}));
        // With one page, front and back are the same entry; with two, the back is the part page
        // holding the single extra line.
        EXPECT_EQ(form.lastPrint().pages.back().last, count);
        EXPECT_EQ(form.lastPrint().pages.back().number, pages);
    }
}

TEST_F(TextBrowserTest, PrintingTheSelectionPrintsTheBlockAndDeselectsIt)
{
    gBrowseLines = NumberedLines(6);
    frmBrow form;
    form.show();
    QListWidget* list = List(form);
    SelectBlock(list, 2, 4);
    QTest::keyClick(list, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(form.lastPrint().pages, QList<BrowsePage>({{1, 3, 1}}));
    // Unlike copying, which keeps the selection, printing it clears it.
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(PdfPageCount(pdf_), 1);
}

TEST_F(TextBrowserTest, BrowseTextFileOpensTheBrowserOnAnExistingFile)
{
    const QString log = folder_ + QStringLiteral("LIST.TXT");
    {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("listing\n");
    }
    // Stays at -1 if the browser is never opened, which an empty list with 0 rows could not be
    // told from otherwise.
    int rows = -1;
    // Runs when the browser is requested as a modal form. It builds the form itself from the
    // globals that BrowseTextFile has set by then, and reads the row count before the form is
    // destroyed.
    test::recorder().onModal(QStringLiteral("frmBrow"), [&rows] {
        frmBrow form;
        rows = form.findChild<QListWidget*>(QStringLiteral("lstFile"))->count();
    });
    BrowseTextFile(log);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(gBrowsePath, log);
}
