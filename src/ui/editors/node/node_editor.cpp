/*
 * Lets the user edit one node of the task: its name, description, elevation, pressure, symbol,
 * node sorts, stream parameters and reactions. The node, the mode and the node's name come from
 * the global gEdit, which must be set before the form runs, while gTask holds the model. Data goes
 * from gTask through ReadNodeEntries into the controls and the tables behind the two grids;
 * entries() gathers it again, checkEntries judges it and AcceptNodeEntries writes it back. The
 * check box handlers keep dependent boxes, grids and buttons in step. Pickers and nested windows
 * share gEdit, gSelection and gCancelled with the form, so pickSymbol and openNested put gEdit
 * back afterwards.
 */
#include "ui/editors/node/node_editor.h"

#include "core/core.h"
#include "editing/editing.h"
#include "equations/equations.h"
#include "history/history.h"
#include "taskfile/taskfile.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/grid_routines.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/key_field_filter.h"
#include "ui/main/pictures/image_library_dialog.h"
#include "ui/main/symbols/equipment_symbols.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace voran {

namespace {

constexpr int kHelpContext = 18;
// Values of gEdit.Mode the form tells apart. The node's name and the node sorts can be changed in
// edit mode alone; view and variant both show locked grey grids, but variant leaves the OK button
// usable.
constexpr int kModeEdit = 2;
constexpr int kModeView = 6;
constexpr int kModeVariant = 7;
// Values of gTask.BalanceBasis with special rules here: on the volume basis the reaction boxes and
// the add button stay off, on the count basis the hydraulic box does.
constexpr int kVolumeBasis = 2;
constexpr int kCountBasis = 4;
const QColor kGrey(225, 225, 225);
const QColor kPanel(245, 245, 226);

// Qt reports the main Enter key as Key_Return and the one on the numeric pad as Key_Enter, so both
// have to be tested.
bool IsEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Sets two palette roles because Qt paints text fields and item views with Base but plain widget
// backgrounds with Window.
void SetBackColor(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

// An EditorGrid shows its fixed columns in a second pane, and an item view draws its cells on its
// viewport. All four widgets need the colour, or part of the grid would keep the old one.
void SetGridBackColor(EditorGrid* grid, const QColor& colour)
{
    for (QAbstractItemView* pane : {static_cast<QAbstractItemView*>(grid), static_cast<QAbstractItemView*>(grid->fixedPane())}) {
        SetBackColor(pane, colour);
        SetBackColor(pane->viewport(), colour);
    }
}

// Runs a change of the form's own controls without their handlers acting.
template <class Change>
void Quietly(Change change)
{
    // The former value is put back rather than false, so a call made while the form is already
    // busy does not wake the handlers too early.
    const bool kept = gBusy;
    gBusy = true;
    change();
    gBusy = kept;
}

}  // namespace

// The controls must exist before connectControls runs, since it connects the pointers that
// buildControls sets. No node data is read here; that waits for fillEditor.
frmNode::frmNode(QWidget* parent) : EditorDialog(parent)
{
    setObjectName(QStringLiteral("frmNode"));
    buildControls();
    connectControls();
}

// Read from gEdit at each call and not cached. Code that lends gEdit to another window must
// therefore restore it before anything calls node() again, or the form would work on another node.
int frmNode::node() const
{
    return gEdit.Index;
}

// Creates the controls, lays them out and installs the key filters. The object names matter beyond
// this method: describeForm finds the panel as "pctParam" and fillEditor disables its contents by
// that name.
void frmNode::buildControls()
{
    const EditorPanels panels = AddEditorPanels(this);
    QWidget* pctParam = panels.param;
    // Without this a plain child widget would not paint the Window colour set just below.
    pctParam->setAutoFillBackground(true);
    QPalette panel = pctParam->palette();
    panel.setColor(QPalette::Window, kPanel);
    pctParam->setPalette(panel);

    lblNodeName_ = NamedControl<QLabel>(pctParam, "lblNodeName");
    lblNodeName1_ = NamedControl<QLabel>(pctParam, "lblNodeName1");
    QFont heading = lblNodeName1_->font();
    heading.setBold(true);
    lblNodeName_->setFont(heading);
    lblNodeName1_->setFont(heading);
    lblNodeID_ = NamedControl<QLabel>(pctParam, "lblNodeID");
    lblNodeDesc_ = NamedControl<QLabel>(pctParam, "lblNodeDesc");
    txtNodeID_ = NamedControl<QLineEdit>(pctParam, "txtNodeID");
    txtNodeDesc_ = NamedControl<QLineEdit>(pctParam, "txtNodeDesc");
    lblAboveSea_ = NamedControl<QLabel>(pctParam, "lblAboveSea");
    txtAboveSea_ = NamedControl<QLineEdit>(pctParam, "txtAboveSea");
    txtAboveSea_->setAlignment(Qt::AlignRight);
    lblPresName_ = NamedControl<QLabel>(pctParam, "lblPresName");
    txtPresName_ = NamedControl<QLineEdit>(pctParam, "txtPresName");
    // Read-only, as the pressure is to be chosen through pickPressure and not typed. The symbol's
    // box below is read-only too, which keeps its text in step with the number in symbol_.
    txtPresName_->setReadOnly(true);
    cmdPresName_ = NamedButton(pctParam, "cmdPresName");
    lblPictName_ = NamedControl<QLabel>(pctParam, "lblPictName");
    txtPictName_ = NamedControl<QLineEdit>(pctParam, "txtPictName");
    txtPictName_->setReadOnly(true);
    cmdPictName_ = NamedButton(pctParam, "cmdPictName");
    for (QPushButton* b : {cmdPresName_, cmdPictName_}) {
        b->setText(QStringLiteral("…"));
        b->setFixedWidth(TwipsToPixels(360));
    }

    fraNodeSort_ = NamedControl<QGroupBox>(pctParam, "fraNodeSort");
    chkBalanceNode_ = NamedControl<QCheckBox>(fraNodeSort_, "chkBalanceNode");
    chkHydraulicNode_ = NamedControl<QCheckBox>(fraNodeSort_, "chkHydraulicNode");
    chkHNode_ = NamedControl<QCheckBox>(fraNodeSort_, "chkHNode");
    chkRNode_ = NamedControl<QCheckBox>(fraNodeSort_, "chkRNode");
    chkElements_ = NamedControl<QCheckBox>(fraNodeSort_, "chkElements");
    chkRHeat_ = NamedControl<QCheckBox>(fraNodeSort_, "chkRHeat");
    auto* sortLayout = new QVBoxLayout(fraNodeSort_);
    for (QCheckBox* box : {chkBalanceNode_, chkHydraulicNode_, chkHNode_, chkRNode_, chkElements_, chkRHeat_})
        sortLayout->addWidget(box);
    // The two reaction options belong to the reaction node box.
    chkElements_->setContentsMargins(TwipsToPixels(240), 0, 0, 0);
    chkRHeat_->setContentsMargins(TwipsToPixels(240), 0, 0, 0);

    lblStrm_ = NamedControl<QLabel>(pctParam, "lblStrm");
    lblReac_ = NamedControl<QLabel>(pctParam, "lblReac");
    grdNStrm_ = NamedControl<EditorGrid>(pctParam, "grdNStrm");
    grdNReac_ = NamedControl<EditorGrid>(pctParam, "grdNReac");
    cmdExcelS_ = NamedButton(pctParam, "cmdExcelS");
    cmdExcelS_->setText(QStringLiteral("XLS"));
    cmdInfoS_ = NamedButton(pctParam, "cmdInfoS");
    cmdInfoS_->setText(QStringLiteral("?"));
    cmdAddR_ = NamedButton(pctParam, "cmdAddR");
    cmdAddR_->setText(QStringLiteral("+"));
    cmdDeleteR_ = NamedButton(pctParam, "cmdDeleteR");
    cmdDeleteR_->setText(QStringLiteral("−"));
    cmdExcelR_ = NamedButton(pctParam, "cmdExcelR");
    cmdExcelR_->setText(QStringLiteral("XLS"));
    for (QPushButton* b : {cmdExcelS_, cmdInfoS_, cmdAddR_, cmdDeleteR_, cmdExcelR_})
        b->setFixedWidth(TwipsToPixels(480));

    auto* grid = new QGridLayout(pctParam);
    auto* headingRow = new QHBoxLayout;
    headingRow->addWidget(lblNodeName_);
    headingRow->addSpacing(TwipsToPixels(50));
    headingRow->addWidget(lblNodeName1_);
    headingRow->addStretch();
    grid->addLayout(headingRow, 0, 0, 1, 3);
    grid->addWidget(lblNodeID_, 1, 0);
    grid->addWidget(lblNodeDesc_, 1, 1);
    grid->addWidget(txtNodeID_, 2, 0);
    grid->addWidget(txtNodeDesc_, 2, 1);
    grid->addWidget(lblAboveSea_, 3, 0);
    grid->addWidget(lblPresName_, 3, 1);
    grid->addWidget(txtAboveSea_, 4, 0);
    auto* pressureRow = new QHBoxLayout;
    pressureRow->addWidget(txtPresName_, 1);
    pressureRow->addWidget(cmdPresName_);
    pressureRow->addSpacing(TwipsToPixels(240));
    pressureRow->addWidget(lblPictName_);
    pressureRow->addWidget(txtPictName_, 2);
    pressureRow->addWidget(cmdPictName_);
    grid->addLayout(pressureRow, 4, 1);
    grid->addWidget(fraNodeSort_, 1, 2, 5, 1);
    grid->addWidget(lblStrm_, 5, 0, 1, 2);
    auto* streamArea = new QHBoxLayout;
    streamArea->addWidget(grdNStrm_, 1);
    auto* streamButtons = new QVBoxLayout;
    streamButtons->addWidget(cmdExcelS_);
    streamButtons->addSpacing(TwipsToPixels(300));
    streamButtons->addWidget(cmdInfoS_);
    streamButtons->addStretch();
    streamArea->addLayout(streamButtons);
    grid->addLayout(streamArea, 6, 0, 1, 2);
    auto* reactionArea = new QVBoxLayout;
    reactionArea->addWidget(lblReac_);
    auto* reactionRow = new QHBoxLayout;
    reactionRow->addWidget(grdNReac_, 1);
    auto* reactionButtons = new QVBoxLayout;
    for (QPushButton* b : {cmdAddR_, cmdDeleteR_, cmdExcelR_})
        reactionButtons->addWidget(b);
    reactionButtons->addStretch();
    reactionRow->addLayout(reactionButtons);
    reactionArea->addLayout(reactionRow, 1);
    grid->addLayout(reactionArea, 6, 2);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 5);
    grid->setColumnStretch(2, 2);
    grid->setRowStretch(6, 1);
    grdNStrm_->setMinimumWidth(TwipsToPixels(5 * 1500));
    grdNReac_->setMinimumWidth(TwipsToPixels(1800));

    cmdBalance_ = NamedButton(panels.buttons, "cmdBalance");
    cmdImports_ = NamedButton(panels.buttons, "cmdImports");
    cmdExports_ = NamedButton(panels.buttons, "cmdExports");
    cmdInfo_ = NamedButton(panels.buttons, "cmdInfo");
    panels.buttonLayout->addSpacing(12);
    for (QPushButton* b : {cmdBalance_, cmdImports_, cmdExports_, cmdInfo_})
        panels.buttonLayout->addWidget(b);
    panels.buttonLayout->addStretch();

    KeyFieldFilter::install(txtNodeID_, [](int code, const QString&) { return FilterKeyForField(QStringLiteral("NAME"), code); });
    KeyFieldFilter::install(txtNodeDesc_, [](int code, const QString&) { return FilterKeyForField(QStringLiteral("DESC"), code); });
    InstallValueFieldFilter(txtAboveSea_);
    // Qt calls the event filter installed last first, so the form sees Enter in these two fields
    // before filters installed on them earlier.
    for (QWidget* w : {static_cast<QWidget*>(txtNodeID_), static_cast<QWidget*>(txtNodeDesc_)})
        w->installEventFilter(this);
    for (EditorGrid* g : {grdNStrm_, grdNReac_}) {
        // Either pane of a grid can hold the focus, so both need the filter; eventFilter accepts
        // either one as the grid.
        g->installEventFilter(this);
        g->fixedPane()->installEventFilter(this);
        // Stops Qt from opening its own cell editor. Keys in the stream grid go through
        // streamGridKey, and values are picked through the cell buttons.
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->fixedPane()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    grdNReac_->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// The boxes are connected to clicked, which Qt emits when the user acts but not on setChecked.
// Filling the form therefore starts no handler, and the handlers test gBusy as well.
void frmNode::connectControls()
{
    connect(grdNStrm_, &EditorGrid::buttonClicked, this, [this](int row, int column) {
        // The clicked cell is made current first, because PickStreamParameter is given the grid
        // but no row or column.
        grdNStrm_->setCurrentCell(row, column);
        pickStreamParameter(row, column);
    });
    // The stream column is never the current cell: the grid goes back to the parameters.
    connect(grdNStrm_, &EditorGrid::currentCellChanged, this, [this](int row, int column) {
        // Setting column 1 raises this signal again, but then column is 1 and the test ends the
        // chain. Row -1, Qt's sign for no current cell, is left alone.
        if (row >= 0 && column == 0)
            grdNStrm_->setCurrentCell(row, 1);
    });
    connect(chkHydraulicNode_, &QCheckBox::clicked, this, [this] { hydraulicClicked(); });
    connect(chkHNode_, &QCheckBox::clicked, this, [this] { heatNodeClicked(); });
    connect(chkRNode_, &QCheckBox::clicked, this, [this] { reactionNodeClicked(); });
    connect(chkElements_, &QCheckBox::clicked, this, [this] { elementsClicked(); });
    connect(chkRHeat_, &QCheckBox::clicked, this, [this] { reactionHeatClicked(); });
    connect(cmdAddR_, &QPushButton::clicked, this, [this] { addReaction(); });
    connect(cmdDeleteR_, &QPushButton::clicked, this, [this] { deleteReaction(); });
    connect(cmdPresName_, &QPushButton::clicked, this, [this] { pickPressure(); });
    connect(cmdPictName_, &QPushButton::clicked, this, [this] { pickSymbol(); });
    connect(cmdExcelS_, &QPushButton::clicked, this, [this] { exportStreams(); });
    connect(cmdExcelR_, &QPushButton::clicked, this, [this] { exportReactions(); });
    connect(cmdInfoS_, &QPushButton::clicked, this, [this] { showVariableInfo(); });
    connect(cmdBalance_, &QPushButton::clicked, this, [this] { openNested(cmdBalance_, QStringLiteral("frmBal"), false); });
    connect(cmdImports_, &QPushButton::clicked, this, [this] { openNested(cmdImports_, QStringLiteral("frmImp"), true); });
    connect(cmdExports_, &QPushButton::clicked, this, [this] { openNested(cmdExports_, QStringLiteral("frmExp"), true); });
    connect(cmdInfo_, &QPushButton::clicked, this, [this] {
        // A false result from showModal is taken to mean that the window is not available. The
        // ampersand marks the shortcut letter in a button text and is removed before the text goes
        // into the message.
        if (!messages().showModal(QStringLiteral("frmProd")))
            ShowInfo(NotYetAvailableText(cmdInfo_->text().remove(QLatin1Char('&'))));
    });
}

// ---- Filling ---------------------------------------------------------------

void frmNode::fillEditor()
{
    // The availability of the reaction options is judged on the task in
    // internal units; the trial conversion leaves the task as it was.
    options_ = EvaluateReactionNodeOptionsConverted();
    gBusy = true;
    const TaskModel& t = gTask;
    const NodeEntries e = ReadNodeEntries(node());
    txtNodeID_->setText(gEdit.CaptionPrefix);
    txtNodeDesc_->setText(gEdit.Description);
    chkBalanceNode_->setChecked(e.balancing);
    chkHydraulicNode_->setChecked(e.hydraulic);
    chkHNode_->setChecked(e.heatNode);
    chkRNode_->setChecked(e.reactionNode);
    chkElements_->setChecked(e.elements);
    chkRHeat_->setChecked(e.databaseHeat);
    // Adding is off on the volume basis, and also under an element balance, which has no reaction
    // list to add to. Delete and export follow the add button here; export is judged again further
    // down by whether the list has rows.
    cmdAddR_->setEnabled(t.BalanceBasis != kVolumeBasis && !e.elements);
    cmdDeleteR_->setEnabled(cmdAddR_->isEnabled());
    cmdExcelR_->setEnabled(cmdAddR_->isEnabled());
    txtPresName_->setText(e.pressure);
    txtNodeID_->setEnabled(gEdit.Mode == kModeEdit);
    txtNodeID_->setMaxLength(GetNameMaxLength(NameField::N));
    txtNodeDesc_->setMaxLength(GetNameMaxLength(NameField::LN));
    gBusy = false;
    setHydraulicItems(chkHydraulicNode_->isChecked());
    txtAboveSea_->setText(e.elevation);
    streams_ = e.streams;
    fillStreamGrid();
    // The reactor is looked up by the node's name; 0 means the node has none, which addReaction
    // relies on.
    reactor_ = FindReactorByNode(gEdit.CaptionPrefix);
    reactions_ = e.elements ? EmptyStringTable() : FillReactionTable(reactor_);
    fillReactionGrid();
    setReactionGridEditable(e.reactionNode);

    const int mode = gEdit.Mode;
    if (mode != kModeEdit)
        EnableContainerControls(this, QStringLiteral("pctParam"), false);
    // The panel was disabled as a whole just above. The grids are enabled again so that they can
    // still be scrolled and read, but with their cells locked, a grey background and no pick
    // buttons.
    if (mode == kModeView || mode == kModeVariant) {
        lblNodeName_->setEnabled(true);
        lblNodeName1_->setEnabled(true);
        for (EditorGrid* g : {grdNStrm_, grdNReac_}) {
            g->setEnabled(true);
            g->fixedPane()->setEnabled(true);
            g->gridModel()->setAllLocked(true);
            SetGridBackColor(g, kGrey);
        }
        for (int c = 1; c < kNodeStreamColumns; ++c)
            grdNStrm_->setColumnButton(c, false);
        okButton()->setEnabled(mode != kModeView);
    }
    // A blank first cell is the sign of an empty table, so there is nothing to export.
    cmdExcelS_->setEnabled(!streams_.At(0, 0).trimmed().isEmpty());
    cmdExcelR_->setEnabled(!reactions_.At(0, 0).trimmed().isEmpty());

    // On the count basis the hydraulic box is switched off in edit mode too, while the heat node
    // box keeps the state it had.
    if (mode == kModeEdit && t.BalanceBasis != kCountBasis) {
        chkHNode_->setEnabled(true);
        chkHydraulicNode_->setEnabled(true);
    } else if (t.BalanceBasis == kCountBasis) {
        chkHydraulicNode_->setEnabled(false);
    }
    reactionNodeSettings();
    symbol_ = e.symbol;
    fillSymbol();
}

// Finds the text for the number in symbol_ by comparing it with column 0 of the symbol list, so 12
// matches a row whose trimmed cell is "12". Row 0 is skipped, and without a match the box stays
// empty. gEdit.Code is kept equal to the box, as pickSymbol does too.
void frmNode::fillSymbol()
{
    Table2D<QString> symbols;
    ListEquipmentSymbols(symbols);
    txtPictName_->clear();
    for (int r = 1; r <= symbols.Upper1(); ++r)
        if (symbols.At(r, 0).trimmed() == QString::number(symbol_))
            txtPictName_->setText(symbols.At(r, 1));
    gEdit.Code = txtPictName_->text();
}

void frmNode::fillStreamGrid()
{
    // The grid is handed the address of the member, so streams_ must outlive its use by the grid.
    // After streams_ changes, the grid needs refreshRows and no new setTable.
    grdNStrm_->setTable(&streams_);
    DescGridColumns(grdNStrm_, streams_, GridKind::NodeStreams, kNodeStreamColumns);
    grdNStrm_->setFirstEditColumn(1);
    // The fixed pane gets no scroll bar of its own; the one on the main pane serves the rows.
    grdNStrm_->fixedPane()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdNStrm_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdNStrm_->setColumnLocked(0, true);
    grdNStrm_->setColumnButton(0, false);
    grdNStrm_->refreshRows();
    // This has to follow the column set-up, as it locks or unlocks columns 1 and up according to
    // the heat node box, and the widths are fitted last.
    setStreamGridEditable();
    fitStreamColumns();
}

void frmNode::fillReactionGrid()
{
    grdNReac_->setTable(&reactions_);
    DescGridColumns(grdNReac_, reactions_, GridKind::NodeReactions, 1);
    grdNReac_->setColumnLocked(0, true);
    grdNReac_->refreshRows();
}

// Shows the current contents of reactions_ and moves to a row, clamped to the rows that exist.
// After deleting row 2 of three, the last row is 1, so row 1 is shown; a search result of -1
// becomes row 0. An empty table is refreshed without moving.
void frmNode::refreshReactionGrid(int row)
{
    grdNReac_->refreshRows();
    const int last = std::max(ItemRowCount(reactions_) - 1, 0);
    if (!IsEmptyTable(reactions_))
        ShowGridRow(grdNReac_, std::clamp(row, 0, last), last);
}

// Stream parameters belong to heat nodes, so the heat node box alone decides about buttons, locks
// and colour. The grid itself stays enabled either way, which keeps a locked grid readable.
void frmNode::setStreamGridEditable()
{
    const bool on = chkHNode_->isChecked();
    SetGridBackColor(grdNStrm_, on ? QColor(Qt::white) : kGrey);
    for (int c = 1; c < kNodeStreamColumns; ++c) {
        grdNStrm_->setColumnButton(c, on);
        grdNStrm_->setColumnLocked(c, !on);
    }
    grdNStrm_->setEnabled(true);
}

// Unlike the stream grid, this one is disabled altogether when off, and streamGridKey tests that
// before it moves the focus here.
void frmNode::setReactionGridEditable(bool on)
{
    SetGridBackColor(grdNReac_, on ? QColor(Qt::white) : kGrey);
    grdNReac_->setEnabled(on);
}

void frmNode::setHydraulicItems(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(lblAboveSea_), static_cast<QWidget*>(txtAboveSea_),
                       static_cast<QWidget*>(lblPresName_), static_cast<QWidget*>(txtPresName_),
                       static_cast<QWidget*>(cmdPresName_)})
        w->setEnabled(on);
    for (QLineEdit* box : {txtAboveSea_, txtPresName_})
        SetBackColor(box, on ? QColor(Qt::white) : kGrey);
}

// True when the node has reactions and CanDeleteReaction refuses to let them go. The position
// filled by the search is not needed here, only whether something was found.
bool frmNode::reactionsReferenced() const
{
    int position = 0;
    return FindReactionNodeWithReactions(node(), position) && !CanDeleteReaction(node(), false);
}

// Decides which reaction boxes can be clicked, without changing their ticks. It disables all three
// and then enables those allowed, so each early return leaves them off. Call it after every change
// to the reaction, element or heat node box or to the reactions.
void frmNode::reactionNodeSettings()
{
    const TaskModel& t = gTask;
    for (QCheckBox* box : {chkRNode_, chkElements_, chkRHeat_})
        box->setEnabled(false);
    // Reactions need more than one component and a basis other than volume, and the boxes can be
    // changed in edit mode only.
    if (gEdit.Mode != kModeEdit || t.Components.Count == 1 || t.BalanceBasis == kVolumeBasis)
        return;
    // Heats from the database need formation heats plus something to apply them to: reactions in
    // the task or a possible element balance. With no reactions, formationHeats true and elements
    // true, the result is true; with elements false as well it is false.
    const bool reactionHeats = options_.formationHeats && (t.Reactions.Count > 0 || options_.elements);
    if (chkRNode_->isChecked()) {
        chkElements_->setEnabled(options_.elements);
        chkRHeat_->setEnabled(chkHNode_->isChecked() && reactionHeats);
        chkRNode_->setEnabled(true);
        // A node whose reactions are used elsewhere stays a reaction node.
        if (reactionsReferenced()) {
            chkRNode_->setEnabled(false);
            chkElements_->setEnabled(false);
        }
    } else {
        // The box can be ticked only if the task has reactions or an element balance is possible.
        chkRNode_->setEnabled(t.Reactions.Count > 0 || options_.elements);
    }
}

// Sets the texts, tooltips and help context apart from the data, so it can be run again without
// reloading the node. The node's ID field is not touched; only the heading shows the name from
// gEdit.
void frmNode::describeForm()
{
    setTitleText(gTaskFile.Name.isEmpty() ? GetText(823) : GetFormCaption(true, true));
    setProperty("tag", GetText(823, 3));
    findChild<QWidget*>(QStringLiteral("pctParam"))->setProperty("tag", GetText(50));
    lblNodeName_->setText(GetText(842));
    lblNodeName1_->setText(gEdit.CaptionPrefix);
    chkHNode_->setText(GetText(271));
    chkRNode_->setText(GetText(272));
    chkElements_->setText(GetText(817));
    chkElements_->setToolTip(GetText(818));
    lblNodeID_->setText(GetText(781));
    lblNodeDesc_->setText(GetText(124));
    fraNodeSort_->setTitle(GetText(843));
    chkBalanceNode_->setText(GetText(844));
    chkHydraulicNode_->setText(GetText(845));
    lblAboveSea_->setText(GetText(848) + GetKindUnit(QuantityCode::L, true));
    lblPresName_->setText(GetText(849));
    lblPictName_->setText(GetText(2155));
    chkRHeat_->setText(GetText(2015));
    lblStrm_->setText(GetText(114));
    lblReac_->setText(GetText(109));
    // The captions are consecutive texts: column 0 takes 132, column 1 takes 133, and so on.
    // Moving a column means moving its text number as well.
    for (int c = 0; c < kNodeStreamColumns; ++c)
        grdNStrm_->setColumnCaption(c, GetText(132 + c));
    grdNReac_->setColumnCaption(0, GetText(105));
    cmdPictName_->setToolTip(GetText(2348));
    grdNStrm_->setToolTip(GetText(25));
    txtAboveSea_->setToolTip(GetText(1767));
    cmdAddR_->setToolTip(GetText(414));
    cmdDeleteR_->setToolTip(GetText(415));
    cmdPresName_->setToolTip(GetText(634));
    okButton()->setToolTip(GetText(22));
    cancelButton()->setToolTip(GetText(23));
    helpButton()->setToolTip(GetText(962));
    cmdBalance_->setText(GetText(497));
    cmdBalance_->setToolTip(GetText(499));
    cmdImports_->setText(GetText(498));
    cmdImports_->setToolTip(GetText(500));
    cmdExports_->setText(GetText(1646));
    cmdExports_->setToolTip(GetText(1647));
    cmdInfo_->setText(GetText(2192));
    cmdInfo_->setToolTip(GetText(2194));
    setHelpContextId(kHelpContext);
    // Captions count towards the column widths, so the fit has to come after they are set.
    fitStreamColumns();
}

// Decides which side buttons the user gets. Imports and exports need a non-blank user ID, a rank
// above 2 (rank 2 fails, rank 3 passes) and a mode other than variant; the information button also
// needs the history database. Buttons left disabled are hidden.
void frmNode::firstActivation()
{
    cmdBalance_->setEnabled(true);
    const bool mayDefine = !gUser.Id.trimmed().isEmpty() && gUserRights.Rank > 2 && gEdit.Mode != kModeVariant;
    cmdImports_->setEnabled(mayDefine);
    cmdExports_->setEnabled(mayDefine);
    cmdInfo_->setEnabled(mayDefine && HistoryDbExists());
    for (QPushButton* b : {cmdBalance_, cmdImports_, cmdExports_, cmdInfo_})
        b->setVisible(b->isEnabled());
    // A disabled field cannot take the focus, so outside edit mode the description is used
    // instead.
    if (txtNodeID_->isEnabled())
        txtNodeID_->setFocus();
    else
        txtNodeDesc_->setFocus();
}

QString frmNode::messageTitle() const
{
    return GetText(50) + QStringLiteral(": ") + gEdit.CaptionPrefix;
}

QString frmNode::questionTitle() const
{
    return messageTitle();
}

// ---- Check boxes -----------------------------------------------------------

void frmNode::hydraulicClicked()
{
    if (gBusy)
        return;
    // A hydraulic node needs a pressure to refer to. With none in the task,
    // CheckAccessoryListNested is asked, and a true answer counts as a refusal that takes the tick
    // back.
    if (chkHydraulicNode_->isChecked() && gTask.Pressures.Count == 0 && CheckAccessoryListNested(Kind::P)) {
        Quietly([&] { chkHydraulicNode_->setChecked(false); });
        return;
    }
    setHydraulicItems(chkHydraulicNode_->isChecked());
}

// Only a node with streams can be a heat node. Otherwise the tick is taken back, with text 449 if
// the task has streams but this node has none, and 453 if the task has none at all.
void frmNode::heatNodeClicked()
{
    if (gBusy)
        return;
    const bool taskHasStreams = gTask.Streams.Count > 0;
    // The task-wide count is tested first, so the node's own count is not read in a task without
    // streams.
    if (taskHasStreams && ValueAt(gTask.Nodes.StreamCount, node()) > 0) {
        Quietly([&] {
            // Reaction heat depends on the heat balance, so it goes when the heat node goes. When
            // the heat node is ticked under an element balance, reaction heat is ticked along with
            // it.
            if (!chkHNode_->isChecked())
                chkRHeat_->setChecked(false);
            else if (chkElements_->isChecked())
                chkRHeat_->setChecked(true);
        });
        setStreamGridEditable();
        reactionNodeSettings();
        return;
    }
    if (!taskHasStreams && !chkHNode_->isChecked())
        return;
    Quietly([&] { chkHNode_->setChecked(false); });
    ShowError(GetText(taskHasStreams ? 449 : 453), GetFormCaption(false, true));
}

void frmNode::reactionNodeClicked()
{
    if (gBusy)
        return;
    const TaskModel& t = gTask;
    if (chkRNode_->isChecked() && t.BalanceBasis != kCountBasis) {
        bool refused = false;
        if (gTask.Components.Count == 1)
            refused = CheckAccessoryListNested(Kind::C);
        if (!refused && gTask.Reactions.Count == 0 && !options_.elements)
            refused = CheckAccessoryListNested(Kind::R);
        // The reaction count is read again after the nested lists, as they may have changed it. If
        // it is still 0, the only way left to describe reactions is the element balance, so that
        // is ticked, and reaction heat with it where the node is a heat node and formation heats
        // exist.
        if (refused)
            Quietly([&] { chkRNode_->setChecked(false); });
        else if (gTask.Reactions.Count == 0)
            Quietly([&] {
                chkElements_->setChecked(true);
                chkRHeat_->setChecked(chkHNode_->isChecked() && options_.formationHeats);
            });
    }
    if (chkRNode_->isChecked()) {
        setReactionGridEditable(true);
        cmdAddR_->setEnabled(!chkElements_->isChecked());
    } else {
        // The two options have no meaning without a reaction node, so they are cleared with it and
        // are not left ticked behind disabled boxes.
        Quietly([&] {
            chkElements_->setChecked(false);
            chkRHeat_->setChecked(false);
        });
        setReactionGridEditable(false);
        cmdAddR_->setEnabled(false);
    }
    cmdDeleteR_->setEnabled(cmdAddR_->isEnabled());
    reactionNodeSettings();
}

void frmNode::elementsClicked()
{
    if (gBusy)
        return;
    if (gTask.Components.Count == 1 && CheckAccessoryListNested(Kind::C))
        Quietly([&] { chkElements_->setChecked(false); });
    // An element balance replaces the reaction list (kept in the task until OK).
    reactions_ = chkElements_->isChecked() ? EmptyStringTable() : FillReactionTable(reactor_);
    refreshReactionGrid(0);
    const bool list = !chkElements_->isChecked();
    for (QPushButton* b : {cmdExcelR_, cmdAddR_, cmdDeleteR_})
        b->setEnabled(list);
    reactionNodeSettings();
}

// Acts only on ticking without formation heats: the tick is taken back and the reason, stored in
// options_ when the form was filled, is shown. Unticking needs no check.
void frmNode::reactionHeatClicked()
{
    if (gBusy || !chkRHeat_->isChecked() || options_.formationHeats)
        return;
    Beep();
    Quietly([&] { chkRHeat_->setChecked(false); });
    ShowError(options_.formationHeatsText, messageTitle());
    chkRHeat_->setFocus();
}

// ---- Reactions -------------------------------------------------------------

void frmNode::addReaction()
{
    if (gTask.Reactions.Count == 0 || !chkRNode_->isChecked()) {
        Beep();
        return;
    }
    // Looked up again, since the reactor number may have changed or be missing. A reaction has to
    // hang on a reactor, so one is added for the node if the result is 0.
    reactor_ = FindReactorByNode(gEdit.CaptionPrefix);
    if (reactor_ == 0)
        AddReactorOfNode(node(), reactor_);
    const QString added = AddReactionByPicker(reactor_);
    // The list is read again even if nothing was picked; an empty name only means that there is no
    // row to move to.
    reactions_ = FillReactionTable(reactor_);
    grdNReac_->refreshRows();
    if (!added.isEmpty()) {
        const int row = FindInArrayColumn(0, added, reactions_, 0);
        refreshReactionGrid(row);
    }
    Quietly([&] { chkRNode_->setChecked(true); });
    cmdExcelR_->setEnabled(!IsEmptyTable(reactions_));
    grdNReac_->setFocus();
}

// Removes the selected reaction, or the first one if no row is current. The three outcomes differ:
// with no reactors left in the task the node stops being a reaction node, with the node's entry
// gone only the reactor and the list are dropped, and otherwise the shortened list is read again.
void frmNode::deleteReaction()
{
    if (IsEmptyTable(reactions_)) {
        Beep();
        return;
    }
    const int row = std::max(grdNReac_->currentRow(), 0);
    const ReactionRemoval removal = RemoveReactionOfNode(reactor_, reactions_.At(row, 0));
    // Nothing was removed in these cases, so the grid, the boxes and the reactor number stay as
    // they are.
    if (removal == ReactionRemoval::NotFound || removal == ReactionRemoval::Refused)
        return;
    Quietly([&] {
        if (gTask.Reactors.Count == 0) {
            chkRNode_->setChecked(false);
            reactor_ = 0;
            reactions_ = EmptyStringTable();
        } else if (removal == ReactionRemoval::EntryRemoved) {
            // The entry this number pointed to is gone, so keeping it could address another node's
            // reactor. Zero makes addReaction create a new one when needed.
            reactor_ = 0;
            reactions_ = EmptyStringTable();
        } else {
            reactions_ = FillReactionTable(reactor_);
        }
    });
    refreshReactionGrid(row);
    cmdExcelR_->setEnabled(!IsEmptyTable(reactions_));
    // With a reaction gone, the reaction node box may no longer be held by references, and the
    // available options may have changed.
    reactionNodeSettings();
}

// ---- Pickers and nested windows ---------------------------------------------

void frmNode::pickStreamParameter(int row, int column)
{
    // Column 0 names the stream and is not a parameter, and without a heat node the parameters are
    // locked.
    if (row < 0 || column < 1 || !chkHNode_->isChecked())
        return;
    if (PickStreamParameter(grdNStrm_, streams_))
        fitStreamColumns();
}

// Also called from showFault, to offer the picker straight after a pressure fault. The request is
// built afresh so that nothing from an earlier selection remains in it.
void frmNode::pickPressure()
{
    gSelection = SelectionRequest {};
    gSelection.Code = PickCode::PStar;
    gSelection.Id = txtPresName_->text();
    // Set before the window opens, so the answer is taken only if the window clears it; otherwise
    // the field keeps its text.
    gCancelled = true;
    if (!messages().showModal(QStringLiteral("frmSelec"))) {
        ShowInfo(NotYetAvailableText(QStringLiteral("The item picker")));
        return;
    }
    if (!gCancelled)
        txtPresName_->setText(gSelection.Id);
}

void frmNode::pickSymbol()
{
    // gEdit doubles as the mailbox to the picture window: Code carries the symbol's text and Kind
    // its number, both ways. The whole record is saved because those fields otherwise describe the
    // node being edited.
    gEditSaved = gEdit;
    gEdit.Code = txtPictName_->text();
    gEdit.Kind = 0;
    gCancelled = true;
    if (!messages().showModal(QStringLiteral("frmPict"))) {
        gEdit = gEditSaved;
        ShowInfo(NotYetAvailableText(lblPictName_->text()));
        return;
    }
    // Both answers must be copied before gEdit is restored, as the restore overwrites them.
    const QString answer = gEdit.Code;
    const int number = gEdit.Kind;
    gEdit = gEditSaved;
    if (answer.isEmpty())
        return;
    // "<...>" removes the symbol.
    if (IsNoneChooserItem(answer)) {
        txtPictName_->clear();
        symbol_ = 0;
    } else {
        txtPictName_->setText(answer);
        symbol_ = number;
    }
    gEdit.Code = txtPictName_->text();
}

// Opens a window on this node with gEdit set up for it, and puts gEdit back whether or not the
// window was available. For imports and exports, definitions also sets the grid kind to "S".
void frmNode::openNested(QPushButton* button, const QString& form, bool definitions)
{
    gEditSaved = gEdit;
    gEdit.Kind = 2;
    gEdit.Index = node();
    if (definitions)
        gEdit.GridKind = QStringLiteral("S");
    // The nested window sees the node as the editor holds it.
    AcceptNodeEntries(entries(), node());
    if (!messages().showModal(form))
        ShowInfo(NotYetAvailableText(button->text().remove(QLatin1Char('&'))));
    gEdit = gEditSaved;
}

void frmNode::showVariableInfo()
{
    int row = -1, column = -1;
    const QString cell = GetGridCell(grdNStrm_, row, column) ? streams_.At(row, column).trimmed() : QString();
    // Only a filled cell that names a variable has something to show. Column 1 has no variable
    // kind and beeps, as does a click with no current cell, for which the text is empty.
    if (cell.isEmpty() || column == 1) {
        Beep();
        return;
    }
    // Indexed by grid column; the blank stands for column 1, which has been turned away above. A
    // change in the order of the columns must be made here too.
    static const char* const kKinds[] = {"S", "", "T", "P", "X"};
    const QString kind = QLatin1String(kKinds[column]);
    // In column 0 the stream's name is taken through StreamOfRow; in the other columns the cell
    // itself holds the name.
    const QString name = column == 0 ? StreamOfRow(streams_, row) : cell;
    const Kind listKind = ParseKind(kind);
    const int index = FindListVariableIndex(listKind, name);
    const VariableList* list = kind == u'S' ? &gTask.Streams
                              : kind == u'T' ? &gTask.Temperatures
                              : kind == u'P' ? &gTask.Pressures
                                             : &gTask.Wetnesses;
    const QString unit = GetKindUnit(QuantityCodeOf(listKind));
    const QString type = ValueAt(list->Type, index);
    auto line = [](const QString& label, const QString& value) { return label + QStringLiteral(":   ") + value + u'\n'; };
    QString text = line(grdNStrm_->gridModel()->column(column).caption, name);
    text += line(GetText(124), ValueAt(list->Description, index)) + u'\n';
    text += line(GetText(121), type);
    text += line(GetText(724), FormatAdaptive(ValueAt(list->MeasuredValue, index)) + u' ' + unit);
    if (type.trimmed().toUpper() == QLatin1String("M")) {
        const double error = ValueAt(list->MaxError, index);
        // The sign of the error limit tells its meaning: a negative value is a percentage, a
        // positive one is in the variable's unit. So -5 is shown as 5% and 5 as 5 with the unit.
        // The line appears only for type M.
        text += line(GetText(998), error < 0 ? FormatAdaptive(-error) + u'%' : FormatAdaptive(error) + u' ' + unit);
    }
    ShowInfo(text, lblNodeName_->text() + QStringLiteral("  ") + txtNodeID_->text());
}

// ---- Checks and write-back ---------------------------------------------------

NodeEntries frmNode::entries() const
{
    NodeEntries e;
    e.id = txtNodeID_->text();
    e.fullName = txtNodeDesc_->text();
    e.balancing = chkBalanceNode_->isChecked();
    e.hydraulic = chkHydraulicNode_->isChecked();
    e.elevation = txtAboveSea_->text();
    e.pressure = txtPresName_->text();
    e.heatNode = chkHNode_->isChecked();
    e.streams = streams_;
    e.reactionNode = chkRNode_->isChecked();
    e.elements = chkElements_->isChecked();
    e.databaseHeat = chkRHeat_->isChecked();
    e.symbol = symbol_;
    return e;
}

// Always returns false, so checkEntries can pass the result straight on. A pressure fault also
// opens the picker, since that field cannot be typed into.
bool frmNode::showFault(const NodeFault& fault)
{
    ShowError(fault.message, fault.title);
    switch (fault.control) {
    case NodeControl::Id:
        txtNodeID_->setFocus();
        break;
    case NodeControl::Elevation:
        txtAboveSea_->setFocus();
        break;
    case NodeControl::Pressure:
        cmdPresName_->setFocus();
        pickPressure();
        break;
    }
    return false;
}

// Checks from the cheapest to the most costly and stops at the first fault, with the focus on the
// place to correct. The entries are read once at the start, so every check judges the same state.
// The property trial comes last, as it alone has to write to gTask.
bool frmNode::checkEntries()
{
    const NodeEntries e = entries();
    if (const std::optional<NodeFault> fault = CheckNodeId(e))
        return showFault(*fault);
    if (const std::optional<NodeFault> fault = CheckNodeIdUnique(e, node()))
        return showFault(*fault);
    if (const std::optional<NodeFault> fault =
            CheckHydraulicNode(e, NodeCaptions {lblAboveSea_->text(), lblPresName_->text(), messageTitle()}))
        return showFault(*fault);
    if (e.heatNode && !IsEmptyTable(e.streams)) {
        if (const std::optional<StreamAssignmentFault> fault =
                CheckStreamAssignments(GetText(258), e.streams, messageTitle())) {
            ShowError(fault->message, fault->title);
            grdNStrm_->setFocus();
            grdNStrm_->setCurrentCell(fault->failure.row, fault->failure.column);
            SelectGridRowOnPage(grdNStrm_, fault->failure.row);
            return false;
        }
    }
    if (e.reactionNode && !e.elements) {
        // The ID comes from the task and not from the field, because a new name has not been
        // written yet at this point.
        const QString nodeId = ValueAt(gTask.Nodes.Id, node());
        if (const std::optional<ReactionListFault> fault = CheckReactionList(reactor_, nodeId, messageTitle())) {
            ShowError(fault->message, fault->title);
            const int position = fault->position;
            const QString name = ValueAt(gTask.Reactions.Name, gTask.Reactors.Reactions.At(reactor_, position));
            // The fault gives a position within the reactor, so it is turned into a reaction name
            // and then into a grid row. Position 0 selects the first row, and a name that is not
            // found is raised to row 0 below.
            const int row = position > 0 ? FindInArrayColumn(0, name, reactions_, 0) : 0;
            grdNReac_->setFocus();
            SelectGridRowOnPage(grdNReac_, std::max(row, 0));
            return false;
        }
    }
    if (e.heatNode) {
        // The property trial runs on the node as OK would write it.
        const TaskModel scratch = gTask;
        AcceptNodeEntries(e, node());
        // The ID is read after the write, so the search uses the name the node has now, even if
        // the user has just changed it. A result below 1 means there is no heat node to try, which
        // counts as passed.
        const int heatNode = FindHeatNodeByNode(ValueAt(gTask.Nodes.Id, node()));
        QString message;
        const bool ok = heatNode < 1 || IsHNodePropModelOK(heatNode, message);
        gTask = scratch;
        if (!ok) {
            ShowError(message, messageTitle());
            return false;
        }
    }
    return true;
}

// Writes the entries as they stand, with no check of its own; checkEntries is where they are
// judged.
void frmNode::acceptEntries()
{
    AcceptNodeEntries(entries(), node());
}

void frmNode::takeEntries()
{
    AcceptNodeEntries(entries(), node());
}

// The grids were given the addresses of these tables, so the tables are emptied in place and not
// destroyed.
void frmNode::unloadEditor()
{
    streams_ = StringTable();
    reactions_ = StringTable();
}

// ---- Keys --------------------------------------------------------------------

bool frmNode::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return EditorDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == grdNStrm_ || watched == grdNStrm_->fixedPane())
        return streamGridKey(key);
    if ((watched == grdNReac_ || watched == grdNReac_->fixedPane()) && !IsEnter(key)) {
        // The reaction list takes no typing.
        return TypedKeyCode(key->key(), key->text(), key->modifiers()) != 0;
    }
    if (IsEnter(key) && fieldEnter(watched))
        return true;
    return EditorDialog::eventFilter(watched, event);
}

// Enter leads from the ID to the description, and from there to the first part in use: the
// elevation of a hydraulic node, else the stream grid of a heat node, else the reaction list if no
// element balance replaces it. If none applies the focus stays, but the key still counts as used.
bool frmNode::fieldEnter(QObject* watched)
{
    if (watched == txtNodeID_) {
        txtNodeDesc_->setFocus();
        return true;
    }
    if (watched != txtNodeDesc_)
        return false;
    if (chkHydraulicNode_->isChecked()) {
        txtAboveSea_->setFocus();
    } else if (chkHNode_->isChecked()) {
        grdNStrm_->setFocus();
        grdNStrm_->setCurrentCell(0, 1);
    } else if (chkRNode_->isChecked() && !chkElements_->isChecked()) {
        grdNReac_->setFocus();
        grdNReac_->setCurrentCell(0, 0);
    }
    return true;
}

// Leaves ordinary keys to the grid and swallows dropped ones. Enter in the last cell goes on to
// the reaction list if it is usable and filled, else back to the first field that is enabled.
bool frmNode::streamGridKey(QKeyEvent* event)
{
    switch (ClassifyStreamGridKey(grdNStrm_, streams_, event)) {
    case StreamGridKey::Grid:
        return false;
    case StreamGridKey::Dropped:
        return true;
    case StreamGridKey::EnterInLastCell:
        break;
    }
    // Enter in the last cell leaves the grid.
    if (chkRNode_->isChecked() && grdNReac_->isEnabled() && !IsEmptyTable(reactions_)) {
        grdNReac_->setFocus();
        grdNReac_->setCurrentCell(0, 0);
    } else if (txtNodeID_->isEnabled()) {
        txtNodeID_->setFocus();
    } else {
        txtNodeDesc_->setFocus();
    }
    return true;
}

// ---- Layout ------------------------------------------------------------------

void frmNode::fitStreamColumns()
{
    // Each column as wide as its widest caption or cell, the five together
    // filling the grid.
    const QFontMetrics metrics(grdNStrm_->font());
    QList<int> widest(kNodeStreamColumns, 0);
    for (int c = 0; c < kNodeStreamColumns; ++c) {
        // The 16 pixels leave room for the cell margins beside the text.
        widest[c] = metrics.horizontalAdvance(grdNStrm_->gridModel()->column(c).caption) + 16;
        for (int r = 0; r <= streams_.Upper1(); ++r)
            widest[c] = std::max(widest[c], metrics.horizontalAdvance(streams_.At(r, c)) + 16);
    }
    int total = 0;
    for (int w : widest)
        total += w;
    // Widths are measured in pixels but set in twips, 1/1440 inch. If no factor is known, 15 is
    // used, which is the value at 96 dots per inch.
    const double perPixel = TwipsPerPixelX() > 0 ? TwipsPerPixelX() : 15.0;
    const int inner = grdNStrm_->width() - 2 * grdNStrm_->frameWidth() - grdNStrm_->verticalScrollBar()->sizeHint().width();
    // Before the grid has a usable size there is nothing to share out; showEvent and resizeEvent
    // call again later.
    if (total <= 0 || inner <= 0)
        return;
    // With widest columns of 100, 50, 50, 100 and 100 pixels the total is 400; an inner width of
    // 800 gives a scale of 2, so the first column gets 200 pixels, or 3000 twips at 15 per pixel.
    // The cast rounds down, which keeps the sum within the grid.
    const double scale = double(inner) / total;
    for (int c = 0; c < kNodeStreamColumns; ++c)
        grdNStrm_->setColumnWidthTwips(c, int(widest[c] * scale * perPixel));
}

void frmNode::resizeEvent(QResizeEvent* event)
{
    EditorDialog::resizeEvent(event);
    fitStreamColumns();
    FitGridColumnShares(grdNReac_, {1.0});
}

// Fits the columns again on showing, because the sizes known while the form was being filled need
// not be the final ones.
void frmNode::showEvent(QShowEvent* event)
{
    EditorDialog::showEvent(event);
    fitStreamColumns();
    FitGridColumnShares(grdNReac_, {1.0});
}

// ---- Exports -----------------------------------------------------------------

QString frmNode::exportStreams(const QString& folder)
{
    QStringList titles;
    for (int c = 0; c < kNodeStreamColumns; ++c)
        titles.append(grdNStrm_->gridModel()->column(c).caption);
    return ExportNodeTable(lblStrm_->text() + u' ' + ValueAt(gTask.Nodes.Id, node()), titles, streams_, folder);
}

// Builds a title such as: Reactions "N1" (Feed), leaving out the brackets if the full name is
// blank. The table is read afresh from the reactor with the second argument set, to go with two
// titles where the grid shows one column.
QString frmNode::exportReactions(const QString& folder)
{
    const QString fullName = ValueAt(gTask.Nodes.FullName, node());
    QString title = lblReac_->text() + QStringLiteral(" \"") + ValueAt(gTask.Nodes.Id, node()) + u'"';
    if (!fullName.trimmed().isEmpty())
        title += QStringLiteral(" (") + fullName + u')';
    const QStringList titles {grdNReac_->gridModel()->column(0).caption, GetText(124)};
    return ExportNodeTable(title, titles, FillReactionTable(reactor_, true), folder);
}

// gEdit must already describe the node and the mode, since the form takes both from there. The
// form lives on the stack and ends with this call.
void ShowNodeEditor()
{
    frmNode form(QApplication::activeWindow());
    form.run();
}

}  // namespace voran
