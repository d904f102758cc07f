#pragma once
// The steam, water and ice calculator window frmH2O. It lays out the controls,
// forwards their events to H2OCalculator and shows what the calculator holds.

#include "properties/ui/h2o_calculator.h"

#include <QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace voran {

class frmH2O : public QDialog {
    Q_OBJECT
public:
    // Opens on the units of the loaded task (gTask).
    explicit frmH2O(QWidget* parent = nullptr);
    frmH2O(const TaskUnits& units, const PressureReference& reference, QWidget* parent = nullptr);

    const H2OCalculator& calculator() const { return calc_; }
    // The folder the export writes into; the print folder unless set.
    void setExportFolder(const QString& folder) { exportFolder_ = folder; }
    // The workbook the last export wrote, empty when none.
    const QString& lastExport() const { return lastExport_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // F1 opens the calculator's help page.
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    struct InputRow {
        QLabel* label = nullptr;
        QLineEdit* text = nullptr;
        QComboBox* unit = nullptr;
        QScrollBar* bar = nullptr;
        QString previous;
    };

    void BuildForm();
    QGroupBox* BuildDataFrame();
    QGroupBox* BuildResultsFrame();
    void ConnectInput(H2OInput input);
    void ShowState();
    void ColourRows();
    void MoveFocusFrom(H2OInput input);
    void ExportResults();

    H2OCalculator calc_;
    bool busy_ = false;
    QString exportFolder_;
    QString lastExport_;
    QLabel* lblTitle_ = nullptr;
    QLabel* lblF_ = nullptr;
    QGroupBox* fraResults_ = nullptr;
    QPushButton* cmdExcel_ = nullptr;
    std::array<QRadioButton*, 3> optF_{};
    std::array<InputRow, kH2OInputCount> rows_;
    std::array<QLabel*, kH2OResultRows> lbL_{};
    std::array<QLabel*, kH2OResultRows> lblV_{};
    std::array<QLabel*, kH2OResultRows> lblU_{};
};

// Shows the calculator modally over parent.
void ShowSteamCalculator(QWidget* parent = nullptr);

}  // namespace voran
