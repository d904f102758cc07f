// A batch calculation of the program with the sparse pivot order set in the
// task's settings file ([SOLVER] PIVOT=1) stores the results of the run with
// the default order in the task's history: the same rows and types, the same
// values and errors within the stored single precision.

#include "app/batch_process.h"
#include "core/db/db_access.h"
#include "history/history_db.h"
#include "support/test_env.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace voran;

namespace {

struct StoredRow {
    QString name;  // quantity kind, name and type of the stored row
    double reconciled = 0.0, error = 0.0;
};

// One period calculated with the given [SOLVER] section and stored in the
// task's own history (no import, no export); the rows stored.
std::vector<StoredRow> storedRun(const QString& folder, const QString& task, const QByteArray& settings)
{
    const QString home = test::rootWithTask(folder, task, task);
    QFile cfg(home + "TASK/" + task + ".CFG");
    EXPECT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write(settings);
    cfg.close();
    const test::Finished f = test::runProgram(
        home, {"/A=AC", "/tN=" + home + "TASK/" + task + ".BDT", "/d1=01.01.2024", "/d2=01.01.2024", "/nI", "/nE"});
    EXPECT_EQ(f.exitCode, 0) << f.errors.toStdString() << test::lastRunLog(home, task).toStdString();
    // The run took the step it was set to: no line says that it went back.
    EXPECT_FALSE(test::lastRunLog(home, task).contains(QStringLiteral("repeated with the elimination's step")));
    Db db = Db::openFile(HistoryDbFile(home + "TASK/", task), false);
    EXPECT_TRUE(db.isOpen());
    const Recordset rs = OpenRecordset(
        db, SqlStatement(QStringLiteral("SELECT H.QTP, H.QNM, H2.MTP, H2.RVAL, H2.MERR FROM HIST2 H2, HIST H "
                                        "WHERE H2.IDX=H.COUNT ORDER BY H.QTP, H.QNM, H2.MTP, H2.RVAL")));
    EXPECT_TRUE(rs.valid) << rs.error.description.toStdString();
    std::vector<StoredRow> rows;
    for (const auto& r : rs.rows)
        rows.push_back({r.value(0).toString() + u' ' + r.value(1).toString() + u' ' + r.value(2).toString(),
                        r.value(3).toDouble(), r.value(4).toDouble()});
    db.close();
    return rows;
}

bool agree(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max({std::fabs(a), std::fabs(b), 1e-3}); }

// The examples' stored rows with the [SOLVER] section `settings` against
// those of the program's defaults.
void expectTheDefaultsStoredRows(const char* folder, const QByteArray& settings)
{
    for (const char* example : {"STEAM", "FURNACE"}) {
        SCOPED_TRACE(example);
        const QString task = QString::fromLatin1(example);
        const std::vector<StoredRow> byDefault = storedRun("batch-pivot-default", task, "[SOLVER]\r\nPIVOT=0\r\n");
        const std::vector<StoredRow> other = storedRun(QString::fromLatin1(folder), task, settings);
        ASSERT_FALSE(byDefault.empty());
        ASSERT_EQ(other.size(), byDefault.size());
        for (std::size_t i = 0; i < other.size(); ++i) {
            EXPECT_EQ(other[i].name, byDefault[i].name);
            EXPECT_TRUE(agree(other[i].reconciled, byDefault[i].reconciled))
                << byDefault[i].name.toStdString() << ": " << other[i].reconciled << " " << byDefault[i].reconciled;
            EXPECT_TRUE(agree(other[i].error, byDefault[i].error))
                << byDefault[i].name.toStdString() << ": " << other[i].error << " " << byDefault[i].error;
        }
    }
}

TEST(BatchPivotOrder, SparseOrderStoresTheResultsOfTheDefaultOrder)
{
    expectTheDefaultsStoredRows("batch-pivot-sparse", "[SOLVER]\r\nPIVOT=1\r\n");
}

// The same with the step on the unreduced system ([SOLVER] STEP=1).
TEST(BatchPivotOrder, StepOnTheUnreducedSystemStoresTheResultsOfTheDefaultStep)
{
    expectTheDefaultsStoredRows("batch-step-unreduced", "[SOLVER]\r\nSTEP=1\r\n");
}

}  // namespace
