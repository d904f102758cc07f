/*
 * Builds, fills and lays out the dialog that edits one stream of the global task, the one at
 * gEdit.Index. The constructor only creates and connects controls; fillEditor then reads the
 * stream from gTask into four string tables, which layOutGrids binds to the grids. Which controls
 * are shown and enabled comes from StreamFormStates, fed by layoutInput with the sort, mode and
 * basis and matched to widgets by object name. The flag gBusy is raised while code sets controls,
 * so that the change handlers react to the user alone. Both gTask and gEdit are shared with the
 * rest of the program and with nested windows.
 */
#include "ui/editors/stream/stream_editor.h"

#include "core/core.h"
#include "equations/equations.h"
#include "history/history.h"
#include "properties/properties.h"
#include "taskfile/taskfile.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/grid_routines.h"
#include "editing/editing.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kHelpContext = 17;
// Used for the rate grid and the concentration grid alike: they share captions and column shares,
// so a change here affects both.
constexpr int kRateColumns = 6;
// Used for the pipe grid and the pump grid alike.
constexpr int kPipeColumns = 5;
// Rows of the concentration grid before it scrolls: six, and one more for
// every 270 twips the screen offers beyond the form's own height.
constexpr int kConcRowsShown = 6;
constexpr int kTwipsPerConcRow = 270;

// Each entry's code travels as item data, which is what selectedCode and sortShown read back.
// Clearing and refilling moves the current index, and Qt selects the first item added to an empty
// list, so the caller must hold gBusy and set the wanted index afterwards.
void FillCoded(QComboBox* list, const QList<CodedEntry>& entries)
{
    list->clear();
    for (const CodedEntry& e : entries)
        list->addItem(e.text, e.code);
}

// The quantity of a sort's flow: HF for energy, M for stock, MF otherwise.
QString FlowQuantity(int sort)
{
    return sort == kSortEnergy ? KindCode(Kind::HF) : sort == kSortStock ? QStringLiteral("M") : KindCode(Kind::MF);
}

// Both scroll bars are switched off because the height leaves no room for them: header, one row
// and the frame's top and bottom edges.
void FixOneRowHeight(EditorGrid* grid)
{
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The header line and the one row, nothing more.
    grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() + grid->rowHeightPx() + 2 * grid->frameWidth());
}

// Column widths as shares of the grid's inner width.
void FitColumns(EditorGrid* grid, const QList<double>& shares, int lessTwips)
{
    // Widths are worked out in twips, with 15 twips per pixel as the fallback when no resolution
    // is reported. Example: a grid 802 pixels wide with a 1 pixel frame gives 800 * 15 - 20 =
    // 11980 twips, so a share of 0.18 becomes 2156 twips after truncation.
    const double perPixel = TwipsPerPixelX() > 0 ? TwipsPerPixelX() : 15.0;
    const double inner = (grid->width() - 2 * grid->frameWidth()) * perPixel - lessTwips - 20;
    // A grid that has not been laid out yet can be too narrow to share out; its columns then keep
    // the widths they have until the next resize.
    if (inner <= 0)
        return;
    for (int c = 0; c < shares.size(); ++c)
        grid->setColumnWidthTwips(c, int(shares[c] * inner));
}

// Creates count widgets of one class, named by index through IndexedName. The parent owns them;
// the returned list only holds pointers, in index order.
template <class W>
QList<W*> MakeArray(QWidget* parent, const char* name, int count)
{
    QList<W*> controls;
    for (int k = 0; k < count; ++k) {
        auto* w = new W(parent);
        w->setObjectName(IndexedName(name, k));
        controls.append(w);
    }
    return controls;
}

}  // namespace

frmStrm::frmStrm(QWidget* parent) : EditorDialog(parent)
{
    setObjectName(QStringLiteral("frmStrm"));
    buildControls();
}

// Creates every control under a fixed object name, arranges them and connects the handlers. The
// names are part of the contract: applyModeLocks, applySortLayout and setWaterItems find the
// widgets by them, so renaming a control here silently takes it out of the state handling or
// breaks a lookup.
void frmStrm::buildControls()
{
    const EditorPanels panels = AddEditorPanels(this);
    QWidget* p = panels.param;
    // The editor's own colour: a light cream behind the parameters.
    setStyleSheet(QStringLiteral("QDialog#frmStrm, QWidget#pctParam, QGroupBox, QCheckBox, QRadioButton "
                                 "{ background-color: rgb(245, 245, 226); }"));

    lblStrmName_ = NamedControl<QLabel>(p, "lblStrmName");
    lblStrmName1_ = NamedControl<QLabel>(p, "lblStrmName1");
    lblFromNode_ = NamedControl<QLabel>(p, "lblFromNode");
    lblFromNode1_ = NamedControl<QLabel>(p, "lblFromNode1");
    lblIntoNode_ = NamedControl<QLabel>(p, "lblIntoNode");
    lblIntoNode1_ = NamedControl<QLabel>(p, "lblIntoNode1");
    QFont heading = lblStrmName1_->font();
    heading.setBold(true);
    for (QLabel* l : {lblStrmName_, lblStrmName1_, lblFromNode1_, lblIntoNode1_})
        l->setFont(heading);
    fraSort_ = NamedControl<QGroupBox>(p, "fraSort");
    cboStrmType_ = NamedControl<QComboBox>(fraSort_, "cboStrmType");
    (new QVBoxLayout(fraSort_))->addWidget(cboStrmType_);
    chkDepend_ = NamedControl<QCheckBox>(p, "chkDepend");
    lblMaster_ = NamedControl<QLabel>(p, "lblMaster");
    lblMaster_->setFrameShape(QFrame::Panel);
    lblMaster_->setFrameShadow(QFrame::Sunken);
    lblMaster_->setMinimumWidth(TwipsToPixels(1500));
    cmdMaster_ = NamedButton(p, "cmdMaster");
    cmdMaster_->setText(QStringLiteral("…"));
    cmdMaster_->setFixedWidth(TwipsToPixels(360));
    lblMixture_ = NamedControl<QLabel>(p, "lblMixture");
    cboMixture_ = NamedControl<QComboBox>(p, "cboMixture");
    cboMixture_->setMinimumWidth(TwipsToPixels(2000));

    lblMVAL_ = NamedControl<QLabel>(p, "lblMVAL");
    cboMBase_ = NamedControl<QComboBox>(p, "cboMBase");
    lblMVAL1_ = NamedControl<QLabel>(p, "lblMVAL1");
    lblMCalc1_ = NamedControl<QLabel>(p, "lblMCalc1");
    lblMCalc2_ = NamedControl<QLabel>(p, "lblMCalc2");
    lblMCalc3_ = NamedControl<QLabel>(p, "lblMCalc3");
    grdRate_ = NamedControl<EditorGrid>(p, "grdRate");
    lblPostproc_ = NamedControl<QLabel>(p, "lblPostproc");
    lblCVAL_ = NamedControl<QLabel>(p, "lblCVAL");
    cboCBase_ = NamedControl<QComboBox>(p, "cboCBase");
    lblCVAL1_ = NamedControl<QLabel>(p, "lblCVAL1");
    lblCSum1_ = NamedControl<QLabel>(p, "lblCSum1");
    lblCSum2_ = NamedControl<QLabel>(p, "lblCSum2");
    grdConc_ = NamedControl<EditorGrid>(p, "grdConc");

    lblPipe_ = NamedControl<QLabel>(p, "lblPipe");
    chkReduct_ = NamedControl<QCheckBox>(p, "chkReduct");
    grdPipe_ = NamedControl<EditorGrid>(p, "grdPipe");
    lblPump_ = NamedControl<QLabel>(p, "lblPump");
    lblPump1_ = NamedControl<QLabel>(p, "lblPump1");
    lblPump2_ = NamedControl<QLabel>(p, "lblPump2");
    lblPump3_ = NamedControl<QLabel>(p, "lblPump3");
    lblPump3_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grdPump_ = NamedControl<EditorGrid>(p, "grdPump");
    chkWater_ = NamedControl<QCheckBox>(p, "chkWater");
    chkSteam_ = NamedControl<QCheckBox>(p, "chkSteam");
    lblWater_ = NamedControl<QLabel>(p, "lblWater");
    txtWater_ = NamedControl<QLineEdit>(p, "txtWater");
    // The user cannot type here; the text is set by code, from the task's wetness list when the
    // form is filled.
    txtWater_->setReadOnly(true);
    cmdWater_ = NamedButton(p, "cmdWater");
    chkDiam_ = NamedControl<QCheckBox>(p, "chkDiam");
    lblDiam_ = NamedControl<QLabel>(p, "lblDiam");
    txtDiam_ = NamedControl<QLineEdit>(p, "txtDiam");
    txtDiam_->setAlignment(Qt::AlignRight);
    chkComment_ = NamedControl<QCheckBox>(p, "chkComment");
    txtComment_ = NamedControl<QLineEdit>(p, "txtComment");

    fraModel_ = NamedControl<QGroupBox>(p, "fraModel");
    chkModel_ = NamedControl<QCheckBox>(fraModel_, "chkModel");
    lblModel_ = MakeArray<QLabel>(fraModel_, "lblModel", 4);
    txtModel_ = MakeArray<QLineEdit>(fraModel_, "txtModel", 4);
    cmdModel_ = MakeArray<QPushButton>(fraModel_, "cmdModel", 4);
    fraDens_ = NamedControl<QGroupBox>(p, "fraDens");
    chkDens_ = NamedControl<QCheckBox>(fraDens_, "chkDens");
    optDens_ = MakeArray<QRadioButton>(fraDens_, "optDens", 2);
    txtDens_ = MakeArray<QLineEdit>(fraDens_, "txtDens", 2);
    cmdDens_ = MakeArray<QPushButton>(fraDens_, "cmdDens", 2);
    fraVisc_ = NamedControl<QGroupBox>(p, "fraVisc");
    chkVisc_ = NamedControl<QCheckBox>(fraVisc_, "chkVisc");
    optVisc_ = MakeArray<QRadioButton>(fraVisc_, "optVisc", 2);
    txtVisc_ = MakeArray<QLineEdit>(fraVisc_, "txtVisc", 2);
    cmdVisc_ = MakeArray<QPushButton>(fraVisc_, "cmdVisc", 2);
    // Common shape of the model, density and viscosity frames: a check box on top, then rows of a
    // label or option, a read-only text and a pick button. The three lists of one frame must be
    // equally long, because they are walked with one index.
    struct Frame {
        QGroupBox* frame;
        QCheckBox* check;
        QList<QWidget*> first;
        QList<QLineEdit*> texts;
        QList<QPushButton*> buttons;
    };
    // The labels and radio buttons are copied through iterator pairs because a QList of a derived
    // pointer type does not convert to a QList<QWidget*> by itself.
    const QList<Frame> frames {
        {fraModel_, chkModel_, {lblModel_.begin(), lblModel_.end()}, txtModel_, cmdModel_},
        {fraDens_, chkDens_, {optDens_.begin(), optDens_.end()}, txtDens_, cmdDens_},
        {fraVisc_, chkVisc_, {optVisc_.begin(), optVisc_.end()}, txtVisc_, cmdVisc_},
    };
    for (const Frame& f : frames) {
        auto* g = new QGridLayout(f.frame);
        g->addWidget(f.check, 0, 0, 1, 3);
        // Row 0 holds the check box, so item k sits in grid row k + 1: four rows for the model,
        // two each for density and viscosity.
        for (int k = 0; k < f.texts.size(); ++k) {
            f.texts[k]->setReadOnly(true);
            f.texts[k]->setMinimumWidth(TwipsToPixels(1500));
            // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a
            // text field could then press a pick button.
            f.buttons[k]->setAutoDefault(false);
            f.buttons[k]->setText(QStringLiteral("…"));
            f.buttons[k]->setFixedWidth(TwipsToPixels(360));
            g->addWidget(f.first[k], k + 1, 0);
            g->addWidget(f.texts[k], k + 1, 1);
            g->addWidget(f.buttons[k], k + 1, 2);
        }
        f.frame->setFixedWidth(TwipsToPixels(3600));
    }

    cmdImports_ = NamedButton(panels.buttons, "cmdImports");
    cmdExports_ = NamedButton(panels.buttons, "cmdExports");
    cmdInfo_ = NamedButton(panels.buttons, "cmdInfo");
    panels.buttonLayout->addSpacing(12);
    for (QPushButton* b : {cmdImports_, cmdExports_, cmdInfo_})
        panels.buttonLayout->addWidget(b);
    panels.buttonLayout->addStretch();

    // Heading, sort and master.
    auto* top = new QHBoxLayout;
    auto* heading2 = new QGridLayout;
    heading2->addWidget(lblStrmName_, 0, 0);
    heading2->addWidget(lblStrmName1_, 0, 1);
    heading2->addWidget(lblFromNode_, 1, 0);
    heading2->addWidget(lblFromNode1_, 1, 1);
    heading2->addWidget(lblIntoNode_, 2, 0);
    heading2->addWidget(lblIntoNode1_, 2, 1);
    heading2->setColumnStretch(1, 1);
    top->addLayout(heading2, 1);
    auto* masterColumn = new QVBoxLayout;
    auto* masterRow = new QHBoxLayout;
    masterRow->addWidget(chkDepend_);
    masterRow->addWidget(lblMaster_);
    masterRow->addWidget(cmdMaster_);
    masterRow->addStretch();
    masterColumn->addLayout(masterRow);
    auto* mixtureRow = new QHBoxLayout;
    mixtureRow->addWidget(lblMixture_);
    mixtureRow->addWidget(cboMixture_);
    mixtureRow->addStretch();
    masterColumn->addLayout(mixtureRow);
    top->addLayout(masterColumn);
    top->addWidget(fraSort_);

    auto* flowRow = new QHBoxLayout;
    flowRow->addWidget(lblMVAL_);
    flowRow->addWidget(cboMBase_);
    flowRow->addWidget(lblMVAL1_);
    flowRow->addStretch();
    for (QLabel* l : {lblMCalc1_, lblMCalc2_, lblMCalc3_})
        flowRow->addWidget(l);
    auto* concRow = new QHBoxLayout;
    concRow->addWidget(lblCVAL_);
    concRow->addWidget(cboCBase_);
    concRow->addWidget(lblCVAL1_);
    concRow->addStretch();
    concRow->addWidget(lblCSum1_);
    concRow->addWidget(lblCSum2_);

    // Left column under the grids: pipes, pumps, water, diameter, comment;
    // the model, density and viscosity frames at the right.
    auto* left = new QVBoxLayout;
    auto* pipeHead = new QHBoxLayout;
    pipeHead->addWidget(lblPipe_);
    pipeHead->addStretch();
    pipeHead->addWidget(chkReduct_);
    left->addLayout(pipeHead);
    left->addWidget(grdPipe_);
    auto* pumpHead = new QHBoxLayout;
    pumpHead->addWidget(lblPump_);
    pumpHead->addSpacing(TwipsToPixels(200));
    pumpHead->addWidget(lblPump1_);
    pumpHead->addSpacing(TwipsToPixels(200));
    pumpHead->addWidget(lblPump2_);
    pumpHead->addStretch();
    pumpHead->addWidget(lblPump3_);
    left->addLayout(pumpHead);
    left->addWidget(grdPump_);
    auto* waterRow = new QHBoxLayout;
    waterRow->addWidget(chkWater_);
    waterRow->addWidget(lblWater_);
    waterRow->addWidget(txtWater_);
    waterRow->addWidget(cmdWater_);
    waterRow->addStretch();
    left->addLayout(waterRow);
    left->addWidget(chkSteam_);
    auto* diamRow = new QHBoxLayout;
    diamRow->addWidget(chkDiam_);
    diamRow->addWidget(lblDiam_);
    diamRow->addWidget(txtDiam_);
    diamRow->addStretch();
    left->addLayout(diamRow);
    left->addSpacing(TwipsToPixels(120));
    left->addWidget(chkComment_);
    left->addWidget(txtComment_);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(fraModel_);
    right->addWidget(fraDens_);
    right->addWidget(fraVisc_);
    right->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(left, 1);
    bottom->addLayout(right);

    // This layout belongs to the panel. The row and column layouts built above have no parent
    // until they are added here, directly or through one another, and the panel then owns them
    // all.
    auto* column = new QVBoxLayout(p);
    column->addLayout(top);
    column->addLayout(flowRow);
    column->addWidget(grdRate_);
    column->addWidget(lblPostproc_);
    column->addLayout(concRow);
    column->addWidget(grdConc_);
    column->addLayout(bottom, 1);

    // Wide enough for the captions of the six flow columns.
    grdRate_->setMinimumWidth(TwipsToPixels(11500));
    grdRate_->setCommitHandler([this](EditorGrid& g) { rateCommitted(g); });
    grdConc_->setCommitHandler([this](EditorGrid& g) { concCommitted(g); });
    grdPipe_->setCommitHandler([this](EditorGrid& g) { pipeCommitted(g); });
    grdPump_->setCommitHandler([this](EditorGrid& g) { pumpCommitted(g); });
    // The pipe grid has a key handler of its own because its keys also serve other purposes; the
    // other three grids share leavesGridOnEnter.
    grdPipe_->setKeyHandler([this](EditorGrid&, QKeyEvent* e, QLineEdit*) { return pipeKey(e); });
    for (EditorGrid* g : {grdRate_, grdConc_, grdPump_})
        g->setKeyHandler([this](EditorGrid& grid, QKeyEvent* e, QLineEdit*) { return leavesGridOnEnter(&grid, e); });
    connectPickers();
    // The clicked cell is made current first, so that the grid's current cell and the cell the
    // picked variable is meant for are the same.
    connect(grdPipe_, &EditorGrid::buttonClicked, this, [this](int row, int column) {
        grdPipe_->setCurrentCell(row, column);
        pickPipeVariable(row, column);
    });
    // Runs on each move of the current cell, since the lock depends on the row's status in the
    // table and has to be worked out again for the cell just entered.
    connect(grdPipe_, &EditorGrid::currentCellChanged, this, [this] { LockErrorCellByStatus(grdPipe_, pipe_); });
    connect(grdRate_, &EditorGrid::currentCellChanged, this, [this] { LockErrorCellByStatus(grdRate_, rate_); });
    // The filter lets eventFilter share out the column widths when a grid is shown or resized.
    for (EditorGrid* g : {grdRate_, grdConc_, grdPipe_, grdPump_})
        g->installEventFilter(this);

    // Filling the lists also changes their index. Without the gBusy test in this and the following
    // handlers, opening the form would run the same code as a choice by the user.
    connect(cboMBase_, &QComboBox::currentIndexChanged, this, [this] {
        if (!gBusy)
            flowBasisChanged();
    });
    connect(cboCBase_, &QComboBox::currentIndexChanged, this, [this] {
        if (!gBusy)
            concBasisChanged();
    });
    connect(cboStrmType_, &QComboBox::currentIndexChanged, this, [this] {
        if (!gBusy)
            sortChosen();
    });
    connect(chkDepend_, &QCheckBox::toggled, this, [this](bool checked) {
        if (!gBusy)
            dependChanged(checked);
    });
    connect(cmdMaster_, &QPushButton::clicked, this, [this] { pickMaster(); });
    // The activated signal comes from a user's choice only, and also when the entry already
    // selected is chosen again, which currentIndexChanged would not report.
    connect(cboMixture_, &QComboBox::activated, this, [this] {
        if (!gBusy)
            mixtureChosen();
    });
    // Only the visibility follows the check box; the text typed so far stays in the field when it
    // is hidden.
    connect(chkComment_, &QCheckBox::toggled, this, [this](bool on) {
        if (!gBusy)
            txtComment_->setVisible(on);
    });
    connect(cmdImports_, &QPushButton::clicked, this, [this] { openDefinitions(cmdImports_, QStringLiteral("frmImp")); });
    connect(cmdExports_, &QPushButton::clicked, this, [this] { openDefinitions(cmdExports_, QStringLiteral("frmExp")); });
    connect(cmdInfo_, &QPushButton::clicked, this, [] { ShowItemUsers(Kind::S, gEdit.Index); });
}

// ---------------------------------------------------------------------------
// Filling

int frmStrm::selectedCode(const QComboBox* list) const
{
    // Gives 0 when nothing is selected, so callers for which that matters test currentIndex
    // themselves, as writeFlowUnit does.
    return list->currentIndex() < 0 ? 0 : list->currentData().toInt();
}

// The sort as the form shows it, which may differ from the stored one after the user has chosen
// another. With no entry selected the stored sort of the stream stands in.
int frmStrm::sortShown() const
{
    return cboStrmType_->currentIndex() < 0 ? StoredStreamSort(gEdit.Index) : cboStrmType_->currentData().toInt();
}

// Gathers what StreamFormStates decides on. Part of it is read from the lists and dependentNow_
// and part from gTask and gEdit, so the lists must be filled and selected before the result
// describes the stream.
StreamFormInput frmStrm::layoutInput() const
{
    StreamFormInput in;
    in.sort = sortShown();
    in.storedSort = StoredStreamSort(gEdit.Index);
    in.mode = gEdit.Mode;
    in.countBalance = gTask.BalanceBasis == 4;
    in.streams = gTask.Streams.Count;
    in.components = gTask.Components.Count;
    in.dependent = dependentNow_;
    const int basis = cboCBase_->currentIndex() < 0 ? -1 : cboCBase_->currentData().toInt();
    // Codes above 9 other than 12 set the flag: 10 and 11 do, while 9, 12 and the -1 of an empty
    // selection do not.
    in.dryBasis = basis > 9 && basis != 12;
    in.waterComponent = GetWaterOrSteamIndex() > 0;
    return in;
}

// The flow and concentration bases on offer depend on componentsInDatabase_, so that flag must be
// up to date first. Call it under gBusy and select the entries afterwards.
void frmStrm::fillLists()
{
    cboMixture_->clear();
    for (const CodedEntry& e : ListMixtures())
        cboMixture_->addItem(e.text, e.code);
    FillCoded(cboStrmType_, StreamSortEntries());
    FillCoded(cboMBase_, FlowBasisEntries(componentsInDatabase_));
    FillCoded(cboCBase_, ConcBasisEntries(componentsInDatabase_));
}

// Loads the stream at gEdit.Index into the form. The order matters: lists before selections, bases
// and sort before the layout that reads them, tables before layOutGrids, and the mode locks after
// the sort layout, which enables controls again.
void frmStrm::fillEditor()
{
    gBusy = true;
    const TaskModel& t = gTask;
    const int i = gEdit.Index;
    mixturesRefused_ = false;
    componentsInDatabase_ = TaskComponentsInDatabase();
    fillLists();

    // A stored master outside 1 to the stream count means that the stream is its own master.
    // Example: for stream 3 of 5, a stored 0 or 6 becomes 3, and the stream counts as independent.
    int master = ValueAt(t.Master, i);
    if (master < 1 || master > t.Streams.Count)
        master = i;
    dependentNow_ = dependentAtOpening_ = master != i;
    // Here 0 marks a stream with the energy flag set, for which no basis is selected below. For
    // other streams it holds the master's index, which is the stream's own index when it is
    // independent.
    masterChosen_ = ValueAt(t.Energy, i) == 1 ? 0 : master;
    // The flow basis belongs to the stream itself, even when it depends on a master.
    cboMBase_->setCurrentIndex(masterChosen_ == 0 ? -1 : CodedEntryIndex(FlowBasisEntries(componentsInDatabase_),
                                                                          ValueAt(t.FlowBasis, i)));
    // The concentration basis is taken from the master, because the composition shown below is the
    // master's too.
    cboCBase_->setCurrentIndex(masterChosen_ == 0 ? -1 : CodedEntryIndex(ConcBasisEntries(componentsInDatabase_),
                                                                          ValueAt(t.ConcBasis, masterChosen_)));

    const bool countBalance = t.BalanceBasis == 4;
    for (QCheckBox* c : {chkDiam_, chkDens_, chkVisc_, chkWater_, chkSteam_})
        c->setChecked(false);
    // With balance basis 4 the diameter, density and viscosity boxes stay cleared whatever the
    // task stores, and fillModel then leaves the density and viscosity texts empty.
    if (!countBalance) {
        chkDiam_->setChecked(IsPositive(ValueAt(t.Diameter, i).Value));
        const StreamProperty dens = ValueAt(t.Density, i);
        const StreamProperty visc = ValueAt(t.Viscosity, i);
        chkDens_->setChecked(dens.Variable > 0 || dens.Equation > 0);
        chkVisc_->setChecked(visc.Variable > 0 || visc.Equation > 0);
    }
    // Liquid water is looked at first and saturated steam only when there is none, so at most one
    // of the two boxes gets checked here, even if both are stored.
    const int water = ValueAt(t.LiquidWater, i);
    txtWater_->clear();
    if (water >= 1) {
        chkWater_->setChecked(true);
        txtWater_->setText(TaskListName(t.Wetnesses.Name, t.Wetnesses.Count, water));
    } else if (!ValueAt(t.SaturatedSteam, i).isEmpty()) {
        chkSteam_->setChecked(true);
    }

    // setStream has to come before the next line, which remembers the index it has selected in the
    // sort list as the sort to compare a later choice with.
    rate_ = GridInto_Rate(i);
    setStream();
    previousSortIndex_ = cboStrmType_->currentIndex();
    // For a dependent stream this loads the master's composition; for an independent one master
    // equals the stream's own index.
    conc_ = GridInto_Conc(master);
    RemoveZeroConc(conc_);
    pipe_ = GridInto_Pipe(i);
    pump_ = GridInto_Pump(i);
    layOutGrids();

    // The stream's own diameter comes first. Without a positive one, a hydraulic stream shows its
    // pipe diameter, and the field stays empty for other sorts.
    if (chkDiam_->isChecked())
        txtDiam_->setText(StrNumber(ValueAt(t.Diameter, i).Value).trimmed());
    else if (sortShown() == kSortHydraulic)
        txtDiam_->setText(StrNumber(ValueAt(t.PipeDiameter, i)).trimmed());
    else
        txtDiam_->clear();
    fillModel();
    applyModeLocks();
    lblWater_->setText(waterCaption());
    setStreamDepend();
    // Taken only after setStreamDepend, which turns the index of an independent stream into 0.
    // Stored earlier, the value could differ from masterChosen_ without any change by the user.
    masterAtOpening_ = masterChosen_;

    // Results of the last run under the value and tolerance columns.
    const bool solved = t.Solved == -1 && gTaskSolved.Streams.Count >= i;
    for (QLabel* l : {lblMCalc1_, lblMCalc2_, lblMCalc3_})
        l->setVisible(solved);
    if (solved) {
        // For a stream of the type gTypeNN the type text is shown instead of figures. Blanks and
        // letter case in the stored type do not matter for the comparison.
        const bool unobserved = ValueAt(gTaskSolved.Streams.Type, i).trimmed().toUpper() == gTypeNN;
        lblMCalc2_->setText(unobserved ? gTypeNN : FormatAdaptive(ValueAt(t.Streams.CalculatedValue, i)));
        lblMCalc3_->setText(unobserved ? gTypeNN : FormatAdaptive(ValueAt(t.Streams.CalculatedError, i)));
    }
    chkComment_->setVisible(true);
    txtComment_->setVisible(false);
    if (gEdit.Mode == 3) {
        chkComment_->setEnabled(!t.BalanceEnd.trimmed().isEmpty() && HistoryDbExists());
        const QString comment = ValueAt(t.Streams.Comment, i);
        if (!comment.isEmpty()) {
            // The toggled handler does nothing while gBusy is set, so the text field has to be
            // shown explicitly.
            chkComment_->setChecked(true);
            txtComment_->setVisible(true);
            txtComment_->setText(comment);
        }
    }
    // The note under the rate grid appears only if the task has equations and no user of this
    // stream is marked with a use starting with UDF.
    bool usedByFunction = false;
    for (const ItemUser& u : GetVariableUsers(Kind::S, i))
        usedByFunction = usedByFunction || u.use.startsWith(QLatin1String("UDF"));
    lblPostproc_->setVisible(t.Equations.Count >= 1 && t.Streams.Count >= 1 && !usedByFunction);
    // Summed from the table just loaded, so for a dependent stream it is the sum of the master's
    // composition.
    lblCSum2_->setText(FormatAdaptive(GetInputConcSum(conc_)));
    sizeConcGrid();
    writePumpHead();
    applyMixture();
    gBusy = false;
}

// Fills the property model, density and viscosity frames from the task. The density and viscosity
// check boxes must be set already, as fillEditor does, because they decide whether the texts are
// filled.
void frmStrm::fillModel()
{
    const TaskModel& t = gTask;
    const int i = gEdit.Index;
    const int model = ValueAt(t.PropertyModel, i).Variable;
    const int temperature = ValueAt(t.ModelTemperature, i).Variable;
    const int pressure = ValueAt(t.ModelPressure, i).Variable;
    const int wetness = ValueAt(t.ModelWetness, i).Variable;
    // One of the four parts is enough to check the box; the model itself may be 0 while, say, only
    // a temperature is set.
    chkModel_->setChecked(model > 0 || temperature > 0 || pressure > 0 || wetness > 0);
    for (QLineEdit* e : txtModel_)
        e->clear();
    if (model > 0) {
        // The task counts models from 1 and the table's rows from 0, so model 3 is read from row
        // 2.
        const Table2D<QString> models = ListStreamModels();
        txtModel_[0]->setText(models.At(model - 1, 0));
    }
    txtModel_[1]->setText(TaskListName(t.Temperatures.Name, t.Temperatures.Count, temperature));
    txtModel_[2]->setText(TaskListName(t.Pressures.Name, t.Pressures.Count, pressure));
    txtModel_[3]->setText(TaskListName(t.Wetnesses.Name, t.Wetnesses.Count, wetness));
    struct Property {
        QCheckBox* check;
        StreamProperty value;
        QList<QLineEdit*> texts;
        QList<QRadioButton*> options;
    };
    for (const Property& p : {Property {chkDens_, ValueAt(t.Density, i), txtDens_, optDens_},
                              Property {chkVisc_, ValueAt(t.Viscosity, i), txtVisc_, optVisc_}}) {
        for (QLineEdit* e : p.texts)
            e->clear();
        if (!p.check->isChecked())
            continue;
        // A variable takes precedence over an equation when both are stored; the radio button
        // selected matches the text that was filled.
        if (p.value.Variable > 0) {
            p.texts[0]->setText(TaskListName(t.Auxiliaries.Name, t.Auxiliaries.Count, p.value.Variable));
            p.options[0]->setChecked(true);
        } else if (p.value.Equation > 0) {
            p.texts[1]->setText(TaskListName(t.Equations.Name, t.Equations.Count, p.value.Equation));
            p.options[1]->setChecked(true);
        }
    }
}

// Binds the four tables to their grids and sets locks, buttons and alignment. The grids receive
// the addresses of the member tables, so the members may be refilled but must outlive the grids'
// use of them.
void frmStrm::layOutGrids()
{
    const int mode = gEdit.Mode;
    grdRate_->setTable(&rate_);
    DescGridColumns(grdRate_, rate_, GridKind::Rates, kRateColumns);
    // Set after DescGridColumns, which has just described the grid as an ordinary rate grid.
    if (mode == 7)
        grdRate_->setKind(GridKind::ZeroRates);
    // The first column can be edited in mode 3 only; in other modes editing starts one column
    // further on, so that the cursor does not begin in a locked cell.
    grdRate_->setColumnLocked(0, mode != 3);
    grdRate_->setFirstEditColumn(mode != 3 ? 1 : 0);
    for (int c : {2, 5})
        grdRate_->setColumnButton(c, true);
    for (int c = 3; c < kRateColumns; ++c)
        grdRate_->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    FixOneRowHeight(grdRate_);

    grdConc_->setTable(&conc_);
    DescGridColumns(grdConc_, conc_, GridKind::Concentrations, kRateColumns);
    grdConc_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdConc_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdConc_->setFirstEditColumn(2);
    // The master's composition, or a single component, is not typed here.
    const bool concLocked = dependentNow_ || gTask.Components.Count <= 1;
    // The first two columns are locked in any case, which is why the first edit column above is 2.
    // The rest are locked together when the composition cannot be typed.
    for (int c = 0; c < kRateColumns; ++c)
        grdConc_->setColumnLocked(c, c < 2 || concLocked);
    // The pick buttons follow the lock, since a button on a locked column would offer a way to
    // change it.
    for (int c : {2, 5})
        grdConc_->setColumnButton(c, !concLocked);
    for (int c = 3; c < kRateColumns; ++c)
        grdConc_->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);

    grdPipe_->setTable(&pipe_);
    DescGridColumns(grdPipe_, pipe_, GridKind::Pipe, kPipeColumns);
    for (int c : {0, 1})
        grdPipe_->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 2; c < kPipeColumns; ++c)
        grdPipe_->setColumnButton(c, true);
    FixOneRowHeight(grdPipe_);

    grdPump_->setTable(&pump_);
    DescGridColumns(grdPump_, pump_, GridKind::Pump, kPipeColumns);
    for (int c = 0; c < kPipeColumns; ++c)
        grdPump_->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    FixOneRowHeight(grdPump_);
    for (EditorGrid* g : {grdRate_, grdConc_, grdPipe_, grdPump_})
        g->refreshRows();
}

// Shows one row per component within a limit set by the screen height in twips. Example: at 16200
// twips, 2700 are left over, which adds 10 rows to the six; 4 components then take 4 rows and 30
// take 16. On a lower screen the extra turns negative and the limit stays at six. With no
// components one row remains.
void frmStrm::sizeConcGrid()
{
    const int extra = int((ScreenHeight() - 3300 - 6200 - 4000) / kTwipsPerConcRow);
    const int most = std::max(kConcRowsShown, kConcRowsShown + extra);
    const int rows = std::clamp(gTask.Components.Count, 1, most);
    grdConc_->setFixedHeight(GetGridHeight(grdConc_, rows));
}

// Narrows the form to what the edit mode allows. It must run after applySortLayout and
// layOutGrids, because both would undo parts of it.
void frmStrm::applyModeLocks()
{
    const int mode = gEdit.Mode;
    if (mode != 3) {
        QWidget* panel = findChild<QWidget*>(QStringLiteral("pctParam"));
        // Only controls inside the parameter panel are disabled, so the buttons in the other
        // panels can still be used. The panel itself is left out: disabling it would disable all
        // its children, and enabling one of them below would have no effect.
        for (QWidget* w : FormControls(this))
            if (w != panel && panel->isAncestorOf(w))
                w->setEnabled(false);
    }
    // The mode is part of the input, so for the controls it names this result has the last word
    // over the blanket disabling above.
    const QMap<QString, ControlState> states = StreamFormStates(layoutInput());
    for (auto it = states.begin(); it != states.end(); ++it)
        if (QWidget* w = findChild<QWidget*>(it.key()))
            w->setEnabled(it.value().enabled);
    // Mode 6 locks the cells instead of relying on disabled grids and takes away the pick button
    // of column 2.
    if (mode == 6) {
        grdRate_->gridModel()->setAllLocked(true);
        grdConc_->gridModel()->setAllLocked(true);
        for (EditorGrid* g : {grdRate_, grdConc_})
            g->setColumnButton(2, false);
    } else if (mode == 7) {
        grdRate_->setColumnLocked(1, true);
    }
}

// ---------------------------------------------------------------------------
// Sort layouts

void frmStrm::setStream()
{
    // Selects the stored sort in the list and lays the form out for it. If no entry carries that
    // code, nothing is selected, and sortShown falls back on the same stored sort.
    const int i = gEdit.Index;
    const int sort = StoredStreamSort(i);
    int index = -1;
    for (int k = 0; k < cboStrmType_->count(); ++k)
        if (cboStrmType_->itemData(k).toInt() == sort)
            index = k;
    cboStrmType_->setCurrentIndex(index);
    // The reduction flag counts for a hydraulic stream only; for other sorts the box is cleared
    // even if the task stores a 1.
    chkReduct_->setChecked(sort == kSortHydraulic && ValueAt(gTask.Reduction, i) == 1);
    applySortLayout(sort);
}

// Shows, hides and labels the controls for one sort. The sort list should already show that sort,
// because writeFlowUnit and setWaterItems take it from there and not from the argument.
void frmStrm::applySortLayout(int sort)
{
    StreamFormInput in = layoutInput();
    in.sort = sort;
    const QMap<QString, ControlState> states = StreamFormStates(in);
    for (auto it = states.begin(); it != states.end(); ++it) {
        QWidget* w = findChild<QWidget*>(it.key());
        // A name in the states without a widget on this form is passed over.
        if (!w)
            continue;
        w->setHidden(!it.value().visible);
        w->setEnabled(it.value().enabled);
    }
    // Indexed by sort, with sorts outside 0 to 3 clamped to the nearest end. Sorts 0 and 2 share
    // one caption, and describeForm holds the same table, so the two must be changed together.
    static const int kFlowCaption[] = {118, 1763, 118, 1764};
    lblMVAL_->setText(GetText(kFlowCaption[std::clamp(sort, 0, 3)]));
    writeFlowUnit();
    if (sort == kSortHydraulic)
        lblMVAL1_->setProperty("unit", GetVariableUnitText(gTask.Units, Kind::MF, selectedCode(cboMBase_)));
    static const int kDensityTip[] = {1224, 0, 1222, 1745};
    // The energy sort gets an empty tip and never reads the table.
    chkDens_->setToolTip(sort == kSortEnergy ? QString() : GetText(kDensityTip[std::clamp(sort, 0, 3)]));
    setWaterItems();
    applyMixture();
}

// Writes the unit beside the flow caption. Without a chosen basis the label is empty, except for
// an energy stream, whose unit is looked up with basis code 0.
void frmStrm::writeFlowUnit()
{
    const int sort = sortShown();
    lblMVAL1_->setText(cboMBase_->currentIndex() < 0 && sort != kSortEnergy
                           ? QString()
                           : GetVariableUnitText(gTask.Units, ParseKind(FlowQuantity(sort)), selectedCode(cboMBase_), true));
}

// Applies the layout states to the water and steam controls alone, so they can follow a change of
// basis without a new layout of the whole form. The five names must match those given in
// buildControls, since the widgets found are used directly.
void frmStrm::setWaterItems()
{
    const QMap<QString, ControlState> states = StreamFormStates(layoutInput());
    for (const char* name : {"chkWater", "chkSteam", "lblWater", "txtWater", "cmdWater"}) {
        QWidget* w = findChild<QWidget*>(QLatin1String(name));
        const ControlState s = states.value(QLatin1String(name));
        w->setHidden(!s.visible);
        w->setEnabled(s.enabled);
    }
}

// Returns the concentration unit followed by the basis caption, and refreshes the water controls
// on the way, so calling it also changes the form.
QString frmStrm::waterCaption()
{
    setWaterItems();
    const QString unit = gTask.Units.Concentration;
    if (cboCBase_->currentIndex() < 0)
        return unit;
    // Codes above 9 share the caption of the code ten lower: 12 is captioned as 2, while 3 stays
    // 3. With no basis selected the unit stands alone.
    int basis = cboCBase_->currentData().toInt();
    if (basis > 9)
        basis -= 10;
    return unit + u' ' + GetBasisCaption(basis);
}

void frmStrm::setStreamDepend()
{
    // The earlier state is restored at the end, not simply cleared, because fillEditor calls this
    // in the middle of its own busy stretch and the handlers must stay quiet afterwards.
    const bool keptBusy = gBusy;
    gBusy = true;
    const TaskModel& t = gTask;
    const int i = gEdit.Index;
    // Depending on a master makes sense only with a composition to take over, so the controls are
    // hidden for an energy stream and for a task with a single stream or a single component.
    if (sortShown() != kSortEnergy && t.Streams.Count > 1 && t.Components.Count > 1) {
        int master = ValueAt(t.Master, i);
        if (master < 1 || master > t.Streams.Count)
            master = i;
        if (master == i) {
            chkDepend_->setChecked(false);
            lblMaster_->hide();
            cmdMaster_->hide();
            dependentNow_ = false;
            // From here on 0 stands for no master, where fillEditor had put the stream's own
            // index.
            masterChosen_ = 0;
        } else {
            dependentNow_ = true;
            masterChosen_ = master;
            lblMaster_->setText(ValueAt(t.Streams.Name, master));
            chkDepend_->setChecked(true);
            chkDepend_->show();
            lblMaster_->show();
            cmdMaster_->show();
        }
    } else {
        for (QWidget* w : {static_cast<QWidget*>(chkDepend_), static_cast<QWidget*>(lblMaster_),
                           static_cast<QWidget*>(cmdMaster_)})
            w->hide();
    }
    gBusy = keptBusy;
    applyMixture();
}

// ---------------------------------------------------------------------------
// Captions

void frmStrm::describeForm()
{
    // Sets the captions and tool tips from the numbered text table. The unit and pump captions
    // depend on the selected flow basis and sort, so the lists should be filled before this runs.
    setTitleText(gTaskFile.Name.isEmpty() ? GetText(823) : GetFormCaption(true, true));
    setProperty("tag", GetText(823, 3));
    titleTag_ = GetText(132);
    setHelpContextId(kHelpContext);
    static const int kRateCaptions[] = {132, 124, 121, 1626, 998, 2088};
    // Both grids have the same six headings except for the first column, which has a caption of
    // its own in the concentration grid.
    for (int c = 0; c < kRateColumns; ++c) {
        grdRate_->setColumnCaption(c, GetText(kRateCaptions[c]));
        grdConc_->setColumnCaption(c, GetText(c == 0 ? 126 : kRateCaptions[c]));
    }
    grdRate_->setToolTip(GetText(26));
    grdConc_->setToolTip(GetText(28));
    static const int kPipeCaptions[] = {830, 831, 191, 930, 931};
    for (int c = 0; c < kPipeColumns; ++c) {
        grdPipe_->setColumnCaption(c, GetText(kPipeCaptions[c]));
        // The first pump column has its own text; columns 1 to 4 use the texts 826 to 829.
        grdPump_->setColumnCaption(c, c == 0 ? GetText(840) : GetText(825 + c, 0));
    }
    grdPipe_->setToolTip(GetText(29));
    grdPump_->setToolTip(GetText(30));
    lblPostproc_->setText(QStringLiteral("+ ") + GetText(2107));
    lblPipe_->setText(GetText(822) + GetKindUnit(QuantityCode::L, true));
    lblPump_->setText(GetText(825));
    lblPump1_->setText(GetText(841, 0));
    lblPump2_->setText(GetPressureAndFlowCaption(gTask.Units, selectedCode(cboMBase_)));
    lblStrmName_->setText(GetText(115));
    lblStrmName1_->setText(gEdit.CaptionPrefix);
    lblFromNode_->setText(GetText(116) + QStringLiteral(": "));
    lblFromNode1_->setText(gEdit.FromNode);
    lblIntoNode_->setText(GetText(117) + QStringLiteral(": "));
    lblIntoNode1_->setText(gEdit.ToNode);
    fraSort_->setTitle(GetText(838));
    chkReduct_->setText(GetText(837));
    chkReduct_->setToolTip(GetText(1222));
    chkDepend_->setText(GetText(296));
    // The mixture list says what it is for: it offers the mixtures of the
    // components database as a composition, also for a water stream.
    lblMixture_->setText(GetText(9313));
    lblMixture_->setToolTip(GetText(9314));
    cboMixture_->setToolTip(GetText(9314));
    lblCVAL_->setText(GetText(824) + u' ');
    lblCVAL1_->setText(GetKindUnit(QuantityCode::C, true) + u' ');
    lblMCalc1_->setText(GetText(128));
    lblCSum1_->setText(GetText(1050) + u':');
    cboMBase_->setToolTip(GetText(2122));
    cboCBase_->setToolTip(GetText(2123));
    lblMaster_->setToolTip(GetText(560));
    cmdMaster_->setToolTip(GetText(561));
    chkDiam_->setText(GetText(1129));
    lblDiam_->setText(GetText(1221));
    chkDiam_->setToolTip(GetText(1224));
    txtDiam_->setToolTip(GetText(7) + GetKindUnit(QuantityCode::L, true));
    chkWater_->setText(GetText(1738));
    cmdWater_->setText(QStringLiteral("..."));
    cmdWater_->setToolTip(GetText(1740));
    chkSteam_->setText(QStringLiteral("...") + GetText(1739));
    chkSteam_->setToolTip(GetText(1741));
    chkModel_->setText(GetText(2090));
    for (int k = 0; k < 4; ++k)
        lblModel_[k]->setText(GetText(2091 + k));
    chkDens_->setText(GetText(649));
    chkVisc_->setText(GetText(650));
    chkVisc_->setToolTip(GetText(1222));
    for (QList<QRadioButton*>* options : {&optDens_, &optVisc_}) {
        (*options)[0]->setText(GetText(1750));
        (*options)[1]->setText(GetText(133));
    }
    for (QRadioButton* o : optDens_)
        o->setToolTip(GetText(1740));
    for (QPushButton* b : cmdVisc_)
        b->setToolTip(GetText(1740));
    QString comment = GetText(2168);
    // The end of the balance interval is added in brackets only when the task has one.
    if (!gTask.BalanceEnd.trimmed().isEmpty())
        comment += QStringLiteral(" (") + FormatPrevIntervalTime(gTask.BalanceEnd) + u')';
    chkComment_->setText(comment);
    txtComment_->setToolTip(GetText(2169));
    okButton()->setToolTip(GetText(22));
    cancelButton()->setToolTip(GetText(23));
    helpButton()->setToolTip(GetText(962));
    cmdImports_->setText(GetText(498));
    cmdExports_->setText(GetText(1646));
    cmdInfo_->setText(QStringLiteral("i"));
    cmdImports_->setToolTip(GetText(500));
    cmdExports_->setToolTip(GetText(1647));
    cmdInfo_->setToolTip(GetText(2277));
    // The same captions by sort as in applySortLayout.
    static const int kFlowCaption[] = {118, 1763, 118, 1764};
    lblMVAL_->setText(GetText(kFlowCaption[std::clamp(sortShown(), 0, 3)]));
    writeFlowUnit();
    writePumpHead();
}

void frmStrm::firstActivation()
{
    // Import and export definitions need a signed-in user with a rank of 3 or more, and mode 7
    // rules them out. Otherwise both buttons are hidden as well as disabled.
    const bool mayDefine = !gUser.Id.trimmed().isEmpty() && gUserRights.Rank > 2 && gEdit.Mode != 7;
    for (QPushButton* b : {cmdImports_, cmdExports_}) {
        b->setEnabled(mayDefine);
        b->setVisible(mayDefine);
    }
    // A sort layout may hide the rate grid, and a hidden grid cannot take the focus.
    if (grdRate_->isVisible())
        focusRateGrid();
}

QString frmStrm::messageTitle() const
{
    return GetFormCaption(false, true);
}

void frmStrm::unloadEditor()
{
    // The tables are emptied but remain in place, so the addresses given to the grids in
    // layOutGrids stay valid.
    rate_ = StringTable();
    conc_ = StringTable();
    pipe_ = StringTable();
    pump_ = StringTable();
}

void frmStrm::reject()
{
    // Nothing typed in view-only mode reaches the task: nothing to ask.
    if (gEdit.Mode == 6)
        gTask = savedTask();
    EditorDialog::reject();
}

// ---------------------------------------------------------------------------
// Nested windows

void frmStrm::openDefinitions(QPushButton* button, const QString& form)
{
    // The nested window reads its target from gEdit, so the current values are put aside and
    // restored after it, whether or not it could be shown. The stream's index is left in gEdit for
    // it.
    gEditSaved = gEdit;
    // The definitions see the stream as the form holds it.
    if (gEdit.Mode == 3)
        takeEntries();
    gEdit.Kind = 1;
    gEdit.GridKind = QStringLiteral("S");
    // When the window cannot be shown, a message names it by the button's caption without the
    // ampersand that marks the shortcut key.
    if (!messages().showModal(form))
        ShowInfo(NotYetAvailableText(button->text().remove(QLatin1Char('&'))));
    gEdit = gEditSaved;
}

// Shares out the column widths whenever a grid is shown or resized. The shares add up to 1, and
// the concentration grid, the only one of the four that may show a vertical scroll bar, gives up a
// further 255 twips.
bool frmStrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        static const QList<double> kRateShares {0.18, 0.30, 0.10, 0.14, 0.13, 0.15};
        if (watched == grdRate_)
            FitColumns(grdRate_, kRateShares, 0);
        else if (watched == grdConc_)
            FitColumns(grdConc_, kRateShares, 255);
        else if (watched == grdPipe_ || watched == grdPump_)
            FitColumns(static_cast<EditorGrid*>(watched), {0.2, 0.2, 0.2, 0.2, 0.2}, 0);
    }
    // The event is passed on in any case, so the grid still handles its own resizing.
    return EditorDialog::eventFilter(watched, event);
}

// The form lives on the stack and is destroyed on return, so run() must not come back before the
// user has finished with the window.
void ShowStreamEditor()
{
    frmStrm form(QApplication::activeWindow());
    form.run();
}

}  // namespace voran
