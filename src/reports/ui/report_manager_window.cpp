/*
 * Runs the report manager dialog: one tab creates reports from templates for a period, one lists
 * the finished books, and one maintains the templates. The tabs share the same widget set in
 * pages_ and the same command buttons, whose meaning follows manager_.CurrentPage. A tab change
 * goes through ChangeTab, which refills the lists; selecting a book then loads its sheets or
 * dates, and SetRepButtons works out which commands apply. File work is left to manager_, and the
 * lists are adjusted by its results. While code changes widgets itself, busy_ is set so that the
 * selection and option handlers do not react.
 */
#include "reports/ui/report_manager_window.h"

#include "core/core.h"
#include "history/history.h"
#include "reports/books/book_files.h"
#include "reports/books/template_books.h"
#include "reports/cells/code_cells.h"
#include "reports/manager/period_ends.h"
#include "reports/report_log.h"
#include "reports/ui/history_day_list.h"
#include "ui/main/form_base.h"
#include "ui/main/named_widgets.h"
#include "ui/main/qt_message_service.h"
#include "ui/main/window_helpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr std::array<int, 3> kHelpContexts = {90, 91, 89};
constexpr std::array<int, 3> kTitles = {1880, 1910, 1909};
constexpr std::array<int, 3> kTabs = {1913, 1914, 1912};

// Removes every ampersand, which Qt would show as a shortcut mark in a tab or label. The tab
// captions add a mark of their own in front of the page number.
QString withoutAccelerator(const QString& text)
{
    QString t = text;
    return t.remove(QLatin1Char('&'));
}

// The question of the date and hour of a period end: the date dialog steps
// by the task's balancing period, here by whole hours.
bool AskPeriodDate(const QString& caption, QString& text)
{
    // BalancingPeriod is global, so the old value is put back whether the dialog was confirmed or
    // cancelled; otherwise the rest of the program would go on with 60.
    const int period = gTask.BalancingPeriod;
    gTask.BalancingPeriod = 60;
    const bool confirmed = AskDateTime(caption, false, false, text);
    gTask.BalancingPeriod = period;
    return confirmed;
}

}  // namespace

// AskText is set before the first page is shown, so manager_ has a way to ask from the start.
// ShowPage comes last because it fills lists and buttons that BuildForm has to create first.
frmRep::frmRep(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRep"));
    manager_.AskText = [this](const QString& prompt, const QString& title) -> std::optional<QString> {
        bool ok = false;
        const QString answer = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, QString(), &ok);
        // Cancel gives nullopt, while OK on an empty line gives an empty string, so the two can be
        // told apart.
        return ok ? std::optional<QString>(answer) : std::nullopt;
    };
    BuildForm();
    DescForm();
    ApplyFormFont(this);
    ShowPage(manager_.CurrentPage);
}

void frmRep::BuildForm()
{
    auto* layout = new QHBoxLayout(this);
    tabRep_ = new QTabWidget(this);
    tabRep_->setObjectName(QStringLiteral("tabRep"));
    for (int page = 0; page < 3; ++page)
        tabRep_->addTab(BuildPage(page), QString());
    layout->addWidget(tabRep_, 1);

    auto* buttons = new QVBoxLayout;
    cmdNew_ = NamedButton(this, buttons, "cmdNew");
    cmdEdit_ = NamedButton(this, buttons, "cmdEdit");
    cmdCheck_ = NamedButton(this, buttons, "cmdCheck");
    cmdDelete_ = NamedButton(this, buttons, "cmdDelete");
    buttons->addStretch(1);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setWordWrap(true);
    buttons->addWidget(status_);
    cmdExit_ = NamedButton(this, buttons, "cmdExit");
    cmdHelp_ = NamedButton(this, buttons, "cmdHelp");
    layout->addLayout(buttons);

    // Connected after the pages are added, because QTabWidget emits currentChanged for the first
    // tab it receives, and ChangeTab would then run before the buttons and the other pages exist.
    connect(tabRep_, &QTabWidget::currentChanged, this, &frmRep::ChangeTab);
    // One button does two jobs: it makes a new template on the templates page and runs the reports
    // on the create page. DescForm changes its caption to match, and SetRepButtons hides it on the
    // view page.
    connect(cmdNew_, &QPushButton::clicked, this, [this] {
        if (manager_.CurrentPage == ReportManager::TemplatesPage)
            NewTemplate();
        else
            CreateReports();
    });
    connect(cmdEdit_, &QPushButton::clicked, this, &frmRep::EditItem);
    connect(cmdCheck_, &QPushButton::clicked, this, &frmRep::CheckTemplate);
    connect(cmdDelete_, &QPushButton::clicked, this, &frmRep::DeleteItem);
    connect(cmdExit_, &QPushButton::clicked, this, &frmRep::Exit);
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
    resize(760, 480);
}

// Builds the controls that the three pages have in common into pages_[page], then the extra ones
// of the create or the view page. Most texts are left empty here, since DescForm fills them in on
// each tab change.
QWidget* frmRep::BuildPage(int page)
{
    PageControls& c = pages_[size_t(page)];
    c.panel = new QWidget;
    c.panel->setObjectName(QStringLiteral("Picture1(%1)").arg(page));
    auto* grid = new QGridLayout(c.panel);
    c.title = new QLabel;
    c.title->setObjectName(QStringLiteral("lblTitle(%1)").arg(page));
    QFont bold = c.title->font();
    bold.setBold(true);
    c.title->setFont(bold);
    grid->addWidget(c.title, 0, 0, 1, 3);

    auto* location = new QGroupBox;
    location->setObjectName(QStringLiteral("fraLocation(%1)").arg(page));
    auto* locationLayout = new QHBoxLayout(location);
    c.optPrivate = new QRadioButton;
    c.optPrivate->setObjectName(QStringLiteral("optPrivate(%1)").arg(page));
    c.optPublic = new QRadioButton;
    c.optPublic->setObjectName(QStringLiteral("optPublic(%1)").arg(page));
    locationLayout->addWidget(c.optPrivate);
    locationLayout->addWidget(c.optPublic);
    grid->addWidget(location, 1, 0, 1, 3);
    c.path = new QLabel;
    c.path->setObjectName(QStringLiteral("lblPath(%1)").arg(page));
    grid->addWidget(c.path, 2, 0, 1, 3);

    c.lblBooks = new QLabel;
    c.lblSheets = new QLabel;
    c.lstBooks = new QListWidget;
    c.lstBooks->setObjectName(QStringLiteral("lstBooks(%1)").arg(page));
    c.lstSheets = new QListWidget;
    c.lstSheets->setObjectName(QStringLiteral("lstSheets(%1)").arg(page));
    // Only the create page allows several books and sheets at once, because CreateReports can take
    // a list of templates. The edit, delete and check commands of the other pages work on a single
    // book.
    c.lstBooks->setSelectionMode(page == 0 ? QAbstractItemView::ExtendedSelection
                                           : QAbstractItemView::SingleSelection);
    c.lstSheets->setSelectionMode(page == 0 ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::SingleSelection);
    grid->addWidget(c.lblBooks, 3, 0);
    grid->addWidget(c.lblSheets, 3, 1);
    grid->addWidget(c.lstBooks, 4, 0);
    grid->addWidget(c.lstSheets, 4, 1);

    connect(c.optPublic, &QRadioButton::toggled, this, [this, page](bool on) {
        // The visibility test keeps the handler quiet while its page is not on screen, for example
        // during construction, so that only a choice on the open page reaches SetPublic and
        // refills the list.
        if (busy_ || !pages_[size_t(page)].optPublic->isVisible())
            return;
        if (!manager_.SetPublic(on))
            return;
        FillList(page);
    });
    connect(c.lstBooks, &QListWidget::itemSelectionChanged, this, [this, page] {
        if (!busy_ && page == manager_.CurrentPage)
            ListSheets();
    });
    connect(c.lstSheets, &QListWidget::itemSelectionChanged, this, [this] {
        if (!busy_)
            SetRepButtons();
    });

    // The day list, the period labels and the naming box exist once, not per page, so they are
    // members of the form and not part of PageControls.
    if (page == ReportManager::CreatePage) {
        auto* dates = new QGridLayout;
        auto* lblDates = new QLabel(GetText(274));
        lblDates->setObjectName(QStringLiteral("lblDates"));
        lstDates_ = new QListWidget;
        lstDates_->setObjectName(QStringLiteral("lstDates"));
        lstDates_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        lblOpening_ = new QLabel;
        lblOpening_->setObjectName(QStringLiteral("lblOpening"));
        lblOpening2_ = new QLabel;
        lblOpening2_->setObjectName(QStringLiteral("lblOpening2"));
        lblClosing_ = new QLabel;
        lblClosing_->setObjectName(QStringLiteral("lblClosing"));
        lblClosing2_ = new QLabel;
        lblClosing2_->setObjectName(QStringLiteral("lblClosing2"));
        for (QLabel* l : {lblOpening2_, lblClosing2_})
            l->setFrameShape(QFrame::Panel), l->setFrameShadow(QFrame::Sunken), l->setMinimumWidth(120);
        cmdOpening_ = new QPushButton(QStringLiteral("..."));
        cmdOpening_->setObjectName(QStringLiteral("cmdOpening"));
        cmdClosing_ = new QPushButton(QStringLiteral("..."));
        cmdClosing_->setObjectName(QStringLiteral("cmdClosing"));
        dates->addWidget(lblDates, 0, 0, 1, 3);
        dates->addWidget(lstDates_, 1, 0, 1, 3);
        dates->addWidget(lblOpening_, 2, 0);
        dates->addWidget(lblOpening2_, 2, 1);
        dates->addWidget(cmdOpening_, 2, 2);
        dates->addWidget(lblClosing_, 3, 0);
        dates->addWidget(lblClosing2_, 3, 1);
        dates->addWidget(cmdClosing_, 3, 2);
        grid->addLayout(dates, 3, 2, 2, 1);
        auto* naming = new QGroupBox;
        naming->setObjectName(QStringLiteral("fraNaming"));
        auto* namingLayout = new QHBoxLayout(naming);
        chkName_ = new QCheckBox;
        chkName_->setObjectName(QStringLiteral("chkName"));
        namingLayout->addWidget(chkName_);
        grid->addWidget(naming, 5, 0, 1, 3);
        connect(lstDates_, &QListWidget::itemSelectionChanged, this, [this] {
            if (!busy_)
                SetRepDates();
        });
        connect(cmdOpening_, &QPushButton::clicked, this, [this] { AskPeriodEnd(true); });
        connect(cmdClosing_, &QPushButton::clicked, this, [this] { AskPeriodEnd(false); });
        connect(chkName_, &QCheckBox::toggled, this, [this](bool on) { manager_.AppendDate = on; });
    } else if (page == ReportManager::ViewPage) {
        auto* listing = new QGroupBox;
        listing->setObjectName(QStringLiteral("fraList"));
        auto* listingLayout = new QHBoxLayout(listing);
        optAll_ = new QRadioButton;
        optAll_->setObjectName(QStringLiteral("optAll"));
        optCoded_ = new QRadioButton;
        optCoded_->setObjectName(QStringLiteral("optCoded"));
        listingLayout->addWidget(optAll_);
        listingLayout->addWidget(optCoded_);
        grid->addWidget(listing, 5, 0, 1, 2);
        connect(optAll_, &QRadioButton::toggled, this, [this](bool all) {
            if (busy_)
                return;
            // ListAll decides what the second list of the view page holds: sheets when it is on,
            // dates when it is off. The label changes with it, and the refill drops the entries of
            // the other kind.
            manager_.ListAll = all;
            pages_[1].lblSheets->setText(GetText(all ? 1918 : 274));
            FillList(ReportManager::ViewPage);
        });
    }
    return c.panel;
}

// Sets every text of the form. ChangeTab calls it on each page change, since the caption of
// cmdNew_ and the help context depend on CurrentPage.
void frmRep::DescForm()
{
    setWindowTitle(manager_.ViewMode ? QStringLiteral("PAVO: ") + GetText(1961)
                                     : GetFormCaption(true, false) + QStringLiteral(" ... ") + GetText(1961));
    for (int page = 0; page < 3; ++page) {
        PageControls& c = pages_[size_t(page)];
        // The shortcut is the page number, so page 0 gets "&1: " before its name and answers to
        // Alt+1.
        tabRep_->setTabText(page, QStringLiteral("&%1: ").arg(page + 1) + withoutAccelerator(GetText(kTabs[size_t(page)])));
        c.title->setText(GetText(kTitles[size_t(page)]));
        // The cast holds because adding the button to the group box's layout made that box its
        // parent. Moving the option buttons into another container would break it.
        static_cast<QGroupBox*>(c.optPrivate->parentWidget())->setTitle(GetText(page == 1 ? 1961 : 1956));
        c.optPrivate->setText(GetText(1957));
        c.optPublic->setText(GetText(1958));
        c.lblBooks->setText(GetText(1917));
        c.lblSheets->setText(GetText(1918));
    }
    lblOpening_->setText(GetText(511));
    lblClosing_->setText(GetText(512));
    cmdOpening_->setToolTip(GetText(489));
    cmdClosing_->setToolTip(GetText(489));
    static_cast<QGroupBox*>(chkName_->parentWidget())->setTitle(GetText(1959));
    chkName_->setText(GetText(1960));
    static_cast<QGroupBox*>(optAll_->parentWidget())->setTitle(GetText(1962));
    optAll_->setText(GetText(1963));
    optCoded_->setText(GetText(1964));
    if (!manager_.ListAll)
        pages_[1].lblSheets->setText(GetText(274));
    cmdNew_->setText(GetText(manager_.CurrentPage == ReportManager::TemplatesPage ? 262 : 1908));
    cmdEdit_->setText(GetText(1370));
    cmdCheck_->setText(GetText(1966));
    cmdDelete_->setText(GetText(621));
    cmdExit_->setText(GetText(183));
    cmdHelp_->setText(GetText(643));
    SetHelpContextId(this, kHelpContexts[size_t(manager_.CurrentPage)]);
}

// setCurrentIndex emits nothing when the page is already the current one, as with the first tab at
// start, so ChangeTab is then called directly. Otherwise the signal calls it, and it runs once in
// both cases.
void frmRep::ShowPage(int page)
{
    if (tabRep_->currentIndex() == page)
        ChangeTab(page);
    else
        tabRep_->setCurrentIndex(page);
}

// Leaving the templates page closes the templates, which has to be tested before CurrentPage is
// overwritten. The lists are filled after that assignment, because SetRepButtons and ListSheets
// pick their page by CurrentPage.
void frmRep::ChangeTab(int page)
{
    if (manager_.CurrentPage == ReportManager::TemplatesPage && page != ReportManager::TemplatesPage)
        manager_.CloseTemplates();
    manager_.CurrentPage = page;
    gReportFindings.clear();
    // Setting the option buttons and the day list below would otherwise trigger their handlers,
    // which refill the list and overwrite the period labels.
    busy_ = true;
    PageControls& c = pages_[size_t(page)];
    c.optPublic->setEnabled(manager_.PublicAllowed());
    (manager_.IsPublic() ? c.optPublic : c.optPrivate)->setChecked(true);
    if (page == ReportManager::CreatePage) {
        LoadHistDateList();
        ShowDays();
        // Each visit to the create page starts with dates appended to the names. AppendDate is
        // also set by hand, because toggled is not emitted when the box was already checked.
        chkName_->setChecked(true);
        manager_.AppendDate = true;
    } else if (page == ReportManager::ViewPage) {
        optCoded_->setChecked(!manager_.ListAll);
        optAll_->setChecked(manager_.ListAll);
    }
    busy_ = false;
    FillList(page);
    DescForm();
    status_->clear();
}

void frmRep::ShowDays()
{
    // ChangeTab calls this with busy_ already set, so the old value is restored; a plain reset to
    // false would let the rest of its changes trigger the handlers.
    const bool wasBusy = busy_;
    busy_ = true;
    FillHistoryDays(lstDates_, lblOpening2_, lblClosing2_);
    busy_ = wasBusy;
    SetRepButtons();
}

// Reloads the books of a page and empties its sheet list, so nothing is selected afterwards. busy_
// keeps ListSheets from running on the cleared list, and SetRepButtons then turns off the commands
// that need a selection.
void frmRep::FillList(int page)
{
    PageControls& c = pages_[size_t(page)];
    busy_ = true;
    c.lstBooks->clear();
    c.lstSheets->clear();
    c.lstBooks->addItems(manager_.BookList());
    busy_ = false;
    c.path->setText(GetText(1512) + QStringLiteral(": ") +
                    (page == ReportManager::ViewPage ? manager_.BooksFolder() : manager_.TemplatesFolder()));
    if (page != ReportManager::ViewPage)
        manager_.TakeSnapshot();
    SetRepButtons();
}

QStringList frmRep::SelectedTexts(QListWidget* list) const
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            texts << list->item(i)->text();
    return texts;
}

// Shows the sheets, or on the view page possibly the dates, of the selected book. With no book or
// several selected the list stays empty. A nullopt from SheetList takes the book off the list,
// unlike an empty result, which keeps it.
void frmRep::ListSheets()
{
    PageControls& c = pages_[size_t(manager_.CurrentPage)];
    const QStringList selected = SelectedTexts(c.lstBooks);
    busy_ = true;
    c.lstSheets->clear();
    busy_ = false;
    if (selected.size() == 1) {
        status_->setText(GetText(1947) + QStringLiteral(" ..."));
        const std::optional<QStringList> sheets = manager_.SheetList(selected.first());
        status_->clear();
        if (!sheets) {
            RemoveCurrentBook();
        } else {
            c.lstSheets->addItems(*sheets);
            // Brings the last entry of the date list into view, without selecting it.
            if (manager_.CurrentPage == ReportManager::ViewPage && !manager_.ListAll && c.lstSheets->count() > 0)
                c.lstSheets->scrollToItem(c.lstSheets->item(c.lstSheets->count() - 1));
        }
    }
    SetRepButtons();
}

// Takes the first selected book and the shown sheets off the lists; the file itself is not
// touched. busy_ is false on return whatever it was before, so a caller that still needs it has to
// set it again.
void frmRep::RemoveCurrentBook()
{
    PageControls& c = pages_[size_t(manager_.CurrentPage)];
    busy_ = true;
    const QList<QListWidgetItem*> items = c.lstBooks->selectedItems();
    if (!items.isEmpty())
        delete c.lstBooks->takeItem(c.lstBooks->row(items.first()));
    c.lstSheets->clear();
    busy_ = false;
}

// Derives the visibility and enabling of all commands from the page, the selection and ViewMode.
// It keeps no state of its own, so it has to be called after each change to a list, a selection or
// a period label.
void frmRep::SetRepButtons()
{
    const int page = manager_.CurrentPage;
    const PageControls& c = pages_[size_t(page)];
    const int books = int(c.lstBooks->selectedItems().size());
    const bool sheet = !c.lstSheets->selectedItems().isEmpty();
    const bool templateCommands = !manager_.ViewMode;
    cmdNew_->setVisible(page != ReportManager::ViewPage);
    cmdCheck_->setVisible(page == ReportManager::TemplatesPage);
    cmdEdit_->setVisible(page != ReportManager::CreatePage);
    cmdDelete_->setVisible(page != ReportManager::CreatePage);
    if (page == ReportManager::CreatePage) {
        // Creating needs at least one template and both period ends; sheets may be left
        // unselected.
        cmdNew_->setEnabled(books > 0 && !lblOpening2_->text().isEmpty() && !lblClosing2_->text().isEmpty());
    } else if (page == ReportManager::ViewPage) {
        cmdEdit_->setEnabled(books == 1 && sheet);
        // With ListAll on, the whole book is deleted and no sheet has to be selected; otherwise a
        // date is needed. In ViewMode a user without an Id cannot delete.
        cmdDelete_->setEnabled(books == 1 && (manager_.ListAll || sheet) &&
                               !(manager_.ViewMode && gUser.Id.trimmed().isEmpty()));
    } else {
        cmdNew_->setEnabled(templateCommands);
        cmdEdit_->setEnabled(books == 1 && templateCommands);
        cmdCheck_->setEnabled(books == 1 && sheet);
        cmdDelete_->setEnabled(books == 1 && templateCommands);
    }
    for (const PageControls& p : pages_) {
        // Empty lists are disabled, so a list that has just been filled can be used only once this
        // has run.
        p.lstBooks->setEnabled(p.lstBooks->count() > 0);
        p.lstSheets->setEnabled(p.lstSheets->count() > 0);
    }
}

// Turns the selected days into the opening and closing texts of the period. With no selection the
// whole list counts, and an empty list leaves the labels as they are.
void frmRep::SetRepDates()
{
    QList<int> rows;
    for (QListWidgetItem* item : lstDates_->selectedItems())
        rows << lstDates_->row(item);
    // selectedItems does not promise list order, so the rows are sorted to find the topmost.
    std::sort(rows.begin(), rows.end());
    int first = 0;
    int count = lstDates_->count();
    if (!rows.isEmpty()) {
        first = rows.first();
        count = int(rows.size());
    }
    if (count == 0)
        return;
    // Rows 2, 3 and 4 give first 2 and count 3, so last is 2 + 3 - 1 = 4. The history entries are
    // numbered one higher than the rows, so the texts come from entries 3 and 5.
    const int last = std::min(first + count - 1, lstDates_->count() - 1);
    if (manager_.ViewMode) {
        lblOpening2_->setText(gHistDates.Texts.value(first + 1));
        lblClosing2_->setText(gHistDates.Texts.value(last + 1));
    } else {
        const ReportManager::PeriodLabels labels =
            manager_.LabelsOfDays(HistoryDayOfEntry(first + 1), HistoryDayOfEntry(last + 1));
        lblOpening2_->setText(labels.Opening);
        lblClosing2_->setText(labels.Closing);
    }
    SetRepButtons();
}

frmRep::PeriodEndTexts frmRep::ReadPeriodEnds(bool opening) const
{
    PeriodEndTexts texts;
    texts.opening = lblOpening2_->text();
    texts.closing = lblClosing2_->text();
    texts.caption = withoutAccelerator((opening ? lblOpening_ : lblClosing_)->text());
    return texts;
}

// Asks for one end of the period, proposing a value from the present text and the last history
// day. Cancelling changes nothing.
void frmRep::AskPeriodEnd(bool opening)
{
    PeriodEndTexts ends = ReadPeriodEnds(opening);
    // A reference into ends, so the assignment of the answer below also updates the pair that
    // SelectPeriodDays receives.
    QString& end = opening ? ends.opening : ends.closing;
    const QDate lastDay = HistoryDayOfEntry(int(gHistDates.Dates.size()) - 1);
    QString text = opening ? manager_.OpeningProposal(end, lastDay) : manager_.ClosingProposal(end, lastDay);
    if (!AskPeriodDate(PeriodEndCaption(ends.caption, !gTaskFile.Name.isEmpty()), text))
        return;
    end = text.left(16);
    (opening ? lblOpening2_ : lblClosing2_)->setText(end);
    SelectPeriodDays(ends.opening, ends.closing);
    SetRepButtons();
}

// Marks the days that lie in the period. busy_ is needed here, because SetRepDates would otherwise
// answer the new selection by replacing the date and hour just entered with the ends of the marked
// days.
void frmRep::SelectPeriodDays(const QString& opening, const QString& closing)
{
    QList<QDate> days;
    for (int i = 0; i < lstDates_->count(); ++i)
        days << HistoryDayOfEntry(i + 1);
    const QList<bool> inside = DaysOfPeriod(opening, closing, days);
    busy_ = true;
    for (int i = 0; i < inside.size(); ++i)
        lstDates_->item(i)->setSelected(inside[i]);
    busy_ = false;
}

// Runs the selected templates for the period on the labels. The test of busy_ at the top stops a
// second run from starting while one is under way, and the status label shows the progress text
// until the run returns.
void frmRep::CreateReports()
{
    if (busy_)
        return;
    PageControls& c = pages_[0];
    const QStringList templates = SelectedTexts(c.lstBooks);
    if (templates.isEmpty())
        return;
    busy_ = true;
    QStringList sheets = SelectedTexts(c.lstSheets);
    // One template with no sheet selected means all of its listed sheets. With several templates
    // the sheet list is empty, since ListSheets fills it for a single book only.
    if (templates.size() == 1 && sheets.isEmpty())
        for (int i = 0; i < c.lstSheets->count(); ++i)
            sheets << c.lstSheets->item(i)->text();
    status_->setText(GetText(1942) + QStringLiteral(" ..."));
    const std::optional<ReportRunResult> result =
        manager_.CreateReports(gCodeCells, templates, sheets, lblOpening2_->text(), lblClosing2_->text());
    status_->clear();
    busy_ = false;
    if (result && templates.size() > 1) {
        // The books made are what the view page lists next.
        const QDate closing = QDate::fromString(lblClosing2_->text().left(10), QStringLiteral("dd.MM.yyyy"));
        // Switching the page makes ChangeTab list all books, so the list is replaced only after
        // that. The closing date was taken from the first ten characters of the label, so a text
        // starting with 05.03.2024 gives 5 March.
        ShowPage(ReportManager::ViewPage);
        PageControls& view = pages_[1];
        busy_ = true;
        view.lstBooks->clear();
        view.lstSheets->clear();
        view.lstBooks->addItems(RefreshCreatedBooks(templates, manager_.ListAll && manager_.AppendDate, closing));
        busy_ = false;
    }
    SetRepButtons();
}

// Gives the selected book of the current page when there is exactly one; otherwise it beeps and
// returns nullopt, and the caller simply stops.
std::optional<QString> frmRep::SingleBook()
{
    const QStringList books = SelectedTexts(pages_[size_t(manager_.CurrentPage)].lstBooks);
    if (books.size() == 1)
        return books.first();
    Beep();
    return std::nullopt;
}

// Opens the selected template or book. When OpenFile fails, its entry is taken off the list, so
// the lists follow what can be opened.
void frmRep::EditItem()
{
    PageControls& c = pages_[size_t(manager_.CurrentPage)];
    const std::optional<QString> book = SingleBook();
    if (!book)
        return;
    if (manager_.CurrentPage == ReportManager::TemplatesPage) {
        if (!manager_.MayChangeTemplates())
            return;
        // The permission check comes first, so nothing is saved or opened for a user who may not
        // change templates.
        manager_.SaveTemporCfg();
        if (!manager_.OpenFile(manager_.TemplatePath(*book)))
            RemoveCurrentBook();
        SetRepButtons();
        return;
    }
    const QStringList sheets = SelectedTexts(c.lstSheets);
    // With ListAll on, a null date is passed, which tells BookPath that no day was chosen.
    // Otherwise the selected entry must read as dd.MM.yyyy, and the method ends if it does not.
    const QDate date = manager_.ListAll || sheets.isEmpty()
                           ? QDate()
                           : QDate::fromString(sheets.first(), QStringLiteral("dd.MM.yyyy"));
    if (!manager_.ListAll && !date.isValid())
        return;
    if (!manager_.OpenFile(manager_.BookPath(*book, date))) {
        if (manager_.ListAll)
            RemoveCurrentBook();
        else
            delete c.lstSheets->takeItem(c.lstSheets->currentRow());
    }
    SetRepButtons();
}

// Deletes a template, a whole book or the book of one date, depending on the page and ListAll. The
// lists change only after manager_ reports success, so a refused deletion leaves them as they
// were.
void frmRep::DeleteItem()
{
    PageControls& c = pages_[size_t(manager_.CurrentPage)];
    const std::optional<QString> book = SingleBook();
    if (!book)
        return;
    if (manager_.CurrentPage == ReportManager::TemplatesPage) {
        if (manager_.DeleteTemplate(*book))
            RemoveCurrentBook();
        SetRepButtons();
        return;
    }
    const QList<QListWidgetItem*> dates = c.lstSheets->selectedItems();
    if (!manager_.ListAll && dates.isEmpty()) {
        Beep();
        return;
    }
    const QDate date = manager_.ListAll ? QDate() : QDate::fromString(dates.first()->text(), QStringLiteral("dd.MM.yyyy"));
    if (!manager_.DeleteBook(*book, date))
        return;
    busy_ = true;
    if (manager_.ListAll) {
        RemoveCurrentBook();
    } else {
        // The selection moves to the entry that takes the deleted one's place, or to the new last
        // one. After deleting row 4 of five entries, four remain and min(4, 3) selects row 3. When
        // no date is left, the book goes too.
        const int row = c.lstSheets->row(dates.first());
        delete c.lstSheets->takeItem(row);
        if (c.lstSheets->count() > 0)
            c.lstSheets->item(std::min(row, c.lstSheets->count() - 1))->setSelected(true);
        else
            RemoveCurrentBook();
    }
    busy_ = false;
    SetRepButtons();
}

// Reloads the books after a template is made and selects it with its sheet. busy_ stops the
// selection from calling ListSheets, as the sheet name is already in the result.
void frmRep::NewTemplate()
{
    const std::optional<ReportManager::NewTemplate> made = manager_.CreateNewTemplate();
    if (!made)
        return;
    PageControls& c = pages_[2];
    busy_ = true;
    c.lstBooks->clear();
    c.lstBooks->addItems(manager_.BookList());
    // MatchFixedString compares whole names without regard to case, so the entry is found even if
    // the list spells it in other capitals.
    const QList<QListWidgetItem*> found = c.lstBooks->findItems(made->Name, Qt::MatchFixedString);
    if (!found.isEmpty())
        found.first()->setSelected(true);
    c.lstSheets->clear();
    c.lstSheets->addItem(made->Sheet);
    c.lstSheets->item(0)->setSelected(true);
    busy_ = false;
    SetRepButtons();
}

// Checks one sheet of the selected template. It needs exactly one book and a sheet, and does
// nothing while another operation holds busy_.
void frmRep::CheckTemplate()
{
    PageControls& c = pages_[2];
    const QStringList books = SelectedTexts(c.lstBooks);
    const QStringList sheets = SelectedTexts(c.lstSheets);
    if (busy_ || books.size() != 1 || sheets.isEmpty())
        return;
    status_->setText(GetText(1879) + QLatin1Char(' ') + books.first() + QLatin1Char('.') + sheets.first() +
                     QStringLiteral(" ..."));
    // Set and reset as a pair around the check; a return added between them would leave the
    // message service busy.
    messages().setBusy(true);
    manager_.CheckTemplate(books.first(), sheets.first());
    messages().setBusy(false);
    status_->clear();
}

// Asks before closing when the create page is ready to run, that is, when cmdNew_ is enabled. An
// empty text 2013 turns the question off. Closing the window by its frame goes to closeEvent
// directly and is not asked about.
void frmRep::Exit()
{
    if (manager_.CurrentPage == ReportManager::CreatePage && cmdNew_->isEnabled() && !GetText(2013).isEmpty() &&
        MsgBox(GetText(2013), MsgButtons::YesNo, MsgIcon::Question, windowTitle()) != MsgAnswer::Yes)
        return;
    close();
}

// Closes the templates here as well, because closing the window from the templates page does not
// pass through ChangeTab.
void frmRep::closeEvent(QCloseEvent* event)
{
    if (manager_.CurrentPage == ReportManager::TemplatesPage)
        manager_.CloseTemplates();
    gReportFindings.clear();
    QDialog::closeEvent(event);
}

void frmRep::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowFormHelp(this);
        return;
    }
    // Escape clears the selection of the focused list and is then consumed, so it does not close
    // the dialog as QDialog would. Clearing selected days also runs SetRepDates, which sets the
    // period back to the whole list.
    if (event->key() == Qt::Key_Escape) {
        QWidget* focus = focusWidget();
        if (auto* list = qobject_cast<QListWidget*>(focus)) {
            list->clearSelection();
            for (PageControls& c : pages_)
                if (list == c.lstBooks)
                    c.lstSheets->clear();
            SetRepButtons();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void registerReportManagerForms()
{
    registerModalForm(QStringLiteral("frmRep"), [] {
        frmRep form;
        CenterForm(&form);
        form.exec();
    });
}

bool ShowReportManagerView()
{
    InstallQtMessageService();
    gEdit.Kind = ReportManager::ViewPage;
    auto* form = new frmRep;
    // show returns at once, so the form has to outlive this function; it is on the heap and
    // deletes itself when closed.
    form->setAttribute(Qt::WA_DeleteOnClose);
    CenterForm(form);
    form->show();
    return true;
}

}  // namespace voran
