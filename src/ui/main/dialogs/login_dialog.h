#pragma once
// The login dialog frmPass: user ID and password to log in (mode 0), or the
// present and a new password of the logged-in user (mode 1). Three failed
// attempts leave it open; the fourth confirmation ends the program. The
// outcome is in gUser and gLoginCancelled.

#include "ui/main/form_base.h"

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class frmPass : public FormBase {
    Q_OBJECT
public:
    explicit frmPass(QWidget* parent = nullptr);

    // What the fourth confirmation does (ends the program; tests replace it).
    static void setGiveUpHandler(std::function<void()> handler);

protected:
    void DescForm() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool CheckLogin();
    void SetPasswordStep(int step);
    void Ok();
    bool changing() const { return mode_ == 1; }

    int mode_ = 0;
    int attempts_ = 0;
    QLabel* lblReason_ = nullptr;
    QGroupBox* fraPass_ = nullptr;
    QGroupBox* fraNewPass_ = nullptr;
    QLabel* lblName_ = nullptr;
    QLabel* lblPass_ = nullptr;
    QLabel* lblNewPass1_ = nullptr;
    QLabel* lblNewPass2_ = nullptr;
    QLineEdit* txtName_ = nullptr;
    QLineEdit* txtPass_ = nullptr;
    QLineEdit* txtNewPass1_ = nullptr;
    QLineEdit* txtNewPass2_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

}  // namespace voran
