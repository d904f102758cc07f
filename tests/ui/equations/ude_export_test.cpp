// What the user-equation editor hands out: the export table with its
// wrapped texts and continuation rows, the used-by column, the sheet's
// captions, and the report-template cell.
#include "core/task/task_edits.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/util/text_utils.h"
#include "core/xlsx/excel_sheets.h"
#include "equations/language/equation_forms.h"
#include "support/test_env.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/equations/ude/ude_export.h"
#include "ui/equations/ude/ude_lists.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// The fixture has one stream, S1, and one auxiliary, VX, both at index 1. Equations are added by
// each test itself, so in these tests the first one added is equation 1.
class UdeExportTest : public ::testing::Test {
protected:
    // Order matters: the counts are set first, ResizeModelArrays then sizes the arrays from them,
    // and after that index 1 exists for the names.
    void SetUp() override
    {
        test::UseNumberedTexts({229, 124, 593, 1626, 1686, 1687, 2088, 2107});
        test::StartEmptyTask();
        gTask.Streams.Count = 1;
        gTask.Auxiliaries.Count = 1;
        ResizeModelArrays();
        gTask.Streams.Name[1] = QStringLiteral("S1");
        gTask.Auxiliaries.Name[1] = QStringLiteral("VX");
    }
    // The export test installs a writer that captures a local list by reference. Replacing it with
    // an empty one here keeps a later export from writing through a reference whose variable is
    // gone.
    void TearDown() override { SetExcelSheetsWriter({}); }

    static void Add(const char* name, const QString& code, int kind)
    {
        int index = 0;
        AddUserEquation(QLatin1String(name), QStringLiteral("d ") + QLatin1String(name), code, kind, index);
    }
    // A stored text whose display form is about `length` characters.
    static QString LongCode(int length)
    {
        // Each piece is 12 characters long, so a length of 200 stops at 16 pieces (192) and 700 at
        // 58 pieces (696). The closing "1" completes the dangling "+". On display each piece grows
        // by one character, as <1> becomes <S1>.
        QString code;
        while (code.size() < length - 12)
            code += QStringLiteral("[S<1>]*1.25+");
        return code + QStringLiteral("1");
    }
};

}  // namespace

TEST_F(UdeExportTest, LongTextsWrapIntoCellsBelow256CharactersAndContinueInRows)
{
    Add("SHORT", QStringLiteral("[S<1>]-1"), kEquationBalance);
    Add("MEDIUM", LongCode(200), kEquationBalanceUnused);
    Add("LONG", LongCode(700), kEquationBalance);
    const StringTable t = GetUEquatArray(kUdeModel);
    // By name: LONG with its continuation rows, MEDIUM, SHORT.
    const int medium = t.Upper1() - 1;
    // Upper1 is the last row, taken by SHORT, with MEDIUM just before it, so the row number of
    // MEDIUM is also the number of rows LONG fills. Its display text of 755 characters plus " = 0"
    // cannot fit in one cell, and stopping here keeps the later row indices meaningful.
    ASSERT_GE(medium, 2);
    EXPECT_EQ(t(0, 0), "LONG");
    EXPECT_EQ(t(0, 1), "d LONG");
    EXPECT_EQ(t(0, 3), "«1686»");
    QString joined;
    for (int r = 0; r < medium; ++r) {
        if (r > 0) {
            EXPECT_TRUE(t(r, 0).isEmpty());
            EXPECT_TRUE(t(r, 1).isEmpty());
            EXPECT_TRUE(t(r, 3).isEmpty());
        }
        // The line breaks inside a cell count towards this limit, which is why the fullness check
        // below adds 1 for the break that would join one more line.
        EXPECT_LT(t(r, 2).size(), 256);
        // A cell is full: the first line of the next row would not fit.
        if (r + 1 < medium)
            EXPECT_GE(t(r, 2).size() + 1 + t(r + 1, 2).split(u'\n').first().size(), 256);
        for (const QString& line : t(r, 2).split(u'\n')) {
            EXPECT_LE(line.size(), 75);
            joined += line;
        }
    }
    // Nothing is lost on the way.
    EXPECT_EQ(joined, RemoveControlChars(ConvertExpression(LongCode(700), false)) + QStringLiteral(" = 0"));
    EXPECT_EQ(t(medium, 0), "MEDIUM");
    EXPECT_EQ(t(medium, 3), "«1687»");
    // The display text of MEDIUM is 16 * 13 + 1 = 209 characters, 213 with " = 0". At no more than
    // 75 per line it needs three lines, hence at least two breaks, yet it stays in one row.
    EXPECT_GE(t(medium, 2).count(u'\n'), 2);
    EXPECT_EQ(t(medium + 1, 2), "[S<S1>]-1 = 0");
}

TEST_F(UdeExportTest, FunctionsShowTheirFirstUserAndTheSheetItsCaptions)
{
    Add("F1", QStringLiteral("[S<1>]"), kEquationPostprocessing);
    Add("F2", QStringLiteral("2"), kEquationPostprocessing);
    // Assigns equation 1, F1, to VX. F2 is left without a user, so its use column is expected to
    // be empty.
    gTask.AuxiliaryPreproc[1] = 1;
    QList<ExcelSheet> written;
    SetExcelSheetsWriter([&written](const QList<ExcelSheet>& sheets, int) {
        written = sheets;
        return QStringLiteral("PRINT.xlsx");
    });
    EXPECT_EQ(ExportUserEquations(kUdePostprocessing, QStringLiteral("Functions")), "PRINT.xlsx");
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].name, "UDE");
    EXPECT_EQ(written[0].columnTitles, QStringList({"«229»", "«124»", "«593»", "«2107»"}));
    const StringTable t = GetUEquatArray(kUdePostprocessing);
    EXPECT_EQ(t(0, 2), "[S<S1>] -> «1626»");
    EXPECT_EQ(t(0, 3), "V:  VX");
    EXPECT_EQ(t(1, 3), "");
    // The model list's last column is the literal "Use"; an empty list is one empty row.
    ExportUserEquations(kUdeModel, QString());
    EXPECT_EQ(written[0].columnTitles.last(), "Use");
    ExportUserEquations(kUdePreprocessing, QString());
    EXPECT_EQ(written[0].columnTitles.last(), "«2088»");
    // "@" is Excel's text format. With it, entries are kept as typed text and not read as numbers
    // or formulas.
    EXPECT_EQ(written[0].columnFormats, QStringList(4, QStringLiteral("@")));
    EXPECT_EQ(GetUEquatArray(kUdeModel).Upper1(), 0);
}

// The colon in <S1:W> is what brings the quotes; the text without one follows the #U: prefix bare.
TEST(ReportTemplateCell, QuotesTextsWithAColon)
{
    EXPECT_EQ(ReportTemplateCell(QStringLiteral("[C<S1:W>]*2")), "#U:\"[C<S1:W>]*2\"");
    EXPECT_EQ(ReportTemplateCell(QStringLiteral("[S<F1>]*2")), "#U:[S<F1>]*2");
}

TEST_F(UdeExportTest, EveryKindOfFunctionUserNamesItsVariable)
{
    test::UseNumberedTexts({188, 1227, 1884, 1885, 2131, 2132, 2133, 2134, 2135});
    TaskModel& t = gTask;
    t.Components.Count = 1;
    t.Temperatures.Count = t.Pressures.Count = t.Wetnesses.Count = t.Roughnesses.Count = 1;
    // The arrays were sized in SetUp for one stream and one auxiliary, so they are resized after
    // the new counts are set and before the names at index 1 are written.
    ResizeModelArrays();
    t.Components.Name[1] = QStringLiteral("A");
    t.Temperatures.Name[1] = QStringLiteral("T1");
    t.Pressures.Name[1] = QStringLiteral("P1");
    t.Wetnesses.Name[1] = QStringLiteral("X1");
    t.Roughnesses.Name[1] = QStringLiteral("R1");
    t.Master[1] = 1;
    Add("F1", QStringLiteral("2"), kEquationPostprocessing);
    // Each case makes one assignment to F1, which is equation 1, and gives the two wordings
    // expected for it: the one from FunctionUserText and the shorter one in the export table.
    struct Case {
        const char* what;
        std::function<void()> use;
        const char* usedBy;  // FunctionUserText with the role
        const char* listed;  // the export's use column
    } cases[] = {
        {"a stream's density", [&] { t.Density[1].Equation = 1; }, "«1885» \"S1\" («1227»)", "S:  S1"},
        {"a concentration", [&] { t.ConcPreproc(1, 1) = 1; }, "«1884» \"A\" <S1>", "C<S>:  A <S1>"},
        {"a temperature", [&] { t.TemperaturePreproc[1] = 1; }, "«2131» \"T1\"", "T:  T1"},
        {"a pressure", [&] { t.PressurePreproc[1] = 1; }, "«2132» \"P1\"", "P:  P1"},
        {"a wetness", [&] { t.WetnessPreproc[1] = 1; }, "«2133» \"X1\"", "X:  X1"},
        {"a roughness", [&] { t.RoughnessPreproc[1] = 1; }, "«2134» \"R1\"", "EPS:  R1"},
        {"an auxiliary", [&] { t.AuxiliaryPreproc[1] = 1; }, "«2135» \"VX\"", "V:  VX"},
    };
    for (const Case& c : cases) {
        // The assignment of the previous case is taken back first, so that F1 has a single user
        // and the result cannot come from an earlier case. The loop goes over pointers because a
        // loop over the lists by value would clear copies.
        t.Density[1].Equation = 0;
        t.ConcPreproc(1, 1) = 0;
        for (QList<int>* list : {&t.TemperaturePreproc, &t.PressurePreproc, &t.WetnessPreproc, &t.RoughnessPreproc,
                                 &t.AuxiliaryPreproc})
            (*list)[1] = 0;
        c.use();
        // The expected texts hold « and », which are not ASCII, so they are decoded from UTF-8
        // before the comparison.
        EXPECT_EQ(FunctionUserText(1), QString::fromUtf8(c.usedBy)) << c.what;
        EXPECT_EQ(GetUEquatArray(kUdePostprocessing)(0, 3), QString::fromUtf8(c.listed)) << c.what;
    }
}
