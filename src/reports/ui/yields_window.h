#pragma once
// The yields dialog (frmYld), opened modally from Task > Yields: page 0
// computes the yields of the chosen macronodes over chosen days into a new
// workbook, page 1 lists, opens and deletes the yields workbooks, page 2
// edits the macronode definitions (the task's yield groups). Definition
// edits change the task at once; they are kept when Save was pressed, and
// closing without Save puts the task back after a question.

#include "core/task/task.h"
#include "reports/manager/report_manager.h"
#include "reports/yields/yields.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace voran {

class frmYld : public QDialog {
    Q_OBJECT
public:
    explicit frmYld(QWidget* parent = nullptr);

    void ShowPage(int page);
    // Fills the date list of page 0 from the day list gHistDates and
    // empties the period labels.
    void ShowDays();
    int CurrentPage() const { return page_; }
    // The folder of the workbooks: the user's or the shared YIELD folder.
    QString BooksFolder() const;
    // What the create page asks for, from its lists and options.
    YieldRequest Request() const;
    // The services of a run; tests put in their own reader and answers.
    YieldServices& Services() { return services_; }
    // The path of the workbook the last run wrote.
    const QString& LastWorkbook() const { return lastWorkbook_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildCreatePage();
    QWidget* BuildViewPage();
    QWidget* BuildDefinitionsPage();
    void DescForm();
    void ChangeTab(int page);
    void SetRepButtons();
    void SetButtons();
    void ListBooks(int page);
    void ListMembers();
    void SetRepDates();
    void CreateReports();
    void OpenWorkbook();
    void DeleteWorkbook();
    // Page 2.
    void ChooseGroup();
    int CurrentGroup();
    void AddNode();
    void RemoveNode();
    void MoveNode(int step);
    void NameYieldGroup();
    void RemoveYieldGroup();
    void FillGroupCombo(const QString& select);
    void FillMemberList(int group, int selectRow);
    void SaveDefinitions();

    TaskModel baseline_;
    ReportManager periods_; // the period of chosen days, as the report manager makes it
    YieldServices services_;
    QString lastWorkbook_;
    int page_ = 0;
    bool public_ = false;
    bool busy_ = false;
    int memberGroup_ = 0; // the group the member list shows

    QTabWidget* tabYld_ = nullptr;
    QLabel* status_ = nullptr;
    // Page 0.
    QLabel* lblPath0_ = nullptr;
    QRadioButton* optPrivate_ = nullptr;
    QRadioButton* optPublic_ = nullptr;
    QListWidget* lstGroups_ = nullptr;
    QListWidget* lstNodes_ = nullptr;
    QListWidget* lstDates_ = nullptr;
    QLabel* lblOpening2_ = nullptr;
    QLabel* lblClosing2_ = nullptr;
    QRadioButton* optPeriod_ = nullptr;
    QRadioButton* optClosingDay_ = nullptr;
    QCheckBox* chkMeasured_ = nullptr;
    // Page 1.
    QLabel* lblPath1_ = nullptr;
    QListWidget* lstBooks_ = nullptr;
    // Page 2.
    QTreeWidget* lvwTag_ = nullptr;
    QComboBox* cboGroup_ = nullptr;
    QListWidget* lstMembers_ = nullptr;
    QPushButton* cmdAdd_ = nullptr;
    QPushButton* cmdRemove_ = nullptr;
    QPushButton* cmdUp_ = nullptr;
    QPushButton* cmdDown_ = nullptr;
    // The buttons beside the pages.
    QPushButton* cmdNew_ = nullptr;
    QPushButton* cmdEdit_ = nullptr;
    QPushButton* cmdDeleteBook_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
};

// Registers frmYld (page of gEdit.Kind).
void registerYieldForms();

} // namespace voran
