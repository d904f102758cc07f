#pragma once
// The text browser frmBrow: shows a text read-only, one line per row of a list
// in the fixed-pitch font, and prints or copies the whole text or the block of
// selected lines around the current line. The text is the file gBrowsePath
// when it exists, else the lines of gBrowseLines. It is how the program shows
// its run logs, listings and other text reports.

#include "core/messages/messages.h"
#include "ui/main/dialogs/text_browser_pages.h"
#include "ui/main/form_base.h"

#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPainter;
class QPrinter;

namespace voran {

// The fixed-pitch font of the configured character set; a monospaced family
// of the system when that family is not installed.
QFont BrowseFixedFont(double pointSize, bool bold);

// Paints one page of a printout: its lines from the top margin on and its
// number centred on the page width, two empty lines below the text.
void PaintBrowsePage(QPainter& painter, const QFont& font, const QStringList& lines, const BrowsePage& page,
                     const BrowsePageLayout& layout, int pageWidth);

class frmBrow : public FormBase, public StatusPanels {
    Q_OBJECT
public:
    explicit frmBrow(QWidget* parent = nullptr);

    // Copies rows first..last (from 1) to the clipboard as plain text; false
    // (with a beep on an error) when nothing was copied.
    bool BrowClip(int first, int last);
    // Prints rows first..last (from 1); false when nothing was printed (no
    // line, Cancel on the page-layout question, or an error, which beeps).
    bool BrowPrint(int first, int last);
    // The command of the File menu (and of the pop-up menu) with that index.
    void mnuFile_Click(int index);

    // Where printing goes: the program's printer unless set (tests print to a
    // PDF file). The function prepares the printer before every print job.
    static void setPrinterSetup(std::function<void(QPrinter&)> setup);

    // What the last print job printed: its page layout and pages.
    struct PrintRecord {
        BrowsePageLayout layout;
        QList<BrowsePage> pages;
        bool landscape = false;
    };
    const PrintRecord& lastPrint() const { return lastPrint_; }

    // StatusPanels: the one panel Panels(1).
    int panelCount() const override { return 1; }
    bool isPanelVisible(int index) const override;
    void setPanelVisible(int index, bool visible) override;
    void setPanelCaption(int index, const QString& text) override;
    void setPanelGeometry(int index, int leftTwips, int widthTwips) override;
    int innerWidthTwips() const override;
    void refresh() override;

protected:
    void DescForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadText();
    // Sizes the last row for the widest line and returns that row's size
    // (empty without lines).
    QSize FitRowWidth();
    void FitWindowToText(QSize row);
    // Print selection and selection on clipboard are there exactly when the
    // current line is selected.
    void UpdateMenuStates();
    bool CurrentLineSelected() const;
    // Escape: clears the selection when the current line is selected, else
    // closes the browser.
    void Escape();
    // C and P in the list; true when the key was the browser's.
    bool ListKey(QKeyEvent* event);
    void ShowPopupMenu(const QPoint& position);
    void Exit();

    QMenuBar* menuBar_ = nullptr;
    QMenu* mnuBrow0_ = nullptr;
    QMenu* mnuBrow1_ = nullptr;
    QAction* mnuFile_[6] = {};
    QAction* mnuRM_[6] = {};
    QListWidget* lstFile_ = nullptr;
    QWidget* sbrHelp_ = nullptr;
    QLabel* panel1_ = nullptr;
    QStringList lines_;
    int longest_ = 0;
    bool fromFile_ = false;
    PrintRecord lastPrint_;
};

}  // namespace voran
