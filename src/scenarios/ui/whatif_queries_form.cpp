/*
 * Lays out and drives the modal window where new input values are typed, simulated and compared
 * with the outputs. The data belongs to queries_. After a time choice, an edit, a restore or a
 * solved run, refreshGrids() copies its records into shown1_ and shown2_ and tells both models to
 * redraw, so the grids display copies and not the records themselves. load() must succeed before
 * the window is executed, and done() closes the queries when the dialog finishes. While code
 * refills the time list, filling_ and gBusy keep its handler from acting.
 */
#include "scenarios/ui/whatif_queries_form.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "scenarios/ui/whatif_number_cell.h"
#include "scenarios/whatif/whatif_times.h"
#include "ui/main/named_widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <array>

namespace voran {

namespace {

// A twip is 1/1440 inch, so 15 to a pixel holds at 96 dpi; the 15000 twips of the minimum width
// become 1000 pixels.
constexpr int kTwipsPerPixel = 15;
constexpr int kHelpQueries = 219;
// These two positions must agree with the cell order in gridTable() and the captions in load();
// layoutGrids() also hangs the marks on them.
constexpr int kNewValColumn = 6;
constexpr int kDifColumn = 7;
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);

// An absent value becomes an empty cell, which keeps it distinct from a real 0.
QString numberText(const std::optional<double>& x)
{
    return x ? CStrNumber(*x) : QString();
}

// The rows of a table as the grid shows them.
StringTable gridTable(const QList<WhatIfRecord>& rows)
{
    // The table is sized by last indexes, not counts: 5 records give (4, 7), which is 5 rows of 8
    // cells. With no records the maximum still leaves one row, which the loop does not fill.
    StringTable t(std::max(int(rows.size()), 1) - 1, kDifColumn);
    for (int r = 0; r < rows.size(); ++r) {
        const WhatIfRecord& w = rows[r];
        const QStringList cells {w.type, w.name, w.descr, numberText(w.oldVal), w.unit, numberText(w.maxDif),
                                 numberText(w.newVal), numberText(w.dif)};
        for (int c = 0; c <= kDifColumn; ++c)
            t(r, c) = cells[c];
    }
    return t;
}

}  // namespace

// The window's three status panels; the runs write into them too.
class QueriesStatusBar : public QWidget, public StatusPanels {
public:
    explicit QueriesStatusBar(QWidget* parent)
        : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            // Object names and the panel indexes of the interface both run from 1 to 3, while the
            // array starts at 0; hence the shifts by one throughout.
            panels_[i] = NamedLabel(this, QStringLiteral("sbrPanel%1").arg(i + 1).toLatin1().constData());
            panels_[i]->setFrameShape(QFrame::StyledPanel);
            layout->addWidget(panels_[i], 1);
        }
    }
    int panelCount() const override { return 3; }
    // The range test comes first and stops a bad index before it reaches the array. Qt reports a
    // label as not visible as long as the window itself is not shown.
    bool isPanelVisible(int index) const override { return valid(index) && panels_[index - 1]->isVisible(); }
    void setPanelVisible(int index, bool visible) override
    {
        if (valid(index))
            panels_[index - 1]->setVisible(visible);
    }
    void setPanelCaption(int index, const QString& text) override
    {
        if (valid(index))
            panels_[index - 1]->setText(text);
    }
    // The horizontal layout gives the three panels equal shares, so requested positions are
    // ignored.
    void setPanelGeometry(int, int, int) override {}
    // Callers measure in twips: a bar 800 pixels wide answers 12000.
    int innerWidthTwips() const override { return width() * kTwipsPerPixel; }
    // repaint() draws at once, whereas update() would wait for the event loop and a long run would
    // show its progress late.
    void refresh() override { repaint(); }
    void setPanelColor(int index, const QColor& color)
    {
        if (valid(index))
            panels_[index - 1]->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    }
    QString text(int index) const { return valid(index) ? panels_[index - 1]->text() : QString(); }

private:
    static bool valid(int index) { return index >= 1 && index <= 3; }
    std::array<QLabel*, 3> panels_ {};
};

namespace {

// The view does not take ownership of its model, so the model needs a parent of its own, here the
// window.
QTableView* makeGrid(QWidget* parent, const char* name, GridModel* model)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    QFont header = grid->horizontalHeader()->font();
    header.setBold(true);
    grid->horizontalHeader()->setFont(header);
    return grid;
}

// A grid with its title and control on top and its strip of marks between.
QVBoxLayout* gridColumn(QLabel* title, QWidget* control, QWidget* strip, QTableView* grid)
{
    auto* head = new QHBoxLayout;
    // The title takes all the spare width, which pushes the control to the right edge of the
    // column.
    head->addWidget(title, 1);
    head->addWidget(control);
    auto* column = new QVBoxLayout;
    column->addLayout(head);
    column->addWidget(strip);
    column->addWidget(grid, 1);
    return column;
}

// The label goes into no layout; layoutGrids() places it over its grid column each time the widths
// change.
QLabel* redMark(QWidget* parent, const char* name, const QString& text, const QFont& font)
{
    QLabel* label = NamedLabel(parent, name);
    label->setText(text);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    return label;
}

}  // namespace

// Members are initialised in the order the class declares them, and status_ is declared before
// queries_. Keep that order: queries_ is handed the pointer and would otherwise get an
// uninitialised one.
frmQiR3::frmQiR3(QWidget* parent)
    : FormBase(QStringLiteral("frmQiR3"), parent)
    , status_(new QueriesStatusBar(this))
    , queries_(ProgramTaskRecords(), status_, &gGridData)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(237, 254, 214));
    setPalette(background);
    setAutoFillBackground(true);

    lblTitle_ = NamedLabel(this, "lblTitle");
    QFont bold = lblTitle_->font();
    bold.setBold(true);
    lblTitle_->setFont(bold);
    lblTitle1_ = NamedLabel(this, "lblTitle1");
    lblTitle2_ = NamedLabel(this, "lblTitle2");
    lblTitle1_->setFont(bold);
    lblTitle2_->setFont(bold);
    cboDate1_ = new QComboBox(this);
    cboDate1_->setObjectName(QStringLiteral("cboDate1"));
    cboDate1_->setMinimumContentsLength(19);

    model1_ = new WhatIfEditModel(this, [this](int row, const QString& text) { newValueEdited(row, text); });
    model2_ = new GridModel(this);
    grdEdit1_ = makeGrid(this, "grdEdit1", model1_);
    grdEdit2_ = makeGrid(this, "grdEdit2", model2_);
    grdEdit1_->setItemDelegate(new WhatIfNumberDelegate(QStringLiteral("txtNewVal"), grdEdit1_));
    grdEdit1_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
    grdEdit2_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEdit1_->installEventFilter(this);
    // Two filters are needed because key presses arrive at the grid, while changes of the visible
    // cell area arrive at its viewport.
    grdEdit1_->viewport()->installEventFilter(this);

    // The strips over the grids carry the marks over their columns.
    strip1_ = new QWidget(this);
    strip2_ = new QWidget(this);
    const QFont gridFont = grdEdit1_->horizontalHeader()->font();
    lblEdit_ = redMark(strip1_, "lblEdit", QStringLiteral("UPDATE"), gridFont);
    lblChange_ = redMark(strip2_, "lblChange", QStringLiteral("CHANGE"), gridFont);
    lblChange_->hide();

    auto* buttons = new QVBoxLayout;
    cmdStart_ = NamedButton(this, buttons, "cmdStart");
    cmdExcel_ = NamedButton(this, buttons, "cmdExcel");
    buttons->addStretch(1);
    cmdHelp_ = NamedButton(this, buttons, "cmdHelp");
    cmdCancel_ = NamedButton(this, buttons, "cmdCancel");
    cmdHelp_->hide();
    cmdDate1_ = new QPushButton(this);
    cmdDate1_->setObjectName(QStringLiteral("cmdDate1"));
    // In a dialog, Enter presses an auto-default button. Switching this off on the buttons leaves
    // Enter to the grid, where it moves down.
    cmdDate1_->setAutoDefault(false);
    cmdRestore_ = new QPushButton(strip1_);
    cmdRestore_->setObjectName(QStringLiteral("cmdRestore"));
    cmdRestore_->setAutoDefault(false);
    for (QPushButton* b : {cmdStart_, cmdExcel_, cmdHelp_, cmdCancel_})
        b->setAutoDefault(false);

    // Both strips get the height of the taller of mark and button, so the two grids start on the
    // same line.
    const int stripHeight = std::max(lblEdit_->sizeHint().height(), cmdRestore_->sizeHint().height());
    strip1_->setFixedHeight(stripHeight);
    strip2_->setFixedHeight(stripHeight);

    auto* body = new QHBoxLayout;
    body->addLayout(gridColumn(lblTitle1_, cmdDate1_, strip1_, grdEdit1_), 1);
    body->addSpacing(16);
    body->addLayout(gridColumn(lblTitle2_, cboDate1_, strip2_, grdEdit2_), 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle_);
    layout->addLayout(body, 1);
    layout->addSpacing(300 / kTwipsPerPixel);
    layout->addWidget(status_);
    setMinimumSize(15000 / kTwipsPerPixel, 6500 / kTwipsPerPixel);

    // activated fires only when the user picks an entry, not on setCurrentIndex(). Code that
    // selects a time must therefore call the handler itself, as cmdDate1_Click() does.
    connect(cboDate1_, &QComboBox::activated, this, &frmQiR3::cboDate1_Click);
    connect(cmdDate1_, &QPushButton::clicked, this, &frmQiR3::cmdDate1_Click);
    connect(cmdStart_, &QPushButton::clicked, this, &frmQiR3::cmdStart_Click);
    connect(cmdRestore_, &QPushButton::clicked, this, &frmQiR3::cmdRestore_Click);
    connect(cmdExcel_, &QPushButton::clicked, this, &frmQiR3::cmdExcel_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmQiR3::reject);
}

frmQiR3::~frmQiR3() = default;

// Columns, models and form texts are set up even when the queries fail to load; only then comes
// the error message. On false the caller has to close the queries, as run() does.
bool frmQiR3::load()
{
    const bool loaded = queries_.load();
    QList<GridColumn> columns;
    const QStringList captions = {GetText(121), GetText(184), GetText(124), GetText(1626), GetText(205),
                                  QStringLiteral("MaxDif"), QStringLiteral("NewVal"), QStringLiteral("Dif")};
    for (int c = 0; c < captions.size(); ++c) {
        GridColumn column;
        column.caption = captions[c];
        column.locked = true;
        // value() yields 0 past the end of the list, so a column without a width is hidden too.
        column.visible = queries_.columnWidths().value(c) > 0;
        // The old value and the last three columns hold numbers and align right; column 4, the
        // unit, stays left with the texts.
        if (c == 3 || c >= 5)
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        columns.append(column);
    }
    model2_->setColumns(columns);
    // The outputs model already has its copy of the columns, so this unlocks the new value in the
    // inputs grid alone. Moving it above the previous call would unlock the outputs as well.
    columns[kNewValColumn].locked = false;
    model1_->setColumns(columns);
    // The models get the addresses of the members, so refreshGrids() need only assign new contents
    // and call refresh().
    model1_->setTable(&shown1_);
    model2_->setTable(&shown2_);
    LoadForm(kHelpQueries);
    if (!loaded) {
        ShowError(queries_.missingTablesMessage(), queries_.caption() + QLatin1Char(':'));
        return false;
    }
    fillTimes();
    refreshGrids();
    resize(std::max(minimumWidth(), 1400), std::max(minimumHeight(), 600));
    return true;
}

// When load() fails, exec() is not reached and neither is done(), so the queries are closed here.
void frmQiR3::run()
{
    if (load())
        exec();
    else
        queries_.close();
}

QString frmQiR3::panelText(int panel) const
{
    return status_->text(panel);
}

void frmQiR3::DescForm()
{
    setWindowTitle(queries_.caption());
    lblTitle_->setText(queries_.title());
    lblTitle1_->setText(QStringLiteral("Input (influencing) variables"));
    lblTitle2_->setText(QStringLiteral("Output (influenced) variables"));
    cboDate1_->setToolTip(QStringLiteral("Click to select balance time"));
    cmdDate1_->setText(QStringLiteral("Set date and time"));
    cmdDate1_->setToolTip(QStringLiteral("Press to set a balance time"));
    cmdRestore_->setText(QStringLiteral("Restore"));
    cmdRestore_->setToolTip(QStringLiteral("Restore original state"));
    cmdStart_->setText(QStringLiteral("&Simulate"));
    cmdStart_->setToolTip(QStringLiteral("Solve task"));
    cmdCancel_->setText(QStringLiteral("&Give up"));
    cmdCancel_->setToolTip(QStringLiteral("Forget and leave"));
    cmdExcel_->setText(QStringLiteral("&Excel"));
    cmdHelp_->setText(QStringLiteral("&Help"));
}

void frmQiR3::fillTimes()
{
    // Clearing and filling the list must not count as a choice of time; cboDate1_Click() returns
    // at once while either flag is set.
    filling_ = true;
    gBusy = true;
    cboDate1_->clear();
    int selected = -1;
    const QList<double>& times = queries_.times();
    for (int i = 0; i < times.size(); ++i) {
        cboDate1_->addItem(FormatListTime(times[i]));
        // Times are counted in days, so the factor 86400 turns the difference into seconds and
        // anything under one second matches. A gap of 0.00001 day is 0.864 s and matches; 0.00002
        // is 1.728 s and does not. Without a match the list shows no selection.
        if (std::abs(times[i] - queries_.currentTime()) * 86400 < 1)
            selected = i;
    }
    cboDate1_->setCurrentIndex(selected);
    gBusy = false;
    filling_ = false;
}

void frmQiR3::refreshGrids()
{
    shown1_ = gridTable(queries_.inputs());
    shown2_ = gridTable(queries_.outputs());
    model1_->refresh();
    model2_->refresh();
    lblChange_->setVisible(queries_.changeShown());
    // The third panel is red only once the base case is done and has no plant data; before that it
    // stays black.
    const bool noPlantData = queries_.baseCaseDone() && !queries_.baseCase().plantData;
    status_->setPanelColor(3, noPlantData ? kRed : QColor(Qt::black));
    layoutGrids();
}

void frmQiR3::layoutGrids()
{
    // Both grids share the widths in characters (each shown column at least
    // as wide as its caption), times one factor each.
    QList<int> widths = queries_.columnWidths();
    int sum = 0;
    for (int c = 0; c < widths.size(); ++c) {
        // Hidden columns keep their 0; widening them to the caption would bring them back.
        if (widths[c] > 0 && c < model1_->columnCount())
            widths[c] = std::max(widths[c], int(model1_->column(c).caption.size()) + 1);
        sum += widths[c];
    }
    // With no visible column there is nothing to share out, and the factor below would divide by
    // zero.
    if (sum <= 0)
        return;
    for (QTableView* grid : {grdEdit1_, grdEdit2_}) {
        // The floor of 50 keeps the factor positive while the viewport is still tiny. With a
        // viewport of 702 pixels and a sum of 70 characters the factor is 10, so a column of 12
        // characters gets 120 pixels.
        const double factor = double(std::max(grid->viewport()->width() - 2, 50)) / sum;
        for (int c = 0; c < widths.size() && c < grid->model()->columnCount(); ++c) {
            grid->setColumnHidden(c, widths[c] == 0);
            if (widths[c] > 0)
                grid->setColumnWidth(c, int(widths[c] * factor));
        }
    }
    // UPDATE over the new values, Restore over the changes, CHANGE at the
    // end of the outputs grid.
    const int frame = grdEdit1_->frameWidth();
    // Column positions count from the viewport, which lies inside the grid's frame, while the
    // strip starts at the outer edge; the frame width makes up the difference.
    const int newX = frame + grdEdit1_->columnViewportPosition(kNewValColumn);
    const int newW = grdEdit1_->columnWidth(kNewValColumn);
    const int restoreW = std::max(grdEdit1_->columnWidth(kDifColumn), cmdRestore_->sizeHint().width());
    // Restore may need more room than its column and then slides left to stay inside the strip,
    // and UPDATE gives way in turn. With a strip of 700, a column at 641 and a button of 80,
    // Restore starts at 620; a mark 60 wide at 580 then moves to 560.
    const int restoreX = std::min(frame + grdEdit1_->columnViewportPosition(kDifColumn), strip1_->width() - restoreW);
    cmdRestore_->setGeometry(restoreX, 0, restoreW, strip1_->height());
    lblEdit_->setGeometry(std::min(newX, restoreX - newW), 0, newW, strip1_->height());
    const int changeW = std::max(lblChange_->sizeHint().width(), grdEdit2_->columnWidth(kDifColumn));
    lblChange_->setGeometry(strip2_->width() - changeW - frame, 0, changeW, strip2_->height());
}

void frmQiR3::resizeEvent(QResizeEvent* event)
{
    FormBase::resizeEvent(event);
    if (!isMinimized())
        layoutGrids();
}

void frmQiR3::blackPanels()
{
    for (int i = 1; i <= 3; ++i)
        status_->setPanelColor(i, Qt::black);
}

void frmQiR3::cboDate1_Click(int index)
{
    // This is also called directly with a position, so the index is checked against the times and
    // not against the list widget.
    if (filling_ || gBusy || index < 0 || index >= queries_.times().size())
        return;
    blackPanels();
    // When the choice fails, the grids keep the rows they had.
    if (!queries_.chooseTime(queries_.times()[index]))
        return;
    refreshGrids();
}

void frmQiR3::cmdDate1_Click()
{
    const double from = queries_.dateDialogTime();
    if (from == 0) {
        Beep();
        return;
    }
    const int period = gTask.BalancingPeriod;
    const QString caption = GetText(803) + QStringLiteral(" (") + FormatIntervalFromStart(FormatDateTime16(from))
                            + QStringLiteral(") ... ") + GetText(511);
    // The text goes in as the proposed time and is read back as the user's answer.
    QString answer = FormatDateTimeText(from, true);
    if (!AskDateTime(caption, period == 1440, false, answer))
        return;
    const double t = queries_.setTimeFromAnswer(answer);
    if (t == 0) {
        Beep();
        return;
    }
    // Placing the time can change the list, so it is refilled first. fillTimes() selects the
    // current time, which need not be the new one, so the position is then set by hand and the
    // handler called to make the choice real.
    const int position = queries_.placeSetTime(t);
    fillTimes();
    filling_ = true;
    cboDate1_->setCurrentIndex(position);
    filling_ = false;
    cboDate1_Click(position);
}

void frmQiR3::cmdStart_Click()
{
    blackPanels();
    // Lets the blackened panels appear before the simulation occupies the thread.
    QApplication::processEvents();
    const WhatIfQueryOutcome outcome = queries_.simulate();
    // An unsolved run leaves grids and time list as they were and only reddens the first panel.
    if (!outcome.solved) {
        status_->setPanelColor(1, kRed);
        return;
    }
    // No status text means plain success, shown green. With a text, a class above 0 shows red and
    // any other black.
    if (outcome.statusText.isEmpty()) {
        status_->setPanelColor(1, kGreen);
    } else {
        status_->setPanelColor(1, outcome.statusClass > 0 ? kRed : QColor(Qt::black));
        if (outcome.statusClass == 1 || outcome.statusClass == 3)
            status_->setPanelColor(3, kRed);
    }
    refreshGrids();
    fillTimes();
}

void frmQiR3::cmdRestore_Click()
{
    queries_.restore();
    blackPanels();
    refreshGrids();
}

void frmQiR3::cmdExcel_Click()
{
    queries_.writeReport();
}

void frmQiR3::newValueEdited(int row, const QString& text)
{
    // A decimal comma is accepted: " 1,5 " becomes "1.5". Empty or unreadable text is refused with
    // a beep and the stored value stays.
    const QString value = text.trimmed().replace(u',', u'.');
    double number = 0;
    if (value.isEmpty() || !TryParseNumber(value, number)) {
        Beep();
        return;
    }
    queries_.editInput(row, number);
    refreshGrids();
    // Set after the refresh, so the cursor stands on the edited value whatever the redraw did to
    // the selection.
    grdEdit1_->setCurrentIndex(model1_->index(row, kNewValColumn));
}

// Accepting, rejecting and closing a QDialog all end here, which makes it the one place to close
// the queries after exec(). gCancelled becomes true whatever the result.
void frmQiR3::done(int result)
{
    queries_.close();
    gCancelled = true;
    FormBase::done(result);
}

bool frmQiR3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdEdit1_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only one column can be edited, so sideways moves are swallowed with the signal and the
        // cursor stays in it.
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
            Beep();
            return true;
        }
        // The count comes from the records, not from the model, because an empty table still shows
        // one blank row.
        if (HandleWhatIfGridKey(grdEdit1_, model1_, int(queries_.inputs().size()), key))
            return true;
    }
    // The viewport also changes size when a scroll bar comes or goes, which resizeEvent() of the
    // window does not report.
    if (watched == grdEdit1_->viewport() && event->type() == QEvent::Resize)
        layoutGrids();
    return FormBase::eventFilter(watched, event);
}

}  // namespace voran
