#pragma once
// The cycle import dialog frmImp2: imports and calculates a range of
// balancing periods of the open task one after another, as batch mode AC
// does unattended. The user chooses the span (first to last period, whole
// calendar days or one period a day at a chosen hour), where the measured
// values come from (the data sources or the task's history), how missing
// values are made up, where the results go (the history, an export target,
// with a status limit), the solver options and the variant to solve. Start
// runs the periods with the progress shown; Interrupt, received while the
// import yields, ends the run after the period under way, which is undone.
// Every message of the run goes into the task's interactive run log, shown
// at the end. The dialog stays open for another run.

#include "exchange/cycle_span.h"
#include "exchange/period_calculation.h"
#include "ui/main/form_base.h"

#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace voran {

class EditorStatusBar;
struct CycleImportChoice;

class frmImp2 : public FormBase {
    Q_OBJECT
public:
    explicit frmImp2(QWidget* parent = nullptr);
    ~frmImp2() override;

    // The clock of the offered span (tests set a fixed one); an empty
    // function restores the system clock.
    static void setClock(std::function<double()> clock);
    // The steps of a period (tests may replace single steps); an empty
    // record restores the program's own.
    static void setPeriodSteps(const PeriodSteps& steps);

    // The starts of the first and the last period ("dd.mm.yyyy hh:nn").
    QString firstStart() const { return firstStart_; }
    QString lastStart() const { return lastStart_; }
    // Sets the first or the last period as the First and Last buttons do.
    void SetFirstStart(const QString& start);
    void SetLastStart(const QString& start);
    bool running() const { return running_; }
    // The number of periods of the last run that were started.
    int periodsStarted() const { return periodsStarted_; }

    void cmdOK_Click();
    void cmdStop_Click();
    void cmdOpening_Click();
    void cmdClosing_Click();
    void WholeInterval();
    // The span offered when the source of the values changes: the last
    // stored week for the history, the span of the opening for the sources.
    void OfferSourceSpan();
    void FirstStep();
    void LastStep();

protected:
    void DescForm() override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void FormLoad();
    void ShowFirst();
    void ShowLast();
    void ApplyVisibility();
    void ApplyEnabling();
    void EndRun();
    bool AskPeriodStart(bool first, QString& start);
    CycleSpanKind spanKind() const;
    int sourceOption() const;
    int valuesOption() const;
    // Every control that OK takes, read at once.
    CycleImportChoice ReadChoice() const;
    bool Unload();

    bool running_ = false;
    bool stop_ = false;
    int periodsStarted_ = 0;
    QString rememberedFirst_;
    QString firstStart_;
    QString lastStart_;
    QString rememberedLast_;
    bool hasHistory_ = false;

    QLabel* lblVariant_;
    QComboBox* cboVariant_;
    QLabel* lblBalStep_;
    QLabel* lblBalStep2_;
    QLabel* lblBegHour_;
    QLabel* lblBegHour2_;
    QGroupBox* fraInterval_;
    QRadioButton* optInterval_[3];
    QLabel* lblHour_;
    QLabel* lblHour2_;
    QScrollBar* vsbHour_;
    QLabel* lblPeriod_;
    QLabel* lblStart_;
    QLabel* lblEnd_;
    QLabel* lblOpening_;
    QLabel* lblOpening2_;
    QLabel* lblOpening3_;
    QPushButton* cmdOpening_;
    QLabel* lblClosing_;
    QLabel* lblClosing2_;
    QLabel* lblClosing3_;
    QPushButton* cmdClosing_;
    QPushButton* cmdInterval1_;
    QPushButton* cmdInterval_;
    QPushButton* cmdInterval2_;
    QGroupBox* fraSource_;
    QRadioButton* optSource_[2];
    QCheckBox* chkNoCalc_;
    QGroupBox* fraValues_;
    QRadioButton* optValues_[3];
    QGroupBox* fraSave_;
    QCheckBox* chkHistory_;
    QCheckBox* chkExport_;
    QLabel* lblDots_;
    QComboBox* cboTarget_;
    QCheckBox* chkStatusMax_;
    QLabel* lblStatusMax_;
    QLineEdit* txtStatusMax_;
    QGroupBox* fraElse_;
    QCheckBox* chkQuadratic_;
    QCheckBox* chkTwice_;
    QCheckBox* chkComponents_;
    QCheckBox* chkHeat_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    QPushButton* cmdStop_;
    QPushButton* cmdHelp_;
    QProgressBar* ProgressBar1_;
    EditorStatusBar* sbrHelp_;
};

// The export targets this run may write a text store for: an InSQL target
// whose CSV folder exists gets the header of the work file now and, at the
// end of the run, the work file copied into that folder (CopyTextStore).
// Any other target leaves the work file alone. True when the header was
// written.
bool PrepareTextStore(int targetIndex, const QString& workFile);
// Copies the work file into the CSV folder of the target as "<task>.TXT".
// A copy that would replace the task's own comment file (the CSV folder is
// the task folder) is refused with a line in the run log. True when copied.
bool CopyTextStore(int targetIndex, const QString& workFile);

// The opener of the form "frmImp2".
void ShowCycleImport();

}  // namespace voran
