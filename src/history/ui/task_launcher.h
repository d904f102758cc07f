#pragma once
// The launcher of the error-management application, frmHistTp ("Management
// of Errors"): the tasks of the configured shared history that have changes
// of measurement types still to restore, one line each (name and folder)
// below the insert line, which brings another task in. "Start updating types?" opens the chosen task's
// type-change editor and saves the task after OK; a task whose changes are
// all restored leaves the list. Closing the launcher ends the application.
// Opened modally by the name "frmHistTp".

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
    // "Start updating types?" for the chosen line.
    void ManageTaskTypes();
    // The insert line: a task file chosen, test-run and analysed at the
    // gross-error level 0.1; its suspects go to the elimination window.
    void InsertTask();

protected:
    void DescForm() override;

private:
    void FillTaskBox();
    // The task's history must be the launcher's; `back` words the question for
    // a listed task, otherwise for one being brought in.
    bool ProperHistory(const HistoryTaskEntry& task, const QString& intro, const QString& title, bool back);
    void removeLine(int line);
    void openManual();
    QString titleText() const;

    QString historyId_;
    QString pendingError_;
    QList<HistoryTaskEntry> tasks_;
    QLabel* lblTitle_;
    QLabel* lblData_;
    QLabel* lblHeader_;
    QLabel* lblUserName_;
    QLabel* lblRank_;
    QLabel* lblAdministration_;
    QComboBox* cboTask_;
    QPushButton* imgCalc_;
    QPushButton* cmdHelp_;
    QPushButton* cmdClose_;
};

// Shows the launcher modally.
void ShowTaskLauncher();

}  // namespace voran
