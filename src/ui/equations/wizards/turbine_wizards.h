#pragma once
// The turbine wizards (class frmTurbine): frmTE, the isentropic efficiency of
// the expansion from the input to the output state of a turbine stage, and
// frmStod, Stodola's cone law flow = K x Sqr(Pi x Pi - Po x Po) / Sqr(Ti). One
// form, two faces: the node picked in the user-equation editor offers its
// water and steam streams with the methods and variables of its heat node. The
// text depends on the editor's page (gEdit.Kind). Answers in slot 0 of
// gUdeDraft.

#include "ui/equations/wizards/equation_wizard.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class frmTurbine : public EquationWizard {
    Q_OBJECT
public:
    // stodola: the cone law (frmStod); otherwise the efficiency (frmTE).
    explicit frmTurbine(bool stodola, QWidget* parent = nullptr);

    QComboBox* input(int index) const { return input_[index]; }
    QComboBox* output(int index) const { return output_[index]; }
    QString AcceptData() override;

protected:
    bool DataOK() override;
    void DescForm() override;
    bool emptyTextIsAbsent() const override { return false; }
    bool isTurbineWizard() const override { return true; }
    bool clearsSecondSlot() const override { return false; }

private:
    using Side = std::array<QComboBox*, 5>;
    void Fill(const Side& side, int index, const QStringList& names);
    void Clicked(bool output, int index);
    bool SideOK(bool output);
    // The picker kind of element 2, 3, 4: "T", "P", "X".
    static PickCode GetDstTP(int index);

    bool stodola_;
    int page_ = 1;
    int node_ = 0;
    Side input_ {};
    Side output_ {};
    std::array<QLabel*, 5> label1_ {};
    std::array<QLabel*, 5> label2_ {};
    QGroupBox* fraInput_;
    QGroupBox* fraOutput_;
    QGroupBox* fraCalcul_;
    QGroupBox* fraIdeal_ = nullptr;
    QLineEdit* txtEffic_;
    QPushButton* cmdEffic_;
    QPushButton* cmdEffic2_;
    QLineEdit* txtIdealT_ = nullptr;
    QLineEdit* txtIdealX_ = nullptr;
    QPushButton* cmdIdealT_ = nullptr;
    QPushButton* cmdIdealX_ = nullptr;
};

}  // namespace voran
