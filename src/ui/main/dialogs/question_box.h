#pragma once
// The two-button question box frmOkNo: a question with OK and Cancel and an
// optional option box. It reads and answers gQuestion: Answer -1 after OK,
// else 0; Option the option box's state after OK (a negative Option hides
// the box and stays as it was).

#include "ui/main/form_base.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace voran {

class frmOkNo : public FormBase {
    Q_OBJECT
public:
    explicit frmOkNo(QWidget* parent = nullptr);

protected:
    void DescForm() override;

private:
    void Ok();
    QLabel* Label1_ = nullptr;
    QCheckBox* Check1_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

}  // namespace voran
