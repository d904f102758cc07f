#pragma once
// The what-if application's window frmQiR ("What-if? Module"): the model
// task, its variant and the data source of the queries, the editors of the
// influencing and influenced variables, and the start of the queries window
// frmQiR3. Its work is WhatIfLauncher; the window lays it out.
//
// Started as the application (the "qir" personality) it is the program's only
// window, modeless, and closing it ends the program. Opened from the main
// window ("frmQiR" by name) it is modal, and everything it changed of the
// program is given back when it closes (WhatIfHostState).

#include "scenarios/ui/whatif_launcher.h"
#include "ui/main/form_base.h"

#include "core/task/task.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace voran {

class EditorStatusBar;
class StatusPanels;

class frmQiR : public FormBase {
    Q_OBJECT
public:
    // How the window lives: as the application, or over the main window.
    enum class Life { Application, OverMainWindow };

    explicit frmQiR(Life life, QWidget* parent = nullptr);

    // The load: the task of gTaskFile, else the first of the list of tasks
    // last used, else the file dialog (three times at most). False when no
    // task was chosen: the window is then not to be shown.
    bool load();

    const WhatIfLauncher& launcher() const { return launcher_; }
    // The status of the end: 0, or 1 when the window closed because its task
    // could not be read.
    int exitStatus() const { return exitStatus_; }
    StatusPanels* statusPanels() const;

    // The commands.
    void cmdTask_Click();
    void cmdAllTask_Click();
    void cmdVari_Click();
    void cmdData_Click();
    void cmdInputs_Click();
    void cmdOutputs_Click();
    void cmdCalc_Click();
    void cmdAbout_Click();
    void cmdHelp_Click();
    void imgLogin_Click();

    void done(int result) override;

protected:
    void DescForm() override;
    void showEvent(QShowEvent* event) override;

private:
    void SelectTask();
    void UpdateForm();
    void SetButtons();
    void showTexts();
    // A refusal of a check: the beep and the warning box; true when refused.
    bool refused(const QString& text) const;
    bool permitted() const;
    void openTable(const QString& form);
    void showDeferredMessage();

    Life life_;
    WhatIfLauncher launcher_;
    TaskModel savedTask_;
    FlowsheetLayout savedLayout_;
    StatusPanels* previousCaller_ = nullptr;
    int exitStatus_ = 0;
    bool unloaded_ = false;

    QLabel* lblTitle_;
    QGroupBox* fraModel_;
    QGroupBox* fraAdministration_;
    QGroupBox* fraCalculations_;
    QLabel* lblTaskCaption_;
    QLabel* lblTask_;
    QLabel* lblVariCaption_;
    QLabel* lblVari_;
    QLabel* lblKind_;
    QLabel* lblDataCaption_;
    QLabel* lblData_;
    QLabel* lblUser_;
    QLabel* lblUserName_;
    QLabel* lblRights_;
    QLabel* lblRank_;
    QPushButton* cmdTask_;
    QPushButton* cmdAllTask_;
    QPushButton* cmdVari_;
    QPushButton* cmdData_;
    QPushButton* cmdInputs_;
    QPushButton* cmdOutputs_;
    QPushButton* imgCalc_;
    QPushButton* cmdCalc_;
    QPushButton* imgLogin_;
    QPushButton* cmdAbout_;
    QPushButton* cmdHelp_;
    QPushButton* cmdClose_;
    EditorStatusBar* sbrStatus_;
};

// Starts the what-if application: frmQiR shown modeless, the program ending
// when it closes. True also when no task was chosen: the program then ends as
// soon as its event loop runs.
bool ShowWhatIfApplication();

// Registers frmQiR as the modal form the main window opens.
void registerWhatIfWindow();

}  // namespace voran
