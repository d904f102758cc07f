/*
 * Shows a text as rows of a list and prints or copies all of it or a selected block. The
 * constructor loads the text, sets the fixed-pitch font and only then measures the rows and sizes
 * the window. Menu entries and the C and P keys meet in mnuFile_Click, which turns the selection
 * into a range of rows counted from 1 for BrowPrint or BrowClip. Both read lines_ and not the
 * list, so the two must hold the same lines in the same order. Page layout is reckoned in twips,
 * and PaintBrowsePage converts it back to device units.
 */
#include "ui/main/dialogs/text_browser.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"
#include "ui/main/window_helpers.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace voran {

namespace {

// Design sizes in twips.
constexpr int kClientWidth = 9990;
// Leaves out the menu bar, whose height the constructor adds.
constexpr int kClientHeight = 6960;
constexpr int kStatusBarHeight = 345;
// In points, unlike the twips above.
constexpr double kListFontSize = 9.75;
// Pixels the window leaves free at each side of the screen.
constexpr int kScreenMargin = 20;

// One setup serves all browser windows. It starts out empty, so BrowPrint tests it before calling
// it.
std::function<void(QPrinter&)>& printerSetup()
{
    static std::function<void(QPrinter&)> setup;
    return setup;
}

// The program's printer, or the system's default one.
void useProgramPrinter(QPrinter& printer)
{
    // The service may be unset, hence the test before the call; an empty name leaves the printer
    // as QPrinter chose it.
    if (desktopServices().chosenPrinter) {
        const QString name = desktopServices().chosenPrinter();
        if (!name.isEmpty())
            printer.setPrinterName(name);
    }
}

// The busy pointer for the time of a print job, whichever way it ends.
struct BusyPointer {
    // The object must be a named local variable: a temporary would end the busy state at once.
    BusyPointer() { messages().setBusy(true); }
    ~BusyPointer() { messages().setBusy(false); }
};

// The page-layout question of a text too wide for a portrait page.
MsgAnswer AskPageLayout()
{
    // The title and the word for landscape fall back to English when their texts are empty. Yes
    // means landscape, No portrait, and BrowPrint takes any other answer as a cancel.
    const QString title = FirstNonEmpty({GetText(2318), QStringLiteral("Page layout")}) + u':';
    const QString landscape = FirstNonEmpty({GetText(2320), QStringLiteral("Landscape")});
    const QString question = GetText(1697) + QStringLiteral(" \"") + landscape + QStringLiteral("\" ?");
    return MsgBox(question, MsgButtons::YesNoCancel, MsgIcon::Question, title);
}

// There are 1440 twips to the inch, and adding 0.5 rounds to the nearest for sizes from 0 up. At
// 600 dots per inch, 6600 dots give 15840 twips.
int toTwips(double deviceUnits, int resolution)
{
    return int(deviceUnits * 1440.0 / resolution + 0.5);
}

// Stays fractional so that line positions are not rounded one by one; 360 twips at 600 dots per
// inch are 150 dots.
double fromTwips(int twips, int resolution)
{
    return twips * double(resolution) / 1440.0;
}

}  // namespace

QFont BrowseFixedFont(double pointSize, bool bold)
{
    // A negative configured character set means that none is fixed, and GetFontCharset decides.
    const int charset = gCfg.Charset < 0 ? GetFontCharset() : gCfg.Charset;
    QFont font(GetFixedFontForCharset(charset));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // QFontInfo describes the font the system really matched, so this catches a missing family
    // that was replaced by a proportional one.
    if (!QFontInfo(font).fixedPitch())
        font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

// The painter must already be active on its device, because the resolution is read from there.
void PaintBrowsePage(QPainter& painter, const QFont& font, const QStringList& lines, const BrowsePage& page,
                     const BrowsePageLayout& layout, int pageWidth)
{
    // Every page sets its font again, as a new page of a printer starts with
    // the printer's own.
    painter.setFont(font);
    const int resolution = painter.device()->logicalDpiY();
    // Measured for the painting device; screen metrics would misplace the text at printer
    // resolution.
    const QFontMetricsF metrics(font, painter.device());
    const double left = fromTwips(BrowsePageLayout::kLeftMargin, painter.device()->logicalDpiX());
    for (int row = page.first; row <= page.last && row <= lines.size(); ++row) {
        const double top = fromTwips(layout.lineTop(row - page.first), resolution);
        // drawText takes the baseline, so the ascent is added to place the top of the line at the
        // wanted height.
        painter.drawText(QPointF(left, top + metrics.ascent()), lines.at(row - 1));
    }
    const QString number = QString::number(page.number);
    const double numberTop = fromTwips(layout.pageNumberTop, resolution);
    // On a page 4800 dots wide, a number 100 dots wide starts at 2350.
    painter.drawText(QPointF((pageWidth - metrics.horizontalAdvance(number)) / 2.0, numberTop + metrics.ascent()), number);
}

// Holds for every later print job of all browser windows; an empty function takes the setup away
// again.
void frmBrow::setPrinterSetup(std::function<void(QPrinter&)> setup)
{
    printerSetup() = std::move(setup);
}

frmBrow::frmBrow(QWidget* parent) : FormBase(QStringLiteral("frmBrow"), parent)
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("mnuBrow"));
    mnuBrow0_ = menuBar_->addMenu(QString());
    mnuBrow0_->setObjectName(IndexedName("mnuBrow", 0));
    mnuBrow1_ = new QMenu(this);
    mnuBrow1_->setObjectName(IndexedName("mnuBrow", 1));
    // Both menus get the same six entries, and the index i is the command number that
    // mnuFile_Click expects from either.
    for (int i = 0; i < 6; ++i) {
        mnuFile_[i] = mnuBrow0_->addAction(QString());
        mnuFile_[i]->setObjectName(IndexedName("mnuFile", i));
        mnuRM_[i] = mnuBrow1_->addAction(QString());
        mnuRM_[i]->setObjectName(IndexedName("mnuRM", i));
        const bool separator = i == BrowseSeparator;
        mnuFile_[i]->setSeparator(separator);
        mnuRM_[i]->setSeparator(separator);
        connect(mnuFile_[i], &QAction::triggered, this, [this, i] { mnuFile_Click(i); });
        connect(mnuRM_[i], &QAction::triggered, this, [this, i] { mnuFile_Click(i); });
    }
    connect(mnuBrow0_, &QMenu::aboutToShow, this, &frmBrow::UpdateMenuStates);
    connect(mnuBrow1_, &QMenu::aboutToShow, this, &frmBrow::UpdateMenuStates);

    lstFile_ = new QListWidget(this);
    lstFile_->setObjectName(QStringLiteral("lstFile"));
    lstFile_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstFile_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Long logs lay out fast when every row has one size; lines are never
    // cut short.
    lstFile_->setUniformItemSizes(true);
    lstFile_->setTextElideMode(Qt::ElideNone);
    lstFile_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstFile_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lstFile_, &QWidget::customContextMenuRequested, this, &frmBrow::ShowPopupMenu);
    // The menu states depend on the selection and on the current row, and either can change
    // without the other, so both signals are needed.
    connect(lstFile_, &QListWidget::itemSelectionChanged, this, &frmBrow::UpdateMenuStates);
    connect(lstFile_, &QListWidget::currentRowChanged, this, &frmBrow::UpdateMenuStates);

    sbrHelp_ = new QWidget(this);
    sbrHelp_->setObjectName(QStringLiteral("sbrHelp"));
    sbrHelp_->setFixedHeight(TwipsToPixelsY(kStatusBarHeight));
    panel1_ = new QLabel(sbrHelp_);
    panel1_->setObjectName(QStringLiteral("Panels(1)"));
    panel1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel1_->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addSpacing(TwipsToPixelsY(120));
    layout->addWidget(lstFile_, 1);
    layout->addWidget(sbrHelp_);
    // The menu bar takes its space inside the window, so its height comes on top of the design
    // height.
    resize(TwipsToPixelsX(kClientWidth), TwipsToPixelsY(kClientHeight) + menuBar_->sizeHint().height());

    // DescForm chooses its captions by fromFile_, which LoadText sets, so the text has to be
    // loaded before DescForm runs.
    LoadText();
    LoadForm(33);
    // The configured font is the form's; the list shows the text in the
    // fixed-pitch family of the configured character set.
    lstFile_->setFont(BrowseFixedFont(kListFontSize, lstFile_->font().bold()));
    // Both steps measure with the list's font and so must follow setFont. The row size from
    // FitRowWidth feeds the window size.
    FitWindowToText(FitRowWidth());
    UpdateMenuStates();
    lstFile_->setFocus();
}

void frmBrow::LoadText()
{
    lstFile_->clear();
    lstFile_->setEnabled(false);
    lines_.clear();
    longest_ = 0;
    fromFile_ = false;
    // An existing file wins over gBrowseLines. With neither, the browser stays empty.
    if (FileExists(gBrowsePath)) {
        lines_ = ReadLinesFromFile(gBrowsePath);
        if (lines_ == QStringList {QString()})  // an empty file has no line
            lines_.clear();
        fromFile_ = true;
    } else if (IsArrayAllocated(gBrowseLines)) {
        lines_ = gBrowseLines;
    }
    lstFile_->addItems(lines_);
    longest_ = LongestLineLength(lines_);
    // A list without lines stays disabled and cannot take the focus, which leaves Escape to
    // keyPressEvent.
    lstFile_->setEnabled(!lines_.isEmpty());
}

void frmBrow::DescForm()
{
    if (fromFile_)
        setWindowTitle(GetText(1183) + u' ' + paths::fileName(paths::fromStored(gBrowsePath.trimmed())));
    else
        setWindowTitle(GetFormCaption(true, false));
    mnuBrow0_->setTitle(GetText(fromFile_ ? 1007 : 1410));
    // A 0 marks the entry without a text, which gets a dash as its caption.
    const int texts[6] = {1008, 1009, 1657, 1658, 0, 1010};
    for (int i = 0; i < 6; ++i) {
        const QString caption = texts[i] ? GetText(texts[i]) : QStringLiteral("-");
        mnuFile_[i]->setText(caption);
        mnuRM_[i]->setText(caption);
    }
    ShowStatusText(this, QString(), 1);
}

QSize frmBrow::FitRowWidth()
{
    // With uniform sizes the list takes every row's size from its last row,
    // so that row is made as wide as the widest line: the list then scrolls
    // sideways to every line's end.
    if (lstFile_->count() == 0)
        return {};
    const QFontMetrics metrics(lstFile_->font());
    int width = 0;
    // Measures pixels, as the line with the most characters need not be the widest.
    for (const QString& line : std::as_const(lines_))
        width = std::max(width, metrics.horizontalAdvance(line));
    const int last = lstFile_->count() - 1;
    const QSize hint = lstFile_->sizeHintForIndex(lstFile_->model()->index(last, 0));
    // Allows for the space the style keeps on both sides of an item's text; a focus margin of 2
    // gives 2 * (2 + 1) = 6 pixels.
    const int margin = 2 * (lstFile_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lstFile_) + 1);
    const QSize row(std::max(hint.width(), width + margin), hint.height());
    lstFile_->item(last)->setSizeHint(row);
    return row;
}

void frmBrow::FitWindowToText(QSize row)
{
    // Wide enough for the widest line and tall enough for the whole text,
    // within most of the screen; never below the window's own design size.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (row.isEmpty() || !screen)
        return;
    const QRect room = screen->availableGeometry();
    const int scrollBar = lstFile_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lstFile_);
    const int frame = 2 * lstFile_->frameWidth();
    // The 120 twips repeat the spacing above the list in the constructor; the two must change
    // together.
    const int around = menuBar_->sizeHint().height() + TwipsToPixelsY(120) + sbrHelp_->height();
    const int width = std::min(row.width() + frame + scrollBar, room.width() - 2 * kScreenMargin);
    // When the screen limits the width, a horizontal scroll bar appears and would cover the last
    // line, so its height is added in that case only.
    const int textHeight = row.height() * int(lines_.size()) + frame + (width < row.width() + frame + scrollBar ? scrollBar : 0);
    // On a screen with 1000 usable pixels of height the window gets at most 900 from the text.
    const int height = std::min(around + textHeight, room.height() * 9 / 10);
    // Taking the larger value means that this step can widen or heighten the window but not shrink
    // it.
    resize(std::max(this->width(), width), std::max(this->height(), height));
}

bool frmBrow::CurrentLineSelected() const
{
    // There is no current item in an empty list, and with extended selection the current line may
    // be unselected, so both are tested.
    const QListWidgetItem* item = lstFile_->currentItem();
    return item && item->isSelected();
}

void frmBrow::UpdateMenuStates()
{
    const bool selected = CurrentLineSelected();
    for (int i : {BrowsePrintSelection, BrowseCopySelection}) {
        mnuFile_[i]->setEnabled(selected);
        mnuRM_[i]->setEnabled(selected);
    }
}

void frmBrow::mnuFile_Click(int index)
{
    if (index == BrowseExit) {
        Exit();
        return;
    }
    // Relies on the print and copy commands having consecutive numbers from BrowsePrintAll to
    // BrowseCopySelection.
    if (index < BrowsePrintAll || index > BrowseCopySelection)
        return;
    std::vector<bool> selected(size_t(lstFile_->count()));
    for (int row = 0; row < lstFile_->count(); ++row)
        selected[size_t(row)] = lstFile_->item(row)->isSelected();
    // The flags and the current row count from 0, with -1 for no current row, but the range comes
    // back counted from 1.
    const BrowseRows rows = BrowseCommandRows(selected, lstFile_->currentRow(), index);
    if (index == BrowsePrintAll || index == BrowsePrintSelection) {
        // A printed block is no longer selected, so that the next command
        // works on the whole text again.
        if (CurrentLineSelected()) {
            // The range is already worked out, so clearing the selection does not change what is
            // printed.
            for (int row = rows.first; row <= rows.last; ++row)
                lstFile_->item(row - 1)->setSelected(false);
        }
        BrowPrint(rows.first, rows.last);
    } else {
        BrowClip(rows.first, rows.last);
    }
}

bool frmBrow::BrowClip(int first, int last)
{
    const QString text = BrowseClipboardText(BrowseRowLines(lines_, first, last));
    // Returning here leaves the clipboard's present contents alone when there is nothing to copy.
    if (text.isEmpty())
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        Beep();
        return false;
    }
    clipboard->clear();
    clipboard->setText(text);
    return true;
}

bool frmBrow::BrowPrint(int first, int last)
{
    // From here on rows count within this block: its first line is row 1 for the page layout,
    // wherever it stands in the text.
    const QStringList lines = BrowseRowLines(lines_, first, last);
    if (lines.isEmpty())
        return false;
    BusyPointer busy;
    QPrinter printer(QPrinter::HighResolution);
    useProgramPrinter(printer);
    // Runs after the program's printer has been set, so the setup can replace that choice.
    if (printerSetup())
        printerSetup()(printer);
    const QFont listFont = lstFile_->font();
    // Prints in whole points: the list's 9.75 becomes 10.
    const QFont font = BrowseFixedFont(qRound(listFont.pointSizeF()), listFont.bold());
    printer.setPageOrientation(QPageLayout::Portrait);
    bool landscape = false;
    // longest_ covers the whole text, so a narrow block from a wide text brings up the question
    // too.
    if (longest_ > kBrowsePortraitWidth) {
        switch (AskPageLayout()) {
        case MsgAnswer::Yes: landscape = true; break;
        case MsgAnswer::No: break;
        // Cancel leaves before the painter begins, so no print job has been started.
        default: return false;
        }
    }
    // The orientation must be settled before the painter begins and before pageRect is read, as
    // both depend on it.
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);

    // Declared after the printer so that it is destroyed first; a painter must not outlive its
    // device.
    QPainter painter;
    if (!painter.begin(&printer)) {
        Beep();
        return false;
    }
    painter.setFont(font);
    const int resolution = printer.resolution();
    const QRect area = printer.pageRect(QPrinter::DevicePixel).toRect();
    const QFontMetrics metrics(font, &printer);
    const BrowsePageLayout layout = BrowsePageGeometry(toTwips(area.height(), resolution),
                                                       toTwips(metrics.height(), resolution));
    const QList<BrowsePage> pages = PaginateBrowseLines(int(lines.size()), layout.textLines);
    for (const BrowsePage& page : pages) {
        // Beginning the painter already opened the first page, so only later pages ask for a new
        // one.
        if (page.number > 1 && !printer.newPage()) {
            painter.end();
            Beep();
            return false;
        }
        PaintBrowsePage(painter, font, lines, page, layout, area.width());
    }
    if (!painter.end()) {
        Beep();
        return false;
    }
    // Recorded only after the whole job succeeded; a cancelled or failed job leaves the record of
    // the previous one.
    lastPrint_ = {layout, pages, landscape};
    return true;
}

void frmBrow::Escape()
{
    if (CurrentLineSelected())
        lstFile_->clearSelection();
    else
        Exit();
}

// Empties the list and lines_ before closing, so no text can be printed or copied from this window
// afterwards.
void frmBrow::Exit()
{
    lstFile_->clear();
    lines_.clear();
    reject();
}

bool frmBrow::ListKey(QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_C && key != Qt::Key_P)
        return false;
    // The keypad flag says only where the key sits, so it is dropped before the modifiers are
    // compared. C and Ctrl+C then act alike, while Shift+C is swallowed without a command.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier)
        return true;  // taken, so that the list does not jump to a line
    // The states follow the selection, so the key acts on what is selected now.
    UpdateMenuStates();
    const bool selection = mnuFile_[BrowsePrintSelection]->isEnabled();
    if (key == Qt::Key_C)
        mnuFile_Click(selection ? BrowseCopySelection : BrowseCopyAll);
    else
        mnuFile_Click(selection ? BrowsePrintSelection : BrowsePrintAll);
    return true;
}

void frmBrow::ShowPopupMenu(const QPoint& position)
{
    UpdateMenuStates();
    // The position is relative to the list's viewport, not to the list widget, so the viewport
    // does the mapping.
    mnuBrow1_->popup(lstFile_->viewport()->mapToGlobal(position));
}

// Sees the list's keys before the list does; otherwise its search by typed letter would take C and
// P. Keys not used here go on to the base class.
bool frmBrow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstFile_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            Escape();
            return true;
        }
        if (ListKey(key))
            return true;
    }
    return FormBase::eventFilter(watched, event);
}

void frmBrow::keyPressEvent(QKeyEvent* event)
{
    // The form sees Escape first when the list does not have the focus.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Escape();
        return;
    }
    FormBase::keyPressEvent(event);
}

void frmBrow::resizeEvent(QResizeEvent* event)
{
    // The panels are arranged after the base class has handled the new size, because
    // innerWidthTwips reads the current width.
    FormBase::resizeEvent(event);
    ArrangeStatusPanels(this);
}

bool frmBrow::isPanelVisible(int index) const
{
    // isHidden asks about the panel's own state; isVisible would also be false while the window
    // itself is not yet shown.
    return index == 1 && !panel1_->isHidden();
}

void frmBrow::setPanelVisible(int index, bool visible)
{
    if (index == 1)
        panel1_->setVisible(visible);
}

void frmBrow::setPanelCaption(int index, const QString& text)
{
    if (index == 1)
        panel1_->setText(text);
}

void frmBrow::setPanelGeometry(int index, int leftTwips, int widthTwips)
{
    // Position and width come in twips, but the height is simply that of the status strip, already
    // in pixels.
    if (index == 1)
        panel1_->setGeometry(TwipsToPixelsX(leftTwips), 0, TwipsToPixelsX(widthTwips), sbrHelp_->height());
}

int frmBrow::innerWidthTwips() const
{
    // With 15 twips to the pixel, a window 666 pixels wide gives 9990.
    return int(width() * TwipsPerPixelX());
}

void frmBrow::refresh()
{
    // repaint draws at once, where update would wait for the event loop, so a new text shows even
    // during long work.
    sbrHelp_->repaint();
}

}  // namespace voran
