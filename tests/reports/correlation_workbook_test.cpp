// The correlation workbook: the marks of a table written in code (circles by
// class, crossed diagonals, the legend), the refusal of too many variables,
// and the workbook of the solved mass-balance example read back.

#include "reports/correlation_workbook.h"
#include "analysis/solved_example.h"
#include "core/messages/language_texts.h"
#include "core/xlsx/excel_sheets.h"
#include "core/xlsx/xlsx_reader.h"

#include <QDir>
#include <QFile>

#include <cmath>

#include <gtest/gtest.h>

namespace voran {
namespace {

using test::FEED;

// Builds a table of two variables with ones on the diagonal and r01 in both mirrored cells, so the
// matrix stays symmetric and a marked coefficient shows up twice.
CorrelationTable twoByTwo(double r01)
{
    CorrelationTable t;
    t.serials = {0, 1};
    t.names = {QStringLiteral("MF  A"), QStringLiteral("MF  B")};
    t.values = {1.5, -2.5};
    // Recreate takes the upper indices, not the sizes: (1, 1) gives a matrix of two by two.
    t.r.Recreate(1, 1);
    t.r(0, 0) = t.r(1, 1) = 1;
    t.r(0, 1) = t.r(1, 0) = r01;
    return t;
}

TEST(CorrelationWorkbook, CoefficientsAreMarkedByTheCircleOfTheirClass)
{
    struct Case {
        double r;
        int circles;        // per off-diagonal coefficient
        double size;        // share of the cell height
        unsigned colour;
    };
    // The class goes by magnitude, so -0.99 is marked like 0.99; 0.59 lies just below the lowest
    // class, which begins at 0.6, and gets no circle.
    const Case cases[] = {{0.95, 1, 0.8, 0x008080}, {-0.99, 1, 0.9, 0xFF0000}, {0.59, 0, 0, 0}};
    for (const Case& c : cases) {
        const QList<XlsxShape> shapes = CorrelationShapes(twoByTwo(c.r));
        int lines = 0;
        QList<XlsxShape> circles;
        for (const XlsxShape& s : shapes) {
            if (s.kind == XlsxShapeKind::Connector)
                ++lines;
            else
                circles.append(s);
        }
        EXPECT_EQ(lines, 4) << "two crossed diagonal cells, r = " << c.r;
        // Both mirrored cells carry the mark: 2 * 1 + 4 = 6 circles for 0.95, and just the 4 of
        // the legend for 0.59. A wrong count must stop the test, because front() below needs a
        // circle.
        ASSERT_EQ(circles.size(), 2 * c.circles + 4) << "and four legend circles, r = " << c.r;
        // Without a mark the first circle belongs to the legend, so there is nothing to measure.
        if (c.circles == 0)
            continue;
        // Relies on the circles of the matrix coming before those of the legend.
        const XlsxShape& mark = circles.front();
        EXPECT_EQ(mark.fillColour, c.colour);
        EXPECT_GT(mark.fillTransparency, 0) << "the coefficient shows through";
        EXPECT_EQ(mark.from.row, mark.to.row);
        // A row of 25 points at 96 pixels and 72 points per inch is 33.3 pixels high; the 0.95
        // circle takes 0.8 of it, about 26.7, and the tolerance of one pixel leaves room for
        // rounding.
        const double height = 25 * 96.0 / 72.0;
        EXPECT_NEAR(mark.to.dy - mark.from.dy, c.size * height, 1.0) << c.r;
    }
}

class CorrelationBook : public test::SolvedExample {
protected:
    // The base class goes first because folder_ is inherited from it. The replaced opener records
    // the path instead of starting a program, and since it captures this fixture, TearDown must
    // put the former one back.
    void SetUp() override
    {
        SolvedExample::SetUp();
        kept_ = gFolders.UserPrint;
        gFolders.UserPrint = folder_;
        opener_ = SetExportOpener([this](const QString& path) { opened_ = path; });
    }
    void TearDown() override
    {
        SetExportOpener(opener_);
        gFolders.UserPrint = kept_;
        SolvedExample::TearDown();
    }
    QString kept_, opened_;
    ExportOpener opener_;
};

TEST_F(CorrelationBook, MoreThan251VariablesAreRefusedAndNothingIsWritten)
{
    QList<int> serials;
    QStringList names;
    QList<double> values;
    // One more than the limit: 252 variables, the second number of the message expected below.
    for (int i = 0; i < kMaxCorrelationVariables + 1; ++i) {
        serials << i;
        names << QStringLiteral("MF  S%1").arg(i);
        values << 0;
    }
    EXPECT_TRUE(CorrelationsToExcel(serials, names, values).isEmpty());
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, GetText(9451).arg(251).arg(252));
    EXPECT_TRUE(QDir(folder_).entryList({QStringLiteral("PRINT*")}).isEmpty());
}

TEST_F(CorrelationBook, TheSheetFollowsTheCallersOrderAndIsReadBack)
{
    // The measurement has to change before RunBase, so that the workbook is made from this
    // solution.
    gTask.Streams.MeasuredValue[FEED] = 130;
    ASSERT_EQ(RunBase(), 0);
    const QString path = CorrelationsToExcel({4, 0}, {QStringLiteral("mf  product"), QStringLiteral("MF  FEED")},
                                             {2.5, -4.0});
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(opened_, path);
    XlsxSheet sheet;
    ASSERT_TRUE(ReadXlsxSheet(path, QLatin1String(kCorrelationSheet), sheet));
    // Rows count from 0, so rows 7 and 8 hold the two variables. Their columns are the number, the
    // name, the two coefficients and the value.
    ASSERT_GE(sheet.rows.size(), 9);
    // The sheet shows the serial plus one: serial 4 appears as 5.
    EXPECT_EQ(sheet.rows[7].value(0).toDouble(), 5);
    EXPECT_EQ(sheet.rows[7].value(1).toString(), QStringLiteral("mf  product"));
    EXPECT_EQ(sheet.rows[8].value(1).toString(), QStringLiteral("MF  FEED"));
    const double r = sheet.rows[7].value(3).toDouble();
    // An empty cell would read as 0, so this also shows that a coefficient was written.
    EXPECT_GT(std::fabs(r), 0.01);
    EXPECT_LE(std::fabs(r), 1);
    EXPECT_EQ(sheet.rows[8].value(2).toDouble(), r) << "the matrix is symmetric";
    // Either an unset cell or an empty text counts as empty here.
    EXPECT_FALSE(sheet.rows[7].value(2).isValid() && !sheet.rows[7].value(2).toString().isEmpty())
        << "the diagonal is empty";
    EXPECT_EQ(sheet.rows[7].value(4).toDouble(), 2.5);
    QList<XlsxShape> drawn;
    ASSERT_TRUE(ReadXlsxShapes(path, QLatin1String(kCorrelationSheet), drawn));
    // With |r| = 0.8 this makes 4 + 2 + 4 = 10 shapes, with |r| = 0.3 it makes 8.
    EXPECT_EQ(drawn.size(), 4 + (std::fabs(r) >= 0.6 ? 2 : 0) + 4) << "crosses, circles, legend";
}

}  // namespace
}  // namespace voran
