// A program root made as the README's run command makes it
// (scripts/example-root.sh), then used as a scheduler would: the heater
// example's week in batch mode without /nI reads its text-file source, the
// example report template gives its book, and a second preparation of the
// root keeps what the user changed.
#include "batch_process.h"
#include "core/xlsx/xlsx_book.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Runs scripts/example-root.sh on the root; its exit status.
int prepareRoot(const QString& home)
{
    QProcess p;
    p.start(QStringLiteral("bash"), {test::sourceDir() + "scripts/example-root.sh", home});
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

// The value of one tag at one time stamp of the shipped text source.
QString shippedValue(const QString& stamp, const QString& tag)
{
    const QString text = QString::fromUtf8(test::readFile(test::sourceDir() + "examples/plant/HEATERVAL.TXT"));
    const QString key = stamp + u';' + tag + u';';
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return QString();
    return text.mid(at + key.size()).section(u'\n', 0, 0).trimmed();
}

// One value of a query on an SQLite file, as text.
QString queryValue(const QString& path, const QString& sql)
{
    const QString name = QUuid::createUuid().toString();
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                value = q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

}  // namespace

TEST(ExampleRoot, TheHeaterWeekRunsWithoutNoImportAndFillsTheExampleReport)
{
    const QString home = test::freshFolder("example-root-week");
    ASSERT_EQ(prepareRoot(home), 0);
    const QString task = home + "TASK/HEATER.BDT";
    const test::Finished week =
        test::runProgram(home, {"/A=AC", "/tN=" + task, "/d1=01.12.2026", "/d2=07.12.2026"});
    ASSERT_EQ(week.exitCode, 0) << week.errors.toStdString() << test::runLog(home, "HEATER").toStdString();

    // The source was registered once; its list is kept as read.
    EXPECT_FALSE(QFileInfo::exists(home + "CONF/DSOURCES.INI"));
    EXPECT_TRUE(QFileInfo::exists(home + "CONF/DSOURCES.INI.BAK"));
    EXPECT_EQ(queryValue(home + "CONF/DSOURCES.DB", "SELECT CNN FROM SOURCES WHERE ID='EXAMPLE'"),
              home + "PLANT/");

    // Every hour of the week is stored, each with the values of its start.
    const QString history = home + "TASK/HEATER.DB";
    EXPECT_EQ(queryValue(history, "SELECT COUNT(DISTINCT DTM) FROM HIST2"), "145");
    for (const auto& [stamp, dtm] : {std::pair {"01.12.2026 00:00:00", "2026-12-01 00:00:00"},
                                     std::pair {"03.12.2026 05:00:00", "2026-12-03 05:00:00"},
                                     std::pair {"07.12.2026 00:00:00", "2026-12-07 00:00:00"}}) {
        const QString file = shippedValue(stamp, "FI201.PV");
        ASSERT_FALSE(file.isEmpty()) << stamp;
        const QString stored = queryValue(
            history, QStringLiteral("SELECT MVAL FROM HIST2 WHERE MTAG='FI201.PV' AND DTM='%1'").arg(dtm));
        EXPECT_DOUBLE_EQ(stored.toDouble(), file.toDouble()) << stamp;
    }
    EXPECT_FALSE(test::runLog(home, "HEATER").contains("standard value")) << test::runLog(home, "HEATER").toStdString();

    if (!QFileInfo::exists(home + "SHARED/HEATERDAY.xltx"))
        GTEST_SKIP() << "no LibreOffice: the example template is made with it";
    // The template names the task bare, as a user writes it for a task of
    // the root's TASK folder.
    XlsxBook shipped;
    ASSERT_TRUE(shipped.Open(home + "SHARED/HEATERDAY.xltx"));
    EXPECT_EQ(shipped.ReadCell(0, 5, 3).value.toString(), "#R:RDA:HEATER:MF:FW#");
    const test::Finished report = test::runProgram(home, {"/A=AR", "/d2=07.12.2026", "/nD=1"});
    ASSERT_EQ(report.exitCode, 0) << report.errors.toStdString();
    XlsxBook book;
    ASSERT_TRUE(book.Open(home + "SHARED/REPORT/HEATERDAY261207.xlsx"));
    // Row 6: the feed water FW, measured and reconciled averages of the day.
    EXPECT_EQ(book.ReadCell(0, 5, 0).value.toString(), "FW");
    const double measured = book.ReadCell(0, 5, 3).value.toDouble();
    const double reconciled = book.ReadCell(0, 5, 4).value.toDouble();
    EXPECT_NEAR(measured, shippedValue("07.12.2026 00:00:00", "FI201.PV").toDouble(), 0.005);
    EXPECT_NEAR(reconciled, 100, 5);
    // The heater's reconciled balance closes: FW less HW.
    EXPECT_NEAR(book.ReadCell(0, 5, 4).value.toDouble() - book.ReadCell(0, 6, 4).value.toDouble(), 0, 1e-6);
}

TEST(ExampleRoot, PreparingTheRootAgainKeepsWhatTheUserChanged)
{
    const QString home = test::freshFolder("example-root-again");
    ASSERT_EQ(prepareRoot(home), 0);
    // The program reads the list once; the user then changes the example and
    // deletes the register's source (an empty register).
    ASSERT_EQ(test::runProgram(home, test::calculation(home, "01.12.2026", "01.12.2026", "HEATER")).exitCode, 0);
    const QString task = home + "TASK/HEATER.BDT";
    QByteArray changed = test::readFile(task);
    ASSERT_TRUE(changed.contains("\"Feed water to the heater\""));
    changed.replace("\"Feed water to the heater\"", "\"Feed water, changed by the user\"");
    {
        QFile f(task);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(changed);
    }
    QFile values(home + "PLANT/HEATERVAL.TXT");
    ASSERT_TRUE(values.open(QIODevice::Append));
    values.write("08.12.2026 01:00:00;FI201.PV;101.5\n");
    values.close();
    const QByteArray plant = test::readFile(home + "PLANT/HEATERVAL.TXT");

    ASSERT_EQ(prepareRoot(home), 0);
    EXPECT_EQ(test::readFile(task), changed);
    EXPECT_EQ(test::readFile(home + "PLANT/HEATERVAL.TXT"), plant);
    // The list is not written again: a source the user deletes stays deleted.
    EXPECT_FALSE(QFileInfo::exists(home + "CONF/DSOURCES.INI"));
}
