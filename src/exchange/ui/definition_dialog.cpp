/*
 * Builds, fills and closes the window that a derived dialog completes with its tabs, tables and
 * commit rules. The controls must exist before the layouts that take them: the labels and both
 * grids before layOutPage, cmdExcel_ before endButtonPanel, and the status bar before layOutForm,
 * which also connects the events to the virtual handlers. startFill keeps the caller's listing
 * mode and unloadEditor gives it back, so the two belong together. Typed cells go through
 * holdEdit, noteEdit and endEdit, which share one record of the cell under edit.
 */
#include "exchange/ui/definition_dialog.h"
#include "exchange/ui/definition_dialog_parts.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "exchange/source_connections.h"
#include "exchange/variable_listings.h"
#include "ui/editors/editor_controls.h"
#include "reports/reports.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/editor_status_bar.h"
#include "ui/main/tab_captions.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace voran {

DefinitionDialog::DefinitionDialog(QWidget* parent) : EditorDialog(parent) {}

DefinitionDialog::~DefinitionDialog()
{
    // Deleted in the destructor's body, before the base class destroys the child widgets, so the
    // tab bar that the strip was made for still exists at this point.
    delete tabStrip_;
}

// ---- Building --------------------------------------------------------------------

void DefinitionDialog::buildMainGrid()
{
    tabImp_ = NewKindTabBar(this);
    tabStrip_ = new TabBarStrip(tabImp_);
    pnlPage_ = NewDefinitionPage(this);
    lblTask_ = NamedLabel(pnlPage_, "lblTask");
    lblQty_ = NamedLabel(pnlPage_, "lblQty");
    grdImp_ = new EditorGrid(pnlPage_);
    grdImp_->setObjectName(QStringLiteral("grdImp"));
}

void DefinitionDialog::buildSecondGrid()
{
    lblQtyC_ = NamedLabel(pnlPage_, "lblQtyC");
    grdImpC_ = new EditorGrid(pnlPage_);
    grdImpC_->setObjectName(QStringLiteral("grdImpC"));
}

void DefinitionDialog::layOutPage(int taskStretch, int qtyStretch, QLayout* belowMain, QLayout* belowSecond)
{
    auto* heads = new QHBoxLayout;
    heads->addWidget(lblTask_, taskStretch);
    heads->addWidget(lblQty_, qtyStretch);
    auto* pageLayout = new QVBoxLayout(pnlPage_);
    pageLayout->setContentsMargins(TwipsToPixels(120), TwipsToPixels(60), TwipsToPixels(180), TwipsToPixels(60));
    pageLayout->addLayout(heads);
    // Stretch 2 here against 1 for the second grid: of 300 spare pixels the main grid takes about
    // 200 and the second about 100.
    pageLayout->addWidget(grdImp_, 2);
    if (belowMain)
        pageLayout->addLayout(belowMain);
    pageLayout->addWidget(lblQtyC_);
    pageLayout->addWidget(grdImpC_, 1);
    if (belowSecond)
        pageLayout->addLayout(belowSecond);
}

QWidget* DefinitionDialog::newButtonPanel()
{
    auto* pctButtons = new QWidget(this);
    pctButtons->setObjectName(QStringLiteral("pctButtons"));
    return pctButtons;
}

QVBoxLayout* DefinitionDialog::startButtonPanel(QWidget* panel)
{
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(okButton());
    layout->addWidget(cancelButton());
    return layout;
}

QPushButton* DefinitionDialog::newPanelButton(QWidget* panel, const char* name)
{
    auto* b = new QPushButton(panel);
    b->setObjectName(QLatin1String(name));
    // Qt makes a push button in a dialog auto-default, so Enter could press it while it has the
    // focus; this turns that off for the panel's buttons.
    b->setAutoDefault(false);
    return b;
}

void DefinitionDialog::endButtonPanel(QVBoxLayout* layout)
{
    // cmdExcel_ starts as null and no building step of this class makes it: the derived dialog
    // must assign it before this call and before describeSharedControls, which dereferences it.
    layout->addWidget(cmdExcel_);
    layout->addWidget(helpButton());
}

void DefinitionDialog::buildStatusBar()
{
    sbrHelp_ = new EditorStatusBar(this);
    sbrHelp_->setObjectName(QStringLiteral("sbrHelp"));
}

void DefinitionDialog::layOutForm(QWidget* buttons, QWidget* beside)
{
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(tabImp_);
    left->addWidget(pnlPage_, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, beside ? 3 : 1);
    if (beside)
        body->addWidget(beside, 1);
    body->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(sbrHelp_);

    // The tab bar also emits this when code changes its tabs: the first tab added becomes current
    // (0), and removing the last one gives -1. The -1 is dropped here; a fill that must not run
    // tabImp_Click needs gBusy set around it.
    connect(tabImp_, &QTabBar::currentChanged, this, [this](int tab) {
        if (!gBusy && tab >= 0)
            tabImp_Click(tab);
    });
    connect(grdImp_, &EditorGrid::buttonClicked, this, &DefinitionDialog::grdImp_ButtonClick);
    connect(grdImpC_, &EditorGrid::buttonClicked, this, &DefinitionDialog::grdImpC_ButtonClick);
    connect(grdImp_, &EditorGrid::currentCellChanged, this, &DefinitionDialog::rowColChange);
    connect(grdImpC_, &EditorGrid::currentCellChanged, this, &DefinitionDialog::rowColChangeC);
    grdImp_->setCommitHandler([this](EditorGrid& g) { commitMain(g); });
    grdImpC_->setCommitHandler([this](EditorGrid& g) { commitSecond(g); });
    // The filter lets eventFilter set the column widths again whenever a grid is shown or resized.
    grdImp_->installEventFilter(this);
    grdImpC_->installEventFilter(this);
}

// ---- Loading -------------------------------------------------------------------------

void DefinitionDialog::startFill(int helpContext)
{
    setHelpContextId(helpContext);
    // Must be read before the dialog changes gEdit.Mode. A second call after such a change would
    // keep the changed mode, and unloadEditor would then restore the wrong one.
    keptMode_ = gEdit.Mode;
}

void DefinitionDialog::fillTabBar()
{
    while (tabImp_->count() > 0)
        tabImp_->removeTab(0);
    // The tabs are added without text and captioned afterwards by captionTabs, which can therefore
    // be run again alone when only the texts change.
    for (int t = 0; t < definitionTabs().tabs().size(); ++t)
        tabImp_->addTab(QString());
    captionTabs();
    RenderTabCaptions(this, *tabStrip_);
}

void DefinitionDialog::captionTabs()
{
    const DefinitionTabs& tabs = definitionTabs();
    // Tab t of the bar stands for entry t of the tabs' list, so the bar must have been filled from
    // the same list.
    for (int t = 0; t < tabs.tabs().size(); ++t) {
        tabImp_->setTabText(t, tabs.TabCaption(t));
        tabImp_->setTabToolTip(t, tabs.TabToolTip(t));
    }
}

// With height 6000, from 10 and zero 8, 12 rows give 6000 + 4 * 225 = 6900 twips. A main window
// 600 pixels high at 15 twips a pixel caps this at 9000 - 675 = 8325, so 6900 stands. Below `from`
// rows the height is returned without the cap, and without a main window there is no cap either.
int DefinitionDialog::HeightForRows(int height, int rows, int from, int zero)
{
    if (rows < from)
        return height;
    int taller = height + (rows - zero) * 225;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(kMainWindowName))
            taller = std::min(taller, int(std::lround(w->height() * TwipsPerPixelX())) - 675);
    return taller;
}

void DefinitionDialog::setFormSize(int width, int height)
{
    // Kept besides the resize because sizeHint answers with it.
    preferredSize_ = QSize(TwipsToPixels(width), TwipsToPixels(height));
    resize(preferredSize_);
}

QString DefinitionDialog::scopeSuffix(const QString& separator) const
{
    const int item = definitionTabs().item();
    switch (definitionTabs().mode()) {
    case kScopeStream:
        return QStringLiteral(" - ") + GetText(132) + separator + ValueAt(gTask.Streams.Name, item);
    case kScopeNode:
        return QStringLiteral(" - ") + GetText(50) + separator + ValueAt(gTask.Nodes.Id, item);
    case kScopeExchanger:
        return QStringLiteral(" - ") + GetText(542) + separator + ValueAt(gTask.Exchangers.Id, item);
    default:
        return QString();
    }
}

void DefinitionDialog::setScopeTitle(int text)
{
    // With a stream as scope the title ends in "[text - word: name]"; for the whole task the
    // suffix is empty and the bracket holds the text alone.
    setTitleText(GetFormCaption(false, true) + QStringLiteral(" [") + GetText(text) + scopeSuffix(QStringLiteral(": ")) +
                 u']');
}

void DefinitionDialog::describeSharedControls()
{
    lblTask_->setText(GetText(159));
    okButton()->setToolTip(GetText(22));
    cancelButton()->setToolTip(GetText(23));
    helpButton()->setToolTip(GetText(962));
    cmdExcel_->setText(GetText(1301));
    cmdExcel_->setToolTip(GetText(1464));
}

void DefinitionDialog::enterTab(int tab)
{
    // A change of index emits currentChanged, which runs tabImp_Click unless gBusy is set. When
    // the tab is already current nothing is emitted, so a call made from that handler does not
    // start it again.
    if (tabImp_->currentIndex() != tab)
        tabImp_->setCurrentIndex(tab);
    HighlightSelectedTab(tabStrip_);
    kind_ = definitionTabs().tabs().at(tab);
    gEdit.GridKind = KindCode(kind_);
}

// ---- Typed cells -----------------------------------------------------------------------

void DefinitionDialog::holdEdit(EditorGrid& grid, int row, int column)
{
    // Later keys in the same cell leave here, so held_ keeps the value from before the first key
    // and not one that a half-typed text has since written.
    if (editGrid_ == &grid && editRow_ == row && editColumn_ == column)
        return;
    editGrid_ = &grid;
    editRow_ = row;
    editColumn_ = column;
    editRefused_ = false;
    held_ = holdCell(grid, row, column);
}

// The latest text decides. If the cell held 5, "1" is taken and "1x" is then refused, the task
// gets back the 5, not the 1; a further text that is taken clears the refusal.
void DefinitionDialog::noteEdit(bool taken)
{
    editRefused_ = !taken;
    if (!taken)
        DefinitionTabs::PutBack(held_);
}

void DefinitionDialog::endEdit()
{
    EditorGrid* grid = editGrid_;
    // The edit is forgotten before the table is touched, so a call that arrives while the rows
    // refresh finds no edit and returns.
    editGrid_ = nullptr;
    if (!grid || !editRefused_ || !grid->table())
        return;
    StringTable& table = *grid->table();
    StringTable stored;
    fillStoredTable(*grid, stored);
    // Either table may no longer have the cell, for instance after rows went away, so both are
    // asked before the one cell is copied; the other cells stay as they are.
    if (!table.Contains(editRow_, editColumn_) || !stored.Contains(editRow_, editColumn_))
        return;
    table(editRow_, editColumn_) = stored(editRow_, editColumn_);
    grid->refreshRows();
}

// ---- Grids, workbook and closing ----------------------------------------------------------

int DefinitionDialog::rowOfItem(const StringTable& table, int item) const
{
    if (IsEmptyTable(table))
        return -1;
    // Upper1 is the last row's index, hence <=. The rows are read by kind_, so the table must
    // belong to the tab entered last.
    for (int r = 0; r <= table.Upper1(); ++r)
        if (DefinitionTabs::RowItem(kind_, table, r) == item)
            return r;
    return -1;
}

bool DefinitionDialog::pickType(StringTable& table, int row)
{
    QString chosen;
    // A cancelled picker leaves the cell alone. On a choice the table alone is written; carrying
    // the type into the task is left to the caller.
    if (!AskPicker(PickCode::TP, table(row, DefCol::Type), chosen))
        return false;
    table(row, DefCol::Type) = chosen.trimmed().toUpper();
    return true;
}

void DefinitionDialog::sizeColumns(EditorGrid* grid)
{
    SizeColumnsByShares(grid, columnShares(), columnCount());
}

bool DefinitionDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        if (watched == grdImp_)
            sizeColumns(grdImp_);
        else if (watched == grdImpC_)
            sizeColumns(grdImpC_);
    }
    return EditorDialog::eventFilter(watched, event);
}

void DefinitionDialog::writeDefinitionWorkbook(const QString& title)
{
    // Captions come from the bar and kinds from the tabs' list; they match by position, so the bar
    // must be filled first.
    QStringList captions;
    for (int t = 0; t < tabImp_->count(); ++t)
        captions.append(tabImp_->tabText(t));
    // The listings read the dialog's scope from the request record.
    const EditContext kept = gEdit;
    gEdit.Mode = definitionTabs().mode();
    gEdit.Index = definitionTabs().item();
    QStringList kinds;
    for (const Kind kind : definitionTabs().tabs())
        kinds.append(KindCode(kind));
    ImpExpDefsToExcel(kinds, captions, title, sbrHelp_);
    // The whole record goes back, not just the two fields set above, so other changes made to it
    // during the listing are dropped too.
    gEdit = kept;
}

void DefinitionDialog::unloadEditor()
{
    CloseSourceConnections();
    gEdit.Mode = keptMode_;
}

}  // namespace voran
