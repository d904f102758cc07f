#pragma once
// The Monte Carlo dialog frmMonte: the run counts on offer with the time each
// would take, the SQP options, the perturbation factor, Start, Interrupt and
// the progress of an analysis, the history box and the trends of the stored
// runs. The analysis itself is RunMonteCarlo; the dialog writes its Monte
// Carlo file (task@MC.MCA) and shows it. The task, the solutions and every
// run flag are as before once an analysis ends; after the trends the task
// is the one whose data the user took, else as before.

#include "ui/main/form_base.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace voran {

struct MonteCarloChoice;

// The list lines: the count right-aligned ending in column 9, "|" in column
// 18 and from column 20 the count times the last solve's duration as
// hh:nn:ss, or language text 2034 while that is not known; 100 characters.
// A daily task offers counts up to 2000, any other up to 20000.
QList<int> MonteCarloRunCounts(int balancingPeriod);
QString MonteCarloListLine(int count, double secondsPerRun);

class frmMonte : public FormBase {
    Q_OBJECT
public:
    explicit frmMonte(QWidget* parent = nullptr);
    bool running() const { return running_; }
    // The path of the Monte Carlo file of the last analysis.
    const QString& monteCarloFile() const { return mcaPath_; }

protected:
    void DescForm() override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildForm();
    void FillList();
    void UpdateButtons();
    void EnableSettings(bool enabled);
    // Every control that Start takes, read at once.
    MonteCarloChoice ReadChoice() const;
    void RunMonte();
    // The history set-up dialog in its trend mode on the stored runs.
    void ViewMonteTrends();

    QString ownName_, folder_, mcaPath_, logPath_;
    QList<int> counts_;
    bool running_ = false;
    bool stop_ = false;
    QLabel* Label1_ = nullptr;
    QLabel* Label2_ = nullptr;
    QLabel* Label3_ = nullptr;
    QListWidget* List1_ = nullptr;
    QCheckBox* chkQuadratic_ = nullptr;
    QLabel* lblSQP_ = nullptr;
    QComboBox* cboSQP_ = nullptr;
    QLabel* lblPerturb_ = nullptr;
    QComboBox* cboPerturb_ = nullptr;
    QCheckBox* chkDatabase_ = nullptr;
    QProgressBar* ProgressBar1_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* cmdStart_ = nullptr;
    QPushButton* cmdStop_ = nullptr;
    QPushButton* cmdTrend_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

// Shows frmMonte modally on the loaded task (through the program's modal
// forms, so that a test can answer it).
void ShowMonteCarloDialog();
void registerMonteCarloForm();

}  // namespace voran
