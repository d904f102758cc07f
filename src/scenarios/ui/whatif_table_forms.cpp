/*
 * Shows the two what-if table editors with one dialog class and passes the user's actions to
 * editing_, which holds the candidates, the rows and the open database. A button's slot calls the
 * matching move in editing_, then refreshList() and refreshGrid() redraw both sides from it. The
 * grid's model reads shown_, a copy of the rows that refreshGrid() renews. load() has to succeed
 * before the dialog is shown, since it fills editing_ first and then gives the model its columns
 * and table. The dialog ends through cmdOK_Click(), which keeps the changes, or through reject(),
 * which may refuse to close.
 */
#include "scenarios/ui/whatif_table_forms.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "scenarios/ui/whatif_number_cell.h"
#include "scenarios/ui/whatif_queries_form.h"
#include "scenarios/whatif/whatif_db.h"
#include "ui/editors/grid_model.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kHelpInputs = 208;
constexpr int kHelpOutputs = 209;

// In a dialog a push button is an auto-default button unless told otherwise, and Enter would then
// press it. It is switched off so that Enter in the list or the grid does not move rows or leave
// the editor.
QPushButton* Button(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

QLabel* Label(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace

// Only builds and connects the widgets; candidates, columns and rows come with load(). The kind
// decides the background colour, the grid's object name, the EDIT mark and the minimum width.
WhatIfTableForm::WhatIfTableForm(const QString& formName, const WhatIfTableKind& kind, int helpContext, QWidget* parent)
    : FormBase(formName, parent)
    , editing_(kind)
    , helpContext_(helpContext)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    QPalette background = palette();
    background.setColor(QPalette::Window, kind.inputs ? QColor(227, 241, 255) : QColor(255, 240, 236));
    setPalette(background);
    setAutoFillBackground(true);

    lblTitle_ = Label(this, "lblTitle");
    QFont bold = lblTitle_->font();
    bold.setBold(true);
    lblTitle_->setFont(bold);
    lblList_ = Label(this, "lblList");
    lblCheck_ = Label(this, "lblCheck");
    lblGrid_ = Label(this, "lblGrid");
    lblEdit_ = Label(this, "lblEdit");
    lblReason_ = Label(this, "lblReason");
    lblReason_->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0);"));
    lblReason_->setWordWrap(true);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lblCheck_->setFont(fixed);
    lstCheck_ = new QListWidget(this);
    lstCheck_->setObjectName(QStringLiteral("lstCheck"));
    lstCheck_->setFont(fixed);
    // The model does not store an edit itself: it hands row and text to maxDifEdited(), which lets
    // editing_ check and write the value and then redraws the grid from the result.
    model_ = new WhatIfEditModel(this, [this](int row, const QString& text) { maxDifEdited(row, text); });
    grid_ = new QTableView(this);
    grid_->setObjectName(kind.inputs ? QStringLiteral("grdEdit1") : QStringLiteral("grdEdit2"));
    grid_->setModel(model_);
    grid_->setItemDelegate(new WhatIfNumberDelegate(QStringLiteral("txtMaxDif"), grid_));
    // The viewport can change its width while the form keeps its size, for instance when a scroll
    // bar appears. resizeEvent() does not see that, so eventFilter() watches for it.
    grid_->viewport()->installEventFilter(this);
    grid_->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    QFont header = grid_->horizontalHeader()->font();
    header.setBold(true);
    grid_->horizontalHeader()->setFont(header);
    // The mark stands above the MaxDif column, which can be edited for the inputs only;
    // layoutGrid() keeps it as wide as that column.
    if (kind.inputs) {
        lblEdit_->setText(QStringLiteral("EDIT"));
        lblEdit_->setFont(header);
        lblEdit_->setAlignment(Qt::AlignCenter);
        lblEdit_->setStyleSheet(QStringLiteral("color: white; background-color: rgb(255, 0, 0);"));
    } else {
        lblEdit_->hide();
    }
    // The blue arrows take checked items into the table, the red ones take rows out.
    const QString blue = QStringLiteral("color: rgb(0, 0, 192); font-weight: bold;");
    const QString red = QStringLiteral("color: rgb(192, 0, 0); font-weight: bold;");
    cmdAddAll_ = Button(this, "cmdAddAll", QStringLiteral(">>"));
    cmdAdd_ = Button(this, "cmdAdd", QStringLiteral(">"));
    cmdRemove_ = Button(this, "cmdRemove", QStringLiteral("<"));
    cmdRemoveAll_ = Button(this, "cmdRemoveAll", QStringLiteral("<<"));
    for (QPushButton* b : { cmdAddAll_, cmdAdd_ })
        b->setStyleSheet(blue);
    for (QPushButton* b : { cmdRemove_, cmdRemoveAll_ })
        b->setStyleSheet(red);
    cmdOK_ = Button(this, "cmdOK");
    cmdCancel_ = Button(this, "cmdCancel");
    cmdHelp_ = Button(this, "cmdHelp");
    cmdHelp_->hide();
    panel1_ = Label(this, "sbrPanel1");
    panel2_ = Label(this, "sbrPanel2");
    for (QLabel* panel : { panel1_, panel2_ })
        panel->setFrameShape(QFrame::StyledPanel);

    auto* left = new QVBoxLayout;
    left->addWidget(lblList_);
    left->addWidget(lblCheck_);
    left->addWidget(lstCheck_, 1);
    auto* arrows = new QVBoxLayout;
    arrows->addStretch(1);
    for (QPushButton* b : { cmdAddAll_, cmdAdd_ })
        arrows->addWidget(b);
    arrows->addSpacing(24);
    for (QPushButton* b : { cmdRemove_, cmdRemoveAll_ })
        arrows->addWidget(b);
    arrows->addStretch(1);
    auto* gridHead = new QHBoxLayout;
    gridHead->addWidget(lblGrid_, 1);
    gridHead->addWidget(lblEdit_);
    auto* right = new QVBoxLayout;
    right->addLayout(gridHead);
    right->addWidget(grid_, 1);
    right->addWidget(lblReason_);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch(1);
    buttons->addWidget(cmdHelp_);
    auto* body = new QHBoxLayout;
    // Spare width goes to the list and the grid in the ratio 10 to 11; the arrows and the buttons
    // keep their natural width.
    body->addLayout(left, 10);
    body->addLayout(arrows);
    body->addLayout(right, 11);
    body->addLayout(buttons);
    auto* status = new QHBoxLayout;
    status->addWidget(panel1_, 1);
    status->addWidget(panel2_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle_);
    layout->addLayout(body, 1);
    layout->addLayout(status);
    // Sizes are given in twips, 15 to the pixel: 15000 makes 1000 pixels for the inputs, 16500
    // makes 1100 for the outputs, and the height 6500 makes 433 by integer division.
    setMinimumSize((kind.inputs ? 15000 : 16500) / kTwipsPerPixel, 6500 / kTwipsPerPixel);

    connect(cmdAdd_, &QPushButton::clicked, this, &WhatIfTableForm::cmdAdd_Click);
    connect(cmdAddAll_, &QPushButton::clicked, this, &WhatIfTableForm::cmdAddAll_Click);
    connect(cmdRemove_, &QPushButton::clicked, this, &WhatIfTableForm::cmdRemove_Click);
    connect(cmdRemoveAll_, &QPushButton::clicked, this, &WhatIfTableForm::cmdRemoveAll_Click);
    connect(cmdOK_, &QPushButton::clicked, this, &WhatIfTableForm::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &WhatIfTableForm::reject);
    // A double-click on a locked cell takes its row out of the table. In the MaxDif column of the
    // inputs it opens the cell for editing instead, so the lock state keeps the two meanings
    // apart.
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (model_->isCellLocked(index.column()))
            cmdRemove_Click();
    });
    // itemChanged is also emitted while refreshList() sets the check marks. filling_ keeps those
    // signals away from editing_, so that only a change by the user is passed on.
    connect(lstCheck_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!filling_)
            editing_.setChecked(lstCheck_->row(item), item->checkState() == Qt::Checked);
    });
}

// False means that the message has been shown and the dialog must not be opened. A database that
// cannot be opened is no such case: the editor then opens for reading, with the reason below the
// grid.
bool WhatIfTableForm::load()
{
    messages().setBusy(true);
    const bool loaded = editing_.load();
    messages().setBusy(false);
    if (!loaded) {
        ShowError(GetText(1174), editing_.kind().caption + QStringLiteral(":"));
        return false;
    }
    QList<GridColumn> columns;
    // The captions are taken by column number, so their order has to follow the kWi column
    // constants and there must be at least kWiColumns of them.
    const QStringList captions
        = { GetText(121), GetText(184), GetText(124), GetText(1626), GetText(205), QStringLiteral("MaxDif") };
    for (int c = 0; c < kWiColumns; ++c) {
        GridColumn column;
        column.caption = captions[c];
        // For the inputs every column but MaxDif is locked; for the outputs all of them are.
        column.locked = c != kWiMaxDif || !editing_.kind().inputs;
        column.visible = editing_.gridWidths().value(c) > 0;
        if (c == kWiOldVal || c == kWiMaxDif)
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        columns.append(column);
    }
    model_->setColumns(columns);
    // The model keeps a pointer to shown_, so later changes are made by assigning to shown_ and
    // calling refresh(), not by giving it another table.
    model_->setTable(&shown_);
    LoadForm(helpContext_);
    refreshList();
    refreshGrid(0);
    // Without a database the four arrows are disabled and the grid is locked, while Accept and
    // Give up stay usable to leave the editor.
    const bool writable = !editing_.readOnly();
    for (QPushButton* b : { cmdAdd_, cmdAddAll_, cmdRemove_, cmdRemoveAll_ })
        b->setEnabled(writable);
    lblReason_->setText(editing_.readOnlyReason());
    lblReason_->setVisible(!writable);
    if (!writable)
        model_->setAllLocked(true);
    // The opening size is at least 1280 by 560 pixels, and larger only if the minimum size is.
    resize(std::max(minimumWidth(), 1280), std::max(minimumHeight(), 560));
    return true;
}

void WhatIfTableForm::run()
{
    if (load())
        exec();
}

// The list header and the title line come from editing_, which is why load() loads it before
// calling LoadForm(). value() gives an empty panel text when the kind has fewer than two.
void WhatIfTableForm::DescForm()
{
    const WhatIfTableKind& kind = editing_.kind();
    setWindowTitle(kind.caption);
    cmdOK_->setText(QStringLiteral("&Accept"));
    cmdOK_->setToolTip(QStringLiteral("Accept settings"));
    cmdCancel_->setText(QStringLiteral("&Give up"));
    cmdCancel_->setToolTip(QStringLiteral("Forget and leave"));
    lstCheck_->setToolTip(QStringLiteral("Check to select"));
    cmdAddAll_->setToolTip(QStringLiteral("Accept all checked items"));
    cmdAdd_->setToolTip(QStringLiteral("Accept selected item"));
    cmdRemove_->setToolTip(QStringLiteral("Remove item from selection"));
    cmdRemoveAll_->setToolTip(QStringLiteral("Clear whole selection"));
    lblList_->setText(kind.caption);
    lblGrid_->setText(kind.gridTitle);
    panel1_->setText(kind.statusTexts.value(0));
    panel2_->setText(kind.statusTexts.value(1));
    lblCheck_->setText(editing_.listHeader());
    lblTitle_->setText(editing_.titleLine());
}

void WhatIfTableForm::refreshList()
{
    filling_ = true;
    // clear() loses the current row, so it is read first and set again by its number after the
    // refill. With no current row it is -1 and nothing is selected.
    const int current = lstCheck_->currentRow();
    lstCheck_->clear();
    const QStringList& lines = editing_.listLines();
    for (int i = 0; i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(lines[i], lstCheck_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(editing_.isChecked(i) ? Qt::Checked : Qt::Unchecked);
    }
    if (current >= 0 && current < lines.size())
        lstCheck_->setCurrentRow(current);
    filling_ = false;
}

// Copies the rows anew and puts the cursor on currentRow, or for a negative number on the row
// where it stood. That row is read before the model is refreshed, because the refresh may lose it.
void WhatIfTableForm::refreshGrid(int currentRow)
{
    const int keep = currentRow >= 0 ? currentRow : grid_->currentIndex().row();
    shown_ = editing_.rows();
    model_->refresh();
    layoutGrid();
    const int rows = model_->rowCount();
    if (rows > 0) {
        const int column = editing_.kind().inputs ? kWiMaxDif : kWiType;
        // The clamp covers a row that is gone: after the last of three rows (row 2) is removed,
        // two are left and the cursor goes to row 1. A missing current row, -1, becomes 0.
        grid_->setCurrentIndex(model_->index(std::clamp(keep, 0, rows - 1), column));
    }
}

void WhatIfTableForm::layoutGrid()
{
    // Each column as wide as its width in characters times one factor, so
    // that the columns fill the grid; a width of 0 hides the column.
    const QList<int> widths = editing_.gridWidths();
    int sum = 0;
    for (int w : widths)
        sum += w;
    // With no widths, or only hidden columns, the division below would be by zero.
    if (sum <= 0)
        return;
    // With a viewport of 802 pixels and widths adding up to 100, the factor is 8.0 and a column of
    // 8 characters gets 64 pixels. Fractions are cut off, so the columns do not outgrow the
    // viewport; the floor of 50 keeps the factor positive in a very narrow grid.
    const double factor = double(std::max(grid_->viewport()->width() - 2, 50)) / sum;
    for (int c = 0; c < widths.size() && c < model_->columnCount(); ++c) {
        grid_->setColumnHidden(c, widths[c] == 0);
        if (widths[c] > 0)
            grid_->setColumnWidth(c, int(widths[c] * factor));
    }
    if (editing_.kind().inputs)
        lblEdit_->setFixedWidth(std::max(grid_->columnWidth(kWiMaxDif), 40));
}

void WhatIfTableForm::resizeEvent(QResizeEvent* event)
{
    FormBase::resizeEvent(event);
    layoutGrid();
}

// Works on the list's current line, not on its check marks. A negative answer is a refused move
// that changed nothing, so neither side is redrawn.
void WhatIfTableForm::cmdAdd_Click()
{
    const int row = editing_.add(lstCheck_->currentRow());
    if (row < 0)
        return;
    refreshList();
    refreshGrid(row);
}

void WhatIfTableForm::cmdAddAll_Click()
{
    editing_.addAll();
    refreshList();
    refreshGrid(0);
}

// refreshGrid() gets no row here, so the cursor stays at the same height and the button can be
// pressed repeatedly to remove one row after another.
void WhatIfTableForm::cmdRemove_Click()
{
    editing_.remove(grid_->currentIndex().row());
    refreshList();
    refreshGrid();
}

void WhatIfTableForm::cmdRemoveAll_Click()
{
    editing_.removeAll();
    refreshList();
    refreshGrid(0);
}

// The grid is redrawn after a refused text too, so the cell goes back to the value that editing_
// holds.
void WhatIfTableForm::maxDifEdited(int row, const QString& text)
{
    if (!editing_.setMaxDif(row, text))
        Beep();
    refreshGrid(row);
}

// editing_ closes the database before the window goes. The base class is called directly, so the
// question asked by giveUp() does not come up.
void WhatIfTableForm::cmdOK_Click()
{
    editing_.accept();
    FormBase::accept();
}

// QDialog also calls this for Escape and for the close button of the title bar, so those ways out
// ask the same question. On No the base class is not called and the dialog stays open.
void WhatIfTableForm::reject()
{
    if (editing_.giveUp())
        FormBase::reject();
}

bool WhatIfTableForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress && HandleWhatIfGridKey(grid_, model_, editing_.rowCount(), static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == grid_->viewport() && event->type() == QEvent::Resize)
        layoutGrid();
    return FormBase::eventFilter(watched, event);
}

frmQiR1::frmQiR1(QWidget* parent)
    : WhatIfTableForm(QStringLiteral("frmQiR1"), WhatIfInputsKind(), kHelpInputs, parent)
{
}

frmQiR2::frmQiR2(QWidget* parent)
    : WhatIfTableForm(QStringLiteral("frmQiR2"), WhatIfOutputsKind(), kHelpOutputs, parent)
{
}

namespace {

// An open modal window comes first, so that the editor is stacked above the window that opened it.
// The result may be null, which gives a form without parent.
QWidget* activeParent()
{
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

}  // namespace

// The names are those that frmQiR passes to showModal(), so this has to run before its buttons are
// used. A form is built anew at each opening and destroyed on closing, so no state is carried
// over.
void registerWhatIfTableForms()
{
    registerModalForm(QStringLiteral("frmQiR1"), [] {
        frmQiR1 form(activeParent());
        form.run();
    });
    registerModalForm(QStringLiteral("frmQiR2"), [] {
        frmQiR2 form(activeParent());
        form.run();
    });
    registerModalForm(QStringLiteral("frmQiR3"), [] {
        frmQiR3 form(activeParent());
        form.run();
    });
}

}  // namespace voran
