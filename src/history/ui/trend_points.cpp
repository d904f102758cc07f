// Picking a point of a trend chart and removing the data of its period.
#include "history/ui/trend_window.h"

#include "core/messages/messages.h"
#include "core/util/util.h"
#include "history/history_maintenance.h"
#include "history/history_variables.h"
#include "history/trend_axis.h"
#include "history/trend_picking.h"
#include "history/trend_request.h"
#include "history/trend_shapes.h"
#include "history/ui/trend_chart.h"
#include "history/ui/trend_point_operations.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QScrollBar>

#include <cmath>

namespace voran {

// Connects clicks on the data runs of the pane's chart to PickNearest. HistToPlot calls it right
// after loading a chart, since a connection belongs to the series object that exists at that
// moment.
void frmTrend::ConnectPicking(int pane)
{
    for (QAbstractSeries* s : panes_[pane].chtTrend->chart()->series()) {
        auto* line = qobject_cast<QLineSeries*>(s);
        const QVariant number = s->property(kTrendLineProperty);
        if (!line || !number.isValid())
            continue;
        // Only the line number and the x of the click are handed on, not the run itself, so a
        // click near a gap may pick a point of the neighbouring run of the same line.
        connect(line, &QXYSeries::clicked, this,
                [this, pane, n = number.toInt()](const QPointF& at) { PickNearest(pane, n, at.x()); });
    }
}

// Searches the runs of the line for the point nearest to x and writes it into the pane's labels
// and the series' record. Returns false, with nothing changed, when the pane or series does not
// exist or the line has no point.
bool frmTrend::PickNearest(int pane, int line, double x)
{
    if (pane < 0 || pane >= panes_.size())
        return false;
    const QLineSeries* picked = nullptr;
    QPointF point;
    double distance = 0;
    for (QAbstractSeries* s : panes_[pane].chtTrend->chart()->series()) {
        auto* run = qobject_cast<QLineSeries*>(s);
        if (!run || s->property(kTrendLineProperty) != QVariant(line))
            continue;
        for (const QPointF& p : run->points()) {
            // The first point is taken whatever its distance, so the starting 0 is never compared.
            // On a tie the earlier point stays: for x = 10 and points at 8 and then 12, the one at
            // 8 is picked.
            if (!picked || std::fabs(p.x() - x) < distance) {
                picked = run;
                point = p;
                distance = std::fabs(p.x() - x);
            }
        }
    }
    if (!picked)
        return false;
    // All in one numbers two lines, measured and reconciled, per series.
    const int series = gTrend.AllInOne ? line / 2 : SeriesOfPane(pane);
    if (series < 0 || series >= gTrendSeries.size())
        return false;
    Pane& p = panes_[pane];
    p.lblYValue->setText(PickedValueText(point.y()));
    p.lblYValue->setProperty("series", series);
    p.lblYValue->setStyleSheet(QStringLiteral("color: %1").arg(picked->pen().color().name()));
    p.lblXValue->setText(PickedDateText(point.x(), gTrendAxis.Period));
    if (gTrend.AllInOne) {
        const TrendSeries& s = gTrendSeries[series];
        p.lblTagName->setText(s.Name);
        p.lblTagUnit->setText(s.Unit);
        p.lblTagDesc->setText(s.Description);
    }
    TrendSeries& s = gTrendSeries[series];
    // ChartDesc writes these two texts back into the labels, so a series keeps its picked point
    // when the window scrolls.
    s.PickedValueText = p.lblYValue->text();
    s.PickedDateText = p.lblXValue->text();
    p.lblXValue->setToolTip(GetText(610));
    p.lblYValue->setToolTip(GetText(610));
    return true;
}

void frmTrend::BuildPointMenu()
{
    mnuTrendRM2_ = new QMenu(this);
    mnuTrendRM2_->setObjectName(QStringLiteral("mnuTrendRM2"));
    mnuTrendRM2_->setTitle(QStringLiteral("Menu&2"));
    for (int i = 0; i <= 3; ++i) {
        QAction* item = mnuTrendRM2_->addAction(QString());
        item->setObjectName(QStringLiteral("mnuTrend2%1").arg(i));
        mnuTrend2_.append(item);
        if (i == 3)
            continue;
        // The pane whose label was clicked is read back from the hidden item.
        connect(item, &QAction::triggered, this, [this, i] {
            const int pane = mnuTrend2_[3]->text().toInt();
            if (i == 0)
                DeleteAllData(pane);
            else if (i == 1)
                RepairData(pane);
            else
                TakeData(pane);
        });
    }
    mnuTrend2_[3]->setVisible(false);
}

void frmTrend::ShowPointMenu(int pane, const QPoint& at)
{
    if (panes_[pane].lblXValue->text().isEmpty())
        return;
    // Stored before the popup, which returns at once; the handler reads the pane only when an item
    // is chosen.
    mnuTrend2_[3]->setText(QString::number(pane));
    mnuTrendRM2_->popup(at);
}

void frmTrend::RepairData(int pane)
{
    if (pane < 0 || pane >= panes_.size())
        return;
    // The callback runs inside this call, and only after a repair that was put back; it drops the
    // stored points before HistToPlot draws the charts again.
    RepairPointPeriod(panes_[pane].lblXValue->text(), [this] {
        ClearSeriesPoints(gTrendSeries);
        HistToPlot();
        ChartUpdate();
    });
}

void frmTrend::TakeData(int pane)
{
    if (pane >= 0 && pane < panes_.size())
        TakePointData(panes_[pane].lblXValue->text());
}

void frmTrend::DeleteAllData(int pane)
{
    if (pane < 0 || pane >= panes_.size())
        return;
    const QString date = panes_[pane].lblXValue->text();
    // A double-click on a label comes here without the check in ShowPointMenu, so a pane with no
    // picked point is turned away here as well.
    if (date.isEmpty())
        return;
    const QString title = GetFormCaption(false, true) + QStringLiteral(" [") + GetText(1796) + QLatin1Char(']');
    const QString question = GetText(594) + QStringLiteral("\n\n") + GetText(2087) + QStringLiteral(": ") + date
                             + QLatin1Char('\n') + GetText(9445);
    if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, title) != MsgAnswer::Yes)
        return;
    // A date that cannot be parsed or a deletion that fails only beeps; the charts are drawn again
    // in either case.
    if (IsHistOpen()) {
        bool ok = false;
        const double start = ParseDateTimeText(date, ok);
        if (!ok || !DeleteHistDate(start))
            Beep();
    }
    ClearSeriesPoints(gTrendSeries);
    HistToPlot();
    ChartUpdate();
}

}  // namespace voran
