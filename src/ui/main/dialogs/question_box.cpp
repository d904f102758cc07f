#include "ui/main/dialogs/question_box.h"

#include "core/messages/messages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace voran {

frmOkNo::frmOkNo(QWidget* parent) : FormBase(QStringLiteral("frmOkNo"), parent)
{
    messages().setBusy(true);
    Label1_ = new QLabel(this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setWordWrap(true);
    Label1_->setMinimumWidth(320);
    QFont font = Label1_->font();
    font.setPointSizeF(10);
    font.setBold(false);
    Label1_->setFont(font);
    Check1_ = new QCheckBox(this);
    Check1_->setObjectName(QStringLiteral("Check1"));
    cmdOK_ = new QPushButton(this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1_);
    layout->addWidget(Check1_);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setTabOrder(cmdOK_, cmdCancel_);

    connect(cmdOK_, &QPushButton::clicked, this, &frmOkNo::Ok);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    gQuestion.Answer = 0;
    LoadForm(1);
    cmdOK_->setFocus();
    messages().setBusy(false);
}

void frmOkNo::DescForm()
{
    setWindowTitle(gQuestion.Title);
    Label1_->setText(gQuestion.Lines.value(0));
    Check1_->setVisible(gQuestion.Option >= 0);
    Check1_->setText(GetText(21));
    Check1_->setChecked(gQuestion.Option > 0);
    cmdOK_->setText(gQuestion.OkCaption);
    cmdCancel_->setText(gQuestion.NoCaption);
}

void frmOkNo::Ok()
{
    gQuestion.Answer = -1;
    if (gQuestion.Option >= 0)
        gQuestion.Option = Check1_->isChecked() ? 1 : 0;
    accept();
}

}  // namespace voran
