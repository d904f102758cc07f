// The cycle import dialog through its window, over the hourly mass-balance
// example whose four flows are read from a text source, at a fixed clock:
// the span offered on opening, a refused once-a-day span, the status-limit
// question, a five-period run into the task's history and a MariaDB target,
// Interrupt during the second period, the text store of an InSQL target (and
// a run that exports into one through the stand-in historian) and
// import-only mode.
#include "core/config/app_state.h"
#include "core/config/batch_request.h"
#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/config/run_flags.h"
#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/db/sql_variants.h"
#include "core/db/variants_db.h"
#include "core/messages/captions.h"
#include "core/messages/event_yield.h"
#include "core/messages/form_registry.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/platform/balance_intervals.h"
#include "core/platform/cipher.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "exchange/measured_import.h"
#include "exchange/result_export.h"
#include "exchange/source_connections.h"
#include "exchange/text_source_reading.h"
#include "exchange/ui/cycle_import_dialog.h"
#include "exchange/ui/export_configuration_dialog.h"
#include "exchange/variant_calculation.h"
#include "history/history_db.h"
#include "history/history_variables.h"
#include "solver/equation_system.h"
#include "sources/historian_standin.h"
#include "sources/local_mariadb_server.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "sources/target_row.h"
#include "support/example_run.h"
#include "support/test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "support/form_controls.h"

using namespace voran;
using test::LocalMariaDbServer;

namespace {

// Turns a "dd.mm.yyyy hh:nn" literal into the double that the dialog's clock returns. The parse
// flag is not passed on, so give it only well-formed literals like the ones used below.
double At(const char* text)
{
    bool ok = false;
    return ParseDateTimeText(QString::fromLatin1(text), ok);
}

using ::voran::test::Control;

// The program keeps its task, registers, solver limits and folders in globals, so SetUp puts every
// one the tests depend on into a known state and TearDown undoes what could leak into the next
// test. A test adds its sources first, then calls storeRegister, then makeHistory if it wants a
// history, and only then constructs the dialog, which takes its choices and its span on opening.
class FrmImp2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        folder_ = test::freshFolder(QStringLiteral("frmimp2"));
        ASSERT_TRUE(test::loadExampleForRun(folder_, QStringLiteral("MASSBAL")));
        // With hourly periods and a balance that ended at 06:00, the next period to import starts
        // at 06:00. Together with the clock of 12:05 set below, the dialog offers first start
        // 06:00 and last start 10:00, which makes the five periods that the run tests count.
        gTask.BalancingPeriod = 60;
        gTask.StartingHour = QStringLiteral("0");
        gTask.BalanceEnd = QStringLiteral("01.03.2024 06:00");
        gTask.Target.clear();
        // Stream numbers 1, 2, 4 and 6 are FEED, TOA, FROMA and PRODUCT. Streams 3 and 5 get no
        // source and so have no measured value, which is why the tag list of the InSQL test has no
        // ".M" entry for TOB and FROMB.
        for (const auto& [stream, tag] : {std::pair {1, "FI101"}, {2, "FI102"}, {4, "FI103"}, {6, "FI104"}})
            gTask.Streams.Source[stream] = QStringLiteral("TXT:%1[KG/H]").arg(QLatin1String(tag));
        // The saved copy is taken after the edits above so that both start equal. A test that
        // changes the target or the balance end afterwards takes the copy again for the same
        // reason.
        gTaskSaved = gTask;
        gAppState = AppState {};
        gBatch = gBatchEmpty;
        gBatchNoImport = gBatchNoHistory = gBatchNoExport = false;
        gImportOnly = false;
        gCfg.Target2Dtb.clear();
        // The solver's current limit and the limit stored with the task have to agree. If they
        // differ, cmdOK asks a question before it starts, as
        // ALimitOtherThanTheTasksAsksAndNoDoesNothing shows, and a run test would stop there.
        gSolver.STATUSMAX = 0;
        gSolverLimits.StatusMax = 0;
        gSolver.ITERMAX = 10;

        gFolders.Conf = test::freshFolder(QStringLiteral("frmimp2_conf"));
        ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey)));
        ResetSourceTables();
        // Values read for an earlier test must not be served again, because writeValues below
        // creates the value file anew for each test.
        ClearTextSourceCache();
        data_ = test::freshFolder(QStringLiteral("frmimp2_data"));
        // The tables were just reset, so this becomes entry 1, and the gSources[1] lines below
        // complete the same entry. The entries count from 1.
        addSource(QStringLiteral("TXT"), source_kind::kText).CNN = data_;
        gSources[1].VTAB = QStringLiteral("VAL");
        gSources[1].TCOL = QStringLiteral("Tag");
        gSources[1].VCOL = QStringLiteral("Value");
        writeValues();
        // The dialog derives the offered span from this clock when it is constructed, so it has to
        // be set before a test creates its form. A fixed time keeps the expected labels
        // independent of the day the tests run.
        frmImp2::setClock([] { return At("01.03.2024 12:05"); });
        frmImp2::setPeriodSteps({});
    }
    // The hooks go first, because the yield hook and the period steps can hold references to
    // locals of the finished test or to the fixture itself. gtest also calls TearDown when an
    // ASSERT has left the test body early, so the resets at the end of a test are not enough on
    // their own. Connections are closed before the tables that describe them are emptied.
    void TearDown() override
    {
        setYieldHook({});
        frmImp2::setClock({});
        frmImp2::setPeriodSteps({});
        CloseHistoryDb(false);
        CloseSourceConnections();
        ResetSourceTables();
        gAppState = AppState {};
        gImportOnly = false;
        gSilentRun = false;
        gFolders = FolderSet {};
        test::recorder().clear();
    }

    // Appends an entry to the table in memory and returns it for filling in. Count is raised
    // first, since the resize takes no argument and the new entry is addressed through Count.
    // Callers finish with the reference before the next addSource resizes the arrays.
    SourceTableEntry& addSource(const QString& id, int kind)
    {
        ++gSources.Count;
        ResizeSourceTableArrays();
        SourceTableEntry& e = gSources[gSources.Count];
        e.ID = id;
        e.SRC = kind;
        return e;
    }

    // Registers the sources added and one target for each of `targets`.
    void storeRegister(const QList<std::pair<QString, QString>>& targets = {})
    {
        // Entries are saved one by one under their index, starting at 1. A source added after this
        // call would not be stored with them, so addSource has to come first.
        for (int i = 1; i <= gSources.Count; ++i)
            ASSERT_EQ(SaveSourceRecord(i, QString()), 0) << i;
        for (const auto& [id, csv] : targets) {
            // A target takes its kind and value table from the source with the same ID, so each id
            // passed in must belong to a source added before. The second text of the pair is the
            // CSV folder, and it is empty for a target without one.
            int source = 0;
            for (int i = 1; i <= gSources.Count; ++i)
                if (gSources[i].ID == id)
                    source = i;
            ++gTargets.Count;
            ResizeTargetTableArrays();
            ExportTargetRow& row = gTargets[gTargets.Count];
            SetDefaultTargetSymbols(row);
            row.ID = id;
            row.Kind = gSources[source].SRC;
            row.VTAB = gSources[source].VTAB;
            row.CSV = csv;
        }
        // The target table is stored as a whole, so this happens once after all rows are filled,
        // and not at all when a test wants no targets.
        if (!targets.isEmpty()) {
            const TargetTableStore stored = StoreTargetTable();
            ASSERT_TRUE(stored.stored) << stored.message.toStdString();
        }
        // Emptying the tables in memory leaves the dialog with nothing but the stored register to
        // work from, so the tests cover loading it too.
        ResetSourceTables();
    }

    // The four flows at every hour of 1 March 2024; FEED grows by the hour.
    void writeValues() const
    {
        // The hours 4 to 12 reach beyond both ends of the offered span, which runs from 06:00 to
        // 11:00. At hour 6 FEED is 100000 + 600 = 100600 kg/h, which comes back as 100.6 t/h in
        // the InSQL test. The hourly step makes each period recognisable by its value.
        QByteArray text = "Datum;Tag;Value\n";
        for (int hour = 4; hour <= 12; ++hour) {
            const QByteArray time = QStringLiteral("01.03.2024 %1:00:00").arg(hour, 2, 10, QLatin1Char('0')).toLatin1();
            const double feed = 100000 + 100 * hour;
            // QByteArray::number writes a double with six significant digits by default. The feed
            // stays between 100400 and 101200, so it is written out in full; a value of a million
            // or more would turn into exponent notation.
            text += time + ";FI101;" + QByteArray::number(feed) + '\n';
            text += time + ";FI102;59000\n";
            text += time + ";FI103;61000\n";
            text += time + ";FI104;" + QByteArray::number(feed - 1400) + '\n';
        }
        QFile f(data_ + QStringLiteral("VAL.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // The click is delivered synchronously, so a click on cmdOK returns only after the whole run
    // has ended, and the tests can check its outcome on the next line. A click during the run
    // therefore has to come from the yield hook.
    static void Click(QWidget& form, const char* name)
    {
        QTest::mouseClick(Control<QPushButton>(form, name), Qt::LeftButton);
    }
    QString runLog() const { return QString::fromUtf8(test::readFile(folder_ + QStringLiteral("VORAN.ERR"))); }

    // "dd.mm.yyyy hh:nn" of every period start the history holds for FEED,
    // with its measured and reconciled value present ("M", "R").
    QStringList historyPeriods() const
    {
        // The program's own connection is closed before the file is opened a second time here.
        // When the file can't be opened the list is empty, so a comparison with expected periods
        // fails instead of reading from a closed database.
        CloseHistoryDb(false);
        Db db = Db::openFile(HistoryDbFile(folder_, QStringLiteral("MASSBAL")), false);
        if (!db.isOpen())
            return {};
        // HIST2 holds the values per period and HIST the variables. Joining IDX to COUNT and
        // filtering on type MF and name FEED leaves one row per period of that flow, in time
        // order.
        const Recordset rs = OpenRecordset(
            db, SqlStatement(QStringLiteral("SELECT H2.DTM, H2.MVAL, H2.RVAL FROM HIST2 H2, HIST H WHERE "
                                            "H2.IDX=H.COUNT AND H.QTP='MF' AND H.QNM='FEED' ORDER BY H2.DTM")));
        EXPECT_TRUE(rs.valid) << rs.error.description.toStdString();
        QStringList out;
        // The first 16 characters cut the time to the minute. A period with both values gives
        // "2024-03-01 06:00 M R", and a period that was imported but not calculated gives
        // "2024-03-01 06:00 M".
        for (const auto& r : rs.rows)
            out << r.value(0).toString().left(16) + (r.value(1).isNull() ? QString() : QStringLiteral(" M")) +
                       (r.value(2).isNull() ? QString() : QStringLiteral(" R"));
        db.close();
        return out;
    }

    // Creates the history and closes it again, so that the dialog opens it on its own. Without
    // this call the dialog disables both the history checkbox and the history as a source of
    // values.
    void makeHistory()
    {
        ASSERT_TRUE(CreateOrOpenHistoryDb());
        CloseHistoryDb(false);
    }

    // The dialog's run of the periods from 07:00 and 08:00 on 1 March 2024
    // with the export to the task's target INS.
    void runTwoPeriodsIntoInSql()
    {
        // The target must be set before the form is constructed, because the dialog preselects the
        // task's target on opening. The register has to hold INS already. Only the last start is
        // changed: from the offered 06:00 to 07:00 gives the periods 06:00-07:00 and 07:00-08:00.
        gTask.Target = QStringLiteral("INS");
        gTaskSaved = gTask;
        frmImp2 form;
        form.show();
        form.SetLastStart(QStringLiteral("01.03.2024 07:00"));
        Click(form, "cmdOK");
        EXPECT_EQ(form.periodsStarted(), 2);
    }

    // Export steps that only record the target they were given.
    void recordExports()
    {
        // Starting from the default steps keeps import, calculation and history real; only the
        // export is replaced.
        PeriodSteps steps = DefaultPeriodSteps();
        steps.exportResults = [this](StatusPanels*) {
            // DataTime is the end of the period being processed, so the period starting at 06:00
            // is recorded as "INS|01.03.2024 07:00". Without a target the text begins with the
            // bar. The step captures the fixture, which TearDown allows for by dropping the steps.
            exported_ << gTask.Target + u'|' + gAppState.DataTime;
            return true;
        };
        frmImp2::setPeriodSteps(steps);
    }

    // Does nothing unless the environment variable names a folder, so a normal run writes no
    // pictures. The folder must exist, as saving a pixmap doesn't create it. The form is shown and
    // pending events are handled first so that the picture has the finished layout. Called from
    // inside a run, this also processes the events of that run.
    static void Shot(QWidget& form, const char* name)
    {
        const QString dir = qEnvironmentVariable("VORAN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        form.show();
        QApplication::processEvents();
        form.grab().save(dir + QStringLiteral("/frmImp2_") + QLatin1String(name) + QStringLiteral(".png"));
    }

    QString folder_, data_;
    QStringList exported_;
};

TEST_F(FrmImp2Test, StoredVariantsAreOfferedOnlyOnceAVariantCanBeCalculated)
{
    storeRegister();
    Db db;
    ASSERT_TRUE(OpenVariantsDatabase(db, true));
    // Stores one variant, so the list of the dialog can grow to two entries: the entry with number
    // 0 that is there in both cases, and this one.
    ASSERT_TRUE(ExecuteDML(db, SqlInsertVariant(1, QStringLiteral("Summer"), 0), false));
    db.close();
    CloseVariantsDb();
    // This is a copy, not a reference. It has to be taken before the calculation is emptied on the
    // next line, or there would be nothing to put back for the second round and at the end.
    const VariantCalculation installed = variantCalculation();
    variantCalculation().calculate = {};
    for (const bool calculable : {false, true}) {
        if (calculable)
            variantCalculation().calculate = installed.calculate;
        frmImp2 form;
        QComboBox* variants = Control<QComboBox>(form, "cboVariant");
        ASSERT_EQ(variants->count(), calculable ? 2 : 1) << calculable;
        EXPECT_EQ(variants->itemData(0).toInt(), 0);
        // The dialog may have opened the variants database. It is closed after each round so that
        // the next dialog starts afresh and the file can be removed at the end.
        CloseVariantsDb();
    }
    variantCalculation() = installed;
    // The variants file lies beside the task, outside what TearDown resets, so the test that
    // created it removes it.
    QFile::remove(gTaskFile.Folder + gTaskFile.Name + QStringLiteral("@V.DB"));
}

TEST_F(FrmImp2Test, OpensWithThePeriodAfterTheLastImportAndTheLastCompletedPeriod)
{
    storeRegister();
    frmImp2 form;
    EXPECT_EQ(form.windowTitle(), GetFormCaption(false, true) + QStringLiteral(" [") + GetText(568) + QStringLiteral("]"));
    // The second label of each pair shows the start of the period and the third its end. The first
    // period starts where the last balance ended, 06:00, and ends 60 minutes later. The last one
    // offered at 12:05 runs from 10:00 to 11:00.
    EXPECT_EQ(Control<QLabel>(form, "lblOpening2")->text(), QStringLiteral("01.03.2024 06:00"));
    EXPECT_EQ(Control<QLabel>(form, "lblOpening3")->text(), QStringLiteral("01.03.2024 07:00"));
    EXPECT_EQ(Control<QLabel>(form, "lblClosing2")->text(), QStringLiteral("01.03.2024 10:00"));
    EXPECT_EQ(Control<QLabel>(form, "lblClosing3")->text(), QStringLiteral("01.03.2024 11:00"));
    EXPECT_TRUE(Control<QRadioButton>(form, "optInterval(1)")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(form, "optInterval(2)")->isEnabled());
    EXPECT_TRUE(Control<QRadioButton>(form, "optSource(0)")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(form, "optSource(1)")->isEnabled()) << "the task has no history yet";
    EXPECT_FALSE(Control<QCheckBox>(form, "chkHistory")->isEnabled());
    // isHidden asks about the widget's own flag and works without showing the form. The tests that
    // ask isVisible have to show it first.
    EXPECT_TRUE(Control<QPushButton>(form, "cmdStop")->isHidden());
    EXPECT_TRUE(Control<QProgressBar>(form, "ProgressBar1")->isHidden());
    EXPECT_TRUE(Control<QLabel>(form, "lblHour")->isHidden());
    QComboBox* variants = Control<QComboBox>(form, "cboVariant");
    ASSERT_GE(variants->count(), 1);
    EXPECT_TRUE(variants->itemText(0).contains(GetText(2058)));
    EXPECT_EQ(variants->currentIndex(), 0);

    // The quick spans.
    Click(form, "cmdInterval1");
    EXPECT_EQ(form.lastStart(), QStringLiteral("01.03.2024 06:00"));
    Click(form, "cmdInterval2");
    // Last stood on 06:00 after the previous click, yet First moves to 10:00. The button therefore
    // goes by the last start offered on opening and not by what Last shows at the moment. The
    // whole-span button below restores both ends in the same way.
    EXPECT_EQ(form.firstStart(), QStringLiteral("01.03.2024 10:00"));
    Click(form, "cmdInterval");
    EXPECT_EQ(form.firstStart(), QStringLiteral("01.03.2024 06:00"));
    EXPECT_EQ(form.lastStart(), QStringLiteral("01.03.2024 10:00"));

    // Nothing completed since the last import: Last is First.
    frmImp2::setClock([] { return At("01.03.2024 07:05"); });
    // A new dialog is constructed because the span is worked out on opening. Last must not fall
    // before First, so with nothing to offer both stand on 06:00.
    frmImp2 early;
    EXPECT_EQ(early.firstStart(), QStringLiteral("01.03.2024 06:00"));
    EXPECT_EQ(early.lastStart(), QStringLiteral("01.03.2024 06:00"));
}

TEST_F(FrmImp2Test, TheIdleDialogShowsItsOptions)
{
    addSource(QStringLiteral("INS"), source_kind::kInSql).CNN = QStringLiteral("Runtime");
    storeRegister({{QStringLiteral("INS"), QString()}});
    makeHistory();
    gTask.Target = QStringLiteral("INS");
    // Both limits are set to the same value, so the dialog shows the limit as active and fills in
    // its text instead of treating it as a difference.
    gSolver.STATUSMAX = 1.5;
    gSolverLimits.StatusMax = 1.5;
    frmImp2 form;
    // A child widget counts as visible only when its window is shown, so the isVisible checks
    // below would all fail without this.
    form.show();
    EXPECT_TRUE(Control<QCheckBox>(form, "chkHistory")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(form, "chkNoCalc")->isVisible());
    EXPECT_TRUE(Control<QCheckBox>(form, "chkExport")->isChecked());
    EXPECT_TRUE(Control<QComboBox>(form, "cboTarget")->isVisible());
    EXPECT_EQ(Control<QComboBox>(form, "cboTarget")->currentText(), QStringLiteral("INS"));
    EXPECT_TRUE(Control<QCheckBox>(form, "chkStatusMax")->isChecked());
    EXPECT_EQ(Control<QLineEdit>(form, "txtStatusMax")->text(), QStringLiteral("1.5"));
    Control<QRadioButton>(form, "optInterval(2)")->setChecked(true);
    EXPECT_TRUE(Control<QLabel>(form, "lblHour")->isVisible());
    // The hour wraps round at both ends.
    QScrollBar* hour = Control<QScrollBar>(form, "vsbHour");
    hour->setValue(23);
    // A scroll bar limits a value to its range, so 24 and -1 get through only because the range
    // extends one step past the hours 0 to 23. The dialog then turns 24 into 0 and -1 into 23.
    hour->setValue(24);
    EXPECT_EQ(Control<QLabel>(form, "lblHour2")->text(), QStringLiteral("0"));
    hour->setValue(-1);
    EXPECT_EQ(Control<QLabel>(form, "lblHour2")->text(), QStringLiteral("23"));
    Control<QRadioButton>(form, "optInterval(1)")->setChecked(true);
    Shot(form, "idle");
    // Import only hides what a calculation needs.
    Control<QCheckBox>(form, "chkNoCalc")->setChecked(true);
    EXPECT_FALSE(Control<QWidget>(form, "fraSave")->isVisible());
    EXPECT_FALSE(Control<QWidget>(form, "fraElse")->isVisible());
}

TEST_F(FrmImp2Test, AOnceADaySpanWithoutItsHourOnlyBeeps)
{
    storeRegister();
    frmImp2 form;
    form.show();
    // The once-a-day choice runs only the period that starts at the chosen hour. With hour 12 and
    // a span whose first and last start are both 13:00, no period qualifies.
    Control<QRadioButton>(form, "optInterval(2)")->setChecked(true);
    Control<QScrollBar>(form, "vsbHour")->setValue(12);
    form.SetFirstStart(QStringLiteral("01.03.2024 13:00"));
    form.SetLastStart(QStringLiteral("01.03.2024 13:00"));
    Click(form, "cmdOK");
    // The refusal is a single beep and no message. The checks after it show that the dialog never
    // entered the running state: the mode flag is off, the controls are enabled and no run log was
    // created.
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_EQ(form.periodsStarted(), 0);
    EXPECT_FALSE(form.running());
    EXPECT_FALSE(gAppState.AutomaticMode);
    EXPECT_TRUE(Control<QPushButton>(form, "cmdOK")->isEnabled());
    EXPECT_TRUE(Control<QRadioButton>(form, "optInterval(0)")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(form, "cmdStop")->isHidden());
    EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("VORAN.ERR")));
}

TEST_F(FrmImp2Test, ALimitOtherThanTheTasksAsksAndNoDoesNothing)
{
    storeRegister();
    // Only the task's limit is changed. The solver's current limit is still 0 from SetUp, so the
    // question names task value 2 and current value 0, and the text field stays empty.
    gSolverLimits.StatusMax = 2;
    frmImp2 form;
    form.show();
    EXPECT_TRUE(Control<QLineEdit>(form, "txtStatusMax")->text().isEmpty());
    const TaskModel before = gTask;
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is still being handled.
    test::recorder().answers.push_back(MsgAnswer::No);
    Click(form, "cmdOK");
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text,
              QStringLiteral("This task has maximum status defined !\n\nTask value:   2\nCurrent value:   0\n\n") +
                  GetText(162) + QStringLiteral("\n"));
    EXPECT_EQ(test::recorder().shown[0].title, GetFormCaption(false, true));
    EXPECT_EQ(form.periodsStarted(), 0);
    EXPECT_TRUE(gTask == before);
    EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("VORAN.ERR")));
    EXPECT_TRUE(Control<QPushButton>(form, "cmdOK")->isEnabled());
}

TEST_F(FrmImp2Test, FivePeriodsGoToTheHistoryAndTheTargetAndTheTaskIsSaved)
{
    test::ServerAbsence why;
    LocalMariaDbServer* server = LocalMariaDbServer::processServer(why);
    // Without a local server there is nothing to export into, so the test ends here with the
    // reason why instead of failing.
    if (!server)
        VORAN_END_WITHOUT_SERVER(why);
    Db admin = server->connect();
    ASSERT_TRUE(admin.isOpen());
    ASSERT_FALSE(RunStatement(admin, SqlStatement(QStringLiteral(
                                         "CREATE OR REPLACE TABLE CYCLEOUT (TAG VARCHAR(40), DAT DATETIME, VAL DOUBLE)")))
                     .error.failed());
    // The address and login come from the server that was just found, and the column names must
    // match the table created above. The entry has to be complete before storeRegister writes it
    // and empties the tables.
    SourceTableEntry& e = addSource(QStringLiteral("TRG"), source_kind::kMySql);
    e.CNN = LocalMariaDbServer::database();
    e.SRV = QStringLiteral("127.0.0.1:%1").arg(server->port());
    e.USR = LocalMariaDbServer::user();
    e.PSW = LocalMariaDbServer::password();
    e.VTAB = QStringLiteral("CYCLEOUT");
    e.TCOL = QStringLiteral("TAG");
    e.DCOL = QStringLiteral("DAT");
    e.VCOL = QStringLiteral("VAL");
    e.VTP = QStringLiteral("N");
    e.STAMP = 2;
    storeRegister({{QStringLiteral("TRG"), QString()}});
    makeHistory();
    gTask.Target = QStringLiteral("TRG");
    gTaskSaved = gTask;

    frmImp2 form;
    form.show();
    EXPECT_TRUE(Control<QCheckBox>(form, "chkExport")->isChecked());
    EXPECT_EQ(Control<QComboBox>(form, "cboTarget")->currentText(), QStringLiteral("TRG"));
    Click(form, "cmdOK");
    EXPECT_EQ(form.periodsStarted(), 5);
    EXPECT_FALSE(form.running());

    const QString log = runLog();
    EXPECT_TRUE(log.contains(GetText(1442))) << log.toStdString();
    EXPECT_TRUE(test::recorder().modalsShown.contains(QStringLiteral("frmBrow")));
    // The history dates a period by its start, the target table below by its end. The period
    // 06:00-07:00 is thus 06:00 here and 07:00 there, and the two lists are one hour apart by
    // intention.
    EXPECT_EQ(historyPeriods(), QStringList({"2024-03-01 06:00 M R", "2024-03-01 07:00 M R", "2024-03-01 08:00 M R",
                                             "2024-03-01 09:00 M R", "2024-03-01 10:00 M R"}));
    const Recordset rs = OpenRecordset(
        admin, SqlStatement(QStringLiteral("SELECT DATE_FORMAT(DAT,'%Y-%m-%d %H:%i'), count(*) FROM CYCLEOUT "
                                           "GROUP BY DAT ORDER BY DAT")));
    ASSERT_TRUE(rs.valid) << rs.error.description.toStdString();
    QStringList periods;
    for (const auto& r : rs.rows)
        periods << r.value(0).toString();
    EXPECT_EQ(periods, QStringList({"2024-03-01 07:00", "2024-03-01 08:00", "2024-03-01 09:00", "2024-03-01 10:00",
                                    "2024-03-01 11:00"}));
    // The task holds the last period, is saved with it and keeps its target.
    EXPECT_EQ(gTask.BalanceEnd, QStringLiteral("01.03.2024 11:00"));
    EXPECT_EQ(gTask.Solved, -1);
    EXPECT_EQ(gTask.Target, QStringLiteral("TRG"));
    EXPECT_TRUE(QString::fromUtf8(test::readFile(folder_ + QStringLiteral("MASSBAL.BDT")))
                    .contains(QStringLiteral("01.03.2024 11:00")));
    EXPECT_FALSE(gAppState.AutomaticMode);
    EXPECT_FALSE(gSilentRun);
    EXPECT_TRUE(Control<QPushButton>(form, "cmdStop")->isHidden());
    EXPECT_TRUE(Control<QPushButton>(form, "cmdOK")->isEnabled());
    admin.close();
}

TEST_F(FrmImp2Test, InterruptDuringTheSecondPeriodKeepsTheFirstPeriodsResults)
{
    storeRegister();
    makeHistory();
    recordExports();
    frmImp2 form;
    form.show();
    bool clicked = false;
    setYieldHook([&] {
        // DataTime is the end of a period, so 08:00 means the second one, 07:00-08:00. The hook is
        // called repeatedly during the run, so the flag limits the click to one.
        if (!clicked && gAppState.DataTime == QLatin1String("01.03.2024 08:00")) {
            // The flag is set before anything else because the screenshot and the click handle
            // events themselves and could enter the hook again.
            clicked = true;
            QPushButton* stop = form.findChild<QPushButton*>(QStringLiteral("cmdStop"));
            ASSERT_TRUE(stop && stop->isVisible() && stop->isEnabled());
            EXPECT_TRUE(form.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->isVisible());
            EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("cmdOK"))->isEnabled());
            Shot(form, "running");
            QTest::mouseClick(stop, Qt::LeftButton);
        }
    });
    Click(form, "cmdOK");
    // The hook refers to locals of this test, so it is removed once the run is over.
    setYieldHook({});
    EXPECT_TRUE(clicked);
    // The count covers periods started, so the interrupted one is included. Only the first was
    // completed, as the single export and the single history entry below show.
    EXPECT_EQ(form.periodsStarted(), 2);
    const QString log = runLog();
    EXPECT_TRUE(log.contains(GetText(568) + QStringLiteral(": ") + GetText(422))) << log.toStdString();
    EXPECT_FALSE(log.contains(GetText(1442)));
    EXPECT_TRUE(test::recorder().modalsShown.contains(QStringLiteral("frmBrow")));
    // The first period's results, stored, exported and saved.
    EXPECT_EQ(gTask.BalanceEnd, QStringLiteral("01.03.2024 07:00"));
    EXPECT_EQ(gTask.Solved, -1);
    EXPECT_EQ(exported_, QStringList({"|01.03.2024 07:00"}));
    EXPECT_EQ(historyPeriods(), QStringList({"2024-03-01 06:00 M R"}));
    EXPECT_TRUE(QString::fromUtf8(test::readFile(folder_ + QStringLiteral("MASSBAL.BDT")))
                    .contains(QStringLiteral("01.03.2024 07:00")));
    EXPECT_FALSE(form.running());
    EXPECT_TRUE(Control<QPushButton>(form, "cmdStop")->isHidden());
}

// A run on the values of the history: the span offered is the stored week,
// not everything since the last import, and Interrupt stops the run before
// the next period's values are read.
TEST_F(FrmImp2Test, AHistoryRunOffersTheStoredWeekAndInterruptStopsIt)
{
    storeRegister();
    makeHistory();
    {
        frmImp2 sources;
        sources.show();
        Click(sources, "cmdOK");
        // This first run takes its values from the sources and fills the history with five
        // periods, which the second dialog then reads back. The block closes the first dialog
        // before the second one is opened.
        ASSERT_EQ(sources.periodsStarted(), 5);
    }
    ASSERT_EQ(historyPeriods().size(), 5);
    // Moving the balance end back a month separates the two offers: the sources would start on
    // 01.02.2024, while the history holds only the periods of 1 March. If both gave the same
    // start, the switch between them would prove nothing.
    gTask.BalanceEnd = QStringLiteral("01.02.2024 00:00");
    gTaskSaved = gTask;

    frmImp2 form;
    form.show();
    EXPECT_EQ(form.firstStart(), QStringLiteral("01.02.2024 00:00")) << "the sources: from the last import on";
    QRadioButton* history = Control<QRadioButton>(form, "optSource(1)");
    ASSERT_TRUE(history->isEnabled());
    // Selecting the history replaces the span, and the whole-span button then refers to the stored
    // periods too, although the dialog was opened with the span of the sources.
    QTest::mouseClick(history, Qt::LeftButton);
    ASSERT_TRUE(history->isChecked());
    EXPECT_EQ(form.firstStart(), QStringLiteral("01.03.2024 06:00"));
    EXPECT_EQ(form.lastStart(), QStringLiteral("01.03.2024 10:00"));
    Click(form, "cmdInterval");
    EXPECT_EQ(form.firstStart(), QStringLiteral("01.03.2024 06:00")) << "Whole span is the stored week";

    bool clicked = false;
    setYieldHook([&] {
        if (!clicked && gAppState.DataTime == QLatin1String("01.03.2024 08:00")) {
            clicked = true;
            QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cmdStop")), Qt::LeftButton);
        }
    });
    Click(form, "cmdOK");
    setYieldHook({});
    EXPECT_TRUE(clicked) << "the history run never let the window take the click";
    EXPECT_EQ(form.periodsStarted(), 2);
    EXPECT_TRUE(runLog().contains(GetText(568) + QStringLiteral(": ") + GetText(422))) << runLog().toStdString();
    EXPECT_FALSE(form.running());

    // Back to the sources: the span of the opening again.
    QTest::mouseClick(Control<QRadioButton>(form, "optSource(0)"), Qt::LeftButton);
    // The first 16 characters are "dd.mm.yyyy hh:nn", the form in which firstStart gives its time.
    // The value is compared with the task's balance end at this moment, which the run before it
    // may have moved.
    EXPECT_EQ(form.firstStart(), gTask.BalanceEnd.left(16));
}

TEST_F(FrmImp2Test, AnInSqlTargetWithACsvFolderGetsTheTextStoreAndTheCommentFileIsUntouched)
{
    const QString csv = test::freshFolder(QStringLiteral("frmimp2_csv"));
    addSource(QStringLiteral("INS"), source_kind::kInSql).CNN = QStringLiteral("Runtime");
    addSource(QStringLiteral("INS2"), source_kind::kInSql).CNN = QStringLiteral("Runtime");
    // INS copies its text store into a folder of its own, while INS2 names the task folder. There
    // the copy would have the same name as the task's comment file, MASSBAL.TXT, and would
    // overwrite it.
    storeRegister({{QStringLiteral("INS"), csv}, {QStringLiteral("INS2"), folder_}});
    // The byte E4 before a line end is not valid UTF-8, so the comparison would also notice a file
    // that was read as text and written back, not only one that was replaced.
    const QByteArray comments = "Comments of the task\r\n\xe4\r\n";
    {
        QFile f(folder_ + QStringLiteral("MASSBAL.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(comments);
    }
    recordExports();
    runTwoPeriodsIntoInSql();
    EXPECT_EQ(exported_, QStringList({"INS|01.03.2024 07:00", "INS|01.03.2024 08:00"}));
    // The three header lines are 36 bytes long. Asking for 40 would bring in the start of a value
    // line, so equality means the file holds the header alone, as expected when the export step
    // only records.
    EXPECT_EQ(test::readFile(csv + QStringLiteral("MASSBAL.TXT")).left(40),
              QByteArray("ASCII\r\n|\r\nVORAN|1|Server Local|1|1\r\n"));
    EXPECT_EQ(test::readFile(folder_ + QStringLiteral("MASSBAL.TXT")), comments);

    // A CSV folder that is the task folder gets no copy, and a line in the run log.
    exported_.clear();
    gTask.Target = QStringLiteral("INS2");
    gTaskSaved = gTask;
    {
        frmImp2 form;
        form.show();
        // One period is enough here, 08:00-09:00. The start is set explicitly so that the test
        // does not depend on where the previous run left the balance.
        form.SetFirstStart(QStringLiteral("01.03.2024 08:00"));
        form.SetLastStart(QStringLiteral("01.03.2024 08:00"));
        Click(form, "cmdOK");
        EXPECT_EQ(form.periodsStarted(), 1);
    }
    EXPECT_EQ(exported_, QStringList({"INS2|01.03.2024 09:00"}));
    EXPECT_EQ(test::readFile(folder_ + QStringLiteral("MASSBAL.TXT")), comments);
    EXPECT_TRUE(runLog().contains(GetText(9931).arg(folder_ + QStringLiteral("MASSBAL.TXT")))) << runLog().toStdString();

    // Any other kind of target writes no text store.
    EXPECT_FALSE(PrepareTextStore(0, folder_ + QStringLiteral("X.TXT")));
    EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("X.TXT")));
}

// A run into an InSQL target with a CSV folder: every export of the run
// writes the tag lists and then its lines into the work file
// MASSBAL_INSQL.TXT (copied into the CSV folder at the end), nothing goes to
// InSQL and the task's comment file keeps every byte. An export after the
// run writes into InSQL, through the stand-in historian.
TEST_F(FrmImp2Test, ACycleRunIntoAnInSqlTargetFillsTheTextStoreAndAnExportAfterItWritesIntoInSql)
{
    // The tags the task exports, in the order of its result list.
    const QStringList tags = {"F:FEED.M", "F:FEED.C", "F:FEED.E", "F:TOA.M", "F:TOA.C", "F:TOA.E",
                              "F:TOB.C", "F:TOB.E", "F:FROMA.M", "F:FROMA.C", "F:FROMA.E", "F:FROMB.C",
                              "F:FROMB.E", "F:PRODUCT.M", "F:PRODUCT.C", "F:PRODUCT.E", "QMIN"};
    QJsonArray points;
    // Each tag becomes a point of the historian, numbered from 1 and without events, so that the
    // export after the run finds a point for every tag it writes.
    for (int i = 0; i < tags.size(); ++i)
        points.append(QJsonObject {{"tag", tags.at(i)}, {"point", i + 1}, {"events", QJsonArray {}}});
    test::StandInHistorian standIn;
    QString why;
    ASSERT_TRUE(standIn.start(QJsonObject {{"token", "standin-token"},
                                           {"servers", QJsonArray {QJsonObject {{"name", "INSQLSRV"}, {"points", points}}}}},
                              why))
        << why.toStdString();
    // The port is known only after the historian has started, so the gateway settings are written
    // after that and before the dialog runs. The token must equal the one the historian was
    // started with.
    ASSERT_TRUE(WriteIniValues(ProgramConfigPath(), QStringLiteral("GATEWAY"),
                               {{QStringLiteral("HOST"), QStringLiteral("127.0.0.1")},
                                {QStringLiteral("PORT"), QString::number(standIn.port())},
                                {QStringLiteral("TOKEN"), QStringLiteral("standin-token")},
                                {QStringLiteral("TIMEOUT"), QStringLiteral("5000")}}));
    const QString csv = test::freshFolder(QStringLiteral("frmimp2_insql_csv"));
    SourceTableEntry& ins = addSource(QStringLiteral("INS"), source_kind::kInSql);
    ins.CNN = QStringLiteral("Runtime");
    ins.SRV = QStringLiteral("INSQLSRV");
    test::UseInSqlHistoryLayout(ins);
    storeRegister({{QStringLiteral("INS"), csv}});
    // The tag lists go into the task folder of the installation; the
    // generated tags have no prefix.
    gFolders.Task = folder_;
    // With a prefix the generated tags would not match the list above, which begins with plain
    // "F:FEED.M".
    gTaskData.ExportPrefix.clear();
    const QByteArray comments = "Comments of the task\r\n\xe4\r\n";
    {
        QFile f(folder_ + QStringLiteral("MASSBAL.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(comments);
    }
    const QString workFile = folder_ + QStringLiteral("MASSBAL_INSQL.TXT");
    const QString inList = folder_ + QStringLiteral("MASSBAL_IN.CSV");
    const QString outList = folder_ + QStringLiteral("MASSBAL_OUT.CSV");
    // Whenever the import of a period yields, the work file holds lines of
    // values only once the tag lists are there.
    int linesSeen = 0;
    bool linesBeforeLists = false;
    setYieldHook([&] {
        // The header has three lines, so more than three line ends mean that values have been
        // written. By then both tag lists must exist.
        if (test::readFile(workFile).count('\n') > 3) {
            ++linesSeen;
            linesBeforeLists = linesBeforeLists || !QFile::exists(inList) || !QFile::exists(outList);
        }
    });
    runTwoPeriodsIntoInSql();
    setYieldHook({});
    // Without this check the order test could pass simply because the hook never saw a work file
    // with values in it.
    EXPECT_GT(linesSeen, 0);
    EXPECT_FALSE(linesBeforeLists);

    // The work file: its header, then per period a line per tag.
    const QByteArray store = test::readFile(workFile);
    QList<QByteArray> lines = store.split('\n');
    // The file ends with a line end, so splitting leaves an empty last piece. Taking it off checks
    // that ending and keeps the line count right: 3 header lines plus 2 times 17 tags gives 37.
    ASSERT_EQ(lines.takeLast(), QByteArray());
    ASSERT_EQ(lines.size(), 3 + 2 * tags.size()) << store.toStdString();
    for (QByteArray& line : lines) {
        // The split was at the line feed only, so the carriage return is still there. Each line
        // must have it before it is cut off for the comparisons below.
        ASSERT_TRUE(line.endsWith('\r')) << line.toStdString();
        line.chop(1);
    }
    EXPECT_EQ(lines.mid(0, 3), QList<QByteArray>({"ASCII", "|", "VORAN|1|Server Local|1|1"}));
    for (int period = 0; period < 2; ++period) {
        const QByteArray times = period == 0 ? "|2|2024/03/01|06:00:00|2024/03/01|07:00:00|0|"
                                             : "|2|2024/03/01|07:00:00|2024/03/01|08:00:00|0|";
        for (int i = 0; i < tags.size(); ++i) {
            // The lines of a period stand together in tag order. The first tag of the second
            // period is therefore at 3 + 1 * 17 + 0 = 20.
            const QByteArray& line = lines.at(3 + period * tags.size() + i);
            EXPECT_TRUE(line.startsWith(tags.at(i).toLatin1() + times)) << line.toStdString();
            EXPECT_TRUE(line.endsWith("|192")) << line.toStdString();
        }
    }
    // The measured flows of each period as they were read (t/h).
    EXPECT_EQ(lines.at(3), QByteArray("F:FEED.M|2|2024/03/01|06:00:00|2024/03/01|07:00:00|0|100.6|192"));
    EXPECT_EQ(lines.at(6), QByteArray("F:TOA.M|2|2024/03/01|06:00:00|2024/03/01|07:00:00|0|59|192"));
    EXPECT_EQ(lines.at(3 + tags.size()), QByteArray("F:FEED.M|2|2024/03/01|07:00:00|2024/03/01|08:00:00|0|100.7|192"));
    // The copy in the CSV folder, and the comment file as it was.
    EXPECT_EQ(test::readFile(csv + QStringLiteral("MASSBAL.TXT")), store);
    EXPECT_EQ(test::readFile(folder_ + QStringLiteral("MASSBAL.TXT")), comments);
    // The tag lists for the historian's administrators.
    EXPECT_EQ(test::readFile(inList), QByteArray("\"Voranid\",\"Tagname\",\"Popis\",\"EuNazev\"\r\n"
                                                 "\"F:FEED.M\",\"FI101\",\"Feed from storage\",\"KG/H\"\r\n"
                                                 "\"F:TOA.M\",\"FI102\",\"Splitter to line A\",\"KG/H\"\r\n"
                                                 "\"F:FROMA.M\",\"FI103\",\"Line A to mixer\",\"KG/H\"\r\n"
                                                 "\"F:PRODUCT.M\",\"FI104\",\"Product to tank farm\",\"KG/H\"\r\n"));
    const QByteArray outText = test::readFile(outList);
    EXPECT_TRUE(outText.startsWith("\"Voranid\",\"Popis\",\"EuNazev\",\"Min\",\"Max\"\r\n"
                                   "\"F:FEED.C\",\"Feed from storage\",\"T/H\"\r\n"))
        << outText.toStdString();
    // The output list has its header and the tags without a measured flow behind them: 1 + 17 - 4
    // = 14 lines. The four ".M" tags stand in the input list instead.
    EXPECT_EQ(outText.count('\n'), 1 + tags.size() - 4);
    // Nothing was written into InSQL during the run.
    EXPECT_TRUE(standIn.requestsOf(QStringLiteral("sql.execute")).isEmpty()) << standIn.operations().join(u' ').toStdString();

    // After the run an export of the task's period writes into InSQL, and the
    // work file stays as the run left it.
    ASSERT_TRUE(standIn.clear());
    EXPECT_EQ(gTask.BalanceEnd, QStringLiteral("01.03.2024 08:00"));
    EXPECT_TRUE(RunExport(nullptr));
    const QList<QJsonObject> writes = standIn.requestsOf(QStringLiteral("sql.execute"));
    ASSERT_EQ(writes.size(), tags.size()) << standIn.operations().join(u' ').toStdString();
    // The export goes by the task's current period, 07:00-08:00, which the run left behind. The
    // condition includes the start and excludes the end, so a value stamped 08:00 belongs to the
    // next period and isn't overwritten.
    EXPECT_EQ(writes.first().value(QStringLiteral("text")).toString(),
              QStringLiteral("SELECT * FROM OpenQuery(INSQL,'UPDATE History SET Value= 100.7, QUALITYDETAIL=192 WHERE "
                             "TAGNAME=\"F:FEED.M\" AND DATETIME>=\"3/1/2024 07:00:00\" AND "
                             "DATETIME<\"3/1/2024 08:00:00\" ')"));
    for (int i = 0; i < tags.size(); ++i)
        EXPECT_TRUE(writes.at(i).value(QStringLiteral("text")).toString().contains(
            QStringLiteral("TAGNAME=\"%1\"").arg(tags.at(i))))
            << i;
    // The same export step that filled the work file during the run must not touch it now; a
    // second write would add lines for a period that is already in it.
    EXPECT_EQ(test::readFile(workFile), store);
    EXPECT_EQ(test::readFile(folder_ + QStringLiteral("MASSBAL.TXT")), comments);
}

TEST_F(FrmImp2Test, ImportOnlyStoresTheValuesAndLeavesTheTaskAsItWas)
{
    addSource(QStringLiteral("INS"), source_kind::kInSql).CNN = QStringLiteral("Runtime");
    const QString csv = test::freshFolder(QStringLiteral("frmimp2_csv2"));
    storeRegister({{QStringLiteral("INS"), csv}});
    makeHistory();
    recordExports();
    gTask.Target = QStringLiteral("INS");
    gTaskSaved = gTask;
    // The task in memory and the bytes of its file are kept before the run, so that both can be
    // compared afterwards.
    const TaskModel before = gTask;
    const QByteArray taskFile = test::readFile(folder_ + QStringLiteral("MASSBAL.BDT"));
    frmImp2 form;
    form.show();
    form.SetLastStart(QStringLiteral("01.03.2024 07:00"));
    QCheckBox* noCalc = Control<QCheckBox>(form, "chkNoCalc");
    ASSERT_TRUE(noCalc->isVisible());
    noCalc->setChecked(true);
    Click(form, "cmdOK");
    EXPECT_EQ(form.periodsStarted(), 2);
    EXPECT_TRUE(exported_.isEmpty());
    EXPECT_TRUE(gTask == before);
    EXPECT_EQ(test::readFile(folder_ + QStringLiteral("MASSBAL.BDT")), taskFile);
    // Only the measured value is present for each period, since nothing was calculated. The "R" is
    // what sets a full run apart from this one.
    EXPECT_EQ(historyPeriods(), QStringList({"2024-03-01 06:00 M", "2024-03-01 07:00 M"}));
    EXPECT_FALSE(QFile::exists(csv + QStringLiteral("MASSBAL.TXT")));
    EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("MASSBAL_INSQL.TXT")));
    // The mode is a global flag that the run sets for itself. If it stayed on, the next
    // calculation of the program would be treated as an import.
    EXPECT_FALSE(gImportOnly);
    // Nothing went into the run log: the completion is a message box.
    EXPECT_FALSE(test::recorder().modalsShown.contains(QStringLiteral("frmBrow")));
    // An ASSERT is used because back() on an empty list is undefined behaviour, so the test has to
    // stop here if no message was shown.
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_EQ(test::recorder().shown.back().text, GetText(1442));
}

// A period that leaves no results ends the run; the task is as it was before it.
TEST_F(FrmImp2Test, APeriodWithoutResultsEndsTheRunAndTheTaskIsAsBefore)
{
    storeRegister();
    PeriodSteps steps = DefaultPeriodSteps();
    // The step reports success and marks the task as solved but leaves the results empty. The run
    // must therefore end because of the empty results and not because a step returned false.
    steps.solve = [](int, StatusPanels*) {
        gTask.Solved = -1;
        gTaskResults = gTaskEmpty;
        return true;
    };
    frmImp2::setPeriodSteps(steps);
    const TaskModel before = gTask;
    const QByteArray taskFile = test::readFile(folder_ + QStringLiteral("MASSBAL.BDT"));
    frmImp2 form;
    form.show();
    Click(form, "cmdOK");
    // The offered span has five periods, so a count of one shows that the run did not go on to the
    // next.
    EXPECT_EQ(form.periodsStarted(), 1);
    EXPECT_TRUE(gTask == before);
    EXPECT_EQ(test::readFile(folder_ + QStringLiteral("MASSBAL.BDT")), taskFile);
    EXPECT_FALSE(runLog().contains(GetText(1442)));
    EXPECT_FALSE(gImportOnly);
    EXPECT_FALSE(form.running());
}

// The main window's Task > Import/export > "Import and export" opens the
// dialog by its form name.
TEST_F(FrmImp2Test, TheMenuEntryOpensTheDialogByItsFormName)
{
    storeRegister();
    registerExchangeForms();
    const ModalFormOpener* opener = findModalForm(QStringLiteral("frmImp2"));
    ASSERT_NE(opener, nullptr);
    QString opened;
    // The opener does not return until the dialog is closed, so the check is scheduled beforehand
    // and runs in the dialog's own event loop. Closing the dialog there is what lets the opener
    // return; otherwise the test would wait for ever.
    QTimer::singleShot(0, [&opened] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        opened = modal->objectName();
        modal->close();
    });
    (*opener)();
    EXPECT_EQ(opened, QStringLiteral("frmImp2"));
}

// First and Last ask for a period start; a daily task asks for the date only
// and its period starts at the task's starting hour. Cancel changes nothing.
TEST_F(FrmImp2Test, FirstAndLastAskForThePeriodStart)
{
    storeRegister();
    struct Asked {
        QString caption;
        bool dateOnly = false;
        QString prefilled;
    } asked;
    QString answer = QStringLiteral("03.03.2024");
    QString answerTime = QStringLiteral("09:00");
    bool cancel = false;
    // The runner takes the place of the date dialog. It notes what it was asked and then fills in
    // the answer. It holds the variables by reference, so changing answer, answerTime or cancel
    // later affects the next click without installing it again.
    setDateDialogRunner([&](DateDialogIO& io) {
        asked = {io.Caption, io.DateOnly, io.DateText + u' ' + io.TimeText};
        io.DateText = answer;
        io.TimeText = answerTime;
        io.Cancelled = cancel;
    });
    frmImp2 form;
    Click(form, "cmdClosing");
    EXPECT_EQ(asked.caption, GetText(803) + QStringLiteral(" (") + GetText(570).toLower() + QStringLiteral(") ... ") +
                                 GetText(511));
    EXPECT_FALSE(asked.dateOnly);
    EXPECT_EQ(asked.prefilled, QStringLiteral("01.03.2024 10:00"));
    // The answer 03.03.2024 09:00 is taken as a period start, so the closing label shows the end
    // one hour later, 10:00.
    EXPECT_EQ(form.lastStart(), QStringLiteral("03.03.2024 09:00"));
    EXPECT_EQ(Control<QLabel>(form, "lblClosing3")->text(), QStringLiteral("03.03.2024 10:00"));
    // The runner still writes its date and time when cancelling, so First staying at 06:00 shows
    // that the dialog disregards the returned texts.
    cancel = true;
    Click(form, "cmdOpening");
    EXPECT_EQ(form.firstStart(), QStringLiteral("01.03.2024 06:00"));
    cancel = false;

    // A period of 1440 minutes is a day. The runner still returns 09:00 as the time, but a
    // date-only question ignores it and uses the starting hour 6, so the period runs from 03.03.
    // 06:00 to 04.03. 06:00. The once-a-day choice is disabled for such a task.
    gTask.BalancingPeriod = 1440;
    gTask.StartingHour = QStringLiteral("6");
    frmImp2 daily;
    Click(daily, "cmdOpening");
    EXPECT_TRUE(asked.dateOnly);
    EXPECT_EQ(daily.firstStart(), QStringLiteral("03.03.2024 06:00"));
    EXPECT_EQ(Control<QLabel>(daily, "lblOpening3")->text(), QStringLiteral("04.03.2024 06:00"));
    EXPECT_FALSE(Control<QRadioButton>(daily, "optInterval(2)")->isEnabled());
    // TearDown does not reset this runner, so it has to be removed here, before the locals it
    // refers to are gone.
    setDateDialogRunner({});
}

}  // namespace
