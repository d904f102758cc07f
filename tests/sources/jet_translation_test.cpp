// The rewriting of the old file engine's statements for the in-memory
// database of a file source: one case per rule, and the forms outside the
// rules, which are refused before anything is staged.

#include "sources/jet_translation.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace voran {
namespace {

struct Case {
    const char* name;
    const char* jet;
    const char* sqlite;
};

const Case kRules[] = {
    {"TOP n becomes LIMIT n at the end", "SELECT TOP 1 [V] FROM [S$] WHERE [T]=? AND [D]<? ORDER BY [D] DESC ",
     "SELECT [V] FROM [S] WHERE [T]=? AND [D]<? ORDER BY [D] DESC LIMIT 1 "},
    {"lower-case words", "select top 5 [V] from [S$] order by [D] desc", "select [V] from [S] order by [D] desc LIMIT 5"},
    {"CDbl reads a decimal comma", "SELECT AVG(CDbl([V]) ) FROM [TAB] WHERE [V] is not null ",
     "SELECT AVG(CAST(REPLACE([V],',','.') AS REAL) ) FROM [TAB] WHERE [V] is not null "},
    {"CDbl in a last-value read", "SELECT TOP 1 CDbl([V])  FROM [TAB] ORDER BY DATUM DESC ",
     "SELECT CAST(REPLACE([V],',','.') AS REAL)  FROM [TAB] ORDER BY [DATUM] DESC LIMIT 1 "},
    {"is null", "SELECT [V] FROM [S] WHERE [V] is null", "SELECT [V] FROM [S] WHERE [V] is null"},
    {"Count(*)", "SELECT Count(*) FROM [T1] ", "SELECT Count(*) FROM [T1] "},
    {"a sheet with $", "SELECT MAX([V]) FROM [Data$] ", "SELECT MAX([V]) FROM [Data] "},
    {"bare columns are bracketed", "SELECT H07 FROM TH240307.DBF WHERE TAG=? ",
     "SELECT [H07] FROM [TH240307.DBF] WHERE [TAG]=? "},
    {"date literals", "SELECT [V] FROM [S] WHERE [D]>=#3/7/2024 14:05:09# AND [D]<#12/31/2024#",
     "SELECT [V] FROM [S] WHERE [D]>='2024-03-07 14:05:09' AND [D]<'2024-12-31 00:00:00'"},
    {"a quality condition with IN and texts", "SELECT SUM([V]) FROM [S] WHERE ( [Q] IN ('A','B''C') OR [Q] is null) AND T=? ",
     "SELECT SUM([V]) FROM [S] WHERE ( [Q] IN ('A','B''C') OR [Q] is null) AND [T]=? "},
    {"DISTINCT in a tag list", "SELECT DISTINCT [TAG] FROM [Data$] ORDER BY [TAG]",
     "SELECT DISTINCT [TAG] FROM [Data] ORDER BY [TAG]"},
    {"TOP and a star", "SELECT TOP 1 * FROM [Data$] ", "SELECT * FROM [Data] LIMIT 1 "},
    {"the unit of a tag through its units table",
     "SELECT [UNIT] FROM TAGS LEFT OUTER JOIN UNITS ON TAGS.UKEY=UNITS.UKEY WHERE TAG='FI101'",
     "SELECT [UNIT] FROM [TAGS] LEFT OUTER JOIN [UNITS] ON [TAGS].[UKEY]=[UNITS].[UKEY] WHERE [TAG]='FI101'"},
    {"an inner join of bracketed names", "SELECT [A].[V] FROM [A] INNER JOIN [B$] ON [A].[X]=[B$].[X]",
     "SELECT [A].[V] FROM [A] INNER JOIN [B] ON [A].[X]=[B].[X]"},
    {"numbers and NOT", "SELECT H01,H02 FROM X WHERE NOT [Q]<>1.5 ORDER BY D ASC",
     "SELECT [H01],[H02] FROM [X] WHERE NOT [Q]<>1.5 ORDER BY [D] ASC"},
};

TEST(JetTranslation, EachRuleGivesItsSqliteText)
{
    for (const Case& c : kRules) {
        SqlStatement jet(QString::fromUtf8(c.jet));
        jet.values = QVariantList(jet.text.count(QLatin1Char('?')), QVariant(1));
        const JetTranslation t = TranslateJetStatement(jet);
        EXPECT_TRUE(t.ok()) << c.name << ": " << t.error.description.toStdString();
        EXPECT_EQ(t.statement.text.toStdString(), c.sqlite) << c.name;
    }
}

TEST(JetTranslation, FormsOutsideTheRulesAreRefused)
{
    const char* refused[] = {
        "UPDATE [S$] SET [V]=1",
        "DELETE FROM [S$]",
        "SELECT [V] FROM [S$] UNION SELECT [V] FROM [T$]",
        "SELECT [V] FROM [A], [B]",
        "SELECT [V] FROM [A] RIGHT JOIN [B] ON [A].[X]=[B].[X]",
        "SELECT [V] FROM [A] LEFT JOIN [B] WHERE [V]=1",
        "SELECT [C].[V] FROM [A]",
        "SELECT DISTINCT [V] FROM [A] WHERE DISTINCT",
        "SELECT [V] FROM [A] AS X",
        "SELECT Format([V]) FROM [A]",
        "SELECT [V] FROM [A]; DROP TABLE [A]",
        "SELECT [V] FROM [A] -- the rest",
        "SELECT [V] FROM [A] /* the rest */",
        "SELECT [V] FROM [A] WHERE [D]<#2024-03-07#",
        "SELECT [V] FROM [A] WHERE [T]=\"x\"",
        "SELECT TOP [V] FROM [A]",
        "SELECT [V] FROM [A] WHERE ([V]>1",
        "SELECT [V] FROM [A] WHERE [T] LIKE 'x%'",
        "SELECT [V] FROM [A] GROUP BY [V]",
        "SELECT [V]",
        "SELECT [V] FROM [A] WHERE [T]='open",
        "SELECT [V] FROM [A] WHERE [T]=x.y",
        "PRAGMA table_info([A])",
    };
    for (const char* jet : refused) {
        int resolved = 0;
        const JetTranslation t = TranslateJetStatement(SqlStatement(QString::fromUtf8(jet)),
                                                       [&](const QString&, QString& table, DbError&) {
                                                           ++resolved;
                                                           table = QStringLiteral("t");
                                                           return true;
                                                       });
        EXPECT_FALSE(t.ok()) << jet;
        EXPECT_EQ(t.error.number, dberr::kSyntax) << jet;
        EXPECT_TRUE(t.error.description.startsWith(QLatin1String("The statement cannot run on a file source: "))) << jet;
        EXPECT_EQ(resolved, 0) << jet << ": nothing is staged for a refused statement";
    }
}

TEST(JetTranslation, BoundDatesBecomeTheStagedText)
{
    SqlStatement jet(QStringLiteral("SELECT [V] FROM [S] WHERE [T]=? AND [D]>=? AND [D]<? AND [N]=?"));
    jet.values = {QStringLiteral("FI101"), QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)), QDate(2024, 3, 8), 2.5};
    const JetTranslation t = TranslateJetStatement(jet);
    ASSERT_TRUE(t.ok());
    const QVariantList expected{QStringLiteral("FI101"), QStringLiteral("2024-03-07 14:05:09"),
                                QStringLiteral("2024-03-08 00:00:00"), 2.5};
    EXPECT_EQ(t.statement.values, expected);
}

TEST(JetTranslation, TheResolverNamesTheStagedTable)
{
    QStringList asked;
    const JetTranslation t = TranslateJetStatement(
        SqlStatement(QStringLiteral("SELECT TOP 1 [V] FROM [Data$] ")), [&](const QString& name, QString& table, DbError&) {
            asked.append(name);
            table = QStringLiteral("staged_1");
            return true;
        });
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(asked, QStringList{QStringLiteral("Data$")});
    EXPECT_EQ(t.tables, QStringList{QStringLiteral("Data$")});
    EXPECT_EQ(t.statement.text, QStringLiteral("SELECT [V] FROM [staged_1] LIMIT 1 "));

    const JetTranslation missing = TranslateJetStatement(
        SqlStatement(QStringLiteral("SELECT [V] FROM [Nope$] ")), [](const QString&, QString&, DbError& error) {
            error = DbError{dberr::kNoSuchTable, QStringLiteral("no sheet Nope")};
            return false;
        });
    EXPECT_EQ(missing.error.number, dberr::kNoSuchTable);
    EXPECT_EQ(missing.error.description, QStringLiteral("no sheet Nope"));
}

TEST(JetTranslation, ColumnsComparedWithAValueAreNamedForIndexing)
{
    SqlStatement jet(QStringLiteral("SELECT AVG([V]) FROM [S] WHERE ( [Q]='OK' OR [Q] is null) AND TAG=? AND [D]>=? "
                                    "AND [D]<? AND [V] is not null"));
    jet.values = {QStringLiteral("FI101"), 1.0, 2.0};
    const JetTranslation t = TranslateJetStatement(jet);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t.keyColumns, (QStringList{QStringLiteral("Q"), QStringLiteral("TAG")}));
}

TEST(JetTranslation, ValuesMustMatchTheirMarksAndRefusedNamesStayRefused)
{
    SqlStatement twoMarks(QStringLiteral("SELECT [V] FROM [S] WHERE [T]=? AND [D]<?"));
    twoMarks.values = {QStringLiteral("x")};
    EXPECT_EQ(TranslateJetStatement(twoMarks).error.number, dberr::kSyntax);

    SqlStatement refused(QStringLiteral("SELECT [V] FROM [S]"));
    refused.refusedName = QStringLiteral("a'b");
    EXPECT_EQ(TranslateJetStatement(refused).error.number, dberr::kNotAValidName);
}

}  // namespace
}  // namespace voran
