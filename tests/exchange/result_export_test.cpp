// The export of a solved task's results: to a MySQL target on a MariaDB
// server of the test's own (time stamps, update without duplicates, the flow
// limit, QMIN, a refused value) and to text files read back by the text
// source reader; the messages and run-log lines; and nothing at all where
// nothing may be exported.

#include "result_export_fixture.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// Seven values and a header make eight lines. FEED is measured and gives .M, .C and .E, the fixed
// PROD only .C, and the unmeasured T1 .C and .E. The common text file carries the start of the
// period, 06:00 less 60 minutes = 05:00, although the entry's STAMP is 2.
TEST_F(ResultExport, NamesFollowTheTargetsSymbolsAndAFixedVariableWritesOnlyItsResult)
{
    addTextTarget();
    ASSERT_TRUE(RunExport(nullptr));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
    const QStringList lines = QString::fromUtf8(test::readFile(folder + QStringLiteral("OUT.CSV"))).split(
        QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("\"DATUM\",\"TAG\",\"VAL\""),
                                  QStringLiteral("01.03.2024 05:00:00,F:FEED.M,10"),
                                  QStringLiteral("01.03.2024 05:00:00,F:FEED.C,10.5"),
                                  QStringLiteral("01.03.2024 05:00:00,F:FEED.E,0.2"),
                                  QStringLiteral("01.03.2024 05:00:00,F:PROD.C,5.5"),
                                  QStringLiteral("01.03.2024 05:00:00,T:T1.C,80"),
                                  QStringLiteral("01.03.2024 05:00:00,T:T1.E,1"),
                                  QStringLiteral("01.03.2024 05:00:00,QMIN,0.5")}));
    // Read back through the text source reader.
    EXPECT_EQ(readBack(QStringLiteral("F:FEED.C")), QStringLiteral("10.5"));
    // The tag was written as QMIN, so the reader has to find it regardless of case.
    EXPECT_EQ(readBack(QStringLiteral("qmin")), QStringLiteral("0.5"));

    // PREF 1 puts the name first; the export prefix stands in front.
    QFile::remove(folder + QStringLiteral("OUT.CSV"));
    // With PREF 1 the name F:FEED.M becomes FEED:F.M. The old file was removed first, so the text
    // checked below comes from this export alone.
    gTargets[1].PREF = 1;
    gTaskData.ExportPrefix = QStringLiteral("P_");
    ASSERT_TRUE(RunExport(nullptr));
    const QString text = QString::fromUtf8(test::readFile(folder + QStringLiteral("OUT.CSV")));
    EXPECT_TRUE(text.contains(QStringLiteral(",P_FEED:F.M,10\r\n"))) << text.toStdString();
    // QMIN has no type symbol to swap, so only the prefix changes it.
    EXPECT_TRUE(text.contains(QStringLiteral(",P_QMIN,0.5\r\n"))) << text.toStdString();
}

// A status line that keeps every text its first panel showed.
class RecordedStatus : public StatusPanels {
public:
    // Three visible panels and a fixed width let the export run its status output without a
    // window.
    int panelCount() const override { return 3; }
    bool isPanelVisible(int) const override { return true; }
    void setPanelVisible(int, bool) override {}
    void setPanelCaption(int index, const QString& text) override
    {
        // Texts of the other panels are dropped, so the list can be compared as one sequence,
        // repeats included.
        if (index == 1)
            shown << text;
    }
    void setPanelGeometry(int, int, int) override {}
    int innerWidthTwips() const override { return 9000; }
    void refresh() override {}
    QStringList shown;
};

TEST_F(ResultExport, TheStatusLineShowsThePeriodWhileExporting)
{
    addTextTarget();
    RecordedStatus status;
    ASSERT_TRUE(RunExport(&status));
    // The comparison covers the whole sequence: the period's text comes first, GetText(11) takes
    // its place at the end, and a further caption in between would fail the test.
    EXPECT_EQ(status.shown, (QStringList{GetText(359) + QLatin1Char(' ') + FormatBalanceInterval(gTask.BalanceEnd) +
                                             QStringLiteral(" ..."),
                                         GetText(11)}));
    EXPECT_FALSE(test::recorder().busyCalls.empty());
    EXPECT_FALSE(test::recorder().busyCalls.back()) << "the pointer is restored";
}

// The row already in the file has the tag and the start time of the export, so it must be updated
// in place. The first export turns its 1 into 10.5 and the second into 11.25, while the Remark
// column stays. The other six values are appended once and updated the second time: header + 7 = 8
// lines.
TEST_F(ResultExport, CommonTextTargetExportedTwiceHoldsOneLineAndKeepsOtherColumns)
{
    addTextTarget();
    const QString path = folder + QStringLiteral("OUT.TXT");
    // The file exists before the export and uses ";", so the export has to go on with this file
    // and its separator instead of starting a new one.
    writeFile(path, "\"DATUM\";\"TAG\";\"VAL\";\"Remark\"\r\n01.03.2024 05:00:00;F:FEED.C;1;Kept As Is\r\n");
    ASSERT_TRUE(RunExport(nullptr));
    gTask.Streams.CalculatedValue[1] = 11.25;
    ASSERT_TRUE(RunExport(nullptr));
    const QStringList lines =
        QString::fromUtf8(test::readFile(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.value(1), QStringLiteral("01.03.2024 05:00:00;F:FEED.C;11.25;Kept As Is"));
    EXPECT_EQ(lines.filter(QStringLiteral("F:FEED.C")).size(), 1);
    EXPECT_EQ(readBack(QStringLiteral("F:FEED.C")), QStringLiteral("11.25"));
}

// A new text target file takes the list separator of the locale or of
// VORAN.CFG, and its name tells which: ";" gives .TXT, "," .CSV.
TEST_F(ResultExport, NewTextTargetFollowsTheListSeparator)
{
    const QByteArray kept[] = {qgetenv("LC_ALL"), qgetenv("LC_NUMERIC")};
    const struct {
        // The value for LC_NUMERIC. A locale with a decimal comma, such as de_DE, leads to ";" as
        // list separator, and en_US to ",".
        const char* numeric;
        // The text behind LISTSEPARATOR=. An empty one leaves the choice to the locale; otherwise
        // it wins over the locale, as a word in either case or as the character itself.
        const char* setting;
        const char* file;
        const char* header;
    } cases[] = {
        {"de_DE.UTF-8", "", "OUT.TXT", "\"DATUM\";\"TAG\";\"VAL\""},
        {"en_US.UTF-8", "", "OUT.CSV", "\"DATUM\",\"TAG\",\"VAL\""},
        {"en_US.UTF-8", "SEMICOLON", "OUT.TXT", "\"DATUM\";\"TAG\";\"VAL\""},
        {"de_DE.UTF-8", "comma", "OUT.CSV", "\"DATUM\",\"TAG\",\"VAL\""},
        {"de_DE.UTF-8", ",", "OUT.CSV", "\"DATUM\",\"TAG\",\"VAL\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + std::string(" ") + c.numeric + " " + c.setting);
        // Restarting the fixture by hand gives the case an empty folder and empty tables. Without
        // it the file of the case before would still be there, and the export would continue that
        // one instead of choosing a separator for a new file. The pair stays balanced with the
        // framework's own calls around the test.
        TearDown();
        SetUp();
        // LC_ALL outranks LC_NUMERIC, so it has to be absent for the case's locale to take effect.
        qunsetenv("LC_ALL");
        qputenv("LC_NUMERIC", c.numeric);
        // Must follow SetUp, which renews the folder and makes it the configuration folder, and
        // must precede the export, which needs the setting.
        writeFile(folder + QStringLiteral("VORAN.CFG"),
                  QByteArray("[SOURCES]\r\nLISTSEPARATOR=") + c.setting + QByteArray("\r\n"));
        addTextTarget();
        ASSERT_TRUE(RunExport(nullptr));
        // The file of the other name must be absent: where OUT.TXT is expected this looks for
        // OUT.CSV, and the reverse.
        EXPECT_FALSE(QFile::exists(folder + (QString::fromLatin1(c.file).endsWith(".TXT") ? "OUT.CSV" : "OUT.TXT")));
        const QStringList lines = QString::fromUtf8(test::readFile(folder + QString::fromLatin1(c.file)))
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), QString::fromLatin1(c.header));
        EXPECT_EQ(readBack(QStringLiteral("F:FEED.C")), QStringLiteral("10.5"));
    }
    qputenv("LC_ALL", kept[0]);
    qputenv("LC_NUMERIC", kept[1]);
}

// A dated target (FMT 1) has one file per day, named by table and date, with a row per tag and a
// column per time. The column carries the end of the period, 06:00, where the common format writes
// the start, 05:00.
TEST_F(ResultExport, DatedTextTargetGainsAColumnForANewTime)
{
    addTextTarget(1);
    const QString path = folder + QStringLiteral("OUT20240301.CSV");
    // The header's first field is empty because it stands above the tags, and lines end in a
    // separator. The file holds one time and one tag, so the export has to add both a column and
    // rows.
    writeFile(path, ",01:00:00,\r\nF:FEED.C,3,\r\n");
    ASSERT_TRUE(RunExport(nullptr));
    const QStringList lines =
        QString::fromUtf8(test::readFile(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.value(0), QStringLiteral(",01:00:00,06:00:00,"));
    // The known tag keeps its 3 under 01:00:00 and gains 10.5 behind it.
    EXPECT_EQ(lines.value(1), QStringLiteral("F:FEED.C,3,10.5,"));
    // A tag new to the file gets an empty field for the older time, so that its 10 stands under
    // 06:00:00.
    EXPECT_EQ(lines.value(2), QStringLiteral("F:FEED.M,,10,"));
    EXPECT_EQ(readBack(QStringLiteral("F:FEED.E")), QStringLiteral("0.2"));
}

// A period that ends at 00:00 on 2 March belongs to 1 March as its last hour. It must therefore go
// into OUT20240301.CSV, and no file for 2 March may appear.
TEST_F(ResultExport, DatedTextTargetWritesMidnightIntoTheLastColumnOfTheDayItEnds)
{
    addTextTarget(1);
    gTask.BalanceEnd = QStringLiteral("02.03.2024 00:00");
    ASSERT_TRUE(RunExport(nullptr));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("OUT20240302.CSV")));
    const QStringList lines = QString::fromUtf8(test::readFile(folder + QStringLiteral("OUT20240301.CSV")))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral(",23:00:00,00:00:00,"))) << lines.first().toStdString();
    // A new file has columns for all 24 hours. The name is followed by 24 commas, 23 from the
    // repeated string and one from the text behind it, which leaves 23 empty fields and puts 10.5
    // into the 24th.
    EXPECT_EQ(lines.value(2), QStringLiteral("F:FEED.C") + QString(23, QLatin1Char(',')) + QStringLiteral(",10.5,"));
    // The reader is asked for midnight of 2 March and has to apply the same rule to find the file
    // of the day before.
    EXPECT_EQ(readBack(QStringLiteral("F:FEED.C"), DateSerial(2024, 3, 2)), QStringLiteral("10.5"));
}

TEST_F(ResultExport, NothingHappensWithoutASolvedTaskATargetOrInLibraryMode)
{
    addTextTarget();
    const QString path = folder + QStringLiteral("OUT.CSV");
    struct Case {
        const char* what;
        // Breaks exactly one condition of an otherwise exportable state.
        std::function<void()> set;
    };
    const Case cases[] = {
        {"unsolved", [] { gTask.Solved = 0; }},
        {"no target", [] { gTask.Target.clear(); }},
        {"library mode", [] { gAppState.LibraryMode = true; }},
    };
    for (const Case& c : cases) {
        // Rebuilding the task undoes the change of the case before. Library mode is not part of
        // the task, so it is reset separately; otherwise it would stay on for a case added after
        // the last one.
        makeSolvedTask();
        gAppState.LibraryMode = false;
        c.set();
        // The refusal is silent: a false result, with neither a message nor a log line nor a file.
        EXPECT_FALSE(RunExport(nullptr)) << c.what;
        EXPECT_FALSE(QFile::exists(path)) << c.what;
        EXPECT_TRUE(shownTexts().isEmpty()) << c.what;
        EXPECT_TRUE(runLog().isEmpty()) << c.what;
    }
}

TEST_F(ResultExport, AnIdWithoutTargetRowIsAnUnknownTarget)
{
    addTextTarget();
    // Only the target row goes. The source entry TRG stays, so the message shows that a source of
    // that name does not make up for the missing target.
    gTargets.Count = 0;
    ResizeTargetTableArrays();
    // The register holds no target either.
    EXPECT_FALSE(RunExport(nullptr));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Unknown export target \"TRG\" !")});
}

// This kind writes two tag lists named after the task file before it connects. The connection then
// fails, so the lists can be checked although the export returns false.
TEST_F(ResultExport, AnInSqlTargetGetsItsTagListsBeforeItsPreparation)
{
    addTarget(kInSql);
    gTaskFile.Name = QStringLiteral("PLANT");
    EXPECT_FALSE(RunExport(nullptr));
    // TearDown does not reset the task file's name, so the test has to clear it.
    gTaskFile.Name.clear();
    // The lists are written whatever becomes of the export.
    const QString in = QString::fromUtf8(test::readFile(folder + QStringLiteral("PLANT_IN.CSV")));
    const QString out = QString::fromUtf8(test::readFile(folder + QStringLiteral("PLANT_OUT.CSV")));
    EXPECT_TRUE(in.startsWith(QStringLiteral("\"Voranid\",\"Tagname\",\"Popis\",\"EuNazev\"\r\n"))) << in.toStdString();
    // PROD's source is "PI1:FI2[T/H]"; the list shows only the tag between the colon and the unit
    // in brackets.
    EXPECT_TRUE(in.contains(QStringLiteral("\"F:PROD.M\",\"FI2\","))) << in.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\"F:FEED.C\","))) << out.toStdString();
    // The second list is for results, so it has FEED's calculated value but not its measured one.
    EXPECT_FALSE(out.contains(QStringLiteral("\"F:FEED.M\","))) << out.toStdString();
    // The preparation then fails with the connector's message: no historian
    // gateway is set up and the source names no user for a direct login.
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts().first().startsWith(QStringLiteral("Cannot connect to the data source ")))
        << shownTexts().first().toStdString();
    // The search is case-sensitive: "data source" in the expected beginning does not match, while
    // a second text starting with "Data source" would.
    EXPECT_FALSE(shownTexts().first().contains(QStringLiteral("Data source"))) << shownTexts().first().toStdString();
}

TEST_F(ResultExport, AccessTargetsAreRefusedBeforeAnythingIsWritten)
{
    addTarget(kAccess).CNN = folder + QStringLiteral("T.MDB");
    EXPECT_FALSE(RunExport(nullptr));
    // The single message names both the file and the table, so a user with several targets can
    // tell which one was refused.
    EXPECT_EQ(shownTexts(), QStringList{GetText(9840).arg(folder + QStringLiteral("T.MDB"), QStringLiteral("OUT"))});
}

TEST_F(ResultExport, EverySkippedEntryGivesNoValueToExport)
{
    addTextTarget();
    gAppState.AutomaticMode = true;
    // Every kind is excluded from the export.
    for (int kind = 0; kind <= 12; ++kind)
        gTask.OutOfExport[kind] = 1;
    // Having nothing to write is not a failure: the export returns true, and the outcome is found
    // in the run log. Its lines start with varying text, so only their ends are compared.
    ASSERT_TRUE(RunExport(nullptr));
    const QStringList log = runLog();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().endsWith(QStringLiteral(": No value to export!"))) << log.last().toStdString();
    EXPECT_TRUE(log.first().endsWith(QStringLiteral(": ") + GetText(359) + QStringLiteral(" ...")));
}

// ---- Workbook and dBASE targets ----------------------------------------------

// The rows of a staged table: "tag|date|value" in file order.
QStringList stagedRows(const Db& memory, const QString& table, const QString& tag, const QString& date,
                       const QString& value)
{
    // Ordering by rowid gives the order in which the rows were loaded, so the tests can check
    // positions as well as values. The names are quoted as identifiers, which keeps them from
    // being read as SQL keywords.
    const Recordset rs = OpenRecordset(memory, SqlStatement(QStringLiteral("SELECT \"%1\", \"%2\", \"%3\" FROM \"%4\" "
                                                                           "ORDER BY rowid")
                                                                .arg(tag, date, value, table)));
    EXPECT_TRUE(rs.valid) << rs.error.description.toStdString();
    // Character fields in dBASE files are padded with blanks, hence the trimming. Fifteen digits
    // show a stored value without the tail of its binary form, and NULL is kept apart from 0.
    QStringList out;
    for (const auto& r : rs.rows)
        out << r.value(0).toString().trimmed() + QLatin1Char('|') + r.value(1).toString().trimmed() +
                   QLatin1Char('|') + (r.value(2).isNull() ? QStringLiteral("NULL") : QString::number(r.value(2).toDouble(), 'g', 15));
    return out;
}

// The average of a tag over the export's period, read from a file by the
// reader of data sources of the kind.
QString readAsSource(int kind, const QString& cnn, const QString& table, const QString& tag)
{
    // Adds a source entry without a target row, so the two tables no longer run in step. Call it
    // after the exports of a test. The column names and STAMP 2 match what addTarget sets by
    // default, so the file must have been written with those.
    ++gSources.Count;
    ResizeSourceTableArrays();
    const int i = gSources.Count;
    SourceTableEntry& s = gSources[i];
    s.ID = QStringLiteral("READBACK");
    s.SRC = kind;
    s.CNN = cnn;
    s.VTAB = table;
    s.TCOL = QStringLiteral("TAG");
    s.DCOL = QStringLiteral("DAT");
    s.VCOL = QStringLiteral("VAL");
    s.VTP = QStringLiteral("N");
    s.STAMP = 2;
    QString value;
    // The time is the end of the period, which is where STAMP 2 puts the value.
    EXPECT_TRUE(ReadSourceValue(i, tag, DateSerial(2024, 3, 1) + TimeSerial(6, 0, 0), gTask.BalancingPeriod, false,
        QStringLiteral("AVG"), value));
    return value;
}

TEST_F(ResultExport, ExcelTargetWritesItsOwnWorkbookInSinglePrecisionAndUpdatesRows)
{
    SourceTableEntry& s = addTarget(kExcel);
    // This names PLANT.xlsx, but the export writes beside it: the stem, an underscore and the
    // target's table give PLANT_EXPORT.xlsx.
    s.CNN = folder + QStringLiteral("PLANT.xlsx");
    gTargets[1].VTAB = QStringLiteral("EXPORT");
    // Has more digits than single precision holds. The workbook is expected to give seven
    // significant ones, 1234.568.
    gTask.Streams.CalculatedValue[1] = 1234.56789;
    ASSERT_TRUE(RunExport(nullptr));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
    const QString book = folder + QStringLiteral("PLANT_EXPORT.xlsx");
    ASSERT_TRUE(QFile::exists(book));
    // Changed between the two exports of the same period, so the first row must end as 11 with the
    // total still at seven rows.
    gTask.Streams.MeasuredValue[1] = 11;
    ASSERT_TRUE(RunExport(nullptr));

    Db memory = Db::openMemory();
    WorkbookLayout layout;
    // The workbook is loaded into tables in memory, so its contents can be queried with SQL like
    // those of a database.
    ASSERT_TRUE(LoadWorkbookTables(book, memory, nullptr, &layout));
    EXPECT_EQ(layout.sheets, QStringList{QStringLiteral("EXPORT")});
    const QStringList r = stagedRows(memory, QStringLiteral("EXPORT"), QStringLiteral("TAG"), QStringLiteral("DAT"),
                                     QStringLiteral("VAL"));
    EXPECT_EQ(r, (QStringList{QStringLiteral("F:FEED.M|2024-03-01 06:00:00|11"),
                              QStringLiteral("F:FEED.C|2024-03-01 06:00:00|1234.568"),
                              QStringLiteral("F:FEED.E|2024-03-01 06:00:00|0.2"),
                              QStringLiteral("F:PROD.C|2024-03-01 06:00:00|5.5"),
                              QStringLiteral("T:T1.C|2024-03-01 06:00:00|80"),
                              QStringLiteral("T:T1.E|2024-03-01 06:00:00|1"),
                              QStringLiteral("QMIN|2024-03-01 06:00:00|0.5")}));
    EXPECT_EQ(readAsSource(kExcel, book, QStringLiteral("EXPORT"), QStringLiteral("F:FEED.M")), QStringLiteral("11"));
}

TEST_F(ResultExport, AnExistingTargetWorkbookKeepsItsOtherSheetsAndRows)
{
    SourceTableEntry& s = addTarget(kExcel);
    s.CNN = folder + QStringLiteral("PLANT.xlsx");
    const QString book = folder + QStringLiteral("PLANT_OUT.xlsx");
    // The columns stand in another order than tag, date, value, and there is a fourth one. The
    // export has to find its columns by their headings. One row matches a value of this export,
    // the other belongs to an older period.
    const XlsxSheet out{QStringLiteral("OUT"),
                        {{QStringLiteral("DAT"), QStringLiteral("TAG"), QStringLiteral("VAL"), QStringLiteral("Remark")},
                         {QStringLiteral("2024-03-01 06:00:00"), QStringLiteral("F:FEED.C"), 1.0, QStringLiteral("kept")},
                         {QStringLiteral("2024-02-01 06:00:00"), QStringLiteral("OLD"), 3.0, QVariant()}}};
    // Stands first in the workbook, so its place is checked along with its contents.
    const XlsxSheet notes{QStringLiteral("Notes"), {{QStringLiteral("Written by hand"), 42.0}}};
    ASSERT_TRUE(WriteXlsxWorkbook(book, {notes, out}));
    ASSERT_TRUE(RunExport(nullptr));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
    QList<XlsxSheet> sheets;
    ASSERT_TRUE(ReadXlsxWorkbook(book, sheets));
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].rows, notes.rows);
    // Header, two old rows and six new ones. The seventh value, F:FEED.C, goes into its existing
    // row.
    ASSERT_EQ(sheets[1].rows.size(), 9);
    EXPECT_EQ(sheets[1].rows[1], (QVariantList{QStringLiteral("2024-03-01 06:00:00"), QStringLiteral("F:FEED.C"), 10.5,
                                               QStringLiteral("kept")}));
    EXPECT_EQ(sheets[1].rows[2], out.rows[2]);
    // New rows follow the old ones in the order of export, with the unknown Remark left empty.
    EXPECT_EQ(sheets[1].rows[3], (QVariantList{QStringLiteral("2024-03-01 06:00:00"), QStringLiteral("F:FEED.M"), 10.0,
                                               QVariant()}));
}

TEST_F(ResultExport, TwoExcelTargetsEachWriteTheirOwnWorkbook)
{
    SourceTableEntry& first = addTarget(kExcel);
    // Filled before the second target is added, because that call resizes the table this reference
    // points into.
    first.CNN = folder + QStringLiteral("ONE.xlsx");
    SourceTableEntry& second = addTarget(kExcel, 0, 0);
    // addTarget gives both targets the name TRG. The new one is needed in the source entry and in
    // the target row, since the task chooses its target by this name.
    second.ID = gTargets[2].ID = QStringLiteral("TRG2");
    second.CNN = folder + QStringLiteral("TWO.xlsx");
    ASSERT_TRUE(RunExport(nullptr));
    gTask.Target = QStringLiteral("TRG2");
    ASSERT_TRUE(RunExport(nullptr));
    for (const char* name : {"ONE_OUT.xlsx", "TWO_OUT.xlsx"}) {
        Db memory = Db::openMemory();
        ASSERT_TRUE(LoadWorkbookTables(folder + QString::fromLatin1(name), memory)) << name;
        const QStringList r =
            stagedRows(memory, QStringLiteral("OUT"), QStringLiteral("TAG"), QStringLiteral("DAT"), QStringLiteral("VAL"));
        ASSERT_EQ(r.size(), 7) << name;
        // Each by its own STAMP: the end, and the start of the period.
        EXPECT_EQ(r.first(), QString::fromLatin1(name[0] == 'O' ? "F:FEED.M|2024-03-01 06:00:00|10"
                                                                  : "F:FEED.M|2024-03-01 05:00:00|10"));
    }
}

TEST_F(ResultExport, DbaseTargetKeepsOneRowPerTagAndPeriod)
{
    SourceTableEntry& s = addTarget(kDbf);
    // For dBASE the connection is a folder, and the table name gives the file, OUT.DBF.
    s.CNN = folder;
    ASSERT_TRUE(RunExport(nullptr));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
    // The same period again, then the next period: updated, then added.
    gTask.Streams.CalculatedValue[1] = 12;
    ASSERT_TRUE(RunExport(nullptr));
    gTask.BalanceEnd = QStringLiteral("01.03.2024 07:00");
    ASSERT_TRUE(RunExport(nullptr));
    Db memory = Db::openMemory();
    ASSERT_TRUE(LoadDbaseTable(folder + QStringLiteral("OUT.DBF"), memory));
    const QStringList r =
        stagedRows(memory, QStringLiteral("OUT"), QStringLiteral("TAG"), QStringLiteral("DAT"), QStringLiteral("VAL"));
    // Three exports of seven values leave 14 rows, not 21, because the second one repeats the
    // first period.
    EXPECT_EQ(r.size(), 14) << r.join(u' ').toStdString();
    // The bar ends the tag in the filter. Both rows show 12: the first was updated from 10.5, the
    // second written an hour later.
    EXPECT_EQ(r.filter(QStringLiteral("F:FEED.C|")),
              (QStringList{QStringLiteral("F:FEED.C|2024-03-01 06:00:00|12"), QStringLiteral("F:FEED.C|2024-03-01 07:00:00|12")}));
    EXPECT_EQ(readAsSource(kDbf, folder, QStringLiteral("OUT"), QStringLiteral("F:FEED.E")), QStringLiteral("0.2"));
}

// The dated form of dBASE keeps a file per day with a two-digit year, OUT240301. Two exports an
// hour apart must share the seven rows and differ only in the column they fill.
TEST_F(ResultExport, DatedDbaseTargetKeepsOneRowPerTagWithAColumnPerHour)
{
    SourceTableEntry& s = addTarget(kDbf, 1);
    s.CNN = folder;
    s.BASIS = 1;
    s.TCOL = QStringLiteral("CISLO");
    ASSERT_TRUE(RunExport(nullptr));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
    gTask.BalanceEnd = QStringLiteral("01.03.2024 07:00");
    gTask.Streams.CalculatedValue[1] = 12;
    ASSERT_TRUE(RunExport(nullptr));
    Db memory = Db::openMemory();
    ASSERT_TRUE(LoadDbaseTable(folder + QStringLiteral("OUT240301.DBF"), memory));
    // H06 and H07 are the hours at which the two periods end.
    const Recordset rs = OpenRecordset(
        memory, SqlStatement(QStringLiteral("SELECT CISLO, H06, H07 FROM OUT240301 ORDER BY rowid")));
    ASSERT_TRUE(rs.valid) << rs.error.description.toStdString();
    ASSERT_EQ(rs.rows.size(), 7);
    EXPECT_EQ(rs.rows[1].value(0).toString().trimmed(), QStringLiteral("F:FEED.C"));
    // The second export must not touch the earlier hour, which still holds the value from before
    // the change to 12.
    EXPECT_DOUBLE_EQ(rs.rows[1].value(1).toDouble(), 10.5);
    EXPECT_DOUBLE_EQ(rs.rows[1].value(2).toDouble(), 12);
}


TEST_F(MariaDbExport, StampsPutTheRowsAtTheStartCentreAndEndOfThePeriod)
{
    // Indexed by STAMP: 0 is the start of the hour, 1 its centre, 2 its end.
    const char* times[] = {"2024-03-01 05:00", "2024-03-01 05:30", "2024-03-01 06:00"};
    for (int stamp = 0; stamp <= 2; ++stamp) {
        // Empties the tables so that the target of this round is number 1 again, the index used
        // for the checks below.
        ResetSourceTables();
        const QString table = QStringLiteral("EXP_STAMP%1").arg(stamp);
        mySqlTarget(table, stamp);
        ASSERT_TRUE(RunExport(nullptr));
        EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
        const QStringList r = rows(table);
        EXPECT_EQ(r.size(), 7);
        EXPECT_TRUE(r.contains(QStringLiteral("F:FEED.C|%1|10.5").arg(QString::fromLatin1(times[stamp]))))
            << r.join(u' ').toStdString();
        // The preparation's connection is closed by the end of the export.
        EXPECT_FALSE(gSources[1].Connection.isOpen());
        // A source of the same stamp reads the value back for the period.
        QString value;
        // The time asked for is the end of the period whatever the stamp; the reader has to work
        // out from STAMP where the row lies.
        EXPECT_TRUE(ReadSourceValue(1, QStringLiteral("F:FEED.C"), DateSerial(2024, 3, 1) + TimeSerial(6, 0, 0),
            gTask.BalancingPeriod, false, QStringLiteral("AVG"), value));
        EXPECT_EQ(value.toDouble(), 10.5) << stamp;
    }
}

// A plant database gets the value without the noise of the arithmetic: a
// number column the double itself, a text column the shortest text of it.
TEST_F(MariaDbExport, ValuesReachThePlantDatabaseWithoutNoise)
{
    // The table is created with a DOUBLE column and then altered, so the same export is tested
    // against a number and against a text column.
    for (const char* column : {"DOUBLE", "VARCHAR(40)"}) {
        ResetSourceTables();
        mySqlTarget(QStringLiteral("EXP_NOISE"));
        sql(QStringLiteral("ALTER TABLE EXP_NOISE MODIFY VAL ") + QString::fromLatin1(column));
        // In doubles this sum is 0.30000000000000004, not the double nearest to 0.3.
        gTask.Streams.CalculatedValue[1] = 0.1 + 0.2;
        ASSERT_TRUE(RunExport(nullptr));
        const Recordset rs = OpenRecordset(
            admin, SqlStatement(QStringLiteral("SELECT CAST(VAL AS CHAR), VAL = 0.3 FROM EXP_NOISE WHERE TAG='F:FEED.C'")));
        ASSERT_TRUE(rs.valid) << rs.error.description.toStdString();
        ASSERT_EQ(rs.rows.size(), 1) << column;
        EXPECT_EQ(rs.rows[0].value(0).toString(), QStringLiteral("0.3")) << column;
        // The server compares the two as doubles, so 1 means that the stored value is 0.3 itself
        // and not merely printed like it.
        EXPECT_EQ(rs.rows[0].value(1).toInt(), 1) << column;
    }
}

TEST_F(MariaDbExport, AServerThatRefusesEveryValueIsReportedOnce)
{
    mySqlTarget(QStringLiteral("EXP_NONE"));
    // The trigger raises an error for any insert, so none of the seven values gets in although the
    // table and the connection are fine.
    sql(QStringLiteral("CREATE TRIGGER EXP_NONE_REFUSE BEFORE INSERT ON EXP_NONE FOR EACH ROW "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'"));
    ASSERT_TRUE(RunExport(nullptr));
    // Seven refusals give two messages: the server's error once, then the summary. The run log, in
    // contrast, has an entry for each value.
    EXPECT_EQ(shownTexts().size(), 2) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(shownTexts().last(), QStringLiteral("Some tags not exported: 7 of 7 !"));
    EXPECT_EQ(runLog().filter(GetText(234)).size(), 7);
}

TEST_F(MariaDbExport, AMissingTableIsOneMessageAndNothingIsWritten)
{
    mySqlTarget(QStringLiteral("EXP_GONE"));
    // Dropped after the target was registered, so the entry is complete and only the table is
    // absent. This fails the whole export, unlike refused values, after which it still returns
    // true.
    sql(QStringLiteral("DROP TABLE EXP_GONE"));
    EXPECT_FALSE(RunExport(nullptr));
    EXPECT_EQ(shownTexts(), QStringList{GetText(979) + QStringLiteral(" TRG; ") + GetText(1428) +
                                        QStringLiteral("EXP_GONE'")});
    // The connection must be closed on the way out of a failed export too.
    EXPECT_FALSE(gSources[1].Connection.isOpen());
}

TEST_F(MariaDbExport, ASecondExportOfAPeriodUpdatesAndAddsNoRow)
{
    mySqlTarget(QStringLiteral("EXP_TWICE"));
    ASSERT_TRUE(RunExport(nullptr));
    gTask.Streams.CalculatedValue[1] = 12;
    // The count is read just before the export. The test's own connection is already open, so the
    // difference comes from the export alone.
    const long long before = LocalMariaDbServer::connectionAttempts(admin);
    ASSERT_TRUE(RunExport(nullptr));
    // One connection for the whole export.
    EXPECT_EQ(LocalMariaDbServer::connectionAttempts(admin), before + 1);
    const QStringList r = rows(QStringLiteral("EXP_TWICE"));
    // With no unique key on the table, seven rows prove that the second export looked for its rows
    // and updated them.
    EXPECT_EQ(r.size(), 7) << r.join(u' ').toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("F:FEED.C|2024-03-01 06:00|12")));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
}

// The limit is 0.5 and works on the absolute value. The measured -0.4 and the error 0.4 become 0,
// the calculated 0.5 lies on the limit and stays, and the temperature 0.3 is below it but not a
// flow.
TEST_F(MariaDbExport, TheFlowLimitZeroesSmallFlowsButNoTemperature)
{
    mySqlTarget(QStringLiteral("EXP_FLIMIT"));
    gCfg.FLimit = QStringLiteral("0.5");
    gTask.Streams.MeasuredValue[1] = -0.4;
    gTask.Streams.CalculatedValue[1] = 0.5;
    gTask.Streams.CalculatedError[1] = 0.4;
    gTask.Temperatures.CalculatedValue[1] = 0.3;
    ASSERT_TRUE(RunExport(nullptr));
    const QStringList r = rows(QStringLiteral("EXP_FLIMIT"));
    for (const char* row : {"F:FEED.M|2024-03-01 06:00|0", "F:FEED.C|2024-03-01 06:00|0.5",
                            "F:FEED.E|2024-03-01 06:00|0", "T:T1.C|2024-03-01 06:00|0.3"})
        EXPECT_TRUE(r.contains(QString::fromLatin1(row))) << row << ": " << r.join(u' ').toStdString();
}

TEST_F(MariaDbExport, QminOf1000Writes999AndEmptiesTheResults)
{
    mySqlTarget(QStringLiteral("EXP_QMIN"));
    ASSERT_TRUE(RunExport(nullptr));
    // 2000 / 2 gives a QMIN of 1000, which is written as 999. The first export ran with 0.5, so
    // the table already holds results that have to be emptied.
    gSolver.SumSquares = 2000;
    ASSERT_TRUE(RunExport(nullptr));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
    // The stored results become NULL; the measured value and QMIN stay.
    QStringList expected;
    // In the order rows() returns, by tag, because the lists are compared as a whole.
    for (const char* row : {"F:FEED.C|NULL", "F:FEED.E|NULL", "F:FEED.M|10", "F:PROD.C|NULL", "QMIN|999",
                            "T:T1.C|NULL", "T:T1.E|NULL"})
        expected << QString::fromLatin1(row).replace(QStringLiteral("|"), QStringLiteral("|2024-03-01 06:00|"));
    EXPECT_EQ(rows(QStringLiteral("EXP_QMIN")), expected);
    // Into an empty table a missing value writes nothing.
    sql(QStringLiteral("DELETE FROM EXP_QMIN"));
    // With no rows to update, the emptied results must not be inserted as NULL. Only the measured
    // value and QMIN arrive.
    ASSERT_TRUE(RunExport(nullptr));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("EXP_QMIN")),
              (QStringList{QStringLiteral("F:FEED.M|2024-03-01 06:00|10"), QStringLiteral("QMIN|2024-03-01 06:00|999")}));
}

TEST_F(MariaDbExport, AValueRefusedByTheServerIsLoggedCountedAndTheOthersWritten)
{
    mySqlTarget(QStringLiteral("EXP_FAIL"));
    // Refuses one tag only, so the test can tell whether the export goes on after an error.
    sql(QStringLiteral("CREATE TRIGGER EXP_FAIL_REFUSE BEFORE INSERT ON EXP_FAIL FOR EACH ROW BEGIN "
                       "IF NEW.TAG='F:FEED.E' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END"));
    // Three values: FEED's (PROD, T1 and QMIN are excluded).
    for (int kind : {4, 12})
        gTask.OutOfExport[kind] = 1;
    // PROD is taken out by its type and an empty name instead of by a kind, which leaves FEED's
    // three values for the count "1 of 3".
    gTask.Streams.Type[2] = QStringLiteral("N");
    gTask.Streams.Name[2].clear();
    ASSERT_TRUE(RunExport(nullptr));
    const QStringList shown = shownTexts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), QStringLiteral("Some tags not exported: 1 of 3 !"));
    const QStringList log = runLog();
    // A refused value takes two lines in the log. The first names the target, the tag and the
    // time, here the end of the period; the second gives the value and the reason.
    const int at = int(log.indexOf(QStringLiteral("%1 TRG; %2 F:FEED.E; %3 01.03.2024 06:00; ")
                                       .arg(GetText(1509), GetText(1001), GetText(2087))));
    // indexOf gives -1 when the line is missing, and the check of the line behind it would then
    // look at the wrong one.
    ASSERT_GE(at, 0) << log.join(u'\n').toStdString();
    EXPECT_EQ(log.value(at + 1), QStringLiteral("         %1 0.2; %2").arg(GetText(1626), GetText(234)));
    // The server's refusal was shown once, before the summary.
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.first().contains(QStringLiteral("refused"))) << shown.first().toStdString();
    // F:FEED.M and F:FEED.C were written although F:FEED.E failed.
    EXPECT_EQ(rows(QStringLiteral("EXP_FAIL")),
              (QStringList{QStringLiteral("F:FEED.C|2024-03-01 06:00|10.5"), QStringLiteral("F:FEED.M|2024-03-01 06:00|10")}));
}

// An Oracle target through a data source name: the same server in its Oracle
// mode, with a view All_tables for the catalogue and a function To_date for
// Oracle's own.
TEST_F(MariaDbExport, OracleTargetCountsUpdatesAndDeletesThroughItsDataSourceName)
{
    // The order matters, since the later objects live in the database created first. To_date
    // ignores the format it is given and goes by length: "01.03.2024" has 10 characters and is
    // read as a date, "01.03.2024 06:00" has 16 and is read with its time.
    for (const char* statement :
         {"CREATE DATABASE IF NOT EXISTS ORAX", "CREATE OR REPLACE TABLE ORAX.V (TAG VARCHAR(40), DAT DATETIME, VAL DOUBLE)",
          "CREATE OR REPLACE VIEW ORAX.All_tables AS SELECT CAST(table_schema AS BINARY) AS Owner, "
          "CAST(table_name AS BINARY) AS Table_name FROM information_schema.tables",
          "CREATE OR REPLACE FUNCTION ORAX.To_date(t VARCHAR(40), f VARCHAR(40)) RETURNS DATETIME DETERMINISTIC "
          "RETURN STR_TO_DATE(t, IF(LENGTH(t) > 10, '%d.%m.%Y %H:%i', '%d.%m.%Y'))"})
        sql(QString::fromLatin1(statement));
    const QString ini = folder + QStringLiteral("odbc.ini");
    QString why;
    ASSERT_TRUE(server->writeOracleModeDsn(ini, QStringLiteral("VORAN_ORA_EXPORT"), QStringLiteral("ORAX"), why))
        << why.toStdString();
    const QByteArray savedIni = qgetenv("ODBCINI");
    // The ODBC driver manager finds the data source name through this variable, so it must be set
    // before the export connects.
    qputenv("ODBCINI", QFile::encodeName(ini));
    SourceTableEntry& s = addTarget(kOracle);
    s.CNN = QStringLiteral("VORAN_ORA_EXPORT");
    s.SRV = QStringLiteral("ORAX");
    s.USR = LocalMariaDbServer::user();
    s.PSW = LocalMariaDbServer::password();
    // Replaces the table name in the source entry and in the target row together, so that both
    // lead to the view's table V.
    s.VTAB = gTargets[1].VTAB = QStringLiteral("V");
    ASSERT_TRUE(RunExport(nullptr));
    gTask.Streams.CalculatedValue[1] = 12;
    ASSERT_TRUE(RunExport(nullptr));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
    // Read through the test's own connection, with the database in front of the table name because
    // ORAX is not the one it works in.
    QStringList r = rows(QStringLiteral("ORAX.V"));
    EXPECT_EQ(r.size(), 7) << r.join(u' ').toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("F:FEED.C|2024-03-01 06:00|12"))) << r.join(u' ').toStdString();
    // QMIN 1000: the results are deleted, whether stored or not.
    gSolver.SumSquares = 2000;
    ASSERT_TRUE(RunExport(nullptr));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
    // Two rows remain of seven. Here the five results are removed as rows, where the MySQL target
    // keeps its rows and sets them to NULL.
    EXPECT_EQ(rows(QStringLiteral("ORAX.V")),
              (QStringList{QStringLiteral("F:FEED.M|2024-03-01 06:00|10"), QStringLiteral("QMIN|2024-03-01 06:00|999")}));
    qputenv("ODBCINI", savedIni);
}

}  // namespace
}  // namespace voran
