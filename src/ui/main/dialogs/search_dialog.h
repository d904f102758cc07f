#pragma once
// The search dialog frmLook of the grids: a column to search in and the text
// to look for. It reads and answers gSearch (Column, Text) and answers in
// gLoginCancelled: false after OK, true after Cancel, Escape or the close box.

#include "ui/main/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class frmLook : public FormBase {
    Q_OBJECT
public:
    explicit frmLook(QWidget* parent = nullptr);

protected:
    void DescForm() override;

private:
    void ChooseColumn(int index);
    void Ok();
    QLabel* Label1_ = nullptr;
    QLabel* Label2_ = nullptr;
    QComboBox* Combo1_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QList<int> columnOfEntry_;
};

}  // namespace voran
