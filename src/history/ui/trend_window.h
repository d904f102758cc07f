#pragma once
// The trend window frmTrend: the series of the trend request (gTrend,
// gTrendSeries, gTrendAxis) as up to four stacked charts, one series with its
// measured and reconciled line in each, or all series in one chart. The user
// scrolls through the series, chooses how many charts show, moves the time
// window, switches the step and drift displays and styles each chart from its
// pop-up menu. The charts draw what the plotting of the history computes.

#include "ui/main/form_base.h"

#include <QList>

class QChartView;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QTimer;
class QAction;

namespace voran {

class frmTrend : public FormBase {
    Q_OBJECT
public:
    explicit frmTrend(QWidget* parent = nullptr);

    int chartsShown() const { return chartsShown_; }
    int paneCount() const { return int(panes_.size()); }
    QChartView* chartView(int pane) const;
    QLabel* headLabel(int pane, int column) const;
    // Applies pop-up menu item `item` (0..2, 4..7) to the chart of `pane`.
    void ToggleChartOption(int pane, int item);

protected:
    void DescForm() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pane {
        QWidget* pctTrend = nullptr;
        QWidget* pctHead = nullptr;
        QLabel* lblTagName = nullptr;
        QLabel* lblTagUnit = nullptr;
        QLabel* lblTagDesc = nullptr;
        QLabel* lblXValue = nullptr;
        QLabel* lblYValue = nullptr;
        QChartView* chtTrend = nullptr;
    };

    void BuildForm();
    void AddPane();
    bool FormLoad();
    void FirstActivation();
    void ChartStart();
    void ChartCount(int count);
    void HistToPlot();
    void ChartUpdate();
    void ChartDesc();
    void ClearLabels(int pane);
    int SeriesOfPane(int pane) const;
    void ShowMenu(int pane, const QPoint& at);

    void Date1Click();
    void Date2Click();
    void Shift(int direction);
    // The step or the drift display switched (gTrendAxis.Rectangular, Drift).
    void ToggleDisplay(int& flag);
    void AllInOneClick();
    void TrendScrolled();
    void ChartsScrolled();
    void CloseClick();
    void ClipboardClick();
    void RefreshTime();

    QList<Pane> panes_;
    bool loaded_ = false;
    bool activated_ = false;
    bool scrolling_ = false;
    bool updating_ = false;
    bool filling_ = false;
    int menuChart_ = 0;
    int chartsShown_ = 0;
    int divisions_ = 0;
    double axisMin_ = 0;
    double axisMax_ = 0;

    QWidget* pctHeader_ = nullptr;
    QLabel *lblTag_ = nullptr, *lblUnit_ = nullptr, *lblDesc_ = nullptr, *lblX_ = nullptr, *lblY_ = nullptr;
    QWidget* paneArea_ = nullptr;
    QLabel *lblFirst_ = nullptr, *lblXText_ = nullptr, *lblLast_ = nullptr;
    QScrollBar* vsbTrend_ = nullptr;
    QScrollBar* vsbCharts_ = nullptr;
    QLabel *lblCharts_ = nullptr, *lblCharts2_ = nullptr;
    QCheckBox *chkDrift_ = nullptr, *chkRect_ = nullptr, *chkAllInOne_ = nullptr;
    QPushButton *cmdExcel_ = nullptr, *cmdClose_ = nullptr, *cmdPrint_ = nullptr, *cmdClipboard_ = nullptr,
                *cmdHelp_ = nullptr;
    QPushButton *cmdMinus_ = nullptr, *cmdDate1_ = nullptr, *cmdDate2_ = nullptr, *cmdPlus_ = nullptr;
    QLabel *lblTask_ = nullptr, *lblTime_ = nullptr;
    QPushButton* cmdFocus_ = nullptr;
    QTimer* tmrDateTime_ = nullptr;
    QMenu* mnuTrendRM_ = nullptr;
    QList<QAction*> mnuTrend_;
};

// Registers frmTrend with the program's modal forms.
void registerHistoryForms();

}  // namespace voran
