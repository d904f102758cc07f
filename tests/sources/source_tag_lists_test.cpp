// The tag lists of the file kinds (workbooks, dBASE folders, text folders),
// of Access-type databases and of the historian kinds, kept in the tag cache;
// the failures of a listing and the units the file kinds give. Every fixture
// file is made here; the databases opened as Access sources and as Ovation
// and IP.21 connections are SQLite files.

#include "core/config/program_config.h"
#include "core/db/db_access.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/platform/balance_intervals.h"
#include "core/platform/paths.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "exchange/source_connections.h"
#include "exchange/source_tag_lists.h"
#include "exchange/source_tag_units.h"
#include "register_fixture.h"
#include "sources/database_connection.h"
#include "sources/dated_names.h"
#include "sources/file_fixtures.h"
#include "sources/file_sources.h"
#include "sources/source_kinds.h"
#include "support/day_logs.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <cmath>
#include <functional>

namespace voran {
namespace {

using namespace source_kind;
using test::recorder;

class TagLists : public test::Register {
protected:
    void SetUp() override
    {
        test::Register::SetUp();
        saved_ = gTask;
        gTask.BalancingPeriod = 60;
        gTask.BalanceEnd.clear();
        folder_ = test::freshFolder(QStringLiteral("tag_lists"));
        gFolders.Logbook = test::freshFolder(QStringLiteral("tag_lists_log"));
        gCfg.Debug = 1;
        CloseSourceConnections();
        ResetTagCache();
    }
    void TearDown() override
    {
        CloseSourceConnections();
        ResetTagCache();
        gCfg.Debug = 0;
        gTask.BalancingPeriod = saved_.BalancingPeriod;
        gTask.BalanceEnd = saved_.BalanceEnd;
        test::Register::TearDown();
    }

    int add(int kind, const QString& cnn, const QString& vtab, const QString& tcol = QStringLiteral("TAG"))
    {
        SourceTableEntry& e = addSource(QStringLiteral("S%1").arg(gSources.Count + 1), kind, cnn);
        e.VTAB = vtab;
        e.TCOL = tcol;
        e.DCOL = QStringLiteral("DATUM");
        return gSources.Count;
    }
    void write(const QString& name, const QByteArray& text) const
    {
        QDir().mkpath(paths::folderOf(folder_ + name));
        QFile f(folder_ + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // A SQLite file with the statements run, opened as the connection of
    // source i (of its kind).
    void attachDatabase(int i, const QString& name, const QStringList& statements) const
    {
        const QString path = folder_ + name;
        Db db = Db::openFile(path, true);
        ASSERT_TRUE(db.isOpen());
        for (const QString& s : statements)
            ASSERT_FALSE(RunStatement(db, SqlStatement(s)).error.failed()) << s.toStdString();
        gSources[i].Connection.set(std::make_unique<DatabaseConnection>(db, gSources[i].SRC));
    }
    static QStringList listed(int i)
    {
        LoadSourceTagCache(i);
        return SourceTagCacheList(i);
    }
    QStringList debugLines(const QString& containing) const
    {
        return test::dayLogText(gFolders.Logbook, QStringLiteral("_DEBUG.LOG"))
            .split(QLatin1Char('\n'))
            .filter(containing);
    }
    // "Data source <ID>; " of source i.
    static QString head(int i) { return GetText(1157) + QLatin1Char(' ') + gSources[i].ID + QStringLiteral("; "); }
    static QString notFound(int text, const QString& file)
    {
        return GetText(text) + QStringLiteral(" '") + file + QStringLiteral("' ") + GetText(488);
    }
    // The listing time d of a listing taken today.
    static double todayListingTime() { return AddMinutes(std::floor(NowDateTime()), -gTask.BalancingPeriod); }

    TaskModel saved_;
    QString folder_;
};

const QList<test::FixtureSheet> kWorkbook = {
    {QStringLiteral("Values"),
     {{QStringLiteral("TAG"), QStringLiteral("DATUM"), QStringLiteral("VAL")},
      {QStringLiteral("TI1"), QDateTime(QDate(2024, 3, 1), QTime(1, 0)), 1.0},
      {QVariant(), QDateTime(QDate(2024, 3, 1), QTime(1, 0)), 9.0},
      {QStringLiteral("FI2"), QDateTime(QDate(2024, 3, 1), QTime(1, 0)), 2.0},
      {QStringLiteral("TI1"), QDateTime(QDate(2024, 3, 1), QTime(2, 0)), 3.0}}},
    {QStringLiteral("Tags"),
     {{QStringLiteral("NAME"), QStringLiteral("UNIT")},
      {QStringLiteral("TI9"), QStringLiteral("C")},
      {QStringLiteral("FI8"), QStringLiteral("t/h")}}},
    {QStringLiteral("Wide"),
     {{QStringLiteral("ti2"), QStringLiteral("Datum"), QStringLiteral(" fi1 "), QStringLiteral("PI3")},
      {1.0, QDateTime(QDate(2024, 3, 1), QTime(1, 0)), 2.0, 3.0}}},
};

// Every kind lists what its fixture holds.
TEST_F(TagLists, EveryKindListsTheTagsOfItsFixture)
{
    ASSERT_TRUE(test::WriteFixtureWorkbook(folder_ + QStringLiteral("plant.xlsx"), kWorkbook));
    const QList<test::FixtureField> dbfFields = {{"TAG", 'C', 12}, {"VAL", 'N', 10, 2}};
    ASSERT_TRUE(test::WriteFixtureDbase(folder_ + QStringLiteral("MVAL.DBF"), dbfFields,
                                        {{QStringLiteral("TI1"), 1.0}, {QStringLiteral("FI1"), 2.0},
                                         {QStringLiteral("TI1"), 3.0}}));
    ASSERT_TRUE(test::WriteFixtureDbase(folder_ + QStringLiteral("TAGS.DBF"), {{"NAME", 'C', 12}},
                                        {{QStringLiteral("PI7")}, {QStringLiteral("FI6")}}));
    // The dated dBASE file of the listing time in its dated folder.
    const QString root = folder_ + QStringLiteral("arch/T/x/");
    const double d = todayListingTime();
    const QString dated = FormatKaldorianFileName(QStringLiteral("H"), root, d) + FormatDbfFileName(QStringLiteral("H"), d);
    QDir().mkpath(paths::folderOf(dated));
    ASSERT_TRUE(test::WriteFixtureDbase(dated, dbfFields, {{QStringLiteral("LI5"), 1.0}, {QStringLiteral("AI4"), 1.0}}));
    write(QStringLiteral("txt/VAL.TXT"), "\"Datum\";\"Tag\";\"Value\"\n01.03.2024 01:00;ti1;1\n01.03.2024 01:00;FI2;2\n"
                                         "\n01.03.2024 02:00;TI1;3\n01.03.2024 02:00;;4\n");
    write(QStringLiteral("day/VAL20240301.TXT"), "TAG;01:00\nOLD1;1\n");
    write(QStringLiteral("day/VAL20240302.TXT"), "TAG;01:00;02:00\nti2;1;2\nFI1;1;2\nTI2;3;4\n");

    const struct {
        const char* name;
        std::function<int()> make;
        QStringList expected;
    } cases[] = {
        {"workbook, values sheet: distinct tags, the empty one dropped",
         [&] { return add(kExcel, folder_ + QStringLiteral("plant.xlsx"), QStringLiteral("Values")); },
         {QStringLiteral("FI2"), QStringLiteral("TI1")}},
        {"workbook, tags sheet",
         [&] {
             const int i = add(kExcel, folder_ + QStringLiteral("plant.xlsx"), QStringLiteral("Values"));
             gSources[i].TTAB = QStringLiteral("Tags");
             gSources[i].TCOLT = QStringLiteral("NAME");
             return i;
         },
         {QStringLiteral("FI8"), QStringLiteral("TI9")}},
        {"workbook, one column per tag: headers in capitals without the date column, sorted",
         [&] {
             const int i = add(kExcel, folder_ + QStringLiteral("plant.xlsx"), QStringLiteral("Wide$"));
             gSources[i].FMT = 1;
             return i;
         },
         {QStringLiteral("FI1"), QStringLiteral("PI3"), QStringLiteral("TI2")}},
        {"workbook, one column per tag without a date column: the order of the columns",
         [&] {
             const int i = add(kExcel, folder_ + QStringLiteral("plant.xlsx"), QStringLiteral("Wide"));
             gSources[i].FMT = 1;
             gSources[i].DCOL = QStringLiteral("STAMP");
             return i;
         },
         {QStringLiteral("TI2"), QStringLiteral("DATUM"), QStringLiteral("FI1"), QStringLiteral("PI3")}},
        {"dBASE values table", [&] { return add(kDbf, folder_, QStringLiteral("MVAL")); },
         {QStringLiteral("FI1"), QStringLiteral("TI1")}},
        {"dBASE tags table",
         [&] {
             const int i = add(kDbf, folder_, QStringLiteral("MVAL"));
             gSources[i].TTAB = QStringLiteral("TAGS");
             gSources[i].TCOLT = QStringLiteral("NAME");
             return i;
         },
         {QStringLiteral("FI6"), QStringLiteral("PI7")}},
        {"dBASE dated file of the listing time",
         [&] {
             const int i = add(kDbf, root, QStringLiteral("TH"));
             gSources[i].FMT = 1;
             gSources[i].BASIS = 1;
             return i;
         },
         {QStringLiteral("AI4"), QStringLiteral("LI5")}},
        {"text file: the tag column by its header, in capitals, once each",
         [&] { return add(kText, folder_ + QStringLiteral("txt/"), QStringLiteral("VAL"), QStringLiteral("tag")); },
         {QStringLiteral("FI2"), QStringLiteral("TI1")}},
        {"text file without the tag column",
         [&] { return add(kText, folder_ + QStringLiteral("txt/"), QStringLiteral("VAL"), QStringLiteral("NAME")); },
         {}},
        {"dated text files: the newest, first cells after the header",
         [&] {
             const int i = add(kText, folder_ + QStringLiteral("day/"), QStringLiteral("VAL"));
             gSources[i].FMT = 1;
             return i;
         },
         {QStringLiteral("FI1"), QStringLiteral("TI2")}},
    };
    for (const auto& c : cases) {
        recorder().clear();
        const int i = c.make();
        EXPECT_EQ(listed(i), c.expected) << c.name;
        EXPECT_TRUE(recorder().shown.empty()) << c.name << ": " << shownTexts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(gTagCache[i].Loaded, 0) << c.name;
    }
}

TEST_F(TagLists, AnAccessSourceWithAnEmptyTagsTableListsItsValuesTable)
{
    const int i = add(kAccess, folder_ + QStringLiteral("plant.db"), QStringLiteral("MVAL"));
    attachDatabase(i, QStringLiteral("plant.db"),
                   {QStringLiteral("CREATE TABLE MVAL (TAG TEXT, DATUM TEXT, VAL REAL)"),
                    QStringLiteral("INSERT INTO MVAL VALUES ('TI1','x',1),('FI2','x',2),('TI1','y',3)"),
                    QStringLiteral("CREATE TABLE TAGS (NAME TEXT, UNIT TEXT)"),
                    QStringLiteral("CREATE TABLE TAGS2 (NAME TEXT, UNIT TEXT)"),
                    QStringLiteral("INSERT INTO TAGS2 VALUES ('XI2','bar'),('XI1','C'),('XI2','bar')")});
    gSources[i].TCOLT = QStringLiteral("NAME");
    const struct {
        const char* tags;
        QStringList expected;
    } cases[] = {
        {"TAGS", {QStringLiteral("FI2"), QStringLiteral("TI1")}},   // configured but empty
        {"TAGS2", {QStringLiteral("XI1"), QStringLiteral("XI2")}},  // distinct tags of the tags table
        {"NOTAGS", {QStringLiteral("FI2"), QStringLiteral("TI1")}},  // missing: the values table
    };
    for (const auto& c : cases) {
        gSources[i].TTAB = QString::fromLatin1(c.tags);
        EXPECT_EQ(listed(i), c.expected) << c.tags;
    }
    EXPECT_TRUE(recorder().shown.empty());

    // Without its values table the listing fails with both tables' messages.
    recorder().clear();
    gSources[i].VTAB = QStringLiteral("NOVALUES");
    EXPECT_TRUE(listed(i).isEmpty());
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, head(i) + GetText(1427) + QStringLiteral("NOTAGS'\n") + head(i) +
                                            GetText(1427) + QStringLiteral("NOVALUES'"));
    EXPECT_EQ(recorder().shown[0].icon, MsgIcon::Exclamation);
}

TEST_F(TagLists, FailuresGiveTheirMessageOnceAndAnEmptyList)
{
    write(QStringLiteral("other/OTHER.TXT"), "TAG;VALUE\nTI1;1\n");
    const QString missingDb = folder_ + QStringLiteral("missing.db");
    const int access = add(kAccess, missingDb, QStringLiteral("MVAL"));
    const int dbf = add(kDbf, folder_, QStringLiteral("NOPE"));
    const int text = add(kText, folder_ + QStringLiteral("other/"), QStringLiteral("VAL"));
    const int dated = add(kText, folder_ + QStringLiteral("other/"), QStringLiteral("VAL"));
    gSources[dated].FMT = 1;
    const int workbook = add(kExcel, folder_ + QStringLiteral("none.xlsx"), QStringLiteral("Values"));
    const struct {
        int i;
        QString message;
    } cases[] = {
        {access, head(access) + notFound(978, missingDb)},
        {dbf, head(dbf) + notFound(978, folder_ + QStringLiteral("NOPE.DBF"))},
        {text, head(text) + notFound(946, folder_ + QStringLiteral("other/VAL.CSV"))},
        // No dated file and no balance end: the zero date, and the pattern of the files.
        {dated, head(dated) + notFound(946, folder_ + QStringLiteral("other/VAL*.*"))},
        {workbook, GetText(719) + QStringLiteral(" ") + gSources[workbook].ID + QStringLiteral(": \n") +
                       notFound(487, folder_ + QStringLiteral("none.xlsx"))},
    };
    EXPECT_EQ(GetSourceFileDate(dated), 0.0);
    // Files that are there but cannot be opened.
    write(QStringLiteral("broken.xlsx"), "no workbook");
    write(QStringLiteral("broken.mdb"), "no database");
    const int badBook = add(kExcel, folder_ + QStringLiteral("broken.xlsx"), QStringLiteral("Values"));
    const int badDb = add(kAccess, folder_ + QStringLiteral("broken.mdb"), QStringLiteral("MVAL"));
    recorder().clear();
    EXPECT_TRUE(listed(badBook).isEmpty());
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_FALSE(gSqlHint.isEmpty());
    EXPECT_EQ(recorder().shown[0].text, GetText(719) + QStringLiteral(" ") + gSources[badBook].ID + QStringLiteral(": \n") +
                                            GetText(406) + QStringLiteral(" '") + gSources[badBook].CNN +
                                            QStringLiteral("'.\n") + gSqlHint);
    recorder().clear();
    EXPECT_TRUE(listed(badDb).isEmpty());
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, head(badDb) + GetText(406) + QStringLiteral(" - ") + gSources[badDb].CNN);
    for (const auto& c : cases) {
        recorder().clear();
        EXPECT_TRUE(listed(c.i).isEmpty()) << c.message.toStdString();
        ASSERT_EQ(recorder().shown.size(), 1u) << c.message.toStdString();
        EXPECT_EQ(recorder().shown[0].text, c.message);
        EXPECT_EQ(recorder().shown[0].icon, MsgIcon::Exclamation);
        EXPECT_TRUE(IsRowTableEmpty(gTagCache[c.i].Tags));
        EXPECT_EQ(gTagCache[c.i].Loaded, 0);
    }
}

TEST_F(TagLists, DatedTextFilesAreListedFromTheBalanceEndOrTheNewestFile)
{
    const int i = add(kText, folder_ + QStringLiteral("day/"), QStringLiteral("VAL"));
    gSources[i].FMT = 1;
    write(QStringLiteral("day/VAL20240301.CSV"), "TAG,01:00\nCSV1,1\n");
    // Only a ".CSV" file: its date plus one period.
    EXPECT_EQ(GetSourceFileDate(i), DateSerial(2024, 3, 1) + TimeSerial(1, 0, 0));
    EXPECT_EQ(listed(i), QStringList {QStringLiteral("CSV1")});
    write(QStringLiteral("day/val20240228.txt"), "TAG;01:00\nTXT1;1\n");
    write(QStringLiteral("day/VAL2024XX01.TXT"), "TAG;01:00\nBAD;1\n");
    bool ok = false;
    // The newest by name is no date: no date from ".TXT" files.
    EXPECT_EQ(GetLatestDatedFileDate(i, QStringLiteral(".TXT"), ok), 0.0);
    EXPECT_FALSE(ok);
    QFile::remove(folder_ + QStringLiteral("day/VAL2024XX01.TXT"));
    EXPECT_EQ(GetLatestDatedFileDate(i, QStringLiteral(".TXT"), ok), DateSerial(2024, 2, 28));
    EXPECT_TRUE(ok);
    EXPECT_EQ(GetSourceFileDate(i), DateSerial(2024, 2, 28) + TimeSerial(1, 0, 0));
    // A balance end of the task gives the date; the listing still reads the newest file.
    gTask.BalanceEnd = QStringLiteral("05.03.2024 10:00");
    EXPECT_EQ(GetSourceFileDate(i), DateSerial(2024, 3, 5) + TimeSerial(10, 0, 0));
    EXPECT_EQ(listed(i), QStringList {QStringLiteral("TXT1")});
    EXPECT_TRUE(recorder().shown.empty());
    // Every other source lists for today.
    const int other = add(kText, folder_ + QStringLiteral("day/"), QStringLiteral("VAL"));
    EXPECT_EQ(GetSourceFileDate(other), std::floor(NowDateTime()));
}

TEST_F(TagLists, HistorianKindsAnswerFromTheirOwnEntry)
{
    const int ovation = add(kOvation, QStringLiteral("OPH"), QString());
    attachDatabase(ovation, QStringLiteral("ovation.db"),
                   {QStringLiteral("CREATE TABLE cfg_pt_name (id INTEGER, name TEXT)"),
                    QStringLiteral("INSERT INTO cfg_pt_name VALUES (1,'U1.TI2'),(2,'U1.FI1'),(3,'U1.PI3')"),
                    QStringLiteral("CREATE TABLE pt_attrib (id INTEGER, engineering_units TEXT)"),
                    QStringLiteral("INSERT INTO pt_attrib VALUES (1,'DEGC'),(2,'')")});
    const int ip21 = add(kIp21, QStringLiteral("IP21"), QString());
    attachDatabase(ip21, QStringLiteral("ip21.db"),
                   {QStringLiteral("CREATE TABLE All_Tags (name TEXT)"),
                    QStringLiteral("INSERT INTO All_Tags VALUES ('T2'),('T1')")});
    EXPECT_EQ(listed(ovation), (QStringList {QStringLiteral("U1.FI1"), QStringLiteral("U1.PI3"), QStringLiteral("U1.TI2")}));
    EXPECT_EQ(listed(ip21), (QStringList {QStringLiteral("T1"), QStringLiteral("T2")}));
    QString unit;
    EXPECT_TRUE(GetSourceTagUnit(ovation, QStringLiteral("U1.TI2"), unit));
    EXPECT_EQ(unit, QStringLiteral("DEGC"));
    EXPECT_FALSE(GetSourceTagUnit(ovation, QStringLiteral("U1.FI1"), unit));  // an empty unit is none
    EXPECT_FALSE(GetSourceTagUnit(ip21, QStringLiteral("T1"), unit));

    // A laboratory source beeps and lists nothing.
    const int lims = add(kLims, QStringLiteral("LAB"), QString());
    recorder().clear();
    EXPECT_TRUE(listed(lims).isEmpty());
    EXPECT_EQ(recorder().beeps, 1);
    EXPECT_TRUE(recorder().shown.empty());

    // PHD and OPC HDA sources without a server name list nothing and say why
    // with their connector's message, without reaching any server (they are
    // listed through the historian gateway: opc_phd_sources_test).
    const struct {
        int kind;
        int text;
    } servers[] = {{kPhd, 2108}, {kOpcHda, 2245}};
    for (const auto& c : servers) {
        const int i = add(c.kind, QStringLiteral("node"), QString());
        recorder().clear();
        EXPECT_TRUE(listed(i).isEmpty()) << c.text;
        ASSERT_EQ(recorder().shown.size(), 1u) << c.text;
        EXPECT_TRUE(recorder().shown[0].text.contains(GetText(c.text) + QLatin1Char(' ') + gSources[i].ID + QStringLiteral(" ... ")))
            << recorder().shown[0].text.toStdString();
        EXPECT_FALSE(GetSourceTagUnit(i, QStringLiteral("T1"), unit));
    }
    // A PI source without a server lists nothing and the listing says why
    // (PI sources are listed through the historian gateway: pi_sources_test).
    const int pi = add(kPi, QStringLiteral("node"), QString());
    const int piSdk = gCfg.PiSdk;
    gCfg.PiSdk = 1;
    recorder().clear();
    EXPECT_TRUE(listed(pi).isEmpty());
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_TRUE(recorder().shown[0].text.contains(QStringLiteral("IsPIServerReadySDK: missing name of PI Server !")))
        << recorder().shown[0].text.toStdString();
    EXPECT_FALSE(GetSourceTagUnit(pi, QStringLiteral("T1"), unit));
    gCfg.PiSdk = piSdk;
    recorder().clear();
    // An Ovation source without its connection runs its connector, which
    // cannot reach a historian here (no gateway is set up): nothing is listed
    // and the listing shows the connector's message.
    const int unconnected = add(kOvation, QStringLiteral("OPH"), QString());
    EXPECT_TRUE(listed(unconnected).isEmpty());
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_TRUE(recorder().shown[0].text.contains(GetText(2312) + QLatin1Char(' ') + gSources[unconnected].ID + QStringLiteral(" ... ")))
        << recorder().shown[0].text.toStdString();
}

TEST_F(TagLists, TheCacheKeepsALoadedListUntilItIsReset)
{
    write(QStringLiteral("txt/VAL.TXT"), "TAG;VALUE\nTI1;1\n");
    const int i = add(kText, folder_ + QStringLiteral("txt/"), QStringLiteral("VAL"));
    gSources[i].ID = QStringLiteral("Text Source");
    const int empty = add(kText, folder_ + QStringLiteral("txt/"), QStringLiteral("VAL"), QStringLiteral("NONE"));
    // The picker marks the entry loaded when its first tag is not empty.
    EXPECT_EQ(CachedSourceTags(QStringLiteral("TEXT SOURCE")), QStringList {QStringLiteral("TI1")});
    EXPECT_EQ(gTagCache[i].Loaded, -1);
    EXPECT_TRUE(CachedSourceTags(gSources[empty].ID).isEmpty());
    EXPECT_EQ(gTagCache[empty].Loaded, 0);
    EXPECT_TRUE(CachedSourceTags(QStringLiteral("unknown")).isEmpty());

    // While loaded, the file is not read again.
    write(QStringLiteral("txt/VAL.TXT"), "TAG;VALUE\nTI1;1\nTI2;2\n");
    EXPECT_EQ(CachedSourceTags(QStringLiteral("Text Source")), QStringList {QStringLiteral("TI1")});
    LoadSourceTagCache(i);
    EXPECT_EQ(SourceTagCacheList(i), QStringList {QStringLiteral("TI1")});
    // After a reload of the register another source may hold the index: its
    // own list is taken.
    gSources[i].ID = QStringLiteral("Other Source");
    gSources[i].TCOL = QStringLiteral("NONE");
    LoadSourceTagCache(i);
    EXPECT_TRUE(SourceTagCacheList(i).isEmpty());
    EXPECT_EQ(gTagCache[i].Loaded, 0);
    gSources[i].ID = QStringLiteral("Text Source");
    gSources[i].TCOL = QStringLiteral("TAG");
    write(QStringLiteral("txt/VAL.TXT"), "TAG;VALUE\nTI1;1\n");
    EXPECT_EQ(CachedSourceTags(QStringLiteral("Text Source")), QStringList {QStringLiteral("TI1")});
    write(QStringLiteral("txt/VAL.TXT"), "TAG;VALUE\nTI1;1\nTI2;2\n");
    // An entry not marked loaded is listed at every request.
    gSources[empty].TCOL = QStringLiteral("TAG");
    EXPECT_EQ(listed(empty), (QStringList {QStringLiteral("TI1"), QStringLiteral("TI2")}));

    // Opening a task (and shutting down) empties the cache.
    ResetTagCache();
    ASSERT_EQ(gTagCache.size(), 1);
    EXPECT_TRUE(IsRowTableEmpty(gTagCache[0].Tags));
    EXPECT_EQ(CachedSourceTags(QStringLiteral("Text Source")), (QStringList {QStringLiteral("TI1"), QStringLiteral("TI2")}));
    EXPECT_GE(gTagCache.size(), gSources.Count + 1);
}

TEST_F(TagLists, FileKindsGiveUnitsOnlyFromATagsTable)
{
    ASSERT_TRUE(test::WriteFixtureWorkbook(folder_ + QStringLiteral("plant.xlsx"), kWorkbook));
    ASSERT_TRUE(test::WriteFixtureDbase(folder_ + QStringLiteral("TAGS.DBF"),
                                        {{"NAME", 'C', 12}, {"UNIT", 'C', 8}, {"UKEY", 'N', 4}},
                                        {{QStringLiteral("PI7"), QStringLiteral("bar"), 1.0},
                                         {QStringLiteral("FI6"), QVariant(), 2.0}}));
    ASSERT_TRUE(test::WriteFixtureDbase(folder_ + QStringLiteral("UNITS.DBF"), {{"UKEY", 'N', 4}, {"UNITNAME", 'C', 8}},
                                        {{1.0, QStringLiteral("kPa")}, {2.0, QStringLiteral("t/h")}}));
    write(QStringLiteral("txt/VAL.TXT"), "TAG;VALUE\nTI1;1\n");

    const int sheet = add(kExcel, folder_ + QStringLiteral("plant.xlsx"), QStringLiteral("Values"));
    gSources[sheet].TTAB = QStringLiteral("Tags");
    gSources[sheet].TCOLT = QStringLiteral("NAME");
    gSources[sheet].UCOLT = QStringLiteral("UNIT");
    const int wide = add(kExcel, folder_ + QStringLiteral("plant.xlsx"), QStringLiteral("Wide"));
    gSources[wide].FMT = 1;
    gSources[wide].TTAB = QStringLiteral("Tags");
    gSources[wide].TCOLT = QStringLiteral("NAME");
    gSources[wide].UCOLT = QStringLiteral("UNIT");
    const int dbf = add(kDbf, folder_, QStringLiteral("MVAL"));
    gSources[dbf].TTAB = QStringLiteral("TAGS");
    gSources[dbf].TCOLT = QStringLiteral("NAME");
    const int text = add(kText, folder_ + QStringLiteral("txt/"), QStringLiteral("VAL"));

    const auto unitOf = [](int i, const char* tag) {
        QString unit;
        return GetSourceTagUnit(i, QString::fromLatin1(tag), unit) ? unit : QStringLiteral("-");
    };
    EXPECT_EQ(unitOf(sheet, "FI8"), QStringLiteral("t/h"));
    EXPECT_EQ(unitOf(sheet, "XX"), QStringLiteral("-"));
    EXPECT_EQ(unitOf(wide, "FI1"), QStringLiteral("-"));  // one column per tag: never a unit
    EXPECT_EQ(unitOf(text, "TI1"), QStringLiteral("-"));
    // dBASE: neither unit column set finds nothing; the unit column, then the units table.
    EXPECT_EQ(unitOf(dbf, "PI7"), QStringLiteral("-"));
    gSources[dbf].UKCOLT = QStringLiteral("UKEY");
    gSources[dbf].UTAB = QStringLiteral("UNITS");
    gSources[dbf].UKCOLU = QStringLiteral("UKEY");
    gSources[dbf].UCOLU = QStringLiteral("UNITNAME");
    EXPECT_EQ(unitOf(dbf, "FI6"), QStringLiteral("t/h"));
    gSources[dbf].UCOLT = QStringLiteral("UNIT");
    EXPECT_EQ(unitOf(dbf, "PI7"), QStringLiteral("bar"));
    EXPECT_EQ(unitOf(dbf, "FI6"), QStringLiteral("-"));  // statement 1 was built: no join
}

}  // namespace
}  // namespace voran
