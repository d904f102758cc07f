// The list builders on their own: the edge cases of the lists over the task,
// the reference databases read-only with bound names, and the neighbours'
// lists before and after their subsystem installs its reader.
#include "core/config/app_state.h"
#include "core/db/db_handle.h"
#include "core/db/db_openers.h"
#include "core/messages/language_texts.h"
#include "core/platform/paths.h"
#include "core/task/task_model.h"
#include "refdata/components_seed.h"
#include "selection/selection_fixture.h"
#include "support/test_env.h"
#include "ui/equations/selection/selection_lists.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace voran;

namespace {

QStringList Ids(const StringTable& table)
{
    QStringList ids;
    if (IsEmptyTable(table))
        return ids;
    for (int r = 0; r <= table.Upper1(); ++r)
        ids.append(table(r, 0));
    return ids;
}

class SelectionListsTest : public ::testing::Test {
protected:
    void SetUp() override { test::BuildSelectionFixture(); }
    void TearDown() override
    {
        selectionSources() = SelectionSources {};
        gFolders.Data = savedData_;
    }

    // A components file in a fresh data folder, filled by the statements.
    void MakeComponentsFile(const QStringList& statements)
    {
        gFolders.Data = test::freshFolder(QStringLiteral("data"));
        Db db = Db::openFile(paths::databaseFile(gFolders.Data + QStringLiteral("VFCH.MDB")), true);
        ASSERT_TRUE(db.isOpen());
        QSqlQuery q(db.connection());
        for (const QString& s : statements)
            ASSERT_TRUE(q.exec(s)) << s.toStdString();
        db.close();
    }

    QString savedData_ = gFolders.Data;
};

}  // namespace

TEST_F(SelectionListsTest, EdgeCasesOverTheTask)
{
    struct Case {
        const char* what;
        std::function<StringTable()> build;
        QStringList ids;
    };
    const Case cases[] = {
        {"streams with components, several components", [] { return ListStreamsWithComponents(0); },
         {"S1", "2A", "b3", "ST"}},
        {"streams with components, one component",
         [] {
             gTask.Components.Count = 1;
             return ListStreamsWithComponents(0);
         },
         {}},
        {"streams with components, no component",
         [] {
             gTask.Components.Count = 0;
             return ListStreamsWithComponents(test::kFixtureS1);
         },
         {"2A", "b3", "ST"}},
        {"reactions not in reactor 0", [] { return ListReactionsNotInReactor(0); }, {"R1", "R2"}},
        {"reactions not in a reactor that holds all",
         [] {
             gTask.Reactors.ReactionCount[1] = 2;
             gTask.Reactors.Reactions(1, 2) = 2;
             return ListReactionsNotInReactor(1);
         },
         {}},
        {"prefix ID", [] { return ListVariablesByPrefix(Kind::T, QStringLiteral(" id")); },
         {"IDT3", "id4"}},
        {"prefix with a wildcard", [] { return ListVariablesByPrefix(Kind::T, QStringLiteral("T?I")); },
         {"T1ID"}},
        {"no printers", [] { return ListPrinters(); }, {}},
        {"printers",
         [] {
             selectionSources().printers = [] { return QStringList {QStringLiteral("Office"), QStringLiteral(" ")}; };
             return ListPrinters();
         },
         {"Office"}},
        {"import kinds after temperatures",
         [] {
             gTask.Streams.Count = 0;
             gTask.Pressures.Count = 1;
             return ListImportVariableKinds();
         },
         {"P"}},
        {"reactor nodes of own reactions", [] { return GetNodeList(1); }, {"N5"}},
        {"no element-balance reactors",
         [] {
             gTask.Reactors.InvariantBalance[1] = 1;
             return GetNodeList(1);
         },
         {}},
        // A node with an element balance entry is no candidate either: a
        // node has one reaction node entry at most.
        {"nodes without any reaction node entry",
         [] {
             gTask.Reactors.InvariantBalance[1] = 1;
             return ListReactionNodes();
         },
         {"N1", "N2", "N3", "N6"}},
        {"used sources", [] { return ListUsedSources(); }, {"PI1", "LAB", "OPC"}},
        {"measured references without the stream's own", [] { return ListMeasuredReferences(test::kFixtureS1); },
         {"[C<S1:N2>]", "[T<T1>]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::BuildSelectionFixture();
        const StringTable table = c.build();
        EXPECT_EQ(Ids(table), c.ids);
        if (c.ids.isEmpty()) {
            EXPECT_TRUE(IsEmptyTable(table));
        }
    }
    EXPECT_EQ(ListPrinters().Upper2(), 0);  // one column, also when empty
}

TEST_F(SelectionListsTest, SourceDescriptions)
{
    SourceEntry e {QStringLiteral("LAB"), QStringLiteral("ODBC"), 3, 1, 2, QString()};
    EXPECT_EQ(SourceDescription(e),
              QStringLiteral("ODBC    (") + GetText(701) + QStringLiteral(", ") + GetText(1297) + QLatin1Char(')'));
    e.Kind = 5;
    EXPECT_TRUE(SourceDescription(e).endsWith(GetText(1296) + QLatin1Char(')')));
    e.Kind = 4;
    EXPECT_EQ(SourceDescription(e), QStringLiteral("ODBC    (") + GetText(994) + QLatin1Char(')'));
    e.Format = 0;
    EXPECT_EQ(SourceDescription(e), QStringLiteral("ODBC    (") + GetText(700) + QLatin1Char(')'));
    e = {QStringLiteral("X"), QStringLiteral("TXT"), 1, 1, 9, QString()};
    EXPECT_EQ(SourceDescription(e), QStringLiteral("TXT    (") + GetText(701) + QStringLiteral(", )"));

    selectionSources().sources = [] {
        return QList<SourceEntry> {{QStringLiteral("PI1"), QStringLiteral("PI"), 1, 0, 0, QString()},
                                   {QStringLiteral("LAB"), QStringLiteral("ODBC"), 3, 1, 2, QString()}};
    };
    EXPECT_EQ(Ids(ListSourceIds()), QStringList({"PI1", "LAB"}));
    EXPECT_EQ(ListSources()(1, 1), SourceDescription({QStringLiteral("LAB"), QStringLiteral("ODBC"), 3, 1, 2, QString()}));
}

// The compound lists read the file read-only: names with apostrophes come
// back whole, and a missing file or table gives the empty table.
TEST_F(SelectionListsTest, CompoundLists)
{
    gFolders.Data = test::freshFolder(QStringLiteral("nodata"));
    EXPECT_TRUE(IsEmptyTable(ListCompoundNames()));
    EXPECT_TRUE(IsEmptyTable(ListAuxiliaryTableIds(QStringLiteral("TANK"))));

    MakeComponentsFile({
        "CREATE TABLE CHEMCOMP (COUNT INTEGER, NAME TEXT, CAS TEXT, TYPE INTEGER)",
        "CREATE TABLE CHEMELEM (COUNT INTEGER, ID TEXT, NAME TEXT, TYPE INTEGER)",
        "CREATE TABLE CRIT (IDX INTEGER, PC REAL)",
        "CREATE TABLE BWR (IDX INTEGER, A0 REAL)",
        "CREATE TABLE FHEAT (IDX INTEGER, HEAT REAL)",
        "INSERT INTO CHEMCOMP VALUES (1, 'Methane', '74-82-8', 0), (2, 'N,N''-Dimethylurea', '96-31-1', 0),"
        " (3, 'Air', '', -1), (4, 'Naphtha', '', 1)",
        "INSERT INTO CHEMELEM VALUES (1, 'O', 'Oxygen', 0), (2, 'C', 'Carbon', 0)",
        "INSERT INTO CRIT VALUES (1, 4.6), (2, 0), (4, 3.0)",
        "INSERT INTO BWR VALUES (1, 1.8), (2, 1.0), (4, 2.0), (4, 2.5)",
        "INSERT INTO FHEAT VALUES (1, -74.8), (2, NULL), (4, 5.0)",
    });
    const QString apostrophe = QStringLiteral("N,N'-Dimethylurea");
    EXPECT_EQ(Ids(ListCompoundNames()), QStringList({"Air", "Methane", apostrophe, "Naphtha"}));
    EXPECT_EQ(Ids(ListPureComponents()), QStringList({"Methane", apostrophe, "Naphtha"}));
    EXPECT_EQ(Ids(ListCriticalDataCompounds()), QStringList({"Methane", "Naphtha"}));
    EXPECT_EQ(Ids(ListFormationHeatCompounds()), QStringList({"Methane"}));
    EXPECT_EQ(Ids(ListElements()), QStringList({"C", "O"}));
    EXPECT_EQ(ListCompoundNames()(1, 1), QStringLiteral("74-82-8"));
    // Only the four auxiliary tables can be named.
    EXPECT_TRUE(IsEmptyTable(ListAuxiliaryTableIds(QStringLiteral("CHEMCOMP"))));
}

// On the shipped components database every list has its two columns, sorted
// by the key; the list of compounds with BWR constants is empty until such
// constants are entered.
TEST_F(SelectionListsTest, CompoundListsOfTheShippedDatabase)
{
    gFolders.Data = test::freshFolder(QStringLiteral("seeddata"));
    CloseComponentsDatabase();
    ASSERT_TRUE(EnsureComponentsDatabase());
    const struct {
        const char* kind;
        StringTable table;
        const char* member;
    } lists[] = {{"EA", ListElements(), "H"},
                 {"DCA", ListCompoundNames(), "Air"},
                 {"NMA*", ListPureComponents(), "Methane"},
                 {"CA", ListFormationHeatCompounds(), "Methane"}};
    for (const auto& l : lists) {
        EXPECT_EQ(l.table.Upper2(), 1) << l.kind;
        const QStringList ids = Ids(l.table);
        EXPECT_TRUE(ids.contains(QString::fromLatin1(l.member))) << l.kind;
        QStringList sorted = ids;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        EXPECT_EQ(ids, sorted) << l.kind;
    }
    EXPECT_FALSE(Ids(ListPureComponents()).contains("Air"));
    EXPECT_FALSE(Ids(ListFormationHeatCompounds()).contains("Air"));
    EXPECT_TRUE(IsEmptyTable(ListCriticalDataCompounds()));
    CloseComponentsDatabase();
}

TEST_F(SelectionListsTest, FunctionsAndMethods)
{
    EquationList& e = gTask.Equations;
    e.Count = 3;
    e.Name = {QString(), QStringLiteral("F1"), QStringLiteral("B1"), QStringLiteral("P1")};
    e.Description = {QString(), QStringLiteral("Density"), QString(), QString()};
    e.Kind = {0, kEquationPreprocessing, kEquationBalance, kEquationPostprocessing};
    e.Code = QList<QString>(4);
    const StringTable pre = ListPreprocessingFunctions();
    EXPECT_EQ(Ids(pre), QStringList({"", "F1"}));
    EXPECT_EQ(pre(1, 1), QStringLiteral("PRE ;   Density"));
    EXPECT_EQ(ListUserFunctions()(2, 1), QStringLiteral("POST"));
    e.Kind[3] = kEquationBalance;
    EXPECT_TRUE(IsEmptyTable(ListPostprocessingFunctions()));
}

TEST_F(SelectionListsTest, ListViewSizing)
{
    EXPECT_EQ(ListViewHeightForRows(240, 10), 2530);
    EXPECT_EQ(ListViewHeightForRows(0, 10), 255);
    EXPECT_EQ(ListViewRowsForHeight(240, 2530), 10);
    EXPECT_EQ(ListViewRowsForHeight(0, 640), 2);
}

TEST_F(SelectionListsTest, SteamWaterAndHeatTransfer)
{
    ComponentList& c = gTask.Components;
    // The components are known by their names in the components database.
    c.DatabaseName[1] = QStringLiteral("Water");
    c.DatabaseName[2] = QStringLiteral("Steam");
    c.ConcMeasured(1, 1) = 40;  // S1: part water, part steam
    c.ConcMeasured(1, 2) = 60;
    c.ConcMeasured(3, 1) = 100;  // b3: water alone
    EXPECT_EQ(Ids(ListSteamWaterStreams()), QStringList({"S1"}));
    c.DatabaseName[1] = QStringLiteral("Oil");
    c.DatabaseName[2] = QStringLiteral("Gas");
    EXPECT_TRUE(IsEmptyTable(ListSteamWaterStreams()));

    // H1 runs between two heat nodes that each have more than one other stream.
    EXPECT_TRUE(IsEmptyTable(ListExchangeHeatStreams()));
    EXPECT_EQ(Ids(ListHeatTransferNodes()), QStringList({"N1"}));
    gTask.HeatNodes.Count = 2;
    gTask.HeatNodes.Node = {0, 1, 2};
    EXPECT_EQ(Ids(ListExchangeHeatStreams()), QStringList({"H1"}));
    EXPECT_EQ(Ids(ListHeatTransferNodes()), QStringList({"N1", "N2"}));
    EXPECT_EQ(Ids(ListNodesWithoutHeatNode()), QStringList({"N3", "N5"}));
}

// The reduced list of computed variables leaves out rows that hold a
// reference and the measured variables that the run generated for a stream.
TEST_F(SelectionListsTest, FilterComputedVariables)
{
    const char* rows[][3] = {{" T   T1 ", "Inlet", "4"},     {" C   W<S1> ", "Water", "7"},
                             {" MF  S1 ", "Feed", "9"},      {" V   [MF<S1>] ", "", "11"},
                             {" V   X<2> ", "", "12"},       {" T   T9 ", "", "13"}};
    StringTable table(5, 2);
    for (int r = 0; r < 6; ++r)
        for (int k = 0; k < 3; ++k)
            table(r, k) = QString::fromLatin1(rows[r][k]);
    gTask.Auxiliaries.Count = 0;
    gTask.GeneratedEquationCount = 1;
    gTask.Auxiliaries.Name = {QString(), QStringLiteral("[MF<1>]")};
    gTask.Auxiliaries.Type = {QString(), QStringLiteral("M")};
    FilterComputedVariables(table);
    EXPECT_EQ(Ids(table), QStringList({" T   T1 ", " C   W<S1> ", " V   X<2> ", " T   T9 "}));
    EXPECT_EQ(table(3, 2), QStringLiteral("13"));

    StringTable onlyReferences(0, 2);
    onlyReferences(0, 0) = QStringLiteral(" V   [T<T1>] ");
    FilterComputedVariables(onlyReferences);
    EXPECT_TRUE(IsEmptyTable(onlyReferences));
    EXPECT_EQ(onlyReferences.Upper2(), 2);
}

TEST_F(SelectionListsTest, NewSimulationCaseFollowsTheHighestCaseFile)
{
    const TaskFileSpec saved = gTaskFile;
    gTaskFile.Folder = test::freshFolder(QStringLiteral("cases"));
    gTaskFile.Name = QStringLiteral("PLANT");
    EXPECT_EQ(Ids(ListSimulationChoices()), QStringList({"<1>"}));
    for (const char* name : {"PLANT@S2.CFG", "PLANT@S3.CFG", "PLANT@S7.DAT"}) {
        QFile f(gTaskFile.Folder + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const StringTable choices = ListSimulationChoices();
    EXPECT_EQ(Ids(choices), QStringList({"<4>"}));
    EXPECT_EQ(choices(0, 1), GetText(929));
    gTaskFile = saved;
}

TEST_F(SelectionListsTest, VariantsOfTheTask)
{
    const TaskFileSpec saved = gTaskFile;
    gTaskFile.Folder = test::freshFolder(QStringLiteral("variants"));
    gTaskFile.Name = QStringLiteral("PLANT");
    EXPECT_TRUE(IsEmptyTable(ListVariants(false)));
    EXPECT_EQ(Ids(ListVariants(true)), QStringList({"0"}));
    {
        Db db = Db::openFile(paths::databaseFile(VariantsFilePath()), true);
        ASSERT_TRUE(db.isOpen());
        QSqlQuery q(db.connection());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE VARIANTS (VID INTEGER, VDESC TEXT, VPARAM INTEGER)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO VARIANTS VALUES (2, 'Winter load', 0), (1, 'Summer load', 1)")));
        db.close();
    }
    const StringTable variants = ListVariants(false);
    EXPECT_EQ(Ids(variants), QStringList({"1", "2"}));
    EXPECT_EQ(variants.Upper2(), 1);
    EXPECT_EQ(variants(1, 1), QStringLiteral("Winter load"));
    const StringTable withBase = ListVariants(true);
    EXPECT_EQ(Ids(withBase), QStringList({"0", "1", "2"}));
    EXPECT_EQ(withBase.Upper2(), 2);
    EXPECT_EQ(withBase(0, 1), GetText(2058));
    gTaskFile = saved;
}
