#pragma once
// The report manager (frmRep): three pages on a tab strip (creating reports
// from templates over chosen days, viewing and deleting report books,
// configuring templates), each with a private and a public location. The
// controls forward their events to ReportManager. Opened modally from Task >
// Reports and modeless in view mode by the portal start.

#include "reports/manager/report_manager.h"

#include <QDialog>

#include <array>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace voran {

class frmRep : public QDialog {
    Q_OBJECT
public:
    explicit frmRep(QWidget* parent = nullptr);

    ReportManager& manager() { return manager_; }
    // The page shown (0 create, 1 view, 2 templates).
    void ShowPage(int page);
    // Fills the date list of the create page from the day list gHistDates
    // and empties the period labels.
    void ShowDays();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct PageControls {
        QWidget* panel = nullptr;
        QLabel* title = nullptr;
        QLabel* path = nullptr;
        QRadioButton* optPrivate = nullptr;
        QRadioButton* optPublic = nullptr;
        QLabel* lblBooks = nullptr;
        QLabel* lblSheets = nullptr;
        QListWidget* lstBooks = nullptr;
        QListWidget* lstSheets = nullptr;
    };
    void BuildForm();
    QWidget* BuildPage(int page);
    void DescForm();
    void SetRepButtons();
    void FillList(int page);
    void ListSheets();
    void SetRepDates();
    // The two period labels and the caption of the button of the end asked.
    struct PeriodEndTexts {
        QString opening;
        QString closing;
        QString caption;
    };
    PeriodEndTexts ReadPeriodEnds(bool opening) const;
    void AskPeriodEnd(bool opening);
    // Selects the days of the list that the period of the two labels covers.
    void SelectPeriodDays(const QString& opening, const QString& closing);
    void ChangeTab(int page);
    void CreateReports();
    void EditItem();
    void DeleteItem();
    void NewTemplate();
    void CheckTemplate();
    void Exit();
    QStringList SelectedTexts(QListWidget* list) const;
    // The one chosen item of the page's book list; a beep when there is none.
    std::optional<QString> SingleBook();
    void RemoveCurrentBook();

    ReportManager manager_;
    QTabWidget* tabRep_ = nullptr;
    std::array<PageControls, 3> pages_{};
    QListWidget* lstDates_ = nullptr;
    QLabel* lblOpening_ = nullptr;
    QLabel* lblOpening2_ = nullptr;
    QLabel* lblClosing_ = nullptr;
    QLabel* lblClosing2_ = nullptr;
    QPushButton* cmdOpening_ = nullptr;
    QPushButton* cmdClosing_ = nullptr;
    QCheckBox* chkName_ = nullptr;
    QRadioButton* optAll_ = nullptr;
    QRadioButton* optCoded_ = nullptr;
    QPushButton* cmdNew_ = nullptr;
    QPushButton* cmdEdit_ = nullptr;
    QPushButton* cmdCheck_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QLabel* status_ = nullptr;
    bool busy_ = false;
};

// Registers frmRep (page of gEdit.Kind) and the portal start's view mode.
void registerReportManagerForms();
// Shows the report manager modeless in view mode; false when it cannot open.
bool ShowReportManagerView();

}  // namespace voran
