// Storing the solved task for its balancing period in the task's own history
// file: the rows of every kind, storing again, results that may not be
// stored, the markers, a store that fails half way and replacing a period.

#include "core/db/db_access.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/grid_data.h"
#include "exchange/imported_values.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_dialect.h"
#include "history/history_period_writer.h"
#include "history/history_rows.h"
#include "history/history_store.h"
#include "history/history_test_state.h"
#include "history/history_variables.h"
#include "history/store_fixture.h"
#include "solver/equation_system.h"
#include "taskfile/task_builders.h"

#include <gtest/gtest.h>

#include <QFile>

namespace voran {
namespace {

QStringList GoldenRows()
{
    const QString text = QString::fromUtf8(test::readFile(test::sourceDir() + "tests/history/golden/store_fixture.txt"));
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

// The rows of one kind code.
QStringList RowsOfKind(const QStringList& rows, const QString& kind)
{
    QStringList found;
    for (const QString& r : rows) {
        if (r.section(QLatin1Char('|'), 0, 0) == kind)
            found.append(r);
    }
    return found;
}

// The line of a variable (kind, item, sub-item).
QString RowOf(const QStringList& rows, const QString& kind, int item, int subItem = 0)
{
    for (const QString& r : rows) {
        const QStringList c = r.split(QLatin1Char('|'));
        if (c[0] == kind && c[1].toInt() == item && c[3].toInt() == subItem)
            return r;
    }
    return QString();
}

QString Column(const QString& row, int column)
{
    return row.section(QLatin1Char('|'), column, column);
}

class HistoryStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::StartWithNoHistory(QStringLiteral("hist_store"), QStringLiteral("PLANT"));
        gRunFiles = RunFileNames {};
        gRunFiles.RunLog = folder_ + QStringLiteral("RUN.LOG");
        historyWriteHooks() = HistoryWriteHooks {};
        test::BuildStoreFixtureTask();
    }
    void TearDown() override
    {
        historyWriteHooks() = HistoryWriteHooks {};
        gRunFiles = RunFileNames {};
        test::EndWithNoHistory();
        gSolver = gSolverEmpty;
        ClearModel();
    }
    QString runLog() const { return QString::fromUtf8(test::readFile(gRunFiles.RunLog)); }

    QString folder_;
};

TEST_F(HistoryStore, AStoredPeriodHoldsTheRowsOfEveryKind)
{
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
    EXPECT_EQ(test::StoredRows(), GoldenRows());
    EXPECT_EQ(test::CountRows(QStringLiteral("HIST")), GoldenRows().size());
    EXPECT_TRUE(QFile::exists(HistoryDbFile(gTaskFile.Folder, gTaskFile.Name)));
}

TEST_F(HistoryStore, StoringAgainUpdatesTheRowsAndAddsNoVariable)
{
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
    const int variables = test::CountRows(QStringLiteral("HIST"));
    gTask.Streams.CalculatedValue[1] = 10.25;
    gTask.Temperatures.Source[1] = QStringLiteral("PI:T102[C]");
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
    EXPECT_EQ(test::CountRows(QStringLiteral("HIST")), variables);
    EXPECT_EQ(test::CountRows(QStringLiteral("HIST2")), variables);
    const QStringList rows = test::StoredRows();
    EXPECT_EQ(Column(RowOf(rows, QStringLiteral("MF"), 1), 11), QStringLiteral("10.25"));
    EXPECT_EQ(Column(RowOf(rows, QStringLiteral("T"), 1), 9), QStringLiteral("T102"));

    // Another period adds value rows, not variables.
    gTask.BalanceEnd = QStringLiteral("05.01.2024 07:00");
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
    EXPECT_EQ(test::CountRows(QStringLiteral("HIST")), variables);
    EXPECT_EQ(test::CountRows(QStringLiteral("HIST2")), 2 * variables);
}

// A run whose results may not be stored keeps its measured values, its
// statistics (QMIN capped at 999) and the absolute imbalances only.
TEST_F(HistoryStore, ResultsThatMayNotBeStoredAreLeftOut)
{
    const struct {
        double qmin;
        double statusMax;
    } cases[] = {{1500, 0}, {2.5, 2}, {1000, 0}};
    for (const auto& c : cases) {
        test::SetFixtureQmin(c.qmin);
        gSolver.STATUSMAX = c.statusMax;
        ASSERT_TRUE(IsRunNotStorable()) << c.qmin;
        const HistRows rows = CollectHistoryRows(false);
        for (const HistValueRow& row : rows) {
            EXPECT_FALSE(row.Kind == QLatin1String("HTC") || row.Kind == QLatin1String("Q") ||
                         row.Kind == QLatin1String("RE"))
                << row.Kind.toStdString();
            EXPECT_FALSE(row.Kind == QLatin1String("IMB") && row.SubItem == 2);
            if (row.Kind == QLatin1String("QMIN")) {
                if (row.Item == 1) {
                    EXPECT_DOUBLE_EQ(row.Reconciled.toDouble(), std::min(c.qmin, 999.0));
                }
                continue;
            }
            EXPECT_TRUE(row.Reconciled.isNull()) << row.Kind.toStdString() << row.Item;
            EXPECT_TRUE(row.Error.isNull()) << row.Kind.toStdString() << row.Item;
        }
        int statistics = 0;
        for (const HistValueRow& row : rows)
            statistics += row.Kind == QLatin1String("QMIN");
        EXPECT_EQ(statistics, 10);
    }
    // Below the status maximum, and at the bound of 999, the results are stored.
    test::SetFixtureQmin(1.5);
    gSolver.STATUSMAX = 2;
    EXPECT_FALSE(IsRunNotStorable());
    test::SetFixtureQmin(999);
    gSolver.STATUSMAX = 0;
    EXPECT_FALSE(IsRunNotStorable());
}

// The imbalance rows of the mixer: FEED 10 and BRINE in, PROD out. With
// BRINE's measured value missing the measured imbalance is not known: both
// measured cells stay NULL, never an imbalance computed with the
// missing-value mark (which stored NULL beside a relative 100 %). A flow the
// solution left undetermined ("NN") leaves the reconciled cells NULL.
TEST_F(HistoryStore, NodeImbalancesWithoutAValueStayEmpty)
{
    const auto imbalance = [](const HistRows& rows, int node, int form) {
        for (const HistValueRow& row : rows)
            if (row.Kind == QLatin1String("IMB") && row.Item == node && row.SubItem == form)
                return row;
        ADD_FAILURE() << "no IMB row " << node << "/" << form;
        return HistValueRow {};
    };
    const int mix = 1, brine = 2;
    HistRows rows = CollectHistoryRows(false);
    EXPECT_TRUE(imbalance(rows, mix, 1).Measured.isNull());
    EXPECT_TRUE(imbalance(rows, mix, 2).Measured.isNull());
    EXPECT_DOUBLE_EQ(imbalance(rows, mix, 1).Reconciled.toDouble(), 0);
    EXPECT_EQ(imbalance(rows, mix, 1).Unit, QStringLiteral("T/H"));
    EXPECT_EQ(imbalance(rows, mix, 2).Unit, QStringLiteral("%"));
    // With its value BRINE 2.5 closes the measured balance of 12.5 against
    // the PROD's 0 (not measured): -12.5, 100 %.
    gTask.Streams.MeasuredValue[brine] = 2.5;
    rows = CollectHistoryRows(false);
    EXPECT_DOUBLE_EQ(imbalance(rows, mix, 1).Measured.toDouble(), -12.5);
    EXPECT_DOUBLE_EQ(imbalance(rows, mix, 2).Measured.toDouble(), 100);
    // BRINE undetermined by the solution.
    gTaskSolved = gTask;
    gTaskSolved.Streams.Type[brine] = QStringLiteral("NN");
    rows = CollectHistoryRows(false);
    EXPECT_TRUE(imbalance(rows, mix, 1).Reconciled.isNull());
    EXPECT_TRUE(imbalance(rows, mix, 2).Reconciled.isNull());
    EXPECT_DOUBLE_EQ(imbalance(rows, mix, 1).Measured.toDouble(), -12.5);
    gTaskSolved = gTaskEmpty;
    // A run that may not be stored keeps the absolute rows with their
    // measured imbalance only.
    test::SetFixtureQmin(1500);
    rows = CollectHistoryRows(false);
    EXPECT_DOUBLE_EQ(imbalance(rows, mix, 1).Measured.toDouble(), -12.5);
    EXPECT_TRUE(imbalance(rows, mix, 1).Reconciled.isNull());
    int relative = 0;
    for (const HistValueRow& row : rows)
        relative += row.Kind == QLatin1String("IMB") && row.SubItem == 2;
    EXPECT_EQ(relative, 0);
}

// Every field of a row, a text's nullness and a number's type with it.
QString RowFields(const HistValueRow& r)
{
    const auto text = [](const QString& t) { return t.isNull() ? QStringLiteral("<null>") : t; };
    const auto number = [](const QVariant& v) {
        return QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "-") +
               (v.isNull() ? QStringLiteral(":NULL") : QLatin1Char(':') + QString::number(v.toDouble(), 'g', 17));
    };
    return QStringList {text(r.Kind),        QString::number(r.Item), text(r.ItemName), QString::number(r.SubItem),
                        text(r.SubItemName), text(r.Unit),            text(r.Type),     text(r.Tag),
                        number(r.Measured),  number(r.Reconciled),    number(r.Error)}
        .join(QLatin1Char('|'));
}

// A list that held the rows of another store is filled again in place with
// just the rows a new list gets: no text, number or Null of the rows it held
// stays behind, and the rows left over go.
TEST_F(HistoryStore, AListFilledAgainHoldsWhatANewListWould)
{
    HistRows kept;
    const auto same = [&kept](const char* step) {
        CollectHistoryRows(false, kept);
        const HistRows fresh = CollectHistoryRows(false);
        ASSERT_EQ(kept.size(), fresh.size()) << step;
        for (qsizetype i = 0; i < fresh.size(); ++i)
            EXPECT_EQ(RowFields(kept[i]), RowFields(fresh[i])) << step << ", row " << i;
    };
    const int feed = 1, brine = 2;
    same("solved");
    ASSERT_TRUE(kept.size() > 10);
    gTask.Streams.MeasuredValue[brine] = 2.5;
    same("a missing measured value given");
    gTask.Streams.MeasuredValue[brine] = 8E+29;
    gTask.Streams.Type[feed] = QStringLiteral(" fc");
    same("a missing measured value again, a type letter changed");
    gTask.Streams.Type[feed] = QString::fromUtf8("\u00dfx");
    same("a type whose capital is two letters");
    test::SetFixtureQmin(1500);
    same("a run that may not be stored");
    test::SetFixtureQmin(0.25);
    same("stored again");
    gTask.Components.Count = 1;
    gTask.Units.Concentration = QStringLiteral("PPM");
    same("one component");
    gTask.Solved = 0;
    same("not solved");
    EXPECT_TRUE(kept.isEmpty());
}

// Rows collected again and again while the streams' units and tags are kept
// are the rows of units and tags read afresh: a definition changed to
// another text is read again, also one whose new text equals the old.
TEST_F(HistoryStore, KeptUnitsAndTagsGiveTheRowsOfTagsReadAfresh)
{
    const FixedHistoryTexts texts;
    HistRows kept;
    const auto same = [&kept](const char* step) {
        CollectHistoryRows(false, kept);
        HistRows fresh;
        {
            const FixedHistoryTexts afresh;
            fresh = CollectHistoryRows(false);
        }
        ASSERT_EQ(kept.size(), fresh.size()) << step;
        for (qsizetype i = 0; i < fresh.size(); ++i)
            EXPECT_EQ(RowFields(kept[i]), RowFields(fresh[i])) << step << ", row " << i;
    };
    const int feed = 1, brine = 2, out = 4;
    same("first");
    gTask.Streams.MeasuredValue[feed] *= 1.01;
    same("values changed");
    gTask.Streams.Source[feed] = QStringLiteral("PI:FI102[T/H]");
    gTask.Components.ConcSource(out, 1) = QStringLiteral("LAB:Q7[%]");
    same("another tag for a flow and a concentration");
    gTask.Streams.Source[out] = QString::fromUtf8(gTask.Streams.Source[out].toUtf8());
    same("the same text made anew");
    gTask.Streams.Source[brine] = QStringLiteral("PI:FI9");
    gTask.Streams.Source[feed] = QString();
    same("a tag given and one taken away");
}

TEST_F(HistoryStore, MarkersSingleComponentsAndCompanions)
{
    HistRows rows = CollectHistoryRows(false);
    const auto find = [&rows](const char* kind, int item, int sub = 0) -> const HistValueRow* {
        for (const HistValueRow& r : rows) {
            if (r.Kind == QLatin1String(kind) && r.Item == item && r.SubItem == sub)
                return &r;
        }
        return nullptr;
    };
    // A measured value 8E+29 is Null; an undetermined result is Null with the error -1.
    ASSERT_TRUE(find("MF", 2));
    EXPECT_TRUE(find("MF", 2)->Measured.isNull());
    EXPECT_TRUE(find("MF", 2)->Reconciled.isNull());
    EXPECT_DOUBLE_EQ(find("MF", 2)->Error.toDouble(), -1);
    // Companions get no rows, but for roughness and auxiliary variables.
    EXPECT_FALSE(find("M", 7));
    EXPECT_FALSE(find("C", 7, 1));
    EXPECT_FALSE(find("T", 2));
    EXPECT_TRUE(find("EPS", 1));
    EXPECT_TRUE(find("V", 1));
    // An energy stream has no concentrations.
    EXPECT_FALSE(find("C", 5, 1));

    // One component: every concentration fixed at 100 % in the task's unit.
    ClearModel();
    test::BuildStoreFixtureTask();
    gTask.Components.Count = 1;
    gTask.Units.Concentration = QStringLiteral("PPM");
    rows = CollectHistoryRows(false);
    ASSERT_TRUE(find("C", 1, 1));
    EXPECT_EQ(find("C", 1, 1)->Type, QStringLiteral("F"));
    EXPECT_DOUBLE_EQ(find("C", 1, 1)->Measured.toDouble(), 1e6);
    EXPECT_DOUBLE_EQ(find("C", 1, 1)->Reconciled.toDouble(), 1e6);
    EXPECT_DOUBLE_EQ(find("C", 1, 1)->Error.toDouble(), 0);
    EXPECT_FALSE(find("C", 1, 2));

    // An unsolved task stores nothing, but its measured values on request.
    gTask.Solved = 0;
    EXPECT_TRUE(CollectHistoryRows(false).isEmpty());
}

TEST_F(HistoryStore, MeasuredValuesAloneAreThoseWithATag)
{
    gTask.Solved = 0;
    ASSERT_TRUE(SaveTaskToHistory(nullptr, true));
    const QStringList rows = test::StoredRows();
    QStringList variables;
    for (const QString& r : rows) {
        variables.append(Column(r, 0) + Column(r, 1) + QLatin1Char('.') + Column(r, 3));
        EXPECT_EQ(Column(r, 11), QStringLiteral("NULL")) << r.toStdString();
        EXPECT_EQ(Column(r, 12), QStringLiteral("NULL")) << r.toStdString();
    }
    EXPECT_EQ(variables, QStringList({"C2.2", "HF5.0", "MF1.0", "MF4.0", "T1.0"}));
}

// Stores one after the other, each of its own rows only: a store of the
// measured values after one of all the results holds no row of the one
// before, and a store of all the results after it holds them all again.
TEST_F(HistoryStore, EachStoreHoldsItsOwnRowsWhateverTheStoreBefore)
{
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
    gTask.BalanceEnd = QStringLiteral("05.01.2024 07:00");
    gTask.Solved = 0;
    ASSERT_TRUE(SaveTaskToHistory(nullptr, true));
    gTask.BalanceEnd = QStringLiteral("06.01.2024 07:00");
    gTask.Solved = -1;
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
    const struct {
        const char* start;
        int rows;
    } periods[] = {{"2024-01-05 05:00:00", int(GoldenRows().size())}, {"2024-01-05 06:00:00", 5},
                   {"2024-01-06 06:00:00", int(GoldenRows().size())}};
    const QStringList rows = test::StoredRows();
    for (const auto& p : periods) {
        int count = 0;
        for (const QString& r : rows)
            count += Column(r, 5) == QLatin1String(p.start);
        EXPECT_EQ(count, p.rows) << p.start;
    }
}

// Every row of the period, or none: a statement that fails after some rows
// were written leaves the period as it was, and the store says it failed.
TEST_F(HistoryStore, AStoreThatFailsHalfWayLeavesThePeriodAsBefore)
{
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
    const QStringList before = test::StoredRows();
    const int variables = test::CountRows(QStringLiteral("HIST"));

    gTask.Streams.CalculatedValue[1] = 11;
    gTask.Streams.CalculatedValue[4] = 13;
    test::AddVariable(gTask.Pressures, QStringLiteral("P2"), QStringLiteral("N"), 0, 0, QStringLiteral("BAR"));
    historyWriteHooks().rowsPerStatement = 3;
    historyWriteHooks().beforeValueStatement = [](int written) { return written < 6; };
    EXPECT_FALSE(SaveTaskToHistory(nullptr, false));
    CloseHistoryDb(false);
    ASSERT_TRUE(CreateOrOpenHistoryDb());
    EXPECT_EQ(test::StoredRows(), before);
    EXPECT_EQ(test::CountRows(QStringLiteral("HIST")), variables);
    EXPECT_TRUE(runLog().contains(GetText(273) + QStringLiteral(": DTM=05.01.2024 05:00"))) << runLog().toStdString();

    // Without the fault the same store goes through.
    historyWriteHooks() = HistoryWriteHooks {};
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
    EXPECT_EQ(Column(RowOf(test::StoredRows(), QStringLiteral("MF"), 1), 11), QStringLiteral("11"));
    EXPECT_EQ(test::CountRows(QStringLiteral("HIST")), variables + 1);
}

TEST_F(HistoryStore, ReplacingAPeriodRemovesWhatTheTaskNoLongerHas)
{
    test::AddVariable(gTask.Pressures, QStringLiteral("P2"), QStringLiteral("M"), 3, 0.1, QStringLiteral("BAR"));
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
    gTask.BalanceEnd = QStringLiteral("05.01.2024 07:00");
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
    gTask.Pressures.Count = 1;
    ResizeModelArrays();
    // Updating keeps the row of P2; replacing removes it from that period only.
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
    EXPECT_EQ(RowsOfKind(test::StoredRows(), QStringLiteral("P")).size(), 4);
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false, StoredPeriod::Replace));
    const QStringList pressures = RowsOfKind(test::StoredRows(), QStringLiteral("P"));
    ASSERT_EQ(pressures.size(), 3);
    EXPECT_EQ(Column(pressures[2], 5), QStringLiteral("2024-01-05 05:00:00"));
}

// The file is shared by several programs: it is kept in write-ahead mode,
// and the values are indexed by period and by tag.
TEST_F(HistoryStore, TheFileIsReadyForSeveralProgramsAndTagLookUps)
{
    ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
    const Db& db = HistoryHandle();
    EXPECT_EQ(RetrieveStrValue(db, QStringLiteral("PRAGMA journal_mode"), true).toLower(), QStringLiteral("wal"));
    EXPECT_EQ(RetrieveStrValue(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND "
                                                  "name IN ('HIST2_DTM','HIST2_MTAG')"),
                               true),
              QStringLiteral("2"));
    // A tag is found whatever the letter case, also beyond ASCII.
    const QString sql = QStringLiteral("SELECT count(*) FROM HIST2 WHERE ") +
                        TextEqualsText(DialectOf(db), QStringLiteral("MTAG"));
    EXPECT_EQ(RetrieveHistoryValue(SqlStatement(sql, {QStringLiteral("TČ101")}), true), QStringLiteral("1"));
    EXPECT_EQ(RetrieveHistoryValue(SqlStatement(sql, {QStringLiteral("o'brien 7")}), true), QStringLiteral("1"));
}

TEST_F(HistoryStore, NothingIsStoredWithoutAPeriodEnd)
{
    gTask.BalanceEnd.clear();
    EXPECT_FALSE(SaveTaskToHistory(nullptr, false));
    gTask.BalanceEnd = QStringLiteral("05.01.2024 06:00");
    gTask.BalancingPeriod = 0;
    EXPECT_FALSE(SaveTaskToHistory(nullptr, false));
}

// Imported values go into the history as measured values of their variables,
// for the task's period, without results.
TEST_F(HistoryStore, ImportedValuesAreStoredAsMeasuredValues)
{
    ASSERT_TRUE(CreateOrOpenHistoryDb());
    CloseHistoryDb(false);
    gGridData = Table2D<QString>(1, 8);
    const char* rows[2][9] = {{"FEED", "", "", "M", "10.5", "0.2", "S", "1", "0"},
                              {"T1", "", "", "M", "86", "1", "T", "1", "0"}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 9; ++c)
            gGridData(r, c) = QString::fromUtf8(rows[r][c]);
    }
    EXPECT_EQ(SaveImportedValuesToHistory(ImportedValueRows(gGridData)), HistoryStoreResult::Stored);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[1], 10.5);
    ASSERT_TRUE(IsHistOpen());
    EXPECT_EQ(test::StoredRows(), QStringList({"MF|1|FEED|0||2024-01-05 05:00:00|60|T/H|M|FI101|10.5|NULL|NULL",
                                               "T|1|T1|0||2024-01-05 05:00:00|60|C|M|Tč101|86|NULL|NULL"}));
    gGridData = Table2D<QString>();
}

// The value of an opening-stock companion is stored under its base stream,
// as a fixed value; the task itself keeps the companion's value.
TEST_F(HistoryStore, AStockCompanionsImportedValueIsStoredUnderItsBaseStream)
{
    ASSERT_TRUE(CreateOrOpenHistoryDb());
    CloseHistoryDb(false);
    gTask.Streams.Source[6] = QStringLiteral("PI:LT6[T]");
    gTask.Streams.Source[7] = QStringLiteral("PI:LT6[T]");
    ASSERT_EQ(gTask.Streams.Name[7], QStringLiteral("TANK&PZ"));
    gGridData = Table2D<QString>(0, 8);
    const char* row[9] = {"TANK&PZ", "", "PI:LT6[T]", "F", "5.5", "0", "M", "7", "0"};
    for (int c = 0; c < 9; ++c)
        gGridData(0, c) = QString::fromUtf8(row[c]);
    EXPECT_EQ(SaveImportedValuesToHistory(ImportedValueRows(gGridData)), HistoryStoreResult::Stored);
    ASSERT_TRUE(IsHistOpen());
    EXPECT_EQ(test::StoredRows(), QStringList({"M|6|TANK|0||2024-01-05 05:00:00|60|T|F|LT6|5.5|NULL|NULL"}));
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[7], 5.5);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[6], 3);
    EXPECT_EQ(gTask.Streams.Type[6], QStringLiteral("N"));
    gGridData = Table2D<QString>();
}

}  // namespace
}  // namespace voran

namespace voran {
namespace {

// A run of many periods keeps one connection and its statements; another
// program that rewrote the variables between two periods (here: emptied the
// history) is seen, and the next period's rows belong to variables the file
// holds. The history closes when the run ends.
TEST_F(HistoryStore, ARunKeepsTheHistoryOpenAndSeesWhatAnotherProgramChanged)
{
    {
        const HistoryKeptOpenForRun run;
        ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
        ASSERT_TRUE(gHistoryDb.Database.isOpen());
        const int variables = test::CountRows(QStringLiteral("HIST"));
        gTask.BalanceEnd = QStringLiteral("05.01.2024 07:00");
        ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
        EXPECT_EQ(test::CountRows(QStringLiteral("HIST2")), 2 * variables);

        Db other = Db::openFile(HistoryDbFile(gTaskFile.Folder, gTaskFile.Name), false);
        ASSERT_TRUE(other.isOpen());
        for (const char* statement : {"DELETE FROM HIST2", "DELETE FROM HIST"})
            ASSERT_FALSE(RunStatement(other, SqlStatement(QString::fromLatin1(statement))).error.failed());
        other.close();

        gTask.BalanceEnd = QStringLiteral("05.01.2024 08:00");
        ASSERT_TRUE(SaveTaskToHistory(nullptr, false));
        EXPECT_EQ(test::CountRows(QStringLiteral("HIST")), variables);
        EXPECT_EQ(test::CountRows(QStringLiteral("HIST2")), variables);
        EXPECT_EQ(test::StoredRows().size(), variables) << "value rows without their variable";
    }
    EXPECT_FALSE(gHistoryDb.Database.isOpen());
}

}  // namespace
}  // namespace voran
