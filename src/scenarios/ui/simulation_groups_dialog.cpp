/*
 * Lets the user gather the input and output quantities of a simulation case. The tab chooses a
 * kind, the first grid lists the items of that kind, and the second grid lists what belongs to the
 * selected item where the kind has such a list. Adding, removing and moving go through the
 * SimulationGroups object, and the member list is then read back from it. The current kind, item
 * and pick lists are held beside the grids and must match what these show. OK offers to store the
 * changes, and other ways of closing ask first if there are any.
 */
#include "scenarios/ui/simulation_groups_dialog.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "scenarios/simulation/simulation_cases.h"
#include "taskfile/taskfile.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/form_base.h"
#include "ui/main/window_helpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kHelpContext = 171;

// Heading of the first grid column and tip of each tab's kind.
int headingText(Kind kind)
{
    // The table is built once, on the first call. A kind missing from it yields 0, so a new tab
    // kind needs an entry here and in tipText.
    static const QHash<Kind, int> texts {{Kind::S, 132}, {Kind::T, 134},    {Kind::P, 135},   {Kind::X, 136},
                                         {Kind::EPS, 191}, {Kind::V, 223},  {Kind::RE, 2022}, {Kind::HTC, 542},
                                         {Kind::Q, 542},   {Kind::QMIN, 1585}};
    return texts.value(kind);
}
// Kept apart from the headings because kinds that share a heading can differ in their tip: HTC and
// Q both use heading 542 but have tips 536 and 537.
int tipText(Kind kind)
{
    static const QHash<Kind, int> texts {{Kind::S, 877},   {Kind::T, 243}, {Kind::P, 870},   {Kind::X, 872},
                                         {Kind::EPS, 868}, {Kind::V, 261}, {Kind::RE, 54},   {Kind::HTC, 536},
                                         {Kind::Q, 537},   {Kind::QMIN, 1585}};
    return texts.value(kind);
}

// Both grids get the same set-up: four read-only columns and one whole row selected at a time. The
// double click is therefore free for adding an item, as it does not open a cell editor.
QTableWidget* pickGrid(QWidget* parent, const char* name)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setColumnCount(4);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return grid;
}

// Fills the grid row for row from the table, so a grid row is also an index into the item list
// that belongs to the table. Selecting the first cell can fire the grid's change signal, so the
// caller must have set the matching pick list before calling this.
void fillPickGrid(QTableWidget* grid, const StringTable& table, int firstHeading)
{
    grid->setHorizontalHeaderLabels({GetText(firstHeading), GetText(124), GetText(121), GetText(721)});
    const int rows = ItemRowCount(table);
    grid->setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c)
            grid->setItem(r, c, new QTableWidgetItem(table.At(r, c)));
    if (rows > 0)
        grid->setCurrentCell(0, 0);
}

}  // namespace

// The groups object is made first, because DescForm takes the tabs from it. BuildForm has to come
// before DescForm, which fills the widgets it creates. The closing calls set the opening state
// explicitly: the INPUT group, no member selected and the first tab's items.
frmSimul::frmSimul(const QString& caseText, QWidget* parent)
    : QDialog(parent), groups_(std::make_unique<SimulationGroups>(ProgramTaskRecords(), caseText))
{
    setObjectName(QStringLiteral("frmSimul"));
    ApplyFormFont(this);
    BuildForm();
    DescForm();
    // These two texts are also the keys that CurrentGroup compares with, so they must stay the
    // same in both places.
    cboGroup_->addItems({QStringLiteral("INPUT"), QStringLiteral("OUTPUT")});
    cboGroup_->setCurrentIndex(0);
    ListMembers(0);
    FillGrid(0);
    SetHelpContextId(this, kHelpContext);
}

frmSimul::~frmSimul() = default;

void frmSimul::BuildForm()
{
    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        // Without this, Enter in the dialog could press whichever button is the automatic default.
        b->setAutoDefault(false);
        return b;
    };
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    tabImp_ = new QTabBar(this);
    tabImp_->setObjectName(QStringLiteral("tabImp"));
    grdImp_ = pickGrid(this, "grdImp");
    grdImpC_ = pickGrid(this, "grdImpC");
    cboGroup_ = new QComboBox(this);
    cboGroup_->setObjectName(QStringLiteral("cboGroup"));
    lstGM_ = new QListWidget(this);
    lstGM_->setObjectName(QStringLiteral("lstGM"));
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    // A fixed pitch keeps any columns in the member lines aligned.
    lstGM_->setFont(fixed);
    lblQuantities_ = label("lblQuantities");
    lblGroup_ = label("lblGroup");
    lblQtyC_ = label("lblQtyC");
    cmdAdd_ = button("cmdAdd");
    cmdAddC_ = button("cmdAddC");
    cmdRemove_ = button("cmdRemove");
    cmdUp_ = button("cmdUp");
    cmdDown_ = button("cmdDown");
    cmdOK_ = button("cmdOK");
    cmdCancel_ = button("cmdCancel");
    cmdHelp_ = button("cmdHelp");

    auto* grids = new QVBoxLayout;
    grids->addWidget(lblQuantities_);
    grids->addWidget(grdImp_, 2);
    grids->addWidget(lblQtyC_);
    grids->addWidget(grdImpC_, 1);
    auto* adds = new QVBoxLayout;
    adds->addStretch();
    adds->addWidget(cmdAdd_);
    adds->addWidget(cmdAddC_);
    adds->addStretch();
    auto* members = new QGridLayout;
    members->addWidget(lblGroup_, 0, 0);
    members->addWidget(cboGroup_, 1, 0);
    members->addWidget(lstGM_, 2, 0, 4, 1);
    members->addWidget(cmdRemove_, 2, 1);
    members->addWidget(cmdUp_, 3, 1);
    members->addWidget(cmdDown_, 4, 1);
    members->setRowStretch(5, 1);
    auto* panel = new QHBoxLayout;
    panel->addLayout(grids, 6);
    panel->addLayout(adds);
    panel->addLayout(members, 4);
    auto* left = new QVBoxLayout;
    left->addWidget(tabImp_);
    left->addLayout(panel, 1);
    auto* bar = new QVBoxLayout;
    bar->addWidget(cmdOK_);
    bar->addWidget(cmdCancel_);
    bar->addWidget(cmdHelp_);
    bar->addStretch();
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(bar);
    // At least 10000 x 7000 twips.
    setMinimumSize(int(10000 / TwipsPerPixelX()), int(7000 / TwipsPerPixelY()));
    // The twips are converted with the screen's own ratio. At 15 twips per pixel the opening size
    // would be 933 by 533 pixels and the minimum 666 by 466.
    resize(int(14000 / TwipsPerPixelX()), int(8000 / TwipsPerPixelY()));

    connect(tabImp_, &QTabBar::currentChanged, this, [this](int tab) { FillGrid(tab); });
    connect(grdImp_, &QTableWidget::currentCellChanged, this, [this](int row) {
        // With no current row the item number is 0.
        const int item = row >= 0 ? pick_.items.value(row) : 0;
        cmdAdd_->setVisible(!(kind_ == Kind::RE && groups_->offersSecondList(kind_)));
        // Moving between the columns of one row also fires this signal. The comparison avoids
        // refilling the second grid then, which would move its selection back to the first row.
        if (item != item_) {
            item_ = item;
            FillSecondGrid();
        }
    });
    connect(grdImp_, &QTableWidget::cellDoubleClicked, this, [this] { AddItem(); });
    connect(grdImpC_, &QTableWidget::cellDoubleClicked, this, [this] { AddSubItem(); });
    connect(cboGroup_, &QComboBox::currentIndexChanged, this, [this] { ListMembers(0); });
    connect(lstGM_, &QListWidget::itemDoubleClicked, this, [this] { RemoveMember(); });
    connect(cmdAdd_, &QPushButton::clicked, this, [this] { AddItem(); });
    connect(cmdAddC_, &QPushButton::clicked, this, [this] { AddSubItem(); });
    connect(cmdRemove_, &QPushButton::clicked, this, [this] { RemoveMember(); });
    connect(cmdUp_, &QPushButton::clicked, this, [this] { MoveMember(true); });
    connect(cmdDown_, &QPushButton::clicked, this, [this] { MoveMember(false); });
    connect(cmdOK_, &QPushButton::clicked, this, [this] {
        // Accept returns false when storing failed, and the dialog then stays open with the groups
        // as they are.
        if (Accept())
            accept();
    });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
}

// Serves as the window title and as the title of the questions and errors, so all of them name the
// same form.
QString frmSimul::Caption() const
{
    return GetFormCaption(false, true) + QStringLiteral(" [") + GetText(2249).toUpper() + QStringLiteral(" :  ")
        + GetText(535) + QLatin1Char(']');
}

// To be called once per dialog, since it appends the tabs to the bar. The tab index equals the
// index in the kind list, which FillGrid relies on to find the kind.
void frmSimul::DescForm()
{
    setWindowTitle(Caption());
    const QList<Kind>& tabs = groups_->tabs();
    for (int i = 0; i < tabs.size(); ++i) {
        const QString code = tabs.at(i) == Kind::QMIN ? GetText(1585) : KindCode(tabs.at(i));
        // The ampersand makes the digit a keyboard shortcut, so the first tab, labelled "&1: " and
        // its code, answers to Alt+1.
        tabImp_->addTab(QLatin1Char('&') + QString::number(i + 1) + QStringLiteral(": ") + code);
        tabImp_->setTabToolTip(i, GetText(tipText(tabs.at(i))));
    }
    lblQuantities_->setText(GetText(548));
    lblGroup_->setText(GetText(545));
    cboGroup_->setToolTip(GetText(553));
    grdImp_->setToolTip(GetText(539));
    grdImpC_->setToolTip(GetText(539));
    lstGM_->setToolTip(GetText(540));
    for (QPushButton* b : {cmdAdd_, cmdAddC_})
        b->setToolTip(GetText(549));
    cmdAdd_->setText(QStringLiteral(">"));
    cmdAddC_->setText(QStringLiteral(">>"));
    cmdRemove_->setText(QStringLiteral("X"));
    cmdRemove_->setToolTip(GetText(550));
    cmdUp_->setText(QStringLiteral("↑"));
    cmdDown_->setText(QStringLiteral("↓"));
    for (QPushButton* b : {cmdUp_, cmdDown_})
        b->setToolTip(GetText(554));
    cmdOK_->setText(QStringLiteral("OK"));
    cmdOK_->setToolTip(GetText(22));
    cmdCancel_->setText(GetText(619));
    cmdCancel_->setToolTip(GetText(23));
    cmdHelp_->setText(GetText(962));
    cmdHelp_->setToolTip(GetText(1052));
}

// Shows the items of the tab's kind. Kind and pick list are set before the grid is filled, because
// filling it can fire the row signal, whose handler reads both.
void frmSimul::FillGrid(int tab)
{
    kind_ = groups_->tabs().value(tab);
    pick_ = groups_->pickList(kind_);
    fillPickGrid(grdImp_, pick_.table, headingText(kind_));
    const bool second = groups_->offersSecondList(kind_);
    grdImpC_->setVisible(second);
    cmdAddC_->setVisible(second);
    lblQtyC_->setVisible(second);
    item_ = -1;
    const int row = grdImp_->currentRow();
    // Set here directly because the row signal does not come if the grid was on its first cell
    // before and stays there. Without this the item of the previous tab would remain.
    item_ = row >= 0 ? pick_.items.value(row) : 0;
    // For RE with a second list the ">" button is hidden, leaving ">>" to add from the second
    // grid.
    cmdAdd_->setVisible(!(kind_ == Kind::RE && second));
    FillSecondGrid();
}

// Refreshes the second grid for the current item. Kinds without a second list return at once,
// after FillGrid has hidden its widgets.
void frmSimul::FillSecondGrid()
{
    if (!groups_->offersSecondList(kind_))
        return;
    second_ = groups_->secondList(kind_, item_);
    fillPickGrid(grdImpC_, second_.table, kind_ == Kind::RE ? 105 : 126);
    const bool canAdd = groups_->canAddSecond(kind_, item_);
    cmdAddC_->setVisible(canAdd);
    // For RE the grid stays visible even when it is empty; for the other kinds it appears only if
    // it has rows. The ">>" button follows its own rule, canAddSecond.
    grdImpC_->setVisible(kind_ == Kind::RE || ItemRowCount(second_.table) > 0);
    const int row = grdImp_->currentRow();
    // The label repeats the first column of the selected row, so that the user sees which item the
    // lower grid belongs to. Without a row it is empty.
    lblQtyC_->setText(row >= 0 ? GetText(kind_ == Kind::RE ? 54 : 126) + QStringLiteral(": ")
                                     + pick_.table.At(row, 0)
                               : QString());
}

// Returns 0 when the box shows neither group, which AddItem and AddSubItem take as a reason to do
// nothing.
int frmSimul::CurrentGroup() const
{
    const QString name = cboGroup_->currentText();
    if (name == QLatin1String("INPUT"))
        return SimulationGroups::Input;
    if (name == QLatin1String("OUTPUT"))
        return SimulationGroups::Output;
    return 0;
}

// Rebuilds the list from the groups object. The row to select counts from 1, as the positions in
// that object do: 3 selects list row 2. A value of 0, or one beyond the end, selects nothing.
void frmSimul::ListMembers(int selectRow)
{
    lstGM_->clear();
    lstGM_->addItems(groups_->memberLines(CurrentGroup()));
    if (selectRow > 0 && selectRow <= lstGM_->count())
        lstGM_->setCurrentRow(selectRow - 1);
}

// The grid row leads to the item number through pick_. A result above 0 is the position of the
// member, which is then selected; otherwise the list is left as it is.
void frmSimul::AddItem()
{
    const int row = grdImp_->currentRow();
    if (row < 0 || CurrentGroup() == 0 || ItemRowCount(pick_.table) == 0)
        return;
    const int added = groups_->add(CurrentGroup(), kind_, pick_.items.value(row));
    if (added > 0)
        ListMembers(added);
}

void frmSimul::AddSubItem()
{
    const int row = grdImpC_->currentRow();
    if (row < 0 || CurrentGroup() == 0 || !groups_->canAddSecond(kind_, item_))
        return;
    // An entry of the second list is added under kind RE if that is the tab's kind, and under kind
    // C for the other tabs. Both the item of the first grid and that of the second go with it.
    const Kind kind = kind_ == Kind::RE ? Kind::RE : Kind::C;
    const int added = groups_->add(CurrentGroup(), kind, item_, second_.items.value(row));
    if (added > 0)
        ListMembers(added);
}

// The list counts from 0 and the groups from 1, hence the added 1. Afterwards the member that
// moved up into the gap is selected. If the last of three was removed, the smaller of 3 and 2
// selects the new last one, and an emptied list gives 0 and no selection.
void frmSimul::RemoveMember()
{
    const int row = lstGM_->currentRow();
    if (row < 0)
        return;
    groups_->remove(CurrentGroup(), row + 1);
    ListMembers(std::min(row + 1, groups_->count(CurrentGroup())));
}

// The move returns the member's position afterwards, so the selection follows it and repeated
// clicks carry it on.
void frmSimul::MoveMember(bool up)
{
    const int row = lstGM_->currentRow();
    if (row < 0)
        return;
    ListMembers(groups_->move(CurrentGroup(), row + 1, up));
}

// Returns whether the dialog may close. The changed state is taken once, before the store, because
// the question about the name below depends on it too. Answering no skips the store and still lets
// the dialog close.
bool frmSimul::Accept()
{
    const bool changed = groups_->changed();
    if (changed && AskYesNo(GetText(894) + QStringLiteral("\r\n") + GetText(811), Caption(), 0)) {
        if (!groups_->store()) {
            Beep();
            ShowError(GetText(534) + QStringLiteral(" \"INPUT\" & \"OUTPUT\":\r\n") + GetText(405), Caption());
            return false;
        }
    }
    const int n = groups_->caseNumber();
    QString desc;
    if (n > 0)
        GetSimulationCaseValue(n, QStringLiteral("DESC"), desc);
    // The name is asked for when the groups changed or when the case has no description yet. A
    // case number of 0 or less skips this.
    if (n > 0 && (changed || desc.isEmpty()))
        AskSimulationName(n, Caption());
    closingAccepted_ = true;
    gCancelled = false;
    return true;
}

// Asks for confirmation only if there are changes that would be lost.
bool frmSimul::MayClose()
{
    if (closingAccepted_ || !groups_->changed())
        return true;
    return AskYesNo(GetText(894) + QStringLiteral("\r\n") + GetText(938), Caption(), 0);
}

// Cancel, Escape and the window's close button all lead here with a result other than Accepted.
// Returning before the base call is what keeps the dialog open when the user decides against
// closing.
void frmSimul::done(int result)
{
    if (result != QDialog::Accepted) {
        if (!MayClose())
            return;
        gCancelled = true;
    }
    QDialog::done(result);
}

void frmSimul::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowFormHelp(this);
        return;
    }
    QDialog::keyPressEvent(event);
}

// The case is taken from gSelection.Id when the form is shown, not at registration, so the caller
// has to set it first and read gCancelled afterwards.
void registerSimulationForm()
{
    registerModalForm(QStringLiteral("frmSimul"), [] {
        frmSimul form(gSelection.Id, MainWindowWidget());
        CenterForm(&form);
        gCancelled = form.exec() != QDialog::Accepted;
    });
}

}  // namespace voran
