// A picked point of the trend window and what leaves the window: the picture
// fitted to the page, the prints of every chart and of one chart (to PDF),
// the window image on the clipboard and the workbook of the series.
#include "core/messages/language_texts.h"
#include "core/util/date_text.h"
#include "core/task/task_model.h"
#include "core/config/app_state.h"
#include "core/xlsx/excel_sheets.h"
#include "core/xlsx/xlsx_reader.h"
#include "history/hist_setup_request.h"
#include "history/trend_axis.h"
#include "history/trend_request.h"
#include "history/trend_workbook.h"
#include "history/ui/trend_window.h"
#include "solver/results/result_withholding.h"
#include "support/form_controls.h"
#include "support/test_env.h"
#include "ui/main/flowsheet/flowsheet_print.h"
#include "ui/main/picture_print.h"

#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLabel>
#include <QLineSeries>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace voran;

namespace {

constexpr double kEnd = 46025;  // 3 January 2026 00:00

// A flow and a status series of 24 hourly points ending at the axis end
// (newest first), and a temperature without points.
void StartOutputTrend()
{
    gTask.BalancingPeriod = 60;
    ResetTrendRequest();
    gTrend.Title = QStringLiteral("Furnace");
    gTrend.ChartLimit = 4;
    gTrend.Position = 1;
    gTrend.AxisEnd = kEnd;
    gTrend.LastPeriodStart = kEnd - 1.0 / 24;
    gHistRequest = HistSetupRequest {};
    gHistRequest.QuantityKind = 12;
    ChooseTrendPeriod(gTrendAxis, kEnd - 1, kEnd - 1);
    const char* kinds[] = {"S", "QMIN", "T"};
    for (const char* kind : kinds) {
        AddTrendSeries(ParseKind(QLatin1String(kind)), 1, 0);
        TrendSeries& s = gTrendSeries.last();
        s.Name = QLatin1String(kind) == QLatin1String("S") ? QStringLiteral("FEED") : QStringLiteral("T1");
        s.Description = QLatin1String(kind) == QLatin1String("QMIN") ? GetText(1621) : QStringLiteral("Flow");
        s.Unit = QStringLiteral("T/H");
        if (QLatin1String(kind) == QLatin1String("T"))
            continue;
        for (int p = 0; p < 24; ++p) {
            // Every sixth hour has no flow; the status is 0, 1 or 2.
            const bool flow = QLatin1String(kind) == QLatin1String("S");
            const QVariant value = flow ? (p % 6 == 5 ? QVariant() : QVariant(10.0 + p)) : QVariant(double(p % 3));
            s.Points.append(TrendPoint {kEnd - p / 24.0, value, value, kEnd - (p + 1) / 24.0});
        }
        s.PointCount = 24;
    }
}

// The width and height of the first page of a PDF (points).
QSizeF PdfPageSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(file.readAll());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("/MediaBox \\[\\s*0 0 ([0-9.]+) ([0-9.]+)")).match(text);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

class TrendOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        StartOutputTrend();
        pdf_ = test::freshFolder(QStringLiteral("trend_output")) + QStringLiteral("print.pdf");
        SetFlowsheetPrinterSetup([this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf_);
        });
    }
    void TearDown() override
    {
        SetFlowsheetPrinterSetup({});
        ResetTrendRequest();
        test::recorder().clear();
    }
    // Shows the window at the given size.
    static void Show(frmTrend& form, int width, int height)
    {
        form.resize(width, height);
        form.show();
        QTest::qWait(50);
    }
    QString pdf_;
};

TEST(PicturePrint, FitsThePictureIntoTheFreeArea)
{
    struct Case {
        QSizeF picture, freeArea, printed;
    };
    const Case cases[] = {
        {{2000, 1000}, {9000, 9000}, {9000, 4500}},
        {{1000, 2000}, {9000, 9000}, {4500, 9000}},
        {{1000, 1000}, {9000, 0}, {9000, 9000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitPictureSize(c.picture, c.freeArea), c.printed) << c.picture.width();
    test::recorder().clear();
    EXPECT_EQ(ChoosePrintOrientation(3, {100, 200}), 2);
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_EQ(ChoosePrintOrientation(0, {200, 100}), 2);
    EXPECT_EQ(ChoosePrintOrientation(0, {100, 100}), 1);
    EXPECT_EQ(ChoosePrintOrientation(1, {200, 100}), 1);
}

TEST_F(TrendOutput, AWideWindowPrintsEveryChartLandscape)
{
    frmTrend form;
    Show(form, 1200, 600);
    const frmTrend::PrintedPage page = form.PrintChartsAll();
    ASSERT_TRUE(page.printed);
    EXPECT_EQ(page.orientation, 2);
    const QSizeF size = PdfPageSize(pdf_);
    EXPECT_GT(size.width(), size.height());
    form.close();
}

TEST_F(TrendOutput, ANarrowWindowPrintsOneChartWithAWideRightMargin)
{
    frmTrend form;
    Show(form, 700, 800);
    const frmTrend::PrintedPage page = form.PrintChartsOne(0);
    ASSERT_TRUE(page.printed);
    EXPECT_EQ(page.orientation, 2);
    EXPECT_EQ(page.rightMargin, 2000);
    const QSizeF size = PdfPageSize(pdf_);
    EXPECT_GT(size.width(), size.height());
    // A portrait window's all-charts print is portrait.
    EXPECT_EQ(form.PrintChartsAll().orientation, 1);
    form.close();
}

TEST_F(TrendOutput, TheClipboardHoldsTheWindowImage)
{
    frmTrend form;
    Show(form, 900, 600);
    test::Control<QPushButton>(form, "cmdClipboard")->click();
    const QImage image = QApplication::clipboard()->image();
    EXPECT_EQ(image.size() / image.devicePixelRatio(), form.size());
    form.close();
}

TEST_F(TrendOutput, TheWorkbookHoldsTheSeriesWithValues)
{
    const QList<ExcelSheet> sheets = TrendWorkbookSheets(gTrendSeries, QStringLiteral("Trend FURNACE"));
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].name, GetText(195));
    EXPECT_EQ(sheets[1].name, GetText(194));
    EXPECT_EQ(sheets[0].title, QStringLiteral("Trend FURNACE - ") + GetText(1139));
    // The temperature has no points: two series columns beside the time.
    EXPECT_EQ(sheets[0].columnTitles,
              (QStringList {GetText(924), QStringLiteral("FEED\n[T/H]"), GetText(1621) + QStringLiteral("\n[T/H]")}));
    const Table2D<QVariant>& r = sheets[0].values;
    const Table2D<QVariant>& m = sheets[1].values;
    EXPECT_EQ(r.Upper1(), 2);
    EXPECT_EQ(r.Upper2(), 23);  // every hour has a status
    QStringList statuses;
    for (int row = 0; row <= r.Upper2(); ++row)
        statuses << r.At(2, row).toString();
    EXPECT_TRUE(statuses.contains(QStringLiteral("0 ~ ") + GetText(1508)));
    EXPECT_TRUE(statuses.contains(QStringLiteral("2 ~ ") + GetResultStatusText(2)));
    // The measured sheet keeps its numbers without status texts.
    EXPECT_EQ(m.At(2, 0).toDouble(), r.At(2, 0).toString().left(1).toDouble());

    // Without points only the time column stays.
    for (TrendSeries& s : gTrendSeries)
        s.Points.clear();
    const QList<ExcelSheet> empty = TrendWorkbookSheets(gTrendSeries, QStringLiteral("Trend"));
    EXPECT_EQ(empty[0].columnTitles, QStringList {GetText(924)});
    EXPECT_EQ(empty[0].values.Upper1(), 0);
}

TEST_F(TrendOutput, TheExcelButtonWritesAWorkbookThatReadsBack)
{
    const FolderSet folders = gFolders;
    gFolders.UserPrint = test::freshFolder(QStringLiteral("trend_workbook"));
    const ExportOpener opener = SetExportOpener([](const QString&) {});
    frmTrend form;
    const QString path = form.ExcelClick();
    SetExportOpener(opener);
    gFolders = folders;

    QList<XlsxSheet> sheets;
    QString error;
    ASSERT_TRUE(ReadXlsxWorkbook(path, sheets, &error)) << error.toStdString();
    // The export adds each sheet before the one written before it.
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].name, GetText(194));
    EXPECT_EQ(sheets[1].name, GetText(195));
    for (const XlsxSheet& sheet : sheets) {
        // The title row names the time and the two series with points; the
        // temperature without points has no column.
        int titles = -1;
        for (int r = 0; r < sheet.rows.size() && titles < 0; ++r)
            if (sheet.rows[r].value(0).toString() == GetText(924))
                titles = r;
        ASSERT_GE(titles, 0) << sheet.name.toStdString();
        const QVariantList& head = sheet.rows[titles];
        EXPECT_TRUE(head.value(1).toString().startsWith(QStringLiteral("FEED"))) << head.value(1).toString().toStdString();
        EXPECT_TRUE(head.value(2).toString().startsWith(GetText(1621)));
        EXPECT_TRUE(head.value(3).toString().isEmpty());
        // Below the titles one row per hour with a status.
        QStringList times, statuses;
        for (int r = titles + 1; r < sheet.rows.size(); ++r) {
            if (sheet.rows[r].value(0).toString().isEmpty())
                continue;
            times << sheet.rows[r].value(0).toString();
            statuses << sheet.rows[r].value(2).toString();
        }
        EXPECT_EQ(times.size(), 24) << sheet.name.toStdString();
        if (sheet.name == GetText(195)) {
            EXPECT_TRUE(statuses.contains(QStringLiteral("0 ~ ") + GetText(1508)));
            EXPECT_TRUE(statuses.contains(QStringLiteral("2 ~ ") + GetResultStatusText(2)));
        } else {
            EXPECT_TRUE(statuses.filter(QStringLiteral(" ~ ")).isEmpty());
        }
    }
}

}  // namespace

namespace {

TEST_F(TrendOutput, APickedPointFillsItsLabelsInTheLinesColour)
{
    frmTrend form;
    Show(form, 1000, 600);
    auto* date = form.headLabel(0, 3);
    auto* value = form.headLabel(0, 4);
    // Without a picked point a double-click on the date label asks nothing.
    test::recorder().clear();
    QTest::mouseDClick(date, Qt::LeftButton);
    for (const MessageRequest& m : test::recorder().shown)
        ADD_FAILURE() << m.text.toStdString();

    // The reconciled line (line 1): the first point of its last run.
    QColor lineColour;
    QPointF at;
    for (QAbstractSeries* s : form.chartView(0)->chart()->series()) {
        const auto* run = static_cast<QLineSeries*>(s);
        if (s->property("trendLine") != QVariant(1) || run->count() == 0)
            continue;
        lineColour = run->pen().color();
        at = run->at(0);
    }
    ASSERT_GT(at.y(), 0);
    form.ToggleChartOption(0, 2);  // markers on
    ASSERT_TRUE(form.PickNearest(0, 1, at.x() + 0.001));
    EXPECT_EQ(date->text(), FormatDateTime16(at.x()));
    EXPECT_EQ(value->text(), QString::number(at.y()));
    EXPECT_EQ(gTrendSeries[0].PickedValueText, value->text());
    EXPECT_TRUE(value->styleSheet().contains(lineColour.name()));
    EXPECT_EQ(value->toolTip(), GetText(610));

    // Asked to remove the period, No keeps everything.
    test::recorder().scriptAnswer(MsgAnswer::No);
    QTest::mouseDClick(date, Qt::LeftButton);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown.front().text.contains(date->text()));
    EXPECT_EQ(gTrendSeries[0].PointCount, 24);
    test::SaveScreenshot(form, QStringLiteral("trend-picked-point.png"));

    // A right click on the date opens the point's menu: remove or repair.
    const QPoint inside(4, 4);
    QContextMenuEvent click(QContextMenuEvent::Mouse, inside, date->mapToGlobal(inside));
    QApplication::sendEvent(date, &click);
    QMenu* menu = form.pointMenu();
    ASSERT_TRUE(menu->isVisible());
    QStringList items;
    for (QAction* a : menu->actions())
        if (a->isVisible())
            items << a->text();
    EXPECT_EQ(items, (QStringList {GetText(1078), GetText(1079)}));
    QTest::qWait(100);
    test::SaveScreenshotWithPopup(form, *menu, QStringLiteral("trend-point-menu.png"));
    menu->close();
    form.close();
}

}  // namespace
