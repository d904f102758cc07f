// The import of the measured values of one balancing period from a text
// source into the mass-balance example: values converted into the task's
// units, the missing items and the three ways of completing them, the
// checks of single values, the references that switch a flow to zero, and
// every failure leaving the task exactly as it was.
#include "core/config/app_state.h"
#include "core/messages/event_yield.h"
#include "core/messages/language_texts.h"
#include "core/platform/balance_intervals.h"
#include "core/platform/cipher.h"
#include "core/task/grid_data.h"
#include "core/task/missing_value.h"
#include "core/task/variable_access.h"
#include "exchange/history_period_load.h"
#include "exchange/import_lists.h"
#include "history/history_access.h"
#include "history/history_backend.h"
#include "history/history_db.h"
#include "history/history_store.h"
#include "history/local_pg_server.h"
#include "exchange/import_result.h"
#include "exchange/import_rows.h"
#include "exchange/measured_import.h"
#include "exchange/source_connections.h"
#include "exchange/text_source_reading.h"
#include "solver/variable_rows.h"
#include "sources/jet_writer.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "sources/text_source_file.h"
#include "support/example_run.h"
#include "support/test_env.h"
#include "text_source_example.h"

#include <QFile>

#include <gtest/gtest.h>

namespace voran {
namespace {

QString T(int n)
{
    return GetText(n);
}

class MeasuredImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        ASSERT_NO_FATAL_FAILURE(test::LoadTextSourceExample(QStringLiteral("measured_import"), folder_, data_));
        writeValues({{"FI101", "101200"}, {"FI102", "59000"}, {"FI103", "61000"}});

        gAppState.AutomaticMode = true;
        gAppState.DataTime = QStringLiteral("08.03.2024 10:00");
        ResetGridData();
        ResetImportLists();
        before_ = gTask;
    }
    void TearDown() override
    {
        setYieldHook({});
        CloseSourceConnections();
        ResetSourceTables();
        ResetGridData();
        ResetImportLists();
        gAppState.AutomaticMode = false;
        gAppState.DataTime.clear();
        gFolders = FolderSet {};
    }

    static void define(int stream, const QString& definition) { gTask.Streams.Source[stream] = definition; }

    void writeValues(const test::TagValues& values) const { test::WriteTextSourceValues(data_, values); }

    QString log() const { return QString::fromUtf8(test::readFile(gRunFiles.RunLog)); }

    int import(int mode = 0, const bool* stopFlag = nullptr)
    {
        static bool noStop = false;
        noStop = false;
        return ImportMeasuredValues(ProgramTaskRecords(), nullptr, 0, mode, stopFlag ? *stopFlag : noStop, message_,
                                    gGridData);
    }

    QString folder_, data_;
    QString message_;
    TaskModel before_;
};

}  // namespace

TEST_F(MeasuredImport, ValuesAreConvertedIntoTheTaskUnitAndTheMissingOneIsListed)
{
    gTask.Streams.MeasuredValue[6] = 77;
    // Unattended, a missing value does not fail the period.
    EXPECT_EQ(import(), -1);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[1], 101.2);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[2], 59.0);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[4], 61.0);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[6], 77);
    EXPECT_EQ(gTask.BalanceEnd, "08.03.2024 10:00");
    EXPECT_EQ(gTask.BalanceStart, "08.03.2024 09:00");

    EXPECT_EQ(CountMissingImportRows(), 1);
    EXPECT_EQ(gImportMissing(0, 0), "PRODUCT");
    EXPECT_EQ(CountZeroImportRows(), 0);

    const QStringList lines = log().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(": ") + T(460) + QStringLiteral(" ..."))) << lines[0].toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("... ") + T(1157) + QStringLiteral(" TXT; ") + T(1001) +
                               QStringLiteral(" 'FI104' ") + T(488)));
    EXPECT_TRUE(log().contains(T(1478) + u' ' + T(584)));
}

TEST_F(MeasuredImport, TheModeDecidesWhatAMissingItemKeeps)
{
    const struct {
        int mode;
        double value;
        const char* type;
        double error;
    } cases[] = {
        {0, 77, "M", 2},    // the previous value and type
        {1, 99.6, "M", 2},  // the standard value text M:99.6:2[T/H]
        {2, 99.6, "N", 0},  // ... made unmeasured when the import is completed
    };
    for (const auto& c : cases) {
        gTask = before_;
        gTask.Streams.MeasuredValue[6] = 77;
        ResetGridData();
        ResetImportLists();
        EXPECT_EQ(import(c.mode), -1);
        // What completing the import does first in this mode.
        if (c.mode == 2)
            MarkMissingUnmeasured(gTask);
        EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[6], c.value) << c.mode;
        EXPECT_EQ(gTask.Streams.Type[6], c.type) << c.mode;
        EXPECT_DOUBLE_EQ(gTask.Streams.MaxError[6], c.error) << c.mode;
        EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[1], 101.2) << c.mode;
    }
}

TEST_F(MeasuredImport, AnImportIntoAnotherRecordFillsThatRecordAndLeavesTheProgramsTaskAlone)
{
    // The record the caller binds is the one read and written: its
    // definitions (TOA's is not read there), read values, the period, the
    // default unit of a definition, the standard value of the missing item,
    // its type when it is made unmeasured and its name in the lists. The
    // program's task keeps every field. The source holds rows at the full
    // hours only: the record's hour finds them, where the program's half hour
    // would check and read for 09:30. The program's flows are in KG/H, the
    // record's in T/H: FI103 without its unit is read in T/H.
    TaskModel task = gTask;
    gTask.BalancingPeriod = 30;
    gTask.Units.FlowRate = QStringLiteral("KG/H");
    gTask.Units.Mass = QStringLiteral("KG");
    before_ = gTask;
    task.Streams.Source[2] = QStringLiteral("?:FI102[KG/H]");
    task.Streams.Source[4] = QStringLiteral("TXT:FI103[*]");
    task.Streams.Name[6] = QStringLiteral("PRODUKT");
    task.Streams.MeasuredValue[2] = 33;
    task.Streams.MeasuredValue[6] = 77;
    const TaskRecords records {task, gTaskSaved, gTaskSolved, gTaskSolvedInternal, gTaskResults, gVariantResult};
    bool stop = false;
    EXPECT_EQ(ImportMeasuredValues(records, nullptr, 0, 2, stop, message_, gGridData), -1);
    MarkMissingUnmeasured(task);
    EXPECT_TRUE(gTask == before_);
    EXPECT_DOUBLE_EQ(task.Streams.MeasuredValue[1], 101.2);
    EXPECT_DOUBLE_EQ(task.Streams.MeasuredValue[2], 33);
    EXPECT_DOUBLE_EQ(task.Streams.MeasuredValue[4], 61000);
    EXPECT_DOUBLE_EQ(task.Streams.MeasuredValue[6], 99.6);
    EXPECT_EQ(task.Streams.Type[6], "N");
    EXPECT_DOUBLE_EQ(task.Streams.MaxError[6], 0);
    EXPECT_EQ(task.BalanceEnd, "08.03.2024 10:00");
    EXPECT_EQ(task.BalanceStart, "08.03.2024 09:00");
    EXPECT_EQ(gImportMissing(0, 0), "PRODUKT");
    EXPECT_EQ(gImportMissing(0, 1), "MF");
}

TEST_F(MeasuredImport, EveryFailureLeavesTheTaskAsItWas)
{
    gTask.BalanceEnd = QStringLiteral("01.01.2024 06:00");
    before_ = gTask;
    auto expectUnchanged = [&](const char* what) {
        EXPECT_TRUE(gTask == before_) << what;
        EXPECT_EQ(gTask.BalanceEnd, "01.01.2024 06:00") << what;
    };

    // A stop raised while the second row is read.
    int yields = 0;
    bool stop = false;
    setYieldHook([&] {
        if (++yields == 6)
            stop = true;
    });
    EXPECT_EQ(import(0, &stop), 0);
    setYieldHook({});
    expectUnchanged("stop");
    EXPECT_EQ(message_, T(573));
    EXPECT_TRUE(log().contains(T(573)));

    // An ID that is not registered.
    define(2, QStringLiteral("LAB:FI102[KG/H]"));
    before_ = gTask;
    EXPECT_EQ(import(), 0);
    expectUnchanged("unregistered");
    EXPECT_TRUE(log().contains(T(1324) + QStringLiteral(":\r\n          ") + T(719) + QStringLiteral(" LAB\r\n")));

    // No register at all.
    define(2, QStringLiteral("TXT:FI102[KG/H]"));
    before_ = gTask;
    ASSERT_TRUE(QFile::remove(gFolders.Conf + QStringLiteral("DSOURCES.DB")));
    EXPECT_EQ(import(), 0);
    expectUnchanged("no register");
    EXPECT_TRUE(log().contains(T(1322) + QStringLiteral(": '") + gFolders.Conf + QStringLiteral("DSOURCES.DB' ")));
}

TEST_F(MeasuredImport, AnInteractiveImportWhosePeriodIsNotChosenChangesNothing)
{
    gAppState.AutomaticMode = false;
    gTask.BalanceEnd = QStringLiteral("01.01.2024 06:00");
    before_ = gTask;
    EXPECT_EQ(import(), 0);
    EXPECT_TRUE(gTask == before_);
}

TEST_F(MeasuredImport, ATaskWithoutDefinitionsHasNothingToImport)
{
    for (int s = 1; s <= gTask.Streams.Count; ++s)
        define(s, QString());
    bool nothing = false;
    const bool stop = false;
    EXPECT_EQ(ImportMeasuredValues(ProgramTaskRecords(), nullptr, 0, 0, stop, message_, gGridData, false, &nothing),
              0);
    EXPECT_TRUE(nothing);
    EXPECT_TRUE(log().contains(T(310) + QStringLiteral("\r\n") + T(1507)));
}

TEST_F(MeasuredImport, AValueThatIsNoNumberIsMissingAndAZeroIsListed)
{
    writeValues({{"FI101", "--"}, {"FI102", "59000"}, {"FI103", "61000"}, {"FI104", "0"}});
    EXPECT_EQ(import(), -1);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[1], 101.2);  // kept
    EXPECT_TRUE(log().contains(T(1002) + QStringLiteral(" -- (") + T(1102) + u')'));
    EXPECT_EQ(CountMissingImportRows(), 1);  // FEED
    EXPECT_EQ(CountZeroImportRows(), 1);     // PRODUCT
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[6], 0);
}

TEST_F(MeasuredImport, ARowNotReadKeepsItsValueAndADefinitionWithoutUnitIsNoRow)
{
    // "?" is defined but not read: TOA keeps its value; PRODUCT holds the
    // missing marker and is reported missing.
    define(2, QStringLiteral("?:FI102[KG/H]"));
    define(6, QStringLiteral("?:FI104[KG/H]"));
    gTask.Streams.MeasuredValue[2] = 33;
    gTask.Streams.MeasuredValue[6] = kMissingValue;
    // Without its unit bracket a definition is not imported at all.
    define(4, QStringLiteral("TXT:FI103"));
    gTask.Streams.MeasuredValue[4] = 44;
    EXPECT_EQ(import(), -1);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[1], 101.2);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[2], 33);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[4], 44);
    EXPECT_TRUE(log().contains(T(1001) + QStringLiteral(" FI104; ") + T(1611)));
    EXPECT_FALSE(log().contains(QStringLiteral("FI103")));
    EXPECT_EQ(CountMissingImportRows(), 1);
    EXPECT_EQ(gImportMissing(0, 0), "PRODUCT");
}

TEST_F(MeasuredImport, AnAccessSourceIsImportedTheSameWay)
{
    // Half-hour values of the hour that ends at 10:00 in an Access table.
    test::JetTable values{QStringLiteral("MVALUES"),
                          {{QStringLiteral("TAG"), test::JetType::Text, 12},
                           {QStringLiteral("DAT"), test::JetType::DateTime},
                           {QStringLiteral("VAL"), test::JetType::Double}},
                          {}};
    const QList<std::pair<const char*, QList<double>>> tags = {
        {"FI101", {101000, 101400}}, {"FI102", {59000, 59000}}, {"FI103", {60000, 62000}}};
    for (const auto& [tag, both] : tags)
        for (int k = 0; k < 2; ++k)
            values.rows.append(QVariantList{QString::fromLatin1(tag), QDateTime(QDate(2024, 3, 8), QTime(9, 30 * k)), both[k]});
    // A value of the hour before, which the period leaves out.
    values.rows.append(QVariantList{QStringLiteral("FI101"), QDateTime(QDate(2024, 3, 8), QTime(8, 30)), 1.0});
    ASSERT_TRUE(test::WriteJetDatabase(data_ + QStringLiteral("plant.mdb"), {values}));
    ++gSources.Count;
    ResizeSourceTableArrays();
    SourceTableEntry& e = gSources[1];
    e.ID = QStringLiteral("MDB");
    e.SRC = 3;
    e.CNN = data_ + QStringLiteral("plant.mdb");
    e.VTAB = QStringLiteral("MVALUES");
    e.TCOL = QStringLiteral("TAG");
    e.DCOL = QStringLiteral("DAT");
    e.VCOL = QStringLiteral("VAL");
    e.VTP = QStringLiteral("N");
    ASSERT_EQ(SaveSourceRecord(1, QString()), 0);
    ResetSourceTables();
    define(1, QStringLiteral("MDB:FI101[KG/H]"));
    define(2, QStringLiteral("MDB:FI102[KG/H]"));
    define(4, QStringLiteral("MDB:FI103[KG/H]"));
    define(6, QStringLiteral("MDB:FI104[KG/H]"));
    gTask.Streams.MeasuredValue[6] = 77;

    EXPECT_EQ(import(), -1);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[1], 101.2);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[2], 59.0);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[4], 61.0);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[6], 77);
    EXPECT_EQ(CountMissingImportRows(), 1);
    EXPECT_EQ(gImportMissing(0, 0), "PRODUCT");
}

TEST_F(MeasuredImport, GridRowsOutOfStepWithTheDefinitionsChangeNothing)
{
    // The grid lists PRODUCT alone, but FEED is the first variable with a
    // definition: the rows do not belong to the definitions in their order.
    ResetGridData();
    AppendListRow(Kind::S, 6, 0, gGridData);
    const bool stop = false;
    EXPECT_EQ(ImportMeasuredValues(ProgramTaskRecords(), nullptr, 0, 0, stop, message_, gGridData, true), 0);
    EXPECT_EQ(message_, T(1507));
    EXPECT_TRUE(gTask == before_);
    EXPECT_TRUE(log().contains(QStringLiteral("\r\n\r\n") + T(1507)));
}

TEST_F(MeasuredImport, SingleValuesAreCutAtTheirThresholds)
{
    const struct {
        const char* kind;
        const char* type;
        const char* unit;
        const char* threshold;
        const char* text;
        bool taken;
        double value;
        int line;  // the text of the run-log line, 0 for none
    } cases[] = {
        {"T", "M", "C", "10", "5", true, 10, 2130},
        {"MF", "M", "T/H", "0.5", "0.2", true, 0, 1810},
        {"C", "N", "%", "1", "0.5", true, 50, 0},  // 0.5 as a fraction in %
        {"T", "M", "C", "", "-300", false, kMissingValue, 0},
        {"MF", "M", "T/H", "", "", false, kMissingValue, 0},
    };
    for (const auto& c : cases) {
        QFile::remove(gRunFiles.RunLog);
        const ValueCheck check {c.kind, c.type, c.unit, c.threshold, QStringLiteral("L1; "), QStringLiteral("L2; ")};
        double value = 0;
        bool missing = false;
        QString message;
        EXPECT_EQ(CheckImportedValue(gTask, check, QString::fromLatin1(c.text), value, missing, message), c.taken)
            << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.kind << c.text;
        EXPECT_EQ(missing, !c.taken) << c.text;
        if (c.line)
            EXPECT_TRUE(log().contains(QStringLiteral("... L1; L2; ") + T(c.line))) << c.text;
        else
            EXPECT_FALSE(log().contains(QStringLiteral("L1; L2; "))) << c.text;
    }
}

TEST_F(MeasuredImport, AFlowFollowsItsReferenceToZeroButATemperatureDoesNot)
{
    // The rows are those of a record whose streams and period are not the
    // program's: the reference names the record's feed, the row not read
    // ("?") is named and dated by the record.
    TaskModel task = gTask;
    task.Streams.Name[1] = QStringLiteral("ZULAUF");
    task.Streams.Name[6] = QStringLiteral("PRODUKT");
    gTask.BalancingPeriod = 30;
    ImportRow feed;
    feed.SourceId = QStringLiteral("TXT");
    feed.Tag = QStringLiteral("FI101");
    feed.Kind = QStringLiteral("MF");
    feed.Index = 1;
    feed.Type = QStringLiteral("M");
    feed.Value = 0;
    feed.Threshold = QStringLiteral("0");
    ImportRow toa = feed;
    toa.Tag = QStringLiteral("FI102");
    toa.Index = 2;
    toa.Value = 59;
    toa.Threshold.clear();
    toa.Reference = QStringLiteral("[S<ZULAUF>]");
    ImportRow temperature = toa;
    temperature.Kind = QStringLiteral("T");
    temperature.Tag = QStringLiteral("TI1");
    temperature.Value = 20;
    ImportRow product = toa;
    product.SourceId = QStringLiteral("?");
    product.Index = 6;
    product.Value = 7;
    QList<ImportRow> rows {feed, toa, temperature, product};
    const int beeps = test::recorder().beeps;
    const QString end = QStringLiteral("08.03.2024 10:00");
    ApplyDerivedZeros(task, rows, ImportMethod::Sources, end);
    EXPECT_EQ(rows[1].Value, 0);
    EXPECT_EQ(rows[2].Value, 20);
    EXPECT_EQ(rows[3].Value, 0);
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
    EXPECT_TRUE(log().contains(T(1157) + QStringLiteral(" TXT; ") + T(2127) + QStringLiteral(" [S<ZULAUF>];\r\n") +
                               QString(9, u' ') + T(1001) + QStringLiteral(" FI102; ") + T(1810) +
                               QStringLiteral(" (") + T(1162) + u')'));
    EXPECT_TRUE(log().contains(FormatBalanceInterval(end, 60) + QStringLiteral("; ") + T(2127) +
                               QStringLiteral(" [S<ZULAUF>];\r\n") + QString(9, u' ') +
                               QStringLiteral("MF  PRODUKT; ") + T(1810) + QStringLiteral(" (") + T(1162) + u')'))
        << log().toStdString();
}

// The period ending 08.03.2024 10:00 is stored with FEED 101.2 T/H and TOA
// 59.4 T/H, in the task's own history file or in a shared history on a
// PostgreSQL server of the test's own; the task then holds other values.
class MeasuredImportFromHistory : public MeasuredImport, public ::testing::WithParamInterface<test::HistBackend> {
protected:
    void SetUp() override
    {
        MeasuredImport::SetUp();
        if (GetParam() == test::HistBackend::SharedServer) {
            test::ServerAbsence why;
            test::LocalPgServer* server = test::LocalPgServer::processServer(why);
            if (!server)
                VORAN_END_WITHOUT_SERVER(why);
            QString failure;
            ASSERT_TRUE(server->useAsSharedHistory(failure)) << failure.toStdString();
        }
        gTask.BalanceEnd = QStringLiteral("08.03.2024 10:00");
        gTask.Streams.MeasuredValue[1] = 101.2;
        gTask.Streams.MeasuredValue[2] = 59.4;
        ASSERT_TRUE(SaveTaskToHistory(nullptr, true));
        ASSERT_EQ(IsSharedHistory(), GetParam() == test::HistBackend::SharedServer);
        CloseHistoryDb(false);
        gTask.Streams.MeasuredValue[1] = 1;
        gTask.Streams.MeasuredValue[2] = 2;
        before_ = gTask;
    }
    void TearDown() override
    {
        CloseHistoryDb(false);
        gTaskData = TaskDataSettings {};
        gHistoryDb = HistoryDbState {};
        MeasuredImport::TearDown();
    }
    int importFrom(int method, const QString& dataTime)
    {
        gAppState.DataTime = dataTime;
        const bool stop = false;
        return ImportMeasuredValues(ProgramTaskRecords(), nullptr, method, 0, stop, message_, gGridData);
    }
};

TEST_P(MeasuredImportFromHistory, ByVariableAndByTagTheStoredPeriodIsFound)
{
    for (int method : {1, 2}) {
        gTask = before_;
        importFrom(method, QStringLiteral("08.03.2024 10:00"));
        EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[1], 101.2) << method;
        EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[2], 59.4) << method;
    }
}

TEST_P(MeasuredImportFromHistory, AnEarlierPeriodCountsOnlyForTheLastValueFlag)
{
    importFrom(2, QStringLiteral("08.03.2024 11:00"));
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[1], 1);
    EXPECT_TRUE(log().contains(T(968)));

    gTask = before_;
    define(1, QStringLiteral("TXT:FI101[KG/H]0L"));
    importFrom(2, QStringLiteral("08.03.2024 11:00"));
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[1], 101.2);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[2], 2);
}

TEST_P(MeasuredImportFromHistory, AStoredPeriodIsTakenIntoTheTaskOrNothingChanges)
{
    EXPECT_TRUE(LoadMeasuredValuesFromHistory(QStringLiteral("08.03.2024 09:00"), false));
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[1], 101.2);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[2], 59.4);

    gTask = before_;
    const int beeps = test::recorder().beeps;
    EXPECT_FALSE(LoadMeasuredValuesFromHistory(QStringLiteral("09.03.2024 09:00"), false));
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
    EXPECT_TRUE(gTask == before_);
}

INSTANTIATE_TEST_SUITE_P(BothForms, MeasuredImportFromHistory,
                         ::testing::Values(test::HistBackend::OwnFile, test::HistBackend::SharedServer),
                         [](const auto& info) {
                             return info.param == test::HistBackend::OwnFile ? "OwnFile" : "SharedServer";
                         });

}  // namespace voran
