// The pinch workbook: the grid diagram's table and shapes for a network with
// units above, across and below the pinch, a cooler above it and a column
// two units share; the heat a mark carries across; and the workbook itself
// read back (sheets, titles, tables, charts, drawing, print setup).

#include "analysis/pinch/pinch_workbook.h"

#include "analysis/golden_files.h"
#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/task/kind_units.h"
#include "core/xlsx/xlsx_package.h"
#include "core/xlsx/xlsx_reader.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

namespace voran
{
namespace
{

using pinch::ExchangerRow;

// Tolerance handed to the layout, the arrangement and the analysis alike, so that the tests group
// and compare temperatures under one and the same limit.
constexpr double kEps = 1e-14;
// The pinch that the networks of the grid tests are laid out around. Hot and cold temperature lie
// 10 apart, and a mark is judged by the one of its own side: 95 is below the pinch on a hot stream
// but above it on a cold one.
constexpr double kHotPinch = 100;
constexpr double kColdPinch = 90;

// An empty label means that the unit lacks that side, and the temperatures given for it then carry
// no meaning. The loads above and below the pinch are not set here; they must come from the split
// or be filled in by the caller.
ExchangerRow unit(const std::string& name, const std::string& hotLabel, double hotIn, double hotOut,
    const std::string& coldLabel, double coldIn, double coldOut, double q)
{
    ExchangerRow r;
    r.unit = name;
    r.hasHot = !hotLabel.empty();
    r.hotLabel = hotLabel;
    r.hotIn = hotIn;
    r.hotOut = hotOut;
    r.hasCold = !coldLabel.empty();
    r.coldLabel = coldLabel;
    r.coldIn = coldIn;
    r.coldOut = coldOut;
    r.q = q;
    return r;
}

// Pinch at 100 (hot) and 90 (cold). E1 lies above, E3 below; E2 crosses on
// both sides (the PINCH column); E4's hot side crosses while its cold side
// lies below; the cooler N5 gives its heat above the pinch to the
// environment. E3's hot mark and E4's cold mark first share a column.
std::vector<ExchangerRow> network()
{
    // Inlet and outlet decide the side. The hot side of E2 runs from 120 to 70 and so spans 100,
    // its cold side from 60 to 110 and so spans 90. The cold side of E4 ends at 80 and stays below
    // 90, although its hot side spans 100.
    std::vector<ExchangerRow> x {
        unit("E1", "H1", 180, 120, "C2", 130, 170, 200),
        unit("E2", "H1", 120, 70, "C1", 60, 110, 250),
        unit("E3", "H2", 90, 50, "C1", 30, 60, 120),
        unit("E4", "H2", 110, 90, "C1", 40, 80, 100),
        unit("N5>ENVIRON", "H2", 160, 110, "", 0, 0, 80),
    };
    // The pinch is given instead of calculated, so that the expected table and shapes do not
    // depend on the curve analysis.
    std::vector<pinch::PinchPoint> points { { kHotPinch, kColdPinch, 0 } };
    std::vector<pinch::StreamRow> streams;
    // The split takes streams, not exchangers, so each unit is taken apart into one row per
    // existing side, both with the unit's name and load. N5 has no cold side and adds one row,
    // which makes nine rows for the five units.
    for (const ExchangerRow& r : x) {
        if (r.hasHot)
            streams.push_back({ r.unit, pinch::StreamKind::Hot, r.hotLabel, std::nullopt, r.hotIn, r.hotOut, r.q });
        if (r.hasCold)
            streams.push_back({ r.unit, pinch::StreamKind::Cold, r.coldLabel, std::nullopt, r.coldIn, r.coldOut, r.q });
    }
    // What is returned is the result of the split and not x, whose rows have no shares above and
    // below the pinch.
    return pinch::splitExchangersAtPinch(streams, points);
}

QString optionalText(const std::optional<double>& x)
{
    // Six significant digits, the default of QString::number, keep rounding noise in the last
    // places out of the golden text. The dash keeps a missing value apart from a zero.
    return x ? QString::number(*x) : QStringLiteral("-");
}

// Writes table and shapes as plain text, one row or shape to a line, so that a difference from the
// golden file can be read at a glance. Empty texts become a dash; otherwise the blank-separated
// fields behind them would seem to move one place to the left.
QString gridText(const pinch::GridLayout& l, const QList<pinch::GridShape>& shapes)
{
    QString text;
    QTextStream out(&text);
    out << "grid\n";
    for (const QStringList& row : l.grid)
        out << row.join(QLatin1Char('|')) << "\n";
    out << "shapes: kind first second colour dash position partner label Q Q-across\n";
    // The colour is padded to six hexadecimal digits, so that pure blue reads 0000ff and not ff.
    for (const pinch::GridShape& s : shapes)
        out << s.kind << ' ' << s.firstCell << ' ' << (s.secondCell.isEmpty() ? QStringLiteral("-") : s.secondCell)
            << ' ' << QStringLiteral("%1").arg(s.colour, 6, 16, QLatin1Char('0')) << ' ' << s.dash << ' '
            << (s.position.isEmpty() ? QStringLiteral("-") : s.position) << ' '
            << (s.partnerPosition.isEmpty() ? QStringLiteral("-") : s.partnerPosition) << ' '
            << (s.label.isEmpty() ? QStringLiteral("-") : s.label) << ' ' << optionalText(s.q) << ' '
            << optionalText(s.qAcross) << "\n";
    return text;
}

// The arrangement takes the layout by reference and may move marks in it while it makes the
// shapes. The text is therefore formed after both calls, and the golden file holds the table as it
// stands in the finished diagram.
TEST(PinchGrid, NetworkGivesTheGoldenTableAndShapes)
{
    const std::vector<ExchangerRow> x = network();
    pinch::GridLayout layout = pinch::BuildGridLayout(x, pinch::groupExchangers(x), QStringLiteral(" [kW]"), kEps);
    const QList<pinch::GridShape> shapes = pinch::ArrangeGridDiagram(layout, x, kHotPinch, kColdPinch, kEps);
    const QString path = test::freshFolder(QStringLiteral("pinch-grid")) + QStringLiteral("grid.txt");
    QFile file(path);
    // Opened without the text flag, so that line ends stay a single line feed on every platform.
    // The file has to be closed before the comparison, because buffered bytes might not be on disk
    // until then.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gridText(layout, shapes).toUtf8());
    file.close();
    test::expectGolden(path, "pinch_grid.txt");
}

// On every stream the marks run from the hottest inlet on the left to the
// coldest on the right, on each side of the PINCH column. In the second
// network the cold streams first place E2 before E1, so that E1's hot mark
// is first aligned right of E2's; E1 moves back to the left and its cold
// partner goes with it, so that every unit still stands in one column.
TEST(PinchGrid, MarksRunFromTheHottestInletOnEveryStream)
{
    // The hot temperatures stay at or above 110 and the cold ones at or above 95, so all three
    // units lie wholly above the pinch at 100 and 90.
    std::vector<ExchangerRow> aboveOnly {
        unit("E1", "H1", 200, 170, "C2", 100, 130, 100),
        unit("E2", "H1", 170, 140, "C1", 120, 160, 100),
        unit("E3", "H1", 140, 110, "C2", 95, 100, 100),
    };
    // These rows do not go through the split, so their shares are filled in by hand: the whole
    // load of 100 above the pinch and nothing below it, on both sides.
    for (ExchangerRow& r : aboveOnly) {
        r.hotAbove = r.coldAbove = r.q;
        r.hotBelow = r.coldBelow = 0;
    }
    // The groups are put together by hand as well, with all three units above and the other groups
    // left empty.
    pinch::ExchangerGroups aboveGroups;
    aboveGroups.above = aboveOnly;
    const std::vector<ExchangerRow> golden = network();
    struct Case {
        const char* name;
        // A reference, so the two networks must outlive the array of cases; that is why they are
        // named variables and not temporaries. The groups are held by value.
        const std::vector<ExchangerRow>& x;
        pinch::ExchangerGroups groups;
    };
    const Case cases[] = { { "golden network", golden, pinch::groupExchangers(golden) },
        { "cold streams in the other order", aboveOnly, aboveGroups } };
    for (const Case& c : cases) {
        pinch::GridLayout l = pinch::BuildGridLayout(c.x, c.groups, QStringLiteral(" [kW]"), kEps);
        // The shapes returned are not needed here. The call is made for the order it leaves in the
        // layout.
        pinch::ArrangeGridDiagram(l, c.x, kHotPinch, kColdPinch, kEps);
        const int pinchColumn = l.pinchColumn();
        for (const bool hot : { true, false }) {
            for (int r : hot ? l.hotRows() : l.coldRows()) {
                // Larger than any temperature of the networks, so that the first mark of a stream
                // passes whatever its inlet is.
                double last = 1e300;
                // Marks begin in column 5; the five columns before it and the last two of the
                // table are left out of the walk.
                for (int col = 5; col < l.columns() - 2; ++col) {
                    // The order holds on each side of the pinch separately, so the comparison
                    // starts afresh here. A mark standing in the PINCH column itself is not
                    // compared.
                    if (col == pinchColumn)
                        last = 1e300;
                    const QString label = l.grid[r][col];
                    // A cell shows the unit name up to the sign that separates the destination, so
                    // N5>ENVIRON has to be looked up as N5.
                    const auto it = std::find_if(c.x.begin(), c.x.end(), [&](const ExchangerRow& u) {
                        return QString::fromStdString(u.unit).section(QLatin1Char('>'), 0, 0) == label;
                    });
                    // Cells that name no unit are passed over and leave the last temperature as it
                    // was, so that marks are compared across gaps. The test for the end must come
                    // before the iterator is used below.
                    if (label.isEmpty() || col == pinchColumn || it == c.x.end())
                        continue;
                    // Cold streams are ordered by their inlet too. On C1 below the pinch E4 enters
                    // at 40 and E3 at 30, so E4 has to stand left of E3. Equal inlets may stand in
                    // either order.
                    const double t = hot ? it->hotIn : it->coldIn;
                    EXPECT_LE(t, last) << c.name << ": " << qPrintable(label) << " in row " << r;
                    last = t;
                }
            }
        }
    }
    // Laid out once more, because the layouts of the loop are gone and the exact columns are
    // wanted now. The first and the last row must name the units in the same order, with PINCH in
    // column 8 behind them.
    pinch::GridLayout l = pinch::BuildGridLayout(aboveOnly, aboveGroups, QStringLiteral(" [kW]"), kEps);
    const QList<pinch::GridShape> shapes = pinch::ArrangeGridDiagram(l, aboveOnly, kHotPinch, kColdPinch, kEps);
    EXPECT_EQ(l.grid[0].mid(5, 4), (QStringList { "E1", "E2", "E3", "PINCH" }));
    EXPECT_EQ(l.grid.back().mid(5, 4), (QStringList { "E1", "E2", "E3", "PINCH" }));
    // A distance of zero says that the two marks of a unit stand in one column. If E1 moved to the
    // left without its cold partner, this would fail although the order on the hot stream was
    // right.
    for (const pinch::GridShape& s : shapes)
        if (s.kind == QStringLiteral("E"))
            EXPECT_EQ(s.distance, 0) << qPrintable(s.label);
}

// Own and partner position, the side of the mark, the expected heat across;
// shares h-below 10, h-above 20, c-below 40, c-above 70, load 100.
TEST(PinchGrid, QAcrossPinchFollowsItsEightCases)
{
    // Four different shares, so that a mix-up shows in the result. Were the sides paired
    // crosswise, P against P would give the larger of |20-40| and |10-70|, which is 60 instead of
    // 50.
    const pinch::PinchShares shares { 10, 20, 40, 70 };
    struct Case {
        const char* own;
        const char* partner;
        bool hot;
        double across;
    };
    // Where just one of the two positions is P, changing the side of the mark swaps the share
    // above for the share below: P/U gives 20 for hot and 10 for cold, U/P gives 70 and 40.
    const Case cases[] = {
        { "", "U", true, 0 }, { "A", "", false, 0 }, // a partner is missing
        { "P", "P", true, 50 }, { "P", "P", false, 50 }, // larger of |20-70| and |10-40|
        { "P", "U", true, 20 }, { "P", "U", false, 10 }, // h-above / h-below
        { "P", "A", true, 10 }, { "P", "A", false, 20 }, // h-below / h-above
        { "U", "P", true, 70 }, { "U", "P", false, 40 }, // c-above / c-below
        { "A", "P", true, 40 }, { "A", "P", false, 70 }, // c-below / c-above
        { "A", "A", true, 0 }, { "U", "U", false, 0 }, // the same side
        { "A", "U", true, 100 }, { "U", "A", false, 100 }, // across: the whole load
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(
            pinch::QAcrossPinch(QLatin1String(c.own), QLatin1String(c.partner), c.hot, shares, 100), c.across)
            << c.own << "/" << c.partner << (c.hot ? " hot" : " cold");
}

// The expected titles are written out in full, blanks included, because the workbook test compares
// most of its titles with this same function and would not notice a change of the format.
TEST(PinchWorkbookTitle, ShowsTheLabelAndTheApproachTemperature)
{
    EXPECT_EQ(
        PinchSheetTitle(QStringLiteral("Grand Composite Curve"), pinch::PinchLabel::Pinch, 10, QStringLiteral("C")),
        QStringLiteral("GRAND COMPOSITE CURVE  (pinch: min dT =  10 C )"));
    // The number is cut to seven significant digits, so 12.3456789 becomes 12.34568, while the 10
    // above gets no decimals at all.
    EXPECT_EQ(PinchSheetTitle(
                  QStringLiteral("Driving forces"), pinch::PinchLabel::Threshold, 12.3456789, QStringLiteral("K")),
        QStringLiteral("DRIVING FORCES  (threshold: min dT =  12.34568 K )"));
}

// Sends printing into a fresh folder and records what would be opened, in place of opening it.
// Both settings are global, so SetUp keeps the former values and TearDown puts them back. The task
// is emptied first and the message recorder cleared last, so that a test counts its own messages
// alone.
class PinchWorkbookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        folder_ = test::freshFolder(QStringLiteral("pinch-print"));
        keptFolder_ = gFolders.UserPrint;
        gFolders.UserPrint = folder_;
        // The function captures this fixture, so it must be taken out again before the fixture is
        // destroyed.
        keptOpener_ = SetExportOpener([this](const QString& path) { opened_ << path; });
        test::recorder().clear();
    }
    void TearDown() override
    {
        SetExportOpener(keptOpener_);
        gFolders.UserPrint = keptFolder_;
        gPrintJob = ExcelPrintJob {};
    }

    // A network with a pinch, run through the analysis.
    static pinch::PinchResult analysed()
    {
        // Hot and cold side of a unit carry the same load, 330 for E1 and 240 for E2, so the heat
        // of the units balances. With the 10 given below as minimum approach the titles can be
        // expected to report 10.
        const std::vector<pinch::StreamRow> streams {
            { "E1", pinch::StreamKind::Hot, "H1", std::nullopt, 170, 60, 330 },
            { "E1", pinch::StreamKind::Cold, "C1", std::nullopt, 50, 160, 330 },
            { "E2", pinch::StreamKind::Hot, "H2", std::nullopt, 150, 30, 240 },
            { "E2", pinch::StreamKind::Cold, "C2", std::nullopt, 20, 135, 240 },
        };
        return pinch::analysePinch(streams, 10, kEps);
    }

    QString folder_, keptFolder_;
    // Paths handed to the opener, in order. A test can tell from it that the right file was
    // opened, and that it was opened once.
    QStringList opened_;
    ExportOpener keptOpener_;
};

// A missing part is reported with its name but does not end the test here, since the ASSERT macros
// need a function that returns nothing.
QString partText(const QString& path, const QString& part)
{
    QByteArray bytes;
    EXPECT_TRUE(ReadXlsxPart(path, part, bytes)) << part.toStdString();
    return QString::fromUtf8(bytes);
}

TEST_F(PinchWorkbookTest, SheetsChartsAndDrawingReadBack)
{
    // The curves of an analysed network; the grid of the network above, so
    // that the drawing holds every kind of shape.
    pinch::PinchResult result = analysed();
    // Checked before the exchangers are replaced, since the curves compared further down still
    // come from this analysis.
    ASSERT_EQ(result.status, pinch::PinchStatus::Ok);
    result.exchangers = network();
    // Exchangers, groups and pinch point have to agree. The groups are therefore formed anew, and
    // the pinch is set to the 100 and 90 that network() was split at.
    result.groups = pinch::groupExchangers(result.exchangers);
    result.pinchPoints = { { kHotPinch, kColdPinch, 0 } };
    const SavedSheets saved = WritePinchWorkbook(result);
    ASSERT_EQ(saved.kind, SavedSheets::Kind::Workbook);
    EXPECT_EQ(saved.path, folder_ + QStringLiteral("PRINT.xlsx"));
    EXPECT_EQ(opened_, QStringList { saved.path });
    EXPECT_TRUE(test::recorder().shown.empty());

    QList<XlsxSheet> sheets;
    ASSERT_TRUE(ReadXlsxWorkbook(saved.path, sheets));
    // Ends the test here if the count is wrong, because the sheets are reached by fixed index from
    // now on.
    ASSERT_EQ(sheets.size(), 4);
    const QString unit = GetKindUnit(QuantityCode::T);
    const QStringList names { QStringLiteral("NG"), QStringLiteral("GCC"), QStringLiteral("DF"), QStringLiteral("CC") };
    const QStringList titles { QStringLiteral("Grid diagram"), QStringLiteral("Grand Composite Curve"),
        QStringLiteral("Driving forces"), QStringLiteral("Composite Curves") };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sheets[i].name, names[i]);
        EXPECT_EQ(sheets[i].rows[4].value(0).toString(),
            PinchSheetTitle(titles[i], result.label, result.dTminReported, unit));
    }
    // The loop above takes its expected titles from the program's own function. This one is
    // spelled out, so that label and temperature are also checked against fixed text.
    EXPECT_EQ(
        sheets[0].rows[4].value(0).toString(), QStringLiteral("GRID DIAGRAM  (pinch: min dT =  10 %1 )").arg(unit));

    // Heads in row 7, data from row 8, numbers as numbers, missing GCC values empty.
    const XlsxSheet& gcc = sheets[1];
    EXPECT_EQ(gcc.rows[6].mid(0, 2), (QVariantList { QStringLiteral("tTI"), QStringLiteral("eSURP") }));
    // Seven rows stand before the data, then one row for each point of the curve.
    ASSERT_EQ(gcc.rows.size(), 7 + qsizetype(result.curves.t.size()));
    for (size_t i = 0; i < result.curves.t.size(); ++i) {
        EXPECT_DOUBLE_EQ(gcc.rows[7 + i][0].toDouble(), result.curves.t[i]);
        // Values from kMissing upwards are marks for a gap and not heat flows. Written as numbers
        // they would pull the curve and its axis out of all proportion.
        if (result.curves.d[i] >= pinch::kMissing)
            EXPECT_TRUE(gcc.rows[7 + i][1].isNull());
        else
            EXPECT_DOUBLE_EQ(gcc.rows[7 + i][1].toDouble(), result.curves.d[i]);
    }
    EXPECT_EQ(sheets[2].rows[6].mid(0, 2), (QVariantList { QStringLiteral("DelT"), QStringLiteral("Enth") }));
    EXPECT_EQ(sheets[3].rows[6].mid(0, 4),
        (QVariantList { QStringLiteral("tHC"), QStringLiteral("HC"), QStringLiteral("tCC"), QStringLiteral("CC") }));
    EXPECT_EQ(sheets[3].rows[7][0].typeId(), QMetaType::Double);

    // NG: the heads, the hot pinch temperature in row 7 and the cold one under the footer.
    const XlsxSheet& ng = sheets[0];
    EXPECT_EQ(ng.rows[6].mid(0, 2), (QVariantList { QStringLiteral("Type"), QStringLiteral("Stream") }));
    EXPECT_EQ(ng.rows[7][0].toString(), QStringLiteral("EXCH"));
    // The column depends on how many units stand above the pinch, so it is looked up by its label.
    // The bound covers a label not found, which gives -1, as well as one among the leading
    // columns.
    const int pinchColumn = int(ng.rows[7].indexOf(QStringLiteral("PINCH")));
    ASSERT_GT(pinchColumn, 4);
    EXPECT_DOUBLE_EQ(ng.rows[6][pinchColumn].toDouble(), result.pinchPoints.front().hotT);
    EXPECT_DOUBLE_EQ(ng.rows.back()[pinchColumn].toDouble(), result.pinchPoints.front().coldT);
    EXPECT_EQ(ng.rows[ng.rows.size() - 2][pinchColumn].toString(), QStringLiteral("PINCH"));

    // Three charts of 1, 1 and 2 series; red before blue; axis titles with units.
    QString sheetNg, partNg;
    ASSERT_TRUE(FindXlsxSheetPart(saved.path, QStringLiteral("NG"), sheetNg, partNg));
    QStringList charts;
    // Chart parts are numbered from 1 without gaps, so the first missing number ends the list.
    for (int n = 1; HasXlsxPart(saved.path, QStringLiteral("xl/charts/chart%1.xml").arg(n)); ++n)
        charts << partText(saved.path, QStringLiteral("xl/charts/chart%1.xml").arg(n));
    ASSERT_EQ(charts.size(), 3);
    const QRegularExpression series(QStringLiteral("<c:ser>"));
    EXPECT_EQ(charts[0].count(series), 1);
    EXPECT_EQ(charts[1].count(series), 1);
    EXPECT_EQ(charts[2].count(series), 2);
    // The plot area takes 0.85 of each chart's height, below its title.
    for (const QString& chart : charts)
        EXPECT_TRUE(chart.contains(QStringLiteral("<c:y val=\"0.1\"/><c:h val=\"0.85\"/>")))
            << qPrintable(chart.left(400));
    EXPECT_LT(charts[2].indexOf(QStringLiteral("FF0000")), charts[2].indexOf(QStringLiteral("0000FF")));
    // The data starts in row 8, and column B holds HC, the second of the four heads checked above.
    EXPECT_TRUE(charts[2].contains(QStringLiteral("CC!$B$8:$B$")));
    EXPECT_TRUE(charts[2].contains(QStringLiteral("Enthalpy") + GetKindUnit(QuantityCode::HF, true)));
    EXPECT_TRUE(charts[2].contains(QStringLiteral("Temperature") + GetKindUnit(QuantityCode::T, true)));
    QString ccName, ccPart;
    ASSERT_TRUE(FindXlsxSheetPart(saved.path, QStringLiteral("CC"), ccName, ccPart));
    const QString ccDrawing = partText(saved.path, QStringLiteral("xl/drawings/drawing3.xml"));
    // Positions in a drawing count from zero: column 5 is F, two to the right of D where the data
    // ends, and row 8 is the ninth.
    EXPECT_TRUE(ccDrawing.contains(QStringLiteral("<xdr:col>5</xdr:col>"))
        && ccDrawing.contains(QStringLiteral("<xdr:row>8</xdr:row>")))
        << "the chart stands two columns right of the data, at row 9";

    // The drawing of NG holds exactly the shapes of its list; A4 landscape on one page.
    QList<XlsxShape> drawn;
    ASSERT_TRUE(ReadXlsxShapes(saved.path, QStringLiteral("NG"), drawn));
    // The expected shapes come from the same result through the program's own list, so this checks
    // that they survive writing and reading, in number and order. What the arrangement itself
    // yields is held by the golden file.
    const QList<XlsxShape> expected = PinchGridDrawing(BuildPinchWorkbook(result));
    ASSERT_EQ(drawn.size(), expected.size());
    for (int i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].kind, expected[i].kind) << i;
        EXPECT_EQ(drawn[i].from.row, expected[i].from.row) << i;
        EXPECT_EQ(drawn[i].from.column, expected[i].from.column) << i;
        EXPECT_EQ(drawn[i].to.column, expected[i].to.column) << i;
        EXPECT_EQ(drawn[i].lineColour, expected[i].lineColour) << i;
        EXPECT_EQ(drawn[i].dash, expected[i].dash) << i;
        EXPECT_EQ(drawn[i].text, expected[i].text) << i;
    }
    const QString ngXml = partText(saved.path, partNg);
    EXPECT_TRUE(ngXml.contains(QStringLiteral("orientation=\"landscape\"")));
    EXPECT_TRUE(ngXml.contains(QStringLiteral("paperSize=\"9\"")));
    EXPECT_TRUE(ngXml.contains(QStringLiteral("<pageSetUpPr fitToPage=\"1\"/>")));
    EXPECT_TRUE(ngXml.contains(QStringLiteral("showRowColHeaders=\"0\"")));

    // Kept for a look at its pages (scripts/workbook-pages.sh).
    const QString shots = qEnvironmentVariable("VORAN_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        // QFile::copy does not replace an existing file, so the copy of an earlier run has to go
        // first.
        QFile::remove(shots + QStringLiteral("/pinch-workbook.xlsx"));
        QFile::copy(saved.path, shots + QStringLiteral("/pinch-workbook.xlsx"));
    }
}

TEST_F(PinchWorkbookTest, WithoutAWorkbookTheTablesBecomeAPage)
{
    // Stands in for a workbook that cannot be written: it reports an error and leaves no file
    // behind.
    SetExportBookWriter([](const QString&, const QList<XlsxSheet>&, const QList<XlsxSheetLayout>&, QString* error) {
        *error = QStringLiteral("disk full");
        return false;
    });
    const SavedSheets saved = WritePinchWorkbook(analysed());
    // The writer is global and TearDown does not reset it. It is put back right after the call,
    // before any check, so that the tests that follow write real workbooks again.
    SetExportBookWriter({});
    EXPECT_EQ(saved.kind, SavedSheets::Kind::HtmlPage);
    EXPECT_EQ(opened_, QStringList { saved.path });
    const QString page = QString::fromUtf8(test::readFile(saved.path));
    for (const char* title : { "GRID DIAGRAM", "GRAND COMPOSITE CURVE", "DRIVING FORCES", "COMPOSITE CURVES" })
        EXPECT_TRUE(page.contains(QLatin1String(title))) << title;
    EXPECT_FALSE(QFileInfo::exists(folder_ + QStringLiteral("PRINT.xlsx")));
}

TEST_F(PinchWorkbookTest, AllFileNamesInUseWriteNothingAndSaySo)
{
    // Takes all ten names, PRINT.xlsx and PRINT1.xlsx to PRINT9.xlsx, each with a lock file beside
    // it. The temporary QFile closes at the end of its statement and leaves an empty file, which
    // is why a size of zero below shows that nothing was written.
    for (int n = 0; n <= 9; ++n) {
        const QString name = QStringLiteral("PRINT%1.xlsx").arg(n == 0 ? QString() : QString::number(n));
        QFile(folder_ + name).open(QIODevice::WriteOnly);
        QFile(folder_ + QStringLiteral(".~lock.") + name + QLatin1Char('#')).open(QIODevice::WriteOnly);
    }
    const SavedSheets saved = WritePinchWorkbook(analysed());
    EXPECT_EQ(saved.kind, SavedSheets::Kind::AllNamesInUse);
    EXPECT_TRUE(opened_.isEmpty());
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, GetText(9770));
    EXPECT_EQ(QFileInfo(folder_ + QStringLiteral("PRINT.xlsx")).size(), 0) << "the files in use stay as they were";
}

} // namespace
} // namespace voran
