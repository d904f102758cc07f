/*
 * Computes yield workbooks for chosen groups and a chosen period, lists, opens and deletes them,
 * and edits the groups themselves. ShowPage leads to ChangeTab, which refills the lists of the
 * page entered and ends in SetRepButtons, so the buttons follow what was just loaded. The
 * definitions page writes straight into gTask; baseline_ holds the copy that closeEvent puts back,
 * so edits outlast the dialog only after SaveDefinitions. busy_ mutes the handlers that test it
 * while lists are filled, and blocks closing while workbooks are computed. SetRepButtons reads
 * widgets of all three pages, so it must not run before the whole form is built.
 */
#include "reports/ui/yields_window.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/history.h"
#include "reports/books/book_files.h"
#include "reports/ui/history_day_list.h"
#include "ui/main/form_base.h"
#include "ui/main/window_helpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace voran {

namespace {

// Indexed by page_, so the order must follow the tabs. DescForm picks the entry again after each
// tab change.
constexpr int kHelpContexts[3] = { 216, 217, 218 };

// Removes every ampersand, since these texts are reused in titles and tabs where one would show up
// or claim a shortcut of its own.
QString noAccelerator(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Reads a period label back to the full hour. The first 13 characters are exactly "dd.MM.yyyy HH",
// so "05.03.2024 06:00" is cut to "05.03.2024 06" and gives 06:00 on that day. An empty or
// differently shaped label gives an invalid QDateTime.
QDateTime labelTime(const QString& label)
{
    return QDateTime::fromString(label.left(13), QStringLiteral("dd.MM.yyyy HH"));
}

QLabel* boldLabel(const QString& text)
{
    auto* label = new QLabel(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Leaves the caption empty: DescForm sets it for the buttons at the side, BuildDefinitionsPage for
// the four arrow buttons.
QPushButton* addButton(QWidget* owner, QBoxLayout* layout, const char* name)
{
    auto* b = new QPushButton(owner);
    b->setObjectName(QString::fromLatin1(name));
    layout->addWidget(b);
    return b;
}

} // namespace

// The copy of gTask is taken before any control exists, so it holds the state to go back to if
// nothing is saved.
frmYld::frmYld(QWidget* parent)
    : QDialog(parent)
    , baseline_(gTask)
{
    setObjectName(QStringLiteral("frmYld"));
    gEdit.GridKind = QStringLiteral("N");
    // A cancelled dialog gives nullopt, while a confirmed empty answer comes back as an empty
    // string, so the caller can tell the two apart.
    services_.askName = [this](const QString& proposal) -> std::optional<QString> {
        bool ok = false;
        const QString answer
            = QInputDialog::getText(this, GetFormCaption(false, false), GetText(37), QLineEdit::Normal, proposal, &ok);
        return ok ? std::optional<QString>(answer) : std::nullopt;
    };
    auto* layout = new QHBoxLayout(this);
    tabYld_ = new QTabWidget(this);
    tabYld_->setObjectName(QStringLiteral("tabYld"));
    tabYld_->addTab(BuildCreatePage(), QString());
    tabYld_->addTab(BuildViewPage(), QString());
    tabYld_->addTab(BuildDefinitionsPage(), QString());
    layout->addWidget(tabYld_, 1);
    auto* buttons = new QVBoxLayout;
    cmdNew_ = addButton(this, buttons, "cmdNew");
    cmdEdit_ = addButton(this, buttons, "cmdEdit");
    cmdDeleteBook_ = addButton(this, buttons, "cmdDeleteBook");
    cmdOK_ = addButton(this, buttons, "cmdOK");
    cmdSave_ = addButton(this, buttons, "cmdSave");
    cmdDelete_ = addButton(this, buttons, "cmdDelete");
    buttons->addStretch(1);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setWordWrap(true);
    buttons->addWidget(status_);
    cmdCancel_ = addButton(this, buttons, "cmdCancel");
    cmdHelp_ = addButton(this, buttons, "cmdHelp");
    layout->addLayout(buttons);

    // Connected only now because adding the first tab already makes it current and emits
    // currentChanged. ChangeTab would then run on pages and buttons that do not exist yet.
    connect(tabYld_, &QTabWidget::currentChanged, this, &frmYld::ChangeTab);
    connect(cmdNew_, &QPushButton::clicked, this, &frmYld::CreateReports);
    connect(cmdEdit_, &QPushButton::clicked, this, &frmYld::OpenWorkbook);
    connect(cmdDeleteBook_, &QPushButton::clicked, this, &frmYld::DeleteWorkbook);
    connect(cmdOK_, &QPushButton::clicked, this, &frmYld::SaveDefinitions);
    connect(cmdSave_, &QPushButton::clicked, this, &frmYld::NameYieldGroup);
    connect(cmdDelete_, &QPushButton::clicked, this, &frmYld::RemoveYieldGroup);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
    ApplyFormFont(this);
    DescForm();
    resize(820, 500);
    // An out-of-range start page is pulled to the nearest tab, for example 5 to 2 and -1 to 0.
    // This call also does the first filling of the lists.
    ShowPage(std::clamp(gEdit.Kind, 0, 2));
}

QWidget* frmYld::BuildCreatePage()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Picture1(0)"));
    auto* grid = new QGridLayout(panel);
    auto* title = boldLabel(GetText(1880) + QStringLiteral(": ") + noAccelerator(GetText(2232)));
    grid->addWidget(title, 0, 0, 1, 3);
    auto* location = new QGroupBox(GetText(1956));
    auto* locationLayout = new QHBoxLayout(location);
    optPrivate_ = new QRadioButton(GetText(1957));
    optPrivate_->setObjectName(QStringLiteral("optPrivate(0)"));
    optPublic_ = new QRadioButton(GetText(1958));
    optPublic_->setObjectName(QStringLiteral("optPublic(0)"));
    locationLayout->addWidget(optPrivate_);
    locationLayout->addWidget(optPublic_);
    grid->addWidget(location, 1, 0, 1, 3);
    lblPath0_ = new QLabel;
    grid->addWidget(lblPath0_, 2, 0, 1, 3);
    grid->addWidget(new QLabel(GetText(51)), 3, 0);
    grid->addWidget(new QLabel(GetText(50)), 3, 1);
    lstGroups_ = new QListWidget;
    lstGroups_->setObjectName(QStringLiteral("lstBooks(0)"));
    lstGroups_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstNodes_ = new QListWidget;
    lstNodes_->setObjectName(QStringLiteral("lstSheets(0)"));
    lstNodes_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(lstGroups_, 4, 0);
    grid->addWidget(lstNodes_, 4, 1);
    auto* dates = new QGridLayout;
    dates->addWidget(new QLabel(GetText(274)), 0, 0, 1, 2);
    lstDates_ = new QListWidget;
    lstDates_->setObjectName(QStringLiteral("lstDates"));
    lstDates_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dates->addWidget(lstDates_, 1, 0, 1, 2);
    lblOpening2_ = new QLabel;
    lblOpening2_->setObjectName(QStringLiteral("lblOpening2"));
    lblClosing2_ = new QLabel;
    lblClosing2_->setObjectName(QStringLiteral("lblClosing2"));
    for (QLabel* l : { lblOpening2_, lblClosing2_ })
        l->setFrameShape(QFrame::Panel), l->setFrameShadow(QFrame::Sunken), l->setMinimumWidth(120);
    dates->addWidget(new QLabel(GetText(511)), 2, 0);
    dates->addWidget(lblOpening2_, 2, 1);
    dates->addWidget(new QLabel(GetText(512)), 3, 0);
    dates->addWidget(lblClosing2_, 3, 1);
    grid->addLayout(dates, 3, 2, 2, 1);
    // Radio buttons exclude each other within one parent widget. This box of their own keeps the
    // choice of period apart from the private and public pair above.
    auto* settings = new QGroupBox(QStringLiteral("Calculation settings:"));
    auto* settingsLayout = new QHBoxLayout(settings);
    optPeriod_ = new QRadioButton(QStringLiteral("Period only"));
    optPeriod_->setObjectName(QStringLiteral("optPeriod"));
    optClosingDay_ = new QRadioButton(QStringLiteral("Plus closing day"));
    optClosingDay_->setObjectName(QStringLiteral("optClosingDay"));
    chkMeasured_ = new QCheckBox(QStringLiteral("Plus measured data"));
    chkMeasured_->setObjectName(QStringLiteral("chkMeasured"));
    settingsLayout->addWidget(optPeriod_);
    settingsLayout->addWidget(optClosingDay_);
    settingsLayout->addWidget(chkMeasured_);
    grid->addWidget(settings, 5, 0, 1, 3);
    optClosingDay_->setChecked(true);

    // One handler serves both radio buttons, because choosing the private one switches the public
    // one off and so emits toggled here too. The list of workbooks is not refilled at this point;
    // ChangeTab does that when the view page is entered.
    connect(optPublic_, &QRadioButton::toggled, this, [this](bool on) {
        if (busy_)
            return;
        public_ = on;
        lblPath0_->setText(BooksFolder());
    });
    connect(lstGroups_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!busy_)
            ListMembers();
    });
    connect(lstNodes_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!busy_)
            SetRepButtons();
    });
    connect(lstDates_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!busy_)
            SetRepDates();
    });
    return panel;
}

QWidget* frmYld::BuildViewPage()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Picture1(1)"));
    auto* grid = new QVBoxLayout(panel);
    auto* title = boldLabel(GetText(1910) + QStringLiteral(": ") + noAccelerator(GetText(2232)));
    grid->addWidget(title);
    lblPath1_ = new QLabel;
    grid->addWidget(lblPath1_);
    grid->addWidget(new QLabel(GetText(1915)));
    lstBooks_ = new QListWidget;
    lstBooks_->setObjectName(QStringLiteral("lstBooks(1)"));
    grid->addWidget(lstBooks_, 1);
    connect(lstBooks_, &QListWidget::itemSelectionChanged, this, &frmYld::SetRepButtons);
    connect(lstBooks_, &QListWidget::itemDoubleClicked, this, &frmYld::OpenWorkbook);
    return panel;
}

QWidget* frmYld::BuildDefinitionsPage()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Picture1(2)"));
    auto* grid = new QGridLayout(panel);
    auto* title = boldLabel(GetText(102) + QStringLiteral(": ") + noAccelerator(GetText(2232)));
    grid->addWidget(title, 0, 0);
    lvwTag_ = new QTreeWidget;
    lvwTag_->setObjectName(QStringLiteral("lvwTag"));
    lvwTag_->setRootIsDecorated(false);
    lvwTag_->setHeaderLabels({ GetText(50), GetText(124) });
    lvwTag_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->addWidget(lvwTag_, 1, 0, 6, 1);
    auto* moves = new QVBoxLayout;
    cmdAdd_ = addButton(panel, moves, "cmdAdd");
    cmdAdd_->setText(QStringLiteral(">"));
    cmdRemove_ = addButton(panel, moves, "cmdRemove");
    cmdRemove_->setText(QStringLiteral("<"));
    cmdUp_ = addButton(panel, moves, "cmdUp");
    cmdUp_->setText(QStringLiteral("\u2191"));
    cmdDown_ = addButton(panel, moves, "cmdDown");
    cmdDown_->setText(QStringLiteral("\u2193"));
    moves->addStretch(1);
    grid->addLayout(moves, 1, 1, 6, 1);
    grid->addWidget(new QLabel(GetText(51)), 0, 2);
    cboGroup_ = new QComboBox;
    cboGroup_->setObjectName(QStringLiteral("cboGroup"));
    cboGroup_->setToolTip(GetText(553));
    grid->addWidget(cboGroup_, 1, 2);
    lstMembers_ = new QListWidget;
    lstMembers_->setObjectName(QStringLiteral("lstMembers"));
    grid->addWidget(lstMembers_, 2, 2, 5, 1);
    grid->setColumnStretch(0, 7);
    grid->setColumnStretch(2, 3);

    // FillGroupCombo sets busy_ while it clears and refills the combo, so the passing index
    // changes do not load members. It calls ChooseGroup itself once the final entry is set.
    connect(cboGroup_, &QComboBox::currentIndexChanged, this, [this] {
        if (!busy_)
            ChooseGroup();
    });
    connect(cmdAdd_, &QPushButton::clicked, this, &frmYld::AddNode);
    connect(lvwTag_, &QTreeWidget::itemDoubleClicked, this, &frmYld::AddNode);
    connect(cmdRemove_, &QPushButton::clicked, this, &frmYld::RemoveNode);
    connect(cmdUp_, &QPushButton::clicked, this, [this] { MoveNode(-1); });
    connect(cmdDown_, &QPushButton::clicked, this, [this] { MoveNode(1); });
    connect(lstMembers_, &QListWidget::itemDoubleClicked, this, &frmYld::RemoveYieldGroup);
    connect(lstMembers_, &QListWidget::itemSelectionChanged, this, &frmYld::SetRepButtons);
    connect(lvwTag_, &QTreeWidget::itemSelectionChanged, this, &frmYld::SetButtons);
    return panel;
}

void frmYld::DescForm()
{
    setWindowTitle(GetFormCaption(true, false));
    const int tabs[3] = { 1913, 1914, 1912 };
    // The digit becomes the shortcut of the tab: page 0 gets "&1: ", reached with Alt+1. Any
    // ampersand in the text itself is taken out so that it cannot compete with the digit.
    for (int page = 0; page < 3; ++page)
        tabYld_->setTabText(page, QStringLiteral("&%1: ").arg(page + 1) + noAccelerator(GetText(tabs[page])));
    cmdNew_->setText(GetText(1908));
    cmdNew_->setToolTip(GetText(1880));
    cmdEdit_->setText(GetText(1370));
    cmdEdit_->setToolTip(GetText(1910));
    cmdDeleteBook_->setText(GetText(621));
    cmdDeleteBook_->setToolTip(GetText(2239));
    cmdOK_->setText(GetText(642));
    cmdOK_->setToolTip(GetText(1397));
    cmdSave_->setText(GetText(528));
    cmdSave_->setToolTip(GetText(2235));
    cmdDelete_->setText(GetText(621));
    cmdDelete_->setToolTip(GetText(2236));
    cmdCancel_->setText(GetText(183));
    cmdCancel_->setToolTip(GetText(577));
    cmdHelp_->setText(GetText(643));
    cmdHelp_->setToolTip(GetText(1052));
    SetHelpContextId(this, kHelpContexts[page_]);
}

// Callers append the file name directly to this folder, so both settings have to end with a path
// separator.
QString frmYld::BooksFolder() const
{
    return public_ ? gFolders.SharedYield : gFolders.UserYield;
}

// setCurrentIndex emits nothing when the index stays the same. Page 0 is already current when the
// form opens, so without the direct call its lists would stay empty.
void frmYld::ShowPage(int page)
{
    if (tabYld_->currentIndex() == page)
        ChangeTab(page);
    else
        tabYld_->setCurrentIndex(page);
}

void frmYld::ChangeTab(int page)
{
    page_ = page;
    // The page is kept in gEdit.Kind as well, which is where the constructor reads its start page
    // from.
    gEdit.Kind = page;
    busy_ = true;
    // The public location can be picked by the administrator, compared without regard to case, or
    // by a user whose rights are exactly "7". The radio button is set under busy_ so that its
    // handler does not run for a change made by the code.
    const bool publicAllowed = gUser.Id.trimmed().toUpper() == QLatin1String(kAdministratorId)
        || gUser.Rights.trimmed() == QLatin1String("7");
    optPublic_->setEnabled(publicAllowed);
    (public_ ? optPublic_ : optPrivate_)->setChecked(true);
    busy_ = false;
    // The days are loaded again on each visit to the create page, which also resets the selection
    // of days made earlier. This has to come before SetRepButtons, which looks at the period
    // labels.
    if (page == 0) {
        LoadHistDateList();
        ShowDays();
    }
    ListBooks(page);
    lblPath0_->setText(BooksFolder());
    lblPath1_->setText(BooksFolder());
    DescForm();
    SetRepButtons();
    status_->clear();
}

void frmYld::ShowDays()
{
    // The earlier state is put back rather than false, so a caller that is already busy stays so
    // after the filling.
    const bool wasBusy = busy_;
    busy_ = true;
    FillHistoryDays(lstDates_, lblOpening2_, lblClosing2_);
    busy_ = wasBusy;
    SetRepButtons();
}

void frmYld::ListBooks(int page)
{
    busy_ = true;
    if (page == 0) {
        lstGroups_->clear();
        // The first entry stands for no group, as the combo treats index 0, so it is left out of
        // the list to compute from.
        lstGroups_->addItems(YieldGroupEntries().mid(1));
        lstNodes_->clear();
    } else if (page == 1) {
        lstBooks_->clear();
        const QStringList files
            = QDir(BooksFolder()).entryList({ QLatin1Char('*') + kBookExtension }, QDir::Files, QDir::Name);
        // The extension is cut off for display; OpenWorkbook and DeleteWorkbook append the same
        // constant to get the file name back.
        for (const QString& file : files)
            lstBooks_->addItem(file.left(file.size() - kBookExtension.size()));
    } else {
        // The tree of nodes is filled on the first visit and then kept, so the chosen node
        // survives a change of tabs. Upper1 is the last valid row, hence the inclusive loop, and
        // rows without a tag are skipped.
        if (lvwTag_->topLevelItemCount() == 0) {
            const Table2D<QString> nodes = ListVariablesOfKind(Kind::N);
            QList<QTreeWidgetItem*> items;
            for (int i = 0; i <= nodes.Upper1(); ++i)
                if (!nodes.At(i, 0).isEmpty())
                    items.append(new QTreeWidgetItem(QStringList { nodes.At(i, 0), nodes.At(i, 1) }));
            std::sort(items.begin(), items.end(),
                [](QTreeWidgetItem* a, QTreeWidgetItem* b) { return a->text(0) < b->text(0); });
            lvwTag_->addTopLevelItems(items);
            lvwTag_->resizeColumnToContents(0);
            if (!items.isEmpty())
                lvwTag_->setCurrentItem(items.first());
        }
        // busy_ is released before the call because FillGroupCombo sets and clears it itself and
        // goes on to load the members of the first group.
        busy_ = false;
        FillGroupCombo(QString());
        return;
    }
    busy_ = false;
}

// Shows nodes when exactly one group is chosen; with none or several the list stays empty. A group
// found to have no nodes loses its entry in the list, while its definition is untouched. Deleting
// the entry changes the selection, and busy_ keeps that from calling this method again.
void frmYld::ListMembers()
{
    const QList<QListWidgetItem*> chosen = lstGroups_->selectedItems();
    busy_ = true;
    lstNodes_->clear();
    if (chosen.size() == 1) {
        status_->setText(GetText(1947) + QStringLiteral(" ..."));
        lstNodes_->addItems(GetYieldGroupNodes(FindYieldGroup(chosen.first()->text())));
        status_->clear();
        if (lstNodes_->count() == 0)
            delete chosen.first(); // a macronode without nodes
    }
    busy_ = false;
    SetRepButtons();
}

void frmYld::SetRepDates()
{
    // selectedItems promises no order, so the rows are sorted to find the two ends. With rows 5
    // and 2 chosen, the period runs from entry 3 to entry 6, since entries count from 1; a gap
    // between the chosen days is not passed on. With no day chosen the labels keep their last
    // period.
    QList<int> rows;
    for (QListWidgetItem* item : lstDates_->selectedItems())
        rows << lstDates_->row(item);
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty())
        return;
    const ReportManager::PeriodLabels labels
        = periods_.LabelsOfDays(HistoryDayOfEntry(rows.first() + 1), HistoryDayOfEntry(rows.last() + 1));
    lblOpening2_->setText(labels.Opening);
    lblClosing2_->setText(labels.Closing);
    SetRepButtons();
}

YieldRequest frmYld::Request() const
{
    YieldRequest request;
    // names and selected are filled in step, so the same index in both means the same group.
    for (int i = 0; i < lstGroups_->count(); ++i) {
        request.names.append(lstGroups_->item(i)->text());
        request.selected.append(lstGroups_->item(i)->isSelected());
    }
    // Nodes are passed on just for a single chosen group, as the node list belongs to that one. An
    // empty list therefore means that no narrowing to nodes was asked for.
    if (lstGroups_->selectedItems().size() == 1)
        for (int i = 0; i < lstNodes_->count(); ++i)
            if (lstNodes_->item(i)->isSelected())
                request.nodes.append(lstNodes_->item(i)->text());
    request.switches.closingDay = optClosingDay_->isChecked();
    request.switches.measured = chkMeasured_->isChecked();
    request.booksFolder = BooksFolder();
    return request;
}

void frmYld::CreateReports()
{
    if (busy_ || lstGroups_->selectedItems().isEmpty())
        return;
    // Stays set until the workbook has been handed over for opening. ComputeYields can ask for a
    // name through services_, and events handled during that dialog must neither start a second
    // run nor close the form.
    busy_ = true;
    QDir().mkpath(BooksFolder());
    status_->setText(QStringLiteral("Preparing data for yields ..."));
    lastWorkbook_
        = ComputeYields(labelTime(lblOpening2_->text()), labelTime(lblClosing2_->text()), Request(), services_);
    status_->clear();
    // An empty path or a file that does not exist counts as no result, and nothing is opened.
    if (!lastWorkbook_.isEmpty() && QFile::exists(lastWorkbook_))
        periods_.OpenFile(lastWorkbook_);
    busy_ = false;
}

void frmYld::OpenWorkbook()
{
    QListWidgetItem* item = lstBooks_->currentItem();
    if (!item || !periods_.OpenFile(BooksFolder() + item->text() + kBookExtension))
        Beep();
}

void frmYld::DeleteWorkbook()
{
    QListWidgetItem* item = lstBooks_->currentItem();
    if (!item) {
        Beep();
        return;
    }
    const QString path = BooksFolder() + item->text() + kBookExtension;
    if (MsgBox(GetText(611), MsgButtons::OkCancel, MsgIcon::Question,
            GetText(1917) + QStringLiteral(" '") + item->text() + QStringLiteral("':"))
        != MsgAnswer::Ok)
        return;
    // The entry goes only once the file is really gone. If removing fails, for instance because
    // another program holds the file open, the workbook stays listed.
    QFile::remove(path);
    if (!QFile::exists(path))
        delete item;
    SetRepButtons();
}

void frmYld::FillGroupCombo(const QString& select)
{
    busy_ = true;
    cboGroup_->clear();
    cboGroup_->addItems(YieldGroupEntries());
    // Without a name the first real group is chosen, index 1, or 0 when the combo has nothing but
    // the entry for no group. A name that is not found gives -1, which the next line turns into 0.
    int index = select.isEmpty() ? (cboGroup_->count() > 1 ? 1 : 0) : cboGroup_->findText(select);
    cboGroup_->setCurrentIndex(std::max(index, 0));
    busy_ = false;
    ChooseGroup();
}

void frmYld::ChooseGroup()
{
    if (cboGroup_->currentIndex() <= 0)
        FillMemberList(0, 0);
    else
        FillMemberList(FindYieldGroup(cboGroup_->currentText()), 1);
    SetButtons();
}

// selectRow counts from 1, and 0 or a row past the end leaves nothing selected. memberGroup_
// records whose rows are on show, and MoveNode works on that group.
void frmYld::FillMemberList(int group, int selectRow)
{
    busy_ = true;
    lstMembers_->clear();
    memberGroup_ = group;
    if (group > 0)
        lstMembers_->addItems(GetYieldGroupNodes(group));
    if (selectRow >= 1 && selectRow <= lstMembers_->count())
        lstMembers_->setCurrentRow(selectRow - 1);
    busy_ = false;
}

// The group named by the combo; asks for a new one when there is none.
int frmYld::CurrentGroup()
{
    int group = cboGroup_->currentIndex() > 0 ? FindYieldGroup(cboGroup_->currentText()) : 0;
    if (group == 0) {
        // NameYieldGroup leaves the combo on the new group, so the lookup is repeated afterwards.
        // If the user cancels, the result stays 0 and the callers stop.
        NameYieldGroup();
        group = cboGroup_->currentIndex() > 0 ? FindYieldGroup(cboGroup_->currentText()) : 0;
    }
    return group;
}

void frmYld::AddNode()
{
    QTreeWidgetItem* node = lvwTag_->currentItem();
    if (!node) {
        Beep();
        return;
    }
    // The row stores the index of the node as text, not its tag. An index below 1 means there is
    // no node to add.
    const int index = FindVariableIndex(Kind::N, node->text(0));
    const int group = CurrentGroup();
    if (group == 0 || index < 1)
        return;
    int row = 0;
    const bool added = AddYieldRow(group, Kind::N, QString::number(index), row);
    FillMemberList(group, added ? row : 0); // a full macronode is left without a selection
    SetButtons();
}

void frmYld::RemoveNode()
{
    const int row = lstMembers_->currentRow() + 1;
    if (row < 1) {
        Beep();
        return;
    }
    const int group = CurrentGroup();
    if (group == 0)
        return;
    // Noted before the deletion because FillGroupCombo moves the combo back to index 1.
    const int position = cboGroup_->currentIndex();
    DeleteYieldRow(group, row);
    // The combo still shows the old name here, so failing to find it tells that the group
    // disappeared along with its last row. The combo is then refilled and goes to the entry that
    // moved into the old position, or to the last one.
    if (FindYieldGroup(cboGroup_->currentText()) == 0) { // its last node: the macronode is gone
        FillGroupCombo(QString());
        cboGroup_->setCurrentIndex(std::min(position, cboGroup_->count() - 1));
    } else {
        // The selection stays at the same place: after removing row 2 of 4 the former row 3 is
        // selected, after removing row 4 it is row 3, now the last.
        FillMemberList(group, std::min(row, GetYieldRowCount(group)));
    }
    SetButtons();
}

// Exchanges two rows and wraps at the ends instead of shifting the rest: moving A up in A B C D
// gives D B C A. The selection follows the moved node, so repeated clicks carry it on.
void frmYld::MoveNode(int step)
{
    const int row = lstMembers_->currentRow() + 1;
    if (row < 1 || memberGroup_ == 0) {
        Beep();
        return;
    }
    const int rows = GetYieldRowCount(memberGroup_);
    int other = row + step;
    if (other < 1)
        other = rows; // the first moves up to the last place
    else if (other > rows)
        other = 1;
    SwapYieldRows(memberGroup_, row, other);
    FillMemberList(memberGroup_, other);
}

// Creates a group when the combo names none, otherwise renames the chosen one. Cancelling or a
// blank name leaves before this method changes anything in gTask.
void frmYld::NameYieldGroup()
{
    const int selected = cboGroup_->currentIndex() > 0 ? FindYieldGroup(cboGroup_->currentText()) : 0;
    QString name;
    if (selected == 0) {
        if (!CheckNewItemName(NameList::Y, -1, QString()) || gNameDialog.Name.trimmed().isEmpty())
            return;
        const int group = AddYieldGroup();
        name = gNameDialog.Name.trimmed();
        gTask.YieldGroups.Name[group] = name;
        if (memberGroup_ > 0)
            CopyYieldRows(memberGroup_, group);
    } else {
        if (!RenameModelItem(NameList::Y, selected) || gNameDialog.Name.trimmed().isEmpty())
            return;
        name = gNameDialog.Name.trimmed();
        gTask.YieldGroups.Name[selected] = name;
    }
    // The combo has to be rebuilt because its texts serve as keys for FindYieldGroup; an old name
    // left there would no longer be found.
    FillGroupCombo(name);
    SetButtons();
}

void frmYld::RemoveYieldGroup()
{
    const int group = cboGroup_->currentIndex() > 0 ? FindYieldGroup(cboGroup_->currentText()) : 0;
    if (group == 0 || cboGroup_->count() <= 1) {
        Beep();
        return;
    }
    if (MsgBox(GetText(51) + QStringLiteral(" '") + cboGroup_->currentText() + QStringLiteral("'\n") + GetText(2233),
            MsgButtons::OkCancel, MsgIcon::Question, GetFormCaption(false, false))
        != MsgAnswer::Ok)
        return;
    const int position = cboGroup_->currentIndex();
    DeleteYieldGroup(group);
    FillGroupCombo(QString());
    // After the last of 4 entries is removed, position 3 is limited to 2, the new last one. With
    // no group left this gives 0, the entry for no group.
    cboGroup_->setCurrentIndex(std::min(position, cboGroup_->count() - 1));
    SetButtons();
}

// Moves the point of return to the present state, so closing finds no difference and restores
// these same definitions. Nothing is written to a file here.
void frmYld::SaveDefinitions()
{
    baseline_ = gTask;
}

void frmYld::SetButtons()
{
    SetRepButtons();
}

void frmYld::SetRepButtons()
{
    cmdNew_->setVisible(page_ == 0);
    cmdEdit_->setVisible(page_ == 1);
    cmdDeleteBook_->setVisible(page_ == 1);
    cmdOK_->setVisible(page_ == 2);
    cmdSave_->setVisible(page_ == 2);
    cmdDelete_->setVisible(page_ == 2);
    // A period and at least one group are both needed, because CreateReports reads its times from
    // these two labels.
    cmdNew_->setEnabled(
        !lstGroups_->selectedItems().isEmpty() && !lblOpening2_->text().isEmpty() && !lblClosing2_->text().isEmpty());
    cmdEdit_->setEnabled(lstBooks_->currentItem() != nullptr);
    cmdDeleteBook_->setEnabled(lstBooks_->currentItem() != nullptr);
    const bool member = lstMembers_->currentRow() >= 0;
    // Also enabled with no group chosen, since that is how a new one gets its name before it has
    // any nodes.
    cmdSave_->setEnabled(lstMembers_->count() > 0 || cboGroup_->currentIndex() <= 0);
    cmdDelete_->setEnabled(member && cboGroup_->count() > 1);
    cmdRemove_->setEnabled(member);
    cmdUp_->setEnabled(member);
    cmdDown_->setEnabled(member);
    cmdAdd_->setEnabled(lvwTag_->currentItem() != nullptr);
}

// Any answer but Yes keeps the dialog open with the edits intact. The comparison and the restoring
// cover the whole of gTask, so any other change made to it since the last baseline is undone as
// well.
void frmYld::closeEvent(QCloseEvent* event)
{
    if (busy_) {
        event->ignore();
        return;
    }
    if (!(gTask == baseline_)
        && MsgBox(GetText(938) + QLatin1Char('\n') + GetText(894), MsgButtons::YesNo, MsgIcon::Question, windowTitle())
            != MsgAnswer::Yes) {
        event->ignore();
        return;
    }
    gTask = baseline_;
    gCancelled = true;
    QDialog::closeEvent(event);
}

void frmYld::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowFormHelp(this);
        return;
    }
    // Escape goes through close() because QDialog would call reject(), which hides the dialog
    // without a close event. The question about unsaved edits and the restoring of gTask would
    // then be skipped.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void registerYieldForms()
{
    registerModalForm(QStringLiteral("frmYld"), [] {
        // The form is built anew for each opening, so baseline_ is taken from gTask as it stands
        // then. exec returns once the dialog has closed, with gTask already put back to the
        // baseline.
        frmYld form;
        CenterForm(&form);
        form.exec();
        gCancelled = true;
    });
}

} // namespace voran
