/*
 * Turns clicks into calls on model_ and redraws lists, labels and buttons from its answers. Lines
 * are added in the model's order, so a row number serves as the model's index. Candidates are
 * chosen on one panel; Start switches to the other and runs the trials within the click itself,
 * handling events in between so that Interrupt still gets through. Closing passes through
 * CloseDown(), which acts once and puts back the run flags saved at opening.
 */
#include "scenarios/ui/elimination_window.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "reports/reports.h"
#include "core/util/util.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kHelpContext = 96;

QLabel* makeLabel(QWidget* parent, const char* name, const QFont* font = nullptr)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    if (font)
        l->setFont(*font);
    return l;
}

QListWidget* makeList(QWidget* parent, const char* name, const QFont& font)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    return l;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption = QString())
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Buttons in a dialog are auto-default, so Enter would otherwise press one of them.
    b->setAutoDefault(false);
    return b;
}

// A list can have a current row that is not selected; only a selected one counts, and -1 stands
// for none. The handlers pass this value straight to the model.
int currentRow(const QListWidget* list)
{
    return list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
}

}  // namespace

frmElim::frmElim(QWidget* parent) : FormBase(QStringLiteral("frmElim"), parent)
{
    // A window with a user in front of it shows its messages, also when the
    // batch mode GEE opened it.
    flagsAtOpen_ = CurrentToolRunFlags();
    // Changed only after the flags were saved above, or CloseDown() would put back the changed
    // value.
    gAppState.AutomaticMode = false;
    // Loaded before the form is built and described, since DescForm() takes the caption and
    // several labels from the model.
    model_.Load(ProgramTaskRecords(), gGridData, gCallerForm, &gGridData);
    BuildForm();
    LoadForm(kHelpContext);
    for (int i = 0; i < model_.suspects().size(); ++i)
        lstSuspect_->addItem(model_.suspectLine(i));
    ShowResultsPanel(false);
}

// Covers a window that goes without done(); after a completed done() the call has no effect.
frmElim::~frmElim() { CloseDown(); }

void frmElim::BuildForm()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Lists and their headings share a fixed-width font so that the columns in their text lines
    // stay under each other.
    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    pctSuspects_ = new QWidget(this);
    pctSuspects_->setObjectName(QStringLiteral("pctElim0"));
    lblSuspect_ = makeLabel(pctSuspects_, "lblSuspect");
    lblSuspect2_ = makeLabel(pctSuspects_, "lblSuspect2", &mono);
    lstSuspect_ = makeList(pctSuspects_, "lstSuspect", mono);
    lblElim_ = makeLabel(pctSuspects_, "lblElim");
    lstSelec_ = makeList(pctSuspects_, "lstSelec", mono);
    cmdAdd_ = makeButton(pctSuspects_, "cmdAdd", QStringLiteral(">"));
    cmdAddAll_ = makeButton(pctSuspects_, "cmdAddAll", QStringLiteral(">>"));
    cmdRemove_ = makeButton(pctSuspects_, "cmdRemove", QStringLiteral("<"));
    cmdRemoveAll_ = makeButton(pctSuspects_, "cmdRemoveAll", QStringLiteral("<<"));
    auto* suspects = new QGridLayout(pctSuspects_);
    suspects->setContentsMargins(0, 0, 0, 0);
    suspects->addWidget(lblSuspect_, 0, 0);
    suspects->addWidget(lblSuspect2_, 1, 0);
    suspects->addWidget(lstSuspect_, 2, 0);
    auto* listButtons = new QVBoxLayout;
    listButtons->addStretch();
    for (QPushButton* b : {cmdAdd_, cmdAddAll_, cmdRemove_, cmdRemoveAll_})
        listButtons->addWidget(b);
    listButtons->addStretch();
    suspects->addLayout(listButtons, 2, 1);
    suspects->addWidget(lblElim_, 1, 2);
    suspects->addWidget(lstSelec_, 2, 2);
    suspects->setColumnStretch(0, 3);
    suspects->setColumnStretch(2, 2);

    pctResults_ = new QWidget(this);
    pctResults_->setObjectName(QStringLiteral("pctElim1"));
    lblResults_ = makeLabel(pctResults_, "lblResults");
    lblResults2_ = makeLabel(pctResults_, "lblResults2", &mono);
    lstResults_ = makeList(pctResults_, "lstResults", mono);
    lblResults3_ = makeLabel(pctResults_, "lblResults3");
    lblResults6_ = makeLabel(pctResults_, "lblResults6");
    lblResults4_ = makeLabel(pctResults_, "lblResults4");
    lblResults5_ = makeLabel(pctResults_, "lblResults5", &mono);
    lblResults7_ = makeLabel(pctResults_, "lblResults7");
    lblResults8_ = makeLabel(pctResults_, "lblResults8", &mono);
    lblResults9_ = makeLabel(pctResults_, "lblResults9");
    auto* results = new QGridLayout(pctResults_);
    results->setContentsMargins(0, 0, 0, 0);
    results->addWidget(lblResults_, 0, 0, 1, 4);
    results->addWidget(lblResults2_, 1, 0, 1, 4);
    results->addWidget(lstResults_, 2, 0, 1, 4);
    results->addWidget(lblResults3_, 3, 0);
    results->addWidget(lblResults4_, 3, 1, Qt::AlignRight);
    results->addWidget(lblResults5_, 3, 2);
    results->addWidget(lblResults6_, 4, 0);
    results->addWidget(lblResults7_, 4, 1, Qt::AlignRight);
    results->addWidget(lblResults8_, 4, 2);
    results->addWidget(lblResults9_, 5, 0, 1, 4);
    results->setColumnStretch(3, 1);

    prgElim_ = new QProgressBar(this);
    prgElim_->setObjectName(QStringLiteral("prgElim"));
    prgElim_->setTextVisible(false);
    cmdStart_ = makeButton(this, "cmdStart");
    cmdStop_ = makeButton(this, "cmdStop");
    cmdAccept_ = makeButton(this, "cmdAccept");
    cmdBack_ = makeButton(this, "cmdBack");
    cmdCorrel_ = makeButton(this, "cmdCorrel");
    cmdExcel_ = makeButton(this, "cmdExcel");
    cmdHelp_ = makeButton(this, "cmdHelp");
    cmdClose_ = makeButton(this, "cmdClose");
    sbrElim_ = makeLabel(this, "sbrElim");
    sbrElim_->setFrameShape(QFrame::Panel);
    sbrElim_->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdStart_, cmdStop_, cmdAccept_, cmdBack_, cmdCorrel_, cmdExcel_})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdHelp_);
    buttons->addWidget(cmdClose_);
    auto* panels = new QGridLayout;
    // Both panels lie in the same cell, so one of them has to be hidden at any time;
    // ShowResultsPanel() sees to that.
    panels->addWidget(pctSuspects_, 0, 0);
    panels->addWidget(pctResults_, 0, 0);
    auto* main = new QVBoxLayout(this);
    main->addLayout(panels, 1);
    main->addWidget(prgElim_);
    main->addLayout(buttons);
    main->addWidget(sbrElim_);
    resize(980, 520);

    connect(cmdAdd_, &QPushButton::clicked, this, &frmElim::cmdAdd_Click);
    // A double click does the same as the button; the item the signal carries is dropped.
    connect(lstSuspect_, &QListWidget::itemDoubleClicked, this, &frmElim::cmdAdd_Click);
    connect(cmdAddAll_, &QPushButton::clicked, this, &frmElim::cmdAddAll_Click);
    connect(cmdRemove_, &QPushButton::clicked, this, &frmElim::cmdRemove_Click);
    connect(lstSelec_, &QListWidget::itemDoubleClicked, this, &frmElim::cmdRemove_Click);
    connect(cmdRemoveAll_, &QPushButton::clicked, this, &frmElim::cmdRemoveAll_Click);
    connect(cmdStart_, &QPushButton::clicked, this, &frmElim::cmdStart_Click);
    connect(cmdStop_, &QPushButton::clicked, this, &frmElim::cmdStop_Click);
    connect(cmdAccept_, &QPushButton::clicked, this, &frmElim::cmdAccept_Click);
    connect(cmdBack_, &QPushButton::clicked, this, &frmElim::cmdBack_Click);
    connect(cmdCorrel_, &QPushButton::clicked, this, &frmElim::cmdCorrel_Click);
    connect(cmdExcel_, &QPushButton::clicked, this, &frmElim::cmdExcel_Click);
    connect(lstResults_, &QListWidget::itemClicked, this, &frmElim::lstResults_Click);
    connect(lstResults_, &QListWidget::currentRowChanged, this, &frmElim::SetButtons);
    connect(lstSelec_, &QListWidget::currentRowChanged, this, &frmElim::SetButtons);
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
    // reject() leads to done(), so this button meets the same check for running trials as closing
    // by the title bar.
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);
}

// lblResults5_ and lblResults9_ get no text here: the best QMIN is known only after a run, and the
// explanation belongs to the result row clicked.
void frmElim::DescForm()
{
    setWindowTitle(model_.formCaption());
    lblSuspect_->setText(SpaceOutText(GetText(1156)));
    lblSuspect2_->setText(GrossErrorElimination::suspectHeading());
    lblResults_->setText(GetText(1189));
    lblResults2_->setText(GrossErrorElimination::trialHeading());
    lblElim_->setText(GetText(1190));
    lblResults3_->setText(model_.redundancyAfterText());
    lblResults6_->setText(model_.redundancyBeforeText());
    lblResults4_->setText(GetText(541) + QStringLiteral(": "));
    lblResults7_->setText(GetText(671) + QStringLiteral(": "));
    lblResults8_->setText(model_.previousQminText());
    const struct {
        QPushButton* button;
        int caption;
        int tip;
    } buttons[] = {{cmdStart_, 571, 576}, {cmdAccept_, 1623, 1831}, {cmdBack_, 1624, 1833}, {cmdStop_, 572, 1832},
                   {cmdClose_, 183, 577},  {cmdExcel_, 1301, 1464},  {cmdHelp_, 643, 1460}};
    for (const auto& b : buttons) {
        b.button->setText(GetText(b.caption));
        b.button->setToolTip(GetText(b.tip));
    }
    cmdCorrel_->setText(QStringLiteral("Correlations"));
    cmdCorrel_->setToolTip(QStringLiteral("Calculates correlation coefficients"));
    lstSuspect_->setToolTip(GetText(539));
    lstSelec_->setToolTip(GetText(540));
    lstResults_->setToolTip(GetText(634));
    cmdAdd_->setToolTip(GetText(896));
    cmdRemove_->setToolTip(GetText(897));
    cmdAddAll_->setToolTip(GetText(918));
    cmdRemoveAll_->setToolTip(GetText(919));
}

void frmElim::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    SetButtons();
}

// isHidden() tells what was asked of the panel itself; isVisible() would be false while the window
// is not yet on the screen, as in the constructor.
bool frmElim::resultsShown() const { return !pctResults_->isHidden(); }

void frmElim::ShowResultsPanel(bool shown)
{
    pctResults_->setVisible(shown);
    pctSuspects_->setVisible(!shown);
    SetButtons();
}

void frmElim::SetButtons()
{
    // The model decides which buttons apply. It needs the panel now shown, so a switch of panels
    // has to come before this call.
    const EliminationButtons b = model_.buttons(resultsShown(), currentRow(lstResults_) >= 0);
    cmdStart_->setEnabled(b.start);
    cmdCorrel_->setVisible(b.correlationsShown);
    cmdCorrel_->setEnabled(b.correlations);
    cmdStop_->setVisible(b.stopShown);
    cmdAccept_->setEnabled(b.accept);
    cmdBack_->setEnabled(b.back);
    cmdClose_->setEnabled(b.close);
    cmdHelp_->setEnabled(b.close);
    cmdExcel_->setVisible(b.excelShown);
    prgElim_->setVisible(resultsShown());
}

// selected is the row to mark after refilling; -1 or a row past the end marks none.
void frmElim::FillCandidates(int selected)
{
    lstSelec_->clear();
    for (int i = 0; i < model_.candidates().size(); ++i)
        lstSelec_->addItem(model_.candidateLine(i));
    if (selected >= 0 && selected < lstSelec_->count()) {
        lstSelec_->setCurrentRow(selected);
        lstSelec_->item(selected)->setSelected(true);
    }
    SetButtons();
}

void frmElim::cmdAdd_Click()
{
    // The task is put back as at opening before the candidates grow; removing does without this
    // step.
    model_.restoreTaskAtOpen();
    if (model_.add(currentRow(lstSuspect_)))
        FillCandidates(int(model_.candidates().size()) - 1);
}

void frmElim::cmdAddAll_Click()
{
    model_.restoreTaskAtOpen();
    if (model_.addAll())
        FillCandidates(-1);
}

void frmElim::cmdRemove_Click()
{
    int selected = -1;
    if (model_.remove(currentRow(lstSelec_), selected))
        FillCandidates(selected);
}

void frmElim::cmdRemoveAll_Click()
{
    model_.removeAll();
    FillCandidates(-1);
}

void frmElim::cmdStart_Click()
{
    // Besides leaving nothing to run, an empty list would give the bar the range 0 to 0, which Qt
    // shows as a busy indicator.
    if (model_.candidates().isEmpty())
        return;
    lstResults_->clear();
    lblResults5_->clear();
    lblResults9_->clear();
    prgElim_->setRange(0, int(model_.candidates().size()));
    prgElim_->setValue(0);
    EliminationProgress progress;
    progress.status = [this](const QString& text) {
        sbrElim_->setText(text);
        // Paints at once; the trials run inside this click, so an ordinary update would wait until
        // events are handled.
        sbrElim_->repaint();
    };
    progress.progress = [this](int done, int) {
        prgElim_->setValue(done);
        SetButtons();
    };
    // Lets clicks through while start() is running. Without it, neither Interrupt nor closing
    // would reach requestStop() before the trials are over.
    progress.processEvents = [] { QCoreApplication::processEvents(); };
    progress.pause = [](int ms) {
        // A loop of its own keeps the window painted during the pause. User input is held back,
        // not lost, and is handled once events are processed without that flag.
        QEventLoop wait;
        QTimer::singleShot(ms, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    };
    // The panel shows with Interrupt while the trials run.
    ShowResultsPanel(true);
    // Returns only when the run is over, so the result lines are added in one go afterwards. A
    // negative value means there is no best trial to mark.
    const int best = model_.start(progress);
    for (int i = 0; i < model_.trials().size(); ++i)
        lstResults_->addItem(model_.trialLine(i));
    lblResults5_->setText(model_.bestQminText());
    if (best >= 0) {
        lstResults_->setCurrentRow(best);
        lstResults_->item(best)->setSelected(true);
    }
    SetButtons();
}

// Arrives while cmdStart_Click() is still running, so it only asks; that handler goes on to fill
// the results once start() returns.
void frmElim::cmdStop_Click() { model_.requestStop(); }

void frmElim::lstResults_Click()
{
    SetButtons();
    lblResults9_->setText(resultsShown() ? model_.statusExplanation(currentRow(lstResults_)) : QString());
}

void frmElim::cmdAccept_Click()
{
    // The model takes over the trial first; only then does accept() close the window through
    // done(). Any other answer leaves it open with the buttons brought up to date.
    if (model_.accept(currentRow(lstResults_)) == GrossErrorElimination::AcceptResult::Accepted)
        accept();
    else
        SetButtons();
}

void frmElim::cmdBack_Click() { ShowResultsPanel(false); }

void frmElim::cmdCorrel_Click()
{
    // The order counts: a solution is asked for only when there are candidates, and without one
    // nothing is exported.
    if (model_.candidates().isEmpty() || !model_.ensureSolution())
        return;
    QList<int> positions;
    QStringList labels;
    QList<double> values;
    model_.correlationCandidates(positions, labels, values);
    CorrelationsToExcel(positions, labels, values);
}

void frmElim::cmdExcel_Click() { model_.writeExcel(lblResults_->text()); }

void frmElim::done(int result)
{
    // The trials run to their end or to Interrupt; the window stays meanwhile.
    if (model_.running()) {
        // The wish to close is dropped, not put off: the window has to be closed again after the
        // run. Going on would close the model while its start() is still at work.
        model_.requestStop();
        return;
    }
    // Done before the base class ends the dialog, so the flags are back when exec() returns to the
    // caller.
    CloseDown();
    FormBase::done(result);
}

void frmElim::CloseDown()
{
    if (closed_)
        return;
    // Set before the work, so that the destructor after done() neither closes the model twice nor
    // puts back flags that were changed since.
    closed_ = true;
    model_.close();
    SetToolRunFlags(flagsAtOpen_);
}

// The name leads to the maker registered below, so registerEliminationForm() has to run first.
void ShowGrossErrorElimination() { messages().showModal(QStringLiteral("frmElim")); }

void registerEliminationForm()
{
    registerModalForm(QStringLiteral("frmElim"), [] {
        // Made anew for each opening and destroyed once exec() has returned, so the window's lists
        // and selections do not carry over to the next one.
        frmElim form(QApplication::activeWindow());
        form.exec();
    });
}

}  // namespace voran
