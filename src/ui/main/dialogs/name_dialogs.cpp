#include "ui/main/dialogs/name_dialogs.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/equations.h"
#include "ui/main/key_field_filter.h"
#include "ui/main/window_helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace voran {

namespace {

QString kindCode()
{
    return gNameDialog.KindCode.trimmed().toUpper();
}

// Simulation runs, variants and comments carry free text; every other kind
// names a model item.
bool isFreeTextKind(const QString& kind)
{
    return kind == QLatin1String("HD") || kind == QLatin1String("VARI") || kind == QLatin1String("D")
        || kind == QLatin1String("SIM");
}

int maxLengthOf(int maxChars)
{
    return maxChars > 0 ? maxChars : 32767;
}

QLabel* titleLabel(QWidget* form, int index)
{
    auto* label = new QLabel(form);
    label->setObjectName(IndexedName("Label1", index));
    return label;
}

}  // namespace

ItemNameForm::ItemNameForm(const QString& formName, QWidget* parent) : FormBase(formName, parent)
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    cmdOK_ = new QPushButton(this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdOK_->setAutoDefault(true);
    cmdCancel_ = new QPushButton(this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
}

QString ItemNameForm::fieldKind() const
{
    // A free text keeps its case and blanks: only a model item's name is
    // turned to upper case and loses its blanks.
    return isFreeTextKind(kindCode()) ? QStringLiteral("DESC") : QStringLiteral("NAME");
}

void ItemNameForm::ConnectControls(QLineEdit* nameBox)
{
    nameBox_ = nameBox;
    gEditAccepted = false;
    KeyFieldFilter::install(nameBox, [this](int code, const QString&) { return FilterKeyForField(fieldKind(), code); });
    connect(cmdOK_, &QPushButton::clicked, this, &ItemNameForm::Ok);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [] { gCancelled = true; });
}

void ItemNameForm::WidenForKind(int widthTwips)
{
    const QString kind = kindCode();
    int twips = 0;
    if (kind == QLatin1String("HD") || kind == QLatin1String("VARI"))
        twips = 8000;
    else if (kind == QLatin1String("I"))
        twips = widthTwips;
    if (twips > 0)
        setMinimumWidth(int(twips / TwipsPerPixelX()));
}

void ItemNameForm::Ok()
{
    const QString kind = kindCode();
    const QString name = nameBox_->text().trimmed();
    if (name.isEmpty() && kind != QLatin1String("HD")) {
        ShowEmptyNameError();
        nameBox_->setFocus();
        return;
    }
    if (isFreeTextKind(kind)) {
        gNameDialog.Name = name;
    } else {
        if (!IsNameUnique(name, ParseNameList(kind), gNameDialog.Item, true)) {
            nameBox_->setFocus();
            nameBox_->selectAll();
            return;
        }
        const QString upper = name.toUpper();
        if (upper != gNameDialog.Name.trimmed().toUpper()) {
            gAppState.TaskModified = true;
            gEditAccepted = true;
        }
        gNameDialog.Name = upper;
    }
    gCancelled = false;
    accept();
}

frmName::frmName(QWidget* parent) : ItemNameForm(QStringLiteral("frmName"), parent)
{
    messages().setBusy(true);
    prompt_ = titleLabel(this, 0);
    hint_ = titleLabel(this, 1);
    txtName_ = new QLineEdit(this);
    txtName_->setObjectName(QStringLiteral("txtName"));
    txtName_->setMinimumWidth(int(4935 / TwipsPerPixelX()));

    auto* layout = new QGridLayout(this);
    layout->addWidget(prompt_, 0, 0);
    layout->addWidget(txtName_, 1, 0);
    layout->addWidget(hint_, 2, 0);
    layout->setRowStretch(3, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();
    layout->addLayout(buttons, 0, 1, 4, 1);

    ConnectControls(txtName_);
    LoadForm(1);
    WidenForKind(0);
    txtName_->selectAll();
    txtName_->setFocus();
    messages().setBusy(false);
}

void frmName::DescForm()
{
    setWindowTitle(gNameDialog.Texts.value(0));
    prompt_->setText(gNameDialog.Texts.value(1));
    hint_->setText(gNameDialog.Texts.value(2));
    txtName_->setMaxLength(maxLengthOf(gNameDialog.MaxLength));
    txtName_->setText(gNameDialog.Name);
}

QString frmName::fieldKind() const
{
    // A new variant's name may not hold an apostrophe.
    return kindCode() == QLatin1String("VARI") ? QStringLiteral("DESC2") : ItemNameForm::fieldKind();
}

void frmName::ShowEmptyNameError()
{
    ShowError(GetText(501) + u'\n' + GetText(502), windowTitle());
}

frmRenam::frmRenam(QWidget* parent) : ItemNameForm(QStringLiteral("frmRenam"), parent)
{
    messages().setBusy(true);
    oldTitle_ = titleLabel(this, 0);
    lblOld_ = new QLabel(this);
    lblOld_->setObjectName(QStringLiteral("lblOld"));
    lblOld_->setFrameShape(QFrame::Box);
    lblOld_->setAutoFillBackground(true);
    QPalette palette = lblOld_->palette();
    palette.setColor(QPalette::Window, QColor(0x80, 0xFF, 0xFF));  // light cyan
    lblOld_->setPalette(palette);
    newTitle_ = titleLabel(this, 1);
    txtNew_ = new QLineEdit(this);
    txtNew_->setObjectName(QStringLiteral("txtNew"));
    txtNew_->setMinimumWidth(int(2295 / TwipsPerPixelX()));
    hint_ = titleLabel(this, 2);

    auto* layout = new QGridLayout(this);
    layout->addWidget(oldTitle_, 0, 0);
    layout->addWidget(lblOld_, 1, 0);
    layout->addWidget(newTitle_, 2, 0);
    layout->addWidget(txtNew_, 3, 0);
    layout->addWidget(hint_, 4, 0);
    layout->setRowStretch(5, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();
    layout->addLayout(buttons, 0, 1, 6, 1);
    cmdOK_->setDefault(true);

    ConnectControls(txtNew_);
    LoadForm(1);
    WidenForKind(5000);
    if (txtNew_->isEnabled()) {
        txtNew_->selectAll();
        txtNew_->setFocus();
    }
    messages().setBusy(false);
}

void frmRenam::DescForm()
{
    setWindowTitle(gNameDialog.Texts.value(0));
    oldTitle_->setText(gNameDialog.Texts.value(1));
    newTitle_->setText(gNameDialog.Texts.value(2));
    hint_->setText(gNameDialog.Texts.value(3));
    lblOld_->setText(gNameDialog.Name);
    const int maxChars = gNameDialog.MaxLength;
    txtNew_->setMaxLength(maxLengthOf(maxChars));
    // Without a length limit the box starts with the whole old name.
    txtNew_->setText(maxChars > 0 ? gNameDialog.Name.left(maxChars) : gNameDialog.Name);
    txtNew_->setEnabled(gGuiMode != GuiModeViewOnly && gGuiMode != GuiModeVariant);
}

void frmRenam::ShowEmptyNameError()
{
    ShowError(GetText(423) + u'\n' + GetText(424));
}

}  // namespace voran
