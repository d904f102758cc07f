/*
 * Runs the modal dialog in which the user decides what is exported, under which tag and in which
 * unit, and registers the exchange dialogs under their form names. A tab selects kind_, whose rows
 * fill main_; where that kind has a second grid, the item of the current main row fills second_. A
 * cell edit goes from the grid into its table and from there to config_, and the second grid's
 * rows are written back when the main grid moves to another item. The exclusion boxes change only
 * config_ until acceptEntries hands them over. gBusy is the shared guard: while it is set, row
 * moves and box clicks are ignored, so code that fills widgets sets it and puts it back
 * afterwards.
 */
#include "exchange/ui/export_configuration_dialog.h"
#include "exchange/ui/cycle_import_dialog.h"
#include "exchange/ui/definition_dialog_parts.h"
#include "exchange/ui/definition_unit_pickers.h"
#include "exchange/ui/import_bulk_update_dialog.h"
#include "exchange/ui/import_definition_editor.h"
#include "exchange/ui/manual_inputs_dialog.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "exchange/variable_listings.h"
#include "properties/properties.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/editor_status_bar.h"
#include "ui/editors/grid_routines.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>

namespace voran {

namespace {

constexpr int kHelpContext = 87;
constexpr int kColumns = kExportGridColumns;
// Columns are addressed by position in both grids: 0 holds the name, 1 carries the button for
// pickType, 4 is the column given to the status locks, and these two hold the tag and its unit.
constexpr int kTagColumn = 5;
constexpr int kUnitColumn = 6;
// The limit holds for typed characters in tagKey and for pasted text in acceptTagText.
constexpr int kTagLength = 40;
constexpr int kFormWidth = 13500;
constexpr GridKind kMainKind = GridKind::ImportRates;
constexpr GridKind kSecondKind = GridKind::ImportConcentrations;

QCheckBox* NamedCheck(QWidget* parent, const QString& name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

// Creates the widgets only. Data arrives with fillEditor and texts with describeForm, so nothing
// here may rely on config_ being loaded.
frmExp::frmExp(QWidget* parent) : DefinitionDialog(parent)
{
    setObjectName(QStringLiteral("frmExp"));
    buildForm();
}

void frmExp::buildForm()
{
    buildMainGrid();
    // The label stays hidden; updateVarCheckboxes merely keeps its text equal to that of the first
    // exclusion box.
    lblMeasure_ = NamedLabel(pnlPage_, "lblMeasure");
    lblMeasure_->hide();
    for (int b = 0; b < 3; ++b)
        chkExclVariable_[b] = NamedCheck(pnlPage_, QStringLiteral("chkExclVariable_%1").arg(b));
    buildSecondGrid();
    lblCBase_ = NamedLabel(pnlPage_, "lblCBase");
    cboCBase_ = new QComboBox(pnlPage_);
    cboCBase_->setObjectName(QStringLiteral("cboCBase"));
    chkExclVariableC_ = NamedCheck(pnlPage_, QStringLiteral("chkExclVariableC"));

    auto* boxes = new QHBoxLayout;
    boxes->addStretch(1);
    // Added from 2 down to 0 behind the stretch, so box 0 always sits at the right edge, and boxes
    // hidden for a kind with fewer exclusions leave no gap there.
    for (int b = 2; b >= 0; --b)
        boxes->addWidget(chkExclVariable_[b]);
    auto* basis = new QHBoxLayout;
    basis->addStretch(1);
    basis->addWidget(lblCBase_);
    basis->addWidget(cboCBase_);
    basis->addSpacing(TwipsToPixels(120));
    basis->addWidget(chkExclVariableC_);
    layOutPage(56, 44, boxes, basis);

    // The button panel: OK and Cancel at the top, the exclusion frames, Excel
    // and Help at the bottom.
    QWidget* pctButtons = newButtonPanel();
    lblExclude_ = NamedLabel(pctButtons, "lblExclude");
    fraExclVals_ = new QGroupBox(pctButtons);
    fraExclVals_->setObjectName(QStringLiteral("fraExclVals"));
    auto* vals = new QVBoxLayout(fraExclVals_);
    static const char* const kValueCaptions[] = {"M", "C", "E", "Auto"};
    for (int b = 0; b < 4; ++b) {
        // Boxes 0 to 2 go into the values frame. Box 3 starts on the panel because its own frame
        // is created only after this loop, and it moves there below.
        chkExclValue_[b] = NamedCheck(b < 3 ? static_cast<QWidget*>(fraExclVals_) : pctButtons,
                                      QStringLiteral("chkExclValue_%1").arg(b));
        chkExclValue_[b]->setText(QLatin1String(kValueCaptions[b]));
        if (b < 3)
            vals->addWidget(chkExclValue_[b]);
    }
    fraExclTags_ = new QGroupBox(pctButtons);
    fraExclTags_->setObjectName(QStringLiteral("fraExclTags"));
    chkExclValue_[3]->setParent(fraExclTags_);
    auto* tags = new QVBoxLayout(fraExclTags_);
    tags->addWidget(chkExclValue_[3]);
    cmdExcel_ = newPanelButton(pctButtons, "cmdExcel");
    QVBoxLayout* side = startButtonPanel(pctButtons);
    side->addStretch(1);
    side->addWidget(lblExclude_);
    side->addWidget(fraExclVals_);
    side->addWidget(fraExclTags_);
    endButtonPanel(side);

    buildStatusBar();
    layOutForm(pctButtons, nullptr);

    // Qt emits clicked for a user's click but not for setChecked, so loading the boxes does not
    // run these handlers.
    for (int b = 0; b < 3; ++b)
        connect(chkExclVariable_[b], &QCheckBox::clicked, this, [this, b] { chkExclVariable_Click(b); });
    connect(chkExclVariableC_, &QCheckBox::clicked, this, &frmExp::chkExclVariableC_Click);
    for (int b = 0; b < 4; ++b)
        connect(chkExclValue_[b], &QCheckBox::clicked, this, [this, b] { chkExclValue_Click(b); });
    connect(cmdExcel_, &QPushButton::clicked, this, &frmExp::cmdExcel_Click);
    // The tag filter applies only while a cell editor is open (ed is not null). A true result
    // means tagKey has dealt with the key itself.
    grdImp_->setKeyHandler([this](EditorGrid& g, QKeyEvent* e, QLineEdit* ed) { return ed && tagKey(g, e); });
    grdImpC_->setKeyHandler([this](EditorGrid& g, QKeyEvent* e, QLineEdit* ed) { return ed && tagKey(g, e); });
    setMinimumSize(TwipsToPixels(10000), TwipsToPixels(3885));
}

// ---- Loading -------------------------------------------------------------------

void frmExp::fillEditor()
{
    startFill(kHelpContext);
    // The scope is forced into 0 to 3 before it is used: a Kind of 5 loads as 3, and -1 loads as
    // 0.
    const int mode = std::clamp(gEdit.Kind, 0, 3);
    config_.Load(mode, gEdit.Index);
    gBusy = true;
    // value(b) yields 0 for an entry that does not exist, so a short list leaves the box
    // unchecked.
    for (int b = 0; b < 4; ++b)
        chkExclValue_[b]->setChecked(config_.outValues.value(b) != 0);
    fillTabBar();

    cboCBase_->clear();
    const QList<QPair<QString, int>> entries = ExportConfiguration::BasisEntries();
    for (const auto& [caption, data] : entries)
        cboCBase_->addItem(caption, data);
    // Without entries the box is disabled, and setCBase then keeps it hidden.
    cboCBase_->setEnabled(!entries.isEmpty());
    // Index -1 means that no basis has been chosen yet. setCBase replaces it the first time the
    // box is shown, and acceptEntries passes it on as -2 if that never happens.
    cboCBase_->setCurrentIndex(-1);

    // Excluding whole classes of values or tags is possible only in the scope of the whole task.
    // Disabling the two frames also disables the boxes inside them.
    const bool whole = mode == kScopeTask;
    fraExclVals_->setEnabled(whole);
    fraExclTags_->setEnabled(whole);
    const int first = config_.InitialTab(gEdit.GridKind);
    tabImp_->setCurrentIndex(first);
    // Cleared before the call because tabImp_Click restores the value it finds. If it were still
    // set, the move to the first cell would be ignored. The direct call loads the tab even when
    // its index did not change.
    gBusy = false;
    tabImp_Click(first);
    const bool streamC = mode == kScopeStream && !ExportConfiguration::IsEnergyStream(config_.item());
    chkExclVariableC_->setEnabled(streamC || whole);

    if (whole) {
        const TaskModel& t = gTask;
        // Room is made for the longest of these lists plus one row per component and 4 more. With
        // 20 streams as the longest list and 5 components, HeightForRows gets 20 + 5 + 4 = 29
        // rows; the result is raised to 3885 if it is smaller.
        const int m = std::max({t.Streams.Count, t.Temperatures.Count, t.Pressures.Count, t.Wetnesses.Count,
                                t.Roughnesses.Count, t.Auxiliaries.Count, t.Exchangers.Count});
        setFormSize(kFormWidth, std::max(HeightForRows(7650, m + t.Components.Count + 4, 22, 22), 3885));
    } else {
        setFormSize(kFormWidth, 7650);
    }
}

void frmExp::describeForm()
{
    setScopeTitle(1635);
    describeSharedControls();
    grdImp_->setToolTip(GetText(75));
    grdImpC_->setToolTip(GetText(75));
    lblQty_->setText(GetText(1636));
    chkExclVariableC_->setText(GetText(2102));
    chkExclVariableC_->setToolTip(GetText(2101));
    lblCBase_->setText(GetText(2296));
    lblCBase_->setToolTip(GetText(2297));
    cboCBase_->setToolTip(GetText(2297));
    lblExclude_->setText(GetText(2104) + QStringLiteral(" ..."));
    fraExclVals_->setTitle(QStringLiteral("... ") + GetText(1336));
    fraExclVals_->setToolTip(GetText(2102));
    fraExclTags_->setTitle(QStringLiteral("... ") + GetText(2126));
    fraExclTags_->setToolTip(GetText(2102));
    static const int kValueTips[] = {194, 2105, 2106, 2103};
    for (int b = 0; b < 4; ++b)
        chkExclValue_[b]->setToolTip(GetText(kValueTips[b]));
    captionTabs();
    // Column captions and box texts depend on kind_, so they are set here and again on each change
    // of tab.
    setColumnCaptions();
    updateVarCheckboxes();
    sbrHelp_->setPanelCaption(1, QString());
    // The target stands in the middle panel only until showVariable puts the variable's
    // description there and moves the target to panel 3.
    sbrHelp_->setPanelCaption(2, targetCaption());
    sbrHelp_->setPanelCaption(3, QStringLiteral(" "));
}

// Puts the cursor in the first row, with gBusy cleared so that the move is not ignored. An empty
// table gets neither focus nor a current cell, but the basis box is still brought up to date.
void frmExp::firstActivation()
{
    gBusy = false;
    if (!IsEmptyTable(main_)) {
        grdImp_->setFocus();
        grdImp_->setCurrentCell(0, 1);
        showVariable(false);
    }
    setCBase();
}

// ---- Tabs --------------------------------------------------------------------

void frmExp::tabImp_Click(int tab)
{
    if (tab < 0 || tab >= config_.tabs().size())
        return;
    // The old value is kept rather than assumed false, so the method can be called from code that
    // is itself filling the form.
    const bool busy = gBusy;
    gBusy = true;
    // An edit noted for the old tab must not be carried over, because both tables are about to be
    // replaced.
    editGrid_ = nullptr;
    enterTab(tab);
    secondVisible_ = config_.HasSecondGrid(kind_);
    config_.FillRates(kind_, main_);
    // Both items start at the first row's item. The first row move then sees no change of item and
    // does not write the previous tab's second rows back under the new kind.
    currentItem_ = previousItem_ = ExportConfiguration::RowItem(kind_, main_, 0);
    // The tab keeps its second grid; only an energy stream in the first row
    // hides it, until the streams' grid moves to a stream with concentrations.
    const bool shown = secondVisible_ && !(kind_ == Kind::S && ExportConfiguration::IsEnergyStream(currentItem_));
    // One exclusion box is shown for each kind the tab covers, in the order of this list; the rest
    // of the three are hidden.
    const QList<Kind> kinds = ExportConfiguration::ExclusionKinds(kind_);
    for (int b = 0; b < 3; ++b) {
        chkExclVariable_[b]->setVisible(b < kinds.size());
        if (b < kinds.size())
            chkExclVariable_[b]->setChecked(config_.IsOut(kinds.at(b)));
    }
    // On the RE tab this box stands for the kind RE itself; on other tabs with a second grid it
    // stands for the concentrations, C.
    if (secondVisible_)
        chkExclVariableC_->setChecked(config_.IsOut(kind_ == Kind::RE ? Kind::RE : Kind::C));
    // The columns must be set up before the second grid is filled, since fillSecondGrid sets the
    // locks and the type button on them for the current item.
    setUpGrids();
    fillSecondGrid();
    lblQtyC_->setVisible(shown);
    grdImpC_->setVisible(shown);
    chkExclVariableC_->setVisible(shown);
    showSecondCaption();
    setColumnCaptions();
    sizeColumns(grdImp_);
    sizeColumns(grdImpC_);
    updateVarCheckboxes();
    setCBase();
    // Restored before the cell is set, so that the move to the first row is handled like a user's
    // move.
    gBusy = busy;
    if (!IsEmptyTable(main_))
        grdImp_->setCurrentCell(0, 1);
    showVariable(false);
    setButtons();
}

// Gives both grids their columns and tables for kind_. Only the main grid is locked here, because
// its locks depend on the kind alone; those of the second grid depend on the current item and are
// left to fillSecondGrid.
void frmExp::setUpGrids()
{
    DescGridColumns(grdImp_, main_, kMainKind, kColumns);
    grdImp_->setTable(&main_);
    QList<int> fixed {0};
    if (kind_ == Kind::RE)
        fixed = {0, 1, 2, 3, 4, 5, 6};
    else if (kind_ == Kind::Q || kind_ == Kind::HTC || kind_ == Kind::QMIN)
        fixed = {0, 1, 2, 3};
    QList<GridColumn> columns = grdImp_->gridModel()->columns();
    grdImp_->setColumns(columns, fixed);
    const bool list = IsVariableListKind(kind_);
    for (int c = 0; c < kColumns; ++c) {
        // Name, column 4 and unit start out locked; the unit changes only through its button. A
        // list kind thus leaves columns 1, 2, 3 and 5 open, another kind only the tag in 5, and RE
        // and IMB nothing at all.
        const bool locked = c == 0 || c == 4 || c == kUnitColumn || kind_ == Kind::RE ||
                            kind_ == Kind::IMB || (c <= 3 && !list);
        grdImp_->setColumnLocked(c, locked);
    }
    grdImp_->setColumnButton(1, list);
    grdImp_->setColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    grdImp_->setColumnAlignment(3, Qt::AlignHCenter | Qt::AlignVCenter);
    grdImp_->setFirstEditColumn(0);
    grdImp_->refreshRows();

    DescGridColumns(grdImpC_, second_, kSecondKind, kColumns);
    grdImpC_->setTable(&second_);
    grdImpC_->setColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    grdImpC_->setColumnAlignment(3, Qt::AlignHCenter | Qt::AlignVCenter);
    grdImpC_->setFirstEditColumn(0);
}

void frmExp::setColumnCaptions()
{
    for (int c = 0; c < kColumns; ++c) {
        grdImp_->setColumnCaption(c, ExportConfiguration::MainColumnCaption(kind_, c));
        grdImpC_->setColumnCaption(c, ExportConfiguration::SecondColumnCaption(kind_, c));
    }
}

// Rebuilds second_ from config_ for currentItem_, so currentItem_ must be set first and the rows
// of the item being left must already be written back. An energy stream, or a tab without a second
// grid, gets an empty table of the same width.
void frmExp::fillSecondGrid()
{
    // A pending edit belongs to rows that are replaced here, so it is dropped instead of being
    // committed into the new item.
    if (editGrid_ == grdImpC_)
        editGrid_ = nullptr;
    if (secondVisible_ && !(kind_ == Kind::S && ExportConfiguration::IsEnergyStream(currentItem_)))
        config_.FillSecondTable(kind_, currentItem_, second_);
    else
        second_ = EmptyStringTable(kColumns);
    grdImpC_->setTable(&second_);
    const bool editable = ExportConfiguration::IsSecondGridEditable(kind_, currentItem_);
    const bool stream = kind_ == Kind::S;
    for (int c = 0; c < kColumns; ++c) {
        // An editable stream opens columns 1 to 3 and the tag; any other editable item opens the
        // tag only. If the item is not editable, every column stays locked.
        bool locked = c == 0 || c == 4 || c == kUnitColumn;
        if (c >= 1 && c <= 3)
            locked = !(stream && editable);
        if (c == kTagColumn)
            locked = !editable;
        grdImpC_->setColumnLocked(c, locked);
    }
    grdImpC_->setColumnButton(1, stream && editable);
    SetGridBackground(grdImpC_, stream ? editable : kind_ == Kind::RE);
    grdImpC_->refreshRows();
    subItem_ = ExportConfiguration::SecondRowItem(kind_, currentItem_, second_, 0);
    setButtonsC();
}

void frmExp::showSecondCaption()
{
    if (!secondVisible_)
        return;
    if (kind_ == Kind::S)
        lblQtyC_->setText(GetConcentrationHeader(currentItem_, false));
    else if (kind_ == Kind::RE)
        lblQtyC_->setText(GetNodeCaption(currentItem_));
    else if (kind_ == Kind::IMB)
        lblQtyC_->setText(GetNodeCaption2(currentItem_));
}

// Sets a box under gBusy and then restores the earlier value. Called from within tabImp_Click,
// where gBusy is already set, it therefore leaves the guard in place.
void frmExp::setCheck(QCheckBox* box, bool on)
{
    const bool busy = gBusy;
    gBusy = true;
    box->setChecked(on);
    gBusy = busy;
}

// Renews the texts of the exclusion boxes and decides which can be used: only in the scope of the
// whole task, and on the streams tab only for a kind that has streams.
void frmExp::updateVarCheckboxes()
{
    const QList<Kind> kinds = ExportConfiguration::ExclusionKinds(kind_);
    const bool whole = config_.mode() == kScopeTask;
    for (int b = 0; b < kinds.size() && b < 3; ++b) {
        const Kind k = kinds.at(b);
        QCheckBox* box = chkExclVariable_[b];
        box->setText(KindCode(k) + QStringLiteral(": ") + GetText(2102));
        box->setToolTip(GetText(2101));
        bool enabled = whole && (kind_ != Kind::S || ExportConfiguration::HasStreamsOf(k));
        // What the target refuses is excluded by force. The flag in config_ is set along with the
        // box, because setting the box from code does not run the click handler.
        if (config_.TargetRefusesKind(k)) {
            setCheck(box, true);
            config_.SetOut(k, true);
            enabled = false;
        }
        box->setEnabled(enabled);
    }
    if (!kinds.isEmpty())
        lblMeasure_->setText(chkExclVariable_[0]->text());
    // The same rule for the values M, C and E. The box is locked as well, so the user cannot bring
    // back a value the target refuses. Writing by index requires that outValues already has the
    // entry.
    for (int b = 0; b < 3; ++b) {
        if (!config_.TargetRefusesValue(b))
            continue;
        setCheck(chkExclValue_[b], true);
        config_.outValues[b] = 1;
        chkExclValue_[b]->setEnabled(false);
    }
}

// ---- Exclusions and basis ----------------------------------------------------

void frmExp::chkExclVariable_Click(int box)
{
    // On the RE tab the flag is switched by the second grid's box instead, in
    // chkExclVariableC_Click.
    if (gBusy || kind_ == Kind::RE)
        return;
    const QList<Kind> kinds = ExportConfiguration::ExclusionKinds(kind_);
    if (box < kinds.size())
        config_.SetOut(kinds.at(box), chkExclVariable_[box]->isChecked());
}

void frmExp::chkExclVariableC_Click()
{
    if (gBusy || !secondVisible_)
        return;
    config_.SetOut(kind_ == Kind::RE ? Kind::RE : Kind::C, chkExclVariableC_->isChecked());
    // The basis matters only while concentrations are exported, so checking this box hides the
    // basis box and clearing it can bring it back.
    setCBase();
}

void frmExp::chkExclValue_Click(int box)
{
    if (gBusy || box < 0 || box >= config_.outValues.size())
        return;
    config_.outValues[box] = chkExclValue_[box]->isChecked() ? 1 : 0;
}

// Shows the basis box only on the streams tab, for a stream with concentrations that are not
// excluded. Once an entry is selected it is kept, so a user's choice survives moves between rows
// and tabs.
void frmExp::setCBase()
{
    const bool shown = kind_ == Kind::S && secondVisible_ && !chkExclVariableC_->isChecked() &&
                       !ExportConfiguration::IsEnergyStream(currentItem_) && cboCBase_->isEnabled();
    lblCBase_->setVisible(shown);
    cboCBase_->setVisible(shown);
    if (!shown || cboCBase_->currentIndex() >= 0)
        return;
    const int c = ExportConfiguration::KindPosition(Kind::C);
    // OutOfExport holds exclusion flags by kind position and, in a slot of its own, the basis. The
    // stored basis is used only if concentrations were not excluded; otherwise the first entry is
    // taken.
    const int position = gTask.OutOfExport.value(c) == 0 ? gTask.OutOfExport.value(kOutOfExportBasis) : 0;
    // A stored position beyond the list falls back to the last entry: 5 with three entries selects
    // 2. The upper bound cannot be negative, since the box is enabled only when it has entries.
    cboCBase_->setCurrentIndex(std::clamp(position, 0, cboCBase_->count() - 1));
}

// ---- Grids -------------------------------------------------------------------

void frmExp::setButtons()
{
    int row = -1, column = -1;
    // GetGridCell is tested first, so the table is not read with row -1 when there is no current
    // cell. A row without a tag gets no unit button.
    const bool has = GetGridCell(grdImp_, row, column) && !main_.At(row, kTagColumn).trimmed().isEmpty();
    grdImp_->setColumnButton(kUnitColumn, has && !(kind_ == Kind::RE || kind_ == Kind::IMB));
}

void frmExp::setButtonsC()
{
    int row = -1, column = -1;
    const bool has = GetGridCell(grdImpC_, row, column) && !second_.At(row, kTagColumn).trimmed().isEmpty();
    grdImpC_->setColumnButton(kUnitColumn, has && ExportConfiguration::IsSecondGridEditable(kind_, currentItem_));
}

// Describes the current row of either grid in the status bar. Without a current cell it takes the
// first row, and a row without a name leaves the panels as they were.
void frmExp::showVariable(bool second)
{
    int row = -1, column = -1;
    EditorGrid* grid = second ? grdImpC_ : grdImp_;
    const StringTable& table = second ? second_ : main_;
    if (!GetGridCell(grid, row, column))
        row = 0;
    const QString name = table.At(row, 0).trimmed();
    if (name.isEmpty())
        return;
    QString description, unit;
    if (second) {
        const int sub = ExportConfiguration::SecondRowItem(kind_, currentItem_, table, row);
        if (kind_ == Kind::S)
            description = GetVariableTextOrBasis(Kind::C, currentItem_, sub);
        else if (kind_ == Kind::RE)
            description = GetVariableTextOrBasis(Kind::RE, FindReactorOfNode(currentItem_), sub);
        unit = ExportConfiguration::DefaultUnit(kind_, currentItem_, true);
    } else {
        const int item = ExportConfiguration::RowItem(kind_, table, row);
        if (IsVariableListKind(kind_))
            description = GetVariableText(kind_, item);
        else if (kind_ == Kind::Q || kind_ == Kind::HTC)
            description = GetVariableText(Kind::E, item);
        else if (kind_ == Kind::RE || kind_ == Kind::IMB)
            description = ValueAt(gTask.Nodes.FullName, item);
        else
            description = GetKindCaption(kind_, true);
        if (!(kind_ == Kind::RE || kind_ == Kind::IMB))
            unit = ExportConfiguration::DefaultUnit(kind_, item, false);
    }
    sbrHelp_->setPanelCaption(1, u' ' + name);
    // A description "Feed" with the unit "kg/s" reads " Feed [kg/s]"; without a unit the brackets
    // are left out.
    sbrHelp_->setPanelCaption(2, u' ' + description + (unit.isEmpty() ? QString() : QStringLiteral(" [") + unit + u']'));
    sbrHelp_->setPanelCaption(3, targetCaption());
}

QString frmExp::targetCaption() const
{
    // The target stays in sight while the other panels name the variable.
    return GetText(979) + QStringLiteral(": ") +
           (gTask.Target.trimmed().isEmpty() ? QStringLiteral(" ") : gTask.Target.trimmed());
}

// Handles a move in the main grid. While the item stays the same, the second grid is left alone;
// when it changes, the old item's second rows are checked and written back first, and only then
// are the new item's rows loaded. previousItem_ must keep the old item until that is done.
void frmExp::rowColChange(int row, int column)
{
    if (gBusy || row < 0 || row > main_.Upper1())
        return;
    // An edit in the second grid of an item being left stays for the check
    // of its rows below; the new item's rows replace it.
    if (editGrid_ == grdImp_ || ExportConfiguration::RowItem(kind_, main_, row) == previousItem_)
        endEdit();
    gGridRow = row;
    gGridCol = column;
    if (IsVariableListKind(kind_))
        LockErrorCellByStatus(grdImp_, main_, 4);
    const int item = ExportConfiguration::RowItem(kind_, main_, row);
    showVariable(false);
    if (item != previousItem_ && secondVisible_) {
        // The item being left keeps the rows of its second grid.
        if (kind_ == Kind::S) {
            if (!ExportConfiguration::IsEnergyStream(previousItem_) &&
                ExportConfiguration::IsSecondGridEditable(kind_, previousItem_)) {
                // Faulty rows stop the move. If the user goes from stream 3 to stream 4 with a bad
                // row in stream 3, the cursor returns to stream 3 and the second grid, which has
                // not been refilled yet, gets the focus with the entries still in it.
                if (!IsGridDataOK(grdImpC_, second_, 4)) {
                    currentItem_ = previousItem_;
                    const int back = rowOfItem(main_, previousItem_);
                    if (back >= 0) {
                        // The guard keeps this move back from running rowColChange again.
                        gBusy = true;
                        grdImp_->setCurrentCell(back, column);
                        gBusy = false;
                    }
                    grdImpC_->setFocus();
                    return;
                }
                config_.WriteBackSecondRows(kind_, previousItem_, second_);
            }
        } else {
            // Kinds other than streams are written back without the check of the rows.
            config_.WriteBackSecondRows(kind_, previousItem_, second_);
        }
    }
    currentItem_ = item;
    // Refilling for the same item would discard entries in second_ that are not written back yet.
    if (item != previousItem_) {
        fillSecondGrid();
        const bool shown = secondVisible_ && !(kind_ == Kind::S && ExportConfiguration::IsEnergyStream(item));
        grdImpC_->setVisible(shown);
        lblQtyC_->setVisible(shown);
        chkExclVariableC_->setVisible(shown);
    }
    previousItem_ = item;
    showSecondCaption();
    setCBase();
    setButtons();
    lastGridMain_ = true;
}

// Handles a move in the second grid. The open edit is ended before subItem_ moves on to the new
// row, and an empty table or an energy stream has no row to move to.
void frmExp::rowColChangeC(int row, int column)
{
    if (gBusy || row < 0 || row > second_.Upper1() || IsEmptyTable(second_))
        return;
    endEdit();
    if (kind_ == Kind::S && ExportConfiguration::IsEnergyStream(currentItem_))
        return;
    gGridRow = row;
    gGridCol = column;
    subItem_ = ExportConfiguration::SecondRowItem(kind_, currentItem_, second_, row);
    if (kind_ == Kind::S && ExportConfiguration::IsSecondGridEditable(kind_, currentItem_))
        LockErrorCellByStatus(grdImpC_, second_, 4);
    showVariable(true);
    setButtonsC();
    lastGridMain_ = false;
}

// Filters a character typed into a tag. False leaves the key to the editor; true means it was
// refused or already inserted here.
bool frmExp::tagKey(EditorGrid& grid, QKeyEvent* event)
{
    if (grid.currentColumn() != kTagColumn || grid.gridModel()->isCellLocked(kTagColumn))
        return false;
    const QString text = event->text();
    // Keys without a single printable character pass through unfiltered: cursor keys have no text,
    // Backspace is 8 and Enter is 13, both below 32. Ctrl combinations such as copy and paste pass
    // as well.
    if (text.size() != 1 || text.at(0).unicode() < 32 || (event->modifiers() & Qt::ControlModifier))
        return false;
    QLineEdit* editor = grid.cellEditor();
    if (!editor)
        return false;
    const int typed = text.at(0).unicode();
    const KeyFilterResult result = FilterSymbolKey(typed);
    if (result.refused()) {
        ApplyKeyFilter(result);
        return true;
    }
    // Selected characters do not count, since typing replaces them: 40 characters with 5 selected
    // leave 35 and the key is accepted, while 40 with none selected beeps.
    if (editor->text().size() - editor->selectedText().size() >= kTagLength) {
        Beep();
        return true;
    }
    // A character the filter left unchanged is typed by the editor in the normal way. Only a
    // converted one is inserted here, replacing any selection, and committed at once.
    if (result.keyCode == typed)
        return false;
    editor->insert(QString(QChar(result.keyCode)));
    grid.commitCurrentCell();
    return true;
}

// Returns false when the text must not be committed. A single refused character rejects the whole
// text, whereas text that is merely too long is cut: 45 accepted characters beep and 40 are kept.
bool frmExp::acceptTagText(EditorGrid& grid, StringTable& table)
{
    // Text that came by no typed key (pasted) passes the tag filter as a whole.
    const QString text = grid.cellText();
    QString accepted;
    bool refused = false;
    for (QChar ch : text) {
        const KeyFilterResult r = FilterSymbolKey(ch.unicode());
        if (r.refused()) {
            refused = true;
            break;
        }
        accepted.append(QChar(r.keyCode));
    }
    if (refused) {
        Beep();
        // The table still holds the last accepted tag, because the commit methods write the cell
        // only after this check.
        grid.setCellText(table.At(grid.currentRow(), kTagColumn));
        return false;
    }
    if (accepted.size() > kTagLength) {
        Beep();
        accepted.truncate(kTagLength);
    }
    if (accepted != text)
        grid.setCellText(accepted);
    return true;
}

// Takes an edited cell of the main grid into main_ and on to config_. A rejected tag ends the
// commit before anything is written.
void frmExp::commitMain(EditorGrid& grid)
{
    int row = -1, column = -1;
    if (!GetGridCell(&grid, row, column) || IsEmptyTable(main_) || row > main_.Upper1())
        return;
    if (column == kTagColumn && !acceptTagText(grid, main_))
        return;
    // Must come before the write below, while main_ still has the cell's old content.
    holdEdit(grid, row, column);
    main_(row, column) = grid.cellText();
    noteEdit(config_.CommitMainCell(kind_, main_, row, column));
    gGridChanged = -1;
    // Whether a row has a tag decides if its unit button is offered, so the button is renewed
    // along with the rows.
    if (column == kTagColumn) {
        grid.refreshRows();
        setButtons();
    }
}

void frmExp::commitSecond(EditorGrid& grid)
{
    int row = -1, column = -1;
    if (!GetGridCell(&grid, row, column) || IsEmptyTable(second_) || row > second_.Upper1())
        return;
    if (column == kTagColumn && !acceptTagText(grid, second_))
        return;
    // As in the main grid, the old content has to be held before second_ is overwritten.
    holdEdit(grid, row, column);
    second_(row, column) = grid.cellText();
    noteEdit(config_.CommitSecondCell(kind_, currentItem_, second_, row, column));
    gGridChanged = -1;
    if (column == kTagColumn) {
        grid.refreshRows();
        setButtonsC();
    }
}

// Tells the grids apart by address; a grid other than grdImpC_ is treated as the main grid. The
// second grid's cells also need currentItem_ to be identified.
DefinitionTabs::HeldCell frmExp::holdCell(const EditorGrid& grid, int row, int column) const
{
    return &grid == grdImpC_ ? ExportConfiguration::HoldSecondCell(kind_, currentItem_, second_, row, column)
                             : ExportConfiguration::HoldMainCell(kind_, main_, row, column);
}

// Builds the table afresh from config_, not from the rows on display, so entries that have not
// been committed are not in it.
void frmExp::fillStoredTable(const EditorGrid& grid, StringTable& table) const
{
    if (&grid == grdImpC_)
        config_.FillSecondTable(kind_, currentItem_, table);
    else
        config_.FillRates(kind_, table);
}

// ---- Pickers -----------------------------------------------------------------

void frmExp::grdImp_ButtonClick(int row, int column)
{
    if (row < 0 || row > main_.Upper1() || IsEmptyTable(main_))
        return;
    const int item = ExportConfiguration::RowItem(kind_, main_, row);
    if (column == 1 && IsVariableListKind(kind_)) {
        if (!pickType(main_, row))
            return;
        grdImp_->refreshRows();
        // The chosen type is committed directly in the next line, so no edit may remain open for
        // endEdit to commit again.
        editGrid_ = nullptr;
        config_.CommitMainCell(kind_, main_, row, 1);
        return;
    }
    if (column != kUnitColumn)
        return;
    if (main_(row, kTagColumn).trimmed().isEmpty() || kind_ == Kind::RE || kind_ == Kind::IMB) {
        Beep();
        return;
    }
    QString unit = main_(row, kUnitColumn).trimmed();
    // A cancelled picker returns false and leaves the row untouched.
    if (!PickDefinitionUnit(kind_, item, true, unit))
        return;
    main_(row, kUnitColumn) = unit;
    grdImp_->refreshRows();
    // The tag is composed only once the new unit is in the row; the second refresh then shows the
    // result.
    config_.ComposeMainTag(kind_, main_, row);
    grdImp_->refreshRows();
}

void frmExp::grdImpC_ButtonClick(int row, int column)
{
    if (row < 0 || row > second_.Upper1() || IsEmptyTable(second_))
        return;
    if (column == 1 && kind_ == Kind::S &&
        ExportConfiguration::IsSecondGridEditable(kind_, currentItem_)) {
        if (!pickType(second_, row))
            return;
        grdImpC_->refreshRows();
        editGrid_ = nullptr;
        config_.CommitSecondCell(kind_, currentItem_, second_, row, 1);
        return;
    }
    if (column != kUnitColumn)
        return;
    if (kind_ == Kind::IMB || second_(row, kTagColumn).trimmed().isEmpty()) {
        Beep();
        return;
    }
    const bool stream = kind_ == Kind::S;
    // A row without a unit of its own opens the picker at the item's default unit.
    QString current = second_(row, kUnitColumn).trimmed();
    if (current.isEmpty())
        current = ExportConfiguration::DefaultUnit(kind_, currentItem_, true);
    QString chosen;
    if (!AskPicker(stream ? PickCode::CU : PickCode::REU, current, chosen))
        return;
    second_(row, kUnitColumn) = chosen;
    config_.ComposeSecondTag(kind_, currentItem_, second_, row);
    grdImpC_->refreshRows();
}

// Column widths as shares of the grid's width; the second grid takes the
// main grid's.
const double* frmExp::columnShares() const
{
    // One share per column, adding up to 1.00; a grid 1000 pixels wide gives the tag column 220.
    // The array is static because a pointer to it is returned, and a new column needs a share here
    // too.
    static const double kShares[] = {0.18, 0.09, 0.15, 0.14, 0.10, 0.22, 0.12};
    return kShares;
}

int frmExp::columnCount() const
{
    return kColumns;
}

// ---- OK, Excel and closing ---------------------------------------------------

bool frmExp::checkEntries()
{
    const std::optional<ExportConfigFault> fault = config_.Validate();
    // Remembered even when the check fails; fillEditor uses it to choose the tab to start with.
    gEdit.GridKind = KindCode(kind_);
    if (!fault)
        return true;
    // The tab with the fault is loaded first, as the fault's row numbers apply to that tab's
    // tables. A negative secondRow means that the fault lies in the main grid.
    tabImp_Click(fault->tab);
    if (fault->secondRow < 0) {
        grdImp_->setCurrentCell(fault->row, fault->column);
        ShowError(fault->message, GetFormCaption(false, true));
        grdImp_->setFocus();
        grdImp_->setCurrentCell(fault->row, fault->column);
        return false;
    }
    // The main row must be selected before the second one: the move fills the second grid with
    // that item's rows, and secondRow counts within them.
    grdImp_->setCurrentCell(fault->row, 0);
    grdImpC_->setCurrentCell(fault->secondRow, fault->column);
    ShowError(fault->message, GetFormCaption(false, true));
    grdImpC_->setFocus();
    grdImpC_->setCurrentCell(fault->secondRow, fault->column);
    return false;
}

// Hands the exclusions and the basis over to the task.
void frmExp::acceptEntries()
{
    config_.AcceptOuts();
    const int chosen = cboCBase_->currentIndex() < 0 ? -2 : cboCBase_->currentData().toInt();
    // Padded with 0, which stands for not excluded, so that the slot of the basis exists before it
    // is written by index.
    while (gTask.OutOfExport.size() < kOutOfExportCount)
        gTask.OutOfExport.append(0);
    gTask.OutOfExport[kOutOfExportBasis] = config_.BasisAfterOk(cboCBase_->isEnabled(), chosen);
}

void frmExp::cmdExcel_Click()
{
    const QString title = GetText(1635) + scopeSuffix(QStringLiteral(" "));
    // The workbook is written with the boxes as they now stand. The flags are put back afterwards,
    // so that a later Cancel still leaves the task's exclusions unchanged.
    config_.AcceptOuts();
    writeDefinitionWorkbook(title);
    config_.RestoreOuts();
}

QString frmExp::questionTitle() const
{
    return GetFormCaption(false, true);
}

void ShowExportConfiguration()
{
    if (ExportConfiguration::HasTooFewItems()) {
        ShowError(GetText(893), GetFormCaption(false, true));
        // Reported as a cancellation, because no form was opened and nothing can have been
        // changed.
        gCancelled = true;
        return;
    }
    QWidget* parent = QApplication::activeWindow();
    // The form is a local object and is destroyed on return, so it must not be used after run()
    // has ended.
    frmExp form(parent);
    form.run();
}

// Ties each form name to the function that shows the form. The names are plain strings, so a
// changed spelling here is not noticed by the compiler.
void registerExchangeForms()
{
    registerModalForm(QStringLiteral("frmExp"), ShowExportConfiguration);
    registerModalForm(QStringLiteral("frmMan"), ShowManualInputs);
    registerModalForm(QStringLiteral("frmImp3"), ShowEnblocUpdate);
    registerModalForm(QStringLiteral("frmImp"), ShowImportDefinitions);
    registerModalForm(QStringLiteral("frmImp2"), ShowCycleImport);
}

}  // namespace voran
