#include "exchange/ui/import_definition_editor.h"
#include "exchange/ui/definition_dialog_parts.h"
#include "exchange/ui/definition_unit_pickers.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "exchange/source_check.h"
#include "exchange/source_connections.h"
#include "exchange/variable_listings.h"
#include "solver/solver.h"
#include "sources/sources.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/editor_status_bar.h"
#include "ui/editors/grid_routines.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QAbstractItemView>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

constexpr int kHelpContext = 30;
constexpr int kColumns = kImportGridColumns;
constexpr int kFormWidth = 15000;
const QString kRateKind = QStringLiteral("IMP");
const QString kConcKind = QStringLiteral("IMPC");

QListWidget* NamedList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->hide();
    return list;
}

}  // namespace

frmImp::frmImp(QWidget* parent) : DefinitionDialog(parent)
{
    setObjectName(QStringLiteral("frmImp"));
    setTitleText(QStringLiteral("Import"));
    buildForm();
}

frmImp::~frmImp() = default;

void frmImp::buildForm()
{
    buildMainGrid();
    buildSecondGrid();
    lstCmd_ = NamedList(pnlPage_, "lstCmd");
    lstCCmd_ = NamedList(pnlPage_, "lstCCmd");
    layOutPage(475, 525, nullptr, nullptr);

    QWidget* pctButtons = newButtonPanel();
    cmdCheck_ = newPanelButton(pctButtons, "cmdCheck");
    cmdEnbloc_ = newPanelButton(pctButtons, "cmdEnbloc");
    cmdExcel_ = newPanelButton(pctButtons, "cmdExcel");
    QVBoxLayout* side = startButtonPanel(pctButtons);
    side->addSpacing(TwipsToPixels(240));
    side->addWidget(cmdCheck_);
    side->addWidget(cmdEnbloc_);
    side->addStretch(1);
    endButtonPanel(side);

    buildStatusBar();
    layOutForm(pctButtons, buildTagPanel());

    connect(cmdCheck_, &QPushButton::clicked, this, &frmImp::cmdCheck_Click);
    connect(cmdEnbloc_, &QPushButton::clicked, this, &frmImp::cmdEnbloc_Click);
    connect(cmdExcel_, &QPushButton::clicked, this, &frmImp::cmdExcel_Click);
    for (QListWidget* list : {lstCmd_, lstCCmd_}) {
        connect(list, &QListWidget::itemClicked, this,
                [this, list](QListWidgetItem* item) {
                    importMode_ = list == lstCmd_ ? kRateKind : kConcKind;
                    lstCmd_Choose(list->row(item));
                });
        list->installEventFilter(this);
    }
    grdImp_->viewport()->installEventFilter(this);
    grdImpC_->viewport()->installEventFilter(this);
    setMinimumSize(TwipsToPixels(10000), TwipsToPixels(4500));
}

// ---- Loading ---------------------------------------------------------------------

void frmImp::fillEditor()
{
    startFill(kHelpContext);
    LoadSources(QString());
    LoadOneListView();
    defs_.Load(gEdit.Kind, gEdit.Index);
    const bool whole = defs_.mode() == kScopeTask;
    cmdCheck_->setVisible(whole);
    cmdEnbloc_->setVisible(whole);
    current_ = previous_ = component_ = 0;

    gBusy = true;
    fillTabBar();
    const int first = defs_.InitialTab(gEdit.GridKind);
    tabImp_->setCurrentIndex(first);
    gBusy = false;
    importMode_.clear();
    tabImp_Click(first);

    int height = 7200;
    if (whole) {
        const TaskModel& t = gTask;
        const int m = std::max({t.Streams.Count, t.Temperatures.Count, t.Pressures.Count, t.Wetnesses.Count,
                                t.Roughnesses.Count, t.Auxiliaries.Count});
        height = HeightForRows(height, m + t.Components.Count + 3, 20, 23);
    }
    setFormSize(kFormWidth, std::max(height, 6000));
}

void frmImp::describeForm()
{
    setScopeTitle(945);
    captionTabs();
    describeSharedControls();
    grdImp_->setToolTip(GetText(74));
    grdImpC_->setToolTip(GetText(74));
    lblQty_->setText(GetText(952));
    cmdCheck_->setText(GetText(1966));
    cmdCheck_->setToolTip(GetText(2072));
    cmdEnbloc_->setText(GetText(2062));
    cmdEnbloc_->setToolTip(GetText(2073));
    lblCode_->setText(GetText(953));
    lblTag_->setText(GetText(9640));
    cboCode_->setToolTip(GetText(9641));
    txtFind_->setToolTip(GetText(231));
    for (QTreeWidget* list : lvwTag_)
        list->setToolTip(GetText(73));
    // The source lines line up their kind words in the list's own fixed-pitch font.
    cboCode_->setFont(codeFont_);
    cboCode_->view()->setFont(codeFont_);
    setCaptions();
    sbrHelp_->setPanelCaption(1, QStringLiteral(" "));
    sbrHelp_->setPanelCaption(2, QString());
    sbrHelp_->setPanelCaption(3, QStringLiteral(" "));
}

void frmImp::firstActivation()
{
    if (gSources.Count > 0) {
        FillCboCode();
        // A tall tag list lets the source list drop down as far.
        const int rows = tagList(0)->height() / std::max(1, grdImp_->rowHeightPx());
        if (rows > 6)
            cboCode_->setMaxVisibleItems(rows + 5);
    }
    gBusy = false;
    exportLookup_ = OpenExportTagLookup();
    if (!IsEmptyTable(rates_)) {
        positioning_ = true;
        grdImp_->setFocus();
        grdImp_->setCurrentCell(0, ImpCol::Type);
        rowColChange(0, ImpCol::Type);
        positioning_ = false;
    }
    if (cboCode_->count() > 0 && cboCode_->currentIndex() < 0)
        cboCode_->setCurrentIndex(0);
    QTreeWidget* list = visibleTagList();
    if (list && list->topLevelItemCount() > 0 && list->selectedItems().isEmpty())
        list->setCurrentItem(list->topLevelItem(0));
    gBusy = false;
}

// ---- Tabs --------------------------------------------------------------------------

void frmImp::tabImp_Click(int tab)
{
    if (tab < 0 || tab >= defs_.tabs().size())
        return;
    hideTagList(lstCmd_);
    hideTagList(lstCCmd_);
    // The stream being left keeps its concentration rows, a cell left with a
    // text the task refused as the task holds it.
    if (editGrid_ == grdImpC_)
        endEdit();
    editGrid_ = nullptr;
    if (kind_ == Kind::S && concUsed_ && ImportDefinitions::IsConcEditable(current_))
        ImportDefinitions::WriteConcArray(current_, conc_);
    const bool busy = gBusy;
    gBusy = true;
    enterTab(tab);
    concUsed_ = ImportDefinitions::ConcentrationsUsed(kind_);
    defs_.FillRates(kind_, rates_);
    setUpGrid();
    current_ = previous_ = ImportDefinitions::RowItem(kind_, rates_, 0);
    component_ = 0;
    fillConcGrid();
    setCaptions();
    sizeColumns(grdImp_);
    sizeColumns(grdImpC_);
    gBusy = busy;
    if (!IsEmptyTable(rates_)) {
        const bool positioning = positioning_;
        positioning_ = true;
        grdImp_->setCurrentCell(0, ImpCol::Type);
        rowColChange(0, ImpCol::Type);
        positioning_ = positioning;
    }
}

void frmImp::setUpGrid()
{
    DescGridColumns(grdImp_, rates_, GridKind::ImportRates, kColumns);
    grdImp_->setTable(&rates_);
    grdImp_->setColumns(grdImp_->gridModel()->columns(), {0});
    for (int c = 0; c < kColumns; ++c)
        grdImp_->setColumnLocked(c, c == ImpCol::Name || c == ImpCol::Source);
    grdImp_->setColumnButton(ImpCol::Type, true);
    grdImp_->setColumnAlignment(ImpCol::Value, Qt::AlignRight | Qt::AlignVCenter);
    grdImp_->setColumnAlignment(ImpCol::Error, Qt::AlignHCenter | Qt::AlignVCenter);
    grdImp_->setColumnAlignment(ImpCol::Threshold, Qt::AlignHCenter | Qt::AlignVCenter);
    grdImp_->setFirstEditColumn(0);
    grdImp_->setApproxCount(ItemRowCount(rates_));
    grdImp_->refreshRows();
}

void frmImp::fillConcGrid()
{
    if (editGrid_ == grdImpC_)
        editGrid_ = nullptr;
    const bool shown = concUsed_ && !ImportDefinitions::IsEnergyStream(current_) && current_ > 0;
    if (shown)
        ImportDefinitions::FillConcentrations(current_, conc_);
    else
        conc_ = EmptyStringTable(kColumns);
    DescGridColumns(grdImpC_, conc_, GridKind::ImportConcentrations, kColumns);
    grdImpC_->setTable(&conc_);
    grdImpC_->setColumns(grdImpC_->gridModel()->columns(), {0});
    const bool editable = ImportDefinitions::IsConcEditable(current_);
    for (int c = 0; c < kColumns; ++c)
        grdImpC_->setColumnLocked(c, c == ImpCol::Name || c == ImpCol::Source || !editable);
    grdImpC_->setColumnButton(ImpCol::Type, editable);
    grdImpC_->setColumnAlignment(ImpCol::Value, Qt::AlignRight | Qt::AlignVCenter);
    grdImpC_->setColumnAlignment(ImpCol::Error, Qt::AlignHCenter | Qt::AlignVCenter);
    grdImpC_->setColumnAlignment(ImpCol::Threshold, Qt::AlignHCenter | Qt::AlignVCenter);
    grdImpC_->setFirstEditColumn(0);
    SetGridBackground(grdImpC_, editable);
    grdImpC_->setApproxCount(ItemRowCount(conc_));
    grdImpC_->refreshRows();
    lblQtyC_->setVisible(shown);
    grdImpC_->setVisible(shown);
    if (shown)
        lblQtyC_->setText(GetConcentrationHeader(current_, false));
    component_ = shown ? ImportDefinitions::RowComponent(conc_, 0) : 0;
    sizeColumns(grdImpC_);
}

void frmImp::setCaptions()
{
    const bool conc = gTask.Components.Count >= 2;
    for (int c = 0; c < kColumns; ++c) {
        grdImp_->setColumnCaption(c, ImportDefinitions::ColumnCaption(kind_, c));
        if (conc)
            grdImpC_->setColumnCaption(c, ImportDefinitions::ConcColumnCaption(c));
    }
}

// ---- Row changes -------------------------------------------------------------------

void frmImp::rowColChange(int row, int column)
{
    if (gBusy || row < 0 || IsEmptyTable(rates_) || row > rates_.Upper1())
        return;
    // An edit of the concentrations of a stream being left stays for the
    // check of its rows below.
    if (editGrid_ == grdImp_ || ImportDefinitions::RowItem(kind_, rates_, row) == previous_)
        endEdit();
    gGridRow = row;
    gGridCol = column;
    if (!positioning_)
        importMode_ = kRateKind;
    // The concentration grid refilled below follows this row: its own row
    // change leaves the panel to this one.
    rowChangeMarker_ = QStringLiteral("R");
    current_ = ImportDefinitions::RowItem(kind_, rates_, row);
    LockErrorCellByStatus(grdImp_, rates_, 4);
    SetImportTag(rates_(row, ImpCol::Source), rates_(row, ImpCol::Tag), kind_, current_, 0);
    if (current_ != previous_ && kind_ == Kind::S && concUsed_) {
        if (!IsEmptyTable(conc_) && ImportDefinitions::IsConcEditable(previous_)) {
            // A stream whose concentration rows are invalid cannot be left.
            if (!IsGridDataOK(grdImpC_, conc_, 4)) {
                current_ = previous_;
                const int back = rowOfItem(rates_, previous_);
                if (back >= 0) {
                    gBusy = true;
                    ShowGridRow(grdImp_, back, rates_.Upper1());
                    grdImp_->setCurrentCell(back, column);
                    gBusy = false;
                }
                grdImpC_->setFocus();
                rowChangeMarker_.clear();
                return;
            }
            endEdit();
            ImportDefinitions::WriteConcArray(previous_, conc_);
        }
        previous_ = current_;
        fillConcGrid();
        setCaptions();
    }
    previous_ = current_;
    SetButtons();
    // Row changes of the concentration grid that this one caused are over.
    rowChangeMarker_.clear();
    if (!positioning_)
        importMode_ = kRateKind;
}

void frmImp::rowColChangeC(int row, int column)
{
    if (gBusy || row < 0 || IsEmptyTable(conc_) || row > conc_.Upper1())
        return;
    endEdit();
    gGridRow = row;
    gGridCol = column;
    component_ = ImportDefinitions::RowComponent(conc_, row);
    if (ImportDefinitions::IsConcEditable(current_))
        LockErrorCellByStatus(grdImpC_, conc_, 4);
    if (rowChangeMarker_.isEmpty())
        SetImportTag(conc_(row, ImpCol::Source), conc_(row, ImpCol::Tag), Kind::C, current_, component_);
    if (rowChangeMarker_.isEmpty() && !positioning_)
        importMode_ = kConcKind;
    SetButtons();
}

// ---- Buttons of the cells ------------------------------------------------------------

void frmImp::SetButtons()
{
    int row = -1, column = -1;
    if (GetGridCell(grdImp_, row, column) && !IsEmptyTable(rates_)) {
        const bool hasSource = !rates_.At(row, ImpCol::Source).trimmed().isEmpty();
        const bool tag = hasSource || (!GetSelTag().isEmpty() && current_ > 0);
        grdImp_->setColumnButton(ImpCol::Tag, tag);
        grdImp_->setColumnButton(ImpCol::Unit, tag);
        grdImp_->setColumnButton(ImpCol::Flag, tag);
        // The reference button serves every stream row, so that a stream
        // without source and tag can still take a reference.
        grdImp_->setColumnButton(ImpCol::Reference, kind_ == Kind::S);
    }
    if (concUsed_ && !ImportDefinitions::IsEnergyStream(current_) && GetGridCell(grdImpC_, row, column) &&
        !IsEmptyTable(conc_)) {
        const bool editable = ImportDefinitions::IsConcEditable(current_);
        const bool hasSource = !conc_.At(row, ImpCol::Source).trimmed().isEmpty();
        const bool tag = editable && (hasSource || !GetSelTag().isEmpty());
        grdImpC_->setColumnButton(ImpCol::Tag, tag);
        grdImpC_->setColumnButton(ImpCol::Unit, tag);
        grdImpC_->setColumnButton(ImpCol::Flag, tag);
        grdImpC_->setColumnButton(ImpCol::Reference, false);
        SetGridBackground(grdImpC_, editable);
    }
}

void frmImp::grdImp_ButtonClick(int row, int column)
{
    if (row < 0 || IsEmptyTable(rates_) || row > rates_.Upper1())
        return;
    importMode_ = kRateKind;
    const int variable = ImportDefinitions::RowItem(kind_, rates_, row);
    QString chosen;
    switch (column) {
    case ImpCol::Type:
        if (!pickType(rates_, row))
            return;
        editGrid_ = nullptr;
        ImportDefinitions::CommitRateCell(kind_, rates_, row, ImpCol::Type);
        LockErrorCellByStatus(grdImp_, rates_, 4);
        break;
    case ImpCol::Tag:
        showTagList(grdImp_, lstCmd_);
        return;
    case ImpCol::Unit: {
        QString unit = rates_(row, ImpCol::Unit).trimmed();
        if (!PickDefinitionUnit(kind_, variable, false, unit))
            return;
        rates_(row, ImpCol::Unit) = unit;
        if (!rates_(row, ImpCol::Source).trimmed().isEmpty())
            ImportDefinitions::WriteRateImport(kind_, rates_, row);
        break;
    }
    case ImpCol::Flag:
        if (rates_(row, ImpCol::Tag).trimmed().isEmpty()) {
            Beep();
            return;
        }
        if (!AskPicker(PickCode::LV, rates_(row, ImpCol::Flag), chosen))
            return;
        rates_(row, ImpCol::Flag) = chosen.trimmed().isEmpty() ? QString() : QStringLiteral("L");
        ImportDefinitions::WriteRateImport(kind_, rates_, row);
        break;
    case ImpCol::Reference: {
        if (kind_ != Kind::S) {
            Beep();
            return;
        }
        QString reference = rates_(row, ImpCol::Reference);
        if (!pickReference(variable, reference))
            return;
        ImportDefinitions::SetRateReference(kind_, rates_, row, reference);
        break;
    }
    default:
        return;
    }
    gGridChanged = -1;
    RefreshGridRows(grdImp_, rates_);
    SetButtons();
}

void frmImp::grdImpC_ButtonClick(int row, int column)
{
    if (row < 0 || IsEmptyTable(conc_) || row > conc_.Upper1())
        return;
    importMode_ = kConcKind;
    if (!ImportDefinitions::IsConcEditable(current_)) {
        Beep();
        return;
    }
    QString chosen;
    switch (column) {
    case ImpCol::Type:
        if (!pickType(conc_, row))
            return;
        editGrid_ = nullptr;
        ImportDefinitions::CommitConcCell(current_, conc_, row, ImpCol::Type);
        LockErrorCellByStatus(grdImpC_, conc_, 4);
        break;
    case ImpCol::Tag:
        showTagList(grdImpC_, lstCCmd_);
        return;
    case ImpCol::Unit: {
        const QString unit = conc_(row, ImpCol::Unit).trimmed();
        if (!AskPicker(PickCode::CU, unit.isEmpty() ? gTask.Units.Concentration : unit, chosen))
            return;
        conc_(row, ImpCol::Unit) = chosen.trimmed();
        if (!conc_(row, ImpCol::Source).trimmed().isEmpty())
            ImportDefinitions::WriteConcImport(current_, conc_, row);
        break;
    }
    case ImpCol::Flag:
        if (conc_(row, ImpCol::Tag).trimmed().isEmpty()) {
            Beep();
            return;
        }
        if (!AskPicker(PickCode::LV, conc_(row, ImpCol::Flag), chosen))
            return;
        conc_(row, ImpCol::Flag) = chosen.trimmed().isEmpty() ? QString() : QStringLiteral("L");
        ImportDefinitions::WriteConcImport(current_, conc_, row);
        break;
    default:
        Beep();
        return;
    }
    gGridChanged = -1;
    RefreshGridRows(grdImpC_, conc_);
    SetButtons();
}

bool frmImp::pickReference(int variable, QString& reference)
{
    // The picker lists the measured variables; the row's own is left out.
    gSelectionSaved = gSelection;
    gSelection = SelectionRequest {};
    gSelection.Code = PickCode::MVARStar;
    gSelection.Id = reference;
    gSelection.ItemIndex = variable;
    gCancelled = true;
    const bool taken = messages().showModal(QStringLiteral("frmSelec")) && !gCancelled;
    const QString chosen = gSelection.Id;
    gSelection = gSelectionSaved;
    if (!taken)
        return false;
    reference = chosen.trimmed();
    return true;
}

// ---- Tag drop-down -----------------------------------------------------------------------

void frmImp::showTagList(EditorGrid* grid, QListWidget* list)
{
    int row = -1, column = -1;
    if (!GetGridCell(grid, row, column))
        return;
    const StringTable& table = grid == grdImp_ ? rates_ : conc_;
    list->clear();
    list->addItems(ImportDefinitions::TagEntries(table, row, GetSelTag()));
    list->setCurrentRow(0);
    grid->setCurrentCell(row, ImpCol::Tag);
    PlaceControlOverGridCell(grid, list, ImpCol::Tag);
    const int rows = list->count();
    list->resize(std::max(list->width(), grid->columnWidthPx(ImpCol::Tag)),
                 rows * std::max(list->sizeHintForRow(0), 12) + 2 * list->frameWidth() + 2);
    list->show();
    list->raise();
    list->setFocus();
    EnableControls(false);
}

void frmImp::hideTagList(QListWidget* list)
{
    if (!list->isVisible())
        return;
    list->hide();
    EnableControls(true);
    (list == lstCmd_ ? grdImp_ : grdImpC_)->setFocus();
}

void frmImp::lstCmd_Choose(int entry)
{
    const bool rate = importMode_ != kConcKind;
    QListWidget* list = rate ? lstCmd_ : lstCCmd_;
    EditorGrid* grid = rate ? grdImp_ : grdImpC_;
    StringTable& table = rate ? rates_ : conc_;
    int row = -1, column = -1;
    if (entry >= 0 && entry < list->count() && GetGridCell(grid, row, column) && !IsEmptyTable(table)) {
        const QString text = list->item(entry)->text();
        const bool changed = rate ? ImportDefinitions::ChooseRateTag(kind_, table, row, text, GetSelSrc())
                                  : ImportDefinitions::ChooseConcTag(current_, table, row, text, GetSelSrc());
        if (changed) {
            gGridChanged = -1;
            RefreshGridRows(grid, table);
        }
    }
    hideTagList(list);
    SetButtons();
}

bool frmImp::tagListKey(QListWidget* list, QKeyEvent* event)
{
    importMode_ = list == lstCmd_ ? kRateKind : kConcKind;
    if (event->key() == Qt::Key_Escape) {
        hideTagList(list);
        return true;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        lstCmd_Choose(list->currentRow());
        return true;
    }
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        return false;
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).isLetterOrNumber()) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
                list->setCurrentRow(i);
                lstCmd_Choose(i);
                return true;
            }
        }
        return true;
    }
    Beep();
    return true;
}

void frmImp::EnableControls(bool enabled)
{
    // While a tag drop-down is open only it takes input.
    for (QWidget* w : {static_cast<QWidget*>(grdImp_), static_cast<QWidget*>(grdImpC_),
                       static_cast<QWidget*>(tabImp_), static_cast<QWidget*>(okButton()),
                       static_cast<QWidget*>(helpButton())})
        w->setEnabled(enabled);
}

bool frmImp::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == lstCmd_ || watched == lstCCmd_) && event->type() == QEvent::KeyPress)
        return tagListKey(static_cast<QListWidget*>(watched), static_cast<QKeyEvent*>(event));
    if ((watched == lstCmd_ || watched == lstCCmd_) && event->type() == QEvent::FocusOut) {
        auto* list = static_cast<QListWidget*>(watched);
        // Leaving the list closes it, unless a picker of its own took the focus.
        if (list->isVisible() && QApplication::activeModalWidget() == this)
            hideTagList(list);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == grdImp_ || watched == grdImp_->viewport())
            importMode_ = kRateKind;
        else if (watched == grdImpC_ || watched == grdImpC_->viewport())
            importMode_ = kConcKind;
    }
    if (watched == txtFind_ && event->type() == QEvent::KeyPress)
        keyBuffer_ = txtFind_->text();
    if (watched == txtFind_ && event->type() == QEvent::KeyRelease)
        txtFind_KeyUp();
    if (watched == cboCode_ && event->type() == QEvent::Resize)
        setSourceLineTexts();
    if (watched == lblTag_ && event->type() == QEvent::Resize)
        sizeTagColumn(visibleTagList());
    return DefinitionDialog::eventFilter(watched, event);
}

// ---- Typed cells ---------------------------------------------------------------------------

void frmImp::commitMain(EditorGrid& grid)
{
    int row = -1, column = -1;
    if (!GetGridCell(&grid, row, column) || IsEmptyTable(rates_) || row > rates_.Upper1())
        return;
    holdEdit(grid, row, column);
    rates_(row, column) = grid.cellText();
    noteEdit(ImportDefinitions::CommitRateCell(kind_, rates_, row, column));
    gGridChanged = -1;
    if (column == ImpCol::Type)
        LockErrorCellByStatus(grdImp_, rates_, 4);
    if (column == ImpCol::Tag || column == ImpCol::Type)
        SetButtons();
}

void frmImp::commitSecond(EditorGrid& grid)
{
    int row = -1, column = -1;
    if (!GetGridCell(&grid, row, column) || IsEmptyTable(conc_) || row > conc_.Upper1())
        return;
    holdEdit(grid, row, column);
    conc_(row, column) = grid.cellText();
    if (!ImportDefinitions::IsConcEditable(current_))
        return;
    noteEdit(ImportDefinitions::CommitConcCell(current_, conc_, row, column));
    gGridChanged = -1;
    if (column == ImpCol::Type)
        LockErrorCellByStatus(grdImpC_, conc_, 4);
    if (column == ImpCol::Tag || column == ImpCol::Type)
        SetButtons();
}

DefinitionTabs::HeldCell frmImp::holdCell(const EditorGrid& grid, int row, int column) const
{
    return &grid == grdImpC_ ? ImportDefinitions::HoldConcCell(current_, conc_, row, column)
                             : ImportDefinitions::HoldMainCell(kind_, rates_, row, column);
}

void frmImp::fillStoredTable(const EditorGrid& grid, StringTable& table) const
{
    // The concentration grid shows the previous stream's rows until the row
    // change that leaves that stream has checked them.
    if (&grid == grdImpC_)
        ImportDefinitions::FillConcentrations(previous_, table);
    else
        defs_.FillRates(kind_, table);
}

// ---- OK, Check, En bloc, Excel and closing -----------------------------------------------

bool frmImp::checkEntries()
{
    const std::optional<ImportDefinitionFault> fault = defs_.Validate();
    if (!fault) {
        gEdit.GridKind = KindCode(kind_);
        return true;
    }
    tabImp_Click(fault->tab);
    gBusy = true;
    ShowGridRow(grdImp_, fault->row, rates_.Upper1());
    grdImp_->setCurrentCell(fault->row, fault->secondRow < 0 ? fault->column : 0);
    gBusy = false;
    rowColChange(fault->row, fault->secondRow < 0 ? fault->column : 0);
    if (fault->secondRow >= 0) {
        ShowGridRow(grdImpC_, fault->secondRow, conc_.Upper1());
        grdImpC_->setCurrentCell(fault->secondRow, fault->column);
    }
    ShowError(fault->message, GetFormCaption(false, true));
    EditorGrid* grid = fault->secondRow < 0 ? grdImp_ : grdImpC_;
    grid->setFocus();
    grid->setCurrentCell(fault->secondRow < 0 ? fault->row : fault->secondRow, fault->column);
    return false;
}

void frmImp::cmdCheck_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (gRunFiles.InteractiveLog.isEmpty())
        SetResultFileNames(gTaskFile.Folder, gTaskFile.Name);
    const QString log = gRunFiles.InteractiveLog;
    gRunFiles.RunLog = log;
    WriteErrorsWarnings(log, true, SpaceOutText(GetText(712)));
    const bool passed = CheckImportSources(gTask, QString());
    CloseSourceConnections();
    QApplication::restoreOverrideCursor();
    if (passed) {
        ShowInfo(GetText(2070), GetFormCaption(false, true));
        return;
    }
    Beep();
    AppendToLog(log, QStringList {QString(), GetText(1924)});
    BrowseTextFile(log);
}

void frmImp::cmdEnbloc_Click()
{
    gEditAccepted = false;
    messages().showModal(QStringLiteral("frmImp3"));
    if (gEditAccepted) {
        kind_ = Kind::None;
        tabImp_Click(std::max(0, tabImp_->currentIndex()));
    }
}

void frmImp::cmdExcel_Click()
{
    writeDefinitionWorkbook(GetText(945));
}

QString frmImp::questionTitle() const
{
    return windowTitle();
}

void frmImp::unloadEditor()
{
    exportLookup_.reset();
    DefinitionDialog::unloadEditor();
}

const double* frmImp::columnShares() const
{
    // Name, type, value, error, source, tag, unit, threshold, flag, reference.
    static const double kShares[] = {0.10, 0.06, 0.115, 0.08, 0.08, 0.16, 0.08, 0.085, 0.09, 0.13};
    return kShares;
}

int frmImp::columnCount() const
{
    return kColumns;
}

void ShowImportDefinitions()
{
    if (ImportDefinitions::HasTooFewItems()) {
        ShowError(GetText(595), GetFormCaption(false, true));
        gCancelled = true;
        return;
    }
    frmImp form(QApplication::activeWindow());
    form.run();
}

}  // namespace voran
