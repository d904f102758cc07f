/*
 * Runs one dialog for four history tasks, chosen by gHistRequest.Mode: 0 stores a period, 1
 * removes periods, 2 writes a workbook and 3 shows a trend. The constructor builds all four
 * panels, shows the one for mode_ and fills it through FormLoad and FinishForm. gHistRequest
 * carries the choices in and out: the controls are set from it at the start and written back when
 * an action runs. In modes 2 and 3 the date list and the opening and closing labels mirror each
 * other, and gBusy stops a change made by code from being taken for the user's. SetButtons is
 * called after changes to decide what is enabled.
 */
#include "history/ui/hist_setup_dialog.h"

#include "core/core.h"
#include "history/group_lists.h"
#include "history/hist_setup_actions.h"
#include "history/hist_setup_request.h"
#include "history/history_db.h"
#include "history/item_lists.h"
#include "history/trend_starts.h"
#include "history/ui/trend_window.h"
#include "reports/reports.h"
#include "solver/solver.h"
#include "ui/main/list_controls.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace voran {

namespace {

// Indexed by mode, as are the title, tip and caption tables in DescForm.
constexpr int kHelpTopics[4] = {52, 53, 55, 54};
// Kinds 0..15 of the trend mode with their design captions' language texts.
constexpr int kKindTexts[kHistKindCount] = {187, 188, 221, 134, 135, 136, 191, 247,
                                            1583, 193, 278, 379, 1805, 2019, 2080, 2231};
enum Kind { kFlow = 0, kConcentration = 1, kGroup = 11, kReaction = 13, kImbalance = 14, kMacronode = 15 };

// Gives names such as "lblDate(2)". DescForm finds many widgets by these names, so a name changed
// at its creation must be changed there too.
QString Indexed(const char* name, int index)
{
    return QString::fromLatin1(name) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

// Returns the widget with its own type, so that it can be created, named and placed in one
// expression.
template <class W>
W* Named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// Makes the row current and selected, since later code reads both states. A row out of range
// changes nothing; in a list with multiple selection earlier selections may remain, so callers
// clear them first where it matters.
void Select(QListWidget* list, int row)
{
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row);
        list->item(row)->setSelected(true);
    }
}

// "<no group>" comes first in the group list; the dialog leaves it out.
QStringList GroupNames()
{
    QStringList names = GroupListEntries();
    // The check is needed because removeFirst must not be called on an empty list.
    if (!names.isEmpty())
        names.removeFirst();
    return names;
}

// Turns a group name into its number in gTask.Groups, counted from 1. Case is ignored, the first
// of equal names wins, and 0 means not found, which the request reads as no group.
int GroupNumber(const QString& name)
{
    for (int g = 1; g <= gTask.Groups.Count; ++g)
        if (ValueAt(gTask.Groups.Name, g).compare(name, Qt::CaseInsensitive) == 0)
            return g;
    return 0;
}

}  // namespace

void DateListWidget::setSelected(int index, bool selected)
{
    if (index >= 0 && index < list_->count())
        list_->item(index)->setSelected(selected);
}
void DateListWidget::setCurrentIndex(int index)
{
    // NoUpdate moves the current row without touching the selection, which a plain setCurrentRow
    // would replace.
    list_->setCurrentRow(index, QItemSelectionModel::NoUpdate);
}
void DateListWidget::removeItem(int index)
{
    // takeItem hands the item over to the caller, so it must be deleted here. For a row out of
    // range it returns null, and deleting null does nothing.
    delete list_->takeItem(index);
}

frmHist::frmHist(QWidget* parent) : FormBase(QStringLiteral("frmHist"), parent)
{
    // The mode indexes the arrays and the stacked pages, so a value outside 0 to 3 is brought into
    // range first.
    mode_ = std::clamp(gHistRequest.Mode, 0, 3);
    // Every mode gets a slot, so the builders can assign by mode in whatever order they run. The
    // date labels and the status filter exist for modes 2 and 3 alone; their slots for 0 and 1
    // stay null and must not be used.
    for (int m = 0; m < 4; ++m) {
        lstDates_.append(nullptr);
        lblOpening2_.append(nullptr);
        lblClosing2_.append(nullptr);
        chkStatus_.append(nullptr);
        txtStatus_.append(nullptr);
    }
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    outer->addLayout(row, 1);
    auto* panel = new QVBoxLayout;
    lblTitle_ = Named(new QLabel(this), QStringLiteral("lblTitle"));
    QFont bold = lblTitle_->font();
    bold.setBold(true);
    lblTitle_->setFont(bold);
    panel->addWidget(lblTitle_);
    pctHist_ = new QStackedWidget(this);
    // The pages are added in mode order, because the mode is used as page index. All four are
    // built whatever the mode is, since DescForm labels the widgets of every panel.
    pctHist_->addWidget(Named(BuildStorePanel(), Indexed("pctHist", 0)));
    pctHist_->addWidget(Named(BuildRemovePanel(), Indexed("pctHist", 1)));
    pctHist_->addWidget(Named(BuildWorkbookPanel(), Indexed("pctHist", 2)));
    pctHist_->addWidget(Named(BuildTrendPanel(), Indexed("pctHist", 3)));
    pctHist_->setCurrentIndex(mode_);
    // Only the mode's panel shows, and the form takes its size alone.
    for (int m = 0; m < pctHist_->count(); ++m)
        if (m != mode_)
            pctHist_->widget(m)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    panel->addWidget(pctHist_, 1);
    row->addLayout(panel, 1);

    auto* buttons = Named(new QWidget(this), QStringLiteral("pctButtons"));
    auto* strip = new QVBoxLayout(buttons);
    strip->setContentsMargins(0, 0, 0, 0);
    cmdOK_ = Named(new QPushButton(buttons), QStringLiteral("cmdOK"));
    cmdTrend_ = Named(new QPushButton(buttons), QStringLiteral("cmdTrend"));
    cmdHelp_ = Named(new QPushButton(buttons), QStringLiteral("cmdHelp"));
    cmdClose_ = Named(new QPushButton(buttons), QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdOK_, cmdTrend_, cmdHelp_, cmdClose_}) {
        b->setAutoDefault(false);
        strip->addWidget(b);
    }
    strip->addStretch(1);
    row->addWidget(buttons);
    sbrHelp_ = Named(new QLabel(this), QStringLiteral("sbrHelp"));
    sbrHelp_->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(sbrHelp_);

    // OK and Trend share one handler, which branches on the mode; SetButtons shows one of the two.
    connect(cmdOK_, &QPushButton::clicked, this, &frmHist::OkClick);
    connect(cmdTrend_, &QPushButton::clicked, this, &frmHist::OkClick);
    connect(cmdClose_, &QPushButton::clicked, this, &frmHist::CloseClick);
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });

    // The padded period texts need a fixed pitch, before the lists are
    // filled and fitted to them.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lstDates_[0]->setFont(fixed);
    lstDates_[1]->setFont(fixed);
    // The lists are filled before the form is sized, so that adjustSize sees the width
    // FillDateList asks for. SetButtons comes last and works on the final contents.
    FormLoad();
    LoadForm(kHelpTopics[mode_]);
    adjustSize();
    SetButtons();
    sbrHelp_->clear();
}

QListWidget* frmHist::NewDateList(int mode, QWidget* parent)
{
    auto* list = Named(new QListWidget(parent), Indexed("lstDates", mode));
    // Storing concerns one period, so its list takes a single selection; the other modes work on
    // several entries.
    list->setSelectionMode(mode == 0 ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    lstDates_[mode] = list;
    return list;
}

QWidget* frmHist::BuildStorePanel()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    QListWidget* list = NewDateList(0, page);
    grid->addWidget(Named(new QLabel(page), Indexed("lblDate", 0)), 0, 0);
    grid->addWidget(list, 1, 0, 1, 3);
    grid->addWidget(Named(new QLabel(page), Indexed("lblAdd", 0)), 2, 0, 1, 3);
    grid->addWidget(Named(new QLabel(page), Indexed("lblAddDate", 0)), 3, 0);
    grid->addWidget(Named(new QLabel(page), Indexed("lblAddRem", 0)), 3, 1);
    lblAddDate2_ = Named(new QLabel(page), Indexed("lblAddDate2", 0));
    lblAddDate2_->setFrameShape(QFrame::Panel);
    lblAddDate2_->setFrameShadow(QFrame::Sunken);
    lblAddRem2_ = Named(new QLabel(page), Indexed("lblAddRem2", 0));
    cmdAddDate_ = Named(new QPushButton(QStringLiteral("..."), page), Indexed("cmdAddDate", 0));
    cmdAddDate_->setAutoDefault(false);
    grid->addWidget(lblAddDate2_, 4, 0);
    grid->addWidget(lblAddRem2_, 4, 1);
    grid->addWidget(cmdAddDate_, 4, 2);
    grid->setColumnStretch(1, 1);
    lblAddDate2_->setMinimumWidth(120);
    connect(cmdAddDate_, &QPushButton::clicked, this, &frmHist::AddDateClick);
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // List row 0 shows entry 1 of gHistDates, as FillDateList starts at 1; the bounds check
        // keeps a row without a matching date from being read. Clicking a stored period offers its
        // time as the one to store.
        const int entry = lstDates_[0]->row(item) + 1;
        if (entry >= 1 && entry < gHistDates.Dates.size())
            lblAddDate2_->setText(FormatDateTime16(gHistDates.Dates.at(entry)));
        SetButtons();
    });
    return page;
}

QWidget* frmHist::BuildRemovePanel()
{
    auto* page = new QWidget(this);
    auto* box = new QVBoxLayout(page);
    QListWidget* list = NewDateList(1, page);
    box->addWidget(Named(new QLabel(page), Indexed("lblDate", 1)));
    box->addWidget(list, 1);
    connect(list, &QListWidget::itemSelectionChanged, this, &frmHist::SetButtons);
    return page;
}

// Builds the opening and closing rows for mode 2 or 3 and records the two value labels in that
// mode's slots. The labels hold the range as text, and the other methods read it back from them.
QWidget* frmHist::BuildDateRange(int mode)
{
    auto* range = new QWidget(this);
    auto* grid = new QGridLayout(range);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int end = 0; end < 2; ++end) {
        const bool opening = end == 0;
        grid->addWidget(Named(new QLabel(range), Indexed(opening ? "lblOpening" : "lblClosing", mode)), end, 0);
        auto* label = Named(new QLabel(range), Indexed(opening ? "lblOpening2" : "lblClosing2", mode));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(90);
        auto* pick = Named(new QPushButton(QStringLiteral("..."), range), Indexed(opening ? "cmdOpening" : "cmdClosing", mode));
        pick->setAutoDefault(false);
        grid->addWidget(label, end, 1);
        grid->addWidget(pick, end, 2);
        (opening ? lblOpening2_ : lblClosing2_)[mode] = label;
        // The flag is captured by value, since it belongs to one pass of the loop. PickDate works
        // on mode_, which fits because the shown page is the one that can be clicked.
        connect(pick, &QPushButton::clicked, this, [this, opening] { PickDate(opening); });
    }
    return range;
}

QWidget* frmHist::BuildStatusFilter(int mode)
{
    auto* frame = Named(new QGroupBox(this), Indexed("fraStatus", mode));
    auto* box = new QHBoxLayout(frame);
    auto* check = Named(new QCheckBox(QStringLiteral("<="), frame), Indexed("chkStatus", mode));
    auto* text = Named(new QLineEdit(QStringLiteral("1.000"), frame), Indexed("txtStatus", mode));
    text->setMaximumWidth(80);
    box->addWidget(check);
    box->addWidget(text);
    box->addStretch(1);
    chkStatus_[mode] = check;
    txtStatus_[mode] = text;
    // The clicked signal comes from the user and not from setChecked, so ticking or clearing the
    // box in code does not run StatusChecked.
    connect(check, &QCheckBox::clicked, this, [this, mode] { StatusChecked(mode); });
    // textEdited is not sent for setText, so StatusEdited can write the cleaned text back without
    // calling itself.
    connect(text, &QLineEdit::textEdited, this, [this, mode] { StatusEdited(mode); });
    return frame;
}

// Lays out what the workbook and trend panels share: dates on the left over four rows, the range
// in row 0 and the status filter in row 3. Rows 1 and 2 of the middle column are left for the
// caller, which gets the grid back for that.
QGridLayout* frmHist::BuildRangePanel(int mode, QWidget* page)
{
    auto* grid = new QGridLayout(page);
    QListWidget* list = NewDateList(mode, page);
    auto* column = new QVBoxLayout;
    column->addWidget(Named(new QLabel(page), Indexed("lblDate", mode)));
    column->addWidget(list, 1);
    grid->addLayout(column, 0, 0, 4, 1);
    grid->addWidget(BuildDateRange(mode), 0, 1);
    grid->addWidget(BuildStatusFilter(mode), 3, 1);
    connect(list, &QListWidget::itemSelectionChanged, this, [this] { TakeRangeFromList(); });
    return grid;
}

QWidget* frmHist::BuildWorkbookPanel()
{
    auto* page = new QWidget(this);
    QGridLayout* grid = BuildRangePanel(2, page);
    auto* values = Named(new QGroupBox(page), Indexed("fraVal", 2));
    auto* valueBox = new QVBoxLayout(values);
    auto* select = Named(new QGroupBox(page), QStringLiteral("fraSelect"));
    auto* selectBox = new QVBoxLayout(select);
    auto* valueGroup = new QButtonGroup(this);
    auto* selectGroup = new QButtonGroup(this);
    // Options 0 to 2 choose the values and 3 to 4 choose between everything and one group. Two
    // button groups keep the choices independent, so one of each can be checked.
    for (int k = 0; k < 5; ++k) {
        auto* option = Named(new QRadioButton(k < 3 ? values : select), Indexed("optVal2", k));
        (k < 3 ? valueBox : selectBox)->addWidget(option);
        (k < 3 ? valueGroup : selectGroup)->addButton(option, k);
        optVal2_.append(option);
        // Choosing the group option with no group selected picks the first, so that WorkbookClick
        // has a current group to read.
        connect(option, &QRadioButton::clicked, this, [this, k] {
            if (k == 4 && lstGroup_->selectedItems().isEmpty())
                Select(lstGroup_, 0);
            SetButtons();
        });
    }
    lblGroup_ = Named(new QLabel(select), Indexed("lblGroup", 2));
    lstGroup_ = Named(new QListWidget(select), Indexed("lstGroup", 2));
    selectBox->addWidget(lblGroup_);
    selectBox->addWidget(lstGroup_);
    grid->addWidget(values, 1, 1);
    grid->addWidget(select, 2, 1);
    return page;
}

QWidget* frmHist::BuildTrendPanel()
{
    auto* page = new QWidget(this);
    QGridLayout* grid = BuildRangePanel(3, page);
    auto* kindsBox = new QGroupBox(page);
    auto* kindsGrid = new QGridLayout(kindsBox);
    kinds_ = new QButtonGroup(this);
    for (int k = 0; k < kHistKindCount; ++k) {
        auto* option = Named(new QRadioButton(kindsBox), Indexed("optType", k));
        // Eight kinds to a column: kind 11 stands in row 3 of column 1.
        kindsGrid->addWidget(option, k % 8, k / 8);
        kinds_->addButton(option, k);
        optType_.append(option);
    }
    // idClicked follows the user's clicks, not setChecked; FinishForm therefore calls KindChanged
    // itself after checking a kind.
    connect(kinds_, &QButtonGroup::idClicked, this, [this] {
        if (!gBusy)
            KindChanged();
    });
    grid->addWidget(kindsBox, 1, 1);
    auto* values = Named(new QGroupBox(page), Indexed("fraVal", 3));
    auto* valueBox = new QHBoxLayout(values);
    auto* valueGroup = new QButtonGroup(this);
    for (int k = 0; k < 3; ++k) {
        auto* option = Named(new QRadioButton(values), Indexed("optVal3", k));
        valueBox->addWidget(option);
        valueGroup->addButton(option, k);
        optVal3_.append(option);
    }
    grid->addWidget(values, 2, 1);
    auto* lists = new QGridLayout;
    lblQty_ = Named(new QLabel(page), Indexed("lblQty", 3));
    lblComp_ = Named(new QLabel(page), Indexed("lblComp", 3));
    lstQty_ = Named(new QListWidget(page), Indexed("lstQty", 3));
    lstComp_ = Named(new QListWidget(page), Indexed("lstComp", 3));
    lists->addWidget(lblQty_, 0, 0);
    lists->addWidget(lstQty_, 1, 0);
    lists->addWidget(lblComp_, 2, 0);
    lists->addWidget(lstComp_, 3, 0);
    grid->addLayout(lists, 0, 2, 4, 1);
    connect(lstQty_, &QListWidget::itemClicked, this, [this] {
        if (!gBusy)
            ItemChanged();
    });
    connect(lstComp_, &QListWidget::itemClicked, this, &frmHist::SetButtons);
    return page;
}

QRadioButton* frmHist::valueOption(int index) const
{
    // An index outside the list gives null, as value() returns a default pointer there.
    return mode_ == 2 ? optVal2_.value(index) : optVal3_.value(index);
}

// Loads the dates the mode needs, merges the remembered request and fills the controls. The merge
// comes before anything reads gHistRequest, or the dialog would start without the earlier choices.
void frmHist::FormLoad()
{
    BusyPointer busy;
    gCancelled = false;
    gBusy = false;
    ForgetMacronodeList();
    if (mode_ <= 1) {
        LoadStoredPeriodList();
    } else {
        // A trend is offered the days that hold stored periods.
        if (mode_ == 3)
            LoadStoredDayList();
        else
            LoadHistDateList();
        MergeRememberedHistRequest();
        // A limit of zero means no filter, so the box stays unticked, and the text offers 1 as a
        // starting value.
        if (IsNearZero(gHistRequest.StatusLimit))
            txtStatus_[mode_]->setText(QStringLiteral("1"));
    }
    // Raised while the controls are filled, so that a selection change in the date list does not
    // make TakeRangeFromList overwrite the request just merged.
    gBusy = true;
    FinishForm();
    gBusy = false;
}

// Sets the controls from the request. For a trend the order is kind, item, second item, because
// choosing a kind refills both lists and choosing an item can refill the second.
void frmHist::FinishForm()
{
    if (mode_ == 0) {
        lblAddDate2_->setText(FormatPrevIntervalTime(gTask.BalanceEnd));
        lblAddRem2_->setText(GetQmin() > 1 ? GetText(543) : QString());
    } else if (mode_ == 2) {
        lstGroup_->addItems(GroupNames());
    }
    if (mode_ >= 2 && gHistRequest.StatusLimit > 0) {
        chkStatus_[mode_]->setChecked(true);
        txtStatus_[mode_]->setText(QString::number(gHistRequest.StatusLimit));
    }
    if (mode_ == 3) {
        const std::array<bool, kHistKindCount> enabled = EnabledHistKinds();
        for (int k = 0; k < kHistKindCount; ++k)
            optType_[k]->setEnabled(enabled[size_t(k)]);
        // With no remembered kind the first enabled one is taken and stored counted from 1; if
        // none is enabled it stays 0 and the clamp below selects kind 0.
        if (gHistRequest.QuantityKind == 0) {
            for (int k = 0; k < kHistKindCount; ++k)
                if (enabled[size_t(k)]) {
                    gHistRequest.QuantityKind = k + 1;
                    break;
                }
        }
        if (gHistRequest.ItemIndex == 0)
            gHistRequest.ItemIndex = 1;
        // The copy fixes the remembered positions before KindChanged selects its own defaults in
        // the lists.
        const HistSetupRequest remembered = gHistRequest;
        const int kind = std::clamp(remembered.QuantityKind - 1, 0, kHistKindCount - 1);
        optType_[kind]->setChecked(true);
        KindChanged();
        // Positions are counted from 1, so item 3 is row 2. One beyond the list, for example after
        // items were removed from the task, is dropped and the default from KindChanged stays.
        if (remembered.ItemIndex > 0 && remembered.ItemIndex <= lstQty_->count()) {
            lstQty_->clearSelection();
            Select(lstQty_, remembered.ItemIndex - 1);
            ItemChanged();
        }
        // This has to follow ItemChanged, which may have refilled the second list. Without a
        // usable remembered position the first row is chosen, provided the kind uses this list.
        if (remembered.SubItemIndex > 0 && remembered.SubItemIndex <= lstComp_->count()) {
            lstComp_->clearSelection();
            Select(lstComp_, remembered.SubItemIndex - 1);
        } else if (secondListUsed_ && lstComp_->count() > 0 && lstComp_->selectedItems().isEmpty()) {
            Select(lstComp_, 0);
        }
    }
    FillDateList();
    if (mode_ >= 2) {
        // Without dates there is no range to clamp the request to, so the labels are emptied.
        if (lstDates_[mode_]->count() == 0) {
            SetDateLabels(QString(), QString());
        } else {
            ClampHistRequestDates(gHistRequest);
            ShowRequestDates();
        }
        (mode_ == 2 ? optVal2_ : optVal3_)[2]->setChecked(true);
        // The options belong to two groups, so checking this one leaves the value option checked
        // above as it is.
        if (mode_ == 2)
            optVal2_[3]->setChecked(true);
    }
}

// Entry 0 of gHistDates is skipped, which makes list row r stand for entry r + 1; the code that
// reads dates by row depends on this.
void frmHist::FillDateList()
{
    QListWidget* list = lstDates_[mode_];
    list->clear();
    for (int i = 1; i < gHistDates.Texts.size(); ++i) {
        QString text = gHistDates.Texts.at(i);
        // The time is padded to 19 characters so the statuses line up in the fixed font: a
        // 16-character time is followed by three blanks. A missing status adds nothing.
        if (mode_ <= 1)
            text = text.leftJustified(19) + gHistDates.Statuses.value(i);
        list->addItem(text);
    }
    // Wide enough for its longest line with its mark, beside the scroll bar.
    if (list->count() > 0)
        list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth()
                              + list->verticalScrollBar()->sizeHint().width() + 4);
}

void frmHist::DescForm()
{
    static constexpr int kTitles[4] = {368, 371, 372, 373};
    static constexpr int kListTips[4] = {628, 630, 629, 629};
    static constexpr int kOkCaptions[4] = {642, 621, 1301, 206};
    static constexpr int kOkTips[4] = {635, 636, 631, 632};
    setWindowTitle(GetFormCaption(true, true));
    lblTitle_->setText(GetText(kTitles[mode_]));
    for (int m = 0; m < 4; ++m)
        lstDates_[m]->setToolTip(GetText(kListTips[m]));
    cmdOK_->setText(GetText(kOkCaptions[mode_]));
    cmdOK_->setToolTip(GetText(kOkTips[mode_]));
    cmdClose_->setText(GetText(mode_ == 2 ? 619 : 183));
    cmdClose_->setToolTip(GetText(577));
    cmdHelp_->setText(GetText(643));
    cmdHelp_->setToolTip(GetText(962));
    cmdTrend_->setText(GetText(1986));
    cmdTrend_->setToolTip(GetText(632));
    // The result is tested here, while the lookups below use it directly and therefore need their
    // widgets to exist under exactly these names.
    for (int m = 0; m < 4; ++m)
        if (auto* l = findChild<QLabel*>(Indexed("lblDate", m)))
            l->setText(GetText(924));
    findChild<QLabel*>(Indexed("lblAdd", 0))->setText(GetText(281));
    findChild<QLabel*>(Indexed("lblAddDate", 0))->setText(GetText(924));
    findChild<QLabel*>(Indexed("lblAddRem", 0))->setText(GetText(276));
    cmdAddDate_->setToolTip(GetText(489));
    for (int m = 2; m <= 3; ++m) {
        findChild<QLabel*>(Indexed("lblOpening", m))->setText(GetText(279));
        findChild<QLabel*>(Indexed("lblClosing", m))->setText(GetText(280));
        findChild<QPushButton*>(Indexed("cmdOpening", m))->setToolTip(GetText(489));
        findChild<QPushButton*>(Indexed("cmdClosing", m))->setToolTip(GetText(489));
        findChild<QGroupBox*>(Indexed("fraVal", m))->setTitle(GetText(186));
        findChild<QGroupBox*>(Indexed("fraStatus", m))->setTitle(QStringLiteral("&") + GetText(277) + QLatin1Char(':'));
        chkStatus_[m]->setToolTip(GetText(236));
    }
    // The second option shows the reconciled values under their own name.
    static constexpr int kValueTexts[5] = {194, 195, 212, 1552, 379};
    // The ampersand makes the digit a shortcut key. The trend options use the first three of the
    // same texts.
    for (int k = 0; k < 5; ++k)
        optVal2_[k]->setText(QStringLiteral("&%1 ").arg(k + 1) + GetText(kValueTexts[k]));
    for (int k = 0; k < 3; ++k)
        optVal3_[k]->setText(QStringLiteral("&%1 ").arg(k + 1) + GetText(kValueTexts[k]));
    findChild<QGroupBox*>(QStringLiteral("fraSelect"))->setTitle(GetText(1551));
    lblGroup_->setText(GetText(380));
    lstGroup_->setToolTip(GetText(382));
    for (int k = 0; k < kHistKindCount; ++k)
        optType_[k]->setText(GetText(kKindTexts[k]));
    lstQty_->setToolTip(GetText(634));
    lstComp_->setToolTip(GetText(634));
}

int frmHist::ChosenKind() const
{
    // checkedId gives -1 when no kind is checked; 0 is returned instead so the result can index
    // optType_.
    return std::max(kinds_->checkedId(), 0);
}

// Refills both lists for the chosen kind, selects defaults and updates the buttons. The previous
// gBusy is kept and put back, because this runs both from a click and from FinishForm, where the
// flag is already up.
void frmHist::KindChanged()
{
    const bool busy = gBusy;
    gBusy = true;
    const int kind = ChosenKind();
    // The captions of the two lists.
    QString qty = optType_[kind]->text();
    QString comp = GetText(126);
    switch (kind) {
    case kFlow:
    case kConcentration: qty = GetText(132); break;
    case kGroup: qty = GetText(380); comp = GetText(381); break;
    case kReaction: qty = GetText(2022); comp = GetText(105); break;
    case kImbalance: qty = GetText(50); comp = GetText(205); break;
    case kMacronode: qty = GetText(51); comp = GetText(50); break;
    default: break;
    }
    lblQty_->setText(qty);
    lblComp_->setText(comp);

    lstQty_->clear();
    if (kind == kGroup) {
        lstQty_->addItems(GroupNames());
    } else {
        // The macronodes come from a silent solve, shown where the
        // program's calculations show and listing its stocks in the grid.
        const ItemList items = ListHistItems(kind, false, MacronodeSolve {gCallerForm, &gGridData});
        // Entry 0 of the names is dropped, so a row plus one is the position in the item list,
        // which ItemChanged relies on for its map lookup.
        QStringList names = items.Names.mid(1);
        // Blank names are cut from the end only; removing one in the middle would shift the rows
        // after it away from their item numbers.
        if (kind == kImbalance)
            while (!names.isEmpty() && names.last().trimmed().isEmpty())
                names.removeLast();
        lstQty_->addItems(names);
    }
    // Tells whether the second list is a choice for this kind. A macronode fills the list too, but
    // just to show its members, so it is not counted here.
    secondListUsed_ = kind == kConcentration || kind == kGroup || kind == kReaction || kind == kImbalance;
    if (kind == kImbalance) {
        lstComp_->clear();
        // Group, reaction and macronode lists depend on the item and are left to ItemChanged. The
        // remaining kinds show the components, even where the list cannot be used.
        lstComp_->addItems({gTask.Units.FlowRate, QStringLiteral("%")});
    } else if (kind != kGroup && kind != kReaction && kind != kMacronode) {
        lstComp_->clear();
        for (int c = 1; c <= gTask.Components.Count; ++c)
            lstComp_->addItem(ValueAt(gTask.Components.Name, c));
    }
    // A kind that turns out to have no items is disabled, so it cannot be picked again; with
    // nothing selected, the trend button is disabled as well.
    if (lstQty_->count() == 0) {
        optType_[kind]->setEnabled(false);
    } else {
        Select(lstQty_, 0);
        // ItemChanged fills the second list for these three kinds. For concentrations and
        // imbalances it is filled already and needs just a first selection.
        if (kind == kGroup || kind == kReaction || kind == kMacronode)
            ItemChanged();
        else if (secondListUsed_)
            Select(lstComp_, 0);
    }
    if (!secondListUsed_)
        lstComp_->clearSelection();
    gBusy = busy;
    SetButtons();
}

// Fills the second list from the chosen item: members of a group, reactions of a reactor or
// members of a macronode. For other kinds that list does not depend on the item, and the buttons
// alone are updated.
void frmHist::ItemChanged()
{
    const int kind = ChosenKind();
    // Without a current item the name is empty, for which GroupNumber finds no match unless a
    // group has an empty name.
    const QString item = lstQty_->currentItem() ? lstQty_->currentItem()->text() : QString();
    if (kind == kGroup) {
        lstComp_->clear();
        ListWidgetControl control(lstComp_);
        QString tag;
        FillGroupMemberList(control, GroupNumber(item), tag);
        Select(lstComp_, 0);
    } else if (kind == kReaction) {
        lstComp_->clear();
        const ItemList nodes = ListHistItems(kReaction);
        int reactor = 0;
        // The list row is turned into a node through the map, with one added for the dropped entry
        // 0, and the reactor number comes back in the second argument. The reaction names are then
        // read for that reactor.
        FindReactionNodeWithReactions(nodes.Map.value(lstQty_->currentRow() + 1), reactor);
        lstComp_->addItems(ReactorReactionNames(reactor));
        Select(lstComp_, 0);
    } else if (kind == kMacronode) {
        lstComp_->clear();
        lstComp_->addItems(GetMacroNodeMembers(item).mid(1));
    }
    SetButtons();
}

// Derives visibility and enabling from the present contents of the controls and keeps no state, so
// it can be called after any change.
void frmHist::SetButtons()
{
    cmdOK_->setVisible(mode_ != 3);
    cmdTrend_->setVisible(mode_ == 3);
    QListWidget* dates = lstDates_[mode_];
    switch (mode_) {
    case 0:
        cmdOK_->setEnabled(!lblAddDate2_->text().trimmed().isEmpty());
        break;
    case 1:
        cmdOK_->setEnabled(dates->count() > 0 && !dates->selectedItems().isEmpty());
        break;
    case 2: {
        cmdOK_->setEnabled(dates->count() > 0);
        const bool groups = lstGroup_->count() > 0;
        // Without groups the group option is disabled and its list hidden. With groups the list
        // can be used while that option is checked.
        optVal2_[4]->setEnabled(groups);
        lblGroup_->setVisible(groups);
        lstGroup_->setVisible(groups);
        lstGroup_->setEnabled(groups && optVal2_[4]->isChecked());
        ShowListInUse(lstGroup_, lstGroup_->isEnabled());
        break;
    }
    default: {
        const int kind = ChosenKind();
        // The second list is hidden where it could show nothing useful: in a task with one
        // component and no groups, unless the kind is an imbalance or a macronode.
        const bool second =
            gTask.Components.Count > 1 || gTask.Groups.Count > 0 || kind == kImbalance || kind == kMacronode;
        lblComp_->setVisible(second);
        lstComp_->setVisible(second);
        lstComp_->setEnabled(secondListUsed_);
        ShowListInUse(lstComp_, secondListUsed_);
        // An item can be current without being selected, for example after clearSelection, so both
        // are required.
        const bool item = lstQty_->currentItem() && lstQty_->currentItem()->isSelected();
        const bool sub = !lstComp_->selectedItems().isEmpty();
        // A concentration needs a component as well as a stream; the other kinds can start with
        // the item alone.
        cmdTrend_->setEnabled(dates->count() > 0 && item && (sub || kind != kConcentration));
        break;
    }
    }
}

// Gives an unused list the window's background, so that it looks inactive even while it shows
// entries.
void frmHist::ShowListInUse(QListWidget* list, bool inUse)
{
    // The normal colour is taken from the date list, whose palette this method does not change.
    // The list's own palette may still hold the grey of an earlier call.
    const QColor colour = inUse ? lstDates_[mode_]->palette().color(QPalette::Active, QPalette::Base)
                                : palette().color(QPalette::Active, QPalette::Window);
    QPalette look = list->palette();
    // A disabled widget is drawn with the Disabled colours and one in a background window with the
    // Inactive ones, so the three groups are set alike.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        look.setColor(group, QPalette::Base, colour);
    list->setPalette(look);
}

void frmHist::SetDateLabels(const QString& opening, const QString& closing)
{
    // The first two modes have no range labels; their slots are null.
    if (mode_ < 2)
        return;
    lblOpening2_[mode_]->setText(opening);
    lblClosing2_[mode_]->setText(closing);
}

void frmHist::ShowRequestDates()
{
    SetDateLabels(FormatDateDMY(gHistRequest.Since), FormatDateDMY(gHistRequest.Till));
    SelectLabelledDates();
}

// Selects the entries that lie in the range on the labels. This is the opposite direction to
// TakeRangeFromList.
void frmHist::SelectLabelledDates()
{
    DateListWidget box(lstDates_[mode_]);
    DatePage page {&box, lblOpening2_[mode_]->text(), lblClosing2_[mode_]->text()};
    const bool busy = gBusy;
    // Clearing and selecting fire itemSelectionChanged. With the flag down, TakeRangeFromList
    // would answer a half-made selection and overwrite the very labels that are being applied.
    gBusy = true;
    lstDates_[mode_]->clearSelection();
    SelectDatesInRange(page);
    gBusy = busy;
}

// Runs when the user changes the selection in the date list: the request and both labels are set
// from it. Modes 0 and 1 have no range and are left out.
void frmHist::TakeRangeFromList()
{
    if (gBusy || mode_ < 2)
        return;
    DateListWidget box(lstDates_[mode_]);
    DatePage page {&box, lblOpening2_[mode_]->text(), lblClosing2_[mode_]->text()};
    SetRequestDatesFromList(gHistRequest, page);
    SetDateLabels(page.opening, page.closing);
}

// Settles the final range before a workbook or trend. The labels are ordered and written to the
// request, clamped to the stored dates and shown as a selection; the range is then taken from the
// entries selected, clamped and shown again, so request, labels and list agree.
void frmHist::TakeRangeForAction()
{
    DateListWidget box(lstDates_[mode_]);
    DatePage page {&box, lblOpening2_[mode_]->text(), lblClosing2_[mode_]->text()};
    OrderOpeningClosing(page);
    SetDateLabels(page.opening, page.closing);
    // The labels, put in order, choose the entries the range is taken from.
    bool okSince = false;
    bool okTill = false;
    const double since = ParseDateText(page.opening, okSince);
    const double till = ParseDateText(page.closing, okTill);
    if (okSince && okTill) {
        gHistRequest.Since = since;
        gHistRequest.Till = till;
        ClampHistRequestDates(gHistRequest);
        ShowRequestDates();
        // The page is made anew because ShowRequestDates may have changed the labels since the
        // first one was read.
        DatePage shown {&box, lblOpening2_[mode_]->text(), lblClosing2_[mode_]->text()};
        SetRequestDatesFromList(gHistRequest, shown);
    } else {
        // If either label cannot be read as a date, the selection in the list alone decides the
        // range.
        SetRequestDatesFromList(gHistRequest, page);
    }
    ClampHistRequestDates(gHistRequest);
    ShowRequestDates();
}

void frmHist::PickDate(bool opening)
{
    QLabel* label = opening ? lblOpening2_[mode_] : lblClosing2_[mode_];
    QString text = label->text();
    if (!AskDateTime(GetText(opening ? 279 : 280), true, false, text))
        return;
    // The first ten characters are the date, so a time of day is cut off. The request is not
    // changed yet; it takes the labels in TakeRangeForAction.
    label->setText(text.left(10));
    SelectLabelledDates();
}

// Asks for the period to store. The proposal is the time already shown, else one derived from the
// end of the task's balance, else one from the last interval end.
void frmHist::AddDateClick()
{
    QString text = lblAddDate2_->text();
    if (text.trimmed().isEmpty())
        text = FormatPrevIntervalTime(gTask.BalanceEnd);
    if (text.trimmed().isEmpty())
        text = FormatPrevIntervalTime(FormatDateTime16(GetLastIntervalEnd(10, 0)));
    const bool daily = gTask.BalancingPeriod == 1440;
    if (!AskDateTime(GetText(924), daily, false, text))
        return;
    // A daily balance starts at the task's starting hour whatever time was entered: with hour 6
    // the ten characters of the date are followed by " 06:00".
    if (daily)
        text = text.left(10) + QLatin1Char(' ') + QString::number(gTask.StartingHour.toInt()).rightJustified(2, QLatin1Char('0')) +
               QStringLiteral(":00");
    lblAddDate2_->setText(text);
    SetButtons();
}

double frmHist::StatusLimitOf(int mode) const
{
    if (!chkStatus_[mode]->isChecked())
        return 0;
    QString text = txtStatus_[mode]->text().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text.toDouble();
}

void frmHist::StatusChecked(int mode)
{
    // A filter needs a number, so ticking the box beside an empty text is undone with a beep.
    if (chkStatus_[mode]->isChecked() && txtStatus_[mode]->text().trimmed().isEmpty()) {
        chkStatus_[mode]->setChecked(false);
        Beep();
    }
}

// Cleans the text while it is typed: "1,5.2" becomes "1.52", as the comma turns into the point and
// the second point is dropped.
void frmHist::StatusEdited(int mode)
{
    QLineEdit* box = txtStatus_[mode];
    // Digits, one decimal point ("," taken as "."), one minus.
    QString text;
    bool point = false;
    bool minus = false;
    for (QChar c : box->text()) {
        if (c == QLatin1Char(','))
            c = QLatin1Char('.');
        if (c.isDigit() || (c == QLatin1Char('.') && !point) || (c == QLatin1Char('-') && !minus)) {
            point = point || c == QLatin1Char('.');
            minus = minus || c == QLatin1Char('-');
            text.append(c);
        }
    }
    // Written back only when something was dropped or replaced, because setText moves the cursor
    // to the end and would disturb typing in the middle.
    if (text != box->text())
        box->setText(text);
    // An empty text is no limit, so the tick goes as well; StatusChecked keeps the same rule from
    // the other side.
    if (text.isEmpty())
        chkStatus_[mode]->setChecked(false);
}

void frmHist::OkClick()
{
    switch (mode_) {
    case 0: StoreClick(); break;
    case 1: RemoveClick(); break;
    case 2: WorkbookClick(); break;
    default: TrendClick(); break;
    }
}

void frmHist::StoreClick()
{
    const HistStoreOutcome outcome = StoreSolutionForPeriod(lblAddDate2_->text(), nullptr);
    // For an invalid period or a declined question the dialog stays open, so another time can be
    // chosen.
    if (outcome == HistStoreOutcome::InvalidPeriod || outcome == HistStoreOutcome::Declined)
        return;
    // A failed store closes the dialog too, but as not done.
    gCancelled = outcome == HistStoreOutcome::Failed;
    // closeEvent sets gCancelled while gBusy is down; raising it first preserves the result set
    // above.
    gBusy = true;
    done(outcome == HistStoreOutcome::Stored ? QDialog::Accepted : QDialog::Rejected);
}

// Nothing is removed without confirmation. The periods are taken off through the list adapter and
// the dialog stays open, so the buttons are checked again for the entries left.
void frmHist::RemoveClick()
{
    if (!ConfirmPeriodRemoval())
        return;
    sbrHelp_->setText(GetText(597) + QStringLiteral(" '") + GetHistoryDbName() + QStringLiteral("' ..."));
    DateListWidget box(lstDates_[1]);
    RemoveSelectedPeriods(box);
    sbrHelp_->clear();
    SetButtons();
}

// Moves the choices into the request and writes the workbook; the dialog stays open for another
// one. The request is remembered before the export starts, so the choices are kept however the
// export ends.
void frmHist::WorkbookClick()
{
    TakeRangeForAction();
    // Reset first, because a group from an earlier run would otherwise still limit a workbook
    // meant for everything.
    gHistRequest.GroupIndex = 0;
    if (optVal2_[4]->isChecked() && lstGroup_->currentItem())
        gHistRequest.GroupIndex = GroupNumber(lstGroup_->currentItem()->text());
    gHistRequest.StatusLimit = StatusLimitOf(2);
    gHistRequest.ValueKind = optVal2_[0]->isChecked() ? 0 : optVal2_[1]->isChecked() ? 1 : 2;
    RememberHistRequest();
    sbrHelp_->setText(GetText(161));
    HistoryToExcel(gHistRequest);
    sbrHelp_->clear();
}

void frmHist::TrendClick()
{
    // With no stored dates there is nothing to draw, and the range code is not run on an empty
    // list.
    if (lstDates_[3]->count() == 0) {
        gBusy = true;
        done(QDialog::Accepted);
        return;
    }
    TakeRangeForAction();
    BusyPointer busy;
    RefreshFormCursor(this);
    const int kind = ChosenKind();
    gHistRequest.QuantityKind = kind + 1;
    gHistRequest.ItemIndex = lstQty_->currentRow() + 1;
    // The current row can outlive its selection, so the selection decides whether there is a
    // second item; 0 means none.
    gHistRequest.SubItemIndex = lstComp_->selectedItems().isEmpty() ? 0 : lstComp_->currentRow() + 1;
    // Three kinds use both positions. A group is passed by GroupIndex with the member in
    // SubItemIndex, so its ItemIndex is 0; for the others the second position is cleared. Member 2
    // of a group thus gives ItemIndex 0 and SubItemIndex 2.
    if (kind != kConcentration && kind != kReaction && kind != kImbalance) {
        if (kind == kGroup)
            gHistRequest.ItemIndex = 0;
        else
            gHistRequest.SubItemIndex = 0;
    }
    gHistRequest.GroupIndex =
        kind == kGroup && lstQty_->currentItem() ? GroupNumber(lstQty_->currentItem()->text()) : 0;
    gHistRequest.StatusLimit = StatusLimitOf(3);
    // The status line names the second item where it is the more exact one. For an imbalance that
    // list holds units, so the first item is named.
    const bool named = gHistRequest.SubItemIndex > 0 && kind != kImbalance && kind != kMacronode;
    const QListWidgetItem* chosen = named ? lstComp_->currentItem() : lstQty_->currentItem();
    sbrHelp_->setText(GetText(591) + QLatin1Char(' ') + (chosen ? chosen->text() : QString()) + QStringLiteral("..."));
    gHistRequest.ValueKind = optVal3_[0]->isChecked() ? 0 : optVal3_[1]->isChecked() ? 1 : 2;
    // The trend gets copies of both lists and their captions as texts, with the shortcut
    // ampersands taken out, so it needs no access to these widgets.
    HistTrendDialog lists;
    for (int i = 0; i < lstQty_->count(); ++i)
        lists.items.append(lstQty_->item(i)->text());
    for (int i = 0; i < lstComp_->count(); ++i)
        lists.seconds.append(lstComp_->item(i)->text());
    lists.quantityLabel = QString(lblQty_->text()).remove(QLatin1Char('&'));
    lists.secondLabel = QString(lblComp_->text()).remove(QLatin1Char('&'));
    // For a group ItemIndex is 0, so its row is handed over separately; -1 says that no group was
    // chosen.
    lists.groupListPosition = kind == kGroup ? lstQty_->currentRow() : -1;
    TrendRecords trend = TrendWindowRecords();
    StartHistTrend(trend, lists);
    const bool wasBusy = gBusy;
    gBusy = true;
    // The request is read back after StartHistTrend and the lists are set to the positions it now
    // holds. For a group ItemIndex is 0 unless it was changed, so its row stays.
    if (gHistRequest.ItemIndex > 0 && gHistRequest.ItemIndex <= lstQty_->count()) {
        lstQty_->clearSelection();
        Select(lstQty_, gHistRequest.ItemIndex - 1);
    }
    if (gHistRequest.SubItemIndex > 0 && gHistRequest.SubItemIndex <= lstComp_->count()) {
        lstComp_->clearSelection();
        Select(lstComp_, gHistRequest.SubItemIndex - 1);
    }
    gBusy = wasBusy;
    ClampHistRequestDates(gHistRequest);
    ShowRequestDates();
    RememberHistRequest();
    sbrHelp_->clear();
    SetButtons();
}

void frmHist::CloseClick()
{
    gCancelled = true;
    gBusy = true;
    done(QDialog::Rejected);
}

void frmHist::closeEvent(QCloseEvent* event)
{
    // A close that comes while gBusy is down, as from the window's own button, counts as
    // cancelled. CloseClick, StoreClick and TrendClick raise the flag before done and keep their
    // own result.
    if (!gBusy)
        gCancelled = true;
    gBusy = true;
    FormBase::closeEvent(event);
}

void frmHist::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc first clears the selection of the date list.
        QListWidget* dates = lstDates_[mode_];
        if (!dates->selectedItems().isEmpty()) {
            dates->clearSelection();
            // Clearing the selection leaves a current row behind, so that is taken away too. With
            // nothing selected, the next Esc closes the dialog.
            dates->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
            SetButtons();
            return;
        }
        CloseClick();
        // Returning here keeps the key from the base class, which would handle Esc a second time.
        return;
    }
    FormBase::keyPressEvent(event);
}

void registerHistorySetupForm()
{
    // The constructor already loads and fills the form, so exec can follow directly. It reads
    // gHistRequest.Mode, which must therefore be set before the form is opened by name.
    registerModalForm(QStringLiteral("frmHist"), [] {
        frmHist form(QApplication::activeWindow());
        form.exec();
    });
}

}  // namespace voran
