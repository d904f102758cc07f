#pragma once
// The history set-up dialog frmHist: one window, four modes, one panel each:
// store the solution under a chosen period (0), remove stored periods (1),
// write a range of stored days to a workbook (2) and open the trend of a
// quantity over a range of days (3). What it is asked arrives in
// gHistRequest and what the user chose is left there.

#include "history/hist_date_lists.h"
#include "ui/main/form_base.h"
#include "ui/main/list_controls.h"

#include <QList>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QGridLayout;

namespace voran {

// A date list box of the dialog over its list widget.
class DateListWidget : public DateListBox {
public:
    explicit DateListWidget(QListWidget* list) : list_(list), control_(list) {}
    int count() const override { return control_.count(); }
    QString itemText(int index) const override { return control_.itemText(index); }
    qint32 itemData(int index) const override { return control_.itemData(index); }
    void setItemData(int index, qint32 data) override { control_.setItemData(index, data); }
    int addItem(const QString& text) override { return control_.addItem(text); }
    void clear() override { control_.clear(); }
    int currentIndex() const override { return control_.currentIndex(); }
    bool isSelected(int index) const override { return control_.isSelected(index); }
    int multiSelectStyle() const override { return control_.multiSelectStyle(); }
    void setSelected(int index, bool selected) override;
    void setCurrentIndex(int index) override;
    void removeItem(int index) override;

private:
    QListWidget* list_;
    ListWidgetControl control_;
};

class frmHist : public FormBase {
    Q_OBJECT
public:
    // The mode comes from gHistRequest.Mode.
    explicit frmHist(QWidget* parent = nullptr);

    int mode() const { return mode_; }
    QListWidget* dateList() const { return lstDates_[mode_]; }
    QPushButton* okButton() const { return cmdOK_; }
    QPushButton* trendButton() const { return cmdTrend_; }
    QRadioButton* kindOption(int kind) const { return optType_.value(kind); }
    QListWidget* itemList() const { return lstQty_; }
    QListWidget* secondList() const { return lstComp_; }
    QLabel* periodLabel() const { return lblAddDate2_; }
    QLabel* openingLabel() const { return lblOpening2_[mode_]; }
    QLabel* closingLabel() const { return lblClosing2_[mode_]; }
    QRadioButton* valueOption(int index) const;
    QCheckBox* statusCheck() const { return chkStatus_[mode_]; }
    QLineEdit* statusText() const { return txtStatus_[mode_]; }
    QListWidget* groupList() const { return lstGroup_; }
    QLabel* statusLine() const { return sbrHelp_; }
    // Shows the date texts (modes 2 and 3).
    void SetDateLabels(const QString& opening, const QString& closing);
    // The mode's action, as the OK or Trends button runs it.
    void OkClick();

protected:
    void DescForm() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* BuildStorePanel();
    QWidget* BuildRemovePanel();
    QWidget* BuildWorkbookPanel();
    QWidget* BuildTrendPanel();
    QWidget* BuildDateRange(int mode);
    // A panel's date list with its label, its day range and the QMIN filter.
    QGridLayout* BuildRangePanel(int mode, QWidget* page);
    QWidget* BuildStatusFilter(int mode);
    QListWidget* NewDateList(int mode, QWidget* parent);
    void FormLoad();
    void FinishForm();
    void FillDateList();
    void KindChanged();
    void ItemChanged();
    void SetButtons();
    // A list in use has the background of the date lists, one out of use
    // that of the form.
    void ShowListInUse(QListWidget* list, bool inUse);
    int ChosenKind() const;
    void AddDateClick();
    void PickDate(bool opening);
    void TakeRangeFromList();
    void TakeRangeForAction();
    void ShowRequestDates();
    // Selects the list entries between the two date labels.
    void SelectLabelledDates();
    double StatusLimitOf(int mode) const;
    void StatusChecked(int mode);
    void StatusEdited(int mode);
    void CloseClick();
    void StoreClick();
    void RemoveClick();
    void WorkbookClick();
    void TrendClick();

    int mode_ = 0;
    QStackedWidget* pctHist_ = nullptr;
    QList<QListWidget*> lstDates_;
    QList<QLabel*> lblOpening2_;
    QList<QLabel*> lblClosing2_;
    QList<QCheckBox*> chkStatus_;
    QList<QLineEdit*> txtStatus_;
    QLabel* lblTitle_ = nullptr;
    QLabel* lblAddDate2_ = nullptr;
    QLabel* lblAddRem2_ = nullptr;
    QPushButton* cmdAddDate_ = nullptr;
    QList<QRadioButton*> optVal2_;
    QList<QRadioButton*> optVal3_;
    QList<QRadioButton*> optType_;
    QButtonGroup* kinds_ = nullptr;
    QListWidget* lstGroup_ = nullptr;
    QLabel* lblGroup_ = nullptr;
    QListWidget* lstQty_ = nullptr;
    QListWidget* lstComp_ = nullptr;
    QLabel* lblQty_ = nullptr;
    QLabel* lblComp_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdTrend_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QLabel* sbrHelp_ = nullptr;
    bool secondListUsed_ = false;
};

// Registers frmHist.
void registerHistorySetupForm();

}  // namespace voran
