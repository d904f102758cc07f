#include "ui/main/dialogs/login_dialog.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "startup/startup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kMaxAttempts = 3;

void endTheProgram()
{
    ShutdownApplication();
    EndProgram(1);
}

std::function<void()>& giveUpHandler()
{
    static std::function<void()> handler = endTheProgram;
    return handler;
}

QLineEdit* box(const char* name, bool password, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (password) {
        edit->setEchoMode(QLineEdit::Password);
    } else {
        QFont bold = edit->font();
        bold.setBold(true);
        edit->setFont(bold);
    }
    edit->setMinimumWidth(150);
    return edit;
}

}  // namespace

void frmPass::setGiveUpHandler(std::function<void()> handler)
{
    giveUpHandler() = handler ? std::move(handler) : endTheProgram;
}

frmPass::frmPass(QWidget* parent) : FormBase(QStringLiteral("frmPass"), parent), mode_(gPasswordMode == 1 ? 1 : 0)
{
    messages().setBusy(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    gLoginCancelled = true;

    fraPass_ = new QGroupBox(this);
    fraPass_->setObjectName(QStringLiteral("fraPass"));
    lblName_ = new QLabel(fraPass_);
    lblName_->setObjectName(QStringLiteral("lblName"));
    lblPass_ = new QLabel(fraPass_);
    lblPass_->setObjectName(QStringLiteral("lblPass"));
    txtName_ = box("txtName", false, fraPass_);
    txtPass_ = box("txtPass", true, fraPass_);
    auto* grid = new QGridLayout(fraPass_);
    grid->addWidget(lblName_, 0, 0);
    grid->addWidget(txtName_, 0, 1);
    grid->addWidget(lblPass_, 1, 0);
    grid->addWidget(txtPass_, 1, 1);

    fraNewPass_ = new QGroupBox(this);
    fraNewPass_->setObjectName(QStringLiteral("fraNewPass"));
    lblNewPass1_ = new QLabel(fraNewPass_);
    lblNewPass1_->setObjectName(QStringLiteral("lblNewPass1"));
    lblNewPass2_ = new QLabel(fraNewPass_);
    lblNewPass2_->setObjectName(QStringLiteral("lblNewPass2"));
    txtNewPass1_ = box("txtNewPass1", true, fraNewPass_);
    txtNewPass2_ = box("txtNewPass2", true, fraNewPass_);
    auto* grid2 = new QGridLayout(fraNewPass_);
    grid2->addWidget(lblNewPass1_, 0, 0);
    grid2->addWidget(txtNewPass1_, 0, 1);
    grid2->addWidget(lblNewPass2_, 1, 0);
    grid2->addWidget(txtNewPass2_, 1, 1);

    cmdOK_ = new QPushButton(this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel_ = new QPushButton(this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();
    // Why a password change is asked for right after the login.
    lblReason_ = new QLabel(this);
    lblReason_->setObjectName(QStringLiteral("lblReason"));
    lblReason_->setVisible(changing() && gPasswordChangeRequired);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblReason_);
    layout->addWidget(fraPass_);
    layout->addWidget(fraNewPass_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtName_, txtPass_);
    setTabOrder(txtPass_, txtNewPass1_);
    setTabOrder(txtNewPass1_, txtNewPass2_);
    setTabOrder(txtNewPass2_, cmdOK_);
    setTabOrder(cmdOK_, cmdCancel_);
    for (QLineEdit* e : {txtName_, txtPass_, txtNewPass1_, txtNewPass2_})
        e->installEventFilter(this);
    // User IDs are upper case as they are typed.
    connect(txtName_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int at = txtName_->cursorPosition();
        txtName_->setText(text.toUpper());
        txtName_->setCursorPosition(at);
    });
    connect(cmdOK_, &QPushButton::clicked, this, &frmPass::Ok);
    connect(cmdCancel_, &QPushButton::clicked, this, [this] {
        gLoginCancelled = true;
        reject();
    });

    if (changing())
        SetPasswordStep(0);
    else
        fraNewPass_->hide();
    txtName_->setEnabled(!changing());
    LoadForm(changing() ? 71 : 70);
    messages().setBusy(false);
}

void frmPass::DescForm()
{
    setWindowTitle(GetText(changing() ? 1453 : 1455));
    fraPass_->setTitle(GetText(changing() ? 1456 : 1450) + u':');
    lblName_->setText(GetText(1451));
    lblPass_->setText(GetText(1452));
    fraNewPass_->setTitle(GetText(1453) + u':');
    lblNewPass1_->setText(GetText(1454) + QStringLiteral(" 1"));
    lblNewPass2_->setText(GetText(1454) + QStringLiteral(" 2"));
    if (changing()) {
        txtPass_->setToolTip(GetText(1448));
        txtNewPass1_->setToolTip(GetText(1422));
        txtNewPass2_->setToolTip(GetText(1423));
    }
    lblReason_->setText(GetText(9522));
    cmdOK_->setText(GetText(616));
    cmdCancel_->setText(GetText(619));
}

void frmPass::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (changing()) {
        txtName_->setText(gUser.Id);
        txtPass_->clear();
        txtNewPass1_->clear();
        txtNewPass2_->clear();
        txtPass_->setFocus();
    } else {
        txtName_->setText(GetLoginUserName().trimmed().toUpper());
        txtPass_->clear();
        (txtName_->text().isEmpty() ? txtName_ : txtPass_)->setFocus();
    }
}

void frmPass::SetPasswordStep(int step)
{
    const bool newPart = step == -1;
    for (QWidget* w : std::initializer_list<QWidget*> {fraNewPass_, lblNewPass1_, lblNewPass2_, txtNewPass1_, txtNewPass2_})
        w->setEnabled(newPart);
    for (QWidget* w : std::initializer_list<QWidget*> {lblPass_, txtPass_})
        w->setEnabled(!newPart);
    txtName_->setEnabled(false);
}

bool frmPass::CheckLogin()
{
    if (++attempts_ > kMaxAttempts) {
        ShowError(GetText(1426) + QLatin1Char('\n') + GetText(1425));
        reject();
        giveUpHandler()();
        return false;
    }
    const QString id = txtName_->text().trimmed().toUpper();
    QString rights;
    switch (CheckUserLogin(id, txtPass_->text(), rights)) {
    case LoginCheck::NoDatabase:
        Beep();
        return false;
    case LoginCheck::DamagedDatabase:
        ShowError(UsersFileDamagedText());
        return false;
    case LoginCheck::UnknownUser:
        ShowError(GetText(1434) + QStringLiteral(" !"));
        txtName_->setFocus();
        return false;
    case LoginCheck::WrongPassword:
        ShowError(GetText(1435) + QStringLiteral(" !"));
        txtPass_->setFocus();
        return false;
    case LoginCheck::Ok:
        break;
    }
    // A user whom this login replaces is logged out; a password change is
    // no logout.
    if (!changing() && !gUser.Id.isEmpty())
        WriteLoginLogbook(GetText(1656, 0) + QStringLiteral(": "));
    gUser.Id = id;
    gUser.Rights = rights;
    gUser.Password.clear();  // never kept
    gLoginCancelled = false;
    return true;
}

void frmPass::Ok()
{
    if (!changing()) {
        if (CheckLogin())
            accept();
        return;
    }
    if (txtPass_->isEnabled()) {
        if (!CheckLogin()) {
            txtPass_->setFocus();
            return;
        }
        gLoginCancelled = true;  // not done until the new password is stored
    }
    attempts_ = 0;
    const QString first = txtNewPass1_->text().trimmed().toUpper();
    if (first.isEmpty()) {
        ShowError(GetText(1447) + QStringLiteral(" !"));
        SetPasswordStep(-1);
        txtNewPass1_->setFocus();
        return;
    }
    if (txtNewPass2_->text().trimmed().toUpper() != first) {
        ShowError(GetText(1445) + QStringLiteral(" !"));
        SetPasswordStep(-1);
        txtNewPass1_->setFocus();
        return;
    }
    if (!SetUserPassword(txtName_->text(), first)) {
        Beep();
        return;
    }
    gPasswordChangeRequired = false;
    gLoginCancelled = false;
    accept();
}

bool frmPass::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtName_) {
                txtPass_->setEnabled(true);
                txtPass_->setFocus();
            } else if (watched == txtPass_) {
                if (CheckLogin()) {
                    if (changing()) {
                        gLoginCancelled = true;
                        SetPasswordStep(-1);
                        txtNewPass1_->setFocus();
                    } else {
                        accept();
                    }
                }
            } else if (watched == txtNewPass1_) {
                txtNewPass2_->setFocus();
            } else if (watched == txtNewPass2_) {
                Ok();
            }
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    return FormBase::eventFilter(watched, event);
}

}  // namespace voran
