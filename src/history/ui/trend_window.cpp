/*
 * Runs the trend window: it builds the panes, fills them from the global trend records and answers
 * the buttons, menus and scroll bars. The constructor creates the widgets, then FormLoad adds the
 * panes and draws the first charts; FirstActivation fills the labels once the window is shown, and
 * the scroll and date handlers do nothing before that. A change of period, display or position is
 * written to the shared records or the bars first, then HistToPlot computes and loads the charts,
 * and ChartUpdate brings labels and visible panes in line. Scoped flags keep changes made by code
 * from being handled as the user's.
 */
#include "history/ui/trend_window.h"

#include "core/core.h"
#include "history/ui/hist_setup_dialog.h"

#include "exchange/exchange.h"
#include "history/hist_setup_request.h"
#include "history/trend_axis.h"
#include "history/trend_navigation.h"
#include "history/trend_plot.h"
#include "history/trend_request.h"
#include "history/trend_shapes.h"
#include "history/ui/trend_chart.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QGraphicsLayout>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace voran {

namespace {

constexpr int kHelpContext = 56;

// The menu items of a chart by their number and the option each inverts.
bool* optionOfItem(TrendDisplayOptions& options, int item)
{
    switch (item) {
    case 0:
        return &options.XGrid;
    case 1:
        return &options.YGrid;
    case 2:
        return &options.Markers;
    case 4:
        return &options.Maximum;
    case 5:
        return &options.Minimum;
    case 6:
        return &options.Mean;
    case 7:
        return &options.Regression;
    // Items 3, 8 and 10 are separators, 9 prints and 11 closes, so they have no option and the
    // callers must test for null. Otherwise the pointer leads into the record passed in, and
    // writing through it changes that record.
    default:
        return nullptr;
    }
}

QLabel* newLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace

// Callers hand this record to functions that move the window and then read the globals again
// without copying anything back, so its members must refer to the globals, not hold copies.
TrendRecords TrendWindowRecords()
{
    return {gTrend, gTrendSeries, gTrendAxis, gHistRequest};
}

// BuildForm comes first because FormLoad adds panes to its layout and sets its bars, boxes and
// menus. loaded_ is false when there was no series to show.
frmTrend::frmTrend(QWidget* parent) : FormBase(QStringLiteral("frmTrend"), parent)
{
    BuildForm();
    loaded_ = FormLoad();
    LoadForm(kHelpContext);
    resize(1200, 800);
}

QChartView* frmTrend::chartView(int pane) const
{
    return pane >= 0 && pane < panes_.size() ? panes_[pane].chtTrend : nullptr;
}

// The columns count name, unit, description, picked date and picked value from 0 to 4, which is
// not their order on the screen. A pane or column out of range gives null.
QLabel* frmTrend::headLabel(int pane, int column) const
{
    if (pane < 0 || pane >= panes_.size())
        return nullptr;
    const Pane& p = panes_[pane];
    const QList<QLabel*> labels = {p.lblTagName, p.lblTagUnit, p.lblTagDesc, p.lblXValue, p.lblYValue};
    return labels.value(column);
}

// Creates the fixed widgets and connects them; most texts come later from DescForm, and the chart
// panes from AddPane. The signals are connected while activated_ is still false, so the ranges and
// values set during loading draw nothing.
void frmTrend::BuildForm()
{
    setMinimumSize(667, 400);
    auto* outer = new QHBoxLayout(this);
    auto* column = new QVBoxLayout;
    outer->addLayout(column, 1);

    pctHeader_ = new QWidget(this);
    pctHeader_->setObjectName(QStringLiteral("pctHeader"));
    auto* header = new QHBoxLayout(pctHeader_);
    header->setContentsMargins(4, 0, 4, 0);
    lblTag_ = newLabel("lblTag", pctHeader_);
    lblDesc_ = newLabel("lblDesc", pctHeader_);
    lblX_ = newLabel("lblX", pctHeader_);
    lblY_ = newLabel("lblY", pctHeader_);
    lblUnit_ = newLabel("lblUnit", pctHeader_);
    for (QLabel* l : {lblTag_, lblDesc_, lblX_, lblY_, lblUnit_}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // The stretches 2, 4, 2, 2 and 1 are repeated in the head of each pane in AddPane; change both
    // together or the headings no longer stand above their columns.
    header->addWidget(lblTag_, 2);
    header->addWidget(lblDesc_, 4);
    header->addWidget(lblX_, 2);
    header->addWidget(lblY_, 2);
    header->addWidget(lblUnit_, 1);
    column->addWidget(pctHeader_);

    paneArea_ = new QWidget(this);
    auto* paneLayout = new QVBoxLayout(paneArea_);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->setSpacing(2);
    column->addWidget(paneArea_, 1);

    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("pctFooter"));
    auto* footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(4, 0, 4, 0);
    lblFirst_ = newLabel("lblFirst", footer);
    lblXText_ = newLabel("lblXText", footer);
    lblLast_ = newLabel("lblLast", footer);
    lblXText_->setAlignment(Qt::AlignCenter);
    lblLast_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    footerLayout->addWidget(lblFirst_);
    footerLayout->addWidget(lblXText_, 1);
    footerLayout->addWidget(lblLast_);
    column->addWidget(footer);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("sbrHelp"));
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(4, 0, 4, 0);
    lblTask_ = newLabel("lblTask", strip);
    lblTime_ = newLabel("lblTime", strip);
    lblTime_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto button = [this](const char* name, QWidget* parent) {
        auto* b = new QPushButton(parent);
        b->setObjectName(QLatin1String(name));
        // In a dialog a push button is an automatic default unless told otherwise, and Enter could
        // then press it.
        b->setAutoDefault(false);
        return b;
    };
    cmdMinus_ = button("cmdMinus", strip);
    cmdDate1_ = button("cmdDate1", strip);
    cmdDate2_ = button("cmdDate2", strip);
    cmdPlus_ = button("cmdPlus", strip);
    cmdMinus_->setText(QStringLiteral("<"));
    cmdPlus_->setText(QStringLiteral(">"));
    stripLayout->addWidget(lblTask_, 1);
    for (QPushButton* b : {cmdMinus_, cmdDate1_, cmdDate2_, cmdPlus_})
        stripLayout->addWidget(b);
    stripLayout->addWidget(lblTime_, 1);
    column->addWidget(strip);

    vsbTrend_ = new QScrollBar(Qt::Vertical, this);
    vsbTrend_->setObjectName(QStringLiteral("vsbTrend"));
    outer->addWidget(vsbTrend_);

    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("pctButtons"));
    auto* box = new QVBoxLayout(buttons);
    chkDrift_ = new QCheckBox(buttons);
    chkDrift_->setObjectName(QStringLiteral("chkDrift"));
    chkRect_ = new QCheckBox(buttons);
    chkRect_->setObjectName(QStringLiteral("chkRect"));
    chkRect_->setText(QStringLiteral("_|\u203E|_"));
    chkAllInOne_ = new QCheckBox(buttons);
    chkAllInOne_->setObjectName(QStringLiteral("chkAllInOne"));
    cmdExcel_ = button("cmdExcel", buttons);
    cmdExcel_->setText(QStringLiteral("Excel"));
    cmdPrint_ = button("cmdPrint", buttons);
    cmdClipboard_ = button("cmdClipboard", buttons);
    cmdClose_ = button("cmdClose", buttons);
    cmdHelp_ = button("cmdHelp", buttons);
    cmdHelp_->setText(QStringLiteral("?"));
    lblCharts2_ = newLabel("lblCharts2", buttons);
    lblCharts_ = newLabel("lblCharts", buttons);
    lblCharts_->setAlignment(Qt::AlignCenter);
    vsbCharts_ = new QScrollBar(Qt::Vertical, buttons);
    vsbCharts_->setObjectName(QStringLiteral("vsbCharts"));
    // Its top means every pane, its bottom one chart.
    vsbCharts_->setInvertedAppearance(true);
    vsbCharts_->setInvertedControls(true);
    vsbCharts_->setMinimumHeight(80);
    box->addWidget(chkDrift_);
    box->addWidget(chkRect_);
    box->addWidget(chkAllInOne_);
    box->addSpacing(8);
    box->addWidget(lblCharts2_);
    auto* charts = new QHBoxLayout;
    charts->addWidget(vsbCharts_);
    charts->addWidget(lblCharts_);
    box->addLayout(charts);
    box->addStretch(1);
    box->addWidget(cmdExcel_);
    box->addWidget(cmdPrint_);
    box->addWidget(cmdClipboard_);
    box->addWidget(cmdHelp_);
    box->addWidget(cmdClose_);
    outer->addWidget(buttons);

    // A one-pixel button outside the visible area. The scroll and all-in-one handlers give it the
    // focus, so that the control just used does not keep it.
    cmdFocus_ = button("cmdFocus", this);
    cmdFocus_->setFixedSize(1, 1);
    cmdFocus_->move(-1000, 0);

    mnuTrendRM_ = new QMenu(this);
    mnuTrendRM_->setObjectName(QStringLiteral("mnuTrendRM"));
    // The item numbers are shared with optionOfItem and the text table in DescForm: 0 to 7 are the
    // checkable options apart from the separator 3, 9 prints the chart and 11 closes the window. A
    // new item must be entered in all three places.
    for (int i = 0; i <= 11; ++i) {
        QAction* action = nullptr;
        if (i == 3 || i == 8 || i == 10) {
            action = mnuTrendRM_->addSeparator();
        } else {
            action = mnuTrendRM_->addAction(QString());
            action->setCheckable(i <= 7);
            // The pane is read from menuChart_ when the item is chosen, not when it is connected,
            // so one menu serves every chart.
            connect(action, &QAction::triggered, this, [this, i] {
                if (i == 11)
                    CloseClick();
                else if (i == 9)
                    PrintChartsOne(menuChart_);
                else
                    ToggleChartOption(menuChart_, i);
            });
        }
        action->setObjectName(QStringLiteral("mnuTrend%1").arg(i));
        mnuTrend_.append(action);
    }

    // Must be done before FormLoad, which sets the visibility of the items of this menu.
    BuildPointMenu();

    tmrDateTime_ = new QTimer(this);
    // The clock text is renewed every five seconds; FirstActivation starts the timer and done
    // stops it.
    tmrDateTime_->setInterval(5000);
    connect(tmrDateTime_, &QTimer::timeout, this, &frmTrend::RefreshTime);

    connect(cmdDate1_, &QPushButton::clicked, this, &frmTrend::Date1Click);
    connect(cmdDate2_, &QPushButton::clicked, this, &frmTrend::Date2Click);
    connect(cmdMinus_, &QPushButton::clicked, this, [this] { Shift(-1); });
    connect(cmdPlus_, &QPushButton::clicked, this, [this] { Shift(1); });
    connect(chkDrift_, &QCheckBox::clicked, this, [this] { ToggleDisplay(gTrendAxis.Drift); });
    connect(chkRect_, &QCheckBox::clicked, this, [this] { ToggleDisplay(gTrendAxis.Rectangular); });
    connect(chkAllInOne_, &QCheckBox::clicked, this, &frmTrend::AllInOneClick);
    // valueChanged also comes when code moves a bar, unlike the clicked signals above, so code
    // that sets a range or value holds scrolling_ meanwhile.
    connect(vsbTrend_, &QScrollBar::valueChanged, this, &frmTrend::TrendScrolled);
    connect(vsbCharts_, &QScrollBar::valueChanged, this, &frmTrend::ChartsScrolled);
    connect(cmdClose_, &QPushButton::clicked, this, &frmTrend::CloseClick);
    connect(cmdClipboard_, &QPushButton::clicked, this, &frmTrend::ClipboardClick);
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { PrintChartsAll(); });
    connect(cmdExcel_, &QPushButton::clicked, this, [this] { ExcelClick(); });
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
}

// Adds one chart with its head line below the existing panes. The widgets belong to their Qt
// parents; the Pane record only holds pointers to them, so copying it into the list is enough.
void frmTrend::AddPane()
{
    // The count before the append is the new pane's index; the numbered object names carry it.
    const int i = int(panes_.size());
    Pane p;
    p.pctTrend = new QWidget(paneArea_);
    p.pctTrend->setObjectName(QStringLiteral("pctTrend%1").arg(i));
    auto* layout = new QVBoxLayout(p.pctTrend);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    p.pctHead = new QWidget(p.pctTrend);
    p.pctHead->setObjectName(QStringLiteral("pctHead%1").arg(i));
    auto* head = new QHBoxLayout(p.pctHead);
    head->setContentsMargins(4, 0, 4, 0);
    p.lblTagName = newLabel("lblTagName", p.pctHead);
    p.lblTagDesc = newLabel("lblTagDesc", p.pctHead);
    p.lblXValue = newLabel("lblXValue", p.pctHead);
    p.lblYValue = newLabel("lblYValue", p.pctHead);
    p.lblTagUnit = newLabel("lblTagUnit", p.pctHead);
    QFont bold = p.lblTagName->font();
    bold.setBold(true);
    p.lblTagName->setFont(bold);
    head->addWidget(p.lblTagName, 2);
    head->addWidget(p.lblTagDesc, 4);
    head->addWidget(p.lblXValue, 2);
    head->addWidget(p.lblYValue, 2);
    head->addWidget(p.lblTagUnit, 1);
    p.chtTrend = new QChartView(p.pctTrend);
    p.chtTrend->setObjectName(QStringLiteral("chtTrend%1").arg(i));
    p.chtTrend->setRenderHint(QPainter::Antialiasing);
    p.chtTrend->chart()->layout()->setContentsMargins(0, 0, 0, 0);
    p.chtTrend->chart()->setMargins(QMargins(6, 4, 6, 4));
    p.chtTrend->setContextMenuPolicy(Qt::DefaultContextMenu);
    p.chtTrend->installEventFilter(this);
    p.lblXValue->installEventFilter(this);
    p.lblYValue->installEventFilter(this);
    // Mouse and context menu events of a chart view arrive at its viewport, the focus at the view
    // itself, so eventFilter has to watch both.
    p.chtTrend->viewport()->installEventFilter(this);
    layout->addWidget(p.pctHead);
    layout->addWidget(p.chtTrend, 1);
    // Equal stretch shares the height among the visible panes; hidden ones take no room. The cast
    // holds because BuildForm gives paneArea_ a QVBoxLayout.
    static_cast<QVBoxLayout*>(paneArea_->layout())->addWidget(p.pctTrend, 1);
    panes_.append(p);
}

// Prepares the window from the global records in a fixed order: panes, time axis, check boxes, bar
// ranges, bar values, then the first plot. Returns false when there is no series.
bool frmTrend::FormLoad()
{
    const BusyPointer busy;
    // While Monte Carlo results are viewed a point's data is taken, not
    // removed or repaired.
    for (int i = 0; i <= 2; ++i)
        mnuTrend2_[i]->setVisible((i == 2) == gMonteCarloRun);
    const int count = int(gTrendSeries.size());
    // One record per series, not per pane, so the options move with their series when the window
    // scrolls.
    gTrendOptions = QList<TrendDisplayOptions>(count);
    if (count == 0) {
        // With no series there is still one pane, but everything except cmdFocus_ is hidden. The
        // count of 0 shown charts makes FirstActivation tell the user and close the window.
        AddPane();
        chartsShown_ = 0;
        for (QWidget* w : findChildren<QWidget*>())
            if (w != cmdFocus_)
                w->setVisible(false);
        return false;
    }
    // A positive limit in the trend record goes before the general one. With a limit of 6, four
    // series get 4 panes, while ten get 6 and the rest are reached by scrolling. If the first
    // series has no name, there is a single pane.
    const int limit = gTrend.ChartLimit > 0 ? gTrend.ChartLimit : GetTrendChartLimit();
    const int panes = gTrendSeries.front().Name.isEmpty() ? 1 : std::min(limit, count);
    for (int i = 0; i < panes; ++i)
        AddPane();

    // A step count of 0 means that the period has to be chosen here, before GetAxisStep works with
    // the axis. The divisions_ passed to it go to the charts through HistToPlot.
    if (gTrendAxis.StepCount == 0)
        ChooseTrendPeriod(gTrendAxis, gTrend.LastPeriodStart, gTrend.LastPeriodStart);
    GetAxisStep(gTrendAxis, gTrendAxis.Step, gTrendAxis.PointCount, divisions_);
    {
        const QScopedValueRollback<bool> filling(filling_, true);
        chkRect_->setChecked(gTrendAxis.Rectangular != 0);
        chkDrift_->setChecked(gTrendAxis.Drift != 0);
    }
    // Set before ChartStart, which returns at 0 and takes the scroll range from this count.
    chartsShown_ = 1;
    ChartStart();
    {
        // The ranges from ChartStart must already stand, or the values would be clipped. Position
        // counts from 1 and the bar from 0: position 3 scrolls to 2, and a negative position goes
        // to 0.
        const QScopedValueRollback<bool> scrolling(scrolling_, true);
        vsbCharts_->setValue(1);
        vsbTrend_->setValue(std::clamp(gTrend.Position - 1, 0, vsbTrend_->maximum()));
    }
    for (int i = 0; i < panes_.size(); ++i)
        panes_[i].pctTrend->setVisible(i < chartsShown_);
    const bool group = gHistRequest.QuantityKind == 12 && count > 1;
    chkAllInOne_->setEnabled(group);
    if (gTrend.AllInOne && group) {
        const QScopedValueRollback<bool> filling(filling_, true);
        chkAllInOne_->setChecked(true);
        vsbTrend_->setEnabled(false);
        vsbCharts_->setEnabled(false);
        lblCharts_->setEnabled(false);
    }
    HistToPlot();
    return true;
}

// The first activation waits for the event loop, so that its message or the closing of the window
// does not happen inside the show event.
void frmTrend::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (!activated_)
        QTimer::singleShot(0, this, &frmTrend::FirstActivation);
}

void frmTrend::FirstActivation()
{
    // Two show events before the timer fires queue two calls; the second must do nothing.
    if (activated_)
        return;
    if (chartsShown_ == 0) {
        ShowInfo(GetText(1023) + QLatin1Char('\n') + GetText(1507), GetText(563) + QLatin1Char(' ') + gTrend.Title);
        reject();
        return;
    }
    // The labels are filled and the clock started first; activated_ comes last and opens the
    // scroll and date handlers to the user.
    ChartUpdate();
    RefreshTime();
    tmrDateTime_->start();
    activated_ = true;
}

// Puts the texts into the window, its menus and tips. The title depends on the quantity kind: kind
// 12 gets a word in front, another kind except 0 a word and a colon, and kind 0 shows the title
// alone.
void frmTrend::DescForm()
{
    QString title = gTrend.Title;
    if (title.isEmpty())
        title = GetText(563) + QStringLiteral(" NONAME");
    else if (gHistRequest.QuantityKind == 12)
        title = GetText(563) + QLatin1Char(' ') + title;
    else if (gHistRequest.QuantityKind != 0)
        title = GetText(589) + QStringLiteral(": ") + title;
    setWindowTitle(title + QStringLiteral(" [") + GetText(803) + QStringLiteral(": ") + GetIntervalText().trimmed() +
                   QLatin1Char(']'));
    // The text number of each menu item by its position, with 0 for the separators at 3, 8 and 10.
    // The table needs an entry for every item in mnuTrend_, since the loop indexes it by item.
    static const int kItems[] = {703, 704, 705, 0, 706, 707, 708, 709, 0, 710, 0, 183};
    for (int i = 0; i < mnuTrend_.size(); ++i)
        if (kItems[i])
            mnuTrend_[i]->setText(GetText(kItems[i]));
    mnuTrendRM_->setTitle(GetText(702));
    // Items 0 to 2 take the texts 1078 to 1080. Item 3 is left out because its text carries the
    // number of the clicked pane.
    for (int i = 0; i <= 2; ++i)
        mnuTrend2_[i]->setText(GetText(1078 + i));
    lblTag_->setText(GetText(184));
    lblUnit_->setText(GetText(721));
    lblDesc_->setText(GetText(124));
    lblX_->setText(GetText(gTrendAxis.Rectangular ? 723 : 924));
    lblY_->setText(GetText(724));
    lblTask_->setText(GetText(12) + QStringLiteral(": ") + gTaskFile.Name);
    lblCharts2_->setText(GetText(725));
    chkAllInOne_->setText(GetText(1015));
    cmdClose_->setText(GetText(183));
    cmdPrint_->setText(GetText(9690));
    cmdClipboard_->setText(GetText(9691));
    chkDrift_->setText(GetText(447) + QStringLiteral("\n ") + GetText(567) + QStringLiteral(" - ") + GetText(559));
    cmdHelp_->setToolTip(GetText(962));
    cmdClose_->setToolTip(GetText(577));
    lblCharts_->setToolTip(GetText(1017));
    cmdDate1_->setToolTip(GetText(1018));
    cmdDate2_->setToolTip(GetText(1018));
    chkAllInOne_->setToolTip(GetText(1019));
    chkRect_->setToolTip(GetText(1020));
    chkDrift_->setToolTip(GetText(186) + QStringLiteral(" / ") + GetText(447));
    cmdExcel_->setToolTip(GetText(1464));
    cmdPrint_->setToolTip(GetText(1021));
    cmdClipboard_->setToolTip(GetText(1022));
}

// Sets the ranges of both bars from the number of series and charts shown; call it after
// chartsShown_ changes.
void frmTrend::ChartStart()
{
    if (chartsShown_ == 0)
        return;
    // A smaller range can pull a bar's value back and emit valueChanged, which would draw in the
    // middle of this change.
    const QScopedValueRollback<bool> scrolling(scrolling_, true);
    // Ten series with three charts shown give a maximum of 7, where the panes hold the series 7, 8
    // and 9. With no more series than charts it is 0 and the bar is disabled.
    const int max = std::max(0, int(gTrendSeries.size()) - chartsShown_);
    vsbTrend_->setRange(0, max);
    vsbTrend_->setSingleStep(1);
    vsbTrend_->setPageStep(chartsShown_);
    vsbTrend_->setEnabled(max > 0 && !gTrend.AllInOne);
    vsbCharts_->setRange(1, int(panes_.size()));
    vsbCharts_->setSingleStep(1);
    vsbCharts_->setPageStep(1);
    lblCharts_->setText(QString::number(vsbCharts_->value()));
}

// Scroll position 2 and pane 1 give series 3. The result is not checked against the number of
// series; callers that index with it do that.
int frmTrend::SeriesOfPane(int pane) const
{
    return vsbTrend_->value() + pane;
}

// Computes the plots from the records and loads them into the charts: all series into pane 0 in
// the all-in-one mode, else one series into each shown pane. The head labels stay as they are, so
// handlers that move or scroll the window call ChartUpdate afterwards.
void frmTrend::HistToPlot()
{
    const BusyPointer busy;
    const TrendChartLook look {divisions_, chartsShown_, gTrend.AllInOne != 0};
    if (gTrend.AllInOne) {
        TrendRecords trend = TrendWindowRecords();
        const TrendChartPlot plot = PlotAllSeries(trend);
        // Done before LoadTrendChart reads the options. Because the option itself is set, the menu
        // shows it ticked, and a user who switches the markers off for such a series gets them
        // back with the next plot.
        for (int s : plot.SingleSeries)
            gTrendOptions[s].Markers = true;
        axisMin_ = plot.AxisMin;
        axisMax_ = plot.AxisMax;
        // The shared chart has one set of options, those of series 0; ShowMenu and
        // ToggleChartOption use the same one.
        LoadTrendChart(*panes_[0].chtTrend->chart(), plot, gTrendOptions.value(0), look);
        ConnectPicking(0);
        return;
    }
    const bool macronodes = gHistRequest.QuantityKind == 16;
    TrendRecords trend = TrendWindowRecords();
    for (int pane = 0; pane < std::min(chartsShown_, int(panes_.size())); ++pane) {
        const int series = SeriesOfPane(pane);
        if (series >= gTrendSeries.size())
            continue;
        const TrendChartPlot plot = macronodes ? PlotMacroSeries(trend, series) : PlotOneSeries(trend, series);
        for (int s : plot.SingleSeries)
            gTrendOptions[s].Markers = true;
        // Overwritten for each pane, so after the loop these are the limits of the last pane
        // drawn.
        axisMin_ = plot.AxisMin;
        axisMax_ = plot.AxisMax;
        LoadTrendChart(*panes_[pane].chtTrend->chart(), plot, gTrendOptions.value(series), look);
        ConnectPicking(pane);
    }
}

// Shows the first chartsShown_ panes, hides the others and refreshes the labels without computing
// a plot. A call that arrives while one is running returns at once.
void frmTrend::ChartUpdate()
{
    if (updating_)
        return;
    const QScopedValueRollback<bool> updating(updating_, true);
    const BusyPointer busy;
    for (int i = 0; i < panes_.size(); ++i)
        panes_[i].pctTrend->setVisible(i < chartsShown_);
    ChartDesc();
}

void frmTrend::ChartDesc()
{
    for (int pane = 0; pane < std::min(chartsShown_, int(panes_.size())); ++pane) {
        Pane& p = panes_[pane];
        const int series = SeriesOfPane(pane);
        // In the all-in-one mode the name, unit and description belong to whichever series was
        // picked, so they stay empty until PickNearest fills them.
        if (gTrend.AllInOne || series >= gTrendSeries.size()) {
            p.lblTagName->clear();
            p.lblTagUnit->clear();
            p.lblTagDesc->clear();
            continue;
        }
        const TrendSeries& s = gTrendSeries[series];
        // A QMIN series shows no name, and an IMB series shows its name without control
        // characters.
        const bool status = s.Kind == Kind::QMIN;
        p.lblTagName->setText(status ? QString() : s.Kind == Kind::IMB ? RemoveControlChars(s.Name) : s.Name);
        p.lblTagUnit->setText(s.Unit);
        p.lblTagDesc->setText(s.Description);
        p.lblXValue->setText(s.PickedDateText);
        p.lblYValue->setText(s.PickedValueText);
    }
    // The span gives the left end of the axis. On the right, the label shows the end of the axis,
    // but the second date button shows the start of the last period.
    const TrendAxisSpan span = TrendAxisSpanOf(gTrendAxis.Period, gTrend.AxisEnd, gTrendAxis.PointCount);
    lblFirst_->setText(FormatDateTime16(span.Min));
    lblLast_->setText(FormatDateTime16(gTrend.AxisEnd));
    lblXText_->setText(TrendAxisText(gTrendAxis.Period, gTrendAxis.PointCount));
    cmdDate1_->setText(GetText(511) + QLatin1Char(' ') + FormatDateTime16(span.Min));
    cmdDate2_->setText(GetText(512) + QLatin1Char(' ') + FormatDateTime16(gTrend.LastPeriodStart));
    cmdMinus_->setToolTip(TrendShiftTip(gTrendAxis.Period, -1));
    cmdPlus_->setToolTip(TrendShiftTip(gTrendAxis.Period, 1));
    lblX_->setText(GetText(gTrendAxis.Rectangular ? 723 : 924));
}

// Empties the labels only. The picked texts stay in the series, so ChartDesc can show them again
// once the charts are separate.
void frmTrend::ClearLabels(int pane)
{
    if (pane < 0 || pane >= panes_.size())
        return;
    Pane& p = panes_[pane];
    p.lblXValue->clear();
    p.lblYValue->clear();
    if (gTrend.AllInOne) {
        p.lblTagName->clear();
        p.lblTagUnit->clear();
        p.lblTagDesc->clear();
    }
}

// Inverts one option of the series shown in the pane and draws the charts again. Items without an
// option and series out of range are ignored.
void frmTrend::ToggleChartOption(int pane, int item)
{
    const int series = gTrend.AllInOne ? 0 : SeriesOfPane(pane);
    if (series < 0 || series >= gTrendOptions.size())
        return;
    bool* option = optionOfItem(gTrendOptions[series], item);
    if (!option)
        return;
    *option = !*option;
    HistToPlot();
}

void frmTrend::ShowMenu(int pane, const QPoint& at)
{
    // Kept before the popup, which returns at once; the chosen item reads it later.
    menuChart_ = pane;
    const int series = gTrend.AllInOne ? 0 : SeriesOfPane(pane);
    // A copy is enough, as the options are only read here to set the check marks. The marks are
    // set before each popup because all charts share the menu.
    TrendDisplayOptions options = gTrendOptions.value(series);
    for (int i = 0; i <= 7; ++i)
        if (bool* option = optionOfItem(options, i))
            mnuTrend_[i]->setChecked(*option);
    mnuTrendRM_->popup(at);
}

// Finds the pane by comparing the watched object with its labels and chart. A handled double-click
// or menu request returns true and goes no further; other events continue to the base class.
bool frmTrend::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < panes_.size(); ++i) {
        // The picked point's labels: a double-click removes its period, the
        // right button offers the point's menu.
        if (watched == panes_[i].lblXValue || watched == panes_[i].lblYValue) {
            if (event->type() == QEvent::MouseButtonDblClick) {
                DeleteAllData(i);
                return true;
            }
            if (event->type() == QEvent::ContextMenu) {
                ShowPointMenu(i, static_cast<QContextMenuEvent*>(event)->globalPos());
                return true;
            }
        }
        QChartView* view = panes_[i].chtTrend;
        if (watched != view && watched != view->viewport())
            continue;
        if (event->type() == QEvent::ContextMenu) {
            ShowMenu(i, static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        // Only notes the pane for the menu; the event itself goes on, so that a click still
        // reaches the chart and can pick a point.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn)
            menuChart_ = i;
    }
    return FormBase::eventFilter(watched, event);
}

// Asks for a new start of the window until one is accepted. Cancelling, or leaving the offered
// date as it is, ends the question without any change to the charts.
void frmTrend::Date1Click()
{
    if (!activated_ || filling_)
        return;
    double from = TrendAxisSpanOf(gTrendAxis.Period, gTrend.AxisEnd, gTrendAxis.PointCount).Min;
    TrendRecords trend = TrendWindowRecords();
    for (;;) {
        double chosen = 0;
        if (!AskTrendDate(GetText(511), from, chosen) || chosen == from)
            return;
        if (SetTrendWindowStart(trend, chosen))
            break;
        // The chosen start was refused, so the next question offers the interval before the start
        // of the last period.
        from = PrevIntervalTime(gTrend.LastPeriodStart);
    }
    // The new start may change the number of points, so the divisions are worked out again before
    // the charts are drawn.
    GetAxisStep(gTrendAxis, gTrendAxis.Step, gTrendAxis.PointCount, divisions_);
    HistToPlot();
    ChartUpdate();
}

void frmTrend::Date2Click()
{
    if (!activated_ || filling_)
        return;
    // The present start must be read before SetTrendWindowEnd changes the window, since it is
    // passed there together with the new end.
    const double axisStart = TrendAxisSpanOf(gTrendAxis.Period, gTrend.AxisEnd, gTrendAxis.PointCount).Min;
    const TrendDateRange range = GetTrendDateRange(gTrendAxis.Period, gTrend.LastPeriodStart, gTrendAxis.PointCount);
    double chosen = 0;
    if (!AskTrendDate(GetText(512), range.Day, chosen) || chosen == range.Day)
        return;
    TrendRecords trend = TrendWindowRecords();
    SetTrendWindowEnd(trend, chosen, axisStart);
    GetAxisStep(gTrendAxis, gTrendAxis.Step, gTrendAxis.PointCount, divisions_);
    HistToPlot();
    ChartUpdate();
}

// Moves the window back for -1 and forward for 1. Without any series there is nothing to move.
void frmTrend::Shift(int direction)
{
    if (chartsShown_ == 0)
        return;
    TrendRecords trend = TrendWindowRecords();
    ShiftTrendWindow(trend, direction);
    HistToPlot();
    ChartUpdate();
}

void frmTrend::ToggleDisplay(int& flag)
{
    if (filling_)
        return;
    // The flags are integers with -1 for on; the code reading them here only tests for a value
    // other than 0.
    flag = flag ? 0 : -1;
    HistToPlot();
    ChartUpdate();
}

void frmTrend::ChartCount(int count)
{
    // No more charts can be shown than there are panes: ten series with 6 panes give 6.
    chartsShown_ = std::min(int(panes_.size()), count);
}

// Switches between one shared chart and separate ones: the mode and the chart count are set first,
// then ChartsScrolled redraws, and last the bars are enabled or disabled to suit the mode.
void frmTrend::AllInOneClick()
{
    if (filling_)
        return;
    const bool on = chkAllInOne_->isChecked();
    gTrend.AllInOne = on ? -1 : 0;
    if (on)
        chartsShown_ = 1;
    else
        ChartCount(int(gTrendSeries.size()));
    {
        // Moved silently, because ChartsScrolled is called by hand below and would otherwise run
        // twice.
        const QScopedValueRollback<bool> scrolling(scrolling_, true);
        vsbCharts_->setValue(chartsShown_);
    }
    // ChartsScrolled does nothing before the first activation, so the flag is raised for this one
    // call and then put back.
    const bool wasActivated = activated_;
    activated_ = true;
    ChartsScrolled();
    activated_ = wasActivated;
    vsbTrend_->setEnabled(!on && vsbTrend_->maximum() > 0);
    vsbCharts_->setEnabled(!on);
    lblCharts_->setEnabled(!on);
    // The labels still show the point picked in the separate chart of pane 0, which says nothing
    // about the shared one.
    if (on)
        ClearLabels(0);
    cmdFocus_->setFocus();
}

void frmTrend::TrendScrolled()
{
    if (!activated_ || scrolling_)
        return;
    HistToPlot();
    ChartUpdate();
    cmdFocus_->setFocus();
}

void frmTrend::ChartsScrolled()
{
    if (!activated_ || scrolling_)
        return;
    const int wanted = vsbCharts_->value();
    // At the lower end there is no further series for an added pane, so the position goes back by
    // one. With ten series, 3 charts and position 7, a fourth chart gives position 6 and the
    // series 6 to 9. For a larger step ChartStart's smaller maximum pulls it back further.
    if (wanted > chartsShown_ && vsbTrend_->value() == vsbTrend_->maximum() && vsbTrend_->value() > 0) {
        const QScopedValueRollback<bool> scrolling(scrolling_, true);
        vsbTrend_->setValue(vsbTrend_->value() - 1);
    }
    if (!gTrend.AllInOne)
        chartsShown_ = wanted;
    chkAllInOne_->setEnabled(gHistRequest.QuantityKind == 12 && gTrendSeries.size() > 1);
    // Needs the new chartsShown_, and must come before HistToPlot, which takes the series of each
    // pane from the scroll position.
    ChartStart();
    HistToPlot();
    ChartUpdate();
    cmdFocus_->setFocus();
}

void frmTrend::CloseClick()
{
    // Position keeps its sign and counts from 1: with -3 stored and the bar at 4 it becomes -5.
    // FormLoad turns a positive one back into the bar's value.
    const int sign = gTrend.Position < 0 ? -1 : 1;
    gTrend.Position = sign * (vsbTrend_->value() + 1);
    accept();
}

// Accepting and rejecting the dialog both end here, so the clock stops and the source connections
// are closed however the window is left.
void frmTrend::done(int result)
{
    tmrDateTime_->stop();
    CloseSourceConnections();
    FormBase::done(result);
}

void frmTrend::ClipboardClick()
{
    const BusyPointer busy;
    // Copies the picture of the whole window, with its buttons and bars, unlike the prints, which
    // stop at the scroll bar.
    QApplication::clipboard()->setPixmap(grab());
}

// FirstActivation also calls this once directly, so the time is not blank until the timer first
// fires.
void frmTrend::RefreshTime()
{
    lblTime_->setText(GetText(723) + QLatin1Char(' ') + FormatDateTime16(NowDateTime()));
}

void registerHistoryForms()
{
    registerHistorySetupForm();
    registerModalForm(QStringLiteral("frmTrend"), [] {
        // The window is built anew at each opening and reads the global records in its
        // constructor, so they must be filled before the form is called. exec returns when it is
        // closed; the position lives on in gTrend.
        frmTrend form(QApplication::activeWindow());
        form.exec();
    });
}

}  // namespace voran
