#pragma once
// The heat-transfer coefficient wizard frmHTC2: for a heat stream between two
// heat nodes (hot side at its start, cold side at its end) the equation
// heat flow - HTC x area x mean temperature difference = 0, from the four
// terminal temperatures, the area, the pass arrangement and the HTC
// variable. Answers in slot 1 of gUdeDraft.

#include "ui/equations/wizards/equation_wizard.h"

#include <QHash>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace voran {

class frmHTC2 : public EquationWizard {
    Q_OBJECT
public:
    explicit frmHTC2(QWidget* parent = nullptr);

    QString AcceptData() override;

protected:
    bool DataOK() override;
    void DescForm() override;
    // Enter in the area moves on to the passes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The streams of a node into the in and out boxes, their temperatures
    // into the temperature boxes.
    void FillSide(int node, QComboBox* in, QComboBox* out, QComboBox* tempIn, QComboBox* tempOut);
    void StreamClicked(QComboBox* stream, QComboBox* temperature, QLabel* value);
    void TemperatureClicked(QComboBox* temperature, QLabel* value);
    void ShowTemperature(QComboBox* temperature, QLabel* value);

    int nodeA_ = 0;
    int nodeB_ = 0;
    // The temperature variable that the heat node assigns to each stream.
    QHash<QString, QString> streamTemperature_;

    QGroupBox* fraSchema_;
    QGroupBox* fraConstruct_;
    QGroupBox* fraDifference_;
    QGroupBox* fraHTC_;
    QLabel* lblSN1_;
    QLabel* lblSN2_;
    QLabel* lblHot_;
    QLabel* lblCold_;
    QLabel* lblHotTempIn_;
    QLabel* lblHotTempOut_;
    QLabel* lblColdTempIn_;
    QLabel* lblColdTempOut_;
    QLabel* lblHeatFlux_;
    QLabel* lblHeatFlux2_;
    QLabel* lblHeatDuty_;
    QLabel* lblHeatDuty2_;
    QLabel* lblArea_;
    QLabel* lblPasses_;
    QLabel* lblHTC_;
    QComboBox* cboHotIn_;
    QComboBox* cboHotOut_;
    QComboBox* cboColdIn_;
    QComboBox* cboColdOut_;
    QComboBox* cboHotTempIn_;
    QComboBox* cboHotTempOut_;
    QComboBox* cboColdTempIn_;
    QComboBox* cboColdTempOut_;
    QLabel* lblHotTempIn2_;
    QLabel* lblHotTempOut2_;
    QLabel* lblColdTempIn2_;
    QLabel* lblColdTempOut2_;
    QLineEdit* txtArea_;
    QComboBox* cboPasses_;
    QRadioButton* optDifference0_;
    QRadioButton* optDifference1_;
    QLineEdit* txtHTC_;
    QPushButton* cmdHTC_;
    QPushButton* cmdHTC2_;
};

}  // namespace voran
