// The check of the data sources before an import: the basis against the
// task's balancing period, the step of text files, the files that must be
// there, and the checks of a whole list of sources.

#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "exchange/source_check.h"
#include "exchange/source_connections.h"
#include "register_fixture.h"
#include "sources/source_kinds.h"

#include <QDir>
#include <QFile>

namespace voran {
namespace {

using namespace source_kind;

class SourceChecks : public test::Register {
protected:
    void SetUp() override
    {
        test::Register::SetUp();
        saved_ = gTask;
        folder_ = test::freshFolder(QStringLiteral("source_checks"));
        gRunFiles.RunLog = folder_ + QStringLiteral("RUN.LOG");
    }
    void TearDown() override
    {
        CloseSourceConnections();
        gTask = saved_;
        gRunFiles.RunLog.clear();
        test::Register::TearDown();
    }
    void Write(const QString& name, const QByteArray& text) const
    {
        QDir().mkpath(QFileInfo(folder_ + name).path());
        QFile f(folder_ + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    static double At(int day, int hour, int minute = 0)
    {
        return DateSerial(2024, 3, day) + TimeSerial(hour, minute, 0);
    }
    // Checks source i for the period of `period` minutes that ends at
    // 8 March 2024 10:00.
    bool Check(int i, int period, QString* message = nullptr, QString* second = nullptr)
    {
        gTask.BalancingPeriod = period;
        QString m, s;
        const bool ok = CheckSource(i, At(8, 10), gTask.BalancingPeriod, m, s);
        if (message)
            *message = m;
        if (second)
            *second = s;
        return ok;
    }
    QString log() const { return QString::fromUtf8(test::readFile(gRunFiles.RunLog)); }
    static QString head(const QString& id) { return GetText(1157) + QLatin1Char(' ') + id + QStringLiteral("; "); }

    TaskModel saved_;
    QString folder_;
};

TEST_F(SourceChecks, TheBasisOfARowPerPeriodMustBeThePeriod)
{
    struct Case {
        int kind;
        const char* vtab;
        int basis;
        int period;
        bool passes;
    };
    const Case cases[] = {
        // SQL Server and MySQL: basis 2 is the quarter hour.
        {kSqlServer, "DATA15", 2, 15, true}, {kSqlServer, "DATA15", 2, 30, false}, {kSqlServer, "DATA15", 2, 60, false},
        {kMySql, "DATA", 1, 60, true}, {kMySql, "DATA", 0, 60, false}, {kMySql, "DATA", 0, 1440, true},
        // Access: the editor's default table MVALUES, basis 2 a quarter hour.
        {kAccess, "MVALUES", 2, 15, true}, {kAccess, "MVALUES", 2, 30, false},
        // dBASE: TP tables of half hours, TH of hours, whatever their name says.
        {kDbf, "TP", 2, 30, true}, {kDbf, "TP", 2, 15, false}, {kDbf, "TH", 1, 60, true}, {kDbf, "TH", 1, 30, false},
        {kDbf, "TX", 1, 60, true},
        {kOracle, "HVAL", 3, 10, true}, {kOracle, "HVAL", 4, 6, true}, {kOracle, "HVAL", 5, 5, true},
        {kOracle, "HVAL", 5, 6, false}, {kOracle, "HVAL", 9, 60, false},
        // Workbooks and text files have no basis.
        {kExcel, "Sheet1", 0, 60, true}, {kText, "VAL", 0, 15, true},
    };
    for (const Case& c : cases) {
        SourceTableEntry& e = addSource(QStringLiteral("S%1").arg(gSources.Count + 1), c.kind);
        e.VTAB = QString::fromLatin1(c.vtab);
        e.FMT = 1;
        e.BASIS = c.basis;
        gTask.BalancingPeriod = c.period;
        EXPECT_EQ(IsSourceBasisOK(gSources.Count, gTask.BalancingPeriod), c.passes)
            << c.kind << " " << c.vtab << " " << c.basis << " " << c.period;
        // The common layout has no basis to fit.
        e.FMT = 0;
        EXPECT_TRUE(IsSourceBasisOK(gSources.Count, gTask.BalancingPeriod));
    }
}

TEST_F(SourceChecks, StepsFitTheirPeriods)
{
    struct Case {
        int step;
        int period;
        bool fits;
    };
    const Case cases[] = {
        {5, 5, true},   {6, 6, true},    {5, 6, false},   {10, 10, true},  {5, 10, true},   {6, 10, false},
        {15, 15, true}, {5, 15, true},   {10, 15, false}, {15, 30, true},  {7, 30, true},   {30, 60, true},
        {60, 1440, true}, {0, 60, false}, {-5, 60, false}, {61, 60, false}, {20, 20, false}, {45, 45, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsStepCompatible(c.step, c.period), c.fits) << c.step << " " << c.period;
}

TEST_F(SourceChecks, DateCellsReadTheSameEverywhere)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"08.03.2024 09:15", true, At(8, 9, 15)},
        {" 8.3.2024 09:15:30 ", true, At(8, 9, 15) + TimeSerial(0, 0, 30)},
        {"2024-03-08 09:15:00", true, At(8, 9, 15)},
        {"2024-03-08T09:15", true, At(8, 9, 15)},
        {"08.03.2024", true, DateSerial(2024, 3, 8)},
        {"31.02.2024 10:00", false, 0},
        {"08.03.2024 25:00", false, 0},
        {"03/08/2024 09:15", false, 0},
        {"FI101", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        bool ok = !c.ok;
        const double v = ReadDateCell(QString::fromLatin1(c.text), ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(v, c.value, 1e-9) << c.text;
        }
    }
}

TEST_F(SourceChecks, TheStepOfATextFileMustFitThePeriod)
{
    SourceTableEntry& dated = addSource(QStringLiteral("TXTD"), kText, folder_);
    dated.VTAB = QStringLiteral("VAL");
    dated.FMT = 1;
    const int d = gSources.Count;
    // A day's period starts on the day before.
    for (const char* day : {"VAL20240307.TXT", "VAL20240308.TXT"})
        Write(QString::fromLatin1(day), "TAG;00:15;00:30;00:45\nFI1;1;2;3\n");
    SourceTableEntry& common = addSource(QStringLiteral("TXTC"), kText, folder_);
    common.VTAB = QStringLiteral("HOURS");
    common.TCOL = QStringLiteral("TAG");
    common.VCOL = QStringLiteral("VALUE");
    const int c = gSources.Count;
    Write(QStringLiteral("HOURS.CSV"), "\"DATUM\",\"TAG\",\"VALUE\"\n"
                                       "08.03.2024 07:00:00,FI1,1\n08.03.2024 07:00:00,FI2,1\n"
                                       "08.03.2024 08:00:00,FI1,2\n08.03.2024 09:00:00,FI1,3\n");
    struct Case {
        int source;
        int period;
        bool passes;
        int step;
    };
    const Case cases[] = {
        {d, 15, true, 15}, {d, 30, true, 15}, {d, 60, true, 15}, {d, 1440, true, 15}, {d, 10, false, 15},
        {c, 60, true, 60}, {c, 1440, false, 60},
    };
    for (const Case& k : cases) {
        QString message;
        EXPECT_EQ(Check(k.source, k.period, &message), k.passes) << gSources[k.source].ID.toStdString() << " " << k.period;
        EXPECT_EQ(gSources[k.source].TextFileStep, k.step);
        EXPECT_EQ(message, k.passes ? QString() : head(gSources[k.source].ID) + GetText(1794) + QLatin1Char('.'));
    }
}

TEST_F(SourceChecks, TextFileStepsOfTheFirstLineOrTheFirstDates)
{
    struct Case {
        int format;
        const char* text;
        int period;
        bool passes;
        int step;
    };
    const Case cases[] = {
        // One time column: the start of the period, or midnight for a day.
        {1, "TAG;09:00\n", 60, true, 60},
        {1, "TAG;00:00\n", 1440, true, 1440},
        {1, "TAG;07:00\n", 60, false, 0},
        {1, "TAG\n", 60, false, 0},
        // Midnight takes no part in the step.
        {1, "TAG;00:00;01:00;02:00\n", 60, true, 60},
        {1, "TAG;00:00;06:00;07:00;7:30\n", 30, true, 30},
        // Named columns: the first dates.
        {0, "DATUM;TAG\n08.03.2024 09:00;FI1\n", 15, true, 1440},
        {0, "DATUM;TAG;VALUE\n\n08.03.2024 09:00;FI1;1\n", 15, true, 1440},
        {0, "DATUM;TAG;VALUE\nx;FI1;1\n", 15, true, 1440},
        {0, "DATUM;TAG;VALUE\n08.03.2024 09:00;FI1;1\n", 15, true, 1440},
        {0, "DATUM;TAG;VALUE\n08.03.2024 09:00;FI1;1\n08.03.2024 09:15;FI1;1\n", 15, true, 15},
        {0, "TAG;VALUE;DATE\nFI1;1;2024-03-08 09:00:00\nFI1;1;2024-03-08 09:10:00\n", 15, false, 10},
    };
    for (const Case& c : cases) {
        Write(QStringLiteral("STEP.TXT"), c.text);
        gTask.BalancingPeriod = c.period;
        int step = -1;
        EXPECT_EQ(MeasureTextSourceStep(c.format, QStringLiteral("VALUE"), folder_ + QStringLiteral("STEP.TXT"),
                      At(8, 9), gTask.BalancingPeriod, step),
            c.passes)
            << c.text;
        EXPECT_EQ(step, c.step) << c.text;
    }
}

TEST_F(SourceChecks, MissingFilesGiveTheirMessages)
{
    gTask.BalancingPeriod = 60;
    SourceTableEntry& mdb = addSource(QStringLiteral("MDB1"), kAccess, folder_ + QStringLiteral("NONE.MDB"));
    mdb.VTAB = QStringLiteral("MVALUES");
    SourceTableEntry& xls = addSource(QStringLiteral("XLS1"), kExcel, folder_ + QStringLiteral("NONE.xlsx"));
    xls.VTAB = QStringLiteral("Sheet1");
    SourceTableEntry& dbf = addSource(QStringLiteral("DBF1"), kDbf, folder_);
    dbf.VTAB = QStringLiteral("VALUES");
    SourceTableEntry& dated = addSource(QStringLiteral("DBF2"), kDbf, folder_ + QStringLiteral("t/archive"));
    dated.VTAB = QStringLiteral("TH");
    dated.FMT = 1;
    dated.BASIS = 1;
    SourceTableEntry& txt = addSource(QStringLiteral("TXT1"), kText, folder_);
    txt.VTAB = QStringLiteral("VAL");
    txt.FMT = 1;

    const QString notFound = GetText(488);
    struct Case {
        int source;
        QString message;
    };
    const QList<Case> cases = {
        {1, head("MDB1") + GetText(978) + " '" + folder_ + "NONE.MDB' " + notFound},
        {2, head("XLS1") + GetText(1283) + " '" + folder_ + "NONE.xlsx' " + notFound},
        {3, head("DBF1") + GetText(978) + " '" + folder_ + "VALUES.DBF' " + notFound},
        {4, head("DBF2") + GetText(978) + " '" + folder_ + "t/2024/03/TH240308.DBF' " + notFound},
        {5, head("TXT1") + GetText(946) + " '" + folder_ + "VAL20240308.CSV' " + notFound},
    };
    for (const Case& c : cases) {
        QString message;
        QString second;
        EXPECT_FALSE(Check(c.source, 60, &message, &second)) << c.source;
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(second.isEmpty());
    }
    // The dated DBF file and the plain one, once there, pass.
    Write(QStringLiteral("t/2024/03/TH240308.DBF"), "x");
    Write(QStringLiteral("VALUES.DBF"), "x");
    EXPECT_TRUE(Check(3, 60));
    EXPECT_TRUE(Check(4, 60));
    // A basis that does not fit fails although the file is there.
    gSources[4].BASIS = 0;
    QString message;
    EXPECT_FALSE(Check(4, 60, &message));
    EXPECT_EQ(message, head("DBF2") + GetText(1794) + ".");
}

TEST_F(SourceChecks, AListOfSourcesIsCheckedWithItsMessagesInTheRunLog)
{
    gTask.BalancingPeriod = 60;
    SourceTableEntry& txt = addSource(QStringLiteral("TXT1"), kText, folder_);
    txt.VTAB = QStringLiteral("VAL");
    txt.TCOL = QStringLiteral("TAG");
    txt.VCOL = QStringLiteral("VALUE");
    SourceTableEntry& missing = addSource(QStringLiteral("TXT2"), kText, folder_);
    missing.VTAB = QStringLiteral("NONE");
    Write(QStringLiteral("VAL.TXT"), "DATUM;TAG;VALUE\n08.03.2024 09:00;FI1;1\n");

    EXPECT_TRUE(CheckSources(
        { QStringLiteral("txt1"), QStringLiteral("?") }, QStringLiteral("08.03.2024 10:00"), gTask.BalancingPeriod));
    EXPECT_TRUE(log().isEmpty());
    EXPECT_TRUE(CheckSources({}, QString(), gTask.BalancingPeriod));

    EXPECT_FALSE(CheckSources({ QStringLiteral("?") }, QStringLiteral("08.03.2024 10:00"), gTask.BalancingPeriod));
    EXPECT_EQ(log().trimmed(), GetText(1922));
    QFile::remove(gRunFiles.RunLog);

    EXPECT_FALSE(CheckSources({ QStringLiteral("TXT1"), QStringLiteral("TXT2"), QStringLiteral("PI9") },
        QStringLiteral("08.03.2024 10:00"), gTask.BalancingPeriod));
    const QString text = log();
    EXPECT_TRUE(text.contains(head("TXT2") + GetText(946) + " '" + folder_ + "NONE.CSV' " + GetText(488))) << text.toStdString();
    EXPECT_TRUE(text.contains(GetText(1922) + " PI9")) << text.toStdString();
    EXPECT_FALSE(text.contains(head("TXT1")));

    QFile::remove(gRunFiles.RunLog);
    EXPECT_TRUE(AnySourceReady(
        { QStringLiteral("PI9"), QStringLiteral("TXT2"), QStringLiteral("TXT1") }, QString(), gTask.BalancingPeriod));
    EXPECT_FALSE(AnySourceReady({ QStringLiteral("PI9"), QStringLiteral("TXT2") }, QString(), gTask.BalancingPeriod));
    EXPECT_FALSE(QFile::exists(gRunFiles.RunLog));

    QString message;
    QString second;
    EXPECT_FALSE(CheckSourceById(QStringLiteral("NOPE"), At(8, 10), gTask.BalancingPeriod, message, second));
    EXPECT_EQ(message, GetText(1922) + QStringLiteral(" NOPE"));
}

}  // namespace
}  // namespace voran
