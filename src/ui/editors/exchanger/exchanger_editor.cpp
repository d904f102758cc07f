/*
 * Runs the dialog that edits one exchanger, the one gEdit.Index selects. fillEditor loads the
 * stored entries into the controls and the two terminal tables into hot_ and cold_, whose
 * addresses the grids are given. entries() gathers everything back into one value, and the checks,
 * the storing and the nested windows all work from that. Terminal cells and stream names change
 * through pickers, which hand their choice back in the global gSelection. gEdit has to be set
 * before the dialog opens, because the captions, the loading and the storing all read it.
 */
#include "ui/editors/exchanger/exchanger_editor.h"

#include "core/core.h"
#include "equations/equations.h"
#include "taskfile/taskfile.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/grid_routines.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/key_field_filter.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace voran {

namespace {

// Both grids share this kind. The tables in grid_kinds.cpp give it a fixed first column, two
// visible rows and a key rule that lets only Enter through.
constexpr GridKind kGridKind = GridKind::Terminals;
constexpr int kHelpContext = 19;

// Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter, so both have
// to be tested.
bool IsEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

// Only the controls and their connections are made here. Values arrive in fillEditor and texts in
// describeForm, so neither gEdit nor the task is read yet.
frmExch::frmExch(QWidget* parent) : EditorDialog(parent)
{
    setObjectName(QStringLiteral("frmExch"));
    buildControls();
}

void frmExch::buildControls()
{
    const EditorPanels panels = AddEditorPanels(this);
    QWidget* pctParam = panels.param;

    lblExchName_ = NamedControl<QLabel>(pctParam, "lblExchName");
    lblExchName1_ = NamedControl<QLabel>(pctParam, "lblExchName1");
    QFont heading = lblExchName1_->font();
    heading.setBold(true);
    lblExchName_->setFont(heading);
    lblExchName1_->setFont(heading);
    lblExch_ = NamedControl<QLabel>(pctParam, "lblExch");
    cmdExcelE_ = NamedButton(pctParam, "cmdExcelE");
    cmdExcelE_->setText(QStringLiteral("XLS"));
    lblExchID_ = NamedControl<QLabel>(pctParam, "lblExchID");
    lblExchDesc_ = NamedControl<QLabel>(pctParam, "lblExchDesc");
    lblArea_ = NamedControl<QLabel>(pctParam, "lblArea");
    lblPasses_ = NamedControl<QLabel>(pctParam, "lblPasses");
    txtExchID_ = NamedControl<QLineEdit>(pctParam, "txtExchID");
    txtExchDesc_ = NamedControl<QLineEdit>(pctParam, "txtExchDesc");
    txtArea_ = NamedControl<QLineEdit>(pctParam, "txtArea");
    txtArea_->setAlignment(Qt::AlignRight);
    txtPasses_ = NamedControl<QLineEdit>(pctParam, "txtPasses");
    // Stays hidden and out of the layout: it carries the pass arrangement as a number in text
    // form. fillEditor and the combo box write it, and entries() reads it back.
    txtPasses_->hide();
    cboPasses_ = NamedControl<QComboBox>(pctParam, "cboPasses");
    chkBalanceExch_ = NamedControl<QCheckBox>(pctParam, "chkBalanceExch");
    lblHotStrm_ = NamedControl<QLabel>(pctParam, "lblHotStrm");
    lblHotStrm2_ = NamedControl<QLabel>(pctParam, "lblHotStrm2");
    lblColdStrm_ = NamedControl<QLabel>(pctParam, "lblColdStrm");
    lblColdStrm2_ = NamedControl<QLabel>(pctParam, "lblColdStrm2");
    // The stream names are labels, so they cannot be typed into; the sunken frame makes them look
    // like fields. Their text comes from fillEditor or pickStream.
    for (QLabel* name : {lblHotStrm2_, lblColdStrm2_}) {
        name->setFrameShape(QFrame::Panel);
        name->setFrameShadow(QFrame::Sunken);
        name->setMinimumWidth(TwipsToPixels(1500));
    }
    cmdHotStrm_ = NamedButton(pctParam, "cmdHotStrm");
    cmdColdStrm_ = NamedButton(pctParam, "cmdColdStrm");
    for (QPushButton* b : {cmdHotStrm_, cmdColdStrm_}) {
        b->setText(QStringLiteral("…"));
        b->setFixedWidth(TwipsToPixels(360));
    }
    grdExcH_ = NamedControl<EditorGrid>(pctParam, "grdExcH");
    grdExcC_ = NamedControl<EditorGrid>(pctParam, "grdExcC");
    // Wide enough for the row labels and the method names in full.
    for (EditorGrid* g : {grdExcH_, grdExcC_})
        g->setMinimumWidth(TwipsToPixels(5 * 1800));

    auto* grid = new QGridLayout(pctParam);
    grid->addWidget(lblExchName_, 0, 0);
    grid->addWidget(lblExchName1_, 0, 1, 1, 3);
    auto* exchRow = new QHBoxLayout;
    exchRow->addWidget(lblExch_);
    exchRow->addStretch();
    exchRow->addWidget(cmdExcelE_);
    grid->addLayout(exchRow, 1, 0, 1, 5);
    grid->addWidget(lblExchID_, 2, 0);
    grid->addWidget(lblExchDesc_, 2, 1, 1, 2);
    grid->addWidget(lblArea_, 2, 3);
    grid->addWidget(lblPasses_, 2, 4);
    grid->addWidget(txtExchID_, 3, 0);
    grid->addWidget(txtExchDesc_, 3, 1, 1, 2);
    grid->addWidget(txtArea_, 3, 3);
    grid->addWidget(cboPasses_, 3, 4);
    grid->addWidget(chkBalanceExch_, 4, 3, 1, 2);
    // Each stream takes two layout rows, its name line and then its grid: hot uses 5 and 6, cold 7
    // and 8. The counter ends at 9, an empty row that takes the spare height.
    int row = 5;
    for (auto [label, name, button, streamGrid] :
         {std::tuple {lblHotStrm_, lblHotStrm2_, cmdHotStrm_, grdExcH_},
          std::tuple {lblColdStrm_, lblColdStrm2_, cmdColdStrm_, grdExcC_}}) {
        auto* streamRow = new QHBoxLayout;
        streamRow->addWidget(name);
        streamRow->addWidget(button);
        streamRow->addSpacing(TwipsToPixels(100));
        streamRow->addWidget(label);
        streamRow->addStretch();
        grid->addLayout(streamRow, row++, 0, 1, 5);
        grid->addWidget(streamGrid, row++, 0, 1, 5);
    }
    grid->setRowStretch(row, 1);
    for (int c = 0; c < 5; ++c)
        grid->setColumnStretch(c, 1);

    cmdBalance_ = NamedButton(panels.buttons, "cmdBalance");
    cmdImports_ = NamedButton(panels.buttons, "cmdImports");
    cmdExports_ = NamedButton(panels.buttons, "cmdExports");
    panels.buttonLayout->addSpacing(12);
    for (QPushButton* b : {cmdBalance_, cmdImports_, cmdExports_})
        panels.buttonLayout->addWidget(b);
    panels.buttonLayout->addStretch();

    KeyFieldFilter::install(txtExchID_, [](int code, const QString&) { return FilterKeyForField(QStringLiteral("NAME"), code); });
    KeyFieldFilter::install(txtExchDesc_, [](int code, const QString&) { return FilterKeyForField(QStringLiteral("DESC"), code); });
    InstallValueFieldFilter(txtArea_);
    // Qt calls the event filters of a widget in reverse order of installation, so this dialog sees
    // a key before any filter put on the same widget earlier. That lets eventFilter use Enter for
    // moving between the fields.
    for (QWidget* w : {static_cast<QWidget*>(txtExchID_), static_cast<QWidget*>(txtExchDesc_),
                       static_cast<QWidget*>(txtArea_), static_cast<QWidget*>(cboPasses_)})
        w->installEventFilter(this);

    // A grid has a second view for its fixed columns, and a key can arrive at either one. Both
    // therefore get the event filter and both have in-place editing switched off.
    for (EditorGrid* g : {grdExcH_, grdExcC_}) {
        g->installEventFilter(this);
        g->fixedPane()->installEventFilter(this);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->fixedPane()->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The clicked cell must become the current one first, because pickTerminal is given only
        // the grid and asks it for the cell.
        connect(g, &EditorGrid::buttonClicked, this, [this, g](int row, int column) {
            g->setCurrentCell(row, column);
            pickTerminal(g);
        });
        // The row label is never the current cell.
        connect(g, &EditorGrid::currentCellChanged, this, [g](int row, int column) {
            // Moving to column 1 can raise this signal again, but column 1 fails the test, so the
            // chain ends there. A negative row means there is no current cell and is left alone.
            if (row >= 0 && column == 0)
                g->setCurrentCell(row, 1);
        });
    }
    // Clearing and refilling the combo box in fillEditor also changes its index. Without the gBusy
    // test those passing values, such as -1 or 0, would overwrite the number just loaded into
    // txtPasses_.
    connect(cboPasses_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!gBusy)
            txtPasses_->setText(QString::number(index));
    });
    connect(cmdHotStrm_, &QPushButton::clicked, this, [this] { pickStream(lblHotStrm2_); });
    connect(cmdColdStrm_, &QPushButton::clicked, this, [this] { pickStream(lblColdStrm2_); });
    connect(cmdBalance_, &QPushButton::clicked, this, [this] { openNested(cmdBalance_, QStringLiteral("frmBal"), false); });
    connect(cmdImports_, &QPushButton::clicked, this, [this] { openNested(cmdImports_, QStringLiteral("frmImp"), true); });
    connect(cmdExports_, &QPushButton::clicked, this, [this] { openNested(cmdExports_, QStringLiteral("frmExp"), true); });
    connect(cmdExcelE_, &QPushButton::clicked, this, [this] { exportTable(); });
}

// Ties a grid to its table and gives it the fixed look of a terminal grid. The table is passed by
// address, so it must outlive its use by the grid; the callers pass the members hot_ and cold_.
void frmExch::layOutGrid(EditorGrid* grid, StringTable* table)
{
    grid->setTable(table);
    DescGridColumns(grid, *table, kGridKind, kTerminalColumns);
    grid->setFirstEditColumn(1);
    // Fixed settings: no scroll bars, the row label locked, pick buttons in
    // the four value columns.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setColumnLocked(0, true);
    grid->setColumnButton(0, false);
    for (int c = 1; c < kTerminalColumns; ++c)
        grid->setColumnButton(c, true);
    grid->refreshRows();
    // The fixed height set below comes after this call, so it is the one that holds. With a header
    // of 24 pixels, rows of 20 and a frame of 1 it is 24 + 2 * 20 + 2 * 1 = 66.
    ResizeGridToRows(grid, *table, kGridKind);
    // The two rows under the header line, nothing more.
    grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() + 2 * grid->rowHeightPx() +
                         2 * grid->frameWidth());
}

// Measures the hot grid in pixels, converts to twips, holds back 20 and gives a fifth to each
// column of both grids. An inner width of 600 at 15 twips per pixel gives 0.2 * (9000 - 20) =
// 1796.
void frmExch::fitGridColumns()
{
    // The five columns share the grid's width; the cold grid follows the hot one.
    const double perPixel = TwipsPerPixelX() > 0 ? TwipsPerPixelX() : 15.0;
    const int inner = grdExcH_->width() - 2 * grdExcH_->frameWidth();
    const int twips = int(0.2 * (inner * perPixel - 20));
    // A grid that has hardly any width yet would give a useless result: an inner width of 1 pixel
    // yields 0.2 * (15 - 20) = -1. The columns then keep the widths they have.
    if (twips <= 0)
        return;
    for (EditorGrid* g : {grdExcH_, grdExcC_})
        for (int c = 0; c < kTerminalColumns; ++c)
            g->setColumnWidthTwips(c, twips);
}

void frmExch::resizeEvent(QResizeEvent* event)
{
    EditorDialog::resizeEvent(event);
    fitGridColumns();
}

// The columns are fitted on showing as well, so that their widths do not depend on a resize event
// arriving.
void frmExch::showEvent(QShowEvent* event)
{
    EditorDialog::showEvent(event);
    fitGridColumns();
}

void frmExch::fillEditor()
{
    // Mutes the combo box handler while the list is rebuilt. For that reason txtPasses_ is set
    // directly below instead of being left to follow the index.
    gBusy = true;
    const ExchangerEntries e = ReadExchangerEntries(gEdit.Index);
    txtExchID_->setText(e.id);
    txtExchDesc_->setText(e.description);
    txtArea_->setText(e.area);
    txtPasses_->setText(QString::number(e.passes));
    const Table2D<QString> passes = ListTubePassOptions([](int n) { return GetText(n); });
    cboPasses_->clear();
    // Upper1 is the last row index, not a count, so the loop includes it.
    for (int r = 0; r <= passes.Upper1(); ++r)
        cboPasses_->addItem(passes.At(r, 0));
    // The stored number is used as the list index, so the options must stay in the order of the
    // pass numbers. Inserting one in the middle would change the meaning of stored values.
    cboPasses_->setCurrentIndex(e.passes);
    chkBalanceExch_->setChecked(e.balancing);
    // QLineEdit cuts text it already holds down to a new limit, so a longer stored name is
    // shortened here, before entries() can read it.
    txtExchID_->setMaxLength(GetNameMaxLength(NameField::E));
    txtExchDesc_->setMaxLength(GetNameMaxLength(NameField::LN));
    lblHotStrm2_->setText(e.hotStream);
    lblColdStrm2_->setText(e.coldStream);
    // The tables go into the members before the grids are laid out. Passing the address of a table
    // inside the local e would leave the grids pointing at something gone after this method.
    hot_ = e.hot;
    cold_ = e.cold;
    layOutGrid(grdExcH_, &hot_);
    layOutGrid(grdExcC_, &cold_);
}

void frmExch::describeForm()
{
    setTitleText(gTaskFile.Name.isEmpty() ? GetText(823) : GetFormCaption(true, true));
    setProperty("tag", GetText(823, 3));
    lblExchName_->setText(GetText(213));
    lblExchName1_->setText(gEdit.CaptionPrefix);
    lblExchID_->setText(GetText(781));
    lblExchDesc_->setText(GetText(124));
    lblExch_->setText(GetText(125));
    // The unit becomes part of the label, and checkEntries hands this same text on as the caption
    // of the area.
    lblArea_->setText(GetText(214) + GetKindUnit(QuantityCode::A, true));
    lblPasses_->setText(GetText(913));
    cboPasses_->setToolTip(GetText(1632));
    lblHotStrm_->setText(GetText(441));
    lblColdStrm_->setText(GetText(442));
    chkBalanceExch_->setText(GetText(844));
    for (EditorGrid* g : {grdExcH_, grdExcC_}) {
        g->setColumnCaption(0, QString());
        // Columns 1 to 4 take the texts 133 to 136. The captions are read back from the grid for
        // the check messages and for the exported sheet, so they must be set before either is
        // used.
        for (int c = 1; c < kTerminalColumns; ++c)
            g->setColumnCaption(c, GetText(132 + c));
        g->setToolTip(GetText(25));
    }
    cmdExcelE_->setToolTip(QString());
    okButton()->setToolTip(GetText(22));
    cancelButton()->setToolTip(GetText(23));
    helpButton()->setToolTip(GetText(962));
    cmdBalance_->setText(GetText(497));
    cmdImports_->setText(GetText(498));
    cmdExports_->setText(GetText(1646));
    cmdBalance_->setToolTip(GetText(499));
    cmdImports_->setToolTip(GetText(500));
    cmdExports_->setToolTip(GetText(1647));
    setHelpContextId(kHelpContext);
    txtExchID_->setFocus();
}

void frmExch::firstActivation()
{
    cmdBalance_->setEnabled(true);
    // Import and export definitions need a user id that is not blank and a rank above 2: rank 3 is
    // enough, rank 2 is not.
    const bool mayDefine = !gUser.Id.trimmed().isEmpty() && gUserRights.Rank > 2;
    cmdImports_->setEnabled(mayDefine);
    cmdExports_->setEnabled(mayDefine);
    // A button that may not be used is hidden rather than greyed, so this loop has to follow the
    // setEnabled calls.
    for (QPushButton* b : {cmdBalance_, cmdImports_, cmdExports_})
        b->setVisible(b->isEnabled());
    txtExchID_->setFocus();
}

QString frmExch::questionTitle() const
{
    return messageTitle();
}

QString frmExch::messageTitle() const
{
    return GetText(542) + QStringLiteral(": ") + gEdit.CaptionPrefix;
}

ExchangerEntries frmExch::entries() const
{
    ExchangerEntries e;
    e.id = txtExchID_->text();
    e.description = txtExchDesc_->text();
    e.area = txtArea_->text();
    // The pass number makes a round trip through text: list index 2 was stored as "2", is parsed
    // as 2.0 and becomes the integer 2 again.
    double passes = 0;
    TryParseNumber(txtPasses_->text(), passes);
    e.passes = int(passes);
    e.balancing = chkBalanceExch_->isChecked();
    e.hotStream = lblHotStrm2_->text();
    e.coldStream = lblColdStrm2_->text();
    e.hot = hot_;
    e.cold = cold_;
    return e;
}

// Shows the message first and moves the focus afterwards, so the user lands on the faulty entry
// once the message is closed. It returns false so that checkEntries can return its result
// directly.
bool frmExch::showFault(const ExchangerFault& fault)
{
    ShowError(fault.message, fault.title);
    const auto focusCell = [&fault](EditorGrid* grid, const StringTable& table) {
        grid->setFocus();
        grid->setCurrentCell(fault.row, fault.column);
        ShowGridRow(grid, fault.row, table.Upper1());
    };
    switch (fault.control) {
    case ExchangerControl::Id:
        txtExchID_->setFocus();
        break;
    case ExchangerControl::Area:
        txtArea_->setFocus();
        break;
    // The stream name itself is a label, so the focus goes to the button that changes it.
    case ExchangerControl::HotStream:
        cmdHotStrm_->setFocus();
        break;
    case ExchangerControl::ColdStream:
        cmdColdStrm_->setFocus();
        break;
    case ExchangerControl::HotCell:
        focusCell(grdExcH_, hot_);
        break;
    case ExchangerControl::ColdCell:
        focusCell(grdExcC_, cold_);
        break;
    }
    return false;
}

// Runs three checks on a single reading of the controls and stops at the first fault, so one
// message is shown at a time. The uniqueness check is also told the index of the exchanger being
// edited.
bool frmExch::checkEntries()
{
    const ExchangerEntries e = entries();
    if (const std::optional<ExchangerFault> fault = CheckExchangerId(e))
        return showFault(*fault);
    if (const std::optional<ExchangerFault> fault = CheckExchangerIdUnique(e, gEdit.Index))
        return showFault(*fault);
    const ExchangerCaptions captions {lblArea_->text(), GridColumnCaptions(grdExcH_), GridColumnCaptions(grdExcC_),
                                      messageTitle()};
    if (const std::optional<ExchangerFault> fault = CheckExchangerEntries(e, captions))
        return showFault(*fault);
    return true;
}

void frmExch::acceptEntries()
{
    AcceptExchangerEntries(entries(), gEdit.Index);
}

// Stores the entries without running checkEntries. openNested relies on this to pass unfinished
// entries on to the window it opens.
void frmExch::takeEntries()
{
    AcceptExchangerEntries(entries(), gEdit.Index);
}

// The tables are emptied but not destroyed, so the addresses given to the grids in layOutGrid
// still point at live objects.
void frmExch::unloadEditor()
{
    hot_ = StringTable();
    cold_ = StringTable();
}

// Sends each key press in a grid to gridKey and turns Enter in the fields into a walk: identifier,
// description, area, passes, then the first value cell of the hot grid. Other events go on to the
// base class.
bool frmExch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return EditorDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    for (EditorGrid* g : {grdExcH_, grdExcC_})
        if (watched == g || watched == g->fixedPane())
            return gridKey(g, key);
    if (!IsEnter(key))
        return EditorDialog::eventFilter(watched, event);
    if (watched == txtExchID_) {
        txtExchDesc_->setFocus();
    } else if (watched == txtExchDesc_) {
        txtArea_->setFocus();
    } else if (watched == txtArea_) {
        cboPasses_->setFocus();
    } else if (watched == cboPasses_) {
        grdExcH_->setFocus();
        grdExcH_->setCurrentCell(0, 1);
        Beep();
    } else {
        return EditorDialog::eventFilter(watched, event);
    }
    // Reporting Enter as handled keeps it from travelling up to the dialog, where Qt's usual
    // handling would press the default button.
    return true;
}

// Returns true when the key is used up here and false when the grid should still get it.
bool frmExch::gridKey(EditorGrid* grid, QKeyEvent* event)
{
    if (!grid->hasCurrentCell())
        return false;
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    if (IsEnter(event)) {
        // This is the last value cell, the outlet row in the last column. Enter goes on from the
        // hot grid to cell (0, 1) of the cold one, and from the cold grid back to the identifier,
        // which closes the round.
        if (row == 1 && column == kTerminalColumns - 1) {
            if (grid == grdExcH_) {
                grdExcC_->setFocus();
                grdExcC_->setCurrentCell(0, 1);
            } else {
                txtExchID_->setFocus();
            }
            return true;
        }
        return false;  // the grid's own Enter: right, then on to the next row
    }
    // Delete would clear a cell, so it is refused with the signal before any key rule is asked.
    if (event->key() == Qt::Key_Delete) {
        Beep();
        return true;
    }
    const int typed = TypedKeyCode(event->key(), event->text(), event->modifiers());
    if (typed == 0 || typed == kKeyEsc)
        return false;
    // Cells change only through their pick buttons: the kind refuses the key.
    const CellEdit cell {grid->cellText(), 0, -1, 0};
    // For this kind FilterGridKey sounds the signal and returns 0 for anything but Enter. A typed
    // "a" thus gives 0, which differs from kKeyEnter, so the result is true and the key goes no
    // further.
    return FilterGridKey(kGridKind, column, typed, cell) != kKeyEnter;
}

// Lets the user choose the variable for the current cell and writes its id straight into hot_ or
// cold_, from which the grid is then redrawn.
void frmExch::pickTerminal(EditorGrid* grid)
{
    int row = -1, column = -1;
    if (!GetGridCell(grid, row, column))
        return;
    // Indexed by grid column, so the order must match the columns: 1 is EM, 2 TStar, 3 PStar and 4
    // XStar. Entry 0 only fills the place of the row label.
    static const PickCode kKinds[] = {PickCode::None, PickCode::EM, PickCode::TStar, PickCode::PStar, PickCode::XStar};
    // Guards the array access below as well as the row label, since kKinds has an entry for
    // columns 0 to 4 only.
    if (column < 1 || column >= kTerminalColumns)
        return;
    StringTable& table = grid == grdExcH_ ? hot_ : cold_;
    // An empty T, P or X list is offered to be filled first.
    if (!PickListVariable(kKinds[column], table.At(row, column)))
        return;
    // The cell is asked for again because the user has been choosing in the meantime; the id goes
    // to whatever cell is current now.
    if (!GetGridCell(grid, row, column) || column < 1)
        return;
    table(row, column) = gSelection.Id;
    RefreshGridRows(grid, table);
}

void frmExch::pickStream(QLabel* name)
{
    gSelection = SelectionRequest {};
    gSelection.Code = PickCode::MF;
    gSelection.Id = name->text();
    // Set before the picker opens, so closing it without a choice counts as a cancel and the label
    // keeps its name.
    gCancelled = true;
    if (!messages().showModal(QStringLiteral("frmSelec"))) {
        ShowInfo(NotYetAvailableText(QStringLiteral("The item picker")));
        return;
    }
    if (!gCancelled)
        name->setText(gSelection.Id);
}

// Opens another window on the same exchanger. gEdit is shared by the editors, so it is saved first
// and put back at the end, including when the window could not be opened.
void frmExch::openNested(QPushButton* button, const QString& form, bool definitions)
{
    gEditSaved = gEdit;
    gEdit.Kind = 3;
    // The nested window sees the entries as they stand.
    takeEntries();
    if (definitions)
        gEdit.GridKind = QStringLiteral("S");
    // The button's own caption names the window in the message, without the ampersand that marks
    // the shortcut letter.
    if (!messages().showModal(form))
        ShowInfo(NotYetAvailableText(button->text().remove(QLatin1Char('&'))));
    gEdit = gEditSaved;
}

QString frmExch::exportTable(const QString& folder)
{
    ExcelSheet sheet;
    const int exchanger = gEdit.Index;
    sheet.name = GetText(542, 0);
    // The title takes the identifier stored in the task, while the stream names and tables below
    // come from the dialog as it stands.
    sheet.title = GetText(376) + QStringLiteral(": ") + ValueAt(gTask.Exchangers.Id, exchanger);
    // The first column has a blank caption on screen, so its heading is taken from the text list
    // and not from the grid.
    sheet.columnTitles.append(GetText(132));
    for (int c = 1; c < kTerminalColumns; ++c)
        sheet.columnTitles.append(grdExcH_->gridModel()->column(c).caption);
    // "@" is Excel's text format and keeps the row labels from being read as numbers; the other
    // four columns get no format.
    sheet.columnFormats = {QStringLiteral("@"), QString(), QString(), QString(), QString()};
    sheet.table = ColumnMajorTable(GetEParamsArray(lblHotStrm_->text() + QStringLiteral(": ") + lblHotStrm2_->text(),
                                                   lblColdStrm_->text() + QStringLiteral(": ") + lblColdStrm2_->text(),
                                                   hot_, cold_));
    // The print job is global, so it is replaced by one holding just the folder and restored after
    // saving. Without that the export would change the settings of a later print.
    const ExcelPrintJob kept = gPrintJob;
    gPrintJob = ExcelPrintJob {};
    gPrintJob.Folder = folder;
    const QString path = SaveExcelSheets({sheet}, 7);
    gPrintJob = kept;
    return path;
}

// The form lives on the stack and is destroyed as soon as run returns, so nothing may keep a
// pointer to it.
void ShowExchangerEditor()
{
    frmExch form(QApplication::activeWindow());
    form.run();
}

}  // namespace voran
