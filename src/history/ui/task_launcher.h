#pragma once
// The launcher of the error-management application, frmHistTp ("Management
// of Errors"): the tasks of the configured shared history that have changes
// of measurement types still to restore, one line each (name and folder)
// below the insert line, which brings another task in. "Start updating types?" opens the chosen task's
// type-change editor and saves the task after OK; a task whose changes are
// all restored leaves the list, and the list is read again whenever it drops
// down. The user with full rights may choose another shared history; a user
// with fewer rights may log in as another one. Closing the launcher ends the
// application. Opened modally by the name "frmHistTp".

#include "history/error_management_tasks.h"
#include "ui/main/form_base.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace voran {

class frmHistTp : public FormBase {
    Q_OBJECT
public:
    explicit frmHistTp(QWidget* parent = nullptr);

    // Reads the shared history and its tasks; false (after the message) when
    // no shared history is configured.
    bool load();
    void run();

    QComboBox* taskBox() const { return cboTask_; }
    const QList<HistoryTaskEntry>& tasks() const { return tasks_; }
    QString dataLine() const;
    QString headerLine() const;
    QPushButton* dataButton() const { return cmdData_; }
    QPushButton* registerButton() const { return imgRegister_; }
    QLabel* administrationLabel() const { return lblAdministration_; }
    QLabel* rankLabel() const { return lblRank_; }
    // "Start updating types?" for the chosen line.
    void ManageTaskTypes();
    // The insert line: a task file chosen, test-run and analysed at the
    // gross-error level 0.1; its suspects go to the elimination window.
    void InsertTask();
    // The list read again as it drops down (once the window has been shown):
    // when its tasks differ, the box is refilled and keeps its text.
    void RefreshOnDropDown();
    // "Press to set a data source": another shared history from the picker;
    // its tasks are listed at the next drop-down.
    void ChooseDataSource();
    // "Click to register": the login dialog; the new user and rank are shown.
    void LoginUser();

protected:
    void DescForm() override;
    void showEvent(QShowEvent* event) override;

private:
    void LoadTasks();
    void FillTaskBox();
    // The choice of the shared history only for full rights.
    void SetButtons();
    int lineChars() const;
    // The task's history must be the launcher's; `back` words the question for
    // a listed task, otherwise for one being brought in.
    bool ProperHistory(const HistoryTaskEntry& task, const QString& intro, const QString& title, bool back);
    void removeLine(int line);
    void openManual();
    QString titleText() const;

    QString historyId_;
    QString pendingError_;
    bool activated_ = false;
    QList<HistoryTaskEntry> tasks_;
    QLabel* lblTitle_;
    QLabel* lblData_;
    QLabel* lblHeader_;
    QLabel* lblUserName_;
    QLabel* lblRank_;
    QLabel* lblAdministration_;
    QComboBox* cboTask_;
    QPushButton* cmdData_;
    QPushButton* imgRegister_;
    QPushButton* imgCalc_;
    QPushButton* cmdHelp_;
    QPushButton* cmdClose_;
};

// Shows the launcher modally.
void ShowTaskLauncher();

}  // namespace voran
