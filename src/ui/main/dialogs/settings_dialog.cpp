// The frame of the settings dialog (request, mode, buttons, closing) and its
// limits page; the colours and sizes pages are in settings_pages.cpp.
#include "ui/main/dialogs/settings_dialog.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/history.h"
#include "solver/solver.h"
#include "sources/sources.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/key_field_filter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

const QColor kPanelColour(225, 225, 225);
const int kHelpContexts[] = {20, 21, 86};
const QString kAccessHistory = QStringLiteral("MS Access");
const QString kSqlServer = QStringLiteral("SQL Server");

void setBackground(QWidget* w, const QColor& colour)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

// The kind of a history server as registered (SQL Server or PostgreSQL);
// a source that is not registered is taken for SQL Server.
QString historyKindText(const QString& source)
{
    const QString kind = RegisteredSourceKindText(source);
    return kind.isEmpty() ? kSqlServer : kind;
}

QLabel* namedLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QLabel* errorLabel(const QString& name, QWidget* parent)
{
    QLabel* label = namedLabel(name, parent);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(p);
    label->hide();
    return label;
}

QLabel* valueLabel(const QString& name, QWidget* parent)
{
    QLabel* label = namedLabel(name, parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(160);
    return label;
}

// Selects the entry of the value, appending it when the list lacks it, and
// lets the drop-down show every entry.
void fillNumberChoice(QComboBox* combo, QStringList entries, double value)
{
    const int index = SelectNumberChoice(entries, value);
    combo->clear();
    combo->addItems(entries);
    combo->setCurrentIndex(index);
    combo->setMaxVisibleItems(std::max(1, int(entries.size())));
}

// A row of the history storage or the backup target: caption, value, the
// button that changes it, the kind of the value and its error mark.
struct StorageRow {
    QLabel* caption;
    QLabel* value;
    QPushButton* button;
    QLabel* kind;
    QLabel* error;
};

StorageRow addStorageRow(QGridLayout* grid, int row, QWidget* page, const std::array<const char*, 5>& names)
{
    StorageRow r {namedLabel(QLatin1String(names[0]), page), valueLabel(QLatin1String(names[1]), page),
                  new QPushButton(QStringLiteral("..."), page), namedLabel(QLatin1String(names[3]), page),
                  errorLabel(QLatin1String(names[4]), page)};
    r.button->setObjectName(QLatin1String(names[2]));
    r.button->setFixedWidth(32);
    QWidget* cells[] = {r.caption, r.value, r.button, r.kind, r.error};
    for (int column = 0; column < 5; ++column)
        grid->addWidget(cells[column], row, column);
    return r;
}

void refreshBarText(QScrollBar* bar)
{
    auto* box = qobject_cast<QLineEdit*>(bar->property("box").value<QObject*>());
    if (!box)
        return;
    const int value = SettingsBarValue(bar);
    box->setText(bar->property("tolerance").toBool() ? ToleranceText(value) : QString::number(value));
}

}  // namespace

bool ShowAnsweringForm(const QString& formName)
{
    gCancelled = true;
    const bool shown = messages().showModal(formName);
    const bool answered = shown && !gCancelled;
    gCancelled = false;
    return answered;
}

bool PickFromList(PickCode kind, const QString& currentId)
{
    gSelection = SelectionRequest {};
    gSelection.Code = kind;
    gSelection.Id = currentId;
    return ShowAnsweringForm(QStringLiteral("frmSelec"));
}

int SettingsBarValue(const QScrollBar* bar)
{
    return bar->property("upwards").toBool() ? -bar->value() : bar->value();
}

void SetSettingsBar(QScrollBar* bar, const BarSetting& s)
{
    // A scroll bar has its minimum at the top; a bar whose largest value is at
    // the top runs over the negated values, so that its upper arrow raises it.
    if (bar->property("upwards").toBool()) {
        bar->setRange(-s.high, -s.low);
        bar->setValue(-s.value);
    } else {
        bar->setRange(s.low, s.high);
        bar->setValue(s.value);
    }
    refreshBarText(bar);
}

frmConf::frmConf(QWidget* parent) : FormBase(QStringLiteral("frmConf"), parent)
{
    messages().setBusy(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    gEditAccepted = false;
    gCancelled = false;
    session_.begin(gEdit.Kind, gEdit.Code);

    auto* pages = new QHBoxLayout;
    for (int page = 0; page < 3; ++page) {
        QWidget* built = page != session_.page() ? new QWidget(this)
                         : page == kLimitsPage   ? buildLimitsPage()
                         : page == kColorsPage   ? buildColorsPage()
                                                 : buildTaskSizesPage();
        built->setObjectName(QStringLiteral("pctConf(%1)").arg(page));
        built->setVisible(page == session_.page());
        pages->addWidget(built);
    }
    pages->addWidget(buildButtons());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pages);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    LoadForm(kHelpContexts[session_.page()]);
    switch (session_.page()) {
    case kLimitsPage: LoadConfLimits(); break;
    case kColorsPage: LoadConfColors(); break;
    default: LoadConfFontAndLines(); break;
    }
    messages().setBusy(false);
}

QWidget* frmConf::buildButtons()
{
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("pctButtons"));
    auto* ok = new QPushButton(strip);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(strip);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* help = new QPushButton(strip);
    help->setObjectName(QStringLiteral("cmdHelp"));
    connect(ok, &QPushButton::clicked, this, &frmConf::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &frmConf::cmdCancel_Click);
    auto* column = new QVBoxLayout(strip);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(ok);
    column->addWidget(cancel);
    column->addStretch();
    column->addWidget(help);
    return strip;
}

QScrollBar* frmConf::addBar(QLineEdit*& box, const QString& boxName, const QString& barName, bool upwards,
                            bool tolerance)
{
    box = new QLineEdit(this);
    box->setObjectName(boxName);
    box->setReadOnly(true);
    box->setFixedWidth(64);
    auto* bar = new QScrollBar(Qt::Vertical, this);
    bar->setObjectName(barName);
    bar->setProperty("upwards", upwards);
    bar->setProperty("tolerance", tolerance);
    bar->setProperty("box", QVariant::fromValue<QObject*>(box));
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setFixedSize(17, box->sizeHint().height());
    bar->setFocusPolicy(Qt::NoFocus);
    connect(bar, &QScrollBar::valueChanged, this, [bar] { refreshBarText(bar); });
    return bar;
}

QWidget* frmConf::buildLimitsPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    lblLimits_ = namedLabel(QStringLiteral("lblLimits"), page);
    QFont bold = lblLimits_->font();
    bold.setBold(true);
    lblLimits_->setFont(bold);
    grid->addWidget(lblLimits_, 0, 0, 1, 7);

    for (int i = 0; i < 6; ++i) {
        Label0_[size_t(i)] = namedLabel(QStringLiteral("Label0(%1)").arg(i), page);
        // Bars 4 and 5 hold exponents: up makes the tolerance larger.
        VScroll0_[size_t(i)] = addBar(Text0_[size_t(i)], QStringLiteral("Text0(%1)").arg(i),
                                      QStringLiteral("VScroll0(%1)").arg(i), i < 4, i >= 4);
        Text0_[size_t(i)]->setParent(page);
        VScroll0_[size_t(i)]->setParent(page);
        grid->addWidget(Label0_[size_t(i)], 1 + i, 0);
        auto* pair = new QHBoxLayout;
        pair->setSpacing(0);
        pair->addWidget(Text0_[size_t(i)]);
        pair->addWidget(VScroll0_[size_t(i)]);
        pair->addStretch();
        grid->addLayout(pair, 1 + i, 1);
    }
    chkSQP_ = new QCheckBox(page);
    chkSQP_->setObjectName(QStringLiteral("chkSQP"));
    grid->addWidget(chkSQP_, 7, 0, 1, 2);
    lblQXB_ = namedLabel(QStringLiteral("lblQXB"), page);
    lblQEB_ = namedLabel(QStringLiteral("lblQEB"), page);
    cboQXB_ = new QComboBox(page);
    cboQXB_->setObjectName(QStringLiteral("cboQXB"));
    cboQEB_ = new QComboBox(page);
    cboQEB_->setObjectName(QStringLiteral("cboQEB"));
    grid->addWidget(lblQXB_, 8, 0);
    grid->addWidget(cboQXB_, 8, 1);
    grid->addWidget(lblQEB_, 9, 0);
    grid->addWidget(cboQEB_, 9, 1);

    // The capacity limits of the task record, for reading only.
    const char* names[] = {"NNmax", "NEmax", "NAmax", "NUEmax"};
    for (int i = 0; i < 4; ++i) {
        lblMaxCaption_[size_t(i)] = namedLabel(QStringLiteral("lbl%1").arg(QLatin1String(names[i])), page);
        lblMaxValue_[size_t(i)] = valueLabel(QStringLiteral("lbl%1").arg(QLatin1String(names[i])) + QLatin1Char('1'),
                                             page);
        lblMaxValue_[size_t(i)]->setMinimumWidth(64);
        lblMaxValue_[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (i < 3)
            setBackground(lblMaxValue_[size_t(i)], kPanelColour);
        grid->addWidget(lblMaxCaption_[size_t(i)], 1 + i, 3);
        grid->addWidget(lblMaxValue_[size_t(i)], 1 + i, 4);
    }
    lblFLimit_ = namedLabel(QStringLiteral("lblFLimit"), page);
    cboFLimit_ = new QComboBox(page);
    cboFLimit_->setObjectName(QStringLiteral("cboFLimit"));
    grid->addWidget(lblFLimit_, 5, 3);
    grid->addWidget(cboFLimit_, 5, 4);
    lblStatusMax_ = namedLabel(QStringLiteral("lblStatusMax"), page);
    lblStatusMax_->setText(QStringLiteral("Task-specific max status for export to any target"));
    lblStatusMax_->setWordWrap(true);
    txtStatusMax_ = new QLineEdit(page);
    txtStatusMax_->setObjectName(QStringLiteral("txtStatusMax"));
    KeyFieldFilter::install(txtStatusMax_, KeyFieldKind::Number);
    grid->addWidget(lblStatusMax_, 6, 3, 2, 1);
    grid->addWidget(txtStatusMax_, 6, 4);
    lblExport_ = namedLabel(QStringLiteral("lblExport"), page);
    txtExport_ = new QLineEdit(page);
    txtExport_->setObjectName(QStringLiteral("txtExport"));
    KeyFieldFilter::install(txtExport_, [](int key, const QString&) { return FilterExportPrefixKey(key); });
    grid->addWidget(lblExport_, 8, 3);
    grid->addWidget(txtExport_, 8, 4);
    grid->setColumnMinimumWidth(2, 24);

    auto* storage = new QGridLayout;
    const StorageRow history = addStorageRow(storage, 0, page, {"lblHistorian", "lblHistorian2", "cmdHistorian",
                                                               "lblHistTp", "lblError"});
    lblHistorian_ = history.caption;
    lblHistorian2_ = history.value;
    cmdHistorian_ = history.button;
    lblHistTp_ = history.kind;
    lblError_ = history.error;
    connect(cmdHistorian_, &QPushButton::clicked, this, &frmConf::cmdHistorian_Click);
    const StorageRow target = addStorageRow(storage, 1, page, {"lblTarget", "lblTarget2", "cmdTarget", "lblTargTp",
                                                              "lblTrgError"});
    lblTarget_ = target.caption;
    lblTarget2_ = target.value;
    cmdTarget_ = target.button;
    lblTargTp_ = target.kind;
    lblTrgError_ = target.error;
    connect(cmdTarget_, &QPushButton::clicked, this, &frmConf::cmdTarget_Click);
    storage->setColumnStretch(4, 1);
    grid->addLayout(storage, 10, 0, 1, 5);
    grid->setRowMinimumHeight(10, 64);
    return page;
}

void frmConf::DescForm()
{
    setWindowTitle(session_.taskMode() ? GetFormCaption(true, false) : GetProgramCaption());
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("cmdOK")))
        ok->setToolTip(GetText(22));
    if (auto* cancel = findChild<QPushButton*>(QStringLiteral("cmdCancel")))
        cancel->setToolTip(GetText(23));
    if (auto* help = findChild<QPushButton*>(QStringLiteral("cmdHelp")))
        help->setToolTip(GetText(962));
    switch (session_.page()) {
    case kLimitsPage: DescLimits(); break;
    case kColorsPage: DescColors(); break;
    default: DescTaskSizes(); break;
    }
}

void frmConf::DescLimits()
{
    lblLimits_->setText(session_.taskMode() ? GetText(954) + QStringLiteral(" (") + session_.fileName() + u')'
                                            : GetText(942) + QStringLiteral(" (VORAN.CFG)"));
    const int captions[] = {171, 172, 173, 2010};
    for (int i = 0; i < 4; ++i)
        Label0_[size_t(i)]->setText(GetText(captions[i]));
    Label0_[4]->setText(QStringLiteral("EpsA (1E-14)"));
    Label0_[5]->setText(QStringLiteral("EpsR (1E-4)"));
    chkSQP_->setText(GetText(2014));
    lblQXB_->setText(GetText(174));
    lblQEB_->setText(GetText(175));
    lblHistorian_->setText(GetText(2254) + u':');
    setHistoryCaption();
    lblError_->setText(GetText(1303));
    cmdHistorian_->setToolTip(GetText(1310));
    lblTarget2_->setText(GetText(2138));
    const TargetCheck target = IsTarget2Defined(session_.target2);
    if (target.defined) {
        lblTarget2_->setText(session_.target2);
        lblTargTp_->setText(target.kindText);
    }
    lblTarget2_->setProperty("tag", session_.target2);
    lblTarget_->setText(GetText(1510) + QStringLiteral(" 2:"));
    lblTarget_->setToolTip(QStringLiteral("(back-up) "));
    cmdTarget_->setToolTip(GetText(1571));
    lblExport_->setText(GetText(2259) + u':');
    lblFLimit_->setText(GetText(2329));
    const int maxCaptions[] = {180, 181, 182, 185};
    for (int i = 0; i < 4; ++i)
        lblMaxCaption_[size_t(i)]->setText(GetText(maxCaptions[i]));
}

void frmConf::setHistoryCaption()
{
    lblHistorian2_->setText(session_.historySource.isEmpty() ? kAccessHistory : session_.historySource);
    lblHistorian2_->setProperty("tag", session_.historySource);
}

void frmConf::LoadConfLimits()
{
    const bool task = session_.taskMode();
    const bool admin = session_.administrator();
    SetSettingsBar(VScroll0_[0], CapacityBar(gCfg.FractMax, 20));
    SetSettingsBar(VScroll0_[1], CapacityBar(gCfg.IncidMax, 50));
    SetSettingsBar(VScroll0_[2], ClampedBar(gCfg.IterMax, 1, 254));
    SetSettingsBar(VScroll0_[3], ClampedBar(gCfg.SQP, 1, 3));
    SetSettingsBar(VScroll0_[4], ToleranceBar(gCfg.EpsA, 1e-14, 10, 18));
    SetSettingsBar(VScroll0_[5], ToleranceBar(gCfg.EpsR, 1e-4, 1, 9));
    VScroll0_[0]->setEnabled(!task);
    VScroll0_[1]->setEnabled(!task);
    VScroll0_[4]->setEnabled(admin);
    VScroll0_[5]->setEnabled(admin);
    if (admin) {
        gSolver.EPSA = std::pow(10.0, -SettingsBarValue(VScroll0_[4]));
        gSolver.EPSR = std::pow(10.0, -SettingsBarValue(VScroll0_[5]));
    }
    chkSQP_->setChecked(gCfg.SQPD >= 1);
    fillNumberChoice(cboQXB_, ConvergenceChoices(), gCfg.QXB);
    fillNumberChoice(cboQEB_, ConvergenceChoices(), gCfg.QEB);
    if (task) {
        double limit = 0;
        TryParseNumber(gCfg.FLimit, limit);
        fillNumberChoice(cboFLimit_, ZeroFlowChoices(), limit);
    }
    cboFLimit_->setEnabled(task);
    txtStatusMax_->setText(task && gCfg.StatusMax > 0 ? CStrNumber(gCfg.StatusMax) : QString());
    for (int i = 0; i < 6; ++i) {
        QLineEdit* box = Text0_[size_t(i)];
        setBackground(box, VScroll0_[size_t(i)]->isEnabled() ? Qt::white : kPanelColour);
    }
    txtExport_->setText(task ? gTaskData.ExportPrefix : QString());
    txtExport_->setEnabled(admin && task);
    cmdTarget_->setEnabled(admin && task);
    cmdHistorian_->setEnabled(admin);
    txtStatusMax_->setEnabled(admin && task);
    setBackground(txtExport_, txtExport_->isEnabled() ? Qt::white : kPanelColour);
    setBackground(txtStatusMax_, txtStatusMax_->isEnabled() ? Qt::white : kPanelColour);
    if (!admin) {
        setBackground(lblHistorian2_, kPanelColour);
        setBackground(lblTarget2_, kPanelColour);
    }
    const int limits[] = {gLimits.MaxNodes, gLimits.MaxStreams, gLimits.MaxExchangers, gLimits.MaxEquations};
    for (int i = 0; i < 4; ++i)
        lblMaxValue_[size_t(i)]->setText(QString::number(limits[i]));
    lblHistTp_->clear();
    if (!session_.historySource.isEmpty()) {
        // A configured server history is named by its kind whether or not it
        // answers now; one that does not answer is marked.
        QString message;
        if (!ConnectSqlHistory(QStringLiteral("SQL"), session_.historySource, message))
            lblError_->show();
        lblHistTp_->setText(historyKindText(session_.historySource));
    }
    if (!session_.target2.isEmpty()) {
        const TargetCheck target = IsTarget2Defined(session_.target2);
        if (!target.defined) {
            lblTrgError_->setText(target.message);
            lblTrgError_->show();
        }
    }
}

void frmConf::cmdHistorian_Click()
{
    if (!session_.administrator()) {
        Beep();
        return;
    }
    if (!PickFromList(PickCode::SQL, lblHistorian2_->property("tag").toString()))
        return;
    lblError_->hide();
    const QString pick = gSelection.Id.trimmed();
    if (pick.isEmpty()) {
        session_.historySource.clear();
        lblHistTp_->clear();
        setHistoryCaption();
        return;
    }
    if (pick.compare(session_.historySource, Qt::CaseInsensitive) == 0)
        return;
    QString message;
    if (!ConnectSqlHistory(QStringLiteral("SQL"), pick, message)) {
        Beep();
        const MsgAnswer answer = MsgBox(message + u'\n' + GetText(326), MsgButtons::YesNo, MsgIcon::Question,
                                        GetText(1799) + u':', 1);
        if (answer != MsgAnswer::Yes) {
            gSelection.Id.clear();
            if (!session_.historySource.isEmpty())
                lblError_->show();
            return;
        }
    }
    session_.historySource = pick;
    setHistoryCaption();
    lblHistTp_->setText(historyKindText(pick));
}

void frmConf::targetError(const QString& text)
{
    Beep();
    MsgBox(GetText(800).toUpper() + u'\n' + text, MsgButtons::Ok, MsgIcon::Critical, lblTarget_->text());
}

void frmConf::clearTarget2()
{
    session_.target2.clear();
    lblTarget2_->setProperty("tag", QString());
    lblTarget2_->setText(GetText(2138));
}

void frmConf::showTarget2()
{
    if (session_.target2.isEmpty())
        return;
    lblTarget2_->setText(session_.target2);
    if (session_.target2.compare(gTask.Target.trimmed(), Qt::CaseInsensitive) == 0) {
        targetError(GetText(1510) + QStringLiteral("  =  ") + GetText(1510) + QStringLiteral(" 2  !"));
        clearTarget2();
        lblTargTp_->clear();
    }
}

void frmConf::cmdTarget_Click()
{
    if (!session_.administrator() || !session_.taskMode()) {
        Beep();
        return;
    }
    if (gTask.Target.trimmed().isEmpty()) {
        Beep();
        MsgBox(GetText(800).toUpper() + QStringLiteral("\n\n") + GetFormCaption(false, false) + u'\n' +
                   GetText(1145) + QStringLiteral(".\n\n") + GetText(1507),
               MsgButtons::Ok, MsgIcon::Critical, lblTarget_->text());
        return;
    }
    if (!PickFromList(PickCode::ETStar, session_.target2))
        return;
    lblTrgError_->hide();
    lblTargTp_->clear();
    const QString pick = gSelection.Id.trimmed();
    if (pick.isEmpty()) {
        clearTarget2();
        return;
    }
    if (pick.compare(session_.target2, Qt::CaseInsensitive) != 0) {
        const TargetCheck check = IsTarget2Defined(pick);
        lblTrgError_->setText(check.message);
        if (!check.defined) {
            gSelection.Id.clear();
            if (!session_.target2.isEmpty())
                lblTrgError_->show();
            targetError(check.message);
            return;
        }
        session_.target2 = pick;
        lblTarget2_->setProperty("tag", pick);
        lblTargTp_->setText(check.kindText);
    }
    showTarget2();
}

bool frmConf::SaveConfLimits()
{
    LimitsInput in;
    in.fractMax = SettingsBarValue(VScroll0_[0]);
    in.incidMax = SettingsBarValue(VScroll0_[1]);
    in.iterMax = SettingsBarValue(VScroll0_[2]);
    in.sqp = SettingsBarValue(VScroll0_[3]);
    in.epsaExponent = SettingsBarValue(VScroll0_[4]);
    in.epsrExponent = SettingsBarValue(VScroll0_[5]);
    in.sqpDefault = chkSQP_->isChecked();
    in.qxb = cboQXB_->currentText();
    in.qeb = cboQEB_->currentText();
    in.zeroFlow = cboFLimit_->currentText();
    in.statusMax = txtStatusMax_->text();
    in.exportPrefix = txtExport_->text();
    in.historySource = session_.historySource;
    in.target2 = session_.target2;
    return session_.saveLimits(in);
}

void frmConf::cmdOK_Click()
{
    // OK closes the dialog even when a write failed: the error has been shown.
    switch (session_.page()) {
    case kLimitsPage: SaveConfLimits(); break;
    case kColorsPage: SaveConfColors(); break;
    default: SaveConfFontsAndLines(); break;
    }
    accept();
}

void frmConf::cmdCancel_Click()
{
    if (session_.page() == kColorsPage)
        session_.cancelColors();
    reject();
}

void frmConf::done(int result)
{
    session_.close();
    FormBase::done(result);
    gCancelled = result != QDialog::Accepted;
}

bool frmConf::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && session_.page() == kColorsPage) {
        for (int i = 0; i < int(Label1_.size()); ++i)
            if (watched == Label1_[size_t(i)]) {
                Label1_Click(i);
                return true;
            }
    }
    return FormBase::eventFilter(watched, event);
}

}  // namespace voran
