// Flowsheet > Print on the real main window, printed to PDF files: the
// printer choice, the pages of the whole flowsheet and of the screen, and the
// view that stays as it was.
#include "main_window_fixture.h"

#include "taskfile/dialog_requests.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/flowsheet/flowsheet_print.h"
#include "ui/main/flowsheet/flowsheet_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>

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
            offered.append(gSelection.Kind + u':' + gSelection.Id);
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
    EXPECT_EQ(gView, before);
    // One job, and the choice is kept for the next command.
    EXPECT_EQ(printerNames.size(), 1);
    EXPECT_EQ(gPrinterName, QStringLiteral("Plotter"));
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

TEST_F(PrintMenuTest, WithoutPrinterItBeepsAndACancelledChoicePrintsNothing)
{
    selectionSources().printers = [] { return QStringList{}; };
    choose(QStringLiteral("Office"));
    print(kWholeFlowsheet);
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_TRUE(test::recorder().modalsShown.isEmpty());

    selectionSources().printers = [] { return QStringList{QStringLiteral("Office")}; };
    test::recorder().onModal(QStringLiteral("frmSelec"), [] { gCancelled = true; });
    print(kWholeFlowsheet);
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(printerNames.isEmpty());
}
