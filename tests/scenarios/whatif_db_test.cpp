// The what-if database (tables INPUTS and OUTPUTS), the candidates of its
// table editors and the list of tasks last used with the what-if application.
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/platform/paths.h"
#include "core/util/file_utils.h"
#include "scenarios/variants/variant_inputs.h"
#include "scenarios/whatif/whatif_candidates.h"
#include "scenarios/whatif/whatif_db.h"
#include "support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

namespace voran {
namespace {

// Checks how what-if rows are stored, which variables are offered as candidates and how the list
// of last used tasks is kept. Input tables come from tableOf, where bounds are inclusive (three
// rows of six columns give bounds 2 and 5) and cells not given are empty. The database tests share
// a fixture that opens a fresh file, and read rows back with the type of each cell, so that a
// Null, a number and a text cannot be confused. The candidate tests need no database, and the last
// one works on a plain list file.
StringTable tableOf(const QList<QStringList>& rows, int columns)
{
    StringTable t(int(rows.size()) - 1, columns - 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            t(r, c) = rows[r].value(c);
    return t;
}

// The stored rows as "TYPE|NAME|DESCR|OLDVAL|UNIT|MAXDIF", numbers with
// their type: "n:" before a number, "t:" before a text, "-" for Null.
QStringList stored(const Db& db, const QString& table)
{
    QStringList lines;
    const Recordset rs = ReadWhatIfTable(db, table);
    for (const QVariantList& row : rs.rows) {
        QStringList cells;
        for (const QVariant& v : row) {
            // Null is tested first, because a null QVariant can still carry a number or text type
            // and would then be shown as an empty value.
            if (v.isNull())
                cells.append(QStringLiteral("-"));
            else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
                cells.append(QStringLiteral("n:") + ValueText(v));
            else
                cells.append(QStringLiteral("t:") + v.toString());
        }
        lines.append(cells.join(u'|'));
    }
    return lines;
}

// Each test gets an empty folder and an open database. The path is derived from the current task,
// so gTaskFile has to be set before it is asked for.
class WhatIfDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        gTaskFile.Folder = test::freshFolder(QStringLiteral("whatif"));
        gTaskFile.Name = QStringLiteral("MODEL");
        path = WhatIfDatabasePath();
        ASSERT_TRUE(OpenWhatIfDatabase(path, db, false));
    }
    void TearDown() override
    {
        db.close();
        gTaskFile = TaskFileSpec {};
    }
    QString path;
    Db db;
};

TEST_F(WhatIfDb, RewritingStoresNumbersNullsAndTextsAndSkipsRowsWithoutKey)
{
    // The name 101 must stay a text and the value "0" a number, not Null. The second row lacks a
    // type and the third a name, so both are skipped. In the last one "1,5" is read with a decimal
    // comma as 1.5, and the word "null" is stored as Null like an empty cell.
    const StringTable rows = tableOf({ { "MF", "101", "feed", "0", "[T/H]", "" },
                                         { "", "NONAME", "no type", "1", "", "" }, { "T", "", "no name", "1", "", "" },
                                         { "C", "WATER <O'NEILL-STREAM-1>", QString(80, u'd'), "1,5", "[%]", "null" } },
        kWiColumns);
    ASSERT_TRUE(RewriteWhatIfTable(db, path, kWhatIfInputs, rows).ok);
    EXPECT_EQ(stored(db, kWhatIfInputs),
        (QStringList { "t:MF|t:101|t:feed|n:0|t:[T/H]|-",
            "t:C|t:WATER <O'NEILL-STREAM-1>|t:" + QString(80, u'd') + "|n:1.5|t:[%]|-" }));
    // A row of cells without key leaves the table empty.
    ASSERT_TRUE(RewriteWhatIfTable(db, path, kWhatIfInputs, tableOf({ { "", "", "x" } }, kWiColumns)).ok);
    // Rewriting replaces the whole table, so the two rows stored before are gone too.
    EXPECT_TRUE(stored(db, kWhatIfInputs).isEmpty());
}

TEST_F(WhatIfDb, ARefusedRewriteLeavesTheOldRows)
{
    // One accepted row gives the failing rewrites something to lose.
    ASSERT_TRUE(RewriteWhatIfTable(db, path, kWhatIfOutputs, tableOf({ { "T", "T1", "", "20", "[C]", "" } }, 6)).ok);
    const QStringList before = stored(db, kWhatIfOutputs);
    // Keys ignore case, so "t", "t2" repeats "T", "T2". In that case the first insert has already
    // succeeded when the second fails, and both it and the clearing of the table must be undone.
    const struct {
        const char* what;
        StringTable rows;
    } cases[] = {
        { "a key given twice fails the second insert",
            tableOf({ { "T", "T2", "", "1", "", "" }, { "t", "t2", "", "2", "", "" } }, 6) },
        { "a value that is no number", tableOf({ { "T", "T2", "", "abc", "", "" } }, 6) },
        { "a seventh cell that is not empty", tableOf({ { "T", "T2", "", "1", "", "", "x" } }, 7) },
    };
    for (const auto& c : cases) {
        const WhatIfRewrite done = RewriteWhatIfTable(db, path, kWhatIfOutputs, c.rows);
        EXPECT_FALSE(done.ok) << c.what;
        // A refused rewrite has to tell the caller why.
        EXPECT_FALSE(done.failure.isEmpty()) << c.what;
        EXPECT_EQ(stored(db, kWhatIfOutputs), before) << c.what;
    }
}

TEST_F(WhatIfDb, KeysWithApostrophesAreFoundAsTheyAre)
{
    // An apostrophe ends a text in SQL unless it is doubled or bound; inserting, updating and
    // deleting must all cope with one in the key.
    ASSERT_TRUE(InsertWhatIfRow(db, kWhatIfInputs, { "T", "O'NEILL", "", "5", "[C]", "" }));
    // The second insert fails and changes nothing: the value read below is still 5, not 6.
    EXPECT_FALSE(InsertWhatIfRow(db, kWhatIfInputs, { "T", "O'NEILL", "again", "6", "[C]", "" }));
    ASSERT_TRUE(SetWhatIfMaxDif(db, kWhatIfInputs, "T", "O'NEILL", "2,5"));
    EXPECT_EQ(stored(db, kWhatIfInputs), QStringList { "t:T|t:O'NEILL|t:|n:5|t:[C]|n:2.5" });
    // A text that is no number is refused, whereas the empty text below is accepted and clears the
    // limit to Null.
    EXPECT_FALSE(SetWhatIfMaxDif(db, kWhatIfInputs, "T", "O'NEILL", "1.2.3"));
    ASSERT_TRUE(SetWhatIfMaxDif(db, kWhatIfInputs, "T", "O'NEILL", ""));
    EXPECT_EQ(stored(db, kWhatIfInputs), QStringList { "t:T|t:O'NEILL|t:|n:5|t:[C]|-" });
    ASSERT_TRUE(DeleteWhatIfRow(db, kWhatIfInputs, "T", "O'NEILL"));
    EXPECT_TRUE(stored(db, kWhatIfInputs).isEmpty());
}

TEST_F(WhatIfDb, AFileOfTheOldLayoutIsWidenedWithItsRows)
{
    // The fixture has already created a file of the current layout; it is closed and removed so
    // that an old one can take its place.
    db.close();
    const QString file = paths::databaseFile(path);
    QFile::remove(file);
    {
        Db old = Db::openFile(file, true);
        ASSERT_TRUE(old.isOpen());
        for (const char* table : { "INPUTS", "OUTPUTS" }) {
            const QString t = QString::fromLatin1(table);
            ASSERT_FALSE(RunStatement(old,
                QStringLiteral("CREATE TABLE %1 (TYPE TEXT(4) NOT NULL COLLATE NOCASE "
                               "CHECK(length(TYPE)<=4), NAME TEXT(16) NOT NULL COLLATE NOCASE "
                               "CHECK(length(NAME)<=16), DESCR TEXT(64) COLLATE NOCASE "
                               "CHECK(length(DESCR)<=64), OLDVAL DOUBLE, UNIT TEXT(16), "
                               "NEWVAL DOUBLE, MAXDIF DOUBLE, DIF DOUBLE)")
                    .arg(t))
                             .error.failed());
            // The old layout has one row per type and name; the upgrade has to keep that rule.
            ASSERT_FALSE(RunStatement(old, QStringLiteral("CREATE UNIQUE INDEX LINE_ID_%1 ON %1 (TYPE,NAME)").arg(t))
                             .error.failed());
        }
        // Only four columns are filled, so description and unit are Null and must still be Null
        // after the widening.
        ASSERT_FALSE(RunStatement(old,
            SqlStatement(QStringLiteral("INSERT INTO INPUTS (TYPE,NAME,OLDVAL,MAXDIF) "
                                        "VALUES (?,?,?,?)"),
                { "MF", "FEED", 12.5, 2.0 }))
                         .error.failed());
        old.close();
    }
    ASSERT_TRUE(OpenWhatIfDatabase(path, db, false));
    EXPECT_EQ(stored(db, kWhatIfInputs), QStringList { "t:MF|t:FEED|-|n:12.5|-|n:2" });
    // This name has 26 characters, while the old column and its check allowed 16.
    EXPECT_TRUE(InsertWhatIfRow(db, kWhatIfInputs, { "C", "METHANOL <FEED-TO-REACTOR>", "", "1", "[%]", "" }));
    // "feed" meets the stored "FEED", so keys ignore case after the upgrade as well.
    EXPECT_FALSE(InsertWhatIfRow(db, kWhatIfInputs, { "MF", "feed", "", "1", "", "" })); // still one row per key
}

// Rows of a variable table: kind, name, description, type, measured value, unit (column 8).
StringTable variables(const QList<QStringList>& rows)
{
    // Row 0 holds the headings, and the variables follow from row 1.
    QList<QStringList> table { { "Kind", "Name", "Descr", "Type", "Value", "Tol", "Rec", "Err", "Unit" } };
    // The three empty cells keep the places of Tol, Rec and Err, so that the unit lands in column
    // 8.
    for (const QStringList& r : rows)
        table.append({ r[0], r[1], r[2], r[3], r[4], "", "", "", r[5] });
    return tableOf(table, 10);
}

TEST(WhatIfCandidates, FollowTheTypeAndTheRangeOfAConcentrationsUnit)
{
    // The concentrations probe the ends of the range for their unit. As a fraction 0.5 is offered
    // but 1 is not; in percent 99.9 is offered but 0 and 100 are not. The one in [KG/M3] is not
    // offered at all.
    const StringTable table = variables({
        { "MF", "FEED", "feed", "M", "100.123456", "[T/H]" },
        { "T", "T1", "", "F", "", "[C]" },
        { "C", "A <S1>", "", "F", "0.5", "[%/100]" },
        { "C", "B <S1>", "", "F", "1", "[%/100]" },
        { "C", "A <S2>", "", "F", "0", "[%]" },
        { "C", "B <S2>", "", "F", "100", "[%]" },
        { "C", "C <S2>", "", "F", "99.9", "[%]" },
        { "C", "A <S3>", "", "F", "999", "[PPT]" },
        { "C", "A <S4>", "", "F", "999999", "[PPM]" },
        { "C", "A <S5>", "", "F", "0.5", "[KG/M3]" },
        { "P", "P1", "", "N", "3", "[BAR]" },
        { "QMIN", "QMIN", "", "N", "0.2", "" },
        { "GD", "GD", "", "N", "1", "" },
        { "X", "X1", "", "Z", "1", "" },
    });
    // Reduces each candidate to kind, name and value, leaving out the description in column 2.
    const auto keys = [](const StringTable& t) {
        QStringList k;
        for (int r = 0; r <= t.Upper1(); ++r)
            k.append(t(r, 0) + ' ' + t(r, 1) + '=' + t(r, 3));
        return k;
    };
    // Types M and F are the inputs. Values are rounded to five significant digits: 100.123456
    // becomes 100.12, and 999999 is listed as 1000000. The empty value of T1 becomes 0.
    EXPECT_EQ(keys(BuildWhatIfCandidates(true, table)),
        (QStringList {
            "MF FEED=100.12", "T T1=0", "C A <S1>=0.5", "C C <S2>=99.9", "C A <S3>=999", "C A <S4>=1000000" }));
    // Type N gives the outputs, but QMIN and GD are left out although they have that type.
    EXPECT_EQ(keys(BuildWhatIfCandidates(false, table)), QStringList { "P P1=3" });
    const StringTable none = BuildWhatIfCandidates(false, variables({ { "X", "X1", "", "M", "1", "" } }));
    EXPECT_FALSE(HasWhatIfCandidates(none));
    // Even without candidates the table has its five columns, so callers can address them.
    EXPECT_EQ(none.Upper2(), 4);
}

TEST(WhatIfCandidates, ListLinesHaveFixedWidths)
{
    StringTable t = tableOf(
        { { "MF", "FEED", QString(40, u'd'), "100.12", "[T/H]" }, { "T", "T1", "short", "12345678901", "[C]" } }, 5);
    // The description of 40 characters is limited to 30, while the value column grows to 11 for
    // "12345678901".
    const QList<int> widths = GetColumnWidths(t, true);
    ASSERT_EQ(widths, (QList<int> { 5, 8, 30, 11, 8 }));
    // A text that is too long keeps 27 characters and gets three dots, 30 in all. Values are set
    // to the right, texts to the left.
    EXPECT_EQ(WhatIfListLine(t, 0, widths), "MF    FEED     " + QString(27, u'd') + "...      100.12[T/H]    ");
    // The value starts at 5 + 1 + 8 + 1 + 30 + 1 = 46. With only 8 places, the last 8 of its 11
    // digits are kept.
    EXPECT_EQ(WhatIfListLine(t, 1, { 5, 8, 30, 8, 8 }).mid(46, 8), "45678901");
    // The heading starts with two blanks more than a line of the list.
    EXPECT_EQ(WhatIfListHeader({ "Kind", "Variable" }, widths), "  Kind  Variable ");
    SortWhatIfCandidates(t);
    EXPECT_EQ(t(0, 0), "MF");
}

TEST(WhatIfSettingsList, KeepsTheCurrentTaskFirstAndFiveExistingOnes)
{
    const QString folder = test::freshFolder(QStringLiteral("qir_list"));
    const QString list = folder + QStringLiteral("VORAN.QIR");
    // Returns the path of a task and, if asked, creates its file. Calls inside an expectation only
    // need the path; writing the file again does no harm.
    const auto task = [&](const QString& name, bool exists) {
        const QString p = folder + name + QStringLiteral(".BDT");
        if (exists)
            WriteLinesToFile(p, { QStringLiteral("x") });
        return p;
    };
    const QString current = task("CURRENT", true);
    // Three paths, the second gone, the current task not listed.
    WriteLinesToFile(list, { task("A", true), task("GONE", false), task("C", true) });
    ASSERT_TRUE(SaveToConfQIR(list, current));
    // The current task is put in front although it was not listed, and GONE is dropped because its
    // file does not exist.
    EXPECT_EQ(LoadWholeConfQIR(list), (QStringList { current, task("A", true), task("C", true) }));
    // Six existing entries with the current task at position 2.
    QStringList six;
    for (const char* n : { "P0", "P1", "CURRENT", "P3", "P4", "P5" })
        six.append(task(QString::fromLatin1(n), true));
    WriteLinesToFile(list, six);
    // Only the file name is in lower case here, as the folder is put back as it was. The task must
    // still be recognised as the listed CURRENT and not be entered twice.
    ASSERT_TRUE(SaveToConfQIR(list, current.toLower().replace(folder.toLower(), folder)));
    // The current task moves to the front and four others follow in their old order, which makes
    // five, so P5 drops out. The first entry is skipped because its spelling may be either one.
    EXPECT_EQ(LoadWholeConfQIR(list).mid(1), (QStringList { six[0], six[1], six[3], six[4] }));
    // Every path gone.
    WriteLinesToFile(list, { task("GONE1", false), task("GONE2", false) });
    ASSERT_TRUE(SaveToConfQIR(list, current));
    EXPECT_EQ(LoadWholeConfQIR(list), QStringList { current });
    // The first entry is the task last used.
    EXPECT_EQ(LoadFromConfQIR(list), current);
    // A list that does not exist gives an empty path, not an error.
    EXPECT_EQ(LoadFromConfQIR(folder + QStringLiteral("NONE.QIR")), QString());
}

}  // namespace
}  // namespace voran
