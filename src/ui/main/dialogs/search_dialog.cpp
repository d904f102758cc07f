#include "ui/main/dialogs/search_dialog.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "ui/main/window_helpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace voran {

frmLook::frmLook(QWidget* parent) : FormBase(QStringLiteral("frmLook"), parent)
{
    messages().setBusy(true);
    gLoginCancelled = true;
    Label1_ = new QLabel(this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label2_ = new QLabel(this);
    Label2_->setObjectName(QStringLiteral("Label2"));
    Combo1_ = new QComboBox(this);
    Combo1_->setObjectName(QStringLiteral("Combo1"));
    Text1_ = new QLineEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setMinimumWidth(220);
    // The buttons are a control array: 0 OK, 1 Cancel.
    cmdOK_ = new QPushButton(this);
    cmdOK_->setObjectName(IndexedName("Command1", 0));
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(this);
    cmdCancel_->setObjectName(IndexedName("Command1", 1));

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1_, 0, 0);
    layout->addWidget(Combo1_, 0, 1);
    layout->addWidget(Label2_, 1, 0);
    layout->addWidget(Text1_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addSpacing(int(400 / TwipsPerPixelX()));
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();
    layout->addLayout(buttons, 2, 0, 1, 2);
    setTabOrder(Text1_, cmdOK_);
    setTabOrder(cmdOK_, cmdCancel_);
    setTabOrder(cmdCancel_, Combo1_);

    for (int i = 0; i < gSearch.Columns.size(); ++i) {
        if (gSearch.Columns.at(i).trimmed().isEmpty())
            continue;
        Combo1_->addItem(gSearch.Columns.at(i));
        columnOfEntry_.append(i);
    }
    const int chosen = columnOfEntry_.indexOf(gSearch.Column);
    Combo1_->setCurrentIndex(chosen >= 0 ? chosen : (columnOfEntry_.isEmpty() ? -1 : 0));
    ChooseColumn(Combo1_->currentIndex());
    connect(Combo1_, &QComboBox::activated, this, &frmLook::ChooseColumn);
    // Enter in the text acts as OK through the default button.
    connect(cmdOK_, &QPushButton::clicked, this, &frmLook::Ok);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    LoadForm(73);
    Text1_->setFocus();
    messages().setBusy(false);
}

void frmLook::DescForm()
{
    setWindowTitle(GetText(1437));
    Label1_->setText(GetText(1501) + QStringLiteral(" :"));
    Label2_->setText(GetText(1502) + QStringLiteral(" :"));
    cmdOK_->setText(GetText(616));
    cmdCancel_->setText(GetText(619));
}

void frmLook::ChooseColumn(int index)
{
    const int column = columnOfEntry_.value(index, -1);
    const int maxLength = column >= 0 ? gSearch.MaxLengths.value(column) : 0;
    Text1_->setMaxLength(maxLength > 0 ? maxLength : 32767);
}

void frmLook::Ok()
{
    gSearch.Column = columnOfEntry_.value(Combo1_->currentIndex(), gSearch.Column);
    gSearch.Text = Text1_->text();
    gLoginCancelled = false;
    accept();
}

}  // namespace voran
