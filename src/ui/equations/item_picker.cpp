/*
 * Runs the choice of one item from a list, from the request to the answer. PickItem writes the
 * request into gSelection and opens the form by name, which reaches ShowItemPicker once
 * registerPickerForms has run. There load builds and fills the list, sizes the window to it and
 * preselects a row; TakeItem writes the chosen row back into gSelection. gCancelled starts out
 * true and only TakeItem clears it, so each other way of closing reads as a cancel.
 */
#include "ui/equations/item_picker.h"
#include "ui/equations/multi_item_picker.h"

#include "core/messages/messages.h"
#include "exchange/exchange.h"
#include "scenarios/scenarios.h"
#include "sources/sources.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/main/list_controls.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#ifdef VORAN_HAVE_PRINT_SUPPORT
#include <QPrinterInfo>
#endif

#include <algorithm>
#include <vector>

namespace voran {

namespace {

constexpr int kHelpContext = 64;

void copyText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

}  // namespace

frmSelec::frmSelec(QWidget* parent) : FormBase(QStringLiteral("frmSelec"), parent)
{
    setWindowTitle(QStringLiteral("Select item:"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lvwTag_ = new QTreeWidget(this);
    lvwTag_->setObjectName(IndexedName("lvwTag", 0));
    lvwTag_->setHeaderHidden(true);
    lvwTag_->setRootIsDecorated(false);
    lvwTag_->setItemsExpandable(false);
    lvwTag_->setUniformRowHeights(true);
    lvwTag_->setAllColumnsShowFocus(true);
    lvwTag_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwTag_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Keeps the tree and its parents from acting on context menu events; eventFilter opens mnuRM_
    // on the release of the right button instead.
    lvwTag_->setContextMenuPolicy(Qt::PreventContextMenu);
    // Mouse events of an item view arrive at its viewport, so a filter on the tree itself would
    // not see the right button.
    lvwTag_->viewport()->installEventFilter(this);
    connect(lvwTag_, &QTreeWidget::itemDoubleClicked, this, [this] { TakeItem(); });

    mnuRM_ = new QMenu(this);
    mnuRM_->setObjectName(QStringLiteral("mnuRM"));
    mnuClip0_ = mnuRM_->addAction(QStringLiteral("ID"));
    mnuClip0_->setObjectName(IndexedName("mnuClip", 0));
    mnuClip1_ = mnuRM_->addAction(QStringLiteral("Desc"));
    mnuClip1_->setObjectName(IndexedName("mnuClip", 1));
    // The value to copy travels in the entry's data, whatever its caption says.
    for (QAction* a : {mnuClip0_, mnuClip1_})
        connect(a, &QAction::triggered, this, [a] { copyText(a->data().toString()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(lvwTag_);
}

bool frmSelec::load()
{
    gCancelled = true;
    messages().setBusy(true);
    // The list is built before LoadForm, and the busy state covers both steps. It must end before
    // the error message or the modal window waits for the user.
    list_ = BuildPickList(gSelection);
    LoadForm(kHelpContext);
    messages().setBusy(false);
    if (list_.empty) {
        lvwTag_->hide();
        Beep();
        ShowError(EmptyListMessage(gSelection), EmptyListTitle(gSelection));
        return false;
    }
    fillList();
    // Needs the filled list: it measures the first row and uses the total width that fillList
    // stored.
    sizeToList();
    const int row = PreselectedRow(list_.table, gSelection.Id, gSelection.ItemIndex);
    // A negative row means that nothing matches the caller's item; the list then opens without a
    // preselection from here.
    if (row >= 0) {
        QTreeWidgetItem* item = lvwTag_->topLevelItem(row);
        lvwTag_->setCurrentItem(item);
        lvwTag_->scrollToItem(item);
    }
    lvwTag_->setFocus();
    return true;
}

void frmSelec::run()
{
    if (load())
        exec();
}

void frmSelec::DescForm()
{
    setWindowTitle(PickerCaption(gSelection));
    lvwTag_->setToolTip(GetText(1193));
}

void frmSelec::fillList()
{
    const StringTable& t = list_.table;
    std::vector<QStringList> rows;
    // Upper1 is the last row index, not a count, so the loops run up to and including it. The
    // lower limit of 0 keeps a negative count from turning into a huge unsigned size.
    rows.reserve(std::size_t(std::max(t.Upper1() + 1, 0)));
    for (int r = 0; r <= t.Upper1(); ++r) {
        QStringList cells;
        for (int c = 0; c <= t.Upper2(); ++c)
            cells.append(t(r, c));
        rows.push_back(cells);
    }
    // A width the kind does not give keeps the column's own.
    QStringList widths;
    // A column missing from list_.widths reads as -1 and is passed on as an empty text; a given
    // width of 0 still goes through as "0".
    for (int c = 0; c <= t.Upper2(); ++c) {
        const int twips = list_.widths.value(c, -1);
        widths.append(twips < 0 ? QString() : QString::number(twips));
    }
    TreeReportListView view(lvwTag_);
    FillListViewFromArray(&view, rows, widths);
    // The view is a local wrapper around the tree, so the width it worked out is kept for
    // sizeToList before the wrapper goes away.
    listWidthTwips_ = view.width();
}

// Fixes the size of the list and then of the window around it. The row height is measured in
// pixels, turned into twips for the list view helpers, and the results are turned back into
// pixels. A row hint of 0 or less counts as 1 so that the height stays positive.
void frmSelec::sizeToList()
{
    const int itemTwips = std::max(lvwTag_->sizeHintForRow(0), 1) * kTwipsPerPixel;
    // The list never grows beyond the screen of the main window.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    // Without a screen a height of 768 pixels is assumed.
    const int screenTwips = (screen ? screen->availableGeometry().height() : 768) * kTwipsPerPixel;
    const int fitting = ListViewRowsForHeight(itemTwips, screenTwips) - 7;
    // Shows all rows if they fit and at least one in any case: with 3 rows and room for 40 it is
    // 3, with 100 rows it is 40, and with room for -2 it is 1.
    const int rows = std::max(1, std::min(list_.table.Upper1() + 1, fitting));
    const int heightTwips = ListViewHeightForRows(itemTwips, rows);
    // The rows shown whole: the frame, and a scroll bar under columns wider
    // than the list, come on top of them.
    const int width = TwipsToPixels(listWidthTwips_);
    const int frame = 2 * lvwTag_->frameWidth();
    // The larger of two heights wins, so whole rows stay visible when the helper's figure is too
    // small: 12 rows of 18 pixels in a frame of 1 need at least 12 * 18 + 2 = 218.
    int height = std::max(TwipsToPixels(heightTwips), rows * (itemTwips / kTwipsPerPixel) + frame);
    int columns = 0;
    for (int c = 0; c < lvwTag_->columnCount(); ++c)
        columns += lvwTag_->isColumnHidden(c) ? 0 : lvwTag_->columnWidth(c);
    // The columns have only the width inside the frame; once they exceed it, the horizontal scroll
    // bar would otherwise cover part of the last row.
    if (columns > width - frame)
        height += lvwTag_->horizontalScrollBar()->sizeHint().height();
    lvwTag_->setFixedSize(width, height);
    // The layout must take in the list's new fixed size first, or sizeHint could still answer with
    // the old one.
    layout()->activate();
    setFixedSize(sizeHint());
}

int frmSelec::selectedRow() const
{
    QTreeWidgetItem* item = lvwTag_->currentItem();
    // The current item can be unselected, for instance when it merely has the focus; that counts
    // as no choice and gives -1.
    if (!item || !item->isSelected())
        return -1;
    return lvwTag_->indexOfTopLevelItem(item);
}

void frmSelec::TakeItem()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The answer is stored before the dialog closes, because callers read gSelection as soon as
    // the modal call returns. With no row selected the method has already returned and the window
    // stays open.
    TakePickedRow(gSelection, list_, row);
    gCancelled = false;
    accept();
}

bool frmSelec::prepareCopyMenu()
{
    // Called anew before each popup, since captions and values depend on the row selected at that
    // moment. If no menu is available the entries keep their former contents and false tells the
    // caller not to open it.
    const CopyMenu menu = BuildCopyMenu(gSelection, list_.table, selectedRow());
    if (!menu.available)
        return false;
    mnuClip0_->setText(menu.firstCaption);
    mnuClip0_->setData(menu.firstValue);
    mnuClip1_->setText(menu.descriptionCaption);
    mnuClip1_->setData(menu.descriptionValue);
    mnuClip1_->setVisible(menu.showDescription);
    return true;
}

bool frmSelec::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvwTag_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            TakeItem();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key->key() == Qt::Key_C && (key->modifiers() & Qt::ControlModifier)) {
            // Ctrl+C alone copies the ID; with another modifier the key does nothing.
            const int row = selectedRow();
            if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier && row >= 0)
                copyText(list_.table.At(row, 0));
            return true;
        }
    }
    if (watched == lvwTag_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The row under the pointer becomes current first, so the menu is about the row that
            // was clicked. A click below the last row leaves the current one in place.
            if (QTreeWidgetItem* item = lvwTag_->itemAt(mouse->position().toPoint()))
                lvwTag_->setCurrentItem(item);
            if (prepareCopyMenu())
                mnuRM_->popup(mouse->globalPosition().toPoint());
            // The release is consumed even when no menu opens.
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

std::optional<SelectionRequest> PickItem(PickCode kind, const QString& currentId, int itemIndex)
{
    // Starts from a blank request so that no field of an earlier pick carries over into this one.
    gSelection = SelectionRequest {};
    gSelection.Code = kind;
    gSelection.Id = currentId;
    gSelection.ItemIndex = itemIndex;
    // Set here as well as in load, so the result is a cancel even if the form never gets as far as
    // load.
    gCancelled = true;
    if (!messages().showModal(QStringLiteral("frmSelec")) || gCancelled)
        return std::nullopt;
    return gSelection;
}

void ShowItemPicker()
{
    // Stays null when no top-level widget bears the main window's name; sizeToList then uses the
    // dialog's own screen.
    QWidget* parent = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(kMainWindowName))
            parent = w;
    frmSelec form(parent);
    form.run();
}

void registerPickerForms()
{
    registerModalForm(QStringLiteral("frmSelec"), ShowItemPicker);
    registerModalForm(QStringLiteral("frmSelec2"), ShowMultiSelection);
    // The registered export targets and SQL Server sources, as the register holds them.
    auto entries = [](const QList<RegisteredSource>& found) {
        // Each entry carries the kind twice, once as readable text and once as the raw value.
        QList<SourceEntry> out;
        for (const RegisteredSource& r : found)
            out.append({r.Id, GetSourceKindText(r.Kind), r.Kind, r.Format, r.TimeBasis, r.Server});
        return out;
    };
    // The helper is captured by copy, because these functions are called long after this one has
    // returned. The register is read on each call, so a list shows the entries of that moment.
    selectionSources().sources = [entries] { return entries(ListRegisteredSources()); };
    selectionSources().targets = [entries] { return entries(ListRegisteredTargets()); };
    selectionSources().sourcesOfKind = [entries](const QString& sourceKinds) {
        return entries(ListRegisteredSourcesOfKind(sourceKinds));
    };
    // The tags of a source from its tag cache, a tag's unit and its current value.
    selectionSources().cachedTags = CachedSourceTags;
    selectionSources().tagUnit = SourceTagUnitById;
    selectionSources().tagValue = SourceTagValueById;
    selectionSources().simulationCases = ListSimulationCases;
#ifdef VORAN_HAVE_PRINT_SUPPORT
    // Installed only in builds with print support; otherwise the printers member is left as it is.
    selectionSources().printers = [] { return QPrinterInfo::availablePrinterNames(); };
#endif
}

}  // namespace voran
