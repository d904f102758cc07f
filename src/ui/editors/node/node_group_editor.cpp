/*
 * Runs one dialog that serves either as the list of heat nodes with their stream parameters or as
 * the list of reaction nodes with their reactions, chosen by gEdit.Kind. Selecting a row in the
 * left list sets entry_, the index of that node's entry in gTask, and refills the right-hand table
 * from the task; edits go straight back into gTask through the same index. OK therefore has
 * nothing to collect: it compares the task with the saved one and checks the lists if they differ.
 * While gBusy is set, row changes made by code do not trigger a refill.
 */
#include "ui/editors/node/node_group_editor.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "editing/editing.h"
#include "equations/equations.h"
#include "solver/solver.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/grid_routines.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/key_field_filter.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace voran {

namespace {

// The values double as gEdit.Kind, as index into the per-page arrays and as operands of 1 - page_,
// so they must stay 0 and 1.
constexpr int kHeatPage = 0;
constexpr int kReactionPage = 1;

// Gives the button an indexed object name, since both pages carry buttons of the same base name
// and differ only in the index.
QPushButton* PageButton(QWidget* page, const char* name, int index, const QString& text)
{
    auto* button = NamedButton(page, "");
    button->setObjectName(IndexedName(name, index));
    button->setText(text);
    button->setFixedWidth(TwipsToPixels(480));
    return button;
}

// Identifiers sorted, one column; the empty table when there is none.
StringTable SortedNodeList(const Table2D<QString>& list)
{
    // Copies column 0 of the source list and skips blank identifiers. rows counts the kept ones
    // separately from r, so the result has no gaps: "B", "", "A" becomes two rows, sorted to "A",
    // "B".
    StringTable table = EmptyStringTable();
    int rows = 0;
    for (int r = 0; r <= list.Upper1(); ++r) {
        if (list.At(r, 0).isEmpty())
            continue;
        EnsureTableRow(table, rows);
        table(rows++, 0) = list.At(r, 0);
    }
    if (!IsEmptyTable(table))
        SortArray2DByColumn(0, table, 0);
    return table;
}

}  // namespace

// Both pages are built whatever gEdit asks for, because the fill and key routines touch grids of
// both. The page that is not needed is hidden at the first activation.
frmNode2::frmNode2(QWidget* parent) : EditorDialog(parent)
{
    setObjectName(QStringLiteral("frmNode2"));
    const EditorPanels panels = AddEditorPanels(this);
    setMinimumSize(TwipsToPixels(9000), TwipsToPixels(5000));
    auto* pages = new QVBoxLayout(panels.param);
    pages->setContentsMargins(0, 0, 0, 0);
    for (int p : {kHeatPage, kReactionPage}) {
        pctNode_[p] = new QWidget(panels.param);
        pctNode_[p]->setObjectName(IndexedName("pctNode", p));
        pages->addWidget(pctNode_[p]);
    }
    buildHeatPage(pctNode_[kHeatPage]);
    buildReactionPage(pctNode_[kReactionPage]);
    cmdBalance_ = NamedButton(panels.buttons, "cmdBalance");
    cmdImports_ = NamedButton(panels.buttons, "cmdImports");
    cmdExports_ = NamedButton(panels.buttons, "cmdExports");
    for (QPushButton* b : {cmdBalance_, cmdImports_, cmdExports_}) {
        panels.buttonLayout->addWidget(b);
        b->hide();
    }
    panels.buttonLayout->addStretch();
    for (int p : {kHeatPage, kReactionPage}) {
        // The two pages share their handlers; each handler looks at page_ to decide whether it
        // works on heat nodes or reaction nodes.
        connect(cmdAdd_[p], &QPushButton::clicked, this, [this] { addNode(); });
        connect(cmdDelete_[p], &QPushButton::clicked, this, [this] { deleteNode(); });
        connect(cmdExcel_[p], &QPushButton::clicked, this, [this] { exportAllNodes(); });
    }
    connect(cmdExcelS_, &QPushButton::clicked, this, [this] { exportCurrentNode(); });
    connect(cmdExcelR_, &QPushButton::clicked, this, [this] { exportCurrentNode(); });
    connect(cmdAddR_, &QPushButton::clicked, this, [this] { addReaction(); });
    connect(cmdDeleteR_, &QPushButton::clicked, this, [this] { deleteReaction(); });
    connect(chkElements_, &QCheckBox::clicked, this, [this] { elementsClicked(); });
    connect(chkRHeat_, &QCheckBox::clicked, this, [this] { reactionHeatClicked(); });
    connect(grdNStrm_, &EditorGrid::buttonClicked, this, [this](int row, int column) {
        // The pickers read the current cell of the grid, so the cell whose button was clicked is
        // made current first.
        grdNStrm_->setCurrentCell(row, column);
        pickStreamParameter();
    });
    // A row change by the user refills the right-hand table. Changes made under gBusy are skipped
    // because the code that makes them fills the table itself, and a negative row means that no
    // cell is current.
    connect(grdHNode_, &EditorGrid::currentCellChanged, this, [this](int row, int) {
        if (!gBusy && row >= 0)
            fillStreams(row);
    });
    connect(grdRNode_, &EditorGrid::currentCellChanged, this, [this](int row, int) {
        if (!gBusy && row >= 0)
            fillReactions(row);
    });
    // Each grid has a second view for its fixed columns that receives keys of its own, so the
    // filter and the edit triggers must be set on both views.
    for (EditorGrid* g : {grdHNode_, grdRNode_, grdNStrm_, grdNReac_}) {
        g->installEventFilter(this);
        g->fixedPane()->installEventFilter(this);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->fixedPane()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // The stream grid is left out: there the column tells which parameter is picked, so single
    // cells must stay selectable.
    for (EditorGrid* g : {grdHNode_, grdRNode_, grdNReac_})
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void frmNode2::buildHeatPage(QWidget* page)
{
    lblHNode_ = NamedControl<QLabel>(page, "lblHNode");
    lblHNode1_ = NamedControl<QLabel>(page, "lblHNode1");
    lblStrm_ = NamedControl<QLabel>(page, "lblStrm");
    lblStrm1_ = NamedControl<QLabel>(page, "lblStrm1");
    QFont bold = lblStrm1_->font();
    bold.setBold(true);
    lblStrm1_->setFont(bold);
    lblHNode_->setFont(bold);
    grdHNode_ = NamedControl<EditorGrid>(page, "grdHNode");
    grdNStrm_ = NamedControl<EditorGrid>(page, "grdNStrm");
    cmdAdd_[kHeatPage] = PageButton(page, "cmdAdd", kHeatPage, QStringLiteral("+"));
    cmdDelete_[kHeatPage] = PageButton(page, "cmdDelete", kHeatPage, QStringLiteral("−"));
    cmdExcel_[kHeatPage] = PageButton(page, "cmdExcel", kHeatPage, QStringLiteral("XLS"));
    cmdAddS_ = PageButton(page, "cmdAddS", kHeatPage, QStringLiteral("+"));
    cmdDeleteS_ = PageButton(page, "cmdDeleteS", kHeatPage, QStringLiteral("−"));
    cmdExcelS_ = PageButton(page, "cmdExcelS", kHeatPage, QStringLiteral("XLS"));
    // Streams are added and removed on the flowsheet, not here.
    cmdAddS_->setEnabled(false);
    cmdDeleteS_->setEnabled(false);

    auto* grid = new QGridLayout(page);
    grid->addWidget(lblHNode_, 0, 0, 1, 4);
    grid->addWidget(lblHNode1_, 1, 0);
    auto* streamHeading = new QHBoxLayout;
    streamHeading->addWidget(lblStrm_);
    streamHeading->addWidget(lblStrm1_);
    streamHeading->addStretch();
    grid->addLayout(streamHeading, 1, 2);
    grid->addWidget(grdHNode_, 2, 0);
    auto* left = new QVBoxLayout;
    left->addStretch();
    for (QPushButton* b : {cmdDelete_[kHeatPage], cmdAdd_[kHeatPage], cmdExcel_[kHeatPage]})
        left->addWidget(b);
    grid->addLayout(left, 2, 1);
    grid->addWidget(grdNStrm_, 2, 2);
    auto* right = new QVBoxLayout;
    for (QPushButton* b : {cmdAddS_, cmdDeleteS_, cmdExcelS_})
        right->addWidget(b);
    right->addStretch();
    grid->addLayout(right, 2, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 3);
    grid->setRowStretch(2, 1);
    // The stream grid's minimum leaves room for five columns of 1400 twips, the width fillHeatPage
    // gives them.
    grdHNode_->setMinimumWidth(TwipsToPixels(1570));
    grdNStrm_->setMinimumWidth(TwipsToPixels(5 * 1400));
}

void frmNode2::buildReactionPage(QWidget* page)
{
    lblRNode_ = NamedControl<QLabel>(page, "lblRNode");
    lblRNode1_ = NamedControl<QLabel>(page, "lblRNode1");
    lblReac_ = NamedControl<QLabel>(page, "lblReac");
    lblReac1_ = NamedControl<QLabel>(page, "lblReac1");
    QFont bold = lblReac1_->font();
    bold.setBold(true);
    lblReac1_->setFont(bold);
    lblRNode_->setFont(bold);
    grdRNode_ = NamedControl<EditorGrid>(page, "grdRNode");
    grdNReac_ = NamedControl<EditorGrid>(page, "grdNReac");
    chkElements_ = NamedControl<QCheckBox>(page, "chkElements");
    chkRHeat_ = NamedControl<QCheckBox>(page, "chkRHeat");
    cmdAdd_[kReactionPage] = PageButton(page, "cmdAdd", kReactionPage, QStringLiteral("+"));
    cmdDelete_[kReactionPage] = PageButton(page, "cmdDelete", kReactionPage, QStringLiteral("−"));
    cmdExcel_[kReactionPage] = PageButton(page, "cmdExcel", kReactionPage, QStringLiteral("XLS"));
    cmdAddR_ = PageButton(page, "cmdAddR", kReactionPage, QStringLiteral("+"));
    cmdDeleteR_ = PageButton(page, "cmdDeleteR", kReactionPage, QStringLiteral("−"));
    cmdExcelR_ = PageButton(page, "cmdExcelR", kReactionPage, QStringLiteral("XLS"));

    auto* grid = new QGridLayout(page);
    grid->addWidget(lblRNode_, 0, 0, 1, 4);
    auto* flags = new QHBoxLayout;
    flags->addWidget(chkElements_);
    flags->addSpacing(TwipsToPixels(240));
    flags->addWidget(chkRHeat_);
    flags->addStretch();
    grid->addLayout(flags, 1, 2, 1, 2);
    grid->addWidget(lblRNode1_, 2, 0);
    auto* reactionHeading = new QHBoxLayout;
    reactionHeading->addWidget(lblReac_);
    reactionHeading->addWidget(lblReac1_);
    reactionHeading->addStretch();
    grid->addLayout(reactionHeading, 2, 2);
    grid->addWidget(grdRNode_, 3, 0);
    auto* left = new QVBoxLayout;
    left->addStretch();
    for (QPushButton* b : {cmdAdd_[kReactionPage], cmdDelete_[kReactionPage], cmdExcel_[kReactionPage]})
        left->addWidget(b);
    grid->addLayout(left, 3, 1);
    grid->addWidget(grdNReac_, 3, 2);
    auto* right = new QVBoxLayout;
    for (QPushButton* b : {cmdAddR_, cmdDeleteR_, cmdExcelR_})
        right->addWidget(b);
    right->addStretch();
    grid->addLayout(right, 3, 3);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(2, 3);
    grid->setRowStretch(3, 1);
    grdRNode_->setMinimumWidth(TwipsToPixels(1800));
    grdNReac_->setMinimumWidth(TwipsToPixels(1800));
}

// Only valid for the page chosen in fillEditor; page_ must be set before anything asks for the
// grid.
EditorGrid* frmNode2::nodeGrid() const
{
    return page_ == kHeatPage ? grdHNode_ : grdRNode_;
}

// Rows outside the list, including -1, give an empty identifier, which the fill routines treat as
// "no entry". Callers need not check the row first.
QString frmNode2::nodeOfRow(int row) const
{
    return row >= 0 && row < ItemRowCount(nodes_) ? nodes_.At(row, 0) : QString();
}

// ---- Filling ---------------------------------------------------------------

void frmNode2::fillEditor()
{
    // Any Kind other than the reaction page opens the heat page.
    page_ = gEdit.Kind == kReactionPage ? kReactionPage : kHeatPage;
    unchanged_ = false;
    // All grids start disabled; showNodeRow and the fill routines enable those of the current page
    // again, the right-hand one only if the row has an entry.
    for (EditorGrid* g : {grdHNode_, grdRNode_, grdNStrm_, grdNReac_})
        g->setEnabled(false);
    if (page_ == kHeatPage)
        fillHeatPage();
    else
        fillReactionPage();
}

// The grids are given the addresses of nodes_ and streams_, not of temporary tables. Later code
// assigns new contents to these members and calls refreshRows, without setting the table again.
void frmNode2::fillHeatPage()
{
    lblStrm1_->clear();
    nodes_ = SortedNodeList(ListHeatNodes());
    grdHNode_->setTable(&nodes_);
    DescGridColumns(grdHNode_, nodes_, GridKind::HeatNodes, 1);
    grdHNode_->setColumnLocked(0, true);
    grdHNode_->refreshRows();
    streams_ = EmptyStringTable(kNodeStreamColumns);
    grdNStrm_->setTable(&streams_);
    DescGridColumns(grdNStrm_, streams_, GridKind::NodeStreams, kNodeStreamColumns);
    grdNStrm_->setFirstEditColumn(1);
    grdNStrm_->setColumnLocked(0, true);
    // The parameter columns are locked against typing and carry a button instead, so a value can
    // enter them through the picker only. Column 0 gets no button.
    for (int c = 1; c < kNodeStreamColumns; ++c) {
        grdNStrm_->setColumnLocked(c, true);
        grdNStrm_->setColumnButton(c, true);
        grdNStrm_->setColumnWidthTwips(c, 1400);
    }
    grdNStrm_->setColumnWidthTwips(0, 1400);
    // Comes last because it fills the stream table, which needs the grid and its columns set up.
    showNodeRow(0);
}

void frmNode2::fillReactionPage()
{
    // Must run before showNodeRow below: fillReactions reads these options to decide which check
    // boxes can be used.
    options_ = EvaluateReactionNodeOptions();
    lblReac1_->clear();
    chkElements_->setChecked(false);
    chkRHeat_->setChecked(false);
    nodes_ = SortedNodeList(GetNodeList(0));
    grdRNode_->setTable(&nodes_);
    DescGridColumns(grdRNode_, nodes_, GridKind::ReactionNodes, 1);
    grdRNode_->setColumnLocked(0, true);
    grdRNode_->refreshRows();
    reactions_ = EmptyStringTable();
    grdNReac_->setTable(&reactions_);
    DescGridColumns(grdNReac_, reactions_, GridKind::NodeReactions, 1);
    grdNReac_->setColumnLocked(0, true);
    showNodeRow(0);
}

// Reads the list again from the task and shows the node with the given identifier. The row is
// searched by name because sorting may have moved it; an empty name, or a search that yields a
// negative row, leads to row 0.
void frmNode2::rebuildNodeList(const QString& current)
{
    nodes_ = SortedNodeList(page_ == kHeatPage ? ListHeatNodes() : GetNodeList(0));
    nodeGrid()->refreshRows();
    const int row = current.isEmpty() ? 0 : FindInArrayColumn(0, current, nodes_, 0);
    showNodeRow(std::max(row, 0));
}

// Makes a row current and fills the right-hand table for it. The row is clamped to the list, so
// callers may pass a row that has just vanished: with five nodes, row 7 becomes 4.
void frmNode2::showNodeRow(int row)
{
    EditorGrid* grid = nodeGrid();
    const int last = std::max(ItemRowCount(nodes_) - 1, 0);
    row = std::clamp(row, 0, last);
    grid->setEnabled(true);
    // ShowGridRow would otherwise fire the row-change handler and fill the table in addition to
    // the call below. The former value is restored rather than false, as the caller may already be
    // inside a busy section.
    const bool kept = gBusy;
    gBusy = true;
    if (!IsEmptyTable(nodes_))
        ShowGridRow(grid, row, last);
    gBusy = kept;
    if (page_ == kHeatPage)
        fillStreams(row);
    else
        fillReactions(row);
}

// Sets entry_, on which pickStreamParameter and deleteNode rely, together with the table. Entries
// count from 1, and 0 stands for no heat node; the stream grid is then empty and disabled.
void frmNode2::fillStreams(int row)
{
    const QString id = nodeOfRow(row);
    entry_ = id.isEmpty() ? 0 : FindHeatNodeByNode(id);
    streams_ = entry_ > 0 ? FillNodeStreamTable(ValueAt(gTask.HeatNodes.Node, entry_)) : EmptyStringTable(kNodeStreamColumns);
    grdNStrm_->setEnabled(entry_ > 0);
    grdNStrm_->refreshRows();
    lblStrm1_->setText(id);
    if (entry_ > 0) {
        const bool kept = gBusy;
        gBusy = true;
        // Starts on column 1, the first one with a pick button.
        grdNStrm_->setCurrentCell(0, 1);
        gBusy = kept;
    }
}

// Sets entry_ for the reaction page and shows its reactions, or an empty table if the node uses an
// element balance. The options, the check boxes and the grid must agree with entry_ before the two
// click handlers below run, since these write to the task through it.
void frmNode2::fillReactions(int row)
{
    const QString id = nodeOfRow(row);
    entry_ = id.isEmpty() ? 0 : FindReactorByNode(id);
    const ReactorList& r = gTask.Reactors;
    const bool elements = entry_ > 0 && ValueAt(r.InvariantBalance, entry_) == 1;
    reactions_ = entry_ > 0 && !elements ? FillReactionTable(entry_) : EmptyStringTable();
    grdNReac_->setEnabled(entry_ > 0);
    grdNReac_->refreshRows();
    lblRNode_->setText(lblRNode_->property("tag").toString() + id);
    lblReac1_->setText(id);
    chkElements_->setText(GetText(817));
    chkElements_->setToolTip(GetText(818));
    chkRHeat_->setEnabled(options_.formationHeats && entry_ > 0);
    chkElements_->setEnabled(options_.elements && entry_ > 0);
    // Showing the flags runs their rules: a database heat flag that the task
    // cannot serve is cleared with the reason.
    chkElements_->setChecked(elements);
    // setChecked does not emit clicked, so the handler is called by hand. It writes back the flag
    // just read and sets the state of the reaction buttons.
    elementsClicked();
    chkRHeat_->setChecked(entry_ > 0 && ValueAt(r.DatabaseHeat, entry_) == 1);
    reactionHeatClicked();
}

// Sets the texts of the current page only, so page_ must be known by then. Texts that other
// methods need later are kept in "tag" properties: the page's tag is the title of questions, and
// that of lblRNode_ is the prefix fillReactions puts before the identifier.
void frmNode2::describeForm()
{
    setProperty("tag", GetText(100, 3));
    if (page_ == kHeatPage) {
        setTitleText(GetFormCaption(true, true));
        pctNode_[kHeatPage]->setProperty("tag", GetText(249));
        lblHNode_->setText(GetText(252));
        lblHNode1_->setText(GetText(102));
        lblStrm_->setText(GetText(251) + QStringLiteral("  "));
        grdHNode_->setColumnCaption(0, GetText(50));
        for (int c = 0; c < kNodeStreamColumns; ++c)
            grdNStrm_->setColumnCaption(c, GetText(132 + c));
        cmdAdd_[kHeatPage]->setToolTip(GetText(1194));
        cmdDelete_[kHeatPage]->setToolTip(GetText(1195));
        setHelpContextId(23);
    } else {
        setTitleText(GetFormCaption(false, true) + QStringLiteral(" [") + GetText(106) + u']');
        pctNode_[kReactionPage]->setProperty("tag", GetText(101));
        lblRNode_->setProperty("tag", GetText(103) + QStringLiteral(": "));
        // Builds the heading again from the identifier in lblReac1_, because the prefix may not
        // have been set when the row was filled.
        lblRNode_->setText(lblRNode_->property("tag").toString() + lblReac1_->text());
        chkRHeat_->setText(GetText(2015));
        chkElements_->setText(GetText(817));
        chkElements_->setToolTip(GetText(818));
        lblRNode1_->setText(GetText(102));
        lblReac_->setText(GetText(109) + QStringLiteral("  "));
        grdRNode_->setColumnCaption(0, GetText(103));
        grdNReac_->setColumnCaption(0, GetText(105));
        cmdAdd_[kReactionPage]->setToolTip(GetText(1196));
        cmdDelete_[kReactionPage]->setToolTip(GetText(1197));
        cmdAddR_->setToolTip(GetText(414));
        cmdDeleteR_->setToolTip(GetText(415));
        setHelpContextId(24);
    }
    okButton()->setToolTip(GetText(22));
    cancelButton()->setToolTip(GetText(23));
    helpButton()->setToolTip(GetText(962));
    cmdBalance_->setText(GetText(497));
    cmdBalance_->setToolTip(GetText(499));
    cmdImports_->setText(GetText(498));
    cmdImports_->setToolTip(GetText(500));
    cmdExports_->setText(GetText(1646));
    cmdExports_->setToolTip(GetText(1647));
}

// The page index is 0 or 1, so 1 - page_ is the other page.
void frmNode2::firstActivation()
{
    pctNode_[page_]->show();
    pctNode_[1 - page_]->hide();
    for (QPushButton* b : {cmdBalance_, cmdImports_, cmdExports_})
        b->hide();
    nodeGrid()->setFocus();
}

QString frmNode2::questionTitle() const
{
    return pctNode_[page_]->property("tag").toString();
}

// Empties the tables but keeps the members themselves, so the addresses held by the grids stay
// valid until the form is destroyed.
void frmNode2::unloadEditor()
{
    nodes_ = StringTable();
    streams_ = StringTable();
    reactions_ = StringTable();
}

// ---- Nodes -----------------------------------------------------------------

void frmNode2::addNode()
{
    // On the reaction page there is nothing left to add once the list is as long as the task's
    // node list, so the picker is not opened.
    if (page_ == kReactionPage && !IsEmptyTable(nodes_) && ItemRowCount(nodes_) >= gTask.Nodes.Count) {
        Beep();
        return;
    }
    gSelection = SelectionRequest {};
    gSelection.Code = page_ == kHeatPage ? PickCode::HNODE : PickCode::RNODE;
    // Set before the picker opens, so that closing it without a choice counts as cancelled; the
    // picker has to clear the flag to report a choice.
    gCancelled = true;
    if (!messages().showModal(QStringLiteral("frmSelec"))) {
        ShowInfo(NotYetAvailableText(QStringLiteral("The item picker")));
        return;
    }
    if (gCancelled)
        return;
    // An index of 0 means that the identifier names no node, and nothing is added.
    const int node = NodeIndex(gSelection.Id.trimmed());
    if (node == 0)
        return;
    int entry = 0;
    if (page_ == kHeatPage)
        AddHeatNodeOfNode(node, entry);
    else
        AddReactorOfNode(node, entry);
    // Passes the identifier, not a row, because the new node is sorted into the list.
    rebuildNodeList(gTask.Nodes.Id.at(node));
}

void frmNode2::deleteNode()
{
    if (page_ == kReactionPage && IsEmptyTable(nodes_)) {
        Beep();
        return;
    }
    EditorGrid* grid = nodeGrid();
    if (!grid->hasCurrentCell() || IsEmptyTable(nodes_))
        return;
    const int row = grid->currentRow();
    // Both indices are needed: node names the node in the task, while entry_ confirms that the row
    // shown has an entry to remove.
    const int node = NodeIndex(nodeOfRow(row));
    if (entry_ < 1 || node == 0)
        return;
    if (page_ == kHeatPage) {
        RemoveHeatNodeOfNode(node);
    } else {
        // The check must come before the removal; if it refuses, neither the task nor the list has
        // changed.
        if (!CanDeleteReaction(node, true))
            return;
        RemoveReactorEntryOfNode(node);
    }
    // The row is first taken out of the local list to find the neighbour to show next. Of A, B, C,
    // deleting row 1 leaves C in row 1, so C is shown; deleting row 2 falls back to B. The list is
    // then read from the task again.
    RemoveTableRow(nodes_, row);
    grid->refreshRows();
    rebuildNodeList(nodeOfRow(std::min(row, ItemRowCount(nodes_) - 1)));
}

// ---- Streams ---------------------------------------------------------------

void frmNode2::pickStreamParameter()
{
    // A false result means that nothing was picked, and the task stays as it is.
    if (entry_ < 1 || !PickStreamParameter(grdNStrm_, streams_))
        return;
    // Every pick is stored at once.
    WriteNodeStreamCell(entry_, streams_, grdNStrm_->currentRow(), grdNStrm_->currentColumn());
}

// ---- Reactions -------------------------------------------------------------

void frmNode2::addReaction()
{
    // An empty table is counted as 0 explicitly. The limit applies only when something is listed,
    // and refuses once the list is as long as the task's reaction list.
    const int listed = IsEmptyTable(reactions_) ? 0 : ItemRowCount(reactions_);
    if (entry_ < 1 || (listed > 0 && listed >= gTask.Reactions.Count)) {
        Beep();
        return;
    }
    const QString added = AddReactionByPicker(entry_);
    // The table is read again from the task even after a cancelled pick, when added is empty and
    // no row is selected.
    reactions_ = FillReactionTable(entry_);
    grdNReac_->refreshRows();
    if (!added.isEmpty())
        ShowGridRow(grdNReac_, std::max(FindInArrayColumn(0, added, reactions_, 0), 0), ItemRowCount(reactions_) - 1);
    grdNReac_->setFocus();
}

void frmNode2::deleteReaction()
{
    if (IsEmptyTable(reactions_)) {
        Beep();
        return;
    }
    if (!grdNReac_->hasCurrentCell())
        return;
    const int row = grdNReac_->currentRow();
    // Remembered before the removal, because refreshing the node list afterwards can change the
    // current row.
    const int nodeRow = grdRNode_->hasCurrentCell() ? grdRNode_->currentRow() : 0;
    const ReactionRemoval removal = RemoveReactionOfNode(entry_, reactions_.At(row, 0));
    if (removal == ReactionRemoval::NotFound || removal == ReactionRemoval::Refused)
        return;
    // Three outcomes: no reaction node is left, so the whole page is emptied; this node lost its
    // entry, so the node list is rebuilt; or the node stays and only its reactions are read again.
    if (gTask.Reactors.Count == 0) {
        nodes_ = EmptyStringTable();
        grdRNode_->refreshRows();
        // With the node list empty, row 0 has no identifier; this resets entry_ to 0 and clears
        // the right side.
        fillReactions(0);
    } else if (removal == ReactionRemoval::EntryRemoved) {
        nodes_ = SortedNodeList(GetNodeList(0));
        grdRNode_->refreshRows();
        // entry_ may now point at another node's entry, and showNodeRow looks it up anew. If the
        // last row vanished, the clamp moves to the one above: row 3 of formerly four becomes 2.
        showNodeRow(nodeRow);
    } else {
        reactions_ = FillReactionTable(entry_);
        grdNReac_->refreshRows();
        const int last = ItemRowCount(reactions_) - 1;
        ShowGridRow(grdNReac_, std::clamp(row, 0, last), last);
    }
}

// Stores the flag first, even while gBusy is set, and then updates the display. It is called both
// by a user's click and by fillReactions.
void frmNode2::elementsClicked()
{
    if (entry_ > 0 && entry_ < gTask.Reactors.InvariantBalance.size())
        gTask.Reactors.InvariantBalance[entry_] = chkElements_->isChecked() ? 1 : 0;
    if (gBusy)
        return;
    // The reaction list stays in the task; an element balance only hides it.
    reactions_ = entry_ > 0 && !chkElements_->isChecked() ? FillReactionTable(entry_) : EmptyStringTable();
    const bool kept = gBusy;
    gBusy = true;
    grdNReac_->refreshRows();
    gBusy = kept;
    // Under an element balance the reaction list is hidden, so it can be neither exported nor
    // changed.
    const bool list = !chkElements_->isChecked();
    for (QPushButton* b : {cmdExcelR_, cmdAddR_, cmdDeleteR_})
        b->setEnabled(list);
}

// Stores the flag, then tests whether the task has the data it needs. If not, the box is cleared,
// the flag stored again and the reason shown. Clearing a flag needs no test, and under gBusy the
// flag is stored untested.
void frmNode2::reactionHeatClicked()
{
    auto store = [this] {
        if (entry_ > 0 && entry_ < gTask.Reactors.DatabaseHeat.size())
            gTask.Reactors.DatabaseHeat[entry_] = chkRHeat_->isChecked() ? 1 : 0;
    };
    store();
    if (gBusy || !chkRHeat_->isChecked())
        return;
    QString reason;
    if (CheckFormationHeatData(reason))
        return;
    Beep();
    chkRHeat_->setChecked(false);
    // Needed because setChecked does not emit clicked; without it the task would keep the flag at
    // 1 while the box is empty.
    store();
    ShowError(reason, GetFormCaption(false, true));
    if (chkRHeat_->isEnabled())
        chkRHeat_->setFocus();
}

// ---- OK --------------------------------------------------------------------

bool frmNode2::checkEntries()
{
    QString label;
    // The edits are already in the task, so comparing it with the saved copy tells whether
    // anything changed. An unchanged task is accepted without checks, so the user can leave with
    // OK even if the lists were faulty on opening.
    unchanged_ = !IsBDTChanged(savedTask(), label);
    if (unchanged_)
        return true;
    return page_ == kHeatPage ? heatNodesOK() : reactionNodesOK();
}

// Checks the names in the list first, then the stream parameters of the listed nodes. At a fault
// the node and the cell concerned are shown before the message, and OK is refused.
bool frmNode2::heatNodesOK()
{
    if (gTask.HeatNodes.Count > 0 && !IsGridNamesOK(grdHNode_, nodes_, 0))
        return false;
    if (const std::optional<HeatNodeListFault> fault = CheckHeatNodeList(nodes_, GetFormCaption(false, true))) {
        // Must come before the search below: it loads the faulty node's streams into streams_,
        // where FindStreamRow then looks for the stream.
        showNodeRow(fault->nodeRow);
        const int streamRow = std::max(FindStreamRow(streams_, fault->endName), 0);
        grdNStrm_->setFocus();
        grdNStrm_->setCurrentCell(streamRow, fault->fault.failure.column);
        RefreshForm(this);
        ShowError(fault->fault.message, fault->fault.title);
        return false;
    }
    // Done only after all checks have passed, so a refused OK leaves these values alone. Entries
    // count from 1 up to and including Count.
    for (int h = 1; h <= gTask.HeatNodes.Count; ++h)
        UpdateHeatNodeNeeds(h);
    return true;
}

// Works like heatNodesOK, but shows the message before moving to the faulty node.
bool frmNode2::reactionNodesOK()
{
    if (gTask.Reactors.Count > 0 && !IsGridNamesOK(grdRNode_, nodes_, 0))
        return false;
    const std::optional<ReactionNodeListFault> fault = CheckReactionNodeList(nodes_, GetFormCaption(false, true));
    if (!fault)
        return true;
    ShowError(fault->fault.message, fault->fault.title);
    showNodeRow(fault->nodeRow);
    // Position 0 means that no single reaction is at fault. Otherwise it is a place in the
    // reactor's own list, which is turned into a reaction name and searched in reactions_, filled
    // by showNodeRow just before.
    if (fault->fault.position > 0) {
        const QString name =
            ValueAt(gTask.Reactions.Name, gTask.Reactors.Reactions.At(fault->reactor, fault->fault.position));
        const int reactionRow = std::max(FindInArrayColumn(0, name, reactions_, 0), 0);
        grdNReac_->setCurrentCell(reactionRow, 0);
    }
    return false;
}

// ---- Keys ------------------------------------------------------------------

bool frmNode2::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows an event, so anything but a key press goes on to the base class.
    if (event->type() != QEvent::KeyPress)
        return EditorDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // In the stream grid ClassifyStreamGridKey decides about the key; only a dropped one is
    // swallowed, the others reach the grid.
    if (watched == grdNStrm_ || watched == grdNStrm_->fixedPane())
        return ClassifyStreamGridKey(grdNStrm_, streams_, key) == StreamGridKey::Dropped;
    // The lists take no typing.
    return TypedKeyCode(key->key(), key->text(), key->modifiers()) != 0;
}

// ---- Layout ----------------------------------------------------------------

void frmNode2::fitColumns()
{
    // Shares are parts of the grid's width: the single-column lists take all of it, and the five
    // stream columns a fifth each, adding up to 1.
    for (EditorGrid* g : {grdHNode_, grdRNode_, grdNReac_})
        FitGridColumnShares(g, {1.0});
    FitGridColumnShares(grdNStrm_, {0.2, 0.2, 0.2, 0.2, 0.2});
}

void frmNode2::resizeEvent(QResizeEvent* event)
{
    EditorDialog::resizeEvent(event);
    fitColumns();
}

void frmNode2::showEvent(QShowEvent* event)
{
    EditorDialog::showEvent(event);
    fitColumns();
}

// ---- Exports ---------------------------------------------------------------

QString frmNode2::exportAllNodes(const QString& folder)
{
    // Exports all listed nodes of the current page. The captions are taken from the grid's
    // columns, so describeForm must have run.
    if (page_ == kHeatPage) {
        QStringList titles {GetText(50)};
        for (int c = 0; c < kNodeStreamColumns; ++c)
            titles.append(grdNStrm_->gridModel()->column(c).caption);
        return ExportNodeTable(GetText(1198), titles, NodeStreamExportTable(nodes_), folder);
    }
    const QString node = GetText(50);
    const QString reaction = grdNReac_->gridModel()->column(0).caption;
    // The second and fourth titles join the first letter of the caption before them with a common
    // text: from "Node" the title starts with "N-".
    const QStringList titles {node, node.left(1) + u'-' + GetText(124), reaction, reaction.left(1) + u'-' + GetText(124)};
    return ExportNodeTable(GetText(107), titles, NodeReactionExportTable(nodes_), folder);
}

QString frmNode2::exportCurrentNode(const QString& folder)
{
    // The identifier comes from the heading label, which the fill routines set together with the
    // right-hand table, so title and data belong to the same node.
    const QString id = page_ == kHeatPage ? lblStrm1_->text() : lblReac1_->text();
    if (page_ == kHeatPage) {
        QStringList titles;
        for (int c = 0; c < kNodeStreamColumns; ++c)
            titles.append(grdNStrm_->gridModel()->column(c).caption);
        return ExportNodeTable(lblStrm_->text() + u' ' + id, titles, streams_, folder);
    }
    const QString fullName = ValueAt(gTask.Nodes.FullName, NodeIndex(id));
    QString title = lblReac_->text() + QStringLiteral(" \"") + id + u'"';
    if (!fullName.trimmed().isEmpty())
        title += QStringLiteral(" (") + fullName + u')';
    const QString node = GetText(50);
    const QString reaction = grdNReac_->gridModel()->column(0).caption;
    const QStringList titles {node, node.left(1) + u'-' + GetText(124), reaction, reaction.left(1) + u'-' + GetText(124)};
    // Wraps the single identifier in a one-row list, so the export takes the same path and has the
    // same columns as the one for all nodes.
    StringTable one = EmptyStringTable();
    one(0, 0) = id;
    return ExportNodeTable(title, titles, NodeReactionExportTable(one), folder);
}

void ShowHeatAndReactionNodeEditor()
{
    // The form is a local object: it and its tables end with this call, and what was edited
    // remains in gTask.
    frmNode2 form(QApplication::activeWindow());
    form.run();
}

}  // namespace voran
