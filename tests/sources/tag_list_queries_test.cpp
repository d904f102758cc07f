// The statements that list a source's tags and look up a tag's unit, kind by
// kind, byte for byte (the tag bound where the look-up compares with it).

#include "core/util/date_text.h"
#include "core/platform/balance_intervals.h"
#include "sources/source_kinds.h"
#include "sources/tag_list_queries.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

using namespace source_kind;

SourceTableEntry source(int kind, bool tagsTable)
{
    SourceTableEntry s;
    s.ID = QStringLiteral("S1");
    s.SRC = kind;
    s.SRV = QStringLiteral("PLANT");
    s.VTAB = QStringLiteral("MVAL");
    s.TCOL = QStringLiteral("TAG");
    s.DCOL = QStringLiteral("DAT");
    if (tagsTable) {
        s.TTAB = QStringLiteral("TAGS");
        s.TCOLT = QStringLiteral("NAME");
    }
    s.UCOLT = QStringLiteral("UNIT");
    s.UKCOLT = QStringLiteral("UKEY");
    s.UTAB = QStringLiteral("UNITS");
    s.UKCOLU = QStringLiteral("UKEY");
    s.UCOLU = QStringLiteral("UNITNAME");
    return s;
}

TEST(TagListQueries, EveryKindListsWithItsOwnStatement)
{
    const struct {
        int kind;
        int format;
        bool tagsTable;
        const char* table;
        const char* text;
    } cases[] = {
        {kOracle, 0, true, "TAGS", "SELECT NAME FROM PLANT.TAGS ORDER BY NAME "},
        {kOracle, 1, false, "MVAL_2024", "SELECT DISTINCT TAG FROM PLANT.MVAL_2024 ORDER BY TAG "},
        {kSqlServer, 0, true, "TAGS", "SELECT [NAME] FROM [TAGS] ORDER BY [NAME] "},
        {kSqlServer, 0, false, "MVAL", "SELECT DISTINCT [TAG] FROM [MVAL] ORDER BY [TAG] "},
        {kInSql, 0, false, "MVAL", "SELECT DISTINCT [TAG] FROM [MVAL] ORDER BY [TAG] "},
        {kAccess, 0, true, "TAGS", "SELECT DISTINCT [NAME] FROM [TAGS] ORDER BY [NAME] "},
        {kAccess, 0, false, "MVAL", "SELECT DISTINCT [TAG] FROM [MVAL] ORDER BY [TAG] "},
        {kExcel, 1, false, "", "SELECT TOP 1 * FROM [MVAL$] "},
        {kExcel, 0, true, "", "SELECT [NAME] FROM [TAGS$] ORDER BY [NAME] "},
        {kExcel, 0, false, "", "SELECT DISTINCT [TAG] FROM [MVAL$] ORDER BY [TAG] "},
        {kDbf, 0, true, "TAGS", "SELECT [NAME] FROM [TAGS] ORDER BY [NAME] "},
        {kDbf, 1, false, "TH240301", "SELECT DISTINCT TAG FROM [TH240301] ORDER BY [TAG] "},
        {kText, 0, false, "", "SELECT DISTINCT [TAG] FROM [MVAL.TXT] ORDER BY [TAG] "},
        {kIp21, 0, false, "", "SELECT name FROM All_Tags ORDER BY name; "},
        {kMySql, 0, true, "TAGS", "SELECT DISTINCT TAG FROM TAGS ORDER BY TAG "},
        {kMySql, 0, false, "MVAL", "SELECT DISTINCT TAG FROM MVAL ORDER BY TAG "},
        {kPi, 0, false, "", ""},
        {kPhd, 0, false, "", ""},
        {kOpcHda, 0, false, "", ""},
        {kLims, 0, false, "", ""},
        {kOvation, 0, false, "", ""},
    };
    for (const auto& c : cases) {
        SourceTableEntry s = source(c.kind, c.tagsTable);
        s.FMT = c.format;
        const TagListTable from = ListsFromTagsTable(s) ? TagListTable::Tags : TagListTable::Values;
        const SourceQuery q = SqlListSourceTags(s, from, QString::fromLatin1(c.table));
        EXPECT_FALSE(q.isRefused()) << q.refusal.toStdString();
        EXPECT_EQ(q.text, QString::fromLatin1(c.text)) << c.kind << " " << c.format << " " << c.tagsTable;
        EXPECT_TRUE(q.values.isEmpty());
        EXPECT_EQ(ListsFromTagsTable(s), c.tagsTable) << c.kind;
    }
}

TEST(TagListQueries, ListingTablesFollowTheLayoutAndTheTagsTable)
{
    SourceTableEntry s = source(kOracle, false);
    s.FMT = 1;
    // The listing time of midnight on 1 January, one hour earlier, lies in the
    // previous year.
    EXPECT_EQ(OracleListingTable(s, AddMinutes(DateSerial(2025, 1, 1), -60)), QStringLiteral("MVAL_2024"));
    EXPECT_EQ(OracleListingTable(s, DateSerial(2025, 1, 1)), QStringLiteral("MVAL_2025"));
    s.FMT = 0;
    EXPECT_EQ(OracleListingTable(s, DateSerial(2025, 1, 1)), QStringLiteral("MVAL"));

    SourceTableEntry m = source(kMySql, true);
    EXPECT_EQ(MySqlListingTable(m), QStringLiteral("TAGS"));
    m.TCOLT.clear();
    EXPECT_EQ(MySqlListingTable(m), QStringLiteral("MVAL"));
    // A workbook reads its tags sheet when TTAB is set, whatever TCOLT says.
    SourceTableEntry x = source(kExcel, false);
    x.TTAB = QStringLiteral("TAGS");
    EXPECT_TRUE(ListsFromTagsTable(x));
}

TEST(TagListQueries, UnitLookUpsBindTheTag)
{
    const struct {
        int kind;
        const char* first;
        const char* joined;
    } cases[] = {
        {kOracle, "SELECT UNIT FROM PLANT.TAGS WHERE NAME=? ",
         "SELECT UNITNAME FROM PLANT.TAGS T, PLANT.UNITS U WHERE NAME=? AND UKEY=UKEY "},
        {kSqlServer, "SELECT [UNIT] FROM TAGS WHERE NAME=? ",
         "SELECT [UNITNAME] FROM TAGS LEFT OUTER JOIN UNITS ON TAGS.UKEY=UNITS.UKEY WHERE NAME=? "},
        {kAccess, "SELECT [UNIT] FROM TAGS WHERE NAME=? ",
         "SELECT [UNITNAME] FROM TAGS LEFT OUTER JOIN UNITS ON TAGS.UKEY=UNITS.UKEY WHERE NAME=? "},
        {kDbf, "SELECT [UNIT] FROM TAGS WHERE NAME=? ",
         "SELECT [UNITNAME] FROM TAGS LEFT OUTER JOIN UNITS ON TAGS.UKEY=UNITS.UKEY WHERE NAME=? "},
        {kExcel, "SELECT [UNIT] FROM [TAGS$] WHERE NAME=? ORDER BY [NAME] ", ""},
        {kInSql, "", "SELECT UNITNAME FROM TAGS LEFT OUTER JOIN UNITS ON TAGS.UKEY=UNITS.UKEY WHERE NAME=? "},
        {kMySql, "SELECT UNIT FROM TAGS WHERE NAME=? ",
         "SELECT UNITNAME FROM TAGS LEFT OUTER JOIN UNITS ON TAGS.UKEY=UNITS.UKEY WHERE NAME=? "},
        {kText, "", ""},
        {kPi, "", ""},
    };
    const QString tag = QStringLiteral("FI'101");
    for (const auto& c : cases) {
        const SourceTableEntry s = source(c.kind, true);
        const SourceQuery first = SqlSelectTagUnit(s, tag);
        const SourceQuery joined = SqlSelectJoinedTagUnit(s, tag);
        EXPECT_EQ(first.text, QString::fromLatin1(c.first)) << c.kind;
        EXPECT_EQ(joined.text, QString::fromLatin1(c.joined)) << c.kind;
        for (const SourceQuery* q : {&first, &joined}) {
            if (q->text.isEmpty())
                continue;
            ASSERT_EQ(q->values.size(), 1) << c.kind;
            EXPECT_EQ(q->values.first().toString(), tag);
            EXPECT_TRUE(q->logText().contains(QStringLiteral("'FI''101'"))) << q->logText().toStdString();
        }
    }
}

TEST(TagListQueries, ANameOutsideTheRuleRefusesTheStatement)
{
    SourceTableEntry s = source(kMySql, false);
    s.VTAB = QStringLiteral("MVAL; DROP TABLE X");
    const SourceQuery q = SqlListSourceTags(s, TagListTable::Values, s.VTAB);
    EXPECT_TRUE(q.isRefused());
    SourceTableEntry x = source(kExcel, true);
    x.UCOLT = QStringLiteral("UNIT]");
    EXPECT_TRUE(SqlSelectTagUnit(x, QStringLiteral("T1")).isRefused());
}

}  // namespace
}  // namespace voran
