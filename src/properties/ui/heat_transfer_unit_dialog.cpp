#include "properties/ui/heat_transfer_unit_dialog.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "properties/ui/dialog_buttons.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/window_helpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kHelpContext = 145;

QString T(int n) { return GetText(n); }

QLabel* AddLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QComboBox* AddList(QWidget* parent, const char* name)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setMinimumContentsLength(8);
    return list;
}

void Fill(QComboBox* list, const QString& quantity)
{
    list->clear();
    for (const UnitListRow& row : GetUnitList(quantity))
        list->addItem(row.unit);
    list->setCurrentIndex(-1);
}

void Select(QComboBox* list, const QString& unit)
{
    list->setCurrentIndex(list->findText(unit.trimmed(), Qt::MatchFixedString));
}

}  // namespace

frmHTC::frmHTC(QWidget* parent) : FormBase(QStringLiteral("frmHTC"), parent)
{
    const BusyPointer busy;
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    txtHRate_ = new QLineEdit(this);
    txtHRate_->setObjectName(QStringLiteral("txtHRate"));
    txtHRate_->setReadOnly(true);
    txtHRate_->setFocusPolicy(Qt::NoFocus);
    // Locked: it only shows what the lists compose.
    QPalette locked = txtHRate_->palette();
    locked.setColor(QPalette::Base, locked.color(QPalette::Window));
    txtHRate_->setPalette(locked);
    cboHeat_ = AddList(this, "cboHeat");
    cboTime_ = AddList(this, "cboTime");
    cboLeng_ = AddList(this, "cboLeng");
    cboTemp_ = AddList(this, "cboTemp");

    auto* grid = new QGridLayout;
    grid->addWidget(AddLabel(this, "lblHRate"), 0, 0);
    grid->addWidget(txtHRate_, 0, 1);
    int row = 1;
    const std::pair<const char*, QComboBox*> lists[] = {
        {"lblHeat", cboHeat_}, {"lblTime", cboTime_}, {"lblLeng", cboLeng_}, {"lblTemp", cboTemp_}};
    for (const auto& [label, list] : lists) {
        grid->addWidget(AddLabel(this, label), row, 0);
        grid->addWidget(list, row, 1);
        ++row;
        connect(list, &QComboBox::activated, this, [this] {
            if (!gBusy)
                ShowComposed();
        });
    }
    grid->setColumnMinimumWidth(1, 180);
    grid->setVerticalSpacing(8);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(AddDialogButtons(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(findChild<QPushButton*>(QStringLiteral("cmdOK")), &QPushButton::clicked, this, &frmHTC::cmdOK_Click);
    connect(findChild<QPushButton*>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, &frmHTC::reject);

    gCancelled = false;
    Set_Units();
    LoadForm(kHelpContext);
}

void frmHTC::DescForm()
{
    setWindowTitle(T(154) + QStringLiteral(": ") + T(1583));
    const std::pair<const char*, int> labels[] = {
        {"lblHRate", 1290}, {"lblHeat", 819}, {"lblTime", 813}, {"lblLeng", 763}, {"lblTemp", 760}};
    for (const auto& [name, text] : labels)
        findChild<QLabel*>(QLatin1String(name))->setText(T(text));
    const std::pair<const char*, int> tips[] = {{"cmdOK", 22}, {"cmdCancel", 23}, {"cmdHelp", 962}};
    for (const auto& [name, text] : tips)
        findChild<QPushButton*>(QLatin1String(name))->setToolTip(T(text));
}

void frmHTC::Set_Units()
{
    const bool wasBusy = gBusy;
    gBusy = true;
    Fill(cboHeat_, QStringLiteral("H"));
    Fill(cboTime_, QStringLiteral("TM"));
    Fill(cboLeng_, QStringLiteral("L"));
    Fill(cboTemp_, QStringLiteral("T"));
    QComboBox* const lists[] = {cboHeat_, cboTime_, cboLeng_, cboTemp_};
    const QString requested = gSelection.Id.trimmed();
    if (!requested.isEmpty()) {
        const QStringList parts = SplitHtcUnit(requested);
        if (parts.isEmpty()) {
            // Not a unit of four parts: nothing is chosen for the user.
            txtHRate_->clear();
            gBusy = wasBusy;
            return;
        }
        for (int k = 0; k < 4; ++k)
            Select(lists[k], parts[k]);
    } else {
        const TaskUnits& u = gTask.Units;
        QString time;
        SplitUnit(u.FlowRate, time);
        Select(cboHeat_, u.Energy);
        Select(cboTime_, time);
        Select(cboLeng_, u.Length);
        Select(cboTemp_, u.Temperature);
    }
    // A part the lists do not hold falls back to the first unit, and the
    // composed text shows what the lists show.
    for (QComboBox* list : lists)
        if (list->currentIndex() < 0 && list->count() > 0)
            list->setCurrentIndex(0);
    ShowComposed();
    gBusy = wasBusy;
}

QString frmHTC::composedUnit() const
{
    return txtHRate_->text();
}

void frmHTC::ShowComposed()
{
    txtHRate_->setText(CompleteHtcUnit(cboHeat_->currentText(), cboTime_->currentText(), cboLeng_->currentText(),
                                       cboTemp_->currentText()));
}

void frmHTC::cmdOK_Click()
{
    // A list without a unit would give a unit with an empty part.
    for (QComboBox* list : {cboHeat_, cboTime_, cboLeng_, cboTemp_})
        if (list->currentIndex() < 0) {
            Beep();
            list->setFocus();
            return;
        }
    ShowComposed();
    gSelection.Id = ToWattUnit(composedUnit());
    gCancelled = false;
    accept();
}

void frmHTC::reject()
{
    // Cancel, Escape and closing the window all leave the caller's unit as it was.
    gCancelled = true;
    FormBase::reject();
}

void ShowHtcUnitDialog()
{
    frmHTC form(MainWindowWidget());
    form.exec();
}

void registerHtcUnitForm()
{
    registerModalForm(QStringLiteral("frmHTC"), [] { ShowHtcUnitDialog(); });
}

}  // namespace voran
