/*
 * Builds and draws the groups editor as a thin view: user actions go to the GroupEditing object,
 * and the widgets are then refilled from what it answers. Load must run between construction and
 * exec, because the constructor makes the widgets but neither tabs nor data. ShowTab redraws
 * everything for a tab, ShowGrids the lower grid and the buttons, ShowGroups the combo and the
 * member list. Refilling fires the same signals as a user's choice, so the refill methods raise
 * filling_ and the handlers return while it is set.
 */
#include "history/ui/group_window.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "history/ui/trend_window.h"
#include "ui/editors/grid_model.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kHelpContext = 65;

// Auto-default is switched off because a dialog would otherwise let Enter press one of these
// buttons, for instance add or delete, while the user is in a list.
QPushButton* Button(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// The model is set here, before BuildForm connects to selectionModel(). Setting a model gives the
// view a new selection model, so a later setModel would leave those connections on the old one.
QTableView* Grid(QWidget* parent, const char* name, GridModel* model)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A scroll bar that is permanently shown keeps the viewport width independent of the row
    // count, and SizeColumns computes its shares from that width.
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

QLabel* Label(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Column 0's caption of the upper grid by kind.
int UpperCaption(Kind kind)
{
    static const std::pair<Kind, int> captions[] = {
        {Kind::S, 132},    {Kind::T, 134},   {Kind::P, 135}, {Kind::X, 136},   {Kind::EPS, 191},   {Kind::V, 223},
        {Kind::RE, 2022}, {Kind::HTC, 542}, {Kind::Q, 542}, {Kind::IMB, 50}, {Kind::QMIN, 1585},
    };
    for (const auto& [k, text] : captions)
        if (kind == k)
            return text;
    // A kind without an entry gives 0, which Columns turns into an empty caption.
    return 0;
}

// Makes the four columns both grids share; the first caption varies, and 0 stands for no caption.
QList<GridColumn> Columns(int firstCaption)
{
    QList<GridColumn> columns;
    for (int text : {firstCaption, 124, 121, 721}) {
        GridColumn column;
        column.caption = text ? GetText(text) : QString();
        column.locked = true;
        columns.append(column);
    }
    return columns;
}

// A row outside the model, such as -1 for no choice, leaves the grid as it is. A valid row fires
// currentRowChanged, so callers hold filling_ while they call this.
void SelectRow(QTableView* grid, int row)
{
    if (row >= 0 && row < grid->model()->rowCount())
        grid->setCurrentIndex(grid->model()->index(row, 0));
}

}  // namespace

frmGrp::frmGrp(QWidget* parent) : FormBase(QStringLiteral("frmGrp"), parent)
{
    BuildForm();
}

void frmGrp::BuildForm()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    tabImp_ = new QTabWidget(this);
    tabImp_->setObjectName(QStringLiteral("tabImp"));
    // One content widget serves all tabs. ShowTab moves it into the page being shown, so the grids
    // and buttons exist once and keep their connections.
    content_ = new QWidget(this);
    upperModel_ = new GridModel(this);
    lowerModel_ = new GridModel(this);
    upperModel_->setAllLocked(true);
    lowerModel_->setAllLocked(true);
    grdImp_ = Grid(content_, "grdImp", upperModel_);
    grdImpC_ = Grid(content_, "grdImpC", lowerModel_);
    lblQuantities_ = Label(content_, "lblQuantities");
    lblQtyC_ = Label(content_, "lblQtyC");
    lblGroup_ = Label(content_, "lblGroup");
    sbrHelp_ = Label(this, "sbrHelp");
    sbrHelp_->setFrameShape(QFrame::StyledPanel);
    cboGroup_ = new QComboBox(content_);
    cboGroup_->setObjectName(QStringLiteral("cboGroup"));
    lstGM_ = new QListWidget(content_);
    lstGM_->setObjectName(QStringLiteral("lstGM"));
    lstGM_->setFont(QFont(QStringLiteral("Monospace")));
    cmdAdd_ = Button(content_, "cmdAdd");
    cmdAddC_ = Button(content_, "cmdAddC");
    cmdRemove_ = Button(content_, "cmdRemove");
    cmdUp_ = Button(content_, "cmdUp");
    cmdDown_ = Button(content_, "cmdDown");
    cmdSave_ = Button(content_, "cmdSave");
    cmdDelete_ = Button(content_, "cmdDelete");
    cmdOK_ = Button(this, "cmdOK");
    cmdCancel_ = Button(this, "cmdCancel");
    cmdHelp_ = Button(this, "cmdHelp");
    cmdTrends_ = Button(this, "cmdTrends");
    cmdUp_->setText(QStringLiteral("\u25b2"));
    cmdDown_->setText(QStringLiteral("\u25bc"));
    cmdAdd_->setText(QStringLiteral(">>"));
    cmdAddC_->setText(QStringLiteral(">>"));
    cmdRemove_->setText(QStringLiteral("<<"));

    auto* upperRow = new QHBoxLayout;
    upperRow->addWidget(grdImp_, 1);
    upperRow->addWidget(cmdAdd_, 0, Qt::AlignVCenter);
    auto* lowerRow = new QHBoxLayout;
    lowerRow->addWidget(grdImpC_, 1);
    lowerRow->addWidget(cmdAddC_, 0, Qt::AlignVCenter);
    auto* left = new QVBoxLayout;
    left->addWidget(lblQuantities_);
    left->addLayout(upperRow, 3);
    left->addWidget(lblQtyC_);
    left->addLayout(lowerRow, 2);
    auto* moves = new QHBoxLayout;
    for (QPushButton* b : {cmdRemove_, cmdUp_, cmdDown_})
        moves->addWidget(b);
    auto* groupButtons = new QHBoxLayout;
    groupButtons->addWidget(cmdSave_);
    groupButtons->addWidget(cmdDelete_);
    auto* right = new QVBoxLayout;
    right->addWidget(lblGroup_);
    right->addWidget(cboGroup_);
    right->addLayout(groupButtons);
    right->addWidget(lstGM_, 1);
    right->addLayout(moves);
    // The group combo and the member list take the part from 70 per cent.
    auto* body = new QHBoxLayout(content_);
    body->setContentsMargins(4, 4, 4, 4);
    body->addLayout(left, 7);
    body->addLayout(right, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdTrends_);
    buttons->addStretch(1);
    for (QPushButton* b : {cmdOK_, cmdCancel_, cmdHelp_})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabImp_, 1);
    layout->addLayout(buttons);
    layout->addWidget(sbrHelp_);
    // Integer division gives a minimum of 666 by 466 pixels.
    setMinimumSize(10000 / 15, 7000 / 15);

    // Adding the first page and setCurrentIndex in ShowTab also fire this signal; without the
    // check, ShowTab would call itself through it.
    connect(tabImp_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (filling_)
            return;
        editing_.SelectTab(tab);
        ShowTab(tab);
    });
    // A new upper row changes the candidates below it, so the lower grid is redrawn. An invalid
    // current index, as after a model reset, is no choice and is passed over.
    connect(grdImp_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (filling_ || !current.isValid())
                    return;
                editing_.SelectUpperRow(current.row());
                ShowGrids();
            });
    // Nothing hangs below a lower row, so the buttons are all that has to follow.
    connect(grdImpC_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (filling_ || !current.isValid())
                    return;
                editing_.SelectLowerRow(current.row());
                SetButtons();
            });
    // A double click runs AddFromGrid, whereas the button beside the grid runs Add; keep the two
    // apart when changing either.
    connect(grdImp_, &QTableView::doubleClicked, this, [this] { Run(&GroupEditing::AddFromGrid); });
    connect(grdImpC_, &QTableView::doubleClicked, this, [this] { Run(&GroupEditing::AddLower); });
    connect(cmdAdd_, &QPushButton::clicked, this, [this] { Run(&GroupEditing::Add); });
    connect(cmdAddC_, &QPushButton::clicked, this, [this] { Run(&GroupEditing::AddLower); });
    connect(cmdRemove_, &QPushButton::clicked, this, [this] { Run(&GroupEditing::RemoveMember); });
    connect(lstGM_, &QListWidget::itemDoubleClicked, this, [this] { Run(&GroupEditing::RemoveMember); });
    connect(cmdUp_, &QPushButton::clicked, this, [this] { Run(&GroupEditing::MoveUp); });
    connect(cmdDown_, &QPushButton::clicked, this, [this] { Run(&GroupEditing::MoveDown); });
    connect(cmdSave_, &QPushButton::clicked, this, [this] { Run(&GroupEditing::SaveOrRename); });
    connect(cmdDelete_, &QPushButton::clicked, this, [this] { Run(&GroupEditing::DeleteChosenGroup); });
    connect(cmdTrends_, &QPushButton::clicked, this, [this] { RunTrends(); });
    connect(lstGM_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_)
            editing_.SelectMember(row);
    });
    // The activated signal comes from a user's choice and not from setCurrentIndex, so refilling
    // the combo in ShowGroups does not choose a group. The combo itself already shows the entry,
    // hence just the members and buttons are redrawn.
    connect(cboGroup_, &QComboBox::activated, this, [this](int entry) {
        if (filling_ || gBusy)
            return;
        editing_.ChooseGroupEntry(entry);
        ShowMembers();
        SetButtons();
    });
    // The editing state is accepted before the dialog closes, and gCancelled is cleared to tell
    // the caller that the editor ended with OK.
    connect(cmdOK_, &QPushButton::clicked, this, [this] {
        editing_.Accept();
        gCancelled = false;
        accept();
    });
    connect(cmdCancel_, &QPushButton::clicked, this, &frmGrp::reject);
}

// The order matters: editing_.Load comes first because tabKinds() decides how many pages are made,
// and the pages must exist before DescForm labels them by index. FirstActivation precedes ShowTab,
// which draws the tab, rows and group that the editing object then reports.
void frmGrp::Load()
{
    messages().setBusy(true);
    editing_.Load();
    {
        // The first addTab makes page 0 current and fires currentChanged; the flag keeps this from
        // reaching SelectTab before the form is ready.
        const QScopedValueRollback<bool> filling(filling_, true);
        for (int i = 0; i < editing_.tabKinds().size(); ++i) {
            auto* page = new QWidget(tabImp_);
            // Each page needs a layout of its own, since ShowTab puts content_ into page->layout()
            // without testing it.
            new QVBoxLayout(page);
            page->layout()->setContentsMargins(0, 0, 0, 0);
            tabImp_->addTab(page, QString());
        }
    }
    LoadForm(kHelpContext);
    cmdTrends_->setVisible(true);
    editing_.FirstActivation();
    ShowTab(editing_.currentTab());
    messages().setBusy(false);
}

// Runs one editing step given as a member pointer and redraws what it can change. The upper grid
// is not refilled, so its row and scroll position stay.
void frmGrp::Run(void (GroupEditing::*action)())
{
    (editing_.*action)();
    ShowGroups();
    ShowGrids();
}

void frmGrp::RunTrends()
{
    TrendRecords trend = TrendWindowRecords();
    editing_.ShowTrends(trend);
    ShowGroups();
    ShowGrids();
}

// The inner block limits the flag to the refill of the tab and the upper grid. ShowGroups and
// ShowGrids raise it again themselves; the rollback restores the earlier value, so nested use
// works.
void frmGrp::ShowTab(int tab)
{
    {
        const QScopedValueRollback<bool> filling(filling_, true);
        tabImp_->setCurrentIndex(tab);
        // Adding the widget to another page's layout reparents it, which takes it off the previous
        // page.
        if (QWidget* page = tabImp_->widget(tab))
            page->layout()->addWidget(content_);
        // The model is handed the address of this member, so the table lives in the form and not
        // in a local variable.
        upperTable_ = editing_.upper().rows;
        upperModel_->setTable(&upperTable_);
        upperModel_->setColumns(Columns(UpperCaption(editing_.kind())));
        upperModel_->refresh();
        SelectRow(grdImp_, editing_.upperRow());
    }
    ShowGroups();
    ShowGrids();
}

// Redraws the lower grid with its caption, visibility and add buttons, then the column widths and
// button states. The upper grid is left alone, which lets its own row handler call this.
void frmGrp::ShowGrids()
{
    const QScopedValueRollback<bool> filling(filling_, true);
    const Kind kind = editing_.kind();
    // Streams get a component caption only when the lower list has more than one row; with one
    // row, or for a kind not named here, the caption stays empty.
    int lowerCaption = 0;
    if (kind == Kind::S && editing_.lower().count() > 1)
        lowerCaption = 126;
    else if (kind == Kind::RE)
        lowerCaption = 105;
    else if (kind == Kind::IMB)
        lowerCaption = 2081;
    lowerTable_ = editing_.lower().rows;
    lowerModel_->setTable(&lowerTable_);
    lowerModel_->setColumns(Columns(lowerCaption));
    lowerModel_->refresh();
    SelectRow(grdImpC_, editing_.lowerRow());
    const bool lower = editing_.lowerVisible();
    grdImpC_->setVisible(lower);
    lblQtyC_->setVisible(lower);
    lblQtyC_->setText(editing_.lowerCaption());
    cmdAddC_->setVisible(editing_.addLowerVisible());
    cmdAdd_->setVisible(editing_.addVisible());
    SizeColumns();
    SetButtons();
}

// The combo is emptied and refilled, then the entry the editing object holds is set again.
// ShowMembers follows because the member list belongs to that entry.
void frmGrp::ShowGroups()
{
    {
        const QScopedValueRollback<bool> filling(filling_, true);
        cboGroup_->clear();
        cboGroup_->addItems(editing_.groupEntries());
        cboGroup_->setCurrentIndex(editing_.groupEntry());
    }
    ShowMembers();
}

void frmGrp::ShowMembers()
{
    // Clearing the list reports row -1 through currentRowChanged. Unguarded, that would reach
    // SelectMember and replace the member that is read two lines further down.
    const QScopedValueRollback<bool> filling(filling_, true);
    lstGM_->clear();
    lstGM_->addItems(editing_.memberLines());
    lstGM_->setCurrentRow(editing_.member());
}

void frmGrp::SetButtons()
{
    cmdSave_->setEnabled(editing_.renameEnabled());
    cmdTrends_->setEnabled(editing_.trendsEnabled());
    cmdDelete_->setEnabled(editing_.deleteEnabled());
}

// The first three columns get 20, 50 and 10 per cent and the stretched last one the rest: a 400
// pixel viewport gives 80, 200, 40 and 80.
void frmGrp::SizeColumns()
{
    for (QTableView* grid : {grdImp_, grdImpC_}) {
        const int width = grid->viewport()->width();
        const int shares[] = {20, 50, 10};
        for (int c = 0; c < 3; ++c)
            grid->setColumnWidth(c, width * shares[c] / 100);
    }
}

void frmGrp::resizeEvent(QResizeEvent* event)
{
    FormBase::resizeEvent(event);
    // The grids take their new width once the layout has run.
    QMetaObject::invokeMethod(this, &frmGrp::SizeColumns, Qt::QueuedConnection);
}

// Labels the tabs by their position in tabKinds(), so it relies on Load having made one page for
// each kind in the same order.
void frmGrp::DescForm()
{
    setWindowTitle(TaskCaption() + QStringLiteral(" [") + GetText(535) + QLatin1Char(']'));
    for (int i = 0; i < editing_.tabKinds().size(); ++i) {
        const Kind kind = editing_.tabKinds().at(i);
        const QString key = kind == Kind::QMIN ? GetText(1585) : KindCode(kind);
        // The ampersand before the number makes Alt with the digit a shortcut to the tab.
        tabImp_->setTabText(i, QStringLiteral("&%1: %2").arg(i + 1).arg(key));
        tabImp_->setTabToolTip(i, GetKindCaption(kind));
    }
    lblGroup_->setText(GetText(545));
    lblQuantities_->setText(GetText(548));
    cmdSave_->setText(GetText(528));
    cmdDelete_->setText(GetText(621));
    cmdTrends_->setText(QStringLiteral("&Trends"));
    const std::pair<QWidget*, int> tips[] = {
        {cboGroup_, 553}, {grdImp_, 539}, {grdImpC_, 539}, {lstGM_, 540}, {cmdAdd_, 549}, {cmdAddC_, 549},
        {cmdRemove_, 550}, {cmdSave_, 551}, {cmdDelete_, 552}, {cmdUp_, 554}, {cmdDown_, 554},
        {cmdTrends_, 1014}, {cmdOK_, 22}, {cmdCancel_, 23}, {cmdHelp_, 1052},
    };
    for (const auto& [widget, text] : tips)
        widget->setToolTip(GetText(text));
}

// The Cancel button ends here. When editing_.Cancel returns false the form stays open with its
// state unchanged.
void frmGrp::reject()
{
    if (!editing_.Cancel(windowTitle()))
        return;
    FormBase::reject();
}

void ShowGroupEditor()
{
    // An open modal dialog is preferred as parent so that the editor is stacked above it; without
    // one the active window serves, which may be null.
    QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                        : QApplication::activeWindow();
    frmGrp form(parent);
    form.Load();
    form.exec();
}

void registerGroupEditorForm()
{
    registerModalForm(QStringLiteral("frmGrp"), ShowGroupEditor);
}

}  // namespace voran
