/*
 * Lets the user choose the variant, the solver switches and the iteration limit, with form_
 * holding the state and the widgets only mirroring it. The constructor builds the widgets, loads
 * form_ and copies it into them; a click on the heat or hydraulic box reads them back so that
 * form_ can work out which dependent controls are enabled. OK reads them back once more and closes
 * the dialog only if form_ accepts the values. The registered opener runs the dialog modally and
 * reports its outcome through gCancelled.
 */
#include "solver/ui/solver_settings_dialog.h"

#include "core/messages/messages.h"
#include "exchange/exchange.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace voran {

namespace {

constexpr int kHelpContext = 22;
// Minimum width of grid column 0; options that depend on the box above them start in column 1 and
// so appear indented.
constexpr int kIndent = 20;

// Button captions use the ampersand to mark the shortcut letter, but a tooltip would show it:
// "&Start" becomes "Start". The parameter is a copy, so the caller's text stays as it is.
QString withoutAmpersands(QString text)
{
    return text.remove(u'&');
}

}  // namespace

// The order matters: the widgets must exist before they receive texts and values, and form_ must
// be loaded before ShowState reads it. While gBusy is set, SwitchClicked returns at once, so
// filling the widgets cannot write half-shown values back into form_.
frmSolver::frmSolver(QWidget* parent) : FormBase(QStringLiteral("frmSolver"), parent)
{
    messages().setBusy(true);
    BuildForm();
    LoadForm(kHelpContext);
    form_.Load(VariantsCanBeCalculated());
    gBusy = true;
    ShowState();
    gBusy = false;
    messages().setBusy(false);
}

// Creates and places the widgets without their texts, which come from DescForm and, for the two
// iteration options, from ShowState.
void frmSolver::BuildForm()
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* pctSolver = new QWidget(this);
    pctSolver->setObjectName(QStringLiteral("pctSolver"));
    auto* grid = new QGridLayout(pctSolver);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnMinimumWidth(0, kIndent);
    // Next free grid row. A call that passes row without the increment leaves the row open for the
    // label that follows, as with cboResidue_ and lblResidue_.
    int row = 0;

    lblVariant_ = new QLabel(pctSolver);
    lblVariant_->setObjectName(QStringLiteral("lblVariant"));
    cboVariant_ = new QComboBox(pctSolver);
    cboVariant_->setObjectName(QStringLiteral("cboVariant"));
    // ID and description stand in fixed columns.
    cboVariant_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cboVariant_->setMinimumWidth(320);
    grid->addWidget(lblVariant_, row++, 0, 1, 4);
    grid->addWidget(cboVariant_, row++, 0, 1, 4);
    grid->setRowMinimumHeight(row++, 6);

    auto check = [pctSolver](const char* name) {
        auto* box = new QCheckBox(pctSolver);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    chkComponents_ = check("chkComponents");
    chkNoNorm_ = check("chkNoNorm");
    chkHeat_ = check("chkHeat");
    chkKinetic_ = check("chkKinetic");
    chkHydraulic_ = check("chkHydraulic");
    chkUsers_ = check("chkUsers");
    chkQuadratic_ = check("chkQuadratic");

    auto list = [pctSolver](const char* name) {
        auto* box = new QComboBox(pctSolver);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    auto note = [pctSolver](const char* name) {
        auto* label = new QLabel(pctSolver);
        label->setObjectName(QLatin1String(name));
        return label;
    };
    cboResidue_ = list("cboResidue");
    lblResidue_ = note("lblResidue");
    cboSQP_ = list("cboSQP");
    lblSQP_ = note("lblSQP");

    grid->addWidget(chkComponents_, row++, 0, 1, 4);
    grid->addWidget(chkNoNorm_, row++, 1, 1, 3);
    grid->addWidget(chkHeat_, row++, 0, 1, 4);
    grid->addWidget(chkKinetic_, row++, 1, 1, 3);
    grid->addWidget(chkHydraulic_, row++, 0, 1, 4);
    grid->addWidget(cboResidue_, row, 1);
    grid->addWidget(lblResidue_, row++, 2, 1, 2);
    grid->addWidget(chkUsers_, row++, 0, 1, 4);
    grid->addWidget(chkQuadratic_, row++, 0, 1, 4);
    grid->addWidget(cboSQP_, row, 1);
    grid->addWidget(lblSQP_, row++, 2, 1, 2);
    grid->setRowMinimumHeight(row++, 6);

    // Radio buttons with the same parent exclude each other in Qt, so both belong in this box;
    // ShowState and ReadControls rely on that and each handle just one of the pair.
    fraIterations_ = new QGroupBox(pctSolver);
    fraIterations_->setObjectName(QStringLiteral("fraIterations"));
    auto* options = new QVBoxLayout(fraIterations_);
    optDefault_ = new QRadioButton(fraIterations_);
    optDefault_->setObjectName(QStringLiteral("optDefault"));
    optTwice_ = new QRadioButton(fraIterations_);
    optTwice_->setObjectName(QStringLiteral("optTwice"));
    options->addWidget(optDefault_);
    options->addWidget(optTwice_);
    grid->addWidget(fraIterations_, row++, 0, 1, 4);
    grid->setColumnStretch(3, 1);

    const ButtonColumn column = MakeButtonColumn(this);
    QWidget* pctButtons = column.panel;
    cmdOK_ = column.ok;
    cmdCancel_ = column.cancel;
    cmdHelp_ = column.help;
    cmdOK_->setDefault(true);

    auto* outer = new QHBoxLayout(this);
    outer->addWidget(pctSolver, 1);
    outer->addSpacing(12);
    outer->addWidget(pctButtons);
    // Keeps the dialog at its size hint, so it grows with longer texts but cannot be resized by
    // the user.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // The clicked signal comes from user action and not from setChecked, so ShowState does not
    // trigger it. The other boxes need no handler because their state is read on OK.
    connect(chkHeat_, &QCheckBox::clicked, this, &frmSolver::SwitchClicked);
    connect(chkHydraulic_, &QCheckBox::clicked, this, &frmSolver::SwitchClicked);
    connect(cmdOK_, &QPushButton::clicked, this, &frmSolver::Ok);
    // Escape and the window's close button also end in reject, so these ways out share the
    // override below.
    connect(cmdCancel_, &QPushButton::clicked, this, &frmSolver::reject);
}

// Sets the texts that do not depend on form_, so it can run without loaded settings.
void frmSolver::DescForm()
{
    lblVariant_->setText(GetText(2059));
    chkComponents_->setText(GetText(920));
    chkNoNorm_->setText(GetText(955));
    chkHeat_->setText(GetText(916));
    chkKinetic_->setText(GetText(1225));
    chkHydraulic_->setText(GetText(917));
    lblResidue_->setText(GetText(922));
    chkUsers_->setText(GetText(1223));
    chkQuadratic_->setText(GetText(921));
    lblSQP_->setText(GetText(2010));
    fraIterations_->setTitle(GetText(1600));
    cmdOK_->setText(GetText(2046));
    cmdOK_->setToolTip(withoutAmpersands(GetText(571)));
    cmdCancel_->setText(GetText(2047));
    cmdCancel_->setToolTip(GetText(23));
    cmdHelp_->setToolTip(GetText(962));
    setWindowTitle(GetFormCaption(false, true) + QStringLiteral(" [") + GetText(944) + u']');
}

// Copies form_ into the widgets. Each list is cleared before it is filled, so a repeated call does
// not double its entries.
void frmSolver::ShowState()
{
    cboVariant_->clear();
    // ReadControls returns the row and not the id stored here, so the rows must keep the order of
    // form_.variants.
    for (const VariantLine& line : form_.variants)
        cboVariant_->addItem(line.text, line.id);
    // Has to follow the filling, because adding the first item to an empty combo box selects that
    // item.
    cboVariant_->setCurrentIndex(form_.variantIndex);
    cboVariant_->setEnabled(form_.variantEnabled);

    // Pairs each box with its own switch. The quadratic option stands apart because form_ keeps it
    // as a plain flag without an enabled state.
    const std::pair<QCheckBox*, const SolverSwitch*> switches[] = {
        {chkComponents_, &form_.components}, {chkNoNorm_, &form_.noNorm},     {chkHeat_, &form_.heat},
        {chkKinetic_, &form_.kinetic},       {chkHydraulic_, &form_.hydraulic}, {chkUsers_, &form_.users}};
    for (const auto& [box, state] : switches) {
        box->setChecked(state->checked);
        box->setEnabled(state->enabled);
    }
    chkQuadratic_->setChecked(form_.quadratic);
    cboResidue_->clear();
    cboResidue_->addItems(form_.residueItems);
    cboResidue_->setCurrentIndex(form_.residueIndex);
    cboResidue_->setEnabled(form_.residueEnabled);
    lblResidue_->setEnabled(form_.residueEnabled);
    cboSQP_->clear();
    cboSQP_->addItems(form_.sqpItems);
    cboSQP_->setCurrentIndex(form_.sqpIndex);
    // The captions show the resulting limits: with iterMax 50 they end in "(50)" and "(100)".
    optDefault_->setText(GetText(1601) + QStringLiteral(" (") + QString::number(form_.iterMax) + u')');
    optTwice_->setText(GetText(1602) + QStringLiteral(" (") + QString::number(2 * form_.iterMax) + u')');
    (form_.twice ? optTwice_ : optDefault_)->setChecked(true);
}

// Reverse of ShowState for the values a user can change; enabled states are not read, since form_
// determines them. A list without a selection gives the index -1.
void frmSolver::ReadControls()
{
    form_.variantIndex = cboVariant_->currentIndex();
    form_.components.checked = chkComponents_->isChecked();
    form_.noNorm.checked = chkNoNorm_->isChecked();
    form_.heat.checked = chkHeat_->isChecked();
    form_.kinetic.checked = chkKinetic_->isChecked();
    form_.hydraulic.checked = chkHydraulic_->isChecked();
    form_.users.checked = chkUsers_->isChecked();
    form_.quadratic = chkQuadratic_->isChecked();
    form_.residueIndex = cboResidue_->currentIndex();
    form_.sqpIndex = cboSQP_->currentIndex();
    form_.twice = optTwice_->isChecked();
}

// Reads all the controls first so that form_ decides from what is on screen. Only the enabled
// states of the residue list, its label and the kinetic box are written back; another control that
// comes to depend on these switches has to be added here.
void frmSolver::SwitchClicked()
{
    if (gBusy)
        return;
    ReadControls();
    form_.UpdateControlStates();
    cboResidue_->setEnabled(form_.residueEnabled);
    lblResidue_->setEnabled(form_.residueEnabled);
    chkKinetic_->setEnabled(form_.kinetic.enabled);
}

void frmSolver::Ok()
{
    // Accept works on form_, so the widgets have to be read first. If it refuses, the dialog stays
    // open with the entries unchanged.
    ReadControls();
    if (!form_.Accept())
        return;
    accept();
}

void frmSolver::reject()
{
    gCancelled = true;
    QDialog::reject();
}

// The dialog is created anew for each opening and therefore loads its settings again each time.
void registerSolverForms()
{
    registerModalForm(QStringLiteral("frmSolver"), [] {
        frmSolver form(QApplication::activeWindow());
        form.exec();
        // Also sets the flag to false after OK, so a cancellation left over from earlier does not
        // carry on.
        gCancelled = form.result() != QDialog::Accepted;
    });
}

}  // namespace voran
