// Pumping tag values from a text source to a text target: the lines of a
// definition file and their unit checks, the conversion of the values, the
// log beside the definition file with its refusals, warnings and counters,
// the range of periods (an end in the future, a start after the end, one
// date only) and the keeping of the previous log.

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/messages/run_log.h"
#include "core/platform/balance_intervals.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "exchange/period_range_reads.h"
#include "exchange/pump_definitions.h"
#include "exchange/source_connections.h"
#include "exchange/source_reading.h"
#include "exchange/tag_pumping.h"
#include "exchange/text_source_reading.h"
#include "sources/local_mariadb_server.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "sources/target_row.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace voran {
namespace {

using namespace source_kind;

// ASSERT_TRUE returns only from this helper, so a file that can't be opened is reported as a
// failure while the calling test runs on. Existing content is cut off first, which lets a test
// replace VAL.TXT or a log in mid-test. The file is closed when the QFile goes out of scope, so
// the bytes are on disk before the caller starts a run.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A moment in March 2024 as a date serial counted in days. The hour may be negative: at(1, -2)
// steps back over midnight to 29 February 22:00, which the test of whole runs of periods relies
// on.
double at(int day, int hour, int minute = 0)
{
    return DateSerial(2024, 3, day) + TimeSerial(hour, minute, 0);
}

// ---- Definition lines ------------------------------------------------------

TEST(PumpDefinitions, LinesGiveTagsAndUnitsOfBothParts)
{
    // The four strings are compared only for rows of kind Pair; for the others the kind alone
    // counts. A missing target tag or target unit is taken over from the source part, while a
    // missing source unit stays empty even if the target has one (Fi 1 and Fi 2). Units are
    // trimmed and put in capitals, tags keep their case, and text behind the closing bracket is
    // dropped.
    const struct {
        const char* line;
        PumpLineKind kind;
        const char* sourceTag;
        const char* sourceUnit;
        const char* targetTag;
        const char* targetUnit;
    } cases[] = {
        {"FT101", PumpLineKind::Pair, "FT101", "", "FT101", ""},
        {"  FT101 [t/h] ; FT101_COPY", PumpLineKind::Pair, "FT101", "T/H", "FT101_COPY", "T/H"},
        // A target part of only a unit names the source tag.
        {"FT101 [T/H] ignored; [ kg/h ]", PumpLineKind::Pair, "FT101", "T/H", "FT101", "KG/H"},
        {"FT101 [T/H];", PumpLineKind::Pair, "FT101", "T/H", "FT101", "T/H"},
        // Only the first two fields count.
        {"Fi 1;Fi 2 [C];third; fourth", PumpLineKind::Pair, "Fi 1", "", "Fi 2", "C"},
        // Without a complete pair of brackets the part is all tag.
        {"TI1 [C", PumpLineKind::Pair, "TI1 [C", "", "TI1 [C", ""},
        {"TI1 ]C[", PumpLineKind::Pair, "TI1 ]C[", "", "TI1 ]C[", ""},
        {"", PumpLineKind::Skipped, "", "", "", ""},
        {"   ", PumpLineKind::Skipped, "", "", "", ""},
        {";FT101;FT102", PumpLineKind::Skipped, "", "", "", ""},
        {"[T/H];FT102", PumpLineKind::NoSourceTag, "", "T/H", "", ""},
    };
    for (const auto& c : cases) {
        // A new pair for each line, so that no tag or unit of the previous row can hide a field
        // the parser failed to set.
        PumpPair pair;
        const PumpLineKind kind = ParsePumpDefinitionLine(QString::fromLatin1(c.line), pair);
        EXPECT_EQ(kind, c.kind) << c.line;
        // For a skipped line or one without a source tag the contents of the pair are left open,
        // so nothing is demanded of them here.
        if (kind != PumpLineKind::Pair)
            continue;
        EXPECT_EQ(pair.SourceTag, QString::fromLatin1(c.sourceTag)) << c.line;
        EXPECT_EQ(pair.SourceUnit, QString::fromLatin1(c.sourceUnit)) << c.line;
        EXPECT_EQ(pair.TargetTag, QString::fromLatin1(c.targetTag)) << c.line;
        EXPECT_EQ(pair.TargetUnit, QString::fromLatin1(c.targetUnit)) << c.line;
    }
}

TEST(PumpDefinitions, UnitsAreCheckedOnlyWithConversion)
{
    // The same pair of lines appears with and without conversion to show the two levels. With
    // conversion both units must belong to known quantities of one type, otherwise the pair is
    // dropped with an ERR line. Without it the values are copied as they are, so differing units
    // give just a WRN line and the pair stays. A pair without units passes in the second mode and
    // is refused in the first.
    const struct {
        const char* line;
        bool convert;
        bool keep;
        const char* said;
    } cases[] = {
        {"FT101", false, true, ""},
        {"FT101", true, false, "ERR: Source tag 'FT101': unknown units"},
        {"FT101 [T/H]; FT101_COPY", true, true, ""},
        {"FT101 [T/H]; FT101_KG [KG/H]", true, true, ""},
        {"FT101 [T/H]; FT101_KG [KG/H]", false, true,
         "WRN: Different units: source tag 'FT101' [T/H]; target tag 'FT101_KG' [KG/H]"},
        {"TI1 [C]; TI1_KG [KG/H]", true, false, "ERR: Different types: source tag 'TI1' <T>; target tag 'TI1_KG' <MF>"},
        {"TI1 [C]; TI1_KG [KG/H]", false, true,
         "WRN: Different units: source tag 'TI1' [C]; target tag 'TI1_KG' [KG/H]"},
        {"X1 [WIDGETS]; X2 [KG/H]", true, false, "ERR: Unknown type(s): source tag 'X1' <?>; target tag 'X2' <MF>"},
        {"X1 [WIDGETS]; X2 [GADGETS]", true, false, "ERR: Unknown type(s): source tag 'X1' <?>; target tag 'X2' <?>"},
        {"E [KJ/S/M^2/K]; UE [J/S/M^2/K]", true, true, ""},
        {"E [KJ/S/M^2/X]; UE [J/S/M^2/K]", true, false,
         "ERR: Unknown type(s): source tag 'E' <?>; target tag 'UE' <HTC>"},
        // Equal units pass without a look at their quantity.
        {"X1 [WIDGETS]; X2", true, true, ""},
    };
    for (const auto& c : cases) {
        PumpPair pair;
        ASSERT_EQ(ParsePumpDefinitionLine(QString::fromLatin1(c.line), pair), PumpLineKind::Pair) << c.line;
        // Starts as the opposite of the expected answer, so a check that leaves the flag untouched
        // fails the test instead of passing by luck.
        bool keep = !c.keep;
        EXPECT_EQ(CheckPumpPairUnits(pair, c.convert, keep), QString::fromLatin1(c.said)) << c.line;
        EXPECT_EQ(keep, c.keep) << c.line;
    }
}

TEST(PumpDefinitions, ValuesAreConvertedByTheSourcesQuantity)
{
    // The rows cover plain factors (2.5 t/h is 2500 kg/h), an offset (100 C is 100 + 273.15 =
    // 373.15 K) and composed units. In J/S/CM^2/K the area stands in the denominator: 1 cm2 is
    // 0.0001 m2, so 1 becomes 10000. A degree inside a coefficient is a difference and takes no
    // offset: 1.8 per degree C is 1 per degree F.
    const struct {
        const char* line;
        double value;
        double expected;
    } cases[] = {
        {"F [T/H]; G [KG/H]", 2.5, 2500},
        {"F [T/H]; G [T/H]", 2.5, 2.5},
        {"T [C]; U [K]", 100, 373.15},
        {"P [BAR]; Q [KPA]", 2, 200},
        {"M [T]; N [KG]", 3, 3000},
        {"Q [GJ/H]; R [MJ/H]", 1.5, 1500},
        // Heat-transfer coefficients of any composed form.
        {"E [KJ/S/M^2/K]; UE [J/S/M^2/K]", 1, 1000},
        {"E [KW/M2/K]; UE [J/S/M^2/K]", 2, 2000},
        {"E [J/S/CM^2/K]; UE [W/M^2/K]", 1, 10000},
        {"E [J/S/M^2/C]; UE [J/S/M^2/F]", 1.8, 1},
    };
    for (const auto& c : cases) {
        PumpPair pair;
        ASSERT_EQ(ParsePumpDefinitionLine(QString::fromLatin1(c.line), pair), PumpLineKind::Pair) << c.line;
        bool keep = false;
        EXPECT_EQ(CheckPumpPairUnits(pair, true, keep), QString()) << c.line;
        // A value is converted only after its pair has passed the check, the same order in which a
        // run has to use the two functions. Going on with a refused pair would test a conversion
        // that has no common quantity.
        ASSERT_TRUE(keep) << c.line;
        const UnitValue v = ConvertPumpedValue(pair, c.value);
        ASSERT_TRUE(v.ok()) << c.line;
        // The tolerance is relative, one part in 10^9 of the expected value, so that 1 and 10000
        // are judged alike. A row with an expected value of 0 would have to match exactly.
        EXPECT_NEAR(v.value(), c.expected, 1e-9 * std::fabs(c.expected)) << c.line;
    }
}

TEST(PumpDefinitions, EveryReadCoversThePeriodThatStartsAtItsTime)
{
    // For the hour that starts at 05:00 the read time is 06:00 with stamps 0 and 2, the end of the
    // period, and 05:30 with stamp 1, its middle. The times are compared as text because serials
    // reached by different sums may differ in their last bits.
    const double w = at(1, 5);
    EXPECT_EQ(FormatDateTimeText(PumpReadTime(0, w, 60)), FormatDateTimeText(at(1, 6)));
    EXPECT_EQ(FormatDateTimeText(PumpReadTime(1, w, 60)), FormatDateTimeText(at(1, 5, 30)));
    EXPECT_EQ(FormatDateTimeText(PumpReadTime(2, w, 60)), FormatDateTimeText(at(1, 6)));
    // The log gets the name of the definition file with the last extension replaced by ERR;
    // earlier dots in the name stay. Backslashes come out as forward slashes.
    EXPECT_EQ(PumpLogPath(QStringLiteral("/data/lists/PUMP1.TXT")), QStringLiteral("/data/lists/PUMP1.ERR"));
    EXPECT_EQ(PumpLogPath(QStringLiteral("C:\\lists\\pump.list.txt")), QStringLiteral("C:/lists/pump.list.ERR"));
}

// ---- Runs ------------------------------------------------------------------

// Source SRC: hourly rows of 1 March 2024 in VAL.TXT (FT101 = 10 x hour + 1,
// TI1 = 20 + hour; TI1 is empty at 02:00 and "n/a" at 03:00). Target TRG:
// the common text file OUT.TXT in its own folder, stamped at the start of
// the period.
class Pumping : public ::testing::Test {
protected:
    // Builds the state a run reads from globals, and the order matters. Connections are closed and
    // the tables reset before new entries are added, because the tests address SRC as gSources[1],
    // TRG as gSources[2] and its target row as gTargets[1]. SRC therefore has to be added first.
    void SetUp() override
    {
        test::recorder().clear();
        // The paths below are made by plain concatenation, so the folder name has to end with a
        // slash.
        folder = test::freshFolder(QStringLiteral("pumping"));
        gFolders.Conf = folder + QStringLiteral("CONF/");
        gRunFiles.RunLog = folder + QStringLiteral("RUN.LOG");
        gAppState.AutomaticMode = true;
        gAppState.LibraryMode = false;
        // Kept for TearDown, since target() sets the global period to 60 and some tests set it
        // too.
        savedPeriod = gTask.BalancingPeriod;
        CloseSourceConnections();
        ResetSourceTables();
        QByteArray rows = "Datum;Tag;Value\r\n";
        for (int h = 0; h < 6; ++h) {
            const QByteArray stamp = QStringLiteral("01.03.2024 %1:00:00").arg(h, 2, 10, QLatin1Char('0')).toLatin1();
            rows += stamp + ";FT101;" + QByteArray::number(10 * h + 1) + "\r\n";
            // The two odd values of TI1 lead to different warnings: the empty one counts as
            // missing, "n/a" as wrong. The other hours give plain numbers, for example 21 at
            // 01:00.
            const QByteArray ti1 = h == 2 ? QByteArray() : h == 3 ? QByteArray("n/a") : QByteArray::number(20 + h);
            rows += stamp + ";TI1;" + ti1 + "\r\n";
        }
        writeFile(folder + QStringLiteral("VAL.TXT"), rows);
        // This reference points into gSources, and the next addEntry resizes that table. All
        // fields of SRC are therefore set before TRG is added.
        SourceTableEntry& s = addEntry(QStringLiteral("SRC"), folder);
        s.VTAB = QStringLiteral("VAL");
        s.TCOL = QStringLiteral("Tag");
        s.VCOL = QStringLiteral("Value");
        s.STAMP = 0;
        out = folder + QStringLiteral("out/");
        QDir().mkpath(out);
        // The target is registered twice under one ID: here as a source entry, which lets target()
        // read back what was written, and below as a row of gTargets, which the run writes
        // through. A test that changes the kind or the table of the target has to change both.
        SourceTableEntry& t = addEntry(QStringLiteral("TRG"), out);
        t.VTAB = QStringLiteral("OUT");
        t.TCOL = QStringLiteral("TAG");
        t.VCOL = QStringLiteral("VAL");
        t.STAMP = 0;
        // The tables are counted from 1: the count is raised, then the arrays are resized to it,
        // and then the new last row is at index Count. Using the row before the resize would reach
        // beyond the array.
        ++gTargets.Count;
        ResizeTargetTableArrays();
        ExportTargetRow& row = gTargets[gTargets.Count];
        SetDefaultTargetSymbols(row);
        row.ID = t.ID;
        row.Kind = kText;
        row.VTAB = t.VTAB;
        definitions = folder + QStringLiteral("PUMP1.TXT");
        logPath = folder + QStringLiteral("PUMP1.ERR");
    }
    // Undoes the global changes so that the next test starts from a known state. Connections go
    // before the tables that describe them. The text files already read are forgotten as well,
    // because the next SetUp writes a new VAL.TXT and rows remembered from the old one must not be
    // served for it. The test of the refusals also calls this itself, between its cases.
    void TearDown() override
    {
        CloseSourceConnections();
        ResetSourceTables();
        ForgetTextSourceFiles();
        gRunFiles.RunLog.clear();
        gAppState.AutomaticMode = false;
        gFolders = FolderSet {};
        gTask.BalancingPeriod = savedPeriod;
    }

    // Adds a text source at the end of gSources and returns it for the caller to complete. The
    // reference holds until the next call, which resizes the table again.
    static SourceTableEntry& addEntry(const QString& id, const QString& cnn)
    {
        ++gSources.Count;
        ResizeSourceTableArrays();
        SourceTableEntry& e = gSources[gSources.Count];
        e.ID = id;
        e.SRC = kText;
        e.CNN = cnn;
        return e;
    }

    // Writes the definition file anew and runs it with hourly periods, so several calls in one
    // test share the same list name, log and target. Either date may be empty, which gives a run
    // of one period; with both empty the run doesn't start. Because the list is created here, a
    // test of a missing list has to fill in its own PumpRun.
    PumpOutcome pump(const QByteArray& lines, const QString& d1, const QString& d2, bool convert = false,
                     const QString& source = QStringLiteral("SRC"), const QString& target = QStringLiteral("TRG"))
    {
        writeFile(definitions, lines);
        PumpRun run;
        run.StartText = d1;
        run.EndText = d2;
        run.PeriodMinutes = 60;
        run.SourceId = source;
        run.TargetId = target;
        run.DefinitionFile = definitions;
        run.Convert = convert;
        return RunPumping(run);
    }
    // Empty parts are kept, so the blank lines around the counters can be checked. A log that ends
    // with a line break therefore yields one empty string at the end, which is why the expected
    // lists close with "".
    QStringList log() const
    {
        return QString::fromUtf8(test::readFile(logPath)).split(QStringLiteral("\r\n"));
    }
    // The lines of the log, the times of its progress lines written "<now>".
    QStringList logShape() const
    {
        // Anchored at both ends and limited to the four progress labels, so the timestamps inside
        // the WRN lines stay in place and are compared exactly.
        static const QRegularExpression progress(
            QStringLiteral("^(Export started|Export ended|File saving started|File saving ended): .*$"));
        QStringList lines = log();
        for (QString& line : lines)
            line.replace(progress, QStringLiteral("\\1: <now>"));
        return lines;
    }
    // Empty parts are dropped here, unlike in log(), so that last() is the latest message and not
    // the empty rest behind the final line break.
    QStringList runLog() const
    {
        return QString::fromUtf8(test::readFile(gRunFiles.RunLog)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // The value the target holds for the period that starts at w ("-" when none).
    QString target(const QString& tag, double w)
    {
        // Entry 2 is TRG, whose stamp is 0, so the period starting at w is read at its end, w plus
        // 60 minutes. The global period is set first because the read is given it as its length.
        gTask.BalancingPeriod = 60;
        QString value;
        if (!ReadSourceValue(2, tag, AddMinutes(w, 60), gTask.BalancingPeriod, false, QStringLiteral("AVG"), value))
            return QStringLiteral("-");
        return value;
    }

    QString folder, out, definitions, logPath;
    int savedPeriod = 0;
};

TEST_F(Pumping, ARunCopiesEveryPeriodPairByPairAndLogsWhatItSkipped)
{
    const PumpOutcome o =
        pump("FT101;FT101_COPY\r\n\r\n;NOT_READ\r\nTI1;TI1_COPY;third field\r\nTI9\r\n", "01.03.2024 01:00",
             "01.03.2024 03:00");
    // Three pairs over three periods give 9 values, since both ends of the range are included.
    // FT101 exports 3 and TI1 only its 21 from 01:00, together 4; the two bad hours of TI1 and the
    // three of the unknown TI9 make up the 5 excluded. The blank line and the line without a first
    // field count nowhere. TI9's warnings follow those of TI1 because the run finishes one pair
    // before the next.
    EXPECT_EQ(o.End, PumpEnd::Completed) << o.Reason.toStdString();
    EXPECT_EQ(o.LogPath, logPath);
    EXPECT_EQ(logShape(), (QStringList {
                              "Export started: <now>",
                              "WRN: Source tag 'TI1' timestamp 01.03.2024 02:00 - missing value",
                              "WRN: Source tag 'TI1' timestamp 01.03.2024 03:00 - wrong value 'n/a'",
                              "WRN: Source tag 'TI9' timestamp 01.03.2024 01:00 - import failed",
                              "WRN: Source tag 'TI9' timestamp 01.03.2024 02:00 - import failed",
                              "WRN: Source tag 'TI9' timestamp 01.03.2024 03:00 - import failed",
                              "File saving started: <now>",
                              "File saving ended: <now>",
                              "Export ended: <now>",
                              "",
                              "Number of values:  9",
                              "Exported values:  4",
                              "Excluded from export (missing or wrong):  5",
                              "Export failed:  0",
                              "",
                          }));
    // logShape() has replaced the time by a marker, so its format is checked here on the raw line.
    EXPECT_TRUE(log().first().contains(QRegularExpression(QStringLiteral("^Export started: \\d\\d\\.\\d\\d\\.\\d{4} "
                                                                         "\\d\\d:\\d\\d:\\d\\d$"))));
    EXPECT_EQ(o.Counters.Values, 9);
    // The source does have rows at 00:00 and 04:00, so "-" on both sides shows that the range was
    // kept. It also shows that target() does not carry a value forward: 04:00 is empty although
    // 03:00 holds 31.
    EXPECT_EQ(target(QStringLiteral("FT101_COPY"), at(1, 0)), QStringLiteral("-"));
    EXPECT_EQ(target(QStringLiteral("FT101_COPY"), at(1, 1)), QStringLiteral("11"));
    EXPECT_EQ(target(QStringLiteral("FT101_COPY"), at(1, 2)), QStringLiteral("21"));
    EXPECT_EQ(target(QStringLiteral("FT101_COPY"), at(1, 3)), QStringLiteral("31"));
    EXPECT_EQ(target(QStringLiteral("FT101_COPY"), at(1, 4)), QStringLiteral("-"));
    EXPECT_EQ(target(QStringLiteral("TI1_COPY"), at(1, 1)), QStringLiteral("21"));
    EXPECT_EQ(target(QStringLiteral("TI1_COPY"), at(1, 2)), QStringLiteral("-"));
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(Pumping, UnitsAreConvertedWithTheCheckAndCopiedUnchangedWithoutIt)
{
    const QByteArray lines = "FT101 [T/H]; FT101_KG [KG/H]\r\nTI1 [C]; TI1_KG [KG/H]\r\nFT101 [WIDGETS]; W [KG/H]\r\n";
    // With conversion two of the three pairs are refused, which leaves one pair and one period, so
    // 1 value. FT101 is 11 t/h at 01:00 and arrives as 11000 kg/h. The messages about units stand
    // before "Export started" because the pairs are checked before the values are read.
    PumpOutcome o = pump(lines, "01.03.2024 01:00", "01.03.2024 01:00", true);
    EXPECT_EQ(o.End, PumpEnd::Completed);
    EXPECT_EQ(logShape().mid(0, 3),
              (QStringList {"ERR: Different types: source tag 'TI1' <T>; target tag 'TI1_KG' <MF>",
                            "ERR: Unknown type(s): source tag 'FT101' <?>; target tag 'W' <MF>",
                            "Export started: <now>"}));
    EXPECT_EQ(o.Counters.Values, 1);
    EXPECT_EQ(target(QStringLiteral("FT101_KG"), at(1, 1)), QStringLiteral("11000"));
    EXPECT_EQ(target(QStringLiteral("TI1_KG"), at(1, 1)), QStringLiteral("-"));

    // The same list without conversion keeps all three pairs and warns about each. FT101 is 21 at
    // 02:00 and is written as 21 to both of its targets, whatever their units say. The empty end
    // date makes this a run of a single period.
    o = pump(lines, "01.03.2024 02:00", "", false);
    EXPECT_EQ(o.End, PumpEnd::Completed);
    EXPECT_EQ(log().mid(0, 3),
              (QStringList {"WRN: Different units: source tag 'FT101' [T/H]; target tag 'FT101_KG' [KG/H]",
                            "WRN: Different units: source tag 'TI1' [C]; target tag 'TI1_KG' [KG/H]",
                            "WRN: Different units: source tag 'FT101' [WIDGETS]; target tag 'W' [KG/H]"}));
    EXPECT_EQ(o.Counters.Values, 3);
    EXPECT_EQ(o.Counters.Excluded, 1);  // TI1 is empty at 02:00
    EXPECT_EQ(target(QStringLiteral("FT101_KG"), at(1, 2)), QStringLiteral("21"));
    EXPECT_EQ(target(QStringLiteral("W"), at(1, 2)), QStringLiteral("21"));
}

TEST_F(Pumping, EveryRefusalIsOneErrorLineWithoutSummary)
{
    // Each row spoils one thing in an otherwise working setup and names the message it must lead
    // to. "trg" against "TRG" shows that the IDs are compared without regard to case, and "OUT"
    // shows that a target is found by its ID and not by its table name. For the Access target both
    // registrations of TRG have to be changed.
    const struct {
        const char* name;
        std::function<void(Pumping&)> prepare;
        QByteArray lines;
        const char* d1;
        const char* source;
        const char* target;
        const char* message;
    } cases[] = {
        {"same IDs", {}, "FT101", "01.03.2024 01:00", "trg", "TRG", "Source and target names must differ"},
        {"no sources", [](Pumping&) { ResetSourceTables(); }, "FT101", "01.03.2024 01:00", "SRC", "TRG",
         "Sources not found"},
        {"unknown source", {}, "FT101", "01.03.2024 01:00", "SRC2", "TRG", "Source 'SRC2' not found"},
        {"no targets", [](Pumping&) { gTargets.Count = 0; }, "FT101", "01.03.2024 01:00", "SRC", "TRG",
         "Targets not found"},
        {"unknown target", {}, "FT101", "01.03.2024 01:00", "SRC", "OUT", "Target 'OUT' not found"},
        {"bad date", {}, "FT101", "31.02.2024 01:00", "SRC", "TRG", "Invalid dates"},
        {"source file missing", [](Pumping&) { gSources[1].VTAB = QStringLiteral("GONE"); }, "FT101",
         "01.03.2024 01:00", "SRC", "TRG", "Connection to source 'SRC' failed"},
        {"Access target", [](Pumping&) { gSources[2].SRC = gTargets[1].Kind = kAccess; }, "FT101",
         "01.03.2024 01:00", "SRC", "TRG", "Connection to target 'TRG' failed"},
        {"no pair", {}, ";FT101\r\n\r\n", "01.03.2024 01:00", "SRC", "TRG", "No valid tags"},
    };
    for (const auto& c : cases) {
        // gtest runs SetUp once before the body and TearDown once after it. Calling them here in
        // reverse order keeps the two balanced and gives each case a new folder and new tables, so
        // neither a log nor a cleared table of the previous case is left over.
        TearDown();
        SetUp();
        // Most rows need no preparation and hold an empty function; calling that would throw
        // std::bad_function_call.
        if (c.prepare)
            c.prepare(*this);
        const PumpOutcome o = pump(c.lines, QString::fromLatin1(c.d1), QString(), false, QString::fromLatin1(c.source),
                                   QString::fromLatin1(c.target));
        EXPECT_EQ(o.End, PumpEnd::Refused) << c.name;
        // The whole log is compared: the error line and the empty part behind its line break. A
        // progress line or a counter would therefore fail the test.
        EXPECT_EQ(log(), (QStringList {QStringLiteral("ERR: ") + QString::fromLatin1(c.message), QString()}))
            << c.name;
        EXPECT_EQ(o.Reason, QString::fromLatin1(c.message)) << c.name;
        EXPECT_TRUE(test::recorder().shown.empty()) << c.name;
    }
}

TEST_F(Pumping, AFailedConnectionLeavesItsReasonInTheRunLog)
{
    gSources[1].VTAB = QStringLiteral("GONE");
    pump("FT101", "01.03.2024 01:00", "");
    const QStringList lines = runLog();
    // Must stop the test here, because last() on an empty list is not allowed.
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().contains(QStringLiteral("GONE"))) << lines.join(u'|').toStdString();
}

TEST_F(Pumping, TheRangeStopsAtTheCurrentTimeAndMayBeEmpty)
{
    // A start after the end reads nothing.
    PumpOutcome o = pump("FT101;C", "01.03.2024 03:00", "01.03.2024 01:00");
    EXPECT_EQ(o.End, PumpEnd::Completed);
    EXPECT_EQ(logShape(), (QStringList {"Export started: <now>", "File saving started: <now>",
                                        "File saving ended: <now>", "Export ended: <now>", "", "Number of values:  0",
                                        "Exported values:  0", "Excluded from export (missing or wrong):  0",
                                        "Export failed:  0", ""}));
    // Only one date: one period.
    o = pump("FT101;C", "", "01.03.2024 04:00");
    // Only the end date is given, and it names the start of the period: the value is 41, the row
    // of 04:00, not that of 03:00.
    EXPECT_EQ(o.Counters.Values, 1);
    EXPECT_EQ(o.Counters.Exported, 1);
    EXPECT_EQ(target(QStringLiteral("C"), at(1, 4)), QStringLiteral("41"));

    // A range into the future: the periods that have begun, three of them.
    const double now = NowDateTime();
    // Serials count days, so times 24 gives hours; rounding down and dividing again gives the
    // start of the current hour. At 14:25 that is 14:00, and the rows written below are those of
    // 12:00 and 13:00.
    const double hour = std::floor(now * 24.0) / 24.0;
    writeFile(folder + QStringLiteral("VAL.TXT"),
              "Datum;Tag;Value\r\n" + FormatDateTimeText(AddMinutes(hour, -120)).toLatin1() + ";FT101;1\r\n" +
                  FormatDateTimeText(AddMinutes(hour, -60)).toLatin1() + ";FT101;2\r\n");
    // The runs above have already read VAL.TXT. Without this call the rows remembered from then
    // could be used instead of the two new ones.
    ForgetTextSourceFiles();
    o = pump("FT101;C", FormatDateTime16(AddMinutes(hour, -120)), FormatDateTime16(AddMinutes(hour, 600)));
    EXPECT_EQ(o.End, PumpEnd::Completed) << o.Reason.toStdString();
    // The range asks for ten hours beyond the current one, but only the two past hours and the
    // current hour have begun. The first two have rows and are exported; the current one has none
    // and is counted as excluded.
    EXPECT_EQ(o.Counters.Values, 3);
    EXPECT_EQ(o.Counters.Exported, 2);
    EXPECT_EQ(o.Counters.Excluded, 1);
}

TEST_F(Pumping, ANonEmptyPreviousLogIsKeptAndAnEmptyOneIsNot)
{
    const QString backup = folder + QStringLiteral("PUMP1.BAK");
    // Stands for the log of an earlier run. The next run must move its text to the .BAK file and
    // start a log of its own, not append to this one.
    writeFile(logPath, "the first run\r\n");
    pump("FT101;C", "01.03.2024 01:00", "");
    EXPECT_EQ(test::readFile(backup), QByteArray("the first run\r\n"));
    EXPECT_TRUE(log().first().startsWith(QStringLiteral("Export started: ")));

    // Replaces the log of the run above by an empty file. If an empty log were kept as well, it
    // would push the older text out of the backup, so the backup must still hold the first text
    // afterwards.
    writeFile(logPath, "");
    pump("FT101;C", "01.03.2024 01:00", "");
    EXPECT_EQ(test::readFile(backup), QByteArray("the first run\r\n"));
    EXPECT_TRUE(log().first().startsWith(QStringLiteral("Export started: ")));
}

TEST_F(Pumping, WithoutDatesOrDefinitionsNothingIsLoggedBesideTheList)
{
    PumpOutcome o = pump("FT101;C", "", "");
    // NotStarted differs from Refused in where the reason goes: a refused run writes its ERR line
    // beside the list, while here the message appears in the general run log and no .ERR file is
    // created.
    EXPECT_EQ(o.End, PumpEnd::NotStarted);
    EXPECT_FALSE(QFileInfo::exists(logPath));
    EXPECT_EQ(runLog().last(), QStringLiteral("Pumping: no start or end date is given (d1, d2)"));

    // Filled in by hand, because pump() would write the definition file that has to be missing
    // here.
    PumpRun run;
    run.StartText = QStringLiteral("01.03.2024 01:00");
    run.SourceId = QStringLiteral("SRC");
    run.TargetId = QStringLiteral("TRG");
    run.DefinitionFile = folder + QStringLiteral("MISSING.TXT");
    o = RunPumping(run);
    EXPECT_EQ(o.End, PumpEnd::NotStarted);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("MISSING.ERR")));
    EXPECT_TRUE(runLog().last().contains(QStringLiteral("MISSING.TXT"))) << runLog().last().toStdString();

    // A list named like its own log is not overwritten by it.
    run.DefinitionFile = folder + QStringLiteral("LIST.ERR");
    // The file has to exist, or the run would end because of the missing list as in the case
    // before. Its log path is LIST.ERR again, since only the extension is replaced, so the list
    // must come through byte for byte.
    writeFile(run.DefinitionFile, "FT101;C\r\n");
    o = RunPumping(run);
    EXPECT_EQ(o.End, PumpEnd::NotStarted);
    EXPECT_EQ(test::readFile(run.DefinitionFile), QByteArray("FT101;C\r\n"));
}

// Pumping on a MariaDB server of the test's own, with a connection of the
// test's (`admin`) that prepares the tables and reads what was written.
class PumpingOnMariaDb : public Pumping {
protected:
    // The base part comes first, because it creates the entries that useTables() later turns into
    // MySQL tables. Without a server the macro ends the set-up here, before the pointer is used.
    void SetUp() override
    {
        Pumping::SetUp();
        test::ServerAbsence why;
        server = test::LocalMariaDbServer::processServer(why);
        if (!server)
            VORAN_END_WITHOUT_SERVER(why);
        admin = server->connect();
        ASSERT_TRUE(admin.isOpen());
    }
    void TearDown() override
    {
        // gtest calls TearDown even when SetUp ended early, so this may close a connection that
        // was never opened.
        admin.close();
        Pumping::TearDown();
    }
    // Runs the statements through `admin`; false, with a failure naming the
    // statement, at the first that fails.
    bool prepare(const QStringList& statements)
    {
        QString why;
        const bool done = test::LocalMariaDbServer::runAll(admin, statements, why);
        // An ASSERT can't be used in a function that returns a value. The failure is recorded
        // here, and the caller stops the test by wrapping the call in ASSERT_TRUE.
        EXPECT_TRUE(done) << why.toStdString();
        return done;
    }
    // The source (PUMP_SRC) and the target (PUMP_TRG) as MySQL tables.
    void useTables()
    {
        // Turns the two text entries into MySQL ones in place, so the runs still name them SRC and
        // TRG. The target row takes its table name from entry 2 and therefore has to be set after
        // that entry is filled.
        server->fillMySqlEntry(gSources[1], QStringLiteral("PUMP_SRC"));
        server->fillMySqlEntry(gSources[2], QStringLiteral("PUMP_TRG"));
        gTargets[1].Kind = kMySql;
        gTargets[1].VTAB = gSources[2].VTAB;
    }

    // Borrowed from processServer() and not deleted by the fixture.
    test::LocalMariaDbServer* server = nullptr;
    Db admin;
};

// From a MySQL source to a MySQL target on a MariaDB server of the test's
// own: one connection each for the whole run, and every value committed,
// also beyond the first batch of values.
TEST_F(PumpingOnMariaDb, ADatabaseTargetGetsEveryValueOverOneConnection)
{
    // seq_0_to_719 is a table that MariaDB's sequence engine makes up on the fly, with the numbers
    // 0 to 719 in the column seq. It gives 720 hourly rows, all of 1 to 30 March, each holding its
    // number of hours since 1 March 00:00, so a value tells which hour it came from.
    ASSERT_TRUE(prepare(
        {"CREATE OR REPLACE TABLE PUMP_SRC (TAG VARCHAR(40), DAT DATETIME, VAL DOUBLE)",
         "CREATE OR REPLACE TABLE PUMP_TRG (TAG VARCHAR(40), DAT DATETIME, VAL DOUBLE)",
         "INSERT INTO PUMP_SRC SELECT 'FT101', TIMESTAMP('2024-03-01') + INTERVAL seq HOUR, seq FROM seq_0_to_719"}));
    useTables();
    // Taken after the tables are prepared, so the difference counts what the run itself opens: one
    // connection to the source and one to the target. A connection per value or per batch would
    // show up as a larger number.
    const long long before = test::LocalMariaDbServer::connectionAttempts(admin);
    const PumpOutcome o = pump("FT101;FT101_COPY", "01.03.2024 00:00", "25.03.2024 23:00");
    EXPECT_EQ(test::LocalMariaDbServer::connectionAttempts(admin), before + 2);
    EXPECT_EQ(o.End, PumpEnd::Completed) << o.Reason.toStdString();
    // 25 full days of 24 hours, less than the source holds, so the end of the range is tested too.
    EXPECT_EQ(o.Counters.Values, 600);
    EXPECT_EQ(o.Counters.Exported, 600);
    const Recordset rs = OpenRecordset(
        admin, SqlStatement(QStringLiteral("SELECT COUNT(*), SUM(VAL), MIN(DAT), MAX(DAT) FROM PUMP_TRG "
                                           "WHERE TAG='FT101_COPY'")));
    ASSERT_TRUE(rs.valid && rs.recordCount() == 1);
    EXPECT_EQ(rs.rows[0].at(0).toLongLong(), 600);
    // The values 0 to 599 add up to 179700. Count and sum together reveal a lost, doubled or
    // swapped value, and whole numbers of this size are exact in a double, so plain equality is
    // fine.
    EXPECT_EQ(rs.rows[0].at(1).toDouble(), 599.0 * 600 / 2);
    EXPECT_EQ(rs.rows[0].at(2).toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")),
              QStringLiteral("01.03.2024 00:00"));
    EXPECT_EQ(rs.rows[0].at(3).toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")),
              QStringLiteral("25.03.2024 23:00"));
}

// A MySQL target that already holds rows of the tag: a stored row is updated
// (both of two rows of one time, and a row that holds the value already
// counts as exported), a missing row is inserted, and no row is added twice.
// Another tag's row of the same time stays as it is.
TEST_F(PumpingOnMariaDb, StoredRowsOfAMySqlTargetAreUpdatedAndMissingOnesInserted)
{
    // The target starts with a row to change at 01:00, two rows of one time at 02:00, a row that
    // is already right at 03:00, and nothing at 00:00 and 04:00. The 03:00 row matters because
    // MySQL by default reports no affected rows for an UPDATE that changes nothing; taking that as
    // "no such row" would insert a second one.
    ASSERT_TRUE(prepare(
        {"CREATE OR REPLACE TABLE PUMP_SRC (TAG VARCHAR(40), DAT DATETIME, VAL DOUBLE)",
         "CREATE OR REPLACE TABLE PUMP_TRG (TAG VARCHAR(40), DAT DATETIME, VAL DOUBLE)",
         "INSERT INTO PUMP_SRC SELECT 'FT101', TIMESTAMP('2024-03-01') + INTERVAL seq HOUR, seq FROM seq_0_to_23",
         "INSERT INTO PUMP_TRG VALUES ('FT101_COPY', '2024-03-01 01:00', -1), ('FT101_COPY', '2024-03-01 02:00', -1), "
         "('FT101_COPY', '2024-03-01 02:00', -2), ('FT101_COPY', '2024-03-01 03:00', 3), "
         "('OTHER', '2024-03-01 04:00', -4)"}));
    useTables();
    // The value of each period is its last reading, stored at the period's start.
    const PumpOutcome o = pump("FT101;FT101_COPY", "01.03.2024 00:00", "01.03.2024 04:00");
    EXPECT_EQ(o.End, PumpEnd::Completed) << o.Reason.toStdString();
    EXPECT_EQ(o.Counters.Values, 5);
    // Values are counted, not rows: 02:00 changes two rows but adds one to the counter, and the
    // unchanged 03:00 counts as well.
    EXPECT_EQ(o.Counters.Exported, 5);
    EXPECT_EQ(o.Counters.Failed, 0);
    const Recordset rs = OpenRecordset(
        admin, SqlStatement(QStringLiteral("SELECT TAG, DATE_FORMAT(DAT, '%H:%i'), VAL FROM PUMP_TRG "
                                           "ORDER BY TAG, DAT, VAL")));
    ASSERT_TRUE(rs.valid) << rs.error.description.toStdString();
    QStringList rows;
    for (const auto& r : rs.rows)
        rows << r.value(0).toString() + u' ' + r.value(1).toString() + u' ' + QString::number(r.value(2).toDouble());
    // Seven rows: one for each of the five periods, the second row of 02:00, and the row of the
    // other tag with its -4 untouched.
    EXPECT_EQ(rows, QStringList({"FT101_COPY 00:00 0", "FT101_COPY 01:00 1", "FT101_COPY 02:00 2",
                                 "FT101_COPY 02:00 2", "FT101_COPY 03:00 3", "FT101_COPY 04:00 4", "OTHER 04:00 -4"}));
}

// The last values of a run of periods read at once from a MySQL source are
// those the read of each period gives on its own: for every stamp of the
// source, a numeric and a text value column, rows before the range, gaps,
// a null value, two rows of one time with one value, another tag's rows
// between them and nothing before the first row. A time column that holds
// no date-times, and the layout of one row per tag and period, are read
// period by period.
TEST_F(PumpingOnMariaDb, LastValuesOfARunOfPeriodsAreThoseOfEachPeriodsOwnRead)
{
    // TXT differs from VAL on purpose: it holds decimal commas and a decimal point, and '3,25'
    // where VAL has 3, so reading the wrong column is noticed. The row of 20:10 lies before the
    // first period, and 05:59:59 is one second before a period ends. STAMPTEXT is there for the
    // check of a time column without date-times.
    ASSERT_TRUE(prepare(
        {"CREATE OR REPLACE TABLE RANGE_SRC (TAG VARCHAR(40), DAT DATETIME, VAL DOUBLE, TXT VARCHAR(20), "
         "STAMPTEXT VARCHAR(20))",
         "INSERT INTO RANGE_SRC VALUES ('FT1', '2024-02-29 20:10', 0.5, '0,5', 'x'), "
         "('FT1', '2024-03-01 00:00', 1, '1', 'x'), ('FT1', '2024-03-01 00:30', NULL, NULL, 'x'), "
         "('FT2', '2024-03-01 00:45', 99, '99', 'x'), ('FT1', '2024-03-01 01:00', 3, '3,25', 'x'), "
         "('FT1', '2024-03-01 01:00', 3, '3,25', 'x'), ('FT1', '2024-03-01 02:15', 4.25, '4.25', 'x'), "
         "('FT2', '2024-03-01 03:00', 98, '98', 'x'), ('FT1', '2024-03-01 05:00', -5, '-5', 'x'), "
         "('FT1', '2024-03-01 05:59:59', 6, '6', 'x'), ('FT0', '2024-03-01 03:30', 7, '7', 'x')"}));
    SourceTableEntry& e = gSources[1];
    server->fillMySqlEntry(e, QStringLiteral("RANGE_SRC"));
    gTask.BalancingPeriod = 60;
    // Hourly periods from 29 February 22:00 to 1 March 06:00.
    const auto times = [](int stamp) {
        std::vector<double> list;
        // k = 0 gives hour -2, which is 22:00 of the day before, and k = 8 gives 06:00: nine
        // periods, so index k belongs to the period that starts k hours after 29 February 22:00.
        for (int k = 0; k <= 8; ++k)
            list.push_back(PumpReadTime(stamp, at(1, k - 2), 60));
        return list;
    };
    // Counts the periods with a value. Without it the comparison would also pass if both ways of
    // reading found nothing at all.
    int found = 0;
    for (const char* column : {"VAL", "TXT"})
        for (int stamp = 0; stamp <= 2; ++stamp)
            for (const char* tag : {"FT1", "FT0"}) {
                e.VCOL = QLatin1String(column);
                // The type has to follow the column, N for the numbers and T for the text, or the
                // source entry would contradict the table.
                e.VTP = QLatin1String(column) == QLatin1String("VAL") ? QStringLiteral("N") : QStringLiteral("T");
                e.STAMP = stamp;
                const std::vector<double> t = times(stamp);
                const std::vector<PeriodValue> together
                    = ReadLastValuesOfPeriods(1, QLatin1String(tag), t, gTask.BalancingPeriod);
                // Must hold before the loop indexes the list. An empty list is also the answer to
                // a source that can't be read at once, so this shows that the common read really
                // took place.
                ASSERT_EQ(together.size(), t.size()) << column << " " << stamp << " " << tag;
                for (size_t k = 0; k < t.size(); ++k) {
                    // A preset text, to be ignored when nothing is found: the single read is
                    // judged by its return value, while the common read must then give an empty
                    // text.
                    QString text = QStringLiteral("old");
                    // Here the flag is true, unlike in target(), and a value from before the
                    // period counts: the FT0 row of 03:30 still serves the period from 06:00.
                    const bool single = ReadSourceValue(
                        1, QLatin1String(tag), t[k], gTask.BalancingPeriod, true, QStringLiteral("AVG"), text);
                    EXPECT_EQ(together[k].found, single) << column << " " << stamp << " " << tag << " " << k;
                    EXPECT_EQ(together[k].text, single ? text : QString()) << column << " " << stamp << " " << tag << " " << k;
                    found += single ? 1 : 0;
                }
            }
    EXPECT_GT(found, 30) << "most periods have a value";
    // FT0 has its only row at 03:30: with the read time at the period's end,
    // the period from 02:00 finds nothing and the one from 03:00 on finds 7.
    e.VCOL = QStringLiteral("VAL");
    e.VTP = QStringLiteral("N");
    e.STAMP = 0;
    // Index 4 is the period from 02:00, read at 03:00, half an hour before the row. Index 5 is
    // read at 04:00 and finds it, and index 8, read at 07:00, still carries the 7 forward.
    const std::vector<PeriodValue> ft0
        = ReadLastValuesOfPeriods(1, QStringLiteral("FT0"), times(0), gTask.BalancingPeriod);
    ASSERT_EQ(ft0.size(), 9u);
    EXPECT_FALSE(ft0[4].found);
    EXPECT_TRUE(ft0[5].found);
    EXPECT_EQ(ft0[5].text, QStringLiteral("7"));
    EXPECT_EQ(ft0[8].text, QStringLiteral("7"));

    // From here on one setting at a time is changed and then put back, so each empty answer has a
    // single cause: first a text column as the time, then the other layout.
    e.DCOL = QStringLiteral("STAMPTEXT");
    EXPECT_TRUE(ReadLastValuesOfPeriods(1, QStringLiteral("FT1"), times(0), gTask.BalancingPeriod).empty());
    e.DCOL = QStringLiteral("DAT");
    e.FMT = 1;
    EXPECT_TRUE(ReadLastValuesOfPeriods(1, QStringLiteral("FT1"), times(0), gTask.BalancingPeriod).empty());
    e.FMT = 0;
    // With the entry back in its readable form, an empty list of times gives an empty answer too.
    // A caller can't tell this from a source that has to be read period by period.
    EXPECT_TRUE(ReadLastValuesOfPeriods(1, QStringLiteral("FT1"), {}, gTask.BalancingPeriod).empty());
}

}  // namespace
}  // namespace voran
