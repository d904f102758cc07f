#pragma once
// The date and hour dialog frmDate: a year with four step buttons, twelve
// month buttons, thirty-one day buttons, twenty-four hour buttons and a
// minute row, under the system clock and the date and time set so far.
// Buttons that lead into the future or off the grid of balancing periods are
// grey, the choice green. It reads and answers a DateDialogIO request.

#include "ui/main/dialogs/date_chooser.h"
#include "ui/main/form_base.h"

#include <QList>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace voran {

class frmDate : public FormBase {
    Q_OBJECT
public:
    // now gives the clock (the system's by default; tests fix it).
    explicit frmDate(DateDialogIO& request, QWidget* parent = nullptr, std::function<double()> now = {});
    const DateChooser& chooser() const { return *chooser_; }

protected:
    void DescForm() override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    QPushButton* SmallButton(const QString& name, const QString& caption, QWidget* parent);
    void ShowState();
    void Tick();
    void Ok();

    DateDialogIO& request_;
    std::function<double()> now_;
    std::unique_ptr<DateChooser> chooser_;
    bool activated_ = false;
    QLabel* lblDateAct_ = nullptr;
    QLabel* lblDateAct1_ = nullptr;
    QLabel* lblHourAct1_ = nullptr;
    QLabel* lblDate_ = nullptr;
    QLabel* lblDate1_ = nullptr;
    QLabel* lblHour1_ = nullptr;
    QLabel* lblYear_ = nullptr;
    QLabel* lblMon_ = nullptr;
    QLabel* lblDay_ = nullptr;
    QLabel* lblHour_ = nullptr;
    QLabel* lblMinutes_ = nullptr;
    QWidget* pctHour_ = nullptr;
    QPushButton* cmdYear_ = nullptr;
    QPushButton* cmdMinutes_ = nullptr;
    QPushButton* cmdStep_[4] = {};
    QPushButton* cmdStepM_[4] = {};
    QPushButton* cmdMon_[12] = {};
    QPushButton* cmdDay_[31] = {};
    QPushButton* cmdHour_[25] = {};
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QTimer* timer_ = nullptr;
};

// Registers frmDate (it answers gDateDialog) and makes it the dialog of the
// program's date prompts.
void registerDateDialog();

}  // namespace voran
