#pragma once
// The settings dialog frmConf. The caller puts the page into gEdit.Kind and,
// for the open task's own settings, the task's name into gEdit.Code; an empty
// name edits the program configuration CONF/VORAN.CFG. Only the chosen page
// is shown:
//  0  limits: capacity limits, solver settings, the zero-flow limit, the
//     task's export prefix and maximum status, the history storage and the
//     backup export target;
//  1  the flowsheet colours and the default drawing sizes of the program;
//  2  the drawing sizes of the open task.
// gCancelled is false after OK. The program settings that OK writes take
// effect at the next start of the program.

#include "ui/equations/selection/pick_codes.h"
#include "ui/main/dialogs/settings_logic.h"
#include "ui/main/form_base.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace voran {

class frmConf : public FormBase {
    Q_OBJECT
public:
    explicit frmConf(QWidget* parent = nullptr);

    const SettingsSession& session() const { return session_; }

    // The handlers a user reaches through the buttons and swatches.
    void cmdHistorian_Click();
    void cmdTarget_Click();
    void Label1_Click(int index);

protected:
    void DescForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // Building the pages.
    QWidget* buildLimitsPage();
    QWidget* buildColorsPage();
    QWidget* buildTaskSizesPage();
    QWidget* buildButtons();
    // A number box with its scroll bar; `upwards` puts the largest value at the top.
    QScrollBar* addBar(QLineEdit*& box, const QString& boxName, const QString& barName, bool upwards, bool tolerance);

    void DescLimits();
    void DescColors();
    void DescTaskSizes();
    void LoadConfLimits();
    void LoadConfColors();
    void LoadConfFontAndLines();
    bool SaveConfLimits();
    bool SaveConfColors();
    bool SaveConfFontsAndLines();
    void cmdOK_Click();
    void cmdCancel_Click();

    void setHistoryCaption();
    void clearTarget2();
    void showTarget2();
    void targetError(const QString& text);

    SettingsSession session_;

    // Page 0.
    std::array<QLineEdit*, 6> Text0_ {};
    std::array<QScrollBar*, 6> VScroll0_ {};
    std::array<QLabel*, 6> Label0_ {};
    QLabel* lblLimits_ = nullptr;
    QCheckBox* chkSQP_ = nullptr;
    QLabel* lblQXB_ = nullptr;
    QLabel* lblQEB_ = nullptr;
    QComboBox* cboQXB_ = nullptr;
    QComboBox* cboQEB_ = nullptr;
    QLabel* lblFLimit_ = nullptr;
    QComboBox* cboFLimit_ = nullptr;
    QLabel* lblStatusMax_ = nullptr;
    QLineEdit* txtStatusMax_ = nullptr;
    QLabel* lblExport_ = nullptr;
    QLineEdit* txtExport_ = nullptr;
    QLabel* lblHistorian_ = nullptr;
    QLabel* lblHistorian2_ = nullptr;
    QPushButton* cmdHistorian_ = nullptr;
    QLabel* lblHistTp_ = nullptr;
    QLabel* lblError_ = nullptr;
    QLabel* lblTarget_ = nullptr;
    QLabel* lblTarget2_ = nullptr;
    QPushButton* cmdTarget_ = nullptr;
    QLabel* lblTargTp_ = nullptr;
    QLabel* lblTrgError_ = nullptr;
    std::array<QLabel*, 4> lblMaxCaption_ {};
    std::array<QLabel*, 4> lblMaxValue_ {};

    // Page 1.
    QLabel* lblColors_ = nullptr;
    std::array<QGroupBox*, 4> Frame1_ {};
    std::array<QLabel*, 13> Label1_ {};
    std::array<QLabel*, 13> Label2_ {};
    std::array<QLineEdit*, 4> Text1_ {};
    std::array<QScrollBar*, 4> VScroll1_ {};
    std::array<QLabel*, 4> Label3_ {};

    // Page 2.
    QLabel* lblFonts_ = nullptr;
    QGroupBox* fraThick_ = nullptr;
    QGroupBox* fraFonts_ = nullptr;
    QLineEdit* txtThick_ = nullptr;
    QScrollBar* vsbThick_ = nullptr;
    QLabel* lblThick_ = nullptr;
    std::array<QLineEdit*, 3> txtFont_ {};
    std::array<QScrollBar*, 3> vsbFont_ {};
    std::array<QLabel*, 3> lblFont_ {};
};

// Shows a modal form that answers in gCancelled; true when it was there and
// not cancelled. gCancelled is left false, as the settings dialog is still open.
bool ShowAnsweringForm(const QString& formName);
// The item picker over a list of that kind with the current item preselected;
// true when an item (possibly none) was taken into gSelection.Id.
bool PickFromList(PickCode kind, const QString& currentId);

// The value a settings scroll bar stands for, and setting its range and value
// (the bars of the dialog keep their own direction).
int SettingsBarValue(const QScrollBar* bar);
void SetSettingsBar(QScrollBar* bar, const BarSetting& setting);

}  // namespace voran
