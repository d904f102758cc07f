// The language of report code cells: the code table, the splitting of a cell
// text into fields, the parsed records and their registrations, and the walk
// that finds code cells in a book.
#include "reports/cells/cell_grid.h"
#include "reports/cells/code_cells.h"
#include "reports/cells/report_codes.h"
#include "sources/source_tables.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Two registered sources, PLANT1 and Mill2, filled by hand.
class CodeCellTest : public ::testing::Test {
protected:
    // The parser works on global lists and on the global source table, so the lists are cleared
    // and the real table is put aside until TearDown() restores it.
    void SetUp() override
    {
        ClearCodeCells();
        saved_ = gSources;
        gSources = SourceTable();
        // Sources are numbered from 1, so two sources need three entries. Index 0 is left to mean
        // that no source was found.
        gSources.Entries.resize(3);
        gSources.AllocCount = 2;
        gSources.Count = 2;
        gSources[1].ID = QStringLiteral("PLANT1");
        gSources[2].ID = QStringLiteral("Mill2");
        context_.TaskFolder = QStringLiteral("/data/tasks/");
        context_.TaskName = QStringLiteral("Refinery");
        context_.BooksFolder = QStringLiteral("/data/books/");
        // Counts the calls and leaves the table as it is, so a test can see whether the parser
        // asked for the sources and what it does when none arrive.
        context_.LoadSources = [this] { ++loads_; };
    }
    void TearDown() override
    {
        ClearCodeCells();
        gSources = std::move(saved_);
    }
    // Parses one text that belongs to no book. The pointer leads into gCodeCells and must be read
    // before the next Parse(), since a growing list may move its records. A dropped text gives
    // nullptr.
    const ReportCodeCell* Parse(const QString& text)
    {
        if (!ParseCodeCellText(text, nullptr, CellAddress(), context_))
            return nullptr;
        return &gCodeCells.back();
    }

    SourceTable saved_;
    CodeCellContext context_;
    int loads_ = 0;
};

}  // namespace

// The code table: 226 names, 165 canonical codes and 61 aliases, all distinct.
TEST(ReportCodeTable, HoldsEveryNameOnce)
{
    const auto& table = ReportCodeTable();
    int canonical = 0;
    int aliases = 0;
    QSet<QString> names;
    for (const ReportCodeName& row : table) {
        (row.alias ? aliases : canonical)++;
        names.insert(row.name);
        // An alias points at a canonical code of the table.
        if (row.alias) {
            // The match must be canonical itself, so an alias resolves in one step and never
            // through another alias.
            bool found = false;
            for (const ReportCodeName& other : table)
                found = found || (!other.alias && other.name == row.canonical);
            EXPECT_TRUE(found) << row.name.toStdString();
        }
    }
    EXPECT_EQ(table.size(), 226u);
    EXPECT_EQ(canonical, 165);
    EXPECT_EQ(aliases, 61);
    // As many distinct names as rows, so no name is entered twice.
    EXPECT_EQ(names.size(), 226);
}

// A sample of every family: name -> canonical code and allowed kinds.
TEST(ReportCodeTable, FamiliesHaveTheirKinds)
{
    struct Row {
        const char* name;
        const char* code;
        const char* kinds;
    };
    // Letter case does not matter ("rpa"). An ending 24 is resolved in two ways: RPA24 gives the
    // code RPA without the kind E, while +>RDA24 stays a code of its own. An alias may lead to a
    // code with an offset, as DTK1 does to DPC+1.
    const Row rows[] = {
        {"USER", "USER", "DESR"},
        {"DC", "DR", "D"},
        {"D1", "DPO", "D"},
        {"-^DD", "DPC", "D"},
        {"DTK1", "DPC+1", "D"},
        {"PDO", "DPL", "D"},
        {"BTS", "BTS", "D"},
        {"-<DP", "->DP", "D"},
        {"-DDR", "-^DP", "D"},
        {"+^DP24", "+^DP24", "D"},
        {"->DD24", "->DD24", "D"},
        {"rpa", "RPA", "ESR"},
        {"AVG", "RPA", "ESR"},
        {"RSV", "RPSV", "ESR"},
        {"RDLV", "RDLV", "ESR"},
        {"RIV", "RDAV", "ESR"},
        {"RPA24", "RPA", "SR"},
        {"RDLV24", "RDLV", "SR"},
        {"-^RDNV", "-^RDNV", "ESR"},
        {"-SRV", "->RDAV", "ESR"},
        {"RR", "+^RDA", "ESR"},
        {"+>RDA24", "+>RDA24", "SR"},
        {"RP", "RSC1", "ESR"},
        {"SZV", "RSCV", "ESR"},
        {"VNEW", "VNEW", "E"},
        {"-KRRV", "-KRRV", "ESR"},
        {"NP1", "NP1", "ESR"},
        {"RSKV", "RSKV", "SR"},
        {"-SR24V", "-SR24V", "SR"},
    };
    for (const Row& row : rows) {
        const ReportCodeLookup l = LookUpReportCode(QString::fromLatin1(row.name));
        EXPECT_TRUE(l.known) << row.name;
        EXPECT_EQ(l.code, QString::fromLatin1(row.code)) << row.name;
        EXPECT_EQ(l.kinds, QString::fromLatin1(row.kinds)) << row.name;
    }
    // An unknown name still comes back trimmed and in upper case, but with no kinds.
    const ReportCodeLookup unknown = LookUpReportCode(QStringLiteral(" xyz "));
    EXPECT_FALSE(unknown.known);
    EXPECT_EQ(unknown.code, QStringLiteral("XYZ"));
    EXPECT_TRUE(unknown.kinds.isEmpty());
}

// The escapes of the cell language, tried on the text without its "#" marks.
TEST(CodeCellText, SplitsByTheEscapes)
{
    struct Row {
        const char* text;
        QStringList fields;
    };
    // A colon inside quotes or brackets does not split. Quotes and brackets around a whole field
    // are removed, so "A:B" and [A:B] both give A:B, while [C<FEED:H2O>]*2 keeps its brackets as
    // part of an expression. A blank between ">" and "]" makes the whole text yield nothing. An
    // empty pair of quotes stays as two characters, and an empty text gives no fields rather than
    // one empty field.
    const Row rows[] = {
        {"S:RDA:PLANT1:FI101", {"S", "RDA", "PLANT1", "FI101"}},
        {" S : RDA : PLANT1 : FI101 ", {"S", "RDA", "PLANT1", "FI101"}},
        {"S:RDA:PLANT1:\"A:B\"", {"S", "RDA", "PLANT1", "A:B"}},
        {"S:RDA:PLANT1:[A:B]", {"S", "RDA", "PLANT1", "A:B"}},
        {"U:[C<FEED:H2O>]*2:0", {"U", "[C<FEED:H2O>]*2", "0"}},
        {"U:[S<FEED>]+[S<PROD>]", {"U", "[S<FEED>]+[S<PROD>]"}},
        {"U:[C<FEED:H2O> ]*2", {}},
        {"R:RDA:\"D:\\T\\MILL.BDT\":MF:FEED", {"R", "RDA", "D:\\T\\MILL.BDT", "MF", "FEED"}},
        {"S:RDA:P:\"\"", {"S", "RDA", "P", "\"\""}},
        {"", {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SplitCodeCellText(QString::fromLatin1(row.text)), row.fields) << row.text;
}

TEST(CodeCellText, FactorReadsCommaAndDefaultsToOne)
{
    EXPECT_DOUBLE_EQ(ParseCellFactor(QStringLiteral("2,5")), 2.5);
    EXPECT_DOUBLE_EQ(ParseCellFactor(QStringLiteral("2.5")), 2.5);
    // Unreadable or absent text gives the neutral factor 1, whereas a written "0" stays 0 and is
    // not taken for a missing factor.
    EXPECT_DOUBLE_EQ(ParseCellFactor(QStringLiteral("abc")), 1.0);
    EXPECT_DOUBLE_EQ(ParseCellFactor(QString()), 1.0);
    EXPECT_DOUBLE_EQ(ParseCellFactor(QStringLiteral("0")), 0.0);
}

// The edge cases of the parsed records, one cell text each.
TEST_F(CodeCellTest, ParsesTheRecordsOfEachKind)
{
    struct Row {
        const char* text;
        char kind;
        const char* code;
        int index;
        const char* location;
        const char* name;
        const char* item;
        const char* qualifier;
        double factor;
    };
    // Fields are put into upper case, except folders and names, which keep their spelling. Sources
    // are found without regard to case, so mill2 has Index 2, and the unknown NOWHERE gives Index
    // 0 but still a record. U cells take folder and task from the context, E cells the books
    // folder unless the text carries a path. In the last row "x" becomes the qualifier and the
    // final "3" the factor.
    const Row rows[] = {
        {"#s:rda:plant1:fi101#", 'S', "RDA", 1, "FI101", "", "", "", 1},
        {"S:RDA:PLANT1:FI101", 'S', "RDA", 1, "FI101", "", "", "", 1},
        {"#S:RDA:mill2:\"a:b\":2,5#", 'S', "RDA", 2, "A:B", "", "", "", 2.5},
        {"#S:RDA:PLANT1:[A:B]:abc#", 'S', "RDA", 1, "A:B", "", "", "", 1},
        {"#S:RPA24:NOWHERE:FI1#", 'S', "RPA", 0, "FI1", "", "", "", 1},
        {"#S:+>RDA24:PLANT1:FI1#", 'S', "+>RDA24", 1, "FI1", "", "", "", 1},
        {"#D:AVG#", 'D', "RPA", 1, "", "", "", "", 1},
        {"#U:[C<FEED:H2O>]*2:0#", 'U', "[C<FEED:H2O>]*2", 1, "/data/tasks/", "Refinery", "", "", 0},
        {"#U:[S<feed>]+[S<PROD>]#", 'U', "[S<FEED>]+[S<PROD>]", 1, "/data/tasks/", "Refinery", "", "", 1},
        {"#E:VALL:Day:B4#", 'E', "VALL", 1, "/data/books/", "Day", "B4", "", 1},
        {"#E:DALL:\"C:\\Books\\Month.xlsx\":b5:x:y:3#", 'E', "DALL", 1, "C:/Books/", "Month", "B5", "X", 3},
    };
    for (const Row& row : rows) {
        const ReportCodeCell* r = Parse(QString::fromLatin1(row.text));
        ASSERT_NE(r, nullptr) << row.text;
        EXPECT_EQ(r->Kind, QChar(row.kind)) << row.text;
        EXPECT_EQ(r->Code, QString::fromLatin1(row.code)) << row.text;
        EXPECT_EQ(r->Index, row.index) << row.text;
        EXPECT_EQ(r->Location, QString::fromLatin1(row.location)) << row.text;
        EXPECT_EQ(r->Name, QString::fromLatin1(row.name)) << row.text;
        EXPECT_EQ(r->Item, QString::fromLatin1(row.item)) << row.text;
        EXPECT_EQ(r->Qualifier, QString::fromLatin1(row.qualifier)) << row.text;
        EXPECT_DOUBLE_EQ(r->Factor, row.factor) << row.text;
        // Positions count from 1, so the newest record's position equals the length of the list.
        EXPECT_EQ(r->Position, int(gCodeCells.size())) << row.text;
        EXPECT_EQ(r->State, row.kind == 'D' ? QString() : QStringLiteral("E")) << row.text;
    }
    EXPECT_EQ(loads_, 0);  // the table held sources
    // The flags gather over all rows above, which hold S, E and U cells but no R cell.
    EXPECT_TRUE(gHasTagCells);
    EXPECT_TRUE(gHasBookCells);
    EXPECT_TRUE(gHasExpressionCells);
    EXPECT_FALSE(gHasVariableCells);
}

TEST_F(CodeCellTest, DropsCellsThatAreNoCodeCells)
{
    // The mark has to open the cell text. The search for code cells does find such a text, so it
    // is the parser that drops it.
    EXPECT_EQ(Parse(QStringLiteral("Total #D:DPC#")), nullptr);
    // X is not one of the cell kinds.
    EXPECT_EQ(Parse(QStringLiteral("#X:RDA:P:T#")), nullptr);
    // An angle-bracket reference with ":" and no ">]" yields no fields.
    EXPECT_EQ(Parse(QStringLiteral("#U:[C<FEED:H2O> ]*2#")), nullptr);
    // A dropped text leaves neither a record nor a registration behind.
    EXPECT_TRUE(gCodeCells.empty());
    EXPECT_TRUE(gCellRegistry.empty());
}

// A cell text parsed on its own gives its record and leaves the run's lists empty.
TEST_F(CodeCellTest, ALoneCellTextGivesItsRecordAndLeavesTheListsEmpty)
{
    struct Case {
        const char* text;
        bool parsed;
        QChar kind;
        const char* item;
    };
    const Case cases[] = {
        {"#R:RDA::MF:FEED#", true, u'R', "FEED"},
        {"#D:DPC#", true, u'D', ""},
        {"#X:RDA:P:T#", false, QChar(), ""},
        {"Total #D:DPC#", false, QChar(), ""},
    };
    // Puts a record into the lists first, so the checks below show that ParseLoneCodeCell()
    // empties them. It must therefore not be called while the records of a run are still needed.
    ASSERT_NE(Parse(QStringLiteral("#D:DPC#")), nullptr);
    for (const Case& c : cases) {
        // The record is returned by value and so outlives the clearing of the lists.
        const std::optional<ReportCodeCell> cell = ParseLoneCodeCell(QString::fromLatin1(c.text), context_);
        ASSERT_EQ(cell.has_value(), c.parsed) << c.text;
        if (cell) {
            EXPECT_EQ(cell->Kind, c.kind) << c.text;
            EXPECT_EQ(cell->Item, QString::fromLatin1(c.item)) << c.text;
            // Position 1 although a cell was parsed before: the lone cell is counted from an empty
            // list.
            EXPECT_EQ(cell->Position, 1) << c.text;
        }
        EXPECT_TRUE(gCodeCells.empty()) << c.text;
        EXPECT_TRUE(gCellRegistry.empty()) << c.text;
        // The flag is reset too, even after the R cell of the first case.
        EXPECT_FALSE(gHasVariableCells) << c.text;
    }
}

TEST_F(CodeCellTest, TaskCellsShareTheOrdinalOfTheirTask)
{
    // The empty task field stands for the task of the context, with its folder and name.
    const ReportCodeCell* a = Parse(QStringLiteral("#R:RDA::MF:FEED#"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Location, QStringLiteral("/data/tasks/"));
    EXPECT_EQ(a->Name, QStringLiteral("Refinery"));
    EXPECT_EQ(a->Qualifier, QStringLiteral("MF"));
    EXPECT_EQ(a->Item, QStringLiteral("FEED"));
    EXPECT_EQ(a->Index, 1);
    // "*" as the task also means the context's task, and "*" as the qualifier gives an empty one.
    // The fields after the item are the component and the factor.
    const ReportCodeCell* b = Parse(QStringLiteral("#R:RDA:*:*:feed:x:2,5#"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Name, QStringLiteral("Refinery"));
    EXPECT_TRUE(b->Qualifier.isEmpty());
    EXPECT_EQ(b->Component, QStringLiteral("X"));
    EXPECT_DOUBLE_EQ(b->Factor, 2.5);
    EXPECT_EQ(b->Index, 1);
    // A quoted drive path keeps its spelling; "\" reads as "/".
    const ReportCodeCell* c = Parse(QStringLiteral("#R:RDA:\"D:\\T\\Mill.BDT\":MF:FEED#"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Location, QStringLiteral("D:/T/"));
    EXPECT_EQ(c->Name, QStringLiteral("Mill"));
    // 3 and not 2: the ordinal matches the place of the task's first cell, here the third one
    // parsed. Ordinals can therefore have gaps and do not count the tasks.
    EXPECT_EQ(c->Index, 3);
    // The same task in other letter case has the same ordinal.
    const ReportCodeCell* d = Parse(QStringLiteral("#R:RPA:\"d:\\t\\MILL.bdt\":MF:PROD#"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Index, 3);
    EXPECT_TRUE(gHasVariableCells);
    // Every R cell with folder, task and item is registered with its own number.
    EXPECT_EQ(gVariableCount, 4);
    // The registry holds task and item in upper case, while the record of the third cell above
    // keeps the spelling "Mill".
    EXPECT_EQ(gCellRegistry[3].VariableTask, QStringLiteral("MILL"));
    EXPECT_EQ(gCellRegistry[3].VariableItem, QStringLiteral("PROD"));
    EXPECT_EQ(gCellRegistry[3].VariableNumber, 4);
    // A task that none of the parsed cells names gets 0, which is no ordinal.
    EXPECT_EQ(GetTaskOrdinal(1, QStringLiteral("/nowhere/X")), 0);
}

TEST_F(CodeCellTest, RegistersBooksTagsAndExpressions)
{
    Parse(QStringLiteral("#E:VALL:Day:B4#"));
    Parse(QStringLiteral("#E:DALL:day:b4#"));
    Parse(QStringLiteral("#E:VALL:Day:B5#"));
    Parse(QStringLiteral("#S:RDA:PLANT1:FI1#"));
    Parse(QStringLiteral("#S:RDA:PLANT1:#"));
    Parse(QStringLiteral("#U:1+2#"));
    // The cell without a tag has its place here too, so the registry runs parallel to the records:
    // the entry at index i belongs to Position i + 1.
    ASSERT_EQ(gCellRegistry.size(), 6u);
    // The number stands for a book name together with a cell, without regard to case or code.
    // Day:B4 and day:b4 share number 1, and B5 of the same book gets number 2.
    EXPECT_EQ(gCellRegistry[0].BookNumber, 1);
    EXPECT_EQ(gCellRegistry[1].BookNumber, 1);
    EXPECT_EQ(gCellRegistry[2].BookNumber, 2);
    // Two different cells of one book, so this counts the pairs of book and cell and not the
    // books.
    EXPECT_EQ(gBookCount, 2);
    EXPECT_EQ(gCellRegistry[3].TagNumber, 1);
    EXPECT_EQ(gCellRegistry[4].TagNumber, 0);  // no tag, no entry
    EXPECT_EQ(gTagCount, 1);
    EXPECT_EQ(gCellRegistry[5].Expression, QStringLiteral("1+2"));
    EXPECT_EQ(gExpressionCount, 1);
}

TEST_F(CodeCellTest, AnEmptySourceTableIsLoadedFirst)
{
    gSources = SourceTable();
    const ReportCodeCell* r = Parse(QStringLiteral("#S:RDA:PLANT1:FI1#"));
    ASSERT_NE(r, nullptr);
    // The parser asks for the sources once. The counter loads nothing, so the source stays unknown
    // and Index is 0.
    EXPECT_EQ(loads_, 1);
    EXPECT_EQ(r->Index, 0);
    // The cell has a record, but without a known source it does not count as a tag cell.
    EXPECT_FALSE(gHasTagCells);
}

// The walk over a sheet: the pattern anywhere in the formula text, row by
// row from A1, without regard to case; it ends when the first cell comes back.
TEST(FindCodeCell, WalksRowByRowFromTheFirstCell)
{
    MemoryCellGrid grid(2);
    // The cells try one rule after another: mark at the start, text without a mark, mark inside a
    // text, lower case, a number, and a formula. In the last row "# :x" has one character between
    // "#" and ":" and matches, while "#:x" has none and does not.
    grid.SetValue({0, 1, 1}, QStringLiteral("#D:DPC#"));
    grid.SetValue({0, 1, 3}, QStringLiteral("Report of the day"));
    grid.SetValue({0, 2, 2}, QStringLiteral("Total #D:DPC#"));
    grid.SetValue({0, 3, 1}, QStringLiteral("#s:rda:p:t#"));
    grid.SetValue({0, 3, 4}, 12.5);
    // The search reads the formula text, which contains "#S:" itself.
    grid.SetFormula({0, 4, 2}, QStringLiteral("=\"#S:RDA:\"&B9"), QStringLiteral("#S:RDA:P:T"));
    grid.SetValue({0, 5, 3}, QStringLiteral("# :x"));
    grid.SetValue({0, 5, 4}, QStringLiteral("#:x"));
    const std::vector<CellAddress> found = FindCodeCells(grid, 0);
    const std::vector<CellAddress> expected = {{0, 1, 1}, {0, 2, 2}, {0, 3, 1}, {0, 4, 2}, {0, 5, 3}};
    EXPECT_EQ(found, expected);
    // Sheet 1 exists but is empty, and sheet 5 does not exist. Both give an empty list.
    EXPECT_TRUE(FindCodeCells(grid, 1).empty());
    EXPECT_TRUE(FindCodeCells(grid, 5).empty());
    // After the last cell the walk wraps to the first.
    EXPECT_EQ(FindCodeCell(grid, 0, kCodeCellPattern, CellAddress{0, 5, 3}), (CellAddress{0, 1, 1}));
    // The pattern may start anywhere in the text, and "*" also stands for nothing. "?" stands for
    // exactly one character, so "#xy:" with two does not match.
    EXPECT_TRUE(CellTextMatchesPattern(QStringLiteral("ab#x:"), QStringLiteral("#X:*")));
    EXPECT_FALSE(CellTextMatchesPattern(QStringLiteral("#xy:"), QStringLiteral("#?:*")));
}

// A book parsed sheet by sheet: "Total #D:DPC#" is found but dropped.
TEST_F(CodeCellTest, ParsesTheCodeCellsOfABook)
{
    MemoryCellGrid grid(2);
    grid.SetValue({0, 1, 1}, QStringLiteral("#D:DPC#"));
    grid.SetValue({0, 2, 2}, QStringLiteral("Total #D:DPC#"));
    grid.SetValue({1, 3, 1}, QStringLiteral("#S:RDA:PLANT1:FI101#"));
    // Returns the number of records kept, not of cells found: two of three.
    EXPECT_EQ(ParseCodeCellsOfBook(grid, context_), 2);
    ASSERT_EQ(gCodeCells.size(), 2u);
    EXPECT_EQ(gCodeCells[0].Cell, (CellAddress{0, 1, 1}));
    EXPECT_EQ(gCodeCells[1].Cell, (CellAddress{1, 3, 1}));
    // The record points to the grid and does not copy it, so the grid has to live as long as the
    // records are used.
    EXPECT_EQ(gCodeCells[1].Book, &grid);
    // Positions run on from sheet to sheet.
    EXPECT_EQ(gCodeCells[1].Position, 2);
}

// An expression cell on a sheet of the task's default template writes the
// template's head again; other sheets keep theirs.
TEST_F(CodeCellTest, ExpressionCellsRewriteTheHeadOfTheDefaultTemplate)
{
    context_.HeadProgramCaption = QStringLiteral("Program");
    context_.HeadTaskCaption = QStringLiteral("Refinery - crude unit");
    context_.HeadBalanceLabel = QStringLiteral("Balance");
    MemoryCellGrid grid(2);
    // B3 reads "#D:BTS" on this sheet and "#D:BTS#" on the other. Both sheets have an expression
    // cell in B6, yet the head is rewritten on this one alone.
    grid.SetValue({0, 3, 2}, QStringLiteral("#D:BTS"));
    grid.SetValue({0, 6, 2}, QStringLiteral("#U:[S<FEED>]#"));
    grid.SetValue({1, 3, 2}, QStringLiteral("#D:BTS#"));
    grid.SetValue({1, 1, 1}, QStringLiteral("kept"));
    grid.SetValue({1, 6, 2}, QStringLiteral("#U:[S<FEED>]#"));
    // Two cells on each sheet. The text without its closing "#" is parsed as well.
    EXPECT_EQ(ParseCodeCellsOfBook(grid, context_), 4);
    EXPECT_EQ(grid.CellValue({0, 1, 1}), QVariant(QStringLiteral("Program")));
    EXPECT_EQ(grid.CellValue({0, 2, 1}), QVariant(QStringLiteral("Refinery - crude unit")));
    // The label gets a colon and a blank appended: "Balance" becomes "Balance: ".
    EXPECT_EQ(grid.CellValue({0, 3, 1}), QVariant(QStringLiteral("Balance: ")));
    EXPECT_EQ(grid.CellValue({1, 1, 1}), QVariant(QStringLiteral("kept")));
}
