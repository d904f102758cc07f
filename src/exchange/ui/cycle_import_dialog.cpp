/*
 * Shows a modal dialog that picks a span of balancing periods, a data source and a place for the
 * results, then imports and calculates period after period. The constructor builds the widgets and
 * FormLoad fills them from the globals gTask, gSolver and gTargets; ApplyVisibility then keeps the
 * visible groups in line with the options. Start takes one snapshot of the controls through
 * ReadChoice, and the run works from that snapshot. The period loop overwrites the global task
 * model, so a copy is kept beside it to fall back on after an interruption or an import without
 * calculation. While running_ is set the dialog refuses to close, and EndRun releases the
 * connections and resets the flags for the next run.
 */
#include "exchange/ui/cycle_import_dialog.h"

#include "core/core.h"
#include "exchange/cycle_import_choice.h"
#include "exchange/measured_import.h"
#include "exchange/result_export.h"
#include "exchange/source_connections.h"
#include "exchange/text_source_reading.h"
#include "exchange/variant_calculation.h"
#include "history/history.h"
#include "solver/solver.h"
#include "sources/sources.h"
#include "taskfile/taskfile.h"
#include "ui/editors/editor_status_bar.h"
#include "ui/main/key_field_filter.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kHelpContext = 66;

// Holds a replaceable time source shared by all dialogs of the process. The function-local static
// is built on first use, so it can be set before a dialog exists; while it is empty, Now falls
// back to the system time.
std::function<double()>& Clock()
{
    static std::function<double()> clock;
    return clock;
}

// The replaceable steps of a period, kept for the whole process like the clock. As long as none of
// its functions is set, a run uses DefaultPeriodSteps instead.
PeriodSteps& Steps()
{
    static PeriodSteps steps;
    return steps;
}

double Now()
{
    return Clock() ? Clock()() : NowDateTime();
}

QString T(int n)
{
    return GetText(n);
}

// Creates a widget as a child of the given parent, which then owns and deletes it, and gives it
// the object name under which it can be found. For widgets inside a group box the parent must be
// that box, since hiding the box is what hides them together.
template <class W>
W* Named(QWidget* parent, const QString& name)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

template <class W>
W* Named(QWidget* parent, const char* name)
{
    return Named<W>(parent, QLatin1String(name));
}

// A sunken field for one end of a period. Its minimum width is measured from a full date and time
// plus 16 pixels, so the rows do not shift when a caption is still empty or changes.
QLabel* PeriodLabel(QWidget* parent, const char* name)
{
    auto* l = Named<QLabel>(parent, name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00")) + 16);
    return l;
}

QString TaskCaptionWithBalance()
{
    return GetFormCaption(false, true);
}

void Log(const QString& line)
{
    AppendToLog(QString(), line);
}

// A missing file counts as 0 bytes, so a log that first appears during the run still compares as
// larger than before.
qint64 FileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

// A number typed into the status-limit box; 0 when blank or not a number.
double LimitValue(const QString& text)
{
    double value = 0;
    if (!TryParseNumber(text.trimmed(), value))
        return 0;
    return value;
}

// A frame that shows or hides with its contents.
QGroupBox* Frame(QWidget* parent, const char* name)
{
    auto* box = Named<QGroupBox>(parent, name);
    return box;
}

}  // namespace

// Builds every control with a literal caption first, then the layouts and the connections, and
// loads the values last. The signals are already connected when FormLoad runs, so its setChecked
// and setValue calls do reach the handlers; FormLoad ends with its own ApplyVisibility to settle
// the result.
frmImp2::frmImp2(QWidget* parent) : FormBase(QStringLiteral("frmImp2"), parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral("Cycle import"));
    messages().setBusy(true);

    lblVariant_ = Named<QLabel>(this, "lblVariant");
    lblVariant_->setText(QStringLiteral("Variant to solve"));
    cboVariant_ = Named<QComboBox>(this, "cboVariant");
    lblBalStep_ = Named<QLabel>(this, "lblBalStep");
    lblBalStep_->setText(QStringLiteral("Balancing period"));
    lblBalStep2_ = Named<QLabel>(this, "lblBalStep2");
    lblBegHour_ = Named<QLabel>(this, "lblBegHour");
    lblBegHour_->setText(QStringLiteral("Beginning hour"));
    lblBegHour2_ = Named<QLabel>(this, "lblBegHour2");
    for (QLabel* l : {lblBalStep2_, lblBegHour2_}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    fraInterval_ = Frame(this, "fraInterval");
    // The order of these captions is fixed by spanKind, which reads index 0 as whole days, 2 as
    // once a day and otherwise takes single periods.
    const char* intervalCaptions[3] = {"Whole calendar days", "First to last period", "Once a calendar day:"};
    for (int i = 0; i < 3; ++i) {
        optInterval_[i] = Named<QRadioButton>(fraInterval_, IndexedName("optInterval", i));
        optInterval_[i]->setText(QLatin1String(intervalCaptions[i]));
    }
    lblHour_ = Named<QLabel>(fraInterval_, "lblHour");
    lblHour_->setText(QStringLiteral("This hour"));
    lblHour2_ = Named<QLabel>(fraInterval_, "lblHour2");
    lblHour2_->setText(QStringLiteral("12"));
    lblHour2_->setMinimumWidth(lblHour2_->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    vsbHour_ = Named<QScrollBar>(fraInterval_, "vsbHour");
    vsbHour_->setOrientation(Qt::Vertical);
    // The upward arrow makes the hour larger; one step beyond either end wraps round.
    vsbHour_->setInvertedControls(false);
    vsbHour_->setInvertedAppearance(true);
    // The valid hours are 0 to 23; the positions -1 and 24 exist so that a step past either end is
    // reported at all. The valueChanged handler turns 24 into 0 and -1 into 23.
    vsbHour_->setRange(-1, 24);
    vsbHour_->setSingleStep(1);
    vsbHour_->setPageStep(1);
    vsbHour_->setFixedHeight(lblHour2_->sizeHint().height() + 12);

    lblPeriod_ = Named<QLabel>(fraInterval_, "lblPeriod");
    lblStart_ = Named<QLabel>(fraInterval_, "lblStart");
    lblEnd_ = Named<QLabel>(fraInterval_, "lblEnd");
    for (QLabel* l : {lblStart_, lblEnd_})
        l->setAlignment(Qt::AlignCenter);
    lblOpening_ = Named<QLabel>(fraInterval_, "lblOpening");
    lblOpening_->setText(QStringLiteral("First"));
    lblOpening2_ = PeriodLabel(fraInterval_, "lblOpening2");
    lblOpening3_ = PeriodLabel(fraInterval_, "lblOpening3");
    cmdOpening_ = Named<QPushButton>(fraInterval_, "cmdOpening");
    lblClosing_ = Named<QLabel>(fraInterval_, "lblClosing");
    lblClosing_->setText(QStringLiteral("Last"));
    lblClosing2_ = PeriodLabel(fraInterval_, "lblClosing2");
    lblClosing3_ = PeriodLabel(fraInterval_, "lblClosing3");
    cmdClosing_ = Named<QPushButton>(fraInterval_, "cmdClosing");
    for (QPushButton* b : {cmdOpening_, cmdClosing_}) {
        b->setText(QStringLiteral("..."));
        b->setAutoDefault(false);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    }
    cmdInterval1_ = Named<QPushButton>(fraInterval_, "cmdInterval1");
    cmdInterval1_->setText(QStringLiteral("First step"));
    cmdInterval_ = Named<QPushButton>(fraInterval_, "cmdInterval");
    cmdInterval_->setText(QStringLiteral("Whole span"));
    cmdInterval2_ = Named<QPushButton>(fraInterval_, "cmdInterval2");
    cmdInterval2_->setText(QStringLiteral("Last step"));
    for (QPushButton* b : {cmdInterval1_, cmdInterval_, cmdInterval2_})
        b->setAutoDefault(false);

    fraSource_ = Frame(this, "fraSource");
    optSource_[0] = Named<QRadioButton>(fraSource_, IndexedName("optSource", 0));
    optSource_[0]->setText(QStringLiteral("External data sources"));
    optSource_[1] = Named<QRadioButton>(fraSource_, IndexedName("optSource", 1));
    optSource_[1]->setText(QStringLiteral("Native history database"));
    chkNoCalc_ = Named<QCheckBox>(fraSource_, "chkNoCalc");
    chkNoCalc_->setText(QStringLiteral("Just import, values to history"));

    fraValues_ = Frame(this, "fraValues");
    // The index of the chosen button goes into the run unchanged as its mode, through
    // valuesOption, so reordering these captions would change what a choice means.
    const char* valueCaptions[3] = {"Previous values and statuses", "Standard values and statuses",
                                    "Standard values with statuses 'M' changed to 'N'"};
    for (int i = 0; i < 3; ++i) {
        optValues_[i] = Named<QRadioButton>(fraValues_, IndexedName("optValues", i));
        optValues_[i]->setText(QLatin1String(valueCaptions[i]));
    }

    fraSave_ = Frame(this, "fraSave");
    chkHistory_ = Named<QCheckBox>(fraSave_, "chkHistory");
    chkHistory_->setText(QStringLiteral("Native historical database"));
    chkExport_ = Named<QCheckBox>(fraSave_, "chkExport");
    chkExport_->setText(QStringLiteral("Export to data store"));
    lblDots_ = Named<QLabel>(fraSave_, "lblDots");
    lblDots_->setText(QStringLiteral("> > > >"));
    cboTarget_ = Named<QComboBox>(fraSave_, "cboTarget");
    cboTarget_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 10);
    chkStatusMax_ = Named<QCheckBox>(fraSave_, "chkStatusMax");
    chkStatusMax_->setText(QStringLiteral("Only results with status under specified limit"));
    lblStatusMax_ = Named<QLabel>(fraSave_, "lblStatusMax");
    lblStatusMax_->setText(QStringLiteral("> > > >"));
    txtStatusMax_ = Named<QLineEdit>(fraSave_, "txtStatusMax");
    txtStatusMax_->setText(QStringLiteral("1.000"));
    txtStatusMax_->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000000")));
    // Digits, one ".", one "-" and the control keys; a "," becomes ".".
    KeyFieldFilter::install(txtStatusMax_, [](int code, const QString& text) { return FilterNumberKey(code, text); });

    fraElse_ = Frame(this, "fraElse");
    chkQuadratic_ = Named<QCheckBox>(fraElse_, "chkQuadratic");
    chkQuadratic_->setText(QStringLiteral("&Quadratic programming"));
    chkTwice_ = Named<QCheckBox>(fraElse_, "chkTwice");
    chkTwice_->setText(QStringLiteral("20 &Iterations (default twice)"));
    chkComponents_ = Named<QCheckBox>(fraElse_, "chkComponents");
    chkComponents_->setText(QStringLiteral("Component balancing"));
    chkHeat_ = Named<QCheckBox>(fraElse_, "chkHeat");
    chkHeat_->setText(QStringLiteral("&Heat balance calculations"));

    cmdOK_ = Named<QPushButton>(this, "cmdOK");
    cmdCancel_ = Named<QPushButton>(this, "cmdCancel");
    cmdStop_ = Named<QPushButton>(this, "cmdStop");
    cmdStop_->setText(QStringLiteral("Interrupt"));
    cmdHelp_ = Named<QPushButton>(this, "cmdHelp");
    for (QPushButton* b : {cmdOK_, cmdCancel_, cmdStop_, cmdHelp_})
        b->setAutoDefault(false);
    ProgressBar1_ = Named<QProgressBar>(this, "ProgressBar1");
    ProgressBar1_->setTextVisible(false);
    sbrHelp_ = new EditorStatusBar(this);
    sbrHelp_->setObjectName(QStringLiteral("sbrHelp"));
    // Panels 2 and 3 stay hidden because this dialog writes its status texts to panel 1.
    sbrHelp_->setPanelVisible(2, false);
    sbrHelp_->setPanelVisible(3, false);

    // The span: the options, the hour, the two periods and the quick spans.
    auto* hour = new QHBoxLayout;
    hour->addWidget(lblHour_);
    hour->addWidget(lblHour2_);
    hour->addWidget(vsbHour_);
    hour->addStretch(1);
    auto* options = new QGridLayout;
    options->addWidget(optInterval_[0], 0, 0);
    options->addWidget(optInterval_[1], 0, 1);
    options->addWidget(optInterval_[2], 1, 0);
    options->addLayout(hour, 1, 1);
    auto* periods = new QGridLayout;
    periods->addWidget(lblPeriod_, 0, 0);
    periods->addWidget(lblStart_, 0, 1);
    periods->addWidget(lblEnd_, 0, 2);
    periods->addWidget(lblOpening_, 1, 0);
    periods->addWidget(lblOpening2_, 1, 1);
    periods->addWidget(lblOpening3_, 1, 2);
    periods->addWidget(cmdOpening_, 1, 3);
    periods->addWidget(lblClosing_, 2, 0);
    periods->addWidget(lblClosing2_, 2, 1);
    periods->addWidget(lblClosing3_, 2, 2);
    periods->addWidget(cmdClosing_, 2, 3);
    periods->setColumnStretch(1, 1);
    periods->setColumnStretch(2, 1);
    auto* quick = new QHBoxLayout;
    quick->addWidget(cmdInterval1_);
    quick->addWidget(cmdInterval_);
    quick->addWidget(cmdInterval2_);
    // Passing the group box to the layout installs the layout on it; the nested layouts then
    // become its children and are deleted with it.
    auto* interval = new QVBoxLayout(fraInterval_);
    interval->addLayout(options);
    interval->addLayout(periods);
    interval->addLayout(quick);

    auto* source = new QVBoxLayout(fraSource_);
    source->addWidget(optSource_[0]);
    source->addWidget(optSource_[1]);
    source->addWidget(chkNoCalc_);
    auto* values = new QVBoxLayout(fraValues_);
    for (QRadioButton* o : optValues_)
        values->addWidget(o);

    auto* save = new QGridLayout(fraSave_);
    save->addWidget(chkHistory_, 0, 0, 1, 3);
    save->addWidget(chkExport_, 1, 0);
    save->addWidget(lblDots_, 1, 1);
    save->addWidget(cboTarget_, 1, 2);
    save->addWidget(chkStatusMax_, 2, 0);
    save->addWidget(lblStatusMax_, 2, 1);
    save->addWidget(txtStatusMax_, 2, 2);
    save->setColumnStretch(3, 1);
    auto* solver = new QVBoxLayout(fraElse_);
    for (QCheckBox* c : {chkQuadratic_, chkTwice_, chkComponents_, chkHeat_})
        solver->addWidget(c);

    auto* head = new QGridLayout;
    head->addWidget(lblVariant_, 0, 0);
    head->addWidget(cboVariant_, 0, 1, 1, 3);
    head->addWidget(lblBalStep_, 1, 0);
    head->addWidget(lblBalStep2_, 1, 1);
    head->addWidget(lblBegHour_, 1, 2);
    head->addWidget(lblBegHour2_, 1, 3);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);

    auto* sourceAndValues = new QHBoxLayout;
    sourceAndValues->addWidget(fraSource_, 1);
    sourceAndValues->addWidget(fraValues_, 1);
    auto* saveAndSolver = new QHBoxLayout;
    saveAndSolver->addWidget(fraSave_, 3);
    saveAndSolver->addWidget(fraElse_, 2);

    auto* left = new QVBoxLayout;
    left->addLayout(head);
    left->addWidget(fraInterval_);
    left->addLayout(sourceAndValues);
    left->addLayout(saveAndSolver);
    left->addStretch(1);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdOK_, cmdCancel_, cmdStop_})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdHelp_);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addSpacing(fontMetrics().height() / 2);
    body->addLayout(buttons);
    auto* main = new QVBoxLayout(this);
    main->addLayout(body, 1);
    main->addWidget(ProgressBar1_);
    main->addWidget(sbrHelp_);

    connect(cmdOK_, &QPushButton::clicked, this, &frmImp2::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmImp2::reject);
    connect(cmdStop_, &QPushButton::clicked, this, &frmImp2::cmdStop_Click);
    connect(cmdOpening_, &QPushButton::clicked, this, &frmImp2::cmdOpening_Click);
    connect(cmdClosing_, &QPushButton::clicked, this, &frmImp2::cmdClosing_Click);
    connect(cmdInterval_, &QPushButton::clicked, this, &frmImp2::WholeInterval);
    connect(cmdInterval1_, &QPushButton::clicked, this, &frmImp2::FirstStep);
    connect(cmdInterval2_, &QPushButton::clicked, this, &frmImp2::LastStep);
    // A change of radio button emits toggled twice, once for the button switched off and once for
    // the one switched on. ApplyVisibility derives everything from the current states, so the
    // second call simply settles the final picture.
    for (QRadioButton* o : optInterval_)
        connect(o, &QRadioButton::toggled, this, [this] { ApplyVisibility(); });
    for (QRadioButton* o : optSource_)
        connect(o, &QRadioButton::toggled, this, [this] { ApplyVisibility(); });
    // Connected to one of the two source buttons on purpose: its toggled signal fires when history
    // is chosen and again when it is left, which gives one new span per change instead of two.
    connect(optSource_[1], &QRadioButton::toggled, this, &frmImp2::OfferSourceSpan);
    for (QCheckBox* c : {chkNoCalc_, chkHistory_, chkExport_, chkStatusMax_})
        connect(c, &QCheckBox::toggled, this, [this] { ApplyVisibility(); });
    // Keeps the hour within 0 to 23 by wrapping. Setting the wrapped value emits valueChanged
    // again from inside this handler, and gBusy makes that inner call return at once. The label is
    // then written from the scroll bar's final value, so a step up from 23 gives 24, is set to 0
    // and shows "0".
    connect(vsbHour_, &QScrollBar::valueChanged, this, [this](int value) {
        if (gBusy)
            return;
        if (value > 23 || value < 0) {
            const bool busy = gBusy;
            gBusy = true;
            vsbHour_->setValue(value > 23 ? 0 : 23);
            gBusy = busy;
        }
        lblHour2_->setText(QString::number(vsbHour_->value()));
    });

    LoadForm(kHelpContext);
    FormLoad();
    messages().setBusy(false);
}

frmImp2::~frmImp2() = default;

// Takes effect for all dialogs at their next use of Now, which happens in WholeInterval. An empty
// function brings the system time back.
void frmImp2::setClock(std::function<double()> clock)
{
    Clock() = std::move(clock);
}

// The steps are looked up when a run starts, so a change made during a run counts from the next
// one. Once one of the four functions is set, the whole set is used as given, with no defaults
// mixed in.
void frmImp2::setPeriodSteps(const PeriodSteps& steps)
{
    Steps() = steps;
}

// Replaces the constructor's literal captions with texts of the current language. The digits and
// letters after "&" are keyboard shortcuts that run on through the groups, from 1 for whole days
// to B for the status limit, so a new option needs a key that is still free.
void frmImp2::DescForm()
{
    setWindowTitle(TaskCaptionWithBalance() + QStringLiteral(" [") + T(568) + QStringLiteral("]"));
    setProperty("tag", T(568));
    lblVariant_->setText(T(2059));
    lblBalStep_->setText(T(803) + QStringLiteral(": "));
    lblBegHour_->setText(T(1857) + QStringLiteral(": "));
    fraInterval_->setTitle(T(580));
    optInterval_[0]->setText(QStringLiteral("&1 ") + T(578));
    optInterval_[1]->setText(QStringLiteral("&2 ") + T(579));
    optInterval_[2]->setText(QStringLiteral("&3 ") + T(1285));
    lblHour_->setText(T(1286) + QStringLiteral(": "));
    vsbHour_->setToolTip(T(1287));
    lblPeriod_->setText(T(992) + QStringLiteral(":"));
    lblStart_->setText(QStringLiteral("[ ") + T(511) + QStringLiteral(" ;"));
    lblEnd_->setText(QStringLiteral(" ") + T(512) + QStringLiteral(" )"));
    lblOpening_->setText(T(569));
    lblClosing_->setText(T(570));
    cmdOpening_->setToolTip(T(575));
    cmdClosing_->setToolTip(T(575));
    cmdInterval1_->setText(T(1594));
    cmdInterval_->setText(T(1595));
    cmdInterval2_->setText(T(1596));
    for (QPushButton* b : {cmdInterval1_, cmdInterval_, cmdInterval2_})
        b->setToolTip(T(1582));
    fraSource_->setTitle(T(1165));
    optSource_[0]->setText(QStringLiteral("&4 ") + T(1166));
    optSource_[1]->setText(QStringLiteral("&5 ") + T(1607));
    chkNoCalc_->setText(T(1618));
    fraValues_->setTitle(T(583) + QStringLiteral(":"));
    optValues_[0]->setText(QStringLiteral("&6 ") + T(584));
    optValues_[1]->setText(QStringLiteral("&7 ") + T(585));
    optValues_[2]->setText(QStringLiteral("&8 ") + T(586));
    fraSave_->setTitle(T(1606) + QStringLiteral(":"));
    chkHistory_->setText(QStringLiteral("&9 ") + T(1607));
    chkExport_->setText(QStringLiteral("&A ") + T(1608));
    cboTarget_->setToolTip(T(1609));
    chkStatusMax_->setText(QStringLiteral("&B ") + T(1694));
    fraElse_->setTitle(QString());
    chkQuadratic_->setText(T(921));
    // Twice the solver's own iteration limit, or twice the general limit while the solver has none
    // above 0. With ITERMAX at 15 the box reads "30" followed by the language text.
    const int iterations = 2 * (gSolver.ITERMAX > 0 ? gSolver.ITERMAX : gSolverLimits.IterMax);
    chkTwice_->setText(QString::number(iterations) + QLatin1Char(' ') + T(1996));
    chkComponents_->setText(T(920));
    chkHeat_->setText(T(916));
    // Language text 571 reads as an explanation, not as a button caption:
    // the button keeps its short one.
    cmdOK_->setText(QStringLiteral("&Start"));
    cmdOK_->setToolTip(T(576));
    cmdCancel_->setText(T(369));
    cmdCancel_->setToolTip(T(577));
    cmdStop_->setText(T(572));
    cmdStop_->setToolTip(T(574));
    cmdHelp_->setText(CommonHelpCaption());
    cmdHelp_->setToolTip(T(962));
}

// Sets every control from the current task and solver. The order matters: the remembered ends must
// be set before WholeInterval, and hasHistory_ before the history options and the closing
// ApplyVisibility, which all read it.
void frmImp2::FormLoad()
{
    const bool busy = gBusy;
    // 2. The variants behind the task itself; while a variant cannot be
    // calculated, the task itself alone.
    cboVariant_->clear();
    for (const VariantLine& line : VariantListLines(2, true))
        if (line.id == 0 || VariantsCanBeCalculated())
            cboVariant_->addItem(line.text.trimmed(), line.id);
    // The list must not stay empty, because ReadChoice takes the variant id from the current
    // entry. Id 0 stands for the task itself.
    if (cboVariant_->count() == 0)
        cboVariant_->addItem(T(2058), 0);
    cboVariant_->setCurrentIndex(0);

    lblBalStep2_->setText(GetIntervalText().trimmed());
    const double startingHour = gTask.StartingHour.trimmed().toDouble();
    lblBegHour2_->setText(gTask.StartingHour.trimmed() + QStringLiteral(" h"));

    // 3. The span from the period after the last import to the last completed one.
    rememberedFirst_ = gTask.BalanceEnd.trimmed().left(16);
    rememberedLast_.clear();
    WholeInterval();

    // 4.
    optInterval_[2]->setEnabled(CountStockStreams(true) == 0 && gTask.BalancingPeriod <= 60);
    optInterval_[1]->setChecked(true);

    // 5. The hour of a once-a-day span.
    gBusy = true;
    vsbHour_->setValue(std::clamp(int(startingHour), 0, 23));
    lblHour2_->setText(QString::number(vsbHour_->value()));
    gBusy = busy;

    // 6.
    hasHistory_ = HistoryDbExists();
    gHistoryDb.HistoryAvailable = hasHistory_;
    optSource_[1]->setEnabled(hasHistory_);
    optSource_[0]->setChecked(true);
    optValues_[0]->setChecked(true);

    // 7.
    chkHistory_->setChecked(hasHistory_);
    chkHistory_->setEnabled(hasHistory_);
    // Heat balancing is offered, and ticked from the start, as soon as the task has energy
    // streams, heat nodes or exchangers. Without one of these the box is both cleared and
    // disabled.
    const bool heat = gTask.EnergyCount > 0 || gTask.HeatNodes.Count > 0 || gTask.Exchangers.Count > 0;
    chkHeat_->setChecked(heat);
    chkHeat_->setEnabled(heat);
    // Component balancing takes at least two components; with a single one the box stays disabled.
    const bool components = gTask.Components.Count >= 2;
    chkComponents_->setChecked(components);
    chkComponents_->setEnabled(components);

    // 8. The targets behind an empty first entry, so that entry n is target n.
    chkExport_->setChecked(!gTask.Target.trimmed().isEmpty());
    LoadTargets();
    cboTarget_->clear();
    cboTarget_->addItem(QString());
    for (int i = 1; i <= gTargets.Count; ++i)
        cboTarget_->addItem(gTargets[i].ID.trimmed());
    // Works because of the empty entry at 0: the targets count from 1, so the number from
    // FindTargetIndex is also the position in the list.
    cboTarget_->setCurrentIndex(gTask.Target.trimmed().isEmpty() ? 0 : FindTargetIndex(gTask.Target));

    // 9.
    txtStatusMax_->clear();
    chkStatusMax_->setChecked(false);
    if (gSolver.STATUSMAX > 0) {
        chkStatusMax_->setChecked(true);
        txtStatusMax_->setText(StrNumber(gSolver.STATUSMAX).trimmed());
    }
    chkQuadratic_->setChecked(gSolver.SQPD > 0);
    chkTwice_->setChecked(gSolver.ITERTWICE > 0);

    // 10., 11.
    running_ = false;
    stop_ = false;
    gImportOnly = false;
    ApplyVisibility();
    cmdStop_->setVisible(false);
    ProgressBar1_->setVisible(false);
    ShowStatusText(sbrHelp_, QString(), 1);
}

// Derives the visibility of the controls from the current options alone, so it can be called at
// any time and in any order of changes. It changes no ticks: a hidden box keeps its state, and
// code that reads a box must consider whether it is shown.
void frmImp2::ApplyVisibility()
{
    const bool onceADay = optInterval_[2]->isChecked();
    lblHour_->setVisible(onceADay);
    lblHour2_->setVisible(onceADay);
    vsbHour_->setVisible(onceADay);

    const double startingHour = gTask.StartingHour.trimmed().toDouble();
    const bool begHour = startingHour > 0 && gTask.BalancingPeriod > 60;
    lblBegHour_->setVisible(begHour);
    lblBegHour2_->setVisible(begHour);

    // Importing without calculation leaves its values in the history, so the choice appears with
    // external sources and an existing history database.
    chkNoCalc_->setVisible(optSource_[0]->isChecked() && hasHistory_);
    // A tick left in the hidden import-only box does not count once the history is the source. In
    // that case the groups for values, saving and solver stay visible.
    const bool calculates = !chkNoCalc_->isChecked() || optSource_[1]->isChecked();
    fraValues_->setVisible(calculates);
    fraSave_->setVisible(calculates);
    fraElse_->setVisible(calculates);

    // The list begins with an empty entry, so a real target exists from the second entry on.
    const bool targets = cboTarget_->count() > 1;
    chkExport_->setVisible(targets);
    const bool exporting = chkExport_->isChecked() && targets;
    cboTarget_->setVisible(exporting);
    lblDots_->setVisible(exporting);
    const bool limit = chkHistory_->isChecked() || chkExport_->isChecked();
    chkStatusMax_->setVisible(limit);
    lblStatusMax_->setVisible(limit && chkStatusMax_->isChecked());
    txtStatusMax_->setVisible(limit && chkStatusMax_->isChecked());
}

// Needed after EnableFormControls has switched the whole form back on, because that would also
// enable options this task cannot use. It reads hasHistory_, which a completed run refreshes
// beforehand.
void frmImp2::ApplyEnabling()
{
    optInterval_[2]->setEnabled(CountStockStreams(true) == 0 && gTask.BalancingPeriod <= 60);
    optSource_[1]->setEnabled(hasHistory_);
    chkHistory_->setEnabled(hasHistory_);
    chkHeat_->setEnabled(gTask.EnergyCount > 0 || gTask.HeatNodes.Count > 0 || gTask.Exchangers.Count > 0);
    chkComponents_->setEnabled(gTask.Components.Count >= 2);
}

// Only the start of a period is stored; the end shown beside it is computed from the task's
// balancing period on every call. Whoever changes firstStart_ must call this, as nothing else
// redraws the row.
void frmImp2::ShowFirst()
{
    QString start, end;
    PeriodCaptions(gTask, firstStart_, start, end);
    lblOpening2_->setText(start);
    lblOpening3_->setText(end);
}

void frmImp2::ShowLast()
{
    QString start, end;
    PeriodCaptions(gTask, lastStart_, start, end);
    lblClosing2_->setText(start);
    lblClosing3_->setText(end);
}

// Recomputes both ends from the remembered ones, not from what is shown, which is how the button
// undoes First step and Last step. The computed last start is remembered in turn, so later calls
// keep that end instead of moving on with the clock.
void frmImp2::WholeInterval()
{
    const CyclePeriods span = WholeCycleSpan(gTask, rememberedFirst_, rememberedLast_, Now());
    firstStart_ = span.first;
    lastStart_ = span.last;
    rememberedLast_ = span.last;
    ShowFirst();
    ShowLast();
}

// Changing the source replaces the remembered ends and so discards periods picked by hand. For
// external sources it returns to the start used in FormLoad, the end of the last balance.
void frmImp2::OfferSourceSpan()
{
    if (running_)
        return;
    double first = 0, last = 0;
    if (optSource_[1]->isChecked()) {
        // The history's values: the last stored week, not everything since
        // the last import.
        const bool stored = GetStoredPeriodRange(first, last);
        // The history is closed again straight after the query and before the early return, so
        // that merely choosing the source leaves no database open. With nothing stored, the span
        // on display stays as it is.
        CloseHistoryDb(false);
        if (!stored)
            return;
        const CyclePeriods week = StoredWeekSpan(gTask, first, last);
        rememberedFirst_ = week.first;
        rememberedLast_ = week.last;
    } else {
        rememberedFirst_ = gTask.BalanceEnd.trimmed().left(16);
        rememberedLast_.clear();
    }
    WholeInterval();
}

// Goes through WholeInterval first, since an earlier Last step may have moved firstStart_. With
// whole-span periods 1 to 5, Last step gives 5 to 5 and a following First step gives 1 to 1. The
// remembered ends stay 1 and 5 throughout.
void frmImp2::FirstStep()
{
    WholeInterval();
    lastStart_ = firstStart_;
    ShowLast();
}

void frmImp2::LastStep()
{
    WholeInterval();
    firstStart_ = lastStart_;
    ShowFirst();
}

void frmImp2::SetFirstStart(const QString& start)
{
    firstStart_ = start.trimmed();
    // The whole span begins again with this period.
    rememberedFirst_ = firstStart_;
    ShowFirst();
}

// Remembered like the first start, so Whole span comes back to the chosen end. The two ends may be
// entered in the wrong order here; cmdOK_Click deals with that through SwapCycleStarts.
void frmImp2::SetLastStart(const QString& start)
{
    lastStart_ = start.trimmed();
    rememberedLast_ = lastStart_;
    ShowLast();
}

// Asks for the start of the first or the last period, offering the present one. On cancel, or when
// the text is no valid date and time, it returns false and leaves the caller's start untouched.
bool frmImp2::AskPeriodStart(bool first, QString& start)
{
    const QLabel* label = first ? lblOpening_ : lblClosing_;
    const QString caption = T(803) + QStringLiteral(" (") + label->text().toLower() + QStringLiteral(") ... ") + T(511);
    const bool daily = gTask.BalancingPeriod == 1440;
    QString text = first ? firstStart_ : lastStart_;
    if (!AskDateTime(caption, daily, true, text))
        return false;
    text = text.trimmed();
    // With a period of 1440 minutes the time of day is not free: it is taken from the task. The
    // first ten characters, the date, are kept and the starting hour is appended, so hour 6 gives
    // " 06:00".
    if (daily) {
        const int hour = int(gTask.StartingHour.trimmed().toDouble());
        text = text.left(10) + QStringLiteral(" %1:00").arg(hour, 2, 10, QLatin1Char('0'));
    }
    bool ok = false;
    ParseDateTimeText(text, ok);
    if (!ok)
        return false;
    start = text;
    return true;
}

void frmImp2::cmdOpening_Click()
{
    QString start;
    if (AskPeriodStart(true, start))
        SetFirstStart(start);
}

void frmImp2::cmdClosing_Click()
{
    QString start;
    if (AskPeriodStart(false, start))
        SetLastStart(start);
}

// Single periods are the fallback, which also covers the moment when no button is checked.
CycleSpanKind frmImp2::spanKind() const
{
    if (optInterval_[0]->isChecked())
        return CycleSpanKind::WholeDays;
    if (optInterval_[2]->isChecked())
        return CycleSpanKind::OnceADay;
    return CycleSpanKind::Periods;
}

// The number goes into the run as its method: 0 for external sources, 1 for the history database.
int frmImp2::sourceOption() const
{
    return optSource_[1]->isChecked() ? 1 : 0;
}

int frmImp2::valuesOption() const
{
    for (int i = 0; i < 3; ++i)
        if (optValues_[i]->isChecked())
            return i;
    return 0;
}

// Raises a flag and nothing more. The run receives the flag with each period and the loop tests it
// afterwards, so the loop ends at a period boundary and the model falls back to the last good
// copy.
void frmImp2::cmdStop_Click()
{
    stop_ = true;
}

// Gathers all options in one value before the controls are disabled, so the run does not depend on
// the state of the widgets.
CycleImportChoice frmImp2::ReadChoice() const
{
    CycleImportChoice choice;
    choice.statusLimit = LimitValue(txtStatusMax_->text());
    choice.useStatusLimit = chkStatusMax_->isChecked();
    // A hidden tick must not switch the calculation off. isVisibleTo asks whether the box would
    // show within the dialog, so the answer is right even while the dialog itself is not on
    // screen.
    choice.importOnly = chkNoCalc_->isChecked() && chkNoCalc_->isVisibleTo(this);
    choice.history = chkHistory_->isChecked();
    choice.exportResults = chkExport_->isChecked();
    choice.target = cboTarget_->currentText().trimmed();
    choice.heat = chkHeat_->isChecked();
    choice.components = chkComponents_->isChecked();
    choice.quadratic = chkQuadratic_->isChecked();
    choice.twice = chkTwice_->isChecked();
    // The variant id is stored as the data of the list entry; the position in the list says
    // nothing about it.
    choice.variant = cboVariant_->currentData().toInt();
    choice.method = sourceOption();
    choice.mode = valuesOption();
    choice.span = spanKind();
    choice.hour = vsbHour_->value();
    return choice;
}

// Carries out the whole run, from the check of the status limit to the closing message. Up to the
// loop it saves what the run will overwrite, namely the task model and its export target; after
// the loop it decides whether the new model is kept or the old one put back. An answer other than
// Yes to the first question leaves before anything has changed.
void frmImp2::cmdOK_Click()
{
    const QString caption = TaskCaptionWithBalance();
    const CycleImportChoice choice = ReadChoice();
    // 1. The status limit of the task's configuration against the dialog's.
    const QString question = CycleStatusLimitQuestion(gSolverLimits.StatusMax, choice.statusLimit);
    if (!question.isEmpty() && MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, caption) != MsgAnswer::Yes)
        return;
    // 2.
    if (running_)
        return;
    running_ = true;
    periodsStarted_ = 0;

    // 3. Only the status bar, the progress and Interrupt stay usable.
    EnableFormControls(this, false);
    sbrHelp_->setEnabled(true);
    // Enabling a parent does not bring back children that were disabled one by one, so the widgets
    // inside the status bar are enabled individually as well.
    for (QWidget* w : sbrHelp_->findChildren<QWidget*>())
        w->setEnabled(true);
    ProgressBar1_->setEnabled(true);
    ProgressBar1_->setVisible(true);
    cmdStop_->setVisible(true);
    cmdStop_->setEnabled(true);

    // 4., 5.
    gImportOnly = choice.importOnly;
    // The model to fall back on. For an import without calculation it is taken here, before the
    // run touches the task; otherwise it is taken further down, once the heat balance option is
    // set. Both come before the run's export target goes into gTask, so the copy carries the
    // task's own.
    TaskModel copy;
    if (gImportOnly)
        copy = gTask;

    // 6. The span of the program's task; a once-a-day span without its hour is refused.
    const TaskRecords records = ProgramTaskRecords();
    // The call may exchange the two starts, so both rows are drawn again to show the span that
    // will really be run.
    SwapCycleStarts(firstStart_, lastStart_);
    ShowFirst();
    ShowLast();
    const CycleSpanKind kind = choice.span;
    const CycleSpan span = ResolveCycleSpan(records.task, kind, firstStart_, lastStart_, choice.hour);
    // This way out bypasses EndRun, so it has to undo by hand what has been set since Start: the
    // import flag, the disabled controls, the progress bar, Interrupt and running_. A setting
    // added above this point must be undone here too.
    if (!span.ok) {
        Beep();
        gImportOnly = false;
        EnableFormControls(this, true);
        ApplyEnabling();
        ProgressBar1_->setVisible(false);
        cmdStop_->setVisible(false);
        running_ = false;
        return;
    }

    // 7.
    gAppState.AutomaticMode = true;
    // The bar begins one step above its minimum, so some progress shows at once. Five periods give
    // the range 1 to 7, a start at 2, and 7 after the fifth period.
    ProgressBar1_->setRange(1, span.count + 2);
    ProgressBar1_->setValue(2);

    // 8. The task's interactive run log, started afresh without a balance line.
    if (gRunFiles.InteractiveLog.isEmpty())
        gRunFiles.InteractiveLog = gTaskFile.Folder + QStringLiteral("VORAN.ERR");
    gRunFiles.RunLog = gRunFiles.InteractiveLog;
    {
        // The balance end is blanked just for this call, so that the fresh log gets no balance
        // line, and put back at once because the run still needs it.
        const QString balanceEnd = gTask.BalanceEnd;
        gTask.BalanceEnd.clear();
        WriteErrorsWarnings(gRunFiles.RunLog, true, QString());
        gTask.BalanceEnd = balanceEnd;
    }
    // Measured after the log has been started afresh, so growth beyond this size means that the
    // run itself has written something. The choice of the closing message rests on this.
    const qint64 logSize = FileSize(gRunFiles.RunLog);

    // 9.
    const QString workFile = TextStoreWorkFile(gTaskFile.Folder, gTaskFile.Name);
    // PrepareTextStore appends its header, so a work file left from an earlier run would otherwise
    // grow instead of starting anew. Its absence later also tells that there is nothing to copy.
    DeleteFileQuiet(workFile);

    // 10.
    if (CycleRunOpensHistory(choice)) {
        if (!CreateOrOpenHistoryDb())
            Log(T(791));
    }

    // 11.
    const CycleRunPlan plan = PlanCycleRun(choice, gSolver.STATUSMAX, gTask.Components.Count);
    gSolver.HeatBalance = plan.heatBalance;
    if (!gImportOnly)
        copy = gTask;
    // gTask.Target is replaced for the length of the run; this keeps the task's own target for the
    // copies and for the end.
    const QString ownTarget = gTask.Target;

    // 12. The export target of the run, with the header of the text store.
    int targetIndex = 0;
    gTask.Target = plan.target;
    if (!gTask.Target.isEmpty()) {
        targetIndex = FindTargetIndex(gTask.Target);
        if (targetIndex > 0 && PrepareTextStore(targetIndex, workFile))
            SetTextStoreWorkFile(workFile);
    }

    // 13. The solver options of the run.
    if (plan.setSolverOptions) {
        gSolver.SQPD = plan.sqpQuadratic;
        gSolver.ITERTWICE = plan.iterateTwice;
        // Without a limit in the plan the solver keeps the one it has.
        if (plan.statusMax)
            gSolver.STATUSMAX = *plan.statusMax;
    }

    // 14.
    LoadSources(QString());
    PeriodRequest request;
    request.variant = choice.variant;
    request.form = sbrHelp_;
    request.historyChecked = choice.history;
    request.method = choice.method;
    request.mode = choice.mode;
    request.componentBalances = plan.components;
    request.heatBalances = choice.heat;
    request.importOnly = gImportOnly;
    request.noImport = gBatchNoImport;
    request.noExport = gBatchNoExport;
    request.itemRows = &gGridData;
    // One replaced step is enough to use the replaced set; otherwise the standard steps work on
    // the grid data.
    const PeriodSteps steps = Steps().checkTask || Steps().solve || Steps().storeHistory || Steps().exportResults
                                  ? Steps()
                                  : DefaultPeriodSteps(&gGridData);

    // 15., 16. The periods, on the program's task records.
    gSilentRun = true;
    ClearTextSourceCache();
    bool failed = false;
    bool interrupted = false;
    QString message;
    // The loop has no step expression: t moves on at the end of the body, after the test for an
    // interruption. Failed periods do not end it, they are remembered in failed.
    for (double t = span.first; NotLaterThan(t, span.last);) {
        // The next start is worked out first to recognise the last period, which runs with
        // gSilentRun off. With hourly starts at 10, 11 and 12, the next start at 12 is 13, later
        // than the last one, so the period at 12 is the one that is not silent.
        const double next = NextCycleStart(records.task, kind, t);
        if (!NotLaterThan(next, span.last))
            gSilentRun = false;
        // Cleared for each period, so the text left for the status bar after the loop belongs to
        // the last one that ran.
        message.clear();
        gAppState.DataTime = FormatDateTime16(NextIntervalTime(t), true);
        ++periodsStarted_;
        const PeriodOutcome outcome = ImportAndCalculate(records, request, stop_, message, steps);
        // Works in one direction only: after one period without results the rest of the run counts
        // as import only. The copy is then no longer renewed, and the end of the run restores it.
        if (outcome.result == PeriodResult::NoResults)
            gImportOnly = true;
        if (!CyclePeriodDone(gImportOnly, outcome))
            failed = true;
        CopyResultStatuses(copy, false);
        ApplyBatchValues(gBatchValues);
        // The batch values are used up by this period; emptying the table keeps them from being
        // applied again to the next.
        gBatchValues = EmptyStringTable(9);
        // The variant is cleared before the model is copied, so the copy describes the task
        // itself. The variant to solve reaches the next period through the request.
        gTask.Variant.Id = 0;
        gTask.Variant.Description.clear();
        gTask.Variant.Param = 0;
        // Drops the interrupted period by returning to the copy, which holds the model after the
        // last period that was finished, or the one before the run if there was none.
        if (stop_) {
            Log(T(568) + QStringLiteral(": ") + T(422));
            interrupted = true;
            gTask = copy;
            break;
        }
        t = next;
        ProgressBar1_->setValue(std::min(ProgressBar1_->value() + 1, ProgressBar1_->maximum()));
        // Accepts the period: its model becomes the new point to return to. The own target is put
        // in because gTask still carries the target of the run.
        if (!gImportOnly) {
            copy = gTask;
            copy.Target = ownTarget;
        }
    }

    // 17. The task after the run.
    ClearTextSourceCache();
    // Read after the loop, because a period without results may have changed it since Start.
    const bool importOnly = gImportOnly;
    if (importOnly) {
        gTask = copy;
        gTask.Target = ownTarget;
    } else {
        gTask.Target = ownTarget;
        // For the task itself the new model is saved and becomes the saved state. After a variant
        // the model goes back to gTaskSaved and counts as unsolved, so the results of a variant do
        // not replace the task.
        if (gVariantResult.Variant.Id < 1) {
            SaveTask();
            gTaskSaved = gTask;
        } else {
            gTask = gTaskSaved;
            gTask.Solved = 0;
        }
    }

    // 18.
    gAppState.TaskModified = false;
    gSilentRun = false;
    copy = gTaskEmpty;
    // The run may have created the history database, so its presence is checked again before
    // ApplyEnabling and ApplyVisibility offer the options that need it.
    hasHistory_ = HistoryDbExists();
    gHistoryDb.HistoryAvailable = hasHistory_;
    ShowStatusText(sbrHelp_, message, 1);

    // 19.
    gAppState.AutomaticMode = false;
    gAppState.DataTime.clear();
    // The main window shows user, task and variant again.
    ShowMainStatus(QString());
    running_ = false;
    // The order counts: first everything is enabled, then the options unfit for this task are
    // disabled again, and last the visible groups are set.
    EnableFormControls(this, true);
    ApplyEnabling();
    ApplyVisibility();
    cmdStop_->setVisible(false);

    // The exports after the run write to InSQL again.
    SetTextStoreWorkFile(QString());
    // 20. The text store into the target's CSV folder.
    if (!importOnly && targetIndex > 0 && FileExists(workFile))
        CopyTextStore(targetIndex, workFile);

    // 21. The run log, or the completion message.
    switch (CycleRunEndOf(!failed && !interrupted, FileSize(gRunFiles.RunLog) > logSize)) {
    case CycleRunEnd::CompleteInLog:
        AppendToLog(QString(), QStringList {QString(), T(1442)});
        // The completion line has just been added to the log, so the log is shown exactly as in
        // the next case.
        [[fallthrough]];
    case CycleRunEnd::Log:
        BrowseTextFile(gRunFiles.RunLog);
        break;
    case CycleRunEnd::CompleteMessage:
        ShowInfo(T(1442), caption);
        ShowStatusText(sbrHelp_, T(1442), 1);
        break;
    case CycleRunEnd::Nothing:
        break;
    }

    // 22.
    EndRun();
}

// Closes what the run has opened and brings the flags back to their idle state. stop_ must be
// cleared here, since cmdOK_Click does not do it: a flag left over would end the next run after
// its first period.
void frmImp2::EndRun()
{
    CloseSourceConnections();
    CloseHistoryDb(false);
    CloseComponentsDatabase();
    stop_ = false;
    gImportOnly = false;
    ProgressBar1_->setValue(ProgressBar1_->minimum());
    ProgressBar1_->setVisible(false);
}

// Both ways of leaving the dialog pass through here. It refuses while a run is going on, because
// the loop still uses the dialog's members and the open connections; otherwise it closes the
// sources and resets the targets that FormLoad has loaded.
bool frmImp2::Unload()
{
    if (running_)
        return false;
    CloseSourceConnections();
    ResetTargets();
    gImportOnly = false;
    return true;
}

void frmImp2::closeEvent(QCloseEvent* event)
{
    if (!Unload()) {
        // An ignored close event leaves the window open, and the run continues.
        event->ignore();
        return;
    }
    FormBase::closeEvent(event);
}

// Reached from the Cancel button and from the Escape key of a Qt dialog; during a run both do
// nothing.
void frmImp2::reject()
{
    if (!Unload())
        return;
    FormBase::reject();
}

// Starts the work file with its header if the target can take a text store: the index must lie
// within 1 to gTargets.Count, the target must be of the InSQL kind, and its CSV folder must be
// given and exist. Returning false means that no file was written.
bool PrepareTextStore(int targetIndex, const QString& workFile)
{
    if (targetIndex < 1 || targetIndex > gTargets.Count)
        return false;
    const ExportTargetRow& target = gTargets[targetIndex];
    if (target.Kind != source_kind::kInSql)
        return false;
    const QString folder = target.CSV.trimmed();
    if (folder.isEmpty() || !FolderExists(paths::fromStored(folder)))
        return false;
    AppendToLog(workFile, TextStoreHeader());
    return true;
}

// Tests the target again under the same conditions as PrepareTextStore, because the folder may
// have gone during the run. It returns true when the copy has been made.
bool CopyTextStore(int targetIndex, const QString& workFile)
{
    if (targetIndex < 1 || targetIndex > gTargets.Count || !FileExists(workFile))
        return false;
    const ExportTargetRow& target = gTargets[targetIndex];
    if (target.Kind != source_kind::kInSql)
        return false;
    const QString folder = paths::withSlash(paths::fromStored(target.CSV.trimmed()));
    if (target.CSV.trimmed().isEmpty() || !FolderExists(folder))
        return false;
    const QString copy = folder + gTaskFile.Name + QStringLiteral(".TXT");
    // The task folder holds a file of the same name, the task's comments, which the copy must not
    // overwrite. For a task called PLANT both files would be PLANT.TXT.
    const QString comments = gTaskFile.Folder + gTaskFile.Name + QStringLiteral(".TXT");
    const QFileInfo copyInfo(folder), taskInfo(gTaskFile.Folder);
    // Two tests, since one folder can be written in several ways: the canonical paths resolve
    // links and relative parts, and the comparison of the full file names ignores case. On a match
    // the refusal is logged with the path and nothing is copied.
    if (copyInfo.canonicalFilePath() == taskInfo.canonicalFilePath() ||
        QFileInfo(copy).absoluteFilePath().compare(QFileInfo(comments).absoluteFilePath(), Qt::CaseInsensitive) == 0) {
        AppendToLog(QString(), T(9931).arg(copy));
        return false;
    }
    return CopyFileReplace(workFile, copy);
}

// Blocks until the dialog is closed. The dialog lives on the stack, so it is gone when the call
// returns and the next call loads everything afresh.
void ShowCycleImport()
{
    frmImp2 form(QApplication::activeWindow());
    form.exec();
}

}  // namespace voran
