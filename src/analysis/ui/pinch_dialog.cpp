/*
 * Shows the modal pinch analysis form, in which the user sets the temperature difference at the
 * pinch and picks the networks to analyse. The rules live in model_: the constructor loads it and
 * ShowState copies its state into the widgets, while Start passes the choices and the typed text
 * back to it together with a writer for the workbook. TextEdited keeps the text field to the shape
 * of a number as it is typed. If the model has nothing to choose, the form closes itself with a
 * message right after it appears. The form is opened by name, so registerAnalysisForms has to run
 * before ShowPinchDialog.
 */
#include "analysis/ui/pinch_dialog.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "ui/main/named_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace voran {

namespace {

constexpr int kHelpContext = 166;

// Hands the results to the pinch workbook.
class WorkbookWriter : public PinchResultWriter {
public:
    // The model sees only the writer interface, which keeps workbook code out of it. The writer is
    // a local of Start, so the model must not hold on to it after the call.
    void WritePinchResults(const pinch::PinchResult& result) override { DeliverPinchResults(result); }
};

// A text on the way to a number: sign, digits, one decimal point, exponent.
bool isValueText(const QString& text)
{
    // Accepts unfinished input, or typing would be blocked halfway: an empty text, "-", "." and
    // "5e-" all pass, while "1.2.3" and "5x" do not. A match is therefore no proof that the text
    // parses as a number.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]*\\.?[0-9]*([eE][+-]?[0-9]*)?$"));
    return pattern.match(text).hasMatch();
}

}  // namespace

frmPinch::frmPinch(QWidget* parent) : FormBase(QStringLiteral("frmPinch"), parent)
{
    // DescForm puts both units into its captions, so they are fetched before the form is set up.
    temperatureUnit_ = GetKindUnit(QuantityCode::T, true);
    energyUnit_ = GetKindUnit(QuantityCode::HF, true);
    BuildForm();
    LoadForm(kHelpContext);
    // The state must be loaded before ShowState copies it, and the widgets must exist by then.
    model_.Load();
    ShowState();
}

void frmPinch::BuildForm()
{
    // This call replaces the whole set of window flags, so a title bar button not named here does
    // not appear.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);

    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    lblT_ = NamedLabel(body, "lblT");
    txtT_ = new QLineEdit(body);
    txtT_->setObjectName(QStringLiteral("txtT"));
    txtT_->setMaxLength(8);
    txtT_->setText(QStringLiteral("10"));
    // Gives TextEdited a valid text to fall back on if the very first edit is refused.
    keptText_ = txtT_->text();
    lblU_ = NamedLabel(body, "lblU");
    grid->addWidget(lblT_, 0, 0);
    grid->addWidget(txtT_, 0, 1);
    grid->addWidget(lblU_, 0, 2);

    fraW_ = new QGroupBox(body);
    fraW_->setObjectName(QStringLiteral("fraW"));
    auto* net = new QGridLayout(fraW_);
    chkE_ = new QCheckBox(fraW_);
    chkE_->setObjectName(QStringLiteral("chkE"));
    chkN_ = new QCheckBox(fraW_);
    chkN_->setObjectName(QStringLiteral("chkN"));
    lblMinT_ = NamedLabel(fraW_, "lblMinT");
    lblSumQ_ = NamedLabel(fraW_, "lblSumQ");
    lblMinTE_ = NamedLabel(fraW_, "lblMinTE");
    lblSumQE_ = NamedLabel(fraW_, "lblSumQE");
    lblMinTN_ = NamedLabel(fraW_, "lblMinTN");
    lblSumQN_ = NamedLabel(fraW_, "lblSumQN");
    for (QLabel* l : {lblMinT_, lblSumQ_, lblMinTE_, lblSumQE_, lblMinTN_, lblSumQN_})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    net->addWidget(lblMinT_, 0, 1);
    net->addWidget(lblSumQ_, 0, 2);
    net->addWidget(chkE_, 1, 0);
    net->addWidget(lblMinTE_, 1, 1);
    net->addWidget(lblSumQE_, 1, 2);
    net->addWidget(chkN_, 2, 0);
    net->addWidget(lblMinTN_, 2, 1);
    net->addWidget(lblSumQN_, 2, 2);
    net->setColumnMinimumWidth(1, 90);
    net->setColumnMinimumWidth(2, 110);
    grid->addWidget(fraW_, 1, 0, 1, 3);

    auto* pctButtons = new QWidget(this);
    pctButtons->setObjectName(QStringLiteral("pctButtons"));
    auto* buttons = new QVBoxLayout(pctButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    cmdStart_ = NamedButton(pctButtons, buttons, "cmdStart");
    cmdHelp_ = NamedButton(pctButtons, buttons, "cmdHelp");
    cmdClose_ = NamedButton(pctButtons, buttons, "cmdClose");
    buttons->addStretch(1);
    // Pressing Enter in the text field starts the analysis.
    cmdStart_->setDefault(true);

    auto* outer = new QHBoxLayout(this);
    outer->addWidget(body, 1);
    outer->addSpacing(12);
    outer->addWidget(pctButtons);
    // Ties the window to its layout's size hint. The user cannot resize it, yet it still adapts
    // when captions or results change the space needed.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdStart_, &QPushButton::clicked, this, &frmPinch::Start);
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited reports only what the user types. TextEdited can therefore call setText itself
    // without being called again.
    connect(txtT_, &QLineEdit::textEdited, this, &frmPinch::TextEdited);
}

void frmPinch::DescForm()
{
    setWindowTitle(QStringLiteral("Pinch Analysis"));
    lblT_->setText(QStringLiteral("Delta T at Pinch"));
    lblU_->setText(temperatureUnit_);
    fraW_->setTitle(QStringLiteral("What network:"));
    // The ampersand marks the shortcut letter, here Alt+E, so a changed caption must not reuse the
    // letter of another control.
    chkE_->setText(QStringLiteral("Heat &exchangers"));
    chkN_->setText(QStringLiteral("Heat &nodes"));
    lblMinT_->setText(QStringLiteral("Real dT") + temperatureUnit_);
    lblSumQ_->setText(QStringLiteral("Sum Q") + energyUnit_);
    cmdStart_->setText(QStringLiteral("&Start"));
    cmdHelp_->setText(QStringLiteral("&Help"));
    cmdClose_->setText(QStringLiteral("&Close"));
}

void frmPinch::ShowState()
{
    const PinchDialogState& s = model_.state();
    chkE_->setEnabled(s.exchangersEnabled);
    chkE_->setChecked(s.exchangersChecked);
    chkN_->setEnabled(s.nodesEnabled);
    chkN_->setChecked(s.nodesChecked);
    lblMinTE_->setText(s.minDtExchangers);
    lblSumQE_->setText(s.sumQExchangers);
    lblMinTN_->setText(s.minDtNodes);
    lblSumQN_->setText(s.sumQNodes);
    cmdStart_->setEnabled(s.startEnabled);
}

void frmPinch::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // activated_ is set only on the way to closing, so a second show event cannot queue the
    // message twice.
    if (activated_ || !model_.nothingToChoose())
        return;
    activated_ = true;
    // Nothing to offer: the form goes once it has been shown.
    QTimer::singleShot(0, this, [this] {
        hide();
        ShowError(PinchDialogModel::nothingToChooseText(), windowTitle());
        reject();
    });
}

void frmPinch::TextEdited(const QString& text)
{
    QString value = text;
    // A decimal comma is taken as a point: "12,5" becomes "12.5". The length stays the same, which
    // is why the caret can go back to its old place below.
    value.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!isValueText(value.trimmed())) {
        // The caret already stands behind the refused character. Typing x after "10" puts it at 3;
        // one step back gives 2, the end of the restored "10". The lower limit of 0 and the length
        // of the kept text hold it in range.
        const int caret = std::max(0, txtT_->cursorPosition() - 1);
        txtT_->setText(keptText_);
        txtT_->setCursorPosition(std::min(caret, int(keptText_.size())));
        return;
    }
    if (value != text) {
        const int caret = txtT_->cursorPosition();
        txtT_->setText(value);
        txtT_->setCursorPosition(caret);
    }
    // Reached only by accepted input, so keptText_ always holds a text that passed the check.
    keptText_ = value;
}

void frmPinch::Start()
{
    WorkbookWriter writer;
    const std::optional<pinch::PinchResult> result =
        model_.start(chkE_->isChecked(), chkN_->isChecked(), txtT_->text(), writer);
    // Without a result there is nothing to report, and the form stays open for another try.
    if (!result)
        return;
    const QString message = PinchDialogModel::resultMessage(*result);
    if (!message.isEmpty())
        ShowInfo(message, windowTitle());
}

void ShowPinchDialog()
{
    // The name must be spelled exactly as in registerAnalysisForms, since it is the only link to
    // the form.
    messages().showModal(QStringLiteral("frmPinch"));
}

void registerAnalysisForms()
{
    registerModalForm(QStringLiteral("frmPinch"), [] {
        // A new form is built for each showing, so the temperature difference starts at 10 again
        // and the model is loaded afresh from the current task.
        frmPinch form(QApplication::activeWindow());
        form.exec();
    });
}

}  // namespace voran
