// The statements that write one exported value into an Oracle, SQL Server or
// MySQL target: their exact text with the values bound, and the same as the
// log shows it with the values as literals.

#include "core/task/missing_value.h"
#include "core/util/date_text.h"
#include "exchange/export_statements.h"
#include "sources/source_kinds.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

using namespace source_kind;

// Builds the export times; without hour and minute it gives midnight, the form a daily value
// needs.
double at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return DateSerial(year, month, day) + TimeSerial(hour, minute, 0);
}

// A register entry with every name filled in except the quality column, which a test adds when it
// needs one. FMT 0 is the common layout with one row per value, FMT 1 the layout with one row per
// tag and day. STAMP 2 leaves the export time at the end of the period, so the t of a write
// appears unchanged in the common layout. SRV shows up in the Oracle texts as the prefix of the
// table.
SourceTableEntry target(int kind, int fmt = 0, int stamp = 2)
{
    SourceTableEntry s;
    s.ID = QStringLiteral("TRG");
    s.SRC = kind;
    s.FMT = fmt;
    s.STAMP = stamp;
    s.SRV = QStringLiteral("PLANT");
    s.VTAB = QStringLiteral("V");
    s.TCOL = QStringLiteral("TAG");
    s.DCOL = QStringLiteral("DAT");
    s.VCOL = QStringLiteral("VAL");
    s.VTP = QStringLiteral("N");
    return s;
}

// One value to export, by default for the hour ending on 01.03.2024 at 06:00. The missing flag is
// taken from the raw number first, because the conversion needs it to choose between a number and
// NULL. Quality stays unset; tests that want it fill in both the bound value and its literal.
ExportWrite write(double value, double t = at(2024, 3, 1, 6), int period = 60, const char* tag = "F:X.C")
{
    ExportWrite w;
    w.tag = QString::fromLatin1(tag);
    w.t = t;
    w.periodMinutes = period;
    w.missing = IsMissingValue(value);
    w.value = ExportNumberValue(value, w.missing);
    return w;
}

// Compares a statement in both of its forms. A refused statement is caught first, so that the
// failure shows the reason instead of a text mismatch. The assertion leaves this helper only; the
// calling test goes on. Values and literals must be equal in number, since each bound value needs
// its own literal in the log.
void expect(const SourceQuery& q, const char* text, const char* log)
{
    ASSERT_FALSE(q.isRefused()) << q.refusal.toStdString();
    EXPECT_EQ(q.text, QString::fromLatin1(text));
    EXPECT_EQ(q.logText(), QString::fromLatin1(log));
    EXPECT_EQ(q.values.size(), q.literals.size());
}

// The three statements serve one value: the count tells whether its row exists, then update
// changes it or second inserts it. Values are bound by position and the order differs between
// them: the count takes tag and date, the update value, date and tag, the insert date, tag and
// value.
TEST(ExportStatements, SqlServerCommonLayoutCountsThenUpdatesOrInserts)
{
    const ExportStatements st = SqlServerExportStatements(target(kSqlServer), QStringLiteral("V"), write(12.5));
    expect(st.count, "SELECT COUNT(*) FROM V WHERE TAG=? AND DAT=?",
           "SELECT COUNT(*) FROM V WHERE TAG='F:X.C' AND DAT='2024-03-01 06:00:00'");
    expect(st.update, "UPDATE [V] SET [VAL]=? WHERE [DAT]=? AND [TAG]=?",
           "UPDATE [V] SET [VAL]=12.5 WHERE [DAT]='2024-03-01 06:00:00' AND [TAG]='F:X.C'");
    expect(st.second, "INSERT INTO [V] ([DAT],[TAG],[VAL]) VALUES(?,?,?)",
           "INSERT INTO [V] ([DAT],[TAG],[VAL]) VALUES('2024-03-01 06:00:00','F:X.C',12.5)");
    EXPECT_FALSE(st.secondIsDelete);
    EXPECT_FALSE(st.beep);
    // The bound values: the value as a number, the tag as a text.
    EXPECT_EQ(st.update.values.value(0).toDouble(), 12.5);
    EXPECT_EQ(st.update.values.value(2).toString(), QStringLiteral("F:X.C"));
}

// A value goes out without the noise of its last bits, bound and logged alike.
TEST(ExportStatements, ValuesGoOutWithoutNoise)
{
    for (const double noisy : {30000.000000000004, 63.75000000000001}) {
        const ExportStatements st = SqlServerExportStatements(target(kSqlServer), QStringLiteral("V"), write(noisy));
        // Picks the expected number by size: 30000.000000000004 must become 30000 and
        // 63.75000000000001 must become 63.75.
        const double written = noisy > 1000 ? 30000.0 : 63.75;
        EXPECT_EQ(st.update.values.value(0).toDouble(), written);
        // The blank after the number matters: without it, a logged 63.75000000000001 would also
        // contain 63.75 and pass.
        EXPECT_TRUE(st.update.logText().contains(QStringLiteral("[VAL]=%1 ").arg(written))) << st.update.logText().toStdString();
    }
}

// For a missing value the update writes NULL and still sets the quality, whereas second turns from
// an insert into a delete. The flag secondIsDelete tells the caller which of the two it holds.
TEST(ExportStatements, SqlServerQualityAndMissingValue)
{
    ExportWrite w = write(kMissingValue);
    w.quality = {QVariant(100.0), QStringLiteral("100")};
    SourceTableEntry s = target(kSqlServer);
    s.QCOL = QStringLiteral("Q");
    const ExportStatements st = SqlServerExportStatements(s, QStringLiteral("V"), w);
    expect(st.update, "UPDATE [V] SET [VAL]=?,[Q]=? WHERE [DAT]=? AND [TAG]=?",
           "UPDATE [V] SET [VAL]=NULL,[Q]=100 WHERE [DAT]='2024-03-01 06:00:00' AND [TAG]='F:X.C'");
    expect(st.second, "DELETE FROM [V] WHERE [DAT]=? AND [TAG]=?",
           "DELETE FROM [V] WHERE [DAT]='2024-03-01 06:00:00' AND [TAG]='F:X.C'");
    EXPECT_TRUE(st.secondIsDelete);
    EXPECT_TRUE(st.update.values.value(0).isNull());

    // A text value column: '' in place of NULL.
    s.VTP = QStringLiteral("C");
    // Only the value is exchanged; the missing flag and the quality of w stay as they were, so the
    // difference in the text comes from the column type and the new literal.
    w.value = ExportTextValue(QString(), true);
    expect(SqlServerExportStatements(s, QStringLiteral("V"), w).update,
           "UPDATE [V] SET [VAL]=?,[Q]=? WHERE [DAT]=? AND [TAG]=?",
           "UPDATE [V] SET [VAL]='',[Q]=100 WHERE [DAT]='2024-03-01 06:00:00' AND [TAG]='F:X.C'");
}

// Here a row belongs to a tag and a whole day, so the date is bound without a time and the time
// moves into the column name.
TEST(ExportStatements, SqlServerDayRowsGoIntoTheSlotOfTheExportTime)
{
    // Period 15 minutes, export time 06:37 (STAMP 2, the end): slot T0630.
    const ExportStatements st =
        SqlServerExportStatements(target(kSqlServer, 1), QStringLiteral("V"), write(3, at(2024, 3, 1, 6, 37), 15));
    expect(st.update, "UPDATE [V] SET [T0630]=? WHERE [DAT]=? AND [TAG]=?",
           "UPDATE [V] SET [T0630]=3 WHERE [DAT]='2024-03-01' AND [TAG]='F:X.C'");
    expect(st.second, "INSERT INTO [V] ([DAT],[TAG],[T0630]) VALUES(?,?,?)",
           "INSERT INTO [V] ([DAT],[TAG],[T0630]) VALUES('2024-03-01','F:X.C',3)");

    // A missing value cannot be deleted there: a beep and NULL.
    const ExportStatements missing = SqlServerExportStatements(target(kSqlServer, 1), QStringLiteral("V"),
                                                               write(kMissingValue, at(2024, 3, 1, 6, 37), 15));
    EXPECT_TRUE(missing.beep);
    EXPECT_FALSE(missing.secondIsDelete);
    EXPECT_EQ(missing.second.logText(),
              QStringLiteral("INSERT INTO [V] ([DAT],[TAG],[T0630]) VALUES('2024-03-01','F:X.C',NULL)"));

    struct Case {
        int hour, minute, period;
        const char* column;
    };
    // The time is rounded down to the start of its slot: with 10 minutes, 23:59 gives 5 full slots
    // in the hour and so T2350; with 60 minutes, 06:37 gives T0600. A time on a boundary, such as
    // 12:05 with 5 minutes, keeps its own slot.
    for (const Case& c : {Case{6, 37, 15, "T0630"}, Case{6, 37, 60, "T0600"}, Case{0, 0, 60, "T0000"},
                          Case{23, 59, 10, "T2350"}, Case{12, 5, 5, "T1205"}})
        EXPECT_EQ(SqlServerTimeSlotColumn(at(2024, 3, 1, c.hour, c.minute), c.period), QString::fromLatin1(c.column));
}

// Stamp 0 gives the start of the period, 1 its middle and 2 its end; an unknown stamp such as 7
// counts as the end. For 06:00 and 60 minutes these are 05:00, 05:30 and 06:00. The start is also
// handed back through the last argument.
TEST(ExportStatements, ExportTimeFollowsTheStamp)
{
    double start = 0;
    const double t = at(2024, 3, 1, 6);
    EXPECT_DOUBLE_EQ(ExportTimeOf(0, t, 60, start), at(2024, 3, 1, 5));
    EXPECT_DOUBLE_EQ(start, at(2024, 3, 1, 5));
    EXPECT_DOUBLE_EQ(ExportTimeOf(1, t, 60, start), at(2024, 3, 1, 5, 30));
    EXPECT_DOUBLE_EQ(ExportTimeOf(2, t, 60, start), t);
    EXPECT_DOUBLE_EQ(ExportTimeOf(7, t, 60, start), t);
}

// Oracle gets the date as text inside To_date, down to the minute; the format is part of the
// statement, and only the date text is bound. Blanks count in these comparisons, including the one
// in "Q =?".
TEST(ExportStatements, OracleCommonLayout)
{
    SourceTableEntry s = target(kOracle);
    s.QCOL = QStringLiteral("Q");
    ExportWrite w = write(-4.25);
    w.quality = {QVariant(QStringLiteral("100")), QStringLiteral("'100'")};
    const ExportStatements st = OracleExportStatements(s, w);
    expect(st.count, "SELECT COUNT(*) FROM PLANT.V WHERE TAG=? AND DAT=To_date(?,'DD.MM.YYYY HH24:MI')",
           "SELECT COUNT(*) FROM PLANT.V WHERE TAG='F:X.C' AND DAT=To_date('01.03.2024 06:00','DD.MM.YYYY HH24:MI')");
    expect(st.update, "UPDATE PLANT.V SET VAL=?,Q =? WHERE TAG=? AND DAT=To_date(?,'DD.MM.YYYY HH24:MI')",
           "UPDATE PLANT.V SET VAL=-4.25,Q ='100' WHERE TAG='F:X.C' AND DAT=To_date('01.03.2024 06:00','DD.MM.YYYY "
           "HH24:MI')");
    expect(st.second, "INSERT INTO PLANT.V (DAT,TAG,VAL,Q) VALUES(To_date(?,'DD.MM.YYYY HH24:MI'),?,?,?)",
           "INSERT INTO PLANT.V (DAT,TAG,VAL,Q) VALUES(To_date('01.03.2024 06:00','DD.MM.YYYY HH24:MI'),'F:X.C',"
           "-4.25,'100')");
}

// Both branches after the count hold the same delete, so whichever the caller takes, no row is
// left; if none existed, the delete simply finds nothing. SQL Server differs: its update writes
// NULL and keeps the row.
TEST(ExportStatements, OracleMissingValueDeletesWhetherTheRowExistsOrNot)
{
    const ExportStatements st = OracleExportStatements(target(kOracle), write(kMissingValue));
    const char* del = "DELETE FROM PLANT.V WHERE TAG='F:X.C' AND DAT=To_date('01.03.2024 06:00','DD.MM.YYYY HH24:MI')";
    EXPECT_TRUE(st.firstIsDelete);
    EXPECT_TRUE(st.secondIsDelete);
    EXPECT_EQ(st.update.logText(), QString::fromLatin1(del));
    EXPECT_EQ(st.second.logText(), QString::fromLatin1(del));
}

// The year of the date goes into the table's name, and each value has its own column in a shared
// row. Only the insert sets STATUS; an update leaves it alone.
TEST(ExportStatements, OracleDayRowsByYearTable)
{
    // Hourly basis: the day of start, the hour column of t.
    SourceTableEntry s = target(kOracle, 1);
    s.BASIS = 1;
    ExportStatements st = OracleExportStatements(s, write(7, at(2024, 3, 1, 6)));
    expect(st.update, "UPDATE PLANT.V_2024 SET M_06_00=? WHERE TAG=? AND DAT=To_date(?,'DD.MM.YYYY')",
           "UPDATE PLANT.V_2024 SET M_06_00=7 WHERE TAG='F:X.C' AND DAT=To_date('01.03.2024','DD.MM.YYYY')");
    expect(st.second, "INSERT INTO PLANT.V_2024 (DAT,TAG,M_06_00,STATUS) VALUES(To_date(?,'DD.MM.YYYY'),?,?,'A')",
           "INSERT INTO PLANT.V_2024 (DAT,TAG,M_06_00,STATUS) VALUES(To_date('01.03.2024','DD.MM.YYYY'),'F:X.C',7,'A')");

    // Daily basis: the month number, with the year in ROK.
    s.BASIS = 0;
    // The day ending on 02.03.2024 at 00:00 began 1440 minutes earlier, on 01.03., so the value
    // goes into D01 and DAT holds the 3 of March.
    st = OracleExportStatements(s, write(7, at(2024, 3, 2), 1440));
    expect(st.second, "INSERT INTO PLANT.V_2024 (ROK,DAT,TAG,D01,STATUS) VALUES(?,?,?,?,'A')",
           "INSERT INTO PLANT.V_2024 (ROK,DAT,TAG,D01,STATUS) VALUES(2024,3,'F:X.C',7,'A')");
}

// The same count, update and second as for SQL Server, but with names free of brackets, and with
// the date ahead of the tag in the count too.
TEST(ExportStatements, MySqlCountsThenUpdatesOrInserts)
{
    SourceTableEntry s = target(kMySql);
    ExportWrite w = write(0.5);
    w.quality = {QVariant(QStringLiteral("G")), QStringLiteral("'G'")};
    s.QCOL = QStringLiteral("Q");
    ExportStatements st = MySqlExportStatements(s, w);
    expect(st.count, "SELECT COUNT(*) FROM V WHERE DAT=? AND TAG=?",
           "SELECT COUNT(*) FROM V WHERE DAT='2024-03-01 06:00:00' AND TAG='F:X.C'");
    expect(st.update, "UPDATE V SET VAL=?,Q=? WHERE DAT=? AND TAG=?",
           "UPDATE V SET VAL=0.5,Q='G' WHERE DAT='2024-03-01 06:00:00' AND TAG='F:X.C'");
    expect(st.second, "INSERT INTO V (DAT,TAG,VAL) VALUES(?,?,?)",
           "INSERT INTO V (DAT,TAG,VAL) VALUES('2024-03-01 06:00:00','F:X.C',0.5)");
    st = MySqlExportStatements(s, write(kMissingValue));
    EXPECT_TRUE(st.secondIsDelete);
    EXPECT_EQ(st.second.logText(), QStringLiteral("DELETE FROM V WHERE DAT='2024-03-01 06:00:00' AND TAG='F:X.C'"));
    // Rows per tag and day are not written to MySQL.
    st = MySqlExportStatements(target(kMySql, 1), write(1));
    EXPECT_TRUE(st.count.isRefused());
    EXPECT_TRUE(st.second.isRefused());
}

// A value can be bound, a table or column name cannot: it becomes part of the statement's text. So
// a tag may contain anything, while the names from the register are checked and a bad one refuses
// the statement.
TEST(ExportStatements, TagsAreBoundAndNamesChecked)
{
    // A tag with quotes and SQL stays a bound value.
    const ExportStatements st =
        MySqlExportStatements(target(kMySql), write(1, at(2024, 3, 1, 6), 60, "A'; DROP TABLE V; --"));
    EXPECT_FALSE(st.second.text.contains(QStringLiteral("DROP")));
    // The insert binds date, tag and value in this order, so the tag is at index 1.
    EXPECT_EQ(st.second.values.value(1).toString(), QStringLiteral("A'; DROP TABLE V; --"));
    // A register name that is no plain name refuses the statements.
    SourceTableEntry s = target(kSqlServer);
    s.VCOL = QStringLiteral("VAL]; DROP TABLE V; --");
    // Checked on the update because it names the value column, which the count does not use.
    EXPECT_TRUE(SqlServerExportStatements(s, QStringLiteral("V"), write(1)).update.isRefused());
    s = target(kOracle);
    // SRV is put before the table with a dot, so a dot inside it would add another level to the
    // name; it is refused.
    s.SRV = QStringLiteral("PLANT.X");
    EXPECT_TRUE(OracleExportStatements(s, write(1)).count.isRefused());
}

}  // namespace
}  // namespace voran
