// Flowsheet > Print on the real main window, printed to PDF files: the
// printer choice, the pages of the whole flowsheet and of the screen, and the
// view that stays as it was.
#include "main_window_fixture.h"

#include "core/messages/dialog_requests.h"
#include "core/messages/form_registry.h"
#include "support/kept_modal_forms.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/dialogs/print_preview.h"
#include "ui/main/flowsheet/flowsheet_print.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/window/main_menu_tree.h"
#include "taskfile/recent_tasks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>

using namespace voran;
using voran::test::MainWindowTest;

namespace {

constexpr int kCurrentScreen = 0, kWholeFlowsheet = 1;

class PrintMenuTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        logIn("KELPO", "7");
        openExample();
        QApplication::processEvents();
        folder = test::freshFolder(QStringLiteral("print"));
        pdf = QDir(folder).filePath(QStringLiteral("flowsheet.pdf"));
        selectionSources().printers = [] { return QStringList{QStringLiteral("Office"), QStringLiteral("Plotter")}; };
        SetFlowsheetPrinterSetup([this](QPrinter& printer) {
            printerNames.append(printer.printerName());
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        });
        gPrinterName.clear();
        test::recorder().clear();
    }
    void TearDown() override
    {
        SetFlowsheetPrinterSetup(nullptr);
        selectionSources().printers = nullptr;
        test::recorder().modalHandlers.clear();
        gPrinterName.clear();
        MainWindowTest::TearDown();
    }
    // The picker answers with the printer and records what it offered.
    void choose(const QString& printer)
    {
        test::recorder().onModal(QStringLiteral("frmSelec"), [this, printer] {
            offered.append(PickCodeText(gSelection.Code) + u':' + gSelection.Id);
            gSelection.Id = printer;
            gCancelled = false;
        });
    }
    int pdfPages() const
    {
        const QByteArray bytes = test::readFile(pdf);
        return int(bytes.count("/Type /Page\n"));
    }
    // Through the menu item, as the user prints.
    void print(int index) { item(QStringLiteral("mnuSystemPrint"), index)->trigger(); }
    // The printed file kept for a look when VORAN_SCREENSHOT_DIR names a folder.
    void keep(const char* name) const
    {
        const QString dir = qEnvironmentVariable("VORAN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QFile::remove(dir + u'/' + QLatin1String(name));
        QFile::copy(pdf, dir + u'/' + QLatin1String(name));
    }

    QString folder;
    QString pdf;
    QStringList printerNames;
    QStringList offered;
};

}  // namespace

TEST_F(PrintMenuTest, WholeLargeFlowsheetPrintsFourPagesAndLeavesTheViewAsItWas)
{
    ASSERT_GE(gView.MaxX, 800);
    const FlowsheetView before = gView;
    choose(QStringLiteral("Plotter"));
    print(kWholeFlowsheet);
    EXPECT_EQ(test::recorder().beeps, 0);
    EXPECT_EQ(pdfPages(), 4);
    keep("flowsheet-four-pages.pdf");
    EXPECT_EQ(gView, before);
    // One job, and the choice is kept for the next command.
    EXPECT_EQ(printerNames.size(), 1);
    EXPECT_EQ(gPrinterName, QStringLiteral("Plotter"));
}

// The heater example, a small plant, goes on one page as a whole.
TEST_F(PrintMenuTest, WholeSmallFlowsheetPrintsOnePage)
{
    const QString heater = gFolders.Task + QStringLiteral("HEATER.BDT");
    QFile::remove(heater);
    ASSERT_TRUE(QFile::copy(test::sourceDir() + "examples/HEATER.BDT", heater));
    QFile::setPermissions(heater, QFile::ReadOwner | QFile::WriteOwner);
    PrevRuns_Add(gFolders.Task, QStringLiteral("HEATER.BDT"));
    WriteRecentTasks(RecentTasksFile());
    window->SetMainMenuCaptions();
    item("mnuTask", menu::kTaskRecentFirst)->trigger();
    ASSERT_EQ(gTaskFile.Name, QStringLiteral("HEATER"));
    choose(QStringLiteral("Office"));
    print(kWholeFlowsheet);
    EXPECT_EQ(pdfPages(), 1);
    keep("flowsheet-one-page.pdf");
}

TEST_F(PrintMenuTest, CurrentScreenPrintsOnePageAndTheLastChoiceIsOfferedFirst)
{
    choose(QStringLiteral("Office"));
    print(kCurrentScreen);
    EXPECT_EQ(pdfPages(), 1);
    choose(QStringLiteral("Plotter"));
    print(kCurrentScreen);
    ASSERT_EQ(offered.size(), 2);
    EXPECT_TRUE(offered[0].startsWith(QStringLiteral("PRN:")));
    EXPECT_EQ(offered[1], QStringLiteral("PRN:Office"));
    EXPECT_EQ(test::recorder().beeps, 0);
}

// Without a printer queue the print preview opens on the same page plan; what
// it prints (through Qt's print dialog, to a PDF file) are those pages.
TEST_F(PrintMenuTest, WithoutPrinterThePreviewShowsThePagesOfThePlan)
{
    selectionSources().printers = [] { return QStringList{}; };
    for (const auto& [index, pages] : {std::pair{kWholeFlowsheet, 4}, std::pair{kCurrentScreen, 1}}) {
        test::recorder().clear();
        QFile::remove(pdf);
        test::recorder().onModal(QLatin1String(kPrintPreviewForm), [this] {
            ASSERT_TRUE(gPrintPreview.paint);
            EXPECT_TRUE(gPrintPreview.title.contains(QStringLiteral("MASSBAL")));
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            EXPECT_TRUE(gPrintPreview.paint(printer));
        });
        print(index);
        EXPECT_EQ(test::recorder().modalsShown, QStringList{QLatin1String(kPrintPreviewForm)});
        EXPECT_EQ(test::recorder().beeps, 0);
        EXPECT_TRUE(test::recorder().shown.empty());
        EXPECT_EQ(pdfPages(), pages);
    }
    EXPECT_TRUE(printerNames.isEmpty());
}

// The preview itself: Qt's preview dialog over the pages of the plan.
TEST_F(PrintMenuTest, ThePreviewWindowShowsFourPagesOfTheWholeFlowsheet)
{
    selectionSources().printers = [] { return QStringList{}; };
    int shownPages = -1;
    QTimer::singleShot(0, [&shownPages] {
        QApplication::processEvents();
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        if (auto* pages = preview->findChild<QPrintPreviewWidget*>())
            shownPages = pages->pageCount();
        preview->reject();
    });
    // The program's own preview window opens.
    const test::KeptModalForms kept;
    registerPrintPreview();
    test::recorder().onModal(QLatin1String(kPrintPreviewForm), [] {
        if (const ModalFormOpener* open = findModalForm(QLatin1String(kPrintPreviewForm)))
            (*open)();
    });
    print(kWholeFlowsheet);
    EXPECT_EQ(shownPages, 4);
}

TEST_F(PrintMenuTest, ACancelledChoicePrintsNothing)
{
    selectionSources().printers = [] { return QStringList{QStringLiteral("Office")}; };
    test::recorder().onModal(QStringLiteral("frmSelec"), [] { gCancelled = true; });
    print(kWholeFlowsheet);
    EXPECT_EQ(test::recorder().beeps, 0);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(printerNames.isEmpty());
}
