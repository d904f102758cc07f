// The exchanger editor's entries without its window: the terminal tables
// from the task and back, the terminal rule by enthalpy function, and the
// export table.
#include "core/task/end_functions.h"
#include "core/task/task_model.h"
#include "editing/exchanger/exchanger_entries.h"
#include "ui/editors/editor_fixtures.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

class ExchangerEntriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseNumberedTexts({443, 444});
        test::BuildExchangerTask();
    }
};

// Builds a table whose row 0 is the terminal under test. Row 1 always has F1 and T1, which is
// complete because a heat function needs just a temperature, so a missing cell can be found in row
// 0 alone.
StringTable OneTerminal(const QString& function, const QString& t, const QString& p, const QString& x)
{
    // The arguments are upper bounds: two rows and five columns, with column 0, the label, left
    // empty.
    StringTable table(1, 4);
    for (int row = 0; row <= 1; ++row) {
        table(row, 1) = row == 0 ? function : QStringLiteral("F1");
        table(row, 2) = row == 0 ? t : QStringLiteral("T1");
        table(row, 3) = p;
        table(row, 4) = x;
    }
    return table;
}

}  // namespace

TEST_F(ExchangerEntriesTest, TablesNameTheFunctionsAndVariablesOfEachTerminal)
{
    const ExchangerEntries e = ReadExchangerEntries(1);
    EXPECT_EQ(e.id, QStringLiteral("E1"));
    EXPECT_EQ(e.area, QStringLiteral("12.5"));
    EXPECT_EQ(e.passes, 1);
    EXPECT_TRUE(e.balancing);
    EXPECT_EQ(e.hotStream, QStringLiteral("S1"));
    EXPECT_EQ(e.coldStream, QStringLiteral("S2"));
    // The columns are label, function, temperature, pressure and wetness; an index of 0 in the
    // task reads as an empty cell.
    EXPECT_EQ(TableRow(e.hot, 0), (QStringList {"«443»", "F1", "T1", "", ""}));
    EXPECT_EQ(TableRow(e.hot, 1), (QStringList {"«444»", "F1", "T2", "", ""}));
    EXPECT_EQ(TableRow(e.cold, 0), (QStringList {"«443»", "H2OL(T,P)", "T3", "P1", ""}));
    EXPECT_EQ(TableRow(e.cold, 1), (QStringList {"«444»", "H2OL(T,P)", "T4", "P2", ""}));
}

TEST_F(ExchangerEntriesTest, CodesOutsideTheListsReadAsNoName)
{
    // Positive function codes count the task's heat functions and negative ones the built-in
    // methods. Neither -999 nor temperature 77 of four exists, and both must read as empty instead
    // of indexing past a list.
    gTask.Exchangers.HotIn(1, kEndFunction) = -999;
    gTask.Exchangers.HotIn(1, kEndTemperature) = 77;
    const ExchangerEntries e = ReadExchangerEntries(1);
    EXPECT_EQ(e.hot(0, 1), QString());
    EXPECT_EQ(e.hot(0, 2), QString());
    // The task has one heat function, so code 5 has no name either.
    EXPECT_EQ(EndFunctionName(5), QString());
}

TEST_F(ExchangerEntriesTest, WriteBackStoresNamesAsIndexesAndClearsWhatTheFunctionDoesNotUse)
{
    const TaskModel before = gTask;
    ExchangerEntries e = ReadExchangerEntries(1);
    // The identifier is trimmed and put in capitals on the way back, giving E1X; names of streams
    // and functions are matched without regard to case.
    e.id = QStringLiteral(" e1x ");
    e.area = QStringLiteral("7,5");
    e.hotStream = QStringLiteral("s3");
    e.hot(0, 1) = QStringLiteral("h2o(p,x)");  // needs P and X, no T
    e.hot(0, 3) = QStringLiteral("P2");
    e.hot(0, 4) = QStringLiteral("X1");
    e.hot(1, 3) = QStringLiteral("P1");        // a heat function uses no pressure
    // An unknown name is not an error at this stage: it is stored as index 0, as if the cell were
    // empty.
    e.cold(1, 2) = QStringLiteral("NOSUCH");
    AcceptExchangerEntries(e, 1);
    const ExchangerList& x = gTask.Exchangers;
    EXPECT_EQ(x.Id[1], QStringLiteral("E1X"));
    EXPECT_DOUBLE_EQ(x.Area[1], 7.5);
    EXPECT_EQ(x.HotStream[1], 3);
    EXPECT_EQ(x.ColdStream[1], 2);
    EXPECT_EQ(x.HotIn(1, kEndFunction), -1);
    // The entry still holds T1, but H2O(P,X) takes no temperature, so 0 is stored in its place.
    EXPECT_EQ(x.HotIn(1, kEndTemperature), 0);
    EXPECT_EQ(x.HotIn(1, kEndPressure), 2);
    EXPECT_EQ(x.HotIn(1, kEndWetness), 1);
    EXPECT_EQ(x.HotOut(1, kEndFunction), 1);
    EXPECT_EQ(x.HotOut(1, kEndPressure), 0);
    EXPECT_EQ(x.ColdOut(1, kEndTemperature), 0);
    // The unknown temperature name does not disturb its neighbour: the pressure of the same
    // terminal is still P2.
    EXPECT_EQ(x.ColdOut(1, kEndPressure), 2);
    // The second exchanger is untouched.
    EXPECT_EQ(x.Id[2], before.Exchangers.Id[2]);
}

TEST_F(ExchangerEntriesTest, TerminalRuleFollowsTheNeedsOfTheFunction)
{
    struct Case {
        const char* function;
        const char* t;
        const char* p;
        const char* x;
        // Columns count as in the terminal tables: 1 function, 2 temperature, 3 pressure, 4
        // wetness.
        int missingColumn;  // -1 none
    };
    const Case cases[] = {
        {"H2OL(T,P)", "T1", "P1", "", -1},  // built-in, needs T and P only
        {"H2OL(T,P)", "T1", "", "", 3},
        {"H2OL(T,P)", "", "P1", "", 2},
        {"H2O(P,X)", "", "P1", "X1", -1},
        {"H2O(P,X)", "", "P1", "", 4},
        {"F1", "", "", "", 2},              // a heat function needs T
        {"F1", "T1", "", "", -1},
        {"", "T1", "P1", "X1", 1},          // no function
        {"ZZ(T)", "", "", "", -1},          // a method the catalogue does not know needs nothing more
    };
    for (const Case& c : cases) {
        const StringTable table = OneTerminal(QLatin1String(c.function), QLatin1String(c.t), QLatin1String(c.p),
                                              QLatin1String(c.x));
        int row = 0, column = 0;
        const bool missing = FindMissingTerminalCell(table, row, column);
        // The column means something only when a cell is missing, so the result is folded into one
        // number with -1 for a complete table. H2OL(T,P) with T1 and no pressure gives 3.
        EXPECT_EQ(missing ? column : -1, c.missingColumn) << c.function << " " << c.t << c.p << c.x;
        if (missing) {
            EXPECT_EQ(row, 0) << c.function;
        }
    }
}

TEST_F(ExchangerEntriesTest, ExportTableHasTheHotAndTheColdBlockBetweenEmptyRows)
{
    const ExchangerEntries e = ReadExchangerEntries(1);
    const StringTable table = GetEParamsArray(QStringLiteral("Hot: S1"), QStringLiteral("Cold: S2"), e.hot, e.cold);
    // An upper bound of 7 means eight rows, four for each side: an empty row, the title, the inlet
    // and the outlet.
    ASSERT_EQ(table.Upper1(), 7);
    ASSERT_EQ(table.Upper2(), 4);
    EXPECT_EQ(TableRow(table, 0), QStringList(5, QString()));
    EXPECT_EQ(TableRow(table, 4), QStringList(5, QString()));
    EXPECT_EQ(TableRow(table, 1), (QStringList {"Hot: S1", "", "", "", ""}));
    EXPECT_EQ(TableRow(table, 5), (QStringList {"Cold: S2", "", "", "", ""}));
    // The hot rows start at 2, so the outlet is row 3. The cold rows start at 6, after the second
    // empty row and title.
    EXPECT_EQ(TableRow(table, 3), TableRow(e.hot, 1));
    EXPECT_EQ(TableRow(table, 6), TableRow(e.cold, 0));
}
