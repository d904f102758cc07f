#pragma once
// The trend window frmTrend: the series of the trend request (gTrend,
// gTrendSeries, gTrendAxis) as up to four stacked charts, one series with its
// measured and reconciled line in each, or all series in one chart. The user
// scrolls through the series, chooses how many charts show, moves the time
// window, switches the step and drift displays and styles each chart from its
// pop-up menu. The charts draw what the plotting of the history computes.

#include "history/trend_request.h"
#include "ui/main/form_base.h"

#include <QList>
#include <QRect>
#include <QSizeF>

class QChartView;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QTimer;
class QAction;
class QPainter;
class QPrinter;

namespace voran {

// The records the trend window shows (gTrend, gTrendSeries, gTrendAxis and
// the history request gHistRequest), as the window and the windows that start
// a trend hand them to the trend's logic.
TrendRecords TrendWindowRecords();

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

    // The prints of the window: every chart shown (landscape for a window
    // wider than its chart area is high), or the header, the chart of `pane`
    // and the footer (always landscape). What was printed, for the tests;
    // nothing printed when the printer could not be started.
    struct PrintedPage {
        bool printed = false;
        int orientation = 0;   // 1 portrait, 2 landscape
        double rightMargin = 0;  // twips
        QSizeF size;           // the printed pictures, twips
    };
    PrintedPage PrintChartsAll();
    PrintedPage PrintChartsOne(int pane);
    // The workbook of the series; its path.
    QString ExcelClick();

    // Picks the point of line `line` of pane `pane` (its plot's numbering)
    // whose time is nearest to `x`: the pane's date and value labels show it.
    // False when the line has no point.
    bool PickNearest(int pane, int line, double x);
    // Removes everything stored for the period of the pane's picked point,
    // after asking, and reads every series again; nothing without a point.
    void DeleteAllData(int pane);
    // Repairs the period of the pane's picked point (trend_point_operations.h)
    // and, when the repair is put back, reads every series again.
    void RepairData(int pane);
    // Takes the values stored for the period of the pane's picked point into
    // the base task of the Monte Carlo results shown.
    void TakeData(int pane);
    // The pop-up menu of a picked point: remove and repair the period's data,
    // or while Monte Carlo results are viewed take them.
    QMenu* pointMenu() const { return mnuTrendRM2_; }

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
    void ConnectPicking(int pane);
    void BuildPointMenu();
    void ShowPointMenu(int pane, const QPoint& at);
    // The strip of the window from its top edge down to the bottom of
    // `widget`, `width` pixels wide from its left edge.
    QRect CaptureRect(const QWidget* top, const QWidget* bottom, int width) const;
    bool StartPrint(QPrinter& printer, QPainter& painter, int orientation);
    void FinishPrint(QPainter& painter, const QSizeF& printed, double stripTwips, int captionSize);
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
    QMenu* mnuTrendRM2_ = nullptr;
    QList<QAction*> mnuTrend2_;
};

// Registers frmTrend with the program's modal forms.
void registerHistoryForms();

}  // namespace voran
