#pragma once
// The gross-error elimination window frmElim over the suspects that the
// gross-error analysis left in gGridData: the suspects panel (suspect list,
// chosen candidates, Add, Add all, Remove, Remove all) and, in the same
// place, the results panel (the trial runs ranked by QMIN, degrees of
// redundancy, best and previous QMIN). Start, Interrupt, Accept, Back,
// Correlations, Excel, Close and Help below. The window's work is
// GrossErrorElimination; it lays it out and forwards events. Opened modally
// by the name "frmElim"; gGridChanged is -1 afterwards when a candidate was
// accepted.

#include "scenarios/elimination/elimination.h"
#include "solver/solver.h"
#include "ui/main/form_base.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QWidget;

namespace voran {

class frmElim : public FormBase {
    Q_OBJECT
public:
    explicit frmElim(QWidget* parent = nullptr);
    ~frmElim() override;

    GrossErrorElimination& elimination() { return model_; }
    bool resultsShown() const;

    void cmdAdd_Click();
    void cmdAddAll_Click();
    void cmdRemove_Click();
    void cmdRemoveAll_Click();
    void cmdStart_Click();
    void cmdStop_Click();
    void cmdAccept_Click();
    void cmdBack_Click();
    void cmdCorrel_Click();
    void cmdExcel_Click();
    void lstResults_Click();

protected:
    void DescForm() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BuildForm();
    void SetButtons();
    void FillCandidates(int selected);
    void ShowResultsPanel(bool shown);
    // Closing, any way: the suspects handed over and the connections go, the
    // flags are as at open.
    void CloseDown();

    GrossErrorElimination model_;
    ToolRunFlags flagsAtOpen_;
    QWidget* pctSuspects_ = nullptr;
    QWidget* pctResults_ = nullptr;
    QLabel* lblSuspect_ = nullptr;
    QLabel* lblSuspect2_ = nullptr;
    QLabel* lblElim_ = nullptr;
    QLabel* lblResults_ = nullptr;
    QLabel* lblResults2_ = nullptr;
    QLabel* lblResults3_ = nullptr;
    QLabel* lblResults4_ = nullptr;
    QLabel* lblResults5_ = nullptr;
    QLabel* lblResults6_ = nullptr;
    QLabel* lblResults7_ = nullptr;
    QLabel* lblResults8_ = nullptr;
    QLabel* lblResults9_ = nullptr;
    QLabel* sbrElim_ = nullptr;
    QListWidget* lstSuspect_ = nullptr;
    QListWidget* lstSelec_ = nullptr;
    QListWidget* lstResults_ = nullptr;
    QProgressBar* prgElim_ = nullptr;
    QPushButton* cmdAdd_ = nullptr;
    QPushButton* cmdAddAll_ = nullptr;
    QPushButton* cmdRemove_ = nullptr;
    QPushButton* cmdRemoveAll_ = nullptr;
    QPushButton* cmdStart_ = nullptr;
    QPushButton* cmdStop_ = nullptr;
    QPushButton* cmdAccept_ = nullptr;
    QPushButton* cmdBack_ = nullptr;
    QPushButton* cmdCorrel_ = nullptr;
    QPushButton* cmdExcel_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    bool closed_ = false;
};

// Shows frmElim modally over the suspects in gGridData (through the program's
// modal forms, so that a test can answer it).
void ShowGrossErrorElimination();
// Registers frmElim with the program's modal forms.
void registerEliminationForm();

}  // namespace voran
