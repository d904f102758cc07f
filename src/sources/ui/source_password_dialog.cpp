#include "sources/ui/source_password_dialog.h"

#include "core/messages/messages.h"
#include "ui/main/form_base.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace voran {

namespace {

// The register keeps the cipher of at most this many characters.
constexpr int kMaxPasswordLength = 20;

QLineEdit* passwordBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(kMaxPasswordLength);
    box->setMinimumWidth(220);
    return box;
}

}  // namespace

SourcePasswordDialog::SourcePasswordDialog(const QString& title, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSrcPassword"));
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* form = new QFormLayout(this);
    txtPassword_ = passwordBox(this, "txtPassword");
    txtRepeat_ = passwordBox(this, "txtRepeat");
    form->addRow(GetText(9962), txtPassword_);
    form->addRow(GetText(9963), txtRepeat_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(CommonOkCaption(), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(CommonCancelCaption(), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &SourcePasswordDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SourcePasswordDialog::reject);
    form->addRow(buttons);
}

QString SourcePasswordDialog::password() const
{
    return txtPassword_->text();
}

void SourcePasswordDialog::accept()
{
    if (txtPassword_->text() != txtRepeat_->text()) {
        MsgBox(GetText(9964), MsgButtons::Ok, MsgIcon::Exclamation, windowTitle());
        txtRepeat_->clear();
        txtRepeat_->setFocus();
        return;
    }
    QDialog::accept();
}

}  // namespace voran
