#include "properties/ui/property_call_dialogs.h"

#include "core/messages/messages.h"
#include "properties/ui/dialog_buttons.h"
#include "taskfile/taskfile.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace voran {

namespace {

constexpr int kHelpContext = 146;

QString T(int n) { return GetText(n); }

const char* formName(PropertyCallKind kind)
{
    switch (kind) {
    case PropertyCallKind::Enthalpy:
        return "frmEnth";
    case PropertyCallKind::Entropy:
        return "frmEntro";
    case PropertyCallKind::Density:
        break;
    }
    return "frmDens";
}

const QString kEnabledColour = QStringLiteral("background-color: rgb(237, 254, 214)");
const QString kFormColour = QStringLiteral("background-color: rgb(255, 240, 236)");

}  // namespace

frmPropertyCall::frmPropertyCall(PropertyCallKind kind, QWidget* parent)
    : FormBase(QLatin1String(formName(kind)), parent), kind_(kind)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The rows a method does not use take the form's colour and recede.
    QPalette form = palette();
    form.setColor(QPalette::Window, QColor(255, 240, 236));
    setPalette(form);
    setAutoFillBackground(true);
    lblTitle_ = new QLabel(this);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle_->font();
    bold.setBold(true);
    lblTitle_->setFont(bold);
    auto* grid = new QGridLayout;
    rowF_ = addRow("F");
    rowMF_ = addRow("MF");
    rowT_ = addRow("T");
    rowP_ = addRow("P");
    rowX_ = addRow("X");
    int r = 0;
    for (const Row* row : {&rowF_, &rowMF_, &rowT_, &rowP_, &rowX_}) {
        grid->addWidget(row->label, r, 0);
        grid->addWidget(row->text, r, 1);
        grid->addWidget(row->pick, r, 2);
        ++r;
    }
    lblRemX_ = new QLabel(this);
    lblRemX_->setObjectName(QStringLiteral("lblRemX"));
    grid->addWidget(lblRemX_, r, 1);
    grid->setColumnMinimumWidth(1, 220);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle_);
    layout->addLayout(grid);
    layout->addLayout(AddDialogButtons(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(rowF_.pick, &QPushButton::clicked, this, &frmPropertyCall::cmdF_Click);
    connect(rowMF_.pick, &QPushButton::clicked, this, [this] {
        pickInto(rowMF_, method_.name.compare(QLatin1String("BRINE"), Qt::CaseInsensitive) == 0 ? PickCode::BF
                                                                                                 : PickCode::MFPlus);
    });
    connect(rowT_.pick, &QPushButton::clicked, this, [this] { pickInto(rowT_, PickCode::TStar); });
    connect(rowP_.pick, &QPushButton::clicked, this, [this] { pickInto(rowP_, PickCode::PStar); });
    connect(rowX_.pick, &QPushButton::clicked, this, [this] { pickInto(rowX_, PickCode::XStar); });
    connect(findChild<QPushButton*>(QStringLiteral("cmdOK")), &QPushButton::clicked, this, &frmPropertyCall::cmdOK_Click);
    connect(findChild<QPushButton*>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, &QDialog::reject);

    gCancelled = true;
    // The caller's draft may name the method list.
    pickKind_ = gUdeDraft.Name[0].isEmpty() ? PropertyCallPickKind(kind) : ParsePickCode(gUdeDraft.Name[0]);
    InitObjects();
    LoadForm(kHelpContext);
}

frmPropertyCall::Row frmPropertyCall::addRow(const char* name)
{
    Row row;
    row.label = new QLabel(this);
    row.label->setObjectName(QStringLiteral("lbl") + QLatin1String(name));
    row.text = new QLineEdit(this);
    row.text->setObjectName(QStringLiteral("txt") + QLatin1String(name));
    row.text->setReadOnly(true);
    row.pick = new QPushButton(QStringLiteral("..."), this);
    row.pick->setObjectName(QStringLiteral("cmd") + QLatin1String(name));
    row.pick->setAutoDefault(false);
    row.pick->setFixedWidth(row.pick->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    return row;
}

void frmPropertyCall::DescForm()
{
    setWindowTitle(T(1886) + QStringLiteral(": "));
    const int title = kind_ == PropertyCallKind::Enthalpy ? 1847 : kind_ == PropertyCallKind::Entropy ? 1905 : 1746;
    lblTitle_->setText(T(title) + QStringLiteral(": "));
    rowMF_.label->setText(T(132));
    rowF_.label->setText(T(2091));
    rowT_.label->setText(T(134));
    rowP_.label->setText(T(135));
    rowX_.label->setText(T(136));
    lblRemX_->setText(T(1468));
    for (const Row* row : {&rowF_, &rowMF_, &rowT_, &rowP_, &rowX_})
        row->pick->setToolTip(T(634));
}

void frmPropertyCall::enableRow(Row& row, bool enabled)
{
    row.pick->setEnabled(enabled);
    row.text->setStyleSheet(enabled ? kEnabledColour : kFormColour);
    if (!enabled)
        row.text->clear();
}

void frmPropertyCall::InitObjects()
{
    rowF_.text->setStyleSheet(kEnabledColour);
    for (QWidget* w : {static_cast<QWidget*>(rowMF_.label), static_cast<QWidget*>(rowMF_.text),
                       static_cast<QWidget*>(rowMF_.pick)})
        w->hide();
    enableRow(rowMF_, false);
    for (Row* row : {&rowT_, &rowP_, &rowX_})
        enableRow(*row, false);
    lblRemX_->hide();
}

bool frmPropertyCall::pickInto(Row& row, PickCode kind)
{
    gSelection.Code = kind;
    gSelection.Id = row.text->text();
    gSelection.Text.clear();
    gSelection.ItemIndex = 0;
    gSelection.Option = 0;
    gCancelled = true;
    if (!messages().showModal(QStringLiteral("frmSelec")) || gCancelled) {
        gCancelled = true;
        return false;
    }
    row.text->setText(gSelection.Id);
    gCancelled = true;
    return true;
}

void frmPropertyCall::cmdF_Click()
{
    // A cancelled pick leaves the dialog as it was.
    if (!pickInto(rowF_, pickKind_) || rowF_.text->text().trimmed().isEmpty())
        return;
    method_ = ClassifyPropertyMethod(kind_, rowF_.text->text());
    InitObjects();
    const bool stream = method_.stream;
    for (QWidget* w : {static_cast<QWidget*>(rowMF_.label), static_cast<QWidget*>(rowMF_.text),
                       static_cast<QWidget*>(rowMF_.pick)})
        w->setVisible(stream);
    enableRow(rowMF_, stream);
    enableRow(rowT_, method_.temperature);
    enableRow(rowP_, method_.pressure);
    enableRow(rowX_, method_.wetness);
    lblRemX_->setVisible(method_.optionalWetness && method_.wetness);
}

void frmPropertyCall::cmdOK_Click()
{
    const PropertyCallFields fields {rowMF_.text->text().trimmed(), rowT_.text->text().trimmed(),
                                     rowP_.text->text().trimmed(), rowX_.text->text().trimmed()};
    const int missing = MissingPropertyCallField(method_, fields);
    if (missing != 0) {
        // The error box sounds the signal itself.
        ShowError(T(missing), lblTitle_->text());
        QPushButton* focus = missing == 255 ? rowF_.pick
                             : missing == 59 ? rowMF_.pick
                             : missing == 256 ? rowT_.pick
                             : missing == 257 ? rowP_.pick
                                              : rowX_.pick;
        focus->setFocus();
        return;
    }
    const QString call = BuildPropertyCall(kind_, method_, fields);
    if (call.isEmpty()) {
        Beep();
        return;
    }
    gUdeDraft.Code[0] = call;
    gCancelled = false;
    accept();
}

void ShowPropertyCallDialog(PropertyCallKind kind)
{
    std::unique_ptr<frmPropertyCall> form;
    switch (kind) {
    case PropertyCallKind::Enthalpy:
        form = std::make_unique<frmEnth>(MainWindowWidget());
        break;
    case PropertyCallKind::Entropy:
        form = std::make_unique<frmEntro>(MainWindowWidget());
        break;
    case PropertyCallKind::Density:
        form = std::make_unique<frmDens>(MainWindowWidget());
        break;
    }
    form->exec();
}

void registerPropertyCallForms()
{
    registerModalForm(QStringLiteral("frmEnth"), [] { ShowPropertyCallDialog(PropertyCallKind::Enthalpy); });
    registerModalForm(QStringLiteral("frmEntro"), [] { ShowPropertyCallDialog(PropertyCallKind::Entropy); });
    registerModalForm(QStringLiteral("frmDens"), [] { ShowPropertyCallDialog(PropertyCallKind::Density); });
}

}  // namespace voran
